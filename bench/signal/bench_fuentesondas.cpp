// Speed of the smoothing the series sources share: a full buffer of 32,006
// samples, eight passes of the 61-sample window of "filterh".
#include <benchmark/benchmark.h>

#include <memory>

#include "signal/fuentesondas.h"

static void BM_SuavizarSerieCompleta(benchmark::State& state) {
    auto b = std::make_unique<TSerieOndas>();
    for (int i = 0; i <= CapacidadOndas; ++i) (*b)[i] = (i * 7919) % 2001 - 1000;
    auto copia = std::make_unique<TSerieOndas>();
    for (auto _ : state) {
        *copia = *b;
        SuavizarSerie(*copia, CapacidadOndas, 61, 8, 30, 1.0);
        benchmark::DoNotOptimize((*copia)[100]);
    }
}
BENCHMARK(BM_SuavizarSerieCompleta)->Unit(benchmark::kMillisecond);
