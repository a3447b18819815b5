// One eclipse element as a page draws it: the search of 40 eclipses from
// 2022-01-01 0h UT and the map of 2024-04-08 with the shipped coasts and
// borders on a 1200 x 800 bitmap. It runs inside the page: budget under 2 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "platform/fabricalienzos.h"
#include "sky/eclipses.h"

namespace {

namespace fs = std::filesystem;

void BM_ElementoEclipseEnMapaDeBits(benchmark::State& estado) {
    AsegurarAplicacionQt();
    const fs::path inicio = fs::current_path();
    const fs::path trabajo = fs::temp_directory_path() / ("cartabel-eclipse-bench-" + std::to_string(getpid()));
    fs::remove_all(trabajo);
    fs::create_directories(trabajo);
    for (const char* n : {"XCOSTAS.GGR", "XFRONTER.GGR"})
        fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / n, trabajo / n);
    fs::current_path(trabajo);
    FijarValoresIniciales();
    if (!EfemeridesAuxiliar) CrearCartasCompartidas();

    TRegistroNatal registro;
    registro.LatitudNum = 40.4f;
    registro.LongitudNum = -3.7f;
    auto imagen = CrearLienzoImagen(1200, 800, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, 1200, 800, 96);
    d.ModoColor = 2;
    DispositivoActual = d;
    TCarta carta;
    for (auto _ : estado) {
        imagen->Limpiar();
        carta.FijarFecha(FechaANumeroDia(2022, 1, 1, 0, 0, 0));
        DibujarEclipses(registro, carta, 4, d);
    }
    fs::current_path(inicio);
    std::error_code e;
    fs::remove_all(trabajo, e);
}
BENCHMARK(BM_ElementoEclipseEnMapaDeBits)->Unit(benchmark::kMillisecond);

}  // namespace
