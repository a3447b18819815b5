// The smallest letter the sky drawers write: a text a reader needs stands at
// least 9 pixels high on a page of 1000 pixels (capitals and digits then
// stand about 6 or 7 pixels), and as much more as the page is larger,
// whatever the size the drawer's own scale gives; and a colour dark enough to
// be read on white.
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

// A text colour darkened, keeping its hue, until its lightness (0.299 r +
// 0.587 g + 0.114 b) is at most 140 of 255: pale yellows and cyans read on white.
inline TColor ColorLegibleSobreBlanco(TColor c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    const double luz = 0.299 * r + 0.587 * g + 0.114 * b;
    if (luz <= 140) return c;
    const double k = 140 / luz;
    return RGB(static_cast<int>(r * k), static_cast<int>(g * k), static_cast<int>(b * k)) | (c & 0xFF000000u);
}
