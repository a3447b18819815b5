// Speed of the VSOP87 evaluator on the shipped series "vsop.olq": one body
// (Saturn, the longest run of the file) summed with every term, and with the
// published truncation at 60 arc seconds as the truncated positions use it.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include "astronomy/vsop87.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

// The series is read once from the working folder: loaded from a folder of
// our own holding a copy of the shipped file, then kept in memory.
bool PrepararSerie() {
    static const bool lista = [] {
        const CarpetaBench carpeta("cartabel_bench_vsop87_");
        carpeta.CopiarEnviados({"vsop.olq"});
        return CargarVsop();
    }();
    return lista;
}

void Evaluar(benchmark::State& state, double precision) {
    if (!PrepararSerie()) {
        state.SkipWithError("no se pudo cargar vsop.olq");
        return;
    }
    std::array<double, 7> r;
    int error = 0;
    double jd = 2460310.5;
    for (auto _ : state) {
        EvaluarVsop("s", r, error, precision, jd);
        benchmark::DoNotOptimize(r);
        jd += 0.37;
    }
}

void BM_VsopSaturnoCompleto(benchmark::State& state) { Evaluar(state, 0.0); }
void BM_VsopSaturnoTruncado60(benchmark::State& state) { Evaluar(state, 60.0 / 206264.80624709635515); }

}  // namespace

BENCHMARK(BM_VsopSaturnoCompleto);
BENCHMARK(BM_VsopSaturnoTruncado60);
