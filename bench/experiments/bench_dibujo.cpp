// The turtle interpreter at its bound (a million steps of nested repeats,
// what a short drawing file can ask for) and the fern's iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "experiments/dibujo.h"
#include "experiments/helecho.h"
#include "foundations/dispositivo.h"
#include "platform/aleatorio.h"
#include "platform/lienzo_grabador.h"

namespace {

void BM_RutaDeUnMillonDePasos(benchmark::State& state) {
    LienzoGrabador lienzo(800, 800, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    for (auto _ : state) {
        TEstadoDibujo e = PrepararDibujo(d, 0, 0, 700, 700);
        EjecutarLineaDibujo(e, "s=0,0;x 1000;(@;x 1000;(@;a 0.01;g 1;););");
        benchmark::DoNotOptimize(e.X);
    }
}
BENCHMARK(BM_RutaDeUnMillonDePasos)->Unit(benchmark::kMillisecond);

void BM_HelechoCienPasadas(benchmark::State& state) {
    FijarSemilla(1);
    for (auto _ : state) {
        double suma = 0;
        IterarHelecho(100, 2, [&](double x, double y, double t) { suma += x + y + t; });
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_HelechoCienPasadas)->Unit(benchmark::kMillisecond);

}  // namespace
