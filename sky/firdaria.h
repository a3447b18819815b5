// Two small chart tables: the firdaria (the traditional planetary periods of
// a life, twelve major periods each split into sub-periods, with the start
// date of every sub-period) and the calendar constants of a moment (Julian
// day, centuries since 2000 and the lengths of year and months then).
#pragma once

#include <string>
#include <vector>

struct TDispositivo;
class TCarta;

// One sub-period.
struct TPeriodoFirdaria {
    bool Primero = false;     // first sub-period of its major period
    char Regente = ' ';       // body letter of the major period
    char Subregente = ' ';    // body letter of the sub-period
    double Inicio = 0.0;      // day number
    float Duracion = 0.0f;    // days
    std::string TextoInicio;  // " 5/ 3/2004", at most 12 characters
};

inline constexpr int MaxPeriodosFirdaria = 72;
inline constexpr double AnioFirdaria = 365.2422;

// Rulers in their order and their years; the first seven are the sub-ruler
// list (70 years together).
inline constexpr const char* RegentesFirdaria = "evhlsjmNS";
inline constexpr int AniosFirdaria[9] = {10, 8, 13, 9, 11, 12, 7, 3, 2};

// The 72 sub-periods from the birth day number: a day birth (Sun house
// position 7.0 or more) starts with the Sun, a night birth with the Moon.
// A variant beginning with "H" or "h" gives sub-periods in proportion to the
// sub-ruler's years, any other equal parts.
void CalcularFirdaria(const std::string& variante, std::vector<TPeriodoFirdaria>& tabla, int& cuenta,
                      double diaNacimiento, double posicionSol);

// The firdaria of the chart in the box (height, width, top, left in pixels).
void DibujarFirdaria(TDispositivo& d, TCarta& carta, const std::string& variante, int alto, int ancho, int y0,
                     int x0);

// The calendar constants of the natal record's date, time and zone texts at
// the box's top-left corner (the box size is not used).
void DibujarTablaCalendario(const std::string& fecha, const std::string& hora, const std::string& zona,
                            TDispositivo& d, int alto, int ancho, int y0, int x0);
