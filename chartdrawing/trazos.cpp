/*
 * Drawing primitives for the chart canvas: patterned lines, arrows, curves, circles, ring sectors
 * and small icons. A line style is a string that is peeled in stages: first an arrowhead in angle
 * brackets, then slashes asking for a thin guide line, then a pen width after a colon, and what
 * remains is a dash pattern of letters. One routine walks that pattern and keeps its place in a
 * state owned by the caller, so consecutive segments that share the state show one continuous
 * pattern. Some routines restore the pen and brush and others leave them changed, so check this
 * before drawing after one.
 */
#include "chartdrawing/trazos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "chartdrawing/enlaces.h"
#include "foundations/minimoscuadrados.h"
#include "foundations/utilidades.h"

namespace {

constexpr int kMaxRuns = 1000;  // a pattern walk stops after this many runs on one segment
constexpr TColor kBlanco = 0xFFFFFF;

int R(double x) { return int(Round(x)); }

// Alphabet position of a pattern letter; any other character counts 1.
int PosicionLetra(char c) {
    // The position is the run's length in pattern units: 'A' and 'a' give 1, 'C' and 'c' give 3.
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    return 1;
}
// A capital is a dash and anything else is a gap, so "Cb" means three units drawn and two skipped.
bool EsTrazo(char c) { return c >= 'A' && c <= 'Z'; }

// Angle in radians, counted anticlockwise on screen: the sine is subtracted because pixel y grows
// downwards.
TPunto PuntoPolarRad(int cx, int cy, double a, double r) {
    return {cx + R(r * std::cos(a)), cy - R(r * std::sin(a))};
}

// A dash from the current point `a` to `b`. A dash that rounds to one point is
// drawn one pixel long along the line: a line of no length leaves no mark on
// bitmaps or paper, whatever the pen.
void LineaNoNula(Lienzo& lienzo, TPunto a, TPunto b, double dx, double dy) {
    if (a.x == b.x && a.y == b.y && lienzo.Pen.Ancho > 1) {
        // The extra pixel goes along the longer axis, in the line's own direction, so the dot does
        // not lean sideways.
        if (std::fabs(dx) >= std::fabs(dy)) b.x += dx >= 0 ? 1 : -1;
        else b.y += dy >= 0 ? 1 : -1;
        lienzo.MoveTo(a.x, a.y);
    }
    lienzo.LineTo(b.x, b.y);
}

// Copies the whole pen on construction and puts it back when the scope ends, early returns
// included. It keeps only a reference to the canvas, which must outlive it.
struct PlumaGuardada {
    explicit PlumaGuardada(Lienzo& l) : lienzo(l), pluma(l.Pen) {}
    ~PlumaGuardada() { lienzo.Pen = pluma; }
    Lienzo& lienzo;
    TPluma pluma;
};

}  // namespace

// Angle in degrees here, unlike the radian variant it calls; mixing them up compiles without
// complaint.
TPunto PuntoPolar(int cx, int cy, double angulo, double radio) {
    return PuntoPolarRad(cx, cy, angulo * std::numbers::pi / 180.0, radio);
}

// Length of one pass of the pattern in units: "Aa" gives 2, "Cb" gives 5.
int PesoPatron(std::string_view patron) {
    int w = 0;
    for (char c : patron)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) w += PosicionLetra(c);
    return w;
}

// Walks the pattern from P1 to P2. `estado.Indice` is the current letter counted from 1 and
// `estado.Arrastre` the pixels of that letter already spent on earlier segments. Index 0 starts at
// the first letter; a negative index asks for the pattern to be fitted to this line.
void TrazarLineaPatron(int x1, int y1, int x2, int y2, std::string_view texto, TEstadoPatron& estado,
                       double unidad, Lienzo& lienzo) {
    std::string_view patron = texto;
    if (auto p = texto.find(':'); p != std::string_view::npos) {
        patron = texto.substr(0, p);
        // The width after the colon replaces the pen's width and stays set when the routine
        // returns.
        lienzo.Pen.Ancho = TextoAEntero(texto.substr(p + 1), 1);
    }
    // "AA" is the code for a solid line; it bypasses the walk and leaves the state as it was.
    if (patron == "AA") {
        lienzo.MoveTo(x1, y1);
        lienzo.LineTo(x2, y2);
        return;
    }
    unidad = std::max(unidad, 0.1);
    std::string p(patron);
    // A pattern needs at least two letters, so an empty or one-letter one becomes equal dashes and
    // gaps.
    if (p.size() < 2) p = "Aa";
    const int largo = int(p.size());

    // Half the pen width in units, taken off each dash and added to each gap, because round caps
    // lengthen a dash by that much at both ends. With pen 4 and unit 4, h is 0.5: "Aa" walks 2
    // pixels of dash and 6 of gap, still 8 in total. Units up to 1.5 pixels skip the correction.
    const double h = unidad <= 1.5 ? 0.0 : lienzo.Pen.Ancho / 2.0 / unidad;
    const double dx = x2 - x1, dy = y2 - y1;
    const double L = std::hypot(dx, dy);
    // A state carried over from a longer pattern restarts at the first letter.
    if (estado.Indice == 0 || estado.Indice > largo) estado.Indice = 1;

    // No direction exists to walk along, and the divisions by L below would fail. A point is drawn
    // only if the current letter is a dash, and the state does not advance. The sign test keeps a
    // negative index from reading outside the pattern.
    if (L == 0.0) {
        if (estado.Indice > 0 && EsTrazo(p[estado.Indice - 1])) {
            lienzo.MoveTo(x1, y1);
            lienzo.LineTo(x2, y2);
        }
        return;
    }
    // Fitted mode: the unit is stretched so that the line begins and ends with the first dash
    // letter. The index becomes positive here, so a later segment with the same state simply
    // continues the walk.
    if (estado.Indice < 0) {
        int k = 0;
        for (int i = 0; i < largo; ++i)
            if (EsTrazo(p[i])) { k = i + 1; break; }
        if (k == 0) return;  // nothing to draw: gaps only
        estado.Indice = k;
        const int W = PesoPatron(p);
        // Whole patterns that fit best, plus one closing dash. For "Aa", L 100 and unit 5: n is
        // 10, U is 1 + 20 = 21 and the unit becomes 4.76. On a line of 3 pixels n is 0, U is 1 and
        // a single dash fills it.
        const long long n = W * unidad != 0.0 ? Round(L / (W * unidad)) : 1;
        const double U = PosicionLetra(p[k - 1]) + double(n) * W;
        unidad = U != 0.0 ? L / U : 1.0;
    }

    lienzo.MoveTo(x1, y1);
    // Distance covered from P1. Pixel positions are derived from it afresh on each run, so
    // rounding errors do not add up along the line.
    double t = 0.0;
    for (int run = 0; run < kMaxRuns; ++run) {
        const char c = p[estado.Indice - 1];
        const bool trazo = EsTrazo(c);
        // A pen wider than a short dash would make the run negative and walk
        // the line backwards past P1; such a dash keeps one pixel instead, so
        // its round end caps still show it as a dot the pen's width across.
        const double largoRun = trazo && h > 0 ? std::max(1.0, unidad * (PosicionLetra(c) - h))
                                               : std::max(0.0, unidad * (PosicionLetra(c) + (trazo ? -h : h)));
        // What is left of this run after the part drawn on earlier segments.
        const double falta = largoRun - estado.Arrastre;
        const TPunto inicio{x1 + R(dx * t / L), y1 + R(dy * t / L)};
        // The line ends inside this run: note how much was used and stop exactly at P2. With "Cc",
        // unit 1 and a 4-pixel segment, 3 pixels are drawn and 1 of the gap is spent, so the state
        // holds index 2 and carry 1, and the next segment opens with the remaining 2 pixels of
        // gap.
        if (L - t < falta) {
            estado.Arrastre += L - t;
            if (trazo) LineaNoNula(lienzo, inicio, {x2, y2}, dx, dy);
            return;
        }
        t += falta;
        const int ex = x1 + R(dx * t / L), ey = y1 + R(dy * t / L);
        if (trazo) LineaNoNula(lienzo, inicio, {ex, ey}, dx, dy);
        else lienzo.MoveTo(ex, ey);
        // The run is complete: go to the next letter, back to the first after the last, with
        // nothing carried.
        estado.Indice = estado.Indice >= largo ? 1 : estado.Indice + 1;
        estado.Arrastre = 0.0;
    }
}

// Starts with a fresh state, so the pattern begins at r1 and each radius looks alike. The pen
// keeps the width and colour set here; a width inside the pattern overrides `anchoPluma`.
void TrazarRadio(Lienzo& lienzo, int cx, int cy, double r1, double r2, double angulo, double tono,
                 double saturacion, double brillo, std::string_view patron, int anchoPluma) {
    lienzo.Pen.Ancho = anchoPluma;
    lienzo.Pen.Color = ColorDeDispositivo(ColorHsb(tono, saturacion, brillo));
    const TPunto a = PuntoPolar(cx, cy, angulo, r1);
    const TPunto b = PuntoPolar(cx, cy, angulo, r2);
    TEstadoPatron estado;
    TrazarLineaPatron(a.x, a.y, b.x, b.y, patron, estado, DecimasMmAPixeles(5), lienzo);
}

// Restores the whole pen on return, so it can be drawn before or after a patterned line without
// altering it.
void TrazarGuia(int x1, int y1, int x2, int y2, Lienzo& lienzo) {
    PlumaGuardada guardada(lienzo);
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Pen.Ancho = 1;
    lienzo.Pen.Color = ColorDeDispositivo(0);
    lienzo.MoveTo(x1, y1);
    lienzo.LineTo(x2, y2);
}

namespace {

// Takes the head part "<L:W>" off the front of a style. False when there is
// none; otherwise `largo` and `ancho` receive its factors: thousandths of the
// size, 0.09 and 0.03 for "<>", and the default for a part that is no number.
bool QuitarCabeza(std::string& estilo, double& largo, double& ancho) {
    // "<120:40>AA" gives length 0.12 and width 0.04 and leaves "AA"; "<120>AA" keeps the width at
    // 0.03. Without a head the factors are not touched.
    const auto abre = estilo.find('<');
    if (abre == std::string::npos) return false;
    largo = 0.09;
    ancho = 0.03;
    const auto cierra = estilo.find('>', abre);
    const std::string cabeza =
        cierra == std::string::npos ? estilo.substr(abre + 1) : estilo.substr(abre + 1, cierra - abre - 1);
    // Text before the '<' goes too, and an unclosed head consumes the rest of the style.
    estilo.erase(0, cierra == std::string::npos ? estilo.size() : cierra + 1);
    if (!cabeza.empty()) {
        const auto dos = cabeza.find(':');
        bool ok1 = false, ok2 = false;
        const double l = TextoAReal(cabeza.substr(0, dos), 0.0, ok1);
        const double w = dos == std::string::npos ? 0.0 : TextoAReal(cabeza.substr(dos + 1), 0.0, ok2);
        if (ok1) largo = l / 1000.0;
        if (ok2) ancho = w / 1000.0;
    }
    return true;
}

}  // namespace

// The backslash puts the guide under the pattern and the slash puts it over. The head is drawn
// first, with the pen width the caller left, before a width in the style can change it.
void TrazarLineaConFlechas(double tamano, int x1, int y1, int x2, int y2, std::string_view estilo,
                           TEstadoPatron& estado, double unidad, Lienzo& lienzo) {
    std::string s(estilo);
    double largo = 0, ancho = 0;
    if (QuitarCabeza(s, largo, ancho)) DibujarPuntaFlecha(x1, y1, x2, y2, tamano, ancho, largo, largo, lienzo);
    const bool guiaAntes = s.find('\\') != std::string::npos;
    const bool guiaDespues = s.find('/') != std::string::npos;
    if (guiaAntes) TrazarGuia(x1, y1, x2, y2, lienzo);
    // The marks must go before the walk: it would count each as a one-unit gap, and "AA/" would
    // not be recognised as solid.
    std::erase_if(s, [](char c) { return c == '\\' || c == '/'; });
    TrazarLineaPatron(x1, y1, x2, y2, s, estado, unidad, lienzo);
    if (guiaDespues) TrazarGuia(x1, y1, x2, y2, lienzo);
}

// Fills a head pointing from P1 to P2. The factors multiply `tamano`: w is the half width, f how
// far back the barbs lie and e how far back the notch between them lies; equal e and f give a
// plain triangle. Brush and pen width are restored.
void DibujarPuntaFlecha(int x1, int y1, int x2, int y2, double tamano, double w, double e, double f,
                        Lienzo& lienzo) {
    const TBrocha brocha = lienzo.Brush;
    const int ancho = lienzo.Pen.Ancho;
    lienzo.Brush.Color = lienzo.Pen.Color;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    // A thin outline keeps the head's corners from being swollen by the shaft's wide pen.
    lienzo.Pen.Ancho = std::min(lienzo.Pen.Ancho, DecimasMmAPixeles(2));

    double ux = x2 - x1, uy = y2 - y1;
    const double L = std::hypot(ux, uy);
    // With P1 equal to P2 the direction stays zero and all corners fall on P2.
    if (L > 0.1) {
        ux /= L;
        uy /= L;
    }
    const double nx = -uy, ny = ux;
    const double s = tamano;
    // Point at a sizes along the line and b sizes across it, measured from P2. For size 100 and a
    // horizontal line ending at (200, 50), P(-0.3, 0.12) is (170, 62).
    auto P = [&](double a, double b) { return TPunto{x2 + R(a * s * ux + b * s * nx), y2 + R(a * s * uy + b * s * ny)}; };
    std::vector<TPunto> punta;
    // With f above 0 the tip lies on P2; otherwise the figure is a four-cornered one whose side
    // corners are level with P2, reaching from f to f + e along the line.
    if (f > 0) punta = {P(0, 0), P(-f, w), P(-e, 0), P(-f, -w)};
    else punta = {P(f, 0), P(0, w), P(f + e, 0), P(0, -w)};
    lienzo.Polygon(punta);

    lienzo.Brush.Color = brocha.Color;
    lienzo.Brush.Estilo = brocha.Estilo;
    lienzo.Pen.Ancho = ancho;
}

void TrazarFlecha(int x1, int y1, int x2, int y2, double tamano, double w, double e, double f, Lienzo& lienzo) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double L = std::hypot(dx, dy);
    // The shaft stops at the notch, so its wide end does not stick out past the tip. With L 200,
    // size 100 and e 0.25 the fraction is 0.125 and the shaft ends 25 pixels short.
    const double fraccion = L > 0 ? e * tamano / L : e;
    lienzo.MoveTo(x1, y1);
    lienzo.LineTo(x2 - R(dx * fraccion), y2 - R(dy * fraccion));
    DibujarPuntaFlecha(x1, y1, x2, y2, tamano, w, e, f, lienzo);
}

// An arrow whose type sets its proportions and the mark at its start. Types that give no pen width
// use the caller's, and the pen colour stays changed. Type 'B' at size 100 has a pen of 10, a disc
// of radius 12 and a white centre of radius 6.
void DibujarMedalla(char tipo, TColor color, int x1, int y1, int x2, int y2, double tamano, Lienzo& lienzo) {
    lienzo.Pen.Color = ColorDeDispositivo(color);
    const double s = tamano;
    double w = 0.015, e = 0.07, f = 0.07;
    int radioAnillo = 0, radioDisco = 0;
    switch (tipo) {
        case 'B':
            lienzo.Pen.Ancho = R(s / 10);
            w = 0.12, e = 0.25, f = 0.3;
            radioAnillo = R(0.117 * s);
            break;
        case 'M':
            lienzo.Pen.Ancho = R(s / 15);
            w = 0.0825, e = 0.16, f = 0.22;
            radioAnillo = R(0.081 * s);
            break;
        case 'm':
            lienzo.Pen.Ancho = R(s / 24);
            w = 0.06, e = 0.12, f = 0.18;
            radioAnillo = R(0.07 * s);
            break;
        case 'N': w = 0.02, e = 0.13, f = 0.14; break;
        case 'b':
            w = 0.045, e = 0.07, f = 0.14;
            radioDisco = R(0.045 * s);
            break;
        default: break;
    }
    TrazarFlecha(x1, y1, x2, y2, s, w, e, f, lienzo);
    // Drawn after the arrow so that the disc covers the start of the shaft. A disc of radius 1
    // stays solid, since its centre rounds down to 0 and is not drawn.
    if (radioAnillo > 0) {
        DibujarElipseLlena(lienzo, x1, y1, radioAnillo, radioAnillo, color, color, 1);
        DibujarElipseLlena(lienzo, x1, y1, radioAnillo / 2, radioAnillo / 2, kBlanco, kBlanco, 1);
    }
    if (radioDisco > 0) DibujarElipseLlena(lienzo, x1, y1, radioDisco, radioDisco, color, color, 1);
}

// Angles in radians. The curve runs from (r1, a1) to (r2, a2) the shorter way round and is drawn
// in 96 short lines sharing one pattern state.
void DibujarArcoCurvo(std::string_view estilo, TEstadoPatron& estado, double unidad, Lienzo& lienzo, int cx,
                      int cy, double r1, double a1, double r2, double a2, double tamano, double curvatura) {
    double d = (a2 - a1) * 180.0 / std::numbers::pi;
    // Brings the difference into -180 to 180 degrees: from 350 to 10 it is -340, then 20; from 0
    // to 270 it becomes -90.
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360.0;
    if (d > 180.0) d -= 360.0;
    const double D = std::abs(curvatura) > 2 ? 360.0 : 180.0;
    // Radius of the middle control point: the mean radius, reduced by curvature and angle. With
    // both radii 100, curvature 1 and 90 degrees it is 50; a negative curvature pushes it
    // outwards.
    const double rc = (1.0 - curvatura * std::abs(d) / D) * (r1 + r2) / 2.0;
    const double am = a1 + d / 2.0 * std::numbers::pi / 180.0;

    struct PuntoF { float x, y; };
    auto polar = [&](double r, double a) {
        return PuntoF{float(cx + r * std::cos(a)), float(cy - r * std::sin(a))};
    };
    const PuntoF ini = polar(r1, a1), mid = polar(rc, am), fin = polar(r2, a2);
    // Tripling the end points makes the B-spline start and finish exactly on them; the middle
    // point only attracts the curve.
    const std::array<PuntoF, 7> control = {ini, ini, ini, mid, fin, fin, fin};

    const double tamanoPunta = double(Round(4.0 * tamano));
    // The head, if the style has one, goes once at the end of the curve rather
    // than on every piece.
    std::string pieza(estilo);
    double largo = 0, ancho = 0;
    const bool cabeza = QuitarCabeza(pieza, largo, ancho);
    std::vector<TPunto> puntos;
    for (std::size_t v = 0; v + 3 < control.size(); ++v) {
        const auto cxs = CoeficientesBSpline(control[v].x, control[v + 1].x, control[v + 2].x, control[v + 3].x);
        const auto cys = CoeficientesBSpline(control[v].y, control[v + 1].y, control[v + 2].y, control[v + 3].y);
        TPunto p{int(EvaluarCubica(cxs, 0.0)), int(EvaluarCubica(cys, 0.0))};
        for (int i = 1; i <= 24; ++i) {
            const double t = i / 24.0;
            const TPunto q{int(EvaluarCubica(cxs, t)), int(EvaluarCubica(cys, t))};
            TrazarLineaConFlechas(tamanoPunta, p.x, p.y, q.x, q.y, pieza, estado, unidad, lienzo);
            puntos.push_back(q);
            p = q;
        }
    }
    if (cabeza && !puntos.empty()) {
        // The curve slows to a stop at its end: aim the head from the last
        // point that lies clear of it.
        const TPunto fin = puntos.back();
        // If no point lies 3 pixels away, the loop ends with the earliest one and the head is
        // aimed from there.
        TPunto desde = fin;
        for (auto it = puntos.rbegin(); it != puntos.rend(); ++it) {
            desde = *it;
            if (std::hypot(desde.x - fin.x, desde.y - fin.y) >= 3.0) break;
        }
        DibujarPuntaFlecha(desde.x, desde.y, fin.x, fin.y, tamanoPunta, ancho, largo, largo, lienzo);
    }
}

// Outline only. A negative colour or a width of 0 or less means the pen's current one; the pen is
// restored, but the brush stays clear.
void DibujarCirculo(Lienzo& lienzo, int cx, int cy, double radio, long long /*colorRelleno*/,
                    long long colorPluma, int anchoPluma) {
    if (radio == 0) return;
    const TColor color = lienzo.Pen.Color;
    const int ancho = lienzo.Pen.Ancho;
    if (colorPluma >= 0) lienzo.Pen.Color = ColorDeDispositivo(TColor(colorPluma));
    if (anchoPluma > 0) lienzo.Pen.Ancho = anchoPluma;
    lienzo.Brush.Estilo = EstiloBrocha::Clara;
    if (std::abs(radio) < 1200) {
        const int r = R(radio);
        lienzo.Ellipse(cx - r, cy - r, cx + r, cy + r);
    } else {
        // The pen is already set, so -1 and 0 tell the segment version to keep it.
        DibujarCirculoSegmentos(lienzo, cx, cy, -1, 0, radio);
    }
    lienzo.Pen.Color = color;
    lienzo.Pen.Ancho = ancho;
}

// One line per degree, the last returning to the start. At radius 1200 a chord strays less than
// 0.05 pixels from the true circle.
void DibujarCirculoSegmentos(Lienzo& lienzo, int cx, int cy, long long colorPluma, int anchoPluma, double radio) {
    const TColor color = lienzo.Pen.Color;
    const int ancho = lienzo.Pen.Ancho;
    if (colorPluma >= 0) lienzo.Pen.Color = ColorDeDispositivo(TColor(colorPluma));
    if (anchoPluma > 0) lienzo.Pen.Ancho = anchoPluma;
    const TPunto p0 = PuntoPolar(cx, cy, 0.0, radio);
    lienzo.MoveTo(p0.x, p0.y);
    for (int g = 1; g <= 360; ++g) {
        const TPunto p = PuntoPolar(cx, cy, g, radio);
        lienzo.LineTo(p.x, p.y);
    }
    lienzo.Pen.Color = color;
    lienzo.Pen.Ancho = ancho;
}

void DibujarElipseLlena(Lienzo& lienzo, int cx, int cy, int rx, int ry, TColor relleno, TColor colorPluma,
                        int anchoPluma) {
    if (rx == 0 && ry == 0) return;
    const TBrocha brocha = lienzo.Brush;
    const TColor color = lienzo.Pen.Color;
    const int ancho = lienzo.Pen.Ancho;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    lienzo.Brush.Color = ColorDistinto(relleno, colorPluma);
    lienzo.Pen.Color = ColorDeDispositivo(colorPluma);
    lienzo.Pen.Ancho = anchoPluma;
    lienzo.Ellipse(cx - rx, cy - ry, cx + rx, cy + ry);
    lienzo.Brush.Estilo = brocha.Estilo;
    lienzo.Brush.Color = brocha.Color;
    lienzo.Pen.Color = color;
    lienzo.Pen.Ancho = ancho;
}

// Angles in radians, with a1 not above a2 for the overlap to work. White is skipped, so whatever
// lies beneath stays visible.
void DibujarSectorAnillo(TColor color, Lienzo& lienzo, int cx, int cy, double r1, double r2, double a1,
                         double a2) {
    if ((color & 0xFFFFFF) == kBlanco) return;
    const TBrocha brocha = lienzo.Brush;
    PlumaGuardada guardada(lienzo);
    const TColor c = ColorDeDispositivo(color);
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    lienzo.Brush.Color = c;
    lienzo.Pen.Estilo = EstiloPluma::Clara;
    lienzo.Pen.Ancho = 1;
    lienzo.Pen.Color = c;

    // Pieces of about 3 degrees: a 30-degree sector is cut into 10, and a tiny one still gets 1.
    // The overlap below amounts to about 0.16 pixels per side at the middle radius.
    const int n = std::max(1, int(Round(std::abs(a2 - a1) / 0.0523599)));
    // Neighbouring pieces overlap a little so that no seam shows.
    const double delta = r1 + r2 > 0 ? 1.0 / (std::numbers::pi * (r1 + r2)) : 0.0;
    for (int i = 0; i < n; ++i) {
        const double t0 = a1 + (a2 - a1) * i / n - delta;
        const double t1 = a1 + (a2 - a1) * (i + 1) / n + delta;
        lienzo.Polygon({PuntoPolarRad(cx, cy, t0, r2), PuntoPolarRad(cx, cy, t0, r1), PuntoPolarRad(cx, cy, t1, r1),
                        PuntoPolarRad(cx, cy, t1, r2)});
    }
    lienzo.Brush = brocha;
}

void DibujarDiscoEstrella(int x, int y, const TEntradaEstrella& estrella, double r1, double r0, Lienzo& lienzo) {
    double r = r0 + (r1 - r0) * estrella.FactorTamano;
    if (r < 0) r = 0;
    TColor contorno = 0;
    // A class the table does not know is drawn as a Sun-like star.
    constexpr double kTonoPorDefecto = 60.0;
    const TColor relleno = ColorDeClaseEspectral(estrella.ClaseEspectral, contorno, kTonoPorDefecto);
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    lienzo.Brush.Color = ColorDeFondo(relleno);
    lienzo.Pen.Color = ColorDeDispositivo(contorno);
    lienzo.Pen.Ancho = 1;
    // The diameter is rounded by itself rather than doubling the rounded radius: radius 2.6 gives
    // 5 pixels, not 6.
    const int x0 = x - R(r), y0 = y - R(r), d = R(2 * r);
    lienzo.Ellipse(x0, y0, x0 + d, y0 + d);
}

// Draws `vueltas` polygons, each turned `giro` degrees from the previous one. Mode -1 is outline
// only, lower modes add white discs on the first corners, and 0 or more fills shapes of three
// sides or more. Two sides make a straight stroke through the centre.
void DibujarPoligonoRegular(Lienzo& lienzo, int cx, int cy, int anchoPluma, int modo, TColor color, int n,
                            double giro, int vueltas, double inicio, double radio) {
    lienzo.Pen.Ancho = anchoPluma;
    lienzo.Pen.Color = ColorDeDispositivo(color);
    if (vueltas < 1 || n < 1) return;
    for (int j = 1; j <= vueltas; ++j) {
        std::vector<TPunto> puntos;
        for (int i = 0; i <= n; ++i)
            puntos.push_back(PuntoPolar(cx, cy, 360.0 * i / n + inicio + giro * (j - 1), radio));
        lienzo.Polyline(puntos);
        if (modo <= -2) {
            const int r = R((modo == -2 ? 0.8 : 0.5) * radio);
            // Mode -2 puts one disc and -3 two, never more than the points available.
            const int discos = std::min(-modo - 1, n + 1);
            for (int i = 0; i < discos; ++i)
                DibujarElipseLlena(lienzo, puntos[i].x, puntos[i].y, r, r, kBlanco, color, anchoPluma);
        } else if (modo >= 0 && n > 2) {
            lienzo.Brush.Estilo = EstiloBrocha::Solida;
            lienzo.Brush.Color = ColorDeDispositivo(color);
            // The outline repeats the first corner to close itself; Polygon closes on its own, so
            // the repeat is dropped.
            puntos.pop_back();
            lienzo.Polygon(puntos);
        }
    }
}

// Only the first character counts, and an unknown one draws nothing. Sizes scale with `tamano`,
// and the pen is left changed.
void DibujarIcono(Lienzo& lienzo, std::string_view letra, int x, int y, double tamano) {
    if (letra.empty()) return;
    const double s = tamano;
    const int f = R(0.22 * s);
    auto lineas = [&](TColor color, std::vector<TPunto> puntos) {
        lienzo.Pen.Ancho = f;
        lienzo.Pen.Color = ColorDeDispositivo(color);
        lienzo.Polyline(puntos);
    };
    switch (letra[0]) {
        case '.':
            // A diagonal stroke whose first end, at 225 degrees, is the lower left, where the
            // white disc of radius 0.48 sizes sits.
            DibujarPoligonoRegular(lienzo, x, y - R(0.2 * s), f, -2, ColorHsb(20, 1, 1), 2, 0, 1, 225, 0.6 * s);
            break;
        case 'c': DibujarPoligonoRegular(lienzo, x, y, f, -1, RGB(255, 0, 0), 4, 0, 1, 45, s); break;
        case 'm': {
            const int l = R(0.7 * s);
            lineas(ColorHsb(300, 1, 0.75), {{x + l, y - l}, {x - l, y + l}, {x + l, y + l}});
            break;
        }
        case 'u': {
            const int l = R(0.601 * s);
            const TColor color = ColorHsb(300, 1, 0.75);
            // Square centre and foot of the stem, both shifted down by a third of l.
            const int yc = y + l / 3 - l, yb = y + l / 3 + l;
            DibujarPoligonoRegular(lienzo, x, yc, f, -1, color, 4, 0, 1, 45, 0.85 * s);
            lineas(color, {{x, yc}, {x, yb}, {x + l, yb}});
            break;
        }
        case 'o': DibujarPoligonoRegular(lienzo, x, y, f, -3, ColorHsb(45, 1, 0.75), 2, 0, 1, 45, 0.7 * s); break;
        case 'q':
        case 's': {
            const int m = R(0.6 * s), a = R(0.65 * s), v = R(0.7 * s);
            const bool q = letra[0] == 'q';
            const TColor color = q ? TColor(0) : ColorHsb(120, 0.8, 1);
            // The same bar and angle mirrored: 'q' has the bar on top with the open ends below,
            // 's' the bar at the bottom with the ends above.
            const int base = q ? y - m : y + m, puntas = q ? y + v : y - v;
            lineas(color, {{x - a, base}, {x + a, base}});
            lineas(color, {{x - m, puntas}, {x, base}, {x + m, puntas}});
            break;
        }
        case 't': DibujarPoligonoRegular(lienzo, x, y, f, -1, RGB(0, 128, 0), 3, 0, 1, 90, s); break;
        // Three strokes at 30, 90 and 150 degrees form a six-armed star.
        case 'x': DibujarPoligonoRegular(lienzo, x, y, f, -1, RGB(0, 128, 0), 2, 60, 3, 30, 0.8 * s); break;
        default: break;
    }
}
