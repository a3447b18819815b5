// The monthly sunspot spread: every point of a month asks for the body's
// longitude at the sub-step ends; with Mercury a month takes six sub-steps of
// about thirty points. Fifty years of months are a real "montssn.txt" share;
// the listing "mthssnws.txt" is streamed, so memory stays that of the months.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "geomagnetic/mapafase.h"
#include "platform/archivos.h"
#include "signal/rejilla.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

void BM_ExpandirManchasMensuales(benchmark::State& estado) {
    const CarpetaBench trabajo("cartabel_bench_ssn_");
    const auto& carpeta = trabajo.Ruta();
    std::string meses;
    for (int anno = 1950; anno < 2000; ++anno)
        for (int mes = 1; mes <= 12; ++mes) meses += std::to_string(anno) + " " + std::to_string(mes) + " 80.5\r\n";
    EscribirArchivoSeguro(carpeta / "montssn.txt", meses);
    for (auto _ : estado) {
        auto m = std::make_unique<TMapaFase>();
        m->ParteComponente = "R ";
        m->ParteAngulos = "@hR";
        m->ArmonicoReal = double(estado.range(0));
        PrepararTablasFase(*m);
        PrepararMapaFase(*m, "WOLFF");
        ExpandirManchasMensuales(*m, "montssn.txt");
        benchmark::DoNotOptimize(m->RejillaDe(1)(0, 0).Cuenta);
    }
}
// Harmonic 1, and 6, the largest the grids take (sqrt(6) points a day).
BENCHMARK(BM_ExpandirManchasMensuales)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

// The 128 x 128 resampling and forward transform of a full map.
void BM_EspectroDelMapa(benchmark::State& estado) {
    TMapaFase m;
    m.NX = m.NY = 72;
    for (int i = 0; i < 72; ++i)
        for (int j = 0; j < 72; ++j) {
            TCeldaFase& c = m.RejillaDe(1)(i, j);
            c.Coseno = i * j % 17, c.Cuenta = 1;
        }
    for (auto _ : estado) {
        TRejillaCompleja r;
        EspectroDelMapa(m, r);
        benchmark::DoNotOptimize(r(1, 1).Re);
    }
}
BENCHMARK(BM_EspectroDelMapa)->Unit(benchmark::kMillisecond);

}  // namespace
