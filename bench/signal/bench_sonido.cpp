// Speed of the sound voices: one second at 44100 samples per second of the
// plain voice with 96 partials and of the melody, without file work.
#include <benchmark/benchmark.h>

#include <cmath>

#include "signal/coromagnetico.h"
#include "signal/sonidoarmonico.h"

static TSintesis Sintesis(int n) {
    TSintesis s;
    s.R = 44100;
    s.N = 44100;
    s.H = 1;
    s.Espectro.n = n;
    // Partial k gets amplitude 1/k, and SA gathers the sum of those amplitudes: about 5.15 for 96
    // partials and 3.50 for 18. Changing the amplitudes means changing SA with them.
    for (int k = 1; k <= n; ++k) {
        s.Espectro.A[k] = 1.0f / k;
        s.Espectro.Fase[k] = 0.1f * k;
        s.Espectro.M[k] = static_cast<float>(k);
        s.Espectro.SA += 1.0 / k;
    }
    s.Notas.c = 12;
    // The factor is the twelfth root of 2, an equal-tempered semitone, so Q rises from 1 to about
    // 1.888. Q is filled from index 0, but L from index 1.
    for (int k = 0; k < 12; ++k) s.Notas.Q[k] = static_cast<float>(std::pow(1.059463094, k));
    for (int k = 1; k <= 12; ++k) s.Notas.L[k] = 29.0f * k;
    return s;
}

static void BM_VozLlana96(benchmark::State& state) {
    TSintesis s = Sintesis(96);
    for (auto _ : state) {
        double suma = 0;
        // The loop counter is the field s.i itself, so the voice finds the sample number in s and
        // leaves its result in s.v. s.p climbs from 1/44100 to exactly 1.
        for (s.i = 1; s.i <= s.N; ++s.i) {
            s.p = double(s.i) / s.N;
            s.e = 1;
            SintesisArmonica(s);
            suma += s.v;
        }
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_VozLlana96)->Unit(benchmark::kMillisecond);

static void BM_Melodia(benchmark::State& state) {
    // Declared outside the timed loop, so whatever state the melody keeps in s carries over from
    // one round to the next.
    TSintesis s = Sintesis(18);
    for (auto _ : state) {
        double suma = 0;
        for (s.i = 1; s.i <= s.N; ++s.i) {
            MelodiaCarta(s);
            suma += s.v;
        }
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_Melodia)->Unit(benchmark::kMillisecond);

static void BM_MuestrasCoro(benchmark::State& state) {
    TCoro c;
    for (int k = 1; k <= 12; ++k) c.Medias.a[1][k] = c.Medias.b[1][k] = 1.0 / k;
    for (auto _ : state) {
        double suma = 0;
        // The third argument repeats every 120 samples, from 0 to 119/120; i = 120 gives 0 again.
        // Dividing by 120.0 keeps the fraction that integer division would drop.
        for (int i = 1; i <= 44100; ++i) suma += MuestraCoro(c, 1, (i % 120) / 120.0, 1000.0);
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_MuestrasCoro)->Unit(benchmark::kMillisecond);
