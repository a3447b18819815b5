// Right-aligned number fields of the natal-data and event lines: the
// foundations' field writers (CampoEntero, CampoReal), which write the same
// whatever locale the desktop has set, under the short names these files use.
#pragma once

#include <string>

#include "foundations/utilidades.h"

namespace campos_natales {

// Integer right-aligned in `ancho` characters.
inline std::string Entero(long long v, int ancho) { return CampoEntero(v, ancho); }

// Fixed point with `decimales` decimals, right-aligned in `ancho` characters.
inline std::string Fijo(double x, int ancho, int decimales) { return CampoReal(x, ancho, decimales); }

}  // namespace campos_natales
