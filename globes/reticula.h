// The labelled graticule of a map: parallels and meridians of the visible
// region, each traced as a chain of short pieces refined where it leaves the
// map, and labelled with its latitude or longitude along the line. The last
// layer of DibujarCapasMapa ("//" in its options).
#pragma once

#include <string>

#include "globes/capasmapa.h"
#include "globes/marcomapa.h"

// Steps of the graticule (degrees), indexed 1 to 7.
inline constexpr double PasosReticula[8] = {0.0, 1.0 / 12.0, 0.25, 0.5, 1.0, 2.0, 5.0, 15.0};

// The two steps DibujarReticula draws with: parallels and meridians (degrees).
struct TPasosReticula {
    double Paralelos = 30.0;
    double Meridianos = 30.0;
};
TPasosReticula ElegirPasosReticula(const TMarcoMapa& marco, const TVistaMapa& vista);

// What a line left for its label: the points of the smallest and the largest
// line parameter seen on the map.
struct TRastroReticula {
    bool Dibujada = false;
    double TMin = 1.1, TMax = -0.1;
    int XMin = 9999999, YMin = 9999999, XMax = -9999999, YMax = -9999999;
    double LonMin = 0, LatMin = 0, LonMax = 0, LatMax = 0;
};

// A point of a graticule line: longitude, latitude and line parameter.
struct TPuntoReticula {
    double Lon, Lat, T;
};

// Draws one graticule line from A to B (longitude span taken eastward),
// halving pieces longer than `tramoMaximo` degrees and pieces with one end
// off the map; `nivel` counts the nesting (14 draws nothing).
void TrazarLineaReticula(const TMarcoMapa& marco, const TPuntoReticula& a, const TPuntoReticula& b,
                         double tramoMaximo, TRastroReticula& rastro, int nivel = 0);

// Writes `texto` centred on the piece from A to B (longitude, latitude),
// turned along it; nothing unless both ends are on the map.
void EscribirTextoAlineado(const TMarcoMapa& marco, const std::string& texto, double lonA, double latA,
                           double lonB, double latB);

// The label of a meridian (`meridiano`) or a parallel at `valor` degrees,
// written from the traced points when the line was drawn.
void RotularLineaReticula(const TMarcoMapa& marco, const TVistaMapa& vista, const TRastroReticula& rastro,
                          bool meridiano, double valor);
// The text of that label.
std::string TextoRotuloReticula(bool meridiano, double valor);

// The whole graticule; narrows vista.LatMin and LatMax to +-89.99.
void DibujarReticula(const TMarcoMapa& marco, TVistaMapa& vista);
