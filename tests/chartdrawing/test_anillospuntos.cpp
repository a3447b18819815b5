#include <filesystem>
#include <fstream>
#include <type_traits>

#include "chartdrawing/anillospuntos.h"
#include "chartdrawing/etiquetasdivision.h"
#include "chartdrawing/ornamentos.h"
#include "foundations/colores.h"
#include "test_anillos_comun.h"

namespace {

namespace fs = std::filesystem;

class AnillosPuntos : public LienzoAnillos {
protected:
    void TearDown() override {
        for (const fs::path& p : escritos) fs::remove(p);
        FuentePuntosHarmonic = nullptr;
        // The mansion catalogue a test replaced, put back even when it stopped early.
        NumMansionesLongitud = cuentaMansiones;
        AyanamsaMansiones = ayanamsaMansiones;
        MansionesPorLongitud = mansiones;
        NumerosMansionesOmitidos = -1;
        LienzoAnillos::TearDown();
    }
    // A point-set file of the working folder, removed after the test.
    void Archivo(const std::string& nombre, const std::string& contenido) {
        const fs::path p = CarpetaTrabajo() / nombre;
        std::ofstream(p, std::ios::binary) << contenido;
        escritos.push_back(p);
    }
    std::vector<fs::path> escritos;
    TBuferConjunto bufer;
    const int cuentaMansiones = NumMansionesLongitud;
    const double ayanamsaMansiones = AyanamsaMansiones;
    const std::remove_cv_t<decltype(MansionesPorLongitud)> mansiones = MansionesPorLongitud;
};

TEST_F(AnillosPuntos, GreekSetOfTwentySevenEqualSectors) {
    GenerarPuntosGenericos(bufer, 'G', 0);
    ASSERT_EQ(bufer.Cuenta, 27);
    EXPECT_NEAR(bufer.Puntos[0].Longitud, 39.121026641, 1e-9);
    EXPECT_NEAR(bufer.HuecoMinimo, 360.0 / 27, 1e-9);
    EXPECT_NEAR(bufer.HuecoMedio, 360.0 / 27, 1e-12);
    EXPECT_EQ(bufer.Puntos[0].Etiqueta, "Aa");
    EXPECT_EQ(bufer.Puntos[5].Etiqueta, "dig");
    EXPECT_EQ(bufer.Puntos[0].Clase, 'G');
    EXPECT_FLOAT_EQ(bufer.Puntos[0].Tamano, 0.9f);
    // The record after the last closes the circle.
    EXPECT_EQ(bufer.Puntos[27].Longitud, bufer.Puntos[0].Longitud);
    // The offset turns the set; 'g' has the same longitudes with Latin labels.
    GenerarPuntosGenericos(bufer, 'g', 100);
    EXPECT_NEAR(bufer.Puntos[0].Longitud, 139.121026641, 1e-9);
    EXPECT_EQ(bufer.Puntos[26].Etiqueta, "LL");
    EXPECT_EQ(bufer.Puntos[0].Clase, 'S');
}

TEST_F(AnillosPuntos, SignsWithTheirTriplicityRulersIgnoreTheOffset) {
    GenerarPuntosGenericos(bufer, 't', 17);
    ASSERT_EQ(bufer.Cuenta, 12);
    for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(bufer.Puntos[i].Longitud, 30.0 * i);
    const std::string fuego = TextoDeClase('P', "s  je");
    EXPECT_EQ(bufer.Puntos[0].Etiqueta, fuego);
    EXPECT_EQ(bufer.Puntos[4].Etiqueta, fuego);
    EXPECT_EQ(bufer.Puntos[8].Etiqueta, fuego);
    EXPECT_EQ(bufer.Puntos[1].Etiqueta, TextoDeClase('P', "m  lv"));
    EXPECT_EQ(bufer.Puntos[0].Caracter, 's');
}

TEST_F(AnillosPuntos, MansionsOfThePrincipalCatalogue) {
    NumMansionesLongitud = 2;
    AyanamsaMansiones = 20;
    MansionesPorLongitud[0] = {30, " ALSHARATAIN;BETA ARI "};
    MansionesPorLongitud[1] = {45, " ALBUTAIN "};
    GenerarPuntosGenericos(bufer, 'b', 5);
    ASSERT_EQ(bufer.Cuenta, 2);
    EXPECT_DOUBLE_EQ(bufer.Puntos[0].Longitud, 15);
    EXPECT_DOUBLE_EQ(bufer.Puntos[1].Longitud, 30);
    EXPECT_EQ(bufer.Puntos[0].Etiqueta, "1");
    EXPECT_EQ(bufer.Puntos[1].Etiqueta, "2");
    EXPECT_EQ(bufer.Puntos[0].Nombre, "ALSHARATAIN");
    EXPECT_EQ(bufer.Puntos[0].Clase, 'A');
    EXPECT_DOUBLE_EQ(bufer.HuecoMinimo, 15);
    // An empty catalogue gives an empty ring: only its two circles.
    NumMansionesLongitud = 0;
    DibujarAnilloConjunto('b', 500, 500, g, bufer, true, 0, 0, 1, 300, 250);
    EXPECT_EQ(bufer.Cuenta, 0);
    EXPECT_EQ(g.Contar("Ellipse"), 2);
    EXPECT_EQ(g.Contar("LineTo"), 0);
}

// The mansions' numbers stand at least at the wheel's floor: a ring whose own
// scale gives less is raised to it, and one whose band or narrowest mansion
// cannot hold "28" at that height leaves every number out and says so (the
// figure's key reads it). Without a floor the ring keeps its own scale.
TEST_F(AnillosPuntos, MansionNumbersReadAtTheirFloorOrAreLeftOut) {
    NumMansionesLongitud = 28;
    AyanamsaMansiones = 0;
    for (int k = 0; k < 28; ++k) MansionesPorLongitud[k] = {k * 360.0 / 28, " MANSION "};
    struct Caso {
        int e, s;
        double suelo;  // the floor, pixels (0 none)
        int alturaMinima;  // the numbers' least height, 0 when left out
    };
    const Caso casos[] = {
        {300, 250, 9, 38},  // a wide ring keeps its own, larger scale
        {112, 101, 9, 9},   // its scale (8 pixels) raised to the floor
        {108, 100, 9, 0},   // a band of 8 pixels cannot hold 9
        {45, 34, 9, 0},     // nor a mansion 9 pixels wide "28"
        {108, 100, 0, 6},   // no floor: the ring's scale
        {108, 100, 10.8, 0},  // the floor of a page of 1200 pixels
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.e) + "-" + std::to_string(c.s) + " floor " + std::to_string(c.suelo));
        g.Limpiar();
        NumerosMansionesOmitidos = -2;
        DibujarAnilloConjunto('b', 500, 500, g, bufer, true, 0, 0, 1, c.e, c.s, 0, c.suelo);
        int numeros = 0, minima = 1000;
        for (const LlamadaLienzo* t : g.Buscar("TextOut")) {
            ++numeros;
            minima = std::min(minima, g.AlturaFuente(t->Font));
        }
        EXPECT_EQ(NumerosMansionesOmitidos, c.alturaMinima == 0 ? 1 : 0);
        EXPECT_EQ(numeros, c.alturaMinima == 0 ? 0 : 28);
        if (c.alturaMinima > 0) EXPECT_EQ(minima, c.alturaMinima);
        EXPECT_EQ(g.Contar("LineTo"), 29);  // the mansions' bounds (the first twice) are drawn either way
    }
}

TEST_F(AnillosPuntos, HarmonicPointsComeFromTheMainWindowsTable) {
    GenerarPuntosGenericos(bufer, 'h', 10);
    EXPECT_EQ(bufer.Cuenta, 0);
    FuentePuntosHarmonic = [](double* l, int* e, int capacidad) {
        EXPECT_EQ(capacidad, 46);
        l[0] = 15.5;
        e[0] = 7;
        l[1] = 200;
        e[1] = 3;
        return 2;
    };
    GenerarPuntosGenericos(bufer, 'h', 10);
    ASSERT_EQ(bufer.Cuenta, 2);
    EXPECT_DOUBLE_EQ(bufer.Puntos[0].Longitud, 25.5);
    EXPECT_EQ(bufer.Puntos[0].Etiqueta, "7");
    EXPECT_EQ(bufer.Puntos[0].Clase, 'K');
    EXPECT_FLOAT_EQ(bufer.Puntos[0].Tamano, 1.75f);
}

TEST_F(AnillosPuntos, PointSetFileWithRelativeLongitudesAndClasses) {
    Archivo("genericq.man", "3 1.2\r\n0 A one\r\n-30 A\r\n90 W 2 1.5\r\n");
    GenerarPuntosGenericos(bufer, 'q', 0);
    ASSERT_EQ(bufer.Cuenta, 3);
    EXPECT_DOUBLE_EQ(bufer.Puntos[0].Longitud, 0);
    EXPECT_DOUBLE_EQ(bufer.Puntos[1].Longitud, 30);
    EXPECT_DOUBLE_EQ(bufer.Puntos[2].Longitud, 90);
    EXPECT_EQ(bufer.Puntos[0].Etiqueta, "one");
    EXPECT_EQ(bufer.Puntos[1].Etiqueta, "2");
    EXPECT_EQ(bufer.Puntos[2].Etiqueta, "_");  // the sign glyph of sign 2
    EXPECT_FLOAT_EQ(bufer.Puntos[0].Tamano, 1.2f);
    EXPECT_FLOAT_EQ(bufer.Puntos[1].Tamano, 1.2f);
    EXPECT_FLOAT_EQ(bufer.Puntos[2].Tamano, 1.8f);
    EXPECT_EQ(bufer.Puntos[0].Bandera, 1);
    EXPECT_EQ(bufer.Puntos[2].Caracter, '2');
    EXPECT_EQ(bufer.Puntos[0].Color, 0xFFFFFF);
    EXPECT_DOUBLE_EQ(bufer.HuecoMinimo, 30);
}

TEST_F(AnillosPuntos, PointSetFileColoursAndDefaults) {
    Archivo("genericc2.man", "2 1 255 65280\n10 A x 1 rojo\n\n50 A y 1 (0,0,255) (255,0,0)\n");
    int cuenta = -1;
    ASSERT_TRUE(LeerConjuntoPuntos("genericc2.man", bufer, cuenta));
    // The empty line makes no point but counts as one of the announced lines.
    ASSERT_EQ(cuenta, 1);
    EXPECT_EQ(TColor(bufer.Puntos[0].ColorSecundario), LeerColor("rojo", 0));
    EXPECT_EQ(TColor(bufer.Puntos[0].Color), 65280u);  // the first line's default fill
}

TEST_F(AnillosPuntos, PointSetFilesAreCutToTheBuffer) {
    // A file that announces and holds more points than the buffer's 60.
    std::string texto = "100\n";
    for (int k = 0; k < 100; ++k) texto += std::to_string(k * 3) + " A\n";
    Archivo("genericn.man", texto);
    GenerarPuntosGenericos(bufer, 'n', 0);
    EXPECT_EQ(bufer.Cuenta, MaxPuntosConjunto);
    EXPECT_DOUBLE_EQ(bufer.Puntos[59].Longitud, 177);
    EXPECT_DOUBLE_EQ(bufer.Puntos[60].Longitud, 0);  // the closing copy stays inside the buffer
    // A negative count reads nothing; a missing file gives an empty set.
    Archivo("genericm.man", "-5\n10 A\n");
    GenerarPuntosGenericos(bufer, 'm', 0);
    EXPECT_EQ(bufer.Cuenta, 0);
    int cuenta = 7;
    EXPECT_FALSE(LeerConjuntoPuntos("noexiste.man", bufer, cuenta));
    EXPECT_EQ(cuenta, 0);
    // A kind that would name a folder reads a bare file name.
    EXPECT_EQ(ArchivoDeConjunto('/'), ".man");
}

TEST_F(AnillosPuntos, RingOfTheGreekSet) {
    DibujarAnilloConjunto('G', 500, 500, g, bufer, true, 0, 0, 1, 300, 200);
    // 27 boundary lines and the closing one; nothing filled (the fills are white).
    EXPECT_EQ(g.Contar("LineTo"), 28);
    EXPECT_EQ(g.Contar("Polygon"), 0);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 27u);
    EXPECT_EQ(textos[0]->Texto, "Aa");
    EXPECT_EQ(textos[0]->Font.Nombre, "Symbol");
    // Turned to 90 + the mid longitude of the sector.
    EXPECT_EQ(textos[0]->Font.Escapamiento, int(std::lround(10 * (90 + 39.121026641 + 180.0 / 27))));
    // Label height 0.75 x the chord of one sector at radius 250, times the size 0.9.
    const double Hl = 0.75 * 2 * 250 * std::sin(std::numbers::pi / 27);
    EXPECT_EQ(textos[0]->Font.Height, -int(std::lround(0.9 * Hl)));
    // Heavy edge circle first, a mid one at the end; the turn is reset.
    const auto circulos = g.Buscar("Ellipse");
    ASSERT_EQ(circulos.size(), 2u);
    EXPECT_EQ(circulos[0]->Pen.Ancho, AnchosFigura.Grueso);
    EXPECT_EQ(g.Font.Escapamiento, 0);
    EXPECT_EQ(InicioBandas, 200);
    EXPECT_EQ(FinBandas, 300);
    ASSERT_EQ(NumBandasOcupadas, 1);
    EXPECT_DOUBLE_EQ(BandasOcupadas[0].Exterior, 305);
}

TEST_F(AnillosPuntos, CrowdedPointsShrinkEveryLabel) {
    Archivo("genericx.man", "3\n10 A a\n11 A b\n200 A c\n");
    DibujarAnilloConjunto('x', 500, 500, g, bufer, false, 0, 0, 1, 110, 90);
    // Label radius 100: 0.75 x 2 x 100 x sin(0.5 degrees) = 1.3 pixels for all.
    for (const auto* t : g.Buscar("TextOut")) EXPECT_EQ(t->Font.Height, -1);
}

TEST_F(AnillosPuntos, FilledSectorsAndDignityMarks) {
    Archivo("genericf.man", "2\n0 A m 1 0 (255,0,0)\n180 A e\n");
    DibujarAnilloConjunto('f', 500, 500, g, bufer, false, 0, 0, 1, 300, 200);
    const auto poligonos = g.Buscar("Polygon");
    ASSERT_FALSE(poligonos.empty());
    EXPECT_EQ(Rgb(poligonos[0]->Brush.Color), 0x0000FFu);
    // With "g" the points read from files show the dignities of the signs
    // their label's first letter rules: Mars rules Aries, where the Sun is exalted.
    g.Limpiar();
    ComposicionRueda = "g";
    PosicionesArmonicas[1] = 10;
    DibujarAnilloConjunto('f', 500, 500, g, bufer, false, 0, 0, 1, 300, 200);
    const auto marcas = g.Buscar("Polygon");
    ASSERT_FALSE(marcas.empty());
    for (const auto* p : marcas) EXPECT_EQ(Rgb(p->Brush.Color), ColorHsbSinGuardar(30, 0.7, 1));
}

}  // namespace
