// Small pixel helpers for canvas tests.
#pragma once

#include "platform/lienzo.h"

struct CajaTinta {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;  // inclusive; x2 < 0 when empty
    bool Vacia() const { return x2 < 0; }
    int AnchoTinta() const { return Vacia() ? 0 : x2 - x1 + 1; }
    int AltoTinta() const { return Vacia() ? 0 : y2 - y1 + 1; }
};

// The box of every pixel that differs from `fondo` in the area.
inline CajaTinta BuscarTinta(Lienzo& l, TColor fondo = 0xFFFFFF, int x0 = 0, int y0 = 0, int x1 = -1,
                             int y1 = -1) {
    if (x1 < 0) x1 = l.Ancho();
    if (y1 < 0) y1 = l.Alto();
    CajaTinta c;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (l.GetPixel(x, y) != fondo) {
                if (x < c.x1) c.x1 = x;
                if (x > c.x2) c.x2 = x;
                if (y < c.y1) c.y1 = y;
                if (y > c.y2) c.y2 = y;
            }
    return c;
}

inline int ContarColor(Lienzo& l, TColor color) {
    int n = 0;
    for (int y = 0; y < l.Alto(); ++y)
        for (int x = 0; x < l.Ancho(); ++x)
            if (l.GetPixel(x, y) == color) ++n;
    return n;
}
