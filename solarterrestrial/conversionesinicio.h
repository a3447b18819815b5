// The files prepared at every start before any window exists: the reduced
// Earth-orientation table "_eop04.txt" (from the old yearly C04 layout whose
// data lines begin with an upper-case month abbreviation), the two-column
// daily sunspot series "QRXssn.txt" (from "dayssn2.dat") and the archiver
// batch files "packer.bat" and "unpacker.bat" for the files of the program's
// packing folder. The batch files are written for the user; the program never
// runs them. The conversions never overwrite an existing target.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// ---- Earth-orientation table ------------------------------------------------------

// Text of the reduced table for the source text. The target's name chooses
// the layout: a name holding "04" gets all seven numbers (MJD, x, y, UT1-UTC,
// LOD, dPsi, dEps) and " 0 0"; a name holding "px" MJD, x and y; any other
// MJD and y. A data line holds a month abbreviation alone in its first 7
// characters, the day in the next 2 and then seven blank-separated numbers;
// other lines, and data lines with fewer than seven numbers, are skipped.
std::string TextoEOPReducido(std::string_view fuente, const std::string& destino);
// Writes `destino` in the working folder from `fuente` when the source exists
// and the target does not; true when it wrote.
bool ConvertirEOPC04(const std::string& fuente, const std::string& destino);

// ---- Daily sunspot numbers ----------------------------------------------------------

// One line per day with a value: the Julian date less 2400000 of 12 h of the
// day (7.1) and the value (7 wide, 0 when it does not read). Columns of a
// source line: year 1-4, month 5-6, day 7-8, value 19-22; a "?" in the value
// skips the day, and so does a date that does not read (a heading).
std::string TextoManchasReducidas(std::string_view fuente);
bool ReducirManchasDiarias(const std::string& fuente, const std::string& destino);

// ---- Archiver batch files -----------------------------------------------------------

inline constexpr std::size_t MaxExtensiones = 1024;

// The distinct extensions (without the dot, cut to 3 characters, exact
// comparison, "" for a name without one) of the names, in order, at most
// MaxExtensiones: later new ones are dropped.
std::vector<std::string> ExtensionesDeNombres(const std::vector<std::string>& nombres);
// The same for the regular files of a folder (its names in sorted order);
// empty when the folder does not exist.
std::vector<std::string> ListarExtensiones(const std::string& carpeta);
// True for an extension that can go into a batch line as it stands: only
// letters, digits and "_" (the empty extension too). Anything else could
// make the command interpreter run something else.
bool ExtensionSegura(std::string_view extension);
// The texts of the packing and the unpacking batch files (CR LF lines):
// "lharc2 a _e *.e" and "lharc2 x _e" per safe extension, then the packing
// file's "lharc2 t _e" lines. Unsafe extensions are left out of both.
void TextosLotesEmpaquetado(const std::vector<std::string>& extensiones, std::string& empaquetar,
                            std::string& desempaquetar);
// Writes both batch files in the working folder for the files of `carpeta`
// (a fixed Windows folder such as "c:\zezuruv2\" stands for the
// folder of the same last name under the working folder). Both are written,
// empty when the folder is missing.
void EscribirLotesEmpaquetado(const std::string& carpeta, const std::string& empaquetar,
                              const std::string& desempaquetar);

// The daily sunspot numbers the start reduces to "QRXssn.txt".
inline constexpr const char* ArchivoManchasDiarias = "dayssn2.dat";

// The start-up job: the three steps in order, each on its own; a step that
// fails is noted (see NotasArranqueSolar) and the next one runs.
void ConversionesDeArranque();
