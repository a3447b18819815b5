// Small canvas helpers shared by the dial, plate and figure drawers of this
// library: clamped pixel rounding, polar points with 0 on the left, lines,
// centred texts and fonts sized for a text height. Not part of the library's
// public surface; only its own drawers include it.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundations/letrapagina.h"
#include "foundations/utilidades.h"
#include "platform/lienzo.h"
#include "platform/renglones.h"

namespace ayuda {

inline constexpr double Pi = std::numbers::pi;
inline constexpr double Rad = Pi / 180.0;

// round(v) held inside a range every canvas can take; NaN gives 0.
inline int Px(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(Round(std::clamp(v, -1e7, 1e7)));
}

// (cx + round(r cos a), cy - round(r sin a)), a in radians.
inline TPunto Polar(double cx, double cy, double a, double r) {
    return {Px(cx + r * std::cos(a)), Px(cy - r * std::sin(a))};
}
// The same with the angle in degrees.
inline TPunto PolarG(double cx, double cy, double grados, double r) { return Polar(cx, cy, grados * Rad, r); }

inline void Linea(Lienzo& l, int x1, int y1, int x2, int y2) {
    l.MoveTo(x1, y1);
    l.LineTo(x2, y2);
}
inline void Linea(Lienzo& l, TPunto a, TPunto b) { Linea(l, a.x, a.y, b.x, b.y); }

// Text centred horizontally on x with its top at `arriba`.
inline void TextoCentradoX(Lienzo& l, int x, int arriba, const std::string& t) {
    l.TextOut(x - l.TextWidth(t) / 2, arriba, t);
}
// Text centred on (x, y) both ways.
inline void TextoCentrado(Lienzo& l, int x, int y, const std::string& t) {
    l.TextOut(x - l.TextWidth(t) / 2, y - l.TextHeight(t) / 2, t);
}

// "Arial" (or `cara`) at the first point size 1..288 whose pixel height on
// this canvas reaches `altura`.
inline int LetraParaAltura(Lienzo& l, double altura, const std::string& cara = "Arial") {
    const int ppp = std::max(1, l.PuntosPulgadaY());
    int s = 1;
    for (; s < 288; ++s)
        if (s * static_cast<double>(ppp) / 72.0 >= altura) break;
    l.Font.Nombre = cara;
    l.Font.FijarSize(s);
    return s;
}

// The text broken at blanks into lines no wider than `ancho` in the current
// font (a word wider than that stands alone on its line).
inline std::vector<std::string> PartirEnLineas(Lienzo& l, const std::string& texto, int ancho) {
    return RenglonesComoEnPaginaDeMil(l, texto, std::max(1, ancho));
}

// printf of one number into a short text.
template <class T>
std::string Formato(const char* f, T v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

}  // namespace ayuda
