// The yearly sky track of one body over the place of a chart ("vosk"): its
// position at every hour of every day of the chart's year as coloured dots
// on a 360 x 180 degree frame, and in the same pass a ray-tracer scene
// "vosk.ryt" (the observatory model "observat.ryt" up to its "fin" line, then
// one cylinder along the ray continued from the observing point to the
// ground for each chosen sample) with the sample list "vosk.zil".
// Positions are read horizontally and geocentrically whatever mode the page
// left (the shared options are put back after): the track is the sky of the
// place, azimuth across and altitude up, in hour loops through the year.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lienzo.h"

struct TDispositivo;
class TCarta;
class EscritorTexto;

// The frame in a cell (x, y, ancho, alto pixels): R pixels for 360 degrees,
// S pixels for 180, (X0, Y0) the point at 0 degrees.
struct TMarcoRayos {
    double R = 0, S = 0;
    int X0 = 0, Y0 = 0;
    TPunto Punto(double a, double b) const;
};
TMarcoRayos MarcoRayos(int x, int y, int ancho, int alto);

// The lines of an observatory model copied into the scene: each cut to 120
// characters, up to the end or to the first line that contains "fin" (not
// copied).
std::vector<std::string> LineasModeloObservatorio(std::string_view texto);

// What decides the scene lines of one sample.
struct TOpcionesRayos {
    bool Incidentes = false;     // "incidentes": also the incoming ray
    bool FantasmaIncidente = false;  // "nosombrai"
    bool FantasmaSombra = false;     // "nosombrar"
    char Trazas = '5';           // first character of "trazas="
    int MesCarta = 1, DiaCarta = 1;  // the chart's own day (mode "5")
};

// One sample of the first pass: its line in "vosk.zil" and, when the mode
// chooses it, its cylinders in the scene. k is the day index (0..364), hora
// and minuto the UT time, (a, b) the frame point in degrees, tono the hue.
void EscribirRayoSolar(EscritorTexto& escena, EscritorTexto& muestras, const TOpcionesRayos& o, int k, int mes,
                       int dia, int hora, int minuto, double a, double b, double tono);

// The element: frame (inside the cell by the largest dot's radius), caption,
// both passes of dots, and (unless "noray")
// "vosk.ryt" and "vosk.zil" in the working folder. The body is the first
// letter of DominiosArmonicos. The chart is left at the last sample. Throws
// std::runtime_error (Spanish message) when "observat.ryt" is missing or an
// output file cannot be written.
void DibujarRayosSombra(int x, int y, int ancho, TDispositivo& dispositivo, TCarta& carta, int alto);
