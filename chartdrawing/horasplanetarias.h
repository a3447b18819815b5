// The planetary-hours ring (item 'U'): the day from sunrise to sunset and the
// night to the next sunrise, each cut into 12 equal parts of sidereal time;
// every hour boundary stands at the ecliptic degree rising at that moment and
// every hour carries the glyph of its ruler in the Chaldean order.
#pragma once

#include <array>

#include "platform/lienzo.h"

// Rulers in Chaldean order: Saturn, Jupiter, Mars, Sun, Venus, Mercury, Moon.
inline constexpr const char* SecuenciaRegentes = "sjmevhl";

// Weekday number of the day number d with the weekday angle a (degrees):
// round(d - a/360.98564733 + 7000000) mod 7; 1 for 1901-01-01, a Tuesday.
int DiaSemanaRegentes(double dia, double angulo);
// Ruler letter of day hour i (1..12) or night hour i of weekday w.
char RegenteHora(int w, int i, bool noche);

// The sunrise, sunset and next sunrise of the chart's day and the ecliptic
// degrees of the 25 hour boundaries.
struct THorasPlanetarias {
    double AmanecerSideral = 0;   // s1, sidereal angle of the sunrise
    double OcasoSideral = 0;      // s2
    double SiguienteSideral = 0;  // s3, of the next sunrise
    double AnguloSemana = 0;      // a
    int DiaSemana = 0;            // w
    std::array<double, 13> LimitesDia{};    // λ_0..λ_12, sunrise to sunset
    std::array<double, 13> LimitesNoche{};  // sunset to the next sunrise
};
// From the Sun's longitude and daily motion, the place's latitude φ, the local
// sidereal time θ and the day number. When the Sun lies within 2 degrees of
// the ascendant the sunrise search starts one degree of sidereal time away.
THorasPlanetarias CalcularHorasPlanetarias(double velocidadSol, double longitudSol, double latitud, double theta,
                                           double dia);

// Draws the ring between radii r and R around (cx, cy) turned by ρ; `desfase`
// and `escalaVertical` as the painter passes them (0 and 1). Leaves the
// canvas font "Courier New" for the items that follow.
void DibujarTablaRegentes(int cx, int cy, int r, Lienzo& lienzo, double desfase, double velocidadSol,
                          double longitudSol, double longitudLugar, double latitud, double theta, double dia,
                          double rotacion, double escalaVertical, int R);
