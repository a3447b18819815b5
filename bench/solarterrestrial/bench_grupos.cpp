// A year of sunspot groups (about 4000 daily observations of 400 groups, the
// size of a year near a solar maximum): reading with the body positions of
// every observation day, then the log with its fits and grids.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "astronomy/carta.h"
#include "astronomy/servicioscarta.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "solarterrestrial/gruposmanchas.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

std::string AnoDeGrupos(int anio) {
    std::string s;
    char b[128];
    for (int dia = 1; dia <= 360; ++dia)
        for (int k = 0; k < 11; ++k) {
            const int grupo = (dia / 10) * 11 + k;
            const int mes = (dia - 1) / 30 + 1, d = (dia - 1) % 30 + 1;
            std::snprintf(b, sizeof b, "%4d%02d%06.3f%8da   %5d%5d%5d%5d %5.3f %5.1f %5.1f %5.1f %5.1f\r\n", anio,
                          mes, d + 0.5, grupo, 0, 0, 20, 100 + 7 * k, 0.4, 45.0, (k * 33) % 360 + 0.0,
                          -20.0 + 4 * k, -70.0 + 13 * (dia % 10));
            s += b;
        }
    return s;
}

void BM_AnoDeGrupos(benchmark::State& estado) {
    const CarpetaBench carpeta("cartabel_bench_grupos");
    FijarValoresIniciales();
    IniciarValoresCarta();
    const std::string texto = AnoDeGrupos(1979);
    for (auto _ : estado) {
        TCarta carta;
        carta.FijarFecha(FechaANumeroDia(1979, 1, 1, 0, 0, 0));
        auto e = std::make_unique<TEstadoGrupos>();
        e->Carta = &carta;
        e->Span = 366;
        IniciarHistorias(e->Historias);
        IniciarTablasGrupos(*e);
        LeerTextoGrupos(*e, texto);
        benchmark::DoNotOptimize(TextoRegistroGrupos(*e).size());
    }
}
BENCHMARK(BM_AnoDeGrupos)->Unit(benchmark::kMillisecond);

}  // namespace
