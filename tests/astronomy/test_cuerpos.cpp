// Body constants, minor-body elements and the Pluto theory.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "astronomy/motor.h"
#include "astronomy/pluton.h"
#include "foundations/calendario.h"

// Checks lookups by one-letter body code (periods, sizes, masses, orbital planes, minor-body
// elements) and then the position of Pluto. Pluto's tests run from the parts to the whole: first
// the weight that blends an orbit with a polynomial theory, then the polynomial alone where that
// weight is zero, then the rotation out of the orbital plane, and last the longitudes a TCarta
// gives once its date is set. Day numbers come from FechaANumeroDia, so the expected epochs share
// its day count.
TEST(Cuerpos, Periodos) {
    EXPECT_NEAR(PeriodoDeCuerpo("hv"), 87.9686028 * 224.6953927 / 136.7267899, 1e-9);
    EXPECT_EQ(PeriodoDeCuerpo("hv"), PeriodoDeCuerpo("/hv"));
    EXPECT_NEAR(PeriodoDeCuerpo("hv"), 144.5667, 1e-3);
    EXPECT_EQ(PeriodoDeCuerpo("x"), 360);
    EXPECT_EQ(PeriodoSidereo('x'), 360);
    EXPECT_EQ(PeriodoDeCuerpo("l"), 27.32158213);
    EXPECT_EQ(PeriodoSidereo('l'), 27.3215924);
    EXPECT_EQ(PeriodoDeCuerpo("a"), 1);
    EXPECT_EQ(PeriodoDeCuerpo("F"), FinCiclo - InicioCiclo);
    EXPECT_THROW(PeriodoDeCuerpo("/"), std::out_of_range);
    EXPECT_NO_THROW(PeriodoDeCuerpo("/h"));  // two characters: read as "//h"
    // Two bodies of equal period never separate.
    EXPECT_EQ(PeriodoDeCuerpo("/yY"), 1e32);
}

TEST(Cuerpos, Constantes) {
    EXPECT_EQ(SemiejeDeCuerpo('t'), 0.0);
    EXPECT_EQ(SemiejeDeCuerpo('e'), 1.0);
    // The scale of 't' is one astronomical unit in km although its semiaxis above is 0, so it
    // can't be a plain product of the two.
    EXPECT_NEAR(EscalaArmonicaDeCuerpo('t'), 149597870.7, 1e-6);
    EXPECT_NEAR(EscalaArmonicaDeCuerpo('j') / 149597870.7, 5.2, 0.01);
    EXPECT_EQ(RadioDeCuerpo('t'), 6371);
    EXPECT_EQ(MasaDeCuerpo('t'), 1);
    double h, s, b, a, d, v;
    AparienciaDeCuerpo('t', h, s, b, a, d);
    EXPECT_EQ(h, 240);
    EXPECT_EQ(s, 0.67);
    AparienciaDeCuerpo('Q', h, s, b, a, d);
    EXPECT_EQ(d, 0.3);
    EXPECT_EQ(FactorDeModoYCuerpo('x', 'p', v), 72);
    EXPECT_EQ(v, 1);
    EXPECT_NEAR(FactorDeModoYCuerpo('s', 'j', v), 11.857, 1e-3);
    EXPECT_EQ(FactorDeModoYCuerpo('u', 'j', v), 1);
    double inc, peri, semieje;
    // Day -364.5 is the zero of the century count (dia + 364.5) / 36525 used for Pluto below, so
    // terms in time counted from there vanish and the base constants come back.
    EXPECT_DOUBLE_EQ(ElementosDelPlano("j", inc, peri, semieje, -364.5), 99.443414);
    EXPECT_DOUBLE_EQ(inc, 1.308736);
    EXPECT_EQ(semieje, 5.202561);
    EXPECT_EQ(ElementosDelPlano("jv", inc, peri, semieje, 0.0), 0.0);  // two letters: the default
    EXPECT_EQ(semieje, 1.0);
    ElementosDelPlano("e", inc, peri, semieje, 0.0);
    EXPECT_EQ(inc, -7.25);
}

TEST(Cuerpos, ElementosDeLosCuerposMenores) {
    TElementosOrbita el;
    PrepararElementosMenor(*ElementosMenorDeLetra('H'), el);
    EXPECT_NEAR(el.a, 185.848, 1e-3);
    EXPECT_NEAR(el.n, 0.000389, 1e-6);
    // Reserva holds the motion over 36525.64 days, so it must stay in step with n: 'H' has Reserva
    // checked from n, 'C' has n checked from 7821.2315.
    EXPECT_NEAR(el.Reserva, el.n * 36525.64, 1e-9);
    EXPECT_EQ(el.Rondas, 20);
    EXPECT_NEAR(el.t0, FechaANumeroDia(1997, 4, 1, 0, 0, 0) + 0.135, 1e-9);
    EXPECT_NEAR(el.DiaEquinoccio, FechaANumeroDia(2000, 1, 1, 0, 0, 0), 1e-9);
    EXPECT_NEAR(el.AyanamsaEquinoccio, AyanamsaSerieDeDia(el.DiaEquinoccio) + 0.0073, 1e-12);
    PrepararElementosMenor(*ElementosMenorDeLetra('Q'), el);
    EXPECT_NEAR(el.a, 13.648, 1e-3);
    PrepararElementosMenor(*ElementosMenorDeLetra('C'), el);
    EXPECT_NEAR(el.n, 7821.2315 / 36525.64, 1e-12);
    EXPECT_EQ(el.Reserva, 7821.2315);
    PrepararElementosMenor(*ElementosMenorDeLetra('P'), el);
    EXPECT_NEAR(el.a, 2.7704955, 1e-9);
    // The two offsets add up to -36525 days, so the equinox of 'P' lies one Julian century before
    // 1 January 2000, unlike that of 'H'.
    EXPECT_NEAR(el.DiaEquinoccio, FechaANumeroDia(2000, 1, 1, 0, 0, 0) - 51543 + 15018, 1e-9);
    // An unknown letter gives a null pointer, so the result may be dereferenced, as above, only
    // for letters known to have elements.
    EXPECT_EQ(ElementosMenorDeLetra('x'), nullptr);
}

TEST(Pluton, PesosDeLaMezcla) {
    struct Caso { double dia, peso; };
    // The weight is 1 from -364 to 36160 and reaches 0 at 3650 days beyond either end. Halfway
    // down, at 36160 + 1825 = 37985, it is 0.5.
    const Caso casos[] = {{-364, 1}, {36160, 1}, {-4014, 0}, {39810, 0}, {37985, 0.5}, {-2189, 0.5},
                          {-40000, 0}, {80000, 0}, {10000, 1}};
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(PesoOrbitaPluton(c.dia), c.peso) << c.dia;
}

TEST(Pluton, LejosDeLaEpocaSoloLaPolinomica) {
    for (int anio : {1800, 2100}) {
        double dia = FechaANumeroDia(anio, 1, 1, 0, 0, 0);
        double xs, ys, X, Y, Z, Xp, Yp, Zp;
        PosicionPluton(dia, xs, ys, X, Y, Z);
        PosicionPlutonPolinomica(Xp, Yp, Zp, (dia + 364.5) / 36525.0);
        // Equality is exact, without a tolerance: both years lie outside the blend, so not even a
        // rounding trace of the orbit may reach the result.
        EXPECT_EQ(X, Xp);
        EXPECT_EQ(Y, Yp);
        EXPECT_EQ(Z, Zp);
    }
}

TEST(Pluton, RotarOrbita) {
    double X, Y, Z;
    // With no inclination and no node the rotation only adds 0.5 to the angle of the point (3, 4),
    // whose radius is 5.
    RotarOrbita(X, Y, Z, 3.0, 4.0, 0.5, 0.0, 0.0);
    double r = 5.0, v = std::atan2(4.0, 3.0);
    EXPECT_NEAR(X, r * std::cos(v + 0.5), 1e-8);
    EXPECT_NEAR(Y, r * std::sin(v + 0.5), 1e-8);
    EXPECT_NEAR(Z, 0.0, 1e-8);
    // Against the standard transformation.
    const double w = 1.2, i = 0.3, W = 2.5;
    // The negative second coordinate puts the point in the fourth quadrant, which a plain
    // arctangent of a quotient could confuse with the second.
    RotarOrbita(X, Y, Z, 3.0, -4.0, w, i, W);
    double u = std::atan2(-4.0, 3.0) + w;
    EXPECT_NEAR(X, r * (std::cos(W) * std::cos(u) - std::sin(W) * std::sin(u) * std::cos(i)), 1e-8);
    EXPECT_NEAR(Y, r * (std::sin(W) * std::cos(u) + std::cos(W) * std::sin(u) * std::cos(i)), 1e-8);
    EXPECT_NEAR(Z, r * std::sin(u) * std::sin(i), 1e-8);
    double radio, angulo;
    // The vertical coordinate comes before the horizontal one, as in atan2: (0, -2) is a point on
    // the negative x axis, hence the angle pi.
    PolarDeRectangular(radio, angulo, 0.0, -2.0);
    EXPECT_NEAR(angulo, M_PI, 1e-8);
    EXPECT_NEAR(radio, 2.0, 1e-12);
}

// Geocentric longitudes of Pluto on 1 January at 0h UT, astrometric, mean
// equinox of date, from an independent modern ephemeris.
TEST(Pluton, LongitudesDeMil900ADosMil) {
    const double referencia[] = {75.2422, 85.6051, 96.6694, 108.7214, 122.2488, 137.7950,
                                 156.0283, 177.3903, 201.6116, 227.0804, 251.4462};
    for (int k = 0; k <= 10; ++k) {
        TCarta c;
        c.FijarFecha(FechaANumeroDia(1900 + 10 * k, 1, 1, 0, 0, 0));
        TPosicion p;
        ASSERT_TRUE(c.PosicionDeCache('p', false, p));
        // The remainder folds the difference into -180 to 180, so longitudes on either side of 0
        // would still compare as close.
        EXPECT_NEAR(std::remainder(p.Longitud - referencia[k], 360.0), 0.0, 0.1) << 1900 + 10 * k;
    }
}
