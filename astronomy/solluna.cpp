/*
 * Evaluates truncated trigonometric series for the Sun, the Moon, nutation, obliquity and
 * precession. The routines turn the day count into centuries or millennia, form mean arguments,
 * add periodic terms and, except for PrecesionSerie and the anomaly solver, also store results in
 * shared variables that hold until the next call. CalcularNutacion comes before
 * LongitudSolAparente, which takes its result as dpsi. Nutation and the Moon replace most sine
 * calls by products of Giro values taken from Multiplos; for the Moon, the pairs to multiply are
 * listed at compile time in Pares.
 */
#include "astronomy/solluna.h"

#include <array>
#include <cmath>
#include <iterator>
#include <cstddef>
#include <utility>

#include "astronomy/kepler.h"
#include "astronomy/series_bajas.h"
#include "foundations/sideraltrig.h"

namespace {

constexpr double Pi = 3.1415926535897932385;
constexpr double Rad = Pi / 180.0;
// The theory's turn in the precision it is now computed in.
constexpr double Vuelta = static_cast<double>(VueltaTeoria);

// The fraction of a count of revolutions, sign kept, as degrees.
double FracGrados(double revoluciones) {
    // Dropping whole turns before scaling keeps the angles small: 100.75 revolutions give 270
    // degrees and -1.25 give -90.
    return 360.0 * (revoluciones - std::trunc(revoluciones));
}

double SenoG(double g) { return SenoRapido(g * Rad); }
double CosenoG(double g) { return CosenoRapido(g * Rad); }

// cos a + i sin a of an angle a: the product of two is the sum of the
// angles.
struct Giro {
    double c = 0, s = 0;
    Giro operator*(const Giro& o) const { return {c * o.c - s * o.s, c * o.s + s * o.c}; }
    double real() const { return c; }
    double imag() const { return s; }
};

// cos k a + i sin k a for k = -4..4, built from one sine and cosine by the
// angle-addition recurrence.
class Multiplos {
public:
    // Inline, so that the multiples stay in registers where the callers read
    // them at fixed places.
    [[gnu::always_inline]] explicit Multiplos(double a) {
        // Multiple k lives at index 4 + k, so this is k = 0, the angle zero.
        v_[4] = {1.0, 0.0};
        double s, c;
        SenoCoseno(a, s, c);
        v_[5] = {c, s};
        // Goes upward because each multiple is the one before it turned once more by a.
        for (int k = 2; k <= 4; ++k) v_[4 + k] = v_[3 + k] * v_[5];
        // The cosine is even and the sine odd, so a negative multiple is the positive one with its
        // sine negated.
        for (int k = 1; k <= 4; ++k) v_[4 - k] = {v_[4 + k].c, -v_[4 + k].s};
    }
    // k must lie in -4..4; nothing checks it, and a table with a larger multiple needs a longer
    // array and longer loops.
    [[gnu::always_inline]] Giro De(int k) const { return v_[4 + k]; }

private:
    Giro v_[9];
};

// The lunar series take each term's angle as the product of a (D, M) pair and
// an (M', F) pair of multiples; the three tables hold few distinct pairs, so
// each pair is formed once per moment and each term costs one product. The
// pairs and each term's places are worked out at compile time.
struct ParesLuna {
    // Must stay within what an unsigned char can index, since the places are stored in that type.
    static constexpr std::size_t Maximo = 64;  // room for the distinct pairs of each kind
    std::array<int, 2> dm[Maximo] = {}, mf[Maximo] = {};
    std::size_t ndm = 0, nmf = 0;
    // Per series and term: its two pairs.
    std::array<unsigned char, 2> lugares[3][50] = {};
};

constexpr ParesLuna PrepararPares() {
    using namespace series_bajas;
    ParesLuna r;
    // Returns the index of the pair (a, b), appending it when new, so a pair met again in another
    // term or series gets the same index.
    auto lugar = [](std::array<int, 2>* lista, std::size_t& n, int a, int b) {
        for (std::size_t i = 0; i < n; ++i)
            if (lista[i][0] == a && lista[i][1] == b) return i;
        // Reached during constant evaluation, this throw stops the build instead of raising
        // anything at run time.
        if (n == ParesLuna::Maximo) throw "PosicionLuna: demasiados pares de argumentos";
        lista[n] = {a, b};
        return n++;
    };
    auto anotar = [&](const auto& tabla, int serie) {
        std::size_t k = 0;
        for (const TerminoLuna& t : tabla)
            r.lugares[serie][k++] = {static_cast<unsigned char>(lugar(r.dm, r.ndm, t.d, t.m)),
                                     static_cast<unsigned char>(lugar(r.mf, r.nmf, t.mp, t.f))};
    };
    anotar(TerminosLunaLongitud, 0);
    anotar(TerminosLunaLatitud, 1);
    anotar(TerminosLunaParalaje, 2);
    return r;
}

// Being constexpr forces the evaluation at compile time, so too many pairs or more than 50 terms
// in a series fail to compile.
inline constexpr ParesLuna Pares = PrepararPares();

// The sum of a lunar series in the table's order: sines of the angles, or
// cosines for the parallax.
template <const auto& Tabla, int Serie, bool Cosenos, std::size_t... K>
double SumaLuna(const Giro* dm, const Giro* mf, const double potencia[3], std::index_sequence<K...>) {
    double suma = 0.0;
    // The term number arrives as a type, which makes k and the term compile-time constants. The
    // fold over the comma operator runs left to right, keeping the order of the additions and so
    // their rounding.
    auto termino = [&](auto indice) {
        constexpr std::size_t k = decltype(indice)::value;
        constexpr series_bajas::TerminoLuna t = Tabla[k];
        const Giro angulo = dm[Pares.lugares[Serie][k][0]] * mf[Pares.lugares[Serie][k][1]];
        // potenciaE selects 1, E or E squared from potencia as the term's factor.
        suma += t.c * potencia[t.potenciaE] * (Cosenos ? angulo.real() : angulo.imag());
    };
    (termino(std::integral_constant<std::size_t, K>{}), ...);
    return suma;
}

// Serie must be the number PrepararPares gave this Tabla; otherwise the terms would take their
// angles from another series' places.
template <const auto& Tabla, int Serie, bool Cosenos>
double SerieLuna(const Giro* dm, const Giro* mf, const double potencia[3]) {
    return SumaLuna<Tabla, Serie, Cosenos>(dm, mf, potencia, std::make_index_sequence<std::size(Tabla)>{});
}

// Computes 90 - acos(r / d), which is asin(r / d): 6378.14 / 356410 gives about 1.025 degrees. The
// distance is the start value of DistanciaLuna, so the two change together.
double ParalajeInicial() {
    return 90.0 - std::acos(6378.14 / 356410.0) * 180.0 / 3.14159265358979323846;
}

}  // namespace

double NodoMedioLuna = 0.0;
double ParalajeLuna = ParalajeInicial();
double DistanciaLuna = 356410.0;
double LongitudLunaUltima = 0.0;
double LongitudSolVerdadera = 0.0;
double DistanciaSol = 0.0;
double NutacionLongitud = 0.0;
double NutacionOblicuidad = 0.0;
double Oblicuidad1900 = 0.0;
double OblicuidadPeriodica = 0.0;
double OblicuidadFecha = 0.0;

// Repeats the initial values above; a new shared result has to be added in both places.
void ReiniciarResultadosSolLuna() {
    NodoMedioLuna = 0.0;
    ParalajeLuna = ParalajeInicial();
    DistanciaLuna = 356410.0;
    LongitudLunaUltima = 0.0;
    LongitudSolVerdadera = 0.0;
    DistanciaSol = 0.0;
    NutacionLongitud = NutacionOblicuidad = 0.0;
    Oblicuidad1900 = OblicuidadPeriodica = OblicuidadFecha = 0.0;
}

// Works through the double version, so the wider type brings no extra precision.
void AnomaliaVerdadera(long double M, long double e, long double& v, long double& E) {
    double vd, Ed;
    AnomaliaVerdadera(static_cast<double>(M), static_cast<double>(e), vd, Ed);
    v = vd;
    E = Ed;
}

// Calls the batch solver with arrays of one element, so single and batch results come from the
// same iteration.
void AnomaliaVerdadera(double M, double e, double& v, double& E) {
    const double Ms[1] = {M}, es[1] = {e};
    double vs[1], Es[1];
    AnomaliasVerdaderas(Ms, es, vs, Es);
    v = vs[0];
    E = Es[0];
}

double LongitudSolAparente(double x, double dpsi, double& Msal, double& Rsal, double& LE) {
    double T = x / 36525.0;
    // The linear rates are revolutions per century. At T = 1, 100.0021359 turns leave 0.7689
    // degrees, so L is 279.6967 + 0.7689 = 280.4659.
    double L = 279.69668 + 0.0003025 * T * T + FracGrados(100.0021359 * T);
    double M = 358.47583 - (0.00015 + 0.0000033 * T) * T * T + FracGrados(99.99736042 * T);
    double e = 0.016751 - 0.0000418 * T - 0.000000126 * T * T;
    double v, E;
    AnomaliaVerdadera(M * Rad, e, v, E);
    double A = (153.23 + FracGrados(62.55209472 * T)) * Rad;
    double B = (216.57 + FracGrados(125.1041894 * T)) * Rad;
    double C = (312.69 + FracGrados(91.56766028 * T)) * Rad;
    double D = (350.74 - 0.00144 * T * T + FracGrados(1236.853095 * T)) * Rad;
    double Ep = (231.19 + 20.2 * T) * Rad;
    double H = (353.4 + FracGrados(183.1353208 * T)) * Rad;
    // Each angle's sine and cosine together.
    double sA, cA, sB, cB, sC, cC, sD, cD;
    SenoCoseno(A, sA, cA);
    SenoCoseno(B, sB, cB);
    SenoCoseno(C, sC, cC);
    SenoCoseno(D, sD, cD);
    // dL is in degrees and joins L - M before the conversion to radians; dR is in astronomical
    // units and is added to R.
    double dL = 0.00134 * cA + 0.00154 * cB + 0.002 * cC + 0.00179 * sD + 0.00178 * SenoRapido(Ep);
    double dR = 0.00000543 * sA + 0.00001575 * sB + 0.00001627 * sC + 0.00003076 * cD + 0.00000927 * SenoRapido(H);
    // L - M is the direction of perigee, to which the true anomaly v, already in radians, is
    // added. Both were cut to less than a turn beforehand, so for dates near the epoch the loops
    // run a few times at most.
    double theta = (L - M + dL) * Rad + v;
    while (theta < 0.0) theta += Vuelta;
    while (theta > Vuelta) theta -= Vuelta;
    double R = 1.0000002 * (1.0 - e * CosenoRapido(E)) + dR;
    double thetaG = theta / Rad;
    LongitudSolVerdadera = static_cast<double>(thetaG);
    DistanciaSol = static_cast<double>(R * 149598500.0);
    Msal = static_cast<double>(M * Rad);
    Rsal = static_cast<double>(R);
    // The Earth seen from the Sun lies opposite the Sun seen from the Earth, hence the half turn;
    // the sum is not reduced and can exceed a full turn.
    LE = static_cast<double>(theta + Pi);
    // Nutation and aberration (0.00569 degrees, about 20.5 arcseconds) enter here alone, so
    // LongitudSolVerdadera stays without them. They can carry the result slightly outside 0..360.
    return static_cast<double>(thetaG + dpsi - 0.00569);
}

double CalcularNutacion(double x, double& deps) {
    double T = x / 36525.0;
    double T2 = T * T;
    double L = (279.697 + 0.000303 * T2 + FracGrados(100.0021358 * T)) * Rad;
    double Lp = (270.434 - 0.001133 * T2 + FracGrados(1336.855231 * T)) * Rad;
    double M = (358.476 - 0.00015 * T2 + FracGrados(99.99736056 * T)) * Rad;
    double Mp = (296.105 + 0.009192 * T2 + FracGrados(1325.552359 * T)) * Rad;
    // The node moves backwards, so its turns are subtracted.
    double W = (259.183 + 0.002078 * T2 - FracGrados(5.372616667 * T)) * Rad;
    // The angles as products of the arguments' multiples (cosine, sine pairs).
    const Multiplos mL(L), mLp(Lp), mM(M), mMp(Mp), mW(W);
    // Multiplying by multiple -1 or -2 subtracts an angle: lp2w stands for 2Lp - W and l2mm for 2L
    // - M.
    const Giro w = mW.De(1), l2 = mL.De(2), w2 = mW.De(2), lp2 = mLp.De(2), m = mM.De(1), mp = mMp.De(1);
    const Giro l2m = l2 * m, lp2w = lp2 * mW.De(-1), lp2mp = lp2 * mp, l2mm = l2 * mM.De(-1),
                               l2w = l2 * mW.De(-1);
    double dpsi = (-17.2327 - 0.01737 * T) * w.imag() + (-1.2729 - 0.00013 * T) * l2.imag() + 0.2088 * w2.imag() -
                  0.2037 * lp2.imag() + (0.1261 - 0.00031 * T) * m.imag() + 0.0675 * mp.imag() -
                  (0.0497 - 0.00012 * T) * l2m.imag() - 0.0342 * lp2w.imag() - 0.0261 * lp2mp.imag() +
                  0.0214 * l2mm.imag() - 0.0149 * (l2 * mLp.De(-2) * mp).imag() + 0.0124 * l2w.imag() +
                  0.0114 * (lp2 * mMp.De(-1)).imag();
    double de = (9.21 + 0.00091 * T) * w.real() + (0.5522 - 0.00029 * T) * l2.real() - 0.0904 * w2.real() +
                0.0884 * lp2.real() + 0.0216 * l2m.real() + 0.0183 * lp2w.real() + 0.0113 * lp2mp.real() -
                0.0093 * l2mm.real() - 0.0066 * l2w.real();
    // The sums are in arcseconds: a leading term of -17.2327 becomes -0.00479 degrees.
    NutacionLongitud = static_cast<double>(dpsi / 3600.0);
    NutacionOblicuidad = static_cast<double>(de / 3600.0);
    deps = NutacionOblicuidad;
    return NutacionLongitud;
}

// The obliquity part is dropped for the caller but still stored in NutacionOblicuidad.
double CalcularNutacion(double x) {
    double deps;
    return CalcularNutacion(x, deps);
}

double OblicuidadEcliptica(double x) {
    double T = x / 36525.0;
    Oblicuidad1900 = static_cast<double>(
        23.45229444 - (46.845 * T + 0.0059 * T * T - 0.00181 * T * T * T) / 3600.0);
    // Counts centuries from the start of the year 2000, unlike T, which starts at 1900; the two
    // must not be exchanged between the formulas.
    double T2 = (x - 36524.5) / 36525.0;
    OblicuidadPeriodica = static_cast<double>(23.4378694 + 0.85142 * SenoRapido(0.095 - 0.8751 * T2));
    double U = T2 / 10.0;
    // U is in thousands of years and P in arcseconds. One century after 2000, U = 0.1 gives P =
    // -46.81, which lowers the obliquity from 23.43928 to 23.42628 degrees.
    double P = -468.0956 * U - 0.0152 * U * U + 1.9989 * U * U * U - 0.0051 * U * U * U * U -
                    0.0025 * U * U * U * U * U;
    OblicuidadFecha = static_cast<double>(23.0 + (26.356866666666667 + P / 60.0) / 60.0);
    return OblicuidadFecha;
}

// t is in thousands of Julian years and the sum in arcseconds: 36525 days give t = 0.1, about
// 5029.93 arcseconds or 1.3972 degrees. A negative d gives the precession backwards.
double PrecesionSerie(double d) {
    double t = d / 365250.0;
    double t2 = t * t, t3 = t2 * t;
    return static_cast<double>((50288.2 * t + 111.2033 * t2 + 0.0773 * t3 - 0.2353 * t2 * t2 -
                                0.0018 * t3 * t2 + 0.0002 * t3 * t3) /
                               3600.0);
}

double PosicionLuna(double x, double& nodo, double& beta, double& paralaje) {
    using namespace series_bajas;
    double xl = x;
    double T = xl / 36525.0;
    double T2 = T * T;
    // Here the rates are periods in days, so x over the period is the count of revolutions, whose
    // whole part is dropped.
    double Lp = 270.434164 + FracGrados(xl / 27.32158213) - (0.001133 - 0.0000019 * T) * T2;
    double M = 358.475833 + FracGrados(xl / 365.2596407) - (0.00015 + 0.0000033 * T) * T2;
    double Mp = 296.104608 + FracGrados(xl / 27.55455094) + (0.009192 + 0.0000144 * T) * T2;
    double D = 350.737486 + FracGrados(xl / 29.53058868) - (0.001436 - 0.0000019 * T) * T2;
    double F = 11.250889 + FracGrados(xl / 27.21222039) - (0.003211 + 0.0000003 * T) * T2;
    double W = 259.183275 - FracGrados(xl / 6798.363307) + (0.002078 + 0.0000022 * T) * T2;
    NodoMedioLuna = static_cast<double>(W);
    nodo = NodoMedioLuna;

    double s1 = SenoG(51.2 + 20.2 * T);
    double s2 = 0.003964 * SenoG(346.56 + 132.87 * T - 0.0091731 * T2);
    double sW = SenoG(W);
    double s3 = SenoG(W + 275.05 - 2.3 * T);
    // These long-period corrections must be applied before the multiples are formed, since all
    // three series take their angles from the corrected arguments. W is left uncorrected.
    Lp += 0.000233 * s1 + s2 + 0.001964 * sW;
    M -= 0.001778 * s1;
    Mp += 0.000817 * s1 + s2 + 0.002541 * sW;
    D += 0.002011 * s1 + s2 + 0.001964 * sW;
    F += s2 - 0.024691 * sW - 0.004328 * s3;
    // Scales terms through their potenciaE and shrinks slowly with time: at T = 1 it is 0.997497.
    double E = 1.0 - 0.002495 * T - 0.00000752 * T2;
    const double potencia[3] = {1.0, E, E * E};

    // Each term's angle as a product of the multiples of the four arguments
    // (cosine, sine pairs), so that 125 terms cost four sines and cosines.
    const Multiplos mD(D * Rad), mM(M * Rad), mMp(Mp * Rad), mF(F * Rad);
    Giro dm[ParesLuna::Maximo], mf[ParesLuna::Maximo];
    // The order inside a pair is the one PrepararPares stored: D then M here, M' then F below.
    // Entries past ndm and nmf stay zero and no term refers to them.
    for (std::size_t i = 0; i < Pares.ndm; ++i) dm[i] = mD.De(Pares.dm[i][0]) * mM.De(Pares.dm[i][1]);
    for (std::size_t i = 0; i < Pares.nmf; ++i) mf[i] = mMp.De(Pares.mf[i][0]) * mF.De(Pares.mf[i][1]);
    double lambda = Lp + SerieLuna<TerminosLunaLongitud, 0, false>(dm, mf, potencia);
    double B = SerieLuna<TerminosLunaLatitud, 1, false>(dm, mf, potencia);
    // The factor depends on the node and changes the latitude by at most about 0.054 percent.
    double b = B * (1.0 - 0.0004664 * CosenoG(W) - 0.0000754 * CosenoG(W + 275.05 - 2.3 * T));
    double p = 0.950724 + SerieLuna<TerminosLunaParalaje, 2, true>(dm, mf, potencia);

    // Truncation leaves a value between -360 and 360, and the next step lifts negatives: 725
    // becomes 5 and -10 becomes 350.
    lambda -= 360.0 * std::trunc(lambda / 360.0);
    if (lambda < 0.0) lambda += 360.0;
    LongitudLunaUltima = static_cast<double>(lambda);
    ParalajeLuna = static_cast<double>(p);
    // Inverts sin(parallax) = Earth radius / distance: the constant term 0.950724 alone gives
    // about 384,400 km.
    DistanciaLuna = static_cast<double>(6378.14 / SenoRapido(p * Rad));
    beta = static_cast<double>(b);
    paralaje = ParalajeLuna;
    return LongitudLunaUltima;
}
