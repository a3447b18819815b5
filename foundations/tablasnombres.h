// Spanish name tables the calendar and rise/set drawers print: month names,
// two-letter month abbreviations and the body names of their headings
// (longer than the short names of NombreDeCuerpo: "La Luna", "Nodo Norte").
#pragma once

#include <string>

// Month m (1..12) is entry m; entry 0 is empty.
extern const char* const NombresDeMeses[13];      // "Enero" .. "Diciembre"
extern const char* const AbreviaturasMeses[13];   // "En", "Fe", "Mr" .. "Di"

// The letters whose 1-based position picks an entry of NombresCuerpos.
inline constexpr const char* LetrasNombresCuerpos = "Nelhvmjsunp";
// Entries 1..11 follow LetrasNombresCuerpos, each padded with blanks to 11
// characters; entry 12 is "Ascendente" (padded alike); entry 0 is empty.
extern const char* const NombresCuerpos[13];

// The padded name of a body letter of LetrasNombresCuerpos; empty for any
// other letter.
std::string NombreCuerpoDeLetra(char letra);
