// The planetary theory VSOP87, version D: heliocentric ecliptic longitude L,
// latitude B (radians) and radius R (AU) of Mercury to Neptune and the Earth,
// referred to the ecliptic and equinox of the date, as sums of
// A cos(B + C t) t^alpha with t in Julian millennia from JD 2451545.0.
//
// Series files are text in the published fixed-column layout (columns from 1):
// a header line contains "VSOP", holds the version digit in column 18, the
// body name in columns 23-29, the variable (1 L, 2 B, 3 R) in column 42 and
// the power of t in column 60; a term line holds A in columns 80-97, B in
// 98-111 and C in 112-131. "vsop.olq" in the working folder concatenates the
// bodies, each block's terms by decreasing A.
//
// Evaluation follows the published truncation rule: a block stops at its first
// term with |A| < prec / 10 / (q - 2) / (|t^alpha| + alpha |t^(alpha-1)| 1e-4)
// (times the body's semi-major axis for R), q = max(3, -log10 prec). Precision
// 0 sums every term.
//
// Source: P. Bretagnon, G. Francou, A&A 202, 309-315 (1988), Bureau des
// Longitudes. The theory knows no Delta T: the day numbers given here are
// taken as dynamical time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Error codes of the evaluators.
enum : int {
    VsopBien = 0,
    VsopOtraVersion = 1,   // the body's first header is not of version 4 (D)
    VsopOtroCuerpo = 2,    // a header of the body's run names another body
    VsopSinDatos = 3,      // precision outside 0..0.01, or no lines for the body
};

inline constexpr int NumCuerposVsop = 10;
// Table names by body index 0..9, and the body letters in the same order
// (h Mercury, v Venus, t Earth, m Mars, j Jupiter, s Saturn, u Uranus,
// n Neptune, e Sun, t again for the Earth-Moon barycentre).
extern const std::array<const char*, NumCuerposVsop> NombresCuerposVsop;
inline constexpr const char* LetrasCuerposVsop = "hvtmjsunet";
// Semi-major axes (AU) that scale the threshold of the R series.
extern const std::array<double, NumCuerposVsop> SemiejesVsop;

// One line of a series file as read: the numbers of a term line (0 for a
// header) and, for a header, what its columns say.
struct TLineaVsop {
    double A = 0, B = 0, C = 0;
    std::string Texto;          // the line, at most 132 characters
    bool Cabecera = false;
    char Version = 0;           // column 18
    std::string Nombre;         // columns 23-29, trimmed
    int Variable = 0;           // 1..3, 0 when column 42 is not one of them
    int Potencia = -1;          // 0..5, -1 when column 60 is not one of them
    int Terminos = 0;           // lines up to the next header (or the end)
};

// Per body: the first header, the last term line (line indices from 0, -1
// for none) and the number of terms of each block [variable - 1][power].
struct TIndiceVsop {
    int PrimeraCabecera = -1;
    int UltimoTermino = -1;
    std::int32_t Terminos[3][6] = {};
};

struct TTablaVsop {
    std::vector<TLineaVsop> Lineas;
    std::array<TIndiceVsop, NumCuerposVsop> Indice{};
    bool Cargada = false;
};
extern TTablaVsop TablaVsop;

// Terms summed by the last evaluation, [variable - 1][power].
extern std::int32_t TerminosUsadosVsop[3][6];

// While set (the accuracy report sets it), EvaluarVsopArchivo at a precision
// other than 0 copies the header and term lines it sums to "vsop.aux" in the
// working folder: appended when the option text holds the switch "VSOP", else
// the file is rewritten. Off at start.
extern bool CopiarVsopAux;

// Loads "vsop.olq" from the working folder once (every line of it) and
// builds the index. True when the table is in memory. A missing file is
// looked for again at the next call.
bool CargarVsop();
// Empties the table, so that the next evaluation reads the file again.
void LiberarVsop();

// Sums the series of one body (first letter of `letra`, by LetrasCuerposVsop)
// from the table at precision `precision` (radians, 0..0.01) for the Julian
// date `jd`. r[1..3] = L, B (radians, L in 0..2 pi), R (AU); r[4..6] their
// rates per day; r[0] unused. `error` receives one of the codes above; on an
// error r is all 0.
void EvaluarVsop(const std::string& letra, std::array<double, 7>& r, int& error, double precision, double jd);

// The same from a whole series file `archivo` (a path, Windows-1252). The body
// is the last of the ten table names found in the upper-cased, accent-folded
// file name (error 3 when none). A file that cannot be read throws
// std::runtime_error.
void EvaluarVsopArchivo(const std::string& archivo, std::array<double, 7>& r, int& error, double precision,
                        double jd);

// Position of body `letra` (one of "hvtmjsunet") at day number `dia` from the
// table at `precisionSegundos` arc seconds: longitude 0..360 and latitude in
// degrees, distance in km; r as EvaluarVsop gives it (for "e", the Sun seen
// from the Earth: L + pi, B and its rate negated). True when the evaluation
// succeeded. For "e" and "t" the shared geocentric distance and light time of
// the low-precision theory become 1 AU and its light time.
bool PosicionVsop(char letra, double& longitud, double& latitud, std::array<double, 7>& r, double& distancia,
                  double precisionSegundos, double dia);

// Longitude (degrees) of a body at day number `dia`, latitude (degrees) and
// distance (km) in the outputs: from the table at 60 arc seconds (truncated)
// or at full precision (complete) when the letter is one of "hvetmjsun" and
// OpcionesCarta is heliocentric; otherwise from the chart theory on
// EfemeridesAuxiliar set to the day, under OpcionesCarta.
double PosicionVsopTruncada(char letra, double& latitud, double& distancia, double dia);
double PosicionVsopCompleta(char letra, double& latitud, double& distancia, double dia);
// The complete one when `completa`, else the truncated one.
double PosicionVsopSegun(bool completa, char letra, double& latitud, double& distancia, double dia);
