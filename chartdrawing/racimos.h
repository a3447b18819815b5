// Clusters of points around a ring (items '!', '*' and 'P' of a wheel
// design): each active point's glyph repeated N times round the circle at
// its own longitude ('*'), at the midpoints with the points before it ('!'),
// or at its distances to every other point ('P'), with the partner's glyph
// further out.
#pragma once

#include <span>
#include <string>

#include "chartdrawing/anilloplanetas.h"
#include "platform/lienzo.h"

// `tipo` the item letter; `referencia` "a..." counts from the first cusp,
// "c..." from the tenth, anything else from 0 Aries; `repeticiones` N below 1
// draws only the closing circle. Angles stand at 180 + angle - rho.
void DibujarRacimos(int cx, int cy, int interior, int exterior, double rotacion, char tipo,
                    const std::string& referencia, int repeticiones, std::span<const TPuntoFigura> puntos,
                    std::span<const double> cuspides, Lienzo& lienzo);
