// The shared option text: 60 lines (numbered 1..60) of at most 240
// characters, filled by the page keyword "pizarra", by parameter files
// (".piz") and by tools, and searched by the drawers for their switches
// ("noEarth") and values ("zoom=2.5"). Keys match as case-sensitive
// substrings; the first line holding the key is the one used.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int MaxLineasParametros = 60;
inline constexpr std::size_t LargoLineaParametro = 240;

// Lines 1..60 (entry 0 unused); lines above NumLineasParametros are empty.
extern std::array<std::string, MaxLineasParametros + 1> TablaParametros;
extern int NumLineasParametros;

// Per line: the statistics mark the line's value as an angle class.
extern std::array<std::uint8_t, MaxLineasParametros + 1> EsFilaAngulo;
// First and last line the statistics use as rows (1 and 0 at start: no row).
extern int FilaInicial;
extern int FilaFinal;

// Stores a text in a line. The slot "+" appends after the highest line, a
// number names the line, "0" empties the table; slots outside 0..60 (and "+"
// with 60 lines set) store nothing. A line beginning "file=" also loads that
// parameter file (".piz" added when the name has no ".").
void AnadirLineaParametro(const std::string& ranura, const std::string& texto);

// Appends the lines of a parameter file (looked up in the working folder
// when relative, regardless of letter case). Lines holding "file=" are
// skipped, so files never load further files. A missing file is skipped;
// a file that exists but cannot be read throws std::runtime_error.
void CargarArchivoParametros(const std::string& nombre);

// Empties every line and every EsFilaAngulo entry; the count becomes 0.
void VaciarParametros();

// True when some line holds the key; `linea` receives the first such line (0 when none).
bool BuscarParametro(const std::string& clave, int& linea);
bool BuscarParametro(const std::string& clave);

// The number right after the key in the first line holding it (leading
// blanks skipped; the longest run of "0123456789+-" for integers,
// "0123456789+-.eE" for reals). The default and ok false when no line holds
// the key or no number follows.
int LeerParametroEntero(const std::string& clave, int defecto, bool& ok);
int LeerParametroEntero(const std::string& clave, int defecto);
double LeerParametroReal(const std::string& clave, double defecto, bool& ok);
double LeerParametroReal(const std::string& clave, double defecto);
// The rest of the line after the key, unchanged (not trimmed).
std::string LeerParametroTexto(const std::string& clave, const std::string& defecto, bool& ok);
std::string LeerParametroTexto(const std::string& clave, const std::string& defecto);
// LeerParametroReal's rule applied to one given text instead of the table.
double LeerRealTrasClaveEnTexto(const std::string& clave, const std::string& texto, double defecto, bool& ok);
