/*
 * Checks how a wheel design text such as "5,3p,2z/1" becomes the global tables of rings and
 * drawing items. The part before the slash describes rings, the part after it items;
 * LeerEstiloDibujo reads both and leaves its result in globals, which the tests then look up. Two
 * helpers flatten the tables into short strings, so that a whole design can be compared in one
 * row. The current harmonic, the sub-harmonic and the chart mode change the result, so they must
 * be set before the text is read.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "chartdrawing/disenorueda.h"
#include "chartdrawing/enlaces.h"
#include "foundations/opcionescarta.h"

namespace {

// "a5:1-2 p3:1-1": kind, width, charts of every ring.
std::string TextoAnillos() {
    // The tables count from 1, so entry 0 is left out. A stream prints whole floating-point values
    // without decimals, which is why a width of 5.0 reads as "5" in the expected rows.
    std::ostringstream s;
    for (int i = 1; i <= NumAnillos; ++i) {
        const TAnilloRueda& a = AnillosRueda[i];
        if (i > 1) s << ' ';
        s << a.Tipo << a.Ancho << ':' << a.Carta1 << '-' << a.Carta2;
    }
    return s.str();
}

// "z[]1/12=100": letter ('_' for a blank), [label], number / base = size of
// every drawing-list entry.
std::string TextoItems() {
    std::ostringstream s;
    for (int i = 1; i <= NumListaDibujo; ++i) {
        const TElementoRueda& e = ListaDibujoRueda[i];
        if (i > 1) s << ' ';
        s << (e.Letra == ' ' ? '_' : e.Letra) << '[' << e.Etiqueta << ']' << e.Numero << '/' << e.Base << '='
          << e.Tamano;
    }
    return s.str();
}

// Puts the globals the parser depends on back to known values around each test: before it so that
// no earlier test decides the outcome, after it so that nothing leaks into later ones. The
// expected rows rely on these values; the usual base of 12, for one, agrees with
// DivisionesCirculo.
class DisenoRuedaTest : public ::testing::Test {
protected:
    void SetUp() override { Reponer(); }
    void TearDown() override { Reponer(); }
    static void Reponer() {
        ArmonicoActual = 1.0;
        Subarmonico = 1.0;
        OpcionesCarta.Modo = ModoEcliptica;
        // The row "/O*" expects one ring for each of the harmonics 1 to 5 named here.
        ArmonicosActivosDibujo = "1-5";
        DivisionesCirculo = 12.0;
    }
};

TEST_F(DisenoRuedaTest, DesignTextsGiveRingsAndItems) {
    struct Caso {
        const char* diseno;
        const char* anillos;
        const char* items;
        int cartas = -1;  // charts needed; -1 not checked
        // Rows are filled by position, so one that sets only the sub-harmonic must also write the
        // fields before it: -1, 1, 3 means charts unchecked, harmonic 1, sub-harmonic 3.
        double armonico = 1, sub = 1;
        int modo = ModoEcliptica;
    };
    const char* normal = "a5:1-1 p3:1-1 z2:1-1";
    // Numbers worth tracing: "/1,1" merges two equal rings of 100 into one of 200, and "/a,a25"
    // gives 19 + 25 = 44. "/1-3" splits 3 x 100 as 121 + 96 + 83 = 300. "/2:27:50" reads as
    // number, base and percentage. Rings without a letter take the kinds a, z, p and then b, and
    // "25p7" is held at chart 5.
    const std::vector<Caso> casos = {
        {"5,3p,2z/1", normal, "z[]1/12=100", 1},
        {"5, 3p ,2z / 1", normal, "z[]1/12=100"},
        {"1", normal, "z[]1/12=100"},  // no "/": the default rings, the whole text is items
        {"5,3p,2z/", normal, "_[ ]1/12=100"},
        {"5,3,3/1", "a5:1-1 z3:1-1 p3:1-1", "z[]1/12=100"},
        {"3p,2z,5/1", "p3:1-1 z2:1-1 a5:1-1", "z[]1/12=100"},
        {"/1", "a1:1-1", "z[]1/12=100", 1},
        {"5,3p,/1", "a5:1-1 p3:1-1 z1:1-1", "z[]1/12=100"},
        {"47a1x2,13z1,25p1,25p2/1", "a47:1-2 z13:1-1 p25:1-1 p25:2-2", "z[]1/12=100", 2},
        {"25p7/1", "p25:5-5", "z[]1/12=100", 5},
        {"0a0x9/1", "a0:1-5", "z[]1/12=100", 5},
        {"20i,5,3p,2z/1", normal, "z[]1/12=100"},
        {"1,1,1,1,1,1,1,1,1,1/1", "a1:1-1 z1:1-1 p1:1-1 b1:1-1 b1:1-1 b1:1-1 b1:1-1 b1:1-1", "z[]1/12=100"},
        {"1b,1b,1b,1b,1b,1b,1b,1b,1b,1b,1b,1b,1b,1b/1",
         "b1:1-1 b1:1-1 b1:1-1 b1:1-1 b1:1-1 b1:1-1 b1:1-1 b1:1-1 b1:1-1 b1:1-1 b1:1-1 b1:1-1", "z[]1/12=100"},
        // Division rings: sizes, merging and bases.
        {"/1,1", "a1:1-1", "z[]1/12=200"},
        {"/3", "a1:1-1", "z[]3/12=100"},
        {"/q", "a1:1-1", "z[]12/12=100"},
        {"/1-3", "a1:1-1", "z[]1/12=121 z[]2/12=96 z[]3/12=83"},
        {"/3-1", "a1:1-1", "_[ ]1/12=100"},
        {"/2:27", "a1:1-1", "z[]2/27=100"},
        {"/2:27,1", "a1:1-1", "z[]2/27=100 z[]1/27=100"},
        {"/2:27:50", "a1:1-1", "z[]2/27=50"},
        {"/2:", "a1:1-1", "z[]2/3=100", -1, 1, 3},  // the base defaults to the sub-harmonic
        // Harmonic-vector rings.
        {"/O*", "a1:1-1", "O[fu]1/12=10000 O[fu]2/12=10000 O[fu]3/12=10000 O[fu]4/12=10000 O[fu]5/12=10000"},
        {"/O**", "a1:1-1", "O[fu]7/12=10000 O[fu]14/12=10000 O[fu]21/12=10000 O[fu]28/12=10000 O[fu]35/12=10000",
         -1, 1, 7},
        {"/Oix3", "a1:1-1", "O[ix]3/12=10000"},
        {"/OV", "a1:1-1", "O[Vu]1/12=10000"},
        {"/O@", "a1:1-1", "O[fu]4/12=10000", -1, 1, 4},
        {"/O@:24:50", "a1:1-1", "O[fu]4/24=5000", -1, 1, 4},
        // Other items.
        {"/C,C", "a1:1-1", "C[ ]1/12=400"},
        {"/Cc:5", "a1:1-1", "C[ ]1/12=500"},
        {"/b,b", "a1:1-1", "b[]1/12=100"},
        {"/Wab,w,bcdef", "a1:1-1", "W[ab]1/12=100 w[]1/12=100 b[cde]1/12=100"},
        {"/E", "a1:1-1", "E[ ]1/12=700"},
        {"/V2ab", "a1:1-1", "V[abx]1/12=300"},
        {"/V", "a1:1-1", "V[inx]1/12=300"},
        {"/H", "a1:1-1", "H[ ]1/12=500"},
        {"/X", "a1:1-1", "X[1]1/12=100"},
        {"/Xp", "a1:1-1", "X[p1]1/12=100"},
        {"/X", "a1:1-1", "_[ ]1/12=100", -1, 5},  // only at harmonic 1
        {"/t,M,G,Gx", "a1:1-1", "t[ ]1/12=100 M[ ]1/12=80 G[G]1/12=80 G[x]1/12=80"},
        {"/t,M,G,U,1", "a1:1-1", "z[]1/12=100", -1, 2},
        {"/U", "a1:1-1", "U[ ]1/12=80"},
        {"/U", "a1:1-1", "_[ ]1/12=100", -1, 1, 1, ModoAscensionRecta},
        {"/a,d5,a25:3", "a1:1-1", "a[ ]1/12=19 d[5]1/12=5 a[ ]1/12=25"},
        {"/a,a25", "a1:1-1", "a[ ]1/12=44"},
        {"/d", "a1:1-1", "d[ ]1/12=19"},
        {"/D", "a1:1-1", "D[ ]-12/12=100"},
        {"/P,Pc,Pz", "a1:1-1", "P[a]1/12=100 P[c]1/12=100 P[a]1/12=100"},
        {"/*", "a1:1-1", "*[0]3/12=100", -1, 1, 3},
        {"/!5,!", "a1:1-1", "![0]5/12=100 ![0]1/12=100"},
        {"/J-ex2:3", "a1:1-1", "J[xe]1/12=300"},
        {"/J", "a1:1-1", "J[aa]1/12=100"},
        {"/SARMDIRAC", "a1:1-1", "S[ ]1/12=100"},
        {"/SX.TXT:2", "a1:1-1", "S[ ]1/12=200"},
        {"/NR12,1,NW12", "a1:1-1", "N[ ]1/12=100 z[]1/12=100 N[ ]1/12=100"},
        {"/Dk,Dw", "a1:1-1", "_[ ]1/12=100"},
        // Switch groups.
        {"/{b},1", "a1:1-1", "T[ ]1/12=100 z[]1/12=100"},
        {"/1,{b}", "a1:1-1", "z[]1/12=100 T[ ]1/12=100"},
        {"/{b},{g}", "a1:1-1", "T[ ]1/12=100 T[ ]1/12=100"},  // each group keeps its own switches
        {"/{b}1", "a1:1-1", "T[ ]1/12=100 z[]1/12=100"},
        {"/{bg", "a1:1-1", "T[ ]1/12=100"},
    };
    for (const auto& c : casos) {
        // The harmonic and sub-harmonic belong in the message because a design can appear twice:
        // "/X" gives an X ring at harmonic 1 and a blank entry at harmonic 5.
        SCOPED_TRACE(::testing::Message() << "design " << c.diseno << " H=" << c.armonico << " W=" << c.sub);
        // All three settings are written for every row, before the read, so a row never inherits
        // them from the one above.
        ArmonicoActual = c.armonico;
        Subarmonico = c.sub;
        OpcionesCarta.Modo = static_cast<std::uint8_t>(c.modo);
        LeerEstiloDibujo(c.diseno);
        EXPECT_EQ(TextoAnillos(), c.anillos);
        EXPECT_EQ(TextoItems(), c.items);
        if (c.cartas >= 0) {
            EXPECT_EQ(CartasNecesarias, c.cartas);
        }
    }
}

// In "20i,5,3p,2b,4z" the i entry sets the inner disc, 20 becoming 2.0, and does not count as a
// ring. The others are four rings with a total width of 5 + 3 + 2 + 4 = 14.
TEST_F(DisenoRuedaTest, RingStateBesideTheTable) {
    LeerEstiloDibujo("20i,5,3p,2b,4z/1");
    EXPECT_DOUBLE_EQ(DiscoInterior, 2.0);
    EXPECT_EQ(NumAnillos, 4);
    EXPECT_DOUBLE_EQ(AnchoTotalAnillos, 14.0);
    EXPECT_DOUBLE_EQ(AnchoUltimoB, 2.0);
    EXPECT_EQ(CartaPrimerPlaneta, 1);

    LeerEstiloDibujo("47a1x2,13z1,25p2,25p1/1");
    // The first p ring in writing order decides, not the lowest chart: 25p2 comes before 25p1.
    EXPECT_EQ(CartaPrimerPlaneta, 2);
    LeerEstiloDibujo("5p9/1");
    EXPECT_EQ(CartaPrimerPlaneta, 5);

    // The ring parser alone keeps blanks: a blank before a number is a ring of its own kind.
    LeerAnillos(" 5,3p/2z");
    ASSERT_EQ(NumAnillos, 2);
    EXPECT_EQ(AnillosRueda[1].Tipo, ' ');
    // The blank is taken as the ring's letter, so the width is 1 and the 5 after it adds no ring.
    // LeerEstiloDibujo ignores such blanks, as the row "5, 3p ,2z / 1" shows.
    EXPECT_DOUBLE_EQ(AnillosRueda[1].Ancho, 1.0);
    EXPECT_EQ(AnillosRueda[2].Tipo, 'p');
    LeerAnillos("");
    EXPECT_EQ(TextoAnillos(), "a1:1-1");
}

TEST_F(DisenoRuedaTest, ItemFieldsOutsideTheTable) {
    // Six differs from the fixture's 1, so the count that NR takes over below can be recognised.
    Subarmonico = 6;
    // The literal is split after \xF1 because a hex escape takes in all the hex digits that
    // follow, and "ada" is made of them.
    LeerEstiloDibujo("/SARMDIRAC,SX.TXT:2,Sla\xF1" "ada,NWr12:3,NR,V2ab,Nz,J-ex2.5:3,Cx");
    ASSERT_EQ(NumListaDibujo, 9);
    // A name without an extension gets capitals and .SYN; X.TXT keeps the extension it came with.
    EXPECT_EQ(ListaDibujoRueda[1].Archivo, "ARMDIRAC.SYN");
    EXPECT_EQ(ListaDibujoRueda[2].Archivo, "X.TXT");  // synthesis rings of other files are not merged
    EXPECT_EQ(ListaDibujoRueda[3].Archivo, "LA\xD1" "ADA.SYN");
    // NWr12:3 splits into class W, label r, count 12 and step 3.
    EXPECT_EQ(ListaDibujoRueda[4].Clase, 'W');
    EXPECT_EQ(ListaDibujoRueda[4].Etiqueta, "r");
    EXPECT_EQ(ListaDibujoRueda[4].Cuenta, 12);
    EXPECT_EQ(ListaDibujoRueda[4].Paso, 3);
    EXPECT_EQ(ListaDibujoRueda[5].Clase, 'R');
    EXPECT_EQ(ListaDibujoRueda[5].Cuenta, 6);  // the sub-harmonic when no count is written
    // The digit in V2ab is stored as the number 2, not as the character '2'.
    EXPECT_EQ(ListaDibujoRueda[6].Clase, 2);
    EXPECT_EQ(ListaDibujoRueda[7].Clase, 'A');
    EXPECT_FLOAT_EQ(ListaDibujoRueda[8].Factor, 2.5f);
    EXPECT_EQ(ListaDibujoRueda[9].Clase, 'x');
    EXPECT_FLOAT_EQ(ListaDibujoRueda[9].Tamano, 200.0f);
    EXPECT_TRUE(DisenoUsaSubarmonico);
    EXPECT_FALSE(DisenoConEfemerides);
    // A colon with nothing after it leaves the default class and size.
    LeerEstiloDibujo("/C:");
    EXPECT_EQ(ListaDibujoRueda[1].Clase, ' ');
    EXPECT_FLOAT_EQ(ListaDibujoRueda[1].Tamano, 200.0f);

    LeerEstiloDibujo("/E,Dk,Dw");
    EXPECT_TRUE(DisenoConEfemerides);
    EXPECT_TRUE(DisenoUsaSubarmonico);
    EXPECT_TRUE(DisenoDrekkana);
    EXPECT_TRUE(DisenoDwadasamsa);
    // Each read has to clear the flags of the design before it, and a plain design shows that it
    // does.
    LeerEstiloDibujo("/1");
    EXPECT_FALSE(DisenoConEfemerides || DisenoUsaSubarmonico || DisenoDrekkana || DisenoDwadasamsa);
}

TEST_F(DisenoRuedaTest, TablesHoldFortyEightItems) {
    LeerEstiloDibujo("/0-300");
    ASSERT_EQ(NumElementosRueda, MaxElementosRueda);
    EXPECT_EQ(ElementosRueda[1].Numero, 0);
    EXPECT_EQ(ElementosRueda[47].Numero, 46);
    EXPECT_EQ(ElementosRueda[48].Numero, 250);  // later items replace the 48th
    EXPECT_EQ(NumListaDibujo, MaxElementosRueda);
}

// Letters in braces are switches that flip a state; g, D, d and o start on. In the mask b counts
// 256, g 128 and 0 counts 1, added to the constant -16384 while the letter is on. So {b} adds 256
// to the default, and {g0} then takes away 128 and adds 1.
TEST_F(DisenoRuedaTest, SwitchLettersAndTheirMask) {
    LeerEstiloDibujo("/1");
    EXPECT_EQ(LetrasItems, ".g.Dd.o..");
    for (char c : std::string("gDdo")) EXPECT_TRUE(ItemActivo(c)) << c;
    for (char c : std::string("birR0.")) EXPECT_FALSE(ItemActivo(c)) << c;
    EXPECT_EQ(MascaraLetrasItems(), -16384 + 128 + 64 + 32 + 8);

    LeerEstiloDibujo("/{b},1,{g0}");
    EXPECT_EQ(ListaDibujoRueda[1].Mascara, -16384 + 256 + 128 + 64 + 32 + 8);
    // Entry 3 is the second group, as the division ring lies between the two. It still has the 256
    // from {b}: a group starts from the state the one before it left.
    EXPECT_EQ(ListaDibujoRueda[3].Mascara, -16384 + 256 + 64 + 32 + 8 + 1);
    // The painter sets the letters from a mask.
    FijarLetrasItems(ListaDibujoRueda[3].Mascara);
    // The rebuilt string has no placeholder dots, so the round trip is checked on the mask.
    EXPECT_EQ(LetrasItems, "0odDb");
    EXPECT_EQ(MascaraLetrasItems(), ListaDibujoRueda[3].Mascara);

    // Switching on more letters than the placeholders leave room for loses none of them.
    LeerEstiloDibujo("/{biRr0}");
    for (char c : std::string("bgDdoiRr0")) EXPECT_TRUE(ItemActivo(c)) << c;
    EXPECT_LE(LetrasItems.size(), 12u);
    LeerEstiloDibujo("/{DgDd}");
    // D starts on and is written twice, yet it ends off: the repeat does not turn it back on.
    EXPECT_FALSE(ItemActivo('D'));
    EXPECT_FALSE(ItemActivo('g'));
    EXPECT_FALSE(ItemActivo('d'));
}

// TamanoEnRango takes a number, the first and last number of its range, and a percentage. Low
// numbers get the larger sizes while the average stays at the percentage, so twelve at 100 add up
// to 1200. Rounding moves each by at most 0.5, hence the tolerance of 12 x 0.5 = 6.
TEST(TamanoRango, SizesFallWithTheNumberAndAverageThePercentage) {
    EXPECT_EQ(TamanoEnRango(1, 1, 1, 100), 100);
    EXPECT_EQ(TamanoEnRango(0, 1, 3, 70), 70);
    EXPECT_EQ(TamanoEnRango(2, 5, 3, 70), 70);  // an empty range
    double suma = 0;
    for (int n = 1; n <= 12; ++n) suma += TamanoEnRango(n, 1, 12, 100);
    EXPECT_NEAR(suma, 1200, 6);  // each rounded on its own
    EXPECT_GT(TamanoEnRango(1, 1, 12, 100), TamanoEnRango(12, 1, 12, 100));
}

}  // namespace

namespace {

TEST_F(DisenoRuedaTest, HugeTypedRangesAndCountsAreCutFirst) {
    // A range of a billion is summed only over the numbers that make items.
    LeerEstiloDibujo("/-999999999");
    ASSERT_EQ(NumElementosRueda, MaxElementosRueda);
    // With no first number written, the range starts at 12, which is also the fixture's number of
    // divisions.
    EXPECT_EQ(ElementosRueda[1].Numero, 12);
    // Equal sizes show that numbers above 250 take no share of the percentage.
    EXPECT_EQ(TamanoEnRango(12, 12, 999999999, 100), TamanoEnRango(12, 12, 250, 100));
    // A count no int holds makes no divisions instead of an undefined one.
    LeerEstiloDibujo("/N9999999999");
    ASSERT_EQ(NumListaDibujo, 1);
    EXPECT_EQ(ListaDibujoRueda[1].Cuenta, 0);
}

}  // namespace
