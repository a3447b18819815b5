// Day maps "helice", radiation curves "radiac" and the synthesis and
// display of the two-dimensional terms of "bifour.zil".
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/trazos.h"
#include "foundations/dispositivo.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/meteo.h"
#include "solarterrestrial/meteointerno.h"

using namespace meteo;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The harmonics run from 0 to 24, and 24 is the highest that 48 equal sectors can resolve. The 366
// columns give day indices 0 to 365, so a leap year fits.
constexpr int kSectores = 48, kDias = 366, kArmonicos = 25;

long long T(double x) { return Trunc(x); }

void Pluma(Lienzo& l, TColor c, int ancho) {
    l.Pen.Color = c;
    l.Pen.Ancho = ancho;
    l.Pen.Estilo = EstiloPluma::Solida;
}

void Linea(Lienzo& l, int x1, int y1, int x2, int y2) {
    l.MoveTo(x1, y1);
    l.LineTo(x2, y2);
}

// The unit of a map's values, for the variables whose column has one (readings as read).
std::string UnidadVariable(const std::string& var) {
    // A fourth letter other than 'v' picks a value mode that is not the plain reading, and the map
    // then gets no unit. Names of three letters or fewer skip this test.
    if (var.size() > 3 && var[3] != 'v') return "";
    switch (var.empty() ? ' ' : var[0]) {
        case 't': return "°C"_cp;
        case 'b': return "mbar";
        case 'h': return "%";
        default: return "";
    }
}

// The months under a span of the 365 days of a year: a tick and the month's name at its first day.
template <class FX>
void MesesBajo(Lienzo& l, FX X, int abajo) {
    // The font has to be set before TextHeight is called below, because the tick length and the
    // label row are measured from it. Callers also go on measuring with this font after the call.
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLetra(9));
    l.Font.Negrita = false;
    l.Font.Color = Hsb(0, 0, 0);
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Clara;
    Pluma(l, Hsb(0, 0, 0), 1);
    const int h = std::max(1, l.TextHeight("Mg")), marca = std::max(2, h / 4);
    int dia = 0;
    for (int m = 0; m < 12; ++m) {
        // The days before each month add up in `dia`, so January stands at X(0) and February at
        // X(31). The caller's X turns that day into a pixel, which keeps the ticks on the same
        // scale as the plot above them.
        const int x = X(dia);
        Linea(l, x, abajo, x, abajo + marca);
        l.TextOut(x, abajo + marca, kMesesCortos[m]);
        dia += kDiasMes[m];
    }
}

}  // namespace

// ---- helice --------------------------------------------------------------------------------

namespace {

// The scales of the day map: the months under the map and under the amplitude band, the phase of
// harmonic N up the map's left side (one band of 0 to 360 degrees a cycle), the amplitude's range
// at the band's left, the axes named, and right of the map the key of the marks' colours.
void EjesHeliceMeteo(Lienzo& l, const TEstadoMeteo& e, int N, int izq, int abajo, int ancho, int fondo, int alto,
                     double menor, double mayor) {
    // This must stay the same mapping as the X of DibujarHeliceMeteo, or the month ticks would
    // drift away from the day marks.
    auto X = [&](double d) { return izq + int(Round(ancho * d / 365)); };
    MesesBajo(l, X, abajo);
    MesesBajo(l, X, fondo);
    const int h = std::max(1, l.TextHeight("Mg")), blanco = l.TextWidth(" ");
    const std::string dia = "día del año"_cp;
    l.TextOut(izq + (ancho - l.TextWidth(dia)) / 2, fondo + h + h / 4, dia);
    // Harmonic 0 has no cycle to divide the side into, so it gets one band; this also keeps the
    // division by `bandas` off zero.
    const int bandas = std::max(1, N);
    for (int k = 0; k <= bandas; ++k)
        for (int q = 0; q < (k < bandas ? 2 : 1); ++q) {
            // Each band carries a 0° and a 180° tick, and the last turn of k adds the closing 360°
            // at the top. With N = 2 the labels stand at 0, 1/4, 1/2, 3/4 and 1 of the side: 0°,
            // 180°, 0°, 180°, 360°.
            const int y = abajo - int(Round(ancho * (k + q / 2.0) / bandas));
            const std::string t = q == 1 ? "180°"_cp : k == bandas ? "360°"_cp : "0°"_cp;
            Linea(l, izq - blanco, y, izq, y);
            l.TextOut(izq - blanco - l.TextWidth(t + " "), y - h / 2, t);
        }
    const std::string fase = "fase del armónico "_cp + std::to_string(N) + " (°), una banda por ciclo"_cp;
    const int escape = l.Font.Escapamiento;
    // The angle is in tenths of a degree, so 900 turns the text a quarter and it reads upwards
    // from its starting point. That is why the y of both names is the lower end of a centred span.
    // The old angle is put back afterwards, for the level labels that follow.
    l.Font.Escapamiento = 900;
    // Turned, the names stand left of the phase labels, but never left of the box.
    const int xf = std::max(e.Izquierda, izq - blanco - l.TextWidth("180° "_cp) - h - h / 4);
    // A name longer than the side it labels is left out rather than drawn over its neighbours.
    if (l.TextWidth(fase) <= ancho) l.TextOut(xf, abajo - (ancho - l.TextWidth(fase)) / 2, fase);
    const std::string amp = "amplitud";
    if (l.TextWidth(amp) <= alto) l.TextOut(xf, fondo - (alto - l.TextWidth(amp)) / 2, amp);
    l.Font.Escapamiento = escape;
    const std::string unidad = UnidadVariable(e.Variable), sufijo = unidad.empty() ? "" : " " + unidad;
    for (const auto& [v, y] : {std::pair{mayor, fondo - alto}, std::pair{menor, fondo - h}})
        l.TextOut(izq - blanco - l.TextWidth(st::Fmt("%.2f", v) + sufijo + " "), y, st::Fmt("%.2f", v) + sufijo);
    // The marks' colours: the day's amplitude of harmonic N from the least (blue) to the greatest (red).
    const int xb = izq + ancho + h / 2, barra = std::max(6, h);
    constexpr int kPasos = 48;
    for (int k = 0; k < kPasos; ++k) {
        // The same hue formula as the day marks, taken at the middle of each step: the first step
        // has hue 237.5 (blue) and the last 2.5 (red).
        const TColor c = Hsb((1 - (k + 0.5) / kPasos) * 240, 0.5, 1);
        // Both edges come from the same integer expression at k and k + 1, so rounding leaves no
        // gap or overlap between steps even when the side does not divide by 48.
        Celda(l, xb, abajo - ancho * (k + 1) / kPasos, xb + barra - 1, abajo - ancho * k / kPasos - 1, c, c);
    }
    l.Brush.Estilo = EstiloBrocha::Clara;
    const int xt = xb + barra + h / 4;
    l.TextOut(xt, abajo - ancho, st::Fmt("%.2f", mayor) + sufijo);
    l.TextOut(xt, abajo - h, st::Fmt("%.2f", menor) + sufijo);
    const std::string clave = "amplitud del";
    l.TextOut(xt, abajo - ancho / 2 - h, clave);
    l.TextOut(xt, abajo - ancho / 2, "armónico "_cp + std::to_string(N));
}

}  // namespace

// Draws one harmonic of the daily cycle against the day of the year. Readings are summed by sector
// of the body's mundane circle and by day; the show step averages them, takes 25 harmonics of each
// complete day and draws harmonic N as phase marks with an amplitude band below. The sums live in
// Rejillas between calls. Showing turns the sums of complete days into means, so all accumulation
// belongs before it.
void DibujarHeliceMeteo(bool zero, bool acum, bool show, bool nomo, TEstadoMeteo& e) {
    double pico = 0;
    // n sets how many quarter-hour steps a reading is spread over. The call also moves the shared
    // chart to the station, which the mundane positions below depend on.
    const int n = FijarEstacionMeteo(e.Estacion, pico);
    if (zero || !e.Rejillas) {
        e.Rejillas = std::make_unique<TRejillasMeteo>();
        AreaDeDibujo(e, *e.Rejillas);
        st::GuardarTrabajo("zara.zil", "");
    }
    TRejillasMeteo& r = *e.Rejillas;
    // The grids object can exist while the day tables are still empty, so their size is checked
    // apart from the object itself.
    if (zero || r.SumaDia.empty()) {
        // One row more than the 48 sectors: an angle of exactly 360 degrees gives index 48, which
        // must still be a legal place.
        r.SumaDia.assign(std::size_t((kSectores + 1) * kDias), 0.0);
        r.CuentaDia.assign(std::size_t((kSectores + 1) * kDias), 0.0);
        r.Completo.assign(kDias, false);
        r.Amplitud.assign(std::size_t(kArmonicos * kDias), 0.0);
        r.Fase.assign(std::size_t(kArmonicos * kDias), 0.0);
    }
    // One layout serves all four tables: the row is a sector or a harmonic, the column a day.
    // Amplitud and Fase have 25 rows, so j must stay below kArmonicos.
    auto idx = [](int k, int d) { return std::size_t(k * kDias + d); };
    // Day columns are counted from the start of the smallest stored year. Readings more than a
    // year later fall past column 365 and are dropped, so years are not folded onto each other.
    const double ref = Dia0(e.AnoMenor);
    const char cuerpo = e.Variable[2];
    // Station 0 is accumulated when the lower year bound is 89; the other stations have no such
    // condition. Without the shared chart nothing can be placed, and the tables stay as they are.
    if (acum && EfemeridesAuxiliar && (e.Estacion != 0 || e.AnoInferior == 89)) {
        for (int ano = kPrimerAnoMeteo; ano < kPrimerAnoMeteo + kAnosMeteo; ++ano)
            for (int mes = 1; mes <= 12; ++mes) {
                const TMesMeteo& m = e.Mes(ano, mes);
                for (int c = 1; c <= m.Cuenta; ++c) {
                    const TLecturaMeteo& l = m.Lecturas[std::size_t(c - 1)];
                    // The test is on the stored reading, before the value mode is applied, so a
                    // negative difference computed from valid readings still enters the sums.
                    if (l.Valor < 0) continue;
                    double v = 0;
                    if (!ValorModoMeteo(e, ano, mes, c, v)) continue;
                    // A reading counts n + 1 times, at quarter-hour steps from its own moment:
                    // with n = 3 at +0, +15, +30 and +45 minutes. This helps fill sectors that the
                    // body crosses between two readings.
                    for (int k = 0; k <= n; ++k) {
                        const double t = l.Dia + k / 96.0;
                        const long long dia = T(t - ref);
                        // Testing t < ref is needed besides the upper limit, because a difference
                        // such as -0.4 truncates to 0 and would be booked on the first day.
                        if (t < ref || dia > 365) continue;
                        // The date must be set before the position and the mundane place are asked
                        // for, since both are taken at the chart's current moment.
                        EfemeridesAuxiliar->FijarFecha(t);
                        TPosicion p;
                        if (!EfemeridesAuxiliar->PosicionPorCodigo(OpcionesCarta, std::string(1, cuerpo), p)) continue;
                        // The mundane position counts twelve houses from 1, so taking 1 off and
                        // multiplying by 30 gives degrees. A value of 4.5 becomes 105 degrees, and
                        // 105 / 360 * 48 = 14 is its sector.
                        const double ang = (EfemeridesAuxiliar->PosicionMundana(p.Longitud, p.Latitud) - 1) * 30;
                        const long long s = T(ang / 360 * kSectores);
                        if (s < 0 || s > kSectores) continue;
                        r.SumaDia[idx(int(s), int(dia))] += v;
                        r.CuentaDia[idx(int(s), int(dia))] += 1;
                    }
                }
            }
    }
    if (show) {
        for (int d = 0; d < kDias; ++d) {
            bool completo = true;
            // The harmonics below assume 48 equally spaced values, so a day with even one empty
            // sector is left out of the transform, the statistics and the drawing.
            for (int s = 0; s < kSectores; ++s) completo &= r.CuentaDia[idx(s, d)] > 0;
            r.Completo[std::size_t(d)] = completo;
            if (!completo) continue;
            for (int s = 0; s < kSectores; ++s) {
                r.SumaDia[idx(s, d)] /= r.CuentaDia[idx(s, d)];
                // With the count set to 1 the cell holds its mean, and a second show divides by 1
                // and leaves it unchanged.
                r.CuentaDia[idx(s, d)] = 1;
            }
            for (int j = 0; j < kArmonicos; ++j) {
                double C = 0, S = 0;
                for (int k = 0; k < kSectores; ++k) {
                    C += r.SumaDia[idx(k, d)] * std::cos(2 * kPi * j * k / kSectores);
                    S += r.SumaDia[idx(k, d)] * std::sin(2 * kPi * j * k / kSectores);
                }
                // Dividing by 48 makes harmonic 0 the day's mean and gives half the swing for
                // harmonics 1 to 23: a pure wave 10·cos(jx) yields 5. Amplitudes are comparable
                // among those harmonics, but not directly with the wave's height in the readings.
                C /= kSectores;
                S /= kSectores;
                r.Amplitud[idx(j, d)] = std::sqrt(C * C + S * S);
                // The phase is that of a cosine: the wave has its crest where j times the sector
                // angle equals it.
                r.Fase[idx(j, d)] = Normalizar360(ArcoTangenteCompleta(S, C) * 180 / kPi);
            }
        }
        // Clamped because N indexes the harmonic tables, whose rows end at 24.
        const int N = static_cast<int>(std::clamp<long long>(Round(ArmonicoActual), 0, kArmonicos - 1));
        double menor = 1e300, mayor = -1e300, suma = 0;
        int completos = 0;
        for (int d = 0; d < kDias; ++d)
            if (r.Completo[std::size_t(d)]) {
                const double a = r.Amplitud[idx(N, d)];
                menor = std::min(menor, a);
                mayor = std::max(mayor, a);
                suma += a;
                ++completos;
            }
        // Without a complete day the extremes still hold their starting values of ±1e300, which
        // must not reach the titles or the scales.
        if (completos == 0) menor = mayor = 0;
        // Equal extremes would divide by zero in the hue and in the band's height. Widening the
        // range by 1 puts every mark at the blue end and the band's line on its floor.
        if (mayor <= menor) mayor = menor + 1;
        const double media = completos ? suma / completos : 0;
        // Text left by an earlier show is dropped here, so the nomo step does not write it out
        // again.
        e.Rejillas->Zara.clear();
        if (e.Dispositivo && e.Dispositivo->Lienzo) {
            Lienzo& l = *e.Dispositivo->Lienzo;
            ConservarDispositivo guarda(*e.Dispositivo);
            const TColor rojo = Hsb(0, 1, 1);
            Titulo(l, r, 0, "fc " + NombreVariableMeteo(e.Variable[0]) + ":" + e.Variable + "->" + e.Archivo, rojo);
            Titulo(l, r, 1, st::Fmt("%7.2f  %7.2f", menor, mayor), rojo);
            TextoIzquierda(l, r, 1, "H" + std::to_string(N) + "  " + NombreSistemaActual(), rojo);
            Titulo(l, r, 2, st::Fmt("%5d  %7.2f", completos, media), rojo);
            const int izq = r.CentroX - r.Medio, abajo = r.CentroY + r.Medio, ancho = 2 * r.Medio;
            // When the second and third letters agree, the outlines take the white of the cells
            // and the grid disappears.
            const bool mismo = e.Variable[1] == e.Variable[2];
            // The empty cells' outlines in light grey: 121 black squares a side read as a dark field
            // that hides the day marks.
            for (int i = 0; i <= 120; ++i)
                for (int j = 0; j <= 120; ++j)
                    Celda(l, izq + ancho * i / 121, abajo - ancho * (j + 1) / 121, izq + ancho * (i + 1) / 121 - 1,
                          abajo - ancho * j / 121 - 1, Hsb(0, 0, 1), mismo ? Hsb(0, 0, 1) : Hsb(0, 0, 0.85));
            // Day 0 falls on the left edge and day 365 on the right. The argument may be
            // fractional, which lets a mark reach half a day to each side.
            auto X = [&](double d) { return izq + int(Round(ancho * d / 365)); };
            // Harmonic 0 has no phase, and the mark's height divides by N, so nothing is marked
            // for it.
            for (int d = 0; d < kDias && N > 0; ++d) {
                if (!r.Completo[std::size_t(d)]) continue;
                const double a = r.Amplitud[idx(N, d)];
                // The weakest complete day is blue (240) and the strongest red (0), with the hue
                // running linearly between them.
                const TColor c = Hsb((1 - (a - menor) / (mayor - menor)) * 240, 0.5, 1);
                for (int k = 0; k < N; ++k) {
                    // Harmonic N crests N times in one turn, so a day gets N marks, 1/N of the
                    // side apart. With N = 2 and a phase of 90 degrees they stand at 0.125 and
                    // 0.625 of the height, a quarter of the way up each band, which is where the
                    // side labels put 90 degrees.
                    const int y = abajo - int(Round(ancho * (r.Fase[idx(N, d)] / N / 360 + double(k) / N)));
                    Pluma(l, c, Px(3));
                    Linea(l, X(d - 0.5), y, X(d + 0.5), y);
                    DibujarElipseLlena(l, X(d), y, Px(10), Px(10), c, c, 1);
                }
            }
            // Amplitude band below the map.
            const int h2 = int(Round(r.Medio / 2.1));
            // The band takes 85% of the space below the map; the remaining 15% is the gap where
            // the first row of month names goes.
            const int fondo = abajo + h2, alto = int(Round(0.85 * h2));
            Pluma(l, Hsb(240, 1, 1), Px(1));
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.Brush.Color = Hsb(0, 0, 1);
            l.Rectangle(izq - ancho / 240, fondo - alto, izq + ancho + ancho / 240, fondo);
            // The line's hue moves 45 degrees with each harmonic: 0 for H1, 45 for H2, 90 for H3.
            Pluma(l, Hsb(45.0 * N - 45, 1, 1), Px(2));
            auto Y = [&](double a) { return fondo - int(Round((a - menor) / (mayor - menor) * alto)); };
            // Stopping before 365 keeps d + 1 inside the table. Two neighbouring complete days are
            // needed for a segment, so missing days stay visible as breaks and an isolated
            // complete day leaves no line.
            for (int d = 0; d < 365; ++d)
                if (r.Completo[std::size_t(d)] && r.Completo[std::size_t(d + 1)])
                    Linea(l, X(d - 0.1), Y(r.Amplitud[idx(N, d)]), X(d + 1.1), Y(r.Amplitud[idx(N, d + 1)]));
            EjesHeliceMeteo(l, e, N, izq, abajo, ancho, fondo, alto, menor, mayor);
        }
    }
    if (nomo) {
        // The text lives inside Rejillas, so it has to be written before the grids are released.
        // After the release the next call builds new grids, whatever its zero flag says.
        st::GuardarTrabajo("zara.zil", e.Rejillas->Zara);
        e.Rejillas.reset();
    }
}

// ---- radiac --------------------------------------------------------------------------------

const TEscalaRadiacion& EscalaRadiacionMeteo(char letra) {
    // Escala is the value at the top of the twelve grid lines and Paso the spacing of the dark,
    // labelled ones: for 'h' a line is worth 10 and the labels are 50 and 100. For 'R' the 1200 is
    // divided by the sine of 73.5 degrees, giving about 1251.5. The objects are static because
    // references to them are returned.
    static const TEscalaRadiacion h{120.0, "Hume", 5}, r{1200.0, "Rad", 5}, t{60.0, "Temp", 2}, a{120.0, "Altu", 3},
        R{1200.0 / std::sin(1.282817000215832239), "(Rad/Sin(Alt))", 5};
    // Case matters here: 'R' and 'r' have different scales, and a small 'a' falls through to the
    // default.
    switch (letra) {
        case 'h': return h;
        case 't': return t;
        case 'A': return a;
        case 'R': return R;
        default: return r;  // a letter without a scale of its own
    }
}

// The grid's scales: the solar hour under every other line, the value of the
// variable at each dark line, and the axes named.
static void RotularRejillaRadiacion(Lienzo& l, const TEscalaRadiacion& esc, int izquierda, int ancho, int arriba,
                                    int alto) {
    // Values up to 0.01 count as no magnification. DibujarRadiacionMeteo applies the same rule to
    // the curves, and the two must agree or the labels would not fit the data.
    const double zoom = EdadDirecciones > 0.01 ? EdadDirecciones : 1.0;  // the data's magnification
    const int abajo = arriba + alto, centro = izquierda + ancho / 2;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLetra(9));
    l.Font.Color = Hsb(0, 0, 0);
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M");
    for (int hr = -12; hr <= 12; hr += 2) {
        // The lines stay in place and the labels change with the magnification: the outer ones
        // read 0h and 24h at zoom 1, but 6h and 18h at zoom 2.
        const std::string t = st::Fmt("%gh", 12 + hr / zoom);
        const int x = centro + int(T(ancho * hr / 24.0));
        // Clamping pulls the first and last label inward, so that half of their text does not hang
        // outside the plot.
        l.TextOut(std::clamp(x - l.TextWidth(t) / 2, izquierda, izquierda + ancho - l.TextWidth(t)), abajo + h / 4, t);
    }
    const std::string hora = "hora solar";
    l.TextOut(centro - l.TextWidth(hora) / 2, abajo + h / 4 + h, hora);
    for (int k = esc.Paso; k <= 12; k += esc.Paso) {
        const int y = abajo - int(T(alto * k * 100 / 1200.0));
        l.TextOut(izquierda + h / 4, y + h / 8, st::Fmt("%g", k * esc.Escala / 12 / zoom));
    }
    l.TextOut(izquierda + h / 4, arriba + alto / 2, esc.Etiqueta);
    // What the values are measured in, under the variable's short name.
    const std::string_view nombre = esc.Etiqueta;
    // The unit is chosen by comparing the label's text; renaming a label in EscalaRadiacionMeteo
    // would send it to the last case. The "x 10" of "Altu" matches the curve code, which plots ten
    // times the altitude.
    const char* unidad = nombre == "Temp"   ? "(°C)"_cp
                         : nombre == "Hume" ? "(%)"
                         : nombre == "Altu" ? "(altura del Sol x 10)"
                         : nombre == "Rad"  ? "(unidades del archivo)"
                                            : "(unidades del archivo / sen altura)";
    l.TextOut(izquierda + h / 4, arriba + alto / 2 + h, unidad);
    // The curves' colours: the hue runs with the day (10 degrees a day), round every 36 days.
    int x = centro - ancho / 4;
    const int y = abajo + h / 4 + 2 * h + h / 4, barra = ancho / 6;
    const std::string antes = "color de cada curva: su día, día 1 "_cp, despues = " día 36, y vuelve a empezar"_cp;
    // The two texts and the bar are centred as one piece, but a key wider than the plot starts at
    // its left edge.
    x = std::max(izquierda, centro - (l.TextWidth(antes + despues) + barra) / 2);
    l.TextOut(x, y, antes);
    x += l.TextWidth(antes);
    const int pasos = 36;
    for (int k = 0; k < pasos; ++k) {
        // 36 steps of 10 degrees close the colour circle. The curves use 10 * day - 10, so day 1
        // is the first colour of the bar.
        const TColor c = Hsb(10.0 * k, 1, 1);
        Celda(l, x + barra * k / pasos, y + h / 5, x + barra * (k + 1) / pasos - 1, y + 4 * h / 5, c, c);
    }
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.TextOut(x + barra, y, despues);
}

// Plots the buffered readings straight onto the device against the hour of the day, one hue for
// each day of the month. The acum and show flags are ignored: each call draws whatever the buffers
// hold. What passes from call to call in Rejillas is the extremes, the day count and the last
// point, so the captions cover all calls since the grids were made.
void DibujarRadiacionMeteo(bool zero, bool, bool, bool nomo, TEstadoMeteo& e) {
    if (!e.Dispositivo || !e.Dispositivo->Lienzo) return;
    Lienzo& l = *e.Dispositivo->Lienzo;
    ConservarDispositivo guarda(*e.Dispositivo);
    const char letra = e.Variable[0];
    const TEscalaRadiacion& esc = EscalaRadiacionMeteo(letra);
    // The height is 80% of the box's shorter side, below a top margin of 10%, while the width is
    // that of the whole box. The rest below is for the hour labels and the colour key.
    const int q = std::min(e.Alto, e.Ancho);
    const int ancho = e.Ancho, alto = q * 4 / 5, arriba = e.Arriba + q / 10, abajo = arriba + alto;
    const int centro = e.Izquierda + ancho / 2;
    // The grid and its labels are drawn once, when the state is created; later calls add their
    // curves on top.
    if (zero || !e.Rejillas) {
        e.Rejillas = std::make_unique<TRejillasMeteo>();
        TRejillasMeteo& r = *e.Rejillas;
        r.Lado = ancho;
        r.CentroX = e.Izquierda + ancho / 2;
        r.CentroY = arriba + ancho / 2;
        for (int hr = -12; hr <= 12; hr += 2) {
            Pluma(l, Hsb(0, 0, hr % 6 == 0 ? 0.25 : 0.65), Px(1));
            const int x = centro + int(T(ancho * hr / 24.0));
            Linea(l, x, arriba, x, abajo);
        }
        for (int k = 0; k <= 12; ++k) {
            // The dark lines are those RotularRejillaRadiacion labels, since both use the scale's
            // Paso; the base line is dark too but has no label.
            Pluma(l, Hsb(0, 0, k % esc.Paso == 0 ? 0.25 : 0.65), Px(1));
            const int y = abajo - int(T(alto * k * 100 / 1200.0));
            Linea(l, e.Izquierda, y, e.Izquierda + ancho, y);
        }
        RotularRejillaRadiacion(l, esc, e.Izquierda, ancho, arriba, alto);
    }
    TRejillasMeteo& r = *e.Rejillas;
    double pico = 0;
    const int n = FijarEstacionMeteo(e.Estacion, pico);
    const double zoom = EdadDirecciones > 0.01 ? EdadDirecciones : 1.0;
    // With the letters "HD" the curve runs over the clock hour of the reading; otherwise the hour
    // is taken from the sky below.
    const bool hd = e.Variable[1] == 'H' && e.Variable[2] == 'D';
    // 32 places so that the day of the month indexes directly, from 1 to 31.
    std::string marcas(32, ' ');
    bool algo = false;
    for (int ano = kPrimerAnoMeteo; ano < kPrimerAnoMeteo + kAnosMeteo; ++ano)
        for (int mes = 1; mes <= 12; ++mes) {
            const TMesMeteo& m = e.Mes(ano, mes);
            int diaAnterior = -1;
            for (int c = 1; c <= m.Cuenta; ++c) {
                const TLecturaMeteo& lec = m.Lecturas[std::size_t(c - 1)];
                if (lec.Valor < 0) continue;
                algo = true;
                // Counts changes of day, restarting with each month. A day is counted once as long
                // as its readings stand together in the buffer.
                if (diaAnterior < 0 || lec.DiaMes != diaAnterior) ++r.DiasDistintos;
                diaAnterior = lec.DiaMes;
                // (n + 1) / 8 hours is half of n + 1 quarter hours, so the chart is set to the
                // middle of the reading's span: with n = 3, half an hour after the reading.
                const double t = lec.Dia + (n + 1) / 8.0 / 24.0;
                double hora = lec.Hora + lec.Minuto / 60.0;
                double v = lec.Valor;
                // The extremes are taken before the altitude replaces or divides the value, so the
                // caption shows the readings as stored even for 'A' and 'R'.
                r.Menor = std::min(r.Menor, v);
                r.Mayor = std::max(r.Mayor, v);
                // Without the shared chart the clock hour and the plain reading are plotted
                // instead.
                if (EfemeridesAuxiliar) {
                    EfemeridesAuxiliar->FijarFecha(t);
                    TPosicion p;
                    if (!hd && EfemeridesAuxiliar->PosicionPorCodigo(OpcionesCarta, "e", p)) {
                        double alfa = 0, delta = 0;
                        EclipticasAEcuatoriales(alfa, delta, p.Longitud, p.Latitud);
                        // The hour angle shifted by 180 degrees and divided by 15: the body on the
                        // meridian gives 12, and an hour angle of 45 degrees gives 225 / 15 = 15.
                        hora = Normalizar360(EfemeridesAuxiliar->TiempoSidereoLocal() + 180 - alfa) / 15;
                    }
                    if (letra == 'A' || letra == 'R') {
                        const double alt = AlturaSolMeteo(*EfemeridesAuxiliar);
                        if (alt < 0)
                            v = 0;
                        else if (letra == 'A')
                            v = alt * 900 / 90;
                        else {
                            // Close to the horizon the sine would blow the quotient up, so at 1
                            // degree or less the altitude itself stands in for it. Higher up, a
                            // reading of 500 at 30 degrees becomes 1000, which passes 900 and
                            // marks the day.
                            v = alt > 1 ? v / std::sin(alt * kPi / 180) : alt;
                            if (v > 900) {
                                // The day comes from the stored reading, so it is checked before
                                // it indexes the 32-place string.
                                if (lec.DiaMes > 31 || lec.DiaMes < 1)
                                    throw std::out_of_range("Día marcado fuera del mes"_cp);
                                marcas[std::size_t(lec.DiaMes)] = '.';
                            }
                        }
                    }
                }
                // Noon stands at the centre and the zoom spreads the hours around it. On a plot
                // 960 pixels wide, 15h lies 120 pixels to the right at zoom 1.
                const int x = centro + int(T(ancho * zoom * (hora - 12) / 24));
                const int y = abajo - int(T(alto * zoom * v / esc.Escala));
                Pluma(l, Hsb(10.0 * lec.DiaMes - 10, 1, 1), Px(1.5));
                // An x smaller than the last one means the hour has gone back, as at the start of
                // a new day. The curve then begins again with a point, instead of a line running
                // back across the plot. The last point is kept in Rejillas, so a curve can
                // continue over a change of month or call.
                if (r.HayPunto && x >= r.UltimoX)
                    Linea(l, r.UltimoX, r.UltimoY, x, y);
                else
                    Linea(l, x, y, x, y);
                r.HayPunto = true;
                r.UltimoX = x;
                r.UltimoY = y;
            }
        }
    // The "@@" in front tells that a station time correction was applied. The label is cut at 21
    // characters.
    std::string etiqueta = (e.Corregido ? std::string("@@") : std::string()) + esc.Etiqueta;
    if (etiqueta.size() > 21) etiqueta.resize(21);
    const TColor rojo = Hsb(0, 1, 1);
    // A separate box places the captions, leaving the state that is carried from call to call out
    // of it.
    TRejillasMeteo caja = {};
    caja.Lado = ancho;
    caja.CentroX = e.Izquierda + ancho / 2;
    caja.CentroY = arriba + ancho / 2;
    Titulo(l, caja, 0, etiqueta + (hd ? "/Hora->" : "/A.R.->") + e.Archivo, rojo);
    Titulo(l, caja, 1, st::Fmt("%7.2f %7.2f", r.Menor, r.Mayor), rojo);
    Titulo(l, caja, 2, "", rojo);
    TextoIzquierda(l, caja, 0, "A " + std::to_string(Round(ArmonicoActual)), rojo);
    TextoIzquierda(l, caja, 1, "M " + std::to_string(Round(Subarmonico)), rojo);
    if (algo) {
        std::string dias;
        // The list of marked days is held to 31 characters by adding a day if its number and a
        // space still fit. With every day marked it ends at 13: nine days take 18 characters and
        // four more take 12.
        for (int d = 1; d <= 31; ++d)
            if (marcas[std::size_t(d)] == '.' && dias.size() + std::to_string(d).size() + 1 <= 31)
                dias += std::to_string(d) + " ";
        TextoIzquierda(l, caja, 3, dias + "-> " + std::to_string(r.DiasDistintos), rojo);
        if (BuscarParametro("selecdays")) TextoIzquierda(l, caja, 2, TextoArmonicosActivos(), rojo);
    }
    if (nomo) e.Rejillas.reset();
}

// ---- bifour --------------------------------------------------------------------------------

void LeerBifour(std::string_view texto, std::string& titulo1, std::string& titulo2, std::vector<TTerminoBifour>& t) {
    const std::vector<std::string> lineas = DividirLineas(texto);
    // A text with fewer than two lines leaves the missing titles empty, and the terms are then
    // empty too.
    titulo1 = lineas.size() > 0 ? lineas[0] : std::string();
    titulo2 = lineas.size() > 1 ? lineas[1] : std::string();
    t.clear();
    for (std::size_t i = 2; i < lineas.size(); ++i) {
        double x[4];
        // The two indices are bounded before they become int, because converting a double outside
        // int's range is undefined. Amplitude and phase are kept as read.
        if (!st::LeerNumeros(lineas[i], x, 4) || std::fabs(x[0]) > 1e6 || std::fabs(x[1]) > 1e6) continue;
        t.push_back({int(x[0]), int(x[1]), x[2], x[3]});
    }
}

// Each pass keeps the terms at or above the threshold and makes their mean the next threshold, so
// the choice narrows to the strongest. Amplitudes 10, 6, 2 with threshold 1: the first pass keeps
// all (mean 6), the second 10 and 6 (mean 8), the third 10 alone, and from there nothing changes.
// Zero passes return no terms and the threshold as given.
std::vector<TTerminoBifour> SeleccionarTerminosBifour(const std::vector<TTerminoBifour>& t, double umbral,
                                                      int pasadas, double& umbralFinal) {
    std::vector<TTerminoBifour> kept;
    umbralFinal = umbral;
    for (int p = 0; p < pasadas; ++p) {
        // Recorded before the threshold moves on, so the caller gets the one that the returned
        // terms passed, not the one computed after them.
        umbralFinal = umbral;
        kept.clear();
        const TTerminoBifour* fuerte = nullptr;
        for (const TTerminoBifour& x : t) {
            // The strict comparison makes the first of several equal terms the strongest. The
            // pointer stays valid because `t` is not changed here.
            if (!fuerte || x.Amplitud > fuerte->Amplitud) fuerte = &x;
            if (x.Amplitud >= umbral) {
                if (kept.size() >= 690) throw std::out_of_range("Más de 690 términos en bifour.zil"_cp);
                kept.push_back(x);
            }
        }
        // A threshold above every amplitude would leave nothing to draw, so the strongest term is
        // kept alone. The result is empty after a pass just when the input is.
        if (kept.empty() && fuerte) kept.push_back(*fuerte);
        double s = 0;
        for (const TTerminoBifour& x : kept) s += x.Amplitud;
        // Kept terms are at or above the threshold, so their mean cannot fall below it. The
        // exception is the single term kept as a fallback, whose amplitude brings the threshold
        // down to itself.
        umbral = kept.empty() ? 0 : s / double(kept.size());
    }
    return kept;
}

namespace {

// The variable letters of a bifour title ("fc temperatura(x1.0):tHDvd->est89.txt" gives "tHDvd").
std::string VariableDeTitulo(const std::string& titulo) {
    // The arrow is searched from the "):" onwards, so one standing earlier in the title is not
    // taken. If either mark is missing the result is empty, and the callers then label the map by
    // plain fractions or cycles.
    const std::size_t a = titulo.find("):"), b = titulo.find("->", a == std::string::npos ? 0 : a);
    if (a == std::string::npos || b == std::string::npos) return "";
    return titulo.substr(a + 2, b - a - 2);
}

// The day-by-hour map: its columns are the days of a year, its rows the hours of a day.
bool EsDiaHora(const std::string& var) { return var.size() > 2 && var[1] == 'H' && var[2] == 'D'; }

// Called again after cells and coloured titles have been drawn, because those steps change the
// brush or the font. The clear brush lets text stand on the plot without a filled background.
void FuenteNegra(Lienzo& l) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLetra(9));
    l.Font.Negrita = false;
    l.Font.Color = Hsb(0, 0, 0);
    l.Brush.Estilo = EstiloBrocha::Clara;
}

// Text turned a quarter to the left, centred on (x, y) and read upwards.
void TextoVertical(Lienzo& l, int x, int y, const std::string& t) {
    // The text turns about its starting point, so it begins half its length below y and half a
    // line left of x. The angle is restored for the caller's next level text.
    const int escape = l.Font.Escapamiento, h = l.TextHeight("Mg");
    l.Font.Escapamiento = 900;
    l.TextOut(x - h / 2, y + l.TextWidth(t) / 2, t);
    l.Font.Escapamiento = escape;
}

// Tick labels and names of a square map's two axes: `marcasX` and `marcasY` give each tick's
// fraction of the side and its label; the names go under the x labels and, turned, left of the
// y labels. Returns the y just under the x axis' name.
int EjesCuadrado(Lienzo& l, int izq, int abajo, int lado, const std::vector<std::pair<double, std::string>>& marcasX,
                 const std::vector<std::pair<double, std::string>>& marcasY, const std::string& nombreX,
                 const std::string& nombreY) {
    FuenteNegra(l);
    Pluma(l, Hsb(0, 0, 0), 1);
    const int h = std::max(1, l.TextHeight("Mg")), marca = std::max(2, h / 4);
    // The x labels start under the lowest y label, so that the two never meet at the corner.
    const int yx = abajo + std::max(marca, h / 2 + 1);
    for (const auto& [f, t] : marcasX) {
        const int x = izq + int(Round(f * lado));
        Linea(l, x, abajo, x, abajo + marca);
        l.TextOut(x - l.TextWidth(t) / 2, yx, t);
    }
    int anchoY = 0;
    for (const auto& [f, t] : marcasY) {
        const int y = abajo - int(Round(f * lado));
        Linea(l, izq - marca, y, izq, y);
        l.TextOut(izq - marca - l.TextWidth(t + " "), y - h / 2, t);
        // The widest y label decides how far left the turned name must stand to clear all of them.
        anchoY = std::max(anchoY, l.TextWidth(t + " "));
    }
    l.TextOut(izq + (lado - l.TextWidth(nombreX)) / 2, yx + h, nombreX);
    TextoVertical(l, izq - marca - anchoY - h / 2 - h / 4, abajo - lado / 2, nombreY);
    // Two rows down: one for the tick labels, one for the axis name. The spectrum places its
    // colour key from this value.
    return yx + 2 * h;
}

// The heading lines, right-aligned from the box's top down.
void TitulosVerdes(Lienzo& l, int izq, int arriba, int lado, const std::vector<std::string>& lineas) {
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLetra(9));
    l.Font.Color = Hsb(120, 1, 0.6);
    const int alto = std::max(1, l.TextHeight("Mg"));
    for (std::size_t i = 0; i < lineas.size(); ++i)
        l.TextOut(izq + lado - l.TextWidth(lineas[i]), arriba + int(i) * alto, lineas[i]);
}

// The square map of the term plots inside its box: the three heading lines above it, `lineasBajo`
// text lines under it (the x axis and any key), room for the y axis at its left and `derecha`
// pixels at its right; as large as that leaves, up to the width / 2.3 half side it was drawn at.
struct TMarcoCuadrado {
    int Izq = 0, Abajo = 0, Lado = 1;
};
// Takes the smallest of three half sides and centres the square in what is left. With a line
// height of 10 and "-30 " 20 pixels wide, a box of 400 x 300 at the origin, 3 lines below and 60
// pixels at the right give limits of 174, 115 and 150. The side is then 230, Izq 75 and Abajo 265.
TMarcoCuadrado MarcoCuadrado(Lienzo& l, int izquierda, int arriba, int ancho, int alto, int lineasBajo, int derecha) {
    FuenteNegra(l);
    const int h = std::max(1, l.TextHeight("Mg"));
    const int izqEjes = l.TextWidth("-30 ") + 2 * h;  // the y labels and the turned name
    const int encima = 3 * h + h / 2, debajo = lineasBajo * h + h / 2;
    int medio = std::max(1, int(Round(ancho / 2.3)));
    medio = std::min(medio, (alto - encima - debajo) / 2);
    medio = std::min(medio, (ancho - izqEjes - derecha) / 2);
    // In a box too small for the margins the limits turn zero or negative; a half side of 1 keeps
    // the sizes positive.
    medio = std::max(1, medio);
    TMarcoCuadrado m;
    m.Lado = 2 * medio;
    // Centred in the room left for it.
    m.Izq = izquierda + izqEjes + std::max(0, (ancho - izqEjes - derecha - m.Lado) / 2);
    const int arribaMapa = arriba + encima + std::max(0, (alto - encima - debajo - m.Lado) / 2);
    m.Abajo = arribaMapa + m.Lado;
    return m;
}

}  // namespace

// Rebuilds a 121 x 121 map from the strongest stored terms: selection passes first, then the sum
// of their waves at each cell, then the coloured map with axes and key. Without "truesynth" the
// terms themselves are shown as a spectrum. Everything that can be cancelled comes before the
// first drawing call, so a stopped run leaves the canvas untouched.
void SintetizarBifour(TDispositivo& d, int izquierda, int arriba, int ancho, int alto) {
    if (!BuscarParametro("truesynth")) {
        DibujarEspectroBifour("bifour.zil", d, izquierda, arriba, ancho, alto);
        return;
    }
    if (!st::ExisteEnTrabajo("bifour.zil") || !d.Lienzo) return;
    // As a real: a huge "ondaarm=" is refused, not wrapped.
    const double pedidas = std::nearbyint(Subarmonico);
    if (pedidas > LimiteBifourPasadas)
        throw ErrorLimite(MensajeLimite("wheat", "ondaarm=", pedidas, LimiteBifourPasadas));
    // A zero or negative request means no pass: no term is kept and every cell of the map is 0.
    const int pasadas = pedidas > 0 ? int(pedidas) : 0;
    // The destructor runs on every way out, including the exceptions thrown on cancelling or by
    // too many terms, so the progress window does not stay open.
    struct TOcultar {
        ~TOcultar() { OcultarProgreso(); }
    } ocultar;
    MostrarProgreso("Síntesis de bifour.zil ..."_cp);
    // Moves the bar and then looks for a cancel request. The exception unwinds through the
    // function, so no caller of this lambda has to test a result.
    auto cancelado = [](int porcentaje) {
        AvanzarProgreso(porcentaje);
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("wheat"));
    };
    std::string t1, t2;
    std::vector<TTerminoBifour> todos;
    double umbral = EdadDirecciones;
    std::vector<TTerminoBifour> kept;
    for (int p = 0; p < pasadas; ++p) {
        // Every pass reads the file afresh.
        LeerBifour(st::LeerTrabajo("bifour.zil"), t1, t2, todos);
        double usado = 0;
        // One pass at a time, so that a cancel is noticed between passes. The next threshold is
        // therefore worked out here, by the same mean the function uses inside.
        kept = SeleccionarTerminosBifour(todos, umbral, 1, usado);
        double s = 0;
        for (const auto& x : kept) s += x.Amplitud;
        const double siguiente = kept.empty() ? 0 : s / double(kept.size());
        cancelado(50 * (p + 1) / pasadas);
        // The threshold moves on if another pass follows. After the last one it stays at the value
        // the kept terms were chosen with, which is the one the heading prints.
        if (p + 1 < pasadas) {
            // Settled: every later pass would keep the same terms at the same threshold.
            if (siguiente == umbral) break;
            umbral = siguiente;
        }
    }
    std::vector<double> v(121 * 121, 0.0);
    double menor = 1e300, mayor = -1e300;
    for (int o = 0; o <= 120; ++o) {
        // The passes fill the first half of the progress bar and the map's columns the second. The
        // check is made per column because the sum is the long part: 690 terms over 14641 cells
        // are about ten million cosines.
        cancelado(50 + 50 * o / 121);
        for (int t = 0; t <= 120; ++t) {
            // A counts cycles along o (across the map) and B along t (upwards). Dividing by 120
            // makes cells 0 and 120 a whole number of cycles apart, so opposite edges carry equal
            // values. The phase is subtracted, which puts a term's crest where its angle equals
            // the phase.
            double s = 0;
            for (const auto& x : kept)
                s += x.Amplitud * std::cos(2 * kPi * (x.A * o / 120.0 + x.B * t / 120.0) - x.Fase * kPi / 180);
            v[std::size_t(o * 121 + t)] = s;
            menor = std::min(menor, s);
            mayor = std::max(mayor, s);
        }
    }
    Lienzo& l = *d.Lienzo;
    ConservarDispositivo guarda(d);
    const std::string var = VariableDeTitulo(t1);
    const std::string unidad = UnidadVariable(var), sufijo = unidad.empty() ? "" : " " + unidad;
    FuenteNegra(l);
    // The colour bar and its values at the map's right.
    const int anchoClave = l.TextHeight("Mg") * 2 +
                           std::max({l.TextWidth(st::Fmt("%.1f", mayor) + sufijo), l.TextWidth(st::Fmt("%.1f", menor) + sufijo),
                                     l.TextWidth(st::Fmt("%.1f", (menor + mayor) / 2) + sufijo)});
    // The font must already be set, since the key's width and the frame are both measured with it.
    // The key's width is reserved at the right so that its numbers stay inside the box.
    const TMarcoCuadrado marco = MarcoCuadrado(l, izquierda, arriba, ancho, alto, 3, anchoClave);
    const int izq = marco.Izq, abajo = marco.Abajo, lado = marco.Lado;
    TitulosVerdes(l, izquierda, arriba, ancho,
                  {t1, t2, st::Fmt("%7.2f %7.2f %7.2f -> %d", menor, mayor, umbral, int(kept.size()))});
    const double rango = mayor - menor;
    for (int o = 0; o <= 120; ++o)
        for (int t = 0; t <= 120; ++t) {
            // Equal values (one term or none) draw in one colour.
            const double f = rango > 0 ? (v[std::size_t(o * 121 + t)] - menor) / rango : 0.0;
            const TColor c = Hsb((1 - f) * 240, 0.5, 1);
            Celda(l, izq + lado * o / 121, abajo - lado * (t + 1) / 121, izq + lado * (o + 1) / 121 - 1,
                  abajo - lado * t / 121 - 1, c, c);
        }
    // What the map's axes and colours stand for: the map the terms came from (the days of a year and
    // the hours of a day for the day-by-hour map), and a bar of its colours from least to greatest.
    std::vector<std::pair<double, std::string>> mx, my;
    // Five labels bound four quarters, so January and 0h/24h stand at both ends of their axes.
    // Other variables get fractions of the side from 0.00 to 1.00.
    if (EsDiaHora(var)) {
        static constexpr const char* kMeses[] = {"ene", "abr", "jul", "oct", "ene"};
        for (int k = 0; k <= 4; ++k) mx.push_back({k / 4.0, kMeses[k]});
        for (int k = 0; k <= 4; ++k) my.push_back({k / 4.0, std::to_string(6 * k) + "h"});
        EjesCuadrado(l, izq, abajo, lado, mx, my, "día del año (columnas del mapa)"_cp, "hora del día (filas del mapa)"_cp);
    } else {
        for (int k = 0; k <= 4; ++k) mx.push_back({k / 4.0, st::Fmt("%.2f", k / 4.0)});
        my = mx;
        EjesCuadrado(l, izq, abajo, lado, mx, my, "fracción del ancho del mapa"_cp, "fracción del alto del mapa"_cp);
    }
    FuenteNegra(l);
    const int h = std::max(1, l.TextHeight("Mg")), barra = std::max(6, h);
    const int xb = izq + lado + h / 2;
    constexpr int kPasos = 48;
    for (int k = 0; k < kPasos; ++k) {
        const TColor c = Hsb((1 - (k + 0.5) / kPasos) * 240, 0.5, 1);
        Celda(l, xb, abajo - lado * (k + 1) / kPasos, xb + barra - 1, abajo - lado * k / kPasos - 1, c, c);
    }
    l.Brush.Estilo = EstiloBrocha::Clara;
    const int xt = xb + barra + h / 4;
    l.TextOut(xt, abajo - lado, st::Fmt("%.1f", mayor) + sufijo);
    // The middle value is set half a line higher to centre it on the bar, while the least value
    // stands a full line above the bottom, so it does not run into the axis labels.
    l.TextOut(xt, abajo - lado / 2 - h / 2, st::Fmt("%.1f", (menor + mayor) / 2) + sufijo);
    l.TextOut(xt, abajo - h, st::Fmt("%.1f", menor) + sufijo);
}

void TrazarMarcaEspectro(TDispositivo& d, int tipo, int x1, int y1, int x2, int y2) {
    if (!d.Lienzo) return;
    Pluma(*d.Lienzo, Hsb(tipo == 0 ? 60 : 30, 1, 1), Px(0.75));
    Linea(*d.Lienzo, x1, y1, x2, y2);
}

// Shows the terms of a bifour text as a 61 x 61 field, a from 0 to 60 across and b from -30 to 30
// upwards, coloured by amplitude times Subarmonico. Cells without a term count as amplitude 0. The
// multiplier also goes into the heading and the key, so the colours can be read back to
// amplitudes.
void DibujarEspectroBifour(const std::string& archivo, TDispositivo& d, int izquierda, int arriba, int ancho,
                           int alto) {
    if (!st::ExisteEnTrabajo(archivo) || !d.Lienzo) return;
    std::string t1, t2;
    std::vector<TTerminoBifour> todos;
    LeerBifour(st::LeerTrabajo(archivo), t1, t2, todos);
    // The multiplier in the title is replaced by the one in force: "(x1.0)" becomes "(x2.5)" when
    // Subarmonico is 2.5. A title without "(x" or its closing bracket stays as read.
    const std::size_t a = t1.find("(x");
    if (a != std::string::npos) {
        const std::size_t b = t1.find(')', a + 2);
        if (b != std::string::npos) t1 = t1.substr(0, a + 2) + Recortar(st::Fmt("%9.1f", Subarmonico)) + t1.substr(b);
    }
    std::vector<double> amp(61 * 61, 0.0);
    TTerminoBifour fuerte{};
    bool hay = false;
    for (const auto& x : todos) {
        if (x.A < 0 || x.A > 60 || x.B < -30 || x.B > 30) continue;
        // Adding 30 makes the b index start at 0: a = 2, b = -5 goes to 2 * 61 + 25 = 147. If a
        // pair occurs twice, the later line wins the cell.
        amp[std::size_t(x.A * 61 + x.B + 30)] = x.Amplitud;
        // The term (0, 0) is the constant part of the map, not a wave, and would often outweigh
        // the rest, so it takes no part in setting the colour scale. `hay` lets the first wave in
        // whatever its amplitude.
        if ((x.A != 0 || x.B != 0) && (!hay || x.Amplitud > fuerte.Amplitud)) fuerte = x, hay = true;
    }
    Lienzo& l = *d.Lienzo;
    ConservarDispositivo guarda(d);
    // Under the map: the x labels and name, and the key of the classes with its numbers.
    const TMarcoCuadrado marco = MarcoCuadrado(l, izquierda, arriba, ancho, alto, 6, 0);
    const int izq = marco.Izq, abajo = marco.Abajo, lado = marco.Lado;
    TitulosVerdes(l, izquierda, arriba, ancho,
                  {t1, t2, st::Fmt("%3d %3d %7.2f %7.2f", fuerte.A, fuerte.B, fuerte.Amplitud, fuerte.Fase) + "º "_cp});
    const double W = Subarmonico;
    // The span from 5 up to the strongest wave after scaling. It is zero or less when no wave
    // passes 5, and the places that divide by it then use 1.
    const double tope = W * fuerte.Amplitud - 5;
    for (int i = 0; i <= 60; ++i)
        for (int j = -30; j <= 30; ++j) {
            const double w = W * amp[std::size_t(i * 61 + j + 30)];
            double h = 0, s = 0;
            // The whole part of the scaled amplitude picks one of five fixed colours. From 5
            // upwards the hue runs down from 30 and reaches -90 at the strongest wave: with a span
            // of 20, w = 15 gives 30 - 60 = -30. The constant term may lie beyond that end, as it
            // is left out of the span.
            switch (T(w)) {
                case 0: h = 180, s = 0.15; break;
                case 1: h = 120, s = 0.25; break;
                case 2: h = 90, s = 0.4; break;
                case 3: h = 60, s = 0.6; break;
                case 4: h = 30, s = 0.6; break;
                default: h = 30 - (w - 5) * 120 / (tope > 0 ? tope : 1), s = 0.75; break;
            }
            const TColor c = Hsb(h, s, 1);
            Celda(l, izq + lado * i / 61, abajo - lado * (j + 31) / 61, izq + lado * (i + 1) / 61 - 1,
                  abajo - lado * (j + 30) / 61 - 1, c, c);
        }
    // Lines every 5 terms come first and those every 10 are drawn over them, so the tens end up in
    // the second colour. Reversing the order would hide them.
    for (int tipo = 0; tipo <= 1; ++tipo) {
        const int paso = tipo == 0 ? 5 : 10;
        for (int i = 0; i <= 60; i += paso) {
            // Half a cell is added so that the line passes through the middle of its term's cell;
            // the labels below use (i + 0.5) / 61 for the same reason.
            const int x = izq + lado * i / 61 + lado / 122;
            TrazarMarcaEspectro(d, tipo, x, abajo, x, abajo - lado);
        }
        for (int j = -30; j <= 30; j += paso) {
            const int y = abajo - lado * (j + 30) / 61 - lado / 122;
            TrazarMarcaEspectro(d, tipo, izq, y, izq + lado, y);
        }
    }
    // The term numbers along both axes (what they count: cycles across the map the terms came from)
    // and the key of the amplitude classes, with the multiplier that scales them.
    const std::string var = VariableDeTitulo(t1);
    std::vector<std::pair<double, std::string>> mx, my;
    for (int i = 0; i <= 60; i += 10) mx.push_back({(i + 0.5) / 61, std::to_string(i)});
    for (int j = -30; j <= 30; j += 10) my.push_back({(j + 30 + 0.5) / 61, std::to_string(j)});
    const bool hd = EsDiaHora(var);
    int y = EjesCuadrado(l, izq, abajo, lado, mx, my,
                         hd ? "a: ciclos por año (a lo ancho del mapa)"_cp : "a: ciclos a lo ancho del mapa",
                         hd ? "b: ciclos por día (a lo alto del mapa)"_cp : "b: ciclos a lo alto del mapa");
    FuenteNegra(l);
    const int h = std::max(1, l.TextHeight("Mg"));
    y += h / 2;
    const std::string nombre = "clases de amplitud x " + Recortar(st::Fmt("%9.1f", W)) +
                               (UnidadVariable(var).empty() ? "" : " (" + UnidadVariable(var) + ")") + ":  ";
    const int seg = std::max(2 * h, lado / 16);
    // The key is seven segments wide: one for each of the five fixed classes and two for the
    // running hue above 5.
    int x = izq + (lado - (l.TextWidth(nombre) + 7 * seg)) / 2;
    l.TextOut(x, y, nombre);
    x += l.TextWidth(nombre);
    struct Clase {
        double h, s;
    };
    // These must repeat the hues and saturations of the switch above, or the key would no longer
    // match the map.
    static constexpr Clase kClases[] = {{180, 0.15}, {120, 0.25}, {90, 0.4}, {60, 0.6}, {30, 0.6}};
    for (int k = 0; k < 5; ++k) {
        const TColor c = Hsb(kClases[k].h, kClases[k].s, 1);
        Celda(l, x + k * seg, y, x + (k + 1) * seg - 1, y + h - 1, c, c);
    }
    // Above 5 the hue runs on to the strongest term's class.
    constexpr int kPasos = 16;
    for (int q = 0; q < kPasos; ++q) {
        // The middle of each step is put through the same formula as the map's cells, so the hue
        // here goes from 26.25 to -86.25 whatever the span is.
        const double w = 5 + (tope > 0 ? tope : 1) * (q + 0.5) / kPasos;
        const TColor c = Hsb(30 - (w - 5) * 120 / (tope > 0 ? tope : 1), 0.75, 1);
        Celda(l, x + 5 * seg + 2 * seg * q / kPasos, y, x + 5 * seg + 2 * seg * (q + 1) / kPasos - 1, y + h - 1, c, c);
    }
    l.Brush.Estilo = EstiloBrocha::Clara;
    Pluma(l, Hsb(0, 0, 0), 1);
    // The numbers stand on the borders between segments, because each class runs from one whole
    // number to the next.
    for (int k = 0; k <= 5; ++k) {
        const std::string t = std::to_string(k);
        l.TextOut(x + k * seg - l.TextWidth(t) / 2, y + h, t);
    }
    // The end of the bar is the strongest wave after scaling, but not less than 5, where the
    // running part begins.
    const std::string fin = st::Fmt("%.1f", std::max(5.0, W * fuerte.Amplitud));
    l.TextOut(x + 7 * seg - l.TextWidth(fin) / 2, y + h, fin);
}
