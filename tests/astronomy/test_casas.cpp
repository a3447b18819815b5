// House cusps and house positions.
//
// No printed table of houses is at hand: the reference cusps below are
// computed independently from the published geometric definitions of each
// system (house circles through the north and south points for
// Regiomontanus and Campanus, semi-arc trisection for Placidus, trisection of
// the MC's oblique ascension for Koch), with vectors and atan2 rather than the
// program's closed formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "astronomy/casas.h"
#include "astronomy/esfera.h"
#include "foundations/opcionescarta.h"

namespace {

constexpr double Eps = 23.4392911;
constexpr double G = M_PI / 180.0;
constexpr double Minuto = 1.0 / 60.0;

struct Estado {
    double oblicuidad = OblicuidadVigente;
    std::uint8_t sistema = SistemaCasasVigente;
    Estado() { OblicuidadVigente = Eps; }
    ~Estado() {
        OblicuidadVigente = oblicuidad;
        SistemaCasasVigente = sistema;
    }
};

struct V { double x, y, z; };
V Dir(double ra, double dec) {
    return {std::cos(dec * G) * std::cos(ra * G), std::cos(dec * G) * std::sin(ra * G), std::sin(dec * G)};
}
V Cruz(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Punto(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Mod360(double x) { return std::fmod(std::fmod(x, 360.0) + 360.0, 360.0); }
double LongitudEcliptica(V d) {
    return Mod360(std::atan2(d.y * std::cos(Eps * G) + d.z * std::sin(Eps * G), d.x) / G);
}
double Dif(double a, double b) { return std::remainder(a - b, 360.0); }

// Where the great circle through `a` and `b` meets the ecliptic, on b's side.
double CorteConEcliptica(V a, V b) {
    V d = Cruz(Cruz(a, b), Dir(270.0, 90.0 - Eps));
    if (Punto(d, b) < 0) d = {-d.x, -d.y, -d.z};
    return LongitudEcliptica(d);
}

double MC(double ramc) { return Mod360(std::atan2(std::sin(ramc * G), std::cos(ramc * G) * std::cos(Eps * G)) / G); }
double Ascendente(double ramc, double phi) {
    return Mod360(std::atan2(std::cos(ramc * G),
                             -(std::sin(ramc * G) * std::cos(Eps * G) + std::tan(phi * G) * std::sin(Eps * G))) / G);
}
// The ecliptic point of oblique ascension oa under pole `polo`.
double PorAscensionOblicua(double oa, double polo) {
    return Mod360(std::atan2(std::sin(oa * G), std::cos(oa * G) * std::cos(Eps * G) - std::tan(polo * G) * std::sin(Eps * G)) / G);
}
// Offset of cusp n from the MC in the house circle, degrees (11 -> 30 ... 3 -> 150).
double Paso(int n) { return 30.0 * ((n + 2) % 12); }

double Regiomontano(int n, double ramc, double phi) {
    if (n == 10) return MC(ramc);
    V sur = Dir(ramc, phi - 90.0);  // a pole of every house circle's family
    return CorteConEcliptica(sur, Dir(ramc + Paso(n), 0.0));
}
double Campano(int n, double ramc, double phi) {
    if (n == 10) return MC(ramc);
    V cenit = Dir(ramc, phi), este = Dir(ramc + 90.0, 0.0), sur = Dir(ramc, phi - 90.0);
    double h = 90.0 - Paso(n);  // altitude on the prime vertical
    V q{std::cos(h * G) * este.x + std::sin(h * G) * cenit.x, std::cos(h * G) * este.y + std::sin(h * G) * cenit.y,
        std::cos(h * G) * este.z + std::sin(h * G) * cenit.z};
    return CorteConEcliptica(sur, q);
}
double Placidus(int n, double ramc, double phi) {
    if (n == 10) return MC(ramc);
    if (n == 1) return Ascendente(ramc, phi);
    // Cusps 11, 12: hour angle east f x diurnal semi-arc; 2, 3: below the horizon.
    double f = n == 11 ? 1.0 / 3 : n == 12 ? 2.0 / 3 : n == 2 ? 2.0 / 3 : 1.0 / 3;
    double alfa = ramc + Paso(n);
    for (int i = 0; i < 200; ++i) {
        double dec = std::atan(std::tan(Eps * G) * std::sin(alfa * G)) / G;
        double sd = std::acos(-std::tan(phi * G) * std::tan(dec * G)) / G;
        alfa = (n == 11 || n == 12) ? ramc + f * sd : ramc + 180.0 - f * (180.0 - sd);
    }
    return Mod360(std::atan2(std::sin(alfa * G), std::cos(alfa * G) * std::cos(Eps * G)) / G);
}
double Koch(int n, double ramc, double phi) {
    if (n == 10) return MC(ramc);
    double decMC = std::atan(std::tan(Eps * G) * std::sin(ramc * G)) / G;
    double ad = std::asin(std::tan(phi * G) * std::tan(decMC * G)) / G;
    double oaMC = ramc - ad;
    double tramo = 90.0 + ad;
    double oa = n == 11 ? oaMC + tramo / 3 : n == 12 ? oaMC + 2 * tramo / 3 : n == 1 ? ramc + 90
              : n == 2 ? ramc + 90 + tramo / 3 : ramc + 90 + 2 * tramo / 3;
    return PorAscensionOblicua(oa, phi);
}
double Iguales(int n, double ramc, double phi) { return Mod360(Ascendente(ramc, phi) + 30.0 * (n - 1)); }
double Morino(int n, double ramc, double) { return LongitudEcliptica(Dir(ramc + 30.0 * (n - 10), 0.0)); }

}  // namespace

TEST(Casas, CuspidesContraDefinicionesGeometricas) {
    Estado e;
    struct Sistema { int codigo; const char* nombre; std::function<double(int, double, double)> referencia; };
    const Sistema sistemas[] = {
        {CasasPlacidus, "Placidus", Placidus},       {CasasKoch, "Koch", Koch},
        {CasasRegiomontano, "Regiomontano", Regiomontano}, {CasasCampano, "Campano", Campano},
        {CasasIgualesAscendente, "Iguales", Iguales}, {CasasMorino, "Morino", Morino},
    };
    for (const Sistema& s : sistemas) {
        SistemaCasasVigente = static_cast<std::uint8_t>(s.codigo);
        for (double phi : {0.0, 40.4, -60.0})
            for (double ramc : {0.0, 45.0, 123.4, 200.0, 311.0}) {
                double tsg = ramc / 15.0;
                for (int n : {10, 11, 12, 1, 2, 3}) {
                    double c = CuspideSegunSistema(n, tsg, phi, 0.0);
                    EXPECT_NEAR(Dif(c, s.referencia(n, ramc, phi)), 0.0, Minuto)
                        << s.nombre << " cusp " << n << " phi " << phi << " ramc " << ramc;
                    // The opposite cusp lies half a circle away.
                    double o = CuspideSegunSistema((n + 5) % 12 + 1, tsg, phi, 0.0);
                    EXPECT_NEAR(Dif(o, c + 180.0), 0.0, Minuto) << s.nombre << " opposite of " << n;
                }
            }
    }
}

TEST(Casas, LongitudGeograficaDesplazaElRamc) {
    Estado e;
    SistemaCasasVigente = CasasRegiomontano;
    // 3 hours of sidereal time are the same meridian as 45 degrees east.
    for (int n = 1; n <= 12; ++n)
        EXPECT_NEAR(Dif(CuspideSegunSistema(n, 3.0, 40.4, 0.0), CuspideSegunSistema(n, 0.0, 40.4, 45.0)), 0.0, 1e-9);
}

TEST(Casas, TopocentricasYDemasSistemas) {
    Estado e;
    const double tsg = 7.3, phi = 40.4;
    for (int codigo : {CasasPlacidus, CasasTopocentricas, CasasKoch}) {
        SistemaCasasVigente = static_cast<std::uint8_t>(codigo);
        double asc = CuspideSegunSistema(1, tsg, phi, 0), mc = CuspideSegunSistema(10, tsg, phi, 0);
        EXPECT_NEAR(Dif(asc, Ascendente(tsg * 15, phi)), 0.0, Minuto) << codigo;
        EXPECT_NEAR(Dif(mc, MC(tsg * 15)), 0.0, Minuto) << codigo;
        EXPECT_NEAR(Dif(CuspideSegunSistema(7, tsg, phi, 0), asc + 180), 0.0, Minuto) << codigo;
        EXPECT_NEAR(Dif(CuspideSegunSistema(4, tsg, phi, 0), mc + 180), 0.0, Minuto) << codigo;
    }
    // Time-since-rising houses: cusp 1 rises now, cusp 10 rose a quarter of a
    // sidereal day ago; three rounds of inversion bring each within a few degrees.
    SistemaCasasVigente = CasasHoraria;
    EXPECT_NEAR(Dif(CuspideSegunSistema(1, tsg, phi, 0), Ascendente(tsg * 15, phi)), 0.0, 1.0);
    for (int n = 1; n <= 12; ++n) {
        double c = CuspideSegunSistema(n, tsg, phi, 0), a, d;
        EclipticasAEcuatoriales(a, d, c, 0);
        double p = PosicionEnCasas(tsg * 15, SemiarcoDiurno(d, phi), phi, a, d);
        EXPECT_NEAR(std::remainder(p - n, 12.0), 0.0, 0.1) << n;
    }
    SistemaCasasVigente = CasasIgualesMedioCielo;
    EXPECT_NEAR(Dif(CuspideSegunSistema(10, tsg, phi, 0), MC(tsg * 15)), 0.0, 1e-9);
    EXPECT_NEAR(Dif(CuspideSegunSistema(1, tsg, phi, 0), MC(tsg * 15) + 90), 0.0, 1e-9);
    SistemaCasasVigente = CasasAscensionRecta;
    EXPECT_NEAR(Dif(CuspideSegunSistema(10, tsg, phi, 0), MC(tsg * 15)), 0.0, 1e-9);
    EXPECT_NEAR(Dif(CuspideSegunSistema(11, tsg, phi, 0), MC(tsg * 15 + 30)), 0.0, 1e-9);
}

TEST(Casas, LatitudesPolares) {
    Estado e;
    const double tsg = 5.0, phi = 70.0;
    const double mc = CuspideAscensionRecta(10, tsg, phi, 0);
    for (int codigo : {CasasPlacidus, CasasHoraria, CasasKoch, CasasIgualesAscendente, CasasRegiomontano, CasasCampano}) {
        SistemaCasasVigente = static_cast<std::uint8_t>(codigo);
        for (int n = 1; n <= 12; ++n)
            EXPECT_NEAR(Dif(CuspideSegunSistema(n, tsg, phi, 0), mc + 90 + 30 * (n - 1)), 0.0, 1e-9) << codigo << " " << n;
    }
    // Equal right ascension has no fallback; topocentric moves its latitude.
    SistemaCasasVigente = CasasAscensionRecta;
    for (int n = 1; n <= 12; ++n)
        EXPECT_NEAR(CuspideSegunSistema(n, tsg, phi, 0), CuspideAscensionRecta(n, tsg, phi, 0), 1e-12);
    SistemaCasasVigente = CasasTopocentricas;
    EXPECT_NEAR(CuspideSegunSistema(2, tsg, phi, 0), CuspideTopocentrica(2, tsg, LatitudPolarCorregida(phi), 0), 1e-12);
    EXPECT_LT(std::fabs(LatitudPolarCorregida(phi)), 90.0 - Eps);
    EXPECT_EQ(LatitudPolarCorregida(40.0), 40.0);
    // A code above 9 is Placidus without the fallback: finite, within its
    // rounds, and its angles are the true meridian and horizon of the place
    // (closed formulas above), not the fallback's equal houses from the MC.
    for (int codigo : {10, 11, 99}) {
        SistemaCasasVigente = static_cast<std::uint8_t>(codigo);
        for (int n = 1; n <= 12; ++n) EXPECT_TRUE(std::isfinite(CuspideSegunSistema(n, tsg, phi, 0)));
        EXPECT_NEAR(Dif(CuspideSegunSistema(10, tsg, phi, 0), MC(tsg * 15)), 0.0, 1e-6) << codigo;
        EXPECT_NEAR(Dif(CuspideSegunSistema(4, tsg, phi, 0), MC(tsg * 15) + 180), 0.0, 1e-6) << codigo;
        EXPECT_NEAR(Dif(CuspideSegunSistema(1, tsg, phi, 0), Ascendente(tsg * 15, phi)), 0.0, 0.05) << codigo;
        EXPECT_NEAR(Dif(CuspideSegunSistema(7, tsg, phi, 0), Ascendente(tsg * 15, phi) + 180), 0.0, 0.05) << codigo;
        EXPECT_GT(std::fabs(Dif(CuspideSegunSistema(1, tsg, phi, 0), MC(tsg * 15) + 90)), 1.0) << codigo;
    }
    SistemaCasasVigente = 10;
    int rondas;
    CuspidePlacidus(11, tsg, 89.0, 0, 200, 6, 0.05, rondas);
    EXPECT_LE(rondas, 200);
}

TEST(Casas, CuspideDesdeMedioCielo) {
    Estado e;
    SistemaCasasVigente = CasasPlacidus;
    double ramc;
    EXPECT_EQ(CuspideDesdeMedioCielo(1, 2.0, 40.4, 10.0, ramc), CuspideSegunSistema(10, 2.0, 40.4, 10.0));
    EXPECT_DOUBLE_EQ(ramc, 40.0);
    EXPECT_EQ(CuspideDesdeMedioCielo(4, 2.0, 40.4, 10.0, ramc), CuspideSegunSistema(1, 2.0, 40.4, 10.0));
}

TEST(Casas, PosicionDeLasPropiasCuspides) {
    Estado e;
    const double tsg = 9.1, phi = 40.4, ramc = tsg * 15;
    for (int codigo : {CasasPlacidus, CasasKoch, CasasRegiomontano, CasasCampano, CasasMorino, CasasIgualesAscendente,
                       CasasIgualesMedioCielo, CasasAscensionRecta}) {
        SistemaCasasVigente = static_cast<std::uint8_t>(codigo);
        for (int n : {10, 11, 12, 2, 3, 5, 8}) {
            if (codigo == CasasKoch) break;  // Koch cusps are not placed by the semi-arc method
            double c = CuspideSegunSistema(n, tsg, phi, 0);
            double a, d;
            EclipticasAEcuatoriales(a, d, c, 0);
            double p = PosicionEnCasas(ramc, SemiarcoDiurno(d, phi), phi, a, d);
            EXPECT_NEAR(std::remainder(p - n, 12.0), 0.0, 2e-3) << codigo << " cusp " << n;
            EXPECT_GE(p, 1.0);
            EXPECT_LT(p, 13.0);
        }
    }
}

TEST(Casas, RamasDePosicionEnCasas) {
    Estado e;
    double p;
    int clase;
    SistemaCasasVigente = CasasAscensionRecta;
    PosicionEnCasas(p, clase, 100.0, 90.0, 40.0, 100.0, 10.0);
    EXPECT_EQ(p, 10.0);
    SistemaCasasVigente = CasasPlacidus;
    PosicionEnCasas(p, clase, 100.0, 110.0, 40.0, 210.0, 10.0);  // A = SD: the eastern horizon
    EXPECT_EQ(p, 1.0);
    EXPECT_EQ(clase, 2);
    PosicionEnCasas(p, clase, 100.0, 0.0, 70.0, 280.0, -30.0);  // never rises, on the lower meridian
    EXPECT_EQ(clase, 5);
    EXPECT_NEAR(p, 4.0, 1e-12);
    PosicionEnCasas(p, clase, 100.0, 180.0, 70.0, 100.0, 30.0);  // never sets, on the upper meridian
    EXPECT_EQ(clase, 6);
    EXPECT_NEAR(p, 10.0, 1e-12);
    SistemaCasasVigente = CasasTopocentricas;
    PosicionEnCasas(p, clase, 100.0, 110.0, 40.0, 150.0, 10.0);
    EXPECT_EQ(clase, 8);
    EXPECT_EQ(SistemaCasasVigente, CasasTopocentricas);
    SistemaCasasVigente = CasasHoraria;
    PosicionEnCasas(p, clase, 100.0, 110.0, 40.0, 210.0, 10.0);  // rising now
    EXPECT_NEAR(p, 1.0, 1e-12);
    EXPECT_EQ(clase, 2);
}

// The Placidus ascendant (and with it the equal houses from the ascendant)
// up to the polar circle: the ascendant of the sidereal time and obliquity,
// which is also the fixed point of the semi-arc rule for its divisor,
// RA = RAMC + arccos(-tan(eps) tan(phi) sin RA). The iteration toward it used
// to stop at its round limit near the polar circle, up to 16.6' short at 66
// degrees.
TEST(Casas, AscendenteHastaElCirculoPolar) {
    Estado e;
    const double latitudes[] = {0.0, 40.0, 60.0, 64.0, 66.0, -66.0};
    double peor = 0.0;
    for (double phi : latitudes)
        for (double ramc = 3.0; ramc < 360.0; ramc += 7.5) {
            const double tsg = ramc / 15.0;
            int rondas;
            const double asc = CuspidePlacidus(1, tsg, phi, 0, 200, 6, 0.05, rondas);
            const double d = std::fabs(Dif(asc, Ascendente(ramc, phi)));
            peor = std::max(peor, d);
            EXPECT_LT(d, 0.01 * Minuto) << phi << " " << ramc;
            EXPECT_NEAR(Dif(CuspidePlacidus(7, tsg, phi, 0, 200, 6, 0.05, rondas), asc + 180.0), 0.0, 1e-9);
            // The fixed point of the semi-arc rule.
            const double ra = std::atan2(std::sin(asc * G) * std::cos(Eps * G), std::cos(asc * G)) / G;
            const double regla = ramc + std::acos(-std::tan(Eps * G) * std::tan(phi * G) * std::sin(ra * G)) / G;
            EXPECT_NEAR(Dif(ra, regla), 0.0, 1e-9) << phi << " " << ramc;
            SistemaCasasVigente = CasasIgualesAscendente;
            for (int n : {1, 4, 9})
                EXPECT_NEAR(Dif(CuspideSegunSistema(n, tsg, phi, 0), asc + 30.0 * (n - 1)), 0.0, 1e-9) << phi;
            SistemaCasasVigente = CasasPlacidus;
            EXPECT_NEAR(Dif(CuspideSegunSistema(1, tsg, phi, 0), asc), 0.0, 1e-12) << phi;
        }
    EXPECT_LT(peor, 1e-9);
}
