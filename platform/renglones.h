// Text set in lines that keep to a width, for the keys and captions that
// figures write inside their own box.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/lienzo.h"

// The words of `texto` (runs between blanks) in lines of at most `ancho`
// pixels in the canvas's font, one blank between words; a word wider than
// that stands alone on its line. With no width given (0 or less), the text
// as one line.
inline std::vector<std::string> RenglonesQueCaben(Lienzo& l, const std::string& texto, int ancho) {
    if (ancho <= 0) return {texto};
    std::vector<std::string> renglones;
    std::string renglon;
    std::size_t i = 0;
    while (i < texto.size()) {
        const std::size_t a = texto.find_first_not_of(' ', i);
        if (a == std::string::npos) break;
        const std::size_t b = std::min(texto.find(' ', a), texto.size());
        const std::string palabra = texto.substr(a, b - a);
        const std::string prueba = renglon.empty() ? palabra : renglon + " " + palabra;
        if (!renglon.empty() && l.TextWidth(prueba) > ancho) {
            renglones.push_back(renglon);
            renglon = palabra;
        } else {
            renglon = prueba;
        }
        i = b;
    }
    if (!renglon.empty()) renglones.push_back(renglon);
    return renglones;
}
