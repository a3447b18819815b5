/*
 * Computes sidereal time, precession, a simple Sun, the mean lunar node, the lunar apogee and
 * perigee, and places on elliptic orbits. An orbit position runs in three stages: a Preparar
 * routine reduces the elements to angles at one moment, a solver turns the mean anomaly into the
 * eccentric anomaly, and a Terminar routine turns the point into the ecliptic, adds the Sun's
 * geocentric position and takes longitude and latitude. The two-moment routines use the same
 * stages but solve both anomalies in one loop. Orbits of eccentricity 0.9 or more go through one
 * long double routine instead. LongitudLilith also writes PerigeoLunar, and the slot routines read
 * the writable TablaOrbitas, so the order of calls matters for those two globals.
 */
#include "foundations/sideral.h"

#include <cmath>
#include <stdexcept>

#include "foundations/calendario.h"
#include "foundations/sideraltrig.h"
#include "foundations/vectores.h"

namespace {

constexpr double Pi = static_cast<double>(PiExtendido);
constexpr double Rad = Pi / 180.0;

// The precession last applied by PosicionOrbital.
double UltimaPrecesion = 0.0;

}  // namespace

// The values follow the field order of TElementosCometa, so reordering that struct silently
// changes the orbit. The mean longitude of 454.68 may exceed 360 because PrepararCometa reduces
// the sum after adding the motion.
const TElementosCometa ElementosPluton = {
    0.00397943, 454.68, 0.250236, 224.01, 0.0, 16.0, 0.0, 109.74, 17.17047, 39.438712, 0.0, 0.0,
};

// Slots 1 to 9 start with zero elements. Asking for one does not fail: the axis is 0, so X, Y and
// Z come out 0 and the longitude is simply the Sun's.
TElementosCometa TablaOrbitas[SlotsOrbitas + 1] = {
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, ElementosPluton,
};

double PerigeoLunar = 0.0;

double TiempoSidereo(double x) {
    double xl = x;
    // Seconds of sidereal time: the day's fraction plus an offset and the daily gain of about
    // 236.56 s. For x = 1.0 the sum is 23986.285 s, or about 6.663 hours.
    double s = (xl - std::trunc(xl)) * 86400.0 + 23749.7298 + 236.5553605 * xl;
    // trunc rounds toward zero, so a negative sum keeps its sign here and needs the added day
    // below to land in the range from 0 to 24 hours.
    s -= 86400.0 * std::trunc(s / 86400.0);
    if (s < 0) s += 86400.0;
    return static_cast<double>(s / 3600.0);
}

double TiempoSidereoLocalFecha(int anio, int mes, int dia, int hora, int minuto, int segundo, double x) {
    // Day 0 of January is the base, so that N is the day of the year, with 1 January as 1.
    double base = DiasDesde1900(anio, 1, 0);
    double N = DiasDesde1900(anio, mes, dia) - base;
    double T = base / 36525.0;
    double R0 = 6.6460656 + 0.051262 * T + 0.00002581 * T * T;
    double B = 24.0 - R0 - 2400.0 * (T - (anio - 1900) / 100.0);
    double t = 0.0657098 * N - B + 1.002737908 * (hora + x + (minuto + segundo / 60.0) / 60.0);
    // An infinite value would never leave the loops below, since taking 24 from it changes
    // nothing. The upper loop stops at 24 itself, so exactly 24.0 can be returned.
    if (!std::isfinite(t)) return 0.0;
    while (t < 0.0) t += 24.0;
    while (t > 24.0) t -= 24.0;
    return static_cast<double>(t);
}

double PrecesionEntreFechas(double x1, double x0) {
    // The yearly rate, in seconds of time along the equator, is taken at the midpoint of the two
    // dates. It is therefore the same in both directions, and swapping the dates only flips the
    // sign of the result.
    double m = 3.07234 + 0.00186 * (static_cast<double>(x1) + x0) / 36525.0 / 2.0;
    double r = m * 7.272205e-5 * ((static_cast<double>(x1) - x0) / 365.2425);
    // Dividing by the cosine of the obliquity turns the equatorial motion into motion in ecliptic
    // longitude. Near 1900 one year gives about 0.01395 degrees, or 50.2 arc seconds.
    return static_cast<double>(r / std::cos(23.4425 * Rad) / Rad);
}

double AyanamsaClasica(double x) { return PrecesionEntreFechas(x, 0.0) + 22.474305555555555; }

double AnguloCompletoGrados(double y, double x) {
    constexpr double PiD = static_cast<double>(PiExtendido);
    double t;
    // A zero or negligible x would make the quotient infinite or huge, so the axis is chosen
    // directly. When both are zero the result is 90 degrees, because y >= 0 holds.
    if (x == 0 || std::fabs(x) < 1e-14 * std::fabs(y)) {
        t = y >= 0 ? PiD / 2 : 4.71238898038469;
    } else {
        // The quotient loses the quadrant, which the signs restore: y = -1, x = -1 gives 45 + 180
        // = 225 degrees, and y = -1, x = 1 gives -45 + 360 = 315.
        t = ArcoTangenteRapida(y / x);
        if (x < 0) t += PiD;
        else if (y < 0) t += 2 * PiD;
    }
    return t / Rad;
}

double PosicionSolSimple(double x, double& M, double& xs, double& ys) {
    double L = Normalizar360(static_cast<double>(278.965 + 0.985647342 * x));
    double w = 281.235 + 0.0000469 * x;
    // The difference is not reduced to a full circle, so the M handed back can be negative: with w
    // near 281 it runs from about -281 to 79 degrees, in radians.
    double Mr = (L - w) * Rad;
    // Two terms of the equation of the centre lead from the mean to the true anomaly; the distance
    // R then follows from the ellipse equation with eccentricity 0.01675.
    double v = Mr + 1.91934 * Rad * SenoRapido(Mr) + 0.02 * Rad * SenoRapido(2 * Mr);
    double lambda = Normalizar360(static_cast<double>(w + v / Rad));
    double R = 0.999721 / (1.0 + 0.01675 * CosenoRapido(v));
    M = static_cast<double>(Mr);
    double sl, cl;
    SenoCoseno(lambda * Rad, sl, cl);
    xs = static_cast<double>(R * cl);
    ys = static_cast<double>(R * sl);
    return static_cast<double>(lambda);
}

// The node runs backwards, once round in about 6798 days, hence the minus sign.
double NodoLunarMedio(double x) { return Normalizar360(239.88633 - 0.0529542218815 * x); }

double LongitudLilith(double x, double& media) {
    double A = Normalizar360(static_cast<double>(194.9351537 + 0.11140380616588116 * x));
    double t = x / 365242.2;
    media = Normalizar360(static_cast<double>(A - 0.99676726 * t * t + 0.13010136 * t + 0.00514183));
    double M, xs, ys;
    // D is the Sun's distance from the mean apogee. The corrections use only sines of multiples of
    // 2D, so they vanish when the Sun is at 0, 90, 180 or 270 degrees from it.
    double D = (PosicionSolSimple(x, M, xs, ys) - media) * Rad;
    // sin 2kD for k = 1..10 by the angle-addition recurrence from one sine
    // and cosine of 2D.
    double sen[11], cos2k[11];
    double s2, c2;
    SenoCoseno(2 * D, s2, c2);
    sen[0] = 0.0, cos2k[0] = 1.0;
    for (int k = 1; k <= 10; ++k) {
        sen[k] = sen[k - 1] * c2 + cos2k[k - 1] * s2;
        cos2k[k] = cos2k[k - 1] * c2 - sen[k - 1] * s2;
    }
    // Overwritten at each call, so a caller must take it before asking for another day. At D = 45
    // degrees the odd sines alternate between 1 and -1 and the even ones vanish: the perigee moves
    // by about +19.98 degrees and the apogee below by -4.36.
    PerigeoLunar = Normalizar360(static_cast<double>(
        media + 180.0 + 22.3 * sen[1] - 6.7469 * sen[2] + 2.9756 * sen[3] - 1.5497 * sen[4] + 0.8789 * sen[5] -
        0.5322 * sen[6] + 0.3621 * sen[7] - 0.2348 * sen[8] + 0.1372 * sen[9] - 0.1081 * sen[10]));
    return Normalizar360(static_cast<double>(media - 4.564 * sen[1] - 0.8963 * sen[2] - 0.2082 * sen[3]));
}

namespace {

constexpr long double RadExtendido = PiExtendido / 180.0L;

// A near-parabolic orbit (Kepler by twenty Newton rounds that do not converge
// near perihelion, and an axis of hundreds of AU over a small perihelion
// distance) follows every rounding: it keeps the extended precision.
double PosicionOrbitalExtendida(bool precesar, const TElementosOrbita& el, double zs, double ys, double xs, double x,
                       double& X, double& Y, double& Z, double& beta) {
    long double dt = static_cast<long double>(x) - el.t0;
    long double P = 0.0L;
    // AyanamsaClasica counts from 1900 January 0.5, while x is a day number; adding 364.5 converts
    // it. Without precesar the node stays in the elements' own equinox.
    if (precesar) P = static_cast<long double>(AyanamsaClasica(x + 364.5)) - el.AyanamsaEquinoccio;
    UltimaPrecesion = static_cast<double>(P);
    // The reduced angles pass through double; the Kepler rounds and the point in the orbit plane
    // keep long double.
    long double nodo = Normalizar360(static_cast<double>(P + el.Nodo + el.NodoPunto * dt));
    long double omega = Normalizar360(static_cast<double>(el.Perihelio + el.PerihelioPunto * dt));
    long double L = Normalizar360(static_cast<double>(el.L0 + el.n * dt));
    long double M = Normalizar360(static_cast<double>(L - omega)) * RadExtendido;
    long double e = el.e;
    long double E = M;
    // A round that returns its own input would return it at every later round.
    if (e <= 0.35) {
        for (int k = 0; k < el.Rondas; ++k) {
            const long double siguiente = M + e * std::sin(E);
            if (siguiente == E) break;
            E = siguiente;
        }
    } else {
        for (int k = 0; k < 20; ++k) {
            const long double siguiente = E + (M + e * std::sin(E) - E) / (1.0L - e * std::cos(E));
            if (siguiente == E) break;
            E = siguiente;
        }
    }
    long double xp = el.a * (std::cos(E) - e);
    long double yp = el.a * std::sqrt(1.0L - e * e) * std::sin(E);

    TVector3 ejes[2];
    AsignarVector(ejes[0], 1, 0, 0);
    AsignarVector(ejes[1], 0, 1, 0);
    for (TVector3& v : ejes) {
        RotarEnEje('z', v, std::cos(omega * RadExtendido), std::sin(omega * RadExtendido));
        RotarEnEje('x', v, std::cos(el.i * RadExtendido), std::sin(el.i * RadExtendido));
        RotarEnEje('z', v, std::cos(nodo * RadExtendido), std::sin(nodo * RadExtendido));
    }
    X = static_cast<double>(xp * ejes[0].x + yp * ejes[1].x);
    Y = static_cast<double>(xp * ejes[0].y + yp * ejes[1].y);
    Z = static_cast<double>(xp * ejes[0].z + yp * ejes[1].z);
    // X, Y and Z stay heliocentric for the caller; the Sun's position is added only for the
    // direction seen from the Earth.
    long double gx = static_cast<long double>(X) + xs, gy = static_cast<long double>(Y) + ys;
    beta = static_cast<double>(std::atan((Z + zs) / std::sqrt(gx * gx + gy * gy)) / RadExtendido);
    return Normalizar360(RadianesAGrados(ArcoTangenteCompleta(static_cast<double>(gy), static_cast<double>(gx))));
}

}  // namespace

namespace {

// The fixed-point rounds E = M + e sin E of several orbits in step, each lane
// stopping where it stops alone (at its round limit, or at a round that
// returns its own input, which every later round would return again): the
// chains are independent and the processor overlaps them.
template <int N>
void PuntoFijoKepler(const double (&M)[N], const double (&e)[N], const int (&rondas)[N], double (&E)[N], int n = N) {
    // Marks the lanes still running. N is deduced from the braced lists of the callers, and n may
    // restrict the work to the first lanes.
    bool sigue[N];
    int quedan = n, maximo = 0;
    for (int l = 0; l < n; ++l) {
        E[l] = M[l];
        sigue[l] = true;
        if (rondas[l] > maximo) maximo = rondas[l];
    }
    for (int r = 0; r < maximo && quedan > 0; ++r) {
        for (int l = 0; l < n; ++l) {
            if (!sigue[l]) continue;
            // A lane past its own limit is given its present value back, which the test below
            // takes as finished, so a longer neighbour cannot add rounds to it. With zero rounds E
            // stays equal to M.
            const double siguiente = r < rondas[l] ? M[l] + e[l] * SenoRapido(E[l]) : E[l];
            if (siguiente == E[l]) {
                sigue[l] = false;
                --quedan;
                continue;
            }
            E[l] = siguiente;
        }
    }
}

// An orbit's angles at one moment, before Kepler's equation.
struct AngulosOrbita {
    // nodo and omega are in degrees, M is in radians.
    double nodo, omega, M;
};

AngulosOrbita PrepararOrbita(bool precesar, const TElementosOrbita& el, double x) {
    double dt = static_cast<double>(x) - el.t0;
    double P = 0.0;
    if (precesar) P = static_cast<double>(AyanamsaClasica(x + 364.5)) - el.AyanamsaEquinoccio;
    UltimaPrecesion = static_cast<double>(P);
    AngulosOrbita a;
    a.nodo = Normalizar360(static_cast<double>(P + el.Nodo + el.NodoPunto * dt));
    a.omega = Normalizar360(static_cast<double>(el.Perihelio + el.PerihelioPunto * dt));
    double L = Normalizar360(static_cast<double>(el.L0 + el.n * dt));
    // L0 includes omega, so subtracting omega leaves the mean anomaly. The difference can be
    // negative and is reduced again: L = 10 and omega = 350 give -340, hence 20 degrees.
    a.M = Normalizar360(static_cast<double>(L - a.omega)) * Rad;
    return a;
}

// Newton's rounds for the eccentric orbits, several in step as above, each
// lane stopping at its twentieth round or at a round that returns its input.
template <int N>
void KeplerNewton(const double (&M)[N], const double (&e)[N], double (&E)[N], int n = N) {
    bool sigue[N];
    int quedan = n;
    for (int l = 0; l < n; ++l) {
        E[l] = M[l];
        sigue[l] = true;
    }
    for (int r = 0; r < 20 && quedan > 0; ++r) {
        for (int l = 0; l < n; ++l) {
            if (!sigue[l]) continue;
            double sE, cE;
            SenoCoseno(E[l], sE, cE);
            // Newton's step for E - e sin E = M. PosicionOrbital sends only eccentricities below
            // 0.9 here, so the divisor stays above 0.1.
            const double siguiente = E[l] + (M[l] + e[l] * sE - E[l]) / (1.0 - e[l] * cE);
            if (siguiente == E[l]) {
                sigue[l] = false;
                --quedan;
                continue;
            }
            E[l] = siguiente;
        }
    }
}

double TerminarOrbita(const TElementosOrbita& el, const AngulosOrbita& a, double E, double zs, double ys, double xs,
                      double& X, double& Y, double& Z, double& beta) {
    const double e = el.e;
    // Each angle's sine and cosine together.
    double sE, cE, so, co, si, ci, sn, cn;
    SenoCoseno(E, sE, cE);
    SenoCoseno(a.omega * Rad, so, co);
    SenoCoseno(el.i * Rad, si, ci);
    SenoCoseno(a.nodo * Rad, sn, cn);
    // The point in the orbit plane, with the Sun at the origin and the perihelion on the x axis: E
    // = 0 gives xp = a(1 - e) and yp = 0.
    double xp = el.a * (cE - e);
    double yp = el.a * std::sqrt(1.0 - e * e) * sE;

    // The point has no component across its plane, so turning two unit axes is enough. The order
    // is fixed: omega within the plane, then the inclination, then the node; another order gives
    // another orbit.
    TVector3 ejes[2];
    AsignarVector(ejes[0], 1, 0, 0);
    AsignarVector(ejes[1], 0, 1, 0);
    for (TVector3& v : ejes) {
        RotarEnEje('z', v, co, so);
        RotarEnEje('x', v, ci, si);
        RotarEnEje('z', v, cn, sn);
    }
    X = static_cast<double>(xp * ejes[0].x + yp * ejes[1].x);
    Y = static_cast<double>(xp * ejes[0].y + yp * ejes[1].y);
    Z = static_cast<double>(xp * ejes[0].z + yp * ejes[1].z);
    double gx = static_cast<double>(X) + xs, gy = static_cast<double>(Y) + ys;
    beta = static_cast<double>(ArcoTangenteRapida((Z + zs) / std::sqrt(gx * gx + gy * gy)) / Rad);
    return Normalizar360(AnguloCompletoGrados(gy, gx));
}

// A slot's angles at one moment, before Kepler's equation.
struct AngulosCometa {
    // F is the number of days since the slot's epoch; w and nodo are in degrees, M is in radians.
    double F, w, nodo, M;
};

AngulosCometa PrepararCometa(const TElementosCometa& c, double x) {
    AngulosCometa a;
    a.F = static_cast<double>(x) - c.Epoca;
    double L = Normalizar360(static_cast<double>(c.LongitudMedia + c.n * a.F));
    a.w = Normalizar360(static_cast<double>(c.Perihelio + c.PerihelioPunto * a.F));
    a.nodo = Normalizar360(static_cast<double>(c.Nodo + c.NodoPunto * a.F));
    // Here the perihelion is a longitude, measured like L, so their difference is the mean anomaly
    // directly.
    a.M = Normalizar360(static_cast<double>(L - a.w)) * Rad;
    return a;
}

double TerminarCometa(int k, const TElementosCometa& c, const AngulosCometa& a, double E, double xs, double ys,
                      double& X, double& Y, double& Z, double& beta) {
    const double e = c.e;
    const double cE = CosenoRapido(E);
    double cv = (cE - e) / (1.0 - e * cE);
    double v;
    // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
    if (cv >= 1.0) v = 0.0;
    else if (cv <= -1.0) v = 180.0;
    else v = std::acos(cv) / Rad;
    // acos covers only half the circle. Past the aphelion the angle is mirrored: a v of 100
    // degrees becomes 260.
    if (E > Pi) v = 360.0 - v;
    // Both w and v count from the perihelion's longitude, so taking off the node gives the angle
    // along the orbit from the node, which the rotation below needs.
    double u = (a.w + v - a.nodo) * Rad;
    // An extra shift for Pluto alone, in arc minutes, with a period of 260 years. At 94 years from
    // the epoch the cosine is 1 and the shift is 51 + 33 - 57.84 = 26.16 minutes; its lowest value
    // is -75.84.
    if (k == SlotPluton)
        u += (51.0 * CosenoRapido(Pi * (a.F / 365.24 + 1.0 - 95.0) / 130.0) + 33.0 - 57.84) / 60.0 * Rad;
    double r = c.a * (1.0 - e * cE);
    // Each angle's sine and cosine together.
    double su, cu, sW, cW, si, ci;
    SenoCoseno(u, su, cu);
    SenoCoseno(a.nodo * Rad, sW, cW);
    SenoCoseno(c.i * Rad, si, ci);
    double Xl = r * (cu * cW - ci * su * sW);
    double Yl = r * (ci * su * cW + cu * sW);
    double Zl = r * si * su;
    X = static_cast<double>(Xl);
    Y = static_cast<double>(Yl);
    Z = static_cast<double>(Zl);
    double gx = Xl + xs, gy = Yl + ys;
    double lambda;
    // Keeps the division below from meeting a zero gx; the signs then pick the quadrant as in
    // AnguloCompletoGrados.
    if (gx == 0.0) lambda = gy >= 0 ? Pi / 2 : 3 * Pi / 2;
    else {
        lambda = ArcoTangenteRapida(gy / gx);
        if (gx > 0 && gy < 0) lambda += 2 * Pi;
        else if (gx < 0) lambda += Pi;
    }
    // Zl is used without a solar term: the slot routines take no zs and place the Sun in the
    // ecliptic plane.
    beta = static_cast<double>(ArcoTangenteRapida(Zl / std::sqrt(gx * gx + gy * gy)) / Rad);
    return Normalizar360(static_cast<double>(lambda / Rad));
}

const TElementosCometa& SlotCometa(int k) {
    // Entry 0 exists in the array but is refused too. Both callers come here first, so their
    // outputs are untouched when it throws.
    if (k < 1 || k > SlotsOrbitas) throw std::out_of_range("PosicionCometa: slot fuera de la tabla");
    return TablaOrbitas[k];
}

}  // namespace

double PosicionOrbital(bool precesar, const TElementosOrbita& el, double zs, double ys, double xs, double x,
                       double& X, double& Y, double& Z, double& beta) {
    // The Sun's coordinates arrive as zs, ys, xs, the reverse of PosicionCometa's xs, ys. They
    // share one type, so a swapped call still compiles.
    if (el.e >= 0.9) return PosicionOrbitalExtendida(precesar, el, zs, ys, xs, x, X, Y, Z, beta);
    const AngulosOrbita a = PrepararOrbita(precesar, el, x);
    double E[1];
    // Each fixed-point round shrinks the error by a factor of at most about e, which suits small
    // eccentricities; Newton takes over above 0.35, and Rondas is then ignored.
    if (el.e <= 0.35)
        PuntoFijoKepler({a.M}, {el.e}, {el.Rondas}, E);
    else
        KeplerNewton({a.M}, {el.e}, E);
    return TerminarOrbita(el, a, E[0], zs, ys, xs, X, Y, Z, beta);
}

void PosicionesOrbitales(bool precesar, const TElementosOrbita& el, const double (&zs)[2], const double (&ys)[2],
                         const double (&xs)[2], const double (&x)[2], double (&X)[2], double (&Y)[2], double (&Z)[2],
                         double (&beta)[2], double (&longitud)[2]) {
    // The extended routine has no form for two lanes, so the moments are computed in turn.
    if (el.e >= 0.9) {
        for (int l = 0; l < 2; ++l)
            longitud[l] = PosicionOrbital(precesar, el, zs[l], ys[l], xs[l], x[l], X[l], Y[l], Z[l], beta[l]);
        return;
    }
    const AngulosOrbita a[2] = {PrepararOrbita(precesar, el, x[0]), PrepararOrbita(precesar, el, x[1])};
    double E[2];
    if (el.e <= 0.35)
        PuntoFijoKepler({a[0].M, a[1].M}, {el.e, el.e}, {el.Rondas, el.Rondas}, E);
    else
        KeplerNewton({a[0].M, a[1].M}, {el.e, el.e}, E);
    for (int l = 0; l < 2; ++l) longitud[l] = TerminarOrbita(el, a[l], E[l], zs[l], ys[l], xs[l], X[l], Y[l], Z[l], beta[l]);
}

double PosicionCometa(int k, double x, double xs, double ys, double& X, double& Y, double& Z, double& beta) {
    const TElementosCometa& c = SlotCometa(k);
    const AngulosCometa a = PrepararCometa(c, x);
    double E[1];
    // The error shrinks at least by the factor e each round, so Pluto's 16 rounds at e = 0.250236
    // divide it by about four thousand million.
    PuntoFijoKepler({a.M}, {c.e}, {static_cast<int>(c.Rondas)}, E);
    return TerminarCometa(k, c, a, E[0], xs, ys, X, Y, Z, beta);
}

void PosicionesCometa(int k, const double (&x)[2], const double (&xs)[2], const double (&ys)[2], double (&X)[2],
                      double (&Y)[2], double (&Z)[2], double (&beta)[2], double (&longitud)[2]) {
    const TElementosCometa& c = SlotCometa(k);
    const AngulosCometa a[2] = {PrepararCometa(c, x[0]), PrepararCometa(c, x[1])};
    // Rondas is stored as a double; the cast drops a fraction, and the braced int lists would
    // reject the unconverted value.
    const int rondas = static_cast<int>(c.Rondas);
    double E[2];
    PuntoFijoKepler({a[0].M, a[1].M}, {c.e, c.e}, {rondas, rondas}, E);
    for (int l = 0; l < 2; ++l) longitud[l] = TerminarCometa(k, c, a[l], E[l], xs[l], ys[l], X[l], Y[l], Z[l], beta[l]);
}
