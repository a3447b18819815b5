// Five-day medians of a station, the hour-angle curve and the section fit.
//
// The median file "gho/median_" + component + "." + code holds one line per
// five-day bin k (day numbers 5k to 5k + 5) from bin 0 to the station's last
// bin, 7401 lines at least (files of that first layout read the same): day
// number 5k, mean, weight (valid four-minute samples) and the date. A "mediar" run writes it;
// later runs read it back as the baseline that the hour-angle binning
// subtracts, after filling its gaps (listing "zil." + code) and smoothing it
// (listing "zilsuave." + code).
//
// While a baseline is read, the run's five-day arrays hold bin means (not
// sums) and cover at least the absolute bins of the file (0..7400 at least).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geomagnetic/analisisestacion.h"

// Lines of the first layout (bins 0..7400, up to 24 April 2002); files grow past it.
inline constexpr int BinsMediana = 7401;
// A median file holds at most this many bins (day numbers up to 1 000 000).
inline constexpr int BinsMedianaMaximo = 200000;

// "median_" + letter + "." + code.
std::string NombreMediana(char componente, const std::string& codigo);

// ---- Median file ------------------------------------------------------------------------------

// The median file of a "mediar" run (component index 1..7): the bins' sums
// become their means; lines for bins 0 to the last bin with data (7401 at least).
void EscribirMedianaEstacion(int componente, TAnalisisEstacion& r);
// The file's text from means and weights of bins 0..max(7400, size - 1) (missing entries empty).
std::string TextoMedianaEstacion(const std::vector<double>& medias, const std::vector<double>& pesos);
// Reads a median file's text: an integer and two reals per line, the rest of
// the line ignored; line k is bin k, as many bins as lines (7401 at least,
// bins past the end of the text stay empty), a blank line is an empty bin. A
// line without its three numbers, with a weight below 0 or a number that is
// not finite, or a line past BinsMedianaMaximo throws std::runtime_error
// naming the line.
void LeerTextoMediana(std::string_view texto, std::vector<double>& medias, std::vector<double>& pesos,
                      const std::string& archivo = "median");

// For every component of the run's list, LeerMedianaComponente.
void LeerMedianasEstacion(const std::string& codigo, TAnalisisEstacion& r);
// Reads, bounds, plots ("trazarmedia"), fills, smooths and ("nosecular")
// empties the baseline of one component letter. A missing file leaves the
// baseline empty.
void LeerMedianaComponente(char componente, const std::string& archivo, TAnalisisEstacion& r);
// Lowest and highest non-empty bin of the arrays (7400 and 0 when none) into
// the component's baseline range.
void LimitesMediana(int componente, TAnalisisEstacion& r);
// Fills empty bins between the baseline's ends; listing "zil." + code.
void RellenarHuecosMediana(int componente, TAnalisisEstacion& r);
// Four passes of a 37-bin weighted mean; listing "zilsuave." + code.
void SuavizarMediana(int componente, TAnalisisEstacion& r);
// The baseline as a series in the main box (groups of bins, at most 4400 points).
void DibujarMedianas(int componente, TAnalisisEstacion& r);
// Mean and weight of an absolute bin of the baseline (0 outside the arrays).
double MedianaBin(const TAnalisisEstacion& r, int componente, long long bin, double* peso = nullptr);

// ---- Hour-angle curve -------------------------------------------------------------------------

// Points 0..360 of the run's series from the component's phase means (the
// sums already divided by their weights), smoothed field 6 times, with three
// markers. Returns the range (largest - smallest value of the drawn points).
double PrepararCurvaFase(int componente, TAnalisisEstacion& r);
// One pass of a three-point weighted mean over points 0..n-1 on the circle
// (nothing when n + 2 > 2200).
void SuavizarCurvaFase(int n, TAnalisisEstacion& r);
// Span code, titles and settings of the curve plot into `kern`.
void TitulosCurvaFase(TCKern& kern, double rango, TAnalisisEstacion& r);
// "y" + the rounded years between the first and last day used, two digits at least.
std::string CodigoLapsoEstacion(double primerDia, double ultimoDia);

// ---- Section fit ------------------------------------------------------------------------------

struct TParametrosSeccion {
    double Z0 = 0, Dz = 30, Sigma = 5;
    int Nz = 12;
};
// "z0Sec=", "dzSec=", "nzSec=", "sigmaSec=" (sigma at or below 0 takes 5,
// above 360 takes 360; the count is held to 0..4400).
TParametrosSeccion LeerParametrosSeccion();
// The sections through the map at the second point's longitudes, smoothed
// along the hour angle, as series points (returns their count) and drawn in
// the section box.
int AjustarSecciones(int componente, int y360, TAnalisisEstacion& r);
void DibujarSecciones(const TParametrosSeccion& p, int puntos, TAnalisisEstacion& r);
