// Two small chart tools of the page language: the domal diagram (how far
// the Sun's house position departs from that of its projection on the
// equator while the sky turns through a day, times the current harmonic)
// and the chart series "generar" (records at equal steps written to
// "fechas.dat").
#pragma once

#include <string>

#include "platform/lienzo.h"

struct TDispositivo;
struct TRegistroNatal;
class TCarta;

struct TResumenDomal {
    int Lineas = 0;         // lines drawn
    double Mejor = 0;       // the largest |delta|, with its sign
    double D = 0;           // (p1 - 1) x 30 where it was found
    double LongitudSol = 0;
    std::string Texto;      // the summary line
};

// Draws into the box (x0, y0, ancho, alto): the summary line at its top, the
// circle below it. The Sun of the chart is turned through 721 sidereal
// angles, every other one drawn.
TResumenDomal DibujarDiagramaDomal(int x0, int y0, TDispositivo& dispositivo, TCarta& carta, int ancho, int alto);
// The same from the Sun's ecliptic longitude and latitude and the place's
// latitude (degrees), under the shared obliquity.
TResumenDomal DibujarDiagramaDomalSol(int x0, int y0, TDispositivo& dispositivo, double longitudSol,
                                      double latitudSol, double latitud, int ancho, int alto);

// The diagram's key in the box (x0, y0, ancho, alto), under the diagram:
// what the circle, the strokes and the summary's values are, in lines of
// 9.5 pixels broken to the box's width; what finds no room is left out.
void EscribirClaveDiagramaDomal(Lienzo& l, int x0, int y0, int ancho, int alto);

// Rewrites "fechas.dat" in the working folder with round(cuenta) records,
// the first at the record's moment and each `paso` days after the one
// before, written in the record's own zone. The natal-data file name is put
// back however the call ends. Returns the number of records written.
int GenerarSerieCartas(const TRegistroNatal& registro, double cuenta, double paso);
