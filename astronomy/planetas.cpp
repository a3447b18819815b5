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

constexpr double Pi = 3.1415926535897932385;
constexpr double Rad = Pi / 180.0;
constexpr double Vuelta = static_cast<double>(VueltaTeoria);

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

double Evaluar(const Polinomio& p, double T) {
    return p.c0 + T * (p.c1 + T * (p.c2 + T * p.c3));
}

// Whole turns of the theory removed toward zero.
double ReducirVueltas(double r) {
    return r - Vuelta * std::trunc(r / Vuelta);
}

// Sines and cosines of the multiples 1..5 of the series arguments.
struct TablaArgumentos {
    double sen[5][6];
    double cos[5][6];
    double Factor(const series_bajas::FactorSerie& f) const {
        return f.coseno ? cos[f.arg][f.multiplo] : sen[f.arg][f.multiplo];
    }
};

double SumarSerie(const series_bajas::TerminoPerturbacion* t, int cuantos, double nu,
                       const TablaArgumentos& tabla) {
    double suma = 0.0;
    for (int k = 0; k < cuantos; ++k) {
        double c = t[k].c0 + nu * (t[k].c1 + nu * t[k].c2);
        double p = tabla.Factor(t[k].f1);
        if (t[k].f2.multiplo != 0) p *= tabla.Factor(t[k].f2);
        suma += c * p;
    }
    return suma;
}

template <int N>
double Serie(const series_bajas::TerminoPerturbacion (&t)[N], double nu, const TablaArgumentos& a) {
    return SumarSerie(t, N, nu, a);
}

struct Perturbaciones {
    double dLambda = 0, dR = 0, dL = 0, dM = 0, dE = 0, dA = 0, dBeta = 0;
};

void PerturbarPlaneta(int k, double T, const double Mj[8], double Msol, double ek,
                      Perturbaciones& p) {
    using std::cos;
    using std::sin;
    const double M = Msol;
    const double M1 = Mj[1], M2 = Mj[2], M3 = Mj[3], M4 = Mj[4];
    switch (k) {
    case 1:
        p.dLambda = 0.00204 * cos(5 * M2 - 2 * M1 + 0.21328) + 0.00103 * cos(2 * M2 - M1 - 2.8046) +
                    0.00091 * cos(2 * M4 - M1 - 0.64582) + 0.00078 * cos(5 * M2 - 3 * M1 + 0.17692);
        p.dR = 0.000007525 * cos(2 * M4 - M1 + 0.925251) + 0.000006802 * cos(5 * M2 - 3 * M1 - 4.53642) +
               0.000005457 * cos(2 * M2 - 2 * M1 - 1.24246) + 0.000003569 * cos(5 * M2 - M1 - 1.35699);
        return;
    case 2:
        p.dL = p.dM = Rad * 0.00077 * sin(4.1406 + 2.6227 * T);
        p.dLambda = 0.00313 * cos(2 * M - 2 * M2 - 2.587) + 0.00198 * cos(3 * M - 3 * M2 + 0.044768) +
                    0.00136 * cos(M - M2 - 2.0788) + 0.00096 * cos(3 * M - 2 * M2 - 2.3721) +
                    0.00082 * cos(M4 - M2 - 3.6318);
        p.dR = 0.000022501 * cos(2 * M - 2 * M2 - 1.01592) + 0.000019045 * cos(3 * M - 3 * M2 + 1.61577) +
               0.000006887 * cos(M4 - M2 - 2.06106) + 0.000005172 * cos(M - M2 - 0.508065) +
               0.00000362 * cos(5 * M - 4 * M2 - 1.81877) + 0.000003283 * cos(4 * M - 4 * M2 + 1.10851) +
               0.000003074 * cos(2 * M4 - 2 * M2 - 0.962846);
        return;
    case 3: {
        double g = 3 * M4 - 8 * M3 + 4 * M;
        p.dL = p.dM = Rad * -(0.01133 * sin(g) + 0.00933 * cos(g));
        p.dLambda = 0.00705 * cos(M4 - M3 - 0.85448) + 0.00607 * cos(2 * M4 - M3 - 3.2873) +
                    0.00445 * cos(2 * M4 - 2 * M3 - 3.3492) + 0.00388 * cos(M - 2 * M3 + 0.35771) +
                    0.00238 * cos(M - M3 + 0.61256) + 0.00204 * cos(2 * M - 3 * M3 + 2.7688) +
                    0.00177 * cos(3 * M3 - M2 - 1.0053) + 0.00136 * cos(2 * M - 4 * M3 + 2.6894) +
                    0.00104 * cos(M4 + 0.30749);
        p.dR = 0.000053227 * cos(M4 - M3 + 0.717864) + 0.000050989 * cos(2 * M4 - 2 * M3 - 1.77997) +
               0.000038278 * cos(2 * M4 - M3 - 1.71617) + 0.000015996 * cos(M - M3 - 0.969618) +
               0.000014764 * cos(2 * M - 3 * M3 + 1.19768) + 0.000008966 * cos(M4 - 2 * M3 + 0.761225) +
               0.000007914 * cos(3 * M4 - 2 * M3 - 2.43887) + 0.000007004 * cos(2 * M4 - 3 * M3 - 1.79573) +
               0.00000662 * cos(M - 2 * M3 + 1.97575) + 0.00000493 * cos(3 * M4 - 3 * M3 - 1.33069) +
               0.000004693 * cos(3 * M - 5 * M3 + 3.32665) + 0.000004571 * cos(2 * M - 4 * M3 + 4.27086) +
               0.000004409 * cos(3 * M4 - M3 - 2.02158);
        return;
    }
    default:
        break;
    }

    // The outer planets share the long-period arguments.
    const double nu = T / 5.0 + 0.1;
    const double P = ReducirVueltas(4.14473 + 52.9691 * T);
    const double Q = ReducirVueltas(4.641118 + 21.32991 * T);
    const double S = ReducirVueltas(4.250177 + 7.478172 * T);
    if (k == 4 || k == 5) {
        using namespace series_bajas;
        double base[5] = {5 * Q - 2 * P, 2 * P - 6 * Q + 3 * S, Q - P, S - Q, Q};
        // The multiples by the angle-addition recurrence: one sine and one
        // cosine per argument instead of five of each.
        TablaArgumentos tabla;
        for (int a = 0; a < 5; ++a) {
            const double s1 = sin(base[a]), c1 = cos(base[a]);
            tabla.sen[a][1] = s1;
            tabla.cos[a][1] = c1;
            for (int m = 2; m <= 5; ++m) {
                tabla.sen[a][m] = tabla.sen[a][m - 1] * c1 + tabla.cos[a][m - 1] * s1;
                tabla.cos[a][m] = tabla.cos[a][m - 1] * c1 - tabla.sen[a][m - 1] * s1;
            }
        }
        double A, B, de, da;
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
        p.dE = de * 1e-7;
        p.dA = da * 1e-6;
        return;
    }

    const double G = ReducirVueltas(1.46205 + 3.81337 * T);
    const double H = 2 * G - S;
    double A, B;
    if (k == 6) {
        A = (0.864319 - 0.001583 * nu) * sin(H) + (0.082222 - 0.006833 * nu) * cos(H) +
            0.036017 * sin(2 * H) - 0.003019 * cos(2 * H) + 0.008122 * sin(2 * P - 6 * Q + 3 * S);
        B = 0.120303 * sin(H) + 0.006197 * sin(2 * H) + (0.019472 - 0.000947 * nu) * cos(H);
        p.dE = ((-3349 + 163 * nu) * sin(H) + 20981 * cos(H) + 1311 * cos(2 * H)) * 1e-7;
        p.dA = -0.003825 * cos(H);
        p.dLambda = (0.010122 - 0.0009879999 * nu) * sin(2 * S - Q) +
                    (-0.038581 + 0.002031 * nu - 0.00191 * nu * nu) * cos(2 * S - Q) +
                    (0.034964 - 0.001038 * nu + 0.000868 * nu * nu) * cos(3 * S - Q) +
                    0.005594 * sin(3 * G - 2 * S) - 0.014808 * sin(S - P) - 0.005794 * sin(S - Q) +
                    0.002347 * cos(S - Q) + 0.009872 * sin(G - S) + 0.008803 * sin(2 * (G - S)) -
                    0.004308 * sin(3 * (G - S));
        p.dBeta = Rad * ((0.000458 * sin(S - Q) - 0.000642 * cos(S - Q) - 0.000517 * cos(4 * (G - S))) * sin(S) -
                         (0.000347 * sin(S - Q) + 0.000853 * cos(S - Q) + 0.000517 * sin(4 * (S - Q))) * cos(S) +
                         0.000403 * (cos(2 * (G - S)) * sin(2 * S) + sin(2 * (G - S)) * cos(2 * S)));
        p.dR = (-25948 + 4985 * cos(S - P) - 1230 * cos(S) + 3354 * cos(S - Q) + 904 * cos(2 * (G - S)) +
                894 * (cos(G - S) - cos(3 * (G - S))) +
                (5795 * cos(S) - 1165 * sin(S) + 1388 * cos(2 * S)) * sin(S - Q) +
                (1351 * cos(S) + 5702 * sin(S) + 1388 * sin(2 * S)) * cos(S - Q)) *
               1e-6;
    } else {
        A = (-0.589833 + 0.001089 * nu) * sin(H) + (-0.056094 + 0.004658 * nu) * cos(H) -
            0.024286 * sin(2 * H);
        B = 0.024039 * sin(H) - 0.025303 * cos(H) + 0.006206 * sin(2 * H) - 0.005992 * cos(2 * H);
        p.dE = (4389 * sin(H) + 1129 * sin(2 * H) + 4262 * cos(H) + 1089 * cos(2 * H)) * 1e-7;
        p.dA = (8189 * cos(H) - 817 * sin(H) + 781 * cos(2 * H)) * 1e-6;
        p.dLambda = -0.009556 * sin(G - P) - 0.005178 * sin(G - Q) + 0.002572 * sin(2 * (G - S)) -
                    0.002972 * cos(2 * (G - S)) * sin(G) - 0.002833 * sin(2 * (G - S)) * cos(G);
        p.dBeta = Rad * (0.000336 * cos(2 * (G - S)) * sin(G) + 0.000364 * sin(2 * (G - S)) * cos(G));
        p.dR = (-40596 + 4992 * cos(G - P) + 2744 * cos(G - Q) + 2044 * cos(G - S) + 1051 * cos(2 * (G - S))) *
               1e-6;
    }
    p.dL = Rad * A;
    p.dM = p.dL - Rad * B / ek;
}

}  // namespace

void ElementosPlanetarios(TElementosPlanetas& el, double x) {
    double T = x / 36525.0;
    for (int k = 1; k <= 7; ++k) {
        const FilaElementos& f = Filas[k];
        double rev = f.L.c1 * T;
        double L = f.L.c0 + 360.0 * (rev - std::trunc(rev)) + T * T * (f.L.c2 + T * f.L.c3);
        double a = std::fabs(L) / 360.0;
        double g = 360.0 * (a - std::trunc(a));
        el.L[k] = static_cast<double>(L < 0 ? 360.0 - g : g);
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
    const double T = x / 36525.0;
    const double ik = el.i[k] * Rad;
    double tau = 0.0;
    double ell = 0, b = 0, rp = 0, r = 0, Delta = 0;
    Perturbaciones p;
    for (int pase = 1; pase <= 2; ++pase) {
        double Mj[8] = {};
        for (int j = 1; j <= 7; ++j) Mj[j] = (el.L[j] - el.Peri[j] - tau * el.n[j]) * Rad;
        // The outer planets' perturbations depend on the time alone, so the
        // light-time pass reuses them; the inner ones follow the mean anomalies.
        if (pase == 1 || k <= 3) {
            p = Perturbaciones{};
            PerturbarPlaneta(k, T, Mj, Msol, el.e[k], p);
        }
        double e = el.e[k] + p.dE;
        double v, E;
        AnomaliaVerdadera(Mj[k] + p.dM, e, v, E);
        r = (el.a[k] + p.dA) * (1.0 - e * e) / (1.0 + e * std::cos(v));
        double u = (v / Rad + el.Peri[k] + (p.dL - p.dM) / Rad) * Rad - el.Nodo[k] * Rad;
        r += p.dR;
        double s = std::sin(ik) * std::sin(u);
        b = std::atan(s / (std::sqrt(1.000001 - s * s) + 9.999999e-21)) + p.dBeta;
        ell = std::atan(std::cos(ik) * std::sin(u) / std::cos(u)) + el.Nodo[k] * Rad + p.dLambda * Rad;
        if (std::cos(u) < 0) ell += Pi;
        if (ell > Vuelta) ell -= Vuelta;
        rp = r * std::cos(b);
        Delta = std::sqrt(R * R + r * r - 2.0 * R * rp * std::cos(ell - LE));
        tau = 0.005775518 * Delta;
        DistanciaGeocentrica = static_cast<double>(Delta);
        TiempoLuzPlaneta = static_cast<double>(tau);
        if (pase == 1) {
            longitudHelio = static_cast<double>(ell / Rad);
            latitudHelio = static_cast<double>(b / Rad);
        }
    }
    double d = ell - LE;
    double lambda;
    if (k >= 3)
        lambda = std::atan(R * std::sin(d) / (rp - R * std::cos(d))) + ell;
    else
        lambda = std::atan(-rp * std::sin(d) / (R - rp * std::cos(d))) + LE + Pi;
    while (lambda < 0.0) lambda += Vuelta;
    while (lambda > Vuelta) lambda -= Vuelta;
    double sd = std::sin(d);
    // A planet exactly in line with the Sun leaves the latitude formula without
    // a denominator; its geocentric latitude is then the heliocentric one seen
    // along the same line.
    if (sd == 0.0)
        beta = static_cast<double>(std::atan(rp * std::tan(b) / (Delta > 0 ? Delta : 1.0)) / Rad);
    else
        beta = static_cast<double>(
            std::atan(rp * std::sin(b) * std::sin(lambda - ell) / (std::cos(b) * R * sd)) / Rad);
    DistanciaPlaneta = static_cast<double>(Delta);
    RadioPlaneta = static_cast<double>(r);
    return static_cast<double>(lambda / Rad);
}
