// The series reader over one year of hourly wind lines with three
// sub-samples per line against Mars less the Sun ("me"): 26352 samples, two
// planetary positions each. Target: under 2 s.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "astronomy/carta.h"
#include "astronomy/servicioscarta.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/archivos.h"
#include "solarterrestrial/lectorserie.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

// Each row has fixed columns: date and time fill the first 17, and the empty strings printed with
// widths 24, 31 and 19 put the values after them at columns 42, 78 and 108, so a changed width
// moves every value behind it.
std::string AnoHorario() {
    static const char* const meses[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::string texto = "---\n---\n";
    const double d0 = FechaANumeroDia(2024, 1, 1, 0, 0, 0);
    // 2024 is a leap year: 366 x 24 gives 8784 rows, and three sub-samples on each make the 26352.
    for (int h = 0; h < 366 * 24; ++h) {
        std::int32_t a, m, d, hh, mi, s;
        NumeroDiaAFecha(d0 + h / 24.0, a, m, d, hh, mi, s);
        char b[160];
        std::snprintf(b, sizeof b, "%02d %s %04d %02d:%02d%24s%5.1f%31s%5.1f %5d%19s%5.1f", d, meses[m - 1], a, hh,
                      mi, "", 1.0, "", 5.0, 400, "", double(h % 50));
        texto += b;
        texto += "\n";
    }
    return texto;
}

void BM_LeerSerieGeofisica(benchmark::State& state) {
    const CarpetaBench trabajo("cartabel_bench_serie_");
    const auto& carpeta = trabajo.Ruta();
    FijarValoresIniciales();
    IniciarValoresCarta();
    FijarOpcionesPorDefecto();
    EscribirArchivoSeguro(carpeta / "gmostat.txt", "x ABC2001-01-01 2009-12-31 40.5 -3.7\n");
    // Built once outside the loop, so that formatting the rows is not timed.
    const std::string texto = AnoHorario();
    auto serie = std::make_unique<TSerie>();
    TEfemerides carta;
    const double inicio = FechaANumeroDia(2024, 1, 1, 0, 0, 0);
    for (auto _ : state) {
        // Both resets belong to the timed pass: the series and the reader's state outlive an
        // iteration, and each pass has to start from the same point.
        LimpiarSerie(*serie);
        ReiniciarEstadoSerie(inicio);
        double cuenta = 0, maximo = 360;
        LeerSerieDeTexto(carta, 1, "OM2024.HWN", texto, "me", "magne", inicio, inicio + 366, 3, *serie, cuenta,
                         maximo);
        benchmark::DoNotOptimize(cuenta);
        // Shown beside the time, so that a run which took in fewer samples is not mistaken for a
        // faster one.
        state.counters["muestras"] = cuenta;
    }
}
BENCHMARK(BM_LeerSerieGeofisica)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
