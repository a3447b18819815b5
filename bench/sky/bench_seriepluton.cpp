// The one-orbit Fourier analysis of the "pluton" figure on a 300-year table
// at 30-day steps (3653 samples, 166 terms over the resampled orbit), as
// the figure runs it for the harmonics 1 to 3; the coefficient file goes to
// a scratch folder.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <unistd.h>

#include "foundations/estadoinicial.h"
#include "sky/seriepluton.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

// A circular orbit of 90,560 days in the reader's columns.
std::string Tabla() {
    std::string t;
    for (int k = 0; k < 3653; ++k) {
        const double lon = std::fmod(238.9 + 360.0 * 30.4 * k / 90560.0, 360.0);
        std::string l(80, ' ');
        char b[40];
        static const char* meses[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        std::snprintf(b, sizeof b, " %04d-%s-01 00:00 *", 1850 + k / 12, meses[k % 12]);
        l.replace(0, std::string(b).size(), b);
        std::snprintf(b, sizeof b, "%8.4f", lon);
        l.replace(47, 8, b);
        std::snprintf(b, sizeof b, "%8.4f", 17 * std::sin(lon * std::numbers::pi / 180));
        l.replace(56, 8, b);
        std::snprintf(b, sizeof b, "%13.9f", 39.48);
        l.replace(65, 13, b);
        t += l + "\n";
    }
    return t;
}

void BM_FourierDeUnaOrbita(benchmark::State& estado) {
    const CarpetaBench trabajo("cartabel-pluton-bench-");
    FijarValoresIniciales();
    const TSeriePluton serie = LeerSeriePluton(Tabla());
    for (auto _ : estado) {
        std::vector<double> v = serie.X;
        const TFourierPluton r = AjustarSerieFourier(serie, v, 'x');
        benchmark::DoNotOptimize(r.Amplitud.data());
    }
}
BENCHMARK(BM_FourierDeUnaOrbita)->Unit(benchmark::kMillisecond);

}  // namespace
