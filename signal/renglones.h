// Text set in lines that keep to a width, for the keys and captions that
// figures write inside their own box.
#pragma once

#include <string>
#include <vector>

#include "platform/lienzo.h"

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
