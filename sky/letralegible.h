// The smallest letter the sky drawers write: a text a reader needs stands at
// least 9 pixels high on a page of 1000 pixels (capitals and digits then
// stand about 6 or 7 pixels), whatever the size the drawer's own scale gives.
#pragma once

#include <algorithm>

#include "platform/lienzo.h"

constexpr int kAlturaLetraLegible = 9;  // pixels

// `puntos` (a font size in points), raised to the smallest size whose height
// on this canvas reaches `altura` pixels (kAlturaLetraLegible unless a drawer
// writes its text at a fraction of the font it is given).
inline int PuntosLegibles(const Lienzo& l, int puntos, int altura = kAlturaLetraLegible) {
    const int ppp = std::max(1, l.PuntosPulgadaY());
    const int minimo = (altura * 72 + ppp - 1) / ppp;
    return std::max(puntos, minimo);
}
