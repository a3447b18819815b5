// Checks that coloured texts can be read: each text stands at least 3 to 1
// against what it is written on, as the recorded drawing calls tell it.
//
//   LienzoGrabador g(800, 600);
//   DibujarAlgo(..., g);
//   EXPECT_TRUE(ComprobarContraste(g));
//
// What a text is written on: the brush, when the text is written opaque
// (Fondo Opaco, a brush that is not clear); otherwise the last filled shape
// drawn before it (FillRect, or a Rectangle, Ellipse, Polygon or Pie with a
// solid brush) whose box holds the middle of the text; otherwise the page,
// white. Turned texts and blank texts are left out; so are the symbol faces'
// glyphs unless `glifos` asks for them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "foundations/colores.h"
#include "platform/fuentes.h"
#include "platform/lienzo_grabador.h"

namespace contraste_detalle {

// The colour under the middle of the text at index i.
inline TColor FondoDeTexto(const LienzoGrabador& g, std::size_t i, int cx, int cy) {
    const LlamadaLienzo& t = g.Llamadas[i];
    if (t.Fondo == ModoFondo::Opaco && t.Brush.Estilo != EstiloBrocha::Clara) return t.Brush.Color & 0xFFFFFF;
    for (std::size_t k = i; k-- > 0;) {
        const LlamadaLienzo& c = g.Llamadas[k];
        const bool relleno = c.Op == "FillRect" || ((c.Op == "Rectangle" || c.Op == "Ellipse" || c.Op == "Pie" ||
                                                     c.Op == "Polygon") &&
                                                    c.Brush.Estilo == EstiloBrocha::Solida);
        if (!relleno || c.Args.size() < 4) continue;
        int x1 = c.Args[0], y1 = c.Args[1], x2 = x1, y2 = y1;
        const std::size_t n = c.Op == "Polygon" ? c.Args.size() : 4;
        for (std::size_t j = 0; j + 1 < n; j += 2) {
            x1 = std::min(x1, c.Args[j]), x2 = std::max(x2, c.Args[j]);
            y1 = std::min(y1, c.Args[j + 1]), y2 = std::max(y2, c.Args[j + 1]);
        }
        if (cx >= x1 && cx < x2 && cy >= y1 && cy < y2) return c.Brush.Color & 0xFFFFFF;
    }
    return 0xFFFFFF;
}

inline std::string Rgb(TColor c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%02X%02X%02X", RojoDe(c), VerdeDe(c), AzulDe(c));
    return b;
}

}  // namespace contraste_detalle

// Every text under `minimo` to 1 against its background, listed once per
// text and pair of colours.
inline ::testing::AssertionResult ComprobarContraste(const LienzoGrabador& g, double minimo = 3.0,
                                                     bool glifos = false) {
    using namespace contraste_detalle;
    std::map<std::string, int> faltas;
    for (std::size_t i = 0; i < g.Llamadas.size(); ++i) {
        const LlamadaLienzo& t = g.Llamadas[i];
        if (t.Op != "TextOut" || t.Texto.find_first_not_of(' ') == std::string::npos || t.Font.Escapamiento != 0)
            continue;
        if (!glifos && EsCaraDeSimbolos(t.Font.Nombre)) continue;
        const int h = g.AlturaFuente(t.Font);
        const int cx = t.Args[0] + int((6LL * h * int(t.Texto.size()) + 5) / 10) / 2, cy = t.Args[1] + h / 2;
        const TColor letra = t.Font.Color & 0xFFFFFF, fondo = FondoDeTexto(g, i, cx, cy);
        const double razon = RazonDeContraste(letra, fondo);
        if (razon >= minimo) continue;
        char r[16];
        std::snprintf(r, sizeof r, "%.2f", razon);
        ++faltas["\"" + t.Texto + "\" " + Rgb(letra) + " on " + Rgb(fondo) + ", " + r + ":1"];
    }
    if (faltas.empty()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    r << faltas.size() << " text(s) under " << minimo << ":1 against their background:";
    for (const auto& [f, n] : faltas) r << "\n  " << f << (n > 1 ? " (" + std::to_string(n) + " times)" : "");
    return r;
}
