#include <numbers>

#include "chartdrawing/anillograduado.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "test_anillos_comun.h"

namespace {

class AnilloGraduado : public LienzoAnillos {
protected:
    void TearDown() override {
        ArmonicoActual = 1;
        LienzoAnillos::TearDown();
    }
};

TEST_F(AnilloGraduado, SmallRingsMarkOnlyEveryFiveDegrees) {
    struct Caso {
        char tipo;
        double r;
        int marcas;
    };
    const Caso casos[] = {{' ', 100, 73}, {' ', 120, 73}, {' ', 121, 361}, {'s', 100, 109}, {' ', -1, 0}};
    for (const Caso& c : casos) {
        g.Limpiar();
        DibujarAnilloMarcas(500, 500, c.tipo, g, 20, 15, 8, c.r, 0);
        EXPECT_EQ(g.Contar("LineTo"), c.marcas) << c.tipo << c.r;
    }
}

TEST_F(AnilloGraduado, MarkLengthsAndWidthsByDegree) {
    AnchosFigura = CalcularAnchosLinea(600, false, 3);  // thin 2, medium 3, heavy 8
    DibujarAnilloMarcas(500, 500, ' ', g, 20, 15, 8, 200, 0);
    const auto marcas = g.Buscar("LineTo");
    ASSERT_EQ(marcas.size(), 361u);
    const auto largo = [&](int k) {
        const auto* m = marcas[k];
        return std::hypot(m->Args[0] - m->Desde.x, m->Args[1] - m->Desde.y);
    };
    EXPECT_NEAR(largo(0), 20, 1.5);
    EXPECT_EQ(marcas[0]->Pen.Ancho, 8);   // multiple of 30
    EXPECT_NEAR(largo(10), 20, 1.5);
    EXPECT_EQ(marcas[10]->Pen.Ancho, 3);  // multiple of 10
    EXPECT_NEAR(largo(5), 15, 1.5);
    EXPECT_EQ(marcas[5]->Pen.Ancho, 3);
    EXPECT_NEAR(largo(1), 8, 1.5);
    EXPECT_EQ(marcas[1]->Pen.Ancho, 2);
    // Mark 0 stands at longitude 0: the left of the centre, from the base radius outward.
    EXPECT_EQ(marcas[0]->Desde, (TPunto{300, 500}));
    EXPECT_EQ((TPunto{marcas[0]->Args[0], marcas[0]->Args[1]}), (TPunto{280, 500}));
    // The band reserved for the point ticks: 5 inside, 1 outside.
    ASSERT_EQ(NumBandasOcupadas, 1);
    EXPECT_DOUBLE_EQ(BandasOcupadas[0].Exterior, 201);
    EXPECT_DOUBLE_EQ(BandasOcupadas[0].Interior, 195);
    // The circle at the base radius.
    EXPECT_EQ(g.Primera("Ellipse")->Args[0], 300);
}

TEST_F(AnilloGraduado, PeriodOfOneTurn) {
    struct Caso {
        char unidad;
        double P, h, dias;
    };
    const Caso casos[] = {
        {'a', 1, 4, 365.2422 / 4},  // a quarter of a year
        {'e', 2, 1, 730.4844},
        {'l', 1, 1, 27.32158213},
        {'d', 10, 2, 5},
        {'*', 99, 1, 12 * 365.2422},  // the profection cycle instead of the amount
        {'d', 10, 0, 10},             // a harmonic of 0 would make the turn endless
    };
    for (const Caso& c : casos) EXPECT_NEAR(PeriodoTablaCinco(c.unidad, c.P, c.h), c.dias, 1e-9) << c.unidad;
}

TEST_F(AnilloGraduado, TimeScaleTicksWithARedStartMarker) {
    const double dia = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
    DibujarTablaCinco("d", 500, 500, dispositivo, 0, 0, 30, 0, dia, 300, 250);
    // Thirty days: one tick a day after the start, from the 2nd to the 31st of
    // January, each labelled with its day.
    const auto lineas = g.Buscar("LineTo");
    EXPECT_EQ(lineas.size(), 30u);
    const auto marcador = g.Buscar("Polygon");
    ASSERT_EQ(marcador.size(), 1u);
    EXPECT_EQ(Rgb(marcador[0]->Brush.Color), 0x0000FFu);
    // Its tip points out along the start longitude (left of the centre).
    EXPECT_EQ(Puntos(*marcador[0])[3], (TPunto{250, 500}));
    const auto textos = Textos();
    ASSERT_EQ(textos.size(), 30u);
    EXPECT_EQ(textos[0], " 2");
    EXPECT_EQ(textos[29], "31");
    // Labels sit between the tick's end and the outer radius, in the tick's colour.
    const auto* t = g.Primera("TextOut");
    EXPECT_EQ(t->Font.Height, -20);  // the ring width / 2.5 off the screen
    EXPECT_EQ(t->Fondo, ModoFondo::Transparente);
}

TEST_F(AnilloGraduado, FivesLabelEveryFifthTickButKeepTheMarker) {
    TextoGuante = "fives";
    const double dia = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
    DibujarTablaCinco("d", 500, 500, dispositivo, 0, 0, 30, 0, dia, 300, 250);
    EXPECT_EQ(g.Contar("LineTo"), 30);
    EXPECT_EQ(g.Contar("Polygon"), 1);
    EXPECT_EQ(g.Contar("TextOut"), 6);  // ticks 0, 5, ..., 25
    // With "fives" the labels are half the ring width high.
    EXPECT_EQ(g.Primera("TextOut")->Font.Height, -25);
}

TEST_F(AnilloGraduado, EmptyPeriodsDrawNothing) {
    for (double P : {0.0, -3.0}) {
        DibujarTablaCinco("d", 500, 500, dispositivo, 0, 0, P, 0, 0, 300, 250);
        EXPECT_TRUE(g.Llamadas.empty()) << P;
    }
}

TEST_F(AnilloGraduado, HarmonicShortensTheTurn) {
    ArmonicoActual = 2;
    const double dia = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
    DibujarTablaCinco("d", 500, 500, dispositivo, 0, 0, 30, 0, dia, 300, 250);
    EXPECT_EQ(g.Contar("LineTo"), 15);
    // The second turn starts one period later.
    g.Limpiar();
    DibujarTablaCinco("d", 500, 500, dispositivo, 0, 0, 30, 1, dia, 300, 250);
    EXPECT_EQ(g.Contar("LineTo"), 15);
    EXPECT_EQ(g.Textos().front(), "17");
}

}  // namespace
