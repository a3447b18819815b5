// Sidereal time, precession, simple Sun, lunar points and elliptic orbits.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/pluton.h"
#include "foundations/calendario.h"
#include "foundations/sideral.h"

TEST(Sideral, TiempoSidereoDeReferencia) {
    EXPECT_NEAR(TiempoSidereo(1.0), (23749.7298 + 236.5553605) / 3600, 1e-12);
    // Source: published worked examples of astronomical algorithms:
    // mean sidereal time at Greenwich 1987-04-10 0h UT = 13h 10m 46.3668s.
    // This linear formula runs 0.53 s slow at 1901 and 0.67 s slow by 1987
    // (its rate is 7e-6 s per day short): one second bounds it over the century.
    double st = TiempoSidereo(FechaANumeroDia(1987, 4, 10, 0, 0, 0));
    EXPECT_NEAR(st * 3600, 13 * 3600 + 10 * 60 + 46.3668, 1.0);
    // The calendar-date form holds the example within half a second.
    EXPECT_NEAR(TiempoSidereoLocalFecha(1987, 4, 10, 0, 0, 0, 0.0) * 3600, 13 * 3600 + 10 * 60 + 46.3668, 0.5);
    // Negative day numbers stay within the day.
    double antiguo = TiempoSidereo(-100000.25);
    EXPECT_GE(antiguo, 0.0);
    EXPECT_LT(antiguo, 24.0);
}

TEST(Sideral, TiempoSidereoLocalFecha) {
    double t = TiempoSidereoLocalFecha(1901, 1, 1, 0, 0, 0, 0.0);
    EXPECT_NEAR(t, 6.663006, 2e-6);
    EXPECT_NEAR((t - TiempoSidereo(1.0)) * 3600, 0.54, 0.01);
    // 1987-04-10 19:21:00 UT: 8h 34m 57.0896s mean sidereal time (published
    // worked examples of astronomical algorithms), within the formula's second.
    t = TiempoSidereoLocalFecha(1987, 4, 10, 19, 21, 0, 0.0);
    EXPECT_NEAR(t * 3600, 8 * 3600 + 34 * 60 + 57.0896, 1.0);
    EXPECT_GE(TiempoSidereoLocalFecha(1987, 4, 10, 23, 59, 59, 30.0), 0.0);
    EXPECT_LE(TiempoSidereoLocalFecha(1987, 4, 10, 23, 59, 59, 30.0), 24.0);
}

TEST(Sideral, Ayanamsa) {
    EXPECT_DOUBLE_EQ(AyanamsaClasica(0.0), 22.474305555555555);
    EXPECT_NEAR(AyanamsaClasica(36525.0), 23.870067, 1e-6);
    EXPECT_NEAR(PrecesionEntreFechas(36525.0, 0.0), 1.395762, 1e-6);
    EXPECT_NEAR(PrecesionEntreFechas(0.0, 36525.0), -1.395762, 1e-6);
}

TEST(Sideral, SolSimpleYPuntosLunares) {
    double M, xs, ys;
    // 2000-01-01 12h: geometric Sun 280.37 (published almanac, within the method's 0.02).
    double sol = PosicionSolSimple(36160.5, M, xs, ys);
    EXPECT_NEAR(sol, 280.37, 0.03);
    EXPECT_NEAR(std::hypot(xs, ys), 0.9833, 1e-3);
    EXPECT_NEAR(std::atan2(ys, xs) * 180 / M_PI + 360.0, sol, 1e-6);
    // Mean node at J2000: 125.0445; mean apogee 263.353 (mean perigee 83.353).
    EXPECT_NEAR(NodoLunarMedio(36160.5), 125.0445, 0.01);
    double media;
    double lilith = LongitudLilith(36160.5, media);
    EXPECT_NEAR(media, 263.353, 0.05);
    // The corrected points are checked against the Moon's apsides below.
    EXPECT_NEAR(std::fabs(std::remainder(lilith - media, 360.0)), 0.0, 5.7);
    EXPECT_NEAR(std::fabs(std::remainder(PerigeoLunar - media - 180.0, 360.0)), 0.0, 35.0);
    EXPECT_GE(PerigeoLunar, 0.0);
    EXPECT_LE(PerigeoLunar, 360.0);
}

namespace {

TElementosOrbita Orbita(double e, int rondas) {
    TElementosOrbita el;
    el.a = 2.0;
    el.e = e;
    el.n = 0.3;
    el.L0 = 40.0;  // mean anomaly 40 at the epoch with omega 0
    el.Rondas = rondas;
    return el;
}

// The eccentric anomaly recovered from the in-plane position (i = Omega = omega = 0).
double AnomaliaExcentrica(const TElementosOrbita& el, double X, double Y) {
    return std::atan2(Y / (el.a * std::sqrt(1 - el.e * el.e)), X / el.a + el.e);
}

}  // namespace

TEST(Sideral, PosicionOrbitalRamasDeKepler) {
    const double M = 40.0 * M_PI / 180;
    double X, Y, Z, b;
    // A long-period comet: Newton's branch whatever the round count.
    TElementosOrbita cometa = Orbita(0.995, 0);
    PosicionOrbital(false, cometa, 0, 0, 0, 0.0, X, Y, Z, b);
    double E = AnomaliaExcentrica(cometa, X, Y);
    EXPECT_NEAR(E - 0.995 * std::sin(E), M, 1e-5);
    // A planet-like orbit: the fixed point with the record's rounds.
    TElementosOrbita menor = Orbita(0.0779, 12);
    PosicionOrbital(false, menor, 0, 0, 0, 0.0, X, Y, Z, b);
    E = AnomaliaExcentrica(menor, X, Y);
    EXPECT_NEAR(E - 0.0779 * std::sin(E), M, 1e-6);
    // With no rounds the fixed point is not iterated: E stays M.
    TElementosOrbita sinRondas = Orbita(0.0779, 0);
    PosicionOrbital(false, sinRondas, 0, 0, 0, 0.0, X, Y, Z, b);
    EXPECT_NEAR(AnomaliaExcentrica(sinRondas, X, Y), M, 1e-6);
    EXPECT_EQ(Z, 0.0);
}

// The two-moment routines run the orbit equations' rounds in step; each lane
// must stop where it stops alone, so the values are exactly those of two
// calls: orbits that stop at their round limit, at a fixed point, with no
// rounds, on Newton's branch, and Pluto in and out of its blend years.
TEST(Sideral, DosMomentosComoDosLlamadas) {
    const TElementosOrbita orbitas[] = {Orbita(0.0779, 3), Orbita(0.0779, 60), Orbita(0.2, 0), Orbita(0.5, 0),
                                        Orbita(0.995, 0)};
    for (const TElementosOrbita& el : orbitas)
        for (double dia : {-30000.0, 0.0, 18262.5, 52000.25}) {
            const double x[2] = {dia, dia + 1.0 / 24.0}, xs[2] = {0.9, 0.91}, ys[2] = {0.3, 0.29}, zs[2] = {0, 0};
            double X[2], Y[2], Z[2], b[2], l[2];
            PosicionesOrbitales(true, el, zs, ys, xs, x, X, Y, Z, b, l);
            for (int k = 0; k < 2; ++k) {
                double X1, Y1, Z1, b1;
                const double l1 = PosicionOrbital(true, el, 0, ys[k], xs[k], x[k], X1, Y1, Z1, b1);
                EXPECT_EQ(l[k], l1) << el.e << " " << el.Rondas << " " << dia << " " << k;
                EXPECT_EQ(X[k], X1);
                EXPECT_EQ(Y[k], Y1);
                EXPECT_EQ(Z[k], Z1);
                EXPECT_EQ(b[k], b1);
            }
        }
    for (double dia : {-6000.0, -2000.0, -364.0 - 1.0 / 48.0, 20000.0, 38000.0, 45000.0}) {
        const double d[2] = {dia, dia + 1.0 / 24.0}, xs[2] = {0.2, 0.21}, ys[2] = {-0.97, -0.96};
        double X[2], Y[2], Z[2];
        PosicionesPlutonConSol(d, xs, ys, X, Y, Z);
        for (int k = 0; k < 2; ++k) {
            double X1, Y1, Z1;
            PosicionPlutonConSol(d[k], xs[k], ys[k], X1, Y1, Z1);
            EXPECT_EQ(X[k], X1) << dia << " " << k;
            EXPECT_EQ(Y[k], Y1);
            EXPECT_EQ(Z[k], Z1);
        }
    }
}

TEST(Sideral, PosicionOrbitalPrecesion) {
    TElementosOrbita el = Orbita(0.2, 10);
    el.i = 10;
    el.Nodo = 80;
    el.DiaEquinoccio = 20000.0;
    el.AyanamsaEquinoccio = AyanamsaClasica(20000.0 + 364.5);
    double X, Y, Z, b, X2, Y2, Z2, b2;
    double sin = PosicionOrbital(false, el, 0, 0.3, 0.9, 20000.0, X, Y, Z, b);
    double con = PosicionOrbital(true, el, 0, 0.3, 0.9, 20000.0, X2, Y2, Z2, b2);
    EXPECT_NEAR(con, sin, 1e-9);
    // Fifty years later the node has moved by the precession.
    double luego = PosicionOrbital(true, el, 0, 0, 0, 20000.0 + 18262.0, X, Y, Z, b);
    double sinP = PosicionOrbital(false, el, 0, 0, 0, 20000.0 + 18262.0, X2, Y2, Z2, b2);
    EXPECT_NEAR(std::remainder(luego - sinP, 360.0), 0.698, 0.01);
}

TEST(Sideral, PlutonYSlotsDeLaTabla) {
    double X, Y, Z, b;
    // Pluto's osculating orbit around 1930 (discovery): heliocentric distance near 40 AU.
    double x = FechaANumeroDia(1930, 1, 1, 0, 0, 0);
    double l = PosicionCometa(SlotPluton, x, 0, 0, X, Y, Z, b);
    EXPECT_NEAR(std::sqrt(X * X + Y * Y + Z * Z), 41.5, 1.5);
    EXPECT_NEAR(l, 107.7, 1.5);  // heliocentric longitude of date, published ephemerides
    EXPECT_THROW(PosicionCometa(0, x, 0, 0, X, Y, Z, b), std::out_of_range);
    EXPECT_THROW(PosicionCometa(11, x, 0, 0, X, Y, Z, b), std::out_of_range);
}

// The corrected apogee ("M Lilith" corrected) and perigee pass through the
// Moon's own apsides: at each of the 27 apogees and perigees of 2000 found
// from the distance of the chart engine's lunar theory (a computation
// independent of these series), the Moon stands within 1 degree of
// the corrected apogee and within 3 degrees of the corrected perigee, where
// the mean points miss by up to 5 and 25 degrees.
TEST(Sideral, ApogeoYPerigeoCorregidosEnLosApsidesDeLaLuna) {
    TCarta c;
    auto luna = [&](double x) {
        c.FijarFecha(x);
        TPosicion p;
        c.PosicionDeCache('l', false, p);
        return p;
    };
    const double inicio = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
    int apogeos = 0, perigeos = 0;
    double peorMedia = 0;
    for (double x = inicio; x < inicio + 366; x += 0.25) {
        const double a = luna(x - 0.25).Distancia, b = luna(x).Distancia, d = luna(x + 0.25).Distancia;
        const bool maximo = b > a && b >= d, minimo = b < a && b <= d;
        if (!maximo && !minimo) continue;
        // The extreme of the distance, by golden-section search.
        double lo = x - 0.25, hi = x + 0.25;
        for (int k = 0; k < 60; ++k) {
            const double m1 = lo + (hi - lo) * 0.382, m2 = lo + (hi - lo) * 0.618;
            const bool izquierda =
                maximo ? luna(m1).Distancia > luna(m2).Distancia : luna(m1).Distancia < luna(m2).Distancia;
            (izquierda ? hi : lo) = izquierda ? m2 : m1;
        }
        const double t = (lo + hi) / 2;
        const double l = luna(t).Longitud;
        double media;
        const double apogeo = LongitudLilith(t, media);
        if (maximo) {
            ++apogeos;
            EXPECT_NEAR(std::remainder(apogeo - l, 360.0), 0.0, 1.0) << t;
            peorMedia = std::max(peorMedia, std::fabs(std::remainder(media - l, 360.0)));
        } else {
            ++perigeos;
            EXPECT_NEAR(std::remainder(PerigeoLunar - l, 360.0), 0.0, 3.0) << t;
            peorMedia = std::max(peorMedia, std::fabs(std::remainder(media + 180 - l, 360.0)));
        }
    }
    EXPECT_EQ(apogeos, 14);
    EXPECT_EQ(perigeos, 13);
    EXPECT_GT(peorMedia, 10.0);  // the corrections matter
}
