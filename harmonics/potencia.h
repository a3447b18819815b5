// The spherical-harmonic power triangle, the "3D" picture of the harmonic
// flower: the chart points, taken as points on the sphere, summed over every
// term (n, m) up to degree N, drawn as a triangle of cells (row n, column m)
// with the term's magnitude as a coloured disc and its phase as a dial hand;
// row powers beside the rows and the listings "socorro0.zil",
// "socorro1.zil", "lastpwf.zil" and "socorro.mwt" in the working folder. In
// read mode the terms come from a coefficient file instead of the points.
// Also the term sum over lettered points that other drawers use.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lienzo.h"

// One entry of the flower's point table (entry 0 the reference point).
struct TPuntoFlor {
    float Longitud = 0;  // degrees (times the harmonic in the table layout)
    float Latitud = 0;   // degrees
    std::string Codigo;  // at most 4 characters
    bool FinGrupo = false;
};

struct TEntradaTriangulo {
    std::vector<TPuntoFlor> Puntos;  // entry k is point k; entry 0 not used
    int Grado = 0;                   // N, at most 48 (below 0: no term)
    bool Latit = false, Local = false, Proyeccion = false;
    double LongitudLocal = 0, LatitudLocal = 0;  // lambda0, phi0 (degrees)
    ::Lienzo* Lienzo = nullptr;
    int X = 0, Y = 0, Lado = 0;  // X already moved right by one cell
    std::string Opciones;        // the element's option word ("C", "A")
    int Cuenta() const { return Puntos.empty() ? 0 : (int)Puntos.size() - 1; }
};

// Draws the triangle and writes the listings. Throws std::runtime_error
// (Spanish message) when a listing cannot be written.
void DibujarTrianguloPotencia(const TEntradaTriangulo& e);

// A term line of a coefficient file as the triangle reads it: value and phase.
struct TTerminoLeido {
    double Valor = 0, Fase = 0;
};
// The term lines of a coefficient file's contents in the default layout (n,
// m, value, phase, g, h) or the long one (n, m, value, any, g, h, phase); lines
// that do not begin with six (long: seven) numbers are skipped.
std::vector<TTerminoLeido> LeerTerminosPotencia(std::string_view contenido, bool largo);
// Largest value of the lines other than (0, 0) (0 when none).
double MayorValorTerminos(std::string_view contenido);

struct TPuntoLetra {
    char Letra = ' ';
    double Longitud = 0, Latitud = 0;  // degrees
};
struct TSumaTermino {
    double C = 0, S = 0, Magnitud = 0, Fase = 0;  // phase in degrees
};
// The term (n, m) summed over the records whose letter occurs in `letras`,
// at longitude + offset; with `diferencia` less the term at longitude +
// offset + 0.1 cos(latitude), and then C and S multiplied by 1000.
TSumaTermino SumarTerminoPuntos(std::string_view letras, std::span<const TPuntoLetra> puntos, int n, int m,
                                double desplazamiento, bool diferencia);
