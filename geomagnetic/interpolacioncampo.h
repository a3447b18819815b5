// Field maps: the mean daily harmonics of a component at any point of the
// globe, as a weighted mean of the stations' mean harmonic vectors
// (cosine part, sine part), by the run's proximity rule:
//   "r"      sectors: the nearest station in each of 36 sectors of 10 degrees
//            around the point (its own and the two neighbouring sectors),
//            weighted 100 / (d^2 + 1);
//   "v"...   the k nearest stations (characters: "v", metric "b" box, "e"
//            ellipse, "r" rhombus, "s" sphere, other plain; k 1..9; weight "d"
//            distance from 1.25 times the farthest, "i" inverse, "q" inverse
//            square, other equal);
//   "I", "Q", "i", "q", "s"  kernels over every station (latitude differences
//            scaled by R; "s" a raised cosine of range rho).
// With the geomagnetic kind the stations' geomagnetic places take the place
// of the geographic ones, except in the sector rule.
#pragma once

#include <string>

#include "geomagnetic/estacionescampo.h"

// The estimate at (latitud, longitud) for the harmonics primero..ultimo
// (-1..12): amplitude, phase (degrees 0..360) and weight per harmonic. Only
// stations with more than `minimoDias` days of harmonic `primero` count, and
// never station `excluida` (-1 for none), whose PesoVecinos then receives the
// weight of harmonic `ultimo`. Sets the run's description and codes texts, and
// writes the trace when it is open. The proximity text is completed by the
// rule "v" to four characters.
void InterpolarVoronoi(TMapaCampo& m, int excluida, int primero, int ultimo, double minimoDias, double latitud,
                       double longitud, TArmonicosCampo& amplitud, TArmonicosCampo& fase, TArmonicosCampo& peso);

double MayorDe(double a, double b);
void LimpiarResultadosInterpolacion(TArmonicosCampo& amplitud, TArmonicosCampo& fase, TArmonicosCampo& peso);

// The leave-one-out comparison of the current component (working folder):
// per station with days, harmonics 1-5, its own amplitude and phase against
// the estimate from the others at its geographic place. An open trace moves
// to "zil.dif" for these interpolations.
void EscribirDiferencias(TMapaCampo& m, const std::string& nombre);
