// Speed of the series plot: a full array of 4400 points on an angle axis
// (points, axes, quadratic fit, 18 harmonics and the two files), drawn on the
// recording canvas in a scratch folder.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "foundations/dispositivo.h"
#include "platform/lienzo_grabador.h"
#include "signal/fourierfases.h"
#include "signal/graficoserie.h"
#include "bench/comun/carpeta_trabajo.h"

static void BM_SerieAngularCompleta(benchmark::State& state) {
    namespace fs = std::filesystem;
    const CarpetaBench carpeta("cartabel_bench_signal");
    LienzoGrabador lienzo(1200, 900, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    d.ModoColor = 2;
    // This assignment takes the fields as they stand, so the canvas, resolution and colour mode
    // have to be set before it.
    DispositivoActual = d;
    auto serie = std::make_unique<TSerie>();
    LimpiarSerie(*serie);
    // Points are stored from index 1, matching the count of 4400 handed to DibujarSerie.
    for (int i = 1; i <= 4400; ++i) {
        // The last angle is 4400 x 0.0818 = 359.92, so the points cover almost one full turn in
        // rising order and fmod never wraps.
        const double a = std::fmod(i * 0.0818, 360.0);
        (*serie)[i] = TPuntoSerie{float(a), float(3 + std::cos(a * 0.0174533) + 0.1 * std::sin(i)), 0, 1,
                                  CodificarAngulo(a)};
    }
    TCKern kern;
    IniciarKern(kern);
    kern.SinAjuste = false;
    kern.EjeX.Angular = true;
    // Two columns of nine rows give the 18 harmonics.
    kern.ColumnasFourier = 2;
    kern.FilasFourier = 9;
    // A global that other benchmarks in the same process share; it is put back to 3 after the
    // loop.
    GradoAjuste = -2;
    for (auto _ : state) {
        // Emptied each round so that the recorded calls do not pile up from one drawing to the
        // next.
        lienzo.Limpiar();
        DibujarSerie(kern, *serie, 4400, 4400, 0, 0, 0, 0, 1200, 900, lienzo);
        benchmark::DoNotOptimize(lienzo.Llamadas.size());
    }
    GradoAjuste = 3;
}
BENCHMARK(BM_SerieAngularCompleta)->Unit(benchmark::kMillisecond);

static void BM_TerminoFourier(benchmark::State& state) {
    TSumasFase s{};
    TCuentasFase c{};
    // Samples fall at 0.5, 3.5, up to 357.5: 120 in all, one in every three degrees. RellenarFases
    // must follow the last of them and precede the first term.
    for (int j = 0; j < 360; j += 3) AcumularFase(s, c, j + 0.5, std::cos(j * 0.05));
    RellenarFases(s, c);
    double k = 1;
    for (auto _ : state) {
        double a = 0, f = 0;
        CalcularTerminoFourier(s, c, k, a, f);
        benchmark::DoNotOptimize(a + f);
        // Runs through 1 to 24 and back to 1, so the time is an average over 24 harmonics and the
        // argument is not constant.
        k = k < 24 ? k + 1 : 1;
    }
}
BENCHMARK(BM_TerminoFourier);
