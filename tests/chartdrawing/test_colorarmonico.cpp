/*
 * Checks how a harmonic number becomes a colour and a line style, and how style strings and the
 * drawing palette are read. ColorArmonico, EstiloArmonico and TonoArmonico look first in the
 * global TablaColoresArmonicos, which LeerTablaColoresArmonicos fills from a file, then in the
 * fixed colours, and last apply a hue rule. ColorYEstiloDeEntrada puts the global ListaEstilos
 * before that chain. The style strings carry an arrowhead, a dash pattern and a width, which the
 * EstiloLinea tests take apart, compare and complete. CrearPaleta fills PaletaLogica with file
 * lines first and fixed entries after them, and ColorDePaleta reads it back by index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chartdrawing/colorarmonico.h"
#include "foundations/colores.h"
#include "tests/comun/entorno.h"

namespace fs = std::filesystem;

namespace {


// The table and the style list are globals that change the answer for a harmonic, so each test
// here starts with both empty.
class ColoresArmonicos : public ::testing::Test {
protected:
    void SetUp() override {
        TablaColoresArmonicos = TTablaColoresArmonicos{};
        ListaEstilos.clear();
        SinAmarillo = false;
    }
    // The Paleta test runs without this fixture and expects hue 180 for harmonic 5. A table left
    // behind with a row for 5 could change that, so the cleanup matters beyond this class.
    void TearDown() override {
        TablaColoresArmonicos = TTablaColoresArmonicos{};
        ListaEstilos.clear();
    }
};

TEST_F(ColoresArmonicos, FixedColoursThenHueRule) {
    struct Caso {
        int k, n;
        TColor color;
        const char* estilo;
    };
    // Past the fixed colours the hue is 360 / n x (k - 0.5), brought into 0..360. For k=25, n=24
    // that is 15 x 24.5 = 367.5, hence 7.5. With n = 0 a fixed colour still holds, and the rule
    // gives hue 0.
    const std::vector<Caso> casos = {
        {1, 12, RGB(255, 128, 0), "AA:5"},
        {2, 7, RGB(255, 64, 0), "Cb:5"},  // the fixed colour of 2, not a hue of sevenths
        {5, 12, RGB(0, 255, 255), "AA:2"},
        {8, 12, RGB(255, 0, 0), "Aa:2"},
        {10, 12, RGB(0, 191, 255), "Bb:2"},
        {12, 12, RGB(128, 255, 0), "Ac:5"},
        {13, 12, ColorHsbSinGuardar(15, 1, 1), "AA:1"},    // 30 x 12.5 - 360
        {0, 12, ColorHsbSinGuardar(345, 1, 1), "AA:1"},    // -15 reduced
        {25, 24, ColorHsbSinGuardar(7.5, 1, 1), "AA:1"},
        {3, 0, RGB(0, 255, 0), "AA:5"},
        {20, 0, ColorHsbSinGuardar(0, 1, 1), "AA:1"},      // no division by zero
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << "k=" << c.k << " n=" << c.n);
        EXPECT_EQ(ColorArmonico(c.k, c.n), c.color);
        EXPECT_EQ(EstiloArmonico(c.k), c.estilo);
    }
    // The hue follows the colour in use, not the rule alone: 3 gives 120, the hue of its fixed
    // green, where 30 x 2.5 would be 75.
    EXPECT_DOUBLE_EQ(TonoArmonico(13, 12), 15.0);
    EXPECT_DOUBLE_EQ(TonoArmonico(5, 12), 180.0);
    EXPECT_DOUBLE_EQ(TonoArmonico(3, 12), 120.0);
}

TEST_F(ColoresArmonicos, HueTablesByHarmonicClass) {
    struct Caso {
        int k;
        double tono, tono2;
    };
    // Above 12 the classes come round again: 13 has the values of 1, and 20 those of 8. Zero and
    // negative harmonics give 0 in both tables.
    const std::vector<Caso> casos = {{1, 60, 60}, {2, 30, 40}, {4, 10, 15}, {6, 60, 95},
                                     {8, 360, 0}, {12, 75, 70}, {13, 60, 60}, {20, 360, 0},
                                     {0, 0, 0},   {-3, 0, 0}};
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(TonoClaseArmonica(c.k), c.tono) << c.k;
        EXPECT_DOUBLE_EQ(TonoClaseArmonica2(c.k), c.tono2) << c.k;
    }
}

TEST_F(ColoresArmonicos, TableFileOverridesHarmonicColoursAndStyles) {
    entorno::CarpetaPropia carpeta;
    // Fields are harmonic, colour, style and a reserve number, parted by any run of blanks. The
    // colour may be a name, an RGB triple or a hue triple in angle brackets.
    entorno::Escribir("ARMONIC.MOD",
                     "5 Rojo Aa 1\r\n"
                     "\r\n"
                     "   7    (0,0,255)    Bb:3   9  \r\n"
                     "5 Verde Cb 2\r\n"  // a later line for 5 does not win
                     "14 <120,1,1> EstiloMuyLargoDeMasDe12\n"
                     "x\n");
    ASSERT_TRUE(LeerTablaColoresArmonicos(ArchivoColoresArmonicos, TablaColoresArmonicos));
    // The blank line makes no entry, but the second row for 5 and the lone word do. Lookup takes
    // the first match, so the red row wins.
    ASSERT_EQ(TablaColoresArmonicos.Cuenta, 5);
    EXPECT_EQ(ColorArmonico(5, 12), RGB(255, 0, 0));
    EXPECT_EQ(EstiloArmonico(5), "Aa");
    EXPECT_EQ(ColorArmonico(7, 12), RGB(0, 0, 255));
    EXPECT_EQ(EstiloArmonico(7), "Bb:3");
    EXPECT_EQ(TablaColoresArmonicos.Entradas[1].Reserva, 9);
    // Styles are cut at 12 characters.
    EXPECT_EQ(EstiloArmonico(14), "EstiloMuyLar");
    EXPECT_EQ(ColorArmonico(14, 12), ColorHsbSinGuardar(120, 1, 1));
    // A line that is only a word: harmonic default 1, colour 0.
    EXPECT_EQ(TablaColoresArmonicos.Entradas[4].Armonico, 1);
    EXPECT_EQ(ColorArmonico(1, 12), 0u);
    EXPECT_EQ(ColorArmonico(3, 12), RGB(0, 255, 0));  // untouched harmonics keep the fixed colour
    // The hue comes from the row's blue, not from the rule, which would give 30 x 6.5 = 195.
    EXPECT_DOUBLE_EQ(TonoArmonico(7, 12), 240.0);
}

TEST_F(ColoresArmonicos, TableFileKeepsThirtyEntriesAndAbsentFileChangesNothing) {
    entorno::CarpetaPropia carpeta;
    std::string texto;
    // Harmonics 101 to 135, five more than the table holds. Once it is full, each further line
    // overwrites the last place, so 130 to 134 are lost.
    for (int i = 1; i <= 35; ++i) texto += std::to_string(100 + i) + " Rojo AA\n";
    entorno::Escribir("armonic.mod", texto);
    ASSERT_TRUE(LeerTablaColoresArmonicos("armonic.mod", TablaColoresArmonicos));
    EXPECT_EQ(TablaColoresArmonicos.Cuenta, 30);
    EXPECT_EQ(TablaColoresArmonicos.Entradas[28].Armonico, 129);
    EXPECT_EQ(TablaColoresArmonicos.Entradas[29].Armonico, 135);  // the last line took the 30th place
    // A failed read must leave the entries already loaded as they were.
    EXPECT_FALSE(LeerTablaColoresArmonicos("otro.mod", TablaColoresArmonicos));
    EXPECT_EQ(TablaColoresArmonicos.Cuenta, 30);
}

TEST_F(ColoresArmonicos, EntryColourAndStyle) {
    struct Caso {
        int clave;
        const char* tipo;
        TColor color;
        const char* estilo;
    };
    // Without a style list: rulers in black with an arrowhead, the rest by harmonic.
    const std::vector<Caso> sinLista = {
        {-19998, "caldeos", 0, "<150:015>AA:3"},
        {-19998, "actuales", 0, "<150:015>Aa:3"},
        {5, "x5", RGB(0, 255, 255), "AA:2"},
        {13, "x13", ColorHsbSinGuardar(15, 1, 1), "AA:1"},
    };
    for (const auto& c : sinLista) {
        // Start values that no case expects, so an output left unwritten shows up as a failure.
        TColor color = 1;
        std::string estilo;
        ColorYEstiloDeEntrada(c.clave, c.tipo, color, estilo);
        EXPECT_EQ(color, c.color) << c.clave;
        EXPECT_EQ(estilo, c.estilo) << c.clave;
    }
    // The colour stands in c(...) and the style in l(...). The last line nests parentheses, so the
    // reader must not stop at the first closing one. Key 5 has no line and falls back to its
    // harmonic.
    ListaEstilos = {"  12 c(Rojo) l(Bb:4)", "7 armonico siete", "-19998 c((0,0,255)) l(!Cb:2)"};
    const std::vector<Caso> conLista = {
        {1, "x1", RGB(255, 0, 0), "Bb:4"},  // "12" begins with the digits of 1
        {12, "x12", RGB(255, 0, 0), "Bb:4"},
        {7, "x7", RGB(24, 48, 48), "AA:3"},  // "Negro" and "AA:3" when absent
        {-19998, "caldeos", RGB(0, 0, 255), "!Cb:2"},
        {5, "x5", RGB(0, 255, 255), "AA:2"},
    };
    for (const auto& c : conLista) {
        TColor color = 1;
        std::string estilo;
        ColorYEstiloDeEntrada(c.clave, c.tipo, color, estilo);
        EXPECT_EQ(color, c.color) << c.clave;
        EXPECT_EQ(estilo, c.estilo) << c.clave;
    }
}

TEST(EstiloLinea, ReadsArrowheadPatternAndWidth) {
    struct Caso {
        const char* estilo;
        const char* patron;
        int ancho;
    };
    // The width follows the colon after the arrowhead; the colon inside the angle brackets does
    // not count. A missing or unreadable width gives 1. Rayas and Puntos are words for Dd and Aa,
    // and a pattern is cut at 26 characters.
    const std::vector<Caso> casos = {
        {"<150:015>AA:3", "<150:015>AA", 3},
        {"Rayas:2", "Dd", 2},
        {"Puntos", "Aa", 1},
        {"Cb", "Cb", 1},
        {"AA:x", "AA", 1},
        {"", "", 1},
        {"<>Aa:4", "<>Aa", 4},
        {"<150:015>Rayas:2", "<150:015>Dd", 2},
        {"<150:015", "<150:015", 1},  // an unclosed head runs to the end
        {"AbCdEfGhIjKlMnOpQrStUvWxYzAb:2", "AbCdEfGhIjKlMnOpQrStUvWxYz", 2},
    };
    for (const auto& c : casos) {
        std::string patron = "?";
        int ancho = -5;
        LeerEstiloLinea(c.estilo, patron, ancho);
        EXPECT_EQ(patron, c.patron) << c.estilo;
        EXPECT_EQ(ancho, c.ancho) << c.estilo;
    }
}

TEST(EstiloLinea, PatternsThatRepeatAnotherAreNotNew) {
    // A letter's place in the alphabet is its run length, and its case tells the two kinds of run
    // apart: C gives AAA and b gives aa. Arrowhead and width are dropped first.
    EXPECT_EQ(ExpandirPatron("Cb"), "AAAaa");
    EXPECT_EQ(ExpandirPatron("<150:015>Aa:3"), "Aa");
    struct Caso {
        const char* candidato;
        std::vector<std::string> conjunto;
        bool nuevo;
    };
    // Patterns are compared after expansion, as endless repeats: AaAa draws the same line as Aa,
    // and A the same as AA. Da expands to AAAAa, so that spelling is not new while AAAa is.
    const std::vector<Caso> casos = {
        {"AaAa", {"Aa"}, false},
        {"Aaa", {"aaA"}, false},  // the same dash read backwards
        {"A", {"AA:5"}, false},
        {"Aa", {"AA:5"}, true},
        {"Aa", {"Ba:2"}, true},
        {"AAa", {"Ca"}, true},
        {"AAAa", {"Da"}, true},
        {"AAAAa", {"Da"}, false},
        {"A", {}, true},
        {"A", {"", ":3"}, true},  // empty expansions are skipped
    };
    for (const auto& c : casos)
        EXPECT_EQ(PatronNuevo(c.candidato, c.conjunto), c.nuevo) << c.candidato;
}

TEST(EstiloLinea, NamingGivesAFreshPatternOnlyWhenNoneIsWritten) {
    struct Caso {
        const char* estilo;
        std::vector<std::string> conjunto;
        const char* resultado;
    };
    // Candidates are tried from the shortest up until one is new to the set. A given width is kept
    // and leading blanks go. A written pattern stays even if the set already has it, as Cb does.
    const std::vector<Caso> casos = {
        {"", {}, "A"},
        {"", {"AA:5"}, "Aa"},
        {":3", {}, "A:3"},
        {"  :3", {"AA:5"}, "Aa:3"},
        {"", {"A", "Aa"}, "Aaa"},
        {"", {"A", "Aa", "Aaa"}, "AAa"},  // "AaA" is "Aa" repeated
        {"Cb:2", {"Cb"}, "Cb:2"},
    };
    for (const auto& c : casos) EXPECT_EQ(NombrarAspecto(c.estilo, c.conjunto), c.resultado) << c.estilo;
}

TEST(OrbeGauss, WeightAndClampedExponential) {
    EXPECT_EQ(PesoOrbeGauss(0, 5), 0.0);
    EXPECT_NEAR(PesoOrbeGauss(36, 0), 0.1 * 2.5068, 1e-12);
    EXPECT_NEAR(PesoOrbeGauss(36, 10), 0.1 * 2.5068 * std::exp(-4.934802201), 1e-12);
    // Results beyond the limits come back as exactly 1e34 or 1e-34; the third call lies between
    // them and passes unchanged.
    EXPECT_EQ(ExpGaussOrbe(10, 0, 0), 1e34);
    EXPECT_EQ(ExpGaussOrbe(0, 10, 1), 1e-34);
    EXPECT_NEAR(ExpGaussOrbe(1, 0, 0), std::exp(4.934802201), 1e-9);
}

TEST(Paleta, FixedEntriesInOrderAndFileLinesFirst) {
    entorno::CarpetaPropia carpeta;
    // With no file lines there are 16 greys, white, 72 hues 5 degrees apart, the same 72
    // lightened, and 12 harmonics in 6 shades from 0.9 down to 0.4: 16 + 1 + 72 + 72 + 72 = 233.
    ASSERT_EQ(CrearPaleta("paleta.txt"), 233);
    EXPECT_EQ(PaletaLogica[0], RGB(0, 0, 0));
    EXPECT_EQ(PaletaLogica[15], RGB(240, 240, 240));
    EXPECT_EQ(PaletaLogica[16], RGB(255, 255, 255));
    EXPECT_EQ(PaletaLogica[17], RGB(255, 0, 0));
    EXPECT_EQ(PaletaLogica[17 + 24], ColorHsbSinGuardar(120, 1, 1));
    EXPECT_EQ(PaletaLogica[89], AclararColor(RGB(255, 0, 0), 64));
    EXPECT_EQ(PaletaLogica[161], ColorHsbSinGuardar(TonoArmonico(1, 12), 1, 0.9));
    EXPECT_EQ(PaletaLogica[161 + 6 * 4 + 5], ColorHsbSinGuardar(180, 1, 0.4));  // harmonic 5, darkest shade

    // Only lines that begin with three whole numbers count, and text after them is ignored; three
    // of these six qualify. The name's case differs from the one asked for and must not matter.
    entorno::Escribir("Paleta.txt", "10 20 30 comentario\n  1   2   3\nrojo 0 0\n4 5\n7 8 9.5\n250 251 252\n");
    // 3 + 233 would be 236, but the palette stops at 234.
    ASSERT_EQ(CrearPaleta("paleta.txt"), 234);
    EXPECT_EQ(PaletaLogica[0], RGB(10, 20, 30));
    EXPECT_EQ(PaletaLogica[1], RGB(1, 2, 3));
    EXPECT_EQ(PaletaLogica[2], RGB(250, 251, 252));
    EXPECT_EQ(PaletaLogica[3], RGB(0, 0, 0));
    EXPECT_EQ(PaletaLogica[233], ColorHsbSinGuardar(TonoArmonico(12, 12), 1, 0.6));  // the last two shades dropped

    // More file lines than places: they fill the whole palette and no fixed entry is left.
    std::string muchas;
    for (int i = 0; i < 300; ++i) muchas += "1 1 1\n";
    entorno::Escribir("paleta.txt", muchas);
    ASSERT_EQ(CrearPaleta("paleta.txt"), 234);
    EXPECT_EQ(PaletaLogica[233], RGB(1, 1, 1));
    EXPECT_EQ(ColorDePaleta(233), RGB(1, 1, 1));
    EXPECT_EQ(ColorDePaleta(234), 0u);  // the sample asks for 256 entries
    EXPECT_EQ(ColorDePaleta(-1), 0u);
    BorrarPaleta();
    EXPECT_EQ(ColorDePaleta(0), 0u);
}

}  // namespace
