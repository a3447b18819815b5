// Phase grid map: a 72 x 72 grid of mean values over 5-degree cells of two
// planetary angles (wrapping at 360 in both directions), smoothed with count
// weights, given marginal means, optionally freed of its row means, and drawn
// as a coloured map with degree scales, a two-line header and, for
// well-smoothed grids, marks at the maxima, minima and mean crossings of rows.
//
// Grids are indexed [a][b], 0..73: a the abscissa angle, b the ordinate; index
// k in 1..73 stands for (k - 1) 5 degrees (73 is 360, the same as 1, and is
// never smoothed); index 0 receives the marginal means.
#pragma once

#include <array>
#include <string>

#include "platform/lienzo.h"
#include "signal/serie.h"

inline constexpr int LadoMalla = 74;
using TMalla = std::array<std::array<float, LadoMalla>, LadoMalla>;

// The grids of the current caller (allocated and owned by the caller).
extern TMalla* MallaValores;  // sums, later means
extern TMalla* MallaPesos;    // counts or weights
// Header texts set by the callers (at most 12, 15, 80 and 80 characters shown).
extern std::string RotuloMagnitud;
extern std::string RotuloLinea1;
extern std::string RotuloLinea2a;
extern std::string RotuloLinea2b;

// Sets [a][b], a and b in 1..73, of both grids to 0 (index 0 is left).
void LimpiarMalla(TMalla& valores, TMalla& pesos);

struct TEstadisticaMalla {
    double Minimo = 1e34;
    double Maximo = -1e34;
    double Media = 0.0;
};

// One smoothing pass over 1..72 x 1..72 with the 10/14 weights and the wrap at
// 72; the copies are scratch grids of the caller.
void SuavizarMalla(TMalla& valores, TMalla& pesos, TMalla& copiaValores, TMalla& copiaPesos);
// The processing of DibujarMalla with s = kern.Suavizado: means, |s| div 100
// passes, row margins, row-mean removal when s < 0, column margins, |s| mod
// 100 passes; returns the statistics over 1..73 x 1..73 where the weight is not 0.
TEstadisticaMalla ProcesarMalla(int suavizado, TMalla& valores, TMalla& pesos);
// Hue of a value: 60 at the mean, 330 at the maximum, 240 at the minimum; 60
// when the maximum (or minimum) equals the mean.
double TonoMalla(double u, const TEstadisticaMalla& e);

// What the grid's axes and colours stand for: the names of the column angle
// (X) and the row angle (Y), and of the value with its unit.
struct TTitulosMalla {
    std::string X, Y, Valor;
};

// Processes the grids in place and draws them in the box; `total` is the
// number of data points shown in the header. With `titulos` the axes are
// named and a key of the colours stands right of the grid (the grid leaves
// room for them).
void DibujarMalla(const TCKern& kern, TMalla& valores, TMalla& pesos, int total, int x, int y, int ancho, int alto,
                  Lienzo& lienzo, const TTitulosMalla* titulos = nullptr);
