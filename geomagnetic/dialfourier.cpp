/*
 * Draws a circular dial in which each sample of a series sits at its X angle, at a radius set by
 * its Y value, and fits harmonics 1 to 12 to the same samples. The value range is taken first,
 * because dots and rose curves share one radial scale on which zero falls on the middle circle.
 * The frame and dots come next, then the fit, whose terms are drawn as curves and listed in a
 * table as they are computed. The degree labels and the key go on last, the key filling whatever
 * height is left under the table.
 */
#include "geomagnetic/dialfourier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "geomagnetic/redondeo.h"
#include "platform/lienzo.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"
#include "signal/fourierfases.h"

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
constexpr std::size_t kAnchoFilaTabla = 24;  // characters of one row of the harmonic table

// Angle 0 on the left, 90 at the bottom, 180 on the right, 270 at the top.
TPunto EnDial(int cx, int cy, double r, double alfa) {
    // Device y grows downwards, so the sine is subtracted: alfa = 90 becomes 270, whose sine of -1
    // puts the point r pixels below the centre.
    const double a = (alfa + 180) * kRad;
    return {cx + Redondo(r * std::cos(a)), cy - Redondo(r * std::sin(a))};
}

// Traces radius r0 + a·cos(k·t - phi) in 120 chords of 3 degrees, so the k lobes peak where k·t
// equals phi. With k = 0 and phi = 0 the cosine stays 1 and the curve is a plain circle of radius
// r0 + a.
void TrazarRosa(Lienzo& l, int cx, int cy, int ancho, double r0, double k, double a, double phi, TColor color,
                bool sinRayos) {
    l.Pen.Ancho = ancho;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(color);
    for (int i = 0; i <= 120; ++i) {
        const double t = 3.0 * i;
        const TPunto p = EnDial(cx, cy, r0 + a * std::cos((k * t - phi) * kRad), t);
        if (i == 0) l.MoveTo(p.x, p.y);
        else l.LineTo(p.x, p.y);
        // A spoke every 30 degrees. It is drawn from the centre outwards so that the pen ends at p
        // again and the next chord continues the curve.
        if (!sinRayos && i % 10 == 0) {
            l.MoveTo(cx, cy);
            l.LineTo(p.x, p.y);
        }
    }
}

void Disco(Lienzo& l, TPunto p, int r, TColor relleno, TColor pluma, int anchoPluma) {
    DibujarElipseLlena(l, p.x, p.y, r, r, relleno, pluma, anchoPluma);
}

}  // namespace

std::vector<std::string> ClaveDialFourier(double maximo, double referencia) {
    char m[32], a[32];
    std::snprintf(m, sizeof m, "%.3f", maximo);
    std::snprintf(a, sizeof a, "%.1f", referencia);
    std::vector<std::string> clave;
    clave.push_back("Tabla: armónico k, su amplitud y su fase (grados)."_cp);
    clave.push_back("Punto de color: una muestra a su ángulo (el color lo repite), tanto más afuera cuanto mayor."_cp);
    clave.push_back("Hueco gris: la misma muestra con el signo cambiado.");
    clave.push_back(std::string("Escala radial: el círculo pardo es 0, el azul interior +"_cp) + m + ", el centro -" +
                    m + ".");
    clave.push_back("Curvas de color: los armónicos 1 a 12 de la tabla sobre el círculo pardo (el tono crece con k)."_cp);
    clave.push_back(std::string("Disco rojo: la dirección de referencia, "_cp) + a + "°; azul: su opuesta."_cp);
    return clave;
}

// Reads points 1 to n, hidden ones included. Values from 2 to 5 give [-5, 5] and values from -8 to
// 3 give [-8, 8], which keeps zero at the middle of the dial's radius.
void RangoDialFourier(const TSerie& serie, int n, double& minimo, double& maximo) {
    minimo = 1e30;
    maximo = -1e30;
    for (int k = 1; k <= n; ++k) {
        minimo = std::min(minimo, double(serie[k].Y));
        maximo = std::max(maximo, double(serie[k].Y));
    }
    if (std::abs(minimo) > maximo) maximo = std::abs(minimo);
    if (-std::abs(maximo) < minimo) minimo = -std::abs(maximo);
}

// Measures a sample row in the table's font, its two trailing blanks serving as the gap to the
// dial, and puts the caller's font back. The result is capped at a third of the box.
int ColumnaTablaDial(Lienzo& l, int ancho) {
    const TFuente guardada = l.Font;
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(int(EscalarAPixeles(8)));
    const int w = std::min(std::max(ancho, 0) / 3, l.TextWidth(" 12  999.999  359.9  "));
    l.Font = guardada;
    return w;
}

void DibujarDialFourier(TCKern kern, const TSerie& serie, int n, double lonA, double lonB, Lienzo& l, int x, int y,
                        int ancho, int alto, int sangriaTabla) {
    l.Font.Color = ColorDeDispositivo(RGB(0, 128, 0));
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(int(EscalarAPixeles(8)));
    l.Fondo = ModoFondo::Transparente;
    l.TextOut(x, y - l.TextHeight(kern.Subtitulo), kern.Subtitulo);
    l.TextOut(x, y, kern.Titulo);
    const int L = 2 * l.TextHeight("M");

    double minimo, maximo;
    RangoDialFourier(serie, n, minimo, maximo);
    // The harmonic table keeps a column of its own on the left, so that it is
    // printed neither over the dial nor over anything right of it.
    l.Font.Nombre = "Courier New";
    // Indent and table column take at most a third each, so the dial keeps at least about a third
    // of the width. std::clamp needs its bounds in order, so the box width must not be negative.
    sangriaTabla = std::clamp(sangriaTabla, 0, ancho / 3);
    const int columnaTabla = sangriaTabla + ColumnaTablaDial(l, ancho);
    l.Font.Nombre = "Arial";
    const int anchoDial = ancho - columnaTabla;
    const int cx = x + columnaTabla + anchoDial / 2, cy = y + L + (alto - L) / 2;
    const std::array<double, 2> lados{double(anchoDial), double(alto - L)};
    // Room outside the rim for the degree labels.
    const int thGrados = l.TextHeight("0"), margenGrados = l.TextWidth("270°"_cp) + 2;
    const int R = std::max(10, int(MinimoRedondeado(lados, 1) / 2) - margenGrados);
    const int p = DecimasMmAPixeles(1.0);
    // With k = 0 these three calls draw circles. The last one, at half of 0.975 R, is where the
    // value 0 falls.
    TrazarRosa(l, cx, cy, p, R, 0, 1, 0, ColorHsb(240, 1, 1), false);
    TrazarRosa(l, cx, cy, p, 0.975 * R, 0, 1, 0, ColorHsb(240, 1, 1), true);
    TrazarRosa(l, cx, cy, p, 0.4875 * R, 0, 1, 0, ColorHsb(60, 1, 0.35), true);
    // The angle of every direction outside the rim: 0 on the left, counter-clockwise.
    auto Grados = [&] {
        l.Font.Nombre = "Arial";
        l.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
        for (int g = 0; g < 360; g += 90) {
            const std::string t = std::to_string(g) + "°"_cp;
            const TPunto q = EnDial(cx, cy, R + 2, g);
            const int w = l.TextWidth(t);
            const int xt = g == 0 ? q.x - w : g == 180 ? q.x : q.x - w / 2;
            const int yt = g == 90 ? q.y : g == 270 ? q.y - thGrados : q.y - thGrados / 2;
            l.TextOut(xt, yt, t);
        }
    };
    // A series of zeros has no value range to place anything in.
    const double ancho_rango = maximo - minimo;
    if (!(ancho_rango > 0)) {
        Grados();
        return;
    }

    for (int k = 1; k <= n; ++k) {
        if (!serie[k].Visible) continue;
        const double v = serie[k].Y, a = serie[k].X;
        const TColor c = ColorDeDispositivo(ColorHsb(a, 1, 1));
        // Maps [-M, M] onto radii 0 to 0.975 R. With R = 200 and M = 10, v = 10 lies at 195, v = 0
        // at 97.5 and v = -10 on the centre; the hollow dot below uses -v at the same angle.
        Disco(l, EnDial(cx, cy, 0.975 * R * (v - minimo) / ancho_rango, a), DecimasMmAPixeles(5), c, c, 1);
        Disco(l, EnDial(cx, cy, 0.975 * R * (-v - minimo) / ancho_rango, a), DecimasMmAPixeles(6), RGB(255, 255, 255),
              ColorDeDispositivo(ColorHsb(0, 0, 0.21)), DecimasMmAPixeles(1));
    }
    // Equal longitudes give 270, the top of the dial.
    const double A = Normalizar360(lonA - lonB + 270);
    const TColor rojo = ColorDeDispositivo(ColorHsb(0, 1, 1)), azul = ColorDeDispositivo(ColorHsb(240, 1, 1));
    Disco(l, EnDial(cx, cy, 0.9875 * R, A), DecimasMmAPixeles(10), rojo, rojo, 1);
    Disco(l, EnDial(cx, cy, 0.9875 * R, A + 180), DecimasMmAPixeles(10), azul, azul, 1);

    TSumasFase sumas{};
    TCuentasFase cuentas{};
    // The sums must be opened before samples are added and completed by RellenarFases before a
    // term is computed. Only visible samples enter the fit, although the radial range counted them
    // all.
    AbrirCoeficientesFourier(sumas, cuentas, 12);
    for (int k = 1; k <= n; ++k)
        if (serie[k].Visible) AcumularFase(sumas, cuentas, serie[k].X, serie[k].Y);
    RellenarFases(sumas, cuentas);
    // A dark cyan: the full hue is too pale to read on white.
    l.Font.Color = ColorDeDispositivo(ColorHsb(180, 1, 0.6));
    l.Font.Nombre = "Courier New";
    const int pluma = DecimasMmAPixeles(2);
    for (int k = 1; k <= 12; ++k) {
        double ak = 0, fk = 0;
        CalcularTerminoFourier(sumas, cuentas, k, ak, fk);
        // The amplitude uses the same pixels per unit as the dots: with R = 200 and a range of 20,
        // an amplitude of 2 swings the curve 19.5 pixels either side of the middle circle.
        TrazarRosa(l, cx, cy, pluma, 0.975 * R / 2, k, ak * 0.975 * R / ancho_rango, fk, ColorHsb(30.0 * k, 1, 1),
                   false);
        // A phase that rounds to 360.0 is printed as 0.0, the same direction.
        const double fase = std::round(fk * 10) >= 3600 ? 0.0 : fk;
        char t[64];
        std::snprintf(t, sizeof t, "%3d  %7.3f  %5.1f", k, ak, fase);
        l.TextOut(x + sangriaTabla, y + L + k * l.TextHeight("M"), std::string(t).substr(0, kAnchoFilaTabla));
    }
    CerrarCoeficientesFourier();
    // The table's heading on its free first row, and under the table what the dial's marks mean.
    const int filaTabla = l.TextHeight("M");
    l.TextOut(x + sangriaTabla, y + L, "  k   amplit  fase°"_cp);
    Grados();
    l.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
    const int anchoClave = columnaTabla - sangriaTabla - 2;
    int yClave = y + L + 14 * filaTabla;
    for (const std::string& linea : ClaveDialFourier(maximo, A)) {
        for (const std::string& renglon : RenglonesComoEnPaginaDeMil(l, linea, anchoClave)) {
            const int h = l.TextHeight(renglon);
            // The key is the last thing drawn, so leaving here drops only the lines that would
            // pass the bottom of the box.
            if (yClave + h > y + alto) return;
            l.TextOut(x + sangriaTabla, yClave, renglon);
            yClave += h;
        }
        yClave += filaTabla / 3;
    }
}
