#include "astronomy/esfera.h"

#include <cmath>
#include <cstdio>

#include "foundations/vectores.h"

double OblicuidadVigente = 23.43929;

const char* const NombresSignos[13] = {"",      "Aries", "Tauro",     "Geminis",     "Cancer",  "Leo",   "Virgo",
                                       "Libra", "Escorpio", "Sagitario", "Capricornio", "Acuario", "Piscis"};

namespace {

constexpr long double Pi = PiExtendido;
constexpr long double Rad = Pi / 180.0L;

// Tangent that answers 9e37 where the cosine is exactly zero.
long double Tangente(long double x) {
    long double c = std::cos(x);
    if (c == 0.0L) return 9e37L;
    return std::sin(x) / c;
}

// Arcsine (radians), the argument held to [-1, 1] against rounding. A form
// with 1.000001 under the root avoids the ends as well but tilts every latitude
// and declination by up to 1e-4 degrees, more than star positions can bear.
long double ArcoSeno(long double x) {
    if (x > 1.0L) x = 1.0L;
    if (x < -1.0L) x = -1.0L;
    return std::asin(x);
}

// Arccosine (radians): 0 or pi outside [-1, 1].
long double ArcoCoseno(long double x) {
    if (x * x >= 1.0L) return x > 0 ? 0.0L : Pi;
    return Pi / 2.0L - std::atan(x / std::sqrt(1.0L - x * x));
}

long double N(long double x) { return NormalizarGrados(static_cast<double>(x)); }

}  // namespace

// Both conversions turn the unit vector about the equinox line and take the
// angle with atan2 of both components: a quotient of tangents flips by 180
// degrees at latitude +-90, where the long double cosine of 90 degrees is a
// tiny negative number.
void EclipticasAEcuatoriales(double& alfa, double& delta, double lambda, double beta) {
    const long double e = OblicuidadVigente * Rad;
    const long double l = lambda * Rad, b = beta * Rad;
    const long double cb = std::cos(b), sb = std::sin(b), ce = std::cos(e), se = std::sin(e);
    const long double x = cb * std::cos(l);
    const long double y = cb * std::sin(l) * ce - sb * se;
    const long double z = cb * std::sin(l) * se + sb * ce;
    delta = static_cast<double>(ArcoSeno(z) / Rad);
    long double a = std::atan2(y, x);
    if (a < 0) a += 2 * Pi;
    alfa = static_cast<double>(a / Rad);
}

void EcuatorialesAEclipticas(double& lambda, double& beta, double alfa, double delta) {
    const long double e = OblicuidadVigente * Rad;
    const long double a = alfa * Rad, d = delta * Rad;
    const long double cd = std::cos(d), sd = std::sin(d), ce = std::cos(e), se = std::sin(e);
    const long double x = cd * std::cos(a);
    const long double y = cd * std::sin(a) * ce + sd * se;
    const long double z = sd * ce - cd * std::sin(a) * se;
    beta = static_cast<double>(ArcoSeno(z) / Rad);
    long double l = std::atan2(y, x);
    if (l < 0) l += 2 * Pi;
    lambda = static_cast<double>(l / Rad);
}

double ArcoTanSenoTan(double s, double t) {
    return static_cast<double>(std::atan(std::sin(s * Rad) * Tangente(t * Rad)) / Rad);
}

double ArcoTanSenoTanDiferencia(double a, double b, double t) {
    return ArcoTanSenoTan(static_cast<double>(N(static_cast<long double>(a) - b)), t);
}

double SemiarcoDiurno(double delta, double phi) {
    long double D;
    if (phi == 0.0)
        D = 89.999L;
    else
        D = std::atan(std::cos(phi * Rad) / std::sin(std::fabs(phi) * Rad)) / Rad;
    if (std::fabs(delta) >= D) {
        bool mismoLado = phi >= 0 ? delta >= D : delta <= -D;
        return mismoLado ? 180.0 : 0.0;
    }
    long double g = ArcoCoseno(Tangente(std::fabs(delta) * Rad) * Tangente(std::fabs(phi) * Rad)) / Rad;
    return static_cast<double>(phi * delta >= 0 ? 180.0L - g : g);
}

double AscensionMenosSemiarco(double lambda, double beta, double phi) {
    double a, d;
    EclipticasAEcuatoriales(a, d, lambda, beta);
    return static_cast<double>(N(static_cast<long double>(a) - SemiarcoDiurno(d, phi)));
}

double CalcularAscendente(double theta, double phi, double precision) {
    // The correction c: how far the sidereal angle at which x rises lies from theta.
    auto correccion = [theta, phi](long double x) {
        double a, d;
        EclipticasAEcuatoriales(a, d, static_cast<double>(x), 0.0);
        long double c = N(theta - N(static_cast<long double>(a) - SemiarcoDiurno(d, phi)));
        if (c > 180.0L) c -= 360.0L;
        return c;
    };
    long double x = static_cast<long double>(theta) + 90.0L, anterior = x, cAnterior = 0.0L;
    for (int ronda = 0; ronda < 31; ++ronda) {
        const long double c = correccion(x);
        anterior = x;
        cAnterior = c;
        x = N(x + c);
        if (std::fabs(c) < 0.0005L) break;
    }
    if (!(precision < 0.0005)) return static_cast<double>(x);
    // The plain rounds settle only linearly (slowly at high latitudes) and stop
    // with the point a few thousandths off: secant steps on the correction take
    // it to the precision asked, keeping the best point met.
    long double c = correccion(x), mejor = x, cMejor = std::fabs(c);
    for (int ronda = 0; ronda < 40 && std::fabs(c) >= precision; ++ronda) {
        long double dx = x - anterior;
        if (dx > 180.0L) dx -= 360.0L;
        if (dx < -180.0L) dx += 360.0L;
        const long double dc = c - cAnterior;
        long double paso = (dc != 0.0L && dx != 0.0L) ? -c * dx / dc : c;
        // A semi-arc that jumps (circumpolar points) breaks the secant: the plain step then.
        if (!std::isfinite(paso) || std::fabs(paso) > 10.0L) paso = c;
        anterior = x;
        cAnterior = c;
        x = N(x + paso);
        c = correccion(x);
        if (std::fabs(c) < cMejor) {
            cMejor = std::fabs(c);
            mejor = x;
        }
    }
    return static_cast<double>(mejor);
}

double CuspideIterativa(double theta, double phi, double L, double k, double lambda0, double& A,
                        double& f) {
    long double x = static_cast<long double>(L) - lambda0;
    long double semiarco = 0.0L;
    A = 0.0;
    for (int ronda = 0; ronda < 6; ++ronda) {
        double a, d;
        EclipticasAEcuatoriales(a, d, static_cast<double>(x), 0.0);
        semiarco = SemiarcoDiurno(d, phi);
        A = static_cast<double>(N(static_cast<long double>(a) - semiarco));
        x = N(static_cast<long double>(L) - lambda0 - k * N(static_cast<long double>(theta) - A) / 360.98564733L);
    }
    f = static_cast<double>(semiarco / 180.0L);
    return static_cast<double>(x);
}

double PolarDeUnPunto(double alfa, double delta, double theta, double phi, double& polo) {
    long double H = (static_cast<long double>(theta) - alfa) * Rad;
    long double cH = std::cos(H);
    if (std::fabs(cH) < 1e-6L) {
        H += 1e-6L;
        cH = std::cos(H);
    }
    long double sH = std::sin(H);
    long double d = delta * Rad;
    if (std::fabs(std::cos(d)) < 1e-6L) d += 1e-6L;
    long double l = ArcoTangenteCompleta(static_cast<double>(std::tan(d)), static_cast<double>(cH));
    long double fl = phi * Rad - l;
    long double m = std::sin(fl);
    if (std::fabs(m) < 1e-6L) {
        fl += 1e-6L;
        m = std::sin(fl);
    }
    long double o = std::cos(fl);
    long double r = ArcoTangenteCompleta(static_cast<double>(std::cos(l) * sH / cH), static_cast<double>(m));
    polo = static_cast<double>(std::atan(std::cos(r) * o / m) / Rad);
    return static_cast<double>(N(180.0L - r / Rad));
}

void DireccionEntrePuntos(double& lon, double& lat, double& d, double lon1, double lat1, double lon2,
                          double lat2, double r1, double r2) {
    TVector3 p1, p2, h;
    EsfericasACartesianas(p1, lon1, lat1, r1);
    EsfericasACartesianas(p2, lon2, lat2, r2);
    RestarVectores(p2, p1, h);  // h = p1 - p2
    lon = RadianesAGrados(ArcoTangenteCompleta(h.y, h.x));
    double horizontal = std::sqrt(static_cast<double>(h.x) * h.x + static_cast<double>(h.y) * h.y);
    lat = RadianesAGrados(ArcoTangenteCompleta(h.z, horizontal));
    d = LongitudVector(h);
}

void LongitudATexto(std::string& texto, double lambda) {
    // Rounded to the tenth of a minute first, so that a longitude a hair
    // below 360 or below a sign's end is written as the next sign's 0 (never
    // as "60.0" minutes, or as sign 13).
    constexpr long long kDecimasCirculo = 360LL * 600;
    const long double b = N(lambda);
    long long decimas = std::isfinite(b) ? std::llround(std::nearbyint(b * 600.0L)) % kDecimasCirculo : 0;
    if (decimas < 0) decimas += kDecimasCirculo;
    const int s = static_cast<int>(decimas / (30 * 600)) + 1;
    const long long enSigno = decimas - (s - 1) * 30LL * 600;
    const int grados = static_cast<int>(enSigno / 600);
    const double minutos = static_cast<double>(enSigno % 600) / 10.0;
    char buf[96];
    const char* signo = (s >= 1 && s <= 12) ? NombresSignos[s] : nullptr;
    if (signo)
        std::snprintf(buf, sizeof buf, "%3d %.3s%5.1f ", grados, signo, minutos);
    else
        std::snprintf(buf, sizeof buf, "%3d  ? %5.1f ", grados, minutos);
    texto = buf;
    if (texto.size() > 80) texto.resize(80);
}

void LatitudATexto(std::string& texto, double beta) {
    // Whole minutes first, so that 59.6 minutes carries into the degrees.
    const long double a = std::fabs(static_cast<long double>(beta));
    const long long total = std::isfinite(beta) ? std::llround(std::nearbyint(std::min(a, 1e15L) * 60.0L)) : 0;
    const long long grados = total / 60;
    const int minutos = static_cast<int>(total % 60);
    char buf[64];
    std::snprintf(buf, sizeof buf, " %3lld %c%3d ", grados, beta < 0 && total != 0 ? 'S' : 'N', minutos);
    texto = buf;
}

double MaximaDispersionPares(int n) {
    if (n <= 0) return 0.0;
    if (n == 1) return 1.0;
    long long m = static_cast<long long>(n);
    return static_cast<double>((m * m) / 4);
}

void CalcularVectorArmonico(const double* L, const double* W, int n, double h, double& amplitud, double& fase) {
    fase = 0.0;
    if (h < 0.001) {
        amplitud = 0.0;
        if (n < 1) return;
        long double S = 0.0L;
        for (int i = 1; i <= n; ++i)
            for (int j = i + 1; j <= n; ++j) {
                long double d = N(static_cast<long double>(L[i]) - L[j]);
                if (d > 180.0L) d = 360.0L - d;
                S += d / 180.0L;
            }
        // The largest possible spread of n points grows without bound; it is
        // computed rather than looked up so any count of points is answered.
        amplitud = static_cast<double>(1.0L - S / MaximaDispersionPares(n));
        return;
    }
    long double C = 0.0L, S = 0.0L, suma = 0.0L;
    for (int k = 1; k <= n; ++k) {
        long double a = N(h * static_cast<long double>(L[k])) * Rad;
        C += W[k] * std::cos(a);
        S += W[k] * std::sin(a);
        suma += W[k];
    }
    amplitud = std::fabs(suma) <= 0.001L ? 0.0 : static_cast<double>(std::sqrt(C * C + S * S) / suma);
    fase = RadianesAGrados(ArcoTangenteCompleta(static_cast<double>(S), static_cast<double>(C)));
}
