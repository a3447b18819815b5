// Two figures that arrange whole numbers: the table of harmonic families
// (harmonics 1, 2, 3, ... in rows of N columns, the multiples of H marked
// with the strength a Gaussian orb gives them, and the column sums), and
// the theosophical sums of a denominator n (every split a + b = n as three
// superposed waves of a, b and n cycles).
#pragma once

#include <array>
#include <string>

#include "platform/lienzo.h"

// Amplitude of harmonic m of a Gaussian orb of width f of the circle:
// 2.5065 f exp(-4.934125 (m f)^2), 0 once the exponent reaches 100.
double FuerzaGaussiana(int m, double f);

// The orb fraction of the table: the age for directions over 360 when above
// 0, else 1/13.
double FraccionOrbeFamilias(double edad);

// Column sums 1..24 of the families table (index 0 unused) and the best column.
struct TSumasFamilias {
    std::array<double, 25> Suma{};
    int Mejor = 1;
};
// The sums over rows 0..4 rows, as the table computes them (N cut to 24).
TSumasFamilias SumasFamilias(int N, int H, int filas, double f);

// Most rows a table or a theosophical figure draws; larger counts are cut.
inline constexpr int MaxFilasFamilias = 240;

// The table in the box (x, y, w, h). `filasTexto` is the harmonic colour text;
// a text that is no integer gives `filasDefecto` rows. N below 1, H below 1
// or negative rows draw nothing.
void DibujarFamilias(Lienzo& l, int N, int H, int filasDefecto, const std::string& filasTexto, double edad, int alto,
                     int ancho, int y, int x);
// A typed denominator can be any size: at most this many rows and division
// marks are drawn.
inline constexpr int MaxFilasTeosoficas = 60;
inline constexpr int MaxMarcasTeosoficas = 720;
// round(n/2 - 0.45) rows a + (n - a); nothing below 2.
void DibujarSumasTeosoficas(Lienzo& l, int n, int izquierda, int ancho, int alto, int arriba);
void DibujarOndasTeosoficas(Lienzo& l, int a, int b, int n, double amplitud, int base, int ancho, int izquierda);
