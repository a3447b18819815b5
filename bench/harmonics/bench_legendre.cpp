// Spherical-harmonic toolkit: building the polynomial table to degree 48 and
// summing a full table at one point, the work a map row repeats per pixel.
#include <benchmark/benchmark.h>

#include "harmonics/coeficientes.h"
#include "harmonics/legendre.h"

namespace {

void PrepararTabla48(benchmark::State& estado) {
    TCoeficientesEsfericos t;
    for (auto _ : estado) {
        TTablaLegendre p;
        benchmark::DoNotOptimize(PrepararTablaLegendre(t, p, 48));
    }
}
BENCHMARK(PrepararTabla48);

void SintetizarGrado48(benchmark::State& estado) {
    TCoeficientesEsfericos t;
    TTablaLegendre p;
    CoeficientesDeCarta(t, 48, 30.0, 20.0);
    PrepararTablaLegendre(t, p, 48);
    std::array<long double, GradoMaximoLegendre + 1> sumas{};
    int N = 0;
    double latitud = -60;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(SintetizarCampoEsferico(t, p, sumas, latitud, 45.0, N));
        latitud = latitud > 60 ? -60 : latitud + 0.5;
    }
}
BENCHMARK(SintetizarGrado48);

}  // namespace
