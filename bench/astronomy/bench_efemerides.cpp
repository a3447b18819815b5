// The largest table "efemer" allows: 100 000 daily lines of 20 points
// (2 000 000 positions) in the sign format, with latitudes, written to a file
// in a scratch folder. It must stay near 10 s under its progress window and
// far below 1 GB (measured whole with /usr/bin/time -v on this benchmark
// alone): the table goes to the file as it is made.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "astronomy/carta.h"
#include "astronomy/tablaefemerides.h"
#include "bench/comun/carpeta_trabajo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/tablascompartidas.h"

namespace {

void BM_EfemeridesMayorPermitida(benchmark::State& estado) {
    CarpetaBench carpeta("cartabel-efemer-limite-");
    FijarValoresIniciales();
    FijarOpcionesPorDefecto();
    IniciarTablasCompartidas();
    CrearCartasCompartidas();
    const long long lineas = LimiteLineasEfemerides;
    const std::string puntos = "elhvmjsunpelhvmjsunp";
    static_assert(LimiteLineasEfemerides * 20LL <= LimitePosicionesEfemerides);
    const std::string argumento = puntos + ",zb,1/1/1900,d," + std::to_string(lineas) + ",1,z,limite.efe";
    for (auto _ : estado) {
        try {
            GenerarEfemerides(argumento);
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
    std::error_code ec;
    estado.counters["MB"] = double(std::filesystem::file_size(carpeta.Ruta() / "limite.efe", ec)) / 1e6;
    LiberarCartasCompartidas();
}
BENCHMARK(BM_EfemeridesMayorPermitida)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
