// The pictures of the formula element: a set of harmonic components
// (harmonic number, amplitude, phase) drawn in the element's box as the sum
// wave over 0..430 degrees, as one wave per component with the dominant one
// labelled ("dom"), or as a bar spectrum of amplitude by harmonic number.
//
// Components come as three arrays indexed 1..n (entry 0 unused, n at most
// 96); component k is the wave A_k cos(h_k x - phi_k) of the angle x in
// degrees. Every value is divided by the scale before it is drawn.
#pragma once

#include <span>
#include <string>

#include "platform/lienzo.h"

inline constexpr int MaxComponentesOnda = 96;

// Rounded harmonic number of the largest term of the last evaluated sum when
// that term is above 0 (else 0), and of the smallest term when below 0.
extern int ArmonicoDominanteMax;
extern int ArmonicoDominanteMin;

// Sum of A_k cos((h_k x - phi_k) pi/180) for k = 1..n (x in degrees); sets
// the two dominant harmonics (ties keep the earlier component). n is clamped
// to 0..96 and to the arrays given.
double SumaOndaArmonica(std::span<const double> h, std::span<const double> A, std::span<const double> fase, int n,
                        double x);
// As SumaOndaArmonica, also giving the largest term (0 when none is above 0).
double SumaOndaArmonica(std::span<const double> h, std::span<const double> A, std::span<const double> fase, int n,
                        double x, double& mayorTermino);

// The wave graph in the box (pixels). Option letters: "g" and "G" widen the
// pen to 1 and 1.5 mm, "t" adds the phase and amplitude annotation, "c" fills
// the strips under the curve in the colour of the dominant harmonic; the
// exact text "dom" draws each component on its own (values 0.5 + 0.5 A cos)
// with the harmonic number over its dominant peaks. Draws nothing for n = 0
// or a scale that is not positive.
void DibujarOndaArmonica(std::span<const double> h, std::span<const double> A, std::span<const double> fase,
                         Lienzo& lienzo, int izquierda, int arriba, int ancho, int alto, const std::string& opcion,
                         int n, double escala);
// Pixel height of the bar spectrum's harmonic numbers in a box `ancho` wide.
double AlturaNumerosEspectro(int ancho);
// The bar spectrum: harmonics 0..armonicoMaximo on an axis, bar m as high as
// the amplitude of the last component whose harmonic number is exactly m.
// Draws nothing for a highest harmonic below 1 or a scale that is not positive.
void DibujarEspectroArmonico(std::span<const double> h, std::span<const double> A, std::span<const double> fase,
                             Lienzo& lienzo, int izquierda, int arriba, int ancho, int alto, int armonicoMaximo,
                             int n, double escala);
