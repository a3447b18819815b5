#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundations/dispositivo.h"
#include "foundations/textoopciones.h"
#include "globes/mapaglobal.h"
#include "harmonics/legendre.h"
#include "platform/archivos.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

struct CarpetaBanco : CarpetaBench {
    CarpetaBanco() : CarpetaBench("banco_mapaglobal_") { VaciarParametros(); }
};

void Ejecutar(benchmark::State& estado, const std::string& orden, const std::string& archivo) {
    TDispositivo d;
    d.Ancho = d.Alto = 4000;
    for (auto _ : estado) {
        TEntradaMapaGlobal e;
        e.Orden = orden;
        e.Archivo = archivo;
        e.Caja = {0, 0, 1440, 720};
        e.Dispositivo = &d;
        auto m = LeerOrdenMapaGlobal(e);
        CalcularMapaGlobal(*m);
        benchmark::DoNotOptimize(m->Potencia);
        LiberarMapaGlobal(*m);
    }
}

// A 1440 x 720 single-term map (the profiles make it a product table); under 0.5 s.
// The term has more than 100 extrema, so the run ends without the polyhedron
// analysis of "kugel.lex" (whose report alone takes about a second).
void BM_MapaTerminoUnico1440(benchmark::State& estado) {
    CarpetaBanco c;
    Ejecutar(estado, "24|h-1/12/-1440", "");
}
BENCHMARK(BM_MapaTerminoUnico1440)->Unit(benchmark::kMillisecond);

// A 360 x 180 map of a full degree-12 table; under 2 s.
void BM_MapaTablaGrado12(benchmark::State& estado) {
    CarpetaBanco c;
    std::string t;
    char linea[80];
    for (int n = 0; n <= 12; ++n)
        for (int m = 0; m <= n; ++m) {
            std::snprintf(linea, sizeof linea, "%d %d 0 0 %.3f %.3f\r\n", n, m, 100.0 / (n + 1) + m, 3.0 * m - n);
            t += linea;
        }
    EscribirArchivoSeguro(fs::current_path() / "grado12.dat", t);
    Ejecutar(estado, "12|a0/1/-360", "m/grado12.dat");
}
BENCHMARK(BM_MapaTablaGrado12)->Unit(benchmark::kMillisecond);

}  // namespace
