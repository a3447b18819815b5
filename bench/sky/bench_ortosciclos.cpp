// The rise and set table of one year (366 days, 25 positions a day plus the
// crossings) and the sun-ray track with its scene and sample list (8760 +
// 3024 positions) as the page keywords run them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "astronomy/carta.h"
#include "bench/sky/trabajo_cielo.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "sky/rayossombra.h"
#include "sky/tablaortos.h"

namespace {

namespace fs = std::filesystem;

using Trabajo = TrabajoCielo;

void BM_TablaOrtosOcasosUnAnio(benchmark::State& estado) {
    Trabajo t("cartabel-ortos-bench-");
    OpcionesCarta.Modo = ModoDomal;
    for (auto _ : estado) TablaOrtosOcasos("38:21 N", "0:29 W");
}
BENCHMARK(BM_TablaOrtosOcasosUnAnio)->Unit(benchmark::kMillisecond);

void BM_RayosSombraUnAnio(benchmark::State& estado) {
    Trabajo t("cartabel-rayos-bench-");
    EscribirArchivoSeguro(t.Ruta() / "observat.ryt", "n sala\r\np suelo\r\nfin\r\n");
    OpcionesCarta.Modo = ModoHorizontal;
    LienzoGrabador lienzo(800, 500, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, 800, 500, 96);
    DispositivoActual = d;
    TCarta carta;
    carta.FijarLugar(0, 40.4, -3.7);
    for (auto _ : estado) {
        lienzo.Limpiar();
        carta.FijarFecha(FechaANumeroDia(2024, 4, 11, 12, 0, 0));
        DibujarRayosSombra(0, 0, 800, d, carta, 500);
    }
}
BENCHMARK(BM_RayosSombraUnAnio)->Unit(benchmark::kMillisecond);

}  // namespace
