// Statistics over a set of charts. While a natal-data file is read with
// conditions, every evaluated chart adds to per-row tables (classes of the
// row's value, a 360-class distribution of its angles), to one table of
// variable 1 against variable 2, and to the raw values of every individual.
// At the end the distributions are normalised and everything is listed in
// "stat.zil"; the statistics menu and its pages read the same state.
//
// Rows are option-text lines FilaInicial..FilaFinal (foundations/textoopciones.h);
// variable j is row FilaInicial + j - 1. Tables indexed by row run 1..60,
// by variable 1..10, by individual 1..NumIndividuos (entry 0 unused).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

inline constexpr int MaxFilasEstadistica = 60;   // rows of the option text
inline constexpr int MaxVariables = 10;
inline constexpr int MaxIndividuos = 16000;
inline constexpr int MaxClaseTabla = 60;         // classes 0..60 of a class table
inline constexpr int MinIndicePares = -2;        // pair-table indices -2..124
inline constexpr int MaxIndicePares = 124;
inline constexpr int LadoTablaPares = MaxIndicePares - MinIndicePares + 1;  // 127

// A statistics request that cannot be served (too many rows, a class outside
// a table, a list too long): the operation stops before touching anything and
// what() holds the Spanish message (Windows-1252) to show.
class ErrorEstadistica : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Counts of one row's value (66 doubles in this order).
struct TTablaClases {
    double N = 0;                 // entries
    double NumClases = 0;         // classes of the row (its field 6)
    double CopiaClaseMaxima = 0;  // copy of ClaseMaxima, refreshed at every addition
    double ClaseMaxima = 0;       // highest class seen
    double SumaPesos = 0;
    std::array<double, MaxClaseTabla + 1> Bins{};
};

// Distribution of one row's angles in whole degrees (363 doubles).
struct TDistribucion360 {
    double SumaPesos = 0;
    double N = 0;
    std::array<double, 361> Bins{};
};

// Counts of x against y, both -2..124. Column y = -1 holds the marginal of
// each x, row x = -1 that of each y; -2 stays empty.
class TTablaPares {
public:
    // Throws std::out_of_range outside -2..124.
    std::int32_t& operator()(int x, int y);
    std::int32_t operator()(int x, int y) const;
    static bool Dentro(int i) { return i >= MinIndicePares && i <= MaxIndicePares; }
    void Limpiar() { celdas_.fill(0); }

private:
    std::array<std::int32_t, LadoTablaPares * LadoTablaPares> celdas_{};
};

// ---- The shared state ------------------------------------------------------------------

extern std::array<std::unique_ptr<TTablaClases>, MaxFilasEstadistica + 1> TablasClases;
extern std::array<std::unique_ptr<TDistribucion360>, MaxFilasEstadistica + 1> Distribuciones360;
// Circle length of each row's value (field 7 of the row; 360 until set).
extern std::array<double, MaxFilasEstadistica + 1> LongitudesCirculo;

extern TTablaPares TablaPares;
extern std::int32_t ParesContados;
extern std::int32_t MaximoXPares;
extern std::int32_t MaximoYPares;

extern std::int32_t NumVariables;
extern std::int32_t NumIndividuos;
// Individuals that arrived after the tables were full (not kept).
extern std::int32_t IndividuosOmitidos;
// ValoresIndividuo[j][i]: variable j of individual i.
extern std::array<std::vector<float>, MaxVariables + 1> ValoresIndividuo;
extern std::array<std::int32_t, MaxVariables + 1> ClasesVariable;
extern std::array<float, MaxVariables + 1> Medias;
using TMatrizCovarianza = std::array<std::array<float, MaxVariables + 1>, MaxVariables + 1>;
extern TMatrizCovarianza Covarianza;

// Work tables of the condition search: angle and relative speed of pair (i, j), 1..30.
inline constexpr int MaxParesLista = 30;
using TTablaParesLista = std::array<std::array<double, MaxParesLista + 1>, MaxParesLista + 1>;
extern TTablaParesLista AngulosPares;
extern TTablaParesLista VelocidadesPares;

extern std::int32_t Replicaciones;   // replications per chart of the current run (1)
extern std::int32_t CartasContadas;  // evaluations of the current run
// Records of the current run whose birth texts no chart can be computed
// from: skipped, never evaluated, reported as "fichas ilegibles: n".
extern std::int32_t FichasIlegibles;
// "fichas ilegibles: n", or empty when none were skipped.
std::string TextoFichasIlegibles();
extern std::string ArchivoBuscado;   // file and text of the last literal search
extern std::string TextoBuscado;

// Tables of a row, or nullptr when the row has none (or lies outside 1..60).
TTablaClases* TablaClasesDeFila(int fila);
TDistribucion360* DistribucionDeFila(int fila);

// ---- Operations ------------------------------------------------------------------------

// Prepares a run over the rows in use: clears their tables, the pair table
// and the counters. More than 10 rows, or rows outside the 60 lines, throw
// ErrorEstadistica and leave the state as it was.
void IniciarEstadistica();
// Adds `peso` to class `clase` (0..60) of row `fila` (1..60); ignores anything else.
void AnotarValor(int fila, int clase, double peso);
// Adds `peso` to the whole-degree class of `angulo` (truncated toward zero,
// 0..360) of row `fila`; ignores anything else.
void AnotarAngulo(int fila, double angulo, double peso);
// Counts one pair; both must lie in 0..124, otherwise nothing changes.
void AnotarPar(int x, int y);
// Keeps one individual's values of variables 1..n (valores[1..n]). After
// 16000 individuals the rest are counted in IndividuosOmitidos only.
// n above 10 throws ErrorEstadistica.
void GuardarFilaEstadistica(const std::array<float, MaxVariables + 1>& valores, int n);
// Scales every row's 360 bins so that they add up to the number of entries.
void NormalizarEstadistica();
// Mean and sample covariance (divided by count - 1) of variables
// 1..NumVariables over the individuals whose variable `filtro` lies in
// bajo..alto; means 0 when none, covariances 1 when fewer than two.
void Covarianzas(int filtro, std::int32_t& cuenta, std::array<float, MaxVariables + 1>& medias, double bajo,
                 double alto, TMatrizCovarianza& cov);
// Writes "stat.zil" in the working folder; nothing when no row is in use.
// Throws std::runtime_error when the file cannot be written. When
// individuals were left out, the listing and a message say how many.
void EscribirEstadistica();
// Circle length of a row (1..60); 360 for any other row.
double LongitudDeCirculo(int fila);

// Two grids of the same shape, used by drawers with tables of their own.
// Clears `a`, copies it into `b`, zeroes the total.
void LimpiarTablaPares(TTablaPares& a, TTablaPares& b, double& total);
// Adds the first weight (rounded) to cell (trunc(clases u), trunc(clases v))
// of `a`, the second weight (rounded) to the same cell of `b` and to the
// total. A cell outside -2..124 throws ErrorEstadistica.
void ClasificarEnRejilla(TTablaPares& a, TTablaPares& b, std::int32_t& clases, double u, double v, double peso1,
                         double peso2, double& total);

// Scientific field of the listings: padded on the left to `ancho`, a blank
// or "-", one digit, ".", the further digits of max(2, min(18, ancho - 8))
// significant ones, "E", the exponent's sign and four digits.
std::string CampoCientificoEstadistica(double x, int ancho);
