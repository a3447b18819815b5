#include <algorithm>
#include <cmath>
#include <numbers>

#include "chartdrawing/anillodivisiones.h"
#include "chartdrawing/etiquetasdivision.h"
#include "chartdrawing/ornamentos.h"
#include "foundations/colores.h"
#include "test_anillos_comun.h"

namespace {

class AnilloDivisiones : public LienzoAnillos {
protected:
    void Dibujar(int numero, int a = 200, int b = 300, double rho = 0) {
        DibujarAnilloGlifos(500, 500, a, dispositivo, g, numero, numero, rho, b);
    }
    // Lines drawn with LineTo (every boundary line is one).
    int Lineas() const { return g.Contar("LineTo"); }
};

TEST_F(AnilloDivisiones, DefaultRingOfTwelveSigns) {
    Dibujar(1);
    // Twelve boundary lines, the first drawn again to close the ring.
    EXPECT_EQ(Lineas(), 13);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 12u);
    for (int j = 0; j < 12; ++j) EXPECT_EQ(textos[j]->Texto, std::string(1, SignosWingdings[j])) << j;
    // Each sign in its own hue: Aries 315, Taurus 345, Gemini 15, ...
    EXPECT_EQ(Rgb(textos[0]->Font.Color), ColorHsbSinGuardar(315, 1, 1));
    EXPECT_EQ(Rgb(textos[1]->Font.Color), ColorHsbSinGuardar(345, 1, 1));
    EXPECT_EQ(Rgb(textos[2]->Font.Color), ColorHsbSinGuardar(15, 1, 1));
    EXPECT_EQ(textos[0]->Font.Nombre, "Wingdings");
    EXPECT_EQ(textos[0]->Fondo, ModoFondo::Transparente);
    // Aries is centred at mid radius 250, 15 degrees below the left of the centre
    // (longitude 0 at the left, longitudes counter-clockwise).
    const int h = -textos[0]->Font.Height;
    const int w = (6 * h + 5) / 10;
    const double a = std::numbers::pi * (1 + 1.0 / 12);
    EXPECT_NEAR(textos[0]->Args[0] + w / 2.0, 500 + 250 * std::cos(a), 1.5);
    EXPECT_NEAR(textos[0]->Args[1] + h / 2.0, 500 - 250 * std::sin(a), 1.5);
    // The labels are as large as the ring allows: where each stands, its
    // box spans no more than the ring's thickness (100) along the radius,
    // and the widest-spanning one nearly all of it.
    double mayor = 0;
    for (int j = 0; j < 12; ++j) {
        const double theta = std::numbers::pi * (1 + (2 * j + 1) / 12.0);
        const int hj = -textos[j]->Font.Height, wj = (6 * hj + 5) / 10;
        const double radial = wj * std::fabs(std::cos(theta)) + hj * std::fabs(std::sin(theta));
        EXPECT_LE(radial, 100.5) << j;
        mayor = std::max(mayor, radial);
    }
    EXPECT_GT(mayor, 90);
    // The first boundary is the left of the centre, from the inner to the outer radius.
    const auto* primera = g.Primera("LineTo");
    EXPECT_EQ(primera->Desde, (TPunto{300, 500}));
    EXPECT_EQ((TPunto{primera->Args[0], primera->Args[1]}), (TPunto{200, 500}));
    EXPECT_EQ(primera->Pen.Ancho, AnchosFigura.Grueso);
    // Item letter 'o': the closing circle at the outer radius.
    ASSERT_EQ(g.Contar("Ellipse"), 1);
    EXPECT_EQ(g.Primera("Ellipse")->Args[0], 200);
    EXPECT_TRUE(CierreBandas);
    // Band bounds and the reserved band around the outer radius.
    EXPECT_EQ(InicioBandas, 200);
    EXPECT_EQ(FinBandas, 300);
    ASSERT_EQ(NumBandasOcupadas, 1);
    EXPECT_DOUBLE_EQ(BandasOcupadas[0].Exterior, 305);
    EXPECT_DOUBLE_EQ(BandasOcupadas[0].Interior, 297);
}

TEST_F(AnilloDivisiones, RingNumbersMultiplyTheBase) {
    struct Caso {
        int numero;
        bool numerar;
        int divisiones;
    };
    const Caso casos[] = {{3, false, 36}, {-12, true, 144}, {2, false, 24}};
    for (const Caso& c : casos) {
        g.Limpiar();
        NumerarDivisiones = c.numerar;
        Dibujar(c.numero);
        const auto textos = g.Buscar("TextOut");
        ASSERT_EQ(int(textos.size()), c.divisiones) << c.numero;
        for (int j = 0; j < c.divisiones; ++j) {
            // Numbered rings start each twelfth of a sign from that sign.
            const int x = c.numerar ? (j / 12 + j) % 12 + 1 : j % 12 + 1;
            EXPECT_EQ(textos[j]->Texto, std::string(1, SignosWingdings[x - 1])) << c.numero << " j=" << j;
        }
        EXPECT_EQ(Lineas(), c.divisiones + 1);
    }
}

TEST_F(AnilloDivisiones, RulerScalesReplaceBoundaryLines) {
    AlternarLetraItem('r');
    Dibujar(1);
    EXPECT_EQ(Lineas(), 0);
    EXPECT_EQ(g.Contar("Arc"), 12 * 4 + 12 * 2);  // corners and borders of every cartouche
}

TEST_F(AnilloDivisiones, LettersDecideBoundaryLines) {
    // Without 'd', 'D' draws the lines of ring 1 only where the label index is 1.
    AlternarLetraItem('d');
    Dibujar(1);
    EXPECT_EQ(Lineas(), 13);
    g.Limpiar();
    Dibujar(3);
    EXPECT_EQ(Lineas(), 3 + 1);  // divisions 0, 12 and 24
    g.Limpiar();
    AlternarLetraItem('D');
    Dibujar(1);
    EXPECT_EQ(Lineas(), 0);
    // Without 'g' nothing is labelled, but the band is still reserved.
    g.Limpiar();
    VaciarCajas();
    AlternarLetraItem('g');
    Dibujar(1);
    EXPECT_EQ(g.Contar("TextOut"), 0);
    EXPECT_EQ(NumBandasOcupadas, 1);
}

TEST_F(AnilloDivisiones, DiamondsAtEveryBaseBoundary) {
    ComposicionRueda = "0";
    Dibujar(3);
    const auto poligonos = g.Buscar("Polygon");
    ASSERT_EQ(poligonos.size(), 6u);  // boundaries 0, 12 and 24, two wedges each
    for (const auto* p : poligonos) EXPECT_EQ(Rgb(p->Brush.Color), 0x0000FFu);
    // The first pair meets at the outer end of the boundary at the left.
    EXPECT_EQ(Puntos(*poligonos[0])[2], (TPunto{200, 500}));
    EXPECT_EQ(Puntos(*poligonos[0])[0], (TPunto{150, 500}));
    EXPECT_EQ(Puntos(*poligonos[1])[0], (TPunto{250, 500}));
}

TEST_F(AnilloDivisiones, ColourBarsRunTheHueAcrossEachDivision) {
    AlternarLetraItem('b');
    Dibujar(1);
    const auto barras = g.Buscar("Polygon");
    ASSERT_EQ(barras.size(), 36u);
    // Aries: hues -60 + 5, 15, 25, lightened by 64 for "medio".
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Rgb(barras[k]->Brush.Color), AclararColor(ColorHsbSinGuardar(305 + 10 * k, 1, 1), 64)) << k;
    // Six bars with "X" in the backgrounds text; "debil" lightens by 128 as well.
    g.Limpiar();
    Fondos = "X debil";
    Dibujar(1);
    ASSERT_EQ(g.Contar("Polygon"), 72);
    EXPECT_EQ(Rgb(g.Primera("Polygon")->Brush.Color), AclararColor(ColorHsbSinGuardar(302.5, 1, 1), 128));
    // White bars with '0' instead of 'b'.
    g.Limpiar();
    AlternarLetraItem('b');
    AlternarLetraItem('0');
    Dibujar(1);
    ASSERT_EQ(g.Contar("Polygon"), 72);
    EXPECT_EQ(Rgb(g.Primera("Polygon")->Brush.Color), 0xFFFFFFu);
}

TEST_F(AnilloDivisiones, DignityMarksTintTheDivisions) {
    PosicionesArmonicas[1] = 10;   // Sun in Aries: exaltation
    PosicionesArmonicas[6] = 15;   // Saturn in Aries: fall
    PosicionesArmonicas[0] = 40;   // Moon in Taurus: exaltation
    const int divisiones[] = {0, 1, 2};
    EXPECT_EQ(TextoRegentesDivisiones(divisiones, 12, 1), "ece");
    // At harmonic 2 the Sun goes to 20 (Aries), Saturn to 30 (Taurus: nothing), the Moon to 80 (Gemini).
    EXPECT_EQ(TextoRegentesDivisiones(divisiones, 12, 2), "e");

    ComposicionRueda = "g";
    Dibujar(1);
    // Aries ("ec" without the fall) and Taurus get the exaltation tint, ten pieces each.
    auto poligonos = g.Buscar("Polygon");
    ASSERT_EQ(poligonos.size(), 20u);
    for (const auto* p : poligonos) EXPECT_EQ(Rgb(p->Brush.Color), ColorHsbSinGuardar(30, 0.7, 1));

    // Saturn alone in Aries: its fall shows only with "G".
    PosicionesArmonicas[1] = -1;
    PosicionesArmonicas[0] = -1;
    g.Limpiar();
    Dibujar(1);
    EXPECT_EQ(g.Contar("Polygon"), 0);
    ComposicionRueda = "G";
    Dibujar(1);
    poligonos = g.Buscar("Polygon");
    ASSERT_EQ(poligonos.size(), 10u);
    EXPECT_EQ(Rgb(poligonos.front()->Brush.Color), ColorHsbSinGuardar(315, 0.6, 0.7));
}

TEST_F(AnilloDivisiones, SignsARulerRules) {
    EXPECT_EQ(PosicionesRegentes('m'), (std::vector<int>{0, 7}));
    EXPECT_EQ(PosicionesRegentes('e'), (std::vector<int>{4, -1}));
    EXPECT_EQ(PosicionesRegentes('j'), (std::vector<int>{8, 11}));
    EXPECT_EQ(PosicionesRegentes('x'), (std::vector<int>{-1, -1}));
}

TEST_F(AnilloDivisiones, RotatedLabelsTurnWithTheirDivision) {
    EtiquetasGiradas = true;
    Dibujar(1, 200, 300, 30);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 12u);
    EXPECT_EQ(textos[0]->Font.Escapamiento, 3450);  // 0 - 30 + 15 reduced
    EXPECT_EQ(textos[1]->Font.Escapamiento, 150);
    EXPECT_EQ(g.Font.Escapamiento, 0);
}

TEST_F(AnilloDivisiones, BlackAndWhiteLabelsAreBlack) {
    Preparar(1);
    Dibujar(1);
    for (const auto* t : g.Buscar("TextOut")) EXPECT_EQ(t->Font.Color, 0u);
    EXPECT_FALSE(g.Primera("TextOut")->Font.Negrita);  // bold only in colour
}

TEST_F(AnilloDivisiones, RingsWithoutDivisionsDrawNoLines) {
    BaseRecordada = 0;
    Dibujar(1);
    EXPECT_EQ(Lineas(), 0);
    EXPECT_EQ(g.Contar("TextOut"), 0);
    g.Limpiar();
    BaseRecordada = 12;
    Dibujar(0);
    EXPECT_EQ(g.Contar("TextOut"), 0);
    // A design such as "250:1000000" asks for 250 million divisions: refused.
    g.Limpiar();
    BaseRecordada = 1000000;
    Dibujar(250);
    EXPECT_EQ(Lineas(), 0);
    EXPECT_EQ(g.Contar("TextOut"), 0);
}

TEST_F(AnilloDivisiones, OrnamentLabelsFillTheCells) {
    EtiquetasOrnamento = true;
    ClaseEtiquetas = 'A';
    Dibujar(1);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 12u);
    EXPECT_EQ(textos[0]->Texto, "1");
    EXPECT_TRUE(textos[0]->Font.Negrita);
}

TEST_F(AnilloDivisiones, NearbyPointsAfterMultiplying) {
    std::vector<TPuntoFigura> p(4);
    p[0].Longitud = 10;
    p[1].Longitud = 12;
    p[2].Longitud = 100;
    p[3].Longitud = 191;  // 382 at harmonic 2: near 20 and 24
    EXPECT_EQ(ContarCercanos(p, 0, 5, 1), 0);
    EXPECT_EQ(ContarCercanos(p, 1, 5, 1), 1);
    EXPECT_EQ(ContarCercanos(p, 3, 5, 1), 0);
    EXPECT_EQ(ContarCercanos(p, 3, 5, 2), 2);
    EXPECT_EQ(ContarCercanos(p, 9, 5, 2), 0);
}

}  // namespace
