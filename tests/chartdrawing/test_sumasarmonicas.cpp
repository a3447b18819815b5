/*
 * Checks the arithmetic behind the harmonic drawings: multiplying positions, adding them as
 * vectors, listing their totals, fitting radii and loading label lists. Much of it works through
 * shared globals, so a call's results are read both from its arguments and from tables such as
 * PosicionesArmonicas, ListaPosiciones and ListaEquatorial. The drawing style, scale and option
 * words are globals too and must be set before the call that uses them. The fixture puts them back
 * to plain values around each of its tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astronomy/esfera.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/sumasarmonicas.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "tests/comun/entorno.h"

namespace fs = std::filesystem;

namespace {


class SumasArmonicas : public ::testing::Test {
protected:
    // DominiosArmonicos names the points that enter sums and lists; c and u are left out on
    // purpose. The order of CuerposPatron fixes the slots of PosicionesArmonicas: l is 0, e is 1,
    // u is 7 and c is 13.
    void SetUp() override {
        DominiosArmonicos = "elhvmjs";
        CuerposPatron = "lehvmjsunptGac";
        TextoGuante.clear();
        EscalaPintor = 1.0;
        LeerEstiloDibujo("1");
        ListaPosiciones.Cuenta = 0;
    }
    void TearDown() override {
        TextoGuante.clear();
        EscalaPintor = 1.0;
        LeerEstiloDibujo("1");
        ListaPosiciones.Cuenta = 0;
    }
};

TEST(Divisiones, DrekkanaAndDwadasamsa) {
    struct Caso {
        double longitud, drekkana, dwadasamsa;
    };
    // Worked for 45, which is 15 degrees into the second sign. Drekkana: the second decan moves
    // four signs on, to 150, and the 5 degrees inside the decan are tripled, giving 165.
    // Dwadasamsa: the sign's start plus twelve times the position in it, 30 + 180 = 210.
    const std::vector<Caso> casos = {
        {45, 165, 210},    // 15 Taurus: decan 5 goes to Virgo
        {31, 33, 42},
        {0, 0, 0},
        {359, 237, 318},   // decan 36 goes to Scorpio
        {405, 165, 210},   // reduced first
        {-315, 165, 210},
        {12.5, 127.5, 150},
    };
    for (const auto& c : casos) {
        EXPECT_NEAR(Drekkana(c.longitud), c.drekkana, 1e-9) << c.longitud;
        EXPECT_NEAR(Dwadasamsa(c.longitud), c.dwadasamsa, 1e-9) << c.longitud;
    }
}

TEST_F(SumasArmonicas, MultipliedPositionsAndSharedTables) {
    struct Caso {
        const char* diseno;
        double x;
        double esperada;  // the item at 45 degrees afterwards
        double extra;     // the extra longitude 100 afterwards
    };
    // Without a matching style and harmonic the position is simply multiplied and reduced to the
    // circle: the extra 100 at harmonic 5 gives 500, so 140. Harmonics need not be whole, as 2.5
    // shows.
    const std::vector<Caso> casos = {
        {"1", 1, 45, 100},
        {"1", 3, 135, 300},
        {"Dk", 3, 165, Drekkana(100)},
        {"Dk", 5, 225, 140},  // the drekkana only at harmonic 3
        {"Dw", 12, Dwadasamsa(45), Dwadasamsa(100)},
        {"Dw", 3, 135, 300},
        {"1", 2.5, 112.5, 250},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.diseno << " x" << c.x);
        LeerEstiloDibujo(c.diseno);
        // Items and extras are changed in place, so each case builds them afresh.
        std::vector<TPosicionItem> items = {{"l", 45, 1}, {"c", 200, 0}, {"u", 10, 0}, {"xyz", 20, 0}};
        std::vector<double> extras = {100};
        ASSERT_TRUE(MultiplicarPosiciones(true, items, c.x, extras));
        EXPECT_NEAR(items[0].Longitud, c.esperada, 1e-9);
        EXPECT_NEAR(extras[0], c.extra, 1e-9);
        EXPECT_NEAR(PosicionesArmonicas[0], c.esperada, 1e-9);  // "l" is the first slot
        EXPECT_NEAR(PosicionesArmonicas[13], items[1].Longitud, 1e-9);  // "c" the last
        // No item has the code e, and -1 marks its slot as empty.
        EXPECT_EQ(PosicionesArmonicas[1], -1.0);
        EXPECT_NEAR(PosicionesArmonicas[7], items[2].Longitud, 1e-9);
        // Only the sum point set goes to the list.
        ASSERT_EQ(ListaPosiciones.Cuenta, 1);
        EXPECT_EQ(ListaPosiciones.Codigos[0], "l");
        EXPECT_NEAR(ListaPosiciones.Longitudes[0], c.esperada, 1e-4);
        // The entry after the last one holds -1 as an end mark.
        EXPECT_EQ(ListaPosiciones.Longitudes[1], -1.0f);
    }
}

TEST_F(SumasArmonicas, ListGrowsAcrossRingsAndRefusesWhatDoesNotFit) {
    std::vector<TPosicionItem> anillo1 = {{"e", 10, 0}, {"hoja", 20, 0}};
    std::vector<TPosicionItem> anillo2 = {{"v", 30, 0}};
    ASSERT_TRUE(MultiplicarPosiciones(true, anillo1, 1, {}));
    // With false the second ring is added behind the first. The longer name "hoja" is accepted
    // too, while "xyz" stayed out in the test above.
    ASSERT_TRUE(MultiplicarPosiciones(false, anillo2, 1, {}));
    ASSERT_EQ(ListaPosiciones.Cuenta, 3);
    EXPECT_EQ(ListaPosiciones.Codigos[1], "hoja");
    EXPECT_EQ(ListaPosiciones.Codigos[2], "v");

    // Past the table: the extra entries are dropped, never written beyond it.
    ListaPosiciones.Cuenta = MaxPosicionesItems - 1;
    std::vector<TPosicionItem> tres = {{"e", 1, 0}, {"l", 2, 0}, {"h", 3, 0}};
    // One place is free for three items: the first is stored, the others are dropped and the
    // result is false.
    EXPECT_FALSE(MultiplicarPosiciones(false, tres, 1, {}));
    EXPECT_EQ(ListaPosiciones.Cuenta, MaxPosicionesItems);
    EXPECT_EQ(ListaPosiciones.Codigos[MaxPosicionesItems - 1], "e");

    // Counts beyond the tables are refused: nothing changes.
    std::vector<TPosicionItem> demasiados(MaxPosicionesItems + 1, TPosicionItem{"l", 10, 0});
    ListaPosiciones.Cuenta = 0;
    EXPECT_FALSE(MultiplicarPosiciones(true, demasiados, 3, {}));
    // Harmonic 3 would have made this 30, so 10 shows that the refusal comes before any
    // multiplication.
    EXPECT_EQ(demasiados[0].Longitud, 10);
    std::vector<TPosicionItem> uno = {{"l", 10, 0}};
    std::vector<double> extras(MaxLongitudesExtra + 1, 5.0);
    // Too many extras also stop the items from being multiplied, so the two inputs never end up at
    // different harmonics.
    EXPECT_FALSE(MultiplicarPosiciones(true, uno, 3, extras));
    EXPECT_EQ(uno[0].Longitud, 10);
    EXPECT_EQ(extras[0], 5.0);
}

TEST(VectoresArmonicos, PlainSum) {
    struct Caso {
        std::vector<float> longitudes;
        double x;
        double amplitud, fase;
        int cuenta;
    };
    // The amplitude is the length of the vector sum divided by the number of longitudes used: 0
    // and 90 give sqrt(2) / 2. A longitude of -1 is an empty place and is not counted, so {-1, 90}
    // has full amplitude. At harmonic 3 the positions 100, 220 and 340 all fall on 300.
    const std::vector<Caso> casos = {
        {{0, 180}, 1, 0, -1, 2},  // phase of a zero sum not checked
        {{0, 180}, 2, 1, 0, 2},
        {{}, 1, 0, 0, 0},
        {{-1, -1}, 3, 0, 0, 0},
        {{-1, 90}, 1, 1, 90, 1},
        {{0, 90}, 1, std::sqrt(0.5), 45, 2},
        {{100, 220, 340}, 3, 1, 300, 3},
        {{350, 10}, 1, std::cos(10 * M_PI / 180), 0, 2},
    };
    for (const auto& c : casos) {
        // Starting from -9 shows that both results are written even when there is nothing to add.
        double a = -9, f = -9;
        SumarVectoresArmonicos(c.longitudes, c.x, a, f);
        EXPECT_NEAR(a, c.amplitud, 1e-6);
        if (c.fase >= 0) {
            // A phase of 0 may come out a hair below 360; the small shift and the remainder bring
            // it back to 0.
            EXPECT_NEAR(std::fmod(f + 1e-9, 360.0), c.fase, 1e-6);
        }
        EXPECT_EQ(CuentaSuma, c.cuenta);
    }
}

TEST_F(SumasArmonicas, OptionWordsOfTheFlower) {
    const std::vector<float> lon = {90, 0, 180, 270};
    const std::vector<std::string> cod = {"l", "e", "t", "h"};
    const std::vector<std::string> sinLuna = {"x", "e", "t", "h"};
    const std::vector<float> dos = {0, 60};
    const std::vector<std::string> cod2 = {"h", "v"};
    struct Caso {
        const char* opciones;
        const std::vector<float>* longitudes;
        const std::vector<std::string>* codigos;
        double amplitud, fase;
    };
    // Worked by hand: without Sun, Earth and Moon the sum is the unit vector
    // at 270, whose component along the Earth (180) is 0.
    const std::vector<Caso> casos = {
        {"HELIO", &lon, &cod, std::sqrt(2.0) / 4, 135},  // + the Earth's unit, + the Moon back
        {"GEO", &lon, &cod, 0.25, 180},                  // + the Earth's unit, no Moon
        {"helio", &lon, &cod, 0.25, 90},                 // no Earth unit, the Moon back
        {"HELIO", &lon, &sinLuna, 0.0, -1},             // no Moon: the plain sum
        {"", &dos, &cod2, std::cos(M_PI / 6), 30},
        {"neg", &dos, &cod2, std::cos(M_PI / 6), 210},
        {"NEG", &dos, &cod2, std::cos(M_PI / 6), 30},  // "neg" as written
        {"qad", &dos, &cod2, 0.75, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opciones);
        TextoGuante = c.opciones;
        double a = -9, f = -9;
        SumaVectorialArmonica(*c.longitudes, *c.codigos, 1, a, f);
        EXPECT_NEAR(a, c.amplitud, 1e-9);
        if (c.fase >= 0) {
            EXPECT_NEAR(f, c.fase, 1e-9);
        }
    }
    // The Sun alone stands for the Earth on the opposite side.
    TextoGuante = "GEO";
    // The Sun at 0 puts the missing Earth at 180, and the divisor is now 2.
    const std::vector<float> sinTierra = {90, 0};
    const std::vector<std::string> codSinTierra = {"l", "e"};
    double a, f;
    SumaVectorialArmonica(sinTierra, codSinTierra, 1, a, f);
    EXPECT_NEAR(f, 180, 1e-9);
    EXPECT_NEAR(a, 0.5, 1e-9);  // (0 + 1) / 2
}

TEST_F(SumasArmonicas, TotalsListingLeavesTheSharedObliquityAlone) {
    entorno::CarpetaPropia carpeta;
    const double antes = OblicuidadVigente = 23.43929;
    const std::vector<TPosicionItem> items = {{"e", 90, 0}, {"u", 10, 0}, {"l", 0, 0}};
    // The folder part of the name is dropped: the listing is read back below under the bare name.
    // The obliquity of 20 differs from the shared one so that a mix-up would show in the
    // declination.
    ASSERT_TRUE(ListarTotales("../" + std::string(ArchivoTotales), items, 20.0));
    EXPECT_EQ(OblicuidadVigente, antes);
    // The item u is outside DominiosArmonicos, so it reaches neither the equatorial list nor the
    // text.
    ASSERT_EQ(ListaEquatorial.Cuenta, 2);
    EXPECT_NEAR(ListaEquatorial.Ascension[0], 90, 1e-9);
    EXPECT_NEAR(ListaEquatorial.Declinacion[0], 20, 1e-9);  // the obliquity given, not the shared one
    EXPECT_NEAR(ListaEquatorial.Ascension[1], 0, 1e-9);

    // A later conversion still uses the shared obliquity.
    double alfa, delta;
    EclipticasAEcuatoriales(alfa, delta, 90, 0);
    EXPECT_NEAR(delta, 23.43929, 1e-9);

    // The last two columns are the cosine and sine of the longitude, and the TOTAL line adds them
    // up: 0 + 1 and 1 + 0.
    const std::string esperado = NombreDeCuerpo("e") + "," + LongitudZodiacalATexto(90).substr(0, 10) +
                                 ",   90.00,,  0.00000,  1.00000\r\n" + NombreDeCuerpo("l") + "," +
                                 LongitudZodiacalATexto(0).substr(0, 10) + ",    0.00,,  1.00000,  0.00000\r\n" +
                                 "TOTAL,,,,  1.00000,  1.00000\r\n";
    EXPECT_EQ(entorno::LeerTodo(ArchivoTotales), esperado);

    const std::vector<TPosicionItem> ninguno = {{"u", 10, 0}, {"n", 20, 0}};
    ASSERT_TRUE(ListarTotales(ArchivoTotales, ninguno, 23.4));
    EXPECT_EQ(entorno::LeerTodo(ArchivoTotales), "TOTAL,,,,  0.00000,  0.00000\r\n");
    EXPECT_EQ(ListaEquatorial.Cuenta, 0);

    // More than the equatorial list holds: the list stops at 1024, the listing has them all.
    const std::vector<TPosicionItem> muchos(MaxListaEquatorial + 3, TPosicionItem{"h", 0, 0});
    // False reports the shortened equatorial list, although the text file is complete.
    EXPECT_FALSE(ListarTotales(ArchivoTotales, muchos, 23.4));
    EXPECT_EQ(ListaEquatorial.Cuenta, MaxListaEquatorial);
    const std::string texto = entorno::LeerTodo(ArchivoTotales);
    // One line for each item plus the TOTAL line: 3 + 1 beyond the list's size.
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), MaxListaEquatorial + 4);
    EXPECT_EQ(OblicuidadVigente, antes);
}

TEST_F(SumasArmonicas, RadiusFittingBandsAndSmallHelpers) {
    struct Caso {
        double a, b, r1, r2, escala, e1, e2;
    };
    // The shorter length stays and the longer comes down to 10.05 in scaled units: 10.05 at scale
    // 1, 5.025 at scale 2. Swapping the two positions changes nothing, and lengths of zero or less
    // pass through as they are.
    const std::vector<Caso> casos = {
        {10, 10, 5, 3, 1, 0, 0},          // same position: both shrink to nothing
        {0, 30, 20, 5, 1, 10.05, 5},
        {30, 0, 20, 5, 1, 10.05, 5},
        {0, 30, 5, 6, 2, 5, 5.025},       // scaled lengths are compared
        {0, 30, 0, -4, 1, 0, -4},
    };
    for (const auto& c : casos) {
        EscalaPintor = c.escala;
        // Filled with nines so that the values checked below can only come from the call.
        TamanosMarca = {9, 9, 9, 9};
        double r1 = c.r1, r2 = c.r2;
        AjustarRadios(c.a, c.b, r1, r2);
        EXPECT_NEAR(r1, c.e1, 1e-9);
        EXPECT_NEAR(r2, c.e2, 1e-9);
        EXPECT_EQ(TamanosMarca, (std::array<double, 4>{1, 3, 5, 3}));
    }
    EscalaPintor = 1.5;
    EXPECT_EQ(EscalarRadio(10), 15);
    EXPECT_EQ(EscalarRadioEntero(5), 8);  // 7.5 to the even neighbour
    EXPECT_EQ(EscalarRadioEntero(3), 4);  // 4.5

    VaciarCajas();
    // Reservations beyond the table are ignored and the early ones keep their places: entry 19
    // still holds 100 + 19.
    for (int i = 0; i < 25; ++i) ReservarCaja(100 + i, 90 + i);
    EXPECT_EQ(NumBandasOcupadas, MaxBandasOcupadas);
    EXPECT_EQ(BandasOcupadas[19].Exterior, 119);
    VaciarCajas();
    EXPECT_EQ(NumBandasOcupadas, 0);

    DivisionesCirculo = 9;
    // Only the exact spelling "CycleLen" gives DivisionesCirculo; another spelling returns the
    // second argument.
    EXPECT_EQ(ValorCiclo("CycleLen", 5), 9);
    EXPECT_EQ(ValorCiclo("cyclelen", 5), 5);
    // TearDown does not set this global, so it is put back here for later tests.
    DivisionesCirculo = 12;

    // Names starting with a slash or a star and empty names add nothing to the joined text.
    const std::vector<TPosicionItem> items = {{"l", 0, 0}, {"/ael", 0, 0}, {"*\x05", 0, 0}, {"h", 0, 0}, {"", 0, 0}};
    EXPECT_EQ(UnirNombresItems(items), "lh");
    const std::vector<TPosicionItem> largos(100, TPosicionItem{"abcd", 0, 0});
    // 100 names of 4 letters make 400 characters, cut to 255.
    EXPECT_EQ(UnirNombresItems(largos).size(), 255u);
}

TEST(ListasEtiquetas, DefaultsFileLinesAndOneLoadPerRun) {
    entorno::CarpetaPropia carpeta;
    // The loaders do nothing once their flags are set, so the flags are cleared before each load
    // that should read again. With no files in the folder the numbered defaults remain.
    NombresGeniosCargados = NombresDoceCargados = false;
    CargarNombresGenios();
    CargarNombresDoce();
    EXPECT_EQ(NombresGenios[0], "A1");
    EXPECT_EQ(NombresGenios[71], "A72");
    EXPECT_EQ(NombresDoce[11], "PS12");

    NombresGeniosCargados = NombresDoceCargados = false;
    // The first three characters of a line are its number and are cut off, so "ab" leaves an empty
    // name. A blank line also uses up its place, and a long name is cut to 61 characters. Entries
    // beyond the last line keep their defaults.
    std::string genios = "01 Vehuiah\r\n02 Jeliel\r\n\r\nab\r\n05 " + std::string(100, 'x') + "\r\n";
    entorno::Escribir("genios.txt", genios);
    // These lines carry no number; only the blanks around the name are removed.
    entorno::Escribir("TAZU.MOD", "  Primero  \nSegundo\n");
    CargarNombresGenios();
    CargarNombresDoce();
    EXPECT_EQ(NombresGenios[0], "Vehuiah");
    EXPECT_EQ(NombresGenios[1], "Jeliel");
    EXPECT_EQ(NombresGenios[2], "");
    EXPECT_EQ(NombresGenios[3], "");
    EXPECT_EQ(NombresGenios[4], std::string(61, 'x'));
    EXPECT_EQ(NombresGenios[5], "A6");
    EXPECT_EQ(NombresDoce[0], "Primero");
    EXPECT_EQ(NombresDoce[1], "Segundo");
    EXPECT_EQ(NombresDoce[2], "PS3");

    entorno::Escribir("genios.txt", "01 Otro\n");
    CargarNombresGenios();
    EXPECT_EQ(NombresGenios[0], "Vehuiah");  // read once per run
    // Cleared again so that a later test does not take these names as already loaded.
    NombresGeniosCargados = NombresDoceCargados = false;
}

}  // namespace
