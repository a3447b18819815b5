// Low-precision Sun, Moon, nutation, obliquity and precession.
#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/solluna.h"
#include "foundations/calendario.h"

namespace {

// Days from 1900 January 0.5 of a calendar instant (read in the time scale
// the caller gives it).
double X(int a, int m, int d, int h = 0) { return FechaANumeroDia(a, m, d, h, 0, 0) + 364.5; }

}  // namespace

// Source: published worked examples of astronomical algorithms (1987-04-10 0h TD).
TEST(SolLuna, NutacionDeEjemploPublicado) {
    double deps;
    double dpsi = CalcularNutacion(X(1987, 4, 10), deps);
    EXPECT_NEAR(dpsi * 3600, -3.788, 0.5);
    EXPECT_NEAR(deps * 3600, 9.443, 0.5);
    EXPECT_EQ(NutacionLongitud, dpsi);
    EXPECT_EQ(NutacionOblicuidad, deps);
}

// Source: published worked examples of astronomical algorithms (1992-04-12 0h TD).
TEST(SolLuna, LunaDeEjemploPublicado) {
    double nodo, beta, paralaje;
    double lambda = PosicionLuna(X(1992, 4, 12), nodo, beta, paralaje);
    EXPECT_NEAR(lambda, 133.162655, 0.01);
    EXPECT_NEAR(beta, -3.229126, 0.01);
    EXPECT_NEAR(DistanciaLuna, 368409.7, 30.0);
    EXPECT_EQ(LongitudLunaUltima, lambda);
    EXPECT_EQ(ParalajeLuna, paralaje);
    EXPECT_EQ(NodoMedioLuna, nodo);
}

// The old-theory worked example (1979-12-07 0h ET), mean arguments taken from
// fractions of revolutions: lambda 113.6604758, beta -3.1636693, parallax 0.9302492.
TEST(SolLuna, LunaDelEjemploDeLaTeoria) {
    double nodo, beta, paralaje;
    double lambda = PosicionLuna(29194.5, nodo, beta, paralaje);
    EXPECT_NEAR(lambda, 113.6604758, 2e-6);
    EXPECT_NEAR(beta, -3.1636693, 2e-6);
    EXPECT_NEAR(paralaje, 0.9302492, 2e-6);
}

// Source: published worked examples of astronomical algorithms (Sun, 1992-10-13 0h TD):
// apparent longitude 199.90988, radius vector 0.99760775 AU.
TEST(SolLuna, SolAparente) {
    double x = X(1992, 10, 13);
    double M, R, LE;
    double lambda = LongitudSolAparente(x, CalcularNutacion(x), M, R, LE);
    EXPECT_NEAR(lambda, 199.90988, 0.01);
    EXPECT_NEAR(R, 0.99760775, 5e-5);
    EXPECT_NEAR(DistanciaSol, R * 149598500.0, 1e-3);
    // The Earth's heliocentric longitude is the true Sun turned half a circle.
    EXPECT_NEAR(LE * 180 / M_PI - 180.0, LongitudSolVerdadera, 1e-9);
}

TEST(SolLuna, Oblicuidades) {
    // At the epoch every polynomial stands at its constant.
    OblicuidadEcliptica(0.0);
    EXPECT_NEAR(Oblicuidad1900, 23.45229444, 1e-12);
    // 2000 January 1.5: 23 26' 21.41" from the modern series.
    double e = OblicuidadEcliptica(36525.0);
    EXPECT_NEAR(e, 23.0 + 26.0 / 60 + 21.41 / 3600, 0.05 / 3600);
    EXPECT_EQ(e, OblicuidadFecha);
    EXPECT_NEAR(Oblicuidad1900, 23.45229444 - (46.845 + 0.0059 - 0.00181) / 3600, 1e-12);
    EXPECT_NEAR(OblicuidadPeriodica, 23.4378694 + 0.85142 * std::sin(0.095 - 0.8751 * (0.5 / 36525)), 1e-12);
}

TEST(SolLuna, PrecesionSerie) {
    EXPECT_EQ(PrecesionSerie(0.0), 0.0);
    // General precession a Julian century after and before J2000 in the IAU 1976
    // model (5029.0966" T + 1.11113" T^2): 1.397280 and -1.396663 degrees; the
    // series stays within a second of arc of it.
    EXPECT_NEAR(PrecesionSerie(36525.0), 1.397280, 3e-4);
    EXPECT_NEAR(PrecesionSerie(-36525.0), -1.396663, 3e-4);
}

TEST(SolLuna, AnomaliaVerdadera) {
    long double v, E;
    AnomaliaVerdadera(1.0L, 0.0L, v, E);
    EXPECT_NEAR(static_cast<double>(E), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(v), 1.0, 1e-12);
    // Above half a turn, v lands in (-pi, pi).
    AnomaliaVerdadera(4.0L, 0.0L, v, E);
    EXPECT_NEAR(static_cast<double>(v), 4.0 - 2 * M_PI, 1e-12);
    // Kepler's equation holds for a planet-like eccentricity.
    AnomaliaVerdadera(2.5L, 0.2L, v, E);
    EXPECT_NEAR(static_cast<double>(E - 0.2L * std::sin(E)), 2.5, 1e-6);
    // A non-finite argument returns instead of looping forever.
    AnomaliaVerdadera(NAN, 0.1L, v, E);
    EXPECT_TRUE(std::isnan(static_cast<double>(E)));
}

TEST(SolLuna, ValoresInicialesDeLosResultadosCompartidos) {
    ReiniciarResultadosSolLuna();
    EXPECT_NEAR(ParalajeLuna, 1.0254, 1e-3);
    EXPECT_EQ(DistanciaLuna, 356410.0);
    EXPECT_EQ(NodoMedioLuna, 0.0);
}
