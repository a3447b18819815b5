/*
 * Draws harmonic figures on a canvas: graduated dials with curves, polygons, vectors or zodiac
 * lobes laid over them, and flat graphs of waves and of a tripling orbit. The dial figures write
 * pen widths into the shared EstadoDiales, call DibujarDial, which reads them, and then add their
 * own strokes and title. Angles on a dial get 180 degrees added, so the scale's zero lies opposite
 * the polar origin. The canvas pen, font and brush are shared too and may be left changed by any
 * routine, so new code should set what it needs before drawing.
 */
#include "harmonics/dialesarmonicos.h"

#include <algorithm>
#include <cmath>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/ornamentos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/vectores.h"
#include "harmonics/ayudadibujo.h"
#include "harmonics/valorlinea.h"
#include "platform/aleatorio.h"
#include "platform/texto1252.h"

using namespace ayuda;

// Pen widths stay as the last figure left them, so a direct call to DibujarDial takes the widths
// of whatever ran before.
TEstadoDiales EstadoDiales;

namespace {

TColor ColorDial() { return ColorDeDispositivo(EstadoDiales.Color); }

// Wave j of a phase diagram: the first in the dial's colour, the next ones in
// colours that stand apart from it and from one another on white.
TColor ColorDeOndaFases(std::size_t j) {
    // Wave 1 takes the first entry and wave 4 the last; wave 5 starts the list again, so beyond
    // five waves colours repeat.
    static constexpr TColor Otros[] = {RGB(0, 70, 200), RGB(200, 30, 30), RGB(200, 110, 0), RGB(130, 40, 160)};
    return j == 0 ? ColorDial() : ColorDeDispositivo(Otros[(j - 1) % 4]);
}

void FijarArial(Lienzo& l, double tamano) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(std::max<int>(1, static_cast<int>(std::min<long long>(EscalarAPixeles(tamano), 2000))));
}

void Circulo(Lienzo& l, int cx, int cy, double r, TColor color, int ancho) {
    DibujarCirculo(l, cx, cy, Px(r), -1, color, std::max(1, ancho));
}

void Titulo(Lienzo& l, const std::string& titulo, int x, int y) {
    if (titulo.empty()) return;
    FijarArial(l, 18);
    l.Font.Color = ColorDial();
    TextoCentradoX(l, x, y, titulo);
}

// A sensible number of divisions: at least 1, at most a fine degree scale.
int Divisiones(double n) { return static_cast<int>(std::clamp<double>(std::isfinite(n) ? Round(n) : 1, 1, 3600)); }

}  // namespace

// Draws the rings first, then makes one pass over the divisions for bands, marks, spokes and
// numbers. t10, t5 and t1 are the mark lengths at every tenth, every fifth and the other
// divisions; L is the step between numbers, with 0 or less for none. Two calls with different
// radii make nested scales, as in DibujarZodiacoArmonico.
void DibujarDial(Lienzo& l, int cx, int cy, int N, bool plano, bool anillos, bool bandas, double tamanoLetra,
                 double t10, double t5, double t1, double R, double rotacion, int L) {
    N = std::clamp(N, 1, 3600);
    const TColor color = ColorDial();
    FijarArial(l, tamanoLetra);
    l.Font.Color = color;
    l.Pen.Color = color;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = EstadoDiales.Fino;
    if (anillos && !plano) {
        for (int k : {1, 2, 4}) Circulo(l, cx, cy, Round(k * R / 5.0), EstadoDiales.Color, EstadoDiales.Fino);
        Circulo(l, cx, cy, Round(3 * R / 5.0), EstadoDiales.Color, EstadoDiales.Medio);
    }
    Circulo(l, cx, cy, Round(R), EstadoDiales.Color, EstadoDiales.Grueso);

    // Dials of up to 90 divisions get three marks inside each one, at a quarter, half and three
    // quarters; finer dials get only the whole marks.
    const int q = N > 90 ? 1 : 4;
    auto angulo = [&](double k) { return k * 360.0 / N + 180.0 + rotacion; };
    auto largo = [&](int k, int i) {
        if (i == 1 || i == 3) return t1 / 4;
        if (i == 2) return t1 / 2;
        if (k % 10 == 0) return t10;
        if (k % 5 == 0) return t5;
        return t1;
    };
    const int anchoRotulo = l.TextWidth("360");
    // k = N falls on the same spot as k = 0 and retraces it; the extra turn is needed for the
    // number N at the closing mark.
    for (int k = 0; k <= N; ++k) {
        // Bands cover the second half of each group of ten, from 5 to 10, 15 to 20 and so on, and
        // come before the marks so that these stay on top.
        if (bandas && k % 10 == 5)
            DibujarGraduacion("n", 0xFFFFFF, l, cx, cy, R + t5, R + t1, angulo(k) * Rad, angulo(k + 5) * Rad);
        TPunto fin{cx, cy};
        for (int i = 0; i < q; ++i) {
            const double a = angulo(k + static_cast<double>(i) / q);
            l.Pen.Color = color;
            l.Pen.Ancho = (i == 0 && k % 10 == 0) ? EstadoDiales.Grueso : EstadoDiales.Fino;
            const TPunto p0 = PolarG(cx, cy, a, R);
            fin = PolarG(cx, cy, a, R + largo(k, i));
            Linea(l, p0, fin);
        }
        l.Pen.Ancho = EstadoDiales.Fino;
        if (anillos && k % 30 == 0) Linea(l, fin.x, fin.y, cx, cy);
        // 0 and N share one place, so 0 is written only when N gets no number: a dial of 360
        // numbered by tens shows 360 there, one of 72 numbered by fives shows 0.
        if (L > 0 && k % L == 0 && (k > 0 || N % L != 0)) {
            const std::string t = std::to_string(k).substr(0, 3);
            const TPunto p = PolarG(cx, cy, angulo(k), R + largo(k, 0) + anchoRotulo / 1.5);
            l.Font.Color = color;
            TextoCentrado(l, p.x, p.y, t);
        }
    }
}

void DibujarDialSimple(Lienzo& l, int cx, int cy, int N, bool plano, bool anillos, double t10, double t5, double t1,
                       double R, double rotacion, int L) {
    DibujarDial(l, cx, cy, N, plano, anillos, false, 0.8 * EstadoDiales.LetraPequena, t10, t5, t1, R, rotacion, L);
}

// The values are radii in units of the 3/5 ring: a value of 1 touches it. They are spread over b
// turns of the dial, so with b = 5 each fifth of the list makes one full turn.
void DibujarCurvaDial(Lienzo& l, const std::string& titulo, double ancho, double b, int desplazamiento, int cy,
                      int R, int cx, std::span<const double> valores) {
    if (!(b > 0) || !std::isfinite(b)) b = 1;
    EstadoDiales.Fino = DecimasMmAPixeles(1);
    EstadoDiales.Grueso = EstadoDiales.Medio = DecimasMmAPixeles(2);
    l.Pen.Color = ColorDial();
    const double h = R / 61.0;
    // b is the size of a division in degrees: 1 gives 360 divisions numbered by tens, 5 gives 72
    // numbered by fives, with longer marks because there are fewer.
    DibujarDialSimple(l, cx, cy, Divisiones(360.0 / b), false, true, 2.2 * h, b < 2 ? 1.6 * h : 2.2 * h,
                      b < 2 ? h : 1.6 * h, R, 0, b < 2 ? 10 : 5);
    // The values are a fixed-size table in the figures; a longer list is cut.
    const int n = std::min<int>(static_cast<int>(valores.size()), MaxValoresCurvaDial);
    if (n > 0) {
        l.Pen.Color = ColorDial();
        l.Pen.Ancho = DecimasMmAPixeles(ancho);
        std::vector<TPunto> puntos;
        // The half step puts each value at the middle of its share: with 36 values and b = 1 the
        // first lies at 5 degrees.
        for (int i = 1; i <= n; ++i)
            puntos.push_back(PolarG(cx, cy, 360.0 * b * (i - 0.5) / n + 180.0, 0.6 * R * valores[i - 1]));
        puntos.push_back(puntos.front());
        l.Polyline(puntos);
    }
    Titulo(l, titulo, cx, cy + desplazamiento);
}

// Draws one closed wave per harmonic around the circle of radius 0.6 R, in quarter-degree steps; a
// FormaOnda value of 1 reaches 0.96 R. Harmonics below 1 are passed over, since the pen width
// divides by their square root.
void DibujarDominiosOrbe(Lienzo& l, const std::string& titulo, std::span<const int> armonicos, int desplazamiento,
                         int cy, int R, int cx) {
    EstadoDiales.Fino = DecimasMmAPixeles(1);
    EstadoDiales.Grueso = EstadoDiales.Medio = DecimasMmAPixeles(2);
    l.Pen.Color = ColorDial();
    const double h = R / 61.0;
    DibujarDialSimple(l, cx, cy, 360, false, true, 2.2 * h, 1.6 * h, h, R, 0, 10);
    for (int k : armonicos) {
        if (k < 1) continue;
        l.Pen.Color = ColorDial();
        l.Pen.Ancho = DecimasMmAPixeles(8.0 / std::sqrt(static_cast<double>(k)));
        const char* estilo = k == 2 ? "Bb" : (k == 4 || k == 12) ? "Aa" : "AA";
        // Declared outside the step loop so that the 1440 short pieces of one wave share a single
        // pattern state, and each harmonic starts with a fresh one.
        TEstadoPatron patron;
        const double unidad = DecimasMmAPixeles(5);
        TPunto previo{};
        for (int i = 0; i <= 1440; ++i) {
            // The angle runs k times as fast as the dial, which gives k repeats per turn: for k =
            // 3, i = 480 is 120 degrees on the dial and 360 in the chart of that harmonic. The
            // divisor below is 360/13.
            const double w = DiferenciaAngular180(k * i / 4.0);
            const double r = 0.6 * R * (1 + 0.6 * FormaOnda(w / 27.692307692307692));
            const TPunto p = PolarG(cx, cy, i / 4.0 + 180.0, r);
            if (i > 0) TrazarLineaConFlechas(1, previo.x, previo.y, p.x, p.y, estilo, patron, unidad, l);
            previo = p;
        }
    }
    Titulo(l, titulo, cx, cy + desplazamiento);
}

void DibujarDialPoligonos(Lienzo& l, const std::string& titulo, double b, int p, int desplazamiento, int cy, int R,
                          int cx, std::span<const int> tipos, std::span<const double> fases) {
    if (!(b > 0) || !std::isfinite(b)) b = 1;
    p = std::clamp(p, 1, 360);
    EstadoDiales.Fino = EstadoDiales.Medio = DecimasMmAPixeles(1);
    EstadoDiales.Grueso = DecimasMmAPixeles(2);
    l.Pen.Color = ColorDial();
    const double h = R / 81.0;
    DibujarDialSimple(l, cx, cy, Divisiones(360.0 / b), false, true, 2.2 * h, 1.6 * h, h, R, 0, b < 2 ? 10 : 5);
    const std::size_t n = std::min(tipos.size(), fases.size());
    l.Pen.Ancho = DecimasMmAPixeles(3);
    l.Pen.Color = ColorDial();
    const double m = 0.705 * R;
    // Type 2 goes first so that type 1 lies over it. Entries of another type get a numbered disc
    // but no polygon.
    for (int tipo : {2, 1}) {
        const int s = tipo;
        for (std::size_t e = 0; e < n; ++e) {
            if (tipos[e] != tipo) continue;
            std::vector<TPunto> pts;
            // The type is also the vertex step: with p = 5, type 1 visits 0, 72, 144 and so on, a
            // plain pentagon, and type 2 visits 0, 144, 288, 72, 216, a star. Going up to j = p
            // closes the figure after 1 or 2 whole turns.
            for (int j = 0; j <= p; ++j)
                pts.push_back(PolarG(cx, cy, 360.0 * (static_cast<double>(j) * s / p + fases[e] / 360.0) + 180.0, m));
            l.Polyline(pts);
        }
    }
    FijarArial(l, 12);
    // The disc radius comes from the width of a digit, so the font must be set before this.
    const int r = Px(1.2 * l.TextWidth("8"));
    for (std::size_t e = 0; e < n; ++e) {
        const TPunto c = PolarG(cx, cy, fases[e] + 180.0, 0.8 * R);
        DibujarElipseLlena(l, c.x, c.y, r, r, 0xFFFFFF, EstadoDiales.Color, DecimasMmAPixeles(1));
        l.Font.Color = ColorDial();
        l.Fondo = ModoFondo::Transparente;
        TextoCentrado(l, c.x, c.y, std::to_string(e + 1));
    }
    l.Fondo = ModoFondo::Opaco;
    Titulo(l, titulo, cx, cy + desplazamiento);
}

// The result lies in (-180, 180]: 10 and 350 give 20, 350 and 10 give -20.
double DiferenciaConSigno(double a, double b) {
    double d = NormalizarGrados(a - b);
    if (d > 180.0) d -= 360.0;
    return d;
}

// Counts the entries before i that stand within 5 degrees of it in the harmonic-h chart. Looking
// only backwards gives the members of a tight cluster the ranks 0, 1, 2, which the zodiac figure
// uses to stack their symbols outwards. At h = 4, longitudes 10 and 101 become 40 and 404, 4
// degrees apart, and count.
int ContarConjunciones(std::span<const double> longitudes, double h, int i) {
    if (i < 0 || i >= static_cast<int>(longitudes.size())) return 0;
    int n = 0;
    for (int j = 0; j < i; ++j) {
        const double d = DiferenciaConSigno(h * longitudes[i], h * longitudes[j]);
        if (d > -5.0 && d < 5.0) ++n;
    }
    return n;
}

void DibujarLobuloSigno(Lienzo& l, double tamanoGlifo, int anchoPluma, int s, double desplazamientoGlifo,
                        double fin, double inicio, double R, int cy, int cx) {
    const double r0 = 0.95 * R;
    const double arco = NormalizarGrados(fin - inicio);
    std::vector<TPunto> pts;
    for (int i = 0; i <= 72; ++i) {
        // 2.5 * i runs from 0 to 180 degrees, so the squared cosine goes 1, 0, 1 and the outline
        // dips from r0 at the sides to 0.25 r0 in the middle. The first and last points are moved
        // out to R to meet the ring.
        const double c = std::cos(2.5 * i * Rad);
        const double r = (i == 0 || i == 72) ? R : (0.75 * c * c + 0.25) * r0;
        pts.push_back(PolarG(cx, cy, inicio + arco * i / 72.0 + 180.0, r));
    }
    l.Pen.Ancho = std::max(1, anchoPluma);
    l.Pen.Color = ColorDial();
    l.Polyline(pts);
    if (s < 1 || s > 12) return;
    // Only the face and the background mode are put back at the end; the size, colour and pen keep
    // the values set here.
    const std::string cara = l.Font.Nombre;
    const ModoFondo fondo = l.Fondo;
    l.Font.Nombre = "Wingdings";
    l.Font.FijarSize(std::max<int>(1, static_cast<int>(EscalarAPixeles(tamanoGlifo))));
    l.Font.Color = ColorDial();
    l.Fondo = ModoFondo::Transparente;
    // Wingdings holds the zodiac signs in order from 0x5E, so s = 1 is Aries and s = 12, at 0x69,
    // is Pisces.
    const std::string t(1, static_cast<char>(0x5E + s - 1));
    const double H = l.TextHeight(t);
    const TPunto c =
        PolarG(cx, cy, inicio + arco / 2 + 180.0, 0.25 * r0 + 0.75 * H + 1.125 * H * desplazamientoGlifo);
    TextoCentrado(l, c.x, c.y, t);
    l.Font.Nombre = cara;
    l.Fondo = fondo;
}

// Shows longitudes multiplied by f. For an f that divides 360 the inner scale has one division per
// degree of longitude, numbered by fives; the outer one counts the 360 degrees of the harmonic
// chart. The signs wind f times around the same ring.
void DibujarZodiacoArmonico(Lienzo& l, const std::string& titulo, const std::string& letras, int desplazamiento,
                            int cy, double c, int cx, std::span<const double> longitudes, int f) {
    if (f < 1) return;
    EstadoDiales.Fino = EstadoDiales.Grueso = DecimasMmAPixeles(2);
    EstadoDiales.Medio = DecimasMmAPixeles(4);
    const double h = 5 * c / 81;
    const double R1 = 0.72 * c, R2 = 0.92 * c;
    const double chica = EstadoDiales.LetraPequena;
    DibujarDial(l, cx, cy, f == 5 ? 72 : Divisiones(360.0 / f), true, false, true, 0.62 * chica, 1.25 * h, 1.25 * h,
                h, Round(R1), 0, 5);
    for (double r : {R1 + h, R1 + 1.25 * h, R2}) Circulo(l, cx, cy, Round(r), 0, EstadoDiales.Grueso);
    DibujarDial(l, cx, cy, 360, true, false, true, (f == 3 ? 0.62 : 0.4) * chica, h, 0.75 * h, h / 2, Round(R2), 0,
                10);
    for (double r : {R2 + h / 2, R2 + 0.75 * h}) Circulo(l, cx, cy, Round(r), 0, EstadoDiales.Grueso);

    l.Pen.Ancho = DecimasMmAPixeles(3);
    const double gs = f == 3 ? 16 : 10;
    // Position 12 comes round to the start again and redraws the first outline; its number, 13, is
    // outside the signs, so it adds no second glyph.
    for (int i = 0; i <= 12; ++i) {
        // At f = 4 three signs fill a turn and at f = 3 four do, so the whole-number divisions
        // give the turn. Each turn's glyphs move further out, since its lobes lie over those of
        // the turn before: at f = 4, i = 5 gets 1 + 0.333.
        const double desp = f == 5 ? 0.0 : f == 4 ? (i / 3) + 0.333 : f == 3 ? 1.14 * (i / 4) + 0.333 : 0.0;
        DibujarLobuloSigno(l, gs, DecimasMmAPixeles(1.5), i + 1, desp, (i + 1) * 30.0 * f, i * 30.0 * f, R1, cy, cx);
    }

    // A letters text shorter than the longitudes draws the planets it names.
    const int n = static_cast<int>(std::min(letras.size(), longitudes.size()));
    const int rPunto = DecimasMmAPixeles(0.7 * gs);
    for (int j = 0; j < n; ++j) {
        const double a = f * longitudes[j] + 180.0;
        l.Pen.Ancho = 1;
        for (double r : {R1, R2}) {
            const TPunto p = PolarG(cx, cy, a, r);
            DibujarElipseLlena(l, p.x, p.y, rPunto, rPunto, EstadoDiales.Color, EstadoDiales.Color, 1);
        }
        l.Pen.Color = ColorDial();
        l.Pen.Ancho = DecimasMmAPixeles(2.5);
        Linea(l, PolarG(cx, cy, a, R2 + h / 4), PolarG(cx, cy, a, R2 + 0.75 * h + DecimasMmAPixeles(8)));
        const int k = ContarConjunciones(longitudes, f, j);
        l.Font.Nombre = FuenteSimbolosActual();
        l.Font.FijarSize(std::max<int>(1, static_cast<int>(EscalarAPixeles(f == 3 ? 32 : 24))));
        l.Font.Color = ColorDial();
        l.Fondo = ModoFondo::Transparente;
        // Each earlier planet in the same spot moves the symbol out by 0.1495 c, so the first
        // stands at 1.15 c and the second at 1.2995 c.
        const TPunto p = PolarG(cx, cy, a, c * (1.15 + 0.1495 * k));
        TextoCentrado(l, p.x, p.y, GlifoDeLetraActual(letras[j]));
    }
    l.Fondo = ModoFondo::Opaco;
    FijarArial(l, 18);
    l.Font.Color = ColorDial();
    if (!titulo.empty()) TextoCentradoX(l, cx, cy + Px(1.175 * desplazamiento), titulo);
}

// Draws an arrow from tail to tip, with a second head at the tail when the first label is given. h
// places the labels along it in percent from the midpoint, so 0 is the middle, 50 the tip and -16
// is 34% of the way from the tail; its sign also chooses the side.
void DibujarVectorRotulado(Lienzo& l, const std::string& rotulo1, const std::string& rotulo2, double a, double w,
                           double e, int puntaY, int puntaX, int colaY, int colaX, int h) {
    const double L = std::hypot(puntaX - colaX, puntaY - colaY);
    // The shaft stops short of the tip by half of a * e, taken as a fraction of its length, so
    // that its thick end does not cover the point: a = 100, e = 0.12 and L = 60 give 0.1. A zero
    // length cannot divide and takes a fixed 0.01.
    const double o = L == 0 ? 0.01 : a * e / (2 * L);
    auto En = [&](double fr, bool desdeCola) {
        return desdeCola ? TPunto{Px(colaX + fr * (puntaX - colaX)), Px(colaY + fr * (puntaY - colaY))}
                         : TPunto{Px(puntaX + fr * (colaX - puntaX)), Px(puntaY + fr * (colaY - puntaY))};
    };
    const TPunto inicio = rotulo1.empty() ? TPunto{colaX, colaY} : En(o, true);
    const TPunto fin = En(o, false);
    Linea(l, inicio, fin);
    const int ancho = l.Pen.Ancho;
    l.Pen.Ancho = 1;
    DibujarPuntaFlecha(colaX, colaY, puntaX, puntaY, a, w, e - w, e, l);
    if (!rotulo1.empty()) DibujarPuntaFlecha(puntaX, puntaY, colaX, colaY, a, w, e - w, e, l);
    l.Pen.Ancho = ancho;

    const int qx = Px(((50.0 - h) * colaX + (50.0 + h) * puntaX) / 100.0);
    const int qy = Px(((50.0 - h) * colaY + (50.0 + h) * puntaY) / 100.0);
    const int s = h >= 0 ? 1 : -1;
    if (!rotulo1.empty()) TextoCentradoX(l, qx, qy - Px(1.2 * s * l.TextHeight(rotulo1)), rotulo1);
    if (!rotulo2.empty()) {
        const int arriba = qy - Px(0.5 * s * l.TextHeight(rotulo2));
        // A leading minus is a placement mark, not text: the label goes to the left of the arrow
        // without it.
        if (rotulo2[0] == '-') {
            const std::string t = rotulo2.substr(1);
            l.TextOut(qx - l.TextWidth(" ") - l.TextWidth(t), arriba, t);
        } else {
            l.TextOut(qx + l.TextWidth(" "), arriba, rotulo2);
        }
        if (rotulo2.find("esultan") != std::string::npos) Linea(l, TPunto{colaX, colaY}, fin);
    }
}

// Draws each vector from the centre and, when a resultant is asked for, also chained tip to tail,
// so the arrow from the centre to the end of the chain is their sum. The sum is not divided by the
// number of vectors.
void DibujarSumaVectores(Lienzo& l, const std::string& titulo, std::span<const double> multiplos,
                         int alto, int ancho, int oy, int ox, bool resultante, std::span<const char> letras,
                         std::span<const double> largos, std::span<const double> angulos) {
    const int sx = Px(0.7 * ancho), sy = Px(0.7 * alto);
    const double t = 0.0215 * ancho;
    l.Pen.Ancho = 1;
    l.Pen.Color = 0xFFFFFF;
    l.Brush.Color = 0xFFFFFF;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Pen.Ancho = DecimasMmAPixeles(2.5);
    l.Pen.Color = ColorDial();
    FijarArial(l, EstadoDiales.LetraGrande);
    EstadoDiales.Fino = EstadoDiales.Grueso = DecimasMmAPixeles(2);
    DibujarDial(l, ox, oy, 360, true, false, false, 0.62 * EstadoDiales.LetraPequena, 2.3 * t, 1.65 * t, t, sx, 0,
                10);
    EstadoDiales.Fino = EstadoDiales.Grueso = DecimasMmAPixeles(1);
    // The scale's ring: the rim, its ticks and its degree numbers. A chained
    // vector that crosses it carries its medallion off the ring, at the
    // nearest place along the link that is clear of it.
    const double medallon = 0.07 * sx;
    const double anilloDentro = sx - medallon, anilloFuera = sx + 2.3 * t + 1.2 * l.TextWidth("360") + medallon;
    auto dondeMedallon = [&](int x1, int y1, int dx, int dy) {
        // The middle is tried first, then places ever further from it; a link that finds none
        // clear of the band keeps 0.5.
        for (double f : {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8}) {
            const double d = std::hypot(x1 + f * dx - ox, y1 + f * dy - oy);
            if (d < anilloDentro || d > anilloFuera) return f;
        }
        return 0.5;
    };

    const std::size_t n = std::min({multiplos.size(), letras.size(), largos.size(), angulos.size()});
    int sX = ox, sY = oy;
    for (std::size_t j = 0; j < n; ++j) {
        l.Pen.Ancho = DecimasMmAPixeles(3);
        const double a = (NormalizarGrados(multiplos[j] * angulos[j]) + 180.0) * Rad;
        // Pixel rows grow downwards, hence the minus. With the 180 added, a product of 0 points
        // left and one of 90 points down.
        const int dx = Px(sx * largos[j] * std::cos(a)), dy = -Px(sy * largos[j] * std::sin(a));
        DibujarMedallaLetra(letras[j], 'n', EstadoDiales.Color, ox, oy, ox + dx, oy + dy, 1.5 * sx, l);
        // Must come before the running sum moves: the chained copy starts where the previous
        // vector ended.
        if (resultante)
            DibujarMedallaLetra(letras[j], 'n', EstadoDiales.Color, sX, sY, sX + dx, sY + dy, 1.5 * sx, l,
                                dondeMedallon(sX, sY, dx, dy));
        sX += dx;
        sY += dy;
    }
    if (resultante) {
        FijarArial(l, EstadoDiales.LetraGrande);
        l.Font.Color = ColorDial();
        l.Pen.Color = ColorDial();
        l.Pen.Ancho = DecimasMmAPixeles(6);
        l.Fondo = ModoFondo::Transparente;
        DibujarVectorRotulado(l, "", "   Resultante", sx, 0.02, 0.12, sY, sX, oy, ox, -16);
    }
    FijarArial(l, 18);
    l.Font.Color = ColorDial();
    if (!titulo.empty()) TextoCentradoX(l, ox, oy + alto - Px(0.05 * l.TextHeight(titulo)), titulo);
}

// Plots amplitude * cos(multiple * x - phase) over 0..360 degrees; g is the value at full height B
// and f the number of scale marks per unit. Both divide, so values not above 0 draw nothing.
void DibujarDiagramaFases(Lienzo& l, const std::string& titulo, std::span<const double> multiplos, int B, int W,
                          int ejeY, int izquierda, double f, double g, std::span<const std::string> rotulos,
                          std::span<const double> amplitudesFase, std::span<const double> amplitudes,
                          std::span<const double> fases) {
    if (!(g > 0) || !(f > 0) || W <= 0 || B <= 0) return;
    const TColor color = ColorDial();
    l.Pen.Color = 0xFFFFFF;
    l.Brush.Color = 0xFFFFFF;
    l.Pen.Ancho = DecimasMmAPixeles(2.5);
    l.Pen.Color = color;
    LetraParaAltura(l, W / 48.0);
    l.Font.Color = color;
    const int yb = ejeY + B;
    for (int d = 0; d <= 360; ++d) {
        const int x = izquierda + Px(W * d / 360.0);
        double largo = B / 40.0;
        if (d % 30 == 0) largo *= 4.5;
        else if (d % 10 == 0) largo *= 2.75;
        else if (d % 5 == 0) largo *= 1.875;
        Linea(l, x, yb, x, yb + Px(largo));
        if (d % 30 == 0) TextoCentradoX(l, x, yb + Px(6.0 * B / 40), std::to_string(d) + "º"_cp);
    }
    Linea(l, izquierda, ejeY, izquierda + W, ejeY);
    Linea(l, izquierda, ejeY - B, izquierda, ejeY + B);
    // f = 4 and g = 1 give v = 4 and marks from -1.00 to 1.00 by 0.25; the cap holds the scale to
    // 401 marks.
    const long long v = std::min<long long>(Round(f * g), 200);
    for (long long w = -v; w <= v; ++w) {
        const double valor = w / f;
        const int y = ejeY - Px(B * valor / g);
        Linea(l, izquierda, y, izquierda - Px(W / 81.0), y);
        const std::string t = Formato("%5.2f", valor) + " ";
        l.TextOut(izquierda - Px(2.0 * W / 81) - l.TextWidth(t), y - l.TextHeight(t) / 2, t);
    }
    // The scale's name above its numbers: the waves' value in units of the
    // full scale (a wave of amplitude 1 reaches 1.00).
    {
        const std::string nombre = "valor";
        const int xDerecha = izquierda - Px(2.0 * W / 81);
        l.TextOut(xDerecha - l.TextWidth(nombre), ejeY - B - Px(1.6 * l.TextHeight(nombre)), nombre);
    }
    const int altoNumeros = l.TextHeight("0");
    // The arrows' names at the large letter, never smaller than the numbers.
    FijarArial(l, EstadoDiales.LetraGrande);
    if (l.TextHeight("A") < altoNumeros) LetraParaAltura(l, W / 48.0);
    l.Font.Color = color;
    const std::size_t n =
        std::min({multiplos.size(), rotulos.size(), amplitudesFase.size(), amplitudes.size(), fases.size()});
    const int d12 = DecimasMmAPixeles(12);
    for (std::size_t j = 0; j < n; ++j) {
        const double p = rotulos[j].size() > 2 ? 1.65 : 1.0;
        l.Pen.Ancho = DecimasMmAPixeles(3 * p);
        // The first wave in the dial's colour, each further one in a colour of
        // its own, so that the key below tells them apart.
        l.Pen.Color = ColorDeOndaFases(j);
        l.Font.Color = l.Pen.Color;
        // A crest lies where multiple * x equals the phase, so a phase of 90 at multiple 3 puts it
        // at 30 degrees. A multiple of 0 has no such place and takes 1 to avoid the division.
        const double k = multiplos[j] == 0 ? 1 : multiplos[j];
        const int xj = izquierda + Px(W * (fases[j] / k) / 360.0);
        if (std::abs(amplitudesFase[j]) > 0.001) {
            const int y = ejeY - Px(B * amplitudesFase[j] * amplitudes[j] / g) - d12;
            DibujarVectorRotulado(l, "Fase", "", W, 0.007, 0.04, y, xj, y, izquierda + DecimasMmAPixeles(6), 0);
        }
        // A label that is only a minus suppresses the amplitude arrow, which otherwise runs from
        // the axis to the crest.
        if (rotulos[j] != "-")
            DibujarVectorRotulado(l, "", rotulos[j], W, 0.007, 0.04, ejeY - Px(B * amplitudes[j] / g) + d12, xj,
                                  ejeY - d12, xj, -1);
        l.Pen.Ancho = DecimasMmAPixeles(4.5 * p);
        std::vector<TPunto> pts;
        for (int d = 0; d <= 360; ++d)
            pts.push_back({izquierda + Px(W * d / 360.0),
                           ejeY - Px(B * (amplitudes[j] / g) * std::cos((multiplos[j] * d - fases[j]) * Rad))});
        l.Polyline(pts);
    }
    FijarArial(l, 18);
    if (l.TextHeight("F") < altoNumeros) LetraParaAltura(l, 1.3 * W / 48.0);
    l.Font.Color = color;
    // The key starts below the degree numbers, or below the title when there is one.
    int yClave = ejeY + B + Px(6.0 * B / 40) + 2 * altoNumeros;
    if (!titulo.empty()) {
        const int yTitulo = ejeY + B + Px(2.5 * l.TextHeight(titulo));
        TextoCentradoX(l, izquierda + W / 2, yTitulo, titulo);
        yClave = yTitulo + Px(1.5 * l.TextHeight(titulo));
    }
    // The key: each wave's colour, name and formula.
    LetraParaAltura(l, W / 48.0);
    const int alto = l.TextHeight("M");
    for (std::size_t j = 0; j < n; ++j) {
        const double k = multiplos[j];
        std::string nombre = rotulos[j];
        if (!nombre.empty() && nombre[0] == '-') nombre.erase(0, 1);
        // "A" names the amplitude arrow, not the wave.
        if (nombre.empty() || nombre == "A") nombre = "arm\xF3nico " + Recortar(Formato("%g", k));
        std::string formula = nombre + ": ";
        // A factor of 1 is left out: amplitude 0.5, multiple 3 and phase 90 read 0.5·cos(3·x -
        // 90.00º), while amplitude 1 starts straight at the cosine.
        if (std::abs(amplitudes[j] - 1) > 0.0005) formula += Recortar(Formato("%.3g", amplitudes[j])) + "\xB7";
        formula += "cos(" + (k == 1 ? std::string() : Recortar(Formato("%g", k)) + "\xB7") + "x - " +
                   Recortar(Formato("%.2f", fases[j])) + "\xBA)";
        const int y = yClave + static_cast<int>(j) * Px(1.3 * alto);
        const int x = izquierda + W / 8;
        l.Pen.Color = ColorDeOndaFases(j);
        l.Pen.Ancho = DecimasMmAPixeles(4.5);
        Linea(l, x, y + alto / 2, x + 3 * alto, y + alto / 2);
        l.Font.Color = l.Pen.Color;
        l.TextOut(x + 4 * alto, y, formula);
    }
    l.Font.Color = color;
    l.Pen.Color = color;
}

// Follows x to the fractional part of 3x from a random start, as a staircase between the diagonal
// and the graph of the map: 0.4 goes to 1.2 and so to 0.2. Small dots lie on the diagonal, large
// ones on the graph, and pasos + 1 steps are drawn.
void DibujarOrbitaTriplicacion(Lienzo& l, int pasos, int anchoPluma, int izquierda, int alto, int ancho, int abajo,
                               double pasoTono) {
    pasos = std::clamp(pasos, 0, 100000);
    double x = Random();
    double tono = 0;
    l.Pen.Ancho = std::max(1, anchoPluma);
    for (int paso = 0; paso <= pasos; ++paso) {
        const TColor c = ColorHsb(tono, 1, 1);
        l.Pen.Color = ColorDeDispositivo(c);
        l.Brush.Color = ColorDeFondo(c);
        l.Brush.Estilo = EstiloBrocha::Solida;
        tono = NormalizarGrados(tono + pasoTono);
        const int ax = izquierda + Px(ancho * x), ay = abajo - Px(alto * x);
        l.Ellipse(ax - 3, ay - 3, ax + 3, ay + 3);
        x = 3 * x - std::floor(3 * x);
        const int by = abajo - Px(alto * x);
        Linea(l, ax, ay, ax, by);
        l.Ellipse(ax - 5, by - 5, ax + 5, by + 5);
        // The horizontal stroke ends on the diagonal at the new x, which is where the next step
        // begins.
        l.MoveTo(ax, by);
        l.LineTo(izquierda + Px(ancho * x), by);
    }
}

void RotularCirculoDoce(Lienzo& l, const std::string& letra, int cx, int cy, double radioY, double radioX,
                        double tamanoLetra, double factorRadio) {
    FijarArial(l, tamanoLetra);
    for (int n = 1; n <= 12; ++n) {
        const std::string t = (std::to_string(n) + letra).substr(0, 6);
        // Number 1 lies at the left and the rest follow every 30 degrees anticlockwise, so 4 is at
        // the bottom. The letter "f" adds 15 degrees, which places the text in the middle of a
        // sector instead of on its start.
        const double a = (30.0 * (n - 1) + 180.0 + (letra == "f" ? 15.0 : 0.0)) * Rad;
        const int x = Px(cx + factorRadio * radioX * std::cos(a));
        const int y = Px(cy - factorRadio * radioY * std::sin(a));
        TextoCentradoX(l, x, y - l.TextHeight(t) / 2, t);
    }
}

// Plots a·sin²(x), b·sin(2x) and their sum on ruled paper whose range grows with the data; the sum
// is sampled once to find the top and again to draw it.
void DibujarOndasSeno(Lienzo& l, int muestras, double a, double b, int W, int H) {
    muestras = std::clamp(muestras, 1, 100000);
    const int m = Px(W / 30.0), w = W - 2 * m, y0 = H - Px(H / 30.0), p = Px(14.0 * H / 15);
    // The paper reaches above the highest value drawn (the sum's crest, drawn
    // 2 pixels high, passes 5.0 with a = 4.83), in whole tenths.
    double mayor = EstadoDiales.TopeOndas;
    for (int i = 0; i <= muestras; ++i) {
        const double th = 2 * Pi * i / muestras;
        mayor = std::max(mayor, a * std::sin(th) * std::sin(th) + b * std::sin(2 * th));
    }
    // Rounds up with a tenth to spare: a crest of 5.03 gives ceil(51.3) / 10 = 5.2. A crest that
    // is not finite falls back to the default top.
    const double tope = std::isfinite(mayor) ? std::ceil(mayor * 10 + 1) / 10 : EstadoDiales.TopeOndas;
    // Puts -1.5 on the baseline y0 and the top value at y0 - p; curves, ruling and key all go
    // through it, so they stay aligned.
    auto Y = [&](double v) { return y0 - Px(p * (v + 1.5) / (tope + 1.5)); };
    for (int d = 0; d <= 360; ++d) {
        const int x = m + Px(w * d / 360.0);
        l.Pen.Color = ColorDeDispositivo(d % 10 == 0 ? RGB(0, 0, 255) : RGB(0, 255, 255));
        l.Pen.Ancho = d % 30 == 0 ? 2 : 1;
        Linea(l, x, y0, x, Y(tope));
    }
    l.Pen.Ancho = 1;
    for (int i = 0;; ++i) {
        // Computed from the count rather than by adding 0.1 each time, so errors do not pile up;
        // the 1e-9 below keeps the top line when v ends a hair above it.
        const double v = -1.5 + 0.1 * i;
        if (v > tope + 1e-9) break;
        l.Pen.Color = ColorDeDispositivo(std::abs(v - std::round(v)) < 0.01 ? RGB(0, 0, 255) : RGB(255, 0, 255));
        Linea(l, m, Y(v), m + w, Y(v));
    }
    std::vector<TPunto> s2, s2t, suma;
    for (int i = 0; i <= muestras; ++i) {
        const double th = 2 * Pi * i / muestras;
        const int x = m + Px(static_cast<double>(w) * i / muestras);
        const double u = a * std::sin(th) * std::sin(th), v = b * std::sin(2 * th);
        s2.push_back({x, Y(u)});
        s2t.push_back({x, Y(v)});
        suma.push_back({x, Y(u + v) - 2});
    }
    const TColor verde = RGB(0, 160, 0), azul = RGB(0, 0, 255), rojo = RGB(255, 0, 0);
    l.Pen.Ancho = 1;
    l.Pen.Color = ColorDeDispositivo(verde);
    l.Polyline(s2);
    l.Pen.Color = ColorDeDispositivo(azul);
    l.Polyline(s2t);
    l.Pen.Ancho = 4;
    l.Pen.Color = ColorDeDispositivo(rojo);
    l.Polyline(suma);

    // The values of the whole lines in the left margin, the angle under the
    // paper every 30 degrees, at a letter the margins hold.
    const ModoFondo fondo = l.Fondo;
    l.Fondo = ModoFondo::Transparente;
    LetraParaAltura(l, std::clamp(std::min(m * 0.45, (H - y0) * 0.6), 1.0, H / 40.0));
    l.Font.Color = ColorDeDispositivo(0);
    for (int v = -1; v <= static_cast<int>(std::floor(tope)); ++v) {
        const std::string t = std::to_string(v);
        l.TextOut(m - 3 - l.TextWidth(t), Y(v) - l.TextHeight(t) / 2, t);
    }
    for (int d = 0; d <= 360; d += 30) TextoCentradoX(l, m + Px(w * d / 360.0), y0 + 2, std::to_string(d) + "\xBA");
    // The key, on white, in the strip under -1 where no curve runs.
    LetraParaAltura(l, std::clamp((Y(-1.5) - Y(-1.05)) * 0.55, 1.0, H / 40.0));
    const int alto = l.TextHeight("M");
    const std::string textos[] = {"a\xB7sen\xB2(x), a = " + Recortar(Formato("%.2f", a)),
                                  (b == 1 ? std::string() : Recortar(Formato("%.2f", b)) + "\xB7") + "sen(2x)",
                                  "su suma (trazo grueso)"};
    const TColor colores[] = {verde, azul, rojo};
    int x = m + alto;
    const int y = (Y(-1.5) + Y(-1.05)) / 2 - alto / 2;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(0xFFFFFF);
    l.Pen.Color = ColorDeDispositivo(0xFFFFFF);
    l.Pen.Ancho = 1;
    int ancho = 0;
    // The total width is needed first because the white box has to be painted before the entries
    // that stand on it; the box stops at the right edge of the paper.
    for (int k = 0; k < 3; ++k) ancho += 3 * alto + l.TextWidth(textos[k]) + 2 * alto;
    l.Rectangle(x - alto / 2, y - alto / 4, std::min(m + w - 2, x + ancho), y + alto + alto / 4);
    for (int k = 0; k < 3; ++k) {
        l.Pen.Color = ColorDeDispositivo(colores[k]);
        l.Pen.Ancho = k == 2 ? 4 : 2;
        Linea(l, x, y + alto / 2, x + 2 * alto, y + alto / 2);
        l.Font.Color = ColorDeDispositivo(colores[k]);
        l.TextOut(x + 3 * alto - alto / 2, y, textos[k]);
        x += 3 * alto + l.TextWidth(textos[k]) + 2 * alto - alto / 2;
    }
    l.Pen.Ancho = 1;
    l.Fondo = fondo;
}

// Places two characters of the Astrology font side by side, a quarter of the way down; the letter
// size follows the width W and is at least 1.
void DibujarGlifosCometa(Lienzo& l, int W, int H) {
    l.Font.Nombre = "Astrology";
    l.Font.FijarSize(std::max(1, Px(W / 4.0)));
    l.Font.Color = ColorDial();
    l.TextOut(W / 5, H / 4, "/");
    l.TextOut(3 * W / 5, H / 4, "0");
}
