// The synthesis ring: reading ".SYN" texts into terms, the sum curve, the
// listing and the ring drawn from a file.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sintesisarmonica.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/lienzo_grabador.h"
#include "test_anillos_comun.h"
#include "tests/comun/entorno.h"

namespace {

constexpr double kPi = std::numbers::pi;

class Sintesis : public LienzoAnillos {
protected:
    // The base set-up runs first, so nothing it sets can replace the values below. With harmonics
    // 1-3 active, a star in the harmonic field stands for three terms.
    void SetUp() override {
        LienzoAnillos::SetUp();
        DominiosArmonicos = "elh";
        ArmonicosActivosDibujo = "1-3";
        Subarmonico = 1;
    }
    void TearDown() override {
        ArmonicosActivosDibujo = "1-5";
        LienzoAnillos::TearDown();
    }
    // Longitudes and codes pair up by index: e at 100, l at 40, h at 250.
    TPuntosSintesis Puntos() const { return {longitudes, codigos}; }
    TSintesis Leer(const std::string& texto) const { return LeerTextoSintesis(texto, Puntos()); }

    std::vector<float> longitudes{100.0f, 40.0f, 250.0f};
    std::vector<std::string> codigos{"e", "l", "h"};
};

double Grados(double radianes) { return radianes * 180.0 / kPi; }

TEST_F(Sintesis, LinesReadAsTermsWithTheirDefaults) {
    struct Caso {
        const char* texto;
        std::vector<std::string> puntos;
        std::vector<double> armonicos;
        std::vector<double> amplitudes;
        std::vector<double> fases;  // degrees
    };
    // Amplitude expected for "o90" at harmonic 2: 2 * 90 / 360 = 0.5, so exp(-0.125), about
    // 0.8825. With "o10000" the same formula falls to practically 0. This local g hides the
    // fixture's recording canvas.
    const double g = std::exp(-std::pow(2 * 90.0 / 360.0, 2) / 2);
    // One unreadable field replaces the whole term, its point included: "l 2 x 0" comes out as e
    // with harmonic 1, amplitude 1 and phase 90. The default for the second place has harmonic 2,
    // amplitude 1 / sqrt(2) and phase 180.
    const Caso casos[] = {
        {"e 1 1 0", {"e"}, {1}, {1}, {0}},
        {"  l   2  0.5   30   ' the Moon's second harmonic", {"l"}, {2}, {0.5}, {30}},
        {"el 3 1 0", {"el"}, {3}, {1}, {0}},
        {"* 2 1 0", {"e", "l", "h"}, {2, 2, 2}, {1, 1, 1}, {0, 0, 0}},
        {"** 1 1 0", {"ee", "el", "eh", "le", "ll", "lh", "he", "hl", "hh"}, std::vector<double>(9, 1),
         std::vector<double>(9, 1), std::vector<double>(9, 0)},
        {"e *1 1 0", {"e", "e", "e"}, {11, 12, 13}, {1, 1, 1}, {0, 0, 0}},
        {"e 2 o90 0", {"e"}, {2}, {g}, {0}},
        {"e 2 o10000 0", {"e"}, {2}, {0}, {0}},
        // Unreadable fields give the default term of the place in the list.
        {"e", {"e"}, {1}, {1}, {90}},
        {"l 2 x 0\ne 3 1 zz", {"e", "e"}, {1, 2}, {1, 1 / std::sqrt(2.0)}, {90, 180}},
        // An unknown point drops the term; a blank line ends the file.
        {"q 1 1 0\nh 1 1 0", {"h"}, {1}, {1}, {0}},
        {"e 1 1 0\n\nl 1 1 0", {"e"}, {1}, {1}, {0}},
        {"e 1 1 0\n' nothing but a comment\nl 1 1 0", {"e"}, {1}, {1}, {0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const TSintesis s = Leer(c.texto);
        // A wrong count has to stop the test here, because the loop below indexes the terms by the
        // expected list.
        ASSERT_EQ(s.Terminos.size(), c.puntos.size());
        for (std::size_t i = 0; i < c.puntos.size(); ++i) {
            EXPECT_EQ(s.Terminos[i].Punto, c.puntos[i]);
            EXPECT_NEAR(s.Terminos[i].Armonico, c.armonicos[i], 1e-9);
            EXPECT_NEAR(s.Terminos[i].Amplitud, c.amplitudes[i], 1e-9);
            // Texts give the phase in degrees but the term keeps it in radians, so it is converted
            // back to compare.
            EXPECT_NEAR(Grados(s.Terminos[i].Fase), c.fases[i], 1e-9);
        }
    }
}

TEST_F(Sintesis, SubHarmonicRuleAndPairAngles) {
    Subarmonico = 3.07;  // trunc 3, hundredths 7
    const TSintesis s = Leer("e w2 1 0\nlh 1 1 0\nhl 1 1 0");
    ASSERT_EQ(s.Terminos.size(), 3u);
    // The "w" harmonic is the whole part times the number plus the hundredths: 3 * 2 + 7 = 13.
    EXPECT_DOUBLE_EQ(s.Terminos[0].Armonico, 3 * 2 + 7);
    // A pair's angle is the second longitude minus the first: 250 - 40 = 210. The reversed pair
    // gives -210, reduced to 150.
    EXPECT_NEAR(Grados(s.Terminos[1].Angulo), 210.0, 1e-4);  // from 40 to 250
    EXPECT_NEAR(Grados(s.Terminos[2].Angulo), 150.0, 1e-4);
}

TEST_F(Sintesis, SectionLinesSwitchTheBands) {
    EXPECT_TRUE(Leer("= bandas de valor\ne 1 1 0").Bandas);
    // Each section line decides anew, so a later section with another name turns the bands off
    // again.
    EXPECT_FALSE(Leer("=bandas\n=otra\ne 1 1 0").Bandas);
    EXPECT_EQ(Leer("=bandas\ne 1 1 0").Terminos.size(), 1u);
}

TEST_F(Sintesis, ALongFileKeepsItsTableAndTheLastTermWins) {
    std::string texto;
    for (int i = 1; i <= 1500; ++i) texto += "e " + std::to_string(i) + " 1 0\n";
    const TSintesis s = Leer(texto);
    ASSERT_EQ(int(s.Terminos.size()), MaxTerminosSintesis);
    // Entry i holds harmonic i + 1, so the 1439 expected below at the last entry but one means a
    // table of 1440. Terms past that each overwrite the final entry, which ends up with 1500.
    EXPECT_EQ(s.Terminos.back().Armonico, 1500);
    EXPECT_EQ(s.Terminos[MaxTerminosSintesis - 2].Armonico, 1439);
}

TEST_F(Sintesis, NestedStarsInTheHarmonicDoNotMultiply) {
    // "**1" repeats once per active harmonic; the second star makes no number.
    const TSintesis s = Leer("e **1 1 0");
    ASSERT_EQ(s.Terminos.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.Terminos[k].Armonico, k + 1);  // default terms 1, 2, 3
}

TEST_F(Sintesis, OneSunTermPeaksAtTheSun) {
    const std::array<double, 361> S = SumarSintesis(Leer("e 1 1 0"));
    // The curve has one value per degree with both ends included, hence 361 entries. A phase of 0
    // puts the crest on the point: 1 at 100, 0 at 190, -1 at 280.
    for (int l : {0, 45, 100, 190, 280, 360}) EXPECT_NEAR(S[l], std::cos((l - 100.0) * kPi / 180.0), 1e-6) << l;
}

TEST_F(Sintesis, ListingHasOneFixedLinePerTerm) {
    const std::string t = TextoTerminos(Leer("e 2 0.5 30\nel 3 1 0"));
    // The columns are point, amplitude, harmonic, phase in degrees and angle. The pair el shows 40
    // - 100 = -60 as 300.0. Lines end in CRLF whatever the platform.
    EXPECT_EQ(t, "e     0.50000    2.0     30.0    100.0\r\n"
                 "el    1.00000    3.0      0.0    300.0\r\n");
}

TEST_F(Sintesis, FileDrawsTheRingWritesTheListingAndTheRange) {
    entorno::CarpetaPropia carpeta;
    entorno::Escribir("ARMDIRAC.SYN", "e 1 1 0\n");
    // The file is written in capitals and asked for in small letters, so the lookup must not
    // depend on case. One call leaves three results: the drawing, the listing in zil.zil and the
    // range in MensajeFigura.
    ASSERT_TRUE(DibujarBandas("armdirac.syn", Puntos(), dispositivo, 300, 200, 500, 500, 0.0));
    EXPECT_EQ(entorno::LeerTodo("zil.zil"), TextoTerminos(Leer("e 1 1 0")));
    EXPECT_EQ(MensajeFigura, "(1-3)  -1.0 -> 1.0");
    // 360 band quadrilaterals and 361 zero-to-value lines.
    EXPECT_EQ(g.Contar("Polygon"), 360);
    // The value line at the Sun reaches the outer edge, opposite it the inner one.
    const auto lineas = g.Buscar("LineTo");
    ASSERT_EQ(lineas.size(), 361u);
    // Line l belongs to degree l, so the index serves as the longitude. The first two arguments
    // are the line's end point, measured from the centre at 500, 500.
    auto radio = [&](int l) { return std::hypot(lineas[l]->Args[0] - 500.0, lineas[l]->Args[1] - 500.0); };
    EXPECT_NEAR(radio(100), 299, 1.0);
    EXPECT_NEAR(radio(280), 200, 1.0);
}

TEST_F(Sintesis, FlatSumStillDrawsAndBandsModeDrawsItsBands) {
    entorno::CarpetaPropia carpeta;
    // Phases 0 and 180 cancel, leaving a sum with practically no range to spread between the two
    // radii.
    entorno::Escribir("PLANO.SYN", "e 1 1 0\ne 1 1 180\n");
    ASSERT_TRUE(DibujarBandas("PLANO.SYN", Puntos(), dispositivo, 300, 200, 500, 500, 0.0));
    EXPECT_EQ(g.Contar("Polygon"), 360);
    g.Limpiar();
    entorno::Escribir("BANDAS.SYN", "=bandas\ne 1 15 0\n");
    ASSERT_TRUE(DibujarBandas("BANDAS.SYN", Puntos(), dispositivo, 300, 200, 500, 500, 0.0));
    EXPECT_GT(g.Contar("Polygon"), 360);  // the pale value bands under the curve
}

TEST_F(Sintesis, HugeNumbersStayFinite) {
    // 1e308 times pi no longer fits in a double, so converting the phase to radians by multiplying
    // first would give infinity.
    const TSintesis s = Leer("e 1 1 1e308");
    ASSERT_EQ(s.Terminos.size(), 1u);
    EXPECT_TRUE(std::isfinite(s.Terminos[0].Fase));
    // Two amplitudes whose sum overflows: the ring is still drawn inside its band.
    entorno::CarpetaPropia carpeta;
    entorno::Escribir("ENORME.SYN", "e 1 1e308 0\ne 1 1e308 0\n");
    ASSERT_TRUE(DibujarBandas("ENORME.SYN", Puntos(), dispositivo, 300, 200, 500, 500, 0.0));
    // The outer radius is 300; the extra unit allows for rounding the end point to whole pixels.
    for (const auto* l : g.Buscar("LineTo")) EXPECT_LE(std::hypot(l->Args[0] - 500.0, l->Args[1] - 500.0), 301);
}

TEST_F(Sintesis, MissingFileDrawsNothingAndSaysSo) {
    entorno::CarpetaPropia carpeta;
    entorno::Escribir("zil.zil", "anterior");
    // A failed read must leave the earlier listing as it was, so zil.zil is filled beforehand and
    // compared afterwards.
    EXPECT_FALSE(DibujarBandas("NOESTA.SYN", Puntos(), dispositivo, 300, 200, 500, 500, 0.0));
    EXPECT_TRUE(g.Llamadas.empty());
    EXPECT_EQ(entorno::LeerTodo("zil.zil"), "anterior");
    EXPECT_NE(MensajeFigura.find("NOESTA.SYN"), std::string::npos);
    // A name with folders in it is reduced to its bare name.
    entorno::Escribir("X.SYN", "e 1 1 0\n");
    EXPECT_TRUE(DibujarBandas("../otra/X.SYN", Puntos(), dispositivo, 300, 200, 500, 500, 0.0));
}

}  // namespace
