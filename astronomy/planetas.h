// Low-precision planetary positions: mean elements of the date with their
// periodic perturbations and a light-time correction, for Mercury to Neptune.
//
// Planet numbers 1 Mercury, 2 Venus, 3 Mars, 4 Jupiter, 5 Saturn, 6 Uranus,
// 7 Neptune (the position of the body letter in "hvmjsun"). Time x in days
// from 1900 January 0.5 (day number + 364.5) in the theory's dynamical time.
#pragma once

// Mean elements of the seven planets for one moment, rows indexed 1..7
// (index 0 unused). Angles in degrees, n in degrees per day, a in AU.
struct TElementosPlanetas {
    double L[8] = {};      // mean longitude
    double n[8] = {};      // mean daily motion
    double Peri[8] = {};   // longitude of the perihelion
    double e[8] = {};      // eccentricity
    double i[8] = {};      // inclination
    double Nodo[8] = {};   // longitude of the ascending node
    double a[8] = {};      // semi-major axis
};

// Shared results of the last PosicionPlaneta (distances in AU, time in days).
extern double RadioPlaneta;          // heliocentric distance r
extern double DistanciaPlaneta;      // geocentric distance
extern double DistanciaGeocentrica;  // geocentric distance, written at each pass
extern double TiempoLuzPlaneta;      // light time, written at each pass

// The letters whose positions are the planet numbers.
inline constexpr const char* LetrasPlanetas = "hvmjsun";

// Fills the elements of every planet for the moment x.
void ElementosPlanetarios(TElementosPlanetas& elementos, double x);

// Geocentric longitude (degrees, [0, 360]) of planet k at x, corrected for light
// time; outputs the geocentric latitude, and the heliocentric longitude and
// latitude without light time (degrees). LE (radians), R (AU) and M (radians)
// are the Earth's heliocentric longitude, the Earth-Sun distance and the Sun's
// mean anomaly as LongitudSolAparente returns them for the same x. A planet
// number outside 1..7 returns 0 and leaves the outputs at 0.
double PosicionPlaneta(int k, double x, const TElementosPlanetas& elementos, double LE, double R,
                       double M, double& beta, double& longitudHelio, double& latitudHelio);

// One planet at one moment for PosicionPlanetaDosMomentos and
// PosicionesPlanetas: the first six fields are its inputs, as for
// PosicionPlaneta (planeta the planet number); the rest its outputs (degrees;
// Delta and r in AU, tau in days).
struct MomentoPlaneta {
    double x = 0;
    const TElementosPlanetas* el = nullptr;
    double LE = 0, R = 0, Msol = 0;
    int planeta = 0;
    double lambda = 0, beta = 0, longitudHelio = 0, latitudHelio = 0;
    double Delta = 0, r = 0, tau = 0;
};

// PosicionPlaneta for two moments of one planet at once (the chains overlap
// on the processor); the shared results are left as the second moment's. A
// planet number outside 1..7 leaves the angles at 0.
void PosicionPlanetaDosMomentos(int k, MomentoPlaneta (&m)[2]);

// Every planet of a chart at both cache moments.
inline constexpr int MaximoLanesPlanetas = 14;
// PosicionPlaneta for the first n entries of m at once, each its own planet
// and moment (the chains of all of them overlap); the values are those of
// PosicionPlaneta, the shared results are left as the last entry's. Nothing
// is done for n outside 1..MaximoLanesPlanetas or a planet number outside
// 1..7.
void PosicionesPlanetas(MomentoPlaneta* m, int n);

// Restores the shared results to their start values.
void ReiniciarResultadosPlanetas();
