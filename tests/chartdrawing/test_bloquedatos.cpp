#include "chartdrawing/bloquedatos.h"
#include "foundations/opcionescarta.h"
#include "test_anillos_comun.h"

namespace {

class BloqueDatos : public LienzoAnillos {
protected:
    void SetUp() override {
        LienzoAnillos::SetUp();
        ComposicionRueda = "c";
        g.Font.Nombre = "Arial";
        g.Font.FijarSize(10);  // 13 pixels high at 96 dots per inch
        ListaPosiciones.Cuenta = 0;
    }
    TFiguraCarta figura;
};

TEST_F(BloqueDatos, NothingWithoutTheCompositionLetter) {
    ComposicionRueda = "hrnd";
    int y = -7;
    DibujarBloqueDatos(g, 500, 100, 1, y, 10, &figura);
    EXPECT_TRUE(g.Llamadas.empty());
    EXPECT_EQ(y, -7);
}

TEST_F(BloqueDatos, PointsVectorSumAndPatternLines) {
    PuntosDibujados = "lhvemjs";  // no "u": the domain points keep their order
    DominiosArmonicos = "elhvmjsu";
    ListaPosiciones.Cuenta = 2;
    ListaPosiciones.Longitudes[0] = 10;
    ListaPosiciones.Longitudes[1] = 10;
    ListaPosiciones.Codigos[0] = "e";
    ListaPosiciones.Codigos[1] = "l";
    int y = 0;
    DibujarBloqueDatos(g, 500, 100, 1, y, 10, &figura);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 4u);
    EXPECT_EQ(textos[0]->Texto, "elhvmjs");
    EXPECT_EQ(textos[1]->Texto, "    4.00");  // (n A)^2 with two vectors in line
    EXPECT_EQ(textos[2]->Texto, "    2.00");
    // Right-aligned at x, one line under the other.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(textos[k]->Args[0] + g.TextWidth(textos[k]->Texto), 500) << k;
        EXPECT_EQ(textos[k]->Args[1], 100 + 13 * k) << k;
    }
    EXPECT_EQ(y, 100 + 4 * 13);
}

TEST_F(BloqueDatos, HarmonicSwitchTextLeadsThePointsLine) {
    TextoGuante = "neg";
    int y = 0;
    DibujarBloqueDatos(g, 500, 100, 1, y, 10, &figura);
    EXPECT_EQ(g.Textos().front(), "neg> elhvmjs");
}

TEST_F(BloqueDatos, SpectrumLinesOfTheOItemsInDesignOrder) {
    LeerEstiloDibujo("5,3p,2z/O3,1,O5");
    ASSERT_EQ(ListaDibujoRueda[1].Letra, 'O');
    ASSERT_EQ(ListaDibujoRueda[3].Letra, 'O');
    // The painter gave the first 'O' item the stronger harmonic, 5.
    figura.NumeroO[1] = 5;
    figura.AmplitudO[1] = -0.5;
    figura.NumeroO[3] = 3;
    figura.AmplitudO[3] = 0.25;
    CuentaSuma = 4;
    int y = 0;
    DibujarBloqueDatos(g, 500, 100, 1, y, 10, &figura);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 4u);
    EXPECT_EQ(textos[1]->Texto, "       5 -2.00");
    EXPECT_EQ(textos[1]->Texto[9], '-');
    EXPECT_EQ(textos[2]->Texto, "       3  1.00");
    EXPECT_EQ(textos[1]->Font.Nombre, "Courier New");
    EXPECT_TRUE(textos[1]->Font.Negrita);
    EXPECT_EQ(textos[3]->Font.Nombre, "Arial");
    EXPECT_FALSE(g.Font.Negrita);
}

TEST_F(BloqueDatos, UpwardBlockHasThePointsLineLowest) {
    int y = 0;
    DibujarBloqueDatos(g, 500, 400, -1, y, 10, &figura);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 4u);
    EXPECT_EQ(textos[0]->Args[1], 400);
    for (std::size_t k = 1; k < textos.size(); ++k) EXPECT_LT(textos[k]->Args[1], textos[k - 1]->Args[1]);
    EXPECT_EQ(y, 400 - 4 * 13);
}

}  // namespace
