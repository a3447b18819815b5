// Values of page commands: the text after "=", numbers that may name the
// current harmonic or sub-harmonic instead of a figure, the age expressions of
// "edad", "edad-" and "edad+", and the sub-harmonic put into point expressions
// and into the list of active harmonics.
#pragma once

#include <string>

// The "unset" value of the page's first-age slot.
inline constexpr double EdadSinFijar = 9.999e31;

// The text after the first "=" (at most 255 characters); empty without "=".
std::string ValorDeOrden(const std::string& orden);
// The value as a real: "armonico" is the current harmonic, "ondaarm" the
// sub-harmonic to six decimals; a command without "=" reads its own keyword.
double LeerValorReal(const std::string& orden, double defecto);
// The value as an integer: "armonico" and "ondaarm" stand for the rounded values.
int LeerValorEntero(const std::string& orden, int defecto);
// An age expression, in years: "!" the age now plus the rest, "*" the page
// age plus the rest, "+" the rest, "-" minus the rest, "@" the page's first
// age (0 while unset); otherwise a date or a number, "d" meaning days and "l"
// sidereal months.
double ValorEdad(const std::string& texto, double edadPagina, double primeraEdad);
// Every "/@" becomes "/" and the rounded sub-harmonic.
std::string SustituirSubarmonicoPartes(const std::string& texto);
// Every "@" and the two characters after it become the rounded sub-harmonic.
std::string SustituirSubarmonicoActivos(const std::string& texto);
