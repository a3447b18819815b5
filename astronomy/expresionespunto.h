// Point-code expressions: an operator with an optional number and reference
// over up to ten one-character point codes in square brackets,
//
//   op [number] [ "/" reference ] "[" points [ "]" ]
//
// yielding one real. The operators:
//   "@"  mean direction of the points in harmonic m (the number, default 1)
//   "P"  strength of that resultant projected on m x the reference point:
//        (cos(m r - phase) A + 1) N, from 0 to 2N
//   "R"  length of the resultant, N A
//   "D"  the harmonic (number: a range list such as "1-12") whose resultant
//        of the raw longitudes ranks k-th by strength (reference k, default 1)
//   "H"  strength of the group in the harmonic series of m, weighted by a
//        Gaussian orb of 24/m degrees (reference: offset within the series)
//   "J"  chart-shape class of the points: 0.1, 45.1, ... 315.1
//   "X"  the largest gap between neighbouring points
//   "M"  the k-th smallest gap (reference k, default 1)
// "@", "P" and "R" with a reference all answer as "P". Point values are the
// longitudes times m for every operator but "D" and "H". A text without "["
// is an ordinary point code.
//
// Malformed expressions from designs or model files answer 0: an unknown
// operator, "H" with m = 0, a "D" list of more than 24 harmonics or a rank
// outside the harmonics examined.
#pragma once

#include <string>

#include "astronomy/carta.h"

// Number of points of the last resultant (1 at start); read by the
// condition search.
extern float UltimoNumeroDePuntos;
// Last harmonic examined by a "D" expression.
extern int UltimoArmonicoD;

// Harmonic resultant of longitudes v[0..n-1] (degrees) at harmonic h: phase
// in degrees 0..360 and mean length A; both 0 for no points. Sets
// UltimoNumeroDePuntos to n.
void ResultanteArmonica(const float* v, int n, double h, double& fase, double& amplitud);

// An expression or a plain code under OpcionesCarta. For an expression:
// its value, latitude 0 and distance 1 (speeds untouched). For a code: its
// longitude and the other fields of its position; 0, latitude 0, distance 1
// and no speed when it cannot be computed.
double EvaluarExpresion(TEfemerides& carta, const std::string& texto, double& latitud, double& distancia,
                        double& velLongitud, double& velLatitud, double& velDistancia);
// The entry every drawer and tool uses: EvaluarExpresion without the speeds.
double Posicion(TEfemerides& carta, const std::string& texto, double& latitud, double& distancia);
// The same language for the sky views, without "D". A single letter of
// "tehvmjsun" under heliocentric OpcionesCarta is taken at full precision
// from the planetary series when they are loaded. An expression answers code
// "@", the chart's day and its series sidereal offset; a code answers its
// own code text, sidereal offset and day.
double EvaluarLista(TEfemerides& carta, const std::string& texto, double& latitud, std::string& codigo,
                    double& ayanamsa, double& dia, double& distancia);
