// The generators' text writers on their largest allowed sizes: the cubic
// lattice of depth 3 (48,000 triangles) and a fan of 60 ribs in fine cells.
#include <benchmark/benchmark.h>

#include "platform/aleatorio.h"
#include "scenes3d/models/libra.h"
#include "scenes3d/patches/generadores.h"

namespace {

void BM_RedCubica(benchmark::State& estado) {
    TKubic k;
    k.Profundidad = 3;
    k.Patron = PatronKubic(1, "");
    k.Encogido = 0.05;
    for (auto _ : estado) {
        FijarSemilla(20240101);
        benchmark::DoNotOptimize(TextoKubic(k));
    }
}
BENCHMARK(BM_RedCubica)->Unit(benchmark::kMillisecond);

void BM_Abanico(benchmark::State& estado) {
    TAbanico a;
    a.N = 7;
    a.Costillas = 60;
    a.Alfa = 1.0;
    a.J = a.N * 2 * 3.14159265 / a.Alfa;
    a.Amplitud = 3;
    for (auto _ : estado) {
        std::string s;
        EscribirAbanico(s, a, "extrafine");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Abanico)->Unit(benchmark::kMillisecond);

}  // namespace
