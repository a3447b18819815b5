// The two other displays of the day-record road: the wave mode (mean daily
// curves of X, Y, Z by the Sun's longitude) and the yearly panels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "geomagnetic/mapafase.h"
#include "geomagnetic/redondeo.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

namespace {

// The arguments go straight to snprintf, so their types must match the format. Text past 255
// characters is cut.
template <class... A>
std::string Formato(const char* f, A... v) {
    char b[256];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

TColor Tono(double tono, double s = 1, double b = 1) { return ColorDeDispositivo(ColorHsb(tono, s, b)); }

// The width is in tenths of a millimetre and comes out as at least one pixel, so a thin line does
// not vanish at low resolution. Zero asks for exactly one pixel.
void Pluma(Lienzo& l, TColor c, int decimas) {
    l.Pen.Color = c;
    l.Pen.Ancho = decimas > 0 ? std::max(1, DecimasMmAPixeles(decimas)) : 1;
    l.Pen.Estilo = EstiloPluma::Solida;
}

void Linea(Lienzo& l, int x1, int y1, int x2, int y2) {
    l.MoveTo(x1, y1);
    l.LineTo(x2, y2);
}

constexpr double DosPi = 2 * std::numbers::pi;

// The daily curves (360 points) of the used years of one panel.
struct TCurvasAnuales {
    // Runs in step with Curvas: Curvas[n] is the curve of table entry Entradas[n]. Entries without
    // days appear in neither.
    std::vector<int> Entradas;                 // entries of the yearly table with days
    std::vector<std::array<double, 360>> Curvas;
    // With no entries these stay inverted, so Entradas has to be tested before they are used as a
    // range.
    double Min = 1e31, Max = -1e31;
};

// Rebuilds the mean daily curve of each table entry that has days, from harmonics primero to
// ultimo, and finds one range common to all the curves. The harmonic limits are used as given, so
// the caller must have passed them through Limites. DibujarPanelesAnuales calls it to find the
// shared scale and DibujarPanelMagnetico calls it again to draw.
TCurvasAnuales CurvasAnuales(int primero, int ultimo, int componente, const TSerieAnual& serie) {
    TCurvasAnuales r;
    // Components are numbered from 1 outside and from 0 in the sums; a number outside 1 to 5 falls
    // to the nearest end.
    const int c = std::clamp(componente - 1, 0, 4);
    for (int k = 1; k <= EntradasSerieAnual; ++k) {
        const TSumaAnual& e = serie.Entradas[std::size_t(k)];
        if (e.Cuenta < 1) continue;
        std::array<double, 360> curva{};
        for (int i = 1; i <= 360; ++i) {
            double v = 0;
            for (int h = primero; h <= ultimo; ++h) {
                // Points lie at the middle of each degree: for the first harmonic, i = 1 is 0.5
                // degrees and i = 360 is 359.5.
                const double a = h * (i - 0.5) * DosPi / 360;
                // The table holds sums over days, so dividing by the entry's count gives the mean
                // day.
                v += std::cos(a) * e.Suma.Coseno[c][h] / e.Cuenta + std::sin(a) * e.Suma.Seno[c][h] / e.Cuenta;
            }
            curva[std::size_t(i - 1)] = v;
            r.Min = std::min(r.Min, v), r.Max = std::max(r.Max, v);
        }
        r.Entradas.push_back(k);
        r.Curvas.push_back(curva);
    }
    // Flat curves get a range one unit wide around their value, so that a scale made from it has a
    // height to divide by. Curves all at 0 give -0.5 to 0.5.
    if (!r.Entradas.empty() && r.Min >= r.Max) {
        const double medio = (r.Min + r.Max) / 2;
        r.Min = medio - 0.5, r.Max = medio + 0.5;
    }
    return r;
}

// The upper limit is settled first because the lower one is then clamped against it. This keeps
// primero <= ultimo even when they come reversed: 5 and 2 become 2 and 2.
void Limites(int& primero, int& ultimo) {
    ultimo = std::clamp(ultimo, 1, MaxArmonicoFase);
    primero = std::clamp(primero, 1, ultimo);
}

}  // namespace

// ---- Wave mode -------------------------------------------------------------------------------

void PrepararOndas(TMapaFase& m) {
    // Starts a new accumulation with zeroed sums and counts, dropping any earlier one. The order
    // is then AcumularOndasDia for each day, EscribirOndas once, and DibujarOndas, which needs the
    // ranges that EscribirOndas stores.
    m.Ondas = std::make_unique<TOndasFase>();
    m.Ondas->Curvas.assign(MaxColumnasFase + 1, {});
    m.Ondas->Cuentas.assign(MaxColumnasFase + 1, {});
}

// Once released, accumulating, writing and drawing all return at once without doing anything.
void LiberarOndas(TMapaFase& m) { m.Ondas.reset(); }

// The caller hands only complete days (more than 4319 valid samples x 60 over X, Y, Z): a test on
// the X count alone would leave hourly data without a single day.
void AcumularOndasDia(TMapaFase& m, const TDiaArmonico& d) {
    if (!m.Ondas) return;
    const int columna = IndiceCasilla(m, d.LongitudSol, m.NX, 'z');
    // A day whose solar longitude falls in no column is left out of both the sums and the counts.
    if (columna < 0 || columna >= m.NX) return;
    auto& curvas = m.Ondas->Curvas[std::size_t(columna)];
    for (int c = 0; c < 3; ++c) {
        for (int j = 0; j < PuntosOnda; ++j) {
            // The day is sampled in steps of 1/144 of a turn, 2.5 degrees or ten minutes; j = 36
            // is a quarter of a day.
            const double t = j * DosPi / 144;
            double w = 0;
            // The sum starts at harmonic 1, so the day's mean level does not enter and only its
            // variation is accumulated.
            for (int k = 1; k <= MaxArmonicoFase; ++k) w += std::cos(k * t) * d.Coseno[c][k] + std::sin(k * t) * d.Seno[c][k];
            curvas[std::size_t(c)][std::size_t(j)] += w;
        }
        // Raised once per day and component, not per point, since it is the divisor for a whole
        // curve.
        ++m.Ondas->Cuentas[std::size_t(columna)][std::size_t(c)];
    }
}

// Turns the sums into means, stores the range and centre of each component over all columns, and
// writes the table. The division is done in place, so this must run once per accumulation, after
// the last day: a second call would divide the means again, and a day added later would mix a sum
// with means. That holds even when the write fails, because the means are made before it.
void EscribirOndas(TMapaFase& m) {
    if (!m.Ondas) return;
    TOndasFase& o = *m.Ondas;
    for (int c = 0; c < 3; ++c) {
        double lo = 1e31, hi = -1e31;
        for (int i = 0; i < m.NX; ++i) {
            const int n = o.Cuentas[std::size_t(i)][std::size_t(c)];
            if (n == 0) continue;
            for (double& v : o.Curvas[std::size_t(i)][std::size_t(c)]) {
                v /= n;
                lo = std::min(lo, v), hi = std::max(hi, v);
            }
        }
        // No column had days for this component: the inverted starting values become a range of
        // zero at 0.
        if (lo > hi) lo = hi = 0;
        // The centre is the middle of the range, not the average: curves between -30 and 10 are
        // centred at -10.
        o.Minimo[std::size_t(c)] = lo, o.Maximo[std::size_t(c)] = hi, o.Centro[std::size_t(c)] = (lo + hi) / 2;
    }
    std::string t = std::to_string(m.NX) + " " + std::to_string(PuntosOnda) + " " + m.Etiqueta + "\r\n";
    for (int i = 0; i < m.NX; ++i)
        for (int j = 0; j < PuntosOnda; ++j) {
            const auto& cv = o.Curvas[std::size_t(i)];
            // Values are written relative to the component's centre. A column without days is
            // written too, as 0 minus the centre, so a reader has to look at the last field, where
            // the count is 0, to tell it from data.
            t += Formato("%4d %3d %9.2f %9.2f %9.2f %d\r\n", i, j, cv[0][std::size_t(j)] - o.Centro[0],
                         cv[1][std::size_t(j)] - o.Centro[1], cv[2][std::size_t(j)] - o.Centro[2],
                         o.Cuentas[std::size_t(i)][0]);
        }
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / "MagnwMWS.txt", t))
        throw std::runtime_error("No se pudo escribir el archivo MagnwMWS.txt");
}

namespace {

// The title above the curves: what is drawn against what, and the map's label.
int TituloOndas(Lienzo& l, const TMapaFase& m, int x, int y) {
    // Starts from a default font so that no style left by earlier drawing carries over. The height
    // returned is the line unit by which DibujarOndas lays out the rest.
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(int(EscalarAPixeles(9)));
    l.Font.Color = 0;
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M");
    l.TextOut(x, y, "Curva diaria media: Y contra X (nT), una por columna de longitud del Sol"_cp);
    l.TextOut(x, y + h, m.Etiqueta.substr(0, 60));
    return h;
}

// Axes through the centre of the curves, named, with a scale bar of a round
// number of nanotesla.
void EjesOndas(Lienzo& l, int x, int y, int ancho, int alto, int cx, int cy, double s, int h) {
    Pluma(l, Tono(0, 0, 0.6), 1);
    Linea(l, x, cy, x + ancho, cy);
    Linea(l, cx, y, cx, y + alto);
    l.TextOut(x + ancho - l.TextWidth("X (nT)"), cy - h, "X (nT)");
    l.TextOut(cx + h / 2, y, "Y (nT)");
    int lineas = 0;
    // Asks for a round step near a quarter of the width. With 400 pixels at 2 pixels per nT the
    // quarter is 50 nT, the step 25 and the bar 50 pixels. PasoDeEscala does not go below 1, so at
    // a large scale the loop divides by ten until the bar fits a third of the width: at 400 pixels
    // per nT, 1 becomes 0.1 and the bar 40 pixels.
    double paso = PasoDeEscala(ancho / 4.0 / s, lineas);
    while (paso * s > ancho / 3.0 && paso > 1e-6) paso /= 10;
    // Steps stop at 25, so with a very wide range the bar could round to nothing; it keeps at
    // least one pixel.
    const int largo = std::max(1, Redondo(paso * s));
    Pluma(l, 0, 3);
    Linea(l, x, y + alto - h / 2, x + largo, y + alto - h / 2);
    l.TextOut(x + largo + h / 2, y + alto - h, Formato("%g nT", paso));
}

// The key of the curve colours: a hue bar from the first column to the last.
void ClaveOndas(Lienzo& l, const TMapaFase& m, int x, int y, int ancho, int h) {
    const std::string a = "longitud del Sol  0°"_cp, b = "360°"_cp;
    l.TextOut(x, y, a);
    const int x0 = x + l.TextWidth(a) + h / 2;
    // The bar takes at most twelve line heights and leaves room for the closing label. In a narrow
    // box x1 can fall to x0 or below, and the loop then draws no bar.
    const int x1 = std::min(x + ancho - l.TextWidth(b) - h / 2, x0 + 12 * h);
    for (int i = 0; i < m.NX && x1 > x0; ++i) {
        const int u0 = x0 + (x1 - x0) * i / m.NX, u1 = x0 + (x1 - x0) * (i + 1) / m.NX;
        l.Brush.Estilo = EstiloBrocha::Solida;
        // This must stay the same hue formula as in DibujarOndas, or the key no longer matches the
        // curves. It runs down from 240 and stops short of 0: with 24 columns the last one has hue
        // 10.
        l.Brush.Color = Tono(240 - 240.0 * i / m.NX);
        // With more columns than pixels a cell could have no width, so it is given at least one
        // pixel.
        l.FillRect({u0, y + h / 4, std::max(u0 + 1, u1), y + h - h / 4});
    }
    l.TextOut(x1 + h / 2, y, b);
}

}  // namespace

// Draws Y against X for each column as one curve, coloured by the column. EscribirOndas must have
// run before, since the curves have to be means by now and Minimo, Maximo and Centro are set
// there.
void DibujarOndas(TMapaFase& m, int x, int y, int ancho, int alto) {
    if (!m.Ondas || !m.Dispositivo || !m.Dispositivo->Lienzo) return;
    ConservarDispositivo vigente(*m.Dispositivo);
    Lienzo& l = *m.Dispositivo->Lienzo;
    const TOndasFase& o = *m.Ondas;
    // Two title lines above, the colour key below; the curves fill what is left.
    const int h = TituloOndas(l, m, x, y);
    ClaveOndas(l, m, x, y + alto - h, ancho, h);
    // Three lines go at the top, two of title and one blank, and two at the bottom for the key and
    // a gap above it.
    y += 3 * h;
    alto -= 5 * h;
    if (alto <= 0 || ancho <= 0) return;
    const double rx = o.Maximo[0] - o.Minimo[0], ry = o.Maximo[1] - o.Minimo[1];
    // One scale serves both axes, so the curves keep their true shape, and the tighter axis
    // decides. A width of 600 for 30 nT allows 20 pixels per nT and a height of 300 for 20 nT
    // allows 15, so 15 is used. An axis without range has no say.
    double s = 1e31;
    if (rx > 0) s = std::min(s, ancho / rx);
    if (ry > 0) s = std::min(s, alto / ry);
    if (s >= 1e30) s = 1;  // flat curves: drawn at one pixel a nanotesla
    const int cx = x + ancho / 2, cy = y + alto / 2;
    EjesOndas(l, x, y, ancho, alto, cx, cy, s, h);
    for (int i = 0; i < m.NX; ++i) {
        if (o.Cuentas[std::size_t(i)][0] == 0) continue;
        Pluma(l, Tono(240 - 240.0 * i / m.NX), 3);
        // Each point is taken from the component's centre, which lands in the middle of the box. Y
        // is subtracted because pixel rows grow downwards.
        std::vector<TPunto> p;
        const auto& cv = o.Curvas[std::size_t(i)];
        for (int j = 0; j < PuntosOnda; ++j)
            p.push_back({cx + Redondo((cv[0][std::size_t(j)] - o.Centro[0]) * s),
                         cy - Redondo((cv[1][std::size_t(j)] - o.Centro[1]) * s)});
        l.Polyline(p);
    }
}

// ---- Yearly panels ---------------------------------------------------------------------------

double PasoDeEscala(double v, int& lineas) {
    // Picks the largest step that fits at least twice into v. For 60 it is 25, with lineas 3; for
    // 30, 25 fits once and is passed over, giving 10 with lineas 4. The quotient is clamped before
    // the conversion because a double outside the range of int has no defined result there.
    for (double paso : {25.0, 10.0, 5.0, 2.0}) {
        lineas = int(std::clamp(std::trunc(v / paso), -1e9, 1e9)) + 1;
        if (lineas > 2) return paso;
    }
    // Reached when not even 2 fits twice; v = 3 gives step 1 with lineas 4. There is no smaller
    // step, so a caller with a range below 1 must handle that itself.
    lineas = int(std::clamp(std::trunc(v), -1e9, 1e9)) + 1;
    return 1;
}

// Draws one panel in one of two forms. When textoEje begins with 't' it shows each entry's daily
// curve against the hour; otherwise it shows the amplitude of primerArmonico against the abscissa,
// with a fitted line. The abscissas also set the colours in both forms. minimo and maximo go in
// and out: reiniciar widens them by this panel's curves and does not clear them, even when there
// is no canvas.
void DibujarPanelMagnetico(int primerArmonico, int ultimoArmonico, int componente, int altoPanel, int anchoPanel,
                           int arriba, int izquierda, TDispositivo& dispositivo, double& minimo, double& maximo,
                           bool reiniciar, const std::array<double, EntradasSerieAnual + 1>& abscisas,
                           const TSerieAnual& serie, const std::string& textoEje, const std::string& titulo) {
    Limites(primerArmonico, ultimoArmonico);
    const TCurvasAnuales curvas = CurvasAnuales(primerArmonico, ultimoArmonico, componente, serie);
    if (reiniciar && !curvas.Entradas.empty()) {
        // The range is kept symmetric about zero: curves from -12 to 30 ask for -30 to 30. When
        // called from DibujarPanelesAnuales the same values are already in, so nothing moves
        // between panels.
        const double A = std::max(std::fabs(curvas.Min), std::fabs(curvas.Max));
        minimo = std::min(minimo, -A), maximo = std::max(maximo, A);
    }
    if (!dispositivo.Lienzo) return;
    ConservarDispositivo vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(int(EscalarAPixeles(12)));
    l.Font.Negrita = false;
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
    const int w = l.TextWidth("M"), h = l.TextHeight("M");
    // Seven characters at the left hold the value labels; two lines above and three below hold the
    // title and the axis labels. A panel with less than 2 pixels left for the plot is not drawn.
    const int px = izquierda + 7 * w, py = arriba + 2 * h, pw = anchoPanel - 7 * w, ph = altoPanel - 5 * h;
    if (pw < 2 || ph < 2) return;
    Pluma(l, Tono(0, 0, 0.775), 2);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = Tono(0, 0, 0.95);
    l.Rectangle(px, py, px + pw, py + ph);
    l.Brush.Color = 0xFFFFFF;
    l.Brush.Estilo = EstiloBrocha::Clara;
    // The harmonics the panel sums, at the right of its title line, so that panels of one component
    // can be told apart.
    const std::string armonicos = primerArmonico == ultimoArmonico
                                      ? "H" + std::to_string(primerArmonico)
                                      : "H" + std::to_string(primerArmonico) + ".." + std::to_string(ultimoArmonico);
    l.TextOut(px + pw - l.TextWidth(armonicos), py - 3 * h / 2, armonicos);
    // The title, centred, whole where the line holds it; cut only where it would meet the harmonics.
    const int sitio = pw - 2 * (l.TextWidth(armonicos) + w);
    std::string t = MayusculasSinAcentos(titulo);
    while (t.size() > 1 && l.TextWidth(t) > sitio) t.pop_back();
    l.TextOut(px + (pw - l.TextWidth(t)) / 2, py - 3 * h / 2, t);

    double aMin = 1e31, aMax = -1e31;
    for (int k : curvas.Entradas) aMin = std::min(aMin, abscisas[std::size_t(k)]), aMax = std::max(aMax, abscisas[std::size_t(k)]);
    // Hue 210 goes to the lowest abscissa and 0 to the highest. When all are equal, as with a
    // single year, the guard avoids dividing by zero and gives 210.
    auto tonoDe = [&](double a) { return Tono((1 - (aMax > aMin ? (a - aMin) / (aMax - aMin) : 0)) * 210); };
    const int radio = std::max(1, DecimasMmAPixeles(6));

    auto horizontales = [&](double lo, double hi, auto yDe) {
        int n;
        const double paso = PasoDeEscala(std::max(std::fabs(lo), std::fabs(hi)), n);
        Pluma(l, Tono(0, 0, 0.775), 0);
        // Multiples are tried on both sides of zero and those outside the range are skipped, which
        // also drops the extra one that lineas counts. For -30 to 30 the step is 10 and n is 4, so
        // the lines at -40 and 40 fall away.
        for (int k = -n; k <= n; ++k) {
            const double v = k * paso;
            if (v < lo || v > hi) continue;
            const int y = yDe(v);
            Linea(l, px, y, px + pw, y);
            const std::string e = Formato("%3.0f nT", v);
            l.TextOut(px - l.TextWidth(e) - w / 2, y - h / 2, e);
        }
    };

    if (!textoEje.empty() && textoEje[0] == 't') {
        // With no data the shared range is still empty, so a range of one unit stands in and yDe
        // does not divide by zero.
        const double lo = minimo < maximo ? minimo : -0.5, hi = minimo < maximo ? maximo : 0.5;
        auto yDe = [&](double v) { return py + ph - Redondo((v - lo) / (hi - lo) * ph); };
        Pluma(l, Tono(0, 0, 0.775), 0);
        const char* horas[] = {"6h", "12h", "18h"};
        for (int q = 1; q <= 3; ++q) {
            const int x = px + pw * q / 4;
            Linea(l, x, py, x, py + ph);
            l.TextOut(x - l.TextWidth(horas[q - 1]) / 2, py + ph + h / 4, horas[q - 1]);
        }
        horizontales(lo, hi, yDe);
        for (std::size_t n = 0; n < curvas.Entradas.size(); ++n) {
            Pluma(l, tonoDe(abscisas[std::size_t(curvas.Entradas[n])]), 0);
            std::vector<TPunto> p;
            // The range comes from the sum of several harmonics, and a single harmonic can swing
            // wider than the sum. Clamping flattens it at the plot's edge instead of drawing
            // outside.
            for (int i = 0; i < 360; ++i)
                p.push_back({px + Redondo(double(i) * pw / 360), yDe(std::clamp(curvas.Curvas[n][std::size_t(i)], lo, hi))});
            l.Polyline(p);
        }
        return;
    }

    // Sunspot axis: amplitude of the first harmonic against the abscissa.
    const int c = std::clamp(componente - 1, 0, 4);
    std::vector<double> xs, ys;
    std::vector<int> annos;
    double yMin = 65000, yMax = 0;
    for (int k : curvas.Entradas) {
        if (int(xs.size()) >= MaxPuntosRecta) break;  // the fit's capacity; the road reads 1900-2000 only
        const TSumaAnual& e = serie.Entradas[std::size_t(k)];
        // The amplitude of the mean day, not the mean of the daily amplitudes: sums of 30 and 40
        // over 10 days give 50 / 10 = 5. Days with opposite phases cancel.
        const double a = std::hypot(double(e.Suma.Coseno[c][primerArmonico]), double(e.Suma.Seno[c][primerArmonico])) / e.Cuenta;
        xs.push_back(abscisas[std::size_t(k)]);
        ys.push_back(a);
        // Entry 1 of the yearly table is 1900.
        annos.push_back(1899 + k);
        yMin = std::min(yMin, a), yMax = std::max(yMax, a);
    }
    if (xs.empty()) return;
    // A single year, or equal values, would leave yDe a zero range to divide by, so it is opened
    // by one unit each way. The abscissas get the same treatment below.
    if (yMin >= yMax) yMin -= 1, yMax += 1;
    double xMin = aMin, xMax = aMax;
    if (xMin >= xMax) xMin -= 1, xMax += 1;
    auto xDe = [&](double v) { return px + Redondo((v - xMin) / (xMax - xMin) * pw); };
    auto yDe = [&](double v) { return py + ph - Redondo((v - yMin) / (yMax - yMin) * ph); };
    Pluma(l, Tono(0, 0, 0.775), 0);
    for (int v = 0; v <= 300; v += 50) {
        if (v < xMin || v > xMax) continue;
        const int x = xDe(v);
        Linea(l, x, py, x, py + ph);
        const std::string e = std::to_string(v) + "W";
        l.TextOut(x - l.TextWidth(e) / 2, py + ph + h / 4, e);
    }
    horizontales(yMin, yMax, yDe);
    double pendiente = 0, intercepto = 0, r = 0;
    AjustarRecta(xs.data(), ys.data(), int(xs.size()), pendiente, intercepto, r);
    // A fit without a finite result draws no line, since its values could not be turned into
    // pixels.
    if (std::isfinite(pendiente) && std::isfinite(intercepto)) {
        Pluma(l, Tono(0), 0);
        // The fitted value is held to at most one full range beyond the plot, so a steep line
        // still gives pixel coordinates of reasonable size.
        auto yRecta = [&](double x) { return yDe(std::clamp(intercepto + pendiente * x, yMin - (yMax - yMin), yMax + (yMax - yMin))); };
        Linea(l, xDe(xMin), yRecta(xMin), xDe(xMax), yRecta(xMax));
    }
    Pluma(l, Tono(0, 0, 0.5), 0);
    // Joins the points in the order of the years, not of the abscissas, so the line may turn back
    // on itself. It goes before the discs so that they lie on top.
    for (std::size_t n = 0; n < xs.size(); ++n) {
        if (n == 0) l.MoveTo(xDe(xs[n]), yDe(ys[n]));
        else l.LineTo(xDe(xs[n]), yDe(ys[n]));
    }
    for (std::size_t n = 0; n < xs.size(); ++n) {
        const TColor color = tonoDe(xs[n]);
        const int x = xDe(xs[n]), y = yDe(ys[n]);
        DibujarElipseLlena(l, x, y, radio, radio, color, color, 1);
        // The label is the year counted from 1900, so 1957 reads 57 and 2000 reads 100.
        const std::string e = std::to_string(annos[n] - 1900);
        // Above the line for points above it, below otherwise; turned to the other side, and kept
        // from the box's ends, where it would meet the panel's title or axis labels.
        bool encima = ys[n] >= intercepto + pendiente * xs[n];
        if (encima && y - radio - h < py) encima = false;
        if (!encima && y + radio + h > py + ph) encima = true;
        // The upper bound is itself kept from falling below px, since std::clamp requires its
        // bounds in order even when the label is wider than the plot.
        const int xe = std::clamp(x - l.TextWidth(e) / 2, px, std::max(px, px + pw - l.TextWidth(e)));
        l.TextOut(xe, encima ? y - radio - h : y + radio, e);
    }
}

// Sets the abscissas, lists the panels, finds their common range and then draws them in a grid of
// three columns. Letter '1' gives six panels of one component: the sum of harmonics 1 to 6 and
// then harmonics 1 to 5 singly. Other letters give X, Y and Z side by side, one component to a
// column.
void DibujarPanelesAnuales(TMapaFase& m, char letra, int X, int Y, int W, int H) {
    if (!m.SerieAnual) return;
    TSerieAnual& serie = *m.SerieAnual;
    // These stand in when there are no sunspot numbers; they rise with the entry, so the colours
    // then follow the order of the years.
    for (int k = 1; k <= EntradasSerieAnual; ++k) serie.Abscisas[std::size_t(k)] = k / 360.0;
    // The table counts from 1 and the rows from 0, so entry k takes row k - 1. Entries past NY
    // keep the value set above.
    if (m.ManchasPresentes)
        for (int k = 1; k <= m.NY; ++k) serie.Abscisas[std::size_t(k)] = m.MediaManchasFila[std::size_t(k - 1)];

    struct TPanel {
        int Primero, Ultimo, Componente, Fila, Columna;
        bool Reiniciar;
        const char* Eje;
    };
    std::vector<TPanel> paneles;
    int filas;
    if (letra == '1') {
        filas = 2;
        const int c = std::clamp(m.NumComponente, 1, 5);
        paneles = {{1, 6, c, 0, 0, true, "tv"}, {1, 1, c, 0, 1, false, "tv"}, {2, 2, c, 0, 2, false, "tv"},
                   {3, 3, c, 1, 0, false, "tv"}, {4, 4, c, 1, 1, false, "tv"}, {5, 5, c, 1, 2, false, "tv"}};
    } else {
        filas = 3;
        // With more than 700 accepted days the third row shows amplitude against the abscissa;
        // otherwise it shows the second harmonic's daily curve.
        const bool manchas = m.Filtro.DiasAceptados > 700;
        for (int c = 1; c <= 3; ++c) {
            paneles.push_back({1, 6, c, 0, c - 1, true, "tv"});
            paneles.push_back({1, 1, c, 1, c - 1, false, "tv"});
            paneles.push_back(manchas ? TPanel{1, 1, c, 2, c - 1, false, "Rv"} : TPanel{2, 2, c, 2, c - 1, false, "tv"});
        }
    }
    // The shared range first, so that every panel of the call is drawn with it.
    double minimo = 0, maximo = 0;
    // Only the panels that sum harmonics 1 to 6 set the range. Single harmonics are then drawn on
    // that same scale, so their sizes can be compared across the page.
    for (const TPanel& p : paneles) {
        if (!p.Reiniciar) continue;
        const TCurvasAnuales c = CurvasAnuales(p.Primero, p.Ultimo, p.Componente, serie);
        if (c.Entradas.empty()) continue;
        const double A = std::max(std::fabs(c.Min), std::fabs(c.Max));
        minimo = std::min(minimo, -A), maximo = std::max(maximo, A);
    }
    if (!m.Dispositivo) return;
    if (m.Dispositivo->Lienzo) {
        ConservarDispositivo vigente(*m.Dispositivo);
        Lienzo& l = *m.Dispositivo->Lienzo;
        l.Font.Nombre = "Courier New";
        l.Font.FijarSize(int(EscalarAPixeles(12)));
        l.Font.Negrita = true;
        l.Font.Color = ColorDeDispositivo(0xFF0000);  // blue (TColor is 0x00BBGGRR)
        l.Fondo = ModoFondo::Transparente;
        // A negative first value is shown as 0, and the text is held to 24 characters.
        const std::string t = CortarTexto(std::to_string(std::max(m.Filtro.PrimeraAceptada, 0)) + " --> " +
                                              std::to_string(m.Filtro.UltimaAceptada),
                                          24);
        const int h = l.TextHeight("M");
        l.TextOut(X + (W - l.TextWidth(t)) / 2, Y - h, t);
        l.Font.Negrita = false;
    }
    const int ancho = W / 3, alto = H / filas;
    for (const TPanel& p : paneles) {
        // The component indexes the letters from 0, so it must lie between 1 and 5, as all the
        // panels listed above do.
        const std::string titulo = m.Codigo + "  " + std::string(1, "XYZUV"[p.Componente - 1]);
        DibujarPanelMagnetico(p.Primero, p.Ultimo, p.Componente, alto, ancho, Y + p.Fila * alto, X + p.Columna * ancho,
                              *m.Dispositivo, minimo, maximo, p.Reiniciar, serie.Abscisas, serie, p.Eje, titulo);
    }
}
