// Two scale rings of the chart figure: a circle with degree marks (or 108
// equal marks), and a time-scale ring that turns one circle into a clock of
// a period, starting at the longitude of a chosen point, with calendar
// marks and their labels.
//
// Angles follow the painter: a longitude λ stands at the screen angle
// 180° + λ − ρ. Lengths are device pixels.
#pragma once

#include <string_view>

#include "foundations/dispositivo.h"
#include "platform/lienzo.h"

// Day number of the epoch 1899-12-31 23:59:59 of the unit "e".
double EpocaTablaCinco();

// Degree marks from radius r outward at rotation ρ (degrees): kind 's' 109
// marks every 360/108 degrees of length L10; any other kind a mark every
// degree (only every 5 degrees when r is 120 or less) of length L1, L5 at
// multiples of 5 and L10 at multiples of 10 (heavy at 30). A black circle at
// r, and a reserved band around it for the point ticks. Nothing for r < 0.
void DibujarAnilloMarcas(int cx, int cy, char tipo, Lienzo& lienzo, double L10, double L5, double L1, double r,
                         double rho);

// Period in days of one turn of the time-scale ring for the unit letter
// ('a' and 'e' years, 'l' sidereal months, '*' the profection cycle in
// years, anything else days) and the amount P, divided by the harmonic.
double PeriodoTablaCinco(char unidad, double P, double armonico);

// Time-scale ring between radii r and R: one turn is the period of the unit
// (see PeriodoTablaCinco) starting at the longitude λ0 (degrees); turn
// `vuelta` (from 0) starts `vuelta` periods after the chart's day number (or
// the epoch for unit 'e'). Calendar ticks with labels; a red marker at the start.
void DibujarTablaCinco(std::string_view unidad, int cx, int cy, TDispositivo& dispositivo, double lambda0,
                       double rho, double P, int vuelta, double diaCarta, double R, double r);
