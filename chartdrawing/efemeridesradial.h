// The ephemeris of a period bent into a ring (item 'E' of a wheel design):
// the start of the period on the inner radius, its end on the outer radius,
// the (harmonic) longitude on the angle; and its harmonic-resultant variant,
// where the size of the resultant of the codes stands on the radius.
//
// The period text is "start:step:count:codes" (foundations LeerRangoFechas);
// a text beginning with "!" or "@" asks for the resultant of the codes. Both
// drawers set the age for directions to the start of the period, widen the
// painter's band bounds, compute with a chart object of their own and show
// their progress as "Calculando Efemérides".
//
// Option text switches of the radial ring: "solo retro" (only retrograde
// stretches), "radiales=" n (every n-th radial line; 0 or less counts as 1),
// "rotular=" x (size of the date labels, default 9), "nomedallas" (no start
// medallions). The innermost date label carries its month and year.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "chartdrawing/anilloplanetas.h"
#include "platform/lienzo.h"

// Called after a drawing set the age for directions (the page remembers it).
extern void (*AvisoEdadEfemerides)();
// The progress window, installed by the program; unset parts are skipped.
struct TProgresoEfemerides {
    void (*Mostrar)(const std::string& titulo) = nullptr;
    void (*Avanzar)(int porcentaje) = nullptr;
    void (*Ocultar)() = nullptr;
};
extern TProgresoEfemerides ProgresoEfemerides;

// The period as the rings read it.
struct TPeriodoEfemerides {
    double Inicio = 0, Fin = 1, Paso = 1;
    int Cuenta = 15;      // steps
    std::string Codigos;  // "G" when none
    char Modo = 's';      // 'a' for a resultant period
    int Pasos = 16;       // how many dates the loop visits (at most 4095)
};
// Reads the period: end = start + count x step, at least start + 1; a count
// above 4094 becomes 4094 with the step recomputed; a step that would visit
// more than 4095 dates (zero, negative or tiny) is recomputed the same way.
TPeriodoEfemerides LeerPeriodoEfemerides(const std::string& periodo, double diaCarta);

// True once per code: at the first step j at which j (L + 1) div (G + 1)
// equals the code's position p (1-based) in the codes text of length L; then
// the code's flag is set.
bool MarcaDeCodigo(int paso, int cuentaPasos, int posicion, int largoCodigos, std::vector<bool>& marcas);

void DibujarEfemeridesRadial(int cx, int cy, int interior, double longitud, double latitud, Lienzo& lienzo,
                             std::span<const TPuntoFigura> puntos, const std::string& periodo, double diaCarta,
                             double rotacion, int exterior);

void DibujarEfemeridesResultante(int cx, int cy, int interior, Lienzo& lienzo, std::span<const TPuntoFigura> puntos,
                                 const std::string& periodo, double diaCarta, double rotacion, int exterior,
                                 double factorTexto = 1.0);

// The orbit plot of a period text "S..." (the "S" dropped): for each code,
// its path from the start by the step past the end, at the angle 180 + L -
// rho and the radius outer x d / D, D being 1.15 times the scale distance of
// the last code (plus one astronomical unit for geocentric charts).
void DibujarOrbitaEfemerides(int cx, int cy, int interior, int exterior, double rotacion, double diaCarta,
                             const std::string& periodo, Lienzo& lienzo);
