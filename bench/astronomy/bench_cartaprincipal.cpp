// The main window's full chart as a recalculation computes it: the chart
// loaded from the record with the page's cusp options, then the element table
// of the default point set (each point at the chart's moment and one day
// later, each through both time sets of its chart) and the twelve cusps.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "shell/despachador.h"
#include "shell/interprete.h"

static void BM_CartaPrincipalCompleta(benchmark::State& state) {
    FijarValoresIniciales();
    // Records a few days apart, so that no iteration finds a filled cache.
    std::vector<TRegistroNatal> registros(64);
    for (std::size_t k = 0; k < registros.size(); ++k) {
        char fecha[16];
        std::snprintf(fecha, sizeof fecha, "%d/%d/%d", static_cast<int>(1 + k % 28), static_cast<int>(1 + k % 12),
                      static_cast<int>(1950 + k));
        registros[k].Fecha = fecha;
        registros[k].Hora = "12:34";
        registros[k].DifGMT = "-1:00";
        registros[k].Lugares[0].Latitud = "40:25 N";
        registros[k].Lugares[0].Longitud = "3:42 W";
    }
    TCarta carta, siguiente;
    TTablaElemento tabla;
    std::size_t k = 0;
    for (auto _ : state) {
        CalcularCartaConOpciones(carta, registros[k]);
        LlenarTablaElemento(carta, siguiente, tabla);
        benchmark::DoNotOptimize(tabla.Cuspides[0]);
        k = (k + 1) % registros.size();
    }
    state.counters["puntos"] = tabla.Cuenta();
}
BENCHMARK(BM_CartaPrincipalCompleta);

// The twelve bodies an almanac program gives with speeds (Sun to Pluto, mean
// node and mean apogee) and the twelve Placidus cusps, on a fresh moment each
// iteration: the cache's two moments and the house circle, no point codes.
// With enLote the caller names the set first, and its planets go through the
// engine in one pass.
static void DoceCuerpos(benchmark::State& state, bool enLote) {
    FijarValoresIniciales();
    static const std::string cuerpos = "elhvmjsunpN\xEE";
    TCarta carta;
    carta.FijarLugar(-1.0, 40.4167, -3.7);
    double dia = 18262.52;
    double suma = 0;
    for (auto _ : state) {
        carta.FijarFecha(dia);
        if (enLote) carta.CalcularPlanetas(cuerpos);
        for (char c : cuerpos) {
            TPosicion p;
            carta.PosicionDeCache(c, false, p);
            suma += p.Longitud + p.VelLongitud;
        }
        for (int c = 1; c <= 12; ++c) suma += carta.Cuspide(c);
        benchmark::DoNotOptimize(suma);
        dia += 3.7;
    }
}
static void BM_DoceCuerposConVelocidades(benchmark::State& state) { DoceCuerpos(state, false); }
BENCHMARK(BM_DoceCuerposConVelocidades);
static void BM_DoceCuerposConVelocidadesEnLote(benchmark::State& state) { DoceCuerpos(state, true); }
BENCHMARK(BM_DoceCuerposConVelocidadesEnLote);
