// The series plot: titles, points coloured by their hue codes, joining and
// marker lines, automatic axes with calendar or numeric ticks, a polynomial
// fit with its coefficient column (also written as the page command of
// "drop.out"), the harmonic table of angle abscissas and the astronomical
// overlay, drawn into a box of a page.
#pragma once

#include <string>

#include "foundations/minimoscuadrados.h"
#include "platform/lienzo.h"
#include "signal/serie.h"

// Highest polynomial degree the fit can take: the least-squares solver's
// number of unknowns less one. A larger |GradoAjuste| is cut to it and the
// coefficient column says so.
int GradoMaximoAjuste();

// Least-squares polynomial of degree `grado` (0..GradoMaximoAjuste()) through
// the visible points 1..cuenta, in the fit abscissa u = (UnidadSerie x X -
// OrigenAjuste) / EscalaAjuste of the x axis block: coef[0..grado].
void AjustarPolinomioSerie(const TSerie& serie, int cuenta, const TEjeSerie& ejeX, int grado, TVectorNormal& coef);

// Draws points 1..cuenta of `serie` under `kern` (a copy: ranges, steps and
// degree are written into it only) in the box (x, y, ancho, alto) in pixels.
// Markers -1..-lineasX give vertical lines at their X, -1..-lineasY
// horizontal lines at their Y (radial lines in polar mode). numPuntos <= 0,
// or no visible point, draws the titles and "NO HAY DATOS". Rewrites
// "drop.out" when it fits a polynomial and the coefficient file when the x
// axis is an angle axis. An index outside -64..4400 throws std::out_of_range;
// a file that cannot be written throws std::runtime_error.
void DibujarSerie(TCKern kern, TSerie& serie, int numPuntos, int cuenta, int lineasX, int lineasY, int x, int y,
                  int ancho, int alto, Lienzo& lienzo);

// The axes' titles, quantity and unit ("B (nT)", "elongación (grados)"), as
// the caller knows them: the x title is centred under the x labels, the y
// title stands above the y labels; each takes a line of the box from the
// plot. Empty titles take no room.
struct TTitulosEjesSerie {
    std::string X, Y;
};
void DibujarSerie(TCKern kern, TSerie& serie, int numPuntos, int cuenta, int lineasX, int lineasY, int x, int y,
                  int ancho, int alto, Lienzo& lienzo, const TTitulosEjesSerie& titulos);

// The vertical band of the plot: moves and lines whose end lies outside
// 40..9900 device pixels are not made.
inline constexpr int BandaSuperior = 40;
inline constexpr int BandaInferior = 9900;
