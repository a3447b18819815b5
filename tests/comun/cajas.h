// Box checks shared by the tests that look for overprinting on a recorded
// page: whether two boxes overlap, whether a line passes inside a box.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "platform/lienzo.h"

namespace pruebas_cajas {

inline bool Solapan(const TRect& a, const TRect& b) {
    return std::min(a.Right, b.Right) > std::max(a.Left, b.Left) &&
           std::min(a.Bottom, b.Bottom) > std::max(a.Top, b.Top);
}

// Whether the segment a-b passes inside the box: sampled at every pixel along it.
inline bool SegmentoEnCaja(TPunto a, TPunto b, const TRect& c) {
    const int n = std::max({1, std::abs(b.x - a.x), std::abs(b.y - a.y)});
    for (int i = 0; i <= n; ++i) {
        const double x = a.x + (b.x - a.x) * double(i) / n, y = a.y + (b.y - a.y) * double(i) / n;
        if (x > c.Left && x < c.Right - 1 && y > c.Top && y < c.Bottom - 1) return true;
    }
    return false;
}

}  // namespace pruebas_cajas
