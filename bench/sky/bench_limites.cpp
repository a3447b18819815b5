// The largest runs the limits of the sky tools allow, each once: the rise
// and set table of 100 years, 200 000 generations of the cycle plot's
// automaton, the "armtube" surface of 2000 dates and the dance of a regular
// series of a million dates. Each must stay near 10 s (or run under a
// progress window that can cancel it) and far below 1 GB (measured whole
// with /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "astronomy/carta.h"
#include "bench/sky/trabajo_cielo.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/utilidades.h"
#include "platform/fabricalienzos.h"
#include "sky/danzaplanetas.h"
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

// The dance's sheet answered with the longest regular series: "zil.dan"
// written, read back and sampled, each date a marker on a bitmap and a
// line of "__Dance.dat".
void BM_DanzaSerieMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-danza-limite-");
    const std::string serie = "=1-1-2000+0.01x" + std::to_string(LimiteDanzaSerie);
    const auto gancho = GanchoEditorLista;
    GanchoEditorLista = [&] {
        for (auto& fila : EditorLista.Celdas)
            if (Recortar(fila[0]) == "1") fila[2] = serie;
        return static_cast<int>(mrOk);
    };
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    TDispositivo d;
    d.Lienzo = imagen.get();
    d.EsMapaBits = true;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    for (auto _ : estado) {
        try {
            const TResultadoDanza r = DibujarDanzaPlanetas("eG:j:e:T", "Ubr", "1/1/1900", "+1", 1, 20, 20, 860, 860,
                                                           d, false);
            if (r.Muestras != LimiteDanzaSerie) estado.SkipWithError("muestras de menos");
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
    GanchoEditorLista = gancho;
}
BENCHMARK(BM_DanzaSerieMayorPermitida)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
