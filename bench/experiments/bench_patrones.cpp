// The per-pixel colour of the pattern bench: every pixel of a 200 x 200
// harmonic-cell picture (90 seeds and a border test each) and of a 100 x 100
// spiral (rays against the bars, four samples near the scale marks).
#include <benchmark/benchmark.h>

#include "experiments/espiral.h"
#include "experiments/patrones.h"

namespace {

void Preparar(const char* item, int lado) {
    int w, h;
    bool area;
    ElegirGraficoPatron(item, w, h, area);
    RestablecerAjustesPatron();
    PrepararSemillas(lado, lado, nullptr);
}

TColor Recorrer(int lado) {
    TColor suma = 0;
    int r, g, b;
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x) suma += ColorDePixel(x, y, r, g, b);
    return suma;
}

void BM_CeldasArmonicas200(benchmark::State& state) {
    Preparar("armonico recto (Tekhu)", 200);
    for (auto _ : state) benchmark::DoNotOptimize(Recorrer(200));
}
BENCHMARK(BM_CeldasArmonicas200)->Unit(benchmark::kMillisecond);

void BM_Espiral100(benchmark::State& state) {
    int w, h;
    bool area;
    ElegirGraficoPatron("Espiral", w, h, area);
    RegistroPatron.W = RegistroPatron.H = 100;
    RegistroPatron.cx = RegistroPatron.cy = 50;
    ConstruirEscena('5');  // glyphs left out: no bitmap maker here
    for (auto _ : state) benchmark::DoNotOptimize(Recorrer(100));
}
BENCHMARK(BM_Espiral100)->Unit(benchmark::kMillisecond);

}  // namespace
