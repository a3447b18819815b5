// Astronomical reference laid over a series plot that covers calendar time:
// the moments of a recurring configuration of two bodies (event mode "="),
// the curve of a harmonic model (model mode "@"), or the path of body glyphs
// in harmonic longitude (any other request).
#pragma once

#include <string>

#include "platform/lienzo.h"

// Draws the request over the plot area (izquierda, arriba, ancho, alto in
// pixels) from day diaDesde to diaHasta, sampling every `paso` days at
// harmonic `armonico`. A sample day t lies at x = izquierda + round(ancho (t -
// diaDesde) / (diaHasta - diaDesde)); an angle a (degrees) at y = arriba + alto
// - round(alto a / 360). Sets the date of the main transit chart as it goes
// (it stays at the last sampled day). Draws nothing for a request shorter than
// its mode needs ("=" and two letters, "@" and a letter), an empty or
// backward span, or a step that is not positive in the sampling modes.
void DibujarSuperposicionAstral(const std::string& peticion, int izquierda, int arriba, double diaDesde,
                                double diaHasta, double paso, double armonico, int ancho, int alto, Lienzo& lienzo);
