/*
 * Draws decorations for circular charts: shaded ring sectors, wedges, words fitted into a ring
 * cell and round-cornered frames. Angles are in radians, counter-clockwise, and become page pixels
 * through the same polar rule, with y growing downwards. Sector shading picks a colour or a hatch
 * from the style letters, depending on the device. Ring text first tries row layouts to find the
 * largest font height, then places the words with it. The shading and the ring text change the
 * pen, brush or font of the shared Lienzo and put back saved values at the end.
 */
#include "chartdrawing/ornamentos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "chartdrawing/glifos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"

namespace {

constexpr TColor kBlanco = 0xFFFFFF;

int R(double x) { return int(Round(x)); }

// The sine is subtracted because page y grows downwards, so growing angles turn counter-clockwise
// on the page.
TPunto Polar(int cx, int cy, double angulo, double radio) {
    return {cx + R(radio * std::cos(angulo)), cy - R(radio * std::sin(angulo))};
}

bool Tiene(std::string_view texto, char c) { return texto.find(c) != std::string_view::npos; }

// Hatch bits of the styles; bit 4*(x mod 4) + (y mod 4).
constexpr std::uint16_t Bits(std::initializer_list<int> lista) {
    // Bits({0, 4, 8, 12}) gives 0x1111: y mod 4 = 0 for each x, a horizontal line on every fourth
    // row.
    std::uint16_t b = 0;
    for (int i : lista) b = std::uint16_t(b | (1u << i));
    return b;
}

}  // namespace

// ---- Background styles --------------------------------------------------------------------

TColor ColorDeEstiloFondo(std::string_view estilo, bool debil) {
    const double s0 = debil ? 0.5 : 1.0;
    TColor color = kBlanco;
    // The tests are not exclusive: the last matching letter wins, so "cz" takes the colour of z. A
    // style with none of these letters stays white.
    if (Tiene(estilo, 'c')) color = ColorHsb(315, 0.6 * s0, 0.7);
    if (Tiene(estilo, 'x')) color = ColorHsb(230, 0.55 * s0, 0.7);
    if (Tiene(estilo, 'e')) color = ColorHsb(30, 0.7 * s0, 1);
    if (Tiene(estilo, 'd')) color = ColorHsb(180, 0.45 * s0, 1);
    if (Tiene(estilo, 'z')) color = ColorHsb(180, 0.2 * s0, 1);
    return color;
}

std::uint16_t HatchDeEstiloFondo(std::string_view estilo) {
    std::uint16_t bits = 0;
    if (Tiene(estilo, 'c')) bits = Bits({1, 5, 6, 7, 8, 9, 10, 14});
    if (Tiene(estilo, 'x')) bits = Bits({0, 2, 4, 6, 9, 11, 13, 15});
    if (Tiene(estilo, 'e')) bits = Bits({3, 6, 9});
    if (Tiene(estilo, 'd')) bits = Bits({0, 4, 8, 12});
    // This test comes last, so n fills the whole cell whatever other letters are present. The
    // letter z sets no bits here and differs only in colour.
    if (Tiene(estilo, 'n')) bits = 0xFFFF;
    return bits;
}

std::array<std::uint8_t, 8> PatronMonocromo(std::uint16_t bits) {
    // The 4 by 4 cell is repeated twice each way to fill 8 by 8, with the leftmost pixel in the
    // high bit. Bit 3 (x = 0, y = 3) sets 0x88 in rows 3 and 7.
    std::array<std::uint8_t, 8> filas{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (bits & (1u << (4 * (x % 4) + (y % 4)))) filas[y] = std::uint8_t(filas[y] | (0x80u >> x));
    return filas;
}

void DibujarGraduacion(std::string_view estilo, TColor /*color*/, Lienzo& lienzo, int cx, int cy, double r1,
                       double r2, double a1, double a2) {
    if (estilo.empty()) return;
    const TBrocha brocha = lienzo.Brush;
    const TPluma pluma = lienzo.Pen;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    lienzo.Pen.Estilo = EstiloPluma::Clara;
    lienzo.Pen.Ancho = 1;
    if (DispositivoEnColor()) {
        const TColor c = ColorDeDispositivo(ColorDeEstiloFondo(estilo, Fondos.find("debil") != std::string::npos));
        lienzo.Brush.Color = c;
        lienzo.Pen.Color = c;
    } else {
        lienzo.Brush.Estilo = EstiloBrocha::Patron;
        lienzo.Brush.Color = 0;
        lienzo.Brush.Patron = PatronMonocromo(HatchDeEstiloFondo(estilo));
    }
    // One piece per 3 degrees, at least one, so that straight-edged polygons follow the curve. A
    // quarter circle gives 1.5708 / 0.0523599, that is 30 pieces.
    const int n = std::max(1, int(Round(std::abs(a1 - a2) / 0.0523599)));
    // Neighbouring pieces overlap by about half a pixel so that no seam shows.
    const double delta = r1 != 0 ? 0.5 / r1 : 0.0;
    for (int i = 0; i < n; ++i) {
        const double t0 = a1 + (a2 - a1) * i / n - delta;
        const double t1 = a1 + (a2 - a1) * (i + 1) / n + delta;
        lienzo.Polygon({Polar(cx, cy, t0, r1), Polar(cx, cy, t0, r2), Polar(cx, cy, t1, r2), Polar(cx, cy, t1, r1)});
    }
    lienzo.Brush = brocha;
    lienzo.Pen = pluma;
}

// ---- Wedge ----------------------------------------------------------------------------------

void DibujarRombo(int x1, int y1, int x2, int y2, double p, double w, Lienzo& lienzo) {
    // The normal has the same length as the segment, so w is a half width relative to that length,
    // and p is where the tip lies along it. From (0,0) to (100,0) with p = 0.5 and w = 0.1 the tip
    // is (50,0) and the base runs from (100,10) to (100,-10).
    const double dx = x2 - x1, dy = y2 - y1;
    const double nx = -dy, ny = dx;
    lienzo.Polygon({{R(x1 + p * dx), R(y1 + p * dy)},
                    {R(x2 + w * nx), R(y2 + w * ny)},
                    {x2, y2},
                    {R(x2 - w * nx), R(y2 - w * ny)}});
}

// ---- Division text in a ring cell --------------------------------------------------------------

namespace {

std::vector<std::string> PartirPalabras(const std::string& texto) {
    std::vector<std::string> palabras;
    std::size_t i = 0;
    while (i < texto.size() && int(palabras.size()) < MaxPalabrasOrnamento) {
        while (i < texto.size() && texto[i] == ' ') ++i;
        if (i >= texto.size()) break;
        std::size_t j = texto.find(' ', i);
        if (j == std::string::npos) j = texto.size();
        palabras.push_back(texto.substr(i, std::min<std::size_t>(j - i, 36)));
        // Continues from the end of the whole word, so what is cut past 36 characters is dropped
        // and does not become a word of its own.
        i = j;
    }
    return palabras;
}

// Largest height from `inicial` down to 3 at which every word's text box has
// a diagonal of at most `limite`; 2 (or the start when it is smaller) when
// none fits.
int AlturaQueCabe(Lienzo& lienzo, const std::vector<std::string>& palabras, int inicial, double limite) {
    // The font is left at the last height tried, so the caller must set the height it finally
    // wants. A start of 2 or less is returned without measuring, and an empty word list accepts
    // the start at once.
    int h = inicial;
    while (h > 2) {
        lienzo.Font.Height = -h;
        bool caben = true;
        for (const std::string& p : palabras) {
            const double w = lienzo.TextWidth(p), t = lienzo.TextHeight(p);
            if (std::sqrt(w * w + t * t) > limite) {
                caben = false;
                break;
            }
        }
        if (caben) break;
        --h;
    }
    return h;
}

}  // namespace

void DibujarOrnamentoAnillo(int cx, int cy, double tamano, Lienzo& lienzo, std::string_view busqueda,
                            std::string_view texto, int signo, double ancho, double centro, double r1, double r2) {
    const bool iris = BuscarParametro("iris");
    const bool converse = BuscarParametro("converse");
    const bool baroque = BuscarParametro("baroque") && signo >= 1 && signo <= 12;
    const std::string buscado = MayusculasSinAcentos(busqueda);

    std::string division(texto);
    // The sign becomes a one-character word of its own, from 0x5E for sign 1 to 0x69 for sign 12.
    // It thus takes part in the fitting and holds the first cell, where the drawing loop stamps
    // the symbol instead.
    if (baroque) division = std::string(1, char(0x5E + signo - 1)) + " " + division;
    const std::vector<std::string> palabras = PartirPalabras(division);
    const int n = int(palabras.size());

    const TFuente fuente = lienzo.Font;
    const TBrocha brocha = lienzo.Brush;
    const ModoFondo fondo = lienzo.Fondo;
    lienzo.Font.Negrita = true;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;

    const int inicial = std::max(1, R(std::abs(tamano)));
    int filas = 1, mejor = -1;
    for (int j = 1; j <= n; ++j) {
        // Words per row, rounded up: 5 words in 2 rows give 4 / 2 + 1 = 3.
        const int m = (n - 1) / j + 1;
        const double largo = (r1 + r2) / 2 * ancho / m;
        const double hondo = std::abs(r2 - r1) / j;
        // Text is written level while the cell may be turned any way, so the diagonal of each word
        // is held to the smaller of arc length and row depth.
        const int h = AlturaQueCabe(lienzo, palabras, inicial, std::min(largo, hondo));
        // Strictly greater, so on a tie the layout with fewer rows stays.
        if (h > mejor) {
            mejor = h;
            filas = j;
        }
    }
    if (mejor < 1) mejor = 1;
    lienzo.Font.Height = -mejor;

    const int porFila = n > 0 ? (n - 1) / filas + 1 : 1;
    int k = 0;
    for (int r = 1; r <= filas && k < n; ++r) {
        // Rows go outwards, centred on the middle radius and using 95% of the depth. With 2 rows
        // in a ring 40 deep they lie 9.5 inside and outside the middle.
        const double radio = (r1 + r2) / 2 + 0.95 * std::abs(r2 - r1) * ((r - 0.5) / filas - 0.5);
        for (int c = 1; c <= porFila && k < n; ++c, ++k) {
            const double angulo = centro + 0.95 * ancho * ((c - 0.5) / porFila - 0.5);
            const TPunto q = Polar(cx, cy, angulo, radio);
            if (baroque && k == 0) {
                EstamparSimbolo(signo, q.x, q.y, std::abs(lienzo.Font.Height), ColorHsb(180, 1, 1), lienzo);
                // Set again so that the following words do not depend on the font the stamp leaves
                // behind.
                lienzo.Font.Height = -mejor;
                continue;
            }
            std::string palabra = palabras[k].substr(0, 24);
            bool encontrada = false;
            if (iris) {
                const std::size_t p = buscado.empty() ? std::string::npos : buscado.find(MayusculasSinAcentos(palabra));
                double tono = converse ? 40 : 50;
                if (p != std::string::npos) {
                    encontrada = true;
                    // The hue falls from near 360 to 120 as the match lies later in the searched
                    // text. A match at index 4 of 10 characters gives 360 - 5 / 10 * 240 = 240.
                    tono = 360 - double(p + 1) / double(buscado.size()) * 240;
                }
                double saturacion = 1;
                // Large sizes get paler colours: 600 gives 1 - (1 - 0.5) / 2 = 0.75, and the value
                // never drops to 0.5.
                if (converse && tamano > 300) saturacion = 1 - (1 - 300 / tamano) / 2;
                lienzo.Font.Color = ColorDeDispositivo(ColorHsb(tono, saturacion, 1));
            }
            // A match is only looked for under iris, so converse alone does not invert anything.
            // The blanks widen the coloured box and must be added before the width is measured for
            // centring.
            if (converse && encontrada) {
                palabra = " " + palabra + " ";
                lienzo.Brush.Color = lienzo.Font.Color;
                lienzo.Brush.Estilo = EstiloBrocha::Solida;
                lienzo.Fondo = ModoFondo::Opaco;
                lienzo.Font.Color = ColorDeDispositivo(kBlanco);
            }
            const int w = lienzo.TextWidth(palabra), h = lienzo.TextHeight(palabra);
            lienzo.TextOut(q.x - R(0.5 * w), q.y - R(0.5 * h), palabra);
            if (converse && encontrada) {
                lienzo.Brush.Color = kBlanco;
                lienzo.Font.Color = kBlanco;
                lienzo.Fondo = fondo;
            }
        }
    }

    lienzo.Font.Height = fuente.Height;
    lienzo.Font.Color = fuente.Color;
    lienzo.Font.Negrita = false;
    lienzo.Brush.Color = brocha.Color;
    lienzo.Brush.Estilo = brocha.Estilo;
    lienzo.Fondo = fondo;
}

// ---- Cartouche ------------------------------------------------------------------------------

namespace {

// Arc of the circle of radius `radio` centred at `centro` (page coordinates,
// y down), counter-clockwise from angle `desde` to angle `hasta`.
void ArcoEsquina(Lienzo& lienzo, double x, double y, double radio, double desde, double hasta) {
    const int r = std::max(1, R(radio));
    const int ix = R(x), iy = R(y);
    // These points only give the directions in which the arc starts and ends. Taking them 100
    // pixels out keeps the direction accurate after rounding, even for a tiny corner.
    const int x3 = ix + R(100 * std::cos(desde)), y3 = iy - R(100 * std::sin(desde));
    const int x4 = ix + R(100 * std::cos(hasta)), y4 = iy - R(100 * std::sin(hasta));
    lienzo.Arc(ix - r, iy - r, ix + r, iy + r, x3, y3, x4, y4);
}

}  // namespace

void DibujarCartela(int cx, int cy, double b, Lienzo& lienzo, double a1, double a2, char tipo, double f) {
    if (b < 1 || f < 1 || b == f) return;
    if (f < b) std::swap(b, f);
    const double pi = std::numbers::pi;
    // Share of the depth and of the angle each corner may take: with 2 the corners can meet
    // halfway, with 3 a middle part is left between them.
    const int k = tipo == 'r' ? 2 : 3;
    double grados = std::fmod((a2 - a1) * 180 / pi, 360.0);
    // Brings the width into one turn: from 350 to 10 degrees gives -340, then 20.
    if (grados < 0) grados += 360;
    const double W = grados * pi / 180;
    const double rho = (f - b) / k;

    // The corner is limited by whichever runs out first, the angle or the depth. The asin branch
    // makes the inner radius exactly rho: b = 100, f = 130 and k = 3 give rho = 10 and s = 10 /
    // 110.
    const bool porAngulo = std::sin(W / k) <= rho / (b + rho);
    const double alfa = porAngulo ? W / k : std::asin(rho / (b + rho));
    const double s = std::sin(alfa);
    if (s >= 1) return;
    // Each corner circle touches a side and a ring circle, so ri = (b + ri) * s and ro = (f - ro)
    // * s; solved for the radii these give the two formulas.
    const double ri = b * s / (1 - s);  // inner corners
    const double ro = f * s / (1 + s);  // outer corners
    const double di = b + ri, dox = f - ro;

    const auto X = [&](double r, double a) { return cx + r * std::cos(a); };
    const auto Y = [&](double r, double a) { return cy - r * std::sin(a); };
    const double inicio = a1, fin = a1 + W;

    // Corners, each the arc between its two tangent points.
    ArcoEsquina(lienzo, X(di, inicio + alfa), Y(di, inicio + alfa), ri, inicio + alfa + pi, inicio + 1.5 * pi);
    // Mirror of the corner before it. The start and end directions are swapped because the arc
    // must still run counter-clockwise.
    ArcoEsquina(lienzo, X(di, fin - alfa), Y(di, fin - alfa), ri, fin + 0.5 * pi, fin - alfa + pi);
    ArcoEsquina(lienzo, X(dox, inicio + alfa), Y(dox, inicio + alfa), ro, inicio - 0.5 * pi, inicio + alfa);
    ArcoEsquina(lienzo, X(dox, fin - alfa), Y(dox, fin - alfa), ro, fin - alfa, fin + 0.5 * pi);

    // With k = 2 and the depth as the limit, inner and outer corners meet on the side and leave no
    // straight piece. The cosine projects a corner's centre onto the side, which gives the tangent
    // point.
    if (k == 3 || porAngulo) {
        for (double a : {inicio, fin}) {
            lienzo.MoveTo(R(X(di * std::cos(alfa), a)), R(Y(di * std::cos(alfa), a)));
            lienzo.LineTo(R(X(dox * std::cos(alfa), a)), R(Y(dox * std::cos(alfa), a)));
        }
    }
    // With k = 2 and the angle as the limit, alfa is half the width, so the corners meet on both
    // circles and no arc remains between them.
    if (k == 3 || !porAngulo) {
        const TPunto i1{R(X(b, inicio + alfa)), R(Y(b, inicio + alfa))};
        const TPunto i2{R(X(b, fin - alfa)), R(Y(b, fin - alfa))};
        const TPunto o1{R(X(f, inicio + alfa)), R(Y(f, inicio + alfa))};
        const TPunto o2{R(X(f, fin - alfa)), R(Y(f, fin - alfa))};
        // When both ends round to the same pixel, an arc given by its end points cannot be told
        // from a full circle, so short pieces are drawn as lines. The inner pair decides for both
        // circles.
        if (std::abs(i1.x - i2.x) + std::abs(i1.y - i2.y) < 5) {
            lienzo.MoveTo(i1.x, i1.y);
            lienzo.LineTo(i2.x, i2.y);
            lienzo.MoveTo(o1.x, o1.y);
            lienzo.LineTo(o2.x, o2.y);
        } else {
            const int ib = R(b), ob = R(f);
            lienzo.Arc(cx - ib, cy - ib, cx + ib, cy + ib, i1.x, i1.y, i2.x, i2.y);
            lienzo.Arc(cx - ob, cy - ob, cx + ob, cy + ob, o1.x, o1.y, o2.x, o2.y);
        }
    }
}
