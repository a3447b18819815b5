// Reports on a transformed complex grid: tables of amplitude and phase over a
// window of signed wave numbers with a low-pass filter, the list of the
// strongest components ("domina.zil") used to keep or remove them, and the
// spectrum surface in the patch-file format of the 3-D viewer. Also the page
// element "kinoFur", which puts them together on the picture "eye128.tga".
//
// Wave numbers: row i (1-based, of R rows) has i' = i - 1 when i <= R div 2,
// else i - R - 1; the same for columns.
#pragma once

#include <string>

#include "signal/rejilla.h"

struct TDispositivo;

int NumeroDeOnda(int indice, int n);

// Lists the |n| (at most 512) strongest points (power re^2 + im^2 >= 0.01) of
// the nFilas x nColumnas corner in "domina.zil" (working folder), then: n >= 1
// keeps only the listed points, n < 0 clears them except [0][0]; n = 0 lists
// nothing and changes nothing. Among equal powers a later point goes first.
void SeleccionarDominantes(TRejillaCompleja& rejilla, int nFilas, int nColumnas, int n);

// Writes the amplitude and phase table of wave numbers |i'| <= min(kFilas,
// nFilas div 2), |j'| <= min(kColumnas, nColumnas div 2) to `archivo` (a bare
// name in the working folder), filters the corner in place (gaussiano: times
// exp(-(i'/kFilas)^2 - (j'/kColumnas)^2); else points with |i'| > kFilas or
// |j'| > kColumnas cleared) and writes the table again. A width of 0 in a
// direction keeps only wave number 0 there (the Gaussian's limit).
void FiltrarEspectro2D(TRejillaCompleja& rejilla, int nFilas, int nColumnas, int kFilas, int kColumnas,
                       bool gaussiano, const std::string& archivo, const std::string& titulo);

// The spectrum surface |F|^(1/4) escala over the wave-number plane as a patch
// file of (nFilas - 1) 2 (nColumnas - 1) triangles coloured by phase.
void EscribirSuperficieEspectro(const std::string& archivo, const TRejillaCompleja& rejilla, int nFilas,
                                int nColumnas, double escala);
// The same file as text.
std::string TextoSuperficieEspectro(const TRejillaCompleja& rejilla, int nFilas, int nColumnas, double escala);

// The element "kinoFur" in the box (izquierda, arriba, ancho): the picture
// "eye128.tga" of the working folder, its amplitude spectra and the picture
// rebuilt from its trunc(edad) dominant components, in three columns; with
// onda > 1 also the channel images. Writes "r.ptc", "g.ptc", "b.ptc" and
// "domina.zil". The cell size shrinks (down to one point in every few) so
// that the three columns of four rows fit the box, whose height `alto`
// limits only when above 0; a line of captions over the columns says what
// each holds, and the first row of the middle column keys the spectra's
// colours. dia, latitud and longitud are not used.
void AnalizarImagenFourier(int izquierda, int arriba, int ancho, double onda, double armonico, double edad,
                           double dia, double latitud, double longitud, int alto, TDispositivo& dispositivo);
