// The ring drawers of the chart painter: the division, tick, time-scale and
// point-set rings, the five-fold table, the planet pairs ('C'), harmonic
// dials ('V') and domain rings ('W'), planetary hours ('U'), synthesis bands
// ('S'), the harmonic vector walk ('b'), the occupation ring ('O' labelled
// "J") and the figure texts, as the painter's item drawers (DibujantesItems,
// DibujanteTextosFigura in pintorcarta.h).
#pragma once

// Puts them into the painter's tables. The program does it at start
// (app/instalar.cpp); calling it again does no harm.
void InstalarDibujantesAnillos();
