// Harmonic roses of coefficient files ("rivoz"): every file of the data folder
// matching a mask contributes, for each harmonic shown, one numbered point on
// a polar rose (amplitude as radius, phase as angle); the roses of consecutive
// harmonics are laid out as a grid of cells. Also the monthly table
// conversion ("sunspotter"): one row per year into one line per month.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/lienzo.h"

inline constexpr int MaxNombres = 300;
inline constexpr int MaxArchivosRosa = 36;
inline constexpr int MaxArmonicoRosa = 360;

// Sorted file names (at most 300 of at most 12 characters, by byte order).
// DibujarSeriesArchivos allocates and frees the list; InsertarNombreOrdenado
// allocates it when it is missing.
extern std::array<std::string, MaxNombres>* ListaNombres;
extern int NumNombres;

// Inserts the name (cut to 12 characters) before the first entry that
// compares greater. With the list full, the last name in order drops out, so
// the first 300 in name order stay.
void InsertarNombreOrdenado(const std::string& nombre);
void LiberarListaNombres();

using TArmonicosArchivo = std::array<double, MaxArmonicoRosa + 1>;

// Coefficient text: line n (blank lines skipped) is harmonic n: an unused
// integer, the amplitude and the phase in degrees, the rest ignored. Clears
// both arrays; maximo := max(maximo, lines read). More than 360 lines or a line
// without its three numbers throws std::runtime_error.
void LeerArmonicosDeTexto(std::string_view texto, TArmonicosArchivo& amplitudes, TArmonicosArchivo& fases,
                          int& maximo);
// The same on a file of the data folder (bare name); a missing file gives zeros.
void LeerArmonicosArchivo(const std::string& archivo, TArmonicosArchivo& amplitudes, TArmonicosArchivo& fases,
                          int& maximo);

// The rose background: circles at quarters of `radio`, twelve spokes and the
// ring labels escala i / 4.
void DibujarDianaArmonica(int cx, int cy, int base, double escala, int radio, Lienzo& lienzo);
// One rose for harmonic k (0..360, else std::out_of_range) in the cell, from
// the files loaded by DibujarSeriesArchivos.
void DibujarRosaArmonica(int x, int y, int anchoCelda, int k, int altoCelda, Lienzo& lienzo);
// "rivoz": the files of the data folder matching `mascara` (reduced to a bare
// pattern; at most 36, in name order), with the "|" fields of `parametros`:
// period in days, amplitude scale, first olive and first red label, cells per
// row, rows. Roses from harmonic round(ArmonicoActual) on.
// A line under the key says what the rings and the number under each name read
// (LecturaDeRosas, for the settings being drawn); the roses fill the box below it.
void DibujarSeriesArchivos(const std::string& mascara, const std::string& parametros, int x, int y, int ancho,
                           int alto, Lienzo& lienzo);
std::string LecturaDeRosas();

// "sunspotter": a table of one row per year (year in characters 1-4, month m
// in characters 6m+1..6m+6) into lines of year, month, " 1", the days of the
// month and the field as it stands. Years outside 1749..UltimoAnoTablaMensual
// and blank fields are skipped.
inline constexpr int UltimoAnoTablaMensual = 2099;
std::string ConvertirTextoMensual(std::string_view texto);
// The same from file to file, both bare names in the working folder; nothing
// happens when the input is missing. Throws std::runtime_error when the
// output cannot be written.
void ConvertirTablaMensual(const std::string& entrada, const std::string& salida);
