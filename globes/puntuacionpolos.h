// Scores of one candidate pole in the sphere point analysis. The symmetry,
// flower and folding scores take points already turned into the candidate's
// frame; the concentration, nearest-point and term-table scores take the
// candidate (longitude, latitude in degrees) as a direction and the points,
// with their unit vectors set, as they are.
#pragma once

#include "globes/analisisesfera.h"

struct TCuentasSimetria {
    double Total = 0;
    double Reflejados = 0;   // mirrored about the equator
    double Paralelo = 0;     // on one parallel
    double Opuestos = 0;     // on opposite meridians
    double Ecuador = 0;      // near the equator
    double Meridiano = 0;    // on one meridian
};

// Pair counts within the tolerance (0 taken as 0.01); points beyond 90 -
// banda from the equator are skipped unless TES. Lines of the pairs found
// are drawn unless the state is quiet.
TCuentasSimetria PuntuarSimetrias(int cuenta, const TListaPuntos& lista, double tolerancia, double banda,
                                  TAnalisisEsfera& a);
// The grey line of a pair of kind "he", "h", "v" or "r" on the map.
void DibujarParSimetrico(const std::string& tipo, const TListaPuntos& lista, int i, int j, const TAnalisisEsfera& a);
// Longitudes times the factor (reduced to 0..360); sets the labels. Factor 1: nothing.
void MultiplicarLongitudes(int cuenta, TListaPuntos& lista, int factor, TAnalisisEsfera& a);
// k + count (k mod 3) for the nearest point k (first of equals); 0 when empty.
double PuntuarVoronoi(int cuenta, const TListaPuntos& lista, double longitud, double latitud);
// Modes 1 to 4 with the orders OrdenConcentracionN and OrdenConcentracionM.
double PuntuarConcentracion(int cuenta, const TListaPuntos& lista, double longitud, double latitud,
                            TAnalisisEsfera& a, double& marca);
extern int OrdenConcentracionN, OrdenConcentracionM;

// The term tables of modes K and k (n = |round(H)|, at most 48).
void PrecalcularTerminosEspectrales(int cuenta, const TListaPuntos& lista, TAnalisisEsfera& a);
double PuntuarMetricaEspectral(int cuenta, double longitud, double latitud, TAnalisisEsfera& a);
double PuntuarVoronoiEspectral(int cuenta, double longitud, double latitud, TAnalisisEsfera& a);

// The resultant of n times the folding variable: its direction (degrees) and length.
void PuntuarFlor(int n, int cuenta, const TListaPuntos& lista, TAnalisisEsfera& a, double& direccion,
                 double& longitud);
// The folding variable of a point for the base mode.
double VariablePliegue(char modoBase, const TPuntoEsfera& p);

// The folding transform of `tamano` bins; with the listing base + ".fft" is
// written. Gives the energy.
double EspectroPlegado(bool listado, int tamano, int n, const TListaPuntos& lista, int cuenta, double ancho,
                       TAnalisisEsfera& a);
// Amplitude of harmonic i of the last transform (after EspectroPlegado).
double AmplitudPliegue(const TAnalisisEsfera& a, int i);
