// The harmonic vector walk ('b' items): every body of the sum point set adds
// one vector of fixed length in the direction of its longitude times a
// harmonic; the vectors are chained head to tail and the harmonic scale ring
// shows the resultant's direction and strength. At harmonic 1 the single
// vectors and the chain are drawn as medallions with the bodies' glyphs.
#pragma once

#include <array>
#include <string>

#include "platform/lienzo.h"

// The chain's resultant: its screen-frame phase (degrees, 0..360), its
// length in units of one vector, and the bodies that took part.
struct TResultadoCamino {
    double Fase = 0;
    double Fuerza = 0;
    int Cuenta = 0;
};

// One walk at harmonic g: `texto` without "o" and round(g) = 1 draws the
// medallions. a and p are the scale ring's size and pen width, b the vector
// radius (the item's band end), Z the zodiac ring's inner radius. The vector
// is shortened so that the chain stays within b, or within b for a chain
// `alcance` vectors long when that is farther (walks drawn together share one
// scale).
TResultadoCamino DibujarCaminoArmonico(const std::string& texto, const std::array<double, 14>& posiciones,
                                       Lienzo& lienzo, double a, double p, int b, int Z, int cy, int cx,
                                       double rotacion, double g, double alcance = 1);

// One walk at the sub-harmonic, or with "*" in the label one per number of
// the range text of active harmonics, largest first, each with "o" in front.
void DibujarCaminosArmonicos(const std::string& etiqueta, const std::array<double, 14>& posiciones,
                             Lienzo& lienzo, double a, double p, int b, int Z, int cy, int cx, double rotacion);
