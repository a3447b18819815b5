#include "platform/fabricalienzos.h"

#include <benchmark/benchmark.h>

#include <string>

// 1000 labels on a large page bitmap, as a page full of glyphs and numbers.
static void BM_TextOut1000(benchmark::State& estado) {
    auto l = CrearLienzoImagen(2000, 2000, 300);
    l->Fondo = ModoFondo::Transparente;
    l->Font.Nombre = estado.range(0) ? "Astro" : "Arial";
    l->Font.FijarSize(10);
    for (auto _ : estado) {
        for (int i = 0; i < 1000; ++i)
            l->TextOut((i * 37) % 1900, (i * 53) % 1900, i % 2 ? "QRSTU" : "123.45");
    }
    estado.SetItemsProcessed(estado.iterations() * 1000);
}
BENCHMARK(BM_TextOut1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 1000 one-pixel lines drawn pixel by pixel.
static void BM_LineTo1000(benchmark::State& estado) {
    auto l = CrearLienzoImagen(2000, 2000, 300);
    for (auto _ : estado) {
        l->MoveTo(0, 0);
        for (int i = 0; i < 1000; ++i) l->LineTo((i * 397) % 2000, (i * 211) % 2000);
    }
    estado.SetItemsProcessed(estado.iterations() * 1000);
}
BENCHMARK(BM_LineTo1000)->Unit(benchmark::kMillisecond);
