/*
 * Builds associated Legendre terms as polynomials and evaluates them for spherical harmonic sums.
 * The polynomials come from a recurrence in the degree followed by repeated differentiation, and
 * serve the table and its text dump; function values come from a separate normalised recurrence
 * that keeps its digits at high degree. Evaluated terms are scaled by the global PesosGrado, while
 * FiltroDeTerminos, also global, decides which degree and order pairs are taken. A table is filled
 * by PrepararTablaLegendre, may be written out, and is then emptied by VolcarTablaLegendre.
 */
#include "harmonics/legendre.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <algorithm>
#include <numbers>
#include <stdexcept>

#include "chartdrawing/enlaces.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "harmonics/coeficientes.h"
#include "platform/archivos.h"

namespace {

void ComprobarGrado(int n, const char* que) {
    // Orders pass through the same check as degrees. An order above the degree is accepted here
    // and leads to a zero result later.
    if (n < 0 || n > GradoMaximoLegendre)
        throw std::out_of_range(std::string("Legendre: ") + que + " fuera del intervalo 0..48");
}

constexpr long double GradoARad = std::numbers::pi_v<long double> / 180.0L;

// P(n, m)(x) / sqrt(N(n, m)) for |x| <= 1 by the normalised three-term
// recurrence in the degree. The power sum of the polynomial adds alternating
// coefficients up to ~1e13 and loses its digits past degree 30; the
// recurrence never forms them. With q(n, m) = sqrt((2n + 1) (n - m)! / (n + m)!) P(n, m):
//   q(0, 0) = 1, q(1, 1) = sqrt(3/2) s, q(m, m) = sqrt((2m + 1) / 2m) s q(m - 1, m - 1),
//   q(m + 1, m) = sqrt(2m + 3) x q(m, m),
//   q(n, m) = a x q(n - 1, m) - b q(n - 2, m), a = sqrt((4n^2 - 1) / (n^2 - m^2)),
//   b = sqrt((2n + 1) (n + m - 1) (n - m - 1) / ((2n - 3) (n^2 - m^2))),
// with s = sqrt(1 - x^2); then the value is q / sqrt(2 pi), or q / sqrt(pi) for m > 0.
long double LegendreNormalizadoPorRecurrencia(int n, int m, long double x) {
    if (m > n || m < 0) return 0.0L;
    // The product (1 - x)(1 + x) keeps more digits near x = 1 and x = -1 than 1 - x^2, and the
    // maximum with 0 keeps rounding from putting a negative number under the root.
    const long double s = std::sqrt(std::max(0.0L, (1.0L - x) * (1.0L + x)));
    long double qmm = 1.0L;
    for (int k = 1; k <= m; ++k) qmm *= std::sqrt((2.0L * k + 1.0L) / (2.0L * k)) * s;
    long double q = qmm;
    if (n > m) {
        long double anterior = qmm;
        q = std::sqrt(2.0L * m + 3.0L) * x * qmm;
        // The loop starts at m + 2 because it needs the two previous degrees, and k > m keeps d
        // above 0. For n = 2, m = 0, x = 1 it takes 1 and sqrt(3) to 1.936 * 1.732 - 1.118 =
        // 2.236, which is sqrt(5).
        for (int k = m + 2; k <= n; ++k) {
            const long double kk = k, mm = m, d = kk * kk - mm * mm;
            const long double a = std::sqrt((4.0L * kk * kk - 1.0L) / d);
            const long double b = std::sqrt((2.0L * kk + 1.0L) * (kk + mm - 1.0L) * (kk - mm - 1.0L) / ((2.0L * kk - 3.0L) * d));
            const long double siguiente = a * x * q - b * anterior;
            anterior = q;
            q = siguiente;
        }
    }
    const long double pi = std::numbers::pi_v<long double>;
    return q / std::sqrt(m > 0 ? pi : 2.0L * pi);
}

// The clamp keeps the index within the 257 weights.
long double PesoDeGrado(int n) { return PesosGrado[std::clamp(n, 0, 256)]; }

}  // namespace

// Weights of 1 leave the evaluated functions unchanged. The array is shared, so a change affects
// later evaluations until ReiniciarPesosGrado is called.
std::array<double, 257> PesosGrado = [] {
    std::array<double, 257> p;
    p.fill(1.0);
    return p;
}();

void ReiniciarPesosGrado() { PesosGrado.fill(1.0); }
void SinOperacion() {}

long double NormaLegendre(int n, int m) {
    long double razon = 1.0L;
    // The product is (n + m)! / (n - m)! without forming either factorial; for n = 2, m = 1 it is
    // 2 * 3 = 6, and the norm is 6 pi / 5. With m = 0 the loop is empty. With m > n a factor is 0
    // and so is the norm, which must not be used as a divisor then.
    for (int k = n - m + 1; k <= n + m; ++k) razon *= k;
    long double v = 2.0L * std::numbers::pi_v<long double> / (2 * n + 1) * razon;
    return m > 0 ? v / 2.0L : v;
}

void PolinomioConstante(TPolinomioLegendre& p, long double valor) {
    p = TPolinomioLegendre{};
    p.C[0] = valor;
}

void PolinomioLineal(TPolinomioLegendre& p, long double c0, long double c1) {
    p = TPolinomioLegendre{};
    p.Grado = 1;
    p.C[0] = c0;
    p.C[1] = c1;
}

void DerivarPolinomio(TPolinomioLegendre& p, int k) {
    for (int j = 0; j < k; ++j) {
        // Working upwards in place is sound because each coefficient is read before it is
        // overwritten. From 1.5x^2 - 0.5 comes 3x. The vacated top coefficient is cleared, so a
        // constant becomes the zero polynomial, and Orden is left to the caller.
        for (int i = 1; i <= p.Grado; ++i) p.C[i - 1] = i * p.C[i];
        p.C[p.Grado] = 0.0L;
        if (p.Grado > 0) --p.Grado;
    }
}

long double ValorDePolinomio(const TPolinomioLegendre& p, long double x) {
    long double suma = p.C[0], potencia = 1.0L;
    for (int i = 1; i <= p.Grado; ++i) {
        potencia *= x;
        suma += p.C[i] * potencia;
    }
    return suma;
}

TPolinomioLegendre MultiplicarPolinomios(const TPolinomioLegendre& a, const TPolinomioLegendre& b) {
    // The check comes before the products are stored, because i + j indexes the result's
    // coefficients.
    if (a.Grado + b.Grado > GradoMaximoLegendre)
        throw std::out_of_range("Legendre: producto de grado mayor que 48");
    TPolinomioLegendre r;
    r.Grado = a.Grado + b.Grado;
    for (int i = 0; i <= a.Grado; ++i)
        for (int j = 0; j <= b.Grado; ++j) r.C[i + j] += a.C[i] * b.C[j];
    return r;
}

TPolinomioLegendre SumarPolinomios(const TPolinomioLegendre& a, const TPolinomioLegendre& b) {
    TPolinomioLegendre r;
    r.Grado = std::max(a.Grado, b.Grado);
    // The shorter polynomial is read beyond its own degree, so coefficients above Grado must be
    // kept at zero.
    for (int i = 0; i <= r.Grado; ++i) r.C[i] = a.C[i] + b.C[i];
    return r;
}

TPolinomioLegendre PolinomioDeLegendre(int n) {
    ComprobarGrado(n, "grado");
    TPolinomioLegendre anterior, actual;
    PolinomioConstante(anterior, 1.0L);
    if (n == 0) return anterior;
    PolinomioLineal(actual, 0.0L, 1.0L);
    TPolinomioLegendre x;
    PolinomioLineal(x, 0.0L, 1.0L);
    // Recurrence k P_k = (2k - 1) x P_(k-1) - (k - 1) P_(k-2). The minus sign sits in b, so the
    // two parts are added: k = 2 gives a = 1.5, b = -0.5 and 1.5x^2 - 0.5.
    for (int k = 2; k <= n; ++k) {
        TPolinomioLegendre a, b;
        PolinomioConstante(a, (2.0L * k - 1.0L) / k);
        PolinomioConstante(b, (1.0L - k) / k);
        TPolinomioLegendre siguiente =
            SumarPolinomios(MultiplicarPolinomios(MultiplicarPolinomios(a, x), actual), MultiplicarPolinomios(b, anterior));
        anterior = actual;
        actual = siguiente;
    }
    return actual;
}

TPolinomioLegendre ConstruirLegendre(int n, int m) {
    ComprobarGrado(n, "grado");
    ComprobarGrado(m, "orden");
    TPolinomioLegendre p = PolinomioDeLegendre(n);
    DerivarPolinomio(p, m);
    p.Orden = m;
    // For m > n the derivative is zero and the degree is held at 0. The stored polynomial lacks
    // the factor (1 - x^2)^(m/2), which the recurrence supplies on evaluation.
    p.Grado = std::max(0, n - m);
    return p;
}

long double EvaluarLegendre(const TPolinomioLegendre& p, long double x) {
    if (std::fabs(x) > 1.0L) return 0.0L;
    // The polynomial names its term; an order above the degree left the zero polynomial.
    if (p.C[p.Grado] == 0.0L) return 0.0L;
    // The coefficients serve only for the zero test above; degree and order identify the function.
    // Without that test, n = 3 with m = 5 would be taken for the term 5, 5. The root of the norm
    // undoes the normalisation, unlike in EvaluarLegendreEnX.
    const int n = p.Grado + p.Orden, m = p.Orden;
    return LegendreNormalizadoPorRecurrencia(n, m, x) * std::sqrt(NormaLegendre(n, m)) * PesoDeGrado(n);
}

long double EvaluarLegendreEnX(int n, int m, long double x) {
    ComprobarGrado(n, "grado");
    ComprobarGrado(m, "orden");
    if (std::fabs(x) > 1.0L) return 0.0L;
    return LegendreNormalizadoPorRecurrencia(n, m, x) * PesoDeGrado(n);
}

long double EvaluarLegendreNormalizado(int n, int m, long double latitud) {
    // cos(latitude + 90) equals -sin(latitude), so latitude 30 gives x = -0.5 and the equator
    // gives 0.
    return EvaluarLegendreEnX(n, m, std::cos((latitud + 90.0L) * GradoARad));
}

TTerminoEsferico EvaluarTerminoEsferico(int n, int m, long double latitud, long double longitud) {
    // Degree 0 is the constant 1 here, with neither the normalisation nor the degree weight
    // applied.
    if (n == 0) return {1.0L, 0.0L, 1.0L};
    TTerminoEsferico t;
    t.Valor = EvaluarLegendreNormalizado(n, m, latitud);
    t.Coseno = t.Valor * std::cos(m * longitud * GradoARad);
    t.Seno = t.Valor * std::sin(m * longitud * GradoARad);
    return t;
}

TTerminoEsferico EvaluarTerminoCartesiano(int n, int m, long double z, long double x, long double y) {
    // The angle is used in radians, hence no GradoARad in the cosine and sine below.
    const long double longitud = ArcoTangenteCompleta((double)y, (double)x);
    TTerminoEsferico t;
    t.Valor = EvaluarLegendreEnX(n, m, z);
    t.Coseno = t.Valor * std::cos(m * longitud);
    t.Seno = t.Valor * std::sin(m * longitud);
    return t;
}

long double EvaluarTerminoDesfasado(int n, int m, long double amplitud, long double fase, long double latitud,
                                    long double longitud) {
    // The phase is a longitude in degrees, subtracted before multiplying by m: with m = 3 and
    // phase 20 the cosine peaks at 20, 140 and 260.
    return amplitud * std::cos(m * (longitud - fase) * GradoARad) * EvaluarLegendreNormalizado(n, m, latitud);
}

bool PrepararTablaLegendre(TCoeficientesEsfericos& coeficientes, TTablaLegendre& tabla, int grado) {
    // Degrees above 48 are cut without an error, and a negative one makes the loop empty and the
    // result true. If memory runs out the result is false and the entries already built stay in
    // the table.
    const int tope = std::min(grado, GradoMaximoLegendre);
    try {
        for (int n = 0; n <= tope; ++n) {
            // P_n once per degree; each order differentiates one step further.
            TPolinomioLegendre p = PolinomioDeLegendre(n);
            for (int m = 0; m <= n; ++m) {
                if (m > 0) DerivarPolinomio(p, 1);
                p.Orden = m;
                p.Grado = n - m;
                const int i = IndiceDeTermino(n, m);
                tabla[i] = std::make_unique<TPolinomioLegendre>(p);
                // The reciprocal root of the norm is stored, a factor to multiply by. Here m <= n,
                // so the norm is not 0.
                coeficientes.Norma(i) = 1.0L / std::sqrt(NormaLegendre(n, m));
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::string TextoTablaLegendre(const TCoeficientesEsfericos& coeficientes, const TTablaLegendre& tabla,
                               int grado) {
    const int tope = std::min(grado, GradoMaximoLegendre);
    std::string texto;
    char b[64];
    int corrida = 0;
    // Testing tope first avoids asking for the index of a negative degree.
    for (int i = 0; tope >= 0 && i <= IndiceDeTermino(tope, tope); ++i) {
        if (!tabla[i]) continue;
        const TPolinomioLegendre& p = *tabla[i];
        const int m = p.Orden, n = p.Grado + p.Orden;
        std::snprintf(b, sizeof b, "%5d%5d%6d%5d", ++corrida, i, n, m);
        texto += b;
        // The stored factor is printed beside a freshly computed one, so the two columns can be
        // compared.
        std::snprintf(b, sizeof b, "%12.6f%12.6f | ", (double)coeficientes.Norma(i),
                      (double)(1.0L / std::sqrt(NormaLegendre(n, m))));
        texto += b;
        std::snprintf(b, sizeof b, "%11.3f%11.3f | ", (double)coeficientes.G(i), (double)coeficientes.H(i));
        texto += b;
        // Coefficients are printed up to n, not n - m, so rows of one degree have the same number
        // of columns.
        for (int k = 0; k <= n; ++k) {
            std::snprintf(b, sizeof b, "%8.2f", (double)p.C[k]);
            texto += b;
        }
        texto += "\r\n";
    }
    return texto;
}

bool VolcarTablaLegendre(const TCoeficientesEsfericos& coeficientes, TTablaLegendre& tabla, int grado,
                         int escribir) {
    // The text is made before the entries are freed, because it reads them. They are freed even
    // when writing fails or is not asked for; in the latter case the result is true.
    bool ok = true;
    if (escribir > 0)
        ok = EscribirArchivoSeguro(CarpetaTrabajo() / "legend.bas", TextoTablaLegendre(coeficientes, tabla, grado));
    const int tope = std::min(grado, GradoMaximoLegendre);
    for (int i = 0; tope >= 0 && i <= IndiceDeTermino(tope, tope); ++i) tabla[i].reset();
    return ok;
}

// ---- Term filter ---------------------------------------------------------------------------

TFiltroTerminos FiltroDeTerminos = [] {
    TFiltroTerminos f;
    for (unsigned char c : ExpandirRangos("1-5")) f.GradosPermitidos.set(c);
    return f;
}();

void ReiniciarFiltroDeTerminos() {
    // This does not return to the starting list 1-5: the degrees are taken from the active
    // harmonics text.
    FiltroDeTerminos = TFiltroTerminos{};
    FijarGradosPermitidos(TextoArmonicosActivos());
}

void FijarGradosPermitidos(std::string_view lista) {
    // The old set is cleared first, so the list replaces it; the other filter settings stay.
    FiltroDeTerminos.GradosPermitidos.reset();
    for (unsigned char c : ExpandirRangos(lista)) FiltroDeTerminos.GradosPermitidos.set(c);
}

int MayorNumeroActivo() {
    const std::string e = ExpandirRangos(TextoArmonicosActivos());
    // The expanded list holds one number per byte. Taking the last as the largest relies on
    // ascending order, and the unsigned cast keeps numbers above 127 from turning negative.
    return e.empty() ? 0 : (unsigned char)e.back();
}

TTerminoFiltrado FiltrarTermino(int gradoMaximo, int n, int m) {
    const TFiltroTerminos& f = FiltroDeTerminos;
    const int K = f.K;
    TTerminoFiltrado r{false, n, m};
    // A number K of 0 divides nothing: the letters that need it take no term.
    const bool divide = K != 0;
    switch (f.Letra) {
        case 'A': r.Aceptado = n >= 0 && n <= 255 && f.GradosPermitidos.test(n); break;
        case 'D': r.Aceptado = divide && (n - m) % K == 0; break;
        case 'H': r.Aceptado = divide && n % K == 0; break;
        case 'P':
            // This case also renumbers the term: with K = 3, the pair 6, 3 becomes 2, 1. Case X
            // applies the same test but keeps the numbers.
            r.Aceptado = divide && n % K == 0 && m % K == 0;
            if (r.Aceptado) {
                r.N = n / K;
                r.M = m / K;
            }
            break;
        case 'X': r.Aceptado = divide && n % K == 0 && m % K == 0; break;
        case 'V': r.Aceptado = divide && m % K == 0 && n <= gradoMaximo; break;
        case 'c': r.Aceptado = n <= gradoMaximo && m <= K; break;
        case 'd': r.Aceptado = n - m == K; break;
        case 'h': r.Aceptado = n == K; break;
        case 'i': r.Aceptado = n == f.I1 && m == f.I2; break;
        case 's': r.Aceptado = n > K; break;
        case 'u': r.Aceptado = n == gradoMaximo && m == K; break;
        case 'v': r.Aceptado = n <= gradoMaximo && m == K; break;
        default: r.Aceptado = true; break;
    }
    // This runs after the letter's test and overrides it: without Z, a term of degree 0 is refused
    // even where 0 % K == 0 let it through.
    if (!f.Z && r.N == 0) r.Aceptado = false;
    return r;
}
