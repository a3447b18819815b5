// The inline sine, cosine and arctangents of the theories against the
// library's: within 2.5e-16 (positions are held to 1e-9 degree, so this leaves
// seven orders of margin), the library's own values beyond the reduction's
// range, and no number out of a non-finite argument.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundations/sideraltrig.h"

namespace {

void Comprobar(double x, double tolerancia) {
    double s, c;
    SenoCoseno(x, s, c);
    EXPECT_NEAR(s, std::sin(x), tolerancia) << "x = " << x;
    EXPECT_NEAR(c, std::cos(x), tolerancia) << "x = " << x;
    EXPECT_EQ(SenoRapido(x), s);
    EXPECT_EQ(CosenoRapido(x), c);
}

}  // namespace

TEST(TrigRapida, BordesDeCuadranteYReduccion) {
    const double q = std::acos(-1.0) / 4.0;
    const double casos[] = {0.0, -0.0, 1e-300, -1e-12, q, -q, std::nextafter(q, 0.0), std::nextafter(q, 1.0),
                            2 * q, 3 * q, 4 * q, 6 * q, 8 * q, -8 * q, 1000 * q, 12345.678, -99999.9, 1e5};
    for (double x : casos) Comprobar(x, 2.5e-16);
    // Beyond the reduction's range the library answers.
    for (double x : {1e5 * (1 + 1e-15), -3e7, 1e300}) Comprobar(x, 0.0);
}

TEST(TrigRapida, BarridoHastaCienMilRadianes) {
    // An irrational step visits every phase of the quadrants.
    double peor = 0.0;
    for (int i = -200000; i <= 200000; ++i) {
        const double x = i * 0.4999999173;
        double s, c;
        SenoCoseno(x, s, c);
        peor = std::fmax(peor, std::fmax(std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x))));
    }
    EXPECT_LT(peor, 2.5e-16);
}

TEST(TrigRapida, ArgumentoNoFinito) {
    for (double x : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        double s, c;
        SenoCoseno(x, s, c);
        EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << x;
    }
}

TEST(TrigRapida, ArcoTangenteEnCadaTramo) {
    // Each reduction interval, its borders, the tiny and the huge.
    const double casos[] = {0.0, -0.0, 1e-300, 3e-9, 0.3, 0.4375, std::nextafter(0.4375, 0.0), 0.5, 0.6875, 1.0,
                            1.1875, 2.0, 2.4375, 10.0, 1e10, 0x1p66, 1e300};
    for (double x : casos) {
        EXPECT_NEAR(ArcoTangenteRapida(x), std::atan(x), 2.5e-16) << x;
        EXPECT_NEAR(ArcoTangenteRapida(-x), std::atan(-x), 2.5e-16) << -x;
    }
    double peor = 0.0;
    for (int i = -200000; i <= 200000; ++i) {
        const double x = std::sinh(i * 1.3e-4) * 1.7;
        peor = std::fmax(peor, std::fabs(ArcoTangenteRapida(x) - std::atan(x)));
    }
    EXPECT_LT(peor, 2.5e-16);
    const double infinito = std::numeric_limits<double>::infinity();
    EXPECT_NEAR(ArcoTangenteRapida(infinito), std::atan(infinito), 1e-16);
    EXPECT_NEAR(ArcoTangenteRapida(-infinito), -std::atan(infinito), 1e-16);
    EXPECT_TRUE(std::isnan(ArcoTangenteRapida(std::numeric_limits<double>::quiet_NaN())));
}

TEST(TrigRapida, ArcoTangenteDosEnLosCuatroCuadrantes) {
    // Signed zeros and both axes, where the half-turn is added or not.
    const double casos[][2] = {{0.0, 1.0}, {-0.0, 1.0}, {0.0, -1.0}, {-0.0, -1.0}, {1.0, 0.0}, {-1.0, 0.0},
                               {0.0, 0.0}, {-0.0, -0.0}, {3.0, -4.0}, {-3.0, -4.0}, {1e-20, -1.0}, {5.0, 1e-30}};
    for (const auto& c : casos)
        EXPECT_NEAR(ArcoTangente2Rapida(c[0], c[1]), std::atan2(c[0], c[1]), 5e-16) << c[0] << " " << c[1];
    for (int i = 0; i < 3600; ++i) {
        const double a = i * 0.0017453 - 3.1;
        EXPECT_NEAR(ArcoTangente2Rapida(2.5 * std::sin(a), 2.5 * std::cos(a)), std::atan2(std::sin(a), std::cos(a)),
                    5e-16);
    }
}
