// Small figures every page uses: the elapsed-time stamp of a page and the
// triangular grid of the harmonics of point pairs.
#pragma once

#include <cstdint>
#include <string>

#include "foundations/dispositivo.h"

class TEfemerides;

// " " and the milliseconds since `inicio` (the platform's tick counter). With
// the composition letter "t": bold Arial of EscalarAPixeles(tamano) points at
// (x, y + fila x text height) in red; otherwise 7 points at x = 10, one text
// row above the device's top margin less 10 pixels, in green.
void MarcarTiempo(int tamano, int fila, std::uint32_t inicio, int x, int y, TDispositivo& dispositivo);
// The stamp's text for an elapsed time.
std::string TextoTiempo(std::uint32_t transcurrido);

// Grid of the harmonics of the pairs of the harmonic-domain points (composition
// letter "r" only): column headers along the base, row headers at the left,
// and per pair an icon (harmonics 1, 2, 3, 4, 6), the harmonic number, or "N"
// when the pair forms no aspect. `tamano` sets the text height (tamano / 24,
// or / 20 with "Q"); the grid's bottom-left is at (izquierda, base).
// With `rueda` given (a radius over 0), a grid that would reach into the
// wheel's circle at its least readable size is left out; with `Omitida`,
// left out all the same (the wheel's planets need its corner). Either way
// a line says so. True when the grid was drawn.
struct TRuedaCuadricula {
    int CentroX = 0, CentroY = 0;
    int Radio = 0;
    bool Omitida = false;
};
bool DibujarCuadriculaArmonicos(TDispositivo& dispositivo, TEfemerides& carta, int izquierda, int base,
                                int tamano, const TRuedaCuadricula& rueda = {});
