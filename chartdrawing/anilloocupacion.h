// The occupation ring ('O' items labelled "J"): a ring coloured by how the
// chart's points fill the circle. By default the density of the points and
// their harmonic copies in 720 half-degree cells, smoothed and shaded; with
// the option word "mejhindi" the occupied signs and the empty signs they
// enclose; with "mejtrue" the arcs of the chart's shape pattern.
#pragma once

#include <array>
#include <span>
#include <string>

#include "platform/lienzo.h"

inline constexpr int CeldasDensidad = 720;
// Cell k covers k/2 .. (k + 1)/2 degrees; cell 720 repeats cell 0.
using TCeldasDensidad = std::array<double, CeldasDensidad + 1>;

// One pass of the circular three-point mean over cells 0..719; cell 720
// takes cell 0.
void SuavizarDensidad(TCeldasDensidad& celdas, TCeldasDensidad& trabajo);

// The density: for w >= 0 each longitude adds 1 at its round(n) harmonic
// copies, then round(w) smoothing passes; for w < 0 each adds the wave
// cos(w 2π (k/720 - λ/360)) to every cell.
void CalcularDensidad(std::span<const float> longitudes, double n, double w, TCeldasDensidad& celdas);

// Sign marks of "mejhindi": 2 for a sign holding a longitude, 1 for an empty
// sign whose neighbours (as already updated going once round) add to 4.
std::array<int, 12> MarcarSignosOcupados(std::span<const float> longitudes);

// Saturation of a cell (0..0.75) by the mode letter: 'g' 0.75 v/M, 'm'
// 0.75 |v|/mean, 'x' 0.75 |v|/M, any other 0.5 for a positive value.
double SaturacionCelda(char modo, double valor, double maximo, double media);

// Draws the ring between radii r and R around (cx, cy) turned by ρ from the
// first `cuenta` codes and longitudes, harmonic n, sub-harmonic w and the
// mode text (its first character is the shading mode).
void DibujarAnilloOcupacion(int cx, int cy, int r, Lienzo& lienzo, int cuenta, std::span<const std::string> codigos,
                            std::span<const float> longitudes, double n, double w, double rotacion,
                            const std::string& modo, int R);
