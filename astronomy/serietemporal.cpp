/*
 * Searches a list of dated events for hidden periods and draws the outcome as a spectrum, a
 * histogram of dates or a map of places. AnalizarSerieTemporal drives it: the option letters are
 * read first, then the events are folded on every trial period into cosine and sine sums, which
 * EscribirCoeficientes turns into amplitudes and phases and writes out. With option L a stored
 * spectrum is loaded instead. Everything passes through one TSerieTemporal, so the drawing
 * routines must run after the step that fills its amplitudes, maxima and spans.
 */
#include "astronomy/serietemporal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

constexpr double DosPi = 2.0 * std::numbers::pi;
constexpr double MesLunar = 27.55;  // width of the random displacement, days

// The numbers at the start of a line, separated by blanks.
std::vector<double> Numeros(const std::string& linea, std::size_t cuantos) {
    // A word that is not a number is stored as 0 instead of being skipped, so the columns after it
    // keep their places. A short line gives a short vector, which lets callers tell a missing
    // fourth column from a 0.
    std::istringstream in(linea);
    std::vector<double> r;
    std::string t;
    while (r.size() < cuantos && in >> t) {
        bool ok = false;
        double v = TextoAReal(t, 0.0, ok);
        r.push_back(ok ? v : 0.0);
    }
    return r;
}

// A missing file throws only when it is obligatory; otherwise the result is empty and existe is
// false. A file that exists but cannot be read throws in both cases.
std::vector<std::string> LineasDeArchivo(const std::string& nombre, bool obligatorio, bool& existe) {
    fs::path ruta = BuscarArchivo(".", nombre);
    std::string contenido;
    existe = fs::exists(ruta);
    if (!existe) {
        if (obligatorio) throw std::runtime_error("No se encuentra el archivo " + nombre);
        return {};
    }
    if (!LeerArchivo(ruta, contenido)) throw std::runtime_error("No se puede leer el archivo " + nombre);
    return DividirLineas(contenido);
}

bool LineaVacia(const std::string& l) { return Recortar(l).empty(); }

std::string Formato(const char* formato, double x) {
    char buf[96];
    std::snprintf(buf, sizeof buf, formato, x);
    return buf;
}

std::string EtiquetaEje(double v, int decimales) {
    char formato[16];
    // Builds the format at run time: 2 decimals give "%11.2f". The clamp keeps the text within the
    // 16 characters of the buffer.
    std::snprintf(formato, sizeof formato, "%%11.%df", std::clamp(decimales, 0, 12));
    return Recortar(Formato(formato, v));
}

}  // namespace

// Letters are searched anywhere in the text, so "GX" also turns on G, and "GXY" turns on G, GX and
// GY. Conflicts are settled at the end: L overrides R, W, T and G, and R overrides W.
TOpcionesSerie LeerOpcionesSerie(const std::string& texto) {
    std::string t = MayusculasSinAcentos(texto);
    auto tiene = [&](const char* s) { return t.find(s) != std::string::npos; };
    TOpcionesSerie o;
    o.H = tiene("H");
    o.G = tiene("G");
    o.GX = tiene("GX");
    o.GY = tiene("GY") || tiene("GXY");
    o.R = tiene("R");
    o.T = tiene("T");
    o.L = tiene("L");
    o.A = tiene("A");
    o.W = tiene("W");
    o.U = tiene("U");
    if (o.L) o.R = o.W = o.T = o.G = false;
    if (o.R) o.W = false;
    return o;
}

void IniciarMapaEventos(TMapaEventos& mapa) { mapa = TMapaEventos(); }

// Adds one event to the one-degree grid and to its totals by row and column. Non-finite
// coordinates, and rows or columns outside the grid, are left uncounted.
void AnotarEventoMapa(TMapaEventos& mapa, double latitud, double longitud) {
    if (!std::isfinite(latitud) || !std::isfinite(longitud)) return;
    long long fila = Trunc(latitud);
    // Trunc cuts toward zero, so southern latitudes go one row down: -3.5 belongs to row -4, which
    // covers -4 to -3.
    if (latitud < 0) --fila;
    if (fila < -90 || fila > 90) return;
    if (longitud < 0) longitud += 360;
    long long columna = Trunc(longitud);
    if (columna < 0 || columna > 359) return;
    // Rows of 360 columns starting at latitude -90: latitude 40.4 and longitude -3.7 (356.3) fall
    // in row 40, column 356, index 130 * 360 + 356 = 47156.
    std::int32_t& c = mapa.Celdas[std::size_t(fila + 90) * 360 + std::size_t(columna)];
    ++c;
    ++mapa.PorLongitud[columna];
    ++mapa.PorLatitud[fila + 90];
    mapa.MaximoCelda = std::max(mapa.MaximoCelda, c);
    mapa.MaximoLongitud = std::max(mapa.MaximoLongitud, mapa.PorLongitud[columna]);
    mapa.MaximoLatitud = std::max(mapa.MaximoLatitud, mapa.PorLatitud[fila + 90]);
}

// One slot more than MaxPeriodosSerie, because periods are numbered from 1 and the histogram uses
// 0..nb. N and nb are both held to that maximum, so neither can run past the end.
TSerieTemporal::TSerieTemporal()
    : Periodos(MaxPeriodosSerie + 1, 0.0), SumasCos(MaxPeriodosSerie + 1, 0.0), SumasSen(MaxPeriodosSerie + 1, 0.0),
      Amplitudes(MaxPeriodosSerie + 1, 0.0), Fases(MaxPeriodosSerie + 1, 0.0),
      Histograma(MaxPeriodosSerie + 1, 0.0) {}

// Lays out the trial periods and chooses the number of histogram intervals. It needs n, tmin, tmax
// and the options already set, and it clears the sums, so it must run between the two passes of
// LeerSerieTemporal.
void PrepararPeriodos(TSerieTemporal& s, double inicial, double final, double paso) {
    if (inicial <= 0) inicial = paso;
    s.PeriodoInicial = inicial;
    s.PeriodoFinal = final;
    s.Paso = paso;
    // From 20 to 30 by 0.5 the quotient is 20 and N is 21. The inner clamp keeps a huge or
    // infinite quotient within what an integer can hold, and NaN (0 / 0) leaves N at 2.
    long double cociente = (static_cast<long double>(final) - inicial) / paso;
    long long N = 2;
    if (!std::isnan(cociente))
        N = std::clamp<long double>(std::nearbyint(std::clamp<long double>(cociente, -1e9L, 1e9L)) + 1, 2,
                                    MaxPeriodosSerie);
    // The histogram and the map need no spectrum; with N = 0 the costly loop over periods does
    // nothing.
    if (s.Opciones.T || s.Opciones.G) N = 0;
    s.N = std::int32_t(N);
    for (int i = 0; i <= s.N; ++i) {
        // The periods are spread evenly from inicial to final, so when N was limited their spacing
        // is wider than paso. Slot 0 is no trial period: its amplitude stays 0 and serves as the
        // left neighbour of period 1.
        s.Periodos[i] = s.N > 1 ? inicial + (final - inicial) * (i - 1) / double(s.N - 1) : final;
        s.SumasCos[i] = s.SumasSen[i] = s.Amplitudes[i] = 0;
    }

    double D = s.tmax - s.tmin;
    // The interval grows with the span, each later test overriding the one before: roughly a day
    // from 30 days on, a week from a year, a month from 8 years, a year from a century. A span of
    // 730 days gives 104 + 1 = 105 intervals.
    long long nb = s.n / 10 + 1;
    if (D >= 30) nb = Trunc(D) + 1;
    if (D >= 365.25) nb = Trunc(D / 7) + 1;
    if (D >= 2922) nb = Trunc(D / 30.43685) + 1;
    if (D >= 36524.22) nb = Trunc(D / 365.2422) + 1;
    s.nb = std::int32_t(std::clamp<long long>(nb, 1, MaxPeriodosSerie));
    std::fill(s.Histograma.begin(), s.Histograma.end(), 0.0);
}

// Reads ts.zil, whose columns are day, latitude, longitude and value. Two passes are needed
// because the periods and the histogram depend on the count and the span of all dates. The first
// non-blank line sets t0 and is also summed as an event.
void LeerSerieTemporal(TSerieTemporal& s, double inicial, double final, double paso) {
    bool existe = false;
    std::vector<std::string> lineas = LineasDeArchivo("ts.zil", true, existe);
    const TOpcionesSerie& o = s.Opciones;

    // First pass: the span of the dates.
    s.n = 0;
    s.t0 = s.tmin = s.tmax = 0;
    // "Weighted" tells of the file's own values: the first line (the
    // reference moment) is left out, and option W's synthetic values, made
    // in the second pass, do not count.
    s.Ponderado = false;
    for (const std::string& l : lineas) {
        if (LineaVacia(l)) continue;
        std::vector<double> v = Numeros(l, 4);
        const double valor = o.U || v.size() < 4 ? 1.0 : v[3];
        v.resize(4, 0.0);
        double t = v[0];
        // Option H shifts the moment by the longitude as a fraction of a day: 90 degrees add 0.25.
        // The second pass must apply the same shift, or dates would fall outside the span found
        // here.
        if (o.H) t += Normalizar360(v[2]) / 360.0;
        if (s.n == 0) {
            s.t0 = s.tmin = s.tmax = t;
        } else {
            if (valor != 1) s.Ponderado = true;
            s.tmin = std::min(s.tmin, t);
            s.tmax = std::max(s.tmax, t);
        }
        ++s.n;
    }
    // Room for the random shifts of the second pass. With Random between 0 and 1 they reach 13.775
    // days either way, well inside this margin, so no shifted event leaves the histogram.
    if (o.R) {
        s.tmin -= MesLunar;
        s.tmax += MesLunar;
    }
    PrepararPeriodos(s, inicial, final, paso);

    // Second pass: the sums, the histogram and the map.
    MostrarProgreso("Calculando Serie Temporal ...");
    AvanzarProgreso(0);
    int k = 0;
    for (const std::string& l : lineas) {
        if (LineaVacia(l)) continue;
        ++k;
        if (k % 100 == 1) AvanzarProgreso(int(Round(k / (s.n + 0.01) * 100)));
        std::vector<double> num = Numeros(l, 4);
        double valor = num.size() >= 4 ? num[3] : 1.0;
        num.resize(4, 0.0);
        double t = num[0];
        if (o.U) valor = 1;
        // The map takes the coordinates as read, whatever the options, so the random shift and the
        // synthetic values do not alter it.
        AnotarEventoMapa(s.Mapa, num[1], num[2]);
        if (o.H) t += Normalizar360(num[2]) / 360.0;
        if (o.R) t += (2 * Random() - 1) / 2 * MesLunar;
        // Replaces the value, even the 1 of option U, by two waves of close periods, 27.321 and
        // 27.504 days. Each is raised by 1 so that the weight never turns negative: it runs from 0
        // to 18, the latter at t0.
        if (o.W)
            valor = 5 * (std::cos(DosPi * (t - s.t0) / 27.321) + 1) + 4 * (std::cos(DosPi * (t - s.t0) / 27.504) + 1);
        for (int i = 1; i <= s.N; ++i) {
            if (s.Periodos[i] == 0) continue;
            // Only the fraction of a turn matters: 10 days after t0 with a period of 4 is 2.5
            // turns, hence phase pi. Dropping whole turns in long double, before the product,
            // keeps precision for long spans.
            double fase = DosPi * static_cast<double>(Frac((static_cast<long double>(t) - s.t0) / s.Periodos[i]));
            s.SumasCos[i] += valor * std::cos(fase);
            s.SumasSen[i] += valor * std::sin(fase);
        }
        // Rounding to the nearest of nb + 1 positions puts tmin in slot 0 and tmax in slot nb.
        // With a span of 100 days and nb = 101, day 10 gives 10.1 and slot 10. If all dates
        // coincide, everything goes to slot 0.
        long long b = s.tmax > s.tmin ? Round((t - s.tmin) * s.nb / (s.tmax - s.tmin)) : 0;
        if (b >= 0 && b <= s.nb) {
            s.Histograma[b] += 1;
            s.Hmax = std::max(s.Hmax, s.Histograma[b]);
        }
    }
    OcultarProgreso();
}

// Derives q, the amplitudes, the phases and Amax from the sums, then writes a table of all the
// periods tried up to N - 1, or of the local maxima alone. The sums are left untouched, so a
// second call recomputes the same values. DibujarEspectro relies on these results.
void EscribirCoeficientes(TSerieTemporal& s, const std::string& archivo, bool todas) {
    s.q = s.n < 1 ? 1.0 : std::sqrt(double(s.n));
    s.Amax = 0;
    for (int i = 0; i <= s.N; ++i) {
        // Twice the length of the resultant over n. A hundred events of value 1 at the same phase
        // give 2 * 100 / 100 = 2, the largest possible for unit values; scattered phases cancel
        // and come near 0.
        s.Amplitudes[i] = 2 * std::sqrt(s.SumasCos[i] * s.SumasCos[i] + s.SumasSen[i] * s.SumasSen[i]) / (s.q * s.q);
        // Phase of the resultant (sine sum over cosine sum): the angle at
        // which the events gather, as the harmonic lines of the statistics
        // pages measure it.
        s.Fases[i] = RadianesAGrados(ArcoTangenteCompleta(s.SumasSen[i], s.SumasCos[i]));
        s.Amax = std::max(s.Amax, s.Amplitudes[i]);
    }
    // Ties count as maxima, since only a greater neighbour rules a period out. Both neighbours are
    // read, so j must lie in 1..N - 1.
    auto esMaximo = [&](int j) {
        return !(s.Amplitudes[j - 1] > s.Amplitudes[j]) && !(s.Amplitudes[j] < s.Amplitudes[j + 1]);
    };
    int maximos = 0;
    for (int j = 1; j <= s.N - 1; ++j)
        if (esMaximo(j)) ++maximos;

    EscritorTexto f(RutaDe1252(archivo));
    // With N = 0 there are no periods to quote, so the header repeats the limits asked for.
    double primero = s.N > 0 ? s.Periodos[1] : s.PeriodoInicial;
    double ultimo = s.N > 0 ? s.Periodos[s.N] : s.PeriodoFinal;
    f.EscribirLinea(CampoEntero(maximos, 6) + CampoEntero(s.N, 6) + CampoEntero(s.n, 9) + " " +
                    CampoReal(primero, 13, 8) + ", " + CampoReal(ultimo, 13, 8) + ", " + CampoReal(s.Paso, 13, 8) +
                    ", " + s.TextoOpciones);
    for (int j = 1; j <= s.N - 1; ++j) {
        if (!todas && !esMaximo(j)) continue;
        // Without option A this is the resultant divided by the square root of n: amplitude 2 with
        // 100 events gives 2 * 10 / 2 = 10. For unit values at random phases it stays around 1,
        // whatever n is.
        double quinta = s.Opciones.A ? s.Amplitudes[j] : s.Amplitudes[j] * s.q / 2;
        // Turns the phase into a date within the first cycle after t0: 90 degrees of a 28-day
        // period is t0 + 7 days.
        double m = s.Fases[j] / 360.0 * s.Periodos[j] + s.t0;
        std::int32_t an, me, di, ho, mi, se;
        NumeroDiaAFecha(m, an, me, di, ho, mi, se);
        f.EscribirLinea(CampoReal(s.Periodos[j], 14, 8) + CampoReal(s.Periodos[j] / 365.2422, 13, 8) + "y" +
                        CampoReal(s.Amplitudes[j], 11, 5) + CampoReal(quinta, 9, 4) + CampoReal(s.Fases[j], 10, 4) +
                        CampoEntero(ho, 5) + ":" + CampoEntero(mi, 2) + ":" + CampoEntero(se, 2) + "/" +
                        CampoEntero(di, 2) + "-" + CampoEntero(me, 2) + "-" + CampoEntero(an, 4) +
                        CampoEntero(an, 5) + CampoEntero(me, 3) + CampoEntero(di, 3) + CampoEntero(ho, 3) +
                        CampoEntero(mi, 3) + CampoEntero(se, 3));
    }
    if (!f.Cerrar()) throw std::runtime_error("No se ha podido escribir " + archivo);
}

void CargarEspectro(TSerieTemporal& s) {
    // Start values for a missing or empty file: two periods with zero amplitudes, which still give
    // the drawing a valid axis. They must be set before the early return.
    s.N = 2;
    s.Periodos[1] = 1;
    s.Periodos[2] = 2;
    s.Amax = 2;
    s.q = std::sqrt(2.0);
    bool existe = false;
    std::vector<std::string> lineas = LineasDeArchivo("TsEq45c.coe", false, existe);
    if (!existe || lineas.empty()) return;

    std::istringstream cabeza(lineas[0]);
    std::string campos[6];
    for (auto& c : campos) cabeza >> c;
    std::string resto;
    std::getline(cabeza, resto);
    // The header gives the number of periods, the number of events, four fields that are passed
    // over, and then the option text. The count is held to the size of the arrays.
    s.N = std::clamp(TextoAEntero(campos[0], 0), 0, MaxPeriodosSerie);
    s.n = TextoAEntero(campos[1], 0);
    s.TextoOpciones = Recortar(resto);

    s.Amax = 0;
    for (int i = 1; i <= s.N; ++i) {
        // If the file has fewer lines than its header announces, the remaining periods are filled
        // with zeros.
        std::vector<double> v =
            std::size_t(i) < lineas.size() ? Numeros(lineas[std::size_t(i)], 4) : std::vector<double>{};
        v.resize(4, 0.0);
        s.Periodos[i] = v[0];
        s.Amplitudes[i] = v[1];
        s.SumasCos[i] = v[2];
        s.SumasSen[i] = v[3];
        s.Amax = std::max(s.Amax, s.Amplitudes[i]);
    }
    s.q = s.n < 1 ? 1.0 : std::sqrt(double(s.n));
    // The bars are scaled with their top value, so they stay inside the plot.
    s.Amax /= s.q;
    for (int i = 1; i <= s.N; ++i) s.Amplitudes[i] /= s.q;
}

// Chooses the first mark, the spacing, the number of marks and how often one is labelled. For a
// start of 27 and a range of 50 the step is 1, a label comes every 5 marks, the first mark is 25
// and the count is 52 + 1 = 53. Marks may begin before the start; the caller drops those.
TEscalaEje EscalaEje(bool anios, double inicio, double rango) {
    TEscalaEje e;
    // A zero, negative, NaN or infinite range has no usable logarithm; two marks one unit apart
    // are returned instead.
    if (!(rango > 0) || !std::isfinite(rango)) {
        e.Primero = inicio;
        e.Paso = 1;
        e.Cuenta = 2;
        e.Periodo = 1;
        return e;
    }
    double l = std::log10(rango);
    long long ex = Trunc(l);
    if (l < 0) --ex;
    e.Paso = std::pow(10.0, double(ex - 1));
    e.Periodo = 5;
    if (rango / e.Paso > 150) {
        e.Paso *= 2;
        e.Periodo = 2;
    }
    // Starts on a multiple of the label spacing, at or before the start, so that every labelled
    // mark (k divisible by Periodo) has a round value.
    auto primero = [&](double g) {
        long long k = Trunc(inicio / g);
        return inicio < 0 ? double(k - 1) * g : double(k) * g;
    };
    e.Primero = primero(e.Periodo * e.Paso);
    e.Decimales = ex < 0 ? int(-ex) + 2 : 2;
    // A year axis of less than ten years is divided into twelfths, starting on a whole year so
    // that each twelfth mark, the labelled one, is a whole year again.
    if (anios && e.Paso < 1) {
        e.Primero = double(Trunc(inicio));
        e.Paso = 1.0 / 12.0;
        e.Periodo = 12;
        e.Decimales = 3;
    }
    e.Cuenta = int(std::clamp<long long>(Trunc((inicio + rango - e.Primero) / e.Paso) + 1, 0, 100000));
    return e;
}

// Clears the page, sets pens and font, and returns the plot area inside the box whose left bottom
// corner is (x, y). The font has to be set before the letter M is measured, since all the margins
// are multiples of its width and height.
TMarcoSerie MarcoSerieTemporal(Lienzo& lienzo, int x, int y, int ancho, int alto) {
    lienzo.Brush.Color = 0xFFFFFF;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    lienzo.Pen.Color = 0xFFFFFF;
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Pen.Ancho = DecimasMmAPixeles(1);
    lienzo.Rectangle(0, 0, DispositivoActual.Ancho, DispositivoActual.Alto);
    lienzo.Pen.Ancho = DecimasMmAPixeles(2);
    lienzo.Pen.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.6));
    lienzo.Font.Nombre = "Courier New";
    lienzo.Font.FijarSize(int(EscalarAPixeles(8)));
    lienzo.Font.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.1));
    lienzo.Fondo = ModoFondo::Transparente;
    TMarcoSerie m;
    m.w = std::max(1, lienzo.TextWidth("M"));
    m.h = std::max(1, lienzo.TextHeight("M"));
    m.Izquierda = x + 9 * m.w;
    m.Ancho = ancho - 11 * m.w;
    m.Abajo = y - 4 * m.h;
    // Four lines of the box are kept above the plot for the title and the
    // vertical axis' name, so that neither is cut at the top of the page.
    m.Alto = alto - 8 * m.h;
    return m;
}

void DibujarEspectro(TSerieTemporal& s, Lienzo& lienzo, const TMarcoSerie& m) {
    const bool hist = s.Opciones.T;
    const int izq = m.Izquierda, abajo = m.Abajo, pw = m.Ancho, ph = m.Alto, w = m.w, h = m.h;

    // Ranges.
    double inicioX, rangoX, Y;
    if (!hist) {
        inicioX = s.N > 0 ? s.Periodos[1] : s.PeriodoInicial;
        double fin = s.N > 0 ? s.Periodos[s.N] : s.PeriodoFinal;
        rangoX = fin - inicioX;
        // The significance axis reaches at least 5, so that a spectrum without notable periods
        // looks low instead of being stretched to full height.
        Y = s.Opciones.A ? s.Amax : std::max(s.Amax * s.q / 2, 5.0);
    } else {
        // Years are only estimated from the day numbers, with spare years at each end; marks that
        // fall outside the real span are dropped in the loop below.
        inicioX = double(Trunc(s.tmin / 365.242) + 1898);
        rangoX = double(Trunc(s.tmax / 365.242) + 1902) - inicioX;
        Y = s.Hmax == 0 ? 1 : s.Hmax;
    }
    double vanoX = rangoX == 0 ? 1 : rangoX;
    if (!(Y > 0)) Y = 1;

    // X axis.
    TEscalaEje ex = EscalaEje(hist, inicioX, rangoX);
    for (int k = 0; k < ex.Cuenta; ++k) {
        double v = ex.Primero + k * ex.Paso;
        double u;
        if (!hist) {
            u = (v - inicioX) / vanoX;
        } else {
            // Each year mark stands at the true day number of its 1 January, in the same scale as
            // the bars, so leap years do not shift it.
            double dia = FechaANumeroDia(std::int32_t(Round(v)), 1, 1, 0, 0, 0);
            u = s.tmax > s.tmin ? (dia - s.tmin) / (s.tmax - s.tmin) : 0;
        }
        if (u < 0 || u > 1) continue;
        int X = izq + int(Round(pw * u));
        if (k % ex.Periodo != 0) {
            lienzo.MoveTo(X, abajo + h / 2);
            lienzo.LineTo(X, abajo);
        } else {
            lienzo.MoveTo(X, abajo + h);
            lienzo.LineTo(X, abajo - ph);
            std::string t = EtiquetaEje(v, ex.Decimales);
            // The text ends two digits to the right of the mark, so with two decimals the decimal
            // point stands next to the line.
            lienzo.TextOut(X + lienzo.TextWidth("00") - lienzo.TextWidth(t), abajo + 3 * h / 2, t);
        }
    }
    // Y axis.
    TEscalaEje ey = EscalaEje(false, 0, Y);
    for (int k = 0; k < ey.Cuenta; ++k) {
        double v = ey.Primero + k * ey.Paso;
        if (v < 0 || v > Y) continue;
        int Yp = abajo - int(Round(ph * v / Y));
        if (k % ey.Periodo != 0) {
            lienzo.MoveTo(izq - w / 2, Yp);
            lienzo.LineTo(izq, Yp);
        } else {
            lienzo.MoveTo(izq - w, Yp);
            lienzo.LineTo(izq + pw, Yp);
            std::string t = EtiquetaEje(v, ey.Decimales) + "  ";
            lienzo.TextOut(izq - lienzo.TextWidth(t), Yp - lienzo.TextHeight(t) / 2, t);
        }
    }
    // Bars.
    TPluma pluma = lienzo.Pen;
    lienzo.Pen.Color = ColorDeDispositivo(RGB(0, 128, 0));
    lienzo.Pen.Ancho = DecimasMmAPixeles(3);
    if (!hist) {
        double vano = s.N > 0 ? s.Periodos[s.N] - s.Periodos[1] : 0;
        if (vano == 0) vano = 1;
        for (int i = 1; i <= s.N; ++i) {
            int X = izq + int(Round(pw * (s.Periodos[i] - s.Periodos[1]) / vano));
            // Must be the same choice as for Y above, or the bars would not match the axis.
            double valor = s.Opciones.A ? s.Amplitudes[i] : s.Amplitudes[i] * s.q / 2;
            lienzo.MoveTo(X, abajo);
            lienzo.LineTo(X, abajo - int(Round(ph * valor / Y)));
        }
    } else {
        // Leaves about a fifth of each interval as a gap: 1000 pixels and nb = 99 give bars 8
        // wide, some 10 apart.
        lienzo.Pen.Ancho = std::max(1, int(Round(pw / ((s.nb + 1) * 1.25))));
        for (int i = 0; i <= s.nb; ++i) {
            int X = izq + int(Round(pw * (i - 5e-7) / s.nb));
            lienzo.MoveTo(X, abajo);
            lienzo.LineTo(X, abajo - int(Round(ph * s.Histograma[i] / Y)));
        }
    }
    lienzo.Pen = pluma;
    // Title, and the names of both axes.
    std::string titulo = hist ? "NÚMERO DE SUCESOS"_cp
                               : (s.Opciones.A ? "AMPLITUDES" : "SIGNIFICANCIA DE LA PROBABILIDAD DE LOS SUCESOS");
    if (s.Opciones.R) titulo += " -SERIE AL AZAR-";
    if (s.Opciones.W) titulo += " -ONDAS SINTÉTICAS-"_cp;
    if (s.Opciones.H) titulo += " (HC)";
    if (s.Ponderado) titulo += " (PONDERADA)";
    lienzo.TextOut(izq, abajo - ph - 4 * h + h / 2, Recortar(titulo));
    std::string nombreY;
    if (hist) {
        const double intervalo = s.nb > 0 && s.tmax > s.tmin ? (s.tmax - s.tmin) / s.nb : 0;
        nombreY = "sucesos por intervalo de " + Recortar(CampoReal(intervalo, 12, 1)) + " días"_cp;
    } else {
        nombreY = s.Opciones.A ? "amplitud de las fases sumadas (0 al azar, 2 todas iguales)"_cp
                               : "significancia (amplitud × raíz del número de sucesos / 2)"_cp;
    }
    lienzo.TextOut(izq - 9 * w, abajo - ph - 2 * h, nombreY);
    const std::string nombreX = hist ? "año (marcas el 1 de enero)"_cp : "periodo de prueba (días)"_cp;
    lienzo.TextOut(izq + pw - lienzo.TextWidth(nombreX), abajo + 5 * h / 2, nombreX);
}

namespace {

// What the event map shows: its title over the plot, the names of its axes
// and the key of the cell colours (grey empty, blue rare to red the fullest).
void ClaveMapaEventos(Lienzo& lienzo, const TMarcoSerie& m, std::int32_t maximo, int abajoMapa, int arribaMapa) {
    const int h = m.h, w = m.w;
    const int x0 = m.Izquierda - 9 * w;
    lienzo.TextOut(x0, arribaMapa - 4 * h + h / 2,
                   "Mapa de los sucesos: cuántos caen en cada celda de 1° de latitud por 1° de longitud"_cp);
    lienzo.TextOut(x0, arribaMapa - 2 * h, "latitud (°)"_cp);
    const std::string lon = "longitud (°)"_cp;
    lienzo.TextOut(m.Izquierda + m.Ancho - lienzo.TextWidth(lon), abajoMapa + 5 * h / 2, lon);
    int x = x0;
    lienzo.TextOut(x, abajoMapa + 5 * h / 2, "sucesos por celda:");
    x += lienzo.TextWidth("sucesos por celda: ");
    const TPluma pluma = lienzo.Pen;
    const TBrocha brocha = lienzo.Brush;
    // Draws one coloured square with its text and moves x past both, so the samples line up in the
    // order of the calls.
    auto muestra = [&](TColor color, const std::string& texto) {
        lienzo.Brush.Estilo = EstiloBrocha::Solida;
        lienzo.Brush.Color = ColorDeFondo(color);
        lienzo.FillRect(TRect{x, abajoMapa + 5 * h / 2 + 1, x + 2 * w, abajoMapa + 7 * h / 2 - 1});
        x += 2 * w + w / 2;
        lienzo.TextOut(x, abajoMapa + 5 * h / 2, texto);
        x += lienzo.TextWidth(texto) + 2 * w;
    };
    muestra(ColorHsb(0, 0, 0.9), "0");
    const std::int32_t mayor = std::max<std::int32_t>(1, maximo);
    // Sample counts in rising order without repeats: 1, the quarters of the maximum, and the
    // maximum. A maximum of 8 gives 1, 2, 4, 6, 8; a maximum of 1 gives a single sample.
    std::vector<std::int32_t> cuentas{1};
    for (double f : {0.25, 0.5, 0.75})
        if (std::int32_t c = std::int32_t(Round(f * mayor)); c > cuentas.back() && c < mayor) cuentas.push_back(c);
    if (mayor > 1) cuentas.push_back(mayor);
    for (std::int32_t c : cuentas) {
        // Same formula as the cells of DibujarMapaEventos; the two must change together or the key
        // will be wrong. A count of 2 out of 8 gives sv = 0.5, hue 135 and saturation 0.625.
        const double sv = std::sqrt(double(c) / mayor);
        muestra(ColorHsb((1 - sv) * 270, 0.75 * sv + 0.25, 1), std::to_string(c));
    }
    lienzo.Pen = pluma;
    lienzo.Brush = brocha;
}

}  // namespace

// Draws the grid filled by AnotarEventoMapa and writes the occupied cells it shows to zil.sit. GY
// and GX ask for the full range of latitude and longitude; without them the map is cut to the rows
// and columns that hold events.
void DibujarMapaEventos(TSerieTemporal& s, Lienzo& lienzo, const TMarcoSerie& m) {
    const TMapaEventos& mapa = s.Mapa;
    const int h = m.h;
    // Ranges.
    int lat0 = 0, lat1 = 1, lon0 = 0, lon1 = 0;
    if (s.Opciones.GY) {
        lat0 = -90;
        lat1 = 90;
    } else {
        // -1000 means no occupied row found yet, as it cannot be a latitude. On an empty map the
        // small default range stays.
        int a = -1000, b = -1000;
        for (int f = -90; f <= 90; ++f)
            if (mapa.PorLatitud[f + 90] != 0) {
                if (a == -1000) a = f;
                b = f;
            }
        if (a != -1000) lat0 = a, lat1 = b;
    }
    if (s.Opciones.GX) {
        lon0 = 0;
        lon1 = 359;
    } else {
        int a = -1, b = -1;
        for (int c = 0; c < 360; ++c)
            if (mapa.PorLongitud[c] != 0) {
                if (a < 0) a = c;
                b = c;
            }
        if (a >= 0) lon0 = a, lon1 = b;
    }
    int nLat = lat1 - lat0 + 1, nLon = lon1 - lon0 + 1;
    auto pasos = [](int n, int& marca, int& etiqueta) {
        marca = 1;
        etiqueta = 5;
        if (n > 60) etiqueta = 10;
        if (n > 90) marca = 5, etiqueta = 15;
    };
    int marcaLat, etiquetaLat, marcaLon, etiquetaLon;
    pasos(nLat, marcaLat, etiquetaLat);
    pasos(nLon, marcaLon, etiquetaLon);
    if (nLon > 60 && nLon <= 90) marcaLon = 5;

    // Pixels per degree, the largest that fits both ways: 400 high for 50 rows gives 8, 900 wide
    // for 100 columns gives 9, so q is 8 and the spare 100 pixels of width are shared between the
    // sides. It never goes below 1.
    double q = std::max(1.0, std::min(double(m.Alto) / nLat, double(m.Ancho) / nLon));
    // Squares use the whole part of q while their positions use q itself, so rounding does not
    // build up across the map.
    int lado = int(Trunc(q));
    int izq = m.Izquierda + int(Round((m.Ancho - nLon * q) / 2));
    int abajo = m.Abajo - int(Round((m.Alto - nLat * q) / 2));
    // The fullest cell has the widest number; if that does not fit in a square, no counts are
    // written at all.
    bool conCuentas = lienzo.TextWidth(std::to_string(mapa.MaximoCelda)) <= q;

    EscritorTexto sit(RutaDe1252("zil.sit"));
    // Ticks.
    TPluma pluma = lienzo.Pen;
    lienzo.Pen.Color = ColorDeDispositivo(0x808080);
    // One mark beyond the last row, because row f covers f to f + 1 and the map's upper edge is
    // lat1 + 1.
    for (int f = lat0; f <= lat1 + 1; ++f) {
        if (((f % marcaLat) + marcaLat) % marcaLat != 0) continue;
        int Yp = abajo - int(Round((f - lat0) * q));
        bool etiqueta = ((f % etiquetaLat) + etiquetaLat) % etiquetaLat == 0;
        lienzo.MoveTo(izq - (etiqueta ? h : h / 2), Yp);
        lienzo.LineTo(izq, Yp);
        if (etiqueta) {
            std::string t = std::to_string(f);
            lienzo.TextOut(izq - 3 * h / 2 - lienzo.TextWidth(t), Yp - lienzo.TextHeight(t) / 2, t);
        }
    }
    for (int c = lon0; c <= lon1 + 1; ++c) {
        if (c % marcaLon != 0) continue;
        int X = izq + int(Round((c - lon0) * q));
        bool etiqueta = c % etiquetaLon == 0;
        lienzo.MoveTo(X, abajo + (etiqueta ? h : h / 2));
        lienzo.LineTo(X, abajo);
        if (etiqueta) {
            std::string t = std::to_string(c);
            lienzo.TextOut(X - lienzo.TextWidth(t) / 2, abajo + 3 * h / 2, t);
        }
    }
    lienzo.Pen = pluma;
    // Cells.
    TBrocha brocha = lienzo.Brush;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    for (int f = lat0; f <= lat1; ++f)
        for (int c = lon0; c <= lon1; ++c) {
            int X = izq + int(Round((c - lon0) * q));
            int Yp = abajo - int(Round((f - lat0) * q));
            std::int32_t cuenta = (f >= -90 && f <= 90) ? mapa.Celda(f, c) : 0;
            TColor color;
            if (cuenta == 0) {
                color = ColorHsb(0, 0, 0.9);
            } else {
                // The square root spreads out low counts, which would otherwise look alike: 1
                // event against a maximum of 100 gives 0.1 and hue 243, not 267.
                double sv = std::sqrt(std::fabs(double(cuenta) / std::max(1, mapa.MaximoCelda)));
                color = ColorHsb((1 - sv) * 270, 0.75 * sv + 0.25, 1);
            }
            lienzo.Brush.Color = ColorDeFondo(color);
            lienzo.FillRect(TRect{X, Yp - lado, X + lado, Yp});
            if (cuenta != 0) {
                sit.EscribirLinea(CampoEntero(f, 4) + CampoEntero(c, 4) + CampoReal(cuenta, 7, 0));
                if (conCuentas) lienzo.TextOut(X + 2, Yp - lado + 2, std::to_string(cuenta));
            }
        }
    lienzo.Brush = brocha;
    // A failed write is reported here, after the cells are drawn and before the key is.
    if (!sit.Cerrar()) throw std::runtime_error("No se ha podido escribir zil.sit");
    ClaveMapaEventos(lienzo, m, mapa.MaximoCelda, abajo, abajo - int(Round(nLat * q)));
}

// Does nothing without a canvas. Otherwise it fills the series, from events or from the stored
// spectrum, before drawing; G selects the map, and DibujarEspectro handles the rest, including the
// histogram of T.
void AnalizarSerieTemporal(int x, int y, int ancho, int alto, double periodoInicial, double periodoFinal,
                           double paso, const std::string& opciones, TDispositivo& dispositivo) {
    if (!dispositivo.Lienzo) return;
    TSerieTemporal s;
    s.TextoOpciones = opciones;
    s.Opciones = LeerOpcionesSerie(opciones);
    s.PeriodoInicial = periodoInicial;
    s.PeriodoFinal = periodoFinal;
    s.Paso = paso;
    if (s.Opciones.L) {
        CargarEspectro(s);
        // The stored spectrum is only shown, whatever its own letters ask.
        s.Opciones = LeerOpcionesSerie(s.TextoOpciones);
        s.Opciones.L = true;
        s.Opciones.R = s.Opciones.W = s.Opciones.T = s.Opciones.G = false;
    } else {
        LeerSerieTemporal(s, periodoInicial, periodoFinal, paso);
        // Needed for the drawing as well as for the files, since it computes the amplitudes, q and
        // Amax.
        EscribirCoeficientes(s, "ts.coe", true);
        EscribirCoeficientes(s, "tx.coe", false);
    }
    ConservarDispositivo vigente(dispositivo);
    Lienzo& lienzo = *dispositivo.Lienzo;
    TMarcoSerie marco = MarcoSerieTemporal(lienzo, x, y, ancho, alto);
    if (s.Opciones.G) DibujarMapaEventos(s, lienzo, marco);
    else DibujarEspectro(s, lienzo, marco);
}
