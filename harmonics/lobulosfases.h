// Where aspects fall on the circle: an orb table mirrored in each lobe of a
// harmonic over a degree scale with sign glyphs, the phase dial (concentric
// rings, ring t cut into equal sectors, the sectors reached by the multiples
// of a step coloured), and the wheel of 24 rings, ring k cut into k coloured
// sectors. A fraction f of the circle lies at 2 pi f + pi, so the circle
// starts on the left. Nothing here keeps state.
#pragma once

#include <set>
#include <span>
#include <string>

#include "platform/lienzo.h"

struct TDispositivo;

// Orb-table weights w_0..w_count, each `paso` degrees apart, mirrored about
// the centre of every lobe t = 1..f not in `omitidos`; n degrees of angle
// span 0.9 of the lobe unit c/f.
void DibujarLobulosOrbe(Lienzo& l, const std::string& titulo1, const std::string& titulo2, int xTitulo,
                        double tamano, int base, int c, int cx, int cuenta, std::span<const float> pesos,
                        const std::set<int>& omitidos, double paso, int n, int f);

// Largest number of rings a phase dial draws and of sectors a ring takes;
// counts from a figure id are held to these.
inline constexpr int MaxAnillosDialFases = 48;
inline constexpr int MaxSectoresAnillo = 3600;

// Colour of the multiple J + 1 (J = 0, 1, ...) on a phase dial: hues 0, 45, 90, 135, ...
TColor ColorMultiploFases(int J);
// Rings first..ultimo (ring t in e t sectors, band width D, centre gap G),
// the sectors of (I q) mod r for I = 1..M coloured, inset one inside the
// other; option letters "d", "i", "n", "m", "N" (see the .cpp).
void DibujarDialFases(Lienzo& l, const std::string& opciones, int M, int q, int D, int G, int cy, int cx, int e,
                      int ultimo, int primero);

// Ring sector (angles in radians) in the colour, then a white arc of the pen
// width just inside the inner radius.
void DibujarSectorConArco(TColor color, Lienzo& l, double a1, double a2, double rExterior, double rInterior, int cy,
                          int cx, double anchoPluma);

// K rings, ring k in k sectors of alternating hues, within radius c.
void DibujarRuedaDestino(Lienzo& l, int K, int cx, int cy, double c);
