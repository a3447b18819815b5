// Orb-model curves: the whole model set is rebuilt on every drawing of a
// figure of harmonic theory, and a model cell takes 54 harmonics of a curve.
#include <benchmark/benchmark.h>

#include "harmonics/curvasorbe.h"

namespace {

void PrepararConjuntoDeCurvas(benchmark::State& estado) {
    CurvasModelo m;
    for (auto _ : estado) {
        PrepararCurvasModelo(m);
        benchmark::DoNotOptimize(m.Curvas[1][288]);
    }
}
BENCHMARK(PrepararConjuntoDeCurvas);

void EspectroDe54Armonicos(benchmark::State& estado) {
    CurvaOrbe c;
    CurvaGaussiana(c, UltimoIndiceCurva, 12.0, 5.0);
    EspectroCurva A{}, F{};
    for (auto _ : estado) {
        EspectroDeCurva(c, UltimoIndiceCurva, 53, A, F);
        benchmark::DoNotOptimize(A[5]);
    }
}
BENCHMARK(EspectroDe54Armonicos);

void LobulosDeDoceAspectosYDiezPuntos(benchmark::State& estado) {
    const auto defs = LeerDefinicionesAspectos(
        "0 8 1 CONJ\n30 2 0.3 SMSEX\n60 5 0.5 SEX\n72 2 0.4 QTIL\n90 6 0.7 CUAD\n120 7 0.8 TRIG\n"
        "135 2 0.3 SQCUAD\n144 2 0.3 BQTIL\n150 2 0.3 QUINC\n180 8 0.9 OPOS\n45 2 0.3 SMCUAD\n240 7 0.8 TRIG\n");
    const double posiciones[] = {10, 47, 95, 133, 170, 201, 245, 280, 310, 355};
    CurvaOrbe trabajo{}, resultado{};
    for (auto _ : estado) {
        resultado.fill(0);
        SumarLobulosAspectos(defs, posiciones, trabajo, resultado);
        benchmark::DoNotOptimize(resultado[0]);
    }
}
BENCHMARK(LobulosDeDoceAspectosYDiezPuntos);

}  // namespace
