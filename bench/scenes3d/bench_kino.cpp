// The patch viewer on a large scene: a 100,000-patch file (a wavy sheet of
// shaded triangles) loaded, spooled, sorted into the depth bins and painted
// into an 800 x 800 bitmap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "scenes3d/patches/parches.h"
#include "scenes3d/patches/visorkino.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

// The scene files in the benchmark's working folder.
void PrepararCarpeta(const fs::path& carpeta) {
    EscribirArchivoSeguro(carpeta / "Xtal.Xtl", "1 0 0 0 Cristal\r\n");
    EscribirArchivoSeguro(carpeta / "ANOVA.PAD", "A\r\n1 1 1\r\n3\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n");
    // One context serves the whole sheet: each patch's text gathers in its Salida, which is
    // written to disk in one go at the end.
    TContextoEscritorParches ctx;
    ctx.Frente = {230, 180, 90};
    ctx.Dorso = {60, 90, 200};
    const int n = 224;  // 2 x 224 x 224 = 100,352 triangles
    auto z = [](double x, double y) { return 0.3 * std::sin(3 * x) * std::cos(2 * y); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The sheet spans -2 to 2 on both axes: i = 0 starts at -2, i = 112 at 0, and the last
            // cell, i = 223, ends at 2.
            const double x0 = -2 + 4.0 * i / n, y0 = -2 + 4.0 * j / n, h = 4.0 / n;
            // Heights come from the corner's own position, so neighbouring cells meet along their
            // common edge, up to rounding.
            const TVector3 a{float(x0), float(y0), float(z(x0, y0))}, b{float(x0 + h), float(y0), float(z(x0 + h, y0))},
                c{float(x0 + h), float(y0 + h), float(z(x0 + h, y0 + h))},
                d{float(x0), float(y0 + h), float(z(x0, y0 + h))};
            // Both triangles share the diagonal a-c and turn the same way round, so the front
            // colour stays on one side of the sheet.
            EscribirParche(false, 0, a, b, c, ctx);
            EscribirParche(false, 0, a, c, d, ctx);
        }
    EscribirArchivoSeguro(carpeta / "grande.ptc", "999999 Lamina ondulada\r\n" + ctx.Salida);
}

void BM_KinoCienMilParches(benchmark::State& state) {
    const CarpetaBench carpeta("cartabel_bench_kino_");
    PrepararCarpeta(carpeta.Ruta());
    // Done before the bitmap is made, because Qt needs an application object for its fonts.
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(800, 800, 96);
    TDispositivo b;
    PrepararDispositivoMapaBits(b, *imagen, 800, 800, 96);
    b.ModoColor = 2;
    // Assigned after the colour mode is set, so the global device and the one passed to
    // DibujarKino agree.
    DispositivoActual = b;
    VaciarParametros();
    for (auto _ : state) DibujarKino("grande.ptc", "", 0, 0, 800, 800, b, 30.0, 40.0, 0.0, 1, 1, 1, 1.0);
    // The viewer's patch count is read once, after the loop, and taken as the count of each round,
    // since every round draws the same file.
    state.SetItemsProcessed(state.iterations() * EstadoKino().Volcados);
}
BENCHMARK(BM_KinoCienMilParches)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
