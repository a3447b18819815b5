// What another drawer writes over a chart figure once it is drawn.
#pragma once

#include <vector>

#include "platform/lienzo.h"

// Boxes (pixels) of what another drawer writes over the next figure once it
// is drawn (the pair-harmonic grid in the wheel's corner, or the line that
// says it is left out): the planet ring keeps clear of them as of the
// figure's own corner texts. The caller sets them for one figure and empties
// them after it.
extern std::vector<TRect> TextosSobreFigura;
