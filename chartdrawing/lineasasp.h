// Aspect lines of the aspect ring: one styled line (or, with the page
// switch "sectas", a curved arc) for every pair of points that forms an
// aspect of the painter's aspect model, both ends on the circle of radius R.
//
// Within one chart each unordered pair is drawn once and no point is joined
// to itself; between two charts every ordered pair is tried. The pairs drawn
// are remembered by their codes (first four characters) for the ring being
// drawn, however many there are.
#pragma once

#include <span>
#include <string_view>

#include "chartdrawing/anilloplanetas.h"
#include "chartdrawing/modeloasp.h"
#include "platform/lienzo.h"

// Forgets the pairs drawn so far.
void ReiniciarParesTrazados();
// True when the pair (in either order) was recorded, or when both codes are
// equal (first four characters).
bool ParYaTrazado(std::string_view a, std::string_view b);
void AnotarParTrazado(std::string_view a, std::string_view b);

// Draws the lines between the points of the first and of the second chart
// that the model finds in aspect (LetrasAspecto1 and LetrasAspecto2 must
// be set), at rotation ρ (degrees) on the circle of radius `radio` around
// (cx, cy). `mismaCarta` when both lists are the same chart.
void DibujarLineasAspecto(int cx, int cy, int radio, Lienzo& lienzo, std::span<const TPuntoFigura> segunda,
                          std::span<const TPuntoFigura> primera, bool mismaCarta, double rho,
                          const TModeloAspectos& modelo);
