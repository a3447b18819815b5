#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "globes/puntosesfera.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

// A full ";" list of 6400 distinct points loaded with the duplicate test
// against every accepted point (about 20 million comparisons); the side file
// goes into a scratch working folder.
void BM_LeerListaDe6400Puntos(benchmark::State& estado) {
    namespace fs = std::filesystem;
    const CarpetaBench carpeta("bench_puntosesfera");
    std::string texto;
    for (int i = 0; i < 6400; ++i)
        texto += "ev" + std::to_string(i) + ";" + std::to_string(-80.0 + (i / 80) * 2.0) + "N;" +
                 std::to_string((i % 80) * 4.5) + "E;" + std::to_string(i % 7) + "\r\n";
    {
        std::ofstream f("bench.txb", std::ios::binary);
        f << texto;
    }
    std::unique_ptr<TListaPuntos> lista;
    CrearListaPuntos(lista);
    int cuenta = 0;
    std::string base;
    for (auto _ : estado) {
        LeerArchivoEventos("bench.txb", cuenta, *lista, base);
        benchmark::DoNotOptimize(cuenta);
    }
    if (cuenta != 6400) estado.SkipWithError("lista incompleta");
}
BENCHMARK(BM_LeerListaDe6400Puntos)->Unit(benchmark::kMillisecond);

}  // namespace
