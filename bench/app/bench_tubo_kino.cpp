// "kino" on the largest patch file the program's own writers make within
// the viewer's bound: the harmonic tube "armtube" at its most dates (2000
// dates after the first, 1.44 million patches in two blocks, some 176 MB),
// read, spooled, sorted and painted into an 800 x 800 bitmap. The tube is
// written first, in the same run (measured whole with /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "scenes3d/patches/visorkino.h"
#include "sky/ondaarmonica.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

void BM_KinoTuboMayorPermitido(benchmark::State& estado) {
    const CarpetaBench carpeta("cartabel-kino-tubo-");
    FijarValoresIniciales();
    VaciarParametros();
    EscribirArchivoSeguro(carpeta.Ruta() / "Xtal.Xtl", "1 0 0 0 Cristal\r\n");
    EscribirArchivoSeguro(carpeta.Ruta() / "ANOVA.PAD", "A\r\n1 1 1\r\n3\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n");
    TCarta carta;
    carta.FijarLugar(-1, 40.42, -3.70);
    carta.FijarFecha(FechaANumeroDia(1990, 6, 15, 10, 30, 0));
    PeriodoTransitos = "1/1/2000:1:" + std::to_string(LimiteTuboFechas) + ":elhj";
    const std::vector<TPuntoOnda> puntos{{"e", 0}, {"l", 0}, {"h", 0}, {"j", 0}};
    DibujarTuboArmonico(carta, puntos);
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(800, 800, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, 800, 800, 96);
    d.ModoColor = 2;
    DispositivoActual = d;
    for (auto _ : estado) DibujarKino("surf.ptc", "", 0, 0, 800, 800, d, 30.0, 40.0, 0.0, 1, 1, 1, 1.0);
    estado.counters["parches"] = double(EstadoKino().Volcados);
    estado.counters["MB"] = double(std::filesystem::file_size(carpeta.Ruta() / "surf.ptc")) / 1e6;
    estado.counters["pixeles"] = EstadoKino().Pixeles;
}
BENCHMARK(BM_KinoTuboMayorPermitido)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
