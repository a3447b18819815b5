/*
 * Times three steps of the globe code: projecting a point on a rotated map, finding the face that
 * a direction hits, and deriving a polyhedron from its planes. The first two prepare their data
 * once and change only the longitude on each call. The third builds its input and result grids
 * anew in every pass, so that work is part of its time.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "globes/analisispoliedro.h"
#include "globes/marcomapa.h"
#include "globes/rejillapoliedro.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

// A 1000 x 500 rotated world map: one projection per call.
void BM_ProyectarPuntoMapaGirado(benchmark::State& estado) {
    TMarcoMapa m;
    m.AnchoMapa = 1000;
    m.AltoMapa = 500;
    m.XMax = 1000;
    m.YMax = 500;
    m.Girado = true;
    FijarPoloMapa(40.0, 10.0);
    double lon = 0.0;
    std::int32_t x = 0, y = 0;
    bool fuera = false;
    for (auto _ : estado) {
        // Steps of 1.7 degrees come back to the start only after 3600 calls, so the projection is
        // not timed on a single point.
        lon = std::fmod(lon + 1.7, 360.0);
        ProyectarPuntoMapa(m, lon, 23.0, x, y, fuera);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_ProyectarPuntoMapaGirado);

// The face hit by a direction on a grid of 200 faces.
void BM_BuscarCaraPoliedro(benchmark::State& estado) {
    TRejillaPoliedro r;
    r.NumCaras = r.NumVertices = 200;
    for (int i = 1; i <= 200; ++i) {
        // Equal steps in z cut the sphere into bands of equal area: with 200 points z runs from
        // 0.995 down to -0.995 by 0.01. The turn of about 2.4 radians from one point to the next
        // spreads them in longitude.
        const double z = 1.0 - (2.0 * i - 1.0) / 200.0, a = i * 2.399963229728653;
        AsignarVector(r.Posiciones[i], 0.8 * std::sqrt(1 - z * z) * std::cos(a), 0.8 * std::sqrt(1 - z * z) * std::sin(a),
                      0.8 * z);
        // The positions have length 0.8, so the copy must be scaled to length 1 to serve as a
        // normal.
        r.Normales[i] = r.Posiciones[i];
        NormalizarVector(r.Normales[i]);
        r.Caras[i] = {i, 0, 0};
    }
    double lon = 0.0;
    int cara = 0;
    for (auto _ : estado) {
        lon = std::fmod(lon + 7.3, 360.0);
        benchmark::DoNotOptimize(BuscarCaraPoliedro(r, lon, 12.0, cara));
    }
}
BENCHMARK(BM_BuscarCaraPoliedro);

// The analysis of n planes spread evenly over the sphere (all triples).
void BM_AnalizarCarasPoliedro(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    const CarpetaBench carpeta("globos_bench");
    for (auto _ : estado) {
        std::unique_ptr<TRejillaPoliedro> entrada, resultado;
        CrearRejillaVacia(entrada);
        CrearRejillaVacia(resultado);
        entrada->NumCaras = n;
        for (int i = 1; i <= n; ++i) {
            const double z = 1.0 - (2.0 * i - 1.0) / n, a = i * 2.399963229728653;
            AsignarVector(entrada->Normales[i], std::sqrt(1 - z * z) * std::cos(a), std::sqrt(1 - z * z) * std::sin(a), z);
            // Every plane lies at the same distance from the centre, so all of them touch one
            // sphere of radius 0.9.
            entrada->Distancias[i] = 0.9;
        }
        AnalizarCarasPoliedro(*entrada, *resultado, "bench.inf", "bench.pol");
        benchmark::DoNotOptimize(resultado->NumVertices);
    }
}
// The triples grow with the cube of n: 32 planes give 4960 of them and 100 planes give 161700.
BENCHMARK(BM_AnalizarCarasPoliedro)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
