// Small tables of the current chart that page keywords place straight into
// a box of the page grid: the triangular aspect grid of the harmonic
// domains, the planet table (two columns, or one column with harmonic
// columns) and the plain colour block.
#pragma once

#include <string>

#include "platform/lienzo.h"

struct TDispositivo;
class TCarta;

// "%3d" degrees in the sign, the sign's two letters, "%3d" rounded minutes
// ("  5 Ta 30"). The longitude is first brought into 0 <= lambda < 360; the
// minutes are rounded, so " 60" can show.
std::string TextoPosicionSigno(double lambda);
// "%3d" degrees, "N" or "S", "%3d" rounded minutes.
std::string TextoLatitud(double beta);

// The most bodies the aspect grid draws; further letters are left out with a
// notice under the grid.
inline constexpr int MaxCuerposCuadro = 24;

// The aspect grid of the bodies of DominiosArmonicos at harmonic
// ArmonicoActual, its bottom-left corner near (x0, abajo), within a square
// of side `lado`.
void DibujarCuadroA(const std::string& modeloAspectos, TDispositivo& d, TCarta& carta, int x0, int abajo, int lado);

// The planet table of the active point set in the box: two columns of rows
// (DibujarTablaPlanetas) or one column with the harmonic columns at
// ArmonicoActual (H) and Subarmonico (K) (DibujarTablaPlanetasAngulos).
void DibujarTablaPlanetas(TDispositivo& d, int alto, int ancho, int y0, int x0, TCarta& carta);
void DibujarTablaPlanetasAngulos(TDispositivo& d, int alto, int ancho, int y0, int x0, TCarta& carta);

// Fills the rectangle (x0, y0)-(x0 + ancho, y0 + alto) with one colour.
void DibujarBlob(int x0, int y0, int ancho, Lienzo& lienzo, TColor color, int alto);
