// The ray tracer in pixel mode: a 20-object scene (spheres, cylinders, a
// cone, a screen and a ground plane) with one light on a 300 x 300 area, and
// a hologram layer of 200 x 200 pixels.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "foundations/dispositivo.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "scenes3d/raytracer/holograma.h"
#include "scenes3d/raytracer/rayos.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

// The scene files in the benchmark's working folder.
void PrepararCarpeta(const fs::path& carpeta) {
    std::string s = "p suelo\r\n 0 0 1 -60 120 0.3 0.8\r\n";
    for (int i = 0; i < 14; ++i) {
        // Integer division and remainder lay the 14 balls out in rows of six, the last row holding
        // two: i = 13 gives column 1 and row 2, so x = -90 and y = 50.
        const int x = -150 + 60 * (i % 6), y = -90 + 70 * (i / 6);
        s += "b bola " + std::to_string(i) + "\r\n " + std::to_string(x) + " " + std::to_string(y) + " -30 25 " +
             std::to_string(25 * i) + " 0.8 1 r=0.2 h=0.6\r\n";
    }
    s += "C tubo\r\n -100 120 -60 15 60 1 1\r\n 0 0 1 0 80 6\r\nC tubo\r\n 100 120 -60 15 90 1 1\r\n 0 0 1 0 80 0\r\n";
    s += "c cono\r\n 0 150 40 25 30 1 1\r\n 0 0 -1 0 90 0\r\n";
    s += "s pantalla\r\n -150 -180 -60 200 0.5 1\r\n 1 0 0 0 300 0\r\n 0 0 1 0 100\r\n";
    // The light closes the scene as its twentieth record, after the ground, 14 balls, two tubes,
    // the cone and the screen.
    s += "l luz\r\n 1 1.5 3\r\n";
    EscribirArchivoSeguro(carpeta / "veinte.ryt", s);
    EscribirArchivoSeguro(carpeta / "bench.hol",
                          "200 100.5\r\n200 100.5\r\n0.7 0 0.7\r\n0 0 1\r\n0\r\n4\r\n0 0 60\r\n30 -20 80\r\n-40 25 "
                          "70\r\n10 45 90\r\n");
}

void BM_TrazarVeinteObjetosPixeles(benchmark::State& st) {
    const CarpetaBench carpeta("cartabel_bench_rayos_");
    PrepararCarpeta(carpeta.Ruta());
    // Qt needs its application object before fonts and most painting work, so this comes ahead of
    // the canvas.
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(320, 320, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, 320, 320, 96);
    d.ModoColor = 2;
    TEntradaTrazado e;
    // A bare name, while the file was written under carpeta.Ruta(); carpeta therefore has to
    // outlive the loop.
    e.ArchivoEscena = "veinte.ryt";
    e.Longitud = 30;
    e.Latitud = 40;
    e.Profundidad = 1;
    e.FactorAlto = e.FactorAncho = 40;
    // The 300-pixel area leaves 20 pixels spare on each axis of the 320-pixel canvas.
    e.Ancho = e.Alto = 300;
    // Only the address is stored, so d and the canvas behind it must last as long as e is in use.
    e.Dispositivo = &d;
    for (auto _ : st) TrazarRayos(e);
}
BENCHMARK(BM_TrazarVeinteObjetosPixeles)->Unit(benchmark::kMillisecond);

void BM_CapaHolograma(benchmark::State& st) {
    const CarpetaBench carpeta("cartabel_bench_rayos_");
    PrepararCarpeta(carpeta.Ruta());
    for (auto _ : st) {
        // Image and layer are new in each round, so no round starts from earlier pixels; the time
        // of reserving and freeing them counts in the result.
        TImagenHolograma img;
        ReservarImagenHolograma(img);
        TCapaHolograma capa;
        CalcularCapaHolograma(img, capa, "bench.hol");
        benchmark::DoNotOptimize(img.Pixeles.data());
    }
}
BENCHMARK(BM_CapaHolograma)->Unit(benchmark::kMillisecond);

}  // namespace
