// Tube segments written as blocks of triangles of a patch file: the tree and
// balance generators build their scenes from them.
#pragma once

#include <string>

#include "foundations/vectores.h"

struct TRama {
    TVector3 Origen;
    TVector3 Eje;                    // unit length
    TVector3 Traves1, Traves2;       // unit, at 0 and 90 degrees around the axis
    double Inicio = 0.0, RadioInicio = 0.0;
    double Fin = 0.0, RadioFin = 0.0;
    double Tono = 0.0, Saturacion = 0.0, Brillo = 1.0;
    std::string Etiqueta;            // up to 7 characters
    std::string Marcas;              // "Ir": sides coloured by angle; "ND": unshaded
};

// The block of one tube: a header line with its patch count, then the
// triangles. `arbol` is the expression-tree mode (a label triangle is added).
// Sides below 3 count as 3, rings below 1 as 1; strides below 1 as 1.
std::string TextoTuboPtc(const TRama& rama, int pasoLados, int pasoAnillos, int lados, int anillos,
                         double desfaseGrados, bool arbol = false);
// Writes the block into the file of the working folder (its bare name): mode "a"
// appends, any other mode rewrites. Throws std::runtime_error (Spanish) when it
// cannot be written.
void EscribirTuboPtc(const std::string& modo, const std::string& archivo, const TRama& rama, int pasoLados,
                     int pasoAnillos, int lados, int anillos, double desfaseGrados, bool arbol = false);
