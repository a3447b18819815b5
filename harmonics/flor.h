// The harmonic flower element ("pwf"): in a square box, a table of the
// angular relations between the points of up to three charts. Every cell
// holds a small dial whose hand shows the angle between two points times the
// current harmonic, coloured by the harmonic 1..12 that angle fits best, or
// the angle as a number or a fraction of the circle ("texto", "/", "@"). With
// "RPB" the columns are the active harmonics and each cell shows a point's
// phase against the resultant of the sum point set. The projection word
// chooses two other pictures: the obliquity diagram ("AR") and the
// spherical-harmonic power triangle ("3D", modified by "latit", "local", "Pr").
//
// The shared obliquity OblicuidadVigente is changed while the element draws
// and put back on every way out.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/lienzo.h"

class TCarta;
struct TDispositivo;

// Draws the element in the box (x, y, ancho, alto; made square). cartas are
// the page charts (chart 1 first); numCartas (1..3) of them are used.
// Throws std::runtime_error when a listing of the "3D" picture cannot be written.
void DibujarCampoPotencia(std::string_view opciones, std::string_view puntos, std::string_view proyeccion,
                          int numCartas, std::span<TCarta* const> cartas, TDispositivo& dispositivo, int x, int y,
                          int ancho, int alto);

// The k in primero..ultimo with the largest cos(k angulo); a later k wins only
// when strictly larger; primero when the range is empty.
int ArmonicoDeMayorCoseno(int primero, int ultimo, double angulo);
// k := ArmonicoDeMayorCoseno; p := round(angulo k / 360), k when that is 0.
void FraccionDeCirculo(int primero, int ultimo, double angulo, int& p, int& k);

// The small dial of a cell: a circle (unless the option word holds "C"), the
// 0 degree mark on the left (unless "A") and a hand at the angle (degrees,
// counter-clockwise from the left).
void DibujarDialCelda(Lienzo& lienzo, int x, int y, TColor color, double angulo, double anchoCelda,
                      std::string_view opciones);
// The phase mark of an "RPB" cell: a cross and a disc above the centre near
// the phase, below it near the opposite phase, in the hue of the angle.
void DibujarFaseCelda(Lienzo& lienzo, int x, int y, double angulo, double anchoCelda);
// The "AR" picture in the square (x, y, lado): how much the right-ascension
// arc of every ecliptic arc exceeds its length, at obliquity 23.45. The
// title, the hue key and the axes' degrees and names lie inside the square.
void DibujarDiagramaOblicuidad(Lienzo& lienzo, int x, int y, int lado);
