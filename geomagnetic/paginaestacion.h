// The station page that ends a single-station analysis: the mean declination
// and inclination in the titles, the hour-angle curve with its dial and
// sections, and the map of hour angle against the second point's longitude
// written as surfaces ("surf.ptc", the map; "surfs.ptc", the map after the
// low-pass filter of its day spectra) and as spectra ("carefour.ptc", the
// two-dimensional spectrum as boxes; "longfour.ptc", the spectrum of every
// longitude row as boxes or spirals; the listing code + year + span + ".fh" +
// component).
//
// Surface files are patch files of their own: first line "999999", then
// records of six lines: the name, the colour line (R, G, B and 0, each in 4
// columns) twice, and three vertex lines of x, y and z trimmed to at most
// four decimals.
#pragma once

#include <string>

#include "geomagnetic/analisisestacion.h"

class TEscritorPtc;
struct TRejillaCompleja;
struct TVector3;

// Value scale (applied before the day spectrum) and height scale (the
// surfaces' axis spacing) of a component letter.
void EscalasComponente(char letra, double& escalaValor, double& escalaAltura);

// The seven-line empty view.
void EscribirSuperficieVacia(const std::string& archivo);
inline constexpr const char* TextoSuperficieVacia =
    "1\r\n \r\n255 255 255 1\r\n255 255 255 1\r\n1.0 0.0 0.0\r\n0.0 1.0 0.0\r\n0.0 0.0 1.0\r\n";

// The page (component index 1..7); installed as GanchoPaginaEstacion.
void DibujarEstacion(int componente, TAnalisisEstacion& r);
// Mean declination and inclination from the sums of daily means, and the
// title prefix "D <d>  I <i>  ".
void FijarMediasAngulares(TAnalisisEstacion& r);
// The key under the hour-angle curve to the figures of its two title lines: the mean declination and
// inclination, the smoothing passes and the curve's height; the station's place, its days and the
// days with data.
std::string ClaveTitulosEstacion();

// Cells 1..n of the map as means (unless they are already), smoothed along
// the hour angle ("suavizar24H="), with the wrap row and column n + 1; notes
// the largest and smallest value.
void PrepararMapa(int componente, int n, bool yaMedias, bool suavizar, TAnalisisEstacion& r);
void SuavizarMapaHoras(int semiancho, int componente, int n, bool sinPesos, TAnalisisEstacion& r);

// The map as a triangle surface (reduced by compX rows and compY columns),
// with the latitude marks; the empty view under "nosurf1" / "nosurf2" or
// when fewer than 4 rows or columns remain.
void DibujarSuperficiesEstacion(int componente, const std::string& archivo, int n, int compY, int compX,
                                TAnalisisEstacion& r);

// The day spectra of the map; returns the size of the filtered map it leaves
// (the map as it was when "nofft2d" skips the spectra).
int CalcularFourier2DDias(int componente, int filas, int columnas, int y360, TAnalisisEstacion& r);
// The refusal of day spectra whose patch files would be larger than the
// viewer reads (LimiteArchivoParches), empty when both fit: the boxes of
// "carefour.ptc" (xFFT= rows by yFFT= columns of the g x g spectrum, twelve
// patches each) and the spirals of "longfour.ptc" (g x H ribbons for every
// hour harmonic H up to yFFT=, two patches each) or, with "barrado", its
// boxes. Names yFFT=, its value and the largest that fits, counting each
// patch at the widths of its numbers (a spiral's under 1000 in size; wider
// ones are refused as the file grows).
std::string LimiteEspectrosDias(int g, int xFFT, int yFFT, bool mitad, bool barrado, int highFlower,
                                bool pulsoNegativo);
// Name of the ".fh" listing: code + year digits + span code + ".fh" + letter, at most 12 characters.
std::string NombreListadoFh(const std::string& codigo, double primerDia, const std::string& lapso, char letra);
// Signed frequency of a 1-based index in n cells.
int FrecuenciaConSigno(int indice, int n);
// 24 radial ribbons from radius b d to c d around (cx, cy) at height -1,
// width d / f; notes the extent of the vertices written.
void EscribirAnilloEscala(TEscritorPtc& ptc, double cx, double cy, double d, double b, double c, double f,
                          double& xMin, double& xMax, double& yMin, double& yMax);
// Spirals of the row spectra (rows 0..g-1 of `espectro`, hour harmonics 1..yFFT):
// radius from the amplitude (weighted by "highflower="), angle from the phase
// (turned by pi for a negative pulse); notes the largest radius and the extent.
void EscribirEspirales(TEscritorPtc& ptc, const TRejillaCompleja& espectro, int g, int yFFT, int highFlower,
                       bool pulsoNegativo, double ancho, double& rhoMax, double& xMin, double& xMax, double& yMin,
                       double& yMax);
