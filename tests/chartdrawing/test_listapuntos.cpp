/*
 * Expands short point expressions into compact byte codes and checks what lands in the shared
 * selection list. ExpandirPuntos appends to ListaSeleccionPuntos and counts in NumPuntosSeleccion,
 * so successive calls build on one another until VaciarListaPuntos is called. Editing, class
 * removal, joining and file loading work on that same list. The sets D, T and A take their members
 * from global settings, which the fixture fills before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/listapuntos.h"
#include "foundations/estadoinicial.h"
#include "foundations/tablascompartidas.h"

namespace {

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// The list counts from 1: slot 0 is skipped, and whatever lies beyond NumPuntosSeleccion is left
// out.
std::vector<std::string> Lista() {
    return {ListaSeleccionPuntos.begin() + 1, ListaSeleccionPuntos.begin() + 1 + NumPuntosSeleccion};
}

class ListaPuntos : public ::testing::Test {
protected:
    // D draws on DominiosArmonicos (seven letters), T on PuntosEmisores (eleven) and A on
    // ArmonicosActivosDibujo; the counts expected in the tests follow from these strings.
    void SetUp() override {
        VaciarListaPuntos();
        DominiosArmonicos = "elhvmjs";
        PuntosEmisores = "lhvtemjsunp";
        ArmonicosActivosDibujo = "1-5";
    }
    void TearDown() override { VaciarListaPuntos(); }
};

TEST_F(ListaPuntos, SimpleExpressionsGiveOneCodeEach) {
    struct Caso {
        const char* expresion;
        std::string codigo;
    };
    // A degree code holds seconds of arc as three base-128 digits, each with 128 added: 123.5
    // degrees is 444600 seconds = 27*16384 + 17*128 + 56. Degrees wrap, so -30 equals 330 and 720
    // equals 0. Midpoint offsets are stored around 128 too: -6 becomes 122, and no number at all
    // gives 127.
    const std::vector<Caso> casos = {
        {"ael", "/ael"},
        {"l", "/l"},
        {"  ael   ' parte de fortuna", "/ael"},
        {"/e|l", "/e|l"},
        {"$ab", "$ab"},
        {"=l3/12", B({'=', 'l', 3, 12})},
        {"=l7", B({'=', 'l', 1, 7})},
        {"%s", B({'%', 's', 1, 5})},
        {"|mx/", B({'|', 'm', 1, 5})},  // "x/" with no number: n = 1, k = 1 never qualifies
        {".lh", B({'.', 'l', 'h', 127})},
        {".lh3", B({'.', 'l', 'h', 131})},
        {".lh-6", B({'.', 'l', 'h', 122})},
        {"^al", "^al"},
        {"g123.5", B({'g', 128 + 27, 128 + 17, 128 + 56})},
        {"g0", B({'g', 128, 128, 128})},
        {"g-30", CodigoGrado("g330")},
        {"g720", B({'g', 128, 128, 128})},
    };
    for (const auto& c : casos) {
        VaciarListaPuntos();
        const bool ok = ExpandirPuntos(c.expresion);
        // A true result does not promise a new code: this expression is accepted yet adds nothing,
        // so its expected code is not compared.
        if (std::string(c.expresion) == "|mx/") {
            EXPECT_TRUE(ok);
            EXPECT_EQ(NumPuntosSeleccion, 0) << c.expresion;
            continue;
        }
        ASSERT_TRUE(ok) << c.expresion;
        ASSERT_EQ(NumPuntosSeleccion, 1) << c.expresion;
        EXPECT_EQ(ListaSeleccionPuntos[1], c.codigo) << c.expresion;
    }
}

TEST_F(ListaPuntos, DivisionSeries) {
    ASSERT_TRUE(ExpandirPuntos("=l*/12"));
    ASSERT_EQ(NumPuntosSeleccion, 12);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(ListaSeleccionPuntos[k], B({'=', 'l', k, 12}));

    VaciarListaPuntos();
    // With "x" only those k stay whose predecessor shares no factor with 12: k - 1 is 1, 5, 7 or
    // 11, hence 2, 6, 8 and 12.
    ASSERT_TRUE(ExpandirPuntos("=lx/12"));
    EXPECT_EQ(Lista(), (std::vector<std::string>{B({'=', 'l', 2, 12}), B({'=', 'l', 6, 12}),
                                                   B({'=', 'l', 8, 12}), B({'=', 'l', 12, 12})}));
}

TEST_F(ListaPuntos, ActiveHarmonicsSeries) {
    ASSERT_TRUE(ExpandirPuntos("=l*/A"));
    // Each n from 1 to 5 gives n codes, 1 + 2 + 3 + 4 + 5 = 15, ordered by n and then by k.
    ASSERT_EQ(NumPuntosSeleccion, 15);
    std::vector<std::string> esperado;
    for (int n = 1; n <= 5; ++n)
        for (int k = 1; k <= n; ++k) esperado.push_back(B({'=', 'l', k, n}));
    EXPECT_EQ(Lista(), esperado);

    VaciarListaPuntos();
    ArmonicosActivosDibujo = "7";
    ASSERT_TRUE(ExpandirPuntos("%e*/A  ' sevenths"));
    EXPECT_EQ(NumPuntosSeleccion, 7);
}

TEST_F(ListaPuntos, MidpointSeriesHasThirteenOffsets) {
    ASSERT_TRUE(ExpandirPuntos(".lh*"));
    ASSERT_EQ(NumPuntosSeleccion, 13);
    std::vector<std::string> esperado;
    for (int d = -6; d <= 7; ++d)
        if (d != 0) esperado.push_back(B({'.', 'l', 'h', 128 + d}));
    EXPECT_EQ(Lista(), esperado);
    // The number after "*" is read and not used.
    VaciarListaPuntos();
    ASSERT_TRUE(ExpandirPuntos(".lh*3"));
    EXPECT_EQ(Lista(), esperado);
}

TEST_F(ListaPuntos, PointSetsAroundDAndT) {
    ASSERT_TRUE(ExpandirPuntos("aDl"));
    EXPECT_EQ(Lista(), (std::vector<std::string>{"/ael", "/all", "/ahl", "/avl", "/aml", "/ajl", "/asl"}));

    // Only letters of "etlhvmjsunpacG" stand in a part.
    VaciarListaPuntos();
    DominiosArmonicos = "eNQm";
    ASSERT_TRUE(ExpandirPuntos("aD"));
    EXPECT_EQ(Lista(), (std::vector<std::string>{"/ae", "/am"}));

    VaciarListaPuntos();
    PuntosEmisores = "lh";
    // The letter set is the outer loop and the division series the inner one, so both codes of l
    // come before those of h.
    ASSERT_TRUE(ExpandirPuntos("=T*/2"));
    EXPECT_EQ(Lista(), (std::vector<std::string>{B({'=', 'l', 1, 2}), B({'=', 'l', 2, 2}),
                                                   B({'=', 'h', 1, 2}), B({'=', 'h', 2, 2})}));
}

TEST_F(ListaPuntos, CommaListsExpandBothHalves) {
    // One half that adds a code is enough for success; refusal needs both halves to be empty. The
    // list is not cleared between these calls, so the last check sees both added codes.
    EXPECT_TRUE(ExpandirPuntos("ael, ' nothing here"));
    EXPECT_EQ(Lista(), (std::vector<std::string>{"/ael"}));
    EXPECT_TRUE(ExpandirPuntos(" ,l"));
    EXPECT_FALSE(ExpandirPuntos(" , "));
    EXPECT_FALSE(ExpandirPuntos(""));
    EXPECT_FALSE(ExpandirPuntos("' comment only"));
    EXPECT_EQ(Lista(), (std::vector<std::string>{"/ael", "/l"}));
}

TEST_F(ListaPuntos, FullListRefusesAndStopsSeries) {
    for (int i = 0; i < MaxPuntosSeleccion; ++i) ASSERT_TRUE(ExpandirPuntos("l"));
    EXPECT_FALSE(ExpandirPuntos("h"));
    EXPECT_FALSE(ExpandirPuntos("=l*/12"));
    EXPECT_EQ(NumPuntosSeleccion, MaxPuntosSeleccion);

    VaciarListaPuntos();
    for (int i = 0; i < MaxPuntosSeleccion - 3; ++i) ASSERT_TRUE(ExpandirPuntos("l"));
    // Three places are left: k = 1, 2 and 3 go in, the fourth finds the list full, and the
    // expression reports failure although its first codes stay.
    EXPECT_FALSE(ExpandirPuntos("=l*/12"));
    EXPECT_EQ(NumPuntosSeleccion, MaxPuntosSeleccion);
    EXPECT_EQ(ListaSeleccionPuntos[MaxPuntosSeleccion], B({'=', 'l', 3, 12}));
}

TEST_F(ListaPuntos, NestedSetsStopOnceTheListIsFull) {
    // Seven letters to the tenth power of joins: only the first 180 can be kept.
    ASSERT_TRUE(ExpandirPuntos("DDDDDDDDDD"));
    EXPECT_EQ(NumPuntosSeleccion, MaxPuntosSeleccion);
    // Ten letters are joined, but the code keeps only the slash and three of them.
    EXPECT_EQ(ListaSeleccionPuntos[1], "/eee");
    EXPECT_FALSE(ExpandirPuntos("eD"));
}

TEST_F(ListaPuntos, DegreeCodeDisplayText) {
    // Sign, degree, minute and second take one byte each: 123.5 is 3 degrees 30 minutes into the
    // fifth sign, which starts at 120, and the zero second is dropped.
    EXPECT_EQ(TextoCodigoGrado(CodigoGrado("g123.5")), B({'g', 5, 3, 30}));
    // 0 degrees: sign 1, degree 0; minute and second left out.
    EXPECT_EQ(TextoCodigoGrado(CodigoGrado("g")), B({'g', 1, 0}));
    // 29 deg 59' 59": everything present.
    EXPECT_EQ(TextoCodigoGrado(CodigoGrado("g29.99975")), B({'g', 1, 29, 59, 59}));
    EXPECT_EQ(TextoCodigoGrado(CodigoGrado("g359.5")), B({'g', 12, 29, 30}));
    EXPECT_EQ(TextoCodigoGrado("g"), "g");
}

TEST_F(ListaPuntos, EditingOperations) {
    EditarListaPuntos('+', "ael");
    EditarListaPuntos('+', "l");
    EditarListaPuntos('+', "=l3/12");
    EditarListaPuntos('+', "h");
    EditarListaPuntos('!', "ael");  // the last code takes its place
    EXPECT_EQ(Lista(), (std::vector<std::string>{"/h", "/l", B({'=', 'l', 3, 12})}));
    EditarListaPuntos('!', "=l3/12");  // removable by the expression that made it
    EditarListaPuntos('!', "/v");      // not there: nothing happens
    EXPECT_EQ(Lista(), (std::vector<std::string>{"/h", "/l"}));
    EditarListaPuntos('=', "l");
    EXPECT_EQ(Lista(), (std::vector<std::string>{"/l"}));
}

TEST_F(ListaPuntos, ClassRemovalAndJoining) {
    ASSERT_TRUE(ExpandirPuntos("ael,lhv,=l3/12,.hv2,^al,eDl"));
    // The class is the second character of a code, so /ael and ^al go. Unlike the single removal
    // by '!', the last code does not fill the gap: /lhv moves up to the front.
    QuitarPuntosClase("a");
    const auto lista = Lista();
    for (const auto& c : lista) EXPECT_NE(c[1], 'a') << c;
    EXPECT_EQ(lista.front(), "/lhv");
    // Here the class is the first character, and the matching codes are joined with no separator.
    EXPECT_EQ(UnirCodigosClase("=."), B({'=', 'l', 3, 12}) + B({'.', 'h', 'v', 130}));
    EXPECT_EQ(UnirCodigosClase("$"), "");
}

TEST_F(ListaPuntos, LoadingStopsAtTheFirstFailingLine) {
    const auto carpeta = std::filesystem::temp_directory_path() / "cartabel_listapuntos";
    std::filesystem::create_directories(carpeta);
    const auto archivo = carpeta / "Partes.MOD";
    {
        std::ofstream f(archivo, std::ios::binary);
        f << "ael    ' Fortuna\r\n\r\n=l*/12\r\n";
    }
    EditarListaPuntos('+', "h");
    // Loading discards the earlier "h". The empty second line expands to nothing, which counts as
    // a failure, so the twelve divisions after it are not added.
    CargarListaPuntos(archivo.string());
    EXPECT_EQ(Lista(), (std::vector<std::string>{"/ael"}));

    CargarListaPuntos((carpeta / "no_existe.mod").string());
    EXPECT_EQ(NumPuntosSeleccion, 0);
    std::filesystem::remove_all(carpeta);
}

// Holds when the first number is at least 2 and its predecessor shares no factor with the second:
// (3, 12) fails because 2 divides 12, and (1, 1) fails because the predecessor is 0.
TEST(PrimoConAnterior, Cases) {
    EXPECT_FALSE(PrimoConAnterior(1, 1));
    EXPECT_TRUE(PrimoConAnterior(2, 12));
    EXPECT_FALSE(PrimoConAnterior(3, 12));
    EXPECT_TRUE(PrimoConAnterior(12, 12));
    EXPECT_TRUE(PrimoConAnterior(2, 1));
}

}  // namespace

namespace {

TEST_F(ListaPuntos, SetsThatAddNothingStayCheap) {
    // Each "D" multiplies the joins by seven and none of them adds a code, so
    // the list never fills: the expression is refused once its bound is spent.
    for (const char* e : {"gx/6+DDDDDDDD", "gx/6+DDDDDDDDDDDDD", "=lx/1+TTTTTTTTTTTT"}) {
        VaciarListaPuntos();
        // Eight D's already mean 7^8 = 5764801 joins, and each T multiplies them by eleven.
        EXPECT_FALSE(ExpandirPuntos(e)) << e;
        EXPECT_EQ(NumPuntosSeleccion, 0) << e;
    }
    // The bound is per expression: the next one starts afresh.
    EXPECT_TRUE(ExpandirPuntos("aDl"));
}

}  // namespace
