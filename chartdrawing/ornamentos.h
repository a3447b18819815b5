// Ornaments that dress the rings of a chart figure: the text of a division
// laid out word by word inside its ring cell at the largest height that fits,
// a filled wedge along a radius, a ring-sector background tinted (or hatched
// on black-and-white devices) by style letters, and a cartouche, a ring-sector
// outline with rounded corners.
//
// Angles are radians counted counter-clockwise from +x on the page; a point at
// angle a and radius r from (cx, cy) is (cx + round(r cos a), cy - round(r sin a)).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/lienzo.h"

// ---- Background styles --------------------------------------------------------------------

// Colour of a background style text: the last of "c", "x", "e", "d", "z"
// present wins ("n" and none give white). `debil` halves the saturations, as
// the word "debil" in the backgrounds text asks.
TColor ColorDeEstiloFondo(std::string_view estilo, bool debil);
// 4x4 hatch of a style text (bit 4*(x mod 4) + (y mod 4) set = black): the
// last of "c", "x", "e", "d", "n" present wins; none gives no bit.
std::uint16_t HatchDeEstiloFondo(std::string_view estilo);
// The 8x8 brush of a 4x4 hatch, one byte a row, bit 7 the leftmost pixel.
std::array<std::uint8_t, 8> PatronMonocromo(std::uint16_t bits);

// Background sector between radii r1 and r2 from angle a1 to a2, in pieces of
// 3 degrees, in the colour of the style letters (hatched in black on a
// black-and-white device). Nothing for an empty style. `color` is not used.
// Brush and pen are put back.
void DibujarGraduacion(std::string_view estilo, TColor color, Lienzo& lienzo, int cx, int cy, double r1,
                       double r2, double a1, double a2);

// ---- Wedge ----------------------------------------------------------------------------------

// Filled triangle in the current pen and brush: apex at P1 + p (P2 - P1), base
// through P2 across the segment, of half-width w |P2 - P1|.
void DibujarRombo(int x1, int y1, int x2, int y2, double p, double w, Lienzo& lienzo);

// ---- Division text in a ring cell --------------------------------------------------------------

inline constexpr int MaxPalabrasOrnamento = 64;

// Lays the words of `texto` out in the cell of angular width `ancho` centred
// on `centro` between radii r1 and r2, at the largest font height (starting
// from `tamano` pixels) at which every word's diagonal fits its share of the
// cell. The option words "iris", "converse" and "baroque" of the option text
// colour the words found in `busqueda`, draw them white on their colour, and
// put the Wingdings sign `signo` in the first cell. Font height, colour,
// brush and background mode are put back; the font style ends regular.
void DibujarOrnamentoAnillo(int cx, int cy, double tamano, Lienzo& lienzo, std::string_view busqueda,
                            std::string_view texto, int signo, double ancho, double centro, double r1, double r2);

// ---- Cartouche ------------------------------------------------------------------------------

// Outline of the ring sector from angle a1 to a2 between radii b and f with
// rounded corners, in the current pen: kind 'r' lets the corners take half
// the depth (or the whole width), any other kind a third. Nothing when a
// radius is below 1 or both are equal.
void DibujarCartela(int cx, int cy, double b, Lienzo& lienzo, double a1, double a2, char tipo, double f);
