#include "chartdrawing/figurasalumnos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/letrapagina.h"
#include "foundations/recorte.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"

namespace {

int Redondo(double x) { return static_cast<int>(Round(x)); }

// Pixels per millimetre of the device (at least a tenth of a pixel).
double PixelesPorMm(const TDispositivo& d) { return std::max(0.1, d.PuntosPulgadaX / 25.4); }

void Linea(Lienzo& l, int x1, int y1, int x2, int y2) {
    l.MoveTo(x1, y1);
    l.LineTo(x2, y2);
}

// The part of the segment inside the box, if any.
void TramoEnCaja(Lienzo& l, int x1, int y1, int x2, int y2, int izquierda, int arriba, int ancho, int alto) {
    double a = x1, b = y1, c = x2, e = y2;
    if (!RecortarSegmento(a, b, c, e, izquierda, arriba, izquierda + ancho, arriba + alto)) return;
    Linea(l, Redondo(a), Redondo(b), Redondo(c), Redondo(e));
}

// A text on white, so that the paper's lines do not cross it; only when it fits the box whole.
void TextoEnCaja(Lienzo& l, int x, int y, const std::string& t, int izquierda, int arriba, int ancho, int alto) {
    if (x < izquierda || y < arriba || x + l.TextWidth(t) > izquierda + ancho ||
        y + l.TextHeight(t) > arriba + alto)
        return;
    l.TextOut(x, y, t);
}

// The paper's millimetre in pixels and where the figure stands on it: a
// box larger than the figure in true millimetres gets larger millimetres,
// the figure (150 x 110 mm and its title) filling the box's width or
// height, and centred on the paper by whole centimetres; in a smaller box
// the paper keeps its true millimetres and the figure is cut at the edges.
struct TPapel {
    double p = 1;             // pixels per millimetre of the paper
    double mmX = 0, mmY = 0;  // the figure's corner on the paper, millimetres from the box's corner
};

// Pixels of the title under the curves: its three lines, the line above them and a gap.
int AltoTitulo() { return 5 * std::max(static_cast<int>(std::lround(11 * FactorLetraLegible())), DecimasMmAPixeles(30)); }

TPapel PapelEnCaja(int ancho, int alto, const TDispositivo& d) {
    TPapel papel;
    const double verdadero = PixelesPorMm(d);
    const double cabe = std::min(ancho / 152.0, (alto - AltoTitulo()) / 112.0);
    papel.p = std::max(verdadero, cabe);
    papel.mmX = std::max(0.0, 10 * std::floor((ancho / papel.p - 152) / 20));
    papel.mmY = std::max(0.0, 10 * std::floor(((alto - AltoTitulo()) / papel.p - 112) / 20));
    return papel;
}

// The axes x and u through the curve's origin (50 mm from the figure's left
// edge, 60 mm from its top) with their values every half unit (one unit is
// 100 mm of the paper), and a title with the curves' formulas.
void RotularPapelMilimetrado(int izquierda, int arriba, int ancho, int alto, TDispositivo& d, const TPapel& papel) {
    Lienzo& l = *d.Lienzo;
    const double p = papel.p;
    const int x0 = izquierda + Redondo((papel.mmX + 50) * p), y0 = arriba + Redondo((papel.mmY + 60) * p);
    const TColor tinta = ColorDeDispositivo(RGB(0, 0, 0));

    // The axes, thin and dark over the paper, inside the box.
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = tinta;
    if (y0 >= arriba && y0 <= arriba + alto) Linea(l, izquierda, y0, izquierda + ancho, y0);
    if (x0 >= izquierda && x0 <= izquierda + ancho) Linea(l, x0, arriba, x0, arriba + alto);

    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Cursiva = false;
    l.Font.Escapamiento = 0;
    l.Font.Color = tinta;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    l.Fondo = ModoFondo::Opaco;

    // Title lines at 3 mm, smaller (never under 9 pixels on a page of 1000,
    // as much more on a larger page) while the widest does not fit the box.
    const std::vector<std::string> titulo = {
        "Ejercicio: las curvas u = P(x) y u = -P(x), en rojo",
        "P1(x) = 0.25x^5 - 0.75x^4 - 0.25x^3 - 0.25x^2 + 0.375x + 0.375, x de -0.3 a 0.7",
        "P2(x) = (1.3x - 0.7)^4 + 0.28925, x de 0.7 a 1",
    };
    const double escala = FactorLetraLegible();
    const int minima = static_cast<int>(std::ceil(9 * escala));
    int h = std::max(static_cast<int>(std::lround(11 * escala)), DecimasMmAPixeles(30));
    const auto masAncha = [&] {
        int w = 0;
        for (const std::string& t : titulo) w = std::max(w, l.TextWidth(t));
        return w;
    };
    for (l.Font.FijarHeight(-h); h > minima && masAncha() > ancho - 4; l.Font.FijarHeight(-h)) --h;
    const int renglon = l.TextHeight("M");
    const int hueco = std::max(2, renglon / 4);

    // Values every half unit, under the x axis and left of the u axis.
    for (int k = 0; k <= 2; ++k) {
        const std::string v = k == 0 ? "0" : k == 1 ? "0.5" : "1";
        const int x = x0 + Redondo(k * 50 * p);
        TextoEnCaja(l, k == 0 ? x + hueco : x - l.TextWidth(v) / 2, y0 + hueco, v, izquierda, arriba, ancho, alto);
    }
    for (const int k : {-1, 1}) {
        const std::string v = k > 0 ? "0.5" : "-0.5";
        const int yv = y0 - Redondo(k * 50 * p) - renglon / 2;
        TextoEnCaja(l, x0 - hueco - l.TextWidth(v), yv, v, izquierda, arriba, ancho, alto);
    }
    // The axes' names: at the x axis' right end, and at the top right of the u axis.
    const std::string nombreX = "x (1 = 100 mm)", nombreU = "u (1 = 100 mm)";
    TextoEnCaja(l, izquierda + ancho - 2 - l.TextWidth(nombreX), y0 - hueco - renglon, nombreX, izquierda, arriba,
                ancho, alto);
    TextoEnCaja(l, x0 + hueco, arriba + 2, nombreU, izquierda, arriba, ancho, alto);

    // The title under the curves (they come within 10 mm of the top), or at the top of a box too short for it.
    int y = y0 + Redondo(50 * p) + renglon + hueco;
    if (y + static_cast<int>(titulo.size()) * renglon > arriba + alto) y = arriba + 2;
    // Under the figure's left edge, as far as the widest line lets it.
    const int x = izquierda + 2 + std::min(Redondo(papel.mmX * p), std::max(0, ancho - 4 - masAncha()));
    for (const std::string& t : titulo) {
        TextoEnCaja(l, x, y, t, izquierda, arriba, ancho, alto);
        y += renglon;
    }
}

}  // namespace

double PolinomioEjercicio1(double x) {
    return 0.25 * std::pow(x, 5) - 0.75 * std::pow(x, 4) - 0.25 * std::pow(x, 3) - 0.25 * x * x + 0.375 * x + 0.375;
}

double PolinomioEjercicio2(double x) { return std::pow(1.3 * x - 0.7, 4) + 0.28925; }

void DibujarPapelMilimetrado(int izquierda, int arriba, int ancho, int alto, TDispositivo& d) {
    Lienzo& l = *d.Lienzo;
    const TPapel papel = PapelEnCaja(ancho, alto, d);
    const double p = papel.p;
    l.Pen.Ancho = DecimasMmAPixeles(1.5);
    l.Pen.Estilo = EstiloPluma::Solida;
    const auto color = [](int i) {
        if (i % 10 == 0) return ColorHsb(210, 1, 1);
        if (i % 5 == 0) return ColorHsb(195, 0.7, 1);
        return ColorHsb(180, 0.5, 1);
    };
    for (int i = 0;; ++i) {
        const int x = izquierda + Redondo(i * p);
        l.Pen.Color = ColorDeDispositivo(color(i));
        Linea(l, x, arriba, x, arriba + alto);
        if (x >= izquierda + ancho) break;
    }
    for (int i = 0;; ++i) {
        const int y = arriba + Redondo(i * p);
        l.Pen.Color = ColorDeDispositivo(color(i));
        Linea(l, izquierda, y, izquierda + ancho, y);
        if (y >= arriba + alto) break;
    }

    // The exercise curve: four branches of 31 points, drawn and listed. The
    // paper keeps its true millimetres, so in a small box the curve is cut
    // at the box's edges (the listing keeps every point).
    l.Pen.Ancho = DecimasMmAPixeles(4);
    l.Pen.Color = ColorDeDispositivo(RGB(255, 0, 0));
    EscritorTexto lista(RutaDe1252("zil.zil"));
    struct Rama {
        double e, dd, signo;
        bool segunda;
    };
    for (const Rama& r : {Rama{-0.3, 0.7, 1, false}, Rama{0.7, 1, 1, true}, Rama{-0.3, 0.7, -1, false},
                          Rama{0.7, 1, -1, true}}) {
        int Xa = 0, Ya = 0;
        for (int i = 0; i <= 30; ++i) {
            const double x = r.e + (r.dd - r.e) * i / 30.0;
            const double u = r.signo * (r.segunda ? PolinomioEjercicio2(x) : PolinomioEjercicio1(x));
            const int X = izquierda + Redondo((papel.mmX + (x + 0.5) * 100) * p);
            const int Y = arriba + Redondo((papel.mmY + 120) * p) - Redondo((u + 0.6) * 100 * p);
            if (i > 0) TramoEnCaja(l, Xa, Ya, X, Y, izquierda, arriba, ancho, alto);
            Xa = X;
            Ya = Y;
            lista.EscribirLinea(CampoReal(x, 9, 4) + CampoReal(u, 9, 4) + CampoEntero(X, 9) + CampoEntero(Y, 9));
        }
    }
    if (!lista.Cerrar()) throw std::runtime_error("Error de escritura en el archivo zil.zil");
    RotularPapelMilimetrado(izquierda, arriba, ancho, alto, d, papel);
}

void DibujarRejillaToroide(int izquierda, int arriba, int ancho, int alto, TDispositivo& d) {
    Lienzo& l = *d.Lienzo;
    const double cm = 10 * PixelesPorMm(d);
    const int derecha = izquierda + ancho, abajo = arriba + alto;
    l.Pen.Ancho = DecimasMmAPixeles(1.5);
    l.Pen.Estilo = EstiloPluma::Solida;
    const auto color = [](int i) {
        if (i % 10 == 0) return ColorHsb(5, 1, 1);
        if (i % 5 == 0) return ColorHsb(350, 0.7, 1);
        return ColorHsb(330, 0.5, 1);
    };
    for (int i = 0; izquierda + i * cm <= derecha; ++i) {
        const int x = izquierda + Redondo(i * cm);
        l.Pen.Color = ColorDeDispositivo(color(i));
        Linea(l, x, arriba, x, abajo);
    }
    for (int i = 0; abajo - i * cm >= arriba; ++i) {
        const int y = abajo - Redondo(i * cm);
        l.Pen.Color = ColorDeDispositivo(color(i));
        Linea(l, izquierda, y, derecha, y);
    }

    // Lines every 2 pi centimetres.
    const int pluma = DecimasMmAPixeles(2.5);
    l.Pen.Color = ColorDeDispositivo(ColorHsb(5, 0.8, 1));
    const std::string estilo = "Ab:" + std::to_string(pluma);
    const double dosPi = 2 * std::numbers::pi * cm;
    for (int i = 0; izquierda + i * dosPi <= derecha; ++i) {
        const int x = izquierda + Redondo(i * dosPi);
        TEstadoPatron estado;
        TrazarLineaConFlechas(cm, x, abajo, x, arriba, estilo, estado, DecimasMmAPixeles(5), l);
    }
    for (int i = 0; abajo - i * dosPi >= arriba; ++i) {
        const int y = abajo - Redondo(i * dosPi);
        TEstadoPatron estado;
        TrazarLineaConFlechas(cm, izquierda, y, derecha, y, estilo, estado, DecimasMmAPixeles(5), l);
    }

    if (!BuscarParametro("toroide")) return;
    l.Pen.Ancho = DecimasMmAPixeles(4);
    l.Pen.Color = ColorDeDispositivo(RGB(0, 100, 0));
    const int pasos[7] = {290, 390, 390, 390, 490, 590, 690};
    for (int k = 0; k < 7; ++k) {
        const double b = 2 * std::numbers::pi * k;
        std::vector<TPunto> curva;
        for (int i = 0; i <= pasos[k]; ++i) {
            const double x = 10.1 * i / pasos[k];
            const double y = x * x - b;
            if (y < 0) continue;  // not yet above the bottom edge
            const TPunto P{izquierda + Redondo(x * cm), abajo - Redondo(y * cm)};
            if (P.y < arriba) break;  // it has left the box at the top
            curva.push_back(P);
        }
        if (curva.size() >= 2) l.Polyline(curva);
    }
}

void DibujarFiguraAlumnos(int izquierda, int arriba, int ancho, int alto, TDispositivo& d) {
    if (!d.Lienzo || ancho <= 0 || alto <= 0) return;
    if (BuscarParametro("alumnos")) DibujarRejillaToroide(izquierda, arriba, ancho, alto, d);
    else DibujarPapelMilimetrado(izquierda, arriba, ancho, alto, d);
}
