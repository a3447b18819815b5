// A ten-year analysis of one station component: ten year files of hourly Z,
// H and D records (a daily wave), the Moon's hour angle and the Sun as the
// second point, the daily harmonic listing and "zil360.fou". It must stay
// well under five seconds.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "astronomy/carta.h"
#include "foundations/dispositivo.h"
#include "geomagnetic/analisisestacion.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

std::string Registro(int anio, int mes, char letra, int dia, int base, int fase) {
    char t[16];
    std::snprintf(t, sizeof t, "ABC%02d%02d%c%02d      %4d", anio % 100, mes, letra, dia, base);
    std::string s = t;
    for (int h = 0; h < 25; ++h) {
        std::snprintf(t, sizeof t, "%4d", int(500 + 30 * std::cos((h + 0.5 + fase) * 2 * 3.14159265 / 24)));
        s += t;
    }
    return s;
}

}  // namespace

static void BM_AnalisisEstacionDiezAnos(benchmark::State& state) {
    namespace fs = std::filesystem;
    const CarpetaBench trabajo("cartabel_bench_est_");
    const auto& carpeta = trabajo.Ruta();
    EscribirArchivoSeguro(carpeta / "gmostat.txt", "X ABC1980-01-01 2000-12-31 40.5 10.25\r\n");
    for (int anio = 1985; anio < 1995; ++anio) {
        std::string t;
        for (int mes = 1; mes <= 12; ++mes)
            for (int dia = 1; dia <= DiasMesEstacion(anio, mes); ++dia)
                for (char letra : {'Z', 'H', 'D'}) t += Registro(anio, mes, letra, dia, letra == 'D' ? 2 : 400, dia % 7) + "\r\n";
        EscribirArchivoSeguro(carpeta / ("ABC" + std::to_string(anio) + ".GHO"), t);
    }
    LienzoGrabador lienzo(1000, 1000, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    TCarta carta;
    for (auto _ : state) {
        lienzo.Limpiar();
        AnalizarDatosGeomagneticos("soho", "::l", "ABC.GHO^1/1/1985^0:00^31/12/1994^0:00^^ABC", "Prueba", "Lugar", 0, 0,
                                   900, 900, carta, 23.44, 40, 10, 0, 0, d, ":(Z)");
    }
}
BENCHMARK(BM_AnalisisEstacionDiezAnos)->Unit(benchmark::kMillisecond)->Iterations(2);
