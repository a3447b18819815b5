// Point-set rings: a band of the chart figure cut into unequal sectors that
// run from one point of a named set to the next, filled with each point's
// colour (or graduated with dignity marks), bounded by radial lines and
// labelled with rotated texts at mid-band.
//
// Sets by kind letter: 'G' 27 equal sectors with Greek numerals, 'g' the same
// with Latin letters, 'b' the lunar mansions of the principal catalogue, 'c'
// the Chinese mansions, 'h' the harmonic points table around a body, 't' the
// twelve signs with their triplicity rulers; any other kind reads the file
// "generic" + kind + ".man" of the working folder (or the data folder).
#pragma once

#include <array>
#include <string>

#include "astronomy/mansiones.h"
#include "platform/lienzo.h"

// One point of a set (the generic point record of the catalogues).
using TConjuntoPuntos = TPuntoGenerico;

inline constexpr int MaxPuntosConjunto = 60;

// The point-set buffer: points 0..Cuenta-1, entry Cuenta a copy of the first
// (its longitude 360 further on is reached through the reduction of gaps).
struct TBuferConjunto {
    std::array<TConjuntoPuntos, MaxPuntosConjunto + 1> Puntos;
    int Cuenta = 0;
    double HuecoMinimo = 720.0;  // smallest gap between consecutive points, degrees
    double HuecoMedio = 0.0;     // 360 / Cuenta
};
// The buffer of the figure being drawn; each ring regenerates it.
extern TBuferConjunto ConjuntoPuntos;

// The harmonic points table kept by the main window (longitude in degrees and
// an integer label per entry, at most 46). The main window installs this at
// start; while it is null the set 'h' is empty.
inline constexpr int MaxPuntosHarmonicTabla = 46;
using LectorPuntosHarmonic = int (*)(double* longitudes, int* etiquetas, int capacidad);
extern LectorPuntosHarmonic FuentePuntosHarmonic;

// Fills the buffer with the set of the kind; `desfase` (degrees) is added to
// the catalogue or computed longitudes (not for 't').
void GenerarPuntosGenericos(TBuferConjunto& bufer, char tipo, double desfase);

// What the numbers of a lunar-mansion ring of the kind are ('b' the mansions
// by longitude, 'c' the Chinese ones), as the figure's texts name them:
// "anillo 1-28: mansiones lunares por longitud"; `sinNumeros` when the ring
// left its numbers out: "anillo: mansiones lunares por longitud, sin
// números". Empty for any other kind or an empty table.
std::string ClaveAnilloMansiones(char tipo, bool sinNumeros = false);

// What the last lunar-mansion ring ('b', 'c') did with its numbers: 0 drawn,
// 1 left out because the ring cannot hold them at their floor, -2 not known
// yet (the chart painter measures its texts so, before the rings: the longer
// key), -1 no chart being painted.
extern int NumerosMansionesOmitidos;

// Reads a point-set file. First line: count, size factor (1), default second
// colour (0) and fill colour (white). Then a line per point: longitude (a
// negative value -v is v degrees after the previous point), class letter,
// label (the point's number when absent), size multiplier, second colour and
// fill colour (colour texts). At most 60 points are kept, whatever the file
// announces. False, with no point, when the file cannot be read.
bool LeerConjuntoPuntos(const std::string& archivo, TBuferConjunto& bufer, int& cuenta);

// The file name a kind reads ("generic" + kind + ".man"), reduced to a bare,
// safe file name.
std::string ArchivoDeConjunto(char tipo);

// Draws the ring of the set of `tipo` from radius s to e around (cx, cy) at
// rotation ρ (degrees): the set is generated with `desfase`, dignity marks
// (composition "g", points read from files) use the harmonic h, labels take
// `colorEtiqueta`, and the edge circle at e is heavy with `grueso`. A
// lunar-mansion ring's numbers stand at least `alturaMinima` pixels high; a
// ring too narrow for them at that height leaves them out (and says so in
// NumerosMansionesOmitidos).
void DibujarAnilloConjunto(char tipo, int cx, int cy, Lienzo& lienzo, TBuferConjunto& bufer, bool grueso,
                           double desfase, double rho, double h, int e, int s, TColor colorEtiqueta = 0,
                           double alturaMinima = 0);
