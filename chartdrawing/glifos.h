// The glyph-text engine: turns any point code into its picture of symbol-font
// glyphs, abbreviations and numbers at a place, colour and direction; the
// measure of a glyph text; the medallion that carries a glyph; and the zodiac
// stamps in the "Wingdings" face.
//
// The symbol face (FuenteSimbolos: "Astro" or "Astrology") must already be
// the canvas font, at the wanted size, when DibujarGlifos or MedirGlifos draw
// or measure symbol letters; both change the font only for their own drawing
// and put the caller's back.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/lienzo.h"

// Doubles star glyphs while set (a sky drawer sets it while it draws).
extern bool EstrellasGrandes;
// Set by the page keyword "dummycusps": the four axis codes draw no abbreviation.
extern bool EjesOcultos;

// Fractions (fx, fy) of a glyph's text cell that put its visual centre on the
// anchor point, for the current symbol face.
std::pair<double, double> FactoresGlifo(char letra);

// The factor of the canvas font a one-letter code is drawn at by DibujarGlifos:
// 0.6 for the codes written as letters ("Pr", "mL"), the current face's own
// scaling for a glyph, 1 otherwise. A drawer that must keep its text legible
// divides its smallest size by it.
double EscalaLetraGlifo(char letra);

// The font size, in points, of one-letter glyph codes `letras` on a page
// `escala` times the 1000-pixel page where they are drawn at `tamanoMil`:
// `grande` (that size grown, as the drawer rounds it; 0 for the nearest
// whole point), or a point either side where that brings the glyphs, each
// enlarged by its face's own factor and rounded to whole points again, nearer
// the 1000-pixel page's glyphs grown (the grown size on a tie). Grown first
// and enlarged after, a glyph rounded twice: 8 points drew at 10 on the
// 1000-pixel page and at 16 on a page of 1461 pixels, where 10 grown is 14.6.
// Glyphs drawn under the font's size keep a floor of their own and are left
// out, and so are codes of more than one letter.
int TamanoGlifosCrecido(std::string_view letras, int tamanoMil, double escala, int grande = 0);

// Size factor of a star glyph by visual magnitude.
double FactorMagnitud(double magnitud);

// Draws a point code in glyphs centred near (x, y). `direccion` (radians) is
// the direction of the row of a composite code; a negative direction centres
// the row on (x, y). `color` -1 takes the colour of the symbol. `semiAncho` and
// `semiAlto` receive the half-extent of what was drawn (left as they were for
// "G"). The font is put back; the background mode is left opaque.
void DibujarGlifos(std::string_view texto, int x, int y, double direccion, long long color, int& semiAncho,
                   int& semiAlto, Lienzo& lienzo);

// Largest cell width and height of the glyphs of the letters of a text
// (1 and 1 for an empty text). The font size is put back.
void MedirGlifos(std::string_view texto, int& ancho, int& alto, Lienzo& lienzo);

// Medallion (DibujarMedalla) with a white disc at its midpoint (or at the
// fraction `donde` of the way from the first point) that carries the glyph
// of a letter in the colour of its symbol.
void DibujarMedallaLetra(char letra, char tipo, TColor color, int x1, int y1, int x2, int y2, double tamano,
                         Lienzo& lienzo, double donde = 0.5);

// Zodiac sign 1..12 in "Wingdings" of pixel height `tamano`, centred at (x, y).
// The font is put back; the background mode is left transparent.
void EstamparSimbolo(int signo, int x, int y, double tamano, TColor color, Lienzo& lienzo);

// The same stamp repeated at every pixel offset dx in -nx..nx, dy in -ny..ny,
// for a bold sign. Font size, name and colour put back; background mode left
// transparent.
void EstamparSimboloGrueso(int signo, int x, int y, double tamano, int nx, int ny, TColor color, Lienzo& lienzo);
