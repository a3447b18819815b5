/*
 * Reads aspect models from text or file into numbered tables and checks which pairs of points they
 * join. LeerModeloAspectos turns each entry into one or more lines of harmonic, angle, orb and
 * weight; HayAspecto tests a pair against one line, and BuscarAspecto walks the lines and returns
 * the look of the first that holds. The default orb, the allowed letters, the sect mode and the
 * style list are globals that steer these calls, and reading a model changes the default orb, so
 * the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/modeloasp.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "tests/comun/entorno.h"

namespace fs = std::filesystem;

namespace {


class ModeloAspectosTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrbePorDefecto = 360.0 / 13.0;
        LetrasAspecto1 = LetrasAspecto2 = "lhvtemjsunp";
        ModoSectas = false;
        Subarmonico = 1.0;
        TablaColoresArmonicos = TTablaColoresArmonicos{};
        ListaEstilos.clear();
        GlifosEnNegro = false;
    }
    void TearDown() override {
        OrbePorDefecto = 360.0 / 13.0;
        ModoSectas = false;
        Subarmonico = 1.0;
        ListaEstilos.clear();
    }
};

// One expected model line. Harmonic -1 marks an explicit angle whose separation is folded to at
// most 180, while a positive harmonic multiplies both longitudes first. In ruler lines (-19998)
// the angle field selects the classical (-19997) or modern (-19996) rulers, and in house lines
// (-19999) it holds the house number. Several lines may share one entry.
struct Linea {
    int armonico, entrada;
    double angulo, orbe, peso;
};

void CompararLineas(const TModeloAspectos& m, const std::vector<Linea>& esperadas) {
    // Stops this helper before the loop can index past the lines read. Model lines count from 1,
    // the expected ones from 0.
    ASSERT_EQ(m.NumLineas, static_cast<int>(esperadas.size()));
    for (std::size_t i = 0; i < esperadas.size(); ++i) {
        const TLineaAspecto& l = m.Lineas[i + 1];
        SCOPED_TRACE(::testing::Message() << "line " << i + 1);
        EXPECT_EQ(l.Armonico, esperadas[i].armonico);
        EXPECT_EQ(l.Entrada, esperadas[i].entrada);
        EXPECT_NEAR(l.Angulo, esperadas[i].angulo, 1e-9);
        EXPECT_NEAR(l.Orbe, esperadas[i].orbe, 1e-9);
        EXPECT_DOUBLE_EQ(l.Peso, esperadas[i].peso);
    }
}

constexpr double kOrbe13 = 360.0 / 13.0;

TEST_F(ModeloAspectosTest, AspectTextsGiveEntriesAndLines) {
    struct Caso {
        const char* texto;
        int entradas;
        std::vector<Linea> lineas;
        double orbeDespues;
    };
    // With "x" an entry gives the multiples of 360/n up to 180 whose numerator shares no factor
    // with n, so x4 gives 90 alone; "h" keeps all of them up to 180, and "f" goes round the whole
    // circle at harmonic 1. These forms divide the orb by n: x5:10 gives 10/5 = 2. A bare or "a"
    // number is a harmonic with its orb undivided. An entry without an orb takes the previous one,
    // so x3 after x1:10 gets 10/3, and a number in brackets is the weight.
    const std::vector<Caso> casos = {
        {"clasico",
         7,
         {{1, 1, 0, 10, 1},
          {1, 2, 180, 10, 1},
          {-1, 3, 120, 8, 1},
          {-1, 4, 90, 8, 1},
          {-1, 5, 60, 5, 1},
          {-1, 6, 45, 3, 1},
          {-1, 6, 135, 3, 1},
          {-1, 7, 30, 2, 1},
          {-1, 7, 150, 2, 1}},
         24},
        {"x5:10", 1, {{-1, 1, 72, 2, 1}, {-1, 1, 144, 2, 1}}, 10},
        {"h6:12", 1, {{-1, 1, 60, 2, 1}, {-1, 1, 120, 2, 1}, {-1, 1, 180, 2, 1}}, 12},
        {"f5:10", 1, {{1, 1, 72, 2, 1}, {1, 1, 144, 2, 1}, {1, 1, 216, 2, 1}, {1, 1, 288, 2, 1}}, 10},
        {"5/12:6", 1, {{1, 1, 150, 0.5, 1}}, 6},
        {"7/4:8", 1, {{1, 1, 270, 2, 1}}, 8},  // 7/4 of the circle reduced
        {"(2)x3:24", 1, {{-1, 1, 120, 8, 2}}, 24},
        {"(0.5)7:3,(x4:32", 2, {{7, 1, 0, 3, 0.5}, {-1, 2, 90, 8, 1}}, 32},
        {"x1:10,x3", 2, {{1, 1, 0, 10, 1}, {-1, 2, 120, 10.0 / 3, 1}}, 10},
        {"x7,x8,x9",
         3,
         {{-1, 1, 360.0 / 7, kOrbe13 / 7, 1},
          {-1, 1, 720.0 / 7, kOrbe13 / 7, 1},
          {-1, 1, 1080.0 / 7, kOrbe13 / 7, 1},
          {-1, 2, 45, kOrbe13 / 8, 1},
          {-1, 2, 135, kOrbe13 / 8, 1},
          {-1, 3, 40, kOrbe13 / 9, 1},
          {-1, 3, 80, kOrbe13 / 9, 1},
          {-1, 3, 160, kOrbe13 / 9, 1}},
         kOrbe13},
        {"7,8,9", 3, {{7, 1, 0, kOrbe13, 1}, {8, 2, 0, kOrbe13, 1}, {9, 3, 0, kOrbe13, 1}}, kOrbe13},
        {"a5:6,arm7:3,A11", 3, {{5, 1, 0, 6, 1}, {7, 2, 0, 3, 1}, {11, 3, 0, 3, 1}}, 3},
        {"xq7:14", 1, {{-1, 1, 360.0 / 7, 2, 1}, {-1, 1, 720.0 / 7, 2, 1}, {-1, 1, 1080.0 / 7, 2, 1}}, 14},
        {"X2:8,H1:4,f2:6", 3, {{1, 1, 180, 4, 1}, {1, 2, 0, 4, 1}, {1, 3, 180, 3, 1}}, 6},
        {"  X3 : 24 ,, x4:32", 2, {{-1, 1, 120, 8, 1}, {-1, 2, 90, 8, 1}}, 32},
        {"otra:3,x3", 2, {{-1, 2, 120, 1, 1}}, 3},  // an unknown head is counted and named, adds no line
        {"REGEN", 2, {{-19998, 1, -19997, 0, 1}, {-19998, 2, -19996, 0, 1}}, 0},
        {"DOM:6",
         12,
         {{-19999, 1, 1, kOrbe13, 1},
          {-19999, 2, 2, kOrbe13, 1},
          {-19999, 3, 3, kOrbe13, 1},
          {-19999, 4, 4, kOrbe13, 1},
          {-19999, 5, 5, kOrbe13, 1},
          {-19999, 6, 6, kOrbe13, 1},
          {-19999, 7, 7, kOrbe13, 1},
          {-19999, 8, 8, kOrbe13, 1},
          {-19999, 9, 9, kOrbe13, 1},
          {-19999, 10, 10, kOrbe13, 1},
          {-19999, 11, 11, kOrbe13, 1},
          {-19999, 12, 12, kOrbe13, 1}},
         kOrbe13},
        {"x5:10, Cl\xE1sico", 8, {{-1, 1, 72, 2, 1}, {-1, 1, 144, 2, 1}, {1, 2, 0, 10, 1}, {1, 3, 180, 10, 1},
                               {-1, 4, 120, 8, 1}, {-1, 5, 90, 8, 1}, {-1, 6, 60, 5, 1}, {-1, 7, 45, 3, 1},
                               {-1, 7, 135, 3, 1}, {-1, 8, 30, 2, 1}, {-1, 8, 150, 2, 1}}, 24},
        {"0:5,d0,x0", 3, {}, 5},  // harmonic 0 and house 0 would hold for every pair: no line
        {"", 0, {}, kOrbe13},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Each reading leaves its last orb behind as the default (24 after "clasico", 0 after
        // "REGEN"), so without this reset a case such as "x7,x8,x9" would inherit the orb of the
        // one before it.
        OrbePorDefecto = kOrbe13;
        TModeloAspectos m;
        LeerModeloAspectos(c.texto, m);
        EXPECT_EQ(m.NumEntradas, c.entradas);
        CompararLineas(m, c.lineas);
        EXPECT_NEAR(OrbePorDefecto, c.orbeDespues, 1e-12);
    }
}

TEST_F(ModeloAspectosTest, ClassicalAndModernListsWithTheirNamesColoursAndStyles) {
    TModeloAspectos m;
    LeerModeloAspectos("clasicos", m);
    ASSERT_EQ(m.NumEntradas, 7);
    const char* nombres[] = {"x1:10", "x2:20", "x3:24", "x4:32", "x6:30", "x8:24", "x12:24"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(m.Nombres[i + 1], nombres[i]);
    EXPECT_EQ(m.Colores[3], RGB(0, 255, 0));
    EXPECT_EQ(m.Estilos[3], "AA:5");
    EXPECT_EQ(m.Colores[6], RGB(255, 0, 0));
    EXPECT_EQ(m.Estilos[6], "Aa:2");

    // The same object is read into again: twelve entries, not nineteen, show that a reading starts
    // from an empty model.
    LeerModeloAspectos("MODERNO", m);
    EXPECT_EQ(m.NumEntradas, 12);
    EXPECT_EQ(m.NumLineas, 24);
    EXPECT_EQ(m.Nombres[12], "x11:22");

    LeerModeloAspectos("pit", m);
    EXPECT_EQ(m.NumEntradas, 13);
    EXPECT_NEAR(m.Lineas[1].Orbe, 27, 1e-12);

    LeerModeloAspectos("regen", m);
    EXPECT_EQ(m.Nombres[1], "caldeos");
    // The two ruler entries differ in their line letters, AA against Aa, which is how the search
    // test tells them apart. Their table colour stays 0, since the search takes the colour from
    // the ruler it finds.
    EXPECT_EQ(m.Estilos[1], "<150:015>AA:3");
    EXPECT_EQ(m.Estilos[2], "<150:015>Aa:3");
    EXPECT_EQ(m.Colores[1], 0u);
}

TEST_F(ModeloAspectosTest, TablesHoldThirtyTwoAndFurtherOnesReplaceTheLast) {
    std::string texto;
    // Forty entries for 32 places: number 31 stays where it was, and 32 to 40 overwrite one
    // another in the last place.
    for (int i = 1; i <= 40; ++i) texto += std::to_string(i) + ":1,";
    TModeloAspectos m;
    LeerModeloAspectos(texto, m);
    EXPECT_EQ(m.NumEntradas, 32);
    EXPECT_EQ(m.Nombres[32], "40:1");
    EXPECT_EQ(m.NumLineas, 32);
    EXPECT_EQ(m.Lineas[32].Armonico, 40);
    EXPECT_EQ(m.Lineas[31].Armonico, 31);

    // A huge harmonic fills the table at once; only its last aspect takes the 32nd place.
    const auto inicio = std::chrono::steady_clock::now();
    LeerModeloAspectos("x2000000000:1", m);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
    ASSERT_EQ(m.NumLineas, 32);
    // Four numbers in each ten qualify, so the first 70 give 28 and then 71, 73 and 77 follow: 77
    // is the 31st.
    EXPECT_NEAR(m.Lineas[31].Angulo, 77 * 360.0 / 2e9, 1e-12);  // o = 1, 3, 7, 9, ... coprime with 2^10 5^9
    EXPECT_NEAR(m.Lineas[32].Angulo, 999999999 * 360.0 / 2e9, 1e-9);
}

TEST_F(ModeloAspectosTest, ModelFileByTheWordArchivo) {
    entorno::CarpetaPropia carpeta;
    TModeloAspectos m;
    // The word discards what was read before it, so x3:24 does not survive even when there is no
    // file to load.
    LeerModeloAspectos("x3:24,archivo", m);
    EXPECT_EQ(m.NumEntradas, 0);  // no file: an empty model
    EXPECT_EQ(m.NumLineas, 0);

    // The fields are angle, harmonic, orb, colour and style, separated by single blanks. The orb
    // is multiplied by the harmonic, so "120 3 3" gives 9. A missing harmonic counts as 1, a
    // missing orb gives 13.5 and a missing colour 0; the blank line makes no entry.
    entorno::Escribir("Aspectos.MOD",
                     "0 1 10 Rojo AA:3\r\n"
                     "\r\n"
                     "  120 3 3 (0,255,0) Aa:2 sobrante  \r\n"
                     "90\r\n"
                     "45  2 4\r\n");  // a double blank makes an empty field: harmonic 1, orb 2
    LeerModeloAspectos("Archivo", m);
    ASSERT_EQ(m.NumEntradas, 4);
    EXPECT_EQ(m.Nombres[1], "???");
    EXPECT_EQ(m.Colores[1], RGB(255, 0, 0));
    EXPECT_EQ(m.Estilos[2], "Aa:2");
    EXPECT_EQ(m.Colores[2], RGB(0, 255, 0));
    EXPECT_EQ(m.Colores[3], 0u);
    CompararLineas(m, {{1, 1, 0, 10, 1}, {3, 2, 120, 9, 1}, {1, 3, 90, 13.5, 1}, {1, 4, 45, 2, 1}});
}

TEST_F(ModeloAspectosTest, SingleLineTest) {
    // The zero byte is appended as a char because a string literal would end at it.
    const std::string estrella = std::string("*") + char(5) + char(0);
    struct Caso {
        char tipo;
        std::string p, q;
        double orbe, angulo;
        int armonico;
        double lonQ, lonP;
        bool hay;
        double desviacion, separacion;
    };
    const std::vector<Caso> casos = {
        {'s', "l", "h", 8, 120, -1, 125, 0, true, 5, 125},
        {'s', "l", "h", 8, 120, -1, 0, 125, true, 5, 125},  // beyond 180 the explicit angle folds back
        {'s', "l", "h", 8, 120, -1, 130, 0, false, 10, 130},
        {'s', "l", "h", 2, 0, 5, 73, 0, false, 5, 5},
        {'s', "l", "h", 6, 0, 5, 73, 0, true, 5, 5},
        {'s', "l", "h", 10, 180, 1, 185, 0, true, 5, 185},
        {'s', estrella, "l", 8, 120, -1, 125, 0, false, 5, 125},  // a star halves the orb
        {'s', estrella, "l", 8, 120, -1, 123, 0, true, 3, 123},
        {'s', estrella, estrella, 8, 120, -1, 123, 0, false, 3, 123},  // two stars: a quarter
        {'s', estrella, estrella, 8, 120, -1, 121.5, 0, true, 1.5, 121.5},
        {'s', "/ael", "l", 8, 120, -1, 123, 0, true, 3, 123},
        {'s', "/ael", "l", 8, 120, -1, 125, 0, false, 5, 125},
        {'G', estrella, "l", 8, 120, -1, 130, 0, true, 10, 130},  // widened by 1.4142, no halving
        {'v', "l", "h", 8, 120, -1, 132, 0, false, 12, 132},
        {'L', "l", "h", 8, 120, -1, 140, 0, true, 20, 140},
        {'s', "l", "e", 0, -19997, -19998, 0, 130, true, 0, -19998},  // the Sun rules Leo
        {'s', "l", "h", 0, -19997, -19998, 0, 130, false, 0, -19998},
        {'s', "l", "p", 0, -19996, -19998, 0, 220, true, 0, -19998},   // Pluto, modern ruler of Scorpio
        {'s', "l", "m", 0, -19996, -19998, 0, 220, false, 0, -19998},
        {'s', "l", ".", 0, -19996, -19998, 0, 130, false, 0, -19998},  // "." rules nothing
        {'s', "l", "j", 0, -19997, -19998, 0, 250, true, 0, -19998},
        {'s', "l", "jxyz", 0, -19997, -19998, 0, 250, false, 0, -19998},  // the whole code must be the letter
        {'s', "l", "h", 8, 3, -19999, 120, 0, true, 0, 360},    // nearest harmonic of 120 degrees is 3
        {'s', "l", "h", 8, 6, -19999, 120, 0, false, 0, 360},
        {'s', "l", "h", 8, 4, -19999, 92, 0, true, 0, 360},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.tipo << " " << c.p << "/" << c.q << " " << c.armonico << " "
                                          << c.lonQ);
        // Values that no case expects, so an output left unwritten shows up as a failure.
        double d = -99, s = -99;
        EXPECT_EQ(HayAspecto(c.tipo, c.p, c.q, 1.0, c.orbe, c.angulo, c.armonico, c.lonQ, c.lonP, d, s), c.hay);
        EXPECT_NEAR(d, c.desviacion, 1e-9);
        EXPECT_NEAR(s, c.separacion, 1e-9);
    }
}

TEST_F(ModeloAspectosTest, SectsKeepAspectsWithinOneTurnOfTheSubHarmonic) {
    ModoSectas = true;
    Subarmonico = 2.0;
    double d, s;
    // 10 and 190 fall in different turns of the doubled circle.
    EXPECT_FALSE(HayAspecto('s', "l", "h", 1.0, 8, 0, 1, 190, 10, d, s));
    // The pair is refused before any separation is worked out, so the starting value of 360
    // remains.
    EXPECT_DOUBLE_EQ(s, 360.0);
    // 10 and 100 lie in the same turn: 20 and 200, an opposition at harmonic 1.
    EXPECT_TRUE(HayAspecto('s', "l", "h", 1.0, 8, 180, 1, 100, 10, d, s));
    EXPECT_NEAR(s, 180, 1e-9);
}

// Prepared points keep their longitude in the harmonic asked last: over a
// sweep of pairs and a model mixing harmonics, ruler and house lines, the
// answers must be bit for bit those of the per-line formula below (the test
// as it stood before points were prepared).
bool HayAspectoLineaALinea(char tipo, std::string_view codigoP, std::string_view codigoQ, double c, double orbe,
                           double angulo, std::int32_t armonico, double longitudQ, double longitudP,
                           double& desviacion, double& separacion) {
    // Ruler and house lines take no harmonic separation: the one-line test answers them.
    if (armonico == ArmonicoRegente || armonico == ArmonicoCasa)
        return HayAspecto(tipo, codigoP, codigoQ, c, orbe, angulo, armonico, longitudQ, longitudP, desviacion,
                          separacion);
    // These values are what the caller sees when the sect test below returns early.
    desviacion = 0.0;
    separacion = 360.0;
    if (ModoSectas) {
        const double q = longitudQ * Subarmonico, p = longitudP * Subarmonico;
        if (Trunc(q / 360.0) != Trunc(p / 360.0)) return false;
        longitudQ = NormalizarGrados(q);
        longitudP = NormalizarGrados(p);
    }
    const double l = std::abs(static_cast<double>(armonico));
    // Each product is reduced before the subtraction and the difference is reduced again. The
    // order matters here: rounding would differ in the last bits if the longitudes were subtracted
    // first, and the comparison is bit for bit.
    double s = NormalizarGrados(NormalizarGrados(l * longitudQ) - NormalizarGrados(l * longitudP));
    // Only explicit angles fold, so 235 counts as 125; at harmonic 1 a separation of 185 stays
    // 185.
    if (armonico == ArmonicoAnguloExplicito && s > 180.0) s = 360.0 - s;
    separacion = s;
    desviacion = Normalizar180(s - angulo);
    // Each code starting with "*" or "/" halves the orb, two of them leave a quarter, and only the
    // default type applies it.
    double u = 1.0;
    if (!codigoP.empty() && (codigoP[0] == '*' || codigoP[0] == '/')) u /= 2.0;
    if (!codigoQ.empty() && (codigoQ[0] == '*' || codigoQ[0] == '/')) u /= 2.0;
    switch (tipo) {
        case 'G': case 'V': case 'g': case 'v': return std::abs(desviacion) < orbe * 1.4142;
        case 'L': case 'l': return std::abs(desviacion) < 3.0 * orbe;
        default: return std::abs(desviacion) < orbe * u;
    }
}

TEST_F(ModeloAspectosTest, PairTestAgreesBitForBitWithTheLineByLineFormula) {
    TModeloAspectos m;
    LeerModeloAspectos("clasico,x5:3,7/12:2,h8:1,x3,d4:5,caldeos,actuales,2,11/7:4", m);
    ASSERT_GT(m.NumLineas, 20);
    int vistas = 0, ciertas = 0;
    for (const bool sectas : {false, true}) {
        // The sect settings must be in place before the points are built, since the prepared
        // points may already depend on them.
        ModoSectas = sectas;
        Subarmonico = sectas ? 3.0 : 1.0;
        for (const char tipo : {'s', 'G', 'L'})
            for (const char* p : {"l", "*Reg"})
                for (int i = 0; i < 240; ++i) {
                    // Uneven steps so that pairs land on and beside every angle.
                    const double lp = std::fmod(i * 37.13 + 0.3, 720.0) - 180.0, lq = std::fmod(i * 91.7, 360.0);
                    // Both points are built once per pair and serve every line, so their stored
                    // longitude has to follow as the harmonic changes from line to line.
                    // Longitudes of p run from -180 to 540, so values outside one turn are covered
                    // as well.
                    TPuntoAspecto pp(p, lp), pq("h", lq);
                    for (int k = 1; k <= m.NumLineas; ++k) {
                        const TLineaAspecto& l = m.Lineas[k];
                        // The two sets start out different, so an output that neither function
                        // writes cannot pass as equal.
                        double d1 = -1, s1 = -1, d2 = -2, s2 = -2;
                        const bool a = HayAspecto(tipo, pp, pq, 1.0, l.Orbe, l.Angulo, l.Armonico, d1, s1);
                        const bool b =
                            HayAspectoLineaALinea(tipo, p, "h", 1.0, l.Orbe, l.Angulo, l.Armonico, lq, lp, d2, s2);
                        ASSERT_EQ(a, b) << tipo << p << " " << lp << " " << lq << " line " << k;
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(d1), std::bit_cast<std::uint64_t>(d2));
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(s1), std::bit_cast<std::uint64_t>(s2));
                        ++vistas;
                        ciertas += a;
                    }
                }
    }
    // The sweep must reach both answers, and many of them.
    EXPECT_GT(ciertas, vistas / 50);
    EXPECT_LT(ciertas, vistas);
}

TEST_F(ModeloAspectosTest, SearchTakesTheFirstLineThatHolds) {
    TModeloAspectos m;
    LeerModeloAspectos("clasico", m);
    TResultadoAspecto r;
    r.Ancho = 7;
    // 121 lies 1 degree from the trine, the third line, whose orb is 8; conjunction and opposition
    // fail before it. The table style "AA:5" comes back split into the style "AA" and the width 5,
    // which replaces the 7 set by the caller.
    BuscarAspecto("l", "h", m, 1.0, 121, 0, r);
    EXPECT_TRUE(r.Encontrado);
    EXPECT_EQ(r.Color, RGB(0, 255, 0));
    EXPECT_EQ(r.Estilo, "AA");
    EXPECT_EQ(r.Ancho, 5);
    EXPECT_NEAR(r.Desviacion, 1, 1e-9);

    // No line holds: white, "aa", the caller's width, the last line's figures.
    r.Ancho = 7;
    BuscarAspecto("l", "h", m, 1.0, 100, 0, r);
    EXPECT_FALSE(r.Encontrado);
    EXPECT_EQ(r.Color, 0xFFFFFFu);
    EXPECT_EQ(r.Estilo, "aa");
    EXPECT_EQ(r.Ancho, 7);
    EXPECT_NEAR(r.Separacion, 100, 1e-9);
    // The last classical line is 150, and 100 - 150 = -50.
    EXPECT_NEAR(r.Desviacion, -50, 1e-9);

    // Letters outside the allowed sets: nothing is tried.
    LetrasAspecto2 = "lh";
    BuscarAspecto("l", "v", m, 1.0, 121, 0, r);
    EXPECT_FALSE(r.Encontrado);
    // 180 is the starting value; the real separation of 121 was never computed.
    EXPECT_DOUBLE_EQ(r.Separacion, 180);
    LetrasAspecto2 = "lhvtemjsunp";
}

TEST_F(ModeloAspectosTest, SearchStylesRulersAndRawStyles) {
    TModeloAspectos m;
    LeerModeloAspectos("REGEN", m);
    TResultadoAspecto r;
    // The Moon at 130 stands in Leo and the second point is the Sun, its ruler. The style holds
    // two colons and only the last one parts off the width: "<150:015>AA:3" gives "<150:015>AA"
    // and 3.
    BuscarAspecto("h", "e", m, 1.0, 0, 130, r);
    EXPECT_TRUE(r.Encontrado);
    EXPECT_EQ(r.Color, ColorDeSimbolo("t", "e"));
    EXPECT_EQ(r.Estilo, "<150:015>AA");
    EXPECT_EQ(r.Ancho, 3);
    // Pluto does not rule Scorpio in the classical line, so the search goes on to the modern one
    // and returns its style.
    BuscarAspecto("h", "p", m, 1.0, 0, 220, r);
    EXPECT_TRUE(r.Encontrado);
    EXPECT_EQ(r.Estilo, "<150:015>Aa");

    // The leading number ties a style to the aspect of that harmonic: 3 to the trine, 4 to the
    // square. The "!" is not part of the resulting style, the word Rayas becomes "Dd", and an item
    // without c(...) leaves the colour to be found elsewhere.
    ListaEstilos = {"3 c(Azul) l(!Cb:4)", "4 l(Rayas:2)"};
    LeerModeloAspectos("x3:24,x4:32", m);
    BuscarAspecto("l", "h", m, 1.0, 120, 0, r);
    EXPECT_EQ(r.Estilo, "Cb");
    EXPECT_EQ(r.Ancho, 4);
    EXPECT_EQ(r.Color, RGB(0, 64, 255));
    BuscarAspecto("l", "h", m, 1.0, 90, 0, r);
    EXPECT_EQ(r.Estilo, "Dd");
    EXPECT_EQ(r.Ancho, 2);
    EXPECT_EQ(r.Color, RGB(24, 48, 48));
}

}  // namespace
