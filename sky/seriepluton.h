// The study of an ephemeris table of Pluto ("pluton.txe": dated ecliptic
// longitude, latitude and distance in AU, one line each) drawn as overlaid
// curves each scaled to its own range: the distance with its minima
// annotated, the unrolled longitude, and one analysis chosen by the
// current harmonic: a one-orbit Fourier series of a Cartesian coordinate
// (written to "pluton<code>.fco") or a least-squares fit of a polynomial
// plus one periodic term, each followed by its residual.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundations/minimoscuadrados.h"

struct TDispositivo;

inline constexpr int MaxMuestrasPluton = 4096;
// The fit's periodic term: a period of 2.4754410340890898 Julian centuries.
inline constexpr double PeriodoAjustePluton = 2.478953811397673 - 9 * 0.00039030858984257356;
// Terms of the one-orbit Fourier series, and the smallest amplitude written and used.
inline constexpr int TerminosFourierPluton = 166;
inline constexpr double AmplitudMinimaPluton = 0.001;

// The series of the table, 1-based (entry 0 unused): day number, longitude,
// latitude (degrees), distance (AU) and the Cartesian vector (AU, single
// precision as the vector routine gives it).
struct TSeriePluton {
    int n = 0;
    std::vector<double> T, Lon, Lat, Dist, X, Y, Z;
};

// The data lines of a table's text: at least 78 characters, "-" in columns
// 6 and 10, "*" in column 20; date "yyyy-Mon-dd" in columns 1-12 (0h UT),
// longitude 48-55, latitude 57-64, distance 66-78. Lines whose date or
// numbers cannot be read are skipped too; at most 4096 samples are kept.
TSeriePluton LeerSeriePluton(std::string_view texto);

// The vertex of the parabola through three samples at equal time steps
// (t - paso, t, t + paso): u = -m / (2 l) with m = (v+ - v-) / 2 and
// l = (v+ + v- - 2 v) / 2; false when the two steps differ by more than a
// day or the samples lie on a line (then there is no vertex to take).
bool VerticeParabola(double tPrevio, double t, double tSiguiente, double vPrevio, double v, double vSiguiente,
                     double& u, double& tVertice, double& vVertice);

// One orbit ending at the last sample: the start s is the sample closest to
// the last position during the first revolution (scanned while the
// longitude keeps growing away from the first sample's); the period P runs
// from the refined closest approach to the last sample; the drift D is the
// change of `v` over one period from s. Fewer than three samples: not valid.
struct TOrbitaPluton {
    bool Valida = false;
    int Inicio = 1, Fin = 0;
    double Periodo = 0.0, Deriva = 0.0;
};
TOrbitaPluton BuscarPeriodoOrbita(const TSeriePluton& serie, const std::vector<double>& v);

// The one-orbit Fourier analysis of `v` (1-based like the series): writes
// "pluton" + code + ".fco" in the working folder and subtracts the drift and
// the terms of amplitude at least 0.001 from v over the orbit's samples.
// Returns the orbit (not valid, nothing written, with fewer than three samples).
struct TFourierPluton {
    TOrbitaPluton Orbita;
    std::vector<double> Amplitud, Fase;  // k = 0 .. 165, phase in degrees
};
TFourierPluton AjustarSerieFourier(const TSeriePluton& serie, std::vector<double>& v, char codigo);

// Least-squares fit of x^0 .. x^grado plus the cosine and sine of period
// PeriodoAjustePluton (x = T / 36525) over samples s..e, subtracted from v.
// The degree is held to 0..14, the most the 17-unknown solver takes; the
// degree used is returned and `coef` gets the grado + 3 coefficients.
int QuitarAjustePolinomico(const std::vector<double>& T, std::vector<double>& v, int s, int e, int grado,
                           TVectorNormal& coef);

// The "pluton" figure in the box from "pluton.txe" of the working folder.
// A missing file throws std::runtime_error naming it.
void AjustarSeriePluton(const std::string& texto, int x0, int y0, TDispositivo& d, int alto, int ancho);
// The same from a table already read.
void DibujarSeriePluton(TSeriePluton serie, int x0, int y0, TDispositivo& d, int alto, int ancho);
