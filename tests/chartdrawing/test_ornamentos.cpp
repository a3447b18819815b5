#include <numbers>

#include "chartdrawing/ornamentos.h"
#include "foundations/colores.h"
#include "test_anillos_comun.h"

namespace {

constexpr double kPi = std::numbers::pi;

class Ornamentos : public LienzoAnillos {};

TEST_F(Ornamentos, ColourOfBackgroundStylesTakesTheLastLetterInOrder) {
    struct Caso {
        const char* estilo;
        bool debil;
        TColor esperado;
    };
    const Caso casos[] = {
        {"", false, 0xFFFFFF},
        {"n", false, 0xFFFFFF},
        {"c", false, ColorHsbSinGuardar(315, 0.6, 0.7)},
        {"cd", false, ColorHsbSinGuardar(180, 0.45, 1)},  // "d" comes after "c"
        {"dc", false, ColorHsbSinGuardar(180, 0.45, 1)},  // the order of the letters in the text does not matter
        {"xe", false, ColorHsbSinGuardar(30, 0.7, 1)},
        {"dz", false, ColorHsbSinGuardar(180, 0.2, 1)},
        {"x", true, ColorHsbSinGuardar(230, 0.275, 0.7)},
    };
    for (const Caso& c : casos) EXPECT_EQ(ColorDeEstiloFondo(c.estilo, c.debil), c.esperado) << c.estilo;
}

TEST_F(Ornamentos, HatchesAndTheirMonochromeBrush) {
    EXPECT_EQ(HatchDeEstiloFondo(""), 0);
    EXPECT_EQ(HatchDeEstiloFondo("e"), (1 << 3) | (1 << 6) | (1 << 9));
    EXPECT_EQ(HatchDeEstiloFondo("nc"), 0xFFFF);  // "n" is last in the hatch order
    EXPECT_EQ(HatchDeEstiloFondo("z"), 0);        // "z" only tints

    // "d": bits 0, 4, 8, 12 are the pixels with y mod 4 = 0, so every fourth row is black.
    const auto filas = PatronMonocromo(HatchDeEstiloFondo("d"));
    const std::array<std::uint8_t, 8> esperado{0xFF, 0, 0, 0, 0xFF, 0, 0, 0};
    EXPECT_EQ(filas, esperado);
    // Bit 1 is pixel (0, 1): the leftmost pixel of rows 1 and 5, and of x = 4.
    const auto uno = PatronMonocromo(1 << 1);
    EXPECT_EQ(uno[1], 0x88);
    EXPECT_EQ(uno[5], 0x88);
    EXPECT_EQ(uno[0], 0);
}

TEST_F(Ornamentos, BackgroundSectorInPiecesOfThreeDegrees) {
    g.Brush.Color = 0x123456;
    g.Pen.Ancho = 7;
    DibujarGraduacion("", 0, g, 500, 500, 100, 150, 0, kPi / 2);
    EXPECT_EQ(g.Contar("Polygon"), 0);

    DibujarGraduacion("cd", 0, g, 500, 500, 100, 150, 0, kPi / 2);
    const auto piezas = g.Buscar("Polygon");
    ASSERT_EQ(piezas.size(), 30u);
    EXPECT_EQ(Rgb(piezas[0]->Brush.Color), ColorHsbSinGuardar(180, 0.45, 1));
    EXPECT_EQ(piezas[0]->Brush.Estilo, EstiloBrocha::Solida);
    EXPECT_EQ(piezas[0]->Pen.Estilo, EstiloPluma::Clara);
    // The first piece starts on the +x axis, between the two radii.
    EXPECT_EQ(Puntos(*piezas[0])[0], (TPunto{600, 500}));
    EXPECT_EQ(Puntos(*piezas[0])[1], (TPunto{650, 501}));  // half a pixel before the start
    EXPECT_EQ(g.Brush.Color, 0x123456u);
    EXPECT_EQ(g.Pen.Ancho, 7);

    // "debil" in the backgrounds text halves the saturation.
    g.Limpiar();
    Fondos = "debil";
    DibujarGraduacion("d", 0, g, 500, 500, 100, 150, 0, 0.01);
    ASSERT_EQ(g.Contar("Polygon"), 1);  // at least one piece
    EXPECT_EQ(Rgb(g.Primera("Polygon")->Brush.Color), ColorHsbSinGuardar(180, 0.225, 1));
}

TEST_F(Ornamentos, BackgroundSectorIsHatchedInBlackAndWhite) {
    Preparar(1);
    DibujarGraduacion("x", 0, g, 500, 500, 100, 150, 0, kPi / 6);
    const auto* p = g.Primera("Polygon");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Brush.Estilo, EstiloBrocha::Patron);
    EXPECT_EQ(p->Brush.Color, 0u);
    EXPECT_EQ(p->Brush.Patron, PatronMonocromo(HatchDeEstiloFondo("x")));
    EXPECT_EQ(g.Brush.Estilo, EstiloBrocha::Solida);  // put back
}

TEST_F(Ornamentos, WedgeWithItsApexOnTheSegment) {
    DibujarRombo(100, 100, 200, 100, 0.5, 0.1667, g);
    ASSERT_EQ(g.Contar("Polygon"), 1);
    const std::vector<TPunto> esperado{{150, 100}, {200, 117}, {200, 100}, {200, 83}};
    EXPECT_EQ(Puntos(*g.Primera("Polygon")), esperado);
}

TEST_F(Ornamentos, DegenerateCartouchesDrawNothing) {
    DibujarCartela(500, 500, 0.5, g, 0, 1, 'r', 100);
    DibujarCartela(500, 500, 100, g, 0, 1, 'r', 100);
    EXPECT_TRUE(g.Llamadas.empty());
}

TEST_F(Ornamentos, CartoucheOfAWideShallowSectorHasHalfDepthCornersAndNoSides) {
    // 90 degrees wide and 20 pixels deep at radius 200: the depth limits.
    DibujarCartela(500, 500, 200, g, 0, kPi / 2, 'r', 220);
    EXPECT_EQ(g.Contar("LineTo"), 0);
    const auto arcos = g.Buscar("Arc");
    ASSERT_EQ(arcos.size(), 6u);  // four corners and the two borders
    for (int k = 0; k < 4; ++k) EXPECT_EQ(arcos[k]->Args[2] - arcos[k]->Args[0], 20) << k;  // radius 10
    EXPECT_EQ(arcos[4]->Args[2] - arcos[4]->Args[0], 400);
    EXPECT_EQ(arcos[5]->Args[2] - arcos[5]->Args[0], 440);
    // Swapping the radii changes nothing.
    const std::string antes = g.Volcado();
    g.Limpiar();
    DibujarCartela(500, 500, 220, g, 0, kPi / 2, 'r', 200);
    EXPECT_EQ(g.Volcado(), antes);
}

TEST_F(Ornamentos, NarrowCartouchesShowSidesAndThirdCartouchesShowAll) {
    // 3 degrees wide and 100 deep: the angle limits, only sides and corners.
    DibujarCartela(500, 500, 200, g, 0, 3 * kPi / 180, 'r', 300);
    EXPECT_EQ(g.Contar("LineTo"), 2);
    EXPECT_EQ(g.Contar("Arc"), 4);
    g.Limpiar();
    // Any other kind keeps both: sides and borders.
    DibujarCartela(500, 500, 200, g, 0, kPi / 2, 'R', 230);
    EXPECT_EQ(g.Contar("LineTo"), 2);
    EXPECT_EQ(g.Contar("Arc"), 6);
}

class TextoEnCelda : public Ornamentos {
protected:
    void SetUp() override {
        Ornamentos::SetUp();
        g.Font.Height = -40;
        g.Font.Color = 0x0000AA;
    }
};

TEST_F(TextoEnCelda, OneShortWordTakesTheLargestHeightThatFits) {
    // A cell 100 pixels deep and about 157 long: "AB" at height 40 is 48 x 40,
    // diagonal 62.5, which fits at once.
    DibujarOrnamentoAnillo(500, 500, 40, g, "", "AB", 1, kPi / 2, 0, 50, 150);
    ASSERT_EQ(g.Contar("TextOut"), 1);
    const auto* t = g.Primera("TextOut");
    EXPECT_EQ(t->Font.Height, -40);
    EXPECT_TRUE(t->Font.Negrita);
    // Centred at the cell's middle: radius 100 on the +x axis.
    EXPECT_EQ(t->Args[0], 600 - 24);
    EXPECT_EQ(t->Args[1], 500 - 20);
    // Height, colour and style are put back; the style ends regular.
    EXPECT_EQ(g.Font.Height, -40);
    EXPECT_EQ(g.Font.Color, 0x0000AAu);
    EXPECT_FALSE(g.Font.Negrita);
}

TEST_F(TextoEnCelda, ManyWordsTakeTheRowCountThatGivesTheLargestHeight) {
    // Twelve words in a cell 60 deep and 50 long at its middle: one row of
    // twelve gives cells 4 long, twelve rows 5 deep; four rows of three make
    // cells of about 16.7 by 15, the best.
    const std::string texto = "AA BB CC DD EE FF GG HH II JJ KK LL";
    DibujarOrnamentoAnillo(500, 500, 40, g, "", texto, 1, 50.0 / 100, 0, 70, 130);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 12u);
    // Height h fits when sqrt((1.2 h)^2 + h^2) <= 15: h = 9.
    for (const auto* t : textos) EXPECT_EQ(t->Font.Height, -9);
    // Row 1 is the innermost; its first word is the most clockwise.
    const double r1 = 100 + 0.95 * 60 * (0.5 / 4 - 0.5);
    const double a1 = 0.95 * 0.5 * (0.5 / 3 - 0.5);
    EXPECT_EQ(textos[0]->Texto, "AA");
    EXPECT_NEAR(textos[0]->Args[0] + 0.6 * 9, 500 + r1 * std::cos(a1), 1.5);
    EXPECT_NEAR(textos[0]->Args[1] + 4.5, 500 - r1 * std::sin(a1), 1.5);
}

TEST_F(TextoEnCelda, IrisColoursTheWordsFoundInTheSearchText) {
    AnadirLineaParametro("1", "iris");
    // Search text of 10 characters: "ANA" at position 1, "LUZ" at position 6.
    DibujarOrnamentoAnillo(500, 500, 40, g, "ana  luz..", "Ana Luz Sol", 1, kPi / 2, 0, 50, 150);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 3u);
    EXPECT_EQ(Rgb(textos[0]->Font.Color), ColorHsbSinGuardar(336, 1, 1));
    EXPECT_EQ(Rgb(textos[1]->Font.Color), ColorHsbSinGuardar(216, 1, 1));
    EXPECT_EQ(Rgb(textos[2]->Font.Color), ColorHsbSinGuardar(50, 1, 1));
}

TEST_F(TextoEnCelda, ConverseDrawsFoundWordsWhiteOnTheirColour) {
    AnadirLineaParametro("1", "iris converse");
    DibujarOrnamentoAnillo(500, 500, 40, g, "LUZ", "Luz Sol", 1, kPi / 2, 0, 50, 150);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_EQ(textos[0]->Texto, " Luz ");
    EXPECT_EQ(Rgb(textos[0]->Font.Color), 0xFFFFFFu);
    EXPECT_EQ(textos[0]->Fondo, ModoFondo::Opaco);
    EXPECT_EQ(Rgb(textos[0]->Brush.Color), ColorHsbSinGuardar(280, 1, 1));  // position 1 of 3
    EXPECT_EQ(Rgb(textos[1]->Font.Color), ColorHsbSinGuardar(40, 1, 1));
}

TEST_F(TextoEnCelda, BaroqueStampsTheSignInTheFirstCell) {
    AnadirLineaParametro("1", "baroque");
    DibujarOrnamentoAnillo(500, 500, 40, g, "", "Leo", 5, kPi / 2, 0, 50, 150);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_EQ(textos[0]->Texto, "b");  // Leo in the Wingdings zodiac
    EXPECT_EQ(textos[0]->Font.Nombre, "Wingdings");
    EXPECT_EQ(Rgb(textos[0]->Font.Color), ColorHsbSinGuardar(180, 1, 1));
    EXPECT_EQ(textos[1]->Texto, "Leo");
    EXPECT_EQ(g.Font.Height, -40);
}

}  // namespace
