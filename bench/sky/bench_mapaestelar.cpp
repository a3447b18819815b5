// The chart wheel with its star map ("*" in the composition letters) of a
// reference chart (2000-01-01 12h UT at Madrid) on an 800 x 800 bitmap: the
// default wheel, then the map with both catalogue passes (the bright-star
// catalogue read through, the star model drawn). Budget: under 200 ms.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "astronomy/carta.h"
#include "astronomy/mansiones.h"
#include "chartdrawing/auxiliares.h"
#include "chartdrawing/dibujantesanillos.h"
#include "chartdrawing/pintorcarta.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "sky/mapaestelar.h"
#include "tests/chartdrawing/figura_comun.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

// A scratch working folder holding the two catalogues, left on destruction.
class RuedaConMapa {
public:
    RuedaConMapa() {
        trabajo_.CopiarEnviados({"starsNEW.mod", "yalestar.nov"});
        FijarValoresIniciales();
        ParametrosPorDefecto();
        AplicarParametrosPagina();
        InstalarDibujantesAnillos();
        FijarCarpetas(CARTABEL_DATA_DIR);
        CargarCatalogoPrincipal();
        FijarMadrid2000(carta_);
        cartas_[1] = CartaFiguraDe(carta_);
        cartas_[1].Nombre = "Madrid 2000";
        ComposicionRueda = "chrndzq*";
        Fondos = "medioP";
    }

    void Dibujar(TDispositivo& d, int lado) {
        auto copia = cartas_;
        DibujarFiguraCarta("5,2,3/M,1", "clasicos", copia, int(copia[1].Puntos.size()), 0.0, 0.75, 0.75, lado, lado,
                           0, 0, d);
        const TGeometriaFigura g = GeometriaFigura;
        DibujarMapaEstelar(d, carta_, g.Rotacion, g.CentroX, g.CentroY, g.RadioInterior, g.RadioExterior, carta_.Dia,
                           carta_.Ayanamsa(), LimiteLatitudEstrellas, LimiteMagnitudEstrellas,
                           IndiceMaximoConstelacion, LetrasZodiaco);
    }

private:
    CarpetaBench trabajo_{"cartabel-sky-bench-"};
    TCarta carta_;
    std::array<TCartaFigura, MaxCartasFigura + 1> cartas_{};
};

void BM_RuedaConMapaEstelarEnMapaDeBits(benchmark::State& estado) {
    AsegurarAplicacionQt();
    RuedaConMapa rueda;
    auto imagen = CrearLienzoImagen(800, 800, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, 800, 800, 96);
    d.ModoColor = 2;
    DispositivoActual = d;
    for (auto _ : estado) {
        imagen->Limpiar();
        rueda.Dibujar(d, 800);
    }
}
BENCHMARK(BM_RuedaConMapaEstelarEnMapaDeBits)->Unit(benchmark::kMillisecond);

// The same on the recording canvas: the computation without the rasterising.
void BM_RuedaConMapaEstelarGrabada(benchmark::State& estado) {
    RuedaConMapa rueda;
    LienzoGrabador lienzo(800, 800, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    d.Ancho = d.Alto = 800;
    d.ModoColor = 2;
    DispositivoActual = d;
    for (auto _ : estado) {
        lienzo.Limpiar();
        rueda.Dibujar(d, 800);
    }
}
BENCHMARK(BM_RuedaConMapaEstelarGrabada)->Unit(benchmark::kMillisecond);

}  // namespace
