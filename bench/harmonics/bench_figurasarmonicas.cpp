// Plates of harmonic theory: the chart-shape samples are drawn again until
// they fit (type 1 is the pickiest), and the families table sums four times
// its drawn rows.
#include <benchmark/benchmark.h>

#include "harmonics/familias.h"
#include "harmonics/laminas.h"
#include "platform/aleatorio.h"

namespace {

void MuestraDeFigura(benchmark::State& estado) {
    FijarSemilla(7);
    TMuestraFigura x{};
    const int tipo = static_cast<int>(estado.range(0));
    for (auto _ : estado) {
        GenerarFiguraAleatoria(tipo, x);
        benchmark::DoNotOptimize(x[9]);
    }
}
BENCHMARK(MuestraDeFigura)->Arg(1)->Arg(2)->Arg(4)->Arg(6)->Arg(8);

void SumasDeFamilias(benchmark::State& estado) {
    for (auto _ : estado) {
        const TSumasFamilias s = SumasFamilias(24, 5, 240, 1.0 / 13);
        benchmark::DoNotOptimize(s.Suma[1]);
    }
}
BENCHMARK(SumasDeFamilias);

}  // namespace
