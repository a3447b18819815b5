// The planet-ring layout on a crowded wheel: 40 points within 60 degrees, so
// the levels run past the ring and the points are set out along it. Once in
// a ring of normal width (the page's wheel of 1000 px) and once in a ring
// with no width (a wheel in a cell 10 px wide), where every placement pass
// fails and the pass count alone ends the layout.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chartdrawing/anilloplanetas.h"
#include "chartdrawing/pintorcarta.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "platform/lienzo_grabador.h"

namespace {

std::vector<TPuntoFigura> PuntosApinados() {
    const std::string letras = "elhvmjsunpQCPJVNS";
    std::vector<TPuntoFigura> v;
    for (int i = 0; i < 40; ++i) {
        TPuntoFigura p;
        p.Codigo = i < int(letras.size()) ? std::string(1, letras[std::size_t(i)]) : "/" + std::string(1, letras[std::size_t(i % 10)]) + "e";
        p.Longitud = 100.0 + 1.5 * i;
        v.push_back(p);
    }
    return v;
}

void BM_AnilloPlanetasApinado(benchmark::State& estado) {
    FijarValoresIniciales();
    LienzoGrabador lienzo(1000, 1000, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    d.Ancho = d.Alto = 1000;
    d.ModoColor = 2;
    DispositivoActual = d;
    ComposicionRueda = "chrndzq";
    PuntosNumerados = "elhvmjsunp";
    // Ring from r0 to d: 330 to 420 px, or 4 to 4 px.
    const bool sinAncho = estado.range(0) != 0;
    const int r0 = sinAncho ? 4 : 330, exterior = sinAncho ? 4 : 420;
    const std::vector<TPuntoFigura> puntos = PuntosApinados();
    for (auto _ : estado) {
        lienzo.Limpiar();
        std::vector<TPuntoFigura> copia = puntos;
        DibujarAnilloPlanetas(500, 500, r0, lienzo, 10, 14, copia, 0.0, exterior);
        benchmark::DoNotOptimize(copia.data());
    }
    FijarValoresIniciales();
}
BENCHMARK(BM_AnilloPlanetasApinado)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
