// The switch words of the keyword "guante" (TextoGuante), read by the wave and
// series drawers.
#pragma once

#include <string_view>

// True when `palabra` appears anywhere in TextoGuante: the words are tested as
// substrings, so "a2" is also on in "a2x".
bool EnGuante(std::string_view palabra);
