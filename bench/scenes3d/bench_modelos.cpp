// The swinging-surface writer on a fine grid: a ring of harmonic 9 and the
// plain spherical-harmonic body, text only (no file).
#include <benchmark/benchmark.h>

#include "foundations/textoopciones.h"
#include "scenes3d/models/vaivenes.h"

namespace {

void BM_AnilloVaiven(benchmark::State& estado) {
    TablaParametros[1] = "angular=144 radial=24";
    NumLineasParametros = 1;
    TLlamadaVaiven l;
    l.Codigo = "A";
    l.K = 9, l.A = 0.25, l.B = 1, l.C = 1, l.D = 30;
    for (auto _ : estado) benchmark::DoNotOptimize(TextoVaiven(l));
}
BENCHMARK(BM_AnilloVaiven)->Unit(benchmark::kMillisecond);

void BM_CuerpoArmonico(benchmark::State& estado) {
    TablaParametros[1] = "nlege=6 mlege=3 a5=144 h5=72";
    NumLineasParametros = 1;
    TLlamadaVaiven l;
    l.Codigo = "C";
    l.A = 0.5, l.B = 1, l.D = 10, l.Edad = 1.5;
    for (auto _ : estado) benchmark::DoNotOptimize(TextoVaiven(l));
}
BENCHMARK(BM_CuerpoArmonico)->Unit(benchmark::kMillisecond);

}  // namespace
