// Associated Legendre functions and spherical-harmonic terms up to degree 48.
//
// Bonnet's recurrence gives the Legendre polynomial P_n as a polynomial with
// long double coefficients and P(n, m) is its m-th derivative times
// sqrt((1 - x^2)^m) (no Condon-Shortley sign). Values come from the stable
// normalised three-term recurrence in the degree, not from the power sum,
// whose alternating coefficients cancel past degree 30. Terms are normalised by
// N(n, m) = 2 pi / (2n + 1) (n + m)! / (n - m)!, halved for m > 0.
// Latitude forms take x = cos(latitude + 90 degrees) = -sin(latitude).
// Angles in degrees unless said. Also the term filter that chooses which
// terms of a table take part in a sum, and the text dump "legend.bas".
#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <string_view>

inline constexpr int GradoMaximoLegendre = 48;
inline constexpr int NumTerminosEsfericos = 1225;  // terms (n, m), 0 <= m <= n <= 48

struct TPolinomioLegendre {
    int Orden = 0;  // derivatives taken
    int Grado = 0;  // degree of the stored polynomial
    std::array<long double, GradoMaximoLegendre + 1> C{};  // c_0 .. c_48; above Grado always 0
};

// n(n + 1)/2 + m.
constexpr int IndiceDeTermino(int n, int m) { return n * (n + 1) / 2 + m; }

// N(n, m) as above.
long double NormaLegendre(int n, int m);

// ---- Polynomial algebra --------------------------------------------------------------------

void PolinomioConstante(TPolinomioLegendre& p, long double valor);
void PolinomioLineal(TPolinomioLegendre& p, long double c0, long double c1);
// k derivatives; a constant becomes the zero constant.
void DerivarPolinomio(TPolinomioLegendre& p, int k);
long double ValorDePolinomio(const TPolinomioLegendre& p, long double x);
// Product; throws std::out_of_range (Spanish message) beyond degree 48.
TPolinomioLegendre MultiplicarPolinomios(const TPolinomioLegendre& a, const TPolinomioLegendre& b);
TPolinomioLegendre SumarPolinomios(const TPolinomioLegendre& a, const TPolinomioLegendre& b);
// P_n by Bonnet's recurrence; n outside 0..48 throws std::out_of_range.
TPolinomioLegendre PolinomioDeLegendre(int n);
// P_n differentiated m times (order m, degree n - m); n or m outside 0..48 throws.
TPolinomioLegendre ConstruirLegendre(int n, int m);

// ---- Values --------------------------------------------------------------------------------

// 0 for |x| > 1; else P(n, m)(x) of the term the polynomial stands for
// (n = Grado + Orden, m = Orden; 0 for the zero polynomial) times the weight
// of degree n, by the recurrence.
long double EvaluarLegendre(const TPolinomioLegendre& p, long double x);
// P(n, m)(cos(latitud + 90)) / sqrt(N(n, m)) times the weight of degree n.
long double EvaluarLegendreNormalizado(int n, int m, long double latitud);
long double EvaluarLegendreEnX(int n, int m, long double x);

struct TTerminoEsferico {
    long double Coseno = 0, Seno = 0, Valor = 0;
};
// n = 0 gives (1, 0, 1); else v = EvaluarLegendreNormalizado, v cos(m lon), v sin(m lon).
TTerminoEsferico EvaluarTerminoEsferico(int n, int m, long double latitud, long double longitud);
// The point (x, y, z) of the unit sphere: longitude atan2(y, x), Legendre argument z.
TTerminoEsferico EvaluarTerminoCartesiano(int n, int m, long double z, long double x, long double y);
// amplitud cos(m (longitud - fase)) EvaluarLegendreNormalizado(n, m, latitud).
long double EvaluarTerminoDesfasado(int n, int m, long double amplitud, long double fase, long double latitud,
                                    long double longitud);

// Per-degree weights (degrees 0..256), 1.0 from start-up on.
extern std::array<double, 257> PesosGrado;
void ReiniciarPesosGrado();
void SinOperacion();

// ---- Tables of polynomials -----------------------------------------------------------------

struct TCoeficientesEsfericos;
// One polynomial per term index; empty entries are not built.
using TTablaLegendre = std::array<std::unique_ptr<TPolinomioLegendre>, NumTerminosEsfericos>;

// Builds P(n, m) for n = 0..min(N, 48) at each term's index and stores
// 1/sqrt(N(n, m)) in the coefficient table's norm entry. False when memory
// runs out (the table then partly built).
bool PrepararTablaLegendre(TCoeficientesEsfericos& coeficientes, TTablaLegendre& tabla, int grado);
// With escribir > 0 writes "legend.bas" in the working folder (one line per
// built polynomial); then frees the polynomials of indices 0..index(N, N).
// False when the listing could not be written (the polynomials are freed all the same).
bool VolcarTablaLegendre(const TCoeficientesEsfericos& coeficientes, TTablaLegendre& tabla, int grado,
                         int escribir);
// The text of "legend.bas" (CR LF lines) for the built entries.
std::string TextoTablaLegendre(const TCoeficientesEsfericos& coeficientes, const TTablaLegendre& tabla,
                               int grado);

// ---- Term filter ---------------------------------------------------------------------------

struct TFiltroTerminos {
    char Letra = 'a';
    int K = 24;
    int I1 = 1, I2 = 1;
    bool Z = true;  // degree 0 allowed
    std::bitset<256> GradosPermitidos;
};
extern TFiltroTerminos FiltroDeTerminos;
// Back to the start-up filter (allowed degrees from ArmonicosActivos).
void ReiniciarFiltroDeTerminos();

struct TTerminoFiltrado {
    bool Aceptado = false;
    int N = 0, M = 0;  // the term to use
};
// The letter table of the filter. Letters that divide by K refuse every term
// while K is 0.
TTerminoFiltrado FiltrarTermino(int gradoMaximo, int n, int m);
void FijarGradosPermitidos(std::string_view lista);
// Code of the last character of ExpandirRangos(ArmonicosActivos); 0 when empty.
int MayorNumeroActivo();
