// The smallest letters the signal and scene figures write: captions, keys
// and axis numbers stay at least 9 pixels high on a page of 1000 pixels, the
// least a reader makes out at a glance (capitals and digits then stand some
// 6-7 pixels), and as much more as the page is larger.
#pragma once

#include <algorithm>

#include "foundations/letrapagina.h"
#include "platform/lienzo.h"

inline constexpr int AlturaLegiblePixeles = 9;

// `puntos`, raised to the first size whose height reaches AlturaLegiblePixeles
// on the canvas, at the page's scale.
inline int PuntosLegibles(const Lienzo& l, int puntos) {
    return std::max(puntos, PuntosAlturaEnPagina(l, AlturaLegiblePixeles));
}
