// From a natal record to a chart, and the chart questions besides the
// position of a point: axis passages and the geomagnetic frame of the Earth.
#pragma once

#include <string>

#include "astronomy/carta.h"
#include "foundations/registronatal.h"
#include "foundations/vectores.h"

// Sets the chart's moment and place from the record's date, time and GMT
// difference texts and place block 1. When any of them cannot be read the
// chart is left as it was, false is returned and `error` (when given)
// receives the Spanish message to show ("fecha no válida", ...).
bool CargarCartaDeRegistro(const TRegistroNatal& registro, TCarta& carta, std::string* error = nullptr);
// The loader's message for the record ("fecha no válida", ...), empty when
// its chart can be computed.
std::string ComprobarRegistro(const TRegistroNatal& registro);
// Sets only the place and the GMT difference, from the block named by
// LugarActivo (1 or 2; any other value throws std::out_of_range). Unreadable
// texts leave the chart as it was and return false.
bool CargarLugarDeRegistro(const TRegistroNatal& registro, TCarta& carta);
// Day number (UT) of the record, 0 when the date, time or zone cannot be read.
double FechaDeRegistro(const TRegistroNatal& registro);
// Latitude and longitude (east positive) of place block 1, degrees; 0 when unreadable.
double LatitudDeRegistro(const TRegistroNatal& registro);
double LongitudDeRegistro(const TRegistroNatal& registro);

// Greenwich sidereal time in hours of a day number.
double TiempoSidereoDeDia(double dia);

// Days until the point reaches an axis of the place (-1 setting, 0 upper
// culmination, 1 rising, 2 lower culmination), refined `rondas` times for its
// motion; `sideralEvento` receives the meridian's sidereal angle then.
double TiempoHastaEje(const TPosicion& p, int eje, int rondas, double sideral, double dia, double latitud,
                      double oblicuidad, double& sideralEvento);
// Day number at which the point of a code reaches the axis of the chart's
// place; the chart's day + 0.5 when the code cannot be computed.
double DiaDePasoPorEje(int eje, const std::string& codigo, TEfemerides& carta);
// B's day number plus the days until A's point reaches B's axis (one round).
double DiaDePasoPorEjeCarta(int eje, const std::string& codigo, TEfemerides& a, TEfemerides& b);

// Unit vector of a place in the geomagnetic frame of the Earth (pole at
// 78.5 N, 69 W); the third component is the sine of the geomagnetic latitude.
void AGeomagneticas(double longitud, double latitud, TVector3& v);

// Zone and coordinate texts as the forms write them: true when readable.
bool TextoZonaValido(const std::string& texto);
bool TextoCoordenadaValido(const std::string& texto, const std::string& letras);
