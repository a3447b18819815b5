// Day-number conversions and number parsing are called per record and per
// plotted point: time them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundations/calendario.h"
#include "foundations/utilidades.h"

namespace {

void BM_FechaANumeroDia(benchmark::State& state) {
    std::int32_t dia = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FechaANumeroDia(1997, 4, dia, 3, 14, 24));
        dia = dia % 28 + 1;
    }
}
BENCHMARK(BM_FechaANumeroDia);

// Positive day numbers need a few days of correction, negative ones several
// hundred. The moments cycle through about fifty years from the argument.
void BM_NumeroDiaAFecha(benchmark::State& state) {
    std::vector<double> momentos;
    for (int i = 0; i < 1024; ++i) momentos.push_back(double(state.range(0)) + i * 17.8371);
    std::int32_t y, m, d, h, mi, s;
    std::size_t i = 0;
    for (auto _ : state) {
        NumeroDiaAFecha(momentos[i], y, m, d, h, mi, s);
        benchmark::DoNotOptimize(y);
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_NumeroDiaAFecha)->Arg(36160)->Arg(-700000)->Arg(-2000000);

void BM_TextoAReal(benchmark::State& state) {
    const std::vector<std::string> textos = {" 12.5 ", "-0.000123e-4", "1,5", "359.99999", "abc", "42"};
    std::size_t i = 0;
    for (auto _ : state) {
        bool ok;
        benchmark::DoNotOptimize(TextoAReal(textos[i], 0.0, ok));
        i = (i + 1) % textos.size();
    }
}
BENCHMARK(BM_TextoAReal);

void BM_TextoAEntero(benchmark::State& state) {
    const std::vector<std::string> textos = {"2.5", " 1948 ", "-12", "x", "2147483647"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextoAEntero(textos[i], 0));
        i = (i + 1) % textos.size();
    }
}
BENCHMARK(BM_TextoAEntero);

void BM_ExtraerCampo(benchmark::State& state) {
    const std::string texto = "rueda(1,2,3),12.5,aspectos(conj(0,8),opos(180,6)),-3,fin";
    for (auto _ : state) benchmark::DoNotOptimize(ExtraerCampo(",", texto, "", 4));
}
BENCHMARK(BM_ExtraerCampo);

}  // namespace
