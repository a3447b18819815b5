// The sky chart of atlas sheet 0 (RA 0, Dec -10, 40 x 40 degrees) on a
// 2480-pixel square at 300 dots per inch, as the atlas prints it: the fine
// ecliptic grid, the shipped star model, the sheet answered at once; and the
// tracks of four planets over 120 dates. Budget: a sheet under 300 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "astronomy/carta.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "platform/lienzo_grabador.h"
#include "platform/servicios.h"
#include "sky/cartacielo.h"
#include "sky/trayectorias.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

// A scratch working folder holding the shipped star model and catalogue.
class Trabajo {
public:
    Trabajo() {
        carpeta_.CopiarEnviados({"starsNEW.mod", "yalestar.nov", "vsop.olq"});
        FijarValoresIniciales();
        GanchoEditorLista = [] { return static_cast<int>(mrOk); };
    }
    ~Trabajo() {
        GanchoEditorLista = nullptr;
    }

private:
    CarpetaBench carpeta_{"cartabel-carta-bench-"};
};

void BM_HojaDelAtlas(benchmark::State& state) {
    Trabajo trabajo;
    LienzoGrabador lienzo(2480, 2480, 300);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, 2480, 2480, 300);
    d.EsImpresora = 1;
    OpcionesCarta.Modo = ModoAscensionRecta;
    for (auto _ : state) {
        lienzo.Limpiar();
        FijarAperturaCartaCielo(40);
        DibujarCartaTelescopio(d, 0, -10, 40, 40, 6, 6);
        benchmark::DoNotOptimize(lienzo.Llamadas.size());
    }
}
BENCHMARK(BM_HojaDelAtlas)->Unit(benchmark::kMillisecond);

void BM_TrayectoriasDeCuatroPlanetas(benchmark::State& state) {
    Trabajo trabajo;
    LienzoGrabador lienzo(900, 900, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, 900, 900, 96);
    DispositivoActual = d;
    auto& e = EstadoCartaCielo;
    e.AR0 = 0, e.D0 = -20, e.RangoAR = 60, e.RangoDec = 40, e.Ancho = e.Alto = 900;
    OpcionesCarta.Helio = 1;
    OpcionesCarta.Sideral = 1;
    for (auto _ : state) {
        lienzo.Limpiar();
        const TResumenTrayectorias r = DibujarTrayectorias(d, "1/1/2000:1:120:jmsvU", "", "g", 900, 900, 0, 30);
        benchmark::DoNotOptimize(r.Marcas);
    }
}
BENCHMARK(BM_TrayectoriasDeCuatroPlanetas)->Unit(benchmark::kMillisecond);

}  // namespace
