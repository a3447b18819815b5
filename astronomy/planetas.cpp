#include "astronomy/planetas.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

#include "astronomy/kepler.h"
#include "astronomy/series_bajas.h"
#include "astronomy/solluna.h"
#include "foundations/sideraltrig.h"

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

// Sines and cosines of the multiples 1..5 of the series arguments, indexed
// [argument][multiple][0 sine, 1 cosine]. Multiple 0 holds 1 for both: the
// absent second factor of a term.
struct TablaArgumentos {
    double f[5][6][2];
};

// A factor's place in the flattened TablaArgumentos.
constexpr unsigned char IndiceFactor(const series_bajas::FactorSerie& x) {
    return static_cast<unsigned char>((x.arg * 6 + x.multiplo) * 2 + (x.coseno ? 1 : 0));
}

// One term of a table: its factors' places, and whether it has a second
// factor or a polynomial in nu, are known at compile time. A missing factor
// is 1 and a missing polynomial part 0, so leaving them out changes no bit.
template <const auto& Tabla, std::size_t K>
[[gnu::always_inline]] inline double TerminoSerie(double nu, const double* f) {
    constexpr series_bajas::TerminoPerturbacion t = Tabla[K];
    constexpr unsigned char i1 = IndiceFactor(t.f1), i2 = IndiceFactor(t.f2);
    double producto;
    if constexpr (t.f2.multiplo == 0)
        producto = f[i1];
    else
        producto = f[i1] * f[i2];
    if constexpr (t.c1 == 0.0 && t.c2 == 0.0)
        return t.c0 * producto;
    else
        return (t.c0 + nu * (t.c1 + nu * t.c2)) * producto;
}

template <const auto& Tabla, std::size_t... K>
double SumaSerie(double nu, const double* f, std::index_sequence<K...>) {
    double suma = 0.0;
    ((suma += TerminoSerie<Tabla, K>(nu, f)), ...);
    return suma;
}

// The sum of a table of terms, in the table's order.
template <const auto& Tabla>
double Serie(double nu, const TablaArgumentos& a) {
    return SumaSerie<Tabla>(nu, &a.f[0][0][0], std::make_index_sequence<std::size(Tabla)>{});
}

// cos and sin of one angle; the product is the sum of the angles.
struct Giro {
    double c, s;
    static Giro De(double x) {
        Giro g;
        SenoCoseno(x, g.s, g.c);
        return g;
    }
    Giro operator*(const Giro& o) const { return {c * o.c - s * o.s, s * o.c + c * o.s}; }
};

struct Perturbaciones {
    double dLambda = 0, dR = 0, dL = 0, dM = 0, dE = 0, dA = 0, dBeta = 0;
};

// A periodic term c * cos(ka A + kb B + fase) of the inner planets, A and B two
// of the mean anomalies of the Sun (0) and of Mercury to Jupiter (1..4),
// radians.
struct TerminoInterior {
    double c;
    signed char a, ka, b, kb;
    double fase;
};

constexpr TerminoInterior MercurioLongitud[] = {
    {0.00204, 1, -2, 2, 5, 0.21328},
    {0.00103, 1, -1, 2, 2, -2.8046},
    {0.00091, 1, -1, 4, 2, -0.64582},
    {0.00078, 1, -3, 2, 5, 0.17692},
};
constexpr TerminoInterior MercurioRadio[] = {
    {0.000007525, 1, -1, 4, 2, 0.925251},
    {0.000006802, 1, -3, 2, 5, -4.53642},
    {0.000005457, 1, -2, 2, 2, -1.24246},
    {0.000003569, 1, -1, 2, 5, -1.35699},
};
constexpr TerminoInterior VenusLongitud[] = {
    {0.00313, 0, 2, 2, -2, -2.587},
    {0.00198, 0, 3, 2, -3, 0.044768},
    {0.00136, 0, 1, 2, -1, -2.0788},
    {0.00096, 0, 3, 2, -2, -2.3721},
    {0.00082, 2, -1, 4, 1, -3.6318},
};
constexpr TerminoInterior VenusRadio[] = {
    {0.000022501, 0, 2, 2, -2, -1.01592},
    {0.000019045, 0, 3, 2, -3, 1.61577},
    {0.000006887, 2, -1, 4, 1, -2.06106},
    {0.000005172, 0, 1, 2, -1, -0.508065},
    {0.00000362, 0, 5, 2, -4, -1.81877},
    {0.000003283, 0, 4, 2, -4, 1.10851},
    {0.000003074, 2, -2, 4, 2, -0.962846},
};
constexpr TerminoInterior MarteLongitud[] = {
    {0.00705, 3, -1, 4, 1, -0.85448},
    {0.00607, 3, -1, 4, 2, -3.2873},
    {0.00445, 3, -2, 4, 2, -3.3492},
    {0.00388, 0, 1, 3, -2, 0.35771},
    {0.00238, 0, 1, 3, -1, 0.61256},
    {0.00204, 0, 2, 3, -3, 2.7688},
    {0.00177, 2, -1, 3, 3, -1.0053},
    {0.00136, 0, 2, 3, -4, 2.6894},
    {0.00104, 4, 1, 4, 0, 0.30749},
};
constexpr TerminoInterior MarteRadio[] = {
    {0.000053227, 3, -1, 4, 1, 0.717864},
    {0.000050989, 3, -2, 4, 2, -1.77997},
    {0.000038278, 3, -1, 4, 2, -1.71617},
    {0.000015996, 0, 1, 3, -1, -0.969618},
    {0.000014764, 0, 2, 3, -3, 1.19768},
    {0.000008966, 3, -2, 4, 1, 0.761225},
    {0.000007914, 3, -2, 4, 3, -2.43887},
    {0.000007004, 3, -3, 4, 2, -1.79573},
    {0.00000662, 0, 1, 3, -2, 1.97575},
    {0.00000493, 3, -3, 4, 3, -1.33069},
    {0.000004693, 0, 3, 3, -5, 3.32665},
    {0.000004571, 0, 2, 3, -4, 4.27086},
    {0.000004409, 3, -1, 4, 3, -2.02158},
};

// cos and sin of the multiples -8..8 of the five mean anomalies, built from
// one sine and cosine of each by the angle-addition recurrence, so that a term
// costs a few products instead of a cosine.
struct MultiplosAnomalias {
    static constexpr int Maximo = 8;
    Giro g[5][2 * Maximo + 1];

    // hasta[a]: the highest multiple of angle a the terms use (0 unused).
    MultiplosAnomalias(const double angulos[5], const int hasta[5]) {
        for (int a = 0; a < 5; ++a) {
            if (hasta[a] == 0) continue;
            Giro* m = g[a] + Maximo;
            const Giro uno = Giro::De(angulos[a]);
            m[0] = {1.0, 0.0};
            for (int k = 1; k <= hasta[a]; ++k) {
                m[k] = m[k - 1] * uno;
                m[-k] = {m[k].c, -m[k].s};
            }
        }
    }
    const Giro& De(int a, int k) const { return g[a][Maximo + k]; }
};

// The sum of a table of terms, each term's multiples looked up at places
// known at compile time. Each table keeps its coefficients turned by the
// phases (c cos fase, c sin fase), computed once.
template <const auto& Tabla, std::size_t... K>
double SumaInterior(const MultiplosAnomalias& m, std::index_sequence<K...>) {
    static const std::array<Giro, sizeof...(K)> girados = [] {
        std::array<Giro, sizeof...(K)> r{};
        for (std::size_t k = 0; k < sizeof...(K); ++k)
            r[k] = {Tabla[k].c * CosenoRapido(Tabla[k].fase), Tabla[k].c * SenoRapido(Tabla[k].fase)};
        return r;
    }();
    double suma = 0.0;
    auto termino = [&](auto indice) {
        constexpr TerminoInterior t = Tabla[decltype(indice)::value];
        const Giro x = m.De(t.a, t.ka) * m.De(t.b, t.kb);
        suma += girados[decltype(indice)::value].c * x.c - girados[decltype(indice)::value].s * x.s;
    };
    (termino(std::integral_constant<std::size_t, K>{}), ...);
    return suma;
}

template <const auto& Tabla>
double SerieInterior(const MultiplosAnomalias& m) {
    return SumaInterior<Tabla>(m, std::make_index_sequence<std::size(Tabla)>{});
}

void PerturbarPlaneta(int k, double T, const double Mj[8], double Msol, double ek,
                      Perturbaciones& p) {
    if (k <= 3) {
        const double angulos[5] = {Msol, Mj[1], Mj[2], Mj[3], Mj[4]};
        // The anomalies each planet's terms use (bit a for angle a).
        // The highest multiple of each anomaly in each planet's terms.
        constexpr int hasta[4][5] = {{}, {0, 3, 5, 0, 2}, {5, 0, 4, 0, 2}, {4, 0, 1, 8, 3}};
        const MultiplosAnomalias tabla(angulos, hasta[k]);
        switch (k) {
        case 1:
            p.dLambda = SerieInterior<MercurioLongitud>(tabla);
            p.dR = SerieInterior<MercurioRadio>(tabla);
            return;
        case 2:
            p.dL = p.dM = Rad * 0.00077 * SenoRapido(4.1406 + 2.6227 * T);
            p.dLambda = SerieInterior<VenusLongitud>(tabla);
            p.dR = SerieInterior<VenusRadio>(tabla);
            return;
        default: {
            // The long-period argument 3 M4 - 8 M3 + 4 M.
            const Giro g = tabla.De(4, 3) * tabla.De(3, -8) * tabla.De(0, 4);
            p.dL = p.dM = Rad * -(0.01133 * g.s + 0.00933 * g.c);
            p.dLambda = SerieInterior<MarteLongitud>(tabla);
            p.dR = SerieInterior<MarteRadio>(tabla);
            return;
        }
        }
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
            auto& f = tabla.f[a];
            double s1, c1;
            SenoCoseno(base[a], s1, c1);
            f[0][0] = f[0][1] = 1.0;
            f[1][0] = s1;
            f[1][1] = c1;
            for (int m = 2; m <= 5; ++m) {
                f[m][0] = f[m - 1][0] * c1 + f[m - 1][1] * s1;
                f[m][1] = f[m - 1][1] * c1 - f[m - 1][0] * s1;
            }
        }
        double A, B, de, da;
        if (k == 4) {
            A = Serie<JupiterA>(nu, tabla);
            B = Serie<JupiterB>(nu, tabla);
            de = Serie<JupiterDe>(nu, tabla);
            da = Serie<JupiterDa>(nu, tabla);
        } else {
            A = Serie<SaturnoA>(nu, tabla);
            B = Serie<SaturnoB>(nu, tabla);
            de = Serie<SaturnoDe>(nu, tabla);
            da = Serie<SaturnoDa>(nu, tabla);
            p.dBeta = Rad * Serie<SaturnoDBeta>(nu, tabla);
        }
        p.dL = Rad * A;
        p.dM = p.dL - Rad * B / ek;
        p.dE = de * 1e-7;
        p.dA = da * 1e-6;
        return;
    }

    const double G = ReducirVueltas(1.46205 + 3.81337 * T);
    const double H = 2 * G - S;
    // Every argument below is a sum of a few base angles: one sine and cosine
    // of each base, the rest by the addition formulas.
    const Giro h = Giro::De(H), h2 = h * h;
    const Giro gs = Giro::De(G - S), gs2 = gs * gs;
    double A, B;
    if (k == 6) {
        const Giro s1 = Giro::De(S), s2 = s1 * s1;
        const Giro sq = Giro::De(S - Q), sq2 = sq * sq, sq4 = sq2 * sq2;
        const Giro sp = Giro::De(S - P);
        const Giro gs3 = gs2 * gs, gs4 = gs2 * gs2;
        const Giro s2q = s1 * sq;   // 2S - Q
        const Giro s3q = s2 * sq;   // 3S - Q
        const Giro g3s2 = gs3 * s1; // 3G - 2S
        const double largo = SenoRapido(2 * P - 6 * Q + 3 * S);
        A = (0.864319 - 0.001583 * nu) * h.s + (0.082222 - 0.006833 * nu) * h.c + 0.036017 * h2.s -
            0.003019 * h2.c + 0.008122 * largo;
        B = 0.120303 * h.s + 0.006197 * h2.s + (0.019472 - 0.000947 * nu) * h.c;
        p.dE = ((-3349 + 163 * nu) * h.s + 20981 * h.c + 1311 * h2.c) * 1e-7;
        p.dA = -0.003825 * h.c;
        p.dLambda = (0.010122 - 0.0009879999 * nu) * s2q.s +
                    (-0.038581 + 0.002031 * nu - 0.00191 * nu * nu) * s2q.c +
                    (0.034964 - 0.001038 * nu + 0.000868 * nu * nu) * s3q.c + 0.005594 * g3s2.s -
                    0.014808 * sp.s - 0.005794 * sq.s + 0.002347 * sq.c + 0.009872 * gs.s + 0.008803 * gs2.s -
                    0.004308 * gs3.s;
        p.dBeta = Rad * ((0.000458 * sq.s - 0.000642 * sq.c - 0.000517 * gs4.c) * s1.s -
                         (0.000347 * sq.s + 0.000853 * sq.c + 0.000517 * sq4.s) * s1.c +
                         0.000403 * (gs2.c * s2.s + gs2.s * s2.c));
        p.dR = (-25948 + 4985 * sp.c - 1230 * s1.c + 3354 * sq.c + 904 * gs2.c + 894 * (gs.c - gs3.c) +
                (5795 * s1.c - 1165 * s1.s + 1388 * s2.c) * sq.s + (1351 * s1.c + 5702 * s1.s + 1388 * s2.s) * sq.c) *
               1e-6;
    } else {
        const Giro g = Giro::De(G), gp = Giro::De(G - P), gq = Giro::De(G - Q);
        A = (-0.589833 + 0.001089 * nu) * h.s + (-0.056094 + 0.004658 * nu) * h.c - 0.024286 * h2.s;
        B = 0.024039 * h.s - 0.025303 * h.c + 0.006206 * h2.s - 0.005992 * h2.c;
        p.dE = (4389 * h.s + 1129 * h2.s + 4262 * h.c + 1089 * h2.c) * 1e-7;
        p.dA = (8189 * h.c - 817 * h.s + 781 * h2.c) * 1e-6;
        p.dLambda = -0.009556 * gp.s - 0.005178 * gq.s + 0.002572 * gs2.s - 0.002972 * gs2.c * g.s -
                    0.002833 * gs2.s * g.c;
        p.dBeta = Rad * (0.000336 * gs2.c * g.s + 0.000364 * gs2.s * g.c);
        p.dR = (-40596 + 4992 * gp.c + 2744 * gq.c + 2044 * gs.c + 1051 * gs2.c) * 1e-6;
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

namespace {

// The places of the first n lanes of m (n <= N), each lane one planet at one
// moment, their steps in turn: the lanes' chains (perturbations, Kepler, the
// light-time pass) are independent and the processor overlaps them. Every
// lane's planet in 1..7.
template <int N>
void PosicionesPlaneta(MomentoPlaneta* m, int n) {
    double T[N], senoI[N], cosenoI[N], tau[N], ell[N], b[N], rp[N], r[N];
    // Sine and cosine of the latitude and of the elongation d = ell - LE of
    // the last pass, which the geocentric step reads again.
    double sb[N], cb[N], sd[N], cd[N];
    Perturbaciones p[N];
    for (int l = 0; l < n; ++l) {
        const int k = m[l].planeta;
        T[l] = m[l].x / 36525.0;
        SenoCoseno(m[l].el->i[k] * Rad, senoI[l], cosenoI[l]);
        tau[l] = 0.0;
    }
    for (int pase = 1; pase <= 2; ++pase) {
        double Mk[N], e[N], E[N], sE[N], cE[N];
        for (int l = 0; l < n; ++l) {
            const int k = m[l].planeta;
            const TElementosPlanetas& el = *m[l].el;
            // The planet's own mean anomaly and those of Mercury to Jupiter,
            // which the inner planets' terms read.
            double Mj[8] = {};
            for (int j = 1; j <= 4; ++j) Mj[j] = (el.L[j] - el.Peri[j] - tau[l] * el.n[j]) * Rad;
            Mj[k] = (el.L[k] - el.Peri[k] - tau[l] * el.n[k]) * Rad;
            // The outer planets' perturbations depend on the time alone, so
            // the light-time pass reuses them; the inner ones follow the mean
            // anomalies.
            if (pase == 1 || k <= 3) {
                p[l] = Perturbaciones{};
                PerturbarPlaneta(k, T[l], Mj, m[l].Msol, el.e[k], p[l]);
            }
            e[l] = el.e[k] + p[l].dE;
            Mk[l] = Mj[k] + p[l].dM;
        }
        AnomaliasExcentricas(Mk, e, E, sE, cE, n);
        for (int l = 0; l < n; ++l) {
            const int k = m[l].planeta;
            const TElementosPlanetas& el = *m[l].el;
            const double R = m[l].R;
            // The true anomaly v by its sine and cosine from E's, the radius
            // a (1 - e cos E), and the argument of latitude u = v + w turned
            // by the one angle w: no sine of v itself.
            const double q = 1.0 - e[l] * cE[l];
            const double sv = std::sqrt(1.0 - e[l] * e[l]) * sE[l] / q, cv = (cE[l] - e[l]) / q;
            r[l] = (el.a[k] + p[l].dA) * q + p[l].dR;
            double sw, cw;
            SenoCoseno((el.Peri[k] - el.Nodo[k]) * Rad + (p[l].dL - p[l].dM), sw, cw);
            const double su = sv * cw + cv * sw, cu = cv * cw - sv * sw;
            double s = senoI[l] * su;
            b[l] = ArcoTangenteRapida(s / (std::sqrt(1.000001 - s * s) + 9.999999e-21)) + p[l].dBeta;
            ell[l] = ArcoTangenteRapida(cosenoI[l] * su / cu) + el.Nodo[k] * Rad + p[l].dLambda * Rad;
            if (cu < 0) ell[l] += Pi;
            if (ell[l] > Vuelta) ell[l] -= Vuelta;
            SenoCoseno(b[l], sb[l], cb[l]);
            SenoCoseno(ell[l] - m[l].LE, sd[l], cd[l]);
            rp[l] = r[l] * cb[l];
            m[l].Delta = std::sqrt(R * R + r[l] * r[l] - 2.0 * R * rp[l] * cd[l]);
            tau[l] = 0.005775518 * m[l].Delta;
            if (pase == 1) {
                m[l].longitudHelio = ell[l] / Rad;
                m[l].latitudHelio = b[l] / Rad;
            }
        }
    }
    for (int l = 0; l < n; ++l) {
        const int k = m[l].planeta;
        const double R = m[l].R, LE = m[l].LE, Delta = m[l].Delta;
        double lambda;
        if (k >= 3)
            lambda = ArcoTangenteRapida(R * sd[l] / (rp[l] - R * cd[l])) + ell[l];
        else
            lambda = ArcoTangenteRapida(-rp[l] * sd[l] / (R - rp[l] * cd[l])) + LE + Pi;
        while (lambda < 0.0) lambda += Vuelta;
        while (lambda > Vuelta) lambda -= Vuelta;
        // The theory's turn is a little short of 2 pi and the latitude below
        // divides by sin d, small near a conjunction: the sine of lambda - ell
        // is taken as it stands, turns included, not from the arctangent's
        // argument. A planet exactly in line with the Sun leaves the latitude formula
        // without a denominator; its geocentric latitude is then the
        // heliocentric one seen along the same line.
        if (sd[l] == 0.0)
            m[l].beta = ArcoTangenteRapida(rp[l] * std::tan(b[l]) / (Delta > 0 ? Delta : 1.0)) / Rad;
        else
            m[l].beta = ArcoTangenteRapida(rp[l] * sb[l] * SenoRapido(lambda - ell[l]) / (cb[l] * R * sd[l])) / Rad;
        m[l].r = r[l];
        m[l].tau = tau[l];
        m[l].lambda = lambda / Rad;
    }
}

// The shared results, as the last moment's computation leaves them.
void DejarResultados(const MomentoPlaneta& m) {
    DistanciaGeocentrica = DistanciaPlaneta = m.Delta;
    TiempoLuzPlaneta = m.tau;
    RadioPlaneta = m.r;
}

}  // namespace

double PosicionPlaneta(int k, double x, const TElementosPlanetas& el, double LE, double R, double Msol,
                       double& beta, double& longitudHelio, double& latitudHelio) {
    beta = longitudHelio = latitudHelio = 0.0;
    if (k < 1 || k > 7) return 0.0;
    MomentoPlaneta m[1] = {{x, &el, LE, R, Msol, k}};
    PosicionesPlaneta<1>(m, 1);
    DejarResultados(m[0]);
    beta = m[0].beta;
    longitudHelio = m[0].longitudHelio;
    latitudHelio = m[0].latitudHelio;
    return m[0].lambda;
}

void PosicionPlanetaDosMomentos(int k, MomentoPlaneta (&m)[2]) {
    if (k < 1 || k > 7) {
        for (MomentoPlaneta& x : m) x.lambda = x.beta = x.longitudHelio = x.latitudHelio = 0.0;
        return;
    }
    for (MomentoPlaneta& x : m) x.planeta = k;
    PosicionesPlaneta<2>(m, 2);
    DejarResultados(m[1]);
}

void PosicionesPlanetas(MomentoPlaneta* m, int n) {
    if (n < 1 || n > MaximoLanesPlanetas) return;
    for (int l = 0; l < n; ++l)
        if (m[l].planeta < 1 || m[l].planeta > 7) return;
    PosicionesPlaneta<MaximoLanesPlanetas>(m, n);
    DejarResultados(m[n - 1]);
}
