// The two-dimensional pages of the chart statistics: row 1 against row 2 as
// a grid of coloured cells with marginals and per-row summaries (and rings of
// equal Mahalanobis distance), the 2-D Fourier amplitudes and phases of that
// grid, and the dispersion rings of the individuals per class of the last
// variable ("ANOVA.QAD").
//
// Lengths are device pixels from tenths of a millimetre and colours go
// through the colour mode of the device, which each page makes current.
#pragma once

#include <array>
#include <string>

#include "astronomy/estadisticas.h"
#include "foundations/dispositivo.h"

// Amplitudes or phases of the 2-D Fourier analysis: X wave numbers -40..40,
// Y wave numbers 0..40.
inline constexpr int MaxTerminosFourier2D = 40;
class TTablaFourier2D {
public:
    // Throws std::out_of_range outside the table.
    double& operator()(int j, int l);
    double operator()(int j, int l) const;
    void Limpiar() { v_.fill(0.0); }

private:
    std::array<double, (2 * MaxTerminosFourier2D + 1) * (MaxTerminosFourier2D + 1)> v_{};
};

// ---- Two-dimensional pages -------------------------------------------------------------

// Mode 'n' normal, 'a' cumulated along X, 'i' without marginals, 'c' with
// the Mahalanobis rings. maxX and maxY outside -1..124, or a chart-shape Y
// row with more than 13 classes, throw ErrorEstadistica.
void DibujarDistribucion2D(const std::string& titulo, const std::string& textoX, const std::string& textoY, int maxY,
                           int maxX, const TTablaPares& tabla, TDispositivo& dispositivo, char modo, int suavizado,
                           bool cuadrado, bool anguloY, bool anguloX);
// Wave numbers -maxX..maxX by 0..maxY (at most 40 each).
void DibujarCoeficientesFourier2D(const std::string& titulo, const std::string& textoX, const std::string& textoY,
                                  int replicaciones, int maxY, int maxX, const TTablaFourier2D& fases,
                                  const TTablaFourier2D& amplitudes, TDispositivo& dispositivo);
// Rings of variables X and Y per class of the filter variable; writes "ANOVA.QAD".
void DibujarCurvasDispersion(int variableX, int variableY, int filtro, TDispositivo& dispositivo);
// Pixels whose Mahalanobis distance from the means lies in 0.1..0.1 + tolerance
// or within the tolerance above a whole distance (up to `distanciaMaxima`).
// Returns the largest whole distance of a ring drawn (0 for the ring at 0.1
// alone, -1 when none is), so that a key can name every ring shown.
int ContornosNormales(int variableX, int variableY, double tolerancia, double distanciaMaxima, double tonoInicial,
                       double tonoPorUnidad, TDispositivo& dispositivo, int x0, int ancho, int arriba, int alto,
                       const std::array<float, MaxVariables + 1>& medias, const TMatrizCovarianza& cov);

// Cells (x, y) become the sums of cells (0..x, y), for y = -1..maxY.
void AcumularEnX(TTablaPares& tabla, int maxX, int maxY);
// Each pass: every cell (0..maxX, 0..maxY) becomes the sum of its 3 x 3
// neighbourhood, wrapping around both axes.
void SuavizarTablaPares(TTablaPares& tabla, int maxX, int maxY, int pasadas);
// Fraction of class `clase` (cumulated row `claseY`) at which the fraction
// of the row's total is reached; 0 when the class adds nothing.
double InterpolarCuartil(const TTablaPares& tabla, int clase, int claseY, double fraccion, int maxX);
// Name of the chart-shape pattern of a Y class 0..12.
std::string NombreFiguraDeClase(int clase);
