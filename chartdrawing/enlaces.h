// What the chart drawing takes from the foundations, gathered in one place,
// with the few shared values that no lower unit keeps yet.
#pragma once

#include <string>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "platform/lienzo.h"

// ---- Shared values kept here until the foundations hold them ------------------------

// Range text of the active harmonics ("1-5"; page keyword "armactiv").
extern std::string ArmonicosActivosDibujo;
// Symbol face of the glyphs: "Astro" (start) or "Astrology".
extern std::string FuenteSimbolosDibujo;

inline const std::string& TextoArmonicosActivos() { return ArmonicosActivosDibujo; }
inline const std::string& FuenteSimbolosActual() { return FuenteSimbolosDibujo; }

// The one-character text of the symbol face for a point letter; "1" when the
// face has no glyph for it.
std::string GlifoDeLetraActual(char letra);
