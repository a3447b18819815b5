#include "astronomy/solluna.h"

#include <cmath>

#include "astronomy/series_bajas.h"

namespace {

constexpr long double Pi = 3.1415926535897932385L;
constexpr long double Rad = Pi / 180.0L;

// The fraction of a count of revolutions, sign kept, as degrees.
long double FracGrados(long double revoluciones) {
    return 360.0L * (revoluciones - std::trunc(revoluciones));
}

long double SenoG(long double g) { return std::sin(g * Rad); }
long double CosenoG(long double g) { return std::cos(g * Rad); }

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

void AnomaliaVerdadera(long double M, long double e, long double& v, long double& E) {
    M -= VueltaTeoria * std::trunc(M / VueltaTeoria);
    E = M;
    // The eccentricities used converge in a handful of rounds; the bound only
    // keeps a non-finite argument from hanging the caller.
    for (int ronda = 0; ronda < 200; ++ronda) {
        long double d = E - e * std::sin(E) - M;
        if (std::fabs(d) < 1e-6L) break;
        E = E - d / (1.0L - e * std::cos(E));
    }
    long double mitad = E / 2.0L;
    long double c = std::cos(mitad);
    long double t = (c == 0.0L) ? (std::sin(mitad) >= 0 ? 1e35L : -1e35L) : std::tan(mitad);
    v = 2.0L * std::atan(std::sqrt((1.0L + e) / (1.0L - e)) * t);
}

double LongitudSolAparente(double x, double dpsi, double& Msal, double& Rsal, double& LE) {
    long double T = x / 36525.0L;
    long double L = 279.69668L + 0.0003025L * T * T + FracGrados(100.0021359L * T);
    long double M = 358.47583L - (0.00015L + 0.0000033L * T) * T * T + FracGrados(99.99736042L * T);
    long double e = 0.016751L - 0.0000418L * T - 0.000000126L * T * T;
    long double v, E;
    AnomaliaVerdadera(M * Rad, e, v, E);
    long double A = (153.23L + FracGrados(62.55209472L * T)) * Rad;
    long double B = (216.57L + FracGrados(125.1041894L * T)) * Rad;
    long double C = (312.69L + FracGrados(91.56766028L * T)) * Rad;
    long double D = (350.74L - 0.00144L * T * T + FracGrados(1236.853095L * T)) * Rad;
    long double Ep = (231.19L + 20.2L * T) * Rad;
    long double H = (353.4L + FracGrados(183.1353208L * T)) * Rad;
    long double dL = 0.00134L * std::cos(A) + 0.00154L * std::cos(B) + 0.002L * std::cos(C) +
                     0.00179L * std::sin(D) + 0.00178L * std::sin(Ep);
    long double dR = 0.00000543L * std::sin(A) + 0.00001575L * std::sin(B) + 0.00001627L * std::sin(C) +
                     0.00003076L * std::cos(D) + 0.00000927L * std::sin(H);
    long double theta = (L - M + dL) * Rad + v;
    while (theta < 0.0L) theta += VueltaTeoria;
    while (theta > VueltaTeoria) theta -= VueltaTeoria;
    long double R = 1.0000002L * (1.0L - e * std::cos(E)) + dR;
    long double thetaG = theta / Rad;
    LongitudSolVerdadera = static_cast<double>(thetaG);
    DistanciaSol = static_cast<double>(R * 149598500.0L);
    Msal = static_cast<double>(M * Rad);
    Rsal = static_cast<double>(R);
    LE = static_cast<double>(theta + Pi);
    return static_cast<double>(thetaG + dpsi - 0.00569L);
}

double CalcularNutacion(double x, double& deps) {
    long double T = x / 36525.0L;
    long double T2 = T * T;
    long double L = (279.697L + 0.000303L * T2 + FracGrados(100.0021358L * T)) * Rad;
    long double Lp = (270.434L - 0.001133L * T2 + FracGrados(1336.855231L * T)) * Rad;
    long double M = (358.476L - 0.00015L * T2 + FracGrados(99.99736056L * T)) * Rad;
    long double Mp = (296.105L + 0.009192L * T2 + FracGrados(1325.552359L * T)) * Rad;
    long double W = (259.183L + 0.002078L * T2 - FracGrados(5.372616667L * T)) * Rad;
    using std::sin;
    using std::cos;
    long double dpsi = (-17.2327L - 0.01737L * T) * sin(W) + (-1.2729L - 0.00013L * T) * sin(2 * L) +
                       0.2088L * sin(2 * W) - 0.2037L * sin(2 * Lp) + (0.1261L - 0.00031L * T) * sin(M) +
                       0.0675L * sin(Mp) - (0.0497L - 0.00012L * T) * sin(2 * L + M) -
                       0.0342L * sin(2 * Lp - W) - 0.0261L * sin(2 * Lp + Mp) + 0.0214L * sin(2 * L - M) -
                       0.0149L * sin(2 * L - 2 * Lp + Mp) + 0.0124L * sin(2 * L - W) +
                       0.0114L * sin(2 * Lp - Mp);
    long double de = (9.21L + 0.00091L * T) * cos(W) + (0.5522L - 0.00029L * T) * cos(2 * L) -
                     0.0904L * cos(2 * W) + 0.0884L * cos(2 * Lp) + 0.0216L * cos(2 * L + M) +
                     0.0183L * cos(2 * Lp - W) + 0.0113L * cos(2 * Lp + Mp) - 0.0093L * cos(2 * L - M) -
                     0.0066L * cos(2 * L - W);
    NutacionLongitud = static_cast<double>(dpsi / 3600.0L);
    NutacionOblicuidad = static_cast<double>(de / 3600.0L);
    deps = NutacionOblicuidad;
    return NutacionLongitud;
}

double CalcularNutacion(double x) {
    double deps;
    return CalcularNutacion(x, deps);
}

double OblicuidadEcliptica(double x) {
    long double T = x / 36525.0L;
    Oblicuidad1900 = static_cast<double>(
        23.45229444L - (46.845L * T + 0.0059L * T * T - 0.00181L * T * T * T) / 3600.0L);
    long double T2 = (x - 36524.5L) / 36525.0L;
    OblicuidadPeriodica = static_cast<double>(23.4378694L + 0.85142L * std::sin(0.095L - 0.8751L * T2));
    long double U = T2 / 10.0L;
    long double P = -468.0956L * U - 0.0152L * U * U + 1.9989L * U * U * U - 0.0051L * U * U * U * U -
                    0.0025L * U * U * U * U * U;
    OblicuidadFecha = static_cast<double>(23.0L + (26.356866666666667L + P / 60.0L) / 60.0L);
    return OblicuidadFecha;
}

double PrecesionSerie(double d) {
    long double t = d / 365250.0L;
    long double t2 = t * t, t3 = t2 * t;
    return static_cast<double>((50288.2L * t + 111.2033L * t2 + 0.0773L * t3 - 0.2353L * t2 * t2 -
                                0.0018L * t3 * t2 + 0.0002L * t3 * t3) /
                               3600.0L);
}

double PosicionLuna(double x, double& nodo, double& beta, double& paralaje) {
    using namespace series_bajas;
    long double xl = x;
    long double T = xl / 36525.0L;
    long double T2 = T * T;
    long double Lp = 270.434164L + FracGrados(xl / 27.32158213L) - (0.001133L - 0.0000019L * T) * T2;
    long double M = 358.475833L + FracGrados(xl / 365.2596407L) - (0.00015L + 0.0000033L * T) * T2;
    long double Mp = 296.104608L + FracGrados(xl / 27.55455094L) + (0.009192L + 0.0000144L * T) * T2;
    long double D = 350.737486L + FracGrados(xl / 29.53058868L) - (0.001436L - 0.0000019L * T) * T2;
    long double F = 11.250889L + FracGrados(xl / 27.21222039L) - (0.003211L + 0.0000003L * T) * T2;
    long double W = 259.183275L - FracGrados(xl / 6798.363307L) + (0.002078L + 0.0000022L * T) * T2;
    NodoMedioLuna = static_cast<double>(W);
    nodo = NodoMedioLuna;

    long double s1 = SenoG(51.2L + 20.2L * T);
    long double s2 = 0.003964L * SenoG(346.56L + 132.87L * T - 0.0091731L * T2);
    long double sW = SenoG(W);
    long double s3 = SenoG(W + 275.05L - 2.3L * T);
    Lp += 0.000233L * s1 + s2 + 0.001964L * sW;
    M -= 0.001778L * s1;
    Mp += 0.000817L * s1 + s2 + 0.002541L * sW;
    D += 0.002011L * s1 + s2 + 0.001964L * sW;
    F += s2 - 0.024691L * sW - 0.004328L * s3;
    long double E = 1.0L - 0.002495L * T - 0.00000752L * T2;
    const long double potencia[3] = {1.0L, E, E * E};

    auto argumento = [&](const TerminoLuna& t) {
        return (t.d * D + t.m * M + t.mp * Mp + t.f * F) * Rad;
    };
    long double lambda = Lp;
    for (const TerminoLuna& t : TerminosLunaLongitud)
        lambda += t.c * potencia[t.potenciaE] * std::sin(argumento(t));
    long double B = 0.0L;
    for (const TerminoLuna& t : TerminosLunaLatitud)
        B += t.c * potencia[t.potenciaE] * std::sin(argumento(t));
    long double b = B * (1.0L - 0.0004664L * CosenoG(W) - 0.0000754L * CosenoG(W + 275.05L - 2.3L * T));
    long double p = 0.950724L;
    for (const TerminoLuna& t : TerminosLunaParalaje)
        p += t.c * potencia[t.potenciaE] * std::cos(argumento(t));

    lambda -= 360.0L * std::trunc(lambda / 360.0L);
    if (lambda < 0.0L) lambda += 360.0L;
    LongitudLunaUltima = static_cast<double>(lambda);
    ParalajeLuna = static_cast<double>(p);
    DistanciaLuna = static_cast<double>(6378.14L / std::sin(p * Rad));
    beta = static_cast<double>(b);
    paralaje = ParalajeLuna;
    return LongitudLunaUltima;
}
