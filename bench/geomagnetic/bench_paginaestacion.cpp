// The heavy steps of the station page at their default sizes: the day
// spectra of a 36-bin map on the 128 grid ("carefour.ptc" with every box),
// the surface of a 360-bin map reduced by 4 columns, and the baseline read
// from a full median file (gap fill and four smoothing passes).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "foundations/textoopciones.h"
#include "geomagnetic/analisisestacion.h"
#include "geomagnetic/medianasestacion.h"
#include "geomagnetic/paginaestacion.h"
#include "platform/archivos.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

// A working folder with the station files' subfolder.
struct Carpeta : CarpetaBench {
    fs::path ruta = Ruta();
    Carpeta() : CarpetaBench("cartabel_bench_pag_") { fs::create_directories(ruta / "gho"); }
};

void Mapa(TAnalisisEstacion& r, int n) {
    r.Codigo = "ABC";
    r.Componente = 'Z';
    r.Componentes = "Z";
    r.Inicio = 30000;
    r.Fin = 33000;
    PrepararAnalisisEstacion(r);
    r.Y360 = n;
    r.PrimerDia = 30000;
    r.CodigoLapso = "y08";
    TAcumuladoComponente& a = *r.Acumulados[3];
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            a.CeldaMapa(i, j) = 20 * std::cos(2 * 3.14159265 * (2.0 * j / n + 1.0 * i / n));
            a.PesoMapa(i, j) = 1;
        }
}

}  // namespace

static void BM_EspectrosDeDias(benchmark::State& state) {
    Carpeta carpeta;
    VaciarParametros();
    for (auto _ : state) {
        TAnalisisEstacion r;
        Mapa(r, 36);
        PrepararMapa(3, 36, true, false, r);
        benchmark::DoNotOptimize(CalcularFourier2DDias(3, 128, 128, 36, r));
    }
}
BENCHMARK(BM_EspectrosDeDias)->Unit(benchmark::kMillisecond);

static void BM_SuperficieDeMapa(benchmark::State& state) {
    Carpeta carpeta;
    VaciarParametros();
    TAnalisisEstacion r;
    Mapa(r, 360);
    PrepararMapa(3, 360, true, false, r);
    for (auto _ : state) DibujarSuperficiesEstacion(3, "surf.ptc", 360, 4, 1, r);
}
BENCHMARK(BM_SuperficieDeMapa)->Unit(benchmark::kMillisecond);

static void BM_BaseDeMedianas(benchmark::State& state) {
    Carpeta carpeta;
    VaciarParametros();
    std::vector<double> m(BinsMediana, 0.0), w(BinsMediana, 0.0);
    for (int k = 2000; k < 7000; ++k)
        if (k % 13) {
            m[std::size_t(k)] = 40000 + 10 * std::sin(k / 73.0);
            w[std::size_t(k)] = 1800;
        }
    EscribirArchivoSeguro(carpeta.ruta / "gho" / "median_Z.ABC", TextoMedianaEstacion(m, w));
    for (auto _ : state) {
        TAnalisisEstacion r;
        Mapa(r, 1);
        LeerMedianaComponente('Z', "median_Z.ABC", r);
    }
}
BENCHMARK(BM_BaseDeMedianas)->Unit(benchmark::kMillisecond);
