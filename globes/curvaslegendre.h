// Curves of the normalised associated Legendre functions of one degree, one
// colour per order, on a common symmetric scale: a cartesian graph, or
// wrapped around a circle whose reference ring marks zero. The sampler is
// also the latitude profile of the single-term world map.
#pragma once

#include <vector>

#include "globes/mapaglobal.h"
#include "harmonics/legendre.h"
#include "platform/lienzo.h"

inline constexpr int MaxMuestrasLegendre = 1440;
inline constexpr int MaxOrdenCurvas = 24;

// `cuenta` samples of P over [inferior, superior] at the cell centres (with
// `colatitud`, x becomes cos((x + 1) pi/2)), each times `escala`. maximo and
// minimo start at 0 and follow the samples.
void MuestrearLegendre(const TPolinomioLegendre& p, int cuenta, std::vector<double>& muestras, double& maximo,
                       double& minimo, double escala, double superior, double inferior, bool colatitud);
// Sample i (1..cuenta) is cos(m (i - 0.5) 2 pi / cuenta).
void MuestrearCosenoLongitud(int m, int cuenta, std::vector<double>& muestras);
// The larger of maximo and -minimo becomes the maximum, then the minimum the smaller of minimo and -maximo.
void SimetrizarRangos(double& maximo, double& minimo);
// The colour of the curve of one order: neighbouring orders get colours far
// apart (hues a golden angle apart, every other one darker), so that the key
// matches each curve however many orders are drawn.
TColor ColorOrdenLegendre(int orden);
// One curve in the box; nothing but the polar reference ring when the range is empty.
void TrazarCurvaLegendre(Lienzo& lienzo, const TCajaMapa& caja, int cuenta, const std::vector<double>& muestras,
                         double maximo, double minimo, TColor color, bool polar);
// The curves of degree n for the orders q..m with `muestras` samples each.
// An order outside 0..24 throws std::out_of_range.
// The key of the orders in their hues, the common scale, and on the Cartesian
// form the zero line with the abscissa marked at both ends and the middle.
void RotularCurvasLegendre(int n, int q, int m, bool colatitud, bool polar, double maximo, const TCajaMapa& caja,
                           Lienzo& lienzo);

void DibujarCurvasLegendre(int n, int q, int m, int muestras, bool colatitud, bool polar, const TCajaMapa& caja,
                           Lienzo& lienzo);
