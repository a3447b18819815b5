// The occupation ring: density cells, smoothing, the sign marks and the
// shading drawn.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "chartdrawing/anilloocupacion.h"
#include "foundations/colores.h"
#include "foundations/textoopciones.h"
#include "test_anillos_comun.h"

namespace {

using Ocupacion = LienzoAnillos;

// Each pass takes the mean of a cell and its two neighbours: 1 1 1 over 3, then 1 2 3 2 1 over 9,
// then 1 3 6 7 6 3 1 over 27. The reach grows by one cell a pass, so cells 196 and 204 stay
// exactly zero.
TEST_F(Ocupacion, ThreeSmoothingPassesSpreadAPointOverSevenCells) {
    TCeldasDensidad c{};
    // Cells are half a degree wide: 100.25 x 2 = 200.5, cut to 200.
    const std::vector<float> uno{100.25f};  // cell 200
    CalcularDensidad(uno, 1, 3, c);
    const double pesos[] = {1, 3, 6, 7, 6, 3, 1};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(c[197 + i], pesos[i] / 27.0, 1e-12) << i;
    EXPECT_EQ(c[196], 0.0);
    EXPECT_EQ(c[204], 0.0);
    // The sum stops before cell 720, which repeats cell 0 and would count it twice.
    EXPECT_NEAR(std::accumulate(c.begin(), c.begin() + 720, 0.0), 1.0, 1e-12);
}

TEST_F(Ocupacion, SmoothingWrapsRoundTheCircle) {
    TCeldasDensidad c{};
    const std::vector<float> cero{0.1f};  // cell 0
    CalcularDensidad(cero, 1, 1, c);
    EXPECT_NEAR(c[719], 1.0 / 3, 1e-12);
    EXPECT_NEAR(c[0], 1.0 / 3, 1e-12);
    EXPECT_NEAR(c[1], 1.0 / 3, 1e-12);
    EXPECT_EQ(c[720], c[0]);
}

TEST_F(Ocupacion, HarmonicCopiesOfAnOppositionMeetInTwoPeaks) {
    TCeldasDensidad c{};
    const std::vector<float> par{10.0f, 190.0f};
    CalcularDensidad(par, 2, 0, c);
    // Harmonic 2 enters each point twice, 180 degrees apart: 10 gives 10 and 190, 190 gives 190
    // and 370 = 10. With no smoothing pass, cells 20 and 380 hold 2 each.
    EXPECT_EQ(c[20], 2.0);
    EXPECT_EQ(c[380], 2.0);
    EXPECT_EQ(std::accumulate(c.begin(), c.begin() + 720, 0.0), 4.0);

    const std::vector<std::string> codigos{"e", "l"};
    DibujarAnilloOcupacion(500, 500, 200, g, 2, codigos, par, 2, 0, 0.0, "g", 250);
    const auto celdas = g.Buscar("Polygon");
    ASSERT_EQ(celdas.size(), 2u);
    for (const auto* p : celdas) {
        // Both cells equal the maximum, so mode "g" gives the full saturation, 0.75 x 2 / 2.
        EXPECT_EQ(Rgb(p->Brush.Color), Rgb(ColorDeDispositivo(ColorHsb(0, 0.75, 1))));
        EXPECT_EQ(p->Fondo, ModoFondo::Transparente);
    }
    EXPECT_EQ(g.Fondo, ModoFondo::Opaco);  // put back
}

TEST_F(Ocupacion, ShadingModes) {
    struct Caso {
        char modo;
        double valor, maximo, media, esperado;
    };
    // 'g' scales by the maximum and drops negatives; 'x' does the same with the absolute value.
    // 'm' divides the absolute value by the mean and stops at 0.75, so 3 / 1 is capped. ' ' gives
    // 0.5 to anything above zero.
    const Caso casos[] = {
        {'g', 2, 2, 1, 0.75}, {'g', 1, 2, 1, 0.375}, {'g', -1, 2, 1, 0.0}, {'m', -0.5, 2, 1, 0.375},
        {'m', 3, 4, 1, 0.75}, {'x', -1, 2, 1, 0.375}, {' ', 0.01, 2, 1, 0.5}, {' ', 0, 2, 1, 0.0},
        {'m', 1, 2, 0, 0.0},  // a zero mean shades nothing rather than dividing by it
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(SaturacionCelda(c.modo, c.valor, c.maximo, c.media), c.esperado) << c.modo << c.valor;
}

TEST_F(Ocupacion, NoPointsDrawNothing) {
    DibujarAnilloOcupacion(500, 500, 200, g, 0, {}, {}, 3, 2, 0.0, "g", 250);
    EXPECT_EQ(g.Contar("Polygon"), 0);
}

TEST_F(Ocupacion, NegativeSubHarmonicDrawsWavesInBothHues) {
    const std::vector<float> uno{0.0f};
    const std::vector<std::string> codigos{"e"};
    DibujarAnilloOcupacion(500, 500, 200, g, 1, codigos, uno, 1, -2, 0.0, "x", 250);
    int rojas = 0, azules = 0;
    for (const auto* p : g.Buscar("Polygon")) {
        double h, s, v;
        // Red is hue 0, which may come back just under 360, so both ends of the scale count as
        // red.
        ColorAHsb(p->Brush.Color, h, s, v);
        (h < 1 || h > 359 ? rojas : azules) += 1;
    }
    EXPECT_GT(rojas, 100);
    EXPECT_GT(azules, 100);
}

// 5 and 65 degrees occupy signs 0 and 2 (mark 2); the empty sign between them gets 1. The long gap
// from 3 to 11 is not filled.
TEST_F(Ocupacion, EnclosedEmptySignsOfTheHinduOption) {
    const std::vector<float> ariesGeminis{5.0f, 65.0f};
    const std::array<int, 12> s = MarcarSignosOcupados(ariesGeminis);
    EXPECT_EQ(s[0], 2);
    EXPECT_EQ(s[1], 1);
    EXPECT_EQ(s[2], 2);
    for (int k = 3; k < 12; ++k) EXPECT_EQ(s[k], 0) << k;

    AnadirLineaParametro("+", "mejhindi");
    const std::vector<std::string> codigos{"e", "l"};
    DibujarAnilloOcupacion(500, 500, 200, g, 2, codigos, ariesGeminis, 1, 0, 0.0, "g", 250);
    // Three signs of 31 radial lines each, Taurus in hue 180.
    const auto lineas = g.Buscar("LineTo");
    ASSERT_EQ(lineas.size(), 93u);
    EXPECT_EQ(Rgb(lineas[31]->Pen.Color), Rgb(ColorDeDispositivo(ColorHsb(180, 0.3333, 1))));
    EXPECT_EQ(Rgb(lineas[0]->Pen.Color), Rgb(ColorDeDispositivo(ColorHsb(210, 0.3333, 1))));
}

}  // namespace
