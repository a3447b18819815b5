// The largest runs the limits of the sky tools allow, each once: the rise
// and set table of 100 years, 200 000 generations of the cycle plot's
// automaton and the "armtube" surface of 2000 dates. Each must stay near
// 10 s and far below 1 GB (measured whole with /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "astronomy/carta.h"
#include "bench/sky/trabajo_cielo.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "sky/graficosciclos.h"
#include "sky/ondaarmonica.h"
#include "sky/tablaortos.h"

namespace {

namespace fs = std::filesystem;

using Trabajo = TrabajoCielo;

void BM_TablaOrtosCienAnios(benchmark::State& estado) {
    Trabajo t("cartabel-ortos-limite-");
    OpcionesCarta.Modo = ModoDomal;
    ArmonicoActual = LimiteOrtosAnios;
    for (auto _ : estado) TablaOrtosOcasos("38:21 N", "0:29 W");
    ArmonicoActual = 1;
}
BENCHMARK(BM_TablaOrtosCienAnios)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_VidaGeneracionesMaximas(benchmark::State& estado) {
    const double dia = FechaANumeroDia(2000, 1, 1, 12, 0, 0);
    for (auto _ : estado) benchmark::DoNotOptimize(GeneracionesVida(dia, LimiteGeneracionesVida)[0][0]);
}
BENCHMARK(BM_VidaGeneracionesMaximas)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TuboArmonicoFechasMaximas(benchmark::State& estado) {
    Trabajo t("cartabel-tubo-limite-");
    TCarta carta;
    carta.FijarLugar(-1, 40.42, -3.70);
    carta.FijarFecha(FechaANumeroDia(1990, 6, 15, 10, 30, 0));
    PeriodoTransitos = "1/1/2000:1:" + std::to_string(LimiteTuboFechas) + ":elhj";
    const std::vector<TPuntoOnda> puntos{{"e", 0}, {"l", 0}, {"h", 0}, {"j", 0}};
    for (auto _ : estado) DibujarTuboArmonico(carta, puntos);
}
BENCHMARK(BM_TuboArmonicoFechasMaximas)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
