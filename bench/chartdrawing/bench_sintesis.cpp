// The inner loops of the synthesis ring and the occupation ring: a full table
// of 1440 terms summed over the 361 degrees, and the density of a crowded
// chart with its harmonic copies and smoothing passes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chartdrawing/anilloocupacion.h"
#include "chartdrawing/sintesisarmonica.h"
#include "foundations/estadoinicial.h"

namespace {

void BM_SumaSintesisCompleta(benchmark::State& estado) {
    FijarValoresIniciales();
    const std::vector<float> longitudes{100, 40, 250, 300, 12.5f, 77, 190};
    const std::vector<std::string> codigos{"e", "l", "h", "v", "m", "j", "s"};
    std::string texto;
    for (int i = 1; i <= MaxTerminosSintesis; ++i) texto += "e " + std::to_string(i) + " 1 0\n";
    const TSintesis s = LeerTextoSintesis(texto, {longitudes, codigos});
    for (auto _ : estado) benchmark::DoNotOptimize(SumarSintesis(s));
}
BENCHMARK(BM_SumaSintesisCompleta);

void BM_DensidadOcupacion(benchmark::State& estado) {
    std::vector<float> longitudes;
    for (int i = 0; i < 40; ++i) longitudes.push_back(float(i * 37 % 360));
    TCeldasDensidad celdas{};
    for (auto _ : estado) {
        CalcularDensidad(longitudes, 12, 8, celdas);
        benchmark::DoNotOptimize(celdas);
    }
}
BENCHMARK(BM_DensidadOcupacion);

}  // namespace
