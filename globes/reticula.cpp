/*
 * Draws the net of parallels and meridians over a map and labels it. DibujarReticula takes the
 * steps from ElegirPasosReticula, then sends one line at a time to TrazarLineaReticula, which
 * halves it recursively and draws the pieces whose two ends project onto the map. A fresh
 * TRastroReticula per line collects the visible points with the lowest and highest line parameter.
 * RotularLineaReticula reads that record, so tracing has to come before labelling. Labels go out
 * through EscribirTextoAlineado, which also records their boxes when the frame carries a list for
 * them.
 */
#include "globes/reticula.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/lienzo.h"

namespace {

// Bounds the halving at a map edge. A piece at level 13 that still has one end off the map is
// dropped, so a line of 30 degrees stops at most 30 / 8192, about 0.004 degrees, short of the
// edge.
constexpr int NivelMaximoReticula = 14;
constexpr double Rad = M_PI / 180.0;

// Neighbouring pieces share an end, so the same point is offered more than once; the strict
// comparisons make the repeats harmless.
void Ofrecer(TRastroReticula& r, double t, int x, int y, double lon, double lat) {
    if (t < r.TMin) {
        r.TMin = t;
        r.XMin = x;
        r.YMin = y;
        r.LonMin = lon;
        r.LatMin = lat;
        r.Dibujada = true;
    }
    if (t > r.TMax) {
        r.TMax = t;
        r.XMax = x;
        r.YMax = y;
        r.LonMax = lon;
        r.LatMax = lat;
        r.Dibujada = true;
    }
}

}  // namespace

// Takes the finest step that fits at most 8 whole intervals into the visible latitudes, or 15
// degrees when none does. With MedioArcoLat 10 the span is 20 degrees: a step of 2 gives 10
// intervals, 5 gives 4, so 5 is taken.
TPasosReticula ElegirPasosReticula(const TMarcoMapa& marco, const TVistaMapa& vista) {
    TPasosReticula p;
    int indice = 7;
    for (int i = 1; i <= 7; ++i)
        if (Trunc(2.0 * vista.MedioArcoLat / PasosReticula[i]) <= 8) {
            indice = i;
            break;
        }
    p.Paralelos = marco.Horizonte ? PasosReticula[indice] : 30.0;
    double s = PasosReticula[indice];
    // Meridians crowd together by the cosine of the latitude, so the widest step that is no wider
    // on the ground than the parallels' is preferred. With parallels at 5 degrees and the centre
    // at latitude 75, 15 * 0.259 = 3.9 fits and 15 is used; at latitude 60, 7.5 does not fit and 5
    // is used.
    for (int i = 7; i >= indice; --i)
        if (std::cos(marco.LatitudCentro * Rad) * PasosReticula[i] <= p.Paralelos) {
            s = PasosReticula[i];
            break;
        }
    if (vista.PoloVisible) s = 15.0;
    // This test comes last so that a map without horizon keeps 30 degrees even when a pole is
    // visible.
    if (!marco.Horizonte) s = 30.0;
    p.Meridianos = s;
    return p;
}

void TrazarLineaReticula(const TMarcoMapa& marco, const TPuntoReticula& a, const TPuntoReticula& b,
                         double tramoMaximo, TRastroReticula& rastro, int nivel) {
    if (nivel >= NivelMaximoReticula) return;
    const double tramo = Normalizar360(b.Lon - a.Lon);
    auto partir = [&] {
        // The middle longitude may pass 360; it is brought into one turn only when projected,
        // which keeps lines across 0 in one run.
        const TPuntoReticula m{a.Lon + tramo / 2.0, (a.Lat + b.Lat) / 2.0, (a.T + b.T) / 2.0};
        TrazarLineaReticula(marco, a, m, tramoMaximo, rastro, nivel + 1);
        TrazarLineaReticula(marco, m, b, tramoMaximo, rastro, nivel + 1);
    };
    if (tramo > tramoMaximo || b.Lat - a.Lat > tramoMaximo) {
        partir();
        return;
    }
    std::int32_t xa, ya, xb, yb;
    bool fa, fb;
    ProyectarPuntoMapa(marco, Normalizar360(a.Lon), a.Lat, xa, ya, fa);
    ProyectarPuntoMapa(marco, Normalizar360(b.Lon), b.Lat, xb, yb, fb);
    if (!fa) Ofrecer(rastro, a.T, xa, ya, a.Lon, a.Lat);
    if (!fb) Ofrecer(rastro, b.T, xb, yb, b.Lon, b.Lat);
    // One end off the map means the edge lies inside the piece, so halving closes in on it. On
    // ecliptic or turned maps, ends more than half a map width apart belong to a line that wraps
    // round the side, and joining them would draw a stroke across the whole map.
    if (fa != fb ||
        ((marco.Ecliptica || marco.Girado) && std::abs(double(xa) - double(xb)) > marco.AnchoMapa / 2.0)) {
        partir();
        return;
    }
    if (fa && fb) return;
    if (!marco.Dispositivo || !marco.Dispositivo->Lienzo) return;
    Lienzo& l = *marco.Dispositivo->Lienzo;
    l.MoveTo(xa, ya);
    l.LineTo(xb, yb);
}

void EscribirTextoAlineado(const TMarcoMapa& marco, const std::string& texto, double lonA, double latA,
                           double lonB, double latB) {
    if (!marco.Dispositivo || !marco.Dispositivo->Lienzo) return;
    std::int32_t xa, ya, xb, yb;
    bool fa, fb;
    ProyectarPuntoMapa(marco, Normalizar360(lonA), latA, xa, ya, fa);
    ProyectarPuntoMapa(marco, Normalizar360(lonB), latB, xb, yb, fb);
    if (fa || fb) return;
    Lienzo& l = *marco.Dispositivo->Lienzo;
    const double angulo = RadianesAGrados(ArcoTangenteCompleta(-(double(yb) - ya), double(xb) - xa));
    const int mx = (xa + xb) / 2, my = (ya + yb) / 2;
    double largo = std::hypot(double(xb) - xa, double(yb) - ya);
    if (largo == 0) largo = 1;
    // These are the sine and cosine of the text's angle, with y counted upwards. They carry the
    // anchor from the middle of the piece to the text's upper left corner: for a level piece,
    // width 40 and height 10 give dx = -20 and dy = 5, so the anchor is 20 left and 5 above.
    const double ux = -(double(yb) - ya) / largo, uy = (double(xb) - xa) / largo;
    const double th = std::abs(l.TextHeight("M"));
    const double tw = l.TextWidth(texto);
    CrearLetraGirada(*marco.Dispositivo, angulo);
    const long long dx = Round(uy * (-tw / 2) - ux * (th / 2));
    const long long dy = Round(ux * (-tw / 2) + uy * (th / 2));
    const int x0 = int(mx + dx), y0 = int(my - dy);
    l.TextOut(x0, y0, texto);
    CrearLetraGirada(*marco.Dispositivo, 0);
    if (marco.CajasRotulos) {
        // The turned text's outline: along (cos a, -sin a) from the anchor, down along (sin a, cos a).
        const double a = GradosARadianes(angulo), ca = std::cos(a), sa = std::sin(a);
        TRect caja{x0, y0, x0, y0};
        // At 90 degrees a text 40 wide and 10 high gives a box 10 wide that reaches 40 above the
        // anchor.
        for (const auto& [px, py] : {std::pair{tw, 0.0}, {0.0, th}, {tw, th}}) {
            const int x = int(std::lround(x0 + px * ca + py * sa)), y = int(std::lround(y0 - px * sa + py * ca));
            caja = {std::min(caja.Left, x), std::min(caja.Top, y), std::max(caja.Right, x), std::max(caja.Bottom, y)};
        }
        marco.CajasRotulos->push_back(caja);
    }
}

std::string TextoRotuloReticula(bool meridiano, double valor) {
    std::string t;
    if (meridiano)
        t = " " + Recortar(AnguloATextoHemisferioCorto("EW", valor > 180.0 ? valor - 360.0 : valor)) + " ";
    else
        t = " " + Recortar(AnguloATextoHemisferioCorto("NS", valor)) + " ";
    return CortarTexto(t, 24);
}

void RotularLineaReticula(const TMarcoMapa& marco, const TVistaMapa& vista, const TRastroReticula& r,
                          bool meridiano, double valor) {
    if (!r.Dibujada) return;
    const std::string texto = TextoRotuloReticula(meridiano, valor);
    if (meridiano) {
        // The parameter grows northwards along a meridian, so the label sits at the southern
        // visible end for northern centres and at the northern end for southern ones.
        if (marco.LatitudCentro >= 0)
            EscribirTextoAlineado(marco, texto, r.LonMin, r.LatMin, r.LonMin, r.LatMin + vista.MedioArcoLat / 10);
        else
            EscribirTextoAlineado(marco, texto, r.LonMax, r.LatMax, r.LonMax, r.LatMax - vista.MedioArcoLat / 10);
    } else {
        EscribirTextoAlineado(marco, texto, r.LonMin, r.LatMin, r.LonMin + vista.MedioArcoLon / 10, r.LatMin);
    }
}

void DibujarReticula(const TMarcoMapa& marco, TVistaMapa& vista) {
    if (!marco.Dispositivo || !marco.Dispositivo->Lienzo) return;
    Lienzo& l = *marco.Dispositivo->Lienzo;
    const double v = marco.Dispositivo->EsMapaBits ? 0.7 : 0.875;
    l.Pen.Color = ColorDeDispositivo(ColorHsb(180, 0, v));
    l.Pen.Ancho = DecimasMmAPixeles(2);
    const TColor colorLetra = l.Font.Color;
    l.Font.Color = ColorDeDispositivo(ColorHsb(180, 0, v - 0.1));
    vista.LatMin = std::max(-89.99, vista.LatMin);
    vista.LatMax = std::min(89.99, vista.LatMax);
    const bool rotular = ArmonicoActual > 1.4;
    const TPasosReticula pasos = ElegirPasosReticula(marco, vista);
    const double giro = marco.AnguloSidereo - marco.LongitudCarta;

    const double p = pasos.Paralelos;
    // One extra line on each side makes up for the rounding of the limits. With a step of 30 and
    // the full range, k runs from -4 to 4; the lines at 90 and 120 degrees are skipped and the
    // loop below draws the poles.
    for (long long k = Round(vista.LatMin / p) - 1; k <= Round(vista.LatMax / p) + 1; ++k) {
        const double lat = double(k) * p;
        if (std::abs(lat) > 89.99) continue;
        TRastroReticula r;
        // The ends stay just inside the full circle because a span of exactly 360 would normalise
        // to 0 and leave no line.
        double desde = 0.001, hasta = 359.999;
        if (vista.MedioArcoLon <= 179) {
            desde = Normalizar360(marco.LongitudCentro - vista.MedioArcoLon + giro);
            hasta = Normalizar360(marco.LongitudCentro + vista.MedioArcoLon + giro);
        }
        TrazarLineaReticula(marco, {desde, lat, 0}, {desde + Normalizar360(hasta - desde), lat, 1}, p / 2, r);
        if (rotular) RotularLineaReticula(marco, vista, r, false, lat);
    }
    for (double lat : {-89.99, 89.99}) {
        TRastroReticula r;
        TrazarLineaReticula(marco, {0.001, lat, 0}, {359.999, lat, 1}, 15.0, r);
    }
    const double s = pasos.Meridianos;
    for (long long k = Round((marco.LongitudCentro - vista.MedioArcoLon) / s) - 1;
         k <= Round((marco.LongitudCentro + vista.MedioArcoLon) / s) + 1; ++k) {
        TRastroReticula r;
        const double lon = Normalizar360(double(k) * s + giro);
        TrazarLineaReticula(marco, {lon, vista.LatMin, 0}, {lon, vista.LatMax, 1}, s / 2, r);
        // The label shows the longitude before `giro` is added, while the line is drawn at the
        // turned one.
        if (rotular) RotularLineaReticula(marco, vista, r, true, Normalizar360(double(k) * s));
    }
    l.Font.Color = colorLetra;
}
