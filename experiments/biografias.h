// The biography builder ("enrueda=flup"): saved HTML biography pages of a
// folder become natal records of "math.dat", in three passes over text files
// of the working folder.
//   1. (only while "math.dtt" is missing) each page's "Biogra", "Born:" and
//      "Died:" lines are collected into "math.dtz", four lines a page;
//   the user renames "math.dtz" to "math.dtt" (and may edit it);
//   2. name, birth date and place, death date and place are picked out of
//      the marked lines into "math.dtc", with three count lines at its end;
//   3. every person becomes a record appended to the natal-data file, which
//      is then "math.dat".
// The readers work on texts, so each can be fed a string; the passes move
// the texts to and from the files.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* CarpetaBiografias = "biografias";
inline constexpr std::size_t LargoLineaBio = 132;

// Pass 1 for one page's text: the last of its first 20 lines holding
// "Biogra", "Born:" and "Died:" (each cut to 132; empty when absent); none
// when the "Biogra" or the "Born:" line is missing or the page is the index
// ("BiogIndex").
std::optional<std::array<std::string, 3>> LineasDePaginaBiografia(std::string_view pagina);
// The same for a page file, its group (an empty line and the three lines)
// added to `salida`. False when the page gave nothing.
bool LeerPaginaBiografia(const std::filesystem::path& pagina, std::string& salida);

// The first occurrence of `viejo` replaced by `nuevo`, the result cut to 132.
std::string ReemplazarEnLineaBio(const std::string& texto, const std::string& viejo, const std::string& nuevo);
// "&eacute;", "&ouml;", ... (acute, grave, umlaut of a e i o u): the first of each becomes the vowel.
std::string QuitarEntidades(const std::string& texto);

// "date in place" (cut before "</f" and "<br>"): the date (24 at most), the
// place (132 at most); not ok when the date has 6 characters or fewer.
struct TFechaLugar {
    std::string Fecha, Lugar;
    bool Ok = false;
};
TFechaLugar SepararFechaLugar(const std::string& texto);

// Counts of pass 2.
struct TCuentasBiografia {
    int Leidos = 0, Sintaxis = 0, Personas = 0;
};
// Pass 2 on the text of "math.dtt": the text of "math.dtc".
std::string ProcesarTextoBiografias(std::string_view dtt, TCuentasBiografia& cuentas);
// Pass 2 on the files. A missing source leaves an empty target and raises
// std::runtime_error telling the user to rename "math.dtz".
TCuentasBiografia ProcesarPaginasBiografia(const std::filesystem::path& origen, const std::filesystem::path& destino);

// "date, place" of "math.dtc" to a day/month/year date ("12 March 1850"
// gives "12/03/1850", a missing day is 01, a missing month 00 and a missing
// year 1901) and the place.
struct TFechaBiografia {
    std::string Fecha, Lugar;
};
TFechaBiografia LeerFechaBiografia(const std::string& texto);

// Pass 3: the current natal-data file becomes "math.dat" and every person of
// "math.dtc" is appended to it. Records the natal file refuses (a birth date
// that cannot be read) are skipped and named in the std::runtime_error raised
// after the others are written. Returns the records written.
int EscribirMathDat(const std::filesystem::path& origen, const std::string& destino = "math.dat");

// The three passes over the pages ("*.htm" and "*.html") of `carpeta`, the
// intermediate files in the working folder. When pass 1 reads no page it
// throws std::runtime_error saying so, and writes no "math.dtz".
void GenerarBiografias(const std::filesystem::path& carpeta);
