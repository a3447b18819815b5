// The five plots of a sunspot-group run, drawn in the element's box: the
// observations on the solar disk with the motion-grid map, the observations
// on a strip of spot longitude, the bars of the body-sector table with their
// Fourier components, the colour matrix of the pair table, and the group
// histories against time with the birth and death histograms. The first
// character of the place field picks the plot; the composition letters "x",
// "n", "h", "r" and "S" switch details.
#pragma once

#include <array>
#include <string>

#include "foundations/vectores.h"
#include "platform/lienzo.h"
#include "solarterrestrial/gruposmanchas.h"

// The plot chosen by the state's analysis kind, on the state's device and box.
void DibujarGraficoGrupos(TEstadoGrupos& e);

// Grey pen of px(ancho), white brush, "Courier New" of fs(tamano).
void PrepararLienzoGrupos(Lienzo& l, int anchoPluma, int tamanoLetra);

void DibujarDiscoGrupos(TEstadoGrupos& e);
void DibujarFranjaLongitudes(TEstadoGrupos& e);
void DibujarSectoresCuerpos(TEstadoGrupos& e);
void DibujarMatrizPareja(TEstadoGrupos& e);
void DibujarHistoriasGrupos(TEstadoGrupos& e);

// The motion grid as a colour map of G x G pixels (only with the composition
// letter "r"). Frame, cells and markers are all drawn at `izquierdaCeldas`,
// so that the markers stand over the columns they describe; `izquierdaMarco`
// is kept for the caller's layout.
void DibujarRejillaMovimiento(Lienzo& l, const TRejillaGrupos& r, int izquierdaMarco, int izquierdaCeldas, int lado,
                              int arriba);

// The rotating frame of the Sun on the disk of centre (cx, cy) and radius r:
// the Sun's pole and equator for the Earth's longitude `tierra`, the equator
// turned by the rotation phase of the day.
struct TGeometriaDisco {
    int cx = 0, cy = 0;
    double r = 1;
};
double FaseRotacionSolar(double dia);
void DibujarMarcoSolar(Lienzo& l, const TGeometriaDisco& g, double dia, double tierra, bool colorO);
void DibujarTriedroSolar(Lienzo& l, const TGeometriaDisco& g, const TVector3& radial, const TVector3& este,
                         const TVector3& norte, bool colorO);
// The visible half (first coordinate > 0) of the great circle spanned by u
// and v, as 361 dots; the screen takes the second and third coordinates.
void DibujarCirculoPunteado(Lienzo& l, const TGeometriaDisco& g, const TVector3& u, const TVector3& v, TColor color);

// Amplitude and phase (degrees, 0..360) of harmonic k of n values taken at
// the centres (m + 0.5) / n of a turn.
void ComponenteFourier(const double* valores, int n, int k, double& amplitud, double& fase);

// A birth or death histogram of whole degrees of longitude.
struct THistogramaGrupos {
    std::array<double, 361> Cuenta{};
    int Entradas = 0;
    double Mayor = 0;
    char Letra = ' ';
    double Menor = 0, MayorSuave = 0;  // range after SuavizarHistograma
};
void LimpiarHistogramas(THistogramaGrupos& nacimientos, THistogramaGrupos& muertes);
void ContarEnHistograma(THistogramaGrupos& h, int indice, char letra);
// Each bin 0..359 becomes the sum of the 11 bins around it (round the circle).
void SuavizarHistograma(THistogramaGrupos& h);
// Smooths three times, fills the strip (x, top, width, height) and, with the
// composition letter "r", the circular picture of centre (cx, cy), radius R.
void DibujarHistogramaCircular(Lienzo& l, THistogramaGrupos& h, double tonoBase, double pasoTono, int x, int arriba,
                               int ancho, int alto, int cx, int cy, int radio);
