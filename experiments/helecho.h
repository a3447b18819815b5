// The fern of the page keyword "wheat" (when the option text holds "fern"):
// a cloud of pixels from four affine maps chosen at random by weight. The
// number of passes comes from the harmonic H, the colouring from W.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

struct TDispositivo;

// One map (x, y) -> (a x + b y + e, c x + d y + f), chosen with probability p.
// The table keeps the single-precision values of the classic fern's maps.
struct TMapaHelecho {
    float a, b, c, d, e, f, p;
};
inline constexpr long long MaxPasadasHelecho = 10000;

extern const std::array<TMapaHelecho, 4> MapasHelecho;

// The map for a uniform number r in [0, 1): the first whose running sum of
// weights reaches r; 1 past the last (rounding). From 1.
int MapaDeAzar(double r);

// Hue of a point by colour mode (1: 360 q_j, 2: 90 j, 3: 3 s with the
// colour state s, other: a running tenth of a degree from the counter n).
double TonoHelecho(int modo, int mapa, int& estado, long long& contador);

// The points of `pasadas` passes of 1000, from (0, 0), each with its hue
// for colour mode `modo`, in the order they are made (the shared random
// generator chooses the maps).
void IterarHelecho(long long pasadas, int modo, const std::function<void(double x, double y, double tono)>& punto);

// The figure: round(H) passes of 1000 points, placed on the page itself (48
// pixels a unit of x from pixel 300, y = 0 at 5/6 of the element height,
// |k| = 0.075 (h + 1) pixels a unit upwards). Nothing below one pass; at
// most MaxPasadasHelecho passes.
// Returns the number of points set.
long long DibujarHelecho(TDispositivo& d, int alto, double armonico, double onda);

// The fern's caption for harmonic H and wave W, a line a string: the points
// drawn (1000 a unit of round(H), the cap named) and how W colours them. None
// when nothing is drawn.
std::vector<std::string> LeyendaHelecho(double armonico, double onda);

// Writes the caption's lines at the lower left of a box whose left edge is
// `izquierda` and bottom `abajo`, the last line lowest, 9.5 pixels high on
// the 1000-pixel page and growing with it.
void EscribirLeyendaHelecho(TDispositivo& d, int izquierda, int abajo, const std::vector<std::string>& lineas);
