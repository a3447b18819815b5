// Two classroom figures: millimetre paper with an exercise curve (a closed
// curve of two polynomial pieces, also written to "zil.zil"), and, with the
// option "alumnos", a centimetre grid with lines every 2 pi centimetres and,
// with "toroide", seven parabolas y = x^2 - b.
#pragma once

#include "foundations/dispositivo.h"

// Draws the figure into the box on the device's canvas.
void DibujarFiguraAlumnos(int izquierda, int arriba, int ancho, int alto, TDispositivo& dispositivo);

// The two polynomial pieces of the exercise curve.
double PolinomioEjercicio1(double x);
double PolinomioEjercicio2(double x);

// The millimetre paper and its curve; the curve's points go to "zil.zil" in
// the working folder (a write failure throws std::runtime_error). In a box
// larger than the figure the paper's millimetres grow until the figure fills
// the box's width or height, and the figure is centred on the paper; in a
// smaller box they are true millimetres and the curve is cut at the edges.
void DibujarPapelMilimetrado(int izquierda, int arriba, int ancho, int alto, TDispositivo& dispositivo);
void DibujarRejillaToroide(int izquierda, int arriba, int ancho, int alto, TDispositivo& dispositivo);
