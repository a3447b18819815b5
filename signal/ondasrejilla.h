// Time-frequency map of the wave element by complex demodulation: every row
// is one frequency; each slot is demodulated at it, low-pass filtered with a
// window of a number of cycles, reduced to the map's time columns and the
// slots combined. Then the results of the map: the margins the window spoils,
// the logarithmic transform, the row measures, the strongest cell, the
// listing "waves.zil" and the row gains and column divisors of the drawing.
//
// Frequencies are in cycles per UnidadFrecuencia samples; sample k of a
// series sits at position k (k = 1..n).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "signal/fuentesondas.h"

class EscritorTexto;
struct TElementoOndas;

// The mode and row-scale letters of the last analysis ('3' and '2' at start):
// the row-scale letter stays when the place text is too short to give one.
extern char LetraModoOndas;
extern char LetraEscalaOndas;

// Storage limits of the map: row indices 0..1026 (rows 1..1025 and the two
// edge copies) and columns 0..1126 (columns 1..1125 and the two edge copies).
inline constexpr int MaxFilasOndas = 1025;
inline constexpr int MaxColumnasOndas = 1125;
// Longest demodulated signal.
inline constexpr int MaxDemoduladoOndas = 16000;

// Settings of one analysis, read from TextoGuante, the parameter table, the
// place text of the record and the device.
struct TAjustesOndas {
    bool Multiplicar = false;      // "powermultiply"
    bool MediaGeometrica = false;  // "geometricmean"
    double RangoLog = 100000;      // "logrange="
    bool TCurva = false, Auto = false, Gabor = false;
    int Tono = 999;                // "hue="; 999: hue from the level
    bool HayAngulo = false;        // "W="
    double Angulo = 0;             // degrees
    std::string EtiquetaAngulo;    // rounded angle and "º", three characters at most
    bool Contorno = false;         // "cont"
    int Pasadas = 1;               // P
    long S = 4096;                 // longest demodulated length
    bool Negativa = false;         // "NEG"
    bool Oops = false;             // "oops"
    bool Gauss = false, Voz = false;
    char Modo = '3';               // 'b', '3', 'f', 'w', 'W'
    char Escala = '2';             // '1', '2', '0'
    int R = 128, C = 256;          // rows and columns of the grid
    bool Recortada = false;        // the grid asked for more than the storage holds
};

// Settings for an analysis of n samples on this device; updates LetraModoOndas
// and LetraEscalaOndas.
TAjustesOndas LeerAjustesOndas(const TRegistroNatal& registro, const TDispositivo& dispositivo, int n);

// One row of the map.
struct TFilaOndas {
    double F = 0;      // frequency
    double Valor = 0;  // displayed value: F, or the period UnidadFrecuencia / F
    std::int32_t h = 0, g = 0, m = 0, s = 0, hs = 0;  // demodulated length, samples per cycle, window, step, h div s
    double Rho = 1;    // part of the record the h samples cover
    int C = 0;         // columns stored (0: no storage)
    std::vector<float> V;  // columns 0..C+1
    // Results
    float Mf = 0;                   // margin fraction
    int Primera = 1, Ultima = 0;    // valid columns
    float Bp = 0, Mu = 0, Sd = 0, Mx = 0;
    float G = 1;                    // row gain
    float Medio = 0;                // cell at the middle column before the normalisation
};

// The map of one analysis and its results.
struct TRejillaOndas {
    TAjustesOndas A;
    int n = 0;        // samples per slot
    int Wc = 0;       // window code: cycles per window in tenths
    int N = 0;        // slots
    double Fmin = 0, Fmax = 0;
    double Lim1Guardado = 0, Lim2Guardado = SinLimiteOndas;  // outer limits of the scan
    int imin = 1, imax = 0;         // rows used; imin > imax: none
    std::vector<TFilaOndas> Filas;  // indices 0..R+1
    // Results
    int F = 1, Lc = 0;              // the valid columns of every row
    std::vector<float> Cm;          // column maxima, then divisors, 0..C+1
    float Gm = 0;                   // largest cell
    int Jm = 0, Km = 0;             // its row and column
    float MayorMedia = 0;
    double Thr = 0;                 // threshold of "logar"
    bool Logar = false;
    std::string Etiqueta;           // the label line of the listing

    bool HayFilas() const { return imin <= imax; }
    int C() const { return A.C; }
};

// Frequencies f(1..R) of the scan for a row-scale letter (element 0 unused).
std::vector<double> FrecuenciasOndas(char escala, int R, double fmin, double fmax);

// "tcurva": the series replaced by its curvature, samples 1..n; the ends become 0.
void CurvaturaSerie(TSerieOndas& b, int n);

// What the demodulation of one row needs beside the series.
struct TDemodulacion {
    int n = 0;
    double L = 1;          // UnidadFrecuencia
    double Factor = 1;     // FactorEscalaOndas
    std::int32_t g = 1, h = 1;
    bool Negativa = false;
    EscritorTexto* Traza = nullptr;  // trace lines of the first scan step, or null
};
// Demodulates series x (and y, the imaginary part, when given) at frequency f:
// re and im receive samples 1..h (index 0 unused). Samples past the ends are
// taken as the edge samples.
void DemodularSerie(const TSerieOndas& x, const TSerieOndas* y, double f, const TDemodulacion& d,
                    std::vector<double>& re, std::vector<double>& im);

// Running mean over m samples (j - m div 2 .. j - m div 2 + m - 1, those in
// 1..h, divided by m) of both arrays, then ramps over the first and last
// max(1, m div 2) samples.
void PromediarPasada(std::vector<double>& re, std::vector<double>& im, int h, int m);
// The same mean without ramps, then the mode: a² + b² ('3'), sqrt(a² + b²)
// ('b'), a with b kept ('f'), a cos theta + b sin theta ('w', 'W'; theta in
// degrees). The imaginary output is b in mode 'f' and 0 otherwise.
void PromediarFinal(std::vector<double>& re, std::vector<double>& im, int h, int m, char modo, double theta);
// Gaussian mean of standard deviation m / 7, then the mode. A window of
// 16,000 samples or more throws std::range_error.
void PromediarGauss(std::vector<double>& re, std::vector<double>& im, int h, int m, char modo, double theta);
// Columns 1..C of a demodulated row (samples 1..h) after a running mean of
// width s: column k samples the time fraction (k - 0.5) / C of the record;
// columns past rho repeat the last one before it. Index 0 and C + 1 unset.
std::vector<float> ReducirColumnas(const std::vector<double>& y, int h, int s, double rho, int C);
// Adds a slot's row into the sum, or multiplies it in.
void CombinarFilas(std::vector<double>& suma, const std::vector<float>& fila, bool multiplicar);

// The demodulation part of the analysis: fills the rows of the map. `listado`
// receives the trace lines (may be null).
void CalcularRejillaOndas(TRejillaOndas& r, const TElementoOndas& e, EscritorTexto* listado);

// ---- Results ----------------------------------------------------------------------------------

// True when no value at max(lo, j - dd)..min(hi, j + dd), dd = max(d, 2), is
// greater than values[j] (true as well for an empty range).
bool MaximoLocal(const std::vector<float>& valores, int lo, int hi, int d, int j);
// Margins, "logar", the row measures, the column maxima and the strongest cell.
void MedirResultadosOndas(TRejillaOndas& r);
// The listing's rows, label and peak lines, after the trace lines already in it.
void EscribirListadoOndas(TRejillaOndas& r, EscritorTexto& listado);
// The label line (settings, window, place and size of the maximum, sizes,
// title), at most 192 characters.
std::string EtiquetaOndas(const TRejillaOndas& r);
// Row gains and column divisors.
void GananciasColumnas(TRejillaOndas& r);
// Running mean of the divisors v[0..C+1], over 2a columns, `pasadas` times;
// a is held to at most C div 2.
void SuavizarColumnas(std::vector<float>& v, int C, int pasadas, int a);
// Each cell of rows imin - 1..imax + 1, columns 0..C, divided by its row gain
// and column divisor; the middle cell of each row is kept first.
void NormalizarOndas(TRejillaOndas& r);

// The wave analysis of the element: the map, its results and listing, and
// the drawing. Limits: outer (scan stops above lim2Guardado and skips rows
// below lim1Guardado) and inner (fmin, fmax).
void AnalizarOndasRejilla(int Wc, int N, double lim2Guardado, double lim1Guardado, double lim2, double lim1,
                          TElementoOndas& e);
