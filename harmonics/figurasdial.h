// The numbered figures of harmonic theory of the page keyword "diales": sector
// counts of observations on harmonic dials, orb domains, harmonic zodiacs,
// a vector sum, cosine waves with their phases and a few teaching pictures,
// each drawn over the whole page of a device record from built-in data.
#pragma once

#include <string>
#include <vector>

#include "platform/lienzo.h"

struct TDispositivo;

// The built-in sector tables of the dial figures: A (36 sectors of 10
// degrees), B (A's four quarters averaged, repeated), C (a fourth-harmonic
// cosine, 180 samples), E (the same observations in 12 sectors, 15 samples
// each) and F (a copy of A).
struct TTablasDial {
    std::vector<double> A, B, C, E, F;
};
TTablasDial PrepararTablasDial();

// "id" or "id^variant": draws the figure on the device's page, within its
// margins. An unknown id draws nothing.
void DibujarFiguraDial(TDispositivo& d, const std::string& texto);
