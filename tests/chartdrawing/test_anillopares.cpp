// The planet-pairs ring.
#include <gtest/gtest.h>

#include <set>

#include "chartdrawing/anillopares.h"
#include "foundations/colores.h"
#include "test_anillos_comun.h"
#include "tests/chartdrawing/figura_comun.h"

namespace {

using Pares = LienzoAnillos;

TEST_F(Pares, CloseBodiesAreSpreadInsideTheirSign) {
    struct Caso {
        double p, q, minimo, margen;
    };
    for (const Caso& c : {Caso{10, 10.5, 3, 2}, Caso{0.5, 1, 2, 2}, Caso{29, 29.8, 2, 2}, Caso{5, 20, 2, 2}}) {
        // SepararEnSigno moves its arguments in place, so it gets copies and the case keeps the
        // starting values for the comparison below.
        double p = c.p, q = c.q;
        SepararEnSigno(p, q, c.minimo, c.margen);
        EXPECT_LE(p, q);
        EXPECT_GE(p, 0);
        EXPECT_LE(q, 30);
        // Only the pair 5 and 20 passes this test: 15 degrees apart, and both at least 2 degrees
        // from the sign's ends.
        if (c.q - c.p >= c.minimo && c.p >= c.margen && c.q <= 30 - c.margen) {
            EXPECT_EQ(p, c.p);  // far enough apart: untouched
            EXPECT_EQ(q, c.q);
        }
    }
    // 10 and 10.5 move apart in 5 % steps until 3 degrees separate them.
    double p = 10, q = 10.5;
    SepararEnSigno(p, q, 3, 2);
    EXPECT_GE(q - p, 3);
    // The step that reaches 3 degrees may overshoot, so the bound leaves room up to 4.5.
    EXPECT_LT(q - p, 3 + 0.05 * 30);
}

TEST_F(Pares, MissingBodyStandsAtTheStartOfAries) {
    const auto puntos = ::Puntos({{"e", 100}, {"hv", 50}});
    EXPECT_EQ(LongitudDeLetra('e', puntos), 100);
    // The code "hv" starts with the letter asked for but does not match: the whole code counts. A
    // result of 0 can therefore mean either a missing body or one at 0 Aries.
    EXPECT_EQ(LongitudDeLetra('h', puntos), 0);
}

TEST_F(Pares, ShortAndLongLayoutsDrawEightMarksPerBody) {
    const auto puntos = ::Puntos({{"e", 100}, {"l", 40}, {"h", 250}, {"v", 300}, {"m", 10}, {"j", 15},
                                {"s", 160}, {"u", 200}, {"n", 220}, {"p", 230}});
    DibujarAnilloPares(true, 500, 500, g, 10, puntos, 0.0, 300, 200);
    const int corto = g.Contar("Ellipse");
    g.Limpiar();
    DibujarAnilloPares(false, 500, 500, g, 10, puntos, 0.0, 300, 200);
    const int largo = g.Contar("Ellipse");
    // A circle, then per body eight discs and the conjunction dot.
    EXPECT_EQ(corto, 1 + 6 * 9);
    // The short layout takes six of the ten bodies, 55 ellipses; the long one takes all ten, 91.
    EXPECT_EQ(largo, 1 + 10 * 9);
}

TEST_F(Pares, BlackAndWhiteMarksAreBlackWithARingForTheOpposition) {
    Preparar(1);
    // Only two bodies are given; the pairs' other bodies are missing but still get marks.
    const auto puntos = ::Puntos({{"e", 100}, {"h", 250}});
    DibujarAnilloPares(true, 500, 500, g, 2, puntos, 0.0, 300, 200);
    std::set<TColor> plumas;
    for (const auto* p : g.Buscar("Polyline")) plumas.insert(Rgb(p->Pen.Color));
    // Comparing with the set {0} also fails when no polyline was drawn at all.
    EXPECT_EQ(plumas, std::set<TColor>{0});
    int anillos = 0;
    for (const auto* e : g.Buscar("Ellipse")) anillos += Rgb(e->Brush.Color) == 0xFFFFFF && Rgb(e->Pen.Color) == 0;
    // This is a lower bound because the count goes by colours alone, so any other white disc with
    // a black edge is included.
    EXPECT_GE(anillos, 6);  // the opposition ring of each body of the three pairs
}

}  // namespace
