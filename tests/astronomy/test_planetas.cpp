// Low-precision planetary positions.
#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/planetas.h"
#include "astronomy/solluna.h"
#include "foundations/calendario.h"

namespace {

struct Geocentrica { double lambda, beta, lHelio, bHelio; };

Geocentrica Planeta(int k, double x) {
    TElementosPlanetas el;
    ElementosPlanetarios(el, x);
    double M, R, LE;
    LongitudSolAparente(x, CalcularNutacion(x), M, R, LE);
    Geocentrica g{};
    g.lambda = PosicionPlaneta(k, x, el, LE, R, M, g.beta, g.lHelio, g.bHelio);
    return g;
}

}  // namespace

// Source: published worked examples of astronomical algorithms (Venus, 1992-12-20 0h TD):
// heliocentric L 26.11428, B -2.62070, R 0.724603 AU.
TEST(Planetas, VenusHeliocentrica) {
    double x = FechaANumeroDia(1992, 12, 20, 0, 0, 0) + 364.5;
    Geocentrica g = Planeta(2, x);
    EXPECT_NEAR(g.lHelio, 26.11428, 0.01);
    EXPECT_NEAR(g.bHelio, -2.62070, 0.01);
    EXPECT_NEAR(RadioPlaneta, 0.724603, 1e-4);
}

TEST(Planetas, ElementosEnLaEpoca) {
    TElementosPlanetas el;
    ElementosPlanetarios(el, 0.0);
    EXPECT_DOUBLE_EQ(el.L[1], 178.179078);
    EXPECT_DOUBLE_EQ(el.L[2], 342.767053);
    EXPECT_DOUBLE_EQ(el.Peri[4], 12.720972);
    EXPECT_DOUBLE_EQ(el.e[5], 0.05589232);
    EXPECT_DOUBLE_EQ(el.Nodo[7], 130.681389);
    EXPECT_DOUBLE_EQ(el.a[6], 19.21814);
    // A negative moment still gives a mean longitude within the circle.
    ElementosPlanetarios(el, -50000.0);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_GE(el.L[k], 0.0);
        EXPECT_LE(el.L[k], 360.0);
    }
}

// Heliocentric longitudes of the mean equinox of date at 2000-01-01 0h TD from
// an independent modern ephemeris (Jupiter 36.24968, Saturn 45.70464), which
// this theory meets within a few thousandths of a degree with its perturbations.
TEST(Planetas, JupiterYSaturnoConPerturbaciones) {
    double x = 36524.5;
    EXPECT_NEAR(Planeta(4, x).lHelio, 36.24968, 0.01);
    EXPECT_NEAR(Planeta(5, x).lHelio, 45.70464, 0.01);
}

// Saturn's heliocentric longitude (mean equinox of date, no light time)
// against the full VSOP87D series (every term summed) at the moments where the
// long-period argument P is 0 or 180 degrees, 1850-2150. With the printed sign
// of the sin Q sin zeta row the theory strays by up to 0.036 degree at these
// moments; with the sign the series confirms it stays within 0.03.
TEST(Planetas, SaturnoFrenteAVsop87Completa) {
    struct Caso { double x, vsop; };
    const Caso casos[] = {
        {-5024.305395, 98.416517},  // 1886.2
        {-691.716332, 245.586895},  // 1898.1
        {5807.167262, 101.525640},  // 1915.9
        {10139.756326, 248.418709},  // 1927.8
        {16638.639920, 104.959291},  // 1945.6
        {31802.701641, 253.838813},  // 1987.1
        {38301.585236, 111.543681},  // 2004.9
        {53465.646957, 259.281823},  // 2046.4
        {59964.530552, 118.138588},  // 2064.2
        {66463.414146, 327.985914},  // 2082.0
        {75128.592273, 264.711576},  // 2105.7
        {88126.359462, 333.596664},  // 2141.3
    };
    for (const Caso& c : casos)
        EXPECT_NEAR(std::remainder(Planeta(5, c.x).lHelio - c.vsop, 360.0), 0.0, 0.03) << "x " << c.x;
}

TEST(Planetas, TiempoDeLuzYResultadosCompartidos) {
    ReiniciarResultadosPlanetas();
    EXPECT_EQ(RadioPlaneta, 149000000.0);
    EXPECT_EQ(DistanciaPlaneta, 149000000.0);
    Geocentrica g = Planeta(4, 36524.5);
    EXPECT_GT(DistanciaPlaneta, 3.9);
    EXPECT_LT(DistanciaPlaneta, 6.5);
    EXPECT_NEAR(TiempoLuzPlaneta, 0.005775518 * DistanciaGeocentrica, 1e-12);
    EXPECT_GE(g.lambda, 0.0);
    EXPECT_LE(g.lambda, 360.0);
    // Light time moves the planet back along its path: Jupiter, direct in
    // longitude then, appears slightly behind the instant without it.
    EXPECT_GT(TiempoLuzPlaneta, 0.02);
    // JD 2451545.0: the VSOP87D check values of Jupiter (L 0.6334614186, B
    // -0.0205001039 rad, R 4.9653813154 AU) and the Earth (1.7519238681,
    // -0.0000039656, 0.9833276819) put Jupiter 4.62113 AU away: 0.0266894
    // day of light time. The theory's distance is good to a few thousandths
    // of an AU, which 1e-4 day (0.017 AU) covers.
    Planeta(4, 36525.0);
    EXPECT_NEAR(TiempoLuzPlaneta, 0.0266894, 1e-4);
    EXPECT_NEAR(DistanciaGeocentrica, 4.62113, 0.017);
}

TEST(Planetas, NumeroFueraDeRango) {
    TElementosPlanetas el;
    ElementosPlanetarios(el, 0.0);
    double b = 9, l = 9, bl = 9;
    EXPECT_EQ(PosicionPlaneta(0, 0.0, el, 0, 1, 0, b, l, bl), 0.0);
    EXPECT_EQ(PosicionPlaneta(8, 0.0, el, 0, 1, 0, b, l, bl), 0.0);
    EXPECT_EQ(b, 0.0);
}
