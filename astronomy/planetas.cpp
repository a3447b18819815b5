#include "astronomy/planetas.h"

#include <cmath>

#include "astronomy/series_bajas.h"
#include "astronomy/solluna.h"

double RadioPlaneta = 149000000.0;
double DistanciaPlaneta = 149000000.0;
double DistanciaGeocentrica = 0.0;
double TiempoLuzPlaneta = 0.0;

void ReiniciarResultadosPlanetas() {
    RadioPlaneta = DistanciaPlaneta = 149000000.0;
    DistanciaGeocentrica = TiempoLuzPlaneta = 0.0;
}

namespace {

constexpr long double Pi = 3.1415926535897932385L;
constexpr long double Rad = Pi / 180.0L;

struct Polinomio { double c0, c1, c2, c3; };
struct FilaElementos {
    Polinomio L, Peri, e, i, Nodo;
    double n, a;
};

// Mean elements of the date; the mean longitude's linear term is in revolutions
// per century.
constexpr FilaElementos Filas[8] = {
    {},
    {{178.179078, 415.2057519, 0.0003011, 0}, {75.899697, 1.5554889, 0.0002947, 0},
     {0.20561421, 0.00002046, 0.00000003, 0}, {7.002881, 0.0018608, -0.0000183, 0},
     {47.145944, 1.1852083, 0.0001739, 0}, 4.092377098082818, 0.3870986},
    {{342.767053, 162.5533664, 0.0003097, 0}, {130.163833, 1.4080361, -0.0009764, 0},
     {0.00682069, -0.00004774, 0.000000091, 0}, {3.393631, 0.0010058, -0.000001, 0},
     {75.779647, 0.89985, 0.00041, 0}, 1.6021687392528872, 0.7233316},
    {{293.737334, 53.17137642, 0.0003107, 0}, {334.218203, 1.8407584, 0.0001299, -0.00000119},
     {0.0933129, 0.000092064, 0.000000077, 0}, {1.850333, -0.000675, 0.0000126, 0},
     {48.786442, 0.7709917, -0.0000014, -0.00000533}, 0.5240710785740209, 1.5236883},
    {{238.049257, 8.434172183, 0.0003347, -0.00000165}, {12.720972, 1.6099617, 0.00105627, -0.00000343},
     {0.04833475, 0.00016418, -0.0000004676, -0.0000000017}, {1.308736, -0.0056961, 0.0000039, 0},
     {99.443414, 1.01053, 0.00035222, -0.00000851}, 0.08312942834134418, 5.202561},
    {{266.564377, 3.398638567, 0.0003245, -0.0000058}, {91.098214, 1.9584158, 0.00082636, 0.00000461},
     {0.05589232, -0.0003455, -0.000000728, 0.00000000074}, {2.492519, -0.0039189, -0.00001549, 0.00000004},
     {112.790414, 0.8731951, -0.00015218, -0.00000531}, 0.03349788428382558, 9.554747},
    {{244.19747, 1.194065406, 0.000316, -0.0000006}, {171.548692, 1.4844328, 0.0002372, -0.00000061},
     {0.0463444, -0.00002658, 0.000000077, 0}, {0.772464, 0.0006253, 0.0000395, 0},
     {73.477111, 0.4986678, 0.0013117, 0}, 0.01176903131591916, 19.21814},
    {{84.457994, 0.6107942056, 0.0003205, -0.0000006}, {46.727364, 1.4245744, 0.00039082, -0.000000605},
     {0.00899704, 0.00000633, -0.000000002, 0}, {1.779242, -0.0095436, -0.0000091, 0},
     {130.681389, 1.098935, 0.00024987, -0.000004718}, 0.006020157087654341, 30.10957},
};

long double Evaluar(const Polinomio& p, long double T) {
    return p.c0 + T * (p.c1 + T * (p.c2 + T * p.c3));
}

// Whole turns of the theory removed toward zero.
long double ReducirVueltas(long double r) {
    return r - VueltaTeoria * std::trunc(r / VueltaTeoria);
}

// Sines and cosines of the multiples 1..5 of the series arguments.
struct TablaArgumentos {
    long double sen[5][6];
    long double cos[5][6];
    long double Factor(const series_bajas::FactorSerie& f) const {
        return f.coseno ? cos[f.arg][f.multiplo] : sen[f.arg][f.multiplo];
    }
};

long double SumarSerie(const series_bajas::TerminoPerturbacion* t, int cuantos, long double nu,
                       const TablaArgumentos& tabla) {
    long double suma = 0.0L;
    for (int k = 0; k < cuantos; ++k) {
        long double c = t[k].c0 + nu * (t[k].c1 + nu * t[k].c2);
        long double p = tabla.Factor(t[k].f1);
        if (t[k].f2.multiplo != 0) p *= tabla.Factor(t[k].f2);
        suma += c * p;
    }
    return suma;
}

template <int N>
long double Serie(const series_bajas::TerminoPerturbacion (&t)[N], long double nu, const TablaArgumentos& a) {
    return SumarSerie(t, N, nu, a);
}

struct Perturbaciones {
    long double dLambda = 0, dR = 0, dL = 0, dM = 0, dE = 0, dA = 0, dBeta = 0;
};

void PerturbarPlaneta(int k, long double T, const long double Mj[8], long double Msol, long double ek,
                      Perturbaciones& p) {
    using std::cos;
    using std::sin;
    const long double M = Msol;
    const long double M1 = Mj[1], M2 = Mj[2], M3 = Mj[3], M4 = Mj[4];
    switch (k) {
    case 1:
        p.dLambda = 0.00204L * cos(5 * M2 - 2 * M1 + 0.21328L) + 0.00103L * cos(2 * M2 - M1 - 2.8046L) +
                    0.00091L * cos(2 * M4 - M1 - 0.64582L) + 0.00078L * cos(5 * M2 - 3 * M1 + 0.17692L);
        p.dR = 0.000007525L * cos(2 * M4 - M1 + 0.925251L) + 0.000006802L * cos(5 * M2 - 3 * M1 - 4.53642L) +
               0.000005457L * cos(2 * M2 - 2 * M1 - 1.24246L) + 0.000003569L * cos(5 * M2 - M1 - 1.35699L);
        return;
    case 2:
        p.dL = p.dM = Rad * 0.00077L * sin(4.1406L + 2.6227L * T);
        p.dLambda = 0.00313L * cos(2 * M - 2 * M2 - 2.587L) + 0.00198L * cos(3 * M - 3 * M2 + 0.044768L) +
                    0.00136L * cos(M - M2 - 2.0788L) + 0.00096L * cos(3 * M - 2 * M2 - 2.3721L) +
                    0.00082L * cos(M4 - M2 - 3.6318L);
        p.dR = 0.000022501L * cos(2 * M - 2 * M2 - 1.01592L) + 0.000019045L * cos(3 * M - 3 * M2 + 1.61577L) +
               0.000006887L * cos(M4 - M2 - 2.06106L) + 0.000005172L * cos(M - M2 - 0.508065L) +
               0.00000362L * cos(5 * M - 4 * M2 - 1.81877L) + 0.000003283L * cos(4 * M - 4 * M2 + 1.10851L) +
               0.000003074L * cos(2 * M4 - 2 * M2 - 0.962846L);
        return;
    case 3: {
        long double g = 3 * M4 - 8 * M3 + 4 * M;
        p.dL = p.dM = Rad * -(0.01133L * sin(g) + 0.00933L * cos(g));
        p.dLambda = 0.00705L * cos(M4 - M3 - 0.85448L) + 0.00607L * cos(2 * M4 - M3 - 3.2873L) +
                    0.00445L * cos(2 * M4 - 2 * M3 - 3.3492L) + 0.00388L * cos(M - 2 * M3 + 0.35771L) +
                    0.00238L * cos(M - M3 + 0.61256L) + 0.00204L * cos(2 * M - 3 * M3 + 2.7688L) +
                    0.00177L * cos(3 * M3 - M2 - 1.0053L) + 0.00136L * cos(2 * M - 4 * M3 + 2.6894L) +
                    0.00104L * cos(M4 + 0.30749L);
        p.dR = 0.000053227L * cos(M4 - M3 + 0.717864L) + 0.000050989L * cos(2 * M4 - 2 * M3 - 1.77997L) +
               0.000038278L * cos(2 * M4 - M3 - 1.71617L) + 0.000015996L * cos(M - M3 - 0.969618L) +
               0.000014764L * cos(2 * M - 3 * M3 + 1.19768L) + 0.000008966L * cos(M4 - 2 * M3 + 0.761225L) +
               0.000007914L * cos(3 * M4 - 2 * M3 - 2.43887L) + 0.000007004L * cos(2 * M4 - 3 * M3 - 1.79573L) +
               0.00000662L * cos(M - 2 * M3 + 1.97575L) + 0.00000493L * cos(3 * M4 - 3 * M3 - 1.33069L) +
               0.000004693L * cos(3 * M - 5 * M3 + 3.32665L) + 0.000004571L * cos(2 * M - 4 * M3 + 4.27086L) +
               0.000004409L * cos(3 * M4 - M3 - 2.02158L);
        return;
    }
    default:
        break;
    }

    // The outer planets share the long-period arguments.
    const long double nu = T / 5.0L + 0.1L;
    const long double P = ReducirVueltas(4.14473L + 52.9691L * T);
    const long double Q = ReducirVueltas(4.641118L + 21.32991L * T);
    const long double S = ReducirVueltas(4.250177L + 7.478172L * T);
    if (k == 4 || k == 5) {
        using namespace series_bajas;
        long double base[5] = {5 * Q - 2 * P, 2 * P - 6 * Q + 3 * S, Q - P, S - Q, Q};
        TablaArgumentos tabla;
        for (int a = 0; a < 5; ++a)
            for (int m = 1; m <= 5; ++m) {
                tabla.sen[a][m] = sin(m * base[a]);
                tabla.cos[a][m] = cos(m * base[a]);
            }
        long double A, B, de, da;
        if (k == 4) {
            A = Serie(JupiterA, nu, tabla);
            B = Serie(JupiterB, nu, tabla);
            de = Serie(JupiterDe, nu, tabla);
            da = Serie(JupiterDa, nu, tabla);
        } else {
            A = Serie(SaturnoA, nu, tabla);
            B = Serie(SaturnoB, nu, tabla);
            de = Serie(SaturnoDe, nu, tabla);
            da = Serie(SaturnoDa, nu, tabla);
            p.dBeta = Rad * Serie(SaturnoDBeta, nu, tabla);
        }
        p.dL = Rad * A;
        p.dM = p.dL - Rad * B / ek;
        p.dE = de * 1e-7L;
        p.dA = da * 1e-6L;
        return;
    }

    const long double G = ReducirVueltas(1.46205L + 3.81337L * T);
    const long double H = 2 * G - S;
    long double A, B;
    if (k == 6) {
        A = (0.864319L - 0.001583L * nu) * sin(H) + (0.082222L - 0.006833L * nu) * cos(H) +
            0.036017L * sin(2 * H) - 0.003019L * cos(2 * H) + 0.008122L * sin(2 * P - 6 * Q + 3 * S);
        B = 0.120303L * sin(H) + 0.006197L * sin(2 * H) + (0.019472L - 0.000947L * nu) * cos(H);
        p.dE = ((-3349 + 163 * nu) * sin(H) + 20981 * cos(H) + 1311 * cos(2 * H)) * 1e-7L;
        p.dA = -0.003825L * cos(H);
        p.dLambda = (0.010122L - 0.0009879999L * nu) * sin(2 * S - Q) +
                    (-0.038581L + 0.002031L * nu - 0.00191L * nu * nu) * cos(2 * S - Q) +
                    (0.034964L - 0.001038L * nu + 0.000868L * nu * nu) * cos(3 * S - Q) +
                    0.005594L * sin(3 * G - 2 * S) - 0.014808L * sin(S - P) - 0.005794L * sin(S - Q) +
                    0.002347L * cos(S - Q) + 0.009872L * sin(G - S) + 0.008803L * sin(2 * (G - S)) -
                    0.004308L * sin(3 * (G - S));
        p.dBeta = Rad * ((0.000458L * sin(S - Q) - 0.000642L * cos(S - Q) - 0.000517L * cos(4 * (G - S))) * sin(S) -
                         (0.000347L * sin(S - Q) + 0.000853L * cos(S - Q) + 0.000517L * sin(4 * (S - Q))) * cos(S) +
                         0.000403L * (cos(2 * (G - S)) * sin(2 * S) + sin(2 * (G - S)) * cos(2 * S)));
        p.dR = (-25948 + 4985 * cos(S - P) - 1230 * cos(S) + 3354 * cos(S - Q) + 904 * cos(2 * (G - S)) +
                894 * (cos(G - S) - cos(3 * (G - S))) +
                (5795 * cos(S) - 1165 * sin(S) + 1388 * cos(2 * S)) * sin(S - Q) +
                (1351 * cos(S) + 5702 * sin(S) + 1388 * sin(2 * S)) * cos(S - Q)) *
               1e-6L;
    } else {
        A = (-0.589833L + 0.001089L * nu) * sin(H) + (-0.056094L + 0.004658L * nu) * cos(H) -
            0.024286L * sin(2 * H);
        B = 0.024039L * sin(H) - 0.025303L * cos(H) + 0.006206L * sin(2 * H) - 0.005992L * cos(2 * H);
        p.dE = (4389 * sin(H) + 1129 * sin(2 * H) + 4262 * cos(H) + 1089 * cos(2 * H)) * 1e-7L;
        p.dA = (8189 * cos(H) - 817 * sin(H) + 781 * cos(2 * H)) * 1e-6L;
        p.dLambda = -0.009556L * sin(G - P) - 0.005178L * sin(G - Q) + 0.002572L * sin(2 * (G - S)) -
                    0.002972L * cos(2 * (G - S)) * sin(G) - 0.002833L * sin(2 * (G - S)) * cos(G);
        p.dBeta = Rad * (0.000336L * cos(2 * (G - S)) * sin(G) + 0.000364L * sin(2 * (G - S)) * cos(G));
        p.dR = (-40596 + 4992 * cos(G - P) + 2744 * cos(G - Q) + 2044 * cos(G - S) + 1051 * cos(2 * (G - S))) *
               1e-6L;
    }
    p.dL = Rad * A;
    p.dM = p.dL - Rad * B / ek;
}

}  // namespace

void ElementosPlanetarios(TElementosPlanetas& el, double x) {
    long double T = x / 36525.0L;
    for (int k = 1; k <= 7; ++k) {
        const FilaElementos& f = Filas[k];
        long double rev = f.L.c1 * T;
        long double L = f.L.c0 + 360.0L * (rev - std::trunc(rev)) + T * T * (f.L.c2 + T * f.L.c3);
        long double a = std::fabs(L) / 360.0L;
        long double g = 360.0L * (a - std::trunc(a));
        el.L[k] = static_cast<double>(L < 0 ? 360.0L - g : g);
        el.n[k] = f.n;
        el.Peri[k] = static_cast<double>(Evaluar(f.Peri, T));
        el.e[k] = static_cast<double>(Evaluar(f.e, T));
        el.i[k] = static_cast<double>(Evaluar(f.i, T));
        el.Nodo[k] = static_cast<double>(Evaluar(f.Nodo, T));
        el.a[k] = f.a;
    }
}

double PosicionPlaneta(int k, double x, const TElementosPlanetas& el, double LE, double R, double Msol,
                       double& beta, double& longitudHelio, double& latitudHelio) {
    beta = longitudHelio = latitudHelio = 0.0;
    if (k < 1 || k > 7) return 0.0;
    const long double T = x / 36525.0L;
    const long double ik = el.i[k] * Rad;
    long double tau = 0.0L;
    long double ell = 0, b = 0, rp = 0, r = 0, Delta = 0;
    for (int pase = 1; pase <= 2; ++pase) {
        long double Mj[8] = {};
        for (int j = 1; j <= 7; ++j) Mj[j] = (el.L[j] - el.Peri[j] - tau * el.n[j]) * Rad;
        Perturbaciones p;
        PerturbarPlaneta(k, T, Mj, Msol, el.e[k], p);
        long double e = el.e[k] + p.dE;
        long double v, E;
        AnomaliaVerdadera(Mj[k] + p.dM, e, v, E);
        r = (el.a[k] + p.dA) * (1.0L - e * e) / (1.0L + e * std::cos(v));
        long double u = (v / Rad + el.Peri[k] + (p.dL - p.dM) / Rad) * Rad - el.Nodo[k] * Rad;
        r += p.dR;
        long double s = std::sin(ik) * std::sin(u);
        b = std::atan(s / (std::sqrt(1.000001L - s * s) + 9.999999e-21L)) + p.dBeta;
        ell = std::atan(std::cos(ik) * std::sin(u) / std::cos(u)) + el.Nodo[k] * Rad + p.dLambda * Rad;
        if (std::cos(u) < 0) ell += Pi;
        if (ell > VueltaTeoria) ell -= VueltaTeoria;
        rp = r * std::cos(b);
        Delta = std::sqrt(R * R + r * r - 2.0L * R * rp * std::cos(ell - LE));
        tau = 0.005775518L * Delta;
        DistanciaGeocentrica = static_cast<double>(Delta);
        TiempoLuzPlaneta = static_cast<double>(tau);
        if (pase == 1) {
            longitudHelio = static_cast<double>(ell / Rad);
            latitudHelio = static_cast<double>(b / Rad);
        }
    }
    long double d = ell - LE;
    long double lambda;
    if (k >= 3)
        lambda = std::atan(R * std::sin(d) / (rp - R * std::cos(d))) + ell;
    else
        lambda = std::atan(-rp * std::sin(d) / (R - rp * std::cos(d))) + LE + Pi;
    while (lambda < 0.0L) lambda += VueltaTeoria;
    while (lambda > VueltaTeoria) lambda -= VueltaTeoria;
    long double sd = std::sin(d);
    // A planet exactly in line with the Sun leaves the latitude formula without
    // a denominator; its geocentric latitude is then the heliocentric one seen
    // along the same line.
    if (sd == 0.0L)
        beta = static_cast<double>(std::atan(rp * std::tan(b) / (Delta > 0 ? Delta : 1.0L)) / Rad);
    else
        beta = static_cast<double>(
            std::atan(rp * std::sin(b) * std::sin(lambda - ell) / (std::cos(b) * R * sd)) / Rad);
    DistanciaPlaneta = static_cast<double>(Delta);
    RadioPlaneta = static_cast<double>(r);
    return static_cast<double>(lambda / Rad);
}
