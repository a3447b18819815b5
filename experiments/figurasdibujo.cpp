/*
 * Draws a ruled grid, an unrolled cone and a projected number lattice. For the cone and the
 * lattice, functions that touch no canvas first compute the geometry as plain vectors, and the
 * drawing functions then turn it into pixels, or do nothing when the device has no canvas. The two
 * sides meet by index: generator i belongs to degree i, and an edge names its balls by their place
 * in the ball vector, so that order must not change in between.
 */
#include "experiments/figurasdibujo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "chartdrawing/trazos.h"
#include "experiments/dibujo.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"

namespace {

int R(double v) {
    // Infinities and NaN become 0 and the rest is held to a million either way, so the cast to int
    // cannot overflow.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(Round(std::clamp(v, -1.0e6, 1.0e6)));
}

using V3 = std::array<double, 3>;
V3 Menos(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Punto(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Largo(const V3& a) { return std::sqrt(Punto(a, a)); }
V3 Cruz(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 Escalar(const V3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }

// Cosine and sine of the angle between two vectors; a zero vector gives no turn.
void CosSeno(const V3& a, const V3& b, double& c, double& s) {
    // The clamp keeps rounding from pushing the cosine past 1, which would put a negative number
    // under the root. The sine is never negative, so the sense of the turn has to come from
    // Girar's sentido.
    const double la = Largo(a), lb = Largo(b);
    c = la > 0 && lb > 0 ? std::clamp(Punto(a, b) / (la * lb), -1.0, 1.0) : 1.0;
    s = std::sqrt(1 - c * c);
}

// A unit vector of the plane turned counter-clockwise (sentido 1) or
// clockwise (-1) by the angle of cosine c and sine s.
TPunto2 Girar(TPunto2 u, double c, double s, int sentido) {
    const double sn = s * sentido;
    return {u.x * c - u.y * sn, u.x * sn + u.y * c};
}

TPunto2 Unitario(TPunto2 a, TPunto2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    return l > 0 ? TPunto2{dx / l, dy / l} : TPunto2{0, 0};
}

}  // namespace

// ---- Grid --------------------------------------------------------------------------------

void DibujarRejilla(TEstadoDibujo& e) {
    Lienzo* l = e.Dispositivo ? e.Dispositivo->Lienzo : nullptr;
    if (!l) return;
    l->Pen.Ancho = 1;
    l->Pen.Estilo = EstiloPluma::Solida;
    auto color = [](int k) { return ColorDeDispositivo(ColorHsb((k + 1) % 10 == 0 ? 240 : 180, 1, 1)); };
    // Every millimetre up to the cell's edge; none past it.
    for (int k = 0;; ++k) {
        // Each line is converted from its full distance, 10 k tenths of a millimetre, so pixel
        // rounding does not add up across the cell.
        const int x = e.Izquierda + DecimasMmAPixeles(10.0 * k);
        if (x > e.Izquierda + e.Ancho) break;
        l->Pen.Color = color(k);
        l->MoveTo(x, e.Arriba);
        l->LineTo(x, e.Arriba + e.Alto);
    }
    for (int k = 0;; ++k) {
        const int y = e.Arriba + DecimasMmAPixeles(10.0 * k);
        if (y > e.Arriba + e.Alto) break;
        l->Pen.Color = color(k);
        l->MoveTo(e.Izquierda, y);
        l->LineTo(e.Izquierda + e.Ancho, y);
    }
}

// ---- Development of the oblique cone --------------------------------------------------------

TConoOblicuo ConoDeValores(double armonico, double onda, const std::string& guante) {
    TConoOblicuo c;
    c.Radio = 10;
    c.Altura = 10 * armonico;
    c.Corte = onda / 10;
    // The fixed cones follow from similar triangles. For c1 the apex height is 80 + 80 * 43 / 37 =
    // 172.97 and the cut 1 - 80 / 172.97 = 0.5375, which puts the top ring at height 80 with
    // radius 0.5375 * 40 = 21.5. For c2 the ring lies at height 60 with radius 19.
    if (guante.find("c1") != std::string::npos) {
        c.Radio = 40;
        c.Altura = 80 + 80.0 * 43 / (80 - 43);
        c.Corte = 1 - 80 / c.Altura;
    }
    if (guante.find("c2") != std::string::npos) {
        c.Radio = 40;
        c.Altura = 60 + 60.0 * 38 / (80 - 38);
        c.Corte = 1 - 60 / c.Altura;
    }
    // NaN would pass through std::clamp, so it is replaced first. The limits keep the top ring
    // from shrinking into the apex (0) and the generators from losing their length (1).
    if (!std::isfinite(c.Corte)) c.Corte = 0.0001;
    c.Corte = std::clamp(c.Corte, 0.0001, 0.9999);
    return c;
}

// Each one-degree strip is a flat quadrilateral, because its top chord is parallel to its base
// chord and t times as long. Two chord lengths and the two angles at generator i - 1 therefore fix
// generator i in the plane. Entry 360 is the same line of the cone as entry 0 and closes the
// outline.
std::vector<TGeneratrizPlana> DesarrollarCono(const TConoOblicuo& cono) {
    const double R0 = cono.Radio, t = cono.Corte;
    const V3 A{R0, 0, cono.Altura};
    std::array<V3, 361> B, P;
    for (int i = 0; i <= 360; ++i) {
        const double a = i * std::numbers::pi / 180.0;
        B[i] = {R0 * std::cos(a), R0 * std::sin(a), 0};
        for (int k = 0; k < 3; ++k) P[i][k] = (1 - t) * A[k] + t * B[i][k];
    }
    std::vector<TGeneratrizPlana> g(361);
    // The first generator hangs straight down from the apex at the origin: with Altura 100 and
    // Corte 0.1 its base lies at y = -100 and its top at y = -10.
    const double L = Largo(Menos(A, B[0])), l0 = Largo(Menos(P[0], B[0]));
    g[0].Arriba = {0, -(L - l0)};
    g[0].Base = {0, -L};
    for (int i = 1; i <= 360; ++i) {
        const TGeneratrizPlana& a = g[i - 1];
        double c, s;
        // The top step turns counter-clockwise from the direction towards the base, the base step
        // below clockwise from the direction towards the top. From the first, vertical generator
        // both lead to +x, so the two ends advance to the same side.
        CosSeno(Menos(P[i], P[i - 1]), Menos(B[i - 1], P[i - 1]), c, s);
        const TPunto2 u = Girar(Unitario(a.Arriba, a.Base), c, s, 1);
        const double lt = Largo(Menos(P[i], P[i - 1]));
        g[i].Arriba = {a.Arriba.x + lt * u.x, a.Arriba.y + lt * u.y};
        CosSeno(Menos(P[i - 1], B[i - 1]), Menos(B[i], B[i - 1]), c, s);
        const TPunto2 v = Girar(Unitario(a.Base, a.Arriba), c, s, -1);
        const double lb = Largo(Menos(B[i], B[i - 1]));
        g[i].Base = {a.Base.x + lb * v.x, a.Base.y + lb * v.y};
    }
    return g;
}

void DibujarDesarrollo(TDispositivo& d, int x0, int y0, int alto, int ancho) {
    if (!d.Lienzo) return;
    ConservarDispositivo conservar(d);
    Lienzo& l = *d.Lienzo;
    const auto g = DesarrollarCono(ConoDeValores(ArmonicoActual, Subarmonico, TextoGuante));
    const double ppx = d.PuntosPulgadaX, ppy = d.PuntosPulgadaY;
    auto px = [&](const TPunto2& p) {
        // The unrolled apex falls on the cell's centre. Millimetres become inches by 25.4, and y
        // is subtracted because pixel rows count downwards.
        return TPunto{x0 + ancho / 2 + R(ppx * p.x / 25.4), y0 + alto / 2 - R(ppy * p.y / 25.4)};
    };
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Pen.Estilo = EstiloPluma::Solida;
    for (int i = 0; i <= 360; ++i) {
        l.Pen.Color = ColorDeDispositivo(ColorHsb(i, 1, 1));
        const TPunto a = px(g[i].Arriba), b = px(g[i].Base);
        l.MoveTo(a.x, a.y);
        l.LineTo(b.x, b.y);
    }
}

// ---- Lattice ------------------------------------------------------------------------------

std::vector<TBolaReticulo> BolasReticulo() {
    constexpr double D = 1025.988;
    std::vector<TBolaReticulo> todas;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 2; ++j)
            for (int k = 0; k <= 2; ++k) {
                TBolaReticulo b;
                b.Etiqueta = (1 << i) * static_cast<int>(std::pow(3, j)) * static_cast<int>(std::pow(5, k));
                b.Centro = {static_cast<double>(Round(-D * i)), static_cast<double>(Round(D * k)),
                            static_cast<double>(Round(D * j))};
                todas.push_back(b);
            }
    // Moves the middle of each axis to 0: x first runs from -4104 to 0, so taking off -2052 leaves
    // it between -2052 and 2052.
    for (int c = 0; c < 3; ++c) {
        double lo = std::numeric_limits<double>::max(), hi = -lo;
        for (const auto& b : todas) {
            lo = std::min(lo, b.Centro[c]);
            hi = std::max(hi, b.Centro[c]);
        }
        const double medio = static_cast<double>(Round((lo + hi) / 2));
        for (auto& b : todas) b.Centro[c] -= medio;
    }
    std::vector<TBolaReticulo> bolas;
    for (const auto& b : todas)
        if (b.Etiqueta <= 36 || b.Etiqueta == 40 || b.Etiqueta == 48 || b.Etiqueta == 50 || b.Etiqueta == 100)
            bolas.push_back(b);
    return bolas;
}

std::vector<TAristaReticulo> AristasReticulo(const std::vector<TBolaReticulo>& bolas) {
    std::vector<TAristaReticulo> aristas;
    // Ordered pairs are tried, so an edge runs from a label to its multiple. The labels differ, so
    // at most one p fits a pair: 6 leads to 12 (2), 18 (3) and 30 (5).
    for (int m = 0; m < static_cast<int>(bolas.size()); ++m)
        for (int n = 0; n < static_cast<int>(bolas.size()); ++n) {
            if (m == n) continue;
            for (int p : {2, 3, 5})
                if (bolas[n].Etiqueta == bolas[m].Etiqueta * p) aristas.push_back({m, n, p});
        }
    return aristas;
}

void DibujarReticulo(TDispositivo& d, int x0, int y0, int alto, int ancho) {
    if (!d.Lienzo) return;
    ConservarDispositivo conservar(d);
    Lienzo& l = *d.Lienzo;
    const auto bolas = BolasReticulo();
    const auto aristas = AristasReticulo(bolas);

    // The view: the eye far out on (10, 6, 3), the screen plane through the
    // origin spanned by u1 and u2.
    V3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (const auto& b : bolas)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], b.Centro[c] - b.Radio);
            hi[c] = std::max(hi[c], b.Centro[c] + b.Radio);
        }
    const double dmax = std::max({hi[0], hi[1], hi[2]});
    const double semi = Largo(Menos(hi, lo)) / 2;
    const V3 E{10 * dmax, 6 * dmax, 3 * dmax};
    // u1 is perpendicular to the eye direction and u2 to both; seen from the eye, u1 points left
    // and u2 up. Each is as long as half the box diagonal.
    V3 u1 = Cruz(E, V3{-1, 0, 1});
    u1 = Escalar(u1, semi / Largo(u1));
    V3 u2 = Cruz(u1, E);
    u2 = Escalar(u2, semi / Largo(u2));
    TMatriz3 m{}, t{};
    for (int f = 0; f < 3; ++f) {
        m[f][0] = u1[f];
        m[f][1] = u2[f];
        m[f][2] = E[f];
    }
    if (!InvertirMatriz3(m, t)) return;
    // t is the transpose of the inverse: coefficient k is the sum over j of t[j][k] X_j.
    auto pantalla = [&](const V3& x) {
        double c[3] = {};
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j) c[k] += t[j][k] * x[j];
        // This is where the line from the eye (coefficient 1 on E) through the point crosses the
        // plane of coefficient 0. For these balls c[2] stays within about 0.1 of zero, so the
        // divisor keeps near 1. Subtracting from 1 makes x grow to the right and y downwards; the
        // factor 1100 cancels in the fit to the cell.
        return TPunto2{(1 - c[0] / (1 - c[2])) * 1100, (1 - c[1] / (1 - c[2])) * 1100};
    };
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const auto& b : bolas)
        for (int a = -1; a <= 1; ++a)
            for (int bb = -1; bb <= 1; ++bb)
                for (int c = -1; c <= 1; ++c) {
                    // Points of the cube around each ball are projected, so the limits take in the
                    // whole ball and not just its centre.
                    const TPunto2 s = pantalla({b.Centro[0] + a * b.Radio, b.Centro[1] + bb * b.Radio,
                                                b.Centro[2] + c * b.Radio});
                    minX = std::min(minX, s.x);
                    maxX = std::max(maxX, s.x);
                    minY = std::min(minY, s.y);
                    maxY = std::max(maxY, s.y);
                }
    const double escala = std::min(ancho / (maxX - minX), alto / (maxY - minY));
    std::vector<TPunto2> px;
    for (const auto& b : bolas) {
        const TPunto2 s = pantalla(b.Centro);
        px.push_back({x0 + static_cast<double>(R((s.x - minX) * escala)),
                      y0 + static_cast<double>(R((s.y - minY) * escala))});
    }

    // The red dot marks the cell's corner, inside it.
    DibujarElipseLlena(l, x0 + 2, y0 + 2, 2, 2, ColorDeDispositivo(RGB(255, 0, 0)), ColorDeDispositivo(0),
                       DecimasMmAPixeles(1));

    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(0);
    for (const auto& a : aristas) {
        l.Pen.Ancho = DecimasMmAPixeles(8);
        const TPunto2 p = px[a.Desde], q = px[a.Hasta];
        l.MoveTo(R(p.x), R(p.y));
        l.LineTo(R(q.x), R(q.y));
        // The arrow tip stops short of the far centre by this part of the edge. Factor 2 runs
        // along x, the axis closest to the line of sight, so its edges look shorter and give up a
        // larger part.
        const double f = a.Clase == 2 ? 0.25 : 0.2;
        const TPunto2 punta{q.x + f * (p.x - q.x), q.y + f * (p.y - q.y)};
        DibujarPuntaFlecha(R(p.x), R(p.y), R(punta.x), R(punta.y), ancho, 0.007, 0.013, 0.02, l);
    }

    // The discs measure 5.6 mm in radius whatever the cell's size; the balls' own Radio counts
    // only in the limits of the view.
    const int radio = DecimasMmAPixeles(56);
    for (std::size_t i = 0; i < bolas.size(); ++i) {
        const int cx = R(px[i].x), cy = R(px[i].y);
        DibujarElipseLlena(l, cx, cy, radio, radio, RGB(255, 255, 255), ColorDeDispositivo(0), DecimasMmAPixeles(3));
        const std::string etiqueta = std::to_string(bolas[i].Etiqueta).substr(0, 6);
        TamanoDeLetraParaAltura("Arial", bolas[i].Etiqueta >= 100 ? radio * 0.75 : radio);
        l.Font.Color = ColorDeDispositivo(RGB(0, 0, 128));
        const TBrocha brocha = l.Brush;
        l.Brush.Estilo = EstiloBrocha::Clara;
        l.TextOut(cx - l.TextWidth(etiqueta) / 2, cy - l.TextHeight(etiqueta) / 2, etiqueta);
        l.Brush = brocha;
    }
}
