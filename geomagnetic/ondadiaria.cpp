// Field maps: the daily-wave map, one strip per observatory at its latitude
// showing its mean daily variation over the 24 hours across the width.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "geomagnetic/mapacampo.h"
#include "geomagnetic/redondeo.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

namespace {

// snprintf stops at 63 characters, so a very large value is cut instead of overrunning the buffer.
std::string Recortado(const char* formato, double v) {
    char b[64];
    std::snprintf(b, sizeof b, formato, v);
    return Recortar(b);
}
}  // namespace

// Sums the selected harmonics 1 to 12 as a Fourier series, each coefficient divided by its own
// harmonic's count. The return value is the index of the last sample, not their number: 49 values
// are filled, and sample 48 repeats sample 0 because it falls one whole day later.
int CurvaDiariaEstacion(const TSeleccionArmonicos& s, const TArmonicosCampo& sc, const TArmonicosCampo& ss,
                        const TArmonicosCampo& cuenta, std::array<double, 49>& muestras) {
    for (int i = 0; i <= 48; ++i) {
        double v = 0;
        for (int h = 1; h <= 12; ++h) {
            // A harmonic with no data is left out, which also keeps the division below from
            // meeting a zero count. With none left the curve is flat at 0.
            if (!s.En[std::size_t(h)] || cuenta[h] == 0) continue;
            // Sample i is i half hours into the day; for h = 2 and i = 12 (6h) the angle is pi,
            // half a turn.
            const double x = h * 2 * std::numbers::pi * i / 48;
            v += (sc[h] * std::cos(x) + ss[h] * std::sin(x)) / cuenta[h];
        }
        muestras[std::size_t(i)] = v;
    }
    return 48;
}

// The arctangent turns an unbounded value into a turn of 0 to just under 120 degrees, so large
// variations saturate instead of cycling through the hues. The sign picks the side: 20 gives 55 -
// 60 = -5, and -20 gives 65 + 60 = 125. The gap between 55 and 65 separates the smallest positive
// values from the smallest negative ones.
double TonoOnda(double v) {
    const double giro = std::atan(std::fabs(v / 20)) * 240 / std::numbers::pi;
    return v >= 0 ? 55 - giro : 65 + giro;
}

void DibujarOndaDiaria(TMapaCampo& m, const std::string& componente, const std::string& tabla, int izquierda,
                       int arriba, int ancho, int alto) {
    if (!m.Dispositivo || !m.Dispositivo->Lienzo) return;
    Lienzo& l = *m.Dispositivo->Lienzo;
    TSeleccionArmonicos sel;
    FijarArmonicosSeleccionados(sel);
    // Room for the latitudes at the left and, under the map, the hours, the legend and the key.
    FijarFuenteLeyenda(l);
    const int hTexto = l.TextHeight("M"), wLat = l.TextWidth("60°N "_cp);
    const int anchoUtil = std::max(8, ancho - 2 * wLat), altoUtil = std::max(4, alto - 2 * 4 * hTexto);
    int W = anchoUtil, H = altoUtil;
    // The map keeps two units of width to one of height, 360 degrees by 180. A room of 800 x 300
    // gives 600 x 300, and one of 800 x 500 gives 800 x 400.
    if (2 * H < W)
        W = 2 * H;
    else
        H = W / 2;
    const int x0 = izquierda + (ancho - W) / 2, y0 = arriba + (alto - H) / 2 - 2 * hTexto;
    DibujarReticulaCampo(l, x0, y0, W, H);

    // Longitude 0 is the left side and 360 the right; latitude 90 is the top and -90 the bottom.
    auto centro = [&](double lat, double lon, int& x, int& y) {
        x = Redondo(x0 + lon * W / 360.0);
        y = Redondo(y0 + (90 - lat) * H / 180.0);
    };
    const int pluma = DecimasMmAPixeles(3), radio = Redondo(H / 40.0);
    int sx, sy;
    centro(m.Declinacion, m.AscensionRecta, sx, sy);
    DibujarElipseLlena(l, sx, sy, radio, radio, RGB(255, 255, 0), ColorHsb(0, 1, 1), pluma);

    // The strip's height factor comes from EdadDirecciones as a percentage, its sign ignored, with
    // 0.1 when it is zero. At 0.1 a map 360 pixels high gets strips reaching 3 pixels above and
    // below the station's latitude.
    const double k = EdadDirecciones != 0 ? std::fabs(EdadDirecciones) / 100 : 0.1;
    // The curves have no constant term, so their samples average zero over the day and the first
    // one drawn replaces both starting values. If mayor is still below menor at the end, no
    // station was drawn.
    double menor = 1, mayor = -1;
    std::array<double, 49> muestras{};
    for (int n = 1; n <= m.Cuenta; ++n) {
        const TEstacionCampo& e = m.Estacion(n);
        if (!(e.Cuenta[1] > 0)) continue;
        const double f = e.Cuenta[1] / 20.0;
        const int intervalos = CurvaDiariaEstacion(sel, e.SumaCos, e.SumaSen, e.Cuenta, muestras);
        const double y = y0 + (90 - e.Latitud) * H / 180.0;
        // W / 96 is half the distance between two samples, so a full-width bar just meets its
        // neighbours. The width grows with the count of the first harmonic and is full from 240
        // on; a count of 120 leaves half of the strip open.
        const double mw = std::min(W / 96.0 * f / 12, W / 96.0), mh = H * k / 12;
        l.Pen.Ancho = 1;
        l.Pen.Estilo = EstiloPluma::Solida;
        l.Brush.Estilo = EstiloBrocha::Solida;
        for (int i = 0; i <= intervalos; ++i) {
            const double v = muestras[std::size_t(i)];
            menor = std::min(menor, v);
            mayor = std::max(mayor, v);
            const TColor c = ColorDeDispositivo(ColorHsb(TonoOnda(v), 1, 1));
            l.Brush.Color = c;
            l.Pen.Color = c;
            const double x = x0 + double(i) / 48 * W;
            // The first and last bars are centred on the map's sides, so their outer halves are
            // cut off there.
            l.Rectangle(std::max(Redondo(x - mw), x0), Redondo(y - mh), std::min(Redondo(x + mw), x0 + W),
                        Redondo(y + mh));
        }
    }
    // Longitude marks, white then grey, in their plain colours whatever the colour mode.
    for (int pasada = 0; pasada < 2; ++pasada)
        for (int n = 1; n <= m.Cuenta; ++n) {
            const TEstacionCampo& e = m.Estacion(n);
            if (!(e.Cuenta[1] > 0)) continue;
            const double y = y0 + (90 - e.Latitud) * H / 180.0, mh = H * k / 12;
            const int x = x0 + Redondo(W * e.Longitud / 360.0);
            // The white rectangle is larger than the grey one and so frames it. All the white ones
            // are drawn first, so that no station's frame covers a neighbour's grey centre.
            const TColor c = pasada == 0 ? RGB(255, 255, 255) : RGB(128, 128, 128);
            l.Pen.Color = c;
            l.Brush.Color = c;
            // Cut at the map's sides, as the day bars are: a station at 0 degrees does not mark the margin.
            const int a = pasada == 0 ? 5 : 2;
            const double alto = pasada == 0 ? 3 * mh : 2 * mh;
            l.Rectangle(std::max(x - a, x0), Redondo(y - alto), std::min(x + a, x0 + W), Redondo(y + alto));
        }
    // Drawn after the strips and marks, which may have covered the Sun's disc, so that its place
    // can still be found.
    DibujarCirculo(l, sx, sy, 2 * pluma + radio, -1, ColorDeDispositivo(ColorHsb(0, 0, 1)), pluma);

    FijarFuenteLeyenda(l);
    const std::string leyenda = m.EncabezadoVentana + "  " + componente + "  " + Recortado("%9.1f", menor) + "  " +
                                Recortado("%9.1f", mayor) + "  " + tabla + "  H:" + ArmonicosActivosDibujo;
    l.TextOut(x0, y0 + H + 2 * hTexto, leyenda);

    // The scales: latitudes at the left; across, the hour of each station's curve, which is also the
    // longitude of its mark and of the Sun (15 degrees an hour). Under the legend, the key of the hues.
    l.Fondo = ModoFondo::Transparente;
    for (int lat = -60; lat <= 60; lat += 30) {
        const std::string t = lat == 0 ? "0°"_cp : std::to_string(std::abs(lat)) + (lat > 0 ? "°N"_cp : "°S"_cp);
        l.TextOut(x0 - l.TextWidth(t + " "), Redondo(y0 + (90.0 - lat) * H / 180) - hTexto / 2, t);
    }
    for (int hora = 0; hora <= 24; hora += 6) {
        const std::string t = std::to_string(hora) + "h / " + std::to_string(15 * hora) + "°"_cp;
        const int w = l.TextWidth(t), x = Redondo(x0 + hora * W / 24.0);
        // Centred under its hour, except that the labels at 0h and 24h are pushed inwards to stay
        // within the map's width.
        l.TextOut(std::clamp(x - w / 2, x0, x0 + W - w), y0 + H + 1, t);
    }
    int x = x0;
    const int y = y0 + H + 3 * hTexto, barra = 8 * l.TextWidth("M");
    auto texto = [&](const std::string& t) {
        l.TextOut(x, y, t);
        x += l.TextWidth(t);
    };
    if (mayor >= menor) {
        texto("variación diaria (nT): "_cp + Recortado("%.1f", menor) + " ");
        l.Brush.Estilo = EstiloBrocha::Solida;
        const int pasos = 32;
        for (int q = 0; q < pasos; ++q) {
            // Takes the value at the middle of each step and the same hue function as the strips,
            // so the key matches the map. From -10 to 22 a step is 1 nT and the first is coloured
            // for -9.5.
            l.Brush.Color = ColorDeDispositivo(ColorHsb(TonoOnda(menor + (mayor - menor) * (q + 0.5) / pasos), 1, 1));
            l.FillRect({x + barra * q / pasos, y + hTexto / 5, x + barra * (q + 1) / pasos, y + 4 * hTexto / 5});
        }
        x += barra;
        texto(" " + Recortado("%.1f", mayor));
    }
    const std::string marcas = "    marca blanca: longitud de la estación;  disco amarillo: punto subsolar"_cp;
    // The explanation of the marks is dropped whole when it would pass the map's right side.
    if (x + l.TextWidth(marcas) <= x0 + W) texto(marcas);
}
