// Field maps: one world map (plate carrée, longitude 0..360 left to right)
// of a harmonic index, as interpolated field cells with contours or as
// station symbols; the hue shows a phase, the size an amplitude.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "geomagnetic/escritorptc.h"
#include "geomagnetic/interpolacioncampo.h"
#include "geomagnetic/mapacampo.h"
#include "geomagnetic/redondeo.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
double Grados(double radianes) { return radianes / kRad; }
TVector3 V(double x, double y, double z) { return TVector3{float(x), float(y), float(z)}; }

// The working state of one map while DibujarCampo runs. It holds references, so the map and the
// canvas must outlive it. Stations count from 1, hence the extra element in amp and fase.
struct TMapa {
    TMapa(TMapaCampo& mapa, Lienzo& lienzo) : m(mapa), l(lienzo) {}
    TMapaCampo& m;
    Lienzo& l;
    // The map rectangle in pixels, without the room for labels and legends.
    int x0 = 0, y0 = 0, W = 0, H = 0;
    // At amplitude maxR a symbol's half side is k times the map width before limits, and a factor
    // below 12 narrows it.
    double k = 0.025, maxR = 0, factor = 11;
    std::vector<double> amp = std::vector<double>(MaxEstacionesCampo + 1), fase = std::vector<double>(MaxEstacionesCampo + 1);
    TSeleccionArmonicos sel;
    // The contour levels drawn (field style), for the key.
    TNivelesCampo niveles;
    bool nivelesDeFase = false;
};

// Longitude 0 is the left edge and latitude 90 the top. On a 720 by 360 map, longitude 90 and
// latitude 45 fall 180 pixels right of the corner and 90 below it.
void Centro(const TMapa& s, double lat, double lon, double& cx, double& cy) {
    cx = s.x0 + lon * s.W / 360.0;
    cy = s.y0 + (90 - lat) * s.H / 180.0;
}

// Draws one cell or symbol: phase p is the hue, amplitude a the size, w the count or weight behind
// the value, and MW and MH cap the half sides. s.maxR must not be zero, which DibujarCampo checks
// before drawing any.
void DibujarCeldaCampo(TMapa& s, bool redonda, int m, double lat, double lon, double a, double p, double w, double MW,
                       double MH, double sat) {
    // For index 0 and the instantaneous maps the saturation also follows the amplitude: a = maxR
    // gives atan(1)·3/pi = 0.75, and small values fade to white.
    if (m <= 0) sat = std::atan(a / s.maxR) * 3 / std::numbers::pi;
    TColor color = ColorHsb(p, sat, 1);
    double cx, cy;
    Centro(s, lat, lon, cx, cy);
    // The square root makes the area, not the side, proportional to the amplitude. With W = 800
    // and k = 0.025 the largest amplitude gives a half side of 20 pixels and a quarter of it gives
    // 10.
    double hw = std::sqrt(std::fabs(a / s.maxR)) * s.W * s.k;
    if (s.factor < 12) hw *= s.factor / 12;
    // The height is also taken from the map width, so a symbol is square unless the factor or the
    // limits reshape it.
    double hh = std::sqrt(std::fabs(a / s.maxR)) * s.W * s.k;
    // No data behind the value: a small grey mark replaces the size and hue, which would mean
    // nothing.
    if (w <= 0) {
        hw = hh = DecimasMmAPixeles(2);
        color = ColorHsb(0, 0, 0.65);
    }
    hw = std::min(hw, MW);
    hh = std::min(hh, MH);
    s.l.Brush.Estilo = EstiloBrocha::Solida;
    s.l.Brush.Color = ColorDeDispositivo(color);
    s.l.Pen.Color = ColorDeDispositivo(color);
    // Cells centred on the map's border are cut at the frame, so those at longitudes 0 and 360
    // show only their inner half.
    const int x1 = std::clamp(Redondo(cx - hw), s.x0, s.x0 + s.W), x2 = std::clamp(Redondo(cx + hw), s.x0, s.x0 + s.W);
    const int y1 = std::clamp(Redondo(cy - hh), s.y0, s.y0 + s.H), y2 = std::clamp(Redondo(cy + hh), s.y0, s.y0 + s.H);
    if (redonda)
        s.l.Ellipse(x1, y1, x2, y2);
    else
        s.l.Rectangle(x1, y1, x2, y2);
}

// A fill of 0 or less asks for an outline only.
void MarcarPuntoMapa(TMapa& s, TColor pluma, long long relleno, int ancho, double lon, double lat, int radio) {
    double cx, cy;
    Centro(s, lat, lon, cx, cy);
    if (relleno > 0)
        DibujarElipseLlena(s.l, Redondo(cx), Redondo(cy), radio, radio, TColor(relleno), pluma, ancho);
    else
        DibujarCirculo(s.l, Redondo(cx), Redondo(cy), radio, -1, pluma, ancho);
}

// With Tipo 2 a station is placed by its geomagnetic coordinates, otherwise by its geographic
// ones.
void PosicionEstacion(const TMapaCampo& m, const TEstacionCampo& e, double& lat, double& lon) {
    lat = e.Latitud;
    lon = e.Longitud;
    if (m.Tipo == 2) {
        lat = e.LatitudGeomagnetica;
        lon = e.LongitudGeomagnetica;
    }
}

// Centres the text on the station. The background mode is put back afterwards, but the font and
// brush stay as set here.
void RotularEstacion(TMapa& s, const TEstacionCampo& e, const std::string& texto, double tono, double tamano) {
    double lat, lon, cx, cy;
    PosicionEstacion(s.m, e, lat, lon);
    Centro(s, lat, lon, cx, cy);
    const TColor c = ColorHsb(tono, 1, 1);
    s.l.Brush.Estilo = EstiloBrocha::Solida;
    s.l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    s.l.Font.Color = ColorDeTrazo(c);
    s.l.Font.Nombre = "Arial";
    s.l.Font.FijarSize(int(EscalarAPixeles(tamano)));
    // On a white ground of its own: a code in its hue is unreadable over a cell or symbol of the same hue.
    const ModoFondo fondo = s.l.Fondo;
    s.l.Fondo = ModoFondo::Opaco;
    s.l.TextOut(Redondo(cx) - s.l.TextWidth(texto) / 2, Redondo(cy) - s.l.TextHeight(texto) / 2, texto);
    s.l.Fondo = fondo;
}

std::string Recortado(const char* formato, double v) {
    char b[64];
    std::snprintf(b, sizeof b, formato, v);
    return Recortar(b);
}

void Aviso(Lienzo& l, int x, int y, const std::string& texto) {
    FijarFuenteLeyenda(l);
    // Set after FijarFuenteLeyenda, which would otherwise turn the notice green.
    l.Font.Color = ColorDeDispositivo(RGB(192, 0, 0));
    l.TextOut(x + 10, y + 10, texto);
}

}  // namespace

// Leaves the background opaque and restores nothing, so a caller that wants transparent text must
// switch the mode after this call.
void FijarFuenteLeyenda(Lienzo& l) {
    l.Fondo = ModoFondo::Opaco;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(int(EscalarAPixeles(8)));
    l.Font.Color = ColorDeDispositivo(RGB(0, 128, 0));
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
}

// ---- Selected harmonics -----------------------------------------------------------------------

void FijarArmonicosSeleccionados(TSeleccionArmonicos& s) {
    // Starts from a fresh selection so that nothing of an earlier one survives. If no harmonic is
    // found, Menor keeps its initial value, which MapaInstantaneoPosible relies on to recognise an
    // empty selection.
    s = TSeleccionArmonicos{};
    s.Texto = ExpandirRangos(ArmonicosActivosDibujo).substr(0, 255);
    // The expanded text holds each harmonic as a character code, not as digits: harmonic 3 is the
    // character with code 3, and harmonic 0 the null character.
    for (int h = 0; h <= 12; ++h)
        if (s.Texto.find(char(h)) != std::string::npos) {
            s.En[std::size_t(h)] = true;
            s.Menor = std::min(s.Menor, h);
            s.Mayor = std::max(s.Mayor, h);
        }
}

// Adds a·cos(h·tau - f) over the selected harmonics, in degrees. Harmonic 2 with amplitude 10 and
// phase 60 reaches its full 10 at tau = 30. A selected harmonic 0 adds nothing, since the sum
// starts at 1.
double SintetizarArmonicos(const TSeleccionArmonicos& s, const TArmonicosCampo& a, const TArmonicosCampo& f,
                           double tau) {
    double v = 0;
    for (int h = 1; h <= 12; ++h)
        if (s.En[std::size_t(h)]) v += a[h] * std::cos((h * tau - f[h]) * kRad);
    return v;
}

// The same synthesis straight from a station's sums: cosine and sine sums of 30 and 40 over 10
// values amount to amplitude 5 at a phase of about 53 degrees. Harmonics with no values are
// skipped, which also avoids dividing by zero.
double SintetizarEstacion(const TSeleccionArmonicos& s, const TEstacionCampo& e, double tau) {
    double v = 0;
    for (int h = 1; h <= 12; ++h)
        if (s.En[std::size_t(h)] && e.Cuenta[h] != 0)
            v += (e.SumaCos[h] * std::cos(h * tau * kRad) + e.SumaSen[h] * std::sin(h * tau * kRad)) / e.Cuenta[h];
    return v;
}

// Puts each station's synthesised value in slot -1 as if it were one more harmonic with a single
// observation. AmplitudesEstaciones can then treat index -1 like the others: the size is the
// absolute value and the phase carries the sign. The selection s is filled on the way.
void ValorInstantaneoEstaciones(TMapaCampo& m, TSeleccionArmonicos& s) {
    FijarArmonicosSeleccionados(s);
    for (int i = 1; i <= m.Cuenta; ++i) {
        TEstacionCampo& e = m.Estacion(i);
        // Tau is 270 at the longitude where the Sun's mark is drawn. MapaInterpolado uses the same
        // expression, and the two must stay equal for maps -1 and -2 to agree.
        const double tau = e.Longitud - (m.AscensionRecta - 15 * m.TiempoSidereo) + 270;
        e.SumaCos[-1] = float(SintetizarEstacion(s, e, tau));
        e.SumaSen[-1] = 0;
        e.Cuenta[-1] = 1;
    }
}

// ---- Pieces -----------------------------------------------------------------------------------

void AjustarCajaCampo(int& x0, int& y0, int& W, int& H) {
    // Cuts the box to the 2:1 shape of 360 by 180 degrees, then leaves a margin of 2.5% on each
    // side. A box of 1000 by 400 becomes 800 by 400 and then 760 by 380, moved by 20 and 10
    // pixels.
    if (2 * H > W)
        H = W / 2;
    else
        W = 2 * H;
    const int w = W, h = H;
    x0 = Redondo(x0 + 0.025 * w);
    y0 = Redondo(y0 + 0.025 * h);
    W = Redondo(0.95 * w);
    H = Redondo(0.95 * h);
}

// Draws a line every 10 degrees, darker every 30. Each position is computed from the map's corner,
// so rounding errors do not add up across the grid.
void DibujarReticulaCampo(Lienzo& l, int izquierda, int arriba, int ancho, int alto) {
    l.Pen.Ancho = DecimasMmAPixeles(1.5);
    l.Pen.Estilo = EstiloPluma::Solida;
    auto pluma = [](int grados) { return ColorHsb(0, 0, grados % 30 == 0 ? 0.35 : 0.75); };
    for (int lat = -90; lat <= 90; lat += 10) {
        const int y = Redondo(arriba + alto * (90.0 - lat) / 180);
        l.Pen.Color = ColorDeDispositivo(pluma(lat + 90));
        l.MoveTo(izquierda, y);
        l.LineTo(izquierda + ancho, y);
    }
    for (int lon = 0; lon <= 360; lon += 10) {
        const int x = Redondo(izquierda + ancho * lon / 360.0);
        l.Pen.Color = ColorDeDispositivo(pluma(lon));
        l.MoveTo(x, arriba);
        l.LineTo(x, arriba + alto);
    }
}

// Keeps the case of the first `pasada` characters and lowers the rest, so the label hints at the
// record's length: "ABCD" becomes "abcd" in pass 0, "Abcd" in pass 1 and "ABCd" in pass 3.
std::string CodigoEnPasada(const std::string& codigo, int pasada) {
    std::string t = codigo;
    for (std::size_t i = std::size_t(std::clamp(pasada, 0, 3)); i < t.size(); ++i)
        t[i] = char(std::tolower(static_cast<unsigned char>(t[i])));
    return t;
}

// Writes one box per station in a space whose axes are the phases of harmonics 1, 2 and 3 in
// degrees. Stations with no values for harmonic 1 are left out.
void EscribirCajasOndas(const TMapaCampo& m) {
    TEscritorPtc ptc;
    ptc.AbrirPtc(CarpetaTrabajo() / "wavelets.ptc");
    for (int i = 1; i <= m.Cuenta; ++i) {
        const TEstacionCampo& e = m.Estacion(i);
        if (!(e.Cuenta[1] > 0)) continue;
        double p[3], s[3];
        for (int h = 1; h <= 3; ++h) {
            p[h - 1] = Grados(ArcoTangenteCompleta(e.SumaSen[h], e.SumaCos[h]));
            // The half side is the root of the mean amplitude, so an amplitude of 9 reaches 3
            // units each way. A harmonic without values gives a box with no thickness along that
            // axis.
            s[h - 1] = e.Cuenta[h] != 0 ? std::sqrt(std::hypot(e.SumaCos[h], e.SumaSen[h]) / e.Cuenta[h]) : 0;
        }
        // The hue tells the hemispheres apart: latitude 10 north gives 40 and 10 south gives 80,
        // with the gap from 55 to 65 at the equator.
        const double tono = (e.Latitud >= 0 ? 55 : 65) - 1.5 * e.Latitud;
        ptc.EscribirCajaPtc(V(p[0] - s[0], p[1] - s[1], p[2] - s[2]), V(p[0] + s[0], p[1] + s[1], p[2] + s[2]), tono, 1, 1);
    }
    // The three axes, as thin boxes.
    ptc.EscribirCajaPtc(V(0, 0, 0), V(360, -2, -2), 0, 1, 1);
    ptc.EscribirCajaPtc(V(0, 0, 0), V(-2, 360, -2), 120, 1, 1);
    ptc.EscribirCajaPtc(V(0, 0, 0), V(-2, -2, 360), 240, 1, 1);
    ptc.CerrarPtc();
}

// Chooses the range the contour levels span. Amplitude maps use the extremes found, phase maps a
// fixed 15 to 345.
TNivelesCampo NivelesDeMapa(bool fase, const TSeleccionArmonicos& sel, int indice, const std::string& componente,
                            double lo, double hi) {
    int b = 10;
    if (fase) {
        lo = 15;
        hi = 345;
        b = 11;
    }
    // Instantaneous maps that include harmonic 1 get fixed limits, halved for Z, so maps of
    // different hours share their levels. This case comes last and replaces the phase limits too,
    // while b keeps the value set above.
    if (sel.En[1] && indice < 0) {
        lo = 5;
        hi = 105;
        if (componente == "Z") {
            lo = 2.5;
            hi = 52.5;
        }
    }
    return NivelesCampo(lo, hi, b);
}

// ---- Maps -------------------------------------------------------------------------------------

void DibujarCamposArmonicos(TMapaCampo& m) {
    // Four consecutive indices share the box, row by row: base 1 puts H1 and H2 above H3 and H4.
    // With "unosolo" the base index alone fills it.
    const int base = Redondo(ArmonicoActual);
    if (BuscarParametro("unosolo")) {
        DibujarCampo(m, base, m.Izquierda, m.Arriba, m.Ancho, m.Alto);
        return;
    }
    const int w = m.Ancho / 2, h = m.Alto / 2;
    for (int v = 1; v <= 4; ++v)
        DibujarCampo(m, base + v - 1, m.Izquierda + ((v - 1) % 2) * w, m.Arriba + ((v - 1) / 2) * h, w, h);
}

namespace {

// The instantaneous interpolated map (index -2) needs the field style and a
// harmonic to synthesise: false, with a notice, before anything is drawn.
bool MapaInstantaneoPosible(TMapa& s, int izquierda, int arriba, bool campo) {
    // Filling the selection here is also what MapaInterpolado needs, since it reads Menor and
    // Mayor at its first grid node.
    FijarArmonicosSeleccionados(s.sel);
    if (!campo) {
        Aviso(s.l, izquierda, arriba, "Mapa H-2: sólo en estilo de campo (edad negativa)"_cp);
        return false;
    }
    // Menor drops to 12 or less as soon as one harmonic is found, so a larger value means that
    // none is selected.
    if (s.sel.Menor > 12) {
        Aviso(s.l, izquierda, arriba, "Mapa H-2: ningún armónico seleccionado entre 0 y 12"_cp);
        return false;
    }
    return true;
}

// The filled rectangle wipes the area, so it must precede the grid lines, and the cells or symbols
// go over both.
void MarcoCampo(TMapa& s) {
    Lienzo& l = s.l;
    l.Pen.Ancho = DecimasMmAPixeles(1.5);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.65));
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    l.Rectangle(s.x0, s.y0, s.x0 + s.W, s.y0 + s.H);
    DibujarReticulaCampo(l, s.x0, s.y0, s.W, s.H);
}

// Each station's mean amplitude and phase of harmonic `indice` (with
// "diferencial": the phase against the interpolation of the others) and the
// largest amplitude; returns the legend's prefix.
std::string AmplitudesEstaciones(TMapaCampo& m, TMapa& s, int indice, bool diferencial, TArmonicosCampo& ia,
                                 TArmonicosCampo& ip, TArmonicosCampo& iw) {
    std::string prefijo;
    for (int i = 1; i <= m.Cuenta; ++i) {
        const TEstacionCampo& e = m.Estacion(i);
        // The length of the summed vector divided by the count is the mean amplitude. The division
        // does not alter the phase, and a station without values gets amplitude 0.
        double a = std::hypot(e.SumaCos[indice], e.SumaSen[indice]);
        double f = Grados(ArcoTangenteCompleta(e.SumaSen[indice], e.SumaCos[indice]));
        a = e.Cuenta[indice] != 0 ? a / e.Cuenta[indice] : 0;
        if (diferencial) {
            prefijo = "dif";
            // Passing i leaves this station out of the interpolation at its own position; the maps
            // pass -1 to use them all.
            InterpolarVoronoi(m, i, indice, indice, 0, e.Latitud, e.Longitud, ia, ip, iw);
            // In this mode the size no longer shows an amplitude: 1 marks a station that could be
            // compared, 0.5 one that could not and keeps its own phase. A phase of 10 against an
            // interpolated 350 becomes 20.
            if (ia[indice] > 0) {
                f = Normalizar360(f - ip[indice]);
                a = 1;
            } else {
                a = 0.5;
            }
        }
        s.amp[std::size_t(i)] = a;
        s.fase[std::size_t(i)] = f;
        s.maxR = std::max(s.maxR, a);
    }
    return prefijo;
}

// The field style: the interpolated value in every cell of a grid of finesse
// N, its contour lines, the Legendre table, and for the instantaneous maps the
// Sun's mark and the hour.
void MapaInterpolado(TMapaCampo& m, TMapa& s, int indice, TArmonicosCampo& ia, TArmonicosCampo& ip,
                     TArmonicosCampo& iw) {
    Lienzo& l = s.l;
    // N is the number of steps in 90 degrees. N = 9 gives nodes 10 degrees apart, 19 latitudes by
    // 37 longitudes.
    const int N = std::clamp(m.Finura, 1, 90);
    auto rA = ReservarRejillaCampo();
    auto rF = ReservarRejillaCampo();
    const bool progreso = N > 9;
    if (progreso) {
        MostrarProgreso(Recortado("%7.1f", m.Lambda) + " Trazando H" + std::to_string(indice) + " de la Componente " +
                        m.Componente);
        AvanzarProgreso(0);
    }
    // Half the distance between nodes in pixels, so full cells meet without overlapping. On a 720
    // by 360 map with N = 9 both are 10 pixels.
    const double MW = s.W / (8.0 * N), MH = s.H / (4.0 * N);
    // Keeps the cell size in step with the node spacing: N = 18 halves the size used at N = 9.
    s.k = s.k * 9 / N;
    double lo = 1e30, hi = -1e30, X = 0;
    s.factor = 11;
    const double maxR = s.maxR;
    for (int i = 0; i <= 4 * N; ++i) {
        if (progreso) AvanzarProgreso(Redondo(double(i) / (4 * N) * 100));
        const double lon = i * 90.0 / N;
        for (int j = -N; j <= N; ++j) {
            const double lat = j * 90.0 / N;
            double a, f, w;
            // The selected harmonics are interpolated one by one and only then added up for the
            // chosen hour. The sign becomes phase 0 or 180, that is, one of two hues, and the
            // fixed positive weight keeps the cell from being drawn as missing data.
            if (indice == -2) {
                InterpolarVoronoi(m, -1, s.sel.Menor, s.sel.Mayor, 0, lat, lon, ia, ip, iw);
                X = m.AscensionRecta - 15 * m.TiempoSidereo;
                const double v = SintetizarArmonicos(s.sel, ia, ip, lon - X + 270);
                a = std::fabs(v);
                f = v >= 0 ? 0 : 180;
                w = 240;
            } else {
                InterpolarVoronoi(m, -1, indice, indice, 0, lat, lon, ia, ip, iw);
                a = ia[indice];
                f = ip[indice];
                w = iw[indice];
            }
            (*rA)(j, i) = float(a);
            (*rF)(j, i) = float(f);
            s.maxR = maxR;
            DibujarCeldaCampo(s, false, indice, lat, lon, a, f, w, MW, MH, 0.75);
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
    }
    if (progreso) OcultarProgreso();
    // The cells were scaled by the starting maximum; from here on maxR is the largest interpolated
    // value, which the legend prints.
    s.maxR = hi;
    // A flat field still needs a range of some width for its levels. maxR was set first, so the
    // legend is not affected.
    if (!(hi > lo)) hi = lo + 1;
    const bool fase = BuscarParametro("wlevels");
    const TRejillaCampo* fuente = fase ? rF.get() : rA.get();
    FijarArmonicosSeleccionados(s.sel);
    const TNivelesCampo niveles = NivelesDeMapa(fase, s.sel, indice, m.Componente, lo, hi);
    // Kept only when the contours are really drawn, because ClaveCampo describes them from this
    // copy.
    if (!BuscarParametro("nolevels")) s.niveles = niveles;
    s.nivelesDeFase = fase;
    // Runs after the levels are fixed and before the Legendre table and the contours, so both of
    // those read the grid as this call leaves it.
    if (BuscarParametro("inventar")) InventarCampo(4 * N, N, const_cast<TRejillaCampo&>(*fuente));
    EscribirTablaLegendre(m, *rA, *rF, X);
    if (!BuscarParametro("nolevels")) {
        const double grosor = LeerParametroReal("GrosseLines=", 1);
        // Each contour is traced three times as wide first and then at its normal width. In the
        // reverse order the wide line would cover the thin one.
        TrazarCurvasNivel(*fuente, N, 4 * N, niveles, s.x0, s.y0, s.W, s.H, 3 * DecimasMmAPixeles(grosor), 0, progreso,
                          *m.Dispositivo);
        TrazarCurvasNivel(*fuente, N, 4 * N, niveles, s.x0, s.y0, s.W, s.H, DecimasMmAPixeles(grosor), 1, progreso,
                          *m.Dispositivo);
    }
    // Both grids are released only now because the table and the contours still read them.
    LiberarRejillaCampo(rA);
    LiberarRejillaCampo(rF);
    // The instantaneous maps mark the Sun at its longitude and declination: a yellow disc with a
    // red edge inside a white ring. The hour goes on the legend's line, aligned with the map's
    // right edge.
    if (indice < 0) {
        const int pluma = DecimasMmAPixeles(3), radio = Redondo(s.H / 40.0);
        const double lonSol = Normalizar360(m.AscensionRecta - 15 * m.TiempoSidereo);
        MarcarPuntoMapa(s, ColorHsb(0, 1, 1), RGB(255, 255, 0), pluma, lonSol, m.Declinacion, radio);
        MarcarPuntoMapa(s, ColorHsb(0, 0, 1), 0, pluma, lonSol, m.Declinacion, 2 * pluma + radio);
        FijarFuenteLeyenda(l);
        l.TextOut(s.x0 + s.W - l.TextWidth(m.TextoHora), s.y0 + s.H + 2 * l.TextHeight("M"), m.TextoHora);
    }
}

// The symbol style: one symbol a station and its mirror in the other hemisphere.
void MapaSimbolos(TMapaCampo& m, TMapa& s, int indice, bool diferencial) {
    // Half sides are capped at 36 degrees each way. An EdadDirecciones of magnitude 998 or 999
    // makes k so large that almost any amplitude reaches the cap, which is then 1.25 or 2.5
    // degrees, giving symbols of nearly uniform height.
    double MW = s.W / 10.0, MH = s.H / 5.0;
    if (std::fabs(EdadDirecciones) >= 998) MW = MH = s.W / 288.0;
    if (std::fabs(EdadDirecciones) >= 999) MW = MH = s.W / 144.0;
    for (int i = 1; i <= m.Cuenta; ++i) {
        const TEstacionCampo& e = m.Estacion(i);
        // Stations with fewer than 240 values of harmonic 1 get narrower symbols: 120 values give
        // factor 6 and half the width.
        s.factor = e.Cuenta[1] / 20.0;
        double lat = e.Latitud, lon = e.Longitud;
        if (m.Tipo == 2) {
            double r;
            const TVector3& g = e.VectorGeomagnetico;
            CartesianasAEsfericas(lat, lon, r, g.x, g.y, g.z);
        }
        const double a = s.amp[std::size_t(i)], f = s.fase[std::size_t(i)];
        // The mirror symbol keeps the phase for component X and shifts it by half a turn for the
        // others.
        const double f2 = m.Componente == "X" ? f : Normalizar360(f + 180);
        DibujarCeldaCampo(s, false, indice, lat, lon, a, f, e.Cuenta[indice], MW, MH, 1);
        // The mirror is the reflection through the map's centre: a station at latitude 20,
        // longitude 50 reappears at -20, 310.
        DibujarCeldaCampo(s, true, indice, -lat, 360 - lon, a, f2, e.Cuenta[indice], MW, MH, 1);
    }
    // Done before LeyendaCampo reads the description, and the change stays in the map object after
    // the drawing.
    if (!diferencial) m.Descripcion.clear();
}

// Station codes, in four passes by the length of each station's record.
void RotularEstaciones(TMapaCampo& m, TMapa& s) {
    // Pass 0 takes records under 4 years, pass 1 those of 4 to 7, pass 2 those of 8 to 11 and pass
    // 3 the longer ones. The labels are opaque, so where they collide the longest record ends on
    // top.
    const double tamano = LeerParametroReal("nombres=", 6);
    for (int p = 0; p <= 3; ++p)
        for (int i = 1; i <= m.Cuenta; ++i) {
            const TEstacionCampo& e = m.Estacion(i);
            if (std::min(e.Anos / 4, 3) != p) continue;
            // The hue follows the first year: 1900 gives 230 and 1960 gives 320.
            RotularEstacion(s, e, CodigoEnPasada(e.Codigo, p), 230 + 1.5 * (e.PrimerAno - 1900), tamano);
        }
}

// The room the coordinates and the key take: the latitude labels left of the map, the longitude
// labels, the legend line and the key line under it. The map keeps its 2:1 shape, shrunk as needed
// to leave that room inside the box.
void ReservarMargenesCampo(TMapa& s, int izquierda, int arriba, int ancho, int alto) {
    // The font has to be set before measuring, since all the margins depend on it.
    FijarFuenteLeyenda(s.l);
    const int h = s.l.TextHeight("M"), wLat = s.l.TextWidth("60°N "_cp);
    // Four text lines go below the map, but the space outside the earlier margin counts towards
    // them. In a 1000 by 400 box with 10-pixel lines and 30-pixel latitude labels, the 760 by 380
    // map shrinks to 700 by 350.
    const int abajo = std::min(arriba + alto, s.y0 + s.H + 4 * h), derecha = std::min(izquierda + ancho, s.x0 + s.W);
    const int x0 = std::max(s.x0, izquierda + wLat);
    int W = derecha - x0, H = abajo - 4 * h - s.y0;
    // In a box too small for the labels the map keeps the size it had.
    if (W < 8 || H < 4) return;
    if (2 * H > W) H = W / 2;
    else W = 2 * H;
    s.x0 = x0;
    s.W = W;
    s.H = H;
}

// Latitudes every 30 degrees left of the map, longitudes (east, 0 to 360) every 60 under it.
void CoordenadasCampo(TMapa& s) {
    FijarFuenteLeyenda(s.l);
    s.l.Fondo = ModoFondo::Transparente;
    const int h = s.l.TextHeight("M");
    for (int lat = -60; lat <= 60; lat += 30) {
        // The equator carries no letter, and below 0, 180 and 360 do not either, because east and
        // west coincide there.
        const std::string t = lat == 0 ? "0°"_cp : std::to_string(std::abs(lat)) + (lat > 0 ? "°N"_cp : "°S"_cp);
        const int y = Redondo(s.y0 + s.H * (90.0 - lat) / 180);
        s.l.TextOut(s.x0 - s.l.TextWidth(t + " "), y - h / 2, t);
    }
    for (int lon = 0; lon <= 360; lon += 60) {
        const std::string t = std::to_string(lon) + (lon % 180 == 0 ? "°"_cp : "°E"_cp);
        const int x = Redondo(s.x0 + s.W * lon / 360.0);
        const int w = s.l.TextWidth(t);
        // The outer labels are pushed inwards so that 0° and 360° stay within the map's width.
        s.l.TextOut(std::clamp(x - w / 2, s.x0, s.x0 + s.W - w), s.y0 + s.H + 1, t);
    }
}

// A bar of `pasos` hues from `tono0` to `tono1` at saturation `sat`, `ancho` pixels from x; returns its end.
int BarraTonos(Lienzo& l, int x, int y, int ancho, int alto, double tono0, double tono1, double sat) {
    const int pasos = 24;
    const EstiloBrocha estilo = l.Brush.Estilo;
    l.Brush.Estilo = EstiloBrocha::Solida;
    for (int q = 0; q < pasos; ++q) {
        // Each strip takes the hue at its middle: from 0 to 360 the first is 7.5 and the last
        // 352.5.
        l.Brush.Color = ColorDeDispositivo(ColorHsb(std::fmod(tono0 + (tono1 - tono0) * (q + 0.5) / pasos, 360), sat, 1));
        // Neighbouring strips compute their common edge with the same integer division, so no gap
        // opens when the width is not a multiple of 24.
        l.FillRect({x + ancho * q / pasos, y, x + ancho * (q + 1) / pasos, y + alto});
    }
    l.Brush.Estilo = estilo;
    return x + ancho;
}

// The key of what the map's hues and sizes stand for, at (x, y): the phase of each cell or symbol,
// and the contour levels of the field style (their values and hues) or, in the symbol style, what
// the two shapes are. Pieces that would run past the map's right edge are left out.
void ClaveCampo(TMapa& s, int y, bool campo, const TNivelesCampo* niveles, bool nivelesDeFase) {
    Lienzo& l = s.l;
    FijarFuenteLeyenda(l);
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M"), barra = 6 * l.TextWidth("M"), fin = s.x0 + s.W;
    int x = s.x0;
    // Writing a piece moves x to its end, so the key grows to the right and cabe tests the next
    // piece from there.
    auto texto = [&](const std::string& t) {
        l.TextOut(x, y, t);
        x += l.TextWidth(t);
    };
    auto cabe = [&](int ancho) { return x + ancho <= fin; };
    // The same saturations that the field cells and the symbols pass to DibujarCeldaCampo.
    const double sat = campo ? 0.75 : 1;
    const std::string fase = s.m.Tipo == 2 ? "fase (coord. geomagnéticas): 0° "_cp : "fase: 0° "_cp;
    if (!cabe(l.TextWidth(fase + " 360°"_cp) + barra)) return;
    texto(fase);
    x = BarraTonos(l, x, y + h / 5, barra, 3 * h / 5, 0, 360, sat);
    texto(" 360°"_cp);
    if (campo && niveles && niveles->Cuenta > 0) {
        const int n = niveles->Cuenta;
        const std::string nombre = nivelesDeFase ? "    curvas de fase: " : "    curvas de amplitud (nT): ";
        // Levels count from 1, so these are the lowest and the highest.
        const std::string lo = Recortado("%.1f", niveles->Valor[1]), hi = Recortado("%.1f", niveles->Valor[n]);
        if (!cabe(l.TextWidth(nombre + lo + "  " + hi) + barra)) return;
        texto(nombre + lo + " ");
        x = BarraTonos(l, x, y + h / 5, barra, 3 * h / 5, niveles->Tono[1], niveles->Tono[n], 1);
        texto(" " + hi);
    } else if (!campo) {
        // If the full explanation does not fit, the shorter one about size alone is tried before
        // giving up.
        const std::string formas = "    lado: raíz de la amplitud;  rectángulo: estación, elipse: su simétrica por el centro"_cp;
        if (cabe(l.TextWidth(formas))) texto(formas);
        else if (cabe(l.TextWidth("    lado: raíz de la amplitud"_cp))) texto("    lado: raíz de la amplitud"_cp);
    }
}

void LeyendaCampo(TMapaCampo& m, TMapa& s, int indice, const std::string& prefijo) {
    // Runs even with "notexto", which suppresses only the printed line, and leaves the description
    // cut to 64 characters.
    if (indice < 0) m.Descripcion = (m.Descripcion + "  H:" + ArmonicosActivosDibujo).substr(0, 64);
    FijarFuenteLeyenda(s.l);
    char b[48];
    std::snprintf(b, sizeof b, "  Max R %7.1f", s.maxR);
    const std::string leyenda = (m.EncabezadoVentana + "  " + prefijo + m.Componente + "  H" + std::to_string(indice) +
                                 b + "  " + m.NombreTabla + "  Nb:" + m.Proximidad + " " + m.Descripcion)
                                    .substr(0, 118);
    if (!BuscarParametro("notexto")) s.l.TextOut(s.x0, s.y0 + s.H + 2 * s.l.TextHeight("M"), leyenda);
}

}  // namespace

// Draws one map from start to end: box and margins, frame and coordinates, station amplitudes,
// then the field or the symbols, and last the labels, legend and key. A negative EdadDirecciones
// selects the field style, and its magnitude sets the symbol size.
void DibujarCampo(TMapaCampo& m, int indice, int izquierda, int arriba, int ancho, int alto) {
    if (!m.Dispositivo || !m.Dispositivo->Lienzo) return;
    TMapa s(m, *m.Dispositivo->Lienzo);
    const bool campo = EdadDirecciones < 0;
    if (indice == -2 && !MapaInstantaneoPosible(s, izquierda, arriba, campo)) return;
    if (BuscarParametro("traza")) AbrirTrazaCampo(m, "zil.trz");
    TArmonicosCampo ia, ip, iw;
    LimpiarResultadosInterpolacion(ia, ip, iw);
    // Must precede AmplitudesEstaciones, which reads the slot -1 filled here.
    if (indice == -1) ValorInstantaneoEstaciones(m, s.sel);
    if (indice < -2) indice = 0;

    s.x0 = izquierda;
    s.y0 = arriba;
    s.W = ancho;
    s.H = alto;
    AjustarCajaCampo(s.x0, s.y0, s.W, s.H);
    ReservarMargenesCampo(s, izquierda, arriba, ancho, alto);
    // An EdadDirecciones of 5 gives 0.05 of the map's width, and 0 falls back to 0.025.
    s.k = EdadDirecciones != 0 ? std::fabs(EdadDirecciones) / 100 : 0.025;
    const bool diferencial = BuscarParametro("diferencial");
    MarcoCampo(s);
    CoordenadasCampo(s);

    std::string prefijo;
    // The instantaneous field takes a fixed scale instead of the stations' maximum, so no station
    // amplitudes are computed for it.
    if (indice == -2) s.maxR = m.Dispositivo->EsPantalla ? 1 : 25;
    else prefijo = AmplitudesEstaciones(m, s, indice, diferencial, ia, ip, iw);
    // With no amplitude to scale by, only the frame and coordinates remain. The trace is closed on
    // this path as well.
    if (s.maxR == 0) {
        CerrarTrazaCampo(m);
        return;
    }
    s.l.Fondo = ModoFondo::Transparente;
    s.l.Pen.Ancho = 1;
    if (campo) MapaInterpolado(m, s, indice, ia, ip, iw);
    else MapaSimbolos(m, s, indice, diferencial);
    if (BuscarParametro("nombres")) RotularEstaciones(m, s);
    LeyendaCampo(m, s, indice, prefijo);
    // The key goes on the line under the legend. The height is measured in the legend font that
    // LeyendaCampo has just set, so the order of these two calls matters.
    ClaveCampo(s, s.y0 + s.H + 3 * s.l.TextHeight("M"), campo, &s.niveles, s.nivelesDeFase);
    if (BuscarParametro("WaveLets")) EscribirCajasOndas(m);
    CerrarTrazaCampo(m);
}
