// The statistics menu over a set of charts read with conditions: one page
// per statistics row, the time-series page, and (when pairs were counted)
// the two-dimensional pages of row 1 against row 2. Pages are shown in the
// picture viewer and printed from it. Also the two-dimensional Fourier
// analysis of a pair table and the demonstration rows the menu builds when
// no statistics row is in use.
#pragma once

#include <string>

#include "astronomy/estadisticas.h"
#include "astronomy/graficosestadistica.h"
#include "astronomy/graficosestadistica2d.h"
#include "foundations/dispositivo.h"

// Runs the menu until "Cancelar". Pages that cannot be drawn (a missing
// file, a class outside a table) show their message and the menu comes back.
void MenuEstadistica(TDispositivo& dispositivo);

// Input box "Resultados": the typed integer, the default when the text is no
// integer, 0 when cancelled.
int PedirResultado(const std::string& pregunta, int defecto);

// The two-dimensional pages: the distribution of the pair table (or its
// difference from its transpose), its Fourier coefficients (modo 1), or,
// without the pair table, the dispersion rings. Modo -1 asks the sub-menu.
void MostrarDistribucion2D(TDispositivo& dispositivo, bool tablaPares, bool diferenciaTranspuesta, int suavizado,
                           int modo, int rangoX, int rangoY);

// 2-D Fourier sums of cells (0..maxX, 0..maxY) for X wave numbers
// -terminosX..terminosX and Y wave numbers 0..terminosY (each at most 40):
// amplitude and phase (degrees 0..360); the amplitude at (0, 0) is 0.
// maxX or maxY above 124 throw ErrorEstadistica.
void AnalizarArmonicosDeCartas(const TTablaPares& tabla, TTablaFourier2D& amplitudes, TTablaFourier2D& fases,
                               int maxX, int maxY, int terminosX, int terminosY);
// destino = origen with cell (i, j), i != j, replaced by origen(i, j) - origen(j, i)
// for i, j = -1..max(a, b); the diagonal copied.
void RestarTranspuesta(const TTablaPares& origen, TTablaPares& destino, int a, int b);

// Two invented angle rows filled with random data, after the option lines in use.
void CrearFilasDeEjemplo();
void OlvidarFilasDeEjemplo();
