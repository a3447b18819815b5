// Field maps: the field grids, their contour lines, the synthetic field, and
// the spherical-harmonic tables of a field with their averaging over the day.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "geomagnetic/mapacampo.h"
#include "geomagnetic/redondeo.h"
#include "harmonics/legendre.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180.0;

// Joins the working folder to the cleaned name and writes there. A failed write becomes an
// exception, so callers get no status to check and a table is never lost in silence.
void Guardar(const std::string& nombre, const std::string& texto) {
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / RutaDe1252(NombreSeguro(nombre)), texto))
        throw std::runtime_error("Error de escritura en el archivo " + nombre);
}

std::string Hora2(int h) { return EnteroConCeros(h, 2); }

}  // namespace

// Rows run from -90 to 90 and columns from 0 to 360, stored row after row with 361 cells each. Row
// 0, column 0 gives 90 * 361 = 32490, and the last cell is 180 * 361 + 360 = 65340. Column 360 has
// a cell of its own, which lets a drawing read the right edge of the last column.
std::size_t TRejillaCampo::Indice(int fila, int columna) {
    if (fila < -90 || fila > 90 || columna < 0 || columna > 360)
        throw std::out_of_range("Índice fuera de rango en la rejilla del campo"_cp);
    return std::size_t(fila + 90) * 361 + std::size_t(columna);
}

std::unique_ptr<TRejillaCampo> ReservarRejillaCampo() { return std::make_unique<TRejillaCampo>(); }
void LiberarRejillaCampo(std::unique_ptr<TRejillaCampo>& rejilla) { rejilla.reset(); }

// Puts each level at the middle of one of b equal bands between lo and hi. With lo 0, hi 100 and b
// 4, the values are 12.5, 37.5, 62.5 and 87.5 and the tones 240, 300, 360 and 420. Entries start
// at index 1, b is held to 0..20, and a single level takes tone 240 so that nothing is divided by
// zero.
TNivelesCampo NivelesCampo(double lo, double hi, int b) {
    TNivelesCampo n;
    n.Cuenta = std::clamp(b, 0, 20);
    for (int k = 1; k <= n.Cuenta; ++k) {
        n.Valor[k] = lo + (hi - lo) * (k - 0.5) / n.Cuenta;
        n.Tono[k] = n.Cuenta > 1 ? 240 + 180.0 * (k - 1) / (n.Cuenta - 1) : 240;
    }
    return n;
}

// ---- Contours ---------------------------------------------------------------------------------

int CortarTriangulo(const double x0[3], const double y0[3], const double z0[3], const TNivelesCampo& nv,
                    TSegmentosTriangulo& s) {
    constexpr double e = 1e-7;
    double x[3] = {x0[0], x0[1], x0[2]}, y[3] = {y0[0], y0[1], y0[2]}, z[3] = {z0[0], z0[1], z0[2]};
    auto cambiar = [&](int a, int b) {
        std::swap(x[a], x[b]);
        std::swap(y[a], y[b]);
        std::swap(z[a], z[b]);
    };
    // Three exchanges are enough to sort the corners upwards by value. The coordinates move with
    // the values, since a value parted from its corner would bend the line.
    if (z[0] > z[1]) cambiar(0, 1);
    if (z[0] > z[2]) cambiar(0, 2);
    if (z[1] > z[2]) cambiar(1, 2);
    // NaN values leave the corners unordered: nothing to draw.
    if (!(z[0] <= z[1] && z[1] <= z[2]) || z[2] <= z[0] + e) return 0;
    // Valor starts at index 1 and is taken to rise with k, so comparing the last and first levels
    // rejects a triangle that lies wholly outside their range. The loop below rests on the same
    // order when it stops at the first level above the top corner.
    if (nv.Cuenta <= 0 || z[0] > nv.Valor[nv.Cuenta] || nv.Valor[1] > z[2]) return 0;
    int c = 0;
    for (int k = 1; k <= nv.Cuenta && c < 20; ++k) {
        const double L = nv.Valor[k];
        if (L < z[0]) continue;
        if (L > z[2]) break;
        const double ta = std::fabs(z[2] - z[0]) < e ? 0 : (L - z[0]) / (z[2] - z[0]);
        TSegmentoNivel& g = s[std::size_t(c++)];
        g.Nivel = k;
        g.xa = x[0] + ta * (x[2] - x[0]);
        g.ya = y[0] + ta * (y[2] - y[0]);
        // A level equal to the middle value takes this branch with t = 0 and ends exactly on the
        // middle corner. The e tests keep a nearly flat edge from dividing by almost nothing.
        if (L >= z[1]) {
            const double t = std::fabs(z[2] - z[1]) < e ? 0 : (L - z[1]) / (z[2] - z[1]);
            g.xb = x[1] + t * (x[2] - x[1]);
            g.yb = y[1] + t * (y[2] - y[1]);
        } else {
            const double t = std::fabs(z[1] - z[0]) < e ? 0 : (L - z[0]) / (z[1] - z[0]);
            g.xb = x[0] + t * (x[1] - x[0]);
            g.yb = y[0] + t * (y[1] - y[0]);
        }
    }
    return c;
}

// Reads only the first cuenta entries, because s is reused and may still hold segments of an
// earlier triangle. The pen's width and style must be set beforehand.
void TrazarTriangulo(Lienzo& l, const TSegmentosTriangulo& s, int cuenta, const TNivelesCampo& nv,
                     double saturacion) {
    for (int i = 0; i < cuenta; ++i) {
        const TSegmentoNivel& g = s[std::size_t(i)];
        l.Pen.Color = ColorDeTrazo(ColorHsb(nv.Tono[g.Nivel], saturacion, 1));
        l.MoveTo(Redondo(g.xa), Redondo(g.ya));
        l.LineTo(Redondo(g.xb), Redondo(g.yb));
    }
}

// Splits each grid cell into two triangles along the diagonal from (j, i) to (j + 1, i + 1), so
// neighbouring pieces share edges and the contours join up. The grid is read from row -N to N and
// from column 0 to K, both ends included. Without a canvas, or with no rows or columns, nothing is
// drawn.
void TrazarCurvasNivel(const TRejillaCampo& r, int N, int K, const TNivelesCampo& nv, int izquierda, int arriba,
                       int ancho, int alto, int pluma, double saturacion, bool progreso, TDispositivo& d) {
    if (!d.Lienzo || N <= 0 || K <= 0) return;
    Lienzo& l = *d.Lienzo;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = pluma;
    if (progreso) {
        char b[16];
        std::snprintf(b, sizeof b, "%4.2f", saturacion);
        MostrarProgreso(std::string("Trazando Curvas de Nivel ") + b);
        AvanzarProgreso(0);
    }
    auto X = [&](int i) { return izquierda + double(i) / K * ancho; };
    // Row N falls on the top edge and row -N on the bottom one, because y grows downwards on the
    // canvas. With alto 200, row 0 is drawn 100 below arriba.
    auto Y = [&](int j) { return arriba + (1.0 - double(j) / N) * alto / 2.0; };
    TSegmentosTriangulo s;
    for (int i = 0; i < K; ++i) {
        if (progreso) AvanzarProgreso(Redondo(double(i) / K * 100));
        for (int j = -N; j < N; ++j) {
            const double z00 = r(j, i), z10 = r(j, i + 1), z11 = r(j + 1, i + 1), z01 = r(j + 1, i);
            {
                const double x[3] = {X(i), X(i + 1), X(i + 1)}, y[3] = {Y(j), Y(j), Y(j + 1)};
                const double z[3] = {z00, z10, z11};
                // CortarTriangulo fills s while the arguments are being evaluated, so the segments
                // are ready before TrazarTriangulo's body reads them.
                TrazarTriangulo(l, s, CortarTriangulo(x, y, z, nv, s), nv, saturacion);
            }
            {
                const double x[3] = {X(i), X(i), X(i + 1)}, y[3] = {Y(j), Y(j + 1), Y(j + 1)};
                const double z[3] = {z00, z01, z11};
                TrazarTriangulo(l, s, CortarTriangulo(x, y, z, nv, s), nv, saturacion);
            }
        }
    }
    if (progreso) OcultarProgreso();
}

// Builds a test pattern whose size grows with the square root of the row and whose sign flips
// across row 0 and across column K / 2. With N 90 and K 360, row 45 holds -7.07 at column 100 and
// 7.07 at column 200, while row -45 holds the opposite signs.
void InventarCampo(int K, int N, TRejillaCampo& r) {
    for (int i = 0; i < K; ++i)
        for (int j = -N; j < N; ++j) {
            if (i == 0 || j == 0) {
                r(j, i) = 0;
                continue;
            }
            const double x = (j > 0 ? 1 : -1) * 10 * std::sqrt(std::abs(double(j)) / N);
            r(j, i) = float(i < K / 2 ? -x : x);
        }
}

// ---- Legendre tables --------------------------------------------------------------------------

void CalcularCoeficienteLegendre(const TRejillaCampo& amp, const TRejillaCampo& fase, int K, int N, int n, int m,
                                 double& g, double& h) {
    g = h = 0;
    if (m > n || n > 48 || m < 0 || K <= 0 || N <= 0) return;
    const std::size_t nk = static_cast<std::size_t>(K), nn = static_cast<std::size_t>(2 * N);
    std::vector<double> cs(nk), sn(nk), P(nn), w(nn);
    for (int k = 0; k < K; ++k) {
        // The sines, cosines and Legendre values are tabulated once per column or row; the double
        // loop would otherwise recompute them for every cell.
        cs[std::size_t(k)] = std::cos(m * 2 * kPi * k / K);
        sn[std::size_t(k)] = std::sin(m * 2 * kPi * k / K);
    }
    for (int i = -N; i < N; ++i) {
        const double lat = i * 90.0 / N;
        P[std::size_t(i + N)] = double(EvaluarLegendreNormalizado(n, m, lat));
        // This equals the cosine of the latitude, so rows near the poles count less, as their
        // cells cover less area. Row -N gets weight 0.
        w[std::size_t(i + N)] = std::sin((lat + 90) * kRad);
    }
    double Tg = 0, Th = 0;
    for (int k = 0; k < K; ++k)
        for (int i = -N; i < N; ++i) {
            double F = amp(i, k);
            // The phase acts only as a sign here: from 179.999 up, the amplitude counts as
            // negative.
            if (fase(i, k) >= 179.999) F = -F;
            const double p = P[std::size_t(i + N)], wi = w[std::size_t(i + N)];
            const double c = cs[std::size_t(k)] * p, s = sn[std::size_t(k)] * p;
            g += F * c * wi;
            Tg += c * c * wi;
            h += F * s * wi;
            Th += s * s * wi;
        }
    const double base = 2.0 * N * K;
    g = Tg != 0 ? 2 * kPi * g / std::sqrt(std::fabs(Tg) * base) : 0;
    // For m = 0 every sine is 0 and so is Th; the test then gives h = 0 where a division would
    // give NaN.
    h = Th != 0 ? 2 * kPi * h / std::sqrt(std::fabs(Th) * base) : 0;
}

// Takes the hour from the day's fraction; the added 0.01 keeps a value stored just under a whole
// hour from dropping to the hour before. Component Z at fraction 0.25 gives 6.01, hence
// "legendre.Z06". Only three characters are kept, so a longer component name cuts into the hour.
std::string NombreTablaLegendre(const std::string& componente, double dia) {
    const double fraccion = dia - std::floor(dia);
    const int hora = int(std::trunc(fraccion * 24 + 0.01));
    return "legendre." + (componente + Hora2(hora)).substr(0, 3);
}

// Four columns per row step make the grid spacing equal both ways: 360 / (4N) is 90 / N degrees.
// Each line carries n, m, amplitude, phase, g, h and the phase less m times X;
// AcumularTextoTablaLegendre depends on that order.
std::string TextoTablaLegendre(const TRejillaCampo& amp, const TRejillaCampo& fase, int N, int L, double X) {
    std::string t;
    const int K = 4 * N;
    L = std::min(L, 48);
    for (int n = 0; n <= L; ++n)
        for (int m = 0; m <= n; ++m) {
            double g, h;
            CalcularCoeficienteLegendre(amp, fase, K, N, n, m, g, h);
            const double a = std::hypot(g, h);
            const double p = ArcoTangenteCompleta(h, g) / kRad;
            const double r = Normalizar360(p - m * X);
            t += CampoEntero(n, 3) + CampoEntero(m, 3) + " " + CampoReal(a, 9, 4) + " " + CampoReal(p, 6, 2) + " " +
                 CampoReal(g, 12, 6) + " " + CampoReal(h, 12, 6) + " " + CampoReal(r, 6, 2) + "\r\n";
        }
    return t;
}

void EscribirTablaLegendre(const TMapaCampo& m, const TRejillaCampo& amp, const TRejillaCampo& fase, double X) {
    if (!BuscarParametro("legendre")) return;
    const int L = LeerParametroEntero("legendre=", 18);
    Guardar(NombreTablaLegendre(m.Componente, m.Fecha), TextoTablaLegendre(amp, fase, m.Finura, L, X));
}

std::unique_ptr<TTablasLegendre> ReservarTablasLegendre() { return std::make_unique<TTablasLegendre>(); }

// Reads two integers and five reals per line and uses the first and the fifth real, amplitude and
// shifted phase. They are summed as cosine and sine parts because phases can't be averaged as
// plain numbers: 350 and 10 degrees must give 0, not 180.
void AcumularTextoTablaLegendre(TTablasLegendre& t, std::string_view texto) {
    std::size_t p = 0;
    while (p < texto.size()) {
        std::size_t f = texto.find('\n', p);
        if (f == std::string_view::npos) f = texto.size();
        const std::string linea(texto.substr(p, f - p));
        p = f + 1;
        long n = 0, m = 0;
        double v[5] = {};
        const char* c = linea.c_str();
        char* fin = nullptr;
        n = std::strtol(c, &fin, 10);
        if (fin == c) continue;  // no number: not a term line
        c = fin;
        m = std::strtol(c, &fin, 10);
        if (fin == c) continue;
        c = fin;
        int leidos = 0;
        for (; leidos < 5; ++leidos) {
            v[leidos] = std::strtod(c, &fin);
            if (fin == c) break;
            c = fin;
        }
        if (leidos < 5) continue;
        // A term beyond the tables is one bad line, not a reason to lose the other 23 hours.
        if (n < 0 || m < 0 || n > 48 || m > 48) {
            ++t.Omitidas;
            continue;
        }
        const double a = v[0], r = v[4] * kRad;
        // strtod also accepts "nan" and "inf", and one such value would spoil a term's sum for all
        // the hours.
        if (!std::isfinite(a) || !std::isfinite(r)) continue;
        t.SumaCos[std::size_t(n)][std::size_t(m)] += a * std::cos(r);
        t.SumaSen[std::size_t(n)][std::size_t(m)] += a * std::sin(r);
        t.Cuenta[std::size_t(n)][std::size_t(m)] += 1;
    }
}

// A file that can't be read adds nothing. The mean stays right because each term is later divided
// by its own count.
void AcumularTablaLegendre(TTablasLegendre& t, const std::string& nombre) {
    std::string texto;
    if (!LeerArchivo(CarpetaTrabajo() / RutaDe1252(NombreSeguro(nombre)), texto)) return;
    AcumularTextoTablaLegendre(t, texto);
}

// Divides each term's sums by its count and turns them back into amplitude and phase. Terms that
// no hour supplied are left out, not written as zeros.
std::string TextoMediaLegendre(const TTablasLegendre& t) {
    std::string r;
    for (int n = 0; n <= 48; ++n)
        for (int m = 0; m <= n; ++m) {
            const double cuenta = t.Cuenta[std::size_t(n)][std::size_t(m)];
            if (!(cuenta > 0)) continue;
            const double c = t.SumaCos[std::size_t(n)][std::size_t(m)] / cuenta;
            const double s = t.SumaSen[std::size_t(n)][std::size_t(m)] / cuenta;
            const double A = std::hypot(c, s);
            const double phi = ArcoTangenteCompleta(s, c) / kRad;
            // Adds half a turn for odd orders and whole turns for even ones: a phi of 30 becomes
            // 210 when m = 1. The two components on the line use this angle, while the last column
            // keeps phi itself.
            const double e = Normalizar360(180.0 * m + phi);
            r += CampoEntero(n, 3) + CampoEntero(m, 3) + " " + CampoReal(A, 9, 4) + " " + CampoReal(e, 6, 2) + " " +
                 CampoReal(A * std::cos(e * kRad), 12, 6) + " " + CampoReal(A * std::sin(e * kRad), 12, 6) + " " +
                 CampoReal(phi, 6, 2) + "\r\n";
        }
    return r;
}

void EscribirMediaLegendre(const TTablasLegendre& t, const std::string& nombre) { Guardar(nombre, TextoMediaLegendre(t)); }

// Reads the hourly files 00 to 23 that NombreTablaLegendre names for a one-letter component and
// writes their mean under "tt". Returns how many terms were dropped for a degree or order out of
// range.
int PromediarTablasLegendre(char letra) {
    auto t = ReservarTablasLegendre();
    const std::string base = std::string("legendre.") + letra;
    for (int hora = 0; hora < 24; ++hora) AcumularTablaLegendre(*t, base + Hora2(hora));
    EscribirMediaLegendre(*t, base + "tt");
    return t->Omitidas;
}
