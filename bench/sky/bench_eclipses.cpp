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
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

void BM_ElementoEclipseEnMapaDeBits(benchmark::State& estado) {
    AsegurarAplicacionQt();
    const CarpetaBench trabajo("cartabel-eclipse-bench-");
    trabajo.CopiarEnviados({"XCOSTAS.GGR", "XFRONTER.GGR"});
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
}
BENCHMARK(BM_ElementoEclipseEnMapaDeBits)->Unit(benchmark::kMillisecond);

}  // namespace
