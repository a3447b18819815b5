/*
 * Draws the statistics of one row on a device canvas: three circular curves above, a class
 * histogram and a table of harmonics below, or a time-series page when the letter is 't'. The page
 * entry point checks its ranges, makes the device current and clears the page, then takes the
 * level and limits of the plot from one pass over the data and hands them to the drawing helpers.
 * The curves are smoothed in place on a copy, because the harmonics need the raw distribution.
 * Counts stay raw in the tables and are divided by Replicaciones, taken as at least 1, when scales
 * and labels are made. Pen, brush and font are shared state of the canvas: some helpers put them
 * back, while the class and angle axes leave their own pen set, so callers set it again.
 */
#include "astronomy/graficosestadistica.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "astronomy/marcopaginaestadistica.h"
#include "astronomy/serietemporal.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "foundations/recorte.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

using namespace marcopagina;

// ---- One-row page pieces -------------------------------------------------------------

struct TEstadisticasFila {
    // nivel is the typical height of a class and referencia the same value, or 1 when the level is
    // not positive, so that alto - bajo can serve as a divisor.
    double maxBin = 1, sumaClases = 1, media360 = 0, nivel = 0, referencia = 1;
    // The values at the bottom and top of the curves' plot: level - ref and
    // level + ref, the top raised to the largest bin so that the raw curve
    // stays inside (class 0 left out when the level leaves it out).
    double bajo = -1, alto = 1;
    bool sinClase0 = false;
};

// Finds the vertical limits of the curves and the largest class of the histogram. The level starts
// as the mean over 360 classes and changes in two cases: many empty classes, or a class 0 that
// dwarfs the others. The caller must have checked that tope is inside the table, since Bins is
// indexed up to it.
TEstadisticasFila EstadisticasDeFila(const TTablaClases& t, int tope, const TDistribucion360& d) {
    TEstadisticasFila e;
    e.maxBin = 0;
    e.sumaClases = 0;
    for (int c = 0; c <= tope; ++c) {
        e.maxBin = std::max(e.maxBin, t.Bins[c]);
        e.sumaClases += t.Bins[c];
    }
    e.media360 = d.N / 360.0;
    int vacias = 0;
    double sumaLlenas = 0, suma1a359 = 0;
    for (int i = 0; i < 360; ++i) {
        if (d.Bins[i] == 0) ++vacias;
        else sumaLlenas += d.Bins[i];
        if (i >= 1) suma1a359 += d.Bins[i];
    }
    e.nivel = e.media360;
    // With more than half the classes empty the plain mean would sit close to zero, so the mean of
    // the filled classes is used: 10 entries in 10 different classes give a level of 1 instead of
    // 10 / 360 = 0.03. The test against 360 avoids dividing by zero when all are empty.
    if (vacias > 180 && vacias < 360) e.nivel = sumaLlenas / (360 - vacias);
    // A class 0 above ten times the level would flatten the rest of the curve. With 50 in class 0
    // and 1 in each other class, N = 409 gives a level of 1.14; 11.4 is under 50, so the level
    // becomes 359 / 359 = 1 and class 0 is left out of the limits.
    if (10 * e.nivel < d.Bins[0]) {
        e.nivel = suma1a359 / 359.0;
        e.sinClase0 = true;
    }
    e.referencia = e.nivel;
    if (!(e.referencia > 0)) e.referencia = 1;  // no angles: a flat line on empty axes
    // Usually bajo is 0 and alto twice the level. With no angles the level is 0 and the reference
    // 1, which gives -1 to 1 and puts the flat line halfway up.
    e.bajo = e.nivel - e.referencia;
    e.alto = e.nivel + e.referencia;
    for (int i = e.sinClase0 ? 1 : 0; i < 360; ++i) {
        e.alto = std::max(e.alto, d.Bins[i]);
        e.bajo = std::min(e.bajo, d.Bins[i]);
    }
    // An empty row would otherwise give the histogram a scale of height zero.
    if (e.maxBin < 1) e.maxBin = 1;
    if (e.sumaClases < 1) e.sumaClases = 1;
    return e;
}

// Fills the column between x1 and x2 with n grey bands that have white edges, from yBase up to
// yTop, which is the smaller y. The histogram passes the step count of its scale as n, so that
// each band is one step high.
void FranjasDeFondo(Lienzo& l, int x1, int yBase, int x2, int n, int yTop) {
    TPluma pluma = l.Pen;
    TBrocha brocha = l.Brush;
    l.Pen.Color = 0xFFFFFF;
    l.Pen.Ancho = Px(1);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(Gris());
    for (int i = 0; i < n; ++i) {
        // Both edges are computed from the whole height, not by adding a rounded band height, so
        // rounding errors do not pile up over many bands.
        int y1 = R(double(i) / n * (yTop - yBase) + yBase);
        int y2 = R(yBase + double(yTop - yBase) * (i + 1) / n) - Px(1);
        l.Rectangle(x1, y2, x2, y1);
    }
    l.Pen = pluma;
    l.Brush = brocha;
}

void HistogramaDeClases(Lienzo& l, const TPagina& p, int x, int base, int ancho, int alto, const TTablaClases& t,
                        int rangoX, int tope, const TEstadisticasFila& e) {
    double repl = std::max(1, Replicaciones);
    // The scale is chosen in counts per replication and then multiplied back, so that the printed
    // labels are the round numbers. For a largest class of 2300 and 100 replications,
    // EscalaRedonda(23, 0) gives 24 steps of 1; these become steps of 100 and a top of 2400, and
    // the tallest bar fills 2300 / 2400 of the plot.
    TEscalaRedonda esc = EscalaRedonda(e.maxBin / repl, 0);
    esc.Inicio *= repl;
    esc.Paso *= repl;
    double topeEscala = esc.Cuenta * esc.Paso + esc.Inicio;
    if (!(topeEscala > 0)) topeEscala = 1;
    // Six character widths at the left are kept for the axis labels, and two text lines at the
    // bottom for the class numbers and their counts.
    int x0 = x + 6 * p.wM;
    int pw = ancho - 6 * p.wM;
    int ph = alto - 2 * p.hM;
    base -= 2 * p.hM;
    EjeDeValores(x0, base, ph, l, esc.Formato, topeEscala - esc.Inicio, esc.Inicio, esc.Paso, esc.Inicio, esc.Periodo,
                 esc.Cuenta, repl);

    TPluma pluma = l.Pen;
    TBrocha brocha = l.Brush;
    // Half the width of a class slot, at least one pixel. With pw = 1100 and rangoX = 10 a slot is
    // 100 pixels, so class 0 is centred at x0 + 50 and reaches 50 pixels to each side.
    int mitad = std::max(1, int(Trunc(0.5 * pw / (rangoX + 1))));
    int hueco = Px(1);
    for (int c = 0; c <= tope; ++c) {
        double v = t.Bins[c] / topeEscala;
        int xc = R((c + 0.5) / (rangoX + 1) * pw + x0);
        // The bands go first because the bar is painted over them; the bar is narrower by hueco on
        // each side, so a rim of the bands stays visible around it.
        FranjasDeFondo(l, xc - mitad, base, xc + mitad, esc.Cuenta, base - ph);
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = 0xFFFFFF;
        l.Pen.Color = ColorDeDispositivo(RGB(255, 0, 0));
        l.Pen.Ancho = Px(3);
        l.Rectangle(xc - mitad + hueco, R(base - ph * v), xc + mitad - hueco, base);
        if (t.Bins[c] != 0) {
            TextoCentrado(l, xc, base + p.hM / 2, std::to_string(c));
            TextoCentrado(l, xc, base + p.hM / 2 + p.hM, Recortar(Formato("%12.0f", t.Bins[c] / repl)));
        }
    }
    l.Pen = pluma;
    l.Brush = brocha;
    // What the two rows under the bars are.
    TextoDerecha(l, x0 - p.wM, base + p.hM / 2, "clase");
    TextoDerecha(l, x0 - p.wM, base + p.hM / 2 + p.hM, "cartas");
}

// The colours of the three curves: raw, 7-class and 7 then 13-class means.
TColor ColorCurva(int i) { return ColorHsb(90.0 * i - 45, 1, 1); }

// One curve over classes 0..359 in the plot from yBase up `alto` pixels,
// which spans the values e.bajo..e.alto. A curve that still leaves the plot
// (a class 0 left out of the scale) is drawn clipped to it.
void CurvaCircular(Lienzo& l, const TPagina& p, bool primera, const TDistribucion360& buffer, int x, double divisor,
                   TColor color, int alto, int ancho, int yBase, const TEstadisticasFila& e) {
    // The buffer may hold moving sums; divisor turns them back into means, so the three curves
    // share one scale.
    double repl = std::max(1, Replicaciones);
    l.Pen.Ancho = Px(2);
    l.Pen.Color = ColorDeDispositivo(RGB(128, 128, 128));
    int x0 = x + 6 * p.wM;
    // Room at the right for half of the last angle label, "360", centred on the end.
    int w = ancho - 6 * p.wM - l.TextWidth("360") / 2 - 1;
    const double rango = e.alto - e.bajo;
    auto yDe = [&](double v) { return yBase - R(alto * (v - e.bajo) / rango); };
    l.MoveTo(x0, yDe(e.media360));
    l.LineTo(x0 + w, yDe(e.media360));
    // The axes belong to the plot and not to a curve, so they are drawn with the first curve and
    // not repeated.
    if (primera) {
        EjeAngularHorizontal(x0, yBase, w, l, 360, 1);
        TEscalaRedonda esc = EscalaRedonda(e.alto / repl, e.bajo / repl);
        EjeDeValores(x0, yBase, alto, l, esc.Formato, rango, e.bajo, esc.Paso * repl, esc.Inicio * repl, esc.Periodo,
                     esc.Cuenta, repl);
        // EjeAngularHorizontal leaves a pen of Px(1) behind, and EjeDeValores restores that same
        // pen, so the curve's width has to be set again.
        l.Pen.Ancho = Px(2);
    }
    l.Pen.Color = ColorDeDispositivo(color);
    std::vector<TPunto> puntos;
    puntos.reserve(360);
    // A single polyline is enough while every point is inside the plot. One point outside sends
    // the whole curve to the segment-by-segment path below, where each piece is clipped to the box
    // and pieces wholly outside are skipped.
    bool dentro = true;
    for (int i = 0; i < 360; ++i) {
        puntos.push_back({x0 + R(w * (i + 0.5) / 360), yDe(buffer.Bins[i] / divisor)});
        dentro = dentro && puntos.back().y >= yBase - alto && puntos.back().y <= yBase;
    }
    if (dentro) {
        l.Polyline(puntos);
        return;
    }
    for (std::size_t i = 1; i < puntos.size(); ++i) {
        double x1 = puntos[i - 1].x, y1 = puntos[i - 1].y, x2 = puntos[i].x, y2 = puntos[i].y;
        if (!RecortarSegmento(x1, y1, x2, y2, x0, yBase - alto, x0 + w, yBase)) continue;
        l.MoveTo(R(x1), R(y1));
        l.LineTo(R(x2), R(y2));
    }
}

// The three curves in the box (x, y, ancho, alto): the plot, its angle axis
// and the axis' name under it. Returns the plot's bottom.
int CurvasSuavizadas(Lienzo& l, const TPagina& p, int x, int y, int ancho, int alto, TDistribucion360& buffer,
                     const TEstadisticasFila& e) {
    TDistribucion360 auxiliar;
    // Read before the loop, because smoothing overwrites the buffer and the note about class 0
    // needs the raw count.
    const double clase0 = buffer.Bins[0];
    const int altoPlot = std::max(1, alto - 3 * p.hM);
    const int yBase = y + altoPlot;
    double divisor = 1;
    // Each turn draws the buffer and then smooths it for the next one. The divisor follows the
    // window widths: 1 for the raw curve, 7 for the second, 7 x 13 = 91 for the third. The buffer
    // comes back smoothed, so the caller must pass a copy if it still needs the data.
    for (int i = 1; i <= 3; ++i) {
        CurvaCircular(l, p, i == 1, buffer, x, divisor, ColorCurva(i), altoPlot, ancho, yBase, e);
        int w = 0;
        SuavizarCirculo(buffer, auxiliar, 3 * i, w);
        divisor *= (6 * i + 1);
    }
    TextoDerecha(l, x + ancho, yBase + Px(24) + p.hM, "ángulo (°)"_cp);
    if (e.sinClase0) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "clase 0: %.0f, fuera de escala", clase0 / std::max(1, Replicaciones));
        l.TextOut(x + 6 * p.wM + p.wM, y, buf);
    }
    return yBase;
}

// The key of the curves, two entries a line from (x, y).
void ClaveDeCurvas(Lienzo& l, const TPagina& p, int x, int y) {
    int xx = EntradaClaveLinea(l, x, y, ColorDeDispositivo(ColorCurva(1)), Px(2), "cada clase de 1°"_cp);
    EntradaClaveLinea(l, xx, y, ColorDeDispositivo(ColorCurva(2)), Px(2), "media móvil de 7 clases"_cp);
    xx = EntradaClaveLinea(l, x, y + p.hM, ColorDeDispositivo(ColorCurva(3)), Px(2), "y otra de 13 clases"_cp);
    EntradaClaveLinea(l, xx, y + p.hM, ColorDeDispositivo(RGB(128, 128, 128)), Px(2), "media de las 360 clases"_cp);
}

// The harmonic lines under their caption and column headings, which take
// the first two lines from `arriba`.
void PotenciaDeFourier(Lienzo& l, const TPagina& p, const TDistribucion360& d, int derecha, int arriba, int alto) {
    TextoDerecha(l, derecha, arriba, "Armónicos de la distribución en 360 clases (h 0: entradas por clase)"_cp);
    char cabecera[64];
    std::snprintf(cabecera, sizeof cabecera, "%3s %8s %6s %4s", "h", "1/prob", "amp%", "fase");
    // The heading has 24 characters (3 + 8 + 6 + 4 and three spaces), the length that
    // LineaDeFourier uses for its column width. The two formats must change together or the
    // headings drift away from their columns.
    const int wT = l.TextWidth("MMM" + std::string(cabecera));
    for (int columna = 0; columna < 3; ++columna)
        l.TextOut(derecha - (2 - columna) * wT - l.TextWidth(cabecera), arriba + p.hM, cabecera);
    arriba += 2 * p.hM;
    alto -= 2 * p.hM;
    int siguiente = arriba;
    for (int h = 0; h <= 45; ++h) LineaDeFourier(d, h, 15, derecha, arriba, l, siguiente);
    double factor = std::sqrt(double(std::max(0, CartasContadas)));
    double potencia = PotenciaOrbe(d);
    char buf[128];
    // The 12.0 is printed text and is not passed to PotenciaOrbe, whose damping constant is fixed
    // there; a change of orb has to be made in both places.
    std::snprintf(buf, sizeof buf, "Orbe %5.1f   Potencia (x%9.3f) %7.3f", 12.0, factor, factor * potencia);
    TColor antes = l.Font.Color;
    l.Font.Color = ColorDeDispositivo(RGB(255, 0, 0));
    // The power goes under the table, but is raised to the last line of the box when the table
    // reaches lower than that.
    TextoDerecha(l, derecha, std::min(siguiente, arriba + alto - p.hM), buf);
    l.Font.Color = antes;
}

// Writes three right-aligned lines: the row's text, the file with the search text to its left, and
// the general legend line. Text background, brush and font colour are changed on the way and put
// back before returning.
int LeyendaEstadistica(Lienzo& l, const TPagina& p, int x, int y, int ancho, const std::string& textoFila,
                        const std::string& archivo) {
    ModoFondo fondo = l.Fondo;
    TBrocha brocha = l.Brush;
    TColor color = l.Font.Color;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = 0xFFFFFF;
    l.Fondo = ModoFondo::Opaco;
    int xFin = x + ancho;
    int y0 = y - p.hM / 2;
    TextoDerecha(l, xFin, y0, textoFila);
    int y1 = y0 + p.hM;
    TextoDerecha(l, xFin, y1, archivo);
    std::string busqueda = CortarTexto(" " + TextoBusqueda + " ", 48);
    l.Brush.Color = ColorDeFondo(Gris());
    l.Font.Color = ColorDeDispositivo(RGB(255, 0, 0));
    TextoDerecha(l, xFin - l.TextWidth(archivo), y1, busqueda);
    l.Brush.Color = 0xFFFFFF;
    l.Font.Color = Oscuro();
    const std::string linea = LineaLeyenda();
    TextoDerecha(l, xFin, y1 + p.hM, linea);
    l.Fondo = fondo;
    l.Brush = brocha;
    l.Font.Color = color;
    // Where its widest line starts, so that a title beside it can stop short.
    return xFin - std::max({l.TextWidth(textoFila), l.TextWidth(archivo) + l.TextWidth(busqueda), l.TextWidth(linea)});
}

}  // namespace

using namespace marcopagina;

// ---- Axes and scales -----------------------------------------------------------------

void EjeDeClasesVertical(int x, int yBase, int alto, const std::string& marcas, int n, Lienzo& l) {
    // Divides the height into n + 1 equal slots and puts each tick at the middle of its slot: with
    // alto = 500 and n = 4, class 0 is 50 pixels above yBase and class 4 is 450. The pen is left
    // changed.
    l.Pen.Color = Oscuro();
    l.Pen.Ancho = Px(1);
    int periodo = PeriodoEtiquetasClases(n);
    int marca = Px(16);
    for (int c = 0; c <= n; ++c) {
        int y = yBase - R(double(alto) * (c + 0.5) / (n + 1));
        l.MoveTo(x - marca, y);
        l.LineTo(x, y);
        // Every class gets a tick, but a number appears only when the class falls on the label
        // period and also has data.
        if (c % periodo == 0 && ConDatos(marcas, c)) {
            std::string t = CortarTexto(std::to_string(c) + " ", 6);
            l.TextOut(x - marca - l.TextWidth(t), y - l.TextHeight(t) / 2, t);
        }
    }
}

void EjeDeClasesHorizontal(int x0, int y, int ancho, const std::string& marcas, int n, Lienzo& l) {
    l.Pen.Color = Oscuro();
    l.Pen.Ancho = Px(1);
    int periodo = PeriodoEtiquetasClases(n);
    for (int c = 0; c <= n; ++c) {
        int x = x0 + R(double(ancho) * (c + 0.5) / (n + 1));
        bool etiqueta = c % periodo == 0;
        l.MoveTo(x, y);
        l.LineTo(x, y + Px(etiqueta ? 16 : 10));
        if (etiqueta && ConDatos(marcas, c)) TextoCentrado(l, x, y + Px(24), std::to_string(c));
    }
}

int EjeAngularVertical(int x, int yBase, int alto, Lienzo& l, double factor) {
    l.Pen.Color = Oscuro();
    l.Pen.Ancho = Px(1);
    for (int g = 0; g <= 360; ++g) {
        int y = yBase - R(double(alto) * g / 360);
        // The largest divisor is tested first, since a multiple of 30 is also a multiple of 10 and
        // of 5 and would otherwise get a shorter tick.
        double largo = g % 30 == 0 ? 24 : g % 10 == 0 ? 18 : g % 5 == 0 ? 12 : 6;
        int fin = x - Px(largo * factor);
        l.MoveTo(fin, y);
        l.LineTo(x, y);
        if (g % 30 == 0) {
            std::string t = CortarTexto(std::to_string(g) + " ", 4);
            l.TextOut(fin - l.TextWidth(t), y - l.TextHeight(t) / 2, t);
        }
    }
    return x - Px(24 * factor);
}

// The ticks run over 360 divisions whatever the circle is; circulo changes only the labels. With
// circulo = 180 the tick at 60 is labelled 30.
int EjeAngularHorizontal(int x0, int y, int ancho, Lienzo& l, double circulo, double factor) {
    l.Pen.Color = Oscuro();
    l.Pen.Ancho = Px(1);
    for (int g = 0; g <= 360; ++g) {
        int x = x0 + R(double(ancho) * g / 360);
        double largo = g % 30 == 0 ? 24 : g % 10 == 0 ? 18 : g % 5 == 0 ? 12 : 5;
        l.MoveTo(x, y);
        l.LineTo(x, y + Px(largo * factor));
        if (g % 30 == 0)
            TextoCentrado(l, x, y + Px(24 * factor), CortarTexto(Recortar(Formato("%5.0f", g * circulo / 360)), 3));
    }
    return y + Px(24 * factor);
}

// Chooses ticks so that the labelled ones, every Periodo steps, are 1, 0.5 or 0.2 times a power of
// ten apart. For 0 to 23 the exponent is 1 and the mantissa 2.3, so Paso = 10 / 2 / 5 = 1, with a
// label every 5. For 0 to 7 the step is 0.25, with a label every 1. A maximum not above the
// minimum is replaced by minimum + 1.
TEscalaRedonda EscalaRedonda(double maximo, double minimo) {
    TEscalaRedonda e;
    e.Cuenta = 6;
    e.Inicio = minimo;
    double alto = maximo > minimo ? maximo : minimo + 1;
    e.Paso = (alto - minimo) / 6;
    int ex = 0;
    // Guards the logarithm: for a very large minimo, adding 1 can be lost to rounding and leave a
    // difference of zero.
    if (alto - minimo != 0) {
        double l = std::log10(alto - minimo);
        ex = int(std::floor(l));
        double m = std::pow(10.0, l - ex);
        double divisor;
        if (m >= 5) e.Periodo = 4, divisor = 1;
        else if (m >= 2) e.Periodo = 5, divisor = 2;
        else e.Periodo = 2, divisor = 5;
        e.Paso = std::pow(10.0, ex) / divisor / e.Periodo;
        // The first tick is the first multiple of the step at or above the minimum. The small
        // tolerance stops a minimum that is already a multiple from being pushed up a whole step
        // by rounding error.
        if (minimo != 0) e.Inicio = std::ceil(minimo / e.Paso - 1e-9) * e.Paso;
        // The extra step takes the scale past the maximum, which leaves room above the tallest
        // bar; the clamp bounds the number of ticks that callers loop over.
        e.Cuenta = int(std::clamp<long long>(Trunc((alto - e.Inicio) / e.Paso) + 1, 0, 10000));
    }
    e.Formato = ex > 0 ? "%6.0f" : "%6.1f";
    return e;
}

// Places values relative to fondo, the value at yBase, while inicio is the value of the first
// tick, so the first tick may lie above the bottom. With fondo = 0, rango = 2400, alto = 480 and
// paso = 100, tick 5 is 100 pixels up, and a divisor of 100 labels it 5. Zero rango or divisor and
// a periodo below 1 are replaced by 1 to avoid dividing by zero. The pen is restored, unlike in
// the class and angle axes.
void EjeDeValores(int x, int yBase, int alto, Lienzo& l, const std::string& formato, double rango, double fondo,
                  double paso, double inicio, int periodo, int cuenta, double divisor) {
    TPluma pluma = l.Pen;
    l.Pen.Color = Oscuro();
    l.Pen.Ancho = Px(2);
    if (rango == 0) rango = 1;
    if (divisor == 0) divisor = 1;
    if (periodo < 1) periodo = 1;
    int blanco = l.TextWidth(" ");
    for (int k = 0; k <= cuenta; ++k) {
        double v = k * paso + inicio;
        // The scale's last step may pass the top of the plot: no tick above it.
        if ((v - fondo) / rango > 1 + 1e-9) break;
        int y = yBase - R((v - fondo) * alto / rango);
        bool etiqueta = k % periodo == 0;
        int largo = etiqueta ? blanco : blanco * 3 / 5;
        l.MoveTo(x - largo, y);
        l.LineTo(x, y);
        if (etiqueta) {
            std::string t = CortarTexto(Formato(formato, v / divisor), 12) + "  ";
            l.TextOut(x - l.TextWidth(t), y - l.TextHeight(t) / 2, t);
        }
    }
    l.Pen = pluma;
}

void SuavizarCirculo(TDistribucion360& d, TDistribucion360& aux, int k, int& ancho) {
    // The sums must read the old bins while d is overwritten, so d and aux have to be different
    // objects.
    aux = d;
    for (int i = 0; i < 360; ++i) {
        double s = 0;
        // In C++ the remainder of a negative number is negative, hence the second addition and
        // remainder: for i = 0 and j = -3 the index goes from -3 to 357. The result is a sum and
        // not a mean; the caller divides by the window width.
        for (int j = -k; j <= k; ++j) s += aux.Bins[((i + j) % 360 + 360) % 360];
        d.Bins[i] = s;
    }
    ancho = 2 * k + 1;
}

// Projects the bins on the cosine and sine of h times the angle at the middle of each class, in
// radians. N is summed from the bins themselves, not read from d.N. For h = 0 the cosine is 1
// throughout, so the amplitude equals N.
TArmonicoDistribucion ArmonicoDeDistribucion(const TDistribucion360& d, int h) {
    TArmonicoDistribucion a;
    for (int i = 0; i < 360; ++i) {
        double ang = Pi * h * (i + 0.5) / 180.0;
        a.C += d.Bins[i] * std::cos(ang);
        a.S += d.Bins[i] * std::sin(ang);
        a.N += d.Bins[i];
    }
    a.Amplitud = std::sqrt(a.C * a.C + a.S * a.S);
    a.Fase = RadianesAGrados(ArcoTangenteCompleta(a.S, a.C));
    // Without entries Relativa stays 0 and Inversa 1, their initial values, and nothing is divided
    // by N.
    if (a.N != 0) {
        a.Relativa = a.Amplitud * (h > 0 ? 2 : 1) / a.N;
        double L = -a.Amplitud * a.Amplitud / a.N;
        // The inverse probability is exp(A^2 / N): N = 100 and A = 20 give exp(4) = 54.6. The
        // limit 11.512925 is the natural logarithm of 100000, so larger values are capped there,
        // which also keeps the number within the 8 characters of its printed field.
        a.Inversa = L < -11.512925 ? 100000.0 : std::exp(-L);
    }
    return a;
}

double LineaDeFourier(const TDistribucion360& d, int h, int lineasColumna, int derecha, int arriba, Lienzo& l,
                      int& siguienteY) {
    // The printed percentage is 100 A / N, while the returned relative amplitude carries a factor
    // of 2 for h above 0: with A = 20 and N = 100 the line shows 20.00 and the function returns
    // 0.4.
    TArmonicoDistribucion a = ArmonicoDeDistribucion(d, h);
    char buf[128];
    int columna = 0, linea = 0;
    if (h > 0) {
        std::snprintf(buf, sizeof buf, "%3.0f %8.1f %6.2f %4.0f", double(h), a.Inversa,
                      a.N != 0 ? 100 * a.Amplitud / a.N : 0.0, a.Fase);
        columna = (h - 1) / lineasColumna;
        linea = (h - 1) % lineasColumna + 1;
    } else {
        std::snprintf(buf, sizeof buf, "%3.0f %12.4f", 0.0, a.N / 360.0 / std::max(1, Replicaciones));
    }
    std::string t = buf;
    // Columns are as wide as a harmonic's line; the shorter line of h 0
    // starts where they start, its "0" under their harmonic numbers.
    const std::string lineaLlena(24, '0');
    int wT = l.TextWidth("MMM" + lineaLlena);
    // Column 2 ends at derecha and the others lie to its left, so lineasColumna must be large
    // enough for the highest h to need no more than three columns.
    int x = derecha - (2 - columna) * wT - l.TextWidth(h > 0 ? t : lineaLlena);
    int y = arriba + l.TextHeight("M") * linea;
    l.TextOut(x, y, t);
    siguienteY = y + l.TextHeight(t);
    return a.Relativa;
}

double PotenciaOrbe(const TDistribucion360& d) {
    double potencia = 0;
    for (int h = 1; h <= 45; ++h) {
        TArmonicoDistribucion a = ArmonicoDeDistribucion(d, h);
        if (a.N == 0) return 0;
        double r = a.Amplitud / a.N;
        // The exponential damps the high harmonics: its factor is about 0.997 at h = 1 and 0.004
        // at h = 45, so stopping at 45 loses little.
        potencia += r * r * std::exp(-std::pow(Pi * h / 60.0, 2));
    }
    return potencia;
}

// ---- "TS.mod" ------------------------------------------------------------------------

void LeerModeloSerieTemporal(double& inicial, double& final, double& paso, std::string& modo) {
    // The defaults are set before the file is looked for, so an absent or empty file leaves usable
    // values. A file that exists but cannot be read throws instead.
    inicial = 5.0;
    final = 35.0;
    paso = 0.025;
    modo.clear();
    fs::path ruta = BuscarArchivo(".", "TS.mod");
    if (!fs::exists(ruta)) return;
    std::string contenido;
    if (!LeerArchivo(ruta, contenido)) throw std::runtime_error("No se puede leer TS.mod");
    std::vector<std::string> lineas = DividirLineas(contenido);
    if (lineas.empty()) return;
    std::string l = lineas[0];
    double* destinos[3] = {&inicial, &final, &paso};
    std::size_t pos = 0;
    for (double* d : destinos) {
        while (pos < l.size() && l[pos] == ' ') ++pos;
        // Fields of the first line are separated by runs of spaces. Each number is parsed with the
        // current default as its fallback, and what remains after the third one is the mode: "5 35
        // 0.025 r" gives 5, 35, 0.025 and "r".
        std::size_t fin = l.find(' ', pos);
        if (fin == std::string::npos) fin = l.size();
        *d = TextoAReal(l.substr(pos, fin - pos), *d);
        pos = fin;
    }
    modo = pos < l.size() ? Recortar(l.substr(pos)) : std::string();
}

void GuardarModeloSerieTemporal(double inicial, double final, double paso, const std::string& modo) {
    // The spaces between the fields are what LeerModeloSerieTemporal splits on, so they must stay
    // even if the field widths change.
    std::string linea = CampoReal(inicial, 13, 8) + " " + CampoReal(final, 13, 8) + " " + CampoReal(paso, 13, 8) + " " +
                        modo;
    if (!EscribirArchivoSeguro(BuscarArchivo(".", "TS.mod"), linea + "\r\n"))
        throw std::runtime_error("No se ha podido escribir TS.mod");
}

bool PedirParametrosSerieTemporal(double& inicial, double& final, double& paso, std::string& modo) {
    // The stored values are loaded into the caller's variables before the box opens, so after a
    // cancel they hold the contents of TS.mod, or its defaults, and the file is not rewritten.
    LeerModeloSerieTemporal(inicial, final, paso, modo);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%13.8f,%13.8f,%13.8f", inicial, final, paso);
    std::string valor = std::string(buf) + "," + modo;
    if (!Plataforma().PedirTexto("Análisis de la Serie Temporal"_cp, "Periodo inicial, final, incremento, {r|t}",
                                 valor))
        return false;
    inicial = TextoAReal(Recortar(ExtraerCampo(",", valor, "0.0", 1)), 0.0);
    final = TextoAReal(Recortar(ExtraerCampo(",", valor, "1.0", 2)), 1.0);
    paso = TextoAReal(Recortar(ExtraerCampo(",", valor, "0.1", 3)), 0.1);
    modo = Recortar(ExtraerCampo(",", valor, "", 4));
    GuardarModeloSerieTemporal(inicial, final, paso, modo);
    return true;
}

void DibujarPaginaSerieTemporal(const std::string& archivo, const std::string& textoFila, TDispositivo& dispositivo,
                                bool conSerie, double inicial, double final, double paso, const std::string& modo) {
    if (!dispositivo.Lienzo) return;
    // Must come before anything is measured or drawn, because lengths and colours depend on the
    // current device.
    ConservarDispositivo vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    TPagina p = LimpiarPagina(l);
    // A cancelled box leaves a cleared page.
    if (!conSerie) return;
    AnalizarSerieTemporal(p.izq, p.abajo, p.ancho, p.alto - 4 * p.hM, inicial, final, paso, modo, dispositivo);
    FuenteDePagina(l, 8);
    l.Font.Color = Oscuro();
    LeyendaEstadistica(l, p, p.izq, p.arriba + p.hM, p.ancho, textoFila, archivo);
}

// ---- One-row page --------------------------------------------------------------------

void DibujarPaginaEstadistica(char letra, const std::string& archivo, const std::string& textoFila,
                              TDispositivo& dispositivo, const TTablaClases* clases, int rangoX, int tope, int peso,
                              const TDistribucion360* distribucion) {
    (void)peso;  // the histogram scales by its largest class
    // The time-series branch comes before the range checks because it uses neither the class table
    // nor its limits. The checks in turn come before the page is cleared, so an invalid call
    // throws without erasing what was there.
    if (!dispositivo.Lienzo) return;
    if (letra == 't') {
        double inicial = 0, final = 0, paso = 0;
        std::string modo;
        bool conSerie = PedirParametrosSerieTemporal(inicial, final, paso, modo);
        DibujarPaginaSerieTemporal(archivo, textoFila, dispositivo, conSerie, inicial, final, paso, modo);
        return;
    }
    if (tope < 0 || tope > MaxClaseTabla)
        throw ErrorEstadistica("La clase " + std::to_string(tope) + " queda fuera de la tabla de clases (0..60)."_cp);
    if (rangoX < 0)
        throw ErrorEstadistica("El rango de las X no puede ser negativo."_cp);
    // Null tables are replaced by default-constructed ones, so the drawing code below needs no
    // null tests.
    TTablaClases vaciaClases;
    TDistribucion360 vaciaDistribucion;
    const TTablaClases& t = clases ? *clases : vaciaClases;
    const TDistribucion360& d = distribucion ? *distribucion : vaciaDistribucion;

    ConservarDispositivo vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    TPagina p = LimpiarPagina(l);
    TEstadisticasFila e = EstadisticasDeFila(t, tope, d);
    // CurvasSuavizadas overwrites its buffer, while PotenciaDeFourier further down still needs d
    // as it came.
    TDistribucion360 buffer = d;

    // The upper half: a header of five lines (title and key at the left, the
    // legend at the right, the curves' value name) over the three curves.
    const int xLeyenda = LeyendaEstadistica(l, p, p.izq, p.arriba + p.hM, p.ancho, textoFila, archivo);
    // The legend has to be drawn first: it returns where its widest line starts, and the title is
    // limited to two character widths before that point.
    TituloHasta(l, p.izq, p.arriba + p.hM / 2, xLeyenda - 2 * p.wM,
                "Estadística de una fila: ángulos en 360 clases, histograma de clases y armónicos"_cp);
    ClaveDeCurvas(l, p, p.izq, p.arriba + p.hM / 2 + p.hM);
    l.TextOut(p.izq + 7 * p.wM, p.arriba + p.hM / 2 + 3 * p.hM, "entradas por clase de 1°"_cp);
    CurvasSuavizadas(l, p, p.izq, p.arriba + 5 * p.hM, p.ancho, p.alto / 2 - 5 * p.hM, buffer, e);
    l.Font.Color = Oscuro();

    // The lower half: the class histogram at the left, the harmonics at the right.
    const int mitad = p.arriba + p.alto / 2;
    l.TextOut(p.izq, mitad + p.hM / 2, "Histograma de las clases de la fila: cartas por clase");
    HistogramaDeClases(l, p, p.izq, p.abajo, p.ancho / 2, p.alto / 2 - 2 * p.hM, t, rangoX, tope, e);
    l.Font.Color = Oscuro();
    PotenciaDeFourier(l, p, d, p.izq + p.ancho, mitad + p.hM / 2, p.alto / 2 - p.hM / 2);
}
