// "wheat" with "synthe truesynth" at its bound, once: 1000 selection passes
// over the largest "bifour.zil" the weather map writes (61 rows of 121
// terms), then the 121 x 121 synthesis on a bitmap. It must stay near 10 s
// and far below 1 GB (measured whole with /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/comun/carpeta_trabajo.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "platform/fabricalienzos.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/meteo.h"

namespace {

void BM_SintesisBifourMayorPermitida(benchmark::State& estado) {
    const CarpetaBench trabajo("cartabel-bifour-limite-");
    FijarValoresIniciales();
    VaciarParametros();
    // A spectrum falling off from the origin with a ripple, so that the
    // passes keep fewer terms one after another.
    std::string t = "fc x(x10):t->a\r\n1/1/1989->31/12/1989\r\n";
    for (int q = 0; q <= 60; ++q)
        for (int i = -60; i <= 60; ++i) {
            char b[64];
            std::snprintf(b, sizeof b, "%5d%5d %10.4f%6.1f\r\n", q, i, 10.0 / (1 + q + (i < 0 ? -i : i)) + 0.01 * ((q * 7 + i * 13) % 11),
                          double((q * 31 + i * 17) % 360));
            t += b;
        }
    st::GuardarTrabajo("bifour.zil", t);
    AnadirLineaParametro("+", "synthe truesynth");
    Subarmonico = LimiteBifourPasadas;
    EdadDirecciones = 0.5;  // the first pass keeps some 400 terms, within the 690
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    TDispositivo d;
    d.Lienzo = imagen.get();
    d.EsMapaBits = true;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    for (auto _ : estado) {
        try {
            AnalizarMeteo("t", "ignorado.txt", d, 20, 20, 860, 860);
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
    VaciarParametros();
    FijarValoresIniciales();
}
BENCHMARK(BM_SintesisBifourMayorPermitida)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
