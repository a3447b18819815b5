#include <cmath>

#include "chartdrawing/figurasalumnos.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "test_anillos_comun.h"
#include "tests/comun/entorno.h"

namespace {

using FiguraAlumnos = LienzoAnillos;

TEST(CurvaEjercicio, PiecesMeetAtSevenTenths) {
    EXPECT_NEAR(PolinomioEjercicio1(0.7), PolinomioEjercicio2(0.7), 0.5e-4);
}

TEST_F(FiguraAlumnos, MillimetrePaperAndItsListing) {
    entorno::CarpetaPropia carpeta;
    DibujarFiguraAlumnos(10, 20, 200, 100, dispositivo);
    std::string texto;
    ASSERT_TRUE(LeerArchivo(carpeta.Ruta() / "zil.zil", texto));
    const auto lineas = DividirLineas(texto);
    ASSERT_GE(lineas.size(), 124u);
    EXPECT_EQ(lineas[0].size(), 36u);
    // Vertical lines run until one reaches the right edge.
    int ultimaX = 0;
    for (const auto* l : g.Buscar("LineTo"))
        if (l->Desde.x == l->Args[0] && l->Desde.y == 20) ultimaX = std::max(ultimaX, l->Args[0]);
    EXPECT_GE(ultimaX, 210);
    EXPECT_LT(ultimaX, 215);
}

TEST_F(FiguraAlumnos, CentimetreGridWithParabolas) {
    AnadirLineaParametro("+", "alumnos toroide");
    DibujarFiguraAlumnos(0, 0, 400, 400, dispositivo);
    EXPECT_EQ(g.Contar("Polyline"), 7);
    for (const auto* c : g.Buscar("Polyline"))
        for (std::size_t i = 1; i < c->Args.size(); i += 2) {
            EXPECT_GE(c->Args[i], 0);
            EXPECT_LE(c->Args[i], 400);
        }
}

}  // namespace
