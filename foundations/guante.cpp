/*
 * Looks up switch words in TextoGuante, case-sensitively; an empty word always matches.
 */
#include "foundations/guante.h"

#include <string>

#include "foundations/estadoinicial.h"

bool EnGuante(std::string_view palabra) { return TextoGuante.find(palabra) != std::string::npos; }
