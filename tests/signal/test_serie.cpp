// Plot data and settings: hue codes, defaults, the bounds of the point array
// and the automatic axis rule.
#include <gtest/gtest.h>

#include <cmath>

#include "entorno_serie.h"

using namespace entorno_serie;

namespace {

class Serie : public EntornoSerie {};

TEST(CodigosAngulo, TruncanYVuelven) {
    struct Caso {
        double angulo;
        int codigo;
    };
    const Caso casos[] = {{359.9, 179}, {-1, 179}, {1.9, 0}, {181, 90}, {180, 90}, {0, 0}, {720.5, 0}};
    for (const Caso& c : casos) EXPECT_EQ(CodificarAngulo(c.angulo), c.codigo) << c.angulo;
    EXPECT_DOUBLE_EQ(DecodificarAngulo(179), 358.0);
}

// Both ends of the array are dirtied first, so a loop that stops one element short at -64 or 4400
// fails here. The expected code 90 is the one for 180 degrees, the middle of the hue scale.
TEST_F(Serie, LimpiarDejaPuntosVisiblesEnElCentroYOrigenesACero) {
    OrigenSerieX = 5;
    OrigenSerieY = 7;
    (*serie_)[-64].X = 3;
    (*serie_)[4400].Visible = 0;
    LimpiarSerie(*serie_);
    EXPECT_EQ(OrigenSerieX, 0.0);
    EXPECT_EQ(OrigenSerieY, 0.0);
    for (int i : {-64, -1, 0, 1, 4400}) {
        EXPECT_EQ((*serie_)[i].X, 0.0f);
        EXPECT_EQ((*serie_)[i].Visible, 1);
        EXPECT_EQ((*serie_)[i].CodigoAngulo, 90);
    }
}

// Both limits are inclusive: one step outside either end must throw instead of touching
// neighbouring memory.
TEST_F(Serie, LosIndicesFueraDeMarcasYDatosSonErrorDeRango) {
    EXPECT_NO_THROW((*serie_)[-64]);
    EXPECT_NO_THROW((*serie_)[4400]);
    EXPECT_THROW((*serie_)[-65], std::out_of_range);
    EXPECT_THROW((*serie_)[4401], std::out_of_range);
}

TEST_F(Serie, IniciarYPrepararElRegistro) {
    kern_.EjeX.Minimo = 4;
    kern_.Nombre = "algo";
    kern_.EjeY.Formato = "fecha";
    IniciarKern(kern_);
    EXPECT_TRUE(kern_.Nombre.empty());
    EXPECT_EQ(kern_.Modos, "n");
    EXPECT_TRUE(kern_.SinAjuste);
    EXPECT_EQ(kern_.ColumnasFourier, 1);
    EXPECT_EQ(kern_.EjeY.Formato, "%10.2f");
    EXPECT_EQ(kern_.EjeX.Minimo, 4.0);  // left as it was

    kern_.Descripcion = "queda";
    // CalcularEscalaEje keeps the scale of an axis already marked as computed, so PrepararKern has
    // to clear this mark or the next plot would reuse the old scale.
    kern_.EjeX.Calculado = true;
    // The flags are positional booleans, so swapping two still compiles. No record is passed: the
    // effects are read from kern_. The 90-letter title is there to be cut to 80.
    PrepararKern(false, true, false, true, true, false, false, true, 120.0, std::string(90, 'a'), "sub", "sxo");
    EXPECT_FALSE(kern_.SinAjuste);
    EXPECT_TRUE(kern_.UnirPuntos);
    EXPECT_TRUE(kern_.LineasFinas);
    EXPECT_TRUE(kern_.EjeX.Angular);
    EXPECT_TRUE(kern_.EjeY.Temporal);
    EXPECT_FALSE(kern_.EjeX.Calculado);
    EXPECT_EQ(kern_.Titulo.size(), 80u);
    EXPECT_EQ(kern_.TonoCurva, 120.0);
    EXPECT_EQ(kern_.Descripcion, "queda");
}

TEST(EscalaEje, CasosDeLaRegla) {
    struct Caso {
        double minimo, maximo;
        bool angular, temporal;
        double rango, paso;
        const char* formato;
        int cada;
    };
    // The first case has a span of 1e-9, which is widened to 1e-7 and divided into steps of 1e-9.
    // In the second, steps of 2.5 with a label every 10 ticks put labels 25 units apart.
    const Caso casos[] = {
        {5, 5 + 1e-9, false, false, 1e-7, 1e-9, "%2.9f", 10},
        {0, 100, false, false, 100, 2.5, "%3.1f", 10},
        {0, 5, false, false, 5, 0.1, "%2.1f", 10},
        {0, 500, false, true, 500, 10, "%4.0f", 10},  // numeric step kept: calendar ticks apply below 1300
        {0, 359, true, false, 359, 1.0, "%10.0f", 30},
        {100, 5100, false, true, 5000, 365.242, "fecha", 5},
        {0, 30000, false, true, 30000, 365.242, "fecha", 10},
    };
    for (const Caso& c : casos) {
        TEjeSerie e;
        e.Minimo = c.minimo;
        e.Maximo = c.maximo;
        e.Angular = c.angular;
        e.Temporal = c.temporal;
        CalcularEscalaEje(e);
        EXPECT_NEAR(e.Rango, c.rango, 1e-12) << c.maximo;
        // The tolerance is relative because steps go from 1e-9 to 365.242. For the latter it is
        // about 3.7e-7, tight enough to tell it from the 365.2422 used as the fit scale.
        EXPECT_NEAR(e.Paso, c.paso, c.paso * 1e-9) << c.maximo;
        EXPECT_EQ(e.Formato, c.formato) << c.maximo;
        EXPECT_EQ(e.CadaEtiqueta, c.cada) << c.maximo;
        EXPECT_TRUE(e.Calculado);
        EXPECT_EQ(e.Desfase % e.CadaEtiqueta, 0);
    }
}

TEST(EscalaEje, OrigenYEscalaDelAjuste) {
    TEjeSerie e;
    e.Minimo = 10;
    e.Maximo = 30;
    CalcularEscalaEje(e);
    EXPECT_EQ(e.OrigenAjuste, 10.0);
    EXPECT_EQ(e.EscalaAjuste, 20.0);
    e.Minimo = 50;  // kept once computed
    CalcularEscalaEje(e);
    EXPECT_EQ(e.OrigenAjuste, 10.0);

    // Angular and time axes take fixed fit values whatever their limits, unlike the plain axis
    // above, which uses its minimum and its span (30 - 10 = 20).
    TEjeSerie a;
    a.Angular = true;
    a.Maximo = 1;
    CalcularEscalaEje(a);
    EXPECT_EQ(a.OrigenAjuste, 180.0);
    EXPECT_EQ(a.EscalaAjuste, 360.0);
    TEjeSerie t;
    t.Temporal = true;
    t.Minimo = 40000;
    t.Maximo = 40010;
    CalcularEscalaEje(t);
    EXPECT_EQ(t.OrigenAjuste, 0.0);
    EXPECT_EQ(t.EscalaAjuste, 365.2422);
}

// The offset is a multiple of the label spacing, so it never changes which
// ticks are labelled; one that does not fit 32 bits (a narrow range far from
// zero, such as the rule's own case 5 .. 5 + 1e-9) becomes 0 instead of
// stopping the plot.
TEST(EscalaEje, DesfaseQueNoCabeEn32BitsNoDetieneElEje) {
    for (double minimo : {5.0, 1e12, -3e7}) {
        TEjeSerie e;
        e.Minimo = minimo;
        // At 1e12 and -3e7 neighbouring doubles are too far apart for an added 1e-9 to register,
        // so those cases use a width of 1.
        e.Maximo = minimo + (minimo == 5.0 ? 1e-9 : 1.0);
        ASSERT_NO_THROW(CalcularEscalaEje(e)) << minimo;
        EXPECT_EQ(e.Desfase, 0) << minimo;
    }
}

}  // namespace
