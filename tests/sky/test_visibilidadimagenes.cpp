// Pictures of the calendar and visibility drawers for a person to look at,
// written into the build folder: a month calendar, a rise/set chart, the
// star statistics (plot with ellipses, and the count table), a visibility
// diagram and a synthetic elevation tile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "entorno_visibilidad.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "sky/calendariomensual.h"
#include "sky/diagramazacuto.h"
#include "sky/estadisticaestrellas.h"
#include "sky/ortosocasos.h"
#include "sky/teselaelevaciones.h"
#include "astronomy/estrellas.h"
#include "tests/comun/textoslegibles.h"

namespace {

using pruebas_cielo::EntornoVisibilidad;
using pruebas_cielo::Lineas;

std::string Carpeta() { return fs::path(CarpetaEjecutable()).parent_path().parent_path().string(); }

class ImagenesVisibilidad : public EntornoVisibilidad {
protected:
    // Draws through a recording copy and checks that every text, line and
    // mark lies in the element's box `caja`, with no two texts overlapping.
    template <typename F>
    void Imagen(const std::string& nombre, int ancho, int alto, F dibujar, TRect caja, const Holguras& holguras = {},
                bool comprobar = true) {
        auto imagen = CrearLienzoImagen(ancho, alto, 96);
        ASSERT_NE(imagen, nullptr);
        LienzoGrabadorCopia copia(*imagen);
        TDispositivo dis;
        PrepararDispositivoMapaBits(dis, *imagen, ancho, alto, 96);
        dis.Lienzo = &copia;
        dis.ModoColor = 2;
        DispositivoActual = dis;
        dibujar(dis);
        if (comprobar) EXPECT_TRUE(ComprobarTextosLegibles(copia, caja, holguras)) << nombre;
        EXPECT_TRUE(imagen->GuardarPNG(Carpeta() + "/" + nombre));
    }
    TCarta carta;
};

TEST_F(ImagenesVisibilidad, ImagenesParaMirar) {
    AsegurarAplicacionQt();
    FijarCarta(carta, 2026, 1, 10, 0, 0, 40.4, -3.7);
    Imagen("visibles_calendario.png", 1300, 980,
           [&](TDispositivo& dis) { DibujarCalendarioMensual(dis, carta, "", 10, 10, 1280, 960); },
           {10, 10, 1290, 970});

    FijarCarta(carta, 1988, 3, 20, 0, 0, 42.33, -71.08);
    DominiosArmonicos = "v";
    Imagen("visibles_ortos.png", 1000, 700,
           [&](TDispositivo& dis) { DibujarOrtosOcasos(dis, carta, 20, 20, 960, 660, "Boston"); },
           {20, 20, 980, 680});
    DominiosArmonicos = "elhvmjs";

    Escribir("robson.txt",
             Lineas({"ALDEBARAN;Alpha Tauri;K5;0.85; ;Mars;09Gem47;-5.47;4h35m;16.5",
                     "REGULUS;Alpha Leonis;B7;1.35; ;Mars Jupiter;29Leo50;0.46;10h08m;11.97",
                     "SPICA;Alpha Virginis;B1;0.98; ;Venus Mars;23Lib50;-2.05;13h25m;-11.16",
                     "ANTARES;Alpha Scorpii;M1;1.06; ;Mars Jupiter;09Sag46;-4.57;16h29m;-26.43",
                     "SIRIUS;Alpha Canis Majoris;A1;-1.46; ;Jupiter Mars;14Can05;-39.6;6h45m;-16.72",
                     "VEGA;Alpha Lyrae;A0;0.03; ;Venus Mercury;15Cap19;61.73;18h37m;38.78",
                     "PROCYON;Alpha Canis Minoris;F5;0.34; ;Mercury Venus;25Can47;-16.0;7h39m;5.22",
                     "CAPELLA;Alpha Aurigae;G5;0.08; ;Mars Mercury;21Gem51;22.87;5h16m;46.0",
                     "ALGOL;Beta Persei;B8;2.12; ;Saturn Jupiter;26Tau10;22.43;3h08m;40.96",
                     "DENEB;Alpha Cygni;A2;1.25; ;Venus Mercury;05Pis20;59.9;20h41m;45.3",
                     "POLLUX;Beta Geminorum;K0;1.14; ;Mars;23Can13;6.68;7h45m;28.0",
                     "BETELGEUSE;Alpha Orionis;M2;0.45; ;Mars Mercury;28Gem45;-16.0;5h55m;7.4"}));
    // The nature letters beside each star are a cloud of marks: near stars' letters
    // may touch each other and the scale values at the plot's edge.
    Holguras letras;
    for (char c = 'a'; c <= 'z'; ++c) letras.Textos.push_back(std::string(1, c));
    EdadDirecciones = -1;
    Imagen("visibles_estadistica.png", 1000, 700, [&](TDispositivo& dis) {
        DibujarEstadisticaEstrellas("", "robson.txt", dis, &carta, 90, 90, 860, 560, "md /b/t");
    }, {0, 0, 1000, 700}, letras);
    EdadDirecciones = 0;
    // The count table is drawn over the plot and covers its scale values: the
    // covered values are allowed, the table's own texts are checked.
    Imagen("visibles_estadistica_tabla.png", 1000, 760, [&](TDispositivo& dis) {
        DibujarEstadisticaEstrellas("", "robson.txt", dis, &carta, 70, 70, 860, 620, "");
    }, {0, 0, 1000, 760}, Holguras{{"-", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}});

    TablaEstrellas.assign(MaxEstrellas + 1, TEstrellaFija{});
    NumeroEstrellas = 2;
    TablaEstrellas[1] = TEstrellaFija{};
    TablaEstrellas[1].Nombre = "Altair";
    TablaEstrellas[1].Constelacion = "Aql";
    TablaEstrellas[1].Designacion = "Alp";
    TablaEstrellas[1].Clase = "A7";
    TablaEstrellas[1].Magnitud = 0.77f;
    TablaEstrellas[2].Nombre = "Enif";
    TablaEstrellas[2].Constelacion = "Peg";
    TablaEstrellas[2].Designacion = "Eps";
    TablaEstrellas[2].Clase = "K2";
    TablaEstrellas[2].Magnitud = 2.4f;
    const std::vector<TPuntoVisible> puntos = {
        {CodigoDeEstrella(1), 301.8, 29.3}, {CodigoDeEstrella(2), 331.9, 22.1}, {"v", 305.0, 20.0}};
    FijarCarta(carta, 2001, 6, 1, 0, 0, 39, -9);
    Imagen("visibles_diagrama.png", 1200, 800, [&](TDispositivo& dis) {
        DibujarTablaZacuto("", "", dis, carta, 10, 10, 1180, 780, "Lisboa", puntos);
    }, {10, 10, 1190, 790}, Holguras{{"   -"}});  // the epoch labels of a star's past positions may touch

    // A synthetic tile: a dome of elevation with a missing strip.
    fs::create_directories(carpeta_ / "WorldDig");
    std::string datos(static_cast<std::size_t>(3000) * BytesFilaTesela, '\0');
    for (int k = 1; k <= 3000; ++k)
        for (int i = 1; i <= MuestrasFilaTesela; ++i) {
            const double dx = (i - 1000.0) / 700.0, dy = (k - 1000.0) / 700.0;
            int v = static_cast<int>(2600 * std::exp(-(dx * dx + dy * dy))) - 600;
            if (k > 1500 && k < 1560) v = -9999;
            const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
            const std::size_t p = (static_cast<std::size_t>(k - 1) * MuestrasFilaTesela + (i - 1)) * 2;
            datos[p] = static_cast<char>(u >> 8);
            datos[p + 1] = static_cast<char>(u & 0xFF);
        }
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta_ / "WorldDig" / "W020n40.dem", datos));
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta_ / "WorldDig" / "W020n40.hdr", ""));
    Imagen("visibles_tesela.png", 620, 620, [&](TDispositivo& dis) {
        DibujarTeselaElevaciones(carpeta_ / "WorldDig", "W020n40", ".dem", ".hdr", dis, 10, 10, 600, 600);
    }, {10, 10, 610, 610});
}

}  // namespace
