// The largest runs the limits of the plate, the spring nets and the swinging
// surfaces allow at their default settings, each once: they must stay near
// 10 s and far below 1 GB (measured whole with /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "chartdrawing/enlaces.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "scenes3d/models/constructoresred.h"
#include "bench/comun/carpeta_trabajo.h"
#include "scenes3d/models/placa.h"
#include "scenes3d/models/redelastica.h"
#include "scenes3d/models/vaivenes.h"
#include "scenes3d/raytracer/poliedros.h"

namespace {

namespace fs = std::filesystem;

// A scratch working folder for the run, removed at its end.
struct Trabajo : CarpetaBench {
    explicit Trabajo(const std::string& nombre) : CarpetaBench(nombre) {
        FijarValoresIniciales();
        VaciarParametros();
    }
    ~Trabajo() { VaciarParametros(); }
};

// The largest grid (91 x 721 nodes, full ring) with the default 3 steps a
// block and the most blocks its patch bound allows (19 surfaces, 2.46 million patches).
void BM_PlacaMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-placa-limite-");
    TAjustesPlaca a;
    a.Lugar = "todo";
    a.W = 90;
    a.H = 720;
    a.Sectores = 1;
    a.Bloques = 19;
    for (auto _ : estado) {
        const TPlaca p = EjecutarPlaca(a);
        if (p.Archivos.size() != 20) estado.SkipWithError(p.Mensaje.c_str());
    }
}
BENCHMARK(BM_PlacaMayorPermitida)->Unit(benchmark::kMillisecond)->Iterations(1);

// "slast" on its own net: level 1 (20 triangles) with 1 000 000 skip steps,
// and level 5 (5120 triangles) with 3906, both the triangle-step bound.
void BM_RedMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-red-limite-");
    EscribirArchivoSeguro(t.Ruta() / "bucky.ptc", TextoBuckyPtc(ConstruirIcosaedro(1.0)));
    const int nivel = int(estado.range(0));
    const long long s = LimiteRedTrabajo / (nivel == 1 ? 20 : 5120) - 1;  // and one step of the last frame
    for (auto _ : estado) {
        const TRedElastica r = SimularRedElastica("", s, nivel, 0, 1, 0, 1, 0.1);
        benchmark::DoNotOptimize(r.Pos.data());
    }
}
BENCHMARK(BM_RedMayorPermitida)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

// "vaivenes" for one planet and harmonic 1: two membranes of 100 x 499
// cells and a marker, just under the 100 000 cells of one run.
void BM_VaivenesMayorPermitido(benchmark::State& estado) {
    Trabajo t("cartabel-vaiven-limite-");
    const std::string activos = ArmonicosActivosDibujo;
    ArmonicosActivosDibujo = "1";
    AnadirLineaParametro("1", "angular=100 radial=499");
    TValoresLibra v;
    for (auto _ : estado) benchmark::DoNotOptimize(GenerarVaivenes({{"l", 10, 2, 1}}, v).size());
    ArmonicosActivosDibujo = activos;
}
BENCHMARK(BM_VaivenesMayorPermitido)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
