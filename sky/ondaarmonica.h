// The harmonic wave of a chart: the strip of the "ondine" element (the
// zodiac left to right, a cosine wave of the mean harmonic vector of the
// bodies of DominiosArmonicos in the wave harmonic Subarmonico, the bodies'
// glyphs on it), the tube or ribbon surface "surf.ptc" that the same element
// writes under "armtube" over the "transitos" date range, and the listing
// "chart.zil" of heliocentric positions and velocities written after every
// cell element.
#pragma once

#include <span>
#include <string>
#include <vector>

struct TDispositivo;
struct TRegistroNatal;
class TCarta;

// One point of the element's table: code and ecliptic longitude (degrees).
struct TPuntoOnda {
    std::string Codigo;
    double Longitud = 0.0;
};

// The most bodies the wave takes; further ones are left out and the label says so.
inline constexpr int MaxCuerposOnda = 10;

// Smallest sizes (reference units) of the strip's key and of its body and
// sign glyphs, whatever the page's size factors.
inline constexpr double TamanoMinimoEtiquetaOnda = 8.0;
inline constexpr double TamanoMinimoGlifoOnda = 10.0;
inline constexpr double TamanoMinimoSignoOnda = 13.0;

// Mean harmonic vector of longitudes (degrees) in harmonic k: R the mean
// resultant length (0 for no longitudes), phase the full-circle angle of
// (sum of sines, sum of cosines) in degrees 0..360.
void VectorArmonicoPosiciones(std::span<const double> longitudes, double& R, double& fase, double k);

// The strip in the box (alto, ancho, y0, x0): the bodies of
// DominiosArmonicos found among the points (a code occurring in the set),
// at most ten, at harmonic ArmonicoActual; the wave in Subarmonico; the
// baseline near the bottom (near the top for an odd rounded age) with the
// signs beside it, the wave flipped for a negative age; the amplitude from
// EscalaOndas (default the square root of the count); the bodies' glyphs
// clear of every line and text, tied to their points by leaders; a key
// under it all that names H, W, R and the phases. Under the option-text
// switch "armtube" writes the surface instead (DibujarTuboArmonico) and
// draws nothing.
void DibujarTubo(std::span<const TPuntoOnda> puntos, double factorTexto, double factorGlifos, int alto, int ancho,
                 int y0, int x0, TCarta& carta, TDispositivo& d);

// "surf.ptc": one cross-section of the wave per date of the "transitos"
// range (a tube of radius R cos + age for a non-negative age, a ribbon
// otherwise), 720 patches between neighbouring sections. Bodies are the
// points whose code occurs in the range's letters (at most ten); none: no file.
// A file that cannot be written throws std::runtime_error.
// At most LimiteTuboFechas dates after the first ("transitos" count), about
// 88 KB of "surf.ptc" each; more, or a count below 0, throws ErrorLimite
// naming the count and its range before anything is written. The header
// " 999999" is repeated after every 999 999 patches (1389 dates). Written under the progress window into a
// temporary that replaces the old file only when whole: "Cancelar", heard
// at every date and while the file is flushed, throws ErrorCancelado and
// leaves the old "surf.ptc" as it was.
inline constexpr int LimiteTuboFechas = 2000;
void DibujarTuboArmonico(TCarta& carta, std::span<const TPuntoOnda> puntos);

// "chart.zil" in the working folder: the record's two lines, thirteen
// longitudes, heliocentric position (km) and velocity (km/s) vectors of
// "lhvtmjsunp" with mass ratios and lengths, the Earth's mass, zodiacal
// latitudes and longitudes. A file that cannot be written throws std::runtime_error.
void EscribirPosicionesHeliocentricas(const TRegistroNatal& registro, TCarta& carta);
