// Small text and number library used everywhere: trimming and case folding,
// character-set filters, key lookups inside a text, field splitting, safe
// text <-> number conversion with a default and an ok flag, fixed-point and
// sexagesimal writers, fixed-field writers for listings, catalogue field
// parsers and a few numeric helpers.
//
// Texts are Windows-1252 bytes in std::string. Character positions are counted
// from 1. A blank is the space character only (a tab is an ordinary character).
// No routine here raises an error: a text that is not a number yields the
// caller's default and a false ok flag; substring searches are case-sensitive
// and an empty substring is never found.
#pragma once

#include <array>
#include <bitset>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

// ---- Rounding --------------------------------------------------------------------

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Values
// beyond the range of long long are clamped to it; NaN gives 0.
inline long long Round(long double x) {
    if (std::isnan(x)) return 0;
    const long double r = std::nearbyint(x);
    if (r >= 9223372036854775807.0L) return std::numeric_limits<long long>::max();
    if (r <= -9223372036854775808.0L) return std::numeric_limits<long long>::min();
    return static_cast<long long>(r);
}
// Drops the fraction toward zero; clamped like Round.
inline long long Trunc(long double x) {
    if (std::isnan(x)) return 0;
    const long double r = std::trunc(x);
    if (r >= 9223372036854775807.0L) return std::numeric_limits<long long>::max();
    if (r <= -9223372036854775808.0L) return std::numeric_limits<long long>::min();
    return static_cast<long long>(r);
}

// The text cut to `capacidad` characters.
std::string CortarTexto(std::string_view texto, std::size_t capacidad);

// Fractional part with the sign of x (Frac(-1.25) = -0.25), in the precision of x.
template <std::floating_point T>
T Frac(T x) {
    return x - std::trunc(x);
}

// ---- Trimming, case and single-character rewriting ------------------------------

// Without leading and trailing blanks. Works on the first 254 characters of a
// longer text, so every reader that trims sees at most 254 characters.
std::string Recortar(std::string_view texto);
// Capitals with the Spanish accents folded: à á â ä -> A, è é ê ë -> E,
// ì í î ï -> I, ñ -> Ñ, ò ó ô ö -> O, ù ú û ü -> U; else ASCII upper-casing.
std::string MayusculasSinAcentos(std::string_view texto);
// The same into `salida` (its storage reused): for loops over many texts.
void MayusculasSinAcentosEn(std::string_view texto, std::string& salida);
// "A".."Z" -> "a".."z"; everything else unchanged.
std::string PasarAMinusculas(std::string_view texto);
std::string InvertirTexto(std::string_view texto);
// Later occurrences of a character already seen are removed ("aaba" -> "ab").
std::string QuitarRepetidas(std::string_view texto);
std::string BlancosACeros(std::string_view texto);
std::string BlancosACircunflejo(std::string_view texto);
// Blanks in front up to `ancho` characters (ancho capped at 255).
std::string RellenarConBlancos(int ancho, std::string_view texto);
// Decimal text with "0"s in front up to `ancho` (at most 17 zeros); the zeros
// come in front of the sign of a negative number ("00-5").
std::string EnteroConCeros(long long n, int ancho);

// ---- Character sets (the set is itself a text) ---------------------------------------

// True when at least n characters of the text (with repetition) are in the set.
bool ContieneAlMenos(std::string_view texto, std::string_view conjunto, int n);
int ContarLetras(std::string_view conjunto, std::string_view texto);
std::string QuitarLetras(std::string_view texto, std::string_view conjunto);
std::string DejarLetras(std::string_view texto, std::string_view conjunto);

// ---- Substrings, keys and markers ------------------------------------------------

// The text with the first occurrence of `subtexto` removed.
std::string QuitarSubtexto(std::string_view subtexto, std::string_view texto);
// The text with the first occurrence of `viejo` replaced by `nuevo`.
std::string ReemplazarTexto(std::string_view texto, std::string_view viejo, std::string_view nuevo);
// The text cut before the first `marca` (whole when absent) + marca + medio + cola.
std::string CambiarTerminacion(std::string_view marca, std::string_view medio,
                               std::string_view texto, std::string_view cola);
// The name cut before its first "." (whole when none) + "." + extension.
std::string CambiarExtension(std::string_view nombre, std::string_view extension);
// The text without its first n characters.
std::string BorrarInicio(std::string_view texto, int n);
// The text after the n-th occurrence of the separator (stops early when none is left).
std::string BorrarHastaSeparador(std::string_view texto, std::string_view separador, int n);
std::string BorrarCamposComa(std::string_view texto, int n);
// From after the first `inicio` to the first `fin` after it (or the end);
// the default when `inicio` is empty or absent.
std::string TextoEntreMarcas(std::string_view inicio, std::string_view fin,
                             std::string_view texto, std::string_view defecto);
// TextoEntreMarcas(clave, fin, texto, "0").
std::string LeerTextoTrasClave(std::string_view texto, std::string_view clave, std::string_view fin);
// TextoAEntero of the text between clave and fin; the default when absent or no number.
int LeerEnteroTrasClave(std::string_view texto, std::string_view clave, std::string_view fin, int defecto);
// After the key, leading blanks skipped, the longest run of "0123456789.+-e"
// read with TextoAReal; `fin` is not used. The default when absent or no number.
double LeerRealTrasClave(std::string_view texto, std::string_view clave, std::string_view fin, double defecto);
// The text between clave and fin on the last line of the file holding the key
// (lines cut to 255 characters); empty when the file does not exist or no line
// holds the key. Throws std::runtime_error when an existing file cannot be read.
std::string LeerValorDeArchivo(const std::string& archivo, std::string_view clave, std::string_view fin);
// Pattern of items separated by "^": "!x" holds when x does not occur in the
// text, any other item when it occurs, an empty item always. True when every
// item holds. Case-sensitive.
bool CoincidePatron(std::string_view texto, std::string_view patron);
// As CoincidePatron, but true as soon as the count of satisfied items so far
// lies within [minimo, maximo] (never when maximo < minimo).
bool CoincidePatronEntre(std::string_view texto, std::string_view patron, int minimo, int maximo);

// ---- Fields ----------------------------------------------------------------------
//
// A field may hold groups in parentheses, nested to any depth; a separator
// inside a group does not end the field, and a group ends the field it is in:
// "A(1,2)B,C" has the fields "A(1,2)", "B", "C".

inline constexpr int MaxCamposTexto = 64;      // room every caller gives PartirTexto
inline constexpr int LargoCampoTexto = 36;     // fields are cut to this length
using TCamposTexto = std::array<std::string, MaxCamposTexto>;

// Splits at every separator (no parenthesis rule) into campos[0], campos[1], ...
// (field k is campos[k - 1]). First the first |n| entries are emptied; n < 0
// also trims every field. Fields are cut to 36 characters. "a:b" gives 2
// fields, "a:b:" 3 (the last empty), "" one empty field. Fields beyond the
// array's room are dropped and `cuenta` is the number stored (never beyond
// campos.size()). An empty separator gives the whole text as one field.
void PartirTexto(std::string_view texto, std::string_view separador, int n,
                 std::span<std::string> campos, int& cuenta);
// Number of fields (the text trimmed first and after each step unless the
// separator is a blank); the empty text has 1.
int ContarCampos(std::string_view separador, std::string_view texto);
// Field n (from 1), untrimmed; the default when absent or empty.
std::string ExtraerCampo(std::string_view separador, std::string_view texto,
                         std::string_view defecto, int n);
std::string ExtraerCampoComa(std::string_view texto, std::string_view defecto, int n);
// Position of the ")" closing the "(" at `posicion` (both from 1), nesting
// counted; the length of the text when never closed.
int CerrarParentesis(std::string_view texto, int posicion);

// ---- Text to number --------------------------------------------------------------
//
// Number syntax after trimming: optional "+" or "-", digits with an optional
// "." and fraction, optional exponent "E"/"e" with optional sign and digits;
// no blank inside, "." whatever the locale. Anything else is no number.

// Rounded to the nearest integer, halves to even ("2.5" -> 2). A value outside
// the 32-bit range is no number. ok is true when the text was read.
int TextoAEntero(std::string_view texto, int defecto, bool& ok);
int TextoAEntero(std::string_view texto, int defecto);
// A value that overflows a double is no number.
double TextoAReal(std::string_view texto, double defecto, bool& ok);
double TextoAReal(std::string_view texto, double defecto);
// "a/b" gives a/b; a text without "/" is read as "1/" + text ("4" -> 0.25).
// Not ok (default) when either part is no number or the denominator is 0.
double LeerFraccion(std::string_view texto, double defecto, bool& ok);
double LeerFraccion(std::string_view texto, double defecto);
// After removing one leading "-", then one leading "+", then the first ".",
// every character is a digit (true for "", "-", ".").
bool EsNumero(std::string_view texto);
// The trimmed text begins with "S", "s", "Y" or "y".
bool EsSi(std::string_view texto);

using TConjuntoCodigos = std::bitset<256>;
// Set of codes from a list such as "1-3,7" (items "a-b" or single codes; b < a
// adds nothing; an unreadable bound counts 1; codes outside 0..255 ignored).
// A text holding "000000000000" gives every code 1..255.
TConjuntoCodigos LeerRangos(std::string_view texto);
// The characters whose codes are in LeerRangos(texto), in increasing order.
std::string ExpandirRangos(std::string_view texto);
// Adds one item ("a-b" or "a") of a range text to the set.
void AnadirRango(std::string_view item, TConjuntoCodigos& conjunto);
std::string ConjuntoATexto(const TConjuntoCodigos& conjunto);

// ---- Number to text --------------------------------------------------------------

// "%" + medidas + "f" (medidas as "8.2"), trimmed; trailing "0"s removed but one digit
// kept after the point ("2.50" -> "2.5", "3.00" -> "3.0"). Widths that are not
// [width][.precision] are read as empty (six decimals).
std::string FormatearReal(std::string_view medidas, double x);
// The caller's whole format (one %f/%e/%g conversion with flags, width and
// precision, plus literal text and "%%") applied to x, trimmed, cut to 255;
// trailing "0"s removed and the point too when nothing follows it ("3.00" -> "3").
// A format without exactly one such conversion is replaced by "%g".
std::string FormatearRealCon(std::string_view formato, double x);
// x with `decimales` decimals right-aligned in `ancho`, at most 40 characters.
std::string RealATexto(int ancho, int decimales, double x);
// Sexagesimal text: degrees in four characters, ":", minutes, ":", seconds
// (" 123:30:00", "  -5:30:00"). From 1000 on the degree field widens to take the sign.
std::string GradosATexto(double x);
// GradosATexto(x + 1/259200) with a trailing ":00" removed ("  12:30").
std::string GradosATextoCorto(double x);
// Binary digits of |n| written with digitos[0] for 0 and digitos[1] for 1;
// exactly `ancho` digits when ancho > 0 (capped at 255), else at most 64 and
// at least one.
std::string EnteroABinario(std::string_view digitos, long long n, int ancho);
// EnteroABinario("01", n, 4 * unidades).
std::string EnteroABits(long long n, int unidades);
// Roman numeral of ((n - 1) mod 28) + 1, "I".."XXVIII"; the cycle runs on
// below 1 (0 gives "XXVIII").
std::string NumeroRomano(long long n);

// ---- Fixed-field writers for listings -------------------------------------------

// Integer right-aligned in `ancho` characters.
std::string CampoEntero(long long n, int ancho);
// Real with `decimales` decimals right-aligned in `ancho` characters
// (negative decimales: as CampoCientifico).
std::string CampoReal(long double x, int ancho, int decimales);
// Real in scientific notation with max(2, min(18, ancho - 8)) significant
// digits, "E", the exponent's sign and four digits, padded on the left to ancho.
std::string CampoCientifico(long double x, int ancho);

// ---- Catalogue field parsers ----------------------------------------------------

// 1..12 from a zodiac-sign name or abbreviation (Spanish or English), 0 when
// not recognised.
int NumeroDeSigno(std::string_view texto);
// "12 LEO 30": degrees + 30 (sign - 1) + minutes / 60.
double LeerLongitudSigno(std::string_view texto);
// "d:m:s" or "d m s", optional leading "-".
double LeerGradosConSigno(std::string_view texto);
// "38 N 21": degrees + minutes / 60, negative for "S"/"s".
double LeerLatitudNS(std::string_view texto);
// "h m s" with "h", "m", "s", ":" or blanks; optional "-"; result in degrees.
double LeerAscensionRecta(std::string_view texto);
// Degrees, minutes, seconds separated by "°", "'", '"', ":" or blanks; optional "-".
double LeerGradosMinutosSegundos(std::string_view texto);
// Drops everything up to the first "|" and every blank, and a year "19yy" at
// the end becomes "yy" ("1/1/1948" -> "1/1/48").
std::string LimpiarTextoFecha(std::string_view texto);

// ---- Numeric helpers --------------------------------------------------------------

inline int Signo(double x) { return x >= 0.0 ? 1 : -1; }
// x^n by repeated multiplication; 1 for n <= 0.
double Potencia(int n, double x);
// Greatest common divisor of |a| and |b|; 0 when either is 0.
long long MaximoComunDivisor(long long a, long long b);
// Over elements 0..ultimo (limited to the array): smallest / largest; 0 for none.
double MinimoDeReales(std::span<const double> valores, int ultimo);
double MaximoDeReales(std::span<const double> valores, int ultimo);
long long MinimoRedondeado(std::span<const double> valores, int ultimo);
long long MaximoRedondeado(std::span<const double> valores, int ultimo);
void IntercambiarReales(double& a, double& b);
// Separation of two longitudes, degrees 0..180.
double DistanciaAngular(double a, double b);
// Midpoint of two longitudes on the shorter arc, degrees.
double PuntoMedio(double a, double b);
// orden[1..n] receives 1..n sorted by decreasing |valores[i]| (values within
// 0.001 keep index order). Element 0 of both arrays is unused; n is limited
// to what both arrays hold.
void OrdenarPorValor(std::span<const double> valores, int n, std::span<int> orden);
// Harmonic vector of longitudes[1..n] (degrees; element 0 unused): phase in
// degrees 0..360 and amplitude sqrt(C^2 + S^2) / n; both 0 when n is 0.
void VectorArmonico(std::span<const double> longitudes, int n, double armonico,
                    double& fase, double& amplitud);
// As VectorArmonico with weights[1..n]; the length is divided by the sum of
// the weights, returned in sumaPesos; phase and amplitude 0 when that sum is
// within 0.001 of 0.
void VectorArmonicoPonderado(std::span<const double> longitudes, std::span<const double> pesos, int n,
                             double armonico, double& fase, double& amplitud, double& sumaPesos);

using TMatriz3 = std::array<std::array<double, 3>, 3>;  // [row][column]
// out = transpose of the inverse of a (out[i][j] = cofactor(i, j) / det).
// When |det| < 1e-5 out is left untouched and false is returned.
bool InvertirMatriz3(const TMatriz3& a, TMatriz3& out);
