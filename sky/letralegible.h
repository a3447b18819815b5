// The smallest letter the sky drawers write: a text a reader needs stands at
// least 9 pixels high on a page of 1000 pixels (capitals and digits then
// stand about 6 or 7 pixels), and as much more as the page is larger,
// whatever the size the drawer's own scale gives. (A colour dark enough to be
// read on white is foundations/colores.h's ColorLegibleSobre.)
#pragma once

#include <algorithm>

#include "foundations/letrapagina.h"
#include "platform/lienzo.h"

constexpr int kAlturaLetraLegible = 9;  // pixels

// `puntos` (a font size in points), raised to the smallest size whose height
// on this canvas reaches `altura` pixels at the page's scale (kAlturaLetraLegible
// unless a drawer writes its text at a fraction of the font it is given).
inline int PuntosLegibles(const Lienzo& l, int puntos, int altura = kAlturaLetraLegible) {
    return std::max(puntos, PuntosAlturaEnPagina(l, altura));
}
