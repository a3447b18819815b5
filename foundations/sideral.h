// Small astronomical routines beside the planetary theories: Greenwich
// sidereal time, general precession and the classical sidereal offset
// (ayanamsa), a low-precision Sun, the mean lunar node, the mean and corrected
// lunar apogee (the Lilith points) and perigee, and positions on elliptic
// orbits from osculating elements.
//
// Time is the day number (1901-01-01 0h = 1.0) unless a routine says it counts
// days from 1900 January 0.5 (day number + 364.5). Angles in degrees.
#pragma once

#include <cstdint>

// Osculating elements of one body.
struct TElementosOrbita {
    double a = 0;                // semi-major axis, AU
    double i = 0;                // inclination
    double e = 0;                // eccentricity
    double Perihelio = 0;        // argument of the perihelion (omega)
    double PerihelioPunto = 0;   // its rate, degrees per day
    double DiaEquinoccio = 0;    // day number of the equinox of the elements
    double AyanamsaEquinoccio = 0;  // AyanamsaClasica at that equinox
    double Nodo = 0;             // longitude of the ascending node (Omega)
    double NodoPunto = 0;        // its rate, degrees per day
    double t0 = 0;               // epoch, day number
    double L0 = 0;               // mean anomaly + omega at t0
    double n = 0;                // mean motion, degrees per day
    double Reserva = 0;          // period or motion per century, kept by the filler
    std::int32_t Rondas = 0;     // rounds of the fixed-point orbit equation
};

// One slot of the orbit table that PosicionCometa reads.
struct TElementosCometa {
    double n = 0;                // mean motion, degrees per day
    double LongitudMedia = 0;    // mean longitude at the epoch
    double e = 0;
    double Perihelio = 0;        // longitude of the perihelion (varpi)
    double PerihelioPunto = 0;   // its rate, degrees per day
    double Rondas = 0;           // rounds of the orbit equation
    double NodoPunto = 0;        // rate of Omega, degrees per day
    double Nodo = 0;             // Omega
    double i = 0;
    double a = 0;                // AU
    double Reserva = 0;
    double Epoca = 0;            // day number
};

inline constexpr int SlotsOrbitas = 10;
// Slots 1..SlotsOrbitas (entry 0 unused); only slot 10, Pluto, is filled.
extern TElementosCometa TablaOrbitas[SlotsOrbitas + 1];
inline constexpr int SlotPluton = 10;
extern const TElementosCometa ElementosPluton;

// Corrected perigee left by the last LongitudLilith (0 at start).
extern double PerigeoLunar;

// Greenwich mean sidereal time in hours, [0, 24), for a day number of UT.
double TiempoSidereo(double x);

// Sidereal time in hours, [0, 24], of a calendar date at hora + x hours of UT.
double TiempoSidereoLocalFecha(int anio, int mes, int dia, int hora, int minuto, int segundo, double x);

// Precession in longitude from x0 to x1 (days from 1900 January 0.5), degrees.
double PrecesionEntreFechas(double x1, double x0);

// Classical sidereal offset at x (days from 1900 January 0.5), degrees.
double AyanamsaClasica(double x);

// The Sun's geocentric longitude (degrees) for a day number; outputs its mean
// anomaly (radians) and its geocentric x and y (AU).
// Full-circle arctangent of y / x in degrees, [0, 360), in double: the
// orbit routines' form of RadianesAGrados(ArcoTangenteCompleta(y, x)).
double AnguloCompletoGrados(double y, double x);

double PosicionSolSimple(double x, double& M, double& xs, double& ys);

// Mean longitude of the Moon's ascending node for a day number, [0, 360].
double NodoLunarMedio(double x);

// Corrected longitude of the lunar apogee for a day number; outputs the mean
// apogee and leaves the corrected perigee in PerigeoLunar.
double LongitudLilith(double x, double& media);

// Geocentric longitude (degrees) of a body on the orbit of `el` at day number
// x, seen from the Sun's geocentric position (xs, ys, zs, AU); outputs its
// heliocentric X, Y, Z (AU) and geocentric latitude (degrees). With precesar
// the node is moved by the classical precession since the elements' equinox.
double PosicionOrbital(bool precesar, const TElementosOrbita& el, double zs, double ys, double xs, double x,
                       double& X, double& Y, double& Z, double& beta);

// As PosicionOrbital for slot k of the orbit table (Pluto is slot 10). A slot
// outside 1..SlotsOrbitas throws std::out_of_range.
double PosicionCometa(int k, double x, double xs, double ys, double& X, double& Y, double& Z, double& beta);

// PosicionOrbital and PosicionCometa at two moments at once, the rounds of
// their orbit equations in step (the two chains overlap on the processor);
// the values, longitudes included, are those of two calls in turn.
void PosicionesOrbitales(bool precesar, const TElementosOrbita& el, const double (&zs)[2], const double (&ys)[2],
                         const double (&xs)[2], const double (&x)[2], double (&X)[2], double (&Y)[2], double (&Z)[2],
                         double (&beta)[2], double (&longitud)[2]);
void PosicionesCometa(int k, const double (&x)[2], const double (&xs)[2], const double (&ys)[2], double (&X)[2],
                      double (&Y)[2], double (&Z)[2], double (&beta)[2], double (&longitud)[2]);
