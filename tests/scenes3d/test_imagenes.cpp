// Pictures for a person to look at: a cube, a lit sphere and a surface
// description drawn into bitmaps and saved as PNG in the build folder.
#include <gtest/gtest.h>

#include "entorno_escenas.h"
#include "platform/fabricalienzos.h"

namespace pruebas_escenas {
namespace {

class Imagenes : public EntornoEscenas {
protected:
    static constexpr TRect Caja{80, 120, 720, 740};
    // Draws the scene into the box of an 800 x 800 bitmap and saves it.
    TFigura Pintar(const std::string& escena, const std::string& png, double lat, double lon) {
        return Figura(png, 800, 800, Caja, [&](TDispositivo& b) {
            DibujarKino(escena, "", 80, 120, 640, 620, b, lon, lat, 45000.0, 1.0, 1.0, 1.0, 1.0);
        });
    }
};

TEST_F(Imagenes, CuboEsferaYSuperficie) {
    // A unit cube, each face two triangles with its outer edges outlined.
    TContextoEscritorParches cubo;
    const TVector3 caras[6][4] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
    const std::array<int, 3> tonos[6] = {{220, 60, 60}, {60, 180, 60}, {60, 90, 220},
                                         {230, 200, 40}, {200, 80, 200}, {40, 200, 210}};
    for (int f = 0; f < 6; ++f) {
        cubo.Frente = tonos[f];
        cubo.Dorso = {90, 90, 90};
        cubo.Nombre = "1223";
        EscribirParche(false, 0, caras[f][0], caras[f][1], caras[f][2], cubo);
        cubo.Nombre = "2313";
        EscribirParche(false, 0, caras[f][0], caras[f][2], caras[f][3], cubo);
    }
    Escribir("cubo.ptc", "999999 @L0.35 Cubo unidad\r\n" + cubo.Salida);
    ComposicionRueda = "h";
    Opciones("lightat LLat=40 LLon=60");
    EXPECT_GT(Pintar("cubo.ptc", "kino_cubo.png", 30, 30).Pintados(Caja, 4), 2000);

    // A sphere from the subdivided octahedron (white middle triangles), lit
    // from the upper left, and a ball beside it.
    TContextoEscritorParches esfera;
    esfera.TrianguloMedio = true;
    esfera.Frente = {250, 200, 120};
    esfera.Dorso = {40, 40, 40};
    const TVector3 eje[6] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 4; ++i) {
        EscribirParche(false, 4, eje[i], eje[(i + 1) % 4], eje[4], esfera);
        EscribirParche(false, 4, eje[(i + 1) % 4], eje[i], eje[5], esfera);
    }
    esfera.Salida += ":ball\r\n80 140 255 0\r\n0 0 0 0\r\n1.6 1.2 0\r\n1.9 1.5 0.3\r\n0 0 0\r\n";
    // Its name under it: a label at the scene's top would rise into the captions.
    esfera.Salida += "Esfera::14\r\n0 0 0 0\r\n0 0 0 0\r\n1.6 1.15 0.5\r\n0 0 0\r\n0 0 0\r\n";
    Escribir("esfera.ptc", "999999 @L0.15 Esfera iluminada\r\n" + esfera.Salida);
    ComposicionRueda = "";
    Opciones("lightat LLat=35 LLon=135 LDis=3");
    EXPECT_GT(Pintar("esfera.ptc", "kino_esfera.png", 90, -90).Pintados(Caja, 4), 2000);

    // A surface description: the cube's corner saddle and rulers.
    Escribir("silla.txt", Lineas({"1 1 0.3 Superficie C y reglas", "tipo a0 b0 c0 n p1..p14",
                                  "C 0 0 0 0 -1.6 1.6 -1.6 1.6 -1.6 1.6 0.2 14 14 14 200 0.6 30 0.7",
                                  "+ 0 0 0 0 -1.6 1.6 -1.6 1.6 -1.6 1.6 0.05 0.4 0.4 0.4 0 0 0 0"}));
    Opciones("lightat LLat=60 LLon=30");
    EXPECT_GT(Pintar("silla.txt", "kino_superficie.png", 25, 20).Pintados(Caja, 4), 2000);
    EXPECT_GT(EstadoKino().Volcados, 0);
}

// The shipped sample tetrahedron, seen from Madrid as the research page
// shows it, in a wide box and in a tall one: the whole scene and its
// captions inside the box every time (in the narrow box the captions keep a
// readable size and break their lines), the scene centred in the room below
// the captions.
TEST_F(Imagenes, LaMuestraEnviadaCabeEnSuCaja) {
    std::string ptc;
    ASSERT_TRUE(LeerArchivo(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "muestra.ptc", ptc));
    Escribir("muestra.ptc", ptc);
    struct Caso {
        const char* png;
        TRect caja;
    };
    for (const Caso& c : {Caso{"kino_muestra.png", {20, 70, 980, 780}}, Caso{"kino_muestra_alta.png", {300, 20, 500, 780}}}) {
        const TFigura f = Figura(c.png, 1000, 800, c.caja, [&](TDispositivo& b) {
            DibujarKino("muestra.ptc", "", c.caja.Left, c.caja.Top, c.caja.Right - c.caja.Left,
                        c.caja.Bottom - c.caja.Top, b, -3.7, 40.42, 45000.0, 1.0, 1.0, 1.0, 1.0);
        });
        int caras = 0, x1 = 1 << 30, x2 = -x1, y1 = x1, y2 = -x1;
        for (const auto& l : f.Llamadas) {
            if (l.Op != "Polygon") continue;
            ++caras;
            for (std::size_t k = 0; k + 1 < l.Args.size(); k += 2) {
                x1 = std::min(x1, l.Args[k]), x2 = std::max(x2, l.Args[k]);
                y1 = std::min(y1, l.Args[k + 1]), y2 = std::max(y2, l.Args[k + 1]);
            }
        }
        EXPECT_EQ(caras, 4) << c.png;
        // Every caption at 7 points or more, the title whole on its line.
        ASSERT_FALSE(f.Textos().empty());
        for (const LlamadaLienzo* t : f.Textos()) EXPECT_GE(t->Font.Size, 7) << c.png << ": " << t->Texto;
        EXPECT_EQ(f.Textos()[0]->Texto, "Tetraedro de muestra") << c.png;
        EXPECT_NEAR(x1 + x2, c.caja.Left + c.caja.Right, 3) << c.png;
        EXPECT_NEAR(y1 + y2, EstadoKino().Arriba + c.caja.Bottom, 3) << c.png;
    }
}

}  // namespace
}  // namespace pruebas_escenas
