#include "foundations/sideral.h"

#include <cmath>
#include <stdexcept>

#include "foundations/calendario.h"
#include "foundations/vectores.h"

namespace {

constexpr long double Pi = PiExtendido;
constexpr long double Rad = Pi / 180.0L;

// The precession last applied by PosicionOrbital.
double UltimaPrecesion = 0.0;

}  // namespace

const TElementosCometa ElementosPluton = {
    0.00397943, 454.68, 0.250236, 224.01, 0.0, 16.0, 0.0, 109.74, 17.17047, 39.438712, 0.0, 0.0,
};

TElementosCometa TablaOrbitas[SlotsOrbitas + 1] = {
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, ElementosPluton,
};

double PerigeoLunar = 0.0;

double TiempoSidereo(double x) {
    long double xl = x;
    long double s = (xl - std::trunc(xl)) * 86400.0L + 23749.7298L + 236.5553605L * xl;
    s -= 86400.0L * std::trunc(s / 86400.0L);
    if (s < 0) s += 86400.0L;
    return static_cast<double>(s / 3600.0L);
}

double TiempoSidereoLocalFecha(int anio, int mes, int dia, int hora, int minuto, int segundo, double x) {
    long double base = DiasDesde1900(anio, 1, 0);
    long double N = DiasDesde1900(anio, mes, dia) - base;
    long double T = base / 36525.0L;
    long double R0 = 6.6460656L + 0.051262L * T + 0.00002581L * T * T;
    long double B = 24.0L - R0 - 2400.0L * (T - (anio - 1900) / 100.0L);
    long double t = 0.0657098L * N - B + 1.002737908L * (hora + x + (minuto + segundo / 60.0L) / 60.0L);
    if (!std::isfinite(t)) return 0.0;
    while (t < 0.0L) t += 24.0L;
    while (t > 24.0L) t -= 24.0L;
    return static_cast<double>(t);
}

double PrecesionEntreFechas(double x1, double x0) {
    long double m = 3.07234L + 0.00186L * (static_cast<long double>(x1) + x0) / 36525.0L / 2.0L;
    long double r = m * 7.272205e-5L * ((static_cast<long double>(x1) - x0) / 365.2425L);
    return static_cast<double>(r / std::cos(23.4425L * Rad) / Rad);
}

double AyanamsaClasica(double x) { return PrecesionEntreFechas(x, 0.0) + 22.474305555555555; }

double PosicionSolSimple(double x, double& M, double& xs, double& ys) {
    long double L = Normalizar360(static_cast<double>(278.965L + 0.985647342L * x));
    long double w = 281.235L + 0.0000469L * x;
    long double Mr = (L - w) * Rad;
    long double v = Mr + 1.91934L * Rad * std::sin(Mr) + 0.02L * Rad * std::sin(2 * Mr);
    long double lambda = Normalizar360(static_cast<double>(w + v / Rad));
    long double R = 0.999721L / (1.0L + 0.01675L * std::cos(v));
    M = static_cast<double>(Mr);
    xs = static_cast<double>(R * std::cos(lambda * Rad));
    ys = static_cast<double>(R * std::sin(lambda * Rad));
    return static_cast<double>(lambda);
}

double NodoLunarMedio(double x) { return Normalizar360(239.88633 - 0.0529542218815 * x); }

double LongitudLilith(double x, double& media) {
    long double A = Normalizar360(static_cast<double>(194.9351537L + 0.11140380616588116L * x));
    long double t = x / 365242.2L;
    media = Normalizar360(static_cast<double>(A - 0.99676726L * t * t + 0.13010136L * t + 0.00514183L));
    double M, xs, ys;
    long double D = (PosicionSolSimple(x, M, xs, ys) - media) * Rad;
    using std::sin;
    PerigeoLunar = Normalizar360(static_cast<double>(
        media + 180.0L + 22.3L * sin(2 * D) - 6.7469L * sin(4 * D) + 2.9756L * sin(6 * D) -
        1.5497L * sin(8 * D) + 0.8789L * sin(10 * D) - 0.5322L * sin(12 * D) + 0.3621L * sin(14 * D) -
        0.2348L * sin(16 * D) + 0.1372L * sin(18 * D) - 0.1081L * sin(20 * D)));
    return Normalizar360(
        static_cast<double>(media - 4.564L * sin(2 * D) - 0.8963L * sin(4 * D) - 0.2082L * sin(6 * D)));
}

double PosicionOrbital(bool precesar, const TElementosOrbita& el, double zs, double ys, double xs, double x,
                       double& X, double& Y, double& Z, double& beta) {
    long double dt = static_cast<long double>(x) - el.t0;
    long double P = 0.0L;
    if (precesar) P = static_cast<long double>(AyanamsaClasica(x + 364.5)) - el.AyanamsaEquinoccio;
    UltimaPrecesion = static_cast<double>(P);
    long double nodo = Normalizar360(static_cast<double>(P + el.Nodo + el.NodoPunto * dt));
    long double omega = Normalizar360(static_cast<double>(el.Perihelio + el.PerihelioPunto * dt));
    long double L = Normalizar360(static_cast<double>(el.L0 + el.n * dt));
    long double M = Normalizar360(static_cast<double>(L - omega)) * Rad;
    long double e = el.e;
    long double E = M;
    if (e <= 0.35) {
        for (int k = 0; k < el.Rondas; ++k) E = M + e * std::sin(E);
    } else {
        for (int k = 0; k < 20; ++k) E = E + (M + e * std::sin(E) - E) / (1.0L - e * std::cos(E));
    }
    long double xp = el.a * (std::cos(E) - e);
    long double yp = el.a * std::sqrt(1.0L - e * e) * std::sin(E);

    TVector3 ejes[2];
    AsignarVector(ejes[0], 1, 0, 0);
    AsignarVector(ejes[1], 0, 1, 0);
    for (TVector3& v : ejes) {
        RotarEnEje('z', v, std::cos(omega * Rad), std::sin(omega * Rad));
        RotarEnEje('x', v, std::cos(el.i * Rad), std::sin(el.i * Rad));
        RotarEnEje('z', v, std::cos(nodo * Rad), std::sin(nodo * Rad));
    }
    X = static_cast<double>(xp * ejes[0].x + yp * ejes[1].x);
    Y = static_cast<double>(xp * ejes[0].y + yp * ejes[1].y);
    Z = static_cast<double>(xp * ejes[0].z + yp * ejes[1].z);
    long double gx = static_cast<long double>(X) + xs, gy = static_cast<long double>(Y) + ys;
    beta = static_cast<double>(std::atan((Z + zs) / std::sqrt(gx * gx + gy * gy)) / Rad);
    return Normalizar360(RadianesAGrados(ArcoTangenteCompleta(static_cast<double>(gy), static_cast<double>(gx))));
}

double PosicionCometa(int k, double x, double xs, double ys, double& X, double& Y, double& Z, double& beta) {
    if (k < 1 || k > SlotsOrbitas) throw std::out_of_range("PosicionCometa: slot fuera de la tabla");
    const TElementosCometa& c = TablaOrbitas[k];
    long double F = static_cast<long double>(x) - c.Epoca;
    long double L = Normalizar360(static_cast<double>(c.LongitudMedia + c.n * F));
    long double w = Normalizar360(static_cast<double>(c.Perihelio + c.PerihelioPunto * F));
    long double nodo = Normalizar360(static_cast<double>(c.Nodo + c.NodoPunto * F));
    long double M = Normalizar360(static_cast<double>(L - w)) * Rad;
    long double e = c.e;
    long double E = M;
    int rondas = static_cast<int>(c.Rondas);
    for (int r = 0; r < rondas; ++r) E = M + e * std::sin(E);
    long double cv = (std::cos(E) - e) / (1.0L - e * std::cos(E));
    long double v;
    if (cv >= 1.0L) v = 0.0L;
    else if (cv <= -1.0L) v = 180.0L;
    else v = std::acos(cv) / Rad;
    if (E > Pi) v = 360.0L - v;
    long double u = (w + v - nodo) * Rad;
    if (k == SlotPluton)
        u += (51.0L * std::cos(Pi * (F / 365.24L + 1.0L - 95.0L) / 130.0L) + 33.0L - 57.84L) / 60.0L * Rad;
    long double r = c.a * (1.0L - e * std::cos(E));
    long double Wn = nodo * Rad, ci = std::cos(c.i * Rad), si = std::sin(c.i * Rad);
    long double Xl = r * (std::cos(u) * std::cos(Wn) - ci * std::sin(u) * std::sin(Wn));
    long double Yl = r * (ci * std::sin(u) * std::cos(Wn) + std::cos(u) * std::sin(Wn));
    long double Zl = r * si * std::sin(u);
    X = static_cast<double>(Xl);
    Y = static_cast<double>(Yl);
    Z = static_cast<double>(Zl);
    long double gx = Xl + xs, gy = Yl + ys;
    long double lambda;
    if (gx == 0.0L) lambda = gy >= 0 ? Pi / 2 : 3 * Pi / 2;
    else {
        lambda = std::atan(gy / gx);
        if (gx > 0 && gy < 0) lambda += 2 * Pi;
        else if (gx < 0) lambda += Pi;
    }
    beta = static_cast<double>(std::atan(Zl / std::sqrt(gx * gx + gy * gy)) / Rad);
    return Normalizar360(static_cast<double>(lambda / Rad));
}
