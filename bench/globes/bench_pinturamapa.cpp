/*
 * Measures two kinds of map work: painting the cells of a computed map, as a flat mosaic and as a
 * globe, and summing the terms of a 30-point chart. The cell benchmarks share one routine, which
 * reads an order, computes the map once and then times only the repeated painting. The painting
 * goes through a device to a canvas that adds to a counter instead of drawing, and the counter is
 * handed to the benchmark library as the visible result.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "foundations/dispositivo.h"
#include "foundations/textoopciones.h"
#include "globes/mapaglobal.h"
#include "globes/pinturamapa.h"
#include "globes/sumasterminos.h"
#include "platform/lienzo.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

// A canvas that only counts, so the time is the picture's own.
class LienzoContador : public Lienzo {
public:
    // Runs on from round to round without a reset: it gives the loop a result to observe and is
    // not a count for one picture.
    long long Llamadas = 0;
    void LineTo(int, int) override { ++Llamadas; }
    void TextOut(int, int, const std::string&) override { ++Llamadas; }
    // Fixed text sizes keep any layout independent of installed fonts: a 5-byte label measures 30
    // by 12.
    int TextWidth(const std::string& t) override { return 6 * static_cast<int>(t.size()); }
    int TextHeight(const std::string&) override { return 12; }
    void Polyline(const std::vector<TPunto>&) override { ++Llamadas; }
    void Polygon(const std::vector<TPunto>&) override { ++Llamadas; }
    void Rectangle(int, int, int, int) override { ++Llamadas; }
    void FillRect(const TRect&) override { ++Llamadas; }
    void Ellipse(int, int, int, int) override { ++Llamadas; }
    void Arc(int, int, int, int, int, int, int, int) override { ++Llamadas; }
    void Pie(int, int, int, int, int, int, int, int) override { ++Llamadas; }
    void SetPixel(int, int, TColor) override { ++Llamadas; }
    TColor GetPixel(int, int) override { return 0xFFFFFFFF; }
    int PuntosPulgadaX() const override { return 96; }
    int PuntosPulgadaY() const override { return 96; }
    int Ancho() const override { return 4000; }
    int Alto() const override { return 4000; }
};

struct CarpetaBanco : CarpetaBench {
    CarpetaBanco() : CarpetaBench("banco_pinturamapa_") { VaciarParametros(); }
};

// The cells of one computed map: the flat mosaic and the shaded globe.
void Celdas(benchmark::State& estado, const char* orden, const char* lugar) {
    CarpetaBanco c;
    LienzoContador lienzo;
    TDispositivo d;
    // The entry points to the device and the device to the canvas, so both must outlive the
    // painting loop.
    d.Lienzo = &lienzo;
    // Size and resolution repeat what LienzoContador answers; change both together.
    d.Ancho = d.Alto = 4000;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    d.ModoColor = 2;
    TEntradaMapaGlobal e;
    e.Orden = orden;
    e.Lugar = lugar;
    e.Caja = {0, 0, 1440, 720};
    e.Dispositivo = &d;
    auto m = LeerOrdenMapaGlobal(e);
    CalcularMapaGlobal(*m);
    for (auto _ : estado) {
        DibujarCeldasMapa(*m);
        benchmark::DoNotOptimize(lienzo.Llamadas);
    }
    // Freed only after the loop, because every round paints the same computed map.
    LiberarMapaGlobal(*m);
}

void BM_CeldasPlano720(benchmark::State& estado) { Celdas(estado, "24|h-1/12/-720", ""); }
BENCHMARK(BM_CeldasPlano720)->Unit(benchmark::kMillisecond);

void BM_CeldasGlobo480(benchmark::State& estado) { Celdas(estado, "24|h-1/12/-480/0/0.3", "/B"); }
BENCHMARK(BM_CeldasGlobo480)->Unit(benchmark::kMillisecond);

// The term sums of a chart of 30 points to degree 48 (1225 terms).
void BM_SumasGrado48(benchmark::State& estado) {
    CarpetaBanco c;
    TTablaPuntos tabla;
    // Names repeat after seven points while the second value runs from 0 to 348 in steps of 12; k
    // = 29 gives "l", 348 and 2.
    for (int k = 0; k < 30; ++k) tabla.push_back({std::string(1, "elhvmjs"[k % 7]), k * 12.0, k % 5 - 2.0});
    for (auto _ : estado) benchmark::DoNotOptimize(DibujarSumasDeTerminos(false, false, 48, 30, tabla, 40, 100));
}
BENCHMARK(BM_SumasGrado48)->Unit(benchmark::kMillisecond);

}  // namespace
