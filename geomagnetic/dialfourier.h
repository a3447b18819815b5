// The harmonic dial of a series whose abscissa is a phase in degrees: dots
// at their angle and value, mirror dots for the negated values, two reference
// marks, and harmonics 1-12 as rose curves around the middle circle with a
// table of amplitude and phase. The fit writes its coefficient file.
#pragma once

#include <string>
#include <vector>

#include "signal/serie.h"

class Lienzo;

// The table takes a column on the left of the box, `sangriaTabla` pixels in
// (room kept for the axis labels of a curve drawn in the same box); the dial
// is centred in what is left.
// Values are made symmetric: [-M, M] with M the largest absolute value.
void RangoDialFourier(const TSerie& serie, int n, double& minimo, double& maximo);
// The lines under the harmonic table on what the dial's marks mean, for the
// range's largest value and the reference direction (degrees).
std::vector<std::string> ClaveDialFourier(double maximo, double referencia);
// The width of the table's column in a box `ancho` wide.
int ColumnaTablaDial(Lienzo& l, int ancho);
void DibujarDialFourier(TCKern kern, const TSerie& serie, int n, double lonA, double lonB, Lienzo& l, int x, int y,
                        int ancho, int alto, int sangriaTabla = 0);
