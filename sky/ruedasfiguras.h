// Three figures of the "ajusta" command: the digit-ray wheel ("pi"), the
// colour wheel or swatch grid ("chroma") and the polar plot of Neptune and
// Pluto over 251 years ("neptun"). Each draws in the box (x0, y0, height
// alto, width ancho) and sits at the box's centre on its smaller side.
#pragma once

#include <array>
#include <string>

struct TDispositivo;

// The sixteen ray angles (degrees, 0..360) of the digit-ray wheel for
// harmonic H: the first 36 pi, each next one the previous multiplied by ten
// (reduced to 0..360) round(H) times, in extended precision, so that with
// H = 1 trunc(angle / 36) gives the decimal digits of pi.
std::array<long double, 16> AngulosRayosPi(double H);

// Ten-division ring "A" at origin 144 degrees and the sixteen coloured rays
// labelled round((i - 1) H), at harmonic ArmonicoActual. The page's
// division base and ring state are put back afterwards.
void DibujarRuedaPi(const std::string& texto, int x0, int y0, TDispositivo& d, int alto, int ancho);

// Nine rings of 2-degree hue sectors fading in saturation and value, marks
// and labels every 10 degrees (hue 0 left of the centre); with ArmonicoActual
// above 1 a 41 x 26 grid of swatches of hue Subarmonico instead.
void DibujarRuedaCroma(const std::string& texto, int x0, int y0, TDispositivo& d, int alto, int ancho);
// The colour wheel's key (what hue and rings are), in its hole; nothing for
// the swatch grid (harmonic above 1) or where the hole is too small.
void EscribirClaveRuedaCroma(int x0, int y0, TDispositivo& d, int alto, int ancho);

// Neptune and Pluto on 1 January of the years round(Subarmonico) ..
// round(Subarmonico) + 250: angle longitude + 180, radius distance on a
// scale of 6.5e9 km to the rim; Pluto's years labelled every fifth. Leaves
// EfemeridesTransitos at the last year.
void DibujarPlutonNeptuno(const std::string& texto, int x0, int y0, TDispositivo& d, int alto, int ancho);
