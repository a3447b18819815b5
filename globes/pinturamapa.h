// The picture of the harmonic world map: the colour of each cell by map mode,
// the flat mosaic of rectangles, the shaded globe of quadrilaterals with
// relief and a graticule, the legend of the class modes and the texts over
// and under the map. Everything reads the run record of mapaglobal.h.
#pragma once

#include <optional>

#include "foundations/vectores.h"
#include "globes/mapaglobal.h"
#include "platform/lienzo.h"

// The two-sided scale at its defaults: hues 180/300 with slopes 30/35,
// saturation 0 rising by 0.6, value 1.
void FijarEscalaBicolor(TMapaGlobal& mapa);

struct TColorBicolor {
    double Tono = 0, Saturacion = 0, Brillo = 1;
    bool Omitir = false;  // negative cell hidden by the grey indicator
};
TColorBicolor ColorBicolor(const TMapaGlobal& mapa, int columna, int fila, double valor, double maximo,
                           double minimo);

struct TColorCelda {
    TColor Color = 0xFFFFFF;
    double Tono = 0, Saturacion = 0, Brillo = 1;
    bool Dibujar = true;
};
// The colour of a cell of class `clase` and value `valor` at (fila, columna);
// t is the value's place in the grid's range.
TColorCelda ColorDeCelda(const TMapaGlobal& mapa, int fila, int columna, int clase, double valor);
// The same with t given (the legend shows t without a grid).
TColorCelda ColorDeCeldaEn(const TMapaGlobal& mapa, int fila, int columna, int clase, double valor, double t);

// How many of the four neighbours (below, above, right, left; rows clamp,
// columns wrap) share the cell's face.
int MismaClaseVecina(const TMapaGlobal& mapa, int fila, int columna);
// Edge factors A, B: 8 and 0.5, or 4 and 0 with "lemb".
void FactoresBorde(const TMapaGlobal& mapa, double& a, double& b);

// The view (and light) from the chart's place.
void FijarVistaGlobo(TMapaGlobal& mapa);
// Orthographic screen point of a 3-D point; clears mapa.Frente when it lies
// behind the globe.
TPunto ProyectarEnGlobo(TMapaGlobal& mapa, const TVector3& p);
// The far hemisphere drawn mirrored about the centre.
int ReflejarEnGlobo(const TMapaGlobal& mapa, int x);

// The "Mostrando Mapa" pass: every computed cell as a rectangle or, on the
// globe, as a shaded quadrilateral with its graticule edges.
void DibujarCeldasMapa(TMapaGlobal& mapa);

// Number of legend rows for a legend of that size (at least 1).
int FilasLeyendaClases(int ancho, int alto);
// The legend of the class modes in the box's lower-right corner.
void DibujarLeyendaClases(TMapaGlobal& mapa, int derecha, int abajo, int ancho, int alto);
// The legend at its place for the run (drawn before the grid is computed).
void DibujarLeyendaMapa(TMapaGlobal& mapa);

// The two header lines over the box.
void DibujarCabeceraMapa(TMapaGlobal& mapa);
// The words after the header's two lines of figures: the first names the degree and term filter, the
// order, the chart's latitude and the meridian's right ascension; the second the subharmonic and the
// active harmonics. `corta`: the short form for a narrow box.
std::string ClaveCabeceraMapa(bool primera, bool corta);
// Range, power, mode title and term selection (style "m").
void DibujarResumenMapa(TMapaGlobal& mapa);
// The key of the cell colours of a map of sums: twenty swatches from the
// lowest to the highest value, under the map's longitude labels when the box
// has room there, else on the second line under the box.
void DibujarEscalaColorMapa(TMapaGlobal& mapa);
// The class numbers over the legend's twelve columns and what the columns
// and the colour strength mean, left of the legend (same box as the legend).
void RotularLeyendaClases(TMapaGlobal& mapa, int derecha, int abajo, int ancho, int alto);
// Latitude (every 30 degrees, inside the left edge) and longitude (ticks every
// 30, labels every 60, under the map or inside its foot) of the flat map;
// geographic longitudes on a map of the Earth, which the Greenwich sidereal
// angle turns, else the map's own. Not on the globe, the polar diagrams or a
// map turned to the chart's pole.
void DibujarCoordenadasMapa(TMapaGlobal& mapa);
// What the map shows, in words: the single term's degree and order, the
// coefficient file summed, or the dominant mode; on a flat map of the Earth,
// that the Earth stands as at the chart's time.
std::string TituloMapa(const TMapaGlobal& mapa);
// The title over the map, when the box leaves a row there.
void DibujarTituloMapa(TMapaGlobal& mapa);
// Releases the coefficient and Legendre tables ("legend.bas" with style "d").
void LiberarTablasArmonicas(TMapaGlobal& mapa);
