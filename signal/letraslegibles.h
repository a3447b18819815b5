// The smallest letters the signal and scene figures write: captions, keys
// and axis numbers stay at least 9 pixels high at the canvas's resolution,
// the least a reader makes out at a glance (capitals and digits then stand
// some 6-7 pixels).
#pragma once

#include <algorithm>

#include "platform/lienzo.h"

inline constexpr int AlturaLegiblePixeles = 9;

// `puntos`, raised to the first size whose height reaches AlturaLegiblePixeles
// on the canvas.
inline int PuntosLegibles(const Lienzo& l, int puntos) {
    const int ppp = std::max(1, l.PuntosPulgadaY());
    const int minimo = (AlturaLegiblePixeles * 72 + ppp - 1) / ppp;
    return std::max(puntos, minimo);
}
