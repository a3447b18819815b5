// The harmonic synthesis ring (item 'S'): a ".SYN" file lists harmonic terms
// tied to the chart's points; their sum S(λ) over the 361 whole degrees is
// drawn as a coloured band from the zero level to the curve, optionally over
// pale value bands. The expanded terms go to the listing "zil.zil".
//
// File format, one term a line (read until the end or the first line that is
// empty once its comment is gone):
//   points [harmonic [amplitude [phase]]]      ' a comment runs to the end
// A line that begins with "=" is a section line: "bandas" in it switches the
// value bands on, any other section line switches them off.
// Points: a code (first four characters), a two-letter code "hv" for the angle
// from h to v, "*" every point of the sum point set, "**" every ordered pair
// of them. Harmonic: a number, "w" + a (trunc(W) a + round(100 frac W), W the
// sub-harmonic), or a leading "*" that repeats the term for every active
// harmonic with its number appended. Amplitude: a number or "o" + a (the
// Gaussian weight exp(-c²/2), c = h a / 360). Phase: degrees. A field that is
// no number gives the default term k (point "e", harmonic k, amplitude
// 1/sqrt k, phase 90 k); a point the chart lacks drops the term.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/dispositivo.h"

inline constexpr int MaxTerminosSintesis = 1440;
inline constexpr const char* ArchivoTerminosSintesis = "zil.zil";

struct TTerminoSintesis {
    std::string Punto;      // at most 4 characters
    double Amplitud = 0.0;
    double Armonico = 0.0;
    double Fase = 0.0;      // radians
    double Angulo = 0.0;    // the point's angle, radians
};

struct TSintesis {
    std::vector<TTerminoSintesis> Terminos;  // at most MaxTerminosSintesis
    bool Bandas = false;                     // a section line held "bandas"
};

// The chart's points a synthesis reads: codes and longitudes (degrees) side
// by side; the shorter of the two spans counts.
struct TPuntosSintesis {
    std::span<const float> Longitudes;
    std::span<const std::string> Codigos;
};

// Angle (radians) of a code: the longitude of a listed code, or for two
// letters the angle from the first to the second (0..2π). False when a point
// is missing.
bool AnguloDePunto(std::string_view codigo, const TPuntosSintesis& puntos, double& angulo);
// Harmonic text: a number, "w" + a; false when it is no number.
bool LeerArmonicoTermino(std::string_view texto, double& armonico);
// Amplitude text for harmonic h: a number or "o" + a; false when no number.
bool LeerAmplitudTermino(std::string_view texto, double armonico, double& amplitud);
// Expands one line's fields into terms appended to `s` (the 1441st and later
// replace the last one).
void ExpandirTermino(std::string_view puntos, std::string_view armonico, std::string_view amplitud,
                     std::string_view fase, const TPuntosSintesis& p, TSintesis& s);
// Reads a whole ".SYN" text.
TSintesis LeerTextoSintesis(std::string_view texto, const TPuntosSintesis& puntos);
// The listing: one line per term (code in 4, amplitude 9.5, harmonic 7.1,
// phase and angle in degrees 9.1), lines ended by CR LF.
std::string TextoTerminos(const TSintesis& s);
// S(λ) for λ = 0 .. 360.
std::array<double, 361> SumarSintesis(const TSintesis& s);

// Reads the file (working folder first, then the data folder; the name is
// reduced to a bare name), writes "zil.zil" to the working folder, draws the
// ring between radii r and R around (cx, cy) turned by ρ, and leaves the
// range text "min -> max" as the figure's page message. A missing file draws
// nothing, leaves the listing alone, says so in the page message and returns
// false.
bool DibujarBandas(const std::string& archivo, const TPuntosSintesis& puntos, TDispositivo& dispositivo, int R,
                   int r, int cy, int cx, double rotacion);
