/*
 * Evaluates a point expression in brackets to one number, and passes a text without a bracket to
 * the ordinary point-code lookup. Descomponer splits the expression, then ValorDeExpresion fetches
 * the longitude of each listed point and chooses the calculation by operator. The harmonic
 * operators build on ResultanteArmonica, while gaps and shapes use the sorted lists and classifier
 * of the chart-shape code. ResultanteArmonica overwrites the shared UltimoNumeroDePuntos at every
 * call, so a reader must take it before another resultant is computed.
 */
#include "astronomy/expresionespunto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "astronomy/busquedas.h"
#include "astronomy/codigospunto.h"
#include "astronomy/conjuntos.h"
#include "astronomy/formas.h"
#include "astronomy/vsop87.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

float UltimoNumeroDePuntos = 1.0f;
int UltimoArmonicoD = 0;

namespace {

// Descomponer cuts the point list to this size, and the longitude array in ValorDeExpresion relies
// on that cut. MaxCuerposFigura is also 10; raising only this one would make "J", "X" and "M"
// ignore the later points.
constexpr std::size_t MaxPuntosExpresion = 10;
constexpr std::size_t LargoCabecera = 36;
constexpr int MaxArmonicosD = 24;

// Parts of one expression. Operador stays '\0' when the text begins with the bracket, and such an
// expression evaluates to 0.
struct TExpresion {
    char Operador = '\0';
    std::string Numero;
    std::string Referencia;
    bool ConReferencia = false;
    std::string Puntos;
};

// `corchete` must be the index of the "[". For "P3/a[bcd]" the operator is 'P', the number "3",
// the reference "a" and the points "bcd".
TExpresion Descomponer(const std::string& texto, std::size_t corchete) {
    TExpresion e;
    const std::string cabecera = texto.substr(0, std::min(corchete, LargoCabecera));
    std::string puntos = texto.substr(corchete + 1);
    // Without a closing bracket find gives npos, and substr then keeps the whole remainder.
    puntos = puntos.substr(0, puntos.find(']'));
    e.Puntos = puntos.substr(0, MaxPuntosExpresion);
    if (cabecera.empty()) return e;
    e.Operador = cabecera[0];
    const std::string resto = cabecera.substr(1);
    const std::size_t barra = resto.find('/');
    e.Numero = resto.substr(0, barra);
    if (barra != std::string::npos) {
        e.Referencia = resto.substr(barra + 1);
        // A slash with nothing after it counts as no reference, so the defaults apply.
        e.ConReferencia = !e.Referencia.empty();
    }
    return e;
}

// "D": the harmonic of the list whose resultant ranks k-th; 0 when the list
// holds more harmonics than places or k lies outside those examined.
double ArmonicoDominante(const TExpresion& e, const float* v, int n) {
    struct Entrada {
        double Amplitud;
        int Armonico;
    };
    // Kept sorted by falling amplitude as each harmonic is inserted, so rank k is simply entry k -
    // 1.
    std::array<Entrada, MaxArmonicosD> lista{};
    int cuenta = 0;
    for (const char c : ExpandirRangos(e.Numero)) {
        const int h = static_cast<unsigned char>(c);
        // Each character stands for a harmonic by its byte value. One above 24 ends the scan but
        // keeps the results so far, whereas a 25th entry within range makes the whole answer 0.
        if (h > MaxArmonicosD) break;
        if (cuenta == MaxArmonicosD) return 0.0;
        UltimoArmonicoD = h;
        double fase, amplitud;
        ResultanteArmonica(v, n, h, fase, amplitud);
        // Ahead only of strictly weaker entries: the earlier of equals stays first.
        int i = cuenta;
        // Amplitudes 0.4, 0.9 and 0.9 for harmonics 1, 2 and 3 end in the order 2, 3, 1, so rank 2
        // answers 3.
        while (i > 0 && lista[i - 1].Amplitud < amplitud) {
            lista[i] = lista[i - 1];
            --i;
        }
        lista[i] = {amplitud, h};
        ++cuenta;
    }
    const int k = e.ConReferencia ? TextoAEntero(e.Referencia, 1) : 1;
    if (k < 1 || k > cuenta) return 0.0;
    return lista[k - 1].Armonico;
}

// "H": m times the sum over h = e, e + m, ... e + 24 m of the Gaussian orb
// weight for 24/m degrees times the squared resultant length.
double SerieArmonica(const TExpresion& e, const float* v, int n) {
    const int m = TextoAEntero(e.Numero, 1);
    // Zero would otherwise be a divisor in both the remainder and the orb below.
    if (m == 0) return 0.0;
    // The remainder keeps the offset within one step of the series: m = 5 with reference 7 starts
    // at 2 and runs 2, 7, ... 122. A negative reference gives a negative or zero offset.
    const long long desfase = e.ConReferencia ? TextoAEntero(e.Referencia, 0) % m : 0;
    const double sigma = 24.0 / m;
    double suma = 0.0;
    for (int j = 0; j <= 24; ++j) {
        // The product is formed in long long because 24 times a large m would overflow an int.
        const double h = static_cast<double>(desfase + static_cast<long long>(j) * m);
        double fase, amplitud;
        ResultanteArmonica(v, n, h, fase, amplitud);
        // Undoes the division by n, as the sum needs the full resultant length and not the mean.
        const double r = n * amplitud;
        suma += CurvaDeOrbeGauss(sigma, h) * r * r;
    }
    return m * suma;
}

// "X" (k = 0) the largest gap between neighbours; "M" the k-th smallest.
double Hueco(const TExpresion& e, float* v, int n) {
    TListaOrdenada lista;
    n = OrdenarLongitudes(std::span<float>(v, static_cast<std::size_t>(n)), e.Puntos, lista);
    // Leaves before the searches below, which would dereference the end of an empty range.
    if (n == 0) return 0.0;
    std::array<double, MaxCuerposFigura> huecos{};
    // Entry n + 1 is the first body plus 360, so the last gap crosses 0 degrees: longitudes 10,
    // 100 and 200 give gaps 90, 100 and 170. A single point gives one gap of 360.
    for (int i = 1; i <= n; ++i) huecos[i - 1] = lista[i + 1].Longitud - lista[i].Longitud;
    if (e.Operador == 'X') return *std::max_element(huecos.begin(), huecos.begin() + n);
    const int k = e.ConReferencia ? TextoAEntero(e.Referencia, 1) : 1;
    if (k < 1) return 0.0;
    // Every gap taken leaves 720 behind, so ranks past the last gap give 720.
    double tomado = 0.0;
    // After n rounds only 720 is left, so n + 1 rounds settle any larger k. With the gaps 90, 100
    // and 170, k = 2 gives 100 and k = 4 gives 720.
    for (int vuelta = 0; vuelta < std::min(k, n + 1); ++vuelta) {
        auto menor = std::min_element(huecos.begin(), huecos.begin() + n);
        tomado = *menor;
        *menor = 720.0;
    }
    return tomado;
}

double ValorDeExpresion(TEfemerides& carta, const TExpresion& e) {
    // These two multiply by their own harmonics later, so they need the longitudes as they are;
    // for the others a longitude of 100 with m = 4 enters as 40.
    const bool crudos = e.Operador == 'D' || e.Operador == 'H';
    const int m = crudos ? 1 : TextoAEntero(e.Numero, 1);
    std::array<float, MaxPuntosExpresion> v{};
    const int n = static_cast<int>(e.Puntos.size());
    for (int i = 0; i < n; ++i) {
        const double l = ValorDePunto(carta, std::string(1, e.Puntos[static_cast<std::size_t>(i)]));
        v[static_cast<std::size_t>(i)] = static_cast<float>(crudos ? l : NormalizarGrados(l * m));
    }
    switch (e.Operador) {
    case '@':
    case 'P':
    case 'R': {
        double fase, amplitud;
        // Harmonic 1, because the longitudes already carry the factor m.
        ResultanteArmonica(v.data(), n, 1.0, fase, amplitud);
        // Copied before the reference point is evaluated, so that a resultant computed along the
        // way cannot change it.
        const double numero = UltimoNumeroDePuntos;
        char op = e.Operador;
        double r = 0.0;
        // A plain "P" skips this and keeps r at 0, which projects the resultant on 0 degrees.
        if (e.ConReferencia) {
            op = 'P';
            r = ValorDePunto(carta, e.Referencia);
        }
        if (op == '@') return fase;
        if (op == 'R') return numero * amplitud;
        // The reference is still unmultiplied, hence m * r. Two points at 30 with m = 1 give 4 for
        // a reference at 30 and 0 for one at 210.
        return (std::cos(GradosARadianes(m * r - fase)) * amplitud + 1.0) * numero;
    }
    case 'D':
        return ArmonicoDominante(e, v.data(), n);
    case 'H':
        return SerieArmonica(e, v.data(), n);
    case 'J': {
        std::string guia, asa, nombre;
        const int clase =
            ClasificarFiguraLongitudes(std::span<const float>(v.data(), static_cast<std::size_t>(n)), e.Puntos, n,
                                       guia, asa, nombre);
        // Only the pattern number is used; the texts are required by the call. An empty point list
        // is pattern 5 and so answers 180.1.
        return AnguloDeFigura(clase);
    }
    case 'M':
    case 'X':
        return Hueco(e, v.data(), n);
    default:
        return 0.0;
    }
}

}  // namespace

void ResultanteArmonica(const float* v, int n, double h, double& fase, double& amplitud) {
    long double c = 0.0L, s = 0.0L;
    for (int i = 0; i < n; ++i) {
        // The product is brought back into one turn before the trigonometry, which keeps large
        // harmonics in a small range.
        const long double a = GradosARadianes(NormalizarGrados(h * v[i]));
        c += std::cos(a);
        s += std::sin(a);
    }
    UltimoNumeroDePuntos = static_cast<float>(n);
    // Avoids dividing by zero, after the point count has been recorded.
    if (std::fabs(static_cast<double>(n)) <= 0.001) {
        fase = amplitud = 0.0;
        return;
    }
    fase = RadianesAGrados(ArcoTangenteCompleta(static_cast<double>(s), static_cast<double>(c)));
    // Points at 0 and 90 give phase 45 and amplitude 0.707 at harmonic 1; at harmonic 4 both fall
    // on 0 and the amplitude is 1.
    amplitud = static_cast<double>(std::sqrt(c * c + s * s) / n);
}

double EvaluarExpresion(TEfemerides& carta, const std::string& texto, double& latitud, double& distancia,
                        double& velLongitud, double& velLatitud, double& velDistancia) {
    const std::size_t corchete = texto.find('[');
    if (corchete != std::string::npos) {
        latitud = 0.0;
        distancia = 1.0;
        const double v = ValorDeExpresion(carta, Descomponer(texto, corchete));
        // Infinity and NaN become 0 here, so callers receive a finite number from an expression.
        return std::isfinite(v) ? v : 0.0;
    }
    TPosicion p;
    if (!PosicionPorCodigo(carta, OpcionesCarta, texto, p)) {
        latitud = 0.0;
        distancia = 1.0;
        velLongitud = velLatitud = velDistancia = 0.0;
        return 0.0;
    }
    latitud = p.Latitud;
    distancia = p.Distancia;
    velLongitud = p.VelLongitud;
    velLatitud = p.VelLatitud;
    velDistancia = p.VelDistancia;
    return p.Longitud;
}

double Posicion(TEfemerides& carta, const std::string& texto, double& latitud, double& distancia) {
    // An expression leaves these unset, so they must not be read after the call.
    double vl, vb, vd;
    return EvaluarExpresion(carta, texto, latitud, distancia, vl, vb, vd);
}

double EvaluarLista(TEfemerides& carta, const std::string& texto, double& latitud, std::string& codigo,
                    double& ayanamsa, double& dia, double& distancia) {
    const std::size_t corchete = texto.find('[');
    if (corchete != std::string::npos) {
        latitud = 0.0;
        distancia = 1.0;
        codigo.assign(1, '@');
        dia = carta.Dia;
        ayanamsa = carta.AyanamsaSerie();
        const TExpresion e = Descomponer(texto, corchete);
        // "D" is answered without evaluating anything, so UltimoArmonicoD and UltimoNumeroDePuntos
        // keep their earlier values.
        return e.Operador == 'D' ? 0.0 : ValorDeExpresion(carta, e);
    }
    if (texto.size() == 1 && OpcionesCarta.Helio && std::string_view("tehvmjsun").find(texto[0]) != std::string_view::npos) {
        double longitud, lat, dist;
        std::array<double, 7> r;
        // When the series gives no result, control falls through to the general lookup below.
        if (PosicionVsop(texto[0], longitud, lat, r, dist, 0.0, carta.Dia)) {
            const bool solar = texto[0] == 'e' || texto[0] == 't';
            latitud = solar ? 0.0 : lat;
            distancia = dist;
            codigo = texto;
            dia = carta.Dia;
            ayanamsa = AyanamsaSerieDeDia(carta.Dia);
            // The offset is reported in either mode but subtracted only for a sidereal chart.
            return OpcionesCarta.Sideral ? NormalizarGrados(longitud - ayanamsa) : longitud;
        }
    }
    TPosicion p;
    const bool bien = PosicionPorCodigo(carta, OpcionesCarta, texto, p);
    // Code, day and offset are handed over even when the lookup fails; only latitude, distance and
    // longitude get fixed replacements.
    codigo = p.Codigo;
    dia = p.Dia;
    ayanamsa = p.Ayanamsa;
    latitud = bien ? p.Latitud : 0.0;
    distancia = bien ? p.Distancia : 1.0;
    return bien ? p.Longitud : 0.0;
}
