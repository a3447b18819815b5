// Colours and line styles by harmonic number: the fixed colours and styles of
// harmonics 1 to 12 with a hue rule beyond, the harmonic colour table read
// from "armonic.mod" that overrides them, the colour and style of an aspect-
// model entry, the line-style text and its reading, fresh dash patterns that
// differ from those already in use, two hue tables by harmonic class, the
// Gaussian orb weight and the logical palette of the screen bitmap.
//
// Line-style text: an optional arrowhead part "<length:width>", a pattern text
// (see chartdrawing/trazos.h) or one of the words "Rayas" and "Puntos", and an
// optional ":n", n the line width in tenths of a millimetre ("<150:015>AA:3").
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lienzo.h"

// ---- Harmonic colour table ("armonic.mod") ----------------------------------------------

struct TEntradaColorArmonico {
    std::string Estilo;          // at most 12 characters
    std::int32_t Reserva = 1;    // fourth word of the line; not used by the lookups
    std::int32_t Armonico = 1;
    TColor Color = 0;
};

inline constexpr int MaxColoresArmonicos = 30;

struct TTablaColoresArmonicos {
    std::int32_t Cuenta = 0;     // entries 0..Cuenta-1 in use
    std::array<TEntradaColorArmonico, MaxColoresArmonicos> Entradas;
};

// The table every harmonic colour and style lookup reads; empty at start.
extern TTablaColoresArmonicos TablaColoresArmonicos;
// Name of the table file in the working folder.
inline constexpr const char* ArchivoColoresArmonicos = "armonic.mod";

// Reads the table file from the working folder (name found regardless of
// letter case). Each non-blank line holds up to four blank-separated words:
// harmonic (default 1), colour text (LeerColor, default 0), style text (12
// characters kept) and an integer (default 1). At most 30 entries: the 31st
// and later lines replace the 30th. An absent file leaves the table as it
// was and gives false.
bool LeerTablaColoresArmonicos(const std::string& archivo, TTablaColoresArmonicos& tabla);

// ---- Style list of the main window --------------------------------------------------------

// Items that begin with a harmonic number and may hold "c(colour)" and
// "l(style)"; the main window fills it from its model list at start.
extern std::vector<std::string> ListaEstilos;

// ---- Colours and styles by harmonic ------------------------------------------------------

// Colour of division k of a circle divided into n (n = 12: of harmonic k):
// the table entry for k, else the fixed colour of k = 1..12, else the hue
// 360/n (k - 0.5) at full saturation and value. n <= 0 gives hue 0.
TColor ColorArmonico(int k, int n);
// Hue in degrees of ColorArmonico(k, n) (-360 for a grey table colour).
double TonoArmonico(int k, int n);
// The table entry's style for k, else the fixed style of k = 1..12, else "AA:1".
std::string EstiloArmonico(int k);
// Hues of the harmonic class (k - 1) mod 12; 0 for k < 1.
double TonoClaseArmonica(int k);
double TonoClaseArmonica2(int k);

// Colour and style of an aspect-model entry with key k. `tipo` is the entry's
// head; it matters for ruler entries only ("caldeos" solid, anything else
// dashed). The first item of ListaEstilos that begins with the digits of k
// wins (colour between "c(" and ")", "Negro" when absent; style between "l("
// and ")", "AA:3" when absent); then ruler entries (k = -19998) are black
// with an arrowhead; then ColorArmonico(k, 12) and EstiloArmonico(k).
// Styles are cut to 26 characters.
void ColorYEstiloDeEntrada(int k, std::string_view tipo, TColor& color, std::string& estilo);

// ---- Line styles -------------------------------------------------------------------------

inline constexpr std::size_t LargoEstiloLinea = 26;

// Pattern (arrowhead part in front, at most 26 characters) and width of a
// line-style text: "<150:015>AA:3" gives "<150:015>AA" and 3; "Rayas" is
// "Dd", "Puntos" is "Aa"; the width is 1 without ":".
void LeerEstiloLinea(std::string_view estilo, std::string& patron, int& ancho);

// Each letter as many unit letters as its alphabet position ("Cb" gives
// "AAAaa"); other characters vanish.
std::string ExpandirPatron(std::string_view patron);
// True when `candidato` cannot be mistaken for any style of the set: neither
// the longer of the two expansions occurs in the shorter one repeated (nor
// in the shorter one reversed and repeated).
bool PatronNuevo(std::string_view candidato, std::span<const std::string> conjunto);
// The style unchanged when its pattern (before the first ":") is not blank;
// otherwise the first of "A", "Aa", "AA", "Aaa", ... (binary, 1 = "A") that
// is new beside the set and holds no "aaa" when written twice, followed by
// the style's ":" suffix.
std::string NombrarAspecto(std::string_view estilo, std::span<const std::string> conjunto);

// ---- Gaussian orb weight -----------------------------------------------------------------

// exp((a^2 - (b c)^2) pi^2 / 2), held between 1e-34 and 1e34.
double ExpGaussOrbe(double a, double b, double c);
// Weight of harmonic n for an orb of w degrees:
// (w/360) sqrt(2 pi) exp(-(pi^2 / 2) (n w / 360)^2).
double PesoOrbeGauss(double w, double n);

// ---- Logical palette ----------------------------------------------------------------------

inline constexpr int MaxEntradasPaleta = 234;

// The entries of the logical palette, at most 234, in the order they were
// added. The Qt canvas draws in true colour, so nothing selects them into a
// device: they are kept for the pages that list or sample the palette.
extern std::vector<TColor> PaletaLogica;

// Builds the palette: (r, g, b) lines of the palette file (working folder,
// when it exists), 16 greys and white, 72 hues every 5 degrees, the same
// lightened by 64, and six shades (value 0.9 down to 0.4) of each harmonic
// hue 1..12; each entry only while fewer than 234 are held. Returns the count.
int CrearPaleta(const std::string& archivo);
// Entry i (from 0) of the palette; 0 past its end.
TColor ColorDePaleta(int i);
// Empties the palette (at exit).
void BorrarPaleta();
// (r, g, b) from a line whose first three blank-separated words are integers;
// false for any other line.
bool LeerLineaPaleta(std::string_view linea, int& rojo, int& verde, int& azul);

// ---- Model files -------------------------------------------------------------------------

// The lines of a model file in the working folder (name found regardless of
// letter case); false when the name is blank or the file cannot be read.
bool LeerLineasDeTrabajo(const std::string& archivo, std::vector<std::string>& lineas);
