// The unit's start-up step without the earthquake catalogue and the C04 file
// (the 36600 heliocentric positions of "JupTie.dat" and the two period-pair
// tables): must stay under 2 s. And the first request to a full C04 series
// (22000 daily rows, 220000 samples written to "C04Int.zil").
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "astronomy/servicioscarta.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "platform/archivos.h"
#include "solarterrestrial/orientaciontierra.h"
#include "solarterrestrial/tablassolares.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

// A scratch working folder, from the unit values of a fresh start.
class Carpeta : public CarpetaBench {
public:
    explicit Carpeta(const char* nombre) : CarpetaBench(nombre) {
        FijarValoresIniciales();
        IniciarValoresCarta();
    }
};

}  // namespace

static void BM_TablasDeArranque(benchmark::State& state) {
    Carpeta carpeta("cartabel_bench_solar_");
    for (auto _ : state) TablasDeArranque();
}
BENCHMARK(BM_TablasDeArranque)->Unit(benchmark::kMillisecond);

static void BM_SerieEOPCompleta(benchmark::State& state) {
    Carpeta carpeta("cartabel_bench_eop_");
    std::string s;
    const double d0 = FechaANumeroDia(1962, 1, 1, 0, 0, 0);
    for (int k = 0; k < 22000; ++k) {
        std::int32_t a, m, d, h, mi, se;
        NumeroDiaAFecha(d0 + k + 0.5, a, m, d, h, mi, se);
        char b[128];
        std::snprintf(b, sizeof b, "  %4d  %02d  %02d  44239   0.123456   0.234567      %12.10f\r\n", a, m, d,
                      0.002 + 0.001 * std::sin(k / 58.1));
        s += b;
    }
    EscribirArchivoSeguro(carpeta.Ruta() / "C04_EOPk.txt", s);
    for (auto _ : state) {
        OlvidarTablaEOP();
        double v, d1, d2;
        benchmark::DoNotOptimize(ValorEOP("L", d0 + 10000.3, v, d1, d2));
    }
    OlvidarTablaEOP();
}
BENCHMARK(BM_SerieEOPCompleta)->Unit(benchmark::kMillisecond);
