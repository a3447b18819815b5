// Speed of the VSOP87 evaluator on the shipped series "vsop.olq": one body
// (Saturn, the longest run of the file) summed with every term, and with the
// published truncation at 60 arc seconds as the truncated positions use it.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include "astronomy/vsop87.h"

namespace {

// The series is read from the working folder: run from a folder of our own
// holding a copy of the shipped file.
bool PrepararSerie() {
    namespace fs = std::filesystem;
    static const bool lista = [] {
        const fs::path carpeta = fs::temp_directory_path() / "cartabel_bench_vsop87";
        std::error_code ec;
        fs::create_directories(carpeta, ec);
        fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "vsop.olq", carpeta / "vsop.olq",
                      fs::copy_options::overwrite_existing, ec);
        fs::current_path(carpeta, ec);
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
