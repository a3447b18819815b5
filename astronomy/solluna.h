// Low-precision analytic Sun, Moon, nutation, obliquity and general precession.
//
// Time argument x: days from 1900 January 0.5 (day number + 364.5, that is
// Julian Day - 2415020), counted in the dynamical time the theory expects.
// Angles are degrees unless a name says radians. The routines are pure
// functions of x apart from the shared results below, which hold the values of
// the last call and are read by the eclipse and sky tools.
#pragma once

// Shared results (overwritten by every call of their routine).
extern double NodoMedioLuna;         // PosicionLuna: mean node, degrees, not reduced
extern double ParalajeLuna;          // PosicionLuna: horizontal parallax, degrees
extern double DistanciaLuna;         // PosicionLuna: distance, km
extern double LongitudLunaUltima;    // PosicionLuna: longitude, degrees
extern double LongitudSolVerdadera;  // LongitudSolAparente: true geometric longitude
extern double DistanciaSol;          // LongitudSolAparente: Earth-Sun distance, km
extern double NutacionLongitud;      // CalcularNutacion: degrees
extern double NutacionOblicuidad;    // CalcularNutacion: degrees
extern double Oblicuidad1900;        // OblicuidadEcliptica: 1900 polynomial
extern double OblicuidadPeriodica;   // OblicuidadEcliptica: long-period fit
extern double OblicuidadFecha;       // OblicuidadEcliptica: obliquity of the date

// The theory's own full turn (ten digits), used where it reduces radians.
inline constexpr long double VueltaTeoria = 6.283185307L;

// Kepler's equation by Newton's method for eccentricities below 1: M in radians
// (whole turns removed toward zero) -> true anomaly v in (-pi, pi) and eccentric
// anomaly E, both radians. Stops when the step is below 1e-6; a non-finite input
// ends after a bounded number of rounds instead of looping forever.
void AnomaliaVerdadera(long double M, long double e, long double& v, long double& E);
void AnomaliaVerdadera(double M, double e, double& v, double& E);

// Apparent geocentric longitude of the Sun, degrees (not reduced), for x and the
// nutation in longitude dpsi (degrees, from CalcularNutacion for the same x).
// Outputs: mean anomaly M (radians), radius vector R (AU) and the Earth's
// heliocentric longitude (radians). Sets LongitudSolVerdadera and DistanciaSol.
double LongitudSolAparente(double x, double dpsi, double& M, double& R, double& LE);

// Nutation in longitude (result) and in obliquity (deps), degrees.
double CalcularNutacion(double x, double& deps);
double CalcularNutacion(double x);

// Obliquity of the date in degrees; also stores the three obliquities.
double OblicuidadEcliptica(double x);

// General precession in longitude, degrees, for d days from the caller's epoch.
double PrecesionSerie(double d);

// Geocentric longitude of the Moon, degrees in [0, 360), referred to the mean
// equinox of the date; outputs the mean node (degrees), the latitude (degrees)
// and the horizontal parallax (degrees). Sets the Moon's shared results.
double PosicionLuna(double x, double& nodo, double& beta, double& paralaje);

// Restores the shared results to their start values (tests and start-up).
void ReiniciarResultadosSolLuna();
