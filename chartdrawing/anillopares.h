// The planet-pairs ring ('C' items): twelve sign cells and, in concentric
// sub-bands, fixed pairs of bodies; each body shows its own disc and the
// points of its aspects (conjunction, opposition, squares, trines, sextiles),
// each with a shape of its own in the colour of the planet tied to it. Both
// bodies of a pair keep their signs and are spread apart inside them.
#pragma once

#include <span>
#include <string>

#include "chartdrawing/anilloplanetas.h"
#include "platform/lienzo.h"

// Moves the positions p <= q (degrees within a sign, 0..30) apart in steps of
// 5 %: at most 20 rounds, stopping after a round that changed nothing.
void SepararEnSigno(double& p, double& q, double minimo, double margen);

// Longitude of the first point whose code is the letter; 0 when none is.
double LongitudDeLetra(char letra, std::span<const TPuntoFigura> puntos);

// A ring of n cells between two radii, separated by gaps of g degrees, in the
// heavy width.
void DibujarCeldasAnillo(int cx, int cy, int rInterior, Lienzo& lienzo, int n, double g, double rotacion,
                         int rExterior);

// The ring between R1 and R2: the short layout (pairs "ms", "eh", "vj") or the
// long one ("up", "ms", "eh", "vj", "ln").
void DibujarAnilloPares(bool corto, int cx, int cy, Lienzo& lienzo, int cuenta, std::span<const TPuntoFigura> puntos,
                        double rotacion, int R2, int R1);
