// Speed of the transforms: a 4096-point complex FFT (wanted under 0.5 ms) and
// a 512 x 512 2-D FFT (wanted under 100 ms; "kinoFur" runs three forward and
// three inverse ones on a picture).
#include <benchmark/benchmark.h>

#include <memory>

#include "signal/fourier1d.h"
#include "signal/rejilla.h"

static void BM_Fourier4096(benchmark::State& state) {
    auto a = std::make_unique<TEspectro>();
    for (int k = 0; k < MaxPuntosEspectro; ++k) (*a)[k] = {static_cast<float>((k * 7919) % 101 - 50), 0.0f};
    for (auto _ : state) {
        TransformarFourier(*a, 4096, 1);
        TransformarFourier(*a, 4096, -1);
        EscalarEspectro(*a, 4096);
        benchmark::DoNotOptimize((*a)[7].Re);
    }
    state.SetItemsProcessed(2 * state.iterations());  // transforms
}
BENCHMARK(BM_Fourier4096)->Unit(benchmark::kMicrosecond);

static void BM_Fourier2D512(benchmark::State& state) {
    TRejillaCompleja r;
    ReservarRejillaCompleja(r);
    for (int i = 0; i < LadoRejilla; ++i)
        for (int j = 0; j < LadoRejilla; ++j) r(i, j) = {static_cast<float>((i * 31 + j * 17) % 256), 0.0f};
    for (auto _ : state) {
        TransformarFourier2D(r, 512, 512, 1);
        TransformarFourier2D(r, 512, 512, -1);
        benchmark::DoNotOptimize(r(3, 3).Re);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_Fourier2D512)->Unit(benchmark::kMillisecond);
