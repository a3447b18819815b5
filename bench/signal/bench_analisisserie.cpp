// Speed of the spectra of a series text file: 20,000 irregular lines read,
// counted and put on a grid of 16,384 slots (FFTboost=16), with the page
// drawn on the recording canvas and the listings written.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "platform/lienzo_grabador.h"
#include "signal/analisisserie.h"
#include "bench/comun/carpeta_trabajo.h"

static void BM_EspectrosSerieTexto(benchmark::State& state) {
    namespace fs = std::filesystem;
    const CarpetaBench carpeta("cartabel_bench_serie");
    std::string texto;
    double t = 50000;
    for (int k = 0; k < 20000; ++k) {
        t += 0.5 + 0.05 * (k % 7);
        char b[160];
        std::snprintf(b, sizeof b, "%.4f %.5f 0 0 0 0 0 0 0\n", t, std::cos(t / 13.6605 * 6.283185307));
        texto += b;
    }
    VaciarParametros();
    TablaParametros[1] = "FFTboost=16";
    TablaParametros[2] = "losdatos";
    EdadDirecciones = 0.2;  // a block of 20,000 points
    LienzoGrabador lienzo(1200, 1000, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    d.ModoColor = 2;
    TRegistroNatal r;
    for (auto _ : state) {
        lienzo.Limpiar();
        CalcularEspectrosSerieTexto(d, 1000, 1200, 0, 0, r, "bench_eop04.txt", texto);
    }
    VaciarParametros();
    EdadDirecciones = 0;
}
BENCHMARK(BM_EspectrosSerieTexto)->Unit(benchmark::kMillisecond);
