// The Fourier tables of the weather phase map over its 120 x 120 mean grid:
// the default table (25 rows x 13 columns; target under 0.2 s) and the
// "asaco" table (61 x 61; target under 2 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "solarterrestrial/meteo.h"

namespace {

std::vector<double> Rejilla() {
    std::vector<double> v(120 * 120);
    for (int d = 0; d < 120; ++d)
        for (int e = 0; e < 120; ++e)
            v[std::size_t(d * 120 + e)] = 10 + std::sin(d * 0.3) + 2 * std::cos(e * 0.11 + d * 0.05);
    return v;
}

void Tabla(benchmark::State& s, int filas, int columnas) {
    const std::vector<double> v = Rejilla();
    for (auto _ : s) {
        TablaFourier2D t(v, 120);
        double suma = 0;
        for (int q = 0; q < filas; ++q)
            for (int i = -columnas / 2; i <= columnas / 2; ++i) {
                double a = 0, f = 0;
                t.Coeficiente(i, q, a, f);
                suma += a;
            }
        benchmark::DoNotOptimize(suma);
    }
}

void BM_TablaFourierMapa(benchmark::State& s) { Tabla(s, 25, 13); }
void BM_TablaFourierAsaco(benchmark::State& s) { Tabla(s, 61, 61); }
BENCHMARK(BM_TablaFourierMapa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablaFourierAsaco)->Unit(benchmark::kMillisecond);

}  // namespace
