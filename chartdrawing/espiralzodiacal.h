// The helical zodiac strip (page keyword "espiral"): the zodiac as a band
// wound into a coil seen obliquely, turning round the box's centre while its
// axis drifts along a tilted line, with tick marks at the sign boundaries,
// the sign glyphs and the chart's bodies. With the sub-harmonic W above 1,
// W turns of the zodiac share the coil.
//
// Parameter text, comma-separated: mode ("c" exactly draws every item, any
// other only the two end marks of the first zodiac turn; an "f" anywhere adds
// the arrow), strip angle per degree (3), coil length in turns (3), axis
// drift as a fraction of the radius (0.675), axis tilt in degrees (45), radius
// divisor (3.5), outer factor of the band (1.175).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "chartdrawing/sumasarmonicas.h"
#include "foundations/dispositivo.h"

inline constexpr int MaxItemsEspiral = 124;

struct TParametrosEspiral {
    std::string Modo;
    double AnguloPorGrado = 3;    // F2
    double Vueltas = 3;           // F3
    double Deriva = 0.675;        // F4
    double Inclinacion = 45;      // F5
    double Divisor = 3.5;         // F6
    double FactorExterior = 1.175;  // F7
};
TParametrosEspiral LeerParametrosEspiral(const std::string& texto);

struct TItemEspiral {
    float Angulo = 0;        // degrees along the coil
    double Posicion = 0;     // where the band drawing reaches it
    double Espacio = 0;      // angular room of a sign
    double Interior = 1, Exterior = 1;  // radius factors
    int Pluma = 1;
    char Tipo = 'r';         // 'r' tick, 'z' sign glyph, 'b' body glyph
    float Desvio = 0;        // degrees: a body glyph moved along the coil, and its tick's outer end with it
    std::string Texto;       // sign: the sign number 1..12 as a character code; body: its letter
    bool Dibujado = false;
};

// The items of a strip in order of creation, at most 124, with those beyond
// the coil already marked as drawn; W the sub-harmonic rounded.
std::vector<TItemEspiral> CrearItemsEspiral(const TParametrosEspiral& p, int W,
                                            std::span<const TPosicionItem> puntos);

// Draws the strip into the box (left, top, width, height).
void DibujarEspiralZodiacal(const std::string& nombre, const std::string& parametros, TDispositivo& dispositivo,
                            std::span<const TPosicionItem> puntos, int izquierda, int arriba, int ancho, int alto);
