// Accuracy report of the planetary series: for one body over a run of dates,
// how far the chart engine, the program's truncated series ("vsop.olq") and a
// truncation chosen now lie from the full published VSOP87 version D series
// of that body.
//
// Outputs, all in the working folder: a per-date listing named after the body
// with ".zil" appended ("MERCURY.zil"), one summary line appended to
// "vsop.err", and (through EvaluarVsopArchivo) "vsop.aux" with the terms kept
// by the chosen truncation, from which a smaller series file can be made.
//
// The full series are read from "<body>d.dat" (VSOP87D layout) in the folder
// "vsop" under the working folder. Angles in the listing are arc seconds,
// distances km (1 AU = 149597870.7 km).
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "astronomy/carta.h"
#include "foundations/opcionescarta.h"

// The fixed folder of the full series files; its stand-in is the folder of
// the same last name under the working folder.
inline constexpr const char* CarpetaSeriesCompletas = "c:\\t7\\tmr\\vsop\\";
// Whole-day factors of a negative step, by body index 1..10 (entry 0 for
// index 1): MERCURY, VENUS, EARTH, MARS, JUPITER, SATURN, URANUS, NEPTUNE,
// SUN, EMB. The body names and letters are NombresCuerposVsop and
// LetrasCuerposVsop.
inline constexpr std::array<int, 10> FactoresPasoVsop = {1, 1, 1, 2, 12, 29, 84, 150, 1, 1};

// The full series file of a body name (found regardless of letter case).
std::filesystem::path ArchivoSerieCompleta(const std::string& nombre);

// The report for body `nombre` (index 1..10) against the full series file.
//   opciones: the option record in use (OpcionesCarta, which the chart
//             positions read); made heliocentric during the run.
//   umbral:   truncation threshold, arc seconds.
//   paso:     days between dates (|paso| < 0.001 becomes 1); a negative step
//             is |paso| x the body's step factor.
//   pasos:    number of steps n (|n| <= 0.51 becomes 31); the dates are
//             1 January 0h of the year nearest to the chart's date plus
//             k steps, k = 0..round(|n|). n > 0 writes the report; n < 0
//             only moves the chart and writes nothing.
// The option record and the chart's day number are restored on return, also
// when the run stops on an error. When the full series file is missing or
// cannot be read, a message says so, nothing is written (an old listing is
// left as it was) and the call returns, so a caller going through several
// bodies goes on with the next. An index outside 1..10 does nothing.
void CompararVsopTruncado(const std::string& nombre, int indice, TOpcionesCarta& opciones, double umbral,
                          double paso, double pasos, TEfemerides& carta);
