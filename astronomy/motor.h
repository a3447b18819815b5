// Solar-equator and solar-rotation formulas of the body-position engine
// (the engine itself is TEfemerides::CalcularPunto, in carta.h).
// Day numbers; degrees.
#pragma once

// Longitude of the ascending node of the Sun's equator at a day number; the
// inclination output is always -7.25.
double NodoEcuadorSolar(double& inclinacion, double dia);
// a less the heliographic correction of longitude b (node taken at day 0).
double CorregirPorEcuadorSolar(double a, double b);
// Sidereal and synodic solar-rotation points, [0, 360].
double RotacionSolarSiderea(double dia);
double RotacionSolarSinodica(double dia);

// The astronomical unit of the chart classes, km.
inline constexpr double UnidadAstronomicaKm = 149597870.7;
