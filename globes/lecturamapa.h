// The coordinate read-out under the mouse on the main window's drawing and
// the place taken from the map by a click. What was drawn last leaves its
// geometry here (the globe element its centre, radius, axes and flat map; the
// chart painter the wheel in LecturaRaton of the chart drawing); the main
// window's mode text (ModoLecturaRaton: "b" pixels, "c" wheel, "g"/"ge" flat
// map, "gz" hint, "gg" globe) says which read-out applies.
#pragma once

#include <string>

#include "foundations/vectores.h"

struct TRegistroNatal;

// Read-out state, one for the run (start values: IniciarLecturaMapa).
struct TLecturaMapa {
    double CentroGloboX = 0.5, CentroGloboY = 0.5;  // globe centre, pixels
    double RadioGlobo = 1.0;                        // globe radius / image height
    // The world axes in the view frame (x right, y up, z towards the viewer):
    // world coordinates of a view vector q are (q.EjeGloboX, q.EjeGloboY, q.EjeGloboZ).
    TVector3 EjeGloboX{1, 0, 0}, EjeGloboY{0, 1, 0}, EjeGloboZ{0, 0, 1};
    double MapaX0 = 0.0;        // column of the flat map's left edge
    double MapaYSur = 1.0;      // row of latitude -90
    double MapaLatSur = -90.0;
    double MapaLonBase = 0.0;   // longitude at MapaX0
    double MapaGradosY = 180.0; // degrees of latitude per row
    double MapaGradosX = 360.0; // degrees of longitude per column
    double UltimaLatitud = 0.0, UltimaLongitud = 0.0;  // last position read in a map mode
};
extern TLecturaMapa LecturaMapa;

// Puts the read-out state back to its start values.
void IniciarLecturaMapa();

// Leaves a plain world map (north up, 360 degrees of longitude across) for the
// flat-map read-out: its box from column x0 and row `arriba` (latitude +90),
// `ancho` x `alto` pixels, and the east longitude at its left edge.
void RegistrarMapaPlano(double x0, double arriba, double ancho, double alto, double longitudIzquierda);

// The two label texts for the mouse at (x, y) under the mode `modo`;
// `anchoImagen` is the drawing surface's width (the globe's pixel scale).
// A mode the read-out does not know leaves both texts as they are.
void CoordenadasRaton(const std::string& modo, int x, int y, int anchoImagen, std::string& izquierda,
                      std::string& derecha);

// The point (x, y) of a globe view centred at (cx, cy) with `escala` pixels
// per unit, cast onto the sphere of radius RadioGlobo along the line of sight
// and turned into world latitude and longitude (degrees, longitude in
// (-180, 180]). True (latitude and longitude 0) when the point misses the
// globe, or when the scale is 0 (no surface laid out yet).
bool PuntoGloboALatLon(double x, double y, double cx, double cy, double escala, double& latitud, double& longitud);

// Makes the last position read the record's second place, named "mapa", and
// selects that place.
void LugarDesdeMapa(TRegistroNatal& r);
