// Drawing the default wheel "5,2,3/M,1" of a reference chart (2000-01-01 12h
// UT at Madrid): on the recording canvas (the cost of the drawers alone) and
// on a bitmap (what a screen page costs).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "astronomy/carta.h"
#include "astronomy/mansiones.h"
#include "chartdrawing/auxiliares.h"
#include "chartdrawing/dibujantesanillos.h"
#include "chartdrawing/pintorcarta.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "tests/chartdrawing/figura_comun.h"

namespace {

struct Rueda {
    TCarta carta;
    std::array<TCartaFigura, MaxCartasFigura + 1> cartas{};

    Rueda() {
        FijarValoresIniciales();
        InstalarDibujantesAnillos();
        FijarCarpetas(CARTABEL_DATA_DIR);
        CargarCatalogoPrincipal();
        FijarMadrid2000(carta);
        cartas[1] = CartaFiguraDe(carta);
        cartas[1].Nombre = "Madrid 2000";
    }

    // The painter multiplies the positions in place: each figure gets a fresh copy.
    void Dibujar(TDispositivo& d, int lado) {
        auto copia = cartas;
        DibujarFiguraCarta("5,2,3/M,1", "clasicos", copia, int(copia[1].Puntos.size()), 0.0, 0.75, 0.75, lado, lado,
                           0, 0, d);
    }
};

void BM_RuedaPorDefectoGrabada(benchmark::State& estado) {
    Rueda rueda;
    LienzoGrabador lienzo(800, 800, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    d.Ancho = d.Alto = 800;
    d.ModoColor = 2;
    for (auto _ : estado) {
        lienzo.Limpiar();
        rueda.Dibujar(d, 800);
        benchmark::DoNotOptimize(lienzo.Llamadas.data());
    }
}
BENCHMARK(BM_RuedaPorDefectoGrabada)->Unit(benchmark::kMillisecond);

void BM_RuedaPorDefectoEnMapaDeBits(benchmark::State& estado) {
    AsegurarAplicacionQt();
    Rueda rueda;
    auto imagen = CrearLienzoImagen(800, 800, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, 800, 800, 96);
    d.ModoColor = 2;
    for (auto _ : estado) {
        imagen->Limpiar();
        rueda.Dibujar(d, 800);
    }
}
BENCHMARK(BM_RuedaPorDefectoEnMapaDeBits)->Unit(benchmark::kMillisecond);

}  // namespace
