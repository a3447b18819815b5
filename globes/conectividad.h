// The lattice connectivity of a point set: every pair angle is classified
// against the nine characteristic vertex angles of the Platonic solids; the
// page shows the pair matrix coloured by class, the "close" pairs (classes
// of 109.47, 70.53 and 41.81 degrees) as great-circle arcs on a mirrored
// world map, and a histogram of all pair angles with the class bands; the
// close pairs are listed in base name + ".lkn".
#pragma once

#include <array>
#include <string>

#include "globes/puntosesfera.h"

struct TDispositivo;

struct TClaseAngulo {
    double Centro;      // degrees
    double Semiancho;   // degrees
    double Tono, Saturacion, Brillo;
    const char* Solidos;  // t tetrahedron, c cube, o octahedron, d dodecahedron, i icosahedron
};
extern const std::array<TClaseAngulo, 9> ClasesAngulo;

struct TClasificacionAngulo {
    int Clase = 0;       // 1..9, 0 for none
    double Peso = 0.0;   // 0.95..1 for the close classes 1, 2 and 4, else 0
    bool Cercano = false;
    double Tono = 0.0, Saturacion = 0.0, Brillo = 0.9;  // light grey unless close
};
TClasificacionAngulo ClasificarAngulo(double grados);

// Draws the page into the box (left, top, width, height in pixels) and
// writes base name + ".lkn" (bare stem, working folder). The points' Vector
// fields must be set (CalcularVectoresPuntos).
void AnalizarConectividad(int cuenta, const TListaPuntos& lista, const std::string& base, TDispositivo& dispositivo,
                          int izquierda, int arriba, int ancho, int alto);
