/*
 * Places the seeds of the Voronoi, harmonic, ring and light patterns in the shared RegistroPatron
 * and computes the colour of a pixel from them. Voronoi and harmonic pixels go through
 * ColorCeldas, which finds the nearest seed and blackens borders between cells. Ring pixels go
 * through ColorClavicula, which stacks the rings covering the point and shades the highest. Light
 * pixels go through ColorLuz, which adds brightness near a circle and its rays. A seed function
 * must have run for the current size and letter before its colour function, because X, Y and N
 * mean different things in each pattern.
 */
#include "experiments/semillas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "experiments/patrones.h"
#include "foundations/colores.h"
#include "foundations/vectores.h"
#include "platform/aleatorio.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr const char* CifrasAnillo = "123456789abcdefg";

// Counts from 1, with 0 for a character outside the table: '1' gives 1, 'c' gives 12 and 'g' gives
// 16. The explicit length of 16 keeps the terminator from matching.
int PosicionEnCifras(char c) {
    const char* p = std::char_traits<char>::find(CifrasAnillo, 16, c);
    return p ? static_cast<int>(p - CifrasAnillo) + 1 : 0;
}

int Redondear(double v) { return static_cast<int>(std::lround(v)); }

// The seed's label from its point; a seed on the picture's edge is labelled
// just inside it, so the label is not cut.
void Rotular(Lienzo* lienzo, int x, int y, const std::string& texto) {
    if (!lienzo) return;
    const auto& r = RegistroPatron;
    // The inner maximum keeps the upper bound from falling below 0, which std::clamp does not
    // allow; a label wider than the picture then starts at 0. In a picture 200 wide, a label 12
    // wide for a seed at x = 195 is moved to 188.
    x = std::clamp(x, 0, std::max(0, r.W - lienzo->TextWidth(texto)));
    y = std::clamp(y, 0, std::max(0, r.H - lienzo->TextHeight(texto)));
    lienzo->TextOut(x, y, texto);
}

}  // namespace

// ---- Coordinates -------------------------------------------------------------------------

void TransformarPunto(char estilo, double x, double y, double& X, double& Y) {
    const auto& r = RegistroPatron;
    if (estilo == 'i') {
        // x becomes the radius and y the angle, the full height being one turn. In a 200 x 200
        // picture the point (190, 50) has radius 90 and a quarter turn, so it lands at (100, 10).
        const double rho = (x - 10) / 2;
        const double theta = r.H != 0 ? 2 * Pi * y / r.H : 0.0;
        X = r.cx + rho * std::cos(theta);
        Y = r.cy - rho * std::sin(theta);
    } else if (estilo == 'p') {
        // The other way round: distance from the centre becomes X and angle becomes Y. In a 360 x
        // 360 picture a pixel 90 from the centre gets X = 360 * 90 / 180 = 180, half the width.
        const double dx = x - r.cx, dy = y - r.cy;
        const double phi = ArcoTangenteCompleta(dy, dx) * 180 / Pi;
        // A one-pixel-wide image has no centre to measure from.
        X = r.cx != 0 ? r.W * std::sqrt(dx * dx + dy * dy) / r.cx : 0.0;
        Y = r.H * phi / 360;
    } else {
        X = x;
        Y = y;
    }
}

// Overwrites the seeds in place, so it may run only once for each seed set; a second pass would
// bend positions that are already bent. Seed 0 is not touched.
void TransformarSemillas() {
    auto& r = RegistroPatron;
    for (int i = 1; i <= r.Cuenta; ++i) {
        double X, Y;
        TransformarPunto('i', r.X[i], r.Y[i], X, Y);
        r.X[i] = Redondear(X);
        r.Y[i] = Redondear(Y);
    }
}

// ---- Seed sets -----------------------------------------------------------------------------

void SemillasAleatorias(Lienzo* lienzo) {
    auto& r = RegistroPatron;
    for (int i = 0; i < 18; ++i) {
        // x and y are drawn in separate statements, which fixes the order in which the random
        // numbers are used up.
        const int x = 5 + Random(r.W - 10);
        const int y = 5 + Random(r.H - 10);
        r.X[i + 1] = x;
        r.Y[i + 1] = y;
        r.N[i + 1] = i + 1;
        r.Marca[i + 1] = 0;
        Rotular(lienzo, x, y, "p");
    }
    r.Cuenta = r.Segunda = 18;
}

// Column i holds the points that divide the height into i equal parts, and columns 1 to 12 spread
// over the width with a margin of 10. At 200 x 200, column 3 lies at x = 43 with seeds at y = 0,
// 67, 133 and 200.
void SemillasArmonicas(Lienzo* lienzo) {
    auto& r = RegistroPatron;
    r.Cuenta = 0;
    r.Segunda = 12;
    // In the disc y = 0 and y = H are the same angle, so the first point of each column is left
    // out to avoid coinciding seeds. That makes 78 seeds instead of 90.
    const int inicio = EstadoPatron.EstiloSemilla == 'i' ? 1 : 0;
    for (int i = 1; i <= 12; ++i) {
        for (int a = inicio; a <= i; ++a) {
            if (r.Cuenta < MaxSemillas) ++r.Cuenta;
            const int k = r.Cuenta;
            r.X[k] = Redondear(double(i - 1) * (r.W - 20) / 11.0) + 10;
            r.Y[k] = Redondear(double(a) * r.H / i);
            r.N[k] = i;
            r.Marca[k] = 0;
            char texto[16];
            std::snprintf(texto, sizeof texto, "%d", i);
            Rotular(lienzo, r.X[k], r.Y[k], texto);
        }
    }
}

void SemillasClavicula() {
    auto& r = RegistroPatron;
    const std::string& etiqueta = r.EtiquetaAnillo;
    const int cuenta = std::min<int>(static_cast<int>(etiqueta.size()), MaxSemillas);
    for (int k = 1; k <= cuenta; ++k) {
        const char c = etiqueta[k - 1];
        // Here X is the ring's radius and Y its half-width. With cx = 100 they are 80 and 19, so
        // the ring reaches at most 99 from the centre and stays inside a square picture.
        r.X[k] = Redondear(0.8 * r.cx);
        r.Y[k] = Redondear(0.19 * r.cx);
        r.N[k] = PosicionEnCifras(c);
        r.Marca[k] = (static_cast<int>(r.MarcaAnillo.size()) >= k && r.MarcaAnillo[k - 1] == 'b') ? 1 : 0;
    }
    r.Cuenta = cuenta;
    r.Segunda = cuenta > 0 ? r.N[cuenta] : 0;
}

// Entry 0 holds the circle's radius; entries 1 to q hold directions evenly spread over a turn,
// scaled to length 10000 because the record stores integers. With q = 12, entry 1 is (0, 10000)
// and entry 4 is (-10000, 0).
void SemillasLuz() {
    auto& r = RegistroPatron;
    const int q = r.EtiquetaAnillo.empty() ? 0 : std::min(PosicionEnCifras(r.EtiquetaAnillo[0]), MaxSemillas);
    r.X[0] = Redondear(0.8 * r.cx);
    r.Y[0] = Redondear(0.19 * r.cx);
    r.N[0] = 1;
    r.Marca[0] = 0;
    for (int i = 1; i <= q; ++i) {
        const double theta = 2 * Pi * (i - 1) / q;
        r.X[i] = -Redondear(10000 * std::sin(theta));
        r.Y[i] = Redondear(10000 * std::cos(theta));
        r.N[i] = 10000;
        r.Marca[i] = 1;
    }
    // Counts entry 0 too, which is why DistanciasLuz stops at Cuenta - 1.
    r.Cuenta = q + 1;
    r.Segunda = 10000;
}

// ---- Nearest seed --------------------------------------------------------------------------

TDistanciaSemilla DistanciaASemilla(int i, double X, double Y) {
    const auto& r = RegistroPatron;
    TDistanciaSemilla d;
    d.dX = X - r.X[i];
    d.dY = Y - r.Y[i];
    d.d = d.dX * d.dX + d.dY * d.dY;
    // Distances stay squared, so the weight acts on the square: a seed of harmonic 4 at 10 pixels
    // counts 400, as much as one of harmonic 1 at 20 pixels.
    if (EstadoPatron.DistanciaPonderada) d.d *= r.N[i];
    return d;
}

// Tells whether the pixel touches the border between its nearest seed n and the second nearest m;
// dn is the distance value of n at the pixel itself.
bool EsFrontera(int x, int y, int n, double dn, int m) {
    const auto& r = RegistroPatron;
    if (EstadoPatron.EstiloPixel == 'p') {
        // The polar mapping stretches pixels unevenly, so the four real neighbours are mapped one
        // by one and tested for m being closer than n.
        static const int vecinos[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
        for (const auto& v : vecinos) {
            double X, Y;
            TransformarPunto('p', x + v[0], y + v[1], X, Y);
            if (DistanciaASemilla(m, X, Y).d < DistanciaASemilla(n, X, Y).d) return true;
        }
        return false;
    }
    const double ux = r.X[n] - r.X[m], uy = r.Y[n] - r.Y[m];
    double L = ux * ux + uy * uy;
    if (EstadoPatron.DistanciaPonderada) L *= r.N[m];
    // Coinciding seeds have no border between them, and their zero length must not reach the
    // division below.
    if (L <= 0.5) return false;
    const double l = std::sqrt(L);
    // Steps about 1.4 pixels both ways along the line joining the seeds and asks whether m gets
    // closer than n was. With unweighted seeds at 0 and 10, a pixel at 4 is no border (21.0
    // against 16) but one at 5 is (12.9 against 25). Weighting shortens the step.
    const double px = 1.4142 * ux / l, py = 1.4142 * uy / l;
    return DistanciaASemilla(m, x + px, y + py).d < dn || DistanciaASemilla(m, x - px, y - py).d < dn;
}

// Returns the nearest seed's number, 0 when there are no seeds and -1 on a border. X and Y come
// back in the seeds' coordinates.
int SemillaMasCercana(int x, int y, double& X, double& Y) {
    const auto& r = RegistroPatron;
    TransformarPunto(EstadoPatron.EstiloPixel, x, y, X, Y);
    int n = 0, m = 0;
    double dn = 1e34, dm = 1e34;
    for (int i = 1; i <= r.Cuenta; ++i) {
        const double d = DistanciaASemilla(i, X, Y).d;
        if (d < dn) {
            // The former nearest seed becomes the second, so one pass finds both. The strict
            // comparison lets the lower number win a tie.
            m = n;
            dm = dn;
            n = i;
            dn = d;
        } else if (d < dm) {
            m = i;
            dm = d;
        }
    }
    if (m > 0 && EsFrontera(x, y, n, dn, m)) return -1;
    // For disc patterns X is replaced by twice the distance from the centre, undoing the halved
    // radius of the bend, so that ColorCeldas can fade the colour outwards as it does across the
    // rectangle.
    if (EstadoPatron.EstiloPixel == 'c' && EstadoPatron.EstiloSemilla == 'i') {
        const int dx = x - r.cx, dy = y - r.cy;
        X = 2 * std::sqrt(double(dx) * dx + double(dy) * dy);
    }
    return n;
}

double TonoDeArmonico(int numero) {
    static const double tonos[12] = {56, 50, 120, 40, 180, 95, 61, 10, 220, 165, 300, 80};
    return numero >= 1 && numero <= 12 ? tonos[numero - 1] : 0.0;
}

TColor ColorCeldas(int x, int y) {
    const auto& r = RegistroPatron;
    double X, Y;
    const int i = SemillaMasCercana(x, y, X, Y);
    // Borders (-1) and pictures without seeds (0) are painted black, which also keeps the index
    // below valid.
    if (i < 1) return 0;
    if (EstadoPatron.Letra == "v") {
        // Hues are shared out evenly by seed number: with 18 seeds, seed 9 gets 180 degrees.
        // Saturation rises from one half at the top row towards full at the bottom.
        const double tono = r.Segunda != 0 ? 360.0 * r.N[i] / r.Segunda : 0.0;
        return ColorHsb(tono, 0.5 + 0.5 * (r.H != 0 ? double(y) / r.H : 0.0), 1);
    }
    return ColorHsb(TonoDeArmonico(r.N[i]), 1 - 0.25 * (r.W != 0 ? X / r.W : 0.0), 1);
}

// ---- Ring pattern --------------------------------------------------------------------------

void CoordenadasPolares(double x, double y, double& r, double& phi) {
    const double dx = x - RegistroPatron.cx, dy = y - RegistroPatron.cy;
    r = std::sqrt(dx * dx + dy * dy);
    phi = ArcoTangenteCompleta(dy, dx) * 180 / Pi + 180;
    while (phi >= 360) phi -= 360;
}

// Gives the ring's half-thickness h at angle phi and its slope s along the ring. E is a bell curve
// that peaks at 1 where two lobes meet and is almost 0 in mid-lobe.
void PerfilAnillo(int marca, int n, double w, double phi, double r, double& h, double& s, bool& delgada) {
    // A ring without lobes (a label character outside the table) is drawn as one lobe.
    const int lobulos = std::max(n, 1);
    const double o = w - 0.25 + 0.25 / lobulos;
    double u = std::fmod(lobulos * phi, 360.0);
    while (u < 0) u += 360;
    while (u >= 360) u -= 360;
    const double t = 2 * (u / 360 - 0.5);
    const double D = t >= 0 ? t - 1 : t + 1;
    double E = std::exp(-16 * D * D);
    // At the very centre the slope has no radius to divide by.
    s = -32 * D * (lobulos * o / std::max(r, 1e-9)) * E;
    // Mark 0 turns the bell into a notch of half the depth, and the slope changes sign and halves
    // to match. With w = 19 and 12 lobes, h runs from about 1.4 at the notch to 10.1 between
    // notches.
    if (marca == 0) {
        s = -s / 2;
        E = (1 - E) / 2;
    }
    delgada = E < 0.01;
    s *= 0.91575;
    h = o * (0.075 + 0.925 * E) + 0.01;
}

void InsertarCapa(std::vector<TCapaAnillo>& capas, const TCapaAnillo& capa) {
    if (capas.size() >= 24) return;
    // Layers stay sorted by rising h, so the last is the highest; among equal heights the later
    // ring goes on top. Once 24 are held, further layers are dropped.
    auto donde = std::find_if(capas.begin(), capas.end(), [&](const TCapaAnillo& c) { return c.h > capa.h; });
    capas.insert(donde, capa);
}

// Adds the rings that cover the point to `capas`, which it does not clear, so the caller passes an
// empty list.
void CapasDeAnillos(double r, double phi, std::vector<TCapaAnillo>& capas, bool& borde, bool& dentro) {
    const auto& reg = RegistroPatron;
    borde = dentro = false;
    for (int j = 1; j <= reg.Cuenta; ++j) {
        const double R = reg.X[j], w = reg.Y[j];
        // A cheap rejection by the full half-width, before the costly profile is computed.
        if (r < R - w - 1 || r > R + w + 1) continue;
        double h, s;
        bool delgada;
        PerfilAnillo(reg.Marca[j], reg.N[j], w, phi, r, h, s, delgada);
        const double g = (r - R) / h;
        // g is the position across the ring, -1 to 1 inside it. For h = 10, points 10 to 11 away
        // from the ring's middle line only set `borde`, and those beyond 11 are skipped.
        if (std::fabs(g) > 1 / h + 1) continue;
        if (std::fabs(g) >= 1) {
            borde = true;
        } else {
            dentro = true;
            InsertarCapa(capas, TCapaAnillo{j, 0, s, g, h});
        }
    }
}

TColor ColorDeCapaAnillo(const TCapaAnillo& capa) {
    const double v = std::sqrt(std::fabs(1 - capa.g * capa.g)) / std::sqrt(1 + capa.s * capa.s);
    const double tono = RegistroPatron.Marca[capa.Anillo] == 0 ? 165 : 56;
    int c[3];
    HsbARgb(tono, 1, 1, c[0], c[1], c[2]);
    // Both branches give 16 at v = 0.0625, so the shading has no jump, and v = 0 never divides. A
    // channel of 0 becomes 128 at v = 1 and 16 at v = 0.25, then climbs to 255 as v reaches 0; a
    // channel of 255 stays there.
    const double k = v > 0.0625 ? 1 / v : 256 * v;
    for (int& canal : c) canal = std::min(255, Redondear(std::min(255.0, 255 * std::pow((canal + 257) / 512.0, k))));
    return RGB(c[0], c[1], c[2]);
}

TColor MezclarColores(const std::vector<TColor>& colores, const std::vector<double>& pesos) {
    if (colores.empty()) return RGB(192, 192, 192);
    double suma = 0, r = 0, g = 0, b = 0;
    for (std::size_t i = 0; i < colores.size(); ++i) {
        const double p = i < pesos.size() ? pesos[i] : 1.0;
        suma += p;
        r += p * RojoDe(colores[i]);
        g += p * VerdeDe(colores[i]);
        b += p * AzulDe(colores[i]);
    }
    // Keeps weights that add up to nothing from dividing by zero.
    if (suma < 0.01) suma = 0.01;
    return ColorDeReales(r / suma, g / suma, b / suma);
}

TColor ColorClavicula(double x, double y, bool suavizar) {
    double r, phi;
    CoordenadasPolares(x, y, r, phi);
    std::vector<TCapaAnillo> capas;
    bool borde, dentro;
    CapasDeAnillos(r, phi, capas, borde, dentro);
    const TColor c = dentro && !capas.empty() ? ColorDeCapaAnillo(capas.back()) : RGB(255, 255, 255);
    // Only points within a pixel outside a ring's edge are smoothed. The four samples half a pixel
    // away ask for no smoothing, so the recursion stops after one level.
    if (!suavizar || !borde) return c;
    return MezclarColores({c, ColorClavicula(x - 0.5, y - 0.5, false), ColorClavicula(x - 0.5, y + 0.5, false),
                           ColorClavicula(x + 0.5, y - 0.5, false), ColorClavicula(x + 0.5, y + 0.5, false)},
                          {1, 1, 1, 1, 1});
}

// ---- Light test ------------------------------------------------------------------------------

void DistanciasLuz(double x, double y, double& e1, double& e2) {
    const auto& r = RegistroPatron;
    const double dx = x - r.cx, dy = y - r.cy;
    e1 = std::fabs(std::sqrt(dx * dx + dy * dy) - r.X[0]);
    e2 = r.cx;
    for (int i = 1; i <= r.Cuenta - 1; ++i) {
        const double sx = r.X[i], sy = r.Y[i];
        // The dot product gives the distance to a line through the centre, and the sign test keeps
        // only one half of that line, making it a ray. Direction (0, 10000) stands for the ray
        // running left: a point at (-50, 3) from the centre is 3 away from it.
        const double p = std::fabs((dx * sx + dy * sy) / 10000.0);
        if (p < e2 && dx * sy - dy * sx <= 0) e2 = p;
    }
}

int LuzInversa(bool escala, int base, int fuerza, int tope, double e) {
    const double k = (escala ? 0.01 : 0.0125) * RegistroPatron.cx;
    if (fuerza <= 0) return std::min(tope, base);
    const double d = fuerza * k;
    // No light at all (an image too small to have a centre) leaves the base.
    if (d <= 0) return std::min(tope, base);
    // Light falls off as d / e on top of the base. The test is multiplied out, so e = 0 gives the
    // ceiling instead of a division. With cx = 100, strength 20 and the finer scale, d is 25, and
    // at e = 5 a base of 100 becomes 105.
    if ((tope - base - 1) * e >= d) return std::min(tope, base + Redondear(d / e));
    return tope;
}

TColor ColorLuz(int x, int y, int& rojo, int& verde, int& azul) {
    double e1, e2;
    DistanciasLuz(x, y, e1, e2);
    rojo = LuzInversa(false, 100, 20, 16384, e1);
    verde = LuzInversa(false, 100, 128, 16384, e1);
    azul = LuzInversa(false, 100, 255, 16384, e1);
    // The circle's result is the base for the rays, so the two lights add up before the limit of
    // 255. With cx = 100, e1 = 5 and e2 = 10, red goes from 105 to 131 and blue only from 164 to
    // 165: the rays are mostly red, the circle mostly blue.
    rojo = LuzInversa(true, rojo, 255, 255, e2);
    verde = LuzInversa(true, verde, 128, 255, e2);
    azul = LuzInversa(true, azul, 10, 255, e2);
    return RGB(rojo, verde, azul);
}
