// Spherical astronomy shared by the house systems, the point evaluator and the
// drawers: ecliptic <-> equatorial conversion under one shared obliquity, the
// diurnal semi-arc, ascendant-type iterations, the pole of a position circle,
// the direction between two points in space, short position texts, and the
// harmonic vector (or concentration index) of a set of longitudes.
//
// Angles in degrees; right ascension in degrees, not hours. Texts Windows-1252.
#pragma once

#include <string>

// The obliquity (degrees) that both conversions and every house system use.
// Callers set it (usually to the chart's obliquity of the date) before
// converting; it keeps the last value set. 23.43929 at start.
extern double OblicuidadVigente;

// The twelve sign names, index 1..12 (entry 0 empty).
extern const char* const NombresSignos[13];

// Ecliptic (lambda, beta) -> right ascension [0, 360] and declination.
void EclipticasAEcuatoriales(double& alfa, double& delta, double lambda, double beta);
// Equatorial (alfa, delta) -> ecliptic longitude [0, 360] and latitude.
void EcuatorialesAEclipticas(double& lambda, double& beta, double alfa, double delta);

// arctan(sin s * tan t), degrees; with t = obliquity it is the declination of
// the ecliptic point of right ascension s.
double ArcoTanSenoTan(double s, double t);
// ArcoTanSenoTan(N(a - b), t).
double ArcoTanSenoTanDiferencia(double a, double b, double t);

// Diurnal semi-arc (0..180) of declination delta at latitude phi; 180 for a
// point that never sets, 0 for one that never rises.
double SemiarcoDiurno(double delta, double phi);
// N(alfa - semi-arc): the sidereal angle at which the point (lambda, beta) rises.
double AscensionMenosSemiarco(double lambda, double beta, double phi);
// The ecliptic longitude rising when the meridian's sidereal angle is theta,
// iterated until the sidereal angle at which it rises is within `precision`
// degrees of theta (the default 0.0005 leaves the longitude a few thousandths off).
double CalcularAscendente(double theta, double phi, double precision = 0.0005);
// Six rounds of x = N(L - lambda0 - k N(theta - A) / 360.98564733), A the
// rising angle of x; outputs A and the semi-arc / 180 of the last round.
double CuspideIterativa(double theta, double phi, double L, double k, double lambda0,
                        double& A, double& f);

// Angle of the point (alfa, delta) in its position circle for the sidereal
// angle theta and latitude phi (degrees, [0, 360]); polo is the circle's pole.
double PolarDeUnPunto(double alfa, double delta, double theta, double phi, double& polo);

// Direction (lon, lat on the full circle) and length d of the vector from
// point 2 to point 1, both given as spherical coordinates with radii r1, r2.
void DireccionEntrePuntos(double& lon, double& lat, double& d, double lon1, double lat1,
                          double lon2, double lat2, double r1, double r2);

// " 15 Ari 30.0 ": degrees within the sign, sign's first three letters, minutes.
void LongitudATexto(std::string& texto, double lambda);
// "  40 N 27 ": degrees, N or S, whole minutes.
void LatitudATexto(std::string& texto, double beta);

// Harmonic vector of n longitudes L[1..n] with weights W[1..n] for harmonic h:
// amplitude (weighted resultant length) and phase (degrees). For h < 0.001 the
// concentration index instead: 1 - (sum of pair separations / 180) / its
// largest possible value, phase 0. n < 1 gives amplitude 0.
void CalcularVectorArmonico(const double* L, const double* W, int n, double h, double& amplitud,
                            double& fase);
// The largest possible sum of pair separations (in half turns) of n points:
// floor(n^2 / 4), 1 for n = 1, 0 for n <= 0.
double MaximaDispersionPares(int n);
