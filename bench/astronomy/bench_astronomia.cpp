// Speed of the low-precision theories: one full set (Sun, Moon and the
// planets Mercury to Neptune) per iteration.
#include <benchmark/benchmark.h>

#include "astronomy/planetas.h"
#include "astronomy/solluna.h"

static void BM_ConjuntoCompletoBajaPrecision(benchmark::State& state) {
    double x = 33704.5;
    for (auto _ : state) {
        double deps;
        double dpsi = CalcularNutacion(x, deps);
        double M, R, LE;
        double sol = LongitudSolAparente(x, dpsi, M, R, LE);
        double nodo, beta, paralaje;
        double luna = PosicionLuna(x, nodo, beta, paralaje);
        TElementosPlanetas el;
        ElementosPlanetarios(el, x);
        double suma = sol + luna;
        for (int k = 1; k <= 7; ++k) {
            double b, lh, bh;
            suma += PosicionPlaneta(k, x, el, LE, R, M, b, lh, bh);
        }
        benchmark::DoNotOptimize(suma);
        x += 0.37;
    }
}
BENCHMARK(BM_ConjuntoCompletoBajaPrecision);

#include "astronomy/carta.h"

// One full chart: every slot the engine computes, for both moments of the cache.
static void BM_CartaCompletaDosMomentos(benchmark::State& state) {
    TCarta c;
    double dia = 36160.5;
    for (auto _ : state) {
        c.FijarFecha(dia);
        for (int s = 1; s <= NumeroSlots; ++s) {
            c.CalcularPunto(PuntosCache[s - 1], 0, s, dia);
            c.CalcularPunto(PuntosCache[s - 1], 1, s, dia + 1.0 / 24);
        }
        benchmark::DoNotOptimize(c.Valores[0][3].Valor[1]);
        dia += 0.37;
    }
}
BENCHMARK(BM_CartaCompletaDosMomentos);
