// Fixed numbers attached to a body letter (periods, radii, masses, axes,
// plane elements, scene appearance and speed factors) and the built-in
// osculating elements of the minor bodies (Chiron, Ceres, Pallas, Juno, Vesta
// and the comet Hale-Bopp) with the routine that turns one set into the
// element record of the orbit solver.
//
// Body letters are single Windows-1252 bytes ('\xEE' is the mean Lilith).
#pragma once

#include <string>

#include "foundations/sideral.h"

// Start and end (day numbers) of the cycle of the "F" point; the cycle
// search sets them, 0 and 365.2422 at start.
extern double InicioCiclo;
extern double FinCiclo;

// Sidereal period in days (360 for a letter without one).
double PeriodoSidereo(char letra);
// Period in days of a point code: a two-character code is read as "/" plus
// the code; "/xy" is the synodic period of x and y (a "/" code shorter than
// three characters throws std::out_of_range; two bodies of equal period,
// which never separate, give 1e32).
double PeriodoDeCuerpo(const std::string& codigo);
// Mean radius in km.
double RadioDeCuerpo(char letra);
// Mass in Earth masses.
double MasaDeCuerpo(char letra);
// Semi-major axis in AU (the Earth 0, the Sun and unknown letters 1).
double SemiejeDeCuerpo(char letra);
// Appearance in the solar-system scene: hue (degrees), saturation and
// brightness (0..1) and the surface's "a=" and "d=" coefficients.
void AparienciaDeCuerpo(char letra, double& tono, double& saturacion, double& brillo, double& a, double& d);
// The same as one record (any other letter: 0, 0, 1, a 0, d 0.3).
struct TElementosCuerpo {
    double Tono = 0, Saturacion = 0, Brillo = 1, A = 0, D = 0.3;
};
TElementosCuerpo ElementosDeCuerpo(char letra);
// Speed factor of a body in the solar-system scene for the mode letter
// ("u" unit, "s" sidereal period in years, other: fixed factors); the value
// is returned and also written to `valor`.
double FactorDeModoYCuerpo(char modo, char letra, double& valor);
// Orbital plane of a body: longitude of the ascending node (result), the
// inclination, the longitude of the perihelion (degrees) and the semi-major
// axis (AU) at a day number.
double ElementosDelPlano(const std::string& codigo, double& inclinacion, double& perihelio, double& semieje,
                         double dia);
// Distance in km that the body's period gives by the third law.
double EscalaArmonicaDeCuerpo(char letra);

// One built-in set of minor-body elements (angles in degrees, distances in AU).
struct TElementosMenor {
    char Letra;
    int Anio, Mes, Dia;            // date of the time origin
    double FraccionPerihelio;      // added to that date (>= 1: an absolute count)
    double CuentaEpoca;            // equinox of the elements, 51543 = 2000-01-01 0h UT
    double q;                      // perihelion distance
    double e, i, Perihelio, PerihelioPunto, Nodo, NodoPunto;
    double ArgumentoMedio;         // omega + mean anomaly at the time origin
    double MovimientoSiglo;        // mean motion per 36525.64 days, 0 = derived
    bool Precesar;                 // elements referred to their epoch's equinox
};

// The six built-in sets: Q Chiron, C Ceres, P Pallas, J Juno, V Vesta, H Hale-Bopp.
// Returns nullptr for any other letter.
const TElementosMenor* ElementosMenorDeLetra(char letra);

// Fills `el` for the orbit solver from one set of elements given one by one.
// The sidereal offset at the epoch is computed directly from the day number,
// so no chart object is moved to the epoch.
void PrepararElementosMenor(int anio, int mes, int dia, TElementosOrbita& el, double movimientoSiglo,
                            double argumentoMedio, double nodoPunto, double nodo, double periPunto,
                            double peri, double i, double e, double q, double cuentaEpoca,
                            double fraccionPerihelio);
// The same for a built-in set.
void PrepararElementosMenor(const TElementosMenor& m, TElementosOrbita& el);
