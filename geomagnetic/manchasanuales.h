// The sunspot year table of the phase maps and its binary cache "PkedSSN.ssn".
//
// The cache is made once from the daily sunspot file "dayssn2.dat" and then
// read instead of it. Each year is one record of 1560 bytes, little-endian on
// every machine:
//   0-3     year (32-bit integer)
//   4-7     number of daily values stored (32-bit integer)
//   8       1 when the year has data
//   9-15    zero (not read)
//   16-23   mean of the stored values (IEEE double)
//   24-71   per month 1-12 the highest day number stored (32-bit integers)
//   72-1559 12 x 31 daily values, month-major (32-bit integers, -1 where none)
// A cache whose size is not a whole number of records is rebuilt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* ArchivoManchasAnuales = "PkedSSN.ssn";
inline constexpr const char* ArchivoManchasDiariasFase = "dayssn2.dat";
inline constexpr int BytesAnnoManchas = 1560;
// Today's sunspot files run past 2000: the table holds every year a
// two-digit year can name as well.
inline constexpr int PrimerAnnoManchas = 1900, UltimoAnnoManchas = 2099;
inline constexpr int AnnosManchas = UltimoAnnoManchas - PrimerAnnoManchas + 1;

struct TAnnoManchas {
    std::int32_t Anno = 0;
    std::int32_t NumValores = 0;
    std::uint8_t ConDatos = 0;
    double Media = 0;
    std::array<std::int32_t, 12> UltimoDia{};            // per month, the highest day stored
    std::array<std::array<std::int32_t, 31>, 12> Valores;  // [month-1][day-1], -1 where none
    TAnnoManchas() {
        for (auto& m : Valores) m.fill(-1);
    }
};

// The year records of the daily sunspot text, in input order. A line gives
// the year in characters 1-4, the month in 5-6 and the day in 7-8, then a
// real number (skipped) and the next four characters as the daily number.
// Lines whose year, month, day or number are no integers are skipped, and so
// are months outside 1-12 and days outside 1-31 (they have no slot).
std::vector<TAnnoManchas> AnnosDeManchasDiarias(std::string_view texto);

// The 1560 bytes of one record, and the record of 1560 bytes.
std::string CodificarAnnoManchas(const TAnnoManchas& a);
TAnnoManchas DecodificarAnnoManchas(std::string_view bytes);

// The table of 1900-2099 (index year - 1900); records of other years are
// ignored and a later record of a year replaces an earlier one.
using TTablaManchas = std::array<TAnnoManchas, AnnosManchas>;
void CargarAnnosManchas(const std::vector<TAnnoManchas>& annos, TTablaManchas& tabla);

// Loads the table from "PkedSSN.ssn" of the working folder, making the cache
// from "dayssn2.dat" first when it is missing or of another size. False when
// neither file can be read (the table is then left empty).
bool LeerTablaManchas(TTablaManchas& tabla);

// The daily number of a date; -1 (no number: never a spotless day) when the
// year is outside the table, has no data, or the date has no value or no slot.
double ManchaDelDia(const TTablaManchas& tabla, int anno, int mes, int dia);
