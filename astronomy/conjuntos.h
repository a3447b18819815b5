// Position sets and the option records of the direction methods: the
// position table of the harmonic tools with its mode language, the direction
// set-up, the mundane projection, sign rulers, the horizontal and domal
// conversions and two orb-weighting curves. Degrees throughout.
#pragma once

#include <string>
#include <vector>

#include "astronomy/carta.h"

// One entry of the position table.
struct TEntradaTabla {
    char Modo;          // "T", "t", "R", "r", "S", "s" or "1"
    char Letra;
    double Longitud;
    double Distancia;   // km
};

// Fills `opciones` with the chart's local sidereal angle, first cusp,
// obliquity and latitude, and with the direction method chosen by the flags:
// r a right-ascension arc, p the same projected through the houses, d an
// offset in divisions (the profection cycle); the arc value is v.
void PrepararOpcionesCuspide(bool r, bool p, bool d, double v, TEfemerides& carta, TOpcionesCarta& opciones);

// Positions of a list "modes:letters,..." (no ":" means transits "T") for a
// date: T/t transits (t keeps the chart's local hour), R/r the chart itself,
// S/s secondary progressions (s keeps the local hour), 1 directions by
// right-ascension arc. Uses EfemeridesTransitos and EfemeridesProgresiones.
void TablaDePosiciones(TEfemerides& carta, const TOpcionesCarta& opciones, const std::string& lista,
                       std::vector<TEntradaTabla>& tabla, double fecha);

// The ecliptic point with the same house position as (alfa, delta).
double ProyeccionMundana(double latitud, double sideral, double alfa, double delta, double oblicuidad);
// The mundane projection of an equatorial point under the record's latitude,
// sidereal angle and obliquity; latitude 0.
void AplicarProyeccionMundana(const TOpcionesCarta& opciones, double& longitud, double& latitud, double alfa,
                              double delta);

// Ruler of the sign of a longitude: modern with table "R", traditional otherwise.
char RegenteDeSigno(char tabla, double longitud);

// Azimuth-type angle of (a, delta) for latitude phi and sidereal angle b;
// `altura` receives the altitude-type angle.
double AzimutYAltura(double& altura, double phi, double a, double delta, double b);
double AzimutMas90(double& altura, double phi, double a, double delta, double b);
// Domal longitude (house position - 1) x 30 in the option state's house system.
double PosicionDomal(double& latitud, double phi, double sideral, double a, double b);

double CurvaDeOrbe(double x, double h);
double CurvaDeOrbeGauss(double x, double h);
