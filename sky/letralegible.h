// The smallest letter the sky drawers write: a text a reader needs stands at
// least 9 pixels high on a page of 1000 pixels (capitals and digits then
// stand about 6 or 7 pixels), whatever the size the drawer's own scale gives.
#pragma once

#include <algorithm>

#include "platform/lienzo.h"

constexpr int kAlturaLetraLegible = 9;  // pixels

// `puntos` (a font size in points), raised to the smallest size whose height
// on this canvas reaches kAlturaLetraLegible pixels.
inline int PuntosLegibles(const Lienzo& l, int puntos) {
    const int ppp = std::max(1, l.PuntosPulgadaY());
    const int minimo = (kAlturaLetraLegible * 72 + ppp - 1) / ppp;
    return std::max(puntos, minimo);
}
