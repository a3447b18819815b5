// The month calendar of the "colores" element: seven weekday columns (Monday
// first), up to six week rows, each day cell a time strip in which the Moon
// is sampled 85 times; where the Moon stands in a sign-based aspect close to
// exactness with Mercury, the Sun, Venus, Jupiter, Mars or Saturn a mark is
// drawn in that planet's band: a solid line while the Moon is short of the
// exact aspect, a checker once it has reached or passed it.
#pragma once

#include <string>

#include "platform/lienzo.h"

struct TDispositivo;
class TCarta;

// Longitude of a body letter at a day number, read on the work ephemeris
// EfemeridesAuxiliar (whose date it sets and leaves) under the shared chart
// options; 0 when the body cannot be computed.
double LongitudEnFecha(char letra, double dia);

// Colour slot k of the calendar: RGB(255 - 28a, 255 - 28b, 255 - 28c) of the
// slot's three multiples (slots 1, 3, 5, 6, 7, 8, 9, 11 and 15 are defined;
// any other gives white). Not yet passed through ColorDeDispositivo.
TColor ColorRanuraCalendario(int ranura);

// The mark a Moon and a planet make at one sample.
enum class MarcaCalendario { Ninguna, Linea, Damero };

// One planet family of the calendar.
struct TFamiliaCalendario {
    char Letra;
    const char* Distancias;  // sign distances, as characters '0'..'9', 'a' (10), 'b' (11)
    int Armonico;
    int ArribaDesdeT;  // band top = T + ArribaDesdeT or M + ArribaDesdeM
    bool ArribaEnM;
    int AbajoDesdeB;   // band bottom = B - AbajoDesdeB or M - AbajoDesdeM
    bool AbajoEnM;
    int RanuraLinea, RanuraDamero;
    int Paridad;
};
// Mercury, Sun, Venus, Jupiter, Mars, Saturn, in the order they are drawn.
extern const TFamiliaCalendario FamiliasCalendario[6];

// The mark of a Moon at longitude lunaLon and a planet of the family at
// planetaLon (degrees).
MarcaCalendario MarcaLunaPlaneta(const TFamiliaCalendario& familia, double lunaLon, double planetaLon);

// The month the calendar shows for a chart: its local year and month, or the
// next month with "mes+1" in the option text.
void MesDelCalendario(const TCarta& carta, int& ano, int& mes);

// Draws the calendar of the chart's month into the box (pixels). The name
// text of the element is not used. Options: "mes+1", "bigote".
void DibujarCalendarioMensual(TDispositivo& dispositivo, const TCarta& carta, const std::string& texto, int izquierda,
                              int arriba, int ancho, int alto);
