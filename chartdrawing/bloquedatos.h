// The data block of a chart figure: a few right-aligned lines of harmonic
// data ending the figure's text column when the composition letters hold
// "c": the points of the harmonic domain, the strongest harmonics of the
// design's 'O' items (or the size of the chart's vector sum), and the name of
// the chart's shape pattern.
#pragma once

#include <string>
#include <vector>

#include "chartdrawing/pintorcarta.h"

// The lines of the block, top line first for direction +1. `figura` gives
// the ranked 'O' items (may be null: no 'O' line then). Each value has a word
// saying what it is.
struct TLineaBloque {
    std::string Texto;
    bool Fija = false;   // drawn in the fixed-pitch face
    std::string Clave;   // the word, in the text face
};
std::vector<TLineaBloque> LineasBloqueDatos(const TFiguraCarta* figura);

// Writes the block with each value's right end at x and its word before it
// or, `apilado`, the points' and the pattern's word before them and each
// number's word on the line over it; the first line's top at y, moving by each line's height times `direccion`
// (+1 down, -1 up; upward, each word stays over its number) at the font size
// `tamano` (points). `ySalida` receives the y after the last line. Nothing is drawn, and `ySalida` is left alone, without "c" in the
// composition letters.
void DibujarBloqueDatos(Lienzo& lienzo, int x, int y, int direccion, int& ySalida, int tamano,
                        const TFiguraCarta* figura, bool apilado = true);
