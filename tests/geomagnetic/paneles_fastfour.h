// Checks shared by the tests of the fast-Fourier panels.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/comun/textoslegibles.h"

// The panels' fixed-width texts (the fit's coefficients and the harmonic table) from the row `desdeY`
// down that stand over a dot or a stroke (the fitted curve, a vertical), each with where it stands.
inline std::vector<std::string> TextosDeAjusteSobreElTrazado(const LienzoGrabadorCopia& copia, int desdeY) {
    struct Caja {
        int x1, y1, x2, y2;
        bool Corta(const Caja& o) const { return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
    };
    std::vector<Caja> trazado;
    for (const auto& c : copia.Llamadas) {
        if (c.Args.size() < 2 || c.Args[1] < desdeY) continue;
        if (c.Op == "Ellipse") trazado.push_back({c.Args[0], c.Args[1], c.Args[2] - 1, c.Args[3] - 1});
        if (c.Op == "LineTo")
            trazado.push_back({std::min(c.Desde.x, c.Args[0]), std::min(c.Desde.y, c.Args[1]),
                               std::max(c.Desde.x, c.Args[0]), std::max(c.Desde.y, c.Args[1])});
    }
    std::vector<std::string> sobre;
    for (std::size_t i = 0; i < copia.Llamadas.size(); ++i) {
        const LlamadaLienzo& c = copia.Llamadas[i];
        if (c.Op != "TextOut" || c.Font.Nombre != "Courier New" || c.Args[1] < desdeY) continue;
        const auto m = copia.Medidas.find(i);
        if (m == copia.Medidas.end() || m->second.Ancho == 0) continue;
        const Caja t{c.Args[0] + m->second.Izquierda, c.Args[1] + 1, c.Args[0] + m->second.Izquierda + m->second.Ancho - 1,
                     c.Args[1] + m->second.Alto - 2};
        for (const Caja& k : trazado)
            if (t.Corta(k)) {
                sobre.push_back("\"" + c.Texto + "\" at " + std::to_string(c.Args[0]) + "," + std::to_string(c.Args[1]) +
                                " over a stroke at " + std::to_string(k.x1) + "," + std::to_string(k.y1));
                break;
            }
    }
    return sobre;
}
