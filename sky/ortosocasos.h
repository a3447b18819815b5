// The rise/set chart "Ortos y Ocasos" of the "visibles" element: for about
// thirteen months from the chart's day, one column per day, the rising and
// setting of the Sun and of one chosen body at the chart's place, on a
// vertical axis of sidereal angle mapped onto 0..24 hours.
#pragma once

#include <string>

#include "platform/lienzo.h"

struct TDispositivo;
class TAstroBase;
class TCarta;

// The chart always spans this many days from 0h UT of the chart's day.
inline constexpr double SpanOrtosOcasos = 395.67905;

// Ecliptic longitude of a point code at a day number, read on the work
// ephemeris EfemeridesAuxiliar after setting its date and the place and
// zone of `lugar`; `latitud` receives the ecliptic latitude. 0 (and
// latitude 0) when the code cannot be computed.
double PosicionConLugar(const std::string& codigo, double dia, const TAstroBase& lugar, double& latitud);

// Sidereal angles (0..360, measured from the meridian angle r0 of the day's
// start) at which the point (lambda, beta) rises and sets at latitude phi,
// under OblicuidadVigente and without refraction. False (angles untouched)
// for a point that never sets.
bool AngulosOrtoOcaso(double lambda, double beta, double phi, double r0, double& orto, double& ocaso);

// What the marks of one day need: the plot frame and the chart's start.
struct TGraficoOrtos {
    Lienzo* L = nullptr;
    int X0 = 0, W = 0, Ym = 0, D = 0;
    double T0 = 0;
    int Tic = 1;              // round(4 * width / 640)
    int PlumaMarca = 3;       // three times the entry pen width
    TColor Ranuras[16] = {};
    // Heights of the Sun's last rise and set marks (the month lines use them).
    int YOrtoSol = 0, YOcasoSol = 0;
    int ColumnaX(double t) const;
    int Altura(double angulo) const;
};

// The rise and set marks of one body on day t: dot style (a short line) or
// dash style (the set mark across the whole day, Sunday ticks when `domingo`).
// With `sol` the night before sunrise and after sunset is shaded first and
// the Sun's heights are kept in `g`.
void MarcarOrtoOcaso(TGraficoOrtos& g, double t, double lambda, double beta, double phi, double r0, int ranuraOrto,
                     int ranuraOcaso, bool puntos, bool sol, bool domingo);

// The whole chart into the box, for the place and zone of the chart; the body
// is the first letter of DominiosArmonicos. The shared obliquity is put back.
void DibujarOrtosOcasos(TDispositivo& dispositivo, const TCarta& carta, int izquierda, int arriba, int ancho,
                        int alto, const std::string& lugar);
