// Plots of orb curves and their spectra for the figures of harmonic theory:
// the polar dial of a curve, the model cell (a curve beside its spectrum),
// the polar and linear curve plots, the phase-signed bar spectra with their
// labelling rules, the vertical value axis, and the four feeders of the
// general bar spectrum (aspect fraction, curve, fixed table, hue colours).
//
// Pixel coordinates with y down. Polar plots put sample i of a curve with
// last index n at the angle 2 pi i/n + pi counter-clockwise from +x, so 0 is
// left of the centre, as in a chart wheel. Font sizes are drawing units
// scaled to the current target (EscalarAPixeles); colours go through
// ColorDeDispositivo.
#pragma once

#include <span>
#include <string>

#include "harmonics/curvasorbe.h"
#include "platform/lienzo.h"

// Label settings the figures set before they draw: harmonic k carries its
// amplitude label when k mod PasoRotulosEspectro = DesfaseRotulos, and its
// number in the general spectrum when k mod PasoNumerosEspectro =
// DesfaseRotulos. A step below 1 labels nothing.
extern int PasoRotulosEspectro;
extern int PasoNumerosEspectro;
extern int DesfaseRotulos;

// Vertical value axis at x: value v at y0 - round(alto v / rango). The ends
// are widened to whole steps, but never above rango (the top of the room
// `alto` stands for) nor below menor; when the labels would crowd,
// segundoPaso is used instead. formato is a printf conversion without "%" such as "7.4f".
// lineaBase receives y0. Draws nothing for a step or range not above 0.
void DibujarEjeValores(Lienzo& l, int x, int y0, int alto, const std::string& formato, int& lineaBase,
                       double segundoPaso, double paso, double mayor, double menor, double rango);

// Polar dial of a curve around (cx, cy) with radius R: the zero level on the
// circle of radius 2R/3, one spike per sample (red up, cyan down) of length
// value / divisor times R/3, a degree ring and three titles above the centre.
void DibujarDialCurva(Lienzo& l, const std::string& titulo1, const std::string& titulo2, const std::string& titulo3,
                      int cy, int R, int cx, double divisor, int n, const CurvaOrbe& curva);

// A curve beside its spectrum (harmonics 0..K): a polar plot, or a linear plot
// over -180..180 above the spectrum when titulo2 contains "180".
void DibujarCeldaModelo(Lienzo& l, const std::string& titulo1, const std::string& titulo2, double tamano, int lineaBase,
                        int ancho, int izquierda, int K, int n, const CurvaOrbe& curva, double tamanoTitulo);
// The curve as one blue polyline around (cx, cy): value 0 at radius 2c/3, 1 at c.
void DibujarCurvaPolar(Lienzo& l, int cx, int cy, int c, int n, const CurvaOrbe& curva);
// The curve shifted by half a turn over the width (0 in the middle), with
// stems every 20 samples and an axis labelled -180..180 every 30 degrees.
void DibujarCurvaLineal(Lienzo& l, int izquierda, int base, int ancho, int alto, int n, const CurvaOrbe& curva);

// Phase-signed bars for harmonics 0..K: height cos(phase) A_k over the sum of
// the largest amplitudes with phase near 0 and near 180 (at least 0.01),
// labelled with k and 10000 A_k, beside a value axis.
void DibujarBarrasEspectro(Lienzo& l, std::span<const double> amplitudes, std::span<const double> fases, int K,
                           int alto, int ancho, int base, int izquierda);

// The general bar spectrum of harmonics 0..n with its titles. colores,
// fases and amplitudes are indexed 0..n. Amplitude labels show factor A_k
// where |A_k| exceeds umbral times the scale; numbersBelow puts the harmonic
// numbers under the baseline, tituloUnaLinea writes the titles on one line.
void DibujarEspectroRotulado(Lienzo& l, const std::string& titulo1, const std::string& titulo2,
                             const std::string& titulo3, double tamano, int base, int ancho, int izquierda,
                             int divisorHueco, int anchoPluma, int n, std::span<const TColor> colores,
                             std::span<const double> fases, std::span<const double> amplitudes, double umbral,
                             double factor, bool numerosAbajo, bool tituloUnaLinea, int xTitulo);
// Spectrum of the aspect numerador/denominador for harmonics 0..n: bar k is
// cos(k 360 numerador/denominador), bar 0 empty. Draws nothing for a zero
// denominator.
void DibujarEspectroAspecto(Lienzo& l, const std::string& titulo1, const std::string& titulo2,
                            const std::string& titulo3, double tamano, int base, int ancho, int izquierda, int n,
                            double denominador, double numerador, int xTitulo);
// The general spectrum with bar k in the hue 27.5 (k - 1).
void DibujarEspectroTonos(Lienzo& l, const std::string& titulo1, const std::string& titulo2,
                          const std::string& titulo3, double tamano, int base, int ancho, int izquierda, int n,
                          std::span<const double> fases, std::span<const double> amplitudes, double umbral,
                          double factor, bool bandera, int xTitulo);
// The spectrum 0..K of a curve.
void DibujarEspectroCurva(Lienzo& l, const std::string& titulo1, const std::string& titulo2,
                          const std::string& titulo3, double tamano, int base, int ancho, int izquierda, int K, int n,
                          const CurvaOrbe& curva, int xTitulo);
// A fixed table of amplitudes 0..K drawn as a spectrum with zero phases.
void DibujarEspectroTabla(Lienzo& l, const std::string& titulo1, const std::string& titulo2,
                          const std::string& titulo3, double tamano, int base, int ancho, int izquierda, int K,
                          std::span<const double> tabla, int xTitulo);

// Colour of bar k of the aspect spectrum for w = k 360 numerador/denominador
// (degrees): yellow at the exact multiples, else by the signs of cos w and -sin w.
TColor ColorBarraAspecto(double w);
