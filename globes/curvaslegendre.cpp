/*
 * Draws the Legendre functions of one degree for a run of consecutive orders, as Cartesian or
 * polar curves with a key. DibujarCurvasLegendre first samples each order and gathers one range
 * over them all, then makes that range symmetric about zero, and only then traces the curves, so
 * that they share a scale. Labels go on last, over the curves. The key's text height decides how
 * much of the box the curves give up, and the labelling works out the Cartesian box again from the
 * same arguments to place its axis.
 */
#include "globes/curvaslegendre.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <stdexcept>
#include <string>

#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "platform/texto1252.h"

namespace {
constexpr double Pi = 3.14159265358979323846;
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Redondear(double x) { return static_cast<int>(std::nearbyint(x)); }

// Replaces the whole font, colour included, so callers that must keep theirs save it first.
void FuenteClave(Lienzo& lienzo) {
    lienzo.Font = TFuente{};
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
}

// The Cartesian curves keep below the key's band, so that neither runs over the other.
TCajaMapa CajaCurvas(Lienzo& lienzo, const TCajaMapa& caja, int q, int m) {
    const TFuente fuente = lienzo.Font;
    FuenteClave(lienzo);
    const int h = lienzo.TextHeight("M");
    lienzo.Font = fuente;
    // One text line for each order plus a margin above and below, but at most half the box. With h
    // = 12 and orders 0 to 3 the band is 4 * 12 + 2 * 4 = 56 pixels.
    const int banda = std::min(caja.Alto / 2, (m - q + 1) * h + 2 * std::max(2, h / 3));
    return {caja.X, caja.Y + banda, caja.Ancho, caja.Alto - banda};
}

// The polar curves reach half the drawing's smaller side from its centre: the
// drawing keeps clear of the two lines of scale text in the top corner (and as
// much at the bottom, so that the centre stays), and the curves' pen stays
// inside the box.
TCajaMapa CajaPolar(Lienzo& lienzo, const TCajaMapa& caja) {
    const TFuente fuente = lienzo.Font;
    FuenteClave(lienzo);
    const int h = lienzo.TextHeight("M");
    lienzo.Font = fuente;
    const int margen = std::max(2, h / 3);
    const int lado = margen + DecimasMmAPixeles(3) / 2 + 1;
    const int banda = std::min(caja.Alto / 4, 2 * h + 2 * margen);
    // The band comes off both top and bottom and the side margin off both sides, so the centre
    // does not move; a tiny box yields a size of 0, not a negative one.
    return {caja.X + lado, caja.Y + banda, std::max(0, caja.Ancho - 2 * lado), std::max(0, caja.Alto - 2 * banda)};
}
}  // namespace

void MuestrearLegendre(const TPolinomioLegendre& p, int cuenta, std::vector<double>& muestras, double& maximo,
                       double& minimo, double escala, double superior, double inferior, bool colatitud) {
    cuenta = std::max(cuenta, 0);
    muestras.assign(cuenta, 0.0);
    // Starting from 0 keeps zero inside the range even when all samples have one sign.
    maximo = minimo = 0;
    for (int i = 0; i < cuenta; ++i) {
        // Samples sit at the middle of equal intervals, so the ends are not evaluated: four
        // samples from -1 to 1 fall at -0.75, -0.25, 0.25 and 0.75.
        double x = inferior + (superior - inferior) * (i + 0.5) / cuenta;
        // The abscissa becomes an angle, -1 being 0 and +1 being Pi, and the function takes its
        // cosine. So -0.75 means 22.5 degrees and is evaluated at about 0.924: the curve runs the
        // opposite way from the plain one.
        if (colatitud) x = std::cos((x + 1.0) * Pi / 2.0);
        const double v = static_cast<double>(EvaluarLegendre(p, x)) * escala;
        muestras[i] = v;
        maximo = std::max(maximo, v);
        minimo = std::min(minimo, v);
    }
}

// Samples cos(m * longitude) at the middle of equal parts of a full turn; with m = 1 and four
// samples the angles are 45, 135, 225 and 315 degrees.
void MuestrearCosenoLongitud(int m, int cuenta, std::vector<double>& muestras) {
    cuenta = std::max(cuenta, 0);
    muestras.assign(cuenta, 0.0);
    for (int i = 1; i <= cuenta; ++i) muestras[i - 1] = std::cos(m * (i - 0.5) * 2.0 * Pi / cuenta);
}

// Widens the range to equal reach on both sides of zero: 0.5 and -2 become 2 and -2. The zero line
// at mid-height depends on this.
void SimetrizarRangos(double& maximo, double& minimo) {
    maximo = std::max(maximo, -minimo);
    minimo = std::min(minimo, -maximo);
}

TColor ColorOrdenLegendre(int orden) {
    // Successive orders a golden angle apart in hue, every other one darker,
    // yellows a little darker to stand on white: neighbours in the key never
    // share a near colour, however many orders are drawn.
    const double tono = std::fmod(210.0 + 137.507764 * orden, 360.0);
    double brillo = orden % 2 == 0 ? 1.0 : 0.65;
    // Order 4 gets hue 40.03 and drops from 1 to 0.8; odd orders, already at 0.65, stay as they
    // are.
    if (tono > 40 && tono < 90) brillo = std::min(brillo, 0.8);
    return ColorHsb(tono, 1, brillo);
}

void TrazarCurvaLegendre(Lienzo& lienzo, const TCajaMapa& caja, int cuenta, const std::vector<double>& muestras,
                         double maximo, double minimo, TColor color, bool polar) {
    cuenta = std::clamp<int>(cuenta, 0, std::min<int>(MaxMuestrasLegendre, (int)muestras.size()));
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Pen.Ancho = DecimasMmAPixeles(3);
    lienzo.Pen.Color = ColorDeDispositivo(color);
    // Every sample 0 (an order above the degree) leaves no scale to draw on.
    const bool vacia = !(maximo - minimo > 0);
    if (!polar) {
        if (vacia) return;
        for (int i = 0; i < cuenta; ++i) {
            const int x = caja.X + Redondear(double(caja.Ancho) * i / cuenta);
            // Screen y grows downwards, so the minimum lands on the bottom edge and the maximum on
            // the top one.
            const int y = caja.Y + caja.Alto - Redondear((muestras[i] - minimo) * caja.Alto / (maximo - minimo));
            if (i == 0) lienzo.MoveTo(x, y);
            else lienzo.LineTo(x, y);
        }
        return;
    }
    // R is the larger absolute value of the two limits, so that no sample within them exceeds 1
    // once divided by it.
    const double R = -maximo <= minimo ? maximo : -minimo;
    const int r0 = std::min(caja.Ancho, caja.Alto);
    const int cx = caja.X + caja.Ancho / 2, cy = caja.Y + caja.Alto / 2;
    const TPluma pluma = lienzo.Pen;
    // The circle marks value 0 and is drawn even when there is no curve to trace. The pen is put
    // back afterwards so that the curve keeps its own colour and width.
    DibujarCirculo(lienzo, cx, cy, Redondear(r0 / 3.0), -1, ColorHsb(120, 1, 0.75),
                   DecimasMmAPixeles(1));
    lienzo.Pen = pluma;
    if (vacia || !(R > 0)) return;
    for (int i = 0; i < cuenta; ++i) {
        // The angle runs clockwise from straight up, through the right, towards straight down:
        // half a turn in all.
        const double C = Pi / 2.0 - i * Pi / cuenta;
        // Zero falls at a third of r0, on the circle; +R reaches half of r0 and -R comes in to a
        // sixth.
        const double d = r0 * (muestras[i] * 0.1667 / R + 0.3333);
        const int x = cx + Redondear(std::cos(C) * d), y = cy - Redondear(std::sin(C) * d);
        if (i == 0) lienzo.MoveTo(x, y);
        else lienzo.LineTo(x, y);
    }
}

void DibujarCurvasLegendre(int n, int q, int m, int muestras, bool colatitud, bool polar, const TCajaMapa& caja,
                           Lienzo& lienzo) {
    const int S = std::clamp(muestras, 0, MaxMuestrasLegendre);
    // An empty run of orders returns before the range checks, so it draws nothing and throws
    // nothing.
    if (q > m) return;
    // With q <= m already known, testing the low end of q and the high end of m covers every order
    // between. Both checks come before any drawing.
    if (q < 0 || m > MaxOrdenCurvas)
        throw std::out_of_range("Orden fuera de rango (0..24): " + std::to_string(q < 0 ? q : m));
    if (n < 0 || n > GradoMaximoLegendre)
        throw std::out_of_range("Grado fuera de rango (0..48): " + std::to_string(n));
    std::vector<std::vector<double>> curvas(m - q + 1);
    double maximo = 0, minimo = 0;
    for (int k = q; k <= m; ++k) {
        double mx = 0, mn = 0;
        if (k <= n) {
            const TPolinomioLegendre p = ConstruirLegendre(n, k);
            const double escala = 1.0 / std::sqrt(static_cast<double>(NormaLegendre(n, k)));
            MuestrearLegendre(p, S, curvas[k - q], mx, mn, escala, 1.0, -1.0, colatitud);
        } else {
            curvas[k - q].assign(S, 0.0);  // no function of an order above the degree
        }
        minimo = std::min(minimo, mn);
        maximo = std::max(maximo, mx);
    }
    // Needs the range of all the orders, hence the separate loops for sampling and tracing.
    SimetrizarRangos(maximo, minimo);
    if (S == 0) return;
    const TCajaMapa trazo = polar ? CajaPolar(lienzo, caja) : CajaCurvas(lienzo, caja, q, m);
    for (int k = q; k <= m; ++k) {
        TrazarCurvaLegendre(lienzo, trazo, S, curvas[k - q], maximo, minimo, ColorOrdenLegendre(k), polar);
        // Swapping with an empty vector frees the samples once traced; clear() would keep their
        // memory.
        std::vector<double>().swap(curvas[k - q]);
    }
    // When every order exceeds the degree the range stays at 0 and there is no scale to label.
    if (maximo > minimo) RotularCurvasLegendre(n, q, m, colatitud, polar, maximo, caja, lienzo);
}

// Changes pen, font and background mode freely and restores all three at the end.
void RotularCurvasLegendre(int n, int q, int m, bool colatitud, bool polar, double maximo, const TCajaMapa& caja,
                           Lienzo& lienzo) {
    const TPluma pluma = lienzo.Pen;
    const TFuente fuente = lienzo.Font;
    const ModoFondo fondo = lienzo.Fondo;
    const TCajaMapa trazo = CajaCurvas(lienzo, caja, q, m);
    FuenteClave(lienzo);
    lienzo.Fondo = ModoFondo::Transparente;
    const int h = lienzo.TextHeight("M");
    const int margen = std::max(2, h / 3);
    // Key: one line for each order, a stroke of its curve's pen before the text in its colour.
    int y = caja.Y + margen;
    for (int k = q; k <= m; ++k) {
        const TColor color = ColorDeDispositivo(ColorOrdenLegendre(k));
        lienzo.Pen.Estilo = EstiloPluma::Solida;
        lienzo.Pen.Ancho = DecimasMmAPixeles(3);
        lienzo.Pen.Color = color;
        lienzo.Polyline({{caja.X + margen, y + h / 2}, {caja.X + margen + 2 * h, y + h / 2}});
        lienzo.Font.Color = color;
        lienzo.TextOut(caja.X + margen + 2 * h + h / 2, y, "P grado " + std::to_string(n) + " orden " + std::to_string(k));
        y += h;
    }
    char texto[48];
    // The accented letters are single bytes of code page 1252. A hex escape takes in every hex
    // digit after it, so it must be followed by some other character, as here by "n".
    std::snprintf(texto, sizeof texto, "escala com\xFAn: %.3g", maximo);
    lienzo.Font.Color = ColorDeDispositivo(0);
    lienzo.TextOut(caja.X + caja.Ancho - margen - lienzo.TextWidth(texto), caja.Y + margen, texto);
    if (polar) {
        lienzo.TextOut(caja.X + caja.Ancho - margen - lienzo.TextWidth("c\xEDrculo verde: valor 0"),
                       caja.Y + margen + h, "c\xEDrculo verde: valor 0");
    } else {
        // The zero line and the abscissa at both ends and the middle.
        lienzo.Pen.Estilo = EstiloPluma::Solida;
        lienzo.Pen.Ancho = 1;
        lienzo.Pen.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.6));
        // Mid-height is value 0 only because the range was made symmetric before tracing.
        const int y0 = trazo.Y + trazo.Alto / 2;
        lienzo.Polyline({{caja.X, y0}, {caja.X + caja.Ancho, y0}});
        // The left end is -1 or 0 degrees, matching the direction in which MuestrearLegendre
        // samples.
        const char* const extremos[3][2] = {{"-1", "0\xB0"}, {"0", "90\xB0"}, {"+1", "180\xB0"}};
        for (int i = 0; i < 3; ++i) {
            const std::string t = extremos[i][colatitud ? 1 : 0];
            const int x = caja.X + caja.Ancho * i / 2;
            lienzo.Polyline({{x, y0 - margen}, {x, y0 + margen}});
            // Labels are centred on their tick, but those at the ends are pushed inwards to stay
            // within the box.
            const int xt = std::clamp(x - lienzo.TextWidth(t) / 2, caja.X + margen,
                                      caja.X + caja.Ancho - margen - lienzo.TextWidth(t));
            lienzo.TextOut(xt, y0 + margen, t);
        }
        // The abscissa's name on white, so that the curves passing there do not strike it through.
        const std::string eje = colatitud ? "colatitud" : "x = cos colatitud";
        const TBrocha brocha = lienzo.Brush;
        lienzo.Brush.Estilo = EstiloBrocha::Solida;
        lienzo.Brush.Color = ColorDeFondo(0xFFFFFF);
        lienzo.Fondo = ModoFondo::Opaco;
        lienzo.TextOut(caja.X + caja.Ancho - margen - lienzo.TextWidth(eje), y0 - margen - h, eje);
        lienzo.Brush = brocha;
    }
    lienzo.Pen = pluma;
    lienzo.Font = fuente;
    lienzo.Fondo = fondo;
}
