// The point-selection list: derived chart points (parts, midpoints, divisions
// of the circle, culminations, fixed degrees) written as short expressions and
// kept as 4-character point codes in ListaSeleccionPuntos (foundations), which
// the chart painter draws and the point evaluator computes.
//
// Code layouts (the first character is the class):
//   "/xyz"      part x - y + z as written ("/x|y" is the midpoint of x and y)
//   "$..."      midpoint of midpoints, as written
//   ".xy" o     midpoint of x and y; o = offset + 128 (one byte)
//   "%xkn", "|xkn", "=xkn"   base point x, raw bytes k and n
//   "^ax"       point x culminating when the axis a ("d", "c", "a", "f") does
//   "g" b1 b2 b3  a fixed longitude: its arc-seconds as three base-128 digits,
//                 most significant first, each + 128
// An expression whose first character is none of these classes gets "/" in front.
#pragma once

#include <string>
#include <string_view>

#include "foundations/tablascompartidas.h"

// Appends the codes of a point expression (comment after "'", comma lists,
// the "D" and "T" point sets, "/A" over the active harmonics, ".xy*"
// midpoint series, "*/n" and "x/n" division series). False when the list is
// full or some part of the expression fails.
bool ExpandirPuntos(std::string_view expresion);

// "!" removes one code, "+" appends, any other character empties the list and
// then appends.
void EditarListaPuntos(char operacion, std::string_view expresion);

// Empties the list and appends the expressions of the file's lines in order,
// stopping at the first line that gives false (a blank line, a comment-only
// line or a full list). A missing file leaves the list empty.
void CargarListaPuntos(const std::string& archivo);

// Removes the first code equal to the expression (as it would be stored): the
// last code takes its place. Nothing happens when no code is equal.
void QuitarPunto(std::string_view expresion);

// Removes every code whose first point letter (second character) is among the letters.
void QuitarPuntosClase(std::string_view letras);

// The codes whose class character is among `clases`, joined into one text.
std::string UnirCodigosClase(std::string_view clases);

// The code an expression is stored as (the table above), cut to 4 characters.
TCodigoPunto NormalizarCodigoPunto(std::string_view expresion);

// "g" followed by degrees (default 0, reduced to 0..360) -> the degree code.
TCodigoPunto CodigoGrado(std::string_view texto);

// Display text of a degree code: "g", then the bytes of the sign number 1..12
// and the degree within the sign, then the minute when not 0 and the second
// when not 0 (each a raw byte). A code too short to hold a degree gives "g".
std::string TextoCodigoGrado(std::string_view codigo);

// True when k - 1 and n have no common divisor but 1 (k = 1 never qualifies).
bool PrimoConAnterior(int k, int n);

// Empties the list.
void VaciarListaPuntos();
