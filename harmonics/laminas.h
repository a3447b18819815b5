// Four plates of the harmonic figures, each over a box of the page: random
// sample charts of seven chart shapes, the partile scale with the lobes of
// the global harmonic, a degree ring with a nonagon and its three triangles,
// and the strength of harmonics 0..15 for orbs of 10 to 60 degrees in an
// oblique three-dimensional projection. A longitude lambda is drawn at
// lambda + 180 degrees, so 0 lies left of the centre.
#pragma once

#include <array>

#include "platform/lienzo.h"

using TMuestraFigura = std::array<double, 10>;

// A random sample chart of a shape type (1, 2, 3, 4, 6, 7, 8), drawn again
// until its conditions hold; other types leave the longitudes as they were.
void GenerarFiguraAleatoria(int tipo, TMuestraFigura& longitudes);

void DibujarMuestrasFiguras(Lienzo& l, int izquierda, int arriba, int ancho, int alto);
void DibujarRadiosFigura(Lienzo& l, const TMuestraFigura& longitudes, TColor color, int x, int y, int ancho,
                         int alto);

// Units per degree, label interval, label offset and orb of the partile
// scale for the global harmonic H (1..6); false otherwise.
struct TAjustePartil {
    int UnidadesGrado, Intervalo, Desfase;
    double Orbe;
};
bool AjustePartil(int H, TAjustePartil& ajuste);
// Nothing for H outside 1..6.
void DibujarPartil(Lienzo& l, int H, int izquierda, int arriba, int ancho, int alto);

void DibujarEneagono(Lienzo& l, int izquierda, int arriba, int ancho, int alto);
void DibujarOrbeArmonico3D(Lienzo& l, int izquierda, int arriba, int ancho, int alto);
