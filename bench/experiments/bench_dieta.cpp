// The start-up diet run over a year's diary: every intake line looks up the
// recipes and the food table, so both grow with the diary.
#include <benchmark/benchmark.h>

#include <string>

#include "experiments/dieta.h"
#include "experiments/equipos.h"

namespace {

// Builds the text in the order recipes, date line, days, so each recipe a day names has already
// been defined above it.
std::string DiarioDeUnAno() {
    std::string s;
    for (int r = 0; r < 60; ++r) {
        s += "Receta " + std::to_string(r) + " {\r\n";
        // Neighbouring recipes share one ingredient: recipe 0 takes 0 to 7, recipe 1 takes 7 to
        // 14. The modulo wraps from recipe 42 on, so 300 distinct names occur.
        for (int k = 0; k < 8; ++k) s += "2 ingrediente " + std::to_string((r * 7 + k) % 300) + " (25)\r\n";
        s += "}\r\n";
    }
    s += "01/02/2006\r\n";
    for (int d = 0; d < 365; ++d) {
        s += "=== dia " + std::to_string(d) + "\r\n";
        // The window moves three recipes a day and wraps: day 19 names 57, 58, 59, 0, 1 and 2.
        for (int k = 0; k < 6; ++k) s += "1 Receta " + std::to_string((d * 3 + k) % 60) + " (1.5)\r\n";
        // The highest index is 364 + 33 = 397, so the modulo never wraps and the year names 398
        // different foods.
        for (int k = 0; k < 4; ++k) s += "2 cucharadas de alimento " + std::to_string((d + k * 11) % 400) + " (10)\r\n";
    }
    return s;
}

void BM_DiarioDeUnAno(benchmark::State& state) {
    const std::string diario = DiarioDeUnAno();
    for (auto _ : state) {
        // A new object each iteration puts its construction inside the measured time; the diary
        // text is built once, outside it.
        TDieta d;
        d.LeerDiario(diario);
        benchmark::DoNotOptimize(d.TextoTotales());
    }
}
BENCHMARK(BM_DiarioDeUnAno)->Unit(benchmark::kMillisecond);

void BM_ListaDeEquipos(benchmark::State& state) {
    std::string lista = "cabecera\r\n";
    for (int g = 0; g < 40; ++g) {
        lista += "Equipo " + std::to_string(g) + "\r\n";
        // Gives 1000 player lines in all, with the same 25 names repeated in every team.
        for (int m = 0; m < 25; ++m) lista += "Jugador;Numero " + std::to_string(m) + ";12/03/1985;Villa;Norte\r\n";
    }
    for (auto _ : state) {
        TListaEquipos l("1", "x9");
        l.PrepararPlantillaNatal();
        l.Convertir(lista);
        benchmark::DoNotOptimize(l.TextoResumen());
    }
}
BENCHMARK(BM_ListaDeEquipos)->Unit(benchmark::kMillisecond);

}  // namespace
