#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "foundations/opcionescarta.h"
#include "globes/analisisesfera.h"
#include "platform/aleatorio.h"

namespace {

// Points spread evenly over the sphere, the same for every run (seed 7).
std::unique_ptr<TListaPuntos> PuntosAlAzar(int cuenta) {
    std::unique_ptr<TListaPuntos> lista;
    CrearListaPuntos(lista);
    FijarSemilla(7);
    for (int i = 1; i <= cuenta; ++i) {
        (*lista)[i].Longitud = static_cast<float>(360.0 * Random());
        (*lista)[i].Latitud = static_cast<float>(std::asin(2.0 * Random() - 1.0) * 180.0 / M_PI);
    }
    CalcularVectoresPuntos(cuenta, *lista);
    return lista;
}

// A silent "mixto" search with every pair type and a cone of 1 degree.
void PrepararMixto(TAnalisisEsfera& a) {
    a.ModoAnalisis = a.ModoBase = 'm';
    a.Callado = true;
    LeerTiposDePar("", a);
    a.RadioCono = 1.0;
}

// The "mixto" pole search of 500 scattered points with "scan=" 2.5 and W = 1:
// the northern half of about 3300 cells, every pair of points in every cell.
// It must stay under 5 s.
void BM_BusquedaMixta500Puntos(benchmark::State& estado) {
    const int cuenta = 500;
    const auto lista = PuntosAlAzar(cuenta);
    const double armonico = ArmonicoActual;
    ArmonicoActual = 1;
    for (auto _ : estado) {
        TAnalisisEsfera a;
        PrepararMixto(a);
        GeometriaBusqueda(2.5, 1.0, a);
        ExplorarLatitudes(cuenta, *lista, a);
        benchmark::DoNotOptimize(a.Maximo);
        LiberarAnalisis(a);
    }
    ArmonicoActual = armonico;
}
BENCHMARK(BM_BusquedaMixta500Puntos)->Unit(benchmark::kMillisecond)->Iterations(1);


// The largest pole search the work bound allows for 2000 points (the "mixto"
// scores of every pair in every cell): the most rows a quadrant may have.
void BM_BusquedaMayorPermitida2000Puntos(benchmark::State& estado) {
    const int cuenta = 2000;
    const auto lista = PuntosAlAzar(cuenta);
    int filas = 180;
    while (filas > 1 && double(CeldasBusqueda(filas, false, false)) * cuenta * cuenta > double(LimiteBarkinTrabajo))
        --filas;
    const double armonico = ArmonicoActual;
    ArmonicoActual = 1;
    for (auto _ : estado) {
        TAnalisisEsfera a;
        PrepararMixto(a);
        GeometriaBusqueda(90.0 / filas, 1.0, a);
        if (!LimiteBusqueda(cuenta, 90.0 / filas, 1.0, a).empty()) estado.SkipWithError("fuera del limite");
        ExplorarLatitudes(cuenta, *lista, a);
        benchmark::DoNotOptimize(a.Maximo);
        LiberarAnalisis(a);
    }
    ArmonicoActual = armonico;
}
BENCHMARK(BM_BusquedaMayorPermitida2000Puntos)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
