// Speed of the place database: rebuilding the tree from the shipped source
// (seconds at most) and looking a place up in it (microseconds).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "nataldata/lugares.h"

namespace {

fs::path CarpetaTemporal() {
    std::string plantilla = (fs::temp_directory_path() / "benchgeoXXXXXX").string();
    if (!mkdtemp(plantilla.data())) std::abort();
    return plantilla;
}

void BM_ReconstruirArbolDistribuido(benchmark::State& estado) {
    const fs::path carpeta = CarpetaTemporal();
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "geo.dat", carpeta / "geo.dat");
    const TArchivosGeo archivos = ArchivosGeo(carpeta, carpeta);
    for (auto _ : estado) {
        TTablaPaises tabla;
        tabla.Cargada = true;  // the same country table every round
        benchmark::DoNotOptimize(ReconstruirArbolGeo(archivos, tabla));
    }
    fs::remove_all(carpeta);
}
BENCHMARK(BM_ReconstruirArbolDistribuido)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuscarLugar(benchmark::State& estado) {
    const fs::path carpeta = CarpetaTemporal();
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "geo.dat", carpeta / "geo.dat");
    const TArchivosGeo archivos = ArchivosGeo(carpeta, carpeta);
    TTablaPaises tabla;
    ReconstruirArbolGeo(archivos, tabla);
    TArbolGeo arbol;
    arbol.Abrir(archivos.Arbol);
    const char* nombres[] = {"Madrid", "Zaragoza", "Buenos Aires", "Ciudad de M\xA2xico", "Tokyo", "Mad"};
    std::size_t i = 0;
    for (auto _ : estado) {
        TNodoGeo lugar = NuevoLugarGeo(nombres[i++ % std::size(nombres)], 0, 0);
        bool encontrado = false;
        BuscarNodoGeo(false, 0, arbol, encontrado, lugar);
        benchmark::DoNotOptimize(lugar);
    }
    arbol.Cerrar();
    fs::remove_all(carpeta);
}
BENCHMARK(BM_BuscarLugar)->Unit(benchmark::kMicrosecond);

}  // namespace
