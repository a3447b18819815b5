// The chart point table the page hands its chart elements: a point code
// (its first character is the point's letter; stars begin with "*") with
// the longitude and latitude in degrees.
#pragma once

#include <string>
#include <vector>

inline constexpr int MaxPuntosTabla = 4573;

struct TPuntoTabla {
    std::string Codigo;
    double Longitud = 0, Latitud = 0;
};
using TTablaPuntos = std::vector<TPuntoTabla>;
