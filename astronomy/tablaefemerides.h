// The plain ephemeris table of the page keyword "efemer": one line per date
// with the positions of a list of points, written to a text file in the
// working folder.
#pragma once

#include <string>
#include <string_view>

// Over 270 years of daily lines: more is a typing slip that would fill the disk.
constexpr int LimiteLineasEfemerides = 100000;
// A table costs one position per line and point: 100 000 lines of 20 points
// or 16 666 lines of all 120 (about 45 MB of text with latitudes).
constexpr long long LimitePosicionesEfemerides = 2000000;
// The points of a table whose first field is missing: the Sun.
inline constexpr const char* PuntosEfemeridesPorDefecto = "e";

// Sign abbreviations of the format "z", by sign 1..12 (entry 0 for Aries).
extern const char* const SignosEfemerides[12];

// Text of one value (degrees) in the format of the first character of
// `formato`:
//   "g"  sign number 1.. right-aligned in 5, then the degrees within the sign
//        as GradosATexto writes them ("    2  15:30:00" for 45.5)
//   "n"  "%12.4f"
//   "z"  rounded to the minute, "  dd:mm=Sgn" ("  15:30=Tau" for 45.5)
//   "b"  |value| rounded to the minute, "  dd:mm=N" or "=S" for a negative value
// Any other format gives an empty text.
std::string EscribirLineaEfemeride(std::string_view formato, double valor);

// Writes the table described by the comma-separated argument text (a missing
// or empty field takes its default):
//   1 points, one character each, at most 120 (PuntosEfemeridesPorDefecto):
//     a body letter or "/" for the point-selection entry at the same
//     position; exactly "/" stands for one "/" per entry of that list
//   2 "zb" adds each point's latitude ("a")
//   3 start date ("1/1/1900"; a date that cannot be read gives day 0)
//   4 step unit: "y" years, "d" days, anything else keeps the date ("y")
//   5 number of lines ("50"), at most LimiteLineasEfemerides, and lines x
//     points at most LimitePosicionesEfemerides
//   6 step ("1")
//   7 format of the longitudes; latitudes use its second character, else "b" ("z")
//   8 output file ("zilch.efe"), reduced to a bare name in the working folder
// Each line: the local date "yyyy-mm-dd" (year in 5 characters), then the
// points' values. Works on EfemeridesTransitos, which keeps the last date; the
// option word "HighPrecission" switches AltaPrecision on during the run.
// The table goes to the file as it is made (a temporary renamed over the old
// file at the end). Throws ErrorLimite past a limit and ErrorCancelado when
// "Cancelar" stops it, std::runtime_error for a point that has no position
// (its column would read as 0 Aries) or a file that cannot be written (an
// old file is then left as it was; nothing is written before a refusal), and
// std::logic_error when the shared charts do not exist.
void GenerarEfemerides(const std::string& argumento);
