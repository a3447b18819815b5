// Heliocentric ecliptic rectangular coordinates of Pluto: the fitted
// osculating orbit (orbit slot 10) through the twentieth century, polynomial
// mean elements far from it, and a linear ten-year blend at each end.
#pragma once

// Pluto's heliocentric X, Y, Z (AU) for a day number; also the Earth-Sun
// vector (x, y, AU) of the simple Sun for that day.
void PosicionPluton(double dia, double& xSol, double& ySol, double& X, double& Y, double& Z);
// The same from the Sun's rectangular position PosicionSolSimple gives for dia.
void PosicionPlutonConSol(double dia, double xSol, double ySol, double& X, double& Y, double& Z);
// The same at two moments at once (the orbit equation's rounds in step); the
// values are those of two calls in turn.
void PosicionesPlutonConSol(const double (&dia)[2], const double (&xSol)[2], const double (&ySol)[2], double (&X)[2],
                            double (&Y)[2], double (&Z)[2]);
// Weight (0..1) of the fitted orbit in the blend at a day number.
double PesoOrbitaPluton(double dia);
// Position from the polynomial mean elements, T in Julian centuries from 1900 January 0.5.
void PosicionPlutonPolinomica(double& X, double& Y, double& Z, double T);
// Element k (1 M, 2 e, 3 omega, 4 Omega, 5 i; degrees) of the polynomial set at T.
double ElementoPluton(int k, double T);
// Turns a point of the orbital plane (x' toward perihelion) into the ecliptic
// frame; omega, i and Omega in radians.
void RotarOrbita(double& X, double& Y, double& Z, double xp, double yp, double omega, double i, double nodo);
// Radius and angle (0..2 pi) of (abscissa, ordinate); an ordinate of exactly 0
// is taken as 1.7e-9.
void PolarDeRectangular(double& radio, double& angulo, double ordenada, double abscisa);
// radius cos, radius sin of the angle; an angle of exactly 0 is taken as 1.7e-9.
void RectangularDePolar(double& abscisa, double& ordenada, double angulo, double radio);
