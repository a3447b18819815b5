// What the sphere point analysis does with point lists: great-circle links
// on a flat map, local frames and the rotation of a set to a new pole, rings
// of points around each point, sums of one spherical-harmonic term over a
// set, the equal-area latitude grid and its scan written as a script for a
// computer-algebra system, the coefficient files "barkin.dot"/"barkin.ory"
// and the exports ".mv4", ".txg" and ".ilu".
//
// Degrees throughout. Output names are bare names in the working folder; a
// file that cannot be written throws std::runtime_error.
#pragma once

#include <string>

#include "globes/puntosesfera.h"

struct TDispositivo;

// Links every pair (i <= j) whose angular distance is within `orbe` of
// `objetivo` by a green great-circle arc on the plain map of W x H pixels at
// (x0, y0) (longitude 0 at the left edge). Sets Vector of every point.
// Segments that wrap round the map's edge are dropped.
void DibujarPuntosEsfera(TDispositivo& dispositivo, int cuenta, TListaPuntos& lista, int x0, int y0, int ancho,
                         int alto, double objetivo, double orbe);

// The frame whose Z axis is `polo`: X = normalised (0,0,1) x Z, Y = Z x X.
// False, and the identity frame, when |polo.z| exceeds `limite`.
bool MarcoLocal(const TVector3& polo, TVector3& x, TVector3& y, TVector3& z, double limite);
// A point's latitude, longitude and radius in the frame (X, Y, Z).
void CoordenadasLocales(const TVector3& x, const TVector3& y, const TVector3& z, double longitud, double latitud,
                        double radio, double& latSal, double& lonSal, double& radioSal);
// Copies the source and turns the copy so that (latCentro, lonCentro) becomes
// the pole; with `girar` the longitudes also turn by 180 + `extra`. A centre
// within about 0.0057 degree of a pole leaves a plain copy.
void GirarPuntos(bool girar, int cuenta, const TListaPuntos& origen, TListaPuntos& destino, double latCentro,
                 double lonCentro, double extra);
// Rings of 90 points (radii 1..5 degrees, 18 points each) round every source
// point; past 6400 each further point overwrites the last slot.
void CircularPuntos(int cuentaOrigen, TListaPuntos& destino, const TListaPuntos& origen, int& cuenta);

struct TSumaTermino {
    double Coseno = 0.0;  // sum of Peso P cos(m lon)
    double Seno = 0.0;    // sum of Peso P sin(m lon)
    double Amplitud = 0.0;
    double Fase = 0.0;    // degrees 0..360
};
TSumaTermino SumarTerminoLista(int n, int m, int cuenta, const TListaPuntos& lista);
// Peso of each point times P cos(m lon) of the term (n, m) there.
void PonderarPorTermino(int n, int m, int cuenta, TListaPuntos& lista);
// An equal-area grid of 2b latitude bands (4b cells each with `igual`);
// returns the count of cells.
int RepartirLatitudes(bool igual, int b, TListaPuntos& lista);

// One row (fila 0..filas-1) of the latitude scan: the amplitude and phase of
// the terms (w, m), m = 0..w, over the points; the header goes before the
// first row and "]:" after the last.
void EscribirScriptAlgebra(std::string& salida, int fila, int filas, int w, int cuenta, const TListaPuntos& lista);
// The latitude scan of a synthetic set, written as "bark" + w + h + ".mpl"
// (w the sub-harmonic, h the harmonic, each two digits); returns the name.
std::string AnalizarLatitudes(bool igual, TListaPuntos& trabajo, TListaPuntos& copia);

// "barkin.dot" (the points) and "barkin.ory" (the term sums to the depth of
// the option "profundidad=", at least the current harmonic).
void EscribirCoeficientesPuntos(const std::string& titulo, const std::string& texto1, const std::string& texto2,
                                const TListaPuntos& lista, int cuenta, int profundidadDefecto);

// base + ".mv4"; nothing (false) for more than 1000 points.
bool EscribirListaMv4(const std::string& base, int cuenta, const TListaPuntos& lista);
// base + ".txg".
void EscribirListaTxg(const std::string& base, int cuenta, const TListaPuntos& lista);
// base + ".ilu": header rows of both lists, the frame of the centre (which is
// left in EjesPoloMapa) and the latitude-difference matrix of the second
// list; the labels of both lists are shortened in place.
void ExportarPuntosIlu(const std::string& base, int cuenta, int maxFilas, double tolerancia, double latCentro,
                       double lonCentro, TListaPuntos& primera, TListaPuntos& segunda);
