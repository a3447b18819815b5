/*
 * Paints a grid of wave strengths, rows by frequency and columns by time, as a coloured or
 * contoured map with its series in a strip above it, planet cycle marks, curves, a caption and a
 * key. DibujarMapaOndas sets the order: measure the labels and key, lay out the boxes, draw title
 * and strips, prepare the rows in place, then draw rows, overlays and foot. The helpers share a
 * TCajaOndas that turns rows and columns into pixels; its row height is set by DibujarMapaDeFilas,
 * so whatever places things by row comes later. On a larger page the layout is worked out on a
 * 1000-pixel page and then scaled. EnGuante words switch the optional parts.
 */
#include "signal/mapaondas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>

#include "astronomy/carta.h"
#include "astronomy/ciclos.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/motor.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/guante.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"
#include "signal/elementoondas.h"
#include "signal/letraslegibles.h"
#include "signal/ondasrejilla.h"

// Shared state of the contour code: PrepararNivelesContorno sets the levels and marks,
// NivelesEnCelda rewrites Lista for the cell at hand, and DibujarContornoTriangulo reads it. A
// cell has to be drawn before the next one is tested.
TNivelesContorno NivelesContorno;

namespace {

int Ri(double x) { return static_cast<int>(Round(x)); }

std::string Recortado(const char* formato, double x) {
    char b[96];
    std::snprintf(b, sizeof b, formato, x);
    return Recortar(b);
}
// Keeps the left padding, unlike Recortado, so the numbers line up in the columns of the listing.
std::string Fr(int ancho, int dec, double x) {
    char b[96];
    std::snprintf(b, sizeof b, "%*.*f", ancho, dec, x);
    return b;
}

TColor Hsb(double h, double s, double v) { return ColorDeDispositivo(ColorHsb(h, s, v)); }

constexpr TColor Verde = 0x8000;
constexpr TColor Blanco = RGB(255, 255, 255), Negro = RGB(0, 0, 0), Gris = RGB(128, 128, 128);

// The map's letters: 8 points, raised where the canvas would make them too small to read.
int PuntosMapa(const Lienzo& l) { return PuntosLegibles(l, static_cast<int>(EscalarAPixeles(8))); }
void FuenteMapa(Lienzo& l) {
    // Called again after each step that changes the letters (Arial headings, the symbol font,
    // measuring for the 1000-pixel page), because the layout measures text in the current font.
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(PuntosMapa(l));
    l.Font.Color = ColorDeDispositivo(Verde);
}

}  // namespace

// ---- Contour levels ---------------------------------------------------------------------------

void PrepararNivelesContorno(double escala) {
    // Has to run before NivelesEnCelda, with the same scale. With scale 1, level 5 stands at 5 /
    // 105 = 0.048 and level 105 at 1; just the marked levels are ever drawn.
    TNivelesContorno& n = NivelesContorno;
    for (int k = 0; k <= 106; ++k) {
        n.Nivel[k] = k * escala / 105;
        n.Marcado[k] = false;
    }
    n.Tolerancia = 1e-7 * escala;
    n.Lista.clear();
    for (int j = 0; j <= 10; ++j) {
        // "cont0" crowds the lines near the top (105, 104, 101, 96 down to 5), "cont2" near the
        // bottom (1, 2, 5, 10 up to 101), and the default spaces them evenly (5, 15, 25 up to
        // 105).
        const int t = EnGuante("cont0") ? 105 - j * j : EnGuante("cont2") ? j * j + 1 : 10 * j + 5;
        n.Marcado[std::clamp(t, 0, 106)] = true;
    }
    if (EnGuante("cull")) {
        int cuenta = 0;
        // Keeps one marked level in three, counted from the highest, so the default set shrinks to
        // 105, 75, 45 and 15.
        for (int k = 106; k >= 0; --k)
            if (n.Marcado[k]) n.Marcado[k] = cuenta++ % 3 == 0;
    }
    if (EnGuante("halve"))
        for (int k = 0; k <= 33; ++k) n.Marcado[k] = false;
}

// Collects in Lista the marked levels that cross a cell with these four corner values, and tells
// whether there is one. The corners' level numbers give a short range to look through. Corners
// from 0.10 to 0.19 at scale 1 give numbers 10 to 19, where the default set has 15, at 0.143,
// which lies inside.
bool NivelesEnCelda(double escala, const std::array<double, 4>& v) {
    TNivelesContorno& n = NivelesContorno;
    n.Lista.clear();
    long long a = Trunc(105 * v[0] / escala), b = a;
    double vmin = v[0], vmax = v[0];
    for (double x : v) {
        const long long t = Trunc(105 * x / escala);
        a = std::min(a, t), b = std::max(b, t);
        vmin = std::min(vmin, x), vmax = std::max(vmax, x);
    }
    // Corner values below 0 or above the scale are held to its ends, so the indexing stays within
    // Marcado.
    const int lo = static_cast<int>(std::clamp<long long>(a, 0, 105));
    const int hi = static_cast<int>(std::clamp<long long>(b, 0, 105));
    bool alguno = false;
    for (int k = lo; k <= hi; ++k) alguno = alguno || n.Marcado[k];
    // Many cells hold no marked level, and they leave here before any value is compared.
    if (!alguno) return false;
    for (int k = lo; k <= hi; ++k)
        if (n.Marcado[k] && vmin <= n.Nivel[k] && n.Nivel[k] <= vmax) n.Lista.push_back(k);
    return !n.Lista.empty();
}

// A NaN is taken as 0 before the clamp, which would let it through.
TColor ColorDeCelda(double v) {
    // Projection modes give negative cells and "gain" cells above 1: both
    // are held to the colour scale.
    v = std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0);
    // The saturation falls with the value, so 0 is white whatever its hue. A value of 0.25 gives
    // hue 180 at half saturation, and 1 gives full red.
    return ColorHsb(240 - 240 * v, std::sqrt(v), 1);
}

namespace {

// A corner of a contour triangle: its place in pixels, still unrounded, and its grid value.
struct TVertice {
    double x, y, v;
};

// Draws the lines of the levels in Lista across one triangle, taking the value as linear along
// each side. A level between the extremes enters by the side from the least to the greatest vertex
// and leaves by one of the other two, so each level gives one segment and no doubtful pairing as
// in a square.
void DibujarContornoTriangulo(Lienzo& l, double escala, int tono, TVertice A, TVertice B, TVertice C) {
    const double tol = NivelesContorno.Tolerancia;
    if (EnGuante("TRI")) {
        const TColor antes = l.Pen.Color;
        l.Pen.Ancho = DecimasMmAPixeles(1);
        l.Pen.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.5));
        l.Polyline({{Ri(A.x), Ri(A.y)}, {Ri(B.x), Ri(B.y)}, {Ri(C.x), Ri(C.y)}, {Ri(A.x), Ri(A.y)}});
        l.Pen.Color = antes;
    }
    // Three exchanges sort the vertices so that A.v <= B.v <= C.v, which the choice of sides below
    // depends on.
    if (A.v > B.v) std::swap(A, B);
    if (B.v > C.v) std::swap(B, C);
    if (A.v > B.v) std::swap(A, B);
    // A flat triangle has no slope to place a line on.
    if (A.v + tol >= C.v) return;
    // On a side with hardly any difference the point goes to its first end instead of dividing by
    // nearly zero.
    auto fraccion = [&](double num, double den) { return den < tol ? 0.0 : num / den; };
    auto punto = [](const TVertice& p, const TVertice& q, double t) {
        return TPunto{Ri(p.x + t * (q.x - p.x)), Ri(p.y + t * (q.y - p.y))};
    };
    for (int k : NivelesContorno.Lista) {
        const double L = NivelesContorno.Nivel[k];
        if (L < A.v || L > C.v) continue;
        // A tone of 999 colours each line by its level: a quarter of the scale gives 240 - 240 *
        // 0.5 = 120. Other tones are one fixed hue for the whole map.
        const double hue = tono == 999 ? 240 - 240 * std::sqrt(std::max(0.0, L / escala)) : tono;
        l.Pen.Color = ColorDeDispositivo(ColorHsb(hue, 1, 1));
        l.Pen.Ancho = DecimasMmAPixeles(hue > 110 ? 2.5 : 3);
        const TPunto p = punto(A, C, fraccion(L - A.v, C.v - A.v));
        // The middle vertex decides the exit side. With values 0, 0.4 and 1, level 0.5 crosses A-C
        // halfway and B-C at 0.1 / 0.6, a sixth of the way from B.
        const TPunto q = L >= B.v ? punto(B, C, fraccion(L - B.v, C.v - B.v)) : punto(A, B, fraccion(L - A.v, B.v - A.v));
        l.MoveTo(p.x, p.y);
        l.LineTo(q.x, q.y);
    }
}

// Splits the cell along the diagonal from its upper left to its lower right corner. Both triangles
// interpolate on that same diagonal, so a line leaving one goes on in the other.
void DibujarContornoCelda(Lienzo& l, double escala, int tono, double y1, double x1a, double v1a, double x1b,
                          double v1b, double y0, double x0a, double v0a, double x0b, double v0b) {
    DibujarContornoTriangulo(l, escala, tono, {x0a, y0, v0a}, {x0b, y0, v0b}, {x1a, y1, v1a});
    DibujarContornoTriangulo(l, escala, tono, {x1a, y1, v1a}, {x1b, y1, v1b}, {x0b, y0, v0b});
}

}  // namespace

// ---- Geometry ---------------------------------------------------------------------------------

int TCajaOndas::YArriba(int j, int imin) const { return Arriba + Alto - Ri((j - imin + 1) * Rh); }
// Rows are stacked upwards from the foot of the box, imin lowest. This is the same expression as
// YArriba of the row below, so neighbouring rows share an edge without gaps. Rh has to be set
// already.
int TCajaOndas::YAbajo(int j, int imin) const { return Arriba + Alto - Ri((j - imin) * Rh); }
// Columns count from 1, and X0 of a column equals X1 of the one before it.
int TCajaOndas::X0(int k) const { return Izquierda + Ri((k - 1) * static_cast<double>(Ancho) / C); }
int TCajaOndas::X1(int k) const { return Izquierda + Ri(k * static_cast<double>(Ancho) / C); }

// The unrounded right edge of column k, for the contours, whose points are rounded after the
// interpolation.
double XDeColumna(const TCajaOndas& caja, int k) {
    return caja.Izquierda + k * static_cast<double>(caja.Ancho) / std::max(1, caja.C);
}

std::string EtiquetaFilaOndas(double valor) {
    // The two blanks at the end are the gap to the map: the label is placed by its measured width,
    // so they have to be part of the text.
    char b[48];
    std::snprintf(b, sizeof b, "%6.1f  ", IntervaloMuestra * valor);
    return b;
}

// Gives the greatest value first and the least second, both divided by the series' scale factor:
// with factor 10 a peak of 320 reads "32". A factor of 0 counts as 1.
std::pair<std::string, std::string> EtiquetasFranja(const TSerieOndas& x, int n) {
    n = std::clamp(n, 0, CapacidadOndas);
    double lo = 64000, hi = -64000;
    for (int i = 1; i <= n; ++i) lo = std::min<double>(lo, x[i]), hi = std::max<double>(hi, x[i]);
    const double factor = FactorEscalaOndas == 0 ? 1.0 : FactorEscalaOndas;
    return {Recortado("%8.0f", hi / factor), Recortado("%8.0f", lo / factor)};
}

void DibujarSerieFranja(Lienzo& l, const TCajaOndas& caja, const TSerieOndas& x, int n, int ys, TColor color,
                        int hs) {
    n = std::clamp(n, 0, CapacidadOndas);
    double lo = 64000, hi = -64000;
    for (int i = 1; i <= n; ++i) lo = std::min<double>(lo, x[i]), hi = std::max<double>(hi, x[i]);
    const int d = Ri(0.95 * hs);
    const double g = 0.95 * d;
    const int yb = ys + d;
    const int izq = caja.Izquierda, ancho = caja.Ancho;
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = Hsb(240, 1, 1);
    // The strip may hold several series one over another, so the frame is drawn with a clear brush
    // and does not fill over the curves already there.
    const TBrocha brocha = l.Brush;
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Rectangle(izq, ys, izq + ancho, yb);
    l.Brush = brocha;
    if (lo < hi && lo <= 0) {
        // Where zero falls on the stretched scale: with values from -10 to 30 and g = 90.25 the
        // line stands 90.25 * 10 / 40, about 23 pixels, above the foot.
        const int y0 = yb - Ri(g * (0 - lo) / (hi - lo));
        l.MoveTo(izq, y0);
        l.LineTo(izq + ancho, y0);
    }
    // A constant or empty series gets its frame alone, as there is no range to divide by.
    if (hi > lo) {
        l.Pen.Color = EnGuante("halve") ? Hsb(180, 1, 1) : ColorDeDispositivo(color);
        std::vector<TPunto> linea;
        linea.reserve(n);
        for (int i = 1; i <= n; ++i)
            linea.push_back({izq + Ri(ancho * (i - 0.5) / n), yb - Ri(g * (x[i] - lo) / (hi - lo))});
        l.Polyline(linea);
        const int th = l.TextHeight("M");
        const auto [a, b] = EtiquetasFranja(x, n);
        l.TextOut(izq - l.TextWidth(a + "  "), yb - Ri(g) - th / 2, a);
        l.TextOut(izq - l.TextWidth(b + "  "), yb - th / 2, b);
    }
    if (EnGuante("fake")) {
        const int antes = l.Font.Size;
        l.Font.FijarSize(antes * 2);
        const std::string t = "FAKE";
        l.TextOut(izq + (ancho - l.TextWidth(t)) / 2, ys + (d - l.TextHeight(t)) / 2, t);
        l.Font.FijarSize(antes);
    }
}

// Replaces each cell by the product of its bends across rows and along time, damped by the size of
// the neighbours, and stretches the result to 0..1. It reads V[0] and V[C + 1] as neighbours of
// the end columns, so those two have to be filled beforehand.
void CurvaturaMapa(TRejillaOndas& r) {
    const int C = r.C();
    if (!r.HayFilas()) return;
    // The results wait here until the whole grid is done, because each cell needs the unchanged
    // values of its neighbours.
    std::vector<std::vector<float>> nuevo(r.imax - r.imin + 1, std::vector<float>(C + 2, 0.0f));
    double mn = 0, mx = 0;
    bool primero = true;
    for (int j = r.imin; j <= r.imax; ++j) {
        // The first and last rows lack a neighbour on one side and use themselves in its place.
        const std::vector<float>& P = r.Filas[j == r.imin ? j : j - 1].V;
        const std::vector<float>& N = r.Filas[j == r.imax ? j : j + 1].V;
        const std::vector<float>& R = r.Filas[j].V;
        for (int k = 1; k <= C; ++k) {
            const double e = (P[k] + N[k]) / 2.0, f = R[k], g = (R[k - 1] + R[k + 1]) / 2.0;
            const double q = (e * e + 1) * (g * g + 1);
            const double v = (e - f) * (g - f) / (q * std::sqrt(q));
            nuevo[j - r.imin][k] = static_cast<float>(v);
            if (primero || v < mn) mn = v;
            if (primero || v > mx) mx = v;
            primero = false;
        }
    }
    // If the cells came out equal the divisor is 1, and the map turns to 0 instead of dividing by
    // zero.
    const double D = mn >= mx ? 1.0 : mx - mn;
    for (int j = r.imin; j <= r.imax; ++j) {
        std::vector<float>& V = r.Filas[j].V;
        for (int k = 1; k <= C; ++k) V[k] = static_cast<float>(std::fabs((nuevo[j - r.imin][k] - mn) / D));
        // The outer columns repeat their neighbours, as the contours read column k - 1 from k = 1
        // on.
        V[0] = V[1];
        V[C + 1] = V[C];
    }
    // DibujarFilas reads the row under the first one for the contours, so that copy has to follow
    // the new values.
    if (r.imin >= 1) r.Filas[r.imin - 1] = r.Filas[r.imin];
}

// ---- Overlays ---------------------------------------------------------------------------------

void CurvaTiempo(Lienzo& l, const TCajaOndas& caja, int base, int b, int c, TColor color, int ultima, int primera,
                 const std::vector<float>& valores) {
    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(color);
    // The curve's height: a c below 1 stands for a tenth of the map's width, and in no case does
    // it pass half of the band b. A band of 90 with c = 90 gives 45.
    if (c < 1) c = Ri(0.1 * caja.Ancho);
    if (b / 2.0 < c) c = Ri(b / 2.0);
    primera = std::max(primera, 0);
    // The column range is cut to what the vector holds, so callers may pass the grid's limits as
    // they are.
    ultima = std::min<int>(ultima, static_cast<int>(valores.size()) - 1);
    double M = 0;
    for (int k = primera; k <= ultima; ++k) M = std::max(M, static_cast<double>(valores[k]));
    // With no positive value the divisor becomes 1, which keeps the curve finite.
    if (M <= 0) M = 1;
    std::vector<TPunto> linea;
    for (int k = primera; k <= ultima; ++k)
        linea.push_back({caja.Izquierda + Ri(static_cast<double>(k) / caja.C * caja.Ancho),
                         base + b - Ri(valores[k] / M * c)});
    if (linea.size() >= 2) l.Polyline(linea);
}

void CurvaFilas(Lienzo& l, const TCajaOndas& caja, int imin, int imax, const std::vector<float>& valores,
                TColor color, int ultima, int primera) {
    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(color);
    // The values are row numbers, possibly fractional: imin lies at the foot of the map and imax
    // at its top. With rows 10 to 30 the value 20 falls at half height. A single row would give a
    // span of 0, so 1 is used.
    const double tramo = imax > imin ? imax - imin : 1;
    primera = std::max(primera, 0);
    ultima = std::min<int>(ultima, static_cast<int>(valores.size()) - 1);
    std::vector<TPunto> linea;
    for (int k = primera; k <= ultima; ++k)
        linea.push_back({caja.Izquierda + Ri(static_cast<double>(k) / caja.C * caja.Ancho),
                         caja.Arriba + caja.Alto - Ri((valores[k] - imin) * caja.Alto / tramo)});
    if (linea.size() >= 2) l.Polyline(linea);
}

void CurvaFrecuencia(Lienzo& l, const TCajaOndas& caja, const std::vector<float>& valores, int imin, int imax,
                     double a, double b, TColor color) {
    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(color);
    // A negative b asks for the scale to be the greatest value of the rows. The curve then reaches
    // a tenth of the map's width to the right of the fraction a.
    if (b < 0) {
        b = -1;
        for (int j = imin; j <= imax; ++j) b = std::max(b, static_cast<double>(valores[j]));
    }
    const double M = b > 0 ? b : 1;
    std::vector<TPunto> linea;
    // The values are indexed by row number, not by distance from imin, so the vector has to reach
    // imax.
    for (int j = imin; j <= imax; ++j)
        linea.push_back({caja.Izquierda + Ri((a + 0.1 * valores[j] / M) * caja.Ancho), caja.YArriba(j, imin)});
    if (linea.size() >= 2) l.Polyline(linea);
}

std::vector<double> PesosFilas(const TRejillaOndas& r) {
    // A row weighs as much as the stretch of frequency it stands for, half the distance between
    // its neighbours, so closely spaced rows do not dominate the means. Frequencies 10, 8 and 5
    // give the middle row 2.5. The end rows copy the weight beside them, and with fewer than three
    // rows each weighs 1.
    std::vector<double> w(r.Filas.size(), 1.0);
    if (r.imax - r.imin < 2) return w;
    for (int j = r.imin + 1; j < r.imax; ++j) w[j] = std::fabs(r.Filas[j - 1].F - r.Filas[j + 1].F) / 2;
    w[r.imin] = w[r.imin + 1];
    w[r.imax] = w[r.imax - 1];
    return w;
}

TEstadisticaColumnas EstadisticaColumnas(const TRejillaOndas& r) {
    // Condenses each column into its weighted mean and deviation, and into the centre and spread
    // of its strength measured in row numbers. Slots 0 and C + 1 stay at 0, so the vectors share
    // the columns' numbering.
    const int C = r.C();
    TEstadisticaColumnas e;
    e.Media.assign(C + 2, 0.0f);
    e.Desviacion.assign(C + 2, 0.0f);
    e.Centro.assign(C + 2, 0.0f);
    e.Dispersion.assign(C + 2, 0.0f);
    const std::vector<double> w = PesosFilas(r);
    for (int k = 1; k <= C; ++k) {
        double S0 = 0, S1 = 0, S2 = 0, Sj = 0, Sjj = 0;
        for (int j = r.imin; j <= r.imax; ++j) {
            const double v = r.Filas[j].V[k];
            // What is averaged depends on the mode: the signed value for '3', the square for 'b',
            // the size without sign for the rest.
            const double c = r.A.Modo == '3' ? v : r.A.Modo == 'b' ? v * v : std::fabs(v);
            S0 += w[j];
            S1 += c * w[j];
            S2 += c * c * w[j];
            Sj += c * j * w[j];
            Sjj += c * j * j * w[j];
        }
        double centro, disp;
        // The centre is the mean row number weighted by strength. Strengths 1, 0 and 3 in rows 10,
        // 11 and 12 of equal weight give 46 / 4 = 11.5, and the spread is the root of 133 -
        // 132.25, about 0.87.
        if (S0 > 0 && S1 != 0) {
            centro = Sj / S1;
            // Rounding can leave a tiny negative difference, and fabs keeps the root from giving
            // NaN.
            disp = std::sqrt(std::fabs(Sjj / S1 - centro * centro));
        } else {
            // With no strength to divide by, the plain sums stand in, so no infinity reaches the
            // curves.
            centro = Sj;
            disp = std::sqrt(std::fabs(Sjj - Sj * Sj));
        }
        const double media = S0 > 0 ? S1 / S0 : S1;
        e.Media[k] = static_cast<float>(media);
        e.Desviacion[k] = static_cast<float>(S0 > 0 ? std::sqrt(std::fabs(S2 / S0 - media * media)) : 0.0);
        e.Centro[k] = static_cast<float>(centro);
        e.Dispersion[k] = static_cast<float>(disp);
    }
    return e;
}

// Tells whether a row falls on a note of the tempered scale, and on which one, for the keyboard.
// Without the scale letter '1', a positive value and a ratio above 1 the answer is the blank
// TNotaFila.
TNotaFila NotaDeFila(double rh, double razon, double valor) {
    TNotaFila n;
    if (LetraEscalaOndas != '1' || !(valor > 0) || !(razon > 1)) return n;
    // Octaves above the C of 32.7 Hz, which lies three quarters of an octave under the A of 55 Hz.
    // 440 Hz gives 3.75 octaves, 45 semitones, hence note 10, an A, when 1 is C.
    double o = std::log2(valor * std::pow(2.0, 0.75) / 55);
    if (o < 0) o += std::ceil(-o);
    while (o < 0) o += 1;
    // The height of one row in semitones.
    const double st = 12 * std::log2(razon);
    const double e = 12 * o;
    const double fr = Frac(e);
    // The row is taken when a semitone lies within one row's step of it on either side; fr is the
    // distance from the semitone below and 1 - fr that to the one above.
    if (fr > st && st < 1 - fr) return n;
    n.EsNota = true;
    n.Nota = static_cast<int>(Round(e) % 12) + 1;
    // Pixels per semitone: rows of 4 pixels that span half a semitone make keys 8 pixels high.
    n.Semitono = rh / st;
    auto en = [&](std::initializer_list<int> s) { return std::find(s.begin(), s.end(), n.Nota) != s.end(); };
    // Notes 2, 4, 7, 9 and 11 are the black keys. The two lists after it hold the white keys with
    // a black one on their lower or their higher side, which leaves out the pairs E-F and B-C.
    n.Negra = en({2, 4, 7, 9, 11});
    n.NegraAbajo = en({3, 5, 8, 10, 12});
    n.NegraArriba = en({1, 3, 6, 8, 10});
    return n;
}

void TeclaNegra(Lienzo& l, int xr, int ancho, double ym, double sh) {
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = Negro;
    l.Brush.Color = Negro;
    l.Brush.Estilo = EstiloBrocha::Solida;
    // One semitone high, centred on the row, and shorter than the white keys, which reach a
    // sixteenth of the width.
    l.Rectangle(xr - ancho / 26, Ri(ym - sh / 2), xr, Ri(ym + sh / 2));
}

void TeclaBlanca(Lienzo& l, int xr, int ancho, double ym, const TNotaFila& nota) {
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = Negro;
    const double sh = nota.Semitono;
    // A white key reaches a whole semitone towards a black neighbour, whose place it shares, and
    // half of one towards a white neighbour. Just three sides are drawn, since the fourth is the
    // map's edge.
    const int y1 = nota.NegraAbajo ? Ri(ym - sh) : Ri(ym - sh / 2);
    const int y2 = nota.NegraArriba ? Ri(ym + sh) : Ri(ym + sh / 2);
    const int xi = xr - ancho / 16;
    l.MoveTo(xr, y1);
    l.LineTo(xi, y1);
    l.LineTo(xi, y2);
    l.LineTo(xr, y2);
}

// Puts a dot in row p of the strip each 60 days on which the body's heliographic value is
// positive. It swaps the global chart options and moves the date of the element's chart, so
// callers have to set that date again afterwards.
void PuntosHeliograficos(TElementoOndas& e, const TCajaOndas& caja, char c, char referencia, int p, int d, double ts,
                         double te) {
    if (!EnGuante("dots") || !e.Carta || !(te > ts)) return;
    Lienzo& l = *e.Dispositivo->Lienzo;
    const TOpcionesCarta guardadas = OpcionesCarta;
    // The destructor puts the options back on each way out, exceptions included.
    struct Devolver {
        const TOpcionesCarta& o;
        ~Devolver() { OpcionesCarta = o; }
    } devolver{guardadas};
    OpcionesCarta = OpcionesHelio;
    // For 'G' the position asked for is that of the reference body, while the colour stays that of
    // 'G'.
    const char letra = c == 'G' ? referencia : c;
    const TColor color = ColorDeSimbolo("b", std::string(1, c));
    // Counting in multiples of 60 days from the calendar's zero keeps the dots on the same dates
    // whatever the start of the map. The first may fall before ts, and the test on x drops it.
    for (long long u = Trunc(ts / 60); u <= Trunc(te / 60); ++u) {
        const double dia = 60.0 * u;
        const int x = caja.Izquierda + Ri((dia - ts) * caja.Ancho / (te - ts));
        if (x < caja.Izquierda) continue;
        if (x > caja.Izquierda + caja.Ancho) break;
        e.Carta->FijarFecha(dia);
        double latitud = 0, distancia = 0;
        const double longitud = Posicion(*e.Carta, std::string(1, letra), latitud, distancia);
        if (CorregirPorEcuadorSolar(latitud, longitud) > 0)
            DibujarElipseLlena(l, x, caja.Ys + p * d, d / 2, d / 2, ColorDeFondo(color), ColorDeDispositivo(color), 1);
    }
}

std::vector<double> MomentosDeCiclo(double ts, double te, double P,
                                    const std::function<double(long long, bool&)>& buscar) {
    // Asks `buscar` for one moment per cycle number and keeps those from ts to te. The result is
    // strictly increasing.
    std::vector<double> v;
    // A pair with no period has no cycle to count.
    if (!(P > 0) || !std::isfinite(ts / P)) return v;
    double anterior = -HUGE_VAL;
    // The count starts with the cycle that ts / P falls in. Its moment may come before ts; it then
    // serves as the lower limit for the next one and is not kept.
    for (long long t = Trunc(ts / P);; ++t) {
        bool ok = false;
        const double x = buscar(t, ok);
        // A failed search, or one that does not move on, would never reach the end.
        if (!ok || !(x > anterior) || x > te) break;
        anterior = x;
        if (x >= ts) v.push_back(x);
    }
    return v;
}

void MarcarPeriodosPlanetas(TRejillaOndas& r, TElementoOndas& e, const TCajaOndas& caja, int ys) {
    (void)r;
    // Voice recordings have no calendar dates, and without a chart there is nothing to search
    // with.
    if (OndasVoz || !e.Carta) return;
    Lienzo& l = *e.Dispositivo->Lienzo;
    // The time covered is stretched by the decimation, so the marks share the map's time scale.
    double ts = e.T0, te = e.T0 + (e.T1 - e.T0) * DecimacionOndas;
    if (EnGuante("fake")) {
        ts = e.T0 - 113590.3242;
        te = ts + 1.15 * (e.T1 - e.T0);
    }
    if (!(te > ts)) return;
    const std::string fuenteAntes = l.Font.Nombre;
    const int sizeAntes = l.Font.Size, alturaAntes = l.Font.Height;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosMapa(l));
    l.Font.Color = ColorDeDispositivo(Verde);
    const int th = l.TextHeight("M");
    const std::string titulo =
        (Recortar(FechaATextoCompleto(ts)) + "  -> " + FechaATextoCompleto(te)).substr(0, 64);
    // Stands one and a half text heights above the strip, in the room DisponerMapaOndas reserved
    // for it.
    l.TextOut(caja.Izquierda, ys - th * 3 / 2, titulo);
    l.Font.Nombre = FuenteSimbolosActual();
    const int thS = l.TextHeight("M");
    const int sz = thS / 6;
    // The decimation chooses the reference body. When 's' takes that part it leaves the list of
    // partners, so no body is paired with itself.
    const char referencia = DecimacionOndas < 2 ? 'j' : 's';
    const std::string socios = DecimacionOndas < 2 ? "eGsun" : "eGun";
    const bool encima = EnGuante("+jsu"), conSol = EnGuante("+jsue"), sinSol = EnGuante("jsu-e");
    for (std::size_t i = 0; i < socios.size(); ++i) {
        const char c = socios[i];
        const int p = static_cast<int>(i) + 1;
        if (sinSol && c == 'e') continue;
        if (c != 'e') PuntosHeliograficos(e, caja, c, referencia, p + 1, thS / 3, ts, te);
        const double P = PeriodoArmonicoDePar(std::string{referencia, c});
        const std::string par = c == 'e' ? std::string{'e', referencia} : std::string{referencia, c};
        const bool linea = encima && c != 'G' && (c != 'e' || conSol);
        const TColor colorLinea = ColorDeDispositivo(ColorDeSimbolo("b", std::string(1, c)));
        // The first pass marks each cycle, and the second repeats the search with the condition
        // "<180" and draws half a text height lower, which makes two rows of glyphs.
        for (int pasada = 1; pasada <= 2; ++pasada) {
            const std::string condicion = pasada == 1 ? "" : "<180";
            const int yo = pasada == 1 ? th / 2 : th;
            // The searches start from ts each time, because the dots above leave the shared chart
            // at the last date they looked at.
            e.Carta->FijarFecha(ts);
            const std::vector<double> momentos = MomentosDeCiclo(ts, te, P, [&](long long t, bool& ok) {
                return EvaluarCondicionCiclo("c" + par + "^" + std::to_string(t - 1), condicion, OpcionesHelio,
                                             *e.Carta, &ok);
            });
            for (const double v : momentos) {
                const int x = caja.Izquierda + Ri((v - ts) * caja.Ancho / (te - ts));
                if (c == 'e') {
                    DibujarElipseLlena(l, x, ys + yo, sz, sz, Gris, Gris, 1);
                } else {
                    int semiAncho = 0, semiAlto = 0;
                    DibujarGlifos(std::string(1, c), x, ys + yo, -1.0, -1, semiAncho, semiAlto, l);
                }
                // The vertical lines keep to the columns with data. Before the rows are drawn
                // these limits span the map; afterwards they are those of the last row drawn.
                if (!linea || x < caja.XValida0 || x > caja.XValida1) continue;
                l.Pen.Ancho = DecimasMmAPixeles(1);
                l.Pen.Estilo = EstiloPluma::Solida;
                l.Pen.Color = colorLinea;
                if (pasada == 1) {
                    l.MoveTo(x, caja.Arriba);
                    l.LineTo(x, caja.Arriba + caja.Alto);
                } else {
                    // 86 dashes, each half a step long. The last ends at (85 + 0.5) / 85.5 = 1,
                    // exactly on the foot of the map.
                    for (int k = 0; k <= 85; ++k) {
                        l.MoveTo(x, caja.Arriba + Ri(caja.Alto * k / 85.5));
                        l.LineTo(x, caja.Arriba + Ri(caja.Alto * (k + 0.5) / 85.5));
                    }
                }
            }
        }
    }
    l.Font.Nombre = fuenteAntes;
    // The font size may have been set as a height in pixels or in points, so it goes back the way
    // it came. The colour is not put back; DibujarMapaOndas calls FuenteMapa afterwards.
    if (alturaAntes != 0) l.Font.FijarHeight(alturaAntes);
    else l.Font.FijarSize(sizeAntes);
}

// Computes the power at each row's frequency from the autocorrelation of the series: the mean is
// removed, the lagged products are summed, and their cosine transform is taken. The result is
// indexed by row number, like r.Filas, and is also written to `listado` when there is one.
std::vector<double> EspectroAutocorrelacion(const TSerieOndas& x, int n, const TRejillaOndas& r,
                                            EscritorTexto* listado) {
    std::vector<double> P(r.Filas.size(), 0.0);
    n = std::clamp(n, 0, CapacidadOndas);
    if (n < 1) return P;
    MostrarProgreso("Calculando Correlación ..."_cp);
    // The work grows with samples times lags, so the lags stop at 16000 however long the series.
    const int nn = std::min(n, 16000);
    double media = 0;
    for (int j = 1; j <= n; ++j) media += x[j];
    media /= n;
    std::vector<double> d(n + 1, 0.0), R(nn + 1, 0.0);
    for (int j = 1; j <= n; ++j) d[j] = x[j] - media;
    for (int k = 0; k <= nn; ++k) {
        double s = 0;
        // Lagged products divided by n rather than by the number of pairs, so long lags, which
        // have few pairs, count less.
        for (int j = k + 1; j <= n; ++j) s += d[j - k] * d[j];
        R[k] = s / n;
    }
    MostrarProgreso("Calculando Power S" "pec ...");
    const double L = UnidadFrecuencia;
    for (int j = r.imin; j <= r.imax; ++j) {
        // Angle per sample: F counts cycles per L samples, so F = 1 with L = 365 turns once in 365
        // samples.
        const double w = 2 * std::numbers::pi * r.Filas[j].F / L;
        double s = R[0];
        // The autocorrelation is the same for lags k and -k, hence lag 0 once and the others
        // twice.
        for (int k = 1; k <= nn; ++k) s += 2 * R[k] * std::cos(w * k);
        P[j] = 4.0 / nn * s;
    }
    OcultarProgreso();
    if (listado) {
        listado->EscribirLinea("");
        listado->EscribirLinea("Spectrograma");
        listado->EscribirLinea(Fr(14, 2, R[0]));
        for (int j = r.imin; j <= r.imax; ++j) {
            const TFilaOndas& f = r.Filas[j];
            char b[16];
            std::snprintf(b, sizeof b, "%5d", j);
            listado->EscribirLinea(b + Fr(9, 3, f.F) + Fr(9, 3, f.Valor) + Fr(14, 4, f.Mx) + Fr(14, 2, P[j]) +
                                   Fr(10, 4, std::sqrt(std::fabs(P[j]))));
        }
    }
    return P;
}

// ---- The map ----------------------------------------------------------------------------------

namespace {

// The rows labelled are those whose labels keep apart on `rotulos`: the box
// itself, or the same map laid out on the 1000-pixel page. Apart by the
// rows' own heights, not by their rounded edges, so every so many rows: the
// edges' rounding spaced them unevenly, and a box a pixel smaller labelled
// other rows.
void DibujarFilas(TRejillaOndas& r, TElementoOndas& e, TCajaOndas& caja, const TCajaOndas& rotulos) {
    // Draws each row's cells or contour lines and then its label. It also leaves in `caja` the
    // columns with data of the last row, which MarcarPeriodosPlanetas reads later.
    Lienzo& l = *e.Dispositivo->Lienzo;
    const bool cont = r.A.Contorno;
    const int anchoPagina = e.Dispositivo->Ancho > 0 ? e.Dispositivo->Ancho : l.Ancho();
    // Starting one text height under the foot lets the first row always have its label.
    double ultimaEtiqueta = -rotulos.Th;  // height over the map's bottom
    for (int j = r.imin; j <= r.imax; ++j) {
        const TFilaOndas& fila = r.Filas[j];
        {
            char b[40];
            std::snprintf(b, sizeof b, " %12.4f", fila.Valor);
            MostrarProgreso("Dibujando fila " + std::to_string(j) + b);
        }
        AvanzarProgreso(Ri((j - r.imin) * 100.0 / (r.imax - r.imin + 1)));
        l.Pen.Ancho = cont ? DecimasMmAPixeles(1) : 1;
        l.Pen.Estilo = EstiloPluma::Solida;
        const int yT = caja.YArriba(j, r.imin), yB = caja.YAbajo(j, r.imin);
        // With no positive maximum there is nothing to colour, yet the labels are still written.
        if (r.Gm > 0) {
            for (int k = fila.Primera; k <= fila.Ultima; ++k) {
                const int x0 = caja.X0(k), x1 = caja.X1(k);
                // Columns beyond the page's right edge are not worth drawing, and those after them
                // lie further right.
                if (x0 > anchoPagina) break;
                const double v = fila.V[k];
                if (!cont) {
                    const TColor c = ColorDeDispositivo(ColorDeCelda(v));
                    l.Pen.Color = c;
                    l.Brush.Color = c;
                    l.Brush.Estilo = EstiloBrocha::Solida;
                    l.Rectangle(x0, yT, x1, yB);
                    // A rectangle under two pixels wide or high may leave little or nothing on the
                    // canvas, so a line gives the cell its colour.
                    if (x1 - x0 < 2 || yB - yT < 2) {
                        l.MoveTo(x0, yT);
                        l.LineTo(x1, yB);
                    }
                } else {
                    // A contour cell joins this row to the one below. For the first row that is
                    // the copy PrepararFilasOndas put at imin - 1.
                    const TFilaOndas& abajo = r.Filas[j - 1];
                    const std::array<double, 4> esquinas{fila.V[k - 1], fila.V[k], abajo.V[k - 1], abajo.V[k]};
                    // Fills the shared level list that DibujarContornoCelda uses straight
                    // afterwards, so nothing may call it again in between.
                    if (NivelesEnCelda(1.0, esquinas)) {
                        const TColor c = Hsb(240 - 240 * std::sqrt(std::clamp(v, 0.0, 1.0)), 1, 1);
                        l.Pen.Color = c;
                        l.Brush.Color = c;
                        if (x1 - x0 >= 1 && yB - yT >= 1) {
                            // Unrounded edges: rounding them before the interpolation would bend
                            // the lines at each row.
                            const double y1 = caja.Arriba + caja.Alto - (j - r.imin + 1) * caja.Rh;
                            const double y0 = caja.Arriba + caja.Alto - (j - r.imin) * caja.Rh;
                            DibujarContornoCelda(l, 1.0, r.A.Tono, y1, XDeColumna(caja, k - 1), fila.V[k - 1],
                                                 XDeColumna(caja, k), fila.V[k], y0, XDeColumna(caja, k - 1),
                                                 abajo.V[k - 1], XDeColumna(caja, k), abajo.V[k]);
                        } else {
                            l.MoveTo(x0, yT);
                            l.LineTo(x1, yB);
                        }
                    }
                }
            }
        }
        caja.XValida0 = caja.X1(fila.Primera);
        caja.XValida1 = caja.X1(fila.Ultima);
        // With a text height of 10 and rows of 4, labels go to the rows at 4, 16 and 28: the first
        // rows at least 10 above the last one labelled. The small tolerance keeps an exact fit
        // from failing by rounding.
        if (const double yR = (j - r.imin + 1) * rotulos.Rh; yR - ultimaEtiqueta >= rotulos.Th - 1e-9) {
            l.Brush.Color = ColorDeFondo(Blanco);
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.Pen.Color = ColorDeDispositivo(Verde);
            const std::string b = EtiquetaFilaOndas(fila.Valor);
            l.TextOut(caja.Izquierda - l.TextWidth(b), yT - caja.Th / 2, b);
            l.Pen.Ancho = DecimasMmAPixeles(2);
            l.MoveTo(caja.Izquierda, yT);
            l.LineTo(caja.Izquierda - l.TextWidth("9"), yT);
            l.Pen.Ancho = 1;
            ultimaEtiqueta = yR;
        }
    }
}

void DibujarSuperposiciones(TRejillaOndas& r, TElementoOndas& e, const TCajaOndas& caja,
                            const TEstadisticaColumnas* est) {
    Lienzo& l = *e.Dispositivo->Lienzo;
    const bool cont = r.A.Contorno;
    const int imin = r.imin, imax = r.imax;
    if (EnGuante("V") && cont) {
        // Raising the base by half the map puts the zero of the central row's profile at mid
        // height. The second curve has its zero at the foot.
        CurvaTiempo(l, caja, caja.Arriba - caja.Alto / 2, caja.Alto, -1, ColorHsb(300, 0.98, 1), r.Lc, r.F,
                    r.Filas[(imin + imax) / 2].V);
        CurvaTiempo(l, caja, caja.Arriba, caja.Alto, -1, ColorHsb(30, 1, 0.8), r.Lc, r.F, r.Cm);
    }
    if (est) {
        // The height of the strip's frame, so that the curves end on the same foot as the series.
        const int hp = static_cast<int>(Trunc(0.95 * caja.Hs));
        CurvaTiempo(l, caja, caja.Ys, hp, hp, ColorHsb(30, 1, 0.8), r.Lc, r.F, est->Media);
        CurvaTiempo(l, caja, caja.Ys, hp, hp, ColorHsb(60, 1, 0.65), r.Lc, r.F, est->Desviacion);
        CurvaTiempo(l, caja, caja.Ys, hp, hp, ColorHsb(300, 0.98, 1), r.Lc, r.F, r.Cm);
        CurvaFilas(l, caja, imin, imax, est->Centro, ColorHsb(300, 0.98, 1), r.Lc, r.F);
        std::vector<float> d = est->Dispersion;
        for (float& x : d) x += (imax - imin) / 2.0f;
        CurvaFilas(l, caja, imin, imax, d, ColorHsb(30, 1, 0.75), r.Lc, r.F);
    }
    // CurvaFrecuencia and MaximoLocal take plain vectors, so the rows' figures are copied out
    // under their row numbers.
    std::vector<float> mu(r.Filas.size(), 0.0f), sd = mu, mx = mu, medio = mu;
    for (int j = imin; j <= imax; ++j)
        mu[j] = r.Filas[j].Mu, sd[j] = r.Filas[j].Sd, mx[j] = r.Filas[j].Mx, medio[j] = r.Filas[j].Medio;
    if (EnGuante("M") && cont) CurvaFrecuencia(l, caja, medio, imin, imax, 0.5, -1, ColorHsb(300, 0.98, 1));
    if (EnGuante("T")) {
        CurvaFrecuencia(l, caja, mu, imin, imax, 0, -1, ColorHsb(30, 1, 0.8));
        CurvaFrecuencia(l, caja, sd, imin, imax, 0, -1, ColorHsb(60, 1, 0.65));
        CurvaFrecuencia(l, caja, mx, imin, imax, 0, -1, ColorHsb(300, 0.98, 1));
    }
    // A keyboard along the right edge, for sound alone. The white ground goes first, since the
    // keys are drawn over it.
    if (EnGuante("K") && OndasVoz) {
        l.Pen.Ancho = 1;
        l.Pen.Estilo = EstiloPluma::Solida;
        l.Pen.Color = Blanco;
        l.Brush.Color = Blanco;
        l.Brush.Estilo = EstiloBrocha::Solida;
        const int xr = caja.Izquierda + caja.Ancho;
        l.Rectangle(xr - caja.Ancho / 16, caja.Arriba, xr, caja.Arriba + caja.Alto);
        // The frequency ratio between neighbouring rows, which are evenly spaced in the logarithm.
        // Limits in the ratio 4 over 24 rows give the 24th root of 4, exactly one semitone.
        const double razon = std::exp(std::log(r.Fmax / r.Fmin) / r.A.R);
        // Two neighbouring rows can both lie near the same semitone. After a key is drawn the next
        // row is passed over, so the key is not drawn twice.
        bool alterna = true;
        for (int j = imin; j <= imax; ++j) {
            const double ym = caja.Arriba + caja.Alto - (j - imin + 1) * caja.Rh;
            const TNotaFila nota = NotaDeFila(caja.Rh, razon, r.Filas[j].Valor);
            if (nota.EsNota && alterna) {
                if (nota.Negra) TeclaNegra(l, xr, caja.Ancho, ym, nota.Semitono);
                else TeclaBlanca(l, xr, caja.Ancho, ym, nota);
                alterna = false;
            } else {
                alterna = true;
            }
            // A grey dot marks a row whose maximum stands out among its neighbours and passes a
            // third of the map's greatest value.
            if (MaximoLocal(mx, imin, imax, (imax - imin + 1) / 48, j) && mx[j] > r.Gm / 3) {
                const int rad = DecimasMmAPixeles(8);
                DibujarElipseLlena(l, xr - caja.Ancho / 21, Ri(ym), rad, rad, Gris, Gris, 1);
            }
        }
    }
}

}  // namespace

// Splits a box into the label column at the left, the strip above and the map under it. It
// measures in the current font, so the map's letters have to be set first. C is raised to at least
// 1, because the column edges divide by it.
TCajaOndas DisponerCajaOndas(Lienzo& l, int izquierda, int arriba, int ancho, int alto, int C, bool oops,
                             const std::string& etiqueta) {
    TCajaOndas caja;
    caja.C = std::max(1, C);
    caja.Th = std::max(1, l.TextHeight("M"));
    // The row labels end at the map: the room left of it holds the widest of them.
    caja.Lw = l.TextWidth(etiqueta);
    caja.Izquierda = izquierda + caja.Lw;
    caja.Ancho = ancho - caja.Lw;
    caja.Arriba = arriba;
    caja.Alto = alto;
    if (EnGuante("X")) {
        caja.Ys = caja.Arriba;
        caja.Hs = 0;
    } else {
        caja.Ys = caja.Arriba;
        if (EnGuante("Q")) {
            // The strip's share of the height is 3/7 by default; "Q5" takes it from the width, and
            // "Q3" and "Q6" override both with a third or a sixth.
            caja.Hs = EnGuante("Q5") ? Ri(caja.Ancho / 0.7324 / 5) : caja.Alto * 3 / 7;
            if (EnGuante("Q3")) caja.Hs = Ri(caja.Alto / 3.0);
            if (EnGuante("Q6")) caja.Hs = Ri(caja.Alto / 6.0);
            caja.Alto -= caja.Hs;
        } else if (caja.Alto >= caja.Ancho) {
            // A box at least as high as it is wide gets a strip of a fifth of the width and a map
            // no higher than wide. 700 by 1000 gives a strip of 140 and leaves 860, cut to 700.
            caja.Hs = Ri(caja.Ancho / 5.0);
            caja.Alto -= caja.Hs;
            caja.Alto = std::min(caja.Alto, caja.Ancho);
        } else {
            // The width is matched to the height before the strip is taken off, so the strip and
            // the map together form the square.
            if (EnGuante("cuadrado")) caja.Ancho = caja.Alto;
            caja.Hs = Ri(caja.Alto / 6.0);
            caja.Alto -= caja.Hs;
        }
    }
    // In this mode the strip takes over the map's room as well, and DibujarMapaOndas stops before
    // any map.
    if (oops) caja.Hs += caja.Alto;
    caja.Arriba += caja.Hs;
    // Until DibujarFilas narrows them, the whole width counts as valid.
    caja.XValida0 = caja.Izquierda;
    caja.XValida1 = caja.Izquierda + caja.Ancho;

    return caja;
}

namespace {

// One entry of the map's key: a text after a short stroke or a dot in a
// colour, or after the colour scale of the cells.
struct TItemClave {
    enum class Clase { Texto, Trazo, Punto, Escala };
    Clase Tipo = Clase::Texto;
    TColor Color = 0;
    std::string Texto;
};

constexpr int PasosEscala = 10;

// These widths have to match what DibujarClave draws for each kind, or the items would overlap or
// leave gaps.
int AnchoMuestra(Lienzo& l, const TItemClave& it) {
    const int th = l.TextHeight("M");
    switch (it.Tipo) {
        case TItemClave::Clase::Trazo: return 2 * l.TextWidth("M");
        case TItemClave::Clase::Punto: return th;
        case TItemClave::Clase::Escala: return l.TextWidth("0 ") + PasosEscala * th + l.TextWidth(" 1");
        default: return 0;
    }
}
int AnchoItem(Lienzo& l, const TItemClave& it) {
    // An item with a sample has its text first, then a blank, then the sample, so the blank is
    // measured along with it.
    const std::string t = it.Tipo == TItemClave::Clase::Texto ? it.Texto : it.Texto + " ";
    return l.TextWidth(t) + AnchoMuestra(l, it);
}

// The line of each item when they flow left to right in `ancho` pixels, in
// the map's letters. A larger page breaks the lines where the 1000-pixel
// page breaks them: its narrower hinted words put an item on the line before
// and the key and the caption over it stood a line off.
std::vector<int> FlujoClave(Lienzo& l, const std::vector<TItemClave>& items, int ancho) {
    // On a larger page the function calls itself under ComoPaginaDeMil, where the scale is no
    // longer above 1 and the plain branch below does the work.
    if (EscalaSobrePaginaDeMil() > 1) {
        const TFuente letra = l.Font;
        const int anchoMil = PixelesEnPaginaDeMil(ancho);
        std::vector<int> lineas;
        {
            ComoPaginaDeMil mil;
            FuenteMapa(l);
            l.Font.Color = letra.Color;
            lineas = FlujoClave(l, items, anchoMil);
        }
        // The inner FuenteMapa sized the letters for the smaller page, so the saved font goes back
        // once that page's scope has ended.
        l.Font = letra;
        return lineas;
    }
    std::vector<int> linea;
    const int hueco = l.TextWidth("   ");
    int x = 0, n = 0;
    for (const TItemClave& it : items) {
        const int w = AnchoItem(l, it);
        if (x > 0 && x + hueco + w > ancho) ++n, x = 0;
        x += (x > 0 ? hueco : 0) + w;
        linea.push_back(n);
    }
    return linea;
}

// Where each item starts on its line, from the line's left end, in the
// current letters.
std::vector<int> InicioItemsClave(Lienzo& l, const std::vector<TItemClave>& items, const std::vector<int>& lineas) {
    std::vector<int> inicio;
    const int hueco = l.TextWidth("   ");
    int x = 0, actual = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (lineas[i] != actual) actual = lineas[i], x = 0;
        else if (x > 0) x += hueco;
        inicio.push_back(x);
        x += AnchoItem(l, items[i]);
    }
    return inicio;
}

void DibujarClave(Lienzo& l, const std::vector<TItemClave>& items, int izquierda, int arriba, int ancho, int paso,
                  bool contornos) {
    // The line numbers are fixed first and then used for both the real and the 1000-pixel starts,
    // so an item cannot change lines between the two.
    const std::vector<int> lineas = FlujoClave(l, items, ancho);
    const int th = l.TextHeight("M");
    // On a larger page each item starts where it starts on the 1000-pixel
    // page, grown: placed after the larger page's own hinted widths, the
    // items drifted left along the line.
    std::vector<int> inicio = InicioItemsClave(l, items, lineas);
    if (const double f = EscalaSobrePaginaDeMil(); f > 1) {
        const TFuente letra = l.Font;
        {
            ComoPaginaDeMil mil;
            FuenteMapa(l);
            inicio = InicioItemsClave(l, items, lineas);
        }
        l.Font = letra;
        for (int& x : inicio) x = static_cast<int>(std::lround(x * f));
    }
    int x = izquierda;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TItemClave& it = items[i];
        x = izquierda + inicio[i];
        const int y = arriba + lineas[i] * paso;
        if (it.Tipo != TItemClave::Clase::Texto) {
            l.TextOut(x, y, it.Texto + " ");
            x += l.TextWidth(it.Texto + " ");
        }
        switch (it.Tipo) {
            case TItemClave::Clase::Trazo:
                l.Pen.Ancho = std::max(2, DecimasMmAPixeles(2));
                l.Pen.Estilo = EstiloPluma::Solida;
                l.Pen.Color = ColorDeDispositivo(it.Color);
                l.MoveTo(x, y + th / 2);
                l.LineTo(x + 2 * l.TextWidth("M"), y + th / 2);
                break;
            case TItemClave::Clase::Punto:
                DibujarElipseLlena(l, x + th / 2, y + th / 2, th / 3, th / 3, ColorDeFondo(it.Color),
                                   ColorDeDispositivo(it.Color), 1);
                break;
            case TItemClave::Clase::Escala: {
                l.TextOut(x, y, "0 ");
                const int x0 = x + l.TextWidth("0 ");
                l.Pen.Ancho = 1;
                l.Pen.Estilo = EstiloPluma::Solida;
                l.Brush.Estilo = EstiloBrocha::Solida;
                for (int k = 0; k < PasosEscala; ++k) {
                    // The middle of each tenth: 0.05, 0.15 and so on to 0.95. The colour rule
                    // follows the map's own mode, so the key shows the colours the cells or lines
                    // have.
                    const double v = (k + 0.5) / PasosEscala;
                    const TColor c = contornos ? Hsb(240 - 240 * std::sqrt(v), 1, 1)
                                               : ColorDeDispositivo(ColorDeCelda(v));
                    l.Pen.Color = c;
                    l.Brush.Color = c;
                    l.Rectangle(x0 + k * th, y + th / 8, x0 + (k + 1) * th, y + th - th / 8);
                }
                // A grey outline: the white end of the scale stands out from the page.
                l.Pen.Color = ColorDeDispositivo(Gris);
                l.Polyline({{x0, y + th / 8}, {x0 + PasosEscala * th, y + th / 8},
                            {x0 + PasosEscala * th, y + th - th / 8}, {x0, y + th - th / 8}, {x0, y + th / 8}});
                // The steps left the brush in the scale's last colour; it goes back to white
                // before more text is written.
                l.Brush.Color = ColorDeFondo(Blanco);
                l.TextOut(x0 + PasosEscala * th, y, " 1");
                break;
            }
            default: l.TextOut(x, y, it.Texto); break;
        }
        x += AnchoMuestra(l, it) + (it.Tipo == TItemClave::Clase::Texto ? l.TextWidth(it.Texto) : 0);
    }
}

// What the colour of a cell measures, by mode.
std::string CantidadOndas(const TRejillaOndas& r) {
    std::string q;
    switch (r.A.Modo) {
        case 'b': q = "amplitud"; break;
        case 'f': q = "módulo"_cp; break;
        case 'w':
        case 'W': q = "proyección a "_cp + Recortado("%.0f", r.A.Angulo) + "º"_cp; break;
        default: q = "potencia"; break;
    }
    // On a logarithmic map the colour shows the logarithm of the quantity over its threshold, and
    // the name says so.
    if (r.Logar) q = "ln(" + q + " / umbral)";
    return q;
}

// The quantity and unit of the rows, from the sources' frequency unit.
std::string EjeFilasOndas(const TRejillaOndas& r) {
    if (EjeEnTiempo) return "filas: periodo en días, el más corto abajo"_cp;
    std::string unidad;
    if (OndasVoz) unidad = "Hz";
    else if (std::fabs(UnidadFrecuencia * IntervaloMuestra - 365.2422) < 0.01) unidad = "ciclos por año"_cp;
    else if (UnidadFrecuencia == r.n) unidad = "ciclos por registro";
    else unidad = "ciclos cada " + Recortado("%.4g", UnidadFrecuencia) + " muestras";
    return "filas: frecuencia en " + unidad + ", la más alta abajo"_cp;
}

// Lists the key's items for the parts this map will show. The conditions and colours repeat those
// of the drawing functions, so a change in one has to be made in the other.
std::vector<TItemClave> ClaveMapaOndas(const TRejillaOndas& r, bool franja, bool marcas) {
    using T = TItemClave::Clase;
    std::vector<TItemClave> k;
    const bool cont = r.A.Contorno;
    k.push_back({T::Escala, 0,
                 (cont ? "líneas: "_cp : "color: ") + CantidadOndas(r) +
                     (EnGuante("gain") ? " / la mayor de su columna" : " / la mayor")});
    k.push_back({T::Texto, 0, EjeFilasOndas(r)});
    k.push_back({T::Texto, 0, "columnas: el tiempo del registro"});
    if (!EnGuante("nomutis")) k.push_back({T::Texto, 0, "en blanco: la ventana de la fila no cabe en el registro"});
    // A row of a period under two samples shows no period of the series but
    // an alias of its sampling: at one cycle per demodulated sample it reads
    // the samples at a fixed phase, or, where a cycle spans two of its
    // sub-positions, two values of opposite sign that cancel to a white row.
    bool alias = false;
    // More than half a cycle per sample is less than two samples per cycle. One such row is enough
    // for the note.
    for (int j = r.imin; j <= r.imax && !alias; ++j) alias = r.Filas[j].F > UnidadFrecuencia / 2;
    if (alias) k.push_back({T::Texto, 0, "filas bajo 2 muestras por ciclo: alias del muestreo, en blanco si se anula"});
    if (franja) k.push_back({T::Trazo, ColorHsb(0, 0.5, 1), "arriba, la serie entre su menor y su mayor valor"});
    if (franja && OndasComplejas) k.push_back({T::Trazo, ColorHsb(180, 0.5, 1), "su parte imaginaria"});
    // Marks with a label and marks without one are drawn in different colours, so each kind gets
    // its own entry if the series has it.
    bool rotuladas = false, cortes = false;
    for (int m = 1; m <= std::min<int>(MarcasSerie.Cuenta, MaxMarcasSerie); ++m)
        (MarcasSerie.Etiquetas[m].empty() ? cortes : rotuladas) = true;
    if (rotuladas) k.push_back({T::Trazo, ColorHsb(0, 1, 1), "marca rotulada de la serie"});
    if (cortes) k.push_back({T::Trazo, ColorHsb(240, 0.95, 1), "fin o corte de la serie"});
    if (marcas) {
        k.push_back({T::Texto, 0,
                     std::string(DecimacionOndas < 2 ? "glifos: ciclos sinódicos de Júpiter con cada cuerpo"_cp
                                                     : "glifos: ciclos sinódicos de Saturno con cada cuerpo"_cp) +
                         " (2.ª fila: ángulo < 180)"_cp});
        if (!EnGuante("jsu-e")) k.push_back({T::Punto, Gris, "con el Sol"});
        if (EnGuante("+jsu")) k.push_back({T::Texto, 0, "líneas verticales: esos ciclos (a trazos: 2.ª fila)"_cp});
        if (EnGuante("dots"))
            k.push_back({T::Texto, 0, "puntos de color: cada 60 días con el valor heliográfico del cuerpo positivo"_cp});
    }
    if (rotuladas || cortes) k.push_back({T::Texto, 0, "rayas horizontales: cuartos del mapa"});
    // The same test as the one before DibujarBordeVentanaOndas.
    if (EnGuante("mutis") && !EnGuante("mmutis")) k.push_back({T::Trazo, ColorHsb(240, 1, 1), "borde de la ventana"});
    if (EnGuante("V") && cont) {
        k.push_back({T::Trazo, ColorHsb(300, 0.98, 1), "perfil de la fila central"});
        k.push_back({T::Trazo, ColorHsb(30, 1, 0.8), "divisor de cada columna"});
    }
    if (EnGuante("P")) {
        k.push_back({T::Trazo, ColorHsb(30, 1, 0.8), "en la franja: media por columna"});
        k.push_back({T::Trazo, ColorHsb(60, 1, 0.65), "su desviación"_cp});
        k.push_back({T::Trazo, ColorHsb(300, 0.98, 1), "divisor; en el mapa: fila central de la potencia"});
        k.push_back({T::Trazo, ColorHsb(30, 1, 0.75), "su dispersión (+ media altura)"_cp});
    }
    if (EnGuante("M") && cont) k.push_back({T::Trazo, ColorHsb(300, 0.98, 1), "valor de la columna central"});
    if (EnGuante("T")) {
        k.push_back({T::Trazo, ColorHsb(30, 1, 0.8), "a la izquierda: media de cada fila"});
        k.push_back({T::Trazo, ColorHsb(60, 1, 0.65), "su desviación"_cp});
        k.push_back({T::Trazo, ColorHsb(300, 0.98, 1), "su máximo"_cp});
    }
    if (EnGuante("K") && OndasVoz) k.push_back({T::Punto, Gris, "teclado: pico de la fila"});
    // The line under the map: what each of its fields is.
    if (!r.A.Oops && r.HayFilas()) {
        k.push_back({T::Texto, 0, "bajo el mapa: código; ventana, ventana eficaz y desviación (ciclos);"_cp});
        k.push_back({T::Texto, 0, "(fila del máximo/su muestra) -> máximo; muestras (s), paso (a); serie"_cp});
    }
    return k;
}

// The map's title: the series and the days it covers.
std::string TituloMapaOndas(const TRejillaOndas& r, const TElementoOndas& e) {
    std::string t = "Mapa de ondas de " + Recortar(TituloSerie) + ": " + CantidadOndas(r) + " por " +
                    (EjeEnTiempo ? "periodo" : "frecuencia") + " y tiempo";
    // The dates are left out for sound and for an element without a time span.
    if (!OndasVoz && e.T1 > e.T0) t += ", " + FechaATexto(e.T0) + " a " + FechaATexto(e.T1);
    return t;
}

// A text cut at the end until it fits in `ancho` pixels.
std::string Ajustado(Lienzo& l, std::string t, int ancho) {
    while (!t.empty() && l.TextWidth(t) > ancho) t.pop_back();
    return t;
}

// The widest row label and strip label: the room left of the map holds them.
std::string EtiquetaMasAnchaOndas(const TRejillaOndas& r, const TElementoOndas& e) {
    // Compares the labels by their number of characters, which is enough because the map's letters
    // are of fixed width. The starting text keeps a least width for short labels, and the strip's
    // labels carry the same two blanks as when they are drawn.
    std::string etiqueta = "9999.9  ";
    for (int j = r.imin; j <= r.imax && !r.A.Oops; ++j)
        if (const std::string b = EtiquetaFilaOndas(r.Filas[j].Valor); b.size() > etiqueta.size()) etiqueta = b;
    if (!EnGuante("X"))
        for (int q = 0; q < r.N && q < static_cast<int>(e.Slots.size()); ++q) {
            const auto [a, b] = EtiquetasFranja(*e.Slots[q].Principal, r.n);
            for (const std::string& t : {a + "  ", b + "  "})
                if (t.size() > etiqueta.size()) etiqueta = t;
        }
    return etiqueta;
}

// The map's layout in a box: the title's lines and their step, the key's
// height at the foot, and the map's own box between.
struct TDisposicionOndas {
    std::vector<std::string> Titulo;
    // Paso is the step between text lines and Pie the height kept for the key, both in pixels.
    int Paso = 1, Pie = 0;
    TCajaOndas Caja;
};

// What the layout reads: the grid and its element, the key's items, whether
// the planet marks' dates go under the title, the widest label.
struct TContenidoOndas {
    // Borrowed pointers: the grid, the element and the key have to outlive the layout calls.
    const TRejillaOndas* r = nullptr;
    const TElementoOndas* e = nullptr;
    const std::vector<TItemClave>* Clave = nullptr;
    bool Marcas = false;
    std::string Etiqueta;
    int C = 1;
};

// Title above everything; the planet marks' dates under it; the key below the caption.
TDisposicionOndas DisponerMapaOndas(Lienzo& l, const TContenidoOndas& c, int izquierda, int arriba, int ancho,
                                    int alto) {
    TDisposicionOndas d;
    FuenteMapa(l);
    const int th = std::max(1, l.TextHeight("M"));
    d.Paso = th + th / 4;
    // A title wider than the element goes on as many lines as it needs rather than losing its dates.
    d.Titulo = RenglonesComoEnPaginaDeMil(l, TituloMapaOndas(*c.r, *c.e), ancho);
    int cabecera = d.Paso * std::max<int>(1, static_cast<int>(d.Titulo.size()));
    if (c.Marcas) {
        l.Font.Nombre = "Arial";
        // Room for the line of dates that MarcarPeriodosPlanetas writes one and a half Arial
        // heights above the strip, plus a pixel.
        cabecera += l.TextHeight("M") * 3 / 2 + 1;
        // The key and the box below are measured in the map's letters, so they have to be back
        // before those calls.
        FuenteMapa(l);
    }
    const std::vector<int> lineasClave = FlujoClave(l, *c.Clave, ancho);
    // The last item's line number plus one is the number of lines: three lines with a step of 15
    // take 45 pixels. In the Oops mode no key is drawn and none is reserved.
    d.Pie = c.r->A.Oops ? 0 : d.Paso * (lineasClave.empty() ? 0 : lineasClave.back() + 1);
    d.Caja = DisponerCajaOndas(l, izquierda, arriba + cabecera, ancho, alto - cabecera - d.Pie, c.C, c.r->A.Oops,
                               c.Etiqueta);
    return d;
}

// The rows labelled are those the 1000-pixel page labels, its map laid
// out there again: a larger page's letters round to other heights than
// its rows, and labelled other periods. None on a page of 1000 pixels.
std::optional<TCajaOndas> CajaPaginaDeMilOndas(Lienzo& l, const TContenidoOndas& c) {
    if (!(FactorLetraLegible() > 1)) return std::nullopt;
    const TElementoOndas& e = *c.e;
    // The element's rectangle is converted before `mil` takes effect, while the real page's scale
    // still holds.
    const int izquierdaMil = PixelesEnPaginaDeMil(e.Izquierda), arribaMil = PixelesEnPaginaDeMil(e.Arriba),
              anchoMil = PixelesEnPaginaDeMil(e.Ancho), altoMil = PixelesEnPaginaDeMil(e.Alto);
    ComoPaginaDeMil mil;
    return DisponerMapaOndas(l, c, izquierdaMil, arribaMil, anchoMil, altoMil).Caja;
}

// What the map's steps after the layout share: the canvas, the grid and its
// element, the key, the title's line step and the key's height, the map's
// box and the 1000-pixel page's.
struct TMapaOndas {
    // Borrowed pointers; the caller of DibujarMapaOndas owns the grid and the element.
    Lienzo* L = nullptr;
    TRejillaOndas* r = nullptr;
    TElementoOndas* e = nullptr;
    int C = 1;
    std::vector<TItemClave> Clave;
    int Paso = 1, Pie = 0;
    TCajaOndas Caja;
    // Empty when the page needs no enlarging; the row labels then follow Caja itself.
    std::optional<TCajaOndas> CajaMil;
};

// The map's box and strip where the 1000-pixel page has them, grown: laid
// out in the larger page's own hinted letters, the key under it took other
// lines and the map and its caption stood 20 pixels off the scaled place.
void CrecerCajaOndas(TCajaOndas& caja, const TCajaOndas& mil) {
    const double f = EscalaSobrePaginaDeMil();
    auto crecido = [f](int v) { return static_cast<int>(std::lround(v * f)); };
    // Edges are scaled, not widths, so neighbouring parts still meet after rounding. With f = 1.5,
    // a left of 101 and a width of 500 give edges 152 and 902, a width of 750. The letter height
    // and label width stay those of the real page.
    caja.Izquierda = crecido(mil.Izquierda);
    caja.Ancho = crecido(mil.Izquierda + mil.Ancho) - caja.Izquierda;
    caja.Ys = crecido(mil.Ys);
    caja.Hs = crecido(mil.Ys + mil.Hs) - caja.Ys;
    caja.Arriba = crecido(mil.Arriba);
    caja.Alto = crecido(mil.Arriba + mil.Alto) - caja.Arriba;
    caja.XValida0 = caja.Izquierda;
    caja.XValida1 = caja.Izquierda + caja.Ancho;
}

void EscribirTituloOndas(TMapaOndas& m, const std::vector<std::string>& titulo) {
    Lienzo& l = *m.L;
    const TElementoOndas& e = *m.e;
    l.Brush.Color = ColorDeFondo(Blanco);
    l.Brush.Estilo = EstiloBrocha::Solida;
    // The title was broken into lines as on the 1000-pixel page, and the cut guards against a line
    // that runs a little wider in the real letters.
    for (std::size_t i = 0; i < titulo.size(); ++i)
        l.TextOut(e.Izquierda, e.Arriba + static_cast<int>(i) * m.Paso, Ajustado(l, titulo[i], e.Ancho));
}

// The series in the strip above the map (and its imaginary part). The
// listing exists only after an analysis; the spectra go to its end.
void DibujarFranjasOndas(TMapaOndas& m) {
    Lienzo& l = *m.L;
    TRejillaOndas& r = *m.r;
    TElementoOndas& e = *m.e;
    TCajaOndas& caja = m.Caja;
    std::unique_ptr<EscritorTexto> anexo;
    // The spectra need the series and their rows, so they are skipped in the Oops mode and for an
    // empty record.
    const bool espectro = EnGuante("Y") && !r.A.Oops && r.n > 0;
    if (espectro) anexo = std::make_unique<EscritorTexto>(BuscarArchivo(CarpetaTrabajo(), "waves.zil"), true);
    // Bounded by both the declared number of series and the slots present, whichever is smaller.
    for (int q = 0; q < r.N && q < static_cast<int>(e.Slots.size()); ++q) {
        DibujarSerieFranja(l, caja, *e.Slots[q].Principal, r.n, caja.Ys, ColorHsb(0, 0.5, 1), caja.Hs);
        if (OndasComplejas)
            DibujarSerieFranja(l, caja, *e.Slots[q].Segundo, r.n, caja.Ys, ColorHsb(180, 0.5, 1), caja.Hs);
        if (espectro) EspectroAutocorrelacion(*e.Slots[q].Principal, r.n, r, anexo.get());
    }
    // Closing is where a failed write shows up, so it is checked and not left to the destructor.
    if (anexo && !anexo->Cerrar()) throw std::runtime_error("No se puede escribir waves.zil");
}

// The map's box without the series names' line above and the caption's
// below; the lines of the caption and of the names.
void AjustarCajasOndas(TMapaOndas& m) {
    // Gives up one text height above the map and one and a half below it: with letters of 12
    // pixels the top moves down 12 and the height loses 30. It has to run once, before
    // DibujarMapaDeFilas divides the height among the rows.
    TCajaOndas& caja = m.Caja;
    caja.Arriba += caja.Th;
    caja.Alto -= Ri(2.5 * caja.Th);
    if (m.CajaMil) {
        // The 1000-pixel box shrinks in the same way, in its own letters, or its row height would
        // no longer choose the right labels.
        m.CajaMil->Arriba += m.CajaMil->Th;
        m.CajaMil->Alto -= Ri(2.5 * m.CajaMil->Th);
    }
    caja.Yc = caja.Arriba + caja.Alto + caja.Th / 2;
    caja.Yn = caja.Arriba - caja.Th - caja.Th / 3;
}

// The caption under the map: its label, the size (with `extra`) at its
// right, the unit of the row labels; then the key at the element's foot.
void EscribirPieOndas(TMapaOndas& m, const std::string& extra) {
    // Needs the line Yc that AjustarCajasOndas sets, and the map's letters as the current font.
    Lienzo& l = *m.L;
    const TRejillaOndas& r = *m.r;
    const TElementoOndas& e = *m.e;
    const TCajaOndas& caja = m.Caja;
    l.Brush.Color = ColorDeFondo(Blanco);
    l.Brush.Estilo = EstiloBrocha::Solida;
    const std::string tam = (std::to_string(m.C) + " x " + std::to_string(r.A.R) + extra).substr(0, 36);
    const int xTam = caja.Izquierda + caja.Ancho - l.TextWidth(tam);
    l.TextOut(xTam, caja.Yc, tam);
    // The label gives way to the size at its right rather than run into it, losing whole words.
    std::string etiquetaPie = Ajustado(l, r.Etiqueta, xTam - caja.Izquierda - l.TextWidth(" "));
    // If the cut fell inside a word, the rest of that word goes too: "abc defgh" cut to "abc de"
    // becomes "abc ". With no blank at all, find_last_of gives npos, npos + 1 is 0, and the whole
    // label goes.
    if (etiquetaPie.size() < r.Etiqueta.size() && r.Etiqueta[etiquetaPie.size()] != ' ')
        etiquetaPie.erase(std::min(etiquetaPie.size(), etiquetaPie.find_last_of(' ') + 1));
    l.TextOut(caja.Izquierda, caja.Yc, etiquetaPie);
    // The unit of the row labels, under them (the strip's labels stand above).
    l.TextOut(e.Izquierda, caja.Yc, EjeEnTiempo ? "días"_cp : OndasVoz ? "Hz" : "frec.");
    DibujarClave(l, m.Clave, e.Izquierda, e.Arriba + e.Alto - m.Pie, e.Ancho, m.Paso, r.A.Contorno);
}

// The series' segment marks, with their labels over the map, and the four
// divisions of the map.
void DibujarMarcasYCuartosOndas(TMapaOndas& m, bool encima) {
    Lienzo& l = *m.L;
    const TRejillaOndas& r = *m.r;
    const TCajaOndas& caja = m.Caja;
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Pen.Color = Hsb(240, 0.95, 1);
    for (int k = 1; k <= std::min<int>(MarcasSerie.Cuenta, MaxMarcasSerie); ++k) {
        const std::string& etiqueta = MarcasSerie.Etiquetas[k];
        l.Pen.Color = etiqueta.empty() ? Hsb(240, 0.95, 1) : Hsb(0, 1, 1);
        // A mark's position is a sample number, so it is scaled by the record's length and not by
        // the number of columns.
        const int x = caja.Izquierda + Ri(static_cast<double>(MarcasSerie.Posiciones[k]) / std::max(1, r.n) * caja.Ancho);
        l.MoveTo(x, caja.Arriba - caja.Th / 4);
        // When the planet lines cross the map, the marks keep to short ticks above and below it so
        // the two are not confused.
        l.LineTo(x, encima ? caja.Arriba : caja.Arriba + caja.Alto + caja.Th / 4);
        l.MoveTo(x, caja.Arriba + caja.Alto);
        l.LineTo(x, caja.Arriba + caja.Alto + caja.Th / 4);
        // A label at either end of the record stays over the map.
        const int w = l.TextWidth(etiqueta);
        if (!EnGuante("X"))
            l.TextOut(std::clamp(x - w / 2, caja.Izquierda, caja.Izquierda + caja.Ancho - w), caja.Yn, etiqueta);
    }
    // Five lines: the two edges of the map and its three inner quarters. The rows are drawn after
    // them.
    for (int k = 0; k <= 4; ++k) {
        const int y = caja.Arriba + Ri(caja.Alto * k / 4.0);
        l.MoveTo(caja.Izquierda, y);
        l.LineTo(caja.Izquierda + caja.Ancho, y);
    }
}

// The rows made ready to draw: the columns' statistics ("P"), the rows past
// each end copied from the end rows, the values normalised and curved ("gcurva").
std::unique_ptr<TEstadisticaColumnas> PrepararFilasOndas(TRejillaOndas& r) {
    std::unique_ptr<TEstadisticaColumnas> est;
    // The statistics are taken from the raw values, so this has to come before NormalizarOndas
    // changes them in place.
    if (EnGuante("P")) est = std::make_unique<TEstadisticaColumnas>(EstadisticaColumnas(r));
    // The contours read the row under the first one. The copy also needs a free place at each end,
    // hence the tests on the indices.
    if (r.imin >= 1) r.Filas[r.imin - 1] = r.Filas[r.imin];
    if (r.imax + 1 < static_cast<int>(r.Filas.size())) r.Filas[r.imax + 1] = r.Filas[r.imax];
    NormalizarOndas(r);
    // The curvature works on the normalised values and leaves its own result in 0..1, so it comes
    // last.
    if (EnGuante("gcurva")) CurvaturaMapa(r);
    return est;
}

// The map's rows, their height from the box, under the progress window.
void DibujarMapaDeFilas(TMapaOndas& m) {
    TRejillaOndas& r = *m.r;
    MostrarProgreso("Dibujando Resultados ...");
    AvanzarProgreso(0);
    // From here on the row positions are valid. The caller has made sure that there is at least
    // one row and that the box has its final height: 300 pixels and 120 rows give 2.5 each.
    m.Caja.Rh = static_cast<double>(m.Caja.Alto) / (r.imax - r.imin + 1);
    if (m.CajaMil) m.CajaMil->Rh = static_cast<double>(m.CajaMil->Alto) / (r.imax - r.imin + 1);
    DibujarFilas(r, *m.e, m.Caja, m.CajaMil ? *m.CajaMil : m.Caja);
}

// The edges of each row's window ("mutis" without "mmutis").
void DibujarBordeVentanaOndas(TMapaOndas& m) {
    Lienzo& l = *m.L;
    const TRejillaOndas& r = *m.r;
    const TCajaOndas& caja = m.Caja;
    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.Pen.Color = Hsb(240, 1, 1);
    std::vector<TPunto> a, b;
    for (int j = r.imin; j <= r.imax; ++j) {
        // The share of the width lost at each end: 0.1 puts the two edges at 10 % and 90 % of the
        // map. A point per row makes each edge a line from foot to top.
        const double mf = r.Filas[j].Mf;
        a.push_back({caja.Izquierda + Ri(caja.Ancho * mf), caja.YArriba(j, r.imin)});
        b.push_back({caja.Izquierda + Ri((1 - mf) * caja.Ancho), caja.YArriba(j, r.imin)});
    }
    l.Polyline(a);
    l.Polyline(b);
}

}  // namespace

// Draws the whole element. The grid's rows are changed on the way, normalised and perhaps curved,
// so the caller cannot count on the raw values afterwards.
void DibujarMapaOndas(TRejillaOndas& r, TElementoOndas& e) {
    Lienzo& l = *e.Dispositivo->Lienzo;
    TMapaOndas m;
    m.L = &l;
    m.r = &r;
    m.e = &e;
    m.C = r.C();
    FuenteMapa(l);
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(Verde);

    TContenidoOndas contenido;
    contenido.r = &r;
    contenido.e = &e;
    contenido.Etiqueta = EtiquetaMasAnchaOndas(r, e);
    // The same conditions under which MarcarPeriodosPlanetas is called and does not leave at once,
    // so no room is kept for dates that are not written.
    contenido.Marcas = !OndasVoz && e.Carta && !EnGuante("-jsu");
    contenido.C = m.C;
    m.Clave = ClaveMapaOndas(r, !EnGuante("X") && r.N > 0, contenido.Marcas);
    contenido.Clave = &m.Clave;
    // Goes before the real layout because both set the font: the second call starts with
    // FuenteMapa and leaves the letters sized for the real page.
    m.CajaMil = CajaPaginaDeMilOndas(l, contenido);
    const TDisposicionOndas disposicion = DisponerMapaOndas(l, contenido, e.Izquierda, e.Arriba, e.Ancho, e.Alto);
    m.Paso = disposicion.Paso;
    m.Pie = disposicion.Pie;
    m.Caja = disposicion.Caja;
    if (m.CajaMil) CrecerCajaOndas(m.Caja, *m.CajaMil);
    EscribirTituloOndas(m, disposicion.Titulo);
    DibujarFranjasOndas(m);
    AjustarCajasOndas(m);
    const bool encima = EnGuante("+jsu");
    // Without "+jsu" the marks stay in the strip and can be drawn now. With it their lines cross
    // the map and have to wait until the rows are down.
    if (!EnGuante("-jsu") && !encima) MarcarPeriodosPlanetas(r, e, m.Caja, m.Caja.Ys);
    if (r.A.Oops) return;

    FuenteMapa(l);
    // Leaves before the row height is computed, which would divide by the number of rows, and
    // before any row is read.
    if (!r.HayFilas()) {
        // No scan step was accepted: nothing to measure or draw.
        EscribirPieOndas(m, " sin filas");
        return;
    }
    DibujarMarcasYCuartosOndas(m, encima);
    // Has to precede the drawing of the rows, which reads the normalised values and the copied end
    // rows. The result is null without "P", and the overlays then leave those curves out.
    const std::unique_ptr<TEstadisticaColumnas> est = PrepararFilasOndas(r);
    DibujarMapaDeFilas(m);
    if (EnGuante("mutis") && !EnGuante("mmutis")) DibujarBordeVentanaOndas(m);
    DibujarSuperposiciones(r, e, m.Caja, est.get());
    // The last cells left their own colour in the brush, so it returns to white before the glyphs
    // and the foot.
    l.Brush.Color = ColorDeFondo(Blanco);
    l.Brush.Estilo = EstiloBrocha::Solida;
    if (encima) MarcarPeriodosPlanetas(r, e, m.Caja, m.Caja.Ys);
    // The planet marks and their dates use other letters and another size, and the foot is
    // measured in the map's.
    FuenteMapa(l);
    EscribirPieOndas(m, "");
    OcultarProgreso();
}
