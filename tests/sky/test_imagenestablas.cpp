// Pictures of the chart tables for a person to look at, in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "entorno_cielo.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "sky/firdaria.h"
#include "sky/tablascarta.h"
#include "sky/tablavaris.h"
#include "tests/comun/textoslegibles.h"

namespace {

using pruebas_cielo::EntornoCielo;
namespace fs = std::filesystem;

class ImagenesTablas : public EntornoCielo {};

// The pictures land two parent_path() steps above the path CarpetaEjecutable() gives, so the
// result depends on the build's folder layout.
std::string Carpeta() { return fs::path(CarpetaEjecutable()).parent_path().parent_path().string(); }

// Renders one picture, checks its texts and writes the PNG. The device goes to the drawing only as
// an argument; the global DispositivoActual is left as it is. The last parameter loosens the text
// check for figures with known overlaps.
template <class F>
void Imagen(const std::string& nombre, int ancho, int alto, F dibujar, const Holguras& holguras = {}) {
    auto imagen = CrearLienzoImagen(ancho, alto, 96);
    ASSERT_NE(imagen, nullptr);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, ancho, alto, 96);
    LienzoGrabadorCopia copia(*imagen);
    // Replaces the canvas the device was prepared with, so it must follow the preparation. The
    // copy is a local, and the device is not to be used after this call.
    d.Lienzo = &copia;
    d.ModoColor = 2;
    dibujar(d);
    // The box is the whole canvas, so texts are checked over the full picture and not just the
    // area handed to the drawing.
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, copia.Ancho(), copia.Alto()}, holguras)) << nombre;
    EXPECT_TRUE(imagen->GuardarPNG(Carpeta() + "/" + nombre));
}

TEST_F(ImagenesTablas, Dibujos) {
    AsegurarAplicacionQt();
    TCarta carta;
    // Place and date must both be set before the positions, the sidereal time and the obliquity
    // are read from the chart below.
    carta.FijarLugar(1, 41.39, 2.17);
    carta.FijarFecha(FechaANumeroDia(1990, 6, 15, 10, 30, 0));
    std::vector<TPuntoVaris> puntos;
    // Each letter is a point code of its own, passed on as a one-character string; the points keep
    // the order of the letters.
    for (char c : std::string("elhvmjsunp")) {
        TPosicion p;
        carta.PosicionConCodigo(OpcionesCarta, std::string(1, c), p);
        puntos.push_back({std::string(1, c), p.Longitud, p.Latitud});
    }
    const double theta = carta.TiempoSidereoLocal(), eps = carta.Oblicuidad();
    // This call and the next differ only in the sign of the 12: negative for the houses picture,
    // positive for the stars one.
    Imagen("tabla_varis_casas.png", 900, 300, [&](TDispositivo& d) {
        DibujarTablaVaris(d, 10, 10, 880, 280, theta, eps, carta.Latitud, puntos, -12, 1);
    });
    Imagen("tabla_varis_estrellas.png", 900, 300, [&](TDispositivo& d) {
        DibujarTablaVaris(d, 10, 10, 880, 280, theta, eps, carta.Latitud, puntos, 12, 1);
    });
    // Both globals are saved before the first change and put back before the firdaria picture, so
    // the later drawings and tests do not inherit these lists.
    const std::string dominios = DominiosArmonicos, dibujados = PuntosDibujados;
    DominiosArmonicos = "elhvmjsunp";
    // The glyph font's boxes are taller than the rows they head (its ink is not):
    // the glyphs of consecutive rows may touch as boxes.
    const Holguras glifos{{"Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"}};
    Imagen(
        "cuadro_aspectos.png", 500, 500,
        [&](TDispositivo& d) { DibujarCuadroA("clasico", d, carta, 10, 490, 480); }, glifos);
    PuntosDibujados = "elhvmjsunpN";
    // The vertical figure comes before the horizontal one: 280 fits the height of 300 and 780 the
    // width of 800. DibujarTablaVaris above takes them the other way round, after the origin.
    Imagen("tabla_planetas.png", 800, 300, [&](TDispositivo& d) { DibujarTablaPlanetas(d, 280, 780, 10, 10, carta); });
    Imagen("tabla_planetas_armonica.png", 800, 400,
           [&](TDispositivo& d) { DibujarTablaPlanetasAngulos(d, 380, 780, 10, 10, carta); }, glifos);
    DominiosArmonicos = dominios;
    PuntosDibujados = dibujados;
    Imagen("firdaria.png", 700, 600, [&](TDispositivo& d) { DibujarFirdaria(d, carta, "Hi", 580, 680, 10, 10); });
    // Room for the key under the table.
    Imagen("calendario_constantes.png", 500, 400, [&](TDispositivo& d) {
        // The same day and time as the chart above, given here as text because this drawing takes
        // no TCarta.
        DibujarTablaCalendario("15/6/1990", "10:30", "1:00", d, 380, 400, 10, 10);
    });
}

}  // namespace
