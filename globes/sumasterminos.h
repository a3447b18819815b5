// Spherical-harmonic term sums over the points of a computed chart, written
// as coefficient rows (degree, order, amplitude, phase, cosine and sine
// sums): one chart at a time for the chart style "s", or accumulated over
// the charts of a "gauquelin" selection and written after the last.
#pragma once

#include <array>
#include <string>

#include "globes/tablapuntos.h"

// The point set last summed (at most 24 characters); the harmonic world map
// shows it in its caption. Cleared at start.
extern std::string RotuloSumas;
void LimpiarRotuloSumas();

inline constexpr int GradoMaximoSumas = 48;

// The output file of the sums: the "ajusta" output name (first 12
// characters) reduced to a bare name, "sumas.ory" when none is set.
std::string ArchivoSumasTerminos();

// One chart's sums over the first `cuenta` entries whose letter is in the
// point set. With `unPunto` only the local zenith (longitude = local
// sidereal time, latitude = the place's) is summed, into "esaqui.ory".
// Degree at most 48. Returns the text written; throws std::runtime_error
// when the file cannot be written.
std::string DibujarSumasDeTerminos(bool unPunto, bool velocidad, int grado, int cuenta, const TTablaPuntos& tabla,
                                   double latitud, double sidereoLocal);

// The block accumulated over the charts of one selection.
struct TBloqueCoeficientes {
    long double Grado = 0;
    std::array<long double, 1227> C{}, S{};
};

// Adds the chart's sums (longitudes turned by 180 - local sidereal time) to
// the block; `reiniciar` clears it first, `escribir` writes the totals to
// the output file. Returns the text written (empty without `escribir`).
std::string CoeficientesEsfericosCarta(bool reiniciar, bool escribir, int grado, int cuenta,
                                       const TTablaPuntos& tabla, TBloqueCoeficientes& bloque, double latitud,
                                       double sidereoLocal);
