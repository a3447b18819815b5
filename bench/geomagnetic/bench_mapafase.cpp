// A phase map over forty years of day records: each day read from its line,
// Jupiter's longitude against time, a spill of three columns, and the cells
// with their result files. A real station holds tens of thousands of days.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "geomagnetic/mapafase.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

std::vector<std::string> Lineas() {
    std::vector<std::string> v;
    char b[512];
    for (int anno = 1950; anno < 1990; ++anno)
        for (int mes = 1; mes <= 12; ++mes)
            for (int dia = 1; dia <= 28; ++dia) {
                int n = std::snprintf(b, sizeof b, "%5d%3d%3d%9.2f%9.2f %12.2f %5d %12.2f %5d %12.2f %5d %3d", anno,
                                      mes, dia, std::fmod(30.0 * mes + dia, 360.0), 100.0, 17000.0, 24, -1000.0, 24,
                                      47000.0, 24, 6);
                for (int k = 1; k <= 6; ++k) {
                    n += std::snprintf(b + n, sizeof b - n, "%3d", k);
                    for (int c = 0; c < 3; ++c)
                        n += std::snprintf(b + n, sizeof b - n, " %8.3f %8.3f", 10.0 / k * std::cos(dia + c),
                                           10.0 / k * std::sin(mes + c));
                }
                v.push_back(b);
            }
    return v;
}

void BM_MapaFaseCuarentaAnnos(benchmark::State& estado) {
    const CarpetaBench carpeta("cartabel_bench_fase_");
    const std::vector<std::string> lineas = Lineas();
    for (auto _ : estado) {
        auto m = std::make_unique<TMapaFase>();
        m->Onda = 3;
        DecodificarNombreMapa(*m, "ABCXF@jt");
        PrepararTablasFase(*m);
        PrepararMapaFase(*m, "magne");
        bool primero = true;
        for (const std::string& l : lineas) {
            LeerDiaFase(*m, l, primero);
            primero = false;
            if (m->DiaCompleto) AcumularDiaFase(*m, m->Diferencia);
        }
        CalcularCeldasFase(*m);
        benchmark::DoNotOptimize(m->MediaValor);
    }
    estado.SetItemsProcessed(estado.iterations() * std::int64_t(lineas.size()));
}
BENCHMARK(BM_MapaFaseCuarentaAnnos)->Unit(benchmark::kMillisecond);

}  // namespace
