/*
 * Turns one or more sample series into a map of strength by frequency (rows) and time (columns).
 * AnalizarOndasRejilla drives the work: it reads the settings, fills one TRejillaOndas, has it
 * measured, listed and given its gains, and passes it on to be drawn. Each row takes a frequency,
 * demodulates each series at it, low-passes the result, reduces it to C columns and combines the
 * series. The steps share the grid and build on one another: the statistics need the rows, and the
 * caption and gains need the statistics. The listing therefore holds values from before the gains
 * are applied.
 */
#include "signal/ondasrejilla.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/guante.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "signal/elementoondas.h"
#include "signal/mapaondas.h"

char LetraModoOndas = '3';
// Outlives a call: LeerAjustesOndas overwrites it when the place text has a second character and
// otherwise reuses the letter left by the previous analysis.
char LetraEscalaOndas = '2';

namespace {

constexpr double Pi = std::numbers::pi;


std::string Fr(int ancho, int dec, double x) {
    char b[96];
    std::snprintf(b, sizeof b, "%*.*f", ancho, dec, x);
    return b;
}
std::string En(int ancho, long long x) {
    char b[48];
    std::snprintf(b, sizeof b, "%*lld", ancho, x);
    return b;
}
// The format must contain exactly one conversion for a double; the padding its width produces is
// trimmed off again.
std::string Recortado(const char* formato, double x) {
    char b[96];
    std::snprintf(b, sizeof b, formato, x);
    return Recortar(b);
}

// Running mean over m samples, j - m div 2 .. j - m div 2 + m - 1 within 1..h, divided by m.
void MediaMovil(std::vector<double>& a, int h, int m) {
    // The prefix sums are taken before a is overwritten, so the mean can be written in place and
    // costs the same for any m.
    std::vector<double> suma(h + 1, 0.0);
    for (int j = 1; j <= h; ++j) suma[j] = suma[j - 1] + a[j];
    const int atras = m / 2;
    for (int j = 1; j <= h; ++j) {
        const int desde = std::max(1, j - atras), hasta = std::min(h, j - atras + m - 1);
        // The divisor stays m even where the window is cut by an end, so values fade there: with m
        // = 4 and samples all 1, j = 1 sums samples 1..2 and gives 0.5.
        a[j] = hasta >= desde ? (suma[hasta] - suma[desde - 1]) / m : 0.0;
    }
}

// Turns each complex sample into the quantity to be mapped: 'b' its amplitude, 'w' and 'W' its
// projection on the direction theta in degrees, otherwise its power. These leave im at zero; 'f'
// keeps the pair, so that CalcularRejillaOndas can add the series with their phases before taking
// the amplitude.
void AplicarModo(std::vector<double>& re, std::vector<double>& im, int h, char modo, double theta) {
    const double t = theta * Pi / 180.0, ct = std::cos(t), st = std::sin(t);
    for (int j = 1; j <= h; ++j) {
        const double a = re[j], b = im[j];
        switch (modo) {
            case 'b': re[j] = std::sqrt(a * a + b * b); im[j] = 0; break;
            case 'f': break;
            case 'w':
            case 'W': re[j] = a * ct + b * st; im[j] = 0; break;
            default: re[j] = a * a + b * b; im[j] = 0; break;
        }
    }
}

void Escribir(EscritorTexto& t, const std::string& linea) { t.EscribirLinea(linea); }

}  // namespace

// ---- Settings -----------------------------------------------------------------------------------

TAjustesOndas LeerAjustesOndas(const TRegistroNatal& registro, const TDispositivo& dispositivo, int n) {
    // Besides returning the settings this writes LetraEscalaOndas and LetraModoOndas. The
    // parameter n matters just for the switch "a!".
    TAjustesOndas a;
    a.Multiplicar = BuscarParametro("powermultiply");
    a.MediaGeometrica = BuscarParametro("geometricmean");
    a.RangoLog = LeerValorRealParametro("logrange", 100000);
    // A range that is not positive would make every cell the threshold.
    if (!(a.RangoLog > 0)) a.RangoLog = 100000;
    a.TCurva = EnGuante("tcurva");
    a.Auto = EnGuante("auto");
    a.Gabor = EnGuante("gabor");
    if (const auto p = TextoGuante.find("hue="); p != std::string::npos) {
        std::size_t q = p + 4;
        while (q < TextoGuante.size() && std::string_view("0123456789.+-").find(TextoGuante[q]) != std::string_view::npos)
            ++q;
        a.Tono = static_cast<int>(Round(TextoAReal(TextoGuante.substr(p + 4, q - p - 4), 999)));
    }
    if (const auto p = TextoGuante.find("W="); p != std::string::npos) {
        a.HayAngulo = true;
        std::string t = TextoGuante.substr(p + 2);
        // The angle is at most three characters and ends at the first space. The label is cut to
        // three as well, so 45 keeps its degree sign and 120 loses it.
        t = t.substr(0, std::min(t.find(' '), std::size_t{3}));
        a.Angulo = TextoAReal(t, 0);
        a.EtiquetaAngulo = (std::to_string(Round(a.Angulo)) + "º"_cp).substr(0, 3);
    }
    a.Contorno = EnGuante("cont");
    {
        const std::string g = Recortar(TextoGuante);
        // The first word of the switch text is the number of extra smoothing passes, with 1 handed
        // over as the fallback.
        a.Pasadas = TextoAEntero(g.substr(0, g.find(' ')), 1);
    }
    a.Gauss = OndasGauss;
    a.Voz = OndasVoz;
    // S is the number of demodulated samples aimed at for each row, whatever its frequency. "a2"
    // and "a3" together multiply it by 6, while "a!" discards the product and takes the series
    // length; the limits come last so that they hold for all of these.
    a.S = static_cast<long>(ModoLimitesOndas) * (a.Gauss ? 1024 : 4096);
    if (EnGuante("a2")) a.S *= 2;
    if (EnGuante("a3")) a.S *= 3;
    if (EnGuante("a!")) a.S = n;
    a.S = std::min<long>(a.S, MaxDemoduladoOndas);
    a.S = std::max<long>(a.S, 1);
    a.Negativa = EnGuante("NEG");
    a.Oops = EnGuante("oops");

    const std::string& lugar = registro.Lugar(1).Lugar;
    const char m = lugar.empty() ? ' ' : lugar[0];
    a.Modo = std::string_view("b3fwW").find(m) != std::string_view::npos ? m : '3';
    // The angle has an effect in the projection modes alone, so giving one replaces any other
    // mode.
    if (a.HayAngulo && a.Modo != 'w' && a.Modo != 'W') a.Modo = 'w';
    if (lugar.size() >= 2)
        LetraEscalaOndas = std::string_view("120").find(lugar[1]) != std::string_view::npos ? lugar[1] : '1';
    a.Escala = LetraEscalaOndas;
    LetraModoOndas = a.Modo;

    if (dispositivo.EsImpresora || dispositivo.EsMapaBits) {
        a.R = 512;
        a.C = a.Gauss ? 256 : 512;
    } else {
        a.R = 128;
        a.C = a.Gauss ? 128 : 256;
    }
    // The order of these switches matters: the square shape is set before the common factors, and
    // "/2", "/4" and "/8" derive R from the C that results. On a screen without Gauss, "x2 /4"
    // goes from 128 x 256 to 256 x 512 and ends at 128 rows.
    if (EnGuante("sq") || a.Contorno || a.Voz) a.R = a.C;
    if (EnGuante("x2")) a.R *= 2, a.C *= 2;
    if (EnGuante("x3")) a.R *= 3, a.C *= 3;
    if (EnGuante("c2")) a.R /= 2, a.C /= 2;
    if (EnGuante("c4")) a.R /= 4, a.C /= 4;
    if (EnGuante("/2")) a.R = a.C / 2;
    if (EnGuante("/4")) a.R = a.C / 4;
    if (EnGuante("/8")) a.R = a.C / 8;
    // The linear scale divides its range into R - 1 steps, so the extra row turns 128 rows into
    // 128 equal steps.
    if (a.Escala == '0') a.R += 1;
    a.R = std::max(a.R, 3);
    a.C = std::max(a.C, 1);
    // The map's storage holds so many rows and columns; a bigger grid is
    // drawn at the size that fits, and the caption shows that size.
    if (a.R > MaxFilasOndas || a.C > MaxColumnasOndas) a.Recortada = true;
    a.R = std::min(a.R, MaxFilasOndas);
    a.C = std::min(a.C, MaxColumnasOndas);
    return a;
}

// Row frequencies at indices 1..R, with index 0 unused. fmin must be positive for the geometric
// scale, which takes a logarithm of fmax / fmin.
std::vector<double> FrecuenciasOndas(char escala, int R, double fmin, double fmax) {
    std::vector<double> f(R + 1, 0.0);
    if (R < 1) return f;
    if (escala == '2') {
        // The step grows by delta from row to row, and delta is chosen so that row R lands on
        // fmax: from 1 to 11 in 5 rows delta is 1 and the rows are 1, 2, 4, 7, 11.
        const double delta = R > 1 ? 2 * (fmax - fmin) / (static_cast<double>(R) * (R - 1)) : 0;
        for (int d = 1; d <= R; ++d) f[d] = fmin + delta * d * (d - 1) / 2.0;
    } else if (escala == '0') {
        for (int d = 1; d <= R; ++d) f[d] = R > 1 ? fmin + (fmax - fmin) * (d - 1) / (R - 1) : fmin;
    } else {
        // The ratio is the R-th root of the range, so the last row stays one step below fmax: from
        // 1 to 16 in 4 rows gives 1, 2, 4, 8.
        const double r = std::exp(std::log(fmax / fmin) / R);
        f[1] = fmin;
        for (int d = 2; d <= R; ++d) f[d] = f[d - 1] * r;
    }
    return f;
}

void CurvaturaSerie(TSerieOndas& b, int n) {
    if (n < 1) return;
    n = std::min(n, CapacidadOndas - 1);
    // A copy of the samples, because b is rewritten in place and each k needs the untouched value
    // of its left neighbour.
    std::vector<double> x(b.begin(), b.begin() + n + 2);
    for (int k = 2; k <= n - 1; ++k) {
        const double e = (x[k - 1] + x[k + 1]) / 2.0;
        const double q = e * e + 1;
        b[k] = static_cast<std::int32_t>(Round((2 * x[k] - x[k - 1] - x[k + 1]) / (q * std::sqrt(q))));
    }
    // The end samples lack a neighbour on one side and are set to zero.
    b[1] = 0;
    b[n] = 0;
}

// ---- Demodulation and filters ----------------------------------------------------------------

void DemodularSerie(const TSerieOndas& x, const TSerieOndas* y, double f, const TDemodulacion& d,
                    std::vector<double>& re, std::vector<double>& im) {
    // Multiplies the series x + iy by a rotation of frequency -f, which brings the component at f
    // down to zero frequency, and returns h samples in re and im at indices 1..h. Without y the
    // signal is real. d.g and f must not be zero, since the spacing divides by both.
    const int n = std::clamp(d.n, 1, CapacidadOndas - 1), h = std::max(1, d.h);
    re.assign(h + 2, 0.0);
    im.assign(h + 2, 0.0);
    // Samples with their edge copies at 0 and n + 1, scaled.
    const double escala = d.Factor == 1 || d.Factor == 0 ? 1.0 : d.Factor;
    std::vector<double> a(n + 2), b(n + 2, 0.0);
    for (int k = 1; k <= n; ++k) {
        a[k] = x[k] / escala;
        if (y) b[k] = (*y)[k] / escala;
    }
    a[0] = a[1], a[n + 1] = a[n];
    b[0] = b[1], b[n + 1] = b[n];
    const double fs = d.Negativa ? -f : f;
    // One cycle is L / f source samples and gets g outputs, so w is the spacing of the outputs in
    // source samples. Each output averages u steps of about half a sample: a cycle of 100 samples
    // with g = 8 gives w = 12.5 and u = 25.
    const double w = d.L / (d.g * f);
    // With as many outputs as samples, each output reads its own sample and there is no
    // interpolation or averaging.
    const bool directo = h == n;
    const int u = directo ? 1 : std::max(1LL, Round(2 * w));
    const bool traza = d.Traza && u <= 2;
    for (int j = 1; j <= h; ++j) {
        double sr = 0, si = 0;
        for (int s = 0; s < u; ++s) {
            // The steps of output j run from (j - 0.5) w up to just short of (j + 0.5) w; with w =
            // 12.5 and u = 25 the first output covers 6.25 to 18.25.
            const double p = directo ? j : (j - 0.5) * w + s * w / u;
            // A position past the last sample reads the edge copy.
            const long long t = std::clamp<long long>(Trunc(p), 0, n + 1);
            const long long t1 = std::min<long long>(t + 1, n + 1);
            const double fr = t == Trunc(p) ? Frac(p) : 0.0;
            const double xv = (1 - fr) * a[t] + fr * a[t1];
            const double yv = (1 - fr) * b[t] + fr * b[t1];
            // The phase is counted from position 0.5, half a sample before sample 1, and advances
            // one turn every L / f samples.
            const double phi = 2 * Pi * fs * (p - 0.5) / d.L;
            const double c = std::cos(phi), sn = std::sin(phi);
            sr += xv * c + yv * sn;
            si += yv * c - xv * sn;
            if (traza)
                d.Traza->EscribirLinea(En(5, 1) + En(5, d.g) + En(5, j) + En(3, s) + Fr(7, 1, p) + En(5, Trunc(p)) +
                                       Fr(9, 3, phi) + Fr(7, 3, c) + Fr(7, 3, -sn) + Fr(9, 1, sr) + Fr(9, 1, si) +
                                       En(5, x[std::clamp<long long>(t, 1, n)]) +
                                       En(5, x[std::clamp<long long>(t1, 1, n)]));
        }
        re[j] = sr / u;
        im[j] = si / u;
    }
}

// One smoothing pass that leaves the pair complex, so it can be repeated before PromediarFinal
// makes the last mean and applies the mode.
void PromediarPasada(std::vector<double>& re, std::vector<double>& im, int h, int m) {
    m = std::max(1, m);
    MediaMovil(re, h, m);
    MediaMovil(im, h, m);
    const int k = std::max(1, m / 2);
    for (int j = 1; j <= k && j <= h; ++j) {
        // A linear ramp fades both ends over half a window: with m = 8 the first four factors are
        // 0.125, 0.375, 0.625 and 0.875. In a row shorter than two ramps they overlap, and a
        // sample may be scaled twice.
        const double r = (j - 0.5) / k;
        re[j] *= r, im[j] *= r;
        re[h + 1 - j] *= r, im[h + 1 - j] *= r;
    }
}

// The mode comes after the mean because squaring first would discard the phase and let every
// frequency through the filter. Together with the passes before it, a row receives Pasadas + 1
// running means.
void PromediarFinal(std::vector<double>& re, std::vector<double>& im, int h, int m, char modo, double theta) {
    m = std::max(1, m);
    MediaMovil(re, h, m);
    MediaMovil(im, h, m);
    AplicarModo(re, im, h, modo, theta);
}

// A single Gaussian convolution in place of the repeated running means. Its m + 1 weights have a
// standard deviation of m / 7 and add up to 1; a window of 16000 or more is refused with an
// exception. The cost grows with h times m.
void PromediarGauss(std::vector<double>& re, std::vector<double>& im, int h, int m, char modo, double theta) {
    m = std::max(1, m);
    const int k0 = -(m / 2) - 1, k1 = m - (m / 2) - 1;
    if (m >= 16000 || k0 < -8000)
        throw std::range_error("Error de rango: la ventana gaussiana de "_cp + std::to_string(m) +
                               " muestras pasa de 16000");
    const double sigma = m / 7.0;
    std::vector<double> peso(k1 - k0 + 1);
    double total = 0;
    for (int k = k0; k <= k1; ++k) total += peso[k - k0] = std::exp(-0.5 * (k / sigma) * (k / sigma));
    for (double& p : peso) p /= total;
    // The results go to separate arrays because later samples still read the earlier, unsmoothed
    // ones.
    std::vector<double> a(h + 2, 0.0), b(h + 2, 0.0);
    for (int j = 1; j <= h; ++j) {
        double sa = 0, sb = 0;
        // Terms outside 1..h are dropped without rescaling the remaining weights, so the ends fade
        // towards zero.
        for (int k = std::max(k0, 1 - j); k <= k1 && j + k <= h; ++k) {
            sa += peso[k - k0] * re[j + k];
            sb += peso[k - k0] * im[j + k];
        }
        a[j] = sa, b[j] = sb;
    }
    for (int j = 1; j <= h; ++j) re[j] = a[j], im[j] = b[j];
    AplicarModo(re, im, h, modo, theta);
}

// Reduces the h samples of a row to columns 1..C; columns 0 and C + 1 stay zero here. rho is the
// share of the record that the h samples cover, and must not be zero.
std::vector<float> ReducirColumnas(const std::vector<double>& y, int h, int s, double rho, int C) {
    s = std::max(1, s);
    // Running mean of width s, the edge samples standing in beyond the ends.
    std::vector<double> z(h + 2, 0.0);
    const int atras = s / 2;
    std::vector<double> suma(h + 1, 0.0);
    for (int j = 1; j <= h; ++j) suma[j] = suma[j - 1] + y[j];
    auto Suma = [&](int desde, int hasta) {  // sum of y over desde..hasta with edge copies
        double t = 0;
        // Missing samples are replaced rather than dropped, so the ends do not fade as in
        // MediaMovil: with s = 4, column sample 1 is (3 y[1] + y[2]) / 4.
        if (desde < 1) t += (1 - desde) * y[1], desde = 1;
        if (hasta > h) t += (hasta - h) * y[h], hasta = h;
        if (hasta >= desde) t += suma[hasta] - suma[desde - 1];
        return t;
    };
    for (int j = 1; j <= h; ++j) z[j] = Suma(j - atras, j - atras + s - 1) / s;
    z[0] = z[1];
    z[h + 1] = z[h];
    std::vector<float> col(C + 2, 0.0f);
    for (int k = 1; k <= C; ++k) {
        const double tau = (k - 0.5) / C;
        // Position of the column centre among the smoothed samples: with h = 1000, rho = 1 and C =
        // 100, column 1 gives q = 5.5, halfway between samples 5 and 6.
        const double q = std::clamp(tau * h / rho + 0.5, 0.0, static_cast<double>(h));
        const long long t = Trunc(q);
        const double fr = Frac(q);
        col[k] = static_cast<float>((1 - fr) * z[t] + fr * z[std::min<long long>(t + 1, h + 1)]);
        // Once the next column centre lies beyond the covered share, the remaining columns repeat
        // this one.
        if (k < C && (k + 0.5) / C > rho) {
            for (int r = k + 1; r <= C; ++r) col[r] = col[k];
            break;
        }
    }
    return col;
}

// The running total must start at 1 for products and at 0 for sums, as CalcularRejillaOndas
// prepares it.
void CombinarFilas(std::vector<double>& suma, const std::vector<float>& fila, bool multiplicar) {
    const std::size_t n = std::min(suma.size(), fila.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (multiplicar) suma[k] *= fila[k];
        else suma[k] += fila[k];
    }
}

// ---- The analysis -------------------------------------------------------------------------------

void CalcularRejillaOndas(TRejillaOndas& r, const TElementoOndas& e, EscritorTexto* listado) {
    // Fills the rows from index R downwards as the frequency rises, so the lowest frequency is at
    // imax. Frequencies outside the saved limits use no index, which keeps imin..imax contiguous;
    // with none inside, imin stays above imax. The two spare rows, 0 and R + 1, serve as
    // neighbours of the outer ones.
    const TAjustesOndas& a = r.A;
    const int C = a.C;
    const double L = UnidadFrecuencia;
    const std::vector<double> fr = FrecuenciasOndas(a.Escala, a.R, r.Fmin, r.Fmax);
    r.Filas.assign(a.R + 2, TFilaOndas{});
    r.imin = a.R + 1;
    r.imax = a.R;

    MostrarProgreso("Analizando Ondas ...");
    int i = a.R;
    bool primero = true;
    std::vector<double> re, im, sumaRe, sumaIm;
    for (int d = 1; d <= a.R; ++d) {
        const double f = fr[d];
        if (f > r.Lim2Guardado) break;
        if (f < r.Lim1Guardado) continue;
        TFilaOndas& fila = r.Filas[i];
        // Number of cycles of f in the record. With S = 4096 and 10.35 cycles, g is 395 samples
        // per cycle, h is 4088, and Rho falls just below 1 because h is cut to a whole number.
        const double fl = f * r.n / L;
        fila.F = f;
        fila.g = static_cast<std::int32_t>(std::clamp<long long>(Trunc(a.S / fl), 1, 1LL << 30));
        fila.h = static_cast<std::int32_t>(std::clamp<long long>(Trunc(fila.g * fl), 1, MaxDemoduladoOndas + 1));
        fila.Rho = fila.h / (fila.g * fl);
        // c is the window width in cycles. By default it is the same for all rows; "gabor" makes
        // it grow with f, so the window keeps about the same duration, and "auto" lies between.
        // With Wc = 50 and f four times Fmin the widths are 5, 20 and 10 cycles.
        const double factor = a.Gabor ? f / r.Fmin : a.Auto ? std::sqrt(f / r.Fmin) : 1.0;
        // PromediarGauss uses m / 7 as its deviation, so the factor 7 sqrt(1/12) sqrt(Pasadas + 1)
        // gives the Gaussian the same spread as Pasadas + 1 running means of width Wc / 10.
        const double c = a.Gauss ? 7 * std::sqrt(1.0 / 12) * std::sqrt(a.Pasadas + 1.0) * factor * r.Wc / 10.0
                                 : r.Wc / 10.0 * factor;
        // A window of no samples would divide by zero: one sample is the least.
        fila.m = static_cast<std::int32_t>(std::clamp<long long>(Round(fila.g * c), 1, 1LL << 30));
        // The loop adds one before its first test, so s is at least 2 and otherwise starts at h /
        // C rounded: h = 4096 with C = 256 gives 16. It then grows until h / s is at most 1124.
        long s = std::max<long long>(1, Round(static_cast<double>(fila.h) / C) - 1);
        do ++s;
        while (fila.h / s > 1124);
        fila.s = static_cast<std::int32_t>(s);
        fila.hs = fila.h / fila.s;
        fila.Valor = EjeEnTiempo ? L / f : f;

        MostrarProgreso("Analizando ... " + std::to_string(d) + " " +
                        Recortado("%12.3f", IntervaloMuestra * fila.Valor));
        AvanzarProgreso(static_cast<int>(Round((d - 0.5) * 100 / a.R)));

        sumaRe.assign(C + 2, a.Multiplicar ? 1.0 : 0.0);
        sumaIm.assign(C + 2, a.Multiplicar ? 1.0 : 0.0);
        TDemodulacion dm;
        dm.n = r.n;
        dm.L = L;
        dm.Factor = FactorEscalaOndas;
        dm.g = fila.g;
        dm.h = fila.h;
        dm.Negativa = a.Negativa;
        // Demodulation is traced for the first computed row alone.
        dm.Traza = primero ? listado : nullptr;
        for (int q = 0; q < r.N && q < static_cast<int>(e.Slots.size()); ++q) {
            const TSlotOndas& slot = e.Slots[q];
            DemodularSerie(*slot.Principal, OndasComplejas ? slot.Segundo.get() : nullptr, f, dm, re, im);
            if (a.Gauss) {
                PromediarGauss(re, im, fila.h, fila.m, a.Modo, a.Angulo);
            } else {
                for (int p = 1; p <= a.Pasadas; ++p) PromediarPasada(re, im, fila.h, fila.m);
                PromediarFinal(re, im, fila.h, fila.m, a.Modo, a.Angulo);
            }
            CombinarFilas(sumaRe, ReducirColumnas(re, fila.h, fila.s, fila.Rho, C), a.Multiplicar);
            CombinarFilas(sumaIm, ReducirColumnas(im, fila.h, fila.s, fila.Rho, C), a.Multiplicar);
        }
        primero = false;
        fila.C = C;
        fila.V.assign(C + 2, 0.0f);
        for (int k = 1; k <= C; ++k) {
            // In mode 'f' the amplitude is taken here, after the complex rows of all series are
            // combined. For the geometric mean the product is brought back by the N-th root, and
            // 1e-30 keeps the logarithm finite for a zero cell.
            double v = sumaRe[k];
            if (a.Modo == 'f') v = std::hypot(sumaRe[k], sumaIm[k]);
            else if (a.Multiplicar && a.MediaGeometrica) v = std::exp(std::log(std::fabs(v) + 1e-30) / std::max(1, r.N));
            fila.V[k] = static_cast<float>(v);
        }
        // The border columns repeat their neighbours, replacing the zeros that ReducirColumnas
        // left there.
        fila.V[0] = fila.V[1];
        fila.V[C + 1] = fila.V[C];
        // Every later step reads rows as if covering the whole record.
        fila.Rho = 1;
        r.imin = i;
        --i;
    }
    if (r.imin > r.imax) r.imin = r.imax + 1;
    OcultarProgreso();
}

// ---- Results ------------------------------------------------------------------------------------

bool MaximoLocal(const std::vector<float>& valores, int lo, int hi, int d, int j) {
    // Equal values do not disqualify j, so each row of a plateau counts as a maximum. The radius
    // is at least 2 and is cut at lo and hi.
    const int dd = std::max(d, 2);
    for (int k = std::max(lo, j - dd); k <= std::min(hi, j + dd); ++k)
        if (valores[k] > valores[j]) return false;
    return true;
}

// Needs the rows of CalcularRejillaOndas. The valid columns come first because the logarithm and
// the statistics use them, and the logarithm replaces the cells before the statistics are taken.
void MedirResultadosOndas(TRejillaOndas& r) {
    const int C = r.C();
    const double L = UnidadFrecuencia;
    const bool nomutis = EnGuante("nomutis");
    r.Logar = EnGuante("logar");
    for (int j = r.imin; j <= r.imax; ++j) {
        TFilaOndas& f = r.Filas[j];
        // Half the effective window as a share of the row, marking the columns disturbed by the
        // ends. With m = 200, h = 4000, 3 passes and C = 256, Mf is 0.05 and columns 13..244 are
        // valid.
        f.Mf = static_cast<float>(std::sqrt(r.A.Pasadas + 1.0) * 0.5 * f.m / f.h);
        f.Primera = std::max(1, static_cast<int>(Round(C * static_cast<double>(f.Mf))));
        f.Ultima = C - f.Primera + 1;
        // A window wider than the row would cross the two bounds; they collapse to the middle
        // column, so each row keeps at least one valid column.
        if (f.Ultima < f.Primera) f.Primera = f.Ultima = (f.Primera + f.Ultima) / 2;
        if (nomutis) f.Primera = 1, f.Ultima = C;
    }
    if (r.Logar) {
        double gmax = 0;
        for (int j = r.imin; j <= r.imax; ++j)
            for (int k = r.Filas[j].Primera; k <= r.Filas[j].Ultima; ++k) gmax = std::max(gmax, double(r.Filas[j].V[k]));
        if (gmax <= 0) gmax = 1;
        // Cells below the threshold, and those outside the valid columns, become ln 1 = 0. The
        // highest valid cell becomes ln(RangoLog), about 11.5 for a range of 100000.
        r.Thr = gmax / r.A.RangoLog;
        for (int j = r.imin; j <= r.imax; ++j) {
            TFilaOndas& f = r.Filas[j];
            for (int k = 0; k <= C + 1; ++k) {
                const bool valida = k >= f.Primera && k <= f.Ultima && f.V[k] >= r.Thr;
                f.V[k] = static_cast<float>(std::log((valida ? f.V[k] : r.Thr) / r.Thr));
            }
        }
    }
    r.Cm.assign(C + 2, 0.0f);
    r.F = 1;
    r.Lc = C;
    r.Gm = 0;
    r.Jm = r.Km = 0;
    r.MayorMedia = 0;
    int lineaBase = 0;
    const bool hayBase = BuscarParametro("beatbase", lineaBase);
    double B = 1.0;
    if (hayBase) {
        const std::string& t = TablaParametros[lineaBase];
        const auto igual = t.find('=');
        B = TextoAReal(igual == std::string::npos ? std::string() : t.substr(igual + 1, 36), 1.0);
    }
    bool primeraMedia = true;
    for (int j = r.imin; j <= r.imax; ++j) {
        TFilaOndas& f = r.Filas[j];
        // Beat period between the row and a base period B: a row of period 10 against a base of 12
        // gives 60.
        f.Bp = hayBase ? static_cast<float>(L / std::fabs(f.F - L / B)) : 0.0f;
        // F..Lc ends up as the columns valid in every row.
        r.F = std::max(r.F, f.Primera);
        r.Lc = std::min(r.Lc, f.Ultima);
        double n = 0, s = 0, s2 = 0;
        // The maxima start from zero, so a row without positive values keeps Mx = 0 and cannot
        // supply the peak. On ties the first cell found wins.
        float mx = 0;
        int kmx = 0;
        for (int k = f.Primera; k <= f.Ultima; ++k) {
            const double v = f.V[k];
            ++n, s += v, s2 += v * v;
            if (f.V[k] > mx) mx = f.V[k], kmx = k;
            r.Cm[k] = std::max(r.Cm[k], f.V[k]);
        }
        f.Mu = n > 0 ? static_cast<float>(s / n) : 0.0f;
        // Rounding can leave a tiny negative variance in a constant row; fabs keeps the root real.
        f.Sd = n > 0 ? static_cast<float>(std::sqrt(std::fabs(s2 / n - double(f.Mu) * f.Mu))) : 0.0f;
        f.Mx = mx;
        if (mx > r.Gm) r.Gm = mx, r.Jm = j, r.Km = kmx;
        if (primeraMedia || f.Mu > r.MayorMedia) r.MayorMedia = f.Mu;
        primeraMedia = false;
    }
}

// Needs the peak found by MedirResultadosOndas. Three passes with no other switches, mode '3' and
// scale '2' give the code "3B..32".
std::string EtiquetaOndas(const TRejillaOndas& r) {
    const TAjustesOndas& a = r.A;
    std::string codigo = a.Gauss ? std::string() : std::to_string(a.Pasadas);
    codigo += a.Gauss ? "G" : "B";
    codigo += a.Auto ? "A" : ".";
    codigo += a.Gabor ? "G" : ".";
    codigo += a.Modo;
    if (a.HayAngulo) codigo += a.EtiquetaAngulo;
    codigo += a.Escala;
    char b[128];
    const double P1 = std::sqrt(a.Pasadas + 1.0);
    // The width of one running mean in cycles, that width times sqrt(Pasadas + 1), and the
    // standard deviation: Wc = 50 with 3 passes gives 5.0, 10.0 and 2.887.
    std::snprintf(b, sizeof b, "%6.1f %6.1f %7.3f  ", r.Wc / 10.0, r.Wc * P1 / 10.0,
                  std::sqrt(1.0 / 12) * P1 * r.Wc / 10.0);
    const double valorMax = r.Jm >= 1 && r.Jm < static_cast<int>(r.Filas.size()) ? r.Filas[r.Jm].Valor : 0.0;
    // The peak is given by its row value and its time in samples: column 64 of 256 in a record of
    // 1000 is 250.
    std::string t = codigo + b + "(" + (a.Negativa ? "-" : "+") + Recortado("%12.3f", IntervaloMuestra * valorMax) +
                    "/" + Recortado("%12.0f", static_cast<double>(r.Km) / a.C * r.n) + ")" + " -> " +
                    Recortado("%14.3f", r.Gm) + (r.Logar ? ":LOG" : "");
    std::snprintf(b, sizeof b, " %6d s %6ld a", r.n, a.S);
    t += b;
    t += "  ";
    t += SerieSuavizada ? "S:" : "";
    t += TituloSerie;
    return t.substr(0, 192);
}

// Writes each row in lines of ten cells followed by its figures, then the caption and the rows
// whose mean is a local maximum. It also sets r.Etiqueta, even when there are no rows.
void EscribirListadoOndas(TRejillaOndas& r, EscritorTexto& t) {
    const int C = r.C();
    for (int j = r.imin; j <= r.imax; ++j) {
        const TFilaOndas& f = r.Filas[j];
        Escribir(t, "");
        Escribir(t, "");
        Escribir(t, Fr(16, 6, f.Mf));
        std::string linea = En(4, j) + "f " + En(4, 1) + "c ";
        for (int k = 1; k <= C; ++k) {
            linea += Fr(8, 2, f.V[k]);
            if (k % 10 == 0) {
                Escribir(t, linea);
                linea = En(4, j) + "f " + En(4, k + 1) + "c ";
            }
        }
        Escribir(t, linea);
        Escribir(t, Fr(12, 4, f.Bp) + Fr(12, 4, f.F) + Fr(12, 4, f.Valor) + Fr(12, 4, f.Mu) + Fr(12, 4, f.Sd) +
                        Fr(12, 4, f.Mx) + En(8, f.h) + En(6, f.g) + En(6, f.m) + En(6, f.s) + En(6, f.hs) + En(6, C) +
                        En(8, static_cast<long long>(f.s) * C) + Fr(9, 5, 1.0) + En(6, C));
    }
    if (r.HayFilas()) Escribir(t, "");
    r.Etiqueta = EtiquetaOndas(r);
    Escribir(t, r.Etiqueta);
    if (!r.HayFilas()) return;
    std::vector<float> mu(r.Filas.size(), 0.0f);
    for (int j = r.imin; j <= r.imax; ++j) mu[j] = r.Filas[j].Mu;
    // Neighbours beyond the first or last row are listed as 0.
    auto valor = [&](int j) { return j >= r.imin && j <= r.imax ? r.Filas[j].Valor : 0.0; };
    for (int j = r.imin; j <= r.imax; ++j) {
        if (!MaximoLocal(mu, r.imin, r.imax, 2, j)) continue;
        const TFilaOndas& f = r.Filas[j];
        std::string l = Fr(12, 4, f.Bp) + Fr(12, 4, valor(j - 1)) + Fr(12, 4, valor(j)) + Fr(12, 4, valor(j + 1));
        // Undoes the logarithm of the mean, which gives a geometric mean in the units of the map
        // before "logar".
        if (r.Logar) l += Fr(16, 1, std::exp(double(f.Mu)) * r.Thr);
        Escribir(t, l + Fr(12, 4, f.Mu) + Fr(12, 4, f.Mx));
    }
}

// Repeated running mean over 2a columns. v must hold columns 0..C + 1.
void SuavizarColumnas(std::vector<float>& v, int C, int pasadas, int a) {
    if (C < 1) return;
    // Half a window wider than the map would read past its last column.
    a = std::clamp(a, 1, std::max(1, C / 2));
    if (2 * a > C + 1) return;
    std::vector<float> w(v.size(), 0.0f);
    const double ancho = 2.0 * a;
    for (int p = 0; p < pasadas; ++p) {
        double suma = 0;
        for (int k = 1; k <= 2 * a; ++k) suma += v[k];
        for (int k = 0; k <= a; ++k) w[k] = static_cast<float>(suma / ancho);
        // The sum slides along, covering k - a..k + a - 1 when w[k] is written. Columns too close
        // to either end for a full window take the nearest complete mean.
        for (int k = a + 1; k <= C - a; ++k) {
            w[k] = static_cast<float>(suma / ancho);
            suma -= v[k - a];
            suma += k + a <= C + 1 ? v[k + a] : v[C + 1];
        }
        for (int k = std::max(0, C - a + 1); k <= C + 1; ++k) w[k] = static_cast<float>(suma / ancho);
        v = w;
    }
}

// Prepares the divisors for NormalizarOndas: a gain G per row, changed by "ainy", and a gain Cm
// per column. It must follow MedirResultadosOndas, whose means and column maxima it reads.
void GananciasColumnas(TRejillaOndas& r) {
    const int C = r.C();
    if (!r.HayFilas()) return;
    std::vector<TFilaOndas>& F = r.Filas;
    if (EnGuante("ainy")) {
        const double u = EnGuante("u2") ? 2 : 0;
        double M = 0;
        for (int j = r.imin; j <= r.imax; ++j) M = std::max(M, double(F[j].Mu) + u * F[j].Sd);
        if (M <= 0) M = 1;
        auto mu = [&](int j) { return double(F[std::clamp(j, r.imin, r.imax)].Mu); };
        auto sd = [&](int j) { return double(F[std::clamp(j, r.imin, r.imax)].Sd); };
        for (int j = r.imin; j <= r.imax; ++j) {
            // Mean level of the row and its two neighbours relative to the strongest row, with the
            // outer rows repeated at the edges. A zero gain becomes 1 because the cells are
            // divided by it.
            double g = (mu(j - 1) + mu(j) + mu(j + 1) + u * (sd(j - 1) + sd(j) + sd(j + 1))) / (3 * M);
            F[j].G = g == 0 ? 1.0f : static_cast<float>(g);
        }
        // The column maxima are taken again, since dividing by the row gains changes which row is
        // highest.
        for (int k = 1; k <= C; ++k) {
            float c = 0;
            for (int j = r.imin; j <= r.imax; ++j) c = std::max(c, F[j].V[k] / F[j].G);
            r.Cm[k] = c;
            r.Gm = std::max(r.Gm, c);
        }
        r.Cm[0] = r.Cm[1];
        r.Cm[C + 1] = r.Cm[C];
    }
    if (r.imin - 1 >= 0) F[r.imin - 1].G = F[r.imin].G;
    if (r.imax + 1 < static_cast<int>(F.size())) F[r.imax + 1].G = F[r.imax].G;
    // Columns outside the range valid in all rows take the gain at its border, not one from the
    // disturbed ends.
    for (int k = 0; k <= C + 1; ++k) {
        if (k < r.F) r.Cm[k] = r.Cm[std::clamp(r.F, 0, C + 1)];
        if (k > r.Lc) r.Cm[k] = r.Cm[std::clamp(r.Lc, 0, C + 1)];
    }
    // Without "gain" a single divisor serves the whole map, so strengths stay comparable across
    // time; the smoothing below then leaves it unchanged.
    if (!EnGuante("gain")) {
        const bool mm = EnGuante("mmutis");
        const int k0 = mm ? r.F : 1, k1 = mm ? r.Lc : C;
        float D = 0;
        for (int k = std::max(0, k0 - 1); k <= std::min(C + 1, k1 + 1); ++k) D = std::max(D, r.Cm[k]);
        std::fill(r.Cm.begin(), r.Cm.end(), D);
        r.Gm = D;
    }
    // Half the window in columns, so that the full window spans about DiasAnioOndas samples, with
    // a minimum of one column.
    const int a = std::max(1LL, Trunc(C * 0.5 * DiasAnioOndas / std::max(1, r.n)));
    SuavizarColumnas(r.Cm, C, 4, a);
    for (float& c : r.Cm)
        if (c == 0) c = 1;
}

// Divides the cells in place, so a second call would scale them twice. The gains must be ready and
// free of zeros. Medio keeps the middle cell as it was before the division.
void NormalizarOndas(TRejillaOndas& r) {
    const int C = r.C();
    for (int j = r.imin - 1; j <= r.imax + 1; ++j) {
        if (j < 0 || j >= static_cast<int>(r.Filas.size())) continue;
        TFilaOndas& f = r.Filas[j];
        if (f.V.empty()) continue;
        f.Medio = f.V[static_cast<std::size_t>(Round(C / 2.0))];
        for (int k = 0; k <= C; ++k) f.V[k] = f.V[k] / (f.G * r.Cm[k]);
    }
}

// ---- The element's analysis ---------------------------------------------------------------------

void AnalizarOndasRejilla(int Wc, int N, double lim2Guardado, double lim1Guardado, double lim2, double lim1,
                          TElementoOndas& e) {
    // Without samples, or with "oops", the calculation and listing are skipped and the drawing
    // receives a grid without computed rows.
    TRejillaOndas r;
    r.A = LeerAjustesOndas(e.Registro, *e.Dispositivo, e.N);
    r.n = std::clamp<int>(e.N, 0, CapacidadOndas - 1);
    r.Wc = Wc;
    r.N = std::min<int>(N, static_cast<int>(e.Slots.size()));
    const double L = UnidadFrecuencia;
    if (r.A.TCurva)
        for (int q = 0; q < r.N; ++q) {
            // The curvature overwrites the element's own series, so whatever reads them afterwards
            // gets the transformed samples.
            CurvaturaSerie(*e.Slots[q].Principal, r.n);
            if (OndasComplejas) CurvaturaSerie(*e.Slots[q].Segundo, r.n);
        }
    // The lower bound keeps the frequency ratio and its logarithm finite.
    r.Fmin = std::max(lim1, 0.0001);
    r.Fmax = std::min(lim2, 16000.0);
    // Caps the scale at S cycles in the record, so that a row has at least one demodulated sample
    // per cycle: S = 4096 with 8192 samples stops at L / 2, a period of two samples.
    if (r.n > 0 && r.Fmax * r.n / L > r.A.S) r.Fmax = r.A.S * L / r.n;
    r.Lim2Guardado = lim2Guardado;
    r.Lim1Guardado = lim1Guardado;

    std::unique_ptr<EscritorTexto> listado;
    if (!r.A.Oops && r.n > 0) {
        listado = std::make_unique<EscritorTexto>(BuscarArchivo(CarpetaTrabajo(), "waves.zil"));
        CalcularRejillaOndas(r, e, listado.get());
        MedirResultadosOndas(r);
        EscribirListadoOndas(r, *listado);
        // The listing is closed before drawing, and a failure to write it ends the analysis with
        // an exception.
        if (!listado->Cerrar()) throw std::runtime_error("No se puede escribir waves.zil");
        PrepararNivelesContorno(1.0);
        GananciasColumnas(r);
    }
    DibujarMapaOndas(r, e);
}
