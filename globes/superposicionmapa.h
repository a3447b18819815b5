// What the harmonic world map lays over its cells: the Earth layers of the
// flat map, border files on the globe, the polyhedral grid's title, a point
// set from the file named by "puntos=" with rings at the harmonic's
// wavelength, and, for style "S", three polar diagrams instead of the map.
// The point file can also be loaded as the chart points of the house modes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "globes/mapaglobal.h"

// ---- Readers (callable on text) ---------------------------------------------------------

// A point file: three title lines, then "longitude latitude name" lines.
struct TPuntoArchivoMapa {
    double Longitud = 0, Latitud = 0;
    std::string Nombre;  // at most 36 characters
};
struct TArchivoPuntosMapa {
    std::string TituloA, TituloB, TituloC;  // at most 255, 36, 36 characters
    std::vector<TPuntoArchivoMapa> Puntos;
};
// Lines that do not begin with two numbers are skipped.
TArchivoPuntosMapa LeerArchivoPuntosMapa(const std::string& texto);

struct TLatLon {
    double Latitud = 0, Longitud = 0;
};
// The runs of a border file on the globe: an empty line (after trimming and
// closing up double blanks) or one that does not begin with two numbers
// lifts the pen; lines begin with latitude then longitude. `giro` is added to
// every longitude, which is then brought to 0..360.
std::vector<std::vector<TLatLon>> LeerTrazosGgrGlobo(const std::string& texto, double giro);

// ---- Point sets and rings ------------------------------------------------------------------

// The ring points around (latitud, longitud) for harmonic n: rings k = 1..n/2
// at angular radius 2 pi k / n, 120 segments for odd k and 240 for even k
// (S + 1 points each). Empty when n < 2 or no helper direction was found.
std::vector<std::vector<TLatLon>> AnillosArmonicos(double latitud, double longitud, int n);

// Flat-map pixel of a longitude and latitude.
TPunto PuntoMapaPlano(const TMapaGlobal& mapa, double longitud, double latitud);

void DibujarAnillosArmonicos(TMapaGlobal& mapa, bool primeraPasada, int n, double latitud, double longitud,
                             int anchoPluma, TColor color);

// Loading (`cargar`) puts the points into ListaEquatorial (a 1025th point
// throws std::out_of_range); drawing marks them on the map or globe, with
// rings on the flat map when `anillos`. A missing file does nothing.
void DibujarArchivoPuntos(TMapaGlobal& mapa, bool cargar, bool anillos, const std::string& archivo, int n);

// ---- Globe borders ----------------------------------------------------------------------------

// Screen point of (latitud, longitud) on the globe, or nothing when hidden.
std::optional<TPunto> ProyectarLatLonGlobo(TMapaGlobal& mapa, double latitud, double longitud);
void TrazarSegmentoGlobo(TMapaGlobal& mapa, const TLatLon& a, const TLatLon& b);
// One border file (a path); names holding "XP" are skipped unless "lemb".
void TrazarArchivoGgrGlobo(TMapaGlobal& mapa, const std::string& ruta, double giro);
void TrazarBordesGlobo(TMapaGlobal& mapa, const std::string& carpeta, const std::string& mascara, TColor color,
                       int anchoPluma, double giro);

// The polyhedral grid's name and face count over the map.
std::string TextoRejillaMapa(const TMapaGlobal& mapa);
void RotularRejillaMapa(TMapaGlobal& mapa);

// The end of a run without style "B": layers, grid title, globe borders, points.
void DibujarSuperposicionesMapa(TMapaGlobal& mapa);
// After the grid: the cells, the summary texts (style "m"), the tables
// released, then the overlays.
void DibujarMapaCalculado(TMapaGlobal& mapa);

// ---- Polar diagrams (style "S") ------------------------------------------------------------

struct TRangoMuestras {
    double Maximo = -1e31, Minimo = 1e31;
};
// `cuenta` samples along a circle: kind 'e' the parallel of latitude x, kind
// 'z' the ecliptic of latitude x; `reiniciar` starts the range afresh.
std::vector<double> MuestrearCirculoMapa(TMapaGlobal& mapa, bool reiniciar, char tipo, int cuenta, double x,
                                         TRangoMuestras& rango);
// Kind 1: frame with hour numbers; kind 2: frame with sign glyphs; kind 0: no
// frame, the curve dashed.
void DibujarDiagramaPolar(TMapaGlobal& mapa, int tipo, int cx, int cy, int radio, double tono,
                          const std::vector<double>& muestras, int n, double giro, double maximo, double minimo);
// The three diagrams of a run.
void DibujarDiagramasPolares(TMapaGlobal& mapa);
