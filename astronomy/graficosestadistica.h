// The one-row page of the chart statistics: the histogram of the row's
// classes, its 360-class distribution as three curves (raw and smoothed
// twice), the Fourier lines of that distribution for harmonics 0 to 45 with
// their Rayleigh figure and an orb-weighted power, and a legend; the letter
// "t" gives the time-series page instead. Also the axes and scales the
// two-dimensional pages (graficosestadistica2d.h) share.
//
// Lengths are device pixels from tenths of a millimetre and colours go
// through the colour mode of the device, which each page makes current.
#pragma once

#include <string>

#include "astronomy/estadisticas.h"
#include "foundations/dispositivo.h"

// ---- One-row page ----------------------------------------------------------------------

// Draws one page for a statistics row on the device. `rangoX` is the range
// of classes shown, `tope` the highest class drawn (0..60), `peso` the
// weight sum. A class outside the table throws ErrorEstadistica.
void DibujarPaginaEstadistica(char letra, const std::string& archivo, const std::string& textoFila,
                              TDispositivo& dispositivo, const TTablaClases* clases, int rangoX, int tope, int peso,
                              const TDistribucion360* distribucion);

// The time-series page: periods and mode asked in an input box (offered from
// "TS.mod", which the answer rewrites). False when the box was cancelled.
bool PedirParametrosSerieTemporal(double& inicial, double& final, double& paso, std::string& modo);
// The time-series page with the periods given.
void DibujarPaginaSerieTemporal(const std::string& archivo, const std::string& textoFila, TDispositivo& dispositivo,
                                bool conSerie, double inicial, double final, double paso, const std::string& modo);
// "TS.mod": three reals and the mode text. Defaults 5, 35, 0.025 and "" when absent.
void LeerModeloSerieTemporal(double& inicial, double& final, double& paso, std::string& modo);
// Throws std::runtime_error when the file cannot be written.
void GuardarModeloSerieTemporal(double inicial, double final, double paso, const std::string& modo);

// ---- Axes and scales (shared with the two-dimensional pages) ------------------------

// Class c of 0..n at yBase - round(alto (c + 0.5) / (n + 1)); `marcas`
// holds "." for classes with data (those are the only ones numbered).
void EjeDeClasesVertical(int x, int yBase, int alto, const std::string& marcas, int n, Lienzo& lienzo);
void EjeDeClasesHorizontal(int x0, int y, int ancho, const std::string& marcas, int n, Lienzo& lienzo);
// 0..360 degrees upward; returns the x left of the longest tick.
int EjeAngularVertical(int x, int yBase, int alto, Lienzo& lienzo, double factor);
// 0..360 degrees rightward, labelled in units of `circulo`; returns the y below the labels.
int EjeAngularHorizontal(int x0, int y, int ancho, Lienzo& lienzo, double circulo, double factor);

struct TEscalaRedonda {
    double Inicio = 0, Paso = 1;
    int Cuenta = 6;
    std::string Formato = "%6.1f";
    int Periodo = 1;
};
// A round scale from min to max: steps of 1, 2 or 5 times a power of ten.
TEscalaRedonda EscalaRedonda(double maximo, double minimo);
// Ticks k = 0..cuenta at yBase - round((k paso + inicio - fondo) alto / rango);
// every `periodo`-th labelled with its value / divisor, ending at x.
void EjeDeValores(int x, int yBase, int alto, Lienzo& lienzo, const std::string& formato, double rango,
                  double fondo, double paso, double inicio, int periodo, int cuenta, double divisor);

// Bins 0..359 replaced by their circular moving sums over 2k + 1 classes.
void SuavizarCirculo(TDistribucion360& distribucion, TDistribucion360& auxiliar, int k, int& ancho);

// Harmonic h of the bins 0..359: amplitude A, phase (degrees), inverse
// Rayleigh probability and the sum of the bins.
struct TArmonicoDistribucion {
    double C = 0, S = 0, N = 0, Amplitud = 0, Relativa = 0, Fase = 0, Inversa = 1;
};
TArmonicoDistribucion ArmonicoDeDistribucion(const TDistribucion360& d, int h);
// Writes harmonic h's line at its column and line; returns the relative
// amplitude, `siguienteY` the y below the text.
double LineaDeFourier(const TDistribucion360& d, int h, int lineasColumna, int derecha, int arriba, Lienzo& lienzo,
                      int& siguienteY);
// Power of the distribution under the orb model of 12 degrees:
// sum over h = 1..45 of (A_h / N)^2 exp(-(pi h / 60)^2).
double PotenciaOrbe(const TDistribucion360& d);
