// The map frame shared by every flat map on the sphere: the pixel box, the
// scale and the projection switches (TMarcoMapa), the three axes of a frame
// turned so that a chosen pole is on top (EjesPoloMapa), and the projection
// of a longitude and latitude onto the box (ProyectarPuntoMapa): plain
// equirectangular, rotated, ecliptic, or the horizon disc of an observer.
//
// Angles in degrees; pixel columns grow to the right, rows downwards.
#pragma once

#include <cstdint>
#include <vector>

#include "foundations/vectores.h"
#include "platform/lienzo.h"

struct TDispositivo;

struct TMarcoMapa {
    double DesplazamientoBordes = 0.0;  // added to border-file and observatory longitudes
    double AnguloSidereo = 0.0;         // local sidereal angle of the drawing's chart
    double LatitudCentro = 0.0;         // view centre; the observer in the horizon view
    double LongitudCentro = 0.0;
    double LongitudCarta = 0.0;         // place of the drawing's chart
    bool Horizonte = false;             // horizon disc
    bool Ecliptica = false;             // points are RA/dec, shown in ecliptic coordinates (not rotated)
    bool Girado = false;                // through EjesPoloMapa
    bool Invertido = false;             // longitude becomes 360 - longitude
    bool DesplazamientoSidereo = false; // second form of the border offset
    double TonoBordes = 0.0;            // pen of the border files: hue (degrees), saturation, value
    double SaturacionBordes = 0.0;
    double BrilloBordes = 0.0;
    std::int32_t GrosorBordes = 1;      // pixels
    std::int32_t OrigenX = 0;           // column of longitude 360 (longitude 0 at OrigenX + AnchoMapa)
    std::int32_t OrigenY = 0;           // row of latitude +90
    std::int32_t AnchoMapa = 360;       // pixels for 360 degrees of longitude
    std::int32_t AltoMapa = 180;        // pixels for 180 degrees of latitude
    std::int32_t XMin = 0, XMax = 0;    // columns that belong to the map
    std::int32_t YMin = 0, YMax = 0;    // rows that belong to the map
    TDispositivo* Dispositivo = nullptr;  // not owned; its canvas gets the horizon pen
    // Not owned; when set, gets the pixel box of every graticule label drawn,
    // so that what is placed later can keep clear of them.
    std::vector<TRect>* CajasRotulos = nullptr;
};

// The axes of the rotated frame: EjeMapaZ is its pole; a direction v has
// rotated latitude asin(Z.v) and rotated longitude atan2(Y.v, X.v). Zero at start.
struct TEjesPoloMapa {
    TVector3 EjeMapaX, EjeMapaY, EjeMapaZ;
};
extern TEjesPoloMapa EjesPoloMapa;

// Sets EjesPoloMapa for a pole at latitude `latitud`, longitude `longitud`
// (degrees, latitude first). Within 0.0001 degree of either pole the axes are
// fixed so that the frame only turns longitudes by `longitud`.
void FijarPoloMapa(double latitud, double longitud);

// Pixel position (x, y) of the point (longitud, latitud) on the frame's map;
// `fuera` is true when the point falls off the map (the position is still
// given). Horizon view: longitud/latitud are right ascension and declination;
// with ArmonicoActual >= 1 the device pen (when there is one) fades towards
// the horizon from the last ColorHsb inputs. A pixel beyond the 32-bit range
// throws std::out_of_range.
void ProyectarPuntoMapa(const TMarcoMapa& marco, double longitud, double latitud, std::int32_t& x,
                        std::int32_t& y, bool& fuera);
