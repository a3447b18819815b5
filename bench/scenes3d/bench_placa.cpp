// The plate's damped relaxation on a 41 x 145 ring (300 steps, one surface
// written) and the aperture transform of the disc at 97 x 97 frequencies.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "scenes3d/models/placa.h"
#include "scenes3d/patches/mascara.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

void BM_RelajacionPlaca(benchmark::State& estado) {
    const CarpetaBench carpeta("cartabel_bench_placa");
    TAjustesPlaca a;
    a.Lugar = "todo";
    a.W = 40;
    a.H = 12;
    a.Bloques = 1;
    a.Pasos = 300;
    a.DeltaT = 0.001;
    for (auto _ : estado) benchmark::DoNotOptimize(EjecutarPlaca(a).PasosHechos);
}
BENCHMARK(BM_RelajacionPlaca)->Unit(benchmark::kMillisecond);

void BM_TransformadaDisco(benchmark::State& estado) {
    const TTransformadaMascara t(GenerarMascara('D'));
    for (auto _ : estado) {
        double suma = 0;
        for (int r = -48; r <= 48; ++r)
            for (int q = -48; q <= 48; ++q) {
                double re = 0, im = 0;
                t.Calcular(q, r, re, im);
                suma += re;
            }
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_TransformadaDisco)->Unit(benchmark::kMillisecond);

}  // namespace
