// The interpolation of a whole field-map grid at the finest resolution
// (N = 90: 361 x 181 = 65341 nodes) over a full table of 239 stations, by the
// default kernel, the nearest stations and the sectors. Each must stay under 1 s.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geomagnetic/interpolacioncampo.h"

namespace {

void LlenarEstaciones(TMapaCampo& m) {
    m.Cuenta = 0;
    for (int i = 0; i < MaxEstacionesCampo; ++i) {
        TEstacionCampo& e = m.Estacion(++m.Cuenta);
        e.Codigo = "S" + std::to_string(i % 100);
        e.Latitud = float(-85 + (i * 37) % 171);
        e.Longitud = float((i * 97) % 360);
        FijarGeometriaEstacion(e);
        for (int h = -1; h <= 12; ++h) {
            e.Cuenta[h] = float(20 + i % 30);
            e.SumaCos[h] = e.Cuenta[h] * float(std::cos(i + h));
            e.SumaSen[h] = e.Cuenta[h] * float(std::sin(i * 3 + h));
        }
    }
}

void Rejilla(benchmark::State& state, const char* regla, int primero, int ultimo) {
    TMapaCampo m;
    LlenarEstaciones(m);
    const int n = 90;
    TArmonicosCampo a, f, w;
    for (auto _ : state) {
        double suma = 0;
        for (int i = 0; i <= 4 * n; ++i)
            for (int j = 0; j <= 2 * n; ++j) {
                m.Proximidad = regla;
                InterpolarVoronoi(m, -1, primero, ultimo, 0, -90.0 + j * 90.0 / n, i * 90.0 / n, a, f, w);
                suma += a[ultimo];
            }
        benchmark::DoNotOptimize(suma);
    }
}

}  // namespace

BENCHMARK_CAPTURE(Rejilla, nucleo_s_armonicos_1_4, "s", 1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rejilla, nucleo_s_armonicos_0_12, "s", 0, 12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rejilla, vecinos_ve4i, "ve4i", 1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rejilla, vecinos_esfera_vs9q, "vs9q", 1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rejilla, sectores_r, "r", 1, 4)->Unit(benchmark::kMillisecond);
