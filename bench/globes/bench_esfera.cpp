/*
 * Times the drawing of one full globe, with stars and planet trails, on a canvas that records the
 * calls. The work folder, the star file, the global options, the chart and the birth record are
 * prepared once, before the loop. Each pass then empties the recorder, fills a new input structure
 * that points to those objects, and draws.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "astronomy/carta.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "globes/esfera.h"
#include "platform/lienzo_grabador.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

// One whole globe in right ascension on the recording canvas: grids, zodiac,
// the bright stars and a 62-day trail of ten bodies.
void BM_EsferaConEstrellasYTrayectorias(benchmark::State& estado) {
    const CarpetaBench trabajo("bench_esfera");
    const auto& carpeta = trabajo.Ruta();
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "yalestar.nov", carpeta / "yalestar.nov",
                  fs::copy_options::overwrite_existing);
    // The defaults are set first, so that the mode, the bodies and the trail period chosen below
    // are not overwritten by them.
    FijarValoresIniciales();
    FijarOpcionesPorDefecto();
    OpcionesCarta.Modo = ModoAscensionRecta;
    PuntosDibujados = "elhvmjs";
    PeriodoTransitos = "1/1/2000:1:62:hvemjNsunp";
    auto carta = std::make_unique<TCarta>();
    carta->FijarLugar(0, 40.4, -3.7);
    carta->FijarFechaNumeros(2000, 3, 21, 12, 0, 0, 0);
    TRegistroNatal registro;
    // The same place as in the chart, written as text: 24 minutes are 0.4 of a degree and 42
    // minutes are 0.7, so 40.4 is 40:24 N and -3.7 is 3:42 W.
    registro.Lugares[0].Latitud = "40:24 N";
    registro.Lugares[0].Longitud = "3:42 W";
    LienzoGrabador g(1000, 520);
    TDispositivo d;
    d.Lienzo = &g;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    for (auto _ : estado) {
        g.Llamadas.clear();
        TEntradaEsfera e;
        e.Opciones = "UZ*E";
        e.Dispositivo = &d;
        e.Ancho = e.XMax = 1000;
        e.Alto = e.YMax = 500;
        e.Registro = &registro;
        e.Carta = carta.get();
        DibujarEsfera(e);
        benchmark::DoNotOptimize(g.Llamadas.size());
    }
}
BENCHMARK(BM_EsferaConEstrellasYTrayectorias)->Unit(benchmark::kMillisecond);

}  // namespace
