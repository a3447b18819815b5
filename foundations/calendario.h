// Day numbers and calendar dates.
//
// A day number is a double that counts days with 1901-01-01 at 0h as 1.0:
// day number = Julian Day - 2415384.5. A whole value is the start (0h) of a
// day; the fraction times 24 is the hour. It carries no time scale of its own
// (the chart classes use it for universal time).
//
// Dates from 1582-10-15 on are Gregorian, earlier ones Julian; the ten dates
// 1582-10-05 .. 1582-10-14 are read as Julian and fall on 1582-10-15 .. 24.
// Negative years count the historical way: -1 is the year before year 1, and
// year 0 names the same year as -1 (4713 BC, the Julian Day origin, is -4713).
#pragma once

// Julian date of day number 0.
inline constexpr double JulianoDiaCero = 2415384.5;

#include <array>
#include <cstdint>

// Month lengths January..December, indexed by month 1..12 (entry 0 unused);
// February 28 (stepping uses 29 in leap years).
inline constexpr std::array<std::int32_t, 13> DiasDelMes = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The years and day numbers readers of dates accept: beyond them a date no
// longer fits its yyyymmdd number, so a reader refuses it with its message.
inline constexpr std::int32_t AnoMaximoCalendario = 200000;
inline constexpr std::int32_t AnoMinimoCalendario = -200000;
inline constexpr double NumeroDiaMaximoCalendario = 7.3e7;   // about the year 200800
inline constexpr double NumeroDiaMinimoCalendario = -7.4e7;  // about the year -200000
inline bool AnoEnCalendario(long long ano) { return ano >= AnoMinimoCalendario && ano <= AnoMaximoCalendario; }
inline bool NumeroDiaEnCalendario(double x) {
    return x >= NumeroDiaMinimoCalendario && x <= NumeroDiaMaximoCalendario;
}

// Day number of a calendar date and time. Nothing is range-checked: the time
// of day is simply added (hour 24 is 0h of the next day) and a day past the
// end of its month runs on into the next month.
double FechaANumeroDia(std::int32_t year, std::int32_t month, std::int32_t day,
                       std::int32_t hour, std::int32_t minute, std::int32_t second);

// Calendar date and time of a day number, rounded to the nearest second (a
// moment within half a second of midnight comes out as 24:00:00 of the day
// before). All six outputs are always set.
void NumeroDiaAFecha(double x, std::int32_t& year, std::int32_t& month, std::int32_t& day,
                     std::int32_t& hour, std::int32_t& minute, std::int32_t& second);

// Days from 1900 January 0.5 (1899-12-31 12h) to the date, i.e. Julian Day -
// 2415020. The day may carry a fraction of a day.
double DiasDesde1900(double year, double month, double day);

// The one rule for years written with two digits (file names, record columns,
// filters): 00-49 are 2000-2049 and 50-99 are 1950-1999 (no observatory data
// in these formats is older than 1950). Any other value is already a full
// year and comes back as it is.
std::int32_t AnoDeDosCifras(std::int32_t aa);

// Moves a date by n whole days (either sign), one day at a time, with the
// leap rule of the calendar in force in the year being stepped through.
void SumarDiasAFecha(std::int32_t& year, std::int32_t& month, std::int32_t& day, std::int32_t n);
