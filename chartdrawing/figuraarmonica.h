// One harmonic of a chart drawn as a figure around a centre: a flower of
// round(H) lobes whose length follows the amplitude, a single rose line, a
// disc with a pointer, a fan of shaded sectors at the H divisions, spikes at
// the peak angles, or one wedge of a dial of octaves. The kind text chooses:
//
//   "D" + anything but "i", "V", "T"   filled flower
//   "Di"                               rose line ("g" anywhere: thicker)
//   "DT"                               spikes (third letter not "x": ring and fans)
//   "DV" + letter                      wedge in the dial of octaves ("x": Gaussian weight)
//   "b"                                disc of radius A r_f with a pointer at the phase
//   anything else ("I", "i", "m", ...) shaded sectors ("u" anywhere: left white)
//
// A third letter "q" of a "D" kind squares the amplitude and sets the phase
// to 0; "DfuS" draws nothing. The harmonic switch text (TextoGuante) is read
// for "proyect" (a fixed projection of the peaks, rotation unused) and
// "qube" (cos^9 lobes).
//
// Geometry: figure angle a stands at the screen angle 180 - rho + phase/H + a
// (counter-clockwise from +x, y down); radii are pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/lienzo.h"

// Draws the figure. Nothing is drawn when A is 0; a negative A is made
// positive and the phase turned by 180 degrees. `valor` and `tono` are the
// value (0..1) and the hue (degrees; negative: grey) of the rose line, the
// disc and the sectors.
void DibujarProyeccion(bool primera, int cx, int cy, Lienzo& lienzo, double H, double fase, double rotacion,
                       double valor, double tono, double amplitud, const std::string& tipo, int radioMinimo,
                       int radioPleno, int radioBase);

// Filled quadrilateral between the angles a1 and a2 (degrees) and the radii
// r1 and r2, in the canvas's pen and brush.
void DibujarCuadrilateroSector(Lienzo& lienzo, int cx, int cy, double a1, double a2, double r1, double r2);

// Ribs over a lobe polygon: quadrilateral q joins the points a, a + s, b and
// b - s (a = q s counting up from 0, b counting down from `inicio` by s)
// until a reaches b, each white with a black edge of `anchoPluma` pixels.
void DibujarBandaLobulo(Lienzo& lienzo, const std::vector<TPunto>& poligono, int paso, int inicio, int anchoPluma);

// Spikes at the round(H) peak angles (kind "DT...").
void DibujarDientesArmonicos(int cx, int cy, Lienzo& lienzo, double H, double fase, double rotacion,
                             double amplitud, const std::string& tipo, int radioMinimo, int radioPleno);

// The wedge of harmonic H in the dial of octaves of the design's division
// count (kind "DV" + letter); adds A^2 to SumaCuadradosAmplitud.
void DibujarOctavasArmonicas(bool primera, int cx, int cy, Lienzo& lienzo, double H, double amplitud,
                             const std::string& tipo, int radioMinimo, int radioPleno, int radioBase);
