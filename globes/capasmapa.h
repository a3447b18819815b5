// The layers laid over a flat map or a globe: coast and border lines from
// ".GGR" files (chosen by a mask and by the boxes of "Zggr.bnd"), the
// geomagnetic observatories of "gmostat.txt" and the places of "geo.dat".
// Every point goes through ProyectarPuntoMapa with the caller's frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "globes/marcomapa.h"

// The visible region of the frame (degrees), computed at every call.
struct TVistaMapa {
    double MedioArcoLat = 90.0, MedioArcoLon = 180.0;
    double LatMin = -90.0, LatMax = 90.0;
    double LonMin = 0.0, LonMax = 360.0;
    bool PoloVisible = false;
};

// Works out the visible region from the globe last stored in the read-out
// state; brings marco.LongitudCentro (and LongitudCarta with it) to >= 0.
TVistaMapa CalcularVistaMapa(TMarcoMapa& marco);

// One box of "Zggr.bnd".
struct TCajaGgr {
    std::string Nombre;  // at most 12 characters
    double LonMin = 0, LonMax = 0, LatMin = 0, LatMax = 0;
};
constexpr int MaximoCajasGgr = 365;

// Reads the text of "Zggr.bnd": lines whose name part holds ".GGR", with the
// 360-degree corrections. A 366th box throws std::runtime_error.
std::vector<TCajaGgr> LeerTablaCajasGgr(const std::string& texto);

// Whether the border file `nombre` (a bare name) is drawn for the view.
bool AceptarArchivoGgr(const std::string& nombre, const std::vector<TCajaGgr>& cajas, const TVistaMapa& vista);

// A pair of successive points of a border line (longitudes already offset
// and reduced to 0..360).
struct TParGgr {
    double Lon1, Lat1, Lon2, Lat2;
};

// Reads a ".GGR" text of kind `tipo` ('X', 'W', 'Y' or 'Z') into the pairs
// of points it joins, in file order. `desplazamiento` is added to every
// longitude. Box markers out of range end the file or the line.
std::vector<TParGgr> LeerParesGgr(const std::string& texto, char tipo, double desplazamiento);

// Draws one segment of a border line when both ends are on the map, their
// longitudes are at most 30 degrees apart and (ecliptic or rotated frames)
// their columns at most half the map's width apart. True when drawn.
bool TrazarTramoGgr(const TMarcoMapa& marco, const TParGgr& par);

// Draws the border file at `ruta` with the frame's border pen. A file that
// cannot be opened throws std::runtime_error.
void DibujarArchivoGgr(const TMarcoMapa& marco, const std::string& ruta);

// One station of "gmostat.txt" as this layer reads it.
struct TObservatorioMapa {
    std::string Codigo;
    double Inicio = 0, Fin = 0;  // day numbers
    double Latitud = 0, Longitud = 0;
};
// The stations of the text that the layer draws (code in the fixed list,
// period meeting 1800-2100).
std::vector<TObservatorioMapa> LeerObservatoriosMapa(const std::string& texto);
void DibujarObservatorios(const TMarcoMapa& marco);

// The rank of a "geo.dat" place: the number of its "#" comment, 3 when none.
int RangoLugarGeo(const std::string& comentario);
// The name written for a place, or "" when none is written.
std::string NombreLugarGeo(const std::string& nombre, int rango, double edadDirecciones);
// Only in the horizon view (nothing on a flat map).
void DibujarLugaresGeo(const TMarcoMapa& marco);

// All the layers: border files of carpeta + mascara (else mascara in the
// working folder), the observatories ("g" in opciones), the places (horizon
// view) and the graticule ("//" in opciones, DibujarReticula). "NP" in
// opciones drops the X files whose name holds "XP".
void DibujarCapasMapa(const std::string& carpeta, const std::string& mascara, const std::string& opciones,
                      TMarcoMapa& marco);


