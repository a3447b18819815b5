/*
 * Computes house cusps and, in the other direction, the house position of a point, for the system
 * named by the global SistemaCasasVigente. Cusp requests enter through CuspideSegunSistema, which
 * handles polar latitudes and then picks the routine of the system; PosicionEnCasas does the same
 * for a point given by right ascension and declination. The routines also read the global
 * OblicuidadVigente, so both globals must be set before a call. Placidus cusps come from an
 * iterative search whose results are kept per thread for the last set of inputs. Equal houses and
 * the hourly system build on these same routines.
 */
#include "astronomy/casas.h"

#include <cmath>
#include <cstdlib>

#include "astronomy/esfera.h"
#include "foundations/opcionescarta.h"
#include "foundations/sideraltrig.h"
#include "foundations/vectores.h"

namespace {

constexpr double Pi = static_cast<double>(PiExtendido);
constexpr double Rad = Pi / 180.0;
// Maps a cusp to one of six searches: 1 is the midheaven, 4 the ascendant. A negative entry means
// the opposite cusp is searched and turned by 180, so cusp 4 (-1) is the midheaven plus 180.
constexpr int TablaCuspides[13] = {0, 4, 5, 6, -1, -2, -3, -4, -5, -6, 1, 2, 3};

double N(double x) { return NormalizarGrados(static_cast<double>(x)); }

// arctan(y / x), plus pi when negative, plus pi more when `segundo`; degrees in [0, 360].
double Cuadrante(double y, double x, bool segundo) {
    // Avoids a division by zero: a tiny x sends the arctangent to a quarter turn. Example for the
    // steps below: y = -1, x = -1 gives 45, and `segundo` lifts it to 225.
    if (x == 0.0) x = 1e-300;
    double t = std::atan(y / x);
    if (t < 0) t += Pi;
    if (segundo) t += Pi;
    return N(t / Rad);
}

// The guarded arcsine of the house routines (radians).
double ArcoSenoCasas(double x) {
    // The constant keeps the root off zero at x = 1, where it is 0.001 and the result about 89.94
    // degrees; the absolute value keeps it real for larger x.
    return ArcoTangenteRapida(x / (std::sqrt(std::fabs(1.000001 - x * x)) + 9.999999e-21));
}

// Clamped arccosine (radians).
double ArcoCosenoCasas(double x) {
    // Beyond the limits the point does not rise or does not set, so the semi-arc becomes 0 or a
    // half turn instead of NaN.
    if (x * x >= 1.0) return x > 0 ? 0.0 : Pi;
    return Pi / 2.0 - ArcoTangenteRapida(x / std::sqrt(1.0 - x * x));
}

double Ramc(double tsg, double lambdaG) { return N(15.0 * tsg + lambdaG); }

double Epsilon() { return OblicuidadVigente * Rad; }

// Sidereal time of the place in hours, [0, 24).
double HoraLocal(double tsg, double lambdaG) {
    double h = lambdaG / 15.0 + tsg;
    h -= 24.0 * std::trunc(h / 24.0);
    if (h < 0) h += 24.0;
    return h;
}

// Brings any whole number into 1..12: 0 gives 12, 13 gives 1, -1 gives 11. The inner + 12 is
// needed because % keeps the sign of a negative operand.
int CuspideValida(int n) { return ((n - 1) % 12 + 12) % 12 + 1; }

}  // namespace

double LatitudPolarCorregida(double phi) {
    double e = OblicuidadVigente;
    // Latitudes outside the polar circles pass unchanged. From the circle on, the result falls
    // back toward the equator: with obliquity 23.44, 66.56 stays 66.56 and 80 becomes about 43.2,
    // so there is no jump at the circle.
    if (90.0 - e > std::fabs(phi)) return phi;
    double ce = 1.0 / std::tan(e * Rad);
    return static_cast<double>(std::atan(ce * ce / std::tan(phi * Rad)) / Rad);
}

namespace {
double BusquedaPlacidus(int k, double tsg, double phi, double lambdaG, double e, int maxRondas, int promediarDesde,
                        double tolSegundos, int& rondas);
void BusquedasPlacidus(const int* ks, int cuantos, double tsg, double phi, double lambdaG, double e, int maxRondas,
                       int promediarDesde, double tolSegundos, double* g, int* rondas);
}  // namespace

double CuspidePlacidus(int n, double tsg, double phi, double lambdaG, int maxRondas, int promediarDesde,
                       double tolSegundos, int& rondas) {
    n = CuspideValida(n);
    const int k = std::abs(TablaCuspides[n]);
    const double e = Epsilon();
    // A cusp and its opposite come from the same search: the last circle's
    // six searches are kept for the other half.
    struct Circulo {
        // NaN equals nothing, itself included, so the first comparison fails and no unfilled
        // circle is taken for a result.
        double tsg = NAN, phi = NAN, lambdaG = NAN, e = NAN, tol = NAN;
        int maxRondas = 0, promediarDesde = 0;
        bool hecho[7] = {};
        double g[7] = {};
        int rondas[7] = {};
    };
    thread_local Circulo circulo;
    // Every input of the search is part of the key, the obliquity and the stopping limits too; a
    // new parameter that affects the result must be added here.
    if (!(circulo.tsg == tsg && circulo.phi == phi && circulo.lambdaG == lambdaG && circulo.e == e &&
          circulo.tol == tolSegundos && circulo.maxRondas == maxRondas && circulo.promediarDesde == promediarDesde)) {
        circulo = Circulo{tsg, phi, lambdaG, e, tolSegundos, maxRondas, promediarDesde};
    }
    if (!circulo.hecho[k]) {
        if (k == 1 || k == 4) {
            circulo.g[k] = BusquedaPlacidus(k, tsg, phi, lambdaG, e, maxRondas, promediarDesde, tolSegundos,
                                            circulo.rondas[k]);
            circulo.hecho[k] = true;
        } else {
            // The intermediate cusps are searched together: the four chains
            // of rounds are independent and the processor overlaps them.
            int ks[4], cuantos = 0;
            for (int c : {2, 3, 5, 6})
                if (!circulo.hecho[c]) ks[cuantos++] = c;
            double g[4];
            int r[4];
            BusquedasPlacidus(ks, cuantos, tsg, phi, lambdaG, e, maxRondas, promediarDesde, tolSegundos, g, r);
            for (int l = 0; l < cuantos; ++l) {
                circulo.g[ks[l]] = g[l];
                circulo.rondas[ks[l]] = r[l];
                circulo.hecho[ks[l]] = true;
            }
        }
    }
    // The count belongs to the stored search, so a repeated request reports the rounds of the
    // first one; the midheaven and ascendant report 0.
    rondas = circulo.rondas[k];
    const double g = circulo.g[k];
    return TablaCuspides[n] < 0 ? N(g + 180.0) : g;
}

namespace {

// The ecliptic longitude of cusp k from the right ascension q its search
// ended at (the tenth house's own, unreduced).
double LongitudPlacidus(int k, double q, double e) {
    if (k != 1) {
        // The searches for 5 and 6 use negative divisors and settle west of the meridian, on the
        // cusps opposite to 2 and 3; the half turn brings them across.
        if (k >= 5) q += Pi;
        q -= 2 * Pi * std::floor(q / (2 * Pi));
    }
    double sq, cq;
    SenoCoseno(q, sq, cq);
    double lambda = ArcoTangenteRapida(sq / cq / std::cos(e));
    // Move by half turns onto the branch next to q (measured round the circle;
    // only the test below reads the difference, so a plain reduction serves).
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        // The arctangent loses the half turn. For q = 200 degrees and obliquity 23.44 it gives
        // about 21.6, far from q, so one half turn makes it 201.6. Right ascension and longitude
        // on the ecliptic differ by a few degrees at most, well inside the 0.5 radian limit.
        double d = lambda - q;
        d -= 2 * Pi * std::nearbyint(d / (2 * Pi));
        if (std::fabs(d) <= 0.5) break;
        lambda += Pi;
        lambda -= 2 * Pi * std::floor(lambda / (2 * Pi));
    }
    return N(lambda / Rad);
}

// Cusps ks[0..cuantos) (of 2, 3, 5, 6) by the semi-arc search, their rounds in step.
void BusquedasPlacidus(const int* ks, int cuantos, double tsg, double phi, double lambdaG, double e, int maxRondas,
                       int promediarDesde, double tolSegundos, double* g, int* rondas) {
    // Indexed by k: the share of the semi-arc between the meridian and the cusp, so 3.0 is a third
    // of it and 1.5 two thirds. The first two entries are not used as divisors, since k = 1 has
    // its own formula.
    static constexpr double divisores[7] = {0, 0, 3.0, 1.5, 1.0, -1.5, -3.0};
    // The tolerance comes in seconds of arc and is compared in radians.
    const double tau = tolSegundos / 3600.0 * 0.017453292522222223;
    const double R = 15.0 * HoraLocal(tsg, lambdaG) * Rad;
    const double K = std::tan(e) * std::tan(phi * Rad);
    double q[4];
    bool activa[4];
    for (int l = 0; l < cuantos; ++l) {
        // The first guess spaces the cusps 30 degrees apart from the meridian; with maxRondas at 0
        // it would be the answer.
        q[l] = R + 30.0 * (ks[l] - 1) * Rad;
        rondas[l] = 0;
        activa[l] = true;
    }
    for (int i = 1, quedan = cuantos; i <= maxRondas && quedan > 0; ++i) {
        for (int l = 0; l < cuantos; ++l) {
            if (!activa[l]) continue;
            rondas[l] = i;
            const double anterior = q[l];
            // One round: the current right ascension gives the declination of its ecliptic point,
            // that gives the semi-arc, and its share measured from the meridian is the new right
            // ascension.
            q[l] = R + ArcoCosenoCasas(-SenoRapido(q[l]) * K) / divisores[ks[l]];
            const double cambio = std::fabs(q[l] - anterior);
            // Odd rounds must meet half the tolerance. A finished cusp leaves the loop with its
            // last value, while the others go on.
            if (cambio < ((i % 2 == 0) ? tau : tau / 2.0)) {
                activa[l] = false;
                --quedan;
                continue;
            }
            // Averaging the last two estimates every second round damps a search that swings from
            // one side of its goal to the other.
            if (i >= promediarDesde && i % 2 == 0) q[l] = (q[l] + anterior) / 2.0;
        }
    }
    // A cusp still active at the round limit is converted as it stands; its count then equals
    // maxRondas.
    for (int l = 0; l < cuantos; ++l) g[l] = LongitudPlacidus(ks[l], q[l], e);
}

// Cusp k (1..6, of the positive half of TablaCuspides) by the semi-arc search.
double BusquedaPlacidus(int k, double tsg, double phi, double lambdaG, double e, int maxRondas, int promediarDesde,
                        double tolSegundos, int& rondas) {
    rondas = 0;
    if (k == 4) {
        // The ascendant is the fixed point of the semi-arc rule for its
        // divisor, and its closed form: the iteration crawls toward it near
        // the polar circle and stopped at its round limit well short of it.
        const double R = 15.0 * HoraLocal(tsg, lambdaG) * Rad;
        // atan2 settles the quadrant by itself: on the equator with R = 0 it receives (1, 0) and
        // gives 90 degrees.
        double g = std::atan2(std::cos(R), -(std::sin(R) * std::cos(e) + std::tan(phi * Rad) * std::sin(e))) / Rad;
        return N(g);
    }
    if (k == 1) return LongitudPlacidus(1, 15.0 * HoraLocal(tsg, lambdaG) * Rad, e);
    double g;
    BusquedasPlacidus(&k, 1, tsg, phi, lambdaG, e, maxRondas, promediarDesde, tolSegundos, &g, &rondas);
    return g;
}

}  // namespace

double CuspideKoch(int n, double tsg, double phi, double lambdaG) {
    const double e = Epsilon(), f = phi * Rad, ramc = Ramc(tsg, lambdaG);
    double theta = N(30.0 * n + 60.0);
    // The ascensional difference of the midheaven degree, which shifts the 30-degree steps below
    // by the fraction t.
    double AD = ArcoSenoCasas(std::sin(ramc * Rad) * std::tan(f) * std::tan(e)) / Rad;
    double t, u;
    if (theta < 180) {
        // t runs from -1 to 1 across each half circle: cusp 11 has theta 30 and t = -2/3, cusp 1
        // has theta 90 and t = 0. Cusp 5 gets the same t as 11 with u = -1, which makes it the
        // exact opposite.
        t = theta / 90.0 - 1;
        u = 1;
    } else {
        t = theta / 90.0 - 3;
        u = -1;
    }
    double B = N(theta + ramc + t * AD) * Rad;
    return static_cast<double>(
        Cuadrante(std::sin(B), std::cos(e) * std::cos(B) - u * std::tan(f) * std::sin(e), std::sin(B) < 0));
}

double CuspideTopocentrica(int n, double tsg, double phi, double lambdaG) {
    const double e = Epsilon(), f = phi * Rad, ramc = Ramc(tsg, lambdaG);
    double P, A;
    switch (n) {
    // Opposite cusps share a pole height P and an angle A; the 180 degrees for 4 to 9 are added at
    // the end. At latitude 45 the tangent is 1, so cusp 12 uses about 33.7 degrees and cusp 11
    // about 18.4.
    case 1: case 7: P = f; A = ramc + 90; break;
    case 2: case 8: P = std::atan(2.0 / 3.0 * std::tan(f)); A = ramc + 120; break;
    case 6: case 12: P = std::atan(2.0 / 3.0 * std::tan(f)); A = ramc + 60; break;
    case 3: case 9: P = std::atan(std::tan(f) / 3.0); A = ramc + 150; break;
    case 5: case 11: P = std::atan(std::tan(f) / 3.0); A = ramc + 30; break;
    default: {
        // Cusps 10 and 4 lie on the meridian and need no pole height. The arctangent covers half a
        // circle, and ramc above 180 selects the other half.
        double l = std::atan(std::tan(ramc * Rad) / std::cos(e));
        if (l < 0) l += Pi;
        if (ramc > 180) l += Pi;
        double g = N(l / Rad);
        if (n >= 4 && n <= 9) g = N(g + 180);
        return static_cast<double>(g);
    }
    }
    double a = A * Rad;
    // Y is an auxiliary angle: it folds the latitude term into cos(e + Y), giving the same tangent
    // as the Regiomontanus formula with P in place of the latitude.
    double Y = std::atan(std::tan(P) / std::cos(a));
    double g = Cuadrante(std::cos(Y) * std::tan(a), std::cos(e + Y), std::sin(a) < 0);
    if (n >= 4 && n <= 9) g = N(g + 180);
    return static_cast<double>(g);
}

double CuspideRegiomontano(int n, double tsg, double phi, double lambdaG) {
    const double e = Epsilon(), f = phi * Rad;
    double theta = 30.0 * n + 60.0;
    // Divides the equator into 30-degree steps from the meridian. The latitude term is scaled by
    // sin(theta): it vanishes at cusp 10 and is full at cusp 1.
    double A = (Ramc(tsg, lambdaG) + theta) * Rad;
    return static_cast<double>(Cuadrante(
        std::sin(A), std::cos(e) * std::cos(A) - std::sin(theta * Rad) * std::tan(f) * std::sin(e), std::sin(A) < 0));
}

double CuspideCampano(int n, double tsg, double phi, double lambdaG) {
    const double e = Epsilon(), f = phi * Rad;
    // The extra millionth of a degree keeps theta off exact multiples of 90, where the signs
    // tested below would hang on rounding.
    double theta = (30.0 * n + 60.000001) * Rad;
    // Carries a 30-degree step of the prime vertical onto the equator: at latitude 60, a step of
    // 30 becomes about 16.1. The two tests that follow restore the quadrant lost by the
    // arctangent.
    double h = std::atan(std::cos(f) * std::tan(theta));
    if (h < 0) h += Pi;
    if (std::sin(theta) < 0) h += Pi;
    double A = Ramc(tsg, lambdaG) * Rad + h;
    return static_cast<double>(Cuadrante(
        std::sin(A), std::cos(e) * std::cos(A) - std::sin(h) * std::tan(f) * std::sin(e), std::sin(A) < 0));
}

double CuspideAscensionRecta(int n, double tsg, double, double lambdaG) {
    const double e = Epsilon();
    // Steps of 30 degrees in right ascension, independent of latitude. Cusp 10 is the midheaven,
    // and other routines call it with 10 for that purpose.
    double A = (Ramc(tsg, lambdaG) + 30.0 * n + 60.0) * Rad;
    return static_cast<double>(Cuadrante(std::sin(A), std::cos(e) * std::cos(A), std::sin(A) < 0));
}

double CuspideMorino(int n, double tsg, double, double lambdaG) {
    const double e = Epsilon();
    double A = (Ramc(tsg, lambdaG) + 30.0 * n + 60.0) * Rad;
    // The cosine of the obliquity multiplies the sine here, whereas CuspideAscensionRecta has it
    // on the cosine: equator points are carried to the ecliptic along circles through its poles,
    // not along hour circles.
    double y = std::cos(e) * std::sin(A);
    return static_cast<double>(Cuadrante(y, std::cos(A), y < 0));
}

double CuspideHoraria(int n, double tsg, double phi, double lambdaG) {
    n = CuspideValida(n);
    const double R = 15.0 * HoraLocal(tsg, lambdaG);
    double e = N(TablaCuspides[n] * 30.0 - 30.0 + R);
    for (int ronda = 0; ronda < 3; ++ronda) {
        double de = ArcoTanSenoTan(static_cast<double>(e), OblicuidadVigente);
        // This overload reads SistemaCasasVigente, so the hourly system must be the one in force
        // for the correction to aim at the right cusp.
        double p = PosicionEnCasas(static_cast<double>(R), SemiarcoDiurno(de, phi), phi, static_cast<double>(e), de);
        // The error in houses times 30 is taken off: a guess for cusp 1 that lands at 1.2 moves
        // back by 6 degrees.
        e = N(e - N((p - n) * 30.0));
    }
    double lambda, beta;
    EcuatorialesAEclipticas(lambda, beta, static_cast<double>(e),
                            ArcoTanSenoTan(static_cast<double>(e), OblicuidadVigente));
    return lambda;
}

double CuspideSegunSistema(int n, double tsg, double phi, double lambdaG) {
    const int codigo = SistemaCasasVigente;
    const bool conRespaldo = codigo <= 4 || codigo == 6 || codigo == 7;
    // At or beyond the polar circle some ecliptic degrees never rise or set, so these systems
    // switch method. Topocentric houses use the replaced latitude; the others become equal houses
    // with cusp 10 on the midheaven, since 90 + 30 * 9 is a full turn.
    if (conRespaldo && std::fabs(phi) >= 90.0 - std::fabs(OblicuidadVigente)) {
        if (codigo == CasasTopocentricas) return CuspideTopocentrica(n, tsg, LatitudPolarCorregida(phi), lambdaG);
        return NormalizarGrados(CuspideAscensionRecta(10, tsg, phi, lambdaG) + 90.0 + 30.0 * (n - 1));
    }
    int rondas;
    switch (codigo) {
    case CasasHoraria: return CuspideHoraria(n, tsg, phi, lambdaG);
    case CasasKoch: return CuspideKoch(n, tsg, phi, lambdaG);
    case CasasTopocentricas: return CuspideTopocentrica(n, tsg, phi, lambdaG);
    case CasasIgualesAscendente:
        // Cusp 1 has a closed form, so the round limits passed here have no effect on it; in the
        // default case they govern the search.
        return NormalizarGrados(30.0 * (n - 1) + CuspidePlacidus(1, tsg, phi, lambdaG, 200, 6, 0.05, rondas));
    case CasasIgualesMedioCielo:
        return NormalizarGrados(30.0 * (n - 1) + CuspideAscensionRecta(10, tsg, phi, lambdaG) + 90.0);
    case CasasRegiomontano: return CuspideRegiomontano(n, tsg, phi, lambdaG);
    case CasasCampano: return CuspideCampano(n, tsg, phi, lambdaG);
    case CasasAscensionRecta: return CuspideAscensionRecta(n, tsg, phi, lambdaG);
    case CasasMorino: return CuspideMorino(n, tsg, phi, lambdaG);
    default: return CuspidePlacidus(n, tsg, phi, lambdaG, 200, 6, 0.05, rondas);
    }
}

double CuspideDesdeMedioCielo(int n, double tsg, double phi, double lambdaG, double& ramc) {
    ramc = NormalizarGrados(lambdaG + 15.0 * tsg);
    // Renumbers the cusps from the midheaven: n = 1 asks for cusp 10, n = 4 for cusp 1.
    return CuspideSegunSistema(((n + 8) % 12 + 12) % 12 + 1, tsg, phi, lambdaG);
}

namespace {

void Direccion(TVector3& v, double alfa, double delta) { EsfericasACartesianas(v, alfa, delta, 1.0); }

// House position by projection onto a plane through the point and a pole K.
double PosicionPorProyeccion(int codigo, double ramc, double phi, double alfa, double delta) {
    TVector3 B, K, Nm, U, V, Q;
    Direccion(B, alfa, delta);
    double desplazamiento = 0;
    switch (codigo) {
    case CasasRegiomontano:
        // K is the horizon's north point, on the meridian 90 degrees from the zenith. U and V are
        // the directions where houses 1 and 4 begin, so the angle from U toward V grows with the
        // house number.
        Direccion(K, ramc, phi + 90);
        AsignarVector(Nm, 0, 0, 1);
        Direccion(U, ramc + 90, 0);
        Direccion(V, ramc + 180, 0);
        break;
    case CasasCampano:
        Direccion(K, ramc, phi + 90);
        // Campanus measures in the plane perpendicular to K, the prime vertical, where
        // Regiomontanus measures in the equator; V is therefore the nadir.
        Nm = K;
        Direccion(U, ramc + 90, 0);
        Direccion(V, ramc + 180, -phi);
        break;
    case CasasMorino:
        // The pole of the ecliptic replaces the horizon point, so latitude plays no part.
        Direccion(K, 270, 90 - OblicuidadVigente);
        AsignarVector(Nm, 0, 0, 1);
        Direccion(U, ramc + 90, 0);
        Direccion(V, ramc + 180, 0);
        break;
    default: {  // equal houses
        Direccion(K, 270, 90 - OblicuidadVigente);
        Nm = K;
        int rondas;
        int cusp = codigo == CasasIgualesAscendente ? 1 : 10;
        // The meridian angle already includes the place, so it goes in as hours with longitude 0.
        double C = CuspidePlacidus(cusp, ramc / 15.0, phi, 0.0, 200, 6, 0.05, rondas);
        double a, d;
        EclipticasAEcuatoriales(a, d, C, 0.0);
        Direccion(U, a, d);
        EclipticasAEcuatoriales(a, d, C + 90.0, 0.0);
        Direccion(V, a, d);
        // With the midheaven as U, the angle starts at cusp 10, and 270 / 30 + 1 = 10.
        desplazamiento = codigo == CasasIgualesAscendente ? 0 : 270;
        break;
    }
    }
    InterseccionConPlano(K, B, Nm, Q);
    // Thirty degrees make a house and counting starts at 1: an angle of 45 gives 2.5.
    return NormalizarGrados(AnguloEnPlano(U, V, Q) + desplazamiento) / 30.0 + 1.0;
}

}  // namespace

void PosicionEnCasas(double& p, int& clase, double ramc, double sd, double phi, double alfa, double delta) {
    int c = SistemaCasasVigente;
    if (c == CasasTopocentricas) {
        double phiC = LatitudPolarCorregida(phi);
        // The nested call reads the system from the global, so it is switched to Placidus and then
        // restored. The semi-arc is computed anew because the caller's `sd` belongs to the
        // uncorrected latitude.
        SistemaCasasVigente = CasasPlacidus;
        PosicionEnCasas(p, clase, ramc, SemiarcoDiurno(delta, phiC), phiC, alfa, delta);
        SistemaCasasVigente = CasasTopocentricas;
        clase = 8;
        return;
    }
    if (c == CasasHoraria) {
        // The sidereal angle turned since the point rose. A point risen 90 degrees ago gives 270 /
        // 30 + 1 = 10; one rising now gives 13, folded to 1.
        double g = NormalizarGrados(ramc - (alfa - sd));
        p = (360.0 - g) / 30.0 + 1.0;
        if (p >= 13.0) p -= 12.0;
        clase = 2;
        return;
    }
    // A is the distance east of the meridian, 0 to 360, provided both angles arrive within one
    // turn.
    double a = alfa < ramc ? alfa + 360.0 : alfa;
    double A = a - ramc;
    if (c == CasasAscensionRecta) {
        p = A / 30.0 + 10.0;
        if (p >= 13.0) p -= 12.0;
        clase = 5;
        return;
    }
    if (c == CasasRegiomontano || c == CasasCampano || c == CasasMorino || c == CasasIgualesAscendente ||
        c == CasasIgualesMedioCielo) {
        p = PosicionPorProyeccion(c, ramc, phi, alfa, delta);
        clase = 7;
        return;
    }
    if (sd == 0.0) {
        // A point that never rises has no day arc to divide. Its distance from the lower meridian,
        // -180..180, is spread over houses 1 to 7 at 60 degrees each: 0 gives 4 and 60 gives 5.
        double s = NormalizarGrados(alfa - NormalizarGrados(ramc + 180.0));
        if (s > 180.0) s -= 360.0;
        p = s / 60.0 + 4.0;
        if (p < 1.0) p += 6.0;
        clase = 5;
    } else if (sd == 180.0) {
        double s = NormalizarGrados(ramc - alfa);
        if (s > 180.0) s -= 360.0;
        p = s / 60.0 + 10.0;
        if (p >= 13.0) p -= 6.0;
        clase = 6;
    } else if (A < sd) {
        // Above the horizon in the east: the arc from meridian to rising holds three houses, so A
        // = 45 with sd = 90 gives 11.5.
        p = 3.0 * A / sd + 10.0;
        clase = 1;
    } else if (A >= 180.0) {
        double Ap = A - 180.0;
        // West of the lower meridian the night arc comes first, houses 4 to 7, and then the day
        // arc from setting to the meridian, 7 to 10. With sd = 100, Ap = 40 gives 5.5 and Ap = 130
        // gives 8.5.
        if (Ap < 180.0 - sd) {
            p = 3.0 * Ap / (180.0 - sd) + 4.0;
            clase = 3;
        } else {
            p = 3.0 * (sd + Ap - 180.0) / sd + 7.0;
            clase = 4;
        }
    } else {
        // Below the horizon in the east, a third of the night semi-arc per house: sd = 100 and A =
        // 140 give 2.5.
        p = 3.0 * (A - sd) / (180.0 - sd) + 1.0;
        clase = 2;
    }
}

double PosicionEnCasas(double ramc, double sd, double phi, double alfa, double delta) {
    double p;
    int clase;
    PosicionEnCasas(p, clase, ramc, sd, phi, alfa, delta);
    return p;
}
