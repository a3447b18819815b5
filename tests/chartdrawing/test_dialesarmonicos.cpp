// Harmonic dials and domain rings.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "chartdrawing/dialesarmonicos.h"
#include "chartdrawing/disenorueda.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "test_anillos_comun.h"
#include "tests/chartdrawing/figura_comun.h"

namespace {

using Diales = LienzoAnillos;

TEST_F(Diales, TwoRingsOfTwelveNumberTwentyFourMedallions) {
    double final = 0;
    const auto m = DisponerMedallones(500, 500, 300, 12, 2, 0.0, 1, "inx", final);
    ASSERT_EQ(m.size(), 24u);
    const double s = std::sin(std::numbers::pi / 12), b = s / (s + 1) * 300;
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(m[k].Numero, k + 1);
        const double u = std::hypot(m[k].X - 500, m[k].Y - 500);
        EXPECT_NEAR(u, k < 12 ? 300 - b : 300 - 2 * b - m[k].Radio, 1e-9) << k;
        EXPECT_DOUBLE_EQ(m[k].ArmonicoSuma, k + 1);
    }
    // Medallion 1 sits half a division past the rotation reference (left of
    // the centre, counter-clockwise: below the horizontal on the screen).
    const double angulo = std::atan2(-(m[0].Y - 500), m[0].X - 500) * 180 / std::numbers::pi;
    EXPECT_NEAR(angulo, -165.0, 1e-9);
    // Neighbours touch: the distance between centres is 2b.
    EXPECT_NEAR(std::hypot(m[1].X - m[0].X, m[1].Y - m[0].Y), 2 * b, 1e-9);
    EXPECT_NEAR(final, 300 - 2 * b - 2 * m[12].Radio, 1e-9);
}

// Rings that would run past the band's inner edge (two rings of twelve end
// at 0.35 of the outer radius) shrink to end on it, also as a spiral; rings
// that fit are left as they are.
TEST_F(Diales, RingsEndOnTheBandsInnerEdge) {
    struct Caso {
        int interior, anillos;
        const char* etiqueta;
        bool encoge;
    };
    for (const Caso& c : {Caso{180, 2, "inx", true}, Caso{180, 3, "iyx", true}, Caso{100, 2, "inx", false},
                          Caso{0, 2, "inx", false}}) {
        SCOPED_TRACE(std::to_string(c.interior) + " " + c.etiqueta);
        double libre = 0, ajustado = 0;
        const auto antes = DisponerMedallones(500, 500, 300, 12, c.anillos, 0.0, 1, c.etiqueta, libre);
        const auto m = DisponerMedallones(500, 500, 300, 12, c.anillos, 0.0, 1, c.etiqueta, ajustado, c.interior);
        ASSERT_EQ(m.size(), 12u * c.anillos);
        double dentro = 1e9;
        for (const TMedallon& md : m) dentro = std::min(dentro, std::hypot(md.X - 500, md.Y - 500) - md.Radio);
        if (c.encoge) {
            EXPECT_LT(libre, c.interior);
            EXPECT_GE(dentro, c.interior - 1e-9);
            EXPECT_NEAR(dentro, c.interior, 0.01);
            EXPECT_LT(m[0].Radio, antes[0].Radio);
        } else {
            EXPECT_DOUBLE_EQ(ajustado, libre);
            EXPECT_DOUBLE_EQ(m.back().Radio, antes.back().Radio);
        }
    }
}

TEST_F(Diales, MultiplesModeAndSpiral) {
    double final = 0;
    const auto m = DisponerMedallones(500, 500, 300, 12, 1, 0.0, 3, "ixo", final);
    for (const TMedallon& md : m) {
        if (md.Numero % 3 == 0) {
            EXPECT_EQ(md.ArmonicoFigura, 1);
            EXPECT_EQ(md.ArmonicoSuma, md.Numero);
        } else {
            EXPECT_EQ(md.ArmonicoFigura, 0) << md.Numero;
        }
    }
    const auto e = DisponerMedallones(500, 500, 300, 12, 1, 0.0, 1, "iyx", final);
    for (int j = 1; j < 12; ++j) EXPECT_LT(e[j].Radio, e[j - 1].Radio);
    // Normal mode multiplies: harmonic m n.
    const auto n = DisponerMedallones(500, 500, 300, 12, 1, 0.0, 2, "inx", final);
    EXPECT_EQ(n[4].ArmonicoSuma, 10);
    EXPECT_EQ(n[4].ArmonicoFigura, 2);
}

TEST_F(Diales, DialDrawsMedallionsNumbersAndFigures) {
    const auto puntos = ::Puntos({{"e", 10}, {"l", 100}, {"h", 200}, {"v", 300}});
    DivisionesCirculo = 12;
    DibujarDialArmonicos(500, 500, 100, g, 4, puntos, 0.0, 1, "inx", 2, 300);
    std::vector<std::string> numeros;
    for (const std::string& t : Textos()) numeros.push_back(t);
    ASSERT_EQ(numeros.size(), 24u);
    EXPECT_EQ(numeros.front(), "1");
    EXPECT_EQ(numeros.back(), "24");
    EXPECT_GE(g.Contar("Ellipse"), 24);
    EXPECT_GT(g.Contar("Polyline") + g.Contar("Polygon"), 24);  // the rose lines
    EXPECT_EQ(NumBandasOcupadas, 1);
}

TEST_F(Diales, DomainRingsOnePerPointOfTheSumSet) {
    DominiosArmonicos = "elhvmjs";
    Subarmonico = 3;
    const auto sin = ::Puntos({{"u", 10}, {"n", 40}});
    DibujarAnillosDominio(500, 500, 200, g, 2, sin, 0.0, 300);
    EXPECT_EQ(g.Contar("Ellipse"), 2);  // only the circle, twice
    EXPECT_EQ(g.Contar("Polygon"), 0);
    g.Limpiar();
    const auto con = ::Puntos({{"e", 10}, {"u", 20}, {"l", 40}});
    DibujarAnillosDominio(500, 500, 200, g, 3, con, 0.0, 300);
    EXPECT_GE(g.Contar("Polygon"), 6);  // three sectors in each of two rings
    Subarmonico = 1;
}

}  // namespace
