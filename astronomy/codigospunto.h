// Point codes: the short texts by which drawers, tables and research tools
// name a point of a chart, and the evaluator that turns one code into a
// TPosicion for one chart under one option record.
//
// A code is read by its first character and its length:
//   "W"            the ecliptic point on the Greenwich meridian
//   "F"            phase of the fictitious cycle InicioCiclo..FinCiclo
//   "G"...         0 Aries           "M"...  the sky point above the geomagnetic pole
//   "1".."9","c","o","d","a"...   house cusp 1..12 ("a" the ascendant)
//   "*" b1 b2      star b1 + 256 b2 of TablaEstrellas ("*" alone: star 1)
//   x y            difference y - x of two one-character codes
//   "." x y c      conjunction point (cycle c - 128); ".LL" c, ".L2" c lunation parts
//   "%" b k n      b + (k - 1)/n of the circle; "=" the same at the chart's latitude
//   "|" b k n      point on the circle through the ecliptic poles and b
//   "^" a b [r]    ecliptic point culminating when b reaches axis a of "dcaf"
//   "g" c1 c2 c3   fixed longitude in arc seconds, three base-128 digits (+128)
//   "R"/"r" code   modern / traditional ruler of the sign the code stands in
//   "$" x y z      midpoint of z and the midpoint of x and y
//   "/" x "|" y    midpoint of x and y
//   "/+" x, "/-" x, "/<" x, "/>" x   closest, farthest, ascending and
//                  descending node passage of body x before the chart date
//   "/" x y z      part x - y + z
//   a body letter of PuntosCache
// Raw bytes (star index, k, n, digits, cycle) are characters of the code.
//
// These are the point operations of a chart (TEfemerides and so TCarta),
// written as functions that take the chart first. Angles in degrees,
// distances in km, speeds per day. The evaluator never throws for a
// malformed code: a code shorter than its form, a star index outside the
// loaded table, a zero divisor or an unknown letter make it return false.
//
// Compound points (parts, arcs, axis points, rulers, lunation parts) are
// formed in tropical ecliptic longitudes and take the record's coordinate
// mode and sidereal offset once, at the end. The conjunction and
// orbital-event points come from the moment searches (busquedas.h), which
// need the shared charts; without them those points are not available.
#pragma once

#include <string>

#include "astronomy/carta.h"
#include "foundations/opcionescarta.h"
#include "platform/archivos.h"

// Distance given to star points, km (one light year at start).
extern double DistanciaEstrellas;
// Written by every evaluation of "M": the sky point above the geomagnetic
// pole as right ascension and declination, and as ecliptic coordinates.
struct TPuntoCielo {
    double Longitud = 0.0, Latitud = 0.0;
};
extern TPuntoCielo PoloGeomagneticoCielo;
extern TPuntoCielo PoloGeomagneticoEcliptica;
// Open ("traza.zil") only while the sky views' local-cycle tables run; every
// body evaluation then writes a trace line. Null while closed.
extern EscritorTexto* TrazaPosiciones;

// Daily rotation given to "W", "M" and the cusps, degrees per day.
inline constexpr double RotacionTierraDiaria = 360.98565326908334;
// Fixed distances of the synthetic points, km.
inline constexpr double RadioTierraKm = 6380.0;

// One code without brackets in the coordinate mode of `opciones`. On false the
// position holds what was filled so far (callers use 0). Body positions are
// read at the chart's moment: taken from the cache and moved on by their
// speeds when the chart moved within DeltaCache, so every part of a compound
// code refers to the same moment.
bool EvaluarCodigo(TEfemerides& carta, const TOpcionesCarta& opciones, const std::string& codigo, TPosicion& p);
// The same alone: no offsets, no stamps (the chart painter uses it).
bool PosicionDirecta(TEfemerides& carta, const TOpcionesCarta& opciones, const std::string& codigo, TPosicion& p);
// EvaluarCodigo, then the record's division offset and right-ascension shift
// (with the mundane projection when ProyectarCasas is set). A division count
// of 0 cannot place the offset: false.
bool PosicionConOpciones(TEfemerides& carta, const TOpcionesCarta& opciones, const std::string& codigo,
                         TPosicion& p);
// PosicionConOpciones, stamped with the chart's day number, the code (cut to
// 7 characters) and the chart's sidereal offset.
bool PosicionPorCodigo(TEfemerides& carta, const TOpcionesCarta& opciones, const std::string& codigo, TPosicion& p);
// PosicionPorCodigo on a private copy of the record.
bool PosicionConCodigo(TEfemerides& carta, TOpcionesCarta opciones, const std::string& codigo, TPosicion& p);
// Longitude of a code, 0 when it cannot be computed. A second character ":"
// is an option prefix: "H:"/"h:" OpcionesHelio, any other OpcionesAlternas
// (the rest cut to 32 characters); without it OpcionesCarta.
double ValorDePunto(TEfemerides& carta, const std::string& codigo);
// Cusp n (brought into 1..12) in the record's coordinate mode: right
// ascension (1), horizontal angle (3), domal longitude (4), else the ecliptic
// longitude less the sidereal offset when Sideral is set.
double CuspideEnModo(TEfemerides& carta, const TOpcionesCarta& opciones, int n);
// Cusp n under OpcionesCarta with its division offset and right-ascension shift.
double Cuspide(TEfemerides& carta, int n);

// Coordinate-mode step for a position in ecliptic coordinates: right
// ascension and declination (1), geomagnetic frame (0), horizontal angle and
// altitude (3), domal longitude (4), each with the speeds from the point one
// day on; mode 2 subtracts the sidereal offset when Sideral is set.
void AplicarModoCoordenadas(TEfemerides& carta, const TOpcionesCarta& opciones, TPosicion& p);
// Geomagnetic longitude and latitude of an equatorial sky point (alfa, delta)
// for the Greenwich sidereal angle `sideral`: the frame whose pole is the sky
// point above 78.5 N, 69 W.
void EcuatorialesAGeomagneticas(double sideral, double alfa, double delta, double& longitud, double& latitud);
