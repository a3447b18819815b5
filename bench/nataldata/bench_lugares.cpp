// Speed of the place database: rebuilding the tree from the shipped source
// (seconds at most) and looking a place up in it (microseconds).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "nataldata/lugares.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

void BM_ReconstruirArbolDistribuido(benchmark::State& estado) {
    const CarpetaBench trabajo("cartabel_bench_geo_");
    const fs::path& carpeta = trabajo.Ruta();
    // The tree is built from a copy in the scratch folder, so the shipped source stays as it is.
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "geo.dat", carpeta / "geo.dat");
    const TArchivosGeo archivos = ArchivosGeo(carpeta, carpeta);
    for (auto _ : estado) {
        // A new table each round keeps entries gathered in one round out of the next.
        TTablaPaises tabla;
        tabla.Cargada = true;  // the same country table every round
        benchmark::DoNotOptimize(ReconstruirArbolGeo(archivos, tabla));
    }
}
BENCHMARK(BM_ReconstruirArbolDistribuido)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuscarLugar(benchmark::State& estado) {
    const CarpetaBench trabajo("cartabel_bench_geo_");
    const fs::path& carpeta = trabajo.Ruta();
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "geo.dat", carpeta / "geo.dat");
    const TArchivosGeo archivos = ArchivosGeo(carpeta, carpeta);
    TTablaPaises tabla;
    // The tree is built once, outside the timing, and has to exist before Abrir can open it.
    ReconstruirArbolGeo(archivos, tabla);
    TArbolGeo arbol;
    arbol.Abrir(archivos.Arbol);
    // The rounds take the six names in turn, the seventh starting again at Madrid, so the reported
    // time is an average over the mix.
    const char* nombres[] = {"Madrid", "Zaragoza", "Buenos Aires", "Ciudad de M\xA2xico", "Tokyo", "Mad"};
    std::size_t i = 0;
    for (auto _ : estado) {
        TNodoGeo lugar = NuevoLugarGeo(nombres[i++ % std::size(nombres)], 0, 0);
        bool encontrado = false;
        BuscarNodoGeo(false, 0, arbol, encontrado, lugar);
        benchmark::DoNotOptimize(lugar);
    }
    // Closed while the scratch folder still exists, since that folder object is destroyed later,
    // on return.
    arbol.Cerrar();
}
BENCHMARK(BM_BuscarLugar)->Unit(benchmark::kMicrosecond);

}  // namespace
