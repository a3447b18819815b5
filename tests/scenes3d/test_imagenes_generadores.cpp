// Pictures for a person to look at: the balance and the fan of a point list,
// a tree of tubes, a cubic lattice and a cluster of spheres, each written by
// its generator and drawn by the viewer into a PNG of the build folder.
#include <gtest/gtest.h>

#include "entorno_escenas.h"
#include "platform/fabricalienzos.h"
#include "scenes3d/models/libra.h"
#include "scenes3d/patches/kinosurf.h"
#include "scenes3d/raytracer/poliedros.h"

namespace pruebas_escenas {
namespace {

class ImagenesGeneradores : public EntornoEscenas {
protected:
    void SetUp() override {
        EntornoEscenas::SetUp();
        guanteAntes_ = TextoGuante;
    }
    void TearDown() override {
        TextoGuante = guanteAntes_;
        EntornoEscenas::TearDown();
    }
    // Draws the patch file into a 700 x 700 bitmap, saves it and returns the
    // share of painted pixels in the box.
    double Pintar(const std::string& escena, const std::string& png, double lat, double lon) {
        const TRect caja{50, 80, 650, 660};
        const TFigura f = Figura(png, 700, 700, caja, [&](TDispositivo& b) {
            DibujarKino(escena, "", 50, 80, 600, 580, b, lon, lat, 45000.0, 1.0, 1.0, 1.0, 1.0);
        });
        return double(f.Pintados(caja, 4)) / (150 * 145);
    }
    void Generar(const std::string& guante, double edad, double h, double w, double lon, double lat) {
        TextoGuante = guante;
        DibujarKinoSurf("escena.ptc", "", 0, 0, 100, 100, d, lon, lat, 45000.0, edad, h, w);
    }
    std::string guanteAntes_;
};

TEST_F(ImagenesGeneradores, BalanzaAbanicoArbolRedYRacimo) {
    TEntradaLibra e;
    for (const auto& [c, l] : std::vector<std::pair<std::string, double>>{
             {"s", 10}, {"l", 13}, {"v", 16}, {"m", 70}, {"j", 200}, {"e", 40}})
        e.Puntos.push_back({c, l, 0, 1});
    TValoresLibra v;
    v.Escala = "1";
    v.Edad = 40;
    ASSERT_TRUE(GenerarSuperficiesLibra(e, v).empty());
    EXPECT_GT(Pintar("surf.ptc", "libra_balanza.png", 35, 20), 0.05);
    EXPECT_GT(Pintar("paipai.ptc", "libra_abanico.png", 60, 30), 0.05);

    Generar("t rand=0.3", 6, 1, 8, 25, 15);
    // The tree leans toward -y: seen from a little above and aside, its
    // branches come apart in depth instead of hiding one another.
    EXPECT_GT(Pintar("escena.ptc", "kinosurf_arbol.png", 25, -40), 0.03);
    Generar("K", 0.08, 1, 2, 0, 0);
    EXPECT_GT(Pintar("escena.ptc", "kinosurf_kubic.png", 30, 30), 0.05);
    GenerarPoliedrosInicio(1.0);
    Generar("O", 2, 1.5, 5, 0, 0);
    EXPECT_GT(Pintar("escena.ptc", "kinosurf_racimo.png", 30, 20), 0.05);
    Generar("X surf=1 surf2=6", 6, 30, 30, 0, 0);
    EXPECT_GT(Pintar("escena.ptc", "kinosurf_alturas.png", 40, 30), 0.05);
}

}  // namespace
}  // namespace pruebas_escenas
