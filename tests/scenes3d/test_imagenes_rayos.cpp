// Pictures for a person to look at: the default scene, a textured globe and
// the hologram layers flat and oblique, saved as PNG in the build folder.
#include <gtest/gtest.h>

#include "entorno_escenas.h"
#include "foundations/opcionescarta.h"
#include "platform/fabricalienzos.h"
#include "scenes3d/raytracer/holograma.h"

namespace pruebas_escenas {
namespace {

// A 24-bit uncompressed TGA: 8 x 8 squares of red and yellow on w x h pixels.
std::string TgaTablero(int w, int h) {
    std::string s(18, '\0');
    s[2] = 2;
    s[12] = char(w & 0xFF);
    s[13] = char(w >> 8);
    s[14] = char(h & 0xFF);
    s[15] = char(h >> 8);
    s[16] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool par = ((x * 8 / w) + (y * 8 / h)) % 2 == 0;
            s += char(par ? 0 : 0);      // blue
            s += char(par ? 0 : 220);    // green
            s += char(par ? 200 : 240);  // red
        }
    return s;
}

class ImagenesRayos : public EntornoEscenas {
protected:
    // Renders into a 500 x 500 bitmap, saves it and returns the painted pixels of the box.
    // The element's box in the 500 x 500 bitmap.
    static constexpr TRect Caja{50, 50, 450, 450};
    int Pintar(const std::function<void(TDispositivo&)>& dibujar, const std::string& png) {
        return Figura(png, 500, 500, Caja, dibujar).Pintados({0, 0, 500, 500});
    }
    static TEntradaTrazado Entrada(TDispositivo& b, const std::string& escena, const std::string& textura) {
        TEntradaTrazado e;
        e.ArchivoEscena = escena;
        e.Textura = textura;
        e.Longitud = 30;
        e.Latitud = 35;
        e.FactorAlto = e.FactorAncho = 40;
        e.Profundidad = 2;
        e.Ancho = e.Alto = 400;
        e.Izquierda = e.Arriba = 50;
        e.Dispositivo = &b;
        return e;
    }
};

TEST_F(ImagenesRayos, EscenaPorDefectoYGloboConTextura) {
    std::string balls;
    ASSERT_TRUE(LeerArchivo(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "balls.ryt", balls));
    Escribir("balls.ryt", balls);
    EXPECT_GT(Pintar([](TDispositivo& b) { TrazarRayos(Entrada(b, "", "")); }, "rayos_balls.png"), 10000);

    Escribir("tablero.tga", TgaTablero(64, 32));
    Escribir("globo.ryt", Lineas({"b globo con textura", " 0 0 0 150 0 0 1 tex a=0.6 d=0.5 h=0.3",
                                  "b globo de relieve", " 120 -150 -60 60 0 0 1 ear", "l luz", " 1 0.5 1"}));
    EXPECT_GT(Pintar([](TDispositivo& b) { TrazarRayos(Entrada(b, "globo.ryt", "tablero.tga")); },
                     "rayos_globo.png"),
              10000);
}

TEST_F(ImagenesRayos, HologramaPlanoYOblicuo) {
    std::string hol;
    ASSERT_TRUE(LeerArchivo(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "angl45a.hol", hol));
    Escribir("angl45a.hol", hol);
    const double h = ArmonicoActual, w = Subarmonico, a = EdadDirecciones;
    ArmonicoActual = 2;
    Subarmonico = 1;
    EdadDirecciones = 0.3;
    auto dibujar = [](TDispositivo& b) {
        TEntradaTrazado e;
        e.Ancho = e.Alto = 400;
        e.Izquierda = e.Arriba = 50;
        e.Dispositivo = &b;
        DibujarHologramaColor(e);
    };
    // The file's layer last: its sources are the ones marked.
    TablaParametros[1] = "plano";
    TablaParametros[2] = "CMYh 0 200 0 natalm";
    TablaParametros[3] = "CMYh";
    NumLineasParametros = 3;
    const TFigura plano = Figura("holograma_plano.png", 500, 500, Caja, dibujar);
    EXPECT_GT(plano.Pintados({0, 0, 500, 500}), 5000);
    int cruces = 0;
    for (const auto& l : plano.Llamadas) cruces += l.Op == "LineTo" && (l.Pen.Color & 0xFFFFFF) == 0;
    EXPECT_GE(cruces, 2);
    TablaParametros[1] = "oblicuo";
    EXPECT_GT(Pintar(dibujar, "holograma_oblicuo.png"), 1500);
    ArmonicoActual = h;
    Subarmonico = w;
    EdadDirecciones = a;
}

}  // namespace
}  // namespace pruebas_escenas
