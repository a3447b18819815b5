// Spring nets at level 5 (5120 triangles, 2562 vertices): loading and
// merging the builder's text, and 100 relaxation iterations of the net.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "scenes3d/models/constructoresred.h"
#include "scenes3d/models/redelastica.h"
#include "scenes3d/raytracer/poliedros.h"

namespace {

std::string TextoNivel5() {
    const TIcosaedro ico = ConstruirIcosaedro(1.0);
    std::vector<std::array<TVector3, 3>> caras;
    // The face indices count from 1 and the vertex vector from 0, hence the - 1 on each corner.
    for (const auto& f : ico.Caras)
        caras.push_back({ico.Vertices[f[0] - 1], ico.Vertices[f[1] - 1], ico.Vertices[f[2] - 1]});
    // Level 1 is the bare 20 faces and each further level splits a triangle in four: 20 x 4^4 =
    // 5120 at level 5.
    return TextoRedIcosaedrica(5, caras, TAjustesConstructorRed{});
}

void BM_CargarYFundirRedNivel5(benchmark::State& estado) {
    // Built once outside the loop, so the builder's own time stays out of the figure.
    const std::string texto = TextoNivel5();
    const TAjustesRed a;
    for (auto _ : estado) benchmark::DoNotOptimize(CargarRed(texto, "ikos.ptc", a).Pos.size());
}
BENCHMARK(BM_CargarYFundirRedNivel5)->Unit(benchmark::kMillisecond);

void BM_RelajarRedNivel5(benchmark::State& estado) {
    const TRedElastica inicial = CargarRed(TextoNivel5(), "ikos.ptc", TAjustesRed{});
    for (auto _ : estado) {
        // Relaxation changes the net in place; without this copy each round would start from the
        // net the last one left. The copy is timed too.
        TRedElastica r = inicial;
        r.Rho = 0.1;
        PasoRed(r, 100);
        benchmark::DoNotOptimize(r.Pos.data());
    }
}
BENCHMARK(BM_RelajarRedNivel5)->Unit(benchmark::kMillisecond);

}  // namespace
