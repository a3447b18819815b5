// The score map of the sphere point analysis: the grid of the pole search as
// coloured cells on the rectangular map, the weighted mean and spread of the
// scores, the best cell and its window, Voronoi borders and local maxima;
// with "3D" the same picture as a globe of triangles in "barkin.ptc".
//
// "barkin.ptc" is the analysis' own dialect of the patch files: a first line
// "999999 " + title, then records of six lines: name; colour "%3d " three
// times and a ring flag (1 for the equator ring); the colour again; three
// vertices "x y z" each by FormatearReal "14.7". Cells lie at radius 1 (land)
// or "r0mare=" (sea) and are cut along the 30-degree graticule and the
// equator (thin black strips) and, on the Earth, refined along the coasts.
#pragma once

#include <string>

#include "foundations/vectores.h"
#include "globes/analisisesfera.h"
#include "signal/rejilla.h"

class Lienzo;

// Options of the map and the patch file, read once per drawing.
struct TOpcionesMapaAnalisis {
    double ArcoTono = 20, ArcoSaturacion = 1, ArcoBrillo = 1;
    double R1Polo = 1.25, RadioPolo = 0.0125;
    double R1Marca = 1.025, RadioMarca = 0.0125;
    int Resaltado = 0;  // "highlight="
    double R0Mar = 0.995;
    bool SinTierra = false;   // "noearth"
    bool NoTanto = false;     // "notsomuch"
    int Profundidad = 2;
};

// What the patch writer needs besides the state: options, topography.
struct TContextoParches {
    TAnalisisEsfera* Analisis = nullptr;
    TOpcionesMapaAnalisis Opciones;
    const TTopografia* Topografia = nullptr;  // null: every vertex is land, no cell refined
    int CeldasFila = 0;
};

// Light grey over the map rectangle; the brush is left white.
void LimpiarMapa(TAnalisisEsfera& a);

// Sets a.Tono, a.Saturacion, a.Brillo for the normalised value t of the raw
// value v ("highlight=" scheme, body tints "m" and "v", mode k with H < 0).
void ColorDeValor(double t, double maximo, double minimo, double v, int resaltado, TAnalisisEsfera& a);
// Pen and brush of a cell (white when marked as a local maximum).
void FijarColorCelda(double t, double maximo, double minimo, double v, int resaltado, bool marcada,
                     TAnalisisEsfera& a);
// "PL0=", "PDL=", "PN0=", "PDN=" over the window found.
void LeerVentanaMaximo(TAnalisisEsfera& a);

// Guard columns and rows of the grid for rows U..L-1 (wrap-around).
void EnvolverRejilla(TAnalisisEsfera& a);
// Which of the four neighbours differ (south, north, west, east); all false
// outside mode Z and mode k with H >= 0.
struct TBordesVoronoi {
    bool Sur = false, Norte = false, Oeste = false, Este = false;
};
TBordesVoronoi EsBordeVoronoi(const TAnalisisEsfera& a, int fila, int celda);

// The weighted mean and spread of rows U..L-1 (DM, Sd) and the best cell's
// window and value, into the state.
void EstadisticaRejilla(TAnalisisEsfera& a);

// ---- The patch file ---------------------------------------------------------------

// One six-line record of the triangle in the colour (tono, saturacion, brillo).
void EscribirTrianguloAnalisis(TAnalisisEsfera& a, const TVector3& p1, const TVector3& p2, const TVector3& p3,
                               const std::string& nombre, double tono, double saturacion, double brillo,
                               bool anillo = false);
// The vertex at (longitud, latitud): radius 1 on land, "r0mare=" at sea.
TVector3 VerticeConRelieve(const TContextoParches& c, double longitud, double latitud, bool& tierra);
// True when samples every half degree over the cell find land and sea.
bool CeldaConCosta(const TContextoParches& c, double este, double oeste, double norte, double sur);
// The triangles of one cell (colour from the state's triple).
void TeselarCelda(TContextoParches& c, int profundidad, std::string etiqueta, double tono, double saturacion,
                  double brillo, double este, double oeste, double norte, double sur);
// A tube along the direction (longitud, latitud) from radius r0 to r1.
void EscribirTuboAnalisis(TAnalisisEsfera& a, double longitud, double latitud, double r0, double r1, int segmentos,
                          double radio, bool cerrado, double tono, double saturacion, double brillo);
void EscribirMarcasPuntosPtc(TContextoParches& c, int cuenta, const TListaPuntos& lista);
void EscribirAnilloEcuadorPtc(TAnalisisEsfera& a, const TVector3& polo);
void EscribirArcosMeridianos(TContextoParches& c, int cuenta, const TListaPuntos& lista, const TVector3& polo);
void EscribirArcoMeridianoPtc(TContextoParches& c, const TVector3& p, const TVector3& q, const TVector3& polo);
void EscribirArcosParalelos(TContextoParches& c, int cuenta, const TListaPuntos& lista, const TVector3& polo);
void EscribirArcoParaleloPtc(TContextoParches& c, const TVector3& p, const TVector3& q, const TVector3& polo);

// The title of "barkin.ptc" (at most 159 characters).
std::string TituloParches(int cuenta, TAnalisisEsfera& a);

// Latitude every 30 degrees inside the map's left edge and longitude every 60
// inside its top edge, on a white ground; drawn after the points, which would
// otherwise cover a label.
void RotularCoordenadasAnalisis(Lienzo& l, const TAnalisisEsfera& a);

// Draws the map, sets the statistics and the window, and with "3D" writes
// "barkin.ptc". The grid rows U..L-1 hold the scores; maximo/minimo are the
// search's.
void DibujarMapaAnalisis(int cuenta, TListaPuntos& lista, bool t3D, bool tres3D, bool vacio, double paso, int L,
                         int U, double maximo, double minimo, TAnalisisEsfera& a);
