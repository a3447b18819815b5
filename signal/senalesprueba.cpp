/*
 * Computes artificial test series and writes them into wave buffers. Three of the generators work
 * through the shared load context and throw when it is not set; the logistic map fills a buffer
 * handed in by its caller. AplicarSenalPrueba sets one sample per call, so its caller supplies the
 * loop, while the others run over samples 1..n themselves. AnadirRuidoGrueso adds to what the
 * buffers already hold and so has to come after the step that fills them. Global switches for
 * noise, complex output and the harmonic decide what comes out.
 */
#include "signal/senalesprueba.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/aleatorio.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Rounds and saturates to 32 bits, because converting an out-of-range floating value to an integer
// is undefined. The tests are negated so that a NaN fails the first one and ends at the minimum.
std::int32_t R32(long double v) {
    const long double r = Round(v);
    if (!(r > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (!(r < std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

TContextoCarga& Contexto() {
    if (!ContextoOndas) throw std::logic_error("Fuente de series sin contexto de carga");
    return *ContextoOndas;
}

}  // namespace

// The steps run as a cascade, not as alternatives: every step whose number is below H runs and
// overwrites m, so the last one wins. H = 4 passes through Tooth and Step and keeps Morlet. The
// second buffer and the title keep the value of the last step that set them, and random steps
// passed on the way still draw numbers. H of 1 or less leaves the sample alone.
void AplicarSenalPrueba(int g, int N, int a) {
    TContextoCarga& c = Contexto();
    if (g < 0 || g > CapacidadOndas || N <= 0) return;
    std::int32_t& m = (*c.Principal)[static_cast<std::size_t>(g)];
    std::int32_t& s = (*c.Segundo)[static_cast<std::size_t>(g)];
    const double H = ArmonicoActual;
    const double A = SoloRuido ? 0 : 1000, B = OndasRuido ? 1000 : 0;
    // x is the position relative to the middle, -0.5 at g = 0 and 0.5 at g = N; y maps N samples
    // to 512 units after adding the allowance. With N = 1000, a = 0, g = 250: x = -0.25, y = 128.
    const double x = double(g) / N - 0.5, y = double(a + g) / N * 512;
    if (H > 1) {
        TituloSerie = "Tooth";
        m = (g >= 0.45 * N && g <= 0.55 * N) ? 200 : 0;
    }
    if (H > 2) {
        TituloSerie = "Step";
        m = g >= 0.5 * N ? 200 : 0;
    }
    if (H > 3) {
        TituloSerie = "Morlet";
        const double e = std::exp(-(8 * x) * (8 * x) / 2);
        m = R32(A * e * std::cos(40 * Pi * x) + (Random() - 0.5) * 2 * B);
        if (OndasComplejas) s = R32(A * e * std::sin(40 * Pi * x) + (Random() - 0.5) * 2 * B);
    }
    if (H > 4) {
        TituloSerie = "UpDownRamp";
        const double r = std::fabs(x) < 0.3333 ? 1 - std::fabs(3 * x) : 0;
        m = R32(1000 * r * std::sin(40 * Pi * x));
    }
    if (H > 5) {
        TituloSerie = "Zemanian";
        // The limit 0.2495 keeps 4x at or below 0.998, so the inner divisor 1 - (4x)^2 never
        // reaches zero.
        const double z = std::fabs(x) < 0.2495 ? std::exp((1 - 1 / (1 - (4 * x) * (4 * x))) / 32) : 0;
        m = R32(1000 * z * std::sin(40 * Pi * x));
    }
    if (H > 6) {
        TituloSerie = "Random";
        m = R32(100 * Random() - 50);
    }
    if (H > 7) {
        TituloSerie = "Chirp";
        const double f = 3 * std::sin(8 * Pi * y / 512) + 100;
        const double fase = NormalizarRadianes(2 * Pi * f * y / 512);
        m = R32(10000 * std::cos(fase));
    }
    if (H > 8) {
        TituloSerie = "PhaseLoop";
        m = R32(10000 * std::cos(2 * Pi * 100 * y / 512 + Pi * std::sin(8 * Pi * y / 512)));
    }
    if (H > 9) {
        TituloSerie = "Slow S";
        // The factor is continuous at both joints: 2x + 1.5 gives 1 at x = -0.25 and 2 at x =
        // 0.25.
        const double k = x <= -0.25 ? 1 : (x <= 0.25 ? 2 * x + 1.5 : 2);
        m = R32(1000 * std::sin(2 * Pi * k * 20 * x));
    }
    if (H > 10) {
        if (OndasPorosas) {
            TituloSerie = "Porous Sine";
            // One draw serves both channels, so the two parts of a complex sample share the same
            // random factor.
            const double u = Random();
            m = R32((2 * u - 1) * A * (std::cos(40 * Pi * x) + std::cos(82 * Pi * x)));
            s = OndasComplejas ? R32((2 * u - 1) * A * std::sin(200 * Pi * x)) : 0;
        } else {
            TituloSerie = "Three Sines";
            m = R32(A * (std::cos(40 * Pi * x) + std::cos(50 * Pi * x) + std::cos(100 * Pi * x)));
            s = OndasComplejas ? R32(A * (std::sin(40 * Pi * x) + std::sin(50 * Pi * x) + std::sin(100 * Pi * x))) : 0;
        }
    }
    // There is no step for 11; the window step only zeroes.
    if (H > 12 && (g < N / 3.0 || g > N / 1.5)) m = 0;
    // Replaces the sample completely, so the zeroing window above shows only for H above 12 and up
    // to 13.
    if (H > 13) m = R32(100 * std::cos(2 * Pi * g / 27.321));
    if (H > 14) m = R32(100 * std::cos(2 * Pi * g / (g / 1000.0 + 27.321)));
    if (H > 15)
        m = R32(100 * (std::cos(2 * Pi * g / (g / 1000.0 + 27.321)) +
                       std::cos(2 * Pi * g / ((N - g + 1) / 1000.0 + 27.321))));
    if (H > 16) {
        TituloSerie = "Anti Fase";
        double p = 1;
        // Each of the six factors lies in 0.67..1.33, so p stays positive. It modulates the
        // amplitude and, through p / 2, the phase as well.
        for (int k = 11; k <= 16; ++k) p *= 1 + 0.33 * std::sin((x + 0.7) / 1.4 * 2 * Pi * k);
        const double arg = 320 * Pi * std::fabs(x) + 3 * x + p / 2;
        m = R32(A * p * std::sin(arg));
        s = OndasComplejas ? R32(A * p * std::cos(arg)) : 0;
    }
}

// Holds two pairs of offsets and redraws them at random moments, which gives plateaus instead of
// sample-by-sample noise. With OndasRuido off the offsets are zero, but random numbers are still
// consumed. Index 0 is not touched.
void AnadirRuidoGrueso(int n) {
    TContextoCarga& c = Contexto();
    n = std::clamp(n, 0, CapacidadOndas);
    const double B = OndasRuido ? 1000 : 0;
    const auto Desvio = [&] { return static_cast<std::int32_t>(Round((Random() - 0.5) * 2 * B)); };
    std::int32_t o1 = Desvio(), o2 = Desvio(), o3 = Desvio(), o4 = Desvio();
    for (int k = 1; k <= n; ++k) {
        (*c.Principal)[static_cast<std::size_t>(k)] += o1 + o3;
        if (OndasComplejas) (*c.Segundo)[static_cast<std::size_t>(k)] += o2 + o4;
        const double u = Random();
        // One draw decides both redraws: as 69/70 exceeds 6/7, a change of the slow pair o1, o2
        // always brings a change of the quick pair o3, o4.
        if (u > 69.0 / 70.0) {
            o1 = Desvio();
            o2 = Desvio();
        }
        if (u > 6.0 / 7.0) {
            o3 = Desvio();
            o4 = Desvio();
        }
    }
}

void GenerarSenalInventada(int n, int cuenta) {
    TContextoCarga& c = Contexto();
    TituloSerie = "invento." + std::to_string(n);
    cuenta = std::clamp(cuenta, 0, CapacidadOndas);
    // A series with no frequency unit of its own takes one unit per series.
    const double unidad = UnidadFrecuencia > 0 ? UnidadFrecuencia : std::max(1, cuenta);
    for (int a = 1; a <= cuenta; ++a) {
        // Angle of the middle of sample a, one turn per `unidad` samples: with unidad = 100,
        // sample 1 lies at 0.005 of a turn, 1.8 degrees.
        const double cc = (a - 0.5) * 2 * Pi / unidad;
        std::int32_t v;
        if (n == 0) {
            v = a - cuenta / 2;
        } else if (n == 5) {
            v = R32(15000 * std::sin(cc * (200 * cc + 600)));
        } else if (n == 6) {
            v = R32(15000 * std::sin(cc * (200 * cc + 100)));
        } else {
            double f = 90, amplitud = 1;
            if (n % 2 != 0) {
                // Odd signals drift in frequency, f gaining 15 per turn of cc, and swell and fade
                // under an envelope of five lobes per turn.
                f = 15 * cc / (2 * Pi) + 90;
                amplitud = std::fabs(std::sin(2.5 * cc));
            }
            // peso adds up the amplitudes of the cosines, 2 or 8, so s / peso stays within -1..1
            // and the sample within 15000 either way.
            double s = std::cos(7 * f * cc) + std::cos(14 * f * cc), peso = 2;
            if (n > 2) {
                s += 3 * std::cos(293.6 * cc) + 3 * std::cos(948.7 * cc - 2 * Pi / 3);
                peso += 6;
            }
            v = R32(15000 * amplitud * s / peso);
        }
        (*c.Principal)[static_cast<std::size_t>(a)] = v;
    }
}

void GenerarMapaLogistico(TSerieOndas& b, int n) {
    n = std::clamp(n, 0, CapacidadOndas);
    double x = LeerValorRealParametro("loginit", 0.34);
    const double k = LeerValorRealParametro("logkval", 4.0);
    const int pasos = LeerValorEnteroParametro("logstep", 1);
    const int saltos = LeerValorEnteroParametro("logskip", 0);
    // Discards the first iterations, so the series can start after the map has settled.
    for (int i = 0; i < saltos; ++i) x = k * x * (1 - x);
    for (int i = 1; i <= n; ++i) {
        // Keeps one value out of every `pasos` iterations. With the defaults the first x is 4 *
        // 0.34 * 0.66 = 0.8976, stored as 2280.
        for (int p = 0; p < pasos; ++p) x = k * x * (1 - x);
        b[static_cast<std::size_t>(i)] = R32(2540 * x);
    }
}
