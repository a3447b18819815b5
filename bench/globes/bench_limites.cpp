// The largest planet trail the globe allows, once: one million positions
// (dates x bodies) drawn on a screen-sized bitmap with their "zil.zil"; it
// runs under the progress window and must stay far below 1 GB (measured
// whole with /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "astronomy/carta.h"
#include "bench/comun/carpeta_trabajo.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "globes/esfera.h"
#include "platform/fabricalienzos.h"

namespace {

// Steps of 1/64 day keep the dates exact: 1 000 000 dates of Pluto, the
// costliest body.
void BM_EsferaTrayectoriaMayorPermitida(benchmark::State& estado) {
    const CarpetaBench trabajo("cartabel-esfera-limite-");
    FijarValoresIniciales();
    FijarOpcionesPorDefecto();
    OpcionesCarta.Modo = ModoAscensionRecta;
    PeriodoTransitos = "1/1/2000:0.015625:" + std::to_string(LimiteEsferaPosiciones - 1) + ":p";
    auto carta = std::make_unique<TCarta>();
    carta->FijarLugar(0, 40.4, -3.7);
    carta->FijarFechaNumeros(2000, 3, 21, 12, 0, 0, 0);
    TRegistroNatal registro;
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(1000, 520, 96);
    TDispositivo d;
    d.Lienzo = imagen.get();
    d.EsMapaBits = true;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    for (auto _ : estado) {
        TEntradaEsfera e;
        e.Opciones = "E";
        e.Dispositivo = &d;
        e.Ancho = e.XMax = 1000;
        e.Alto = e.YMax = 500;
        e.Registro = &registro;
        e.Carta = carta.get();
        try {
            DibujarEsfera(e);
        } catch (const std::exception& x) {
            estado.SkipWithError(x.what());
        }
    }
    FijarValoresIniciales();
}
BENCHMARK(BM_EsferaTrayectoriaMayorPermitida)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
