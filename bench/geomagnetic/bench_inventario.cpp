// The station inventory of a full observatory list: 200 stations, 60 of them
// with 30 station-year files each (whose patch columns make "estereo.ptc"
// about 10 MB), drawn on the recording canvas.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundations/dispositivo.h"
#include "geomagnetic/inventarioestaciones.h"
#include "geomagnetic/wdc.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "bench/comun/carpeta_trabajo.h"

static void BM_EstadisticaEstaciones(benchmark::State& state) {
    namespace fs = std::filesystem;
    const CarpetaBench trabajo("cartabel_bench_inv_");
    const auto& carpeta = trabajo.Ruta();
    FijarCarpetasWdc();
    std::string lista;
    for (int i = 0; i < 200; ++i) {
        // Two running letters and a fixed Q give each of the 200 stations its own code: i = 0
        // gives AAQ, i = 27 gives BBQ and i = 199 gives HRQ. The code must stay unique, since it
        // also names the files below.
        const std::string codigo = {char('A' + i / 26 % 26), char('A' + i % 26), 'Q'};
        lista += "X " + codigo + "1950-01-01 1999-12-31 " + std::to_string(-80 + (i * 7) % 160 + 0.5) + " " +
                 std::to_string((i * 37) % 360) + "\r\n";
        // The last digit of i picks 60 of the 200 stations, and the years 1960 to 1989 give each
        // of them 30 files, 1800 in all. They are written empty.
        if (i % 10 < 3)
            for (int a = 1960; a < 1990; ++a) EscribirArchivoSeguro(CarpetaWdcTxt / (codigo + std::to_string(a) + ".TXT"), "");
    }
    EscribirArchivoSeguro(carpeta / "gmostat.txt", lista);
    LienzoGrabador lienzo(1000, 1600, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    for (auto _ : state) {
        // The canvas outlives the loop, so it is cleared before each drawing.
        lienzo.Limpiar();
        DibujarEstadisticaEstaciones(100, 50, 800, 600, d);
    }
}
BENCHMARK(BM_EstadisticaEstaciones)->Unit(benchmark::kMillisecond);
