// Data preparation of the geomagnetic toolkit at program start: the toolkit
// folders, the daily sunspot listing "zil.ssn", the split of yearly WDC files
// into station-year files, the archive batch "gmoun.bat" (written, never run),
// one-minute months to ".one" files and station files to ".gho" record files.
// Each step skips quietly what it does not find.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Sunspot table ("ssn" + year + ".txt"): lines 1-4 headings, line 4 + d day d,
// month m in columns 6m-5..6m-1. The listing lines of one table's text:
// year, month, day, decimal year (10.3) and the value, for values of 0 or more.
std::string LineasManchasDiarias(std::string_view tabla, int anio);
// Rewrites `listado` in the working folder from prefijo + year + extension of
// the years primero..ultimo (an empty listing when none exists).
void ConvertirManchasDiarias(int primero, int ultimo, const std::string& prefijo, const std::string& extension,
                             const std::string& listado);

// Records of a yearly WDC file with the year each belongs to (columns 15-16
// then 4-5; a blank column 4 written as "0"). Records whose year is no
// four-digit number come with year -1.
std::vector<std::pair<int, std::string>> RegistrosAnualesWdc(std::string_view contenido);
// Splits one file of CarpetaWdcXyz into CarpetaWdcTxt station-year files.
// Mode "s..." (suave) skips a file whose own year is there already, "d..."
// rewrites existing targets, anything else writes only missing targets.
void PartirArchivoWdc(const std::string& nombre, const std::string& modo = "suave");
void PartirArchivosWdc(const std::string& modo);

// The batch text for archive names: one quoted "lharc2 x" line per name; names
// with characters other than letters, digits, ".", "_" and "-" are left out.
std::string TextoLoteLharc(const std::string& carpeta, const std::vector<std::string>& nombres);
void EscribirLoteLharc();

// One-minute month text to ".one" text: 400-character blocks (CR, LF left
// out), six 100-character lines each; a block cut short is dropped.
std::string TextoOne(std::string_view contenido);
void ConvertirMesOne(const std::string& raiz);

// Station file text to ".gho" text: records of 120 characters (145 for "GDH"
// files, whose 25 separator columns are removed), trimmed, kept when exactly
// 120 characters remain.
std::string TextoGho(std::string_view contenido, bool gdh);
bool ConvertirGho(const std::string& nombre);
void ConvertirArchivosGho(int maxConvertidos, int maxVistos);

// Every step in order, each on its own: a step that fails is noted (see
// NotasPreparacionGeomagnetica) and the next one runs.
void PrepararDatosGeomagneticos();
const std::vector<std::string>& NotasPreparacionGeomagnetica();
