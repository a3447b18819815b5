// Harmonic dials ('V' items) and domain rings ('W' items). A dial lays rings
// of touching round medallions, numbered 1, 2, 3, ... from the rotation
// reference, and draws in medallion n the chart's harmonic vector sum at
// harmonic m n (or, in the multiples mode, at n for the medallions that m
// divides). A domain ring gives every point of the sum point set a ring of
// its own in which the divisions of the sub-harmonic are shaded around it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "chartdrawing/anilloplanetas.h"
#include "platform/lienzo.h"

// One medallion of a dial, as it was laid out.
struct TMedallon {
    int Numero = 0;
    double X = 0, Y = 0;          // centre
    double Radio = 0;             // b
    double ArmonicoFigura = 0;    // 0: no figure
    double ArmonicoSuma = 0;
};

// The medallions of t rings of N (the design's division count) inside R0,
// turned by ρ: label character 2 "y" shrinks them along each ring, character
// 3 "o" the multiples mode with multiplier m. `radioFinal` receives the
// radius left inside the last ring. With an inner radius the rings are
// shrunk, where they must be, to end on it.
std::vector<TMedallon> DisponerMedallones(int cx, int cy, int R0, int N, int t, double rotacion, double m,
                                          const std::string& etiqueta, double& radioFinal, int rInterior = 0);

void DibujarDialArmonicos(int cx, int cy, int rInterior, Lienzo& lienzo, int cuenta,
                          std::span<const TPuntoFigura> puntos, double rotacion, double m,
                          const std::string& etiqueta, int anillos, int R0);

void DibujarAnillosDominio(int cx, int cy, int c, Lienzo& lienzo, int cuenta, std::span<const TPuntoFigura> puntos,
                           double rotacion, int e);
