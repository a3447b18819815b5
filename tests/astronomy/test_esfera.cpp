// Sphere conversions, semi-arcs, ascendant iterations and position texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "astronomy/esfera.h"

namespace {

struct ObliquidadGuardada {
    double antes = OblicuidadVigente;
    ~ObliquidadGuardada() { OblicuidadVigente = antes; }
};

}  // namespace

// Source: published worked examples of astronomical algorithms (Pollux, J2000).
TEST(Esfera, PolluxEcuatorialAEcliptica) {
    ObliquidadGuardada g;
    OblicuidadVigente = 23.4392911;
    double lambda, beta;
    EcuatorialesAEclipticas(lambda, beta, 116.328942, 28.026183);
    EXPECT_NEAR(lambda, 113.215630, 1e-6);
    EXPECT_NEAR(beta, 6.684170, 1e-6);
    // And back again.
    double alfa, delta;
    EclipticasAEcuatoriales(alfa, delta, lambda, beta);
    EXPECT_NEAR(alfa, 116.328942, 1e-6);
    EXPECT_NEAR(delta, 28.026183, 1e-6);
}

TEST(Esfera, ConversionesRespetanLaOblicuidadVigente) {
    ObliquidadGuardada g;
    double alfa, delta;
    OblicuidadVigente = 0.0;  // no tilt: the two frames coincide
    EclipticasAEcuatoriales(alfa, delta, 200.0, 10.0);
    EXPECT_NEAR(alfa, 200.0, 1e-9);
    EXPECT_NEAR(delta, 10.0, 1e-9);
    OblicuidadVigente = 23.43929;
    EclipticasAEcuatoriales(alfa, delta, 90.0, 0.0);
    EXPECT_NEAR(delta, 23.43929, 1e-9);
    EXPECT_NEAR(alfa, 90.0, 1e-9);
}

TEST(Esfera, EquinoccioYSolsticioCaenExactos) {
    ObliquidadGuardada g;
    OblicuidadVigente = 23.43929;
    double lambda, beta;
    EcuatorialesAEclipticas(lambda, beta, 90.0, 0.0);
    EXPECT_EQ(lambda, 90.0);
    EcuatorialesAEclipticas(lambda, beta, 270.0, 0.0);
    EXPECT_EQ(lambda, 270.0);
    // Poles of the equator: cos(delta) is guarded, no NaN.
    EcuatorialesAEclipticas(lambda, beta, 0.0, 90.0);
    EXPECT_TRUE(std::isfinite(lambda));
    EXPECT_NEAR(beta, 90.0 - 23.43929, 1e-9);
}

// The poles of either frame. The north ecliptic pole lies at RA 270 (18 h),
// declination 90 - eps; the north celestial pole at ecliptic longitude 90,
// latitude 90 - eps (the solstitial colure holds both poles). Each south pole
// is the antipode. A quotient of tangents put them 180 degrees off.
TEST(Esfera, PolosDeAmbosMarcos) {
    ObliquidadGuardada g;
    OblicuidadVigente = 23.43929;
    const double eps = 23.43929;
    auto dif = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); };
    struct Caso {
        double lon, lat, lonOtro, latOtro;
    };
    for (double lon : {0.0, 37.0, 90.0, 194.96925, 270.0}) {
        SCOPED_TRACE(lon);
        double alfa, delta, lambda, beta;
        EclipticasAEcuatoriales(alfa, delta, lon, 90.0);
        EXPECT_LT(dif(alfa, 270.0), 1e-9);
        EXPECT_NEAR(delta, 90.0 - eps, 1e-9);
        EclipticasAEcuatoriales(alfa, delta, lon, -90.0);
        EXPECT_LT(dif(alfa, 90.0), 1e-9);
        EXPECT_NEAR(delta, -(90.0 - eps), 1e-9);
        EcuatorialesAEclipticas(lambda, beta, lon, 90.0);
        EXPECT_LT(dif(lambda, 90.0), 1e-9);
        EXPECT_NEAR(beta, 90.0 - eps, 1e-9);
        EcuatorialesAEclipticas(lambda, beta, lon, -90.0);
        EXPECT_LT(dif(lambda, 270.0), 1e-9);
        EXPECT_NEAR(beta, -(90.0 - eps), 1e-9);
    }
    // Round trips close to a pole keep the point.
    for (double lat : {89.9999, -89.9999, 66.0, -66.56}) {
        double alfa, delta, lambda, beta;
        EclipticasAEcuatoriales(alfa, delta, 123.0, lat);
        EcuatorialesAEclipticas(lambda, beta, alfa, delta);
        EXPECT_NEAR(beta, lat, 1e-9);
        EXPECT_LT(dif(lambda, 123.0) * std::cos(lat * M_PI / 180), 1e-9) << lat;
    }
}

TEST(Esfera, SemiarcoDiurnoCasos) {
    struct Caso { double delta, phi, esperado, tol; };
    const Caso casos[] = {
        {30, 60, 180, 0},        // circumpolar
        {30, -60, 0, 0},         // never rises
        {-30, -60, 180, 0},      // circumpolar in the south
        {0, 40.4, 90, 1e-9},     // equator: half the day
        {0, -33, 90, 1e-9},
        {89.9995, 0, 180, 0},    // limit declination at the equator
        {20, 40, 180 - std::acos(std::tan(20 * M_PI / 180) * std::tan(40 * M_PI / 180)) * 180 / M_PI, 1e-9},
        {-20, 40, std::acos(std::tan(20 * M_PI / 180) * std::tan(40 * M_PI / 180)) * 180 / M_PI, 1e-9},
    };
    for (const Caso& c : casos)
        EXPECT_NEAR(SemiarcoDiurno(c.delta, c.phi), c.esperado, c.tol) << c.delta << " " << c.phi;
}

TEST(Esfera, AscendenteEnElEcuadorYEnMadrid) {
    ObliquidadGuardada g;
    OblicuidadVigente = 23.43929;
    EXPECT_NEAR(CalcularAscendente(0.0, 0.0), 90.0, 1e-6);
    // RAMC 0 at latitude 40.4: the ascendant is the ecliptic point rising then,
    // independently from the closed formula atan2(cos RAMC, -(sin e tan phi + cos e sin RAMC)).
    const double e = 23.43929 * M_PI / 180, phi = 40.4 * M_PI / 180;
    for (double ramc : {0.0, 45.0, 137.0, 250.0, 333.0}) {
        const double r = ramc * M_PI / 180;
        double esperado = std::atan2(std::cos(r), -(std::sin(e) * std::tan(phi) + std::cos(e) * std::sin(r)));
        esperado = std::fmod(esperado * 180 / M_PI + 360.0, 360.0);
        EXPECT_NEAR(CalcularAscendente(ramc, 40.4), esperado, 2e-3) << ramc;
    }
}

// Asked for a fine precision, the iteration reaches the closed formula to it,
// at high latitudes too, where the plain rounds stop a few thousandths off.
TEST(Esfera, AscendenteALaPrecisionPedida) {
    ObliquidadGuardada g;
    OblicuidadVigente = 23.43929;
    const double e = 23.43929 * M_PI / 180;
    double peor = 0;
    for (double latitud : {-60.0, -50.0, 0.0, 40.4, 60.0, 65.0}) {
        const double phi = latitud * M_PI / 180;
        for (double ramc = 0; ramc < 360; ramc += 7.5) {
            const double r = ramc * M_PI / 180;
            double esperado = std::atan2(std::cos(r), -(std::sin(e) * std::tan(phi) + std::cos(e) * std::sin(r)));
            esperado = esperado * 180 / M_PI;
            const double error = std::fabs(std::remainder(CalcularAscendente(ramc, latitud, 1e-10) - esperado, 360.0));
            peor = std::max(peor, error);
            EXPECT_LT(error, 1e-8) << latitud << " " << ramc;
        }
    }
    std::printf("Ascendente: peor error %.3g grados\n", peor);
}

TEST(Esfera, AscensionMenosSemiarcoDelAscendenteEsElRamc) {
    ObliquidadGuardada g;
    OblicuidadVigente = 23.43929;
    double asc = CalcularAscendente(100.0, 40.4);
    EXPECT_NEAR(AscensionMenosSemiarco(asc, 0.0, 40.4), 100.0, 1e-3);
}

TEST(Esfera, CuspideIterativaDevuelveSalidaYSemiarco) {
    ObliquidadGuardada g;
    OblicuidadVigente = 23.43929;
    double A, f;
    // k = 0: the longitude stays L - lambda0; A is its rising angle and f its
    // semi-arc in half turns.
    double x = CuspideIterativa(100.0, 40.4, 70.0, 0.0, 10.0, A, f);
    EXPECT_NEAR(x, 60.0, 1e-9);
    EXPECT_NEAR(A, AscensionMenosSemiarco(60.0, 0.0, 40.4), 1e-9);
    double alfa, delta;
    EclipticasAEcuatoriales(alfa, delta, 60.0, 0.0);
    EXPECT_NEAR(f, SemiarcoDiurno(delta, 40.4) / 180.0, 1e-12);
    // k = 1: the point is moved back by the fraction of a sidereal day from its
    // rising to theta; the result satisfies its own equation after six rounds.
    x = CuspideIterativa(100.0, 40.4, 70.0, 1.0, 10.0, A, f);
    double esperado = std::fmod(60.0 - std::fmod(100.0 - A + 720.0, 360.0) / 360.98564733 + 360.0, 360.0);
    EXPECT_NEAR(x, esperado, 1e-3);
}

TEST(Esfera, PolarDeUnPunto) {
    // A point on the upper meridian sits at 180 in its position circle, whose
    // pole is the complement of its meridian distance.
    double polo;
    double r = PolarDeUnPunto(100.0, 10.0, 100.0, 40.0, polo);
    EXPECT_NEAR(r, 180.0, 1e-4);
    EXPECT_NEAR(polo, 60.0, 1e-4);
    // Guards: at the celestial pole and with the point on the horizon's pole no NaN.
    r = PolarDeUnPunto(10.0, 90.0, 100.0, 0.0, polo);
    EXPECT_TRUE(std::isfinite(r) && std::isfinite(polo));
    r = PolarDeUnPunto(100.0, 40.0, 100.0, 40.0, polo);
    EXPECT_TRUE(std::isfinite(r) && std::isfinite(polo));
}

TEST(Esfera, DireccionEntrePuntos) {
    double lon, lat, d;
    // From (0,0,r=1) to (90,0,r=1): vector (1,-1,0) -> lon 315, length sqrt 2.
    DireccionEntrePuntos(lon, lat, d, 0, 0, 90, 0, 1, 1);
    EXPECT_NEAR(lon, 315.0, 1e-4);
    EXPECT_NEAR(lat, 0.0, 1e-4);
    EXPECT_NEAR(d, std::sqrt(2.0), 1e-6);
    // A direction below the plane stays on the full circle (270..360).
    DireccionEntrePuntos(lon, lat, d, 0, -90, 0, 0, 1, 0);
    EXPECT_NEAR(lat, 270.0, 1e-4);
}

TEST(Esfera, TextosDePosicion) {
    struct Caso { double lambda; const char* texto; };
    const Caso casos[] = {
        {15.5, " 15 Ari 30.0 "},
        {359.99, " 29 Pis 59.4 "},
        {-30.0, "  0 Pis  0.0 "},
        {125.25, "  5 Leo 15.0 "},
        // The 0/360 seam and minutes that round up to a sign's end.
        {-1e-15, "  0 Ari  0.0 "},
        {360.0, "  0 Ari  0.0 "},
        {359.9999, "  0 Ari  0.0 "},
        {29.9999, "  0 Tau  0.0 "},
        {29.999, " 29 Ari 59.9 "},
    };
    std::string t;
    for (const Caso& c : casos) {
        LongitudATexto(t, c.lambda);
        EXPECT_EQ(t, c.texto) << c.lambda;
    }
    LatitudATexto(t, 40.45);
    EXPECT_EQ(t, "  40 N 27 ");
    LatitudATexto(t, -3.7);
    EXPECT_EQ(t, "   3 S 42 ");
    // 59.6 minutes carry into the degrees; a latitude that rounds to 0 has no south.
    LatitudATexto(t, 40 + 59.6 / 60);
    EXPECT_EQ(t, "  41 N  0 ");
    LatitudATexto(t, -(12 + 59.7 / 60));
    EXPECT_EQ(t, "  13 S  0 ");
    LatitudATexto(t, -1e-15);
    EXPECT_EQ(t, "   0 N  0 ");
}

TEST(Esfera, VectorArmonico) {
    double L[40], W[40];
    for (int k = 0; k < 40; ++k) W[k] = 1.0;
    double amp, fase;
    // Concentration index: all equal -> 1, two opposite -> 0.
    for (int k = 1; k <= 5; ++k) L[k] = 77.0;
    CalcularVectorArmonico(L, W, 5, 0.0, amp, fase);
    EXPECT_NEAR(amp, 1.0, 1e-12);
    EXPECT_EQ(fase, 0.0);
    L[1] = 10;
    L[2] = 190;
    CalcularVectorArmonico(L, W, 2, 0.0, amp, fase);
    EXPECT_NEAR(amp, 0.0, 1e-12);
    // Harmonic 3 of three points 120 apart: perfectly aligned.
    L[1] = 10;
    L[2] = 130;
    L[3] = 250;
    CalcularVectorArmonico(L, W, 3, 3.0, amp, fase);
    EXPECT_NEAR(amp, 1.0, 1e-9);
    EXPECT_NEAR(fase, 30.0, 1e-6);
    // Harmonic 1 of the same: they cancel.
    CalcularVectorArmonico(L, W, 3, 1.0, amp, fase);
    EXPECT_NEAR(amp, 0.0, 1e-9);
    // Weights summing to zero give amplitude 0, not a division by zero.
    W[1] = 1;
    W[2] = -1;
    CalcularVectorArmonico(L, W, 2, 1.0, amp, fase);
    EXPECT_EQ(amp, 0.0);
}

// More than 24 points used to read past the table of largest spreads.
TEST(Esfera, IndiceDeConcentracionConMuchosPuntos) {
    std::vector<double> L(61), W(61, 1.0);
    for (int n : {25, 30, 49, 60}) {
        for (int k = 1; k <= n; ++k) L[k] = 123.0;
        double amp, fase;
        CalcularVectorArmonico(L.data(), W.data(), n, 0.0, amp, fase);
        EXPECT_NEAR(amp, 1.0, 1e-12) << n;
        // Two opposite groups as even as possible: the largest spread, index 0.
        for (int k = 1; k <= n; ++k) L[k] = (k % 2) ? 5.0 : 185.0;
        CalcularVectorArmonico(L.data(), W.data(), n, 0.0, amp, fase);
        EXPECT_NEAR(amp, 0.0, 1e-12) << n;
    }
    // The formula agrees with the small table.
    const double tabla[] = {0, 1, 1, 2, 4, 6, 9, 12, 16, 20, 25, 30, 36, 42, 49, 56, 64, 72, 81, 90, 100, 110, 121, 132, 144};
    for (int n = 0; n <= 24; ++n) EXPECT_EQ(MaximaDispersionPares(n), tabla[n]) << n;
    double amp = -1, fase;
    CalcularVectorArmonico(L.data(), W.data(), 0, 0.0, amp, fase);
    EXPECT_EQ(amp, 0.0);
}
