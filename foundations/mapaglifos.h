// The glyph map of the symbol font: which character of the "Astro" face
// draws each body letter (fuentes.h lists what each character draws).
#pragma once

#include <string>

// Body letters and the symbol-font characters that draw them, position by position.
inline constexpr const char* CodigosGlifos = " lhvtemjsunpERMNSQCPJVH";
inline constexpr const char* CaracteresGlifos = " RST|QUVWXYZ123}~[\\]^_{";
// The glyph where the whole code text occurs in CodigosGlifos; "1" when it
// does not occur (the empty text too).
std::string GlifoDeSimbolo(const std::string& codigo);
// The glyph of one letter; "1" for letters without one.
std::string GlifoDeLetra(char letra);
