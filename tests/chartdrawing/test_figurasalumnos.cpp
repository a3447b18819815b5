#include <algorithm>
#include <cmath>
#include <string>

#include "chartdrawing/figurasalumnos.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "test_anillos_comun.h"
#include "tests/comun/entorno.h"

namespace {

class FiguraAlumnos : public LienzoAnillos {
protected:
    // The width the recording canvas gives a text drawn in its own font.
    int Ancho(const LlamadaLienzo& c) const {
        return (6 * g.AlturaFuente(c.Font) * static_cast<int>(c.Texto.size()) + 5) / 10;
    }
};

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

// The curve keeps to the box however small it is (the paper keeps its
// true millimetres); the listing still has every point.
TEST_F(FiguraAlumnos, CurveStaysInsideASmallBox) {
    entorno::CarpetaPropia carpeta;
    DibujarFiguraAlumnos(10, 20, 200, 100, dispositivo);
    int rojos = 0;
    for (const auto* l : g.Buscar("LineTo")) {
        if (Rgb(l->Pen.Color) != RGB(255, 0, 0)) continue;
        ++rojos;
        for (const TPunto q : {l->Desde, TPunto{l->Args[0], l->Args[1]}}) {
            EXPECT_GE(q.x, 10);
            EXPECT_LE(q.x, 210);
            EXPECT_GE(q.y, 20);
            EXPECT_LE(q.y, 120);
        }
    }
    EXPECT_GT(rojos, 0);
    for (const auto* t : g.Buscar("TextOut")) {
        EXPECT_GE(t->Args[0], 10) << t->Texto;
        EXPECT_LE(t->Args[0] + Ancho(*t), 210) << t->Texto;
    }
}

// At 96 pixels an inch one unit of x and u is 100 mm = 378 pixels, the
// origin 50 mm from the left and 60 mm from the top (a box just large
// enough for the figure): the title says what the red curves are, the axes
// are named with their unit, and each value stands at its place on its axis.
TEST_F(FiguraAlumnos, TitleAxesAndValuesSayWhatIsDrawn) {
    entorno::CarpetaPropia carpeta;
    DibujarFiguraAlumnos(0, 0, 570, 480, dispositivo);
    const double p = 96 / 25.4;
    const int x0 = int(std::lround(50 * p)), y0 = int(std::lround(60 * p));
    auto texto = [&](const std::string& t) {
        const auto* c = g.BuscarTexto(t);
        EXPECT_NE(c, nullptr) << t;
        return c;
    };
    // The title, line under line, below the lower curve (which ends above u = -0.5).
    int y = y0 + int(50 * p);
    for (const char* t : {"Ejercicio: las curvas u = P(x) y u = -P(x), en rojo",
                          "P1(x) = 0.25x^5 - 0.75x^4 - 0.25x^3 - 0.25x^2 + 0.375x + 0.375, x de -0.3 a 0.7",
                          "P2(x) = (1.3x - 0.7)^4 + 0.28925, x de 0.7 a 1"})
        if (const auto* c = texto(t)) {
            EXPECT_GT(c->Args[1], y) << t;
            EXPECT_GE(g.AlturaFuente(c->Font), 9) << t;
            y = c->Args[1];
        }
    for (const auto* c : {texto("x (1 = 100 mm)"), texto("u (1 = 100 mm)")})
        if (c) EXPECT_GE(g.AlturaFuente(c->Font), 9) << c->Texto;
    // Under the x axis: 0.5 centred half a unit right of the origin.
    if (const auto* c = texto("0.5")) {
        EXPECT_NEAR(c->Args[0] + Ancho(*c) / 2.0, x0 + 50 * p, 2);
        EXPECT_GT(c->Args[1], y0);
    }
    // Left of the u axis: -0.5 half a unit below the origin.
    if (const auto* c = texto("-0.5")) {
        EXPECT_LT(c->Args[0], x0);
        EXPECT_NEAR(c->Args[1] + g.AlturaFuente(c->Font) / 2.0, y0 + 50 * p, 2);
    }
    // Both axes are drawn through the origin.
    bool ejeX = false, ejeU = false;
    for (const auto* l : g.Buscar("LineTo")) {
        if (l->Pen.Color != ColorDeDispositivo(RGB(0, 0, 0))) continue;
        ejeX = ejeX || (l->Desde.y == y0 && l->Args[1] == y0);
        ejeU = ejeU || (l->Desde.x == x0 && l->Args[0] == x0);
    }
    EXPECT_TRUE(ejeX);
    EXPECT_TRUE(ejeU);
}

// In a box much larger than the figure (a tall page cell drew it in its top
// strip, over empty paper) the paper's millimetres grow: the curves fill
// most of the box's width, the title and the axes' names still there,
// every line inside the box.
TEST_F(FiguraAlumnos, FigureFillsALargeBox) {
    entorno::CarpetaPropia carpeta;
    struct Caso {
        int ancho, alto;
    };
    for (const Caso c : {Caso{1200, 1200}, Caso{400, 900}}) {
        SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto));
        g.Limpiar();
        DibujarFiguraAlumnos(0, 0, c.ancho, c.alto, dispositivo);
        int menor = c.ancho, mayor = 0, arriba = c.alto, abajo = 0;
        for (const auto* l : g.Buscar("LineTo")) {
            if (Rgb(l->Pen.Color) != RGB(255, 0, 0)) continue;
            for (const TPunto q : {l->Desde, TPunto{l->Args[0], l->Args[1]}}) {
                menor = std::min(menor, q.x), mayor = std::max(mayor, q.x);
                arriba = std::min(arriba, q.y), abajo = std::max(abajo, q.y);
            }
        }
        EXPECT_GT(mayor - menor, 0.75 * c.ancho);
        EXPECT_GE(arriba, 0);
        EXPECT_LE(abajo, c.alto);
        for (const char* t : {"x (1 = 100 mm)", "u (1 = 100 mm)", "Ejercicio: las curvas u = P(x) y u = -P(x), en rojo"})
            EXPECT_NE(g.BuscarTexto(t), nullptr) << t;
    }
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
