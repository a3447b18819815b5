// Conversion of one station-year hourly file (X, Y, Z every day of 2001) into
// its twelve monthly bin files for the Sun; must stay well under 5 s.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "geomagnetic/wdc.h"
#include "platform/archivos.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

std::string Registro(int mes, char elemento, int dia) {
    char b[200];
    int n = std::snprintf(b, sizeof b, "ABC 1%2d%c%2d      %4d", mes, elemento, dia, 200);
    for (int h = 0; h < 24; ++h)
        n += std::snprintf(b + n, sizeof b - n, "%4d", int(500 + 30 * std::cos(6.2832 * (h + 0.5) / 24)));
    std::snprintf(b + n, sizeof b - n, "%4d", 0);
    return b;
}

}  // namespace

static void BM_ConvertirAnioDeEstacion(benchmark::State& state) {
    namespace fs = std::filesystem;
    const CarpetaBench carpeta("cartabel_bench_wdc_");
    FijarCarpetasWdc();
    std::string texto;
    for (int mes = 1; mes <= 12; ++mes)
        for (int dia = 1; dia <= 28; ++dia)
            for (char e : {'X', 'Y', 'Z'}) texto += Registro(mes, e, dia) + "\r\n";
    EscribirArchivoSeguro(CarpetaWdcTxt / "ABC2001.txt", texto);
    for (auto _ : state) {
        fs::remove_all(Carpeta360);
        ConvertirArchivoWdc(false, 1, "e", "ABC2001.txt", "");
    }
}
BENCHMARK(BM_ConvertirAnioDeEstacion)->Unit(benchmark::kMillisecond)->Iterations(2);
