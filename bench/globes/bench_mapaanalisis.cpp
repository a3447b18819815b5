/*
 * Times the drawing of a search result as surface patches, without running the search itself. The
 * score grid is filled with random numbers from a fixed seed, row by row, and then handed to the
 * drawing step with an empty point list. The filling is inside the timed loop too.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "foundations/opcionescarta.h"
#include "globes/analisisesfera.h"
#include "globes/mapaanalisis.h"
#include "platform/aleatorio.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

// "barkin.ptc" of a whole-sphere search of 36 rows a quadrant (2.5 degrees)
// on the Earth, with the topography refining the coastal cells. It must stay
// under 2 s.
void BM_ParchesBarkinConTopografia(benchmark::State& estado) {
    const CarpetaBench carpeta("bench_barkin_ptc");
    std::unique_ptr<TListaPuntos> lista;
    CrearListaPuntos(lista);
    FijarSemilla(11);
    for (auto _ : estado) {
        TAnalisisEsfera a;
        a.ModoAnalisis = a.ModoBase = 'Z';
        a.LetraCuerpo = "e";
        a.Tres3D = true;
        a.Archivo = "bench.txt";
        a.AnchoMapa = 720;
        a.AltoMapa = 360;
        a.Rejilla = std::make_unique<TRejillaPuntuacion>();
        a.CeldasPorFila.assign(1442, 0);
        a.AnchoCelda.assign(1442, 0.0f);
        GeometriaBusqueda(2.5, 1.0, a);
        // Rows run from -36 to 35, which covers both hemispheres. The row count is read from the
        // analysis, so the search geometry has to be set first.
        a.PrimeraFila = -a.FilasPorCuadrante;
        for (int i = a.PrimeraFila; i < a.FilasPorCuadrante; ++i) {
            // The half step gives the latitude of the middle of the row: with 2.5 degrees, row -36
            // lies at -88.75 and row 35 at 88.75.
            const int celdas = CeldasDeFila((i + 0.5) * a.PasoLatitud, a.FilasPorCuadrante, false);
            a.Celdas(i) = celdas;
            // Columns in the score grid count from 1, hence j + 1.
            for (int j = 0; j < celdas; ++j) (*a.Rejilla)(i, j + 1) = static_cast<float>(100 * Random());
        }
        DibujarMapaAnalisis(0, *lista, false, true, false, a.PasoLatitud, a.FilasPorCuadrante, a.PrimeraFila, 100,
                            0, a);
        benchmark::DoNotOptimize(a.Triangulos);
        estado.counters["triangulos"] = static_cast<double>(a.Triangulos);
        LiberarAnalisis(a);
    }
}
BENCHMARK(BM_ParchesBarkinConTopografia)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
