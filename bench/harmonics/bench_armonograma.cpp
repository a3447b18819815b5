// A one-year harmogram of the example model (365 days x 24 parts: 1096 steps
// of three lines), on the recording canvas and on a bitmap. It has to stay
// interactive: the panel draws it on every "OK Calcular".
#include <benchmark/benchmark.h>

#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "tests/harmonics/entorno_armonograma.h"

namespace {

void BM_ArmonogramaAnualGrabado(benchmark::State& estado) {
    EjemploArmonograma e;
    e.Periodo("365", "24");
    LienzoGrabador lienzo(1200, 800, 96);
    TDispositivo d = DispositivoDe(lienzo, 1200, 800, 96);
    for (auto _ : estado) {
        lienzo.Limpiar();
        e.Dibujar(d);
        benchmark::DoNotOptimize(lienzo.Llamadas.data());
    }
}
BENCHMARK(BM_ArmonogramaAnualGrabado)->Unit(benchmark::kMillisecond);

void BM_ArmonogramaAnualEnMapaDeBits(benchmark::State& estado) {
    AsegurarAplicacionQt();
    EjemploArmonograma e;
    e.Periodo("365", "24");
    auto imagen = CrearLienzoImagen(1200, 800, 96);
    TDispositivo d = DispositivoDe(*imagen, 1200, 800, 96);
    for (auto _ : estado) {
        imagen->Limpiar();
        e.Dibujar(d);
    }
}
BENCHMARK(BM_ArmonogramaAnualEnMapaDeBits)->Unit(benchmark::kMillisecond);

}  // namespace
