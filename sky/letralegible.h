// The smallest letter the sky drawers write: a text a reader needs stands at
// least 9 pixels high on a page of 1000 pixels (capitals and digits then
// stand about 6 or 7 pixels), whatever the size the drawer's own scale gives;
// and a colour dark enough to be read on white.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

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

// A text colour darkened, keeping its hue, until its lightness (0.299 r +
// 0.587 g + 0.114 b) is at most 140 of 255: pale yellows and cyans read on white.
inline TColor ColorLegibleSobreBlanco(TColor c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    const double luz = 0.299 * r + 0.587 * g + 0.114 * b;
    if (luz <= 140) return c;
    const double k = 140 / luz;
    return RGB(static_cast<int>(r * k), static_cast<int>(g * k), static_cast<int>(b * k)) | (c & 0xFF000000u);
}

// The words of `texto` in lines of at most `ancho` pixels in the canvas's
// font (a word wider than that stands alone on its line); with no width
// given (0 or less), the text as one line.
inline std::vector<std::string> RenglonesQueCaben(Lienzo& l, const std::string& texto, int ancho) {
    if (ancho <= 0) return {texto};
    std::vector<std::string> renglones;
    std::string renglon;
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t j = texto.find(' ', i);
        if (j == std::string::npos) j = texto.size();
        const std::string palabra = texto.substr(i, j - i);
        const std::string prueba = renglon.empty() ? palabra : renglon + " " + palabra;
        if (!renglon.empty() && l.TextWidth(prueba) > ancho) {
            renglones.push_back(renglon);
            renglon = palabra;
        } else {
            renglon = prueba;
        }
        i = j + 1;
    }
    if (!renglon.empty()) renglones.push_back(renglon);
    return renglones;
}
