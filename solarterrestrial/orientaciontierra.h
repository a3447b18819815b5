// The daily length-of-day (LOD) series of the Earth-orientation file
// "C04_EOPk.txt": held in memory, it answers for any moment inside the series
// the LOD and its first and second time derivatives from a local polynomial of
// degree 7 through eight daily values. Reading the file also samples the
// whole series every 0.1 day into "C04Int.zil" and fills the reference
// distributions (three histograms and the table of sign quadrants) against
// which the earthquake study sets the LOD at its earthquakes.
//
// File columns (from 1): a data line has four digits in columns 3-6; every
// "-0." becomes " -." and the first " JAN " .. " DEC " of each name becomes
// " 01 " .. " 12 "; then year 3-6, month 9-10, day 13-14, LOD 50-61 (seconds).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TFilaEOP {
    std::int32_t Anio = 0;
    std::int8_t Mes = 0, Dia = 0;
    double DiaNumero = 0;  // 0h UT of the date
    double LOD = 0;        // seconds
    // P(x) = c0 + c1 x + ... + c7 x^7, x in days after the row's date.
    std::array<double, 8> C{};
};

// A histogram of 121 counts: bins 1..120 are used, bin 0 stays empty.
using THistogramaEOP = std::array<double, 121>;
// Counts by the signs of (first derivative, second derivative): [x >= 0][y >= 0].
using TCuadrantesEOP = std::array<std::array<double, 2>, 2>;

// The range of one of the three series "L", "dL", "sL".
struct TRangoEOP {
    double Menor, Ancho, Mayor;
};
inline constexpr TRangoEOP RangoL{-0.0012, 5e-05, -0.0012 + 120 * 5e-05};
inline constexpr TRangoEOP RangoDL{-0.0006, 1e-05, -0.0006 + 120 * 1e-05};
inline constexpr TRangoEOP RangoSL{-0.0007, 1e-05, -0.0007 + 120 * 1e-05};

// The reference distributions of the whole series, refilled at every read.
struct TEstadisticaEOP {
    THistogramaEOP L{}, DL{}, SL{};
    TCuadrantesEOP Cuadrantes{};
    long long Muestras = 0;
};
extern TEstadisticaEOP EstadisticaEOP;

// ---- Reading ------------------------------------------------------------------------

// One line of the file into a row (date, day number and LOD); false for a
// line that is no data line or whose fields do not convert.
bool LeerLineaEOP(std::string_view linea, TFilaEOP& fila);
// Every data row of a file's text, in order (no limit on their number).
std::vector<TFilaEOP> LeerFilasEOP(std::string_view texto);
// The local polynomials: row i (from 1) of 4..n-4 through the LOD of rows
// i-3..i+4 at x = -3..4; rows 1-3 copy row 4's, the last four row n-4's.
void AjustarPolinomiosEOP(std::vector<TFilaEOP>& filas);

// Reads the file of the working folder into the held table, fits the
// polynomials, samples the series into "C04Int.zil" and refills
// EstadisticaEOP. Nothing happens when the file does not exist; two
// consecutive rows less than 1e-4 day apart drop the table (none is held).
// Throws std::runtime_error when an existing file cannot be read or the
// listing cannot be written.
void LeerArchivoEOP(const std::string& nombre);
// Forgets the held table (the next ValorEOP reads the file again).
void OlvidarTablaEOP();
// The held table (empty when none).
const std::vector<TFilaEOP>& TablaEOP();

// ---- Values ----------------------------------------------------------------------

// LOD, its first derivative (per day) and second derivative (per day
// squared) at day number t from the held table; false when no table is held
// or t lies outside the series or in its first three or last four days.
// The series name is not consulted.
bool InterpolarEOP(const std::string& serie, double t, double& valor, double& derivada, double& segunda);
// The same, reading "C04_EOPk.txt" first when no table is held.
bool ValorEOP(const std::string& serie, double t, double& valor, double& derivada, double& segunda);

// ---- Statistics -------------------------------------------------------------------

void IniciarHistograma(THistogramaEOP& h);
// Adds 1 to the bin trunc((v - menor) x 120 / (mayor - menor)), moved into
// 1..120, and returns the bin.
int ContarHistograma(THistogramaEOP& h, double v, double menor, double mayor);
void IniciarCuadrantes(TCuadrantesEOP& c);
void ContarCuadrante(TCuadrantesEOP& c, double x, double y);
// n / reference samples x the reference quadrant counts (0 without samples).
void EsperadoCuadrantes(TCuadrantesEOP& esperado, double n);
// n / reference samples; 0 when there are none.
double FraccionMuestra(double n);
