// Swinging surfaces: for each taking-part planet of chart 1 and each active
// harmonic a ring, wall, membrane or spherical-harmonic body whose shape
// swings k times around the circle, turned to the planet's longitude, plus
// fixed reference shapes, all into the patch file "vaiven.ptc". A crystal of
// 27 spheres is a test figure of the same writer. Nothing is drawn.
#pragma once

#include <string>
#include <vector>

#include "foundations/vectores.h"
#include "scenes3d/models/libra.h"

// Limits (see the README): "angular=" and "radial=" each, and the grid
// cells of one run (one shape on its own, or every shape of the driver),
// about 10 s and 26 MB of "vaiven.ptc". Past them the run throws std::runtime_error
// with the refusal and leaves the old file.
constexpr int LimiteVaivenAngular = 20000;
constexpr int LimiteVaivenRadial = 20000;
constexpr long long LimiteVaivenCeldas = 100000;

// Added to every vertex; read from "x0=", "y0=", "z0=" at the start of a run.
extern TVector3 DesplazamientoVaiven;
void LeerDesplazamientoVaiven();

// One shape: the code's characters choose the shape and its variants.
struct TLlamadaVaiven {
    std::string Codigo;
    std::string Archivo = "vaiven.ptc";
    std::string Modo = "o";  // "o" rewrites, "a" appends
    TVector3 P{0, 0, 1}, E{1, 0, 0}, F{0, -1, 0};
    int K = 1;
    double A = 0, B = 0, C = 0, D = 0;  // D a longitude in degrees
    double Valor = 1, Saturacion = 1, Tono = 0;
    // Only the spherical-harmonic body "C" reads these.
    double H = 1, W = 1, Edad = 0;
    bool Muchos = false;       // coefficients from the "ajusta" input file
    bool Invariantes = false;  // the single-point table of the planet at (C, D)
    bool PorGrados = false;    // the allowed-degrees filter is in force
    int LimiteGrado = 0;
};

// Radius of the plain spherical-harmonic body at (longitude, latitude):
// a x EvaluarTerminoDesfasado(n, m, 1, d, latitude, longitude) + b.
double RadioArmonicoVaiven(int n, int m, double a, double b, double d, double longitud, double latitud);

// The text of one shape block (count line and triangles; the "muchos" body
// writes the count line 999999 in mode "o" only). `aviso` receives a note
// when a "muchos" body found no coefficients (then the block is empty).
std::string TextoVaiven(const TLlamadaVaiven& l, std::string* aviso = nullptr);
// Writes one block to the call's file in its mode; throws std::runtime_error
// (Spanish) when the file cannot be written.
void EscribirVaiven(const TLlamadaVaiven& l, std::string* aviso = nullptr);

// The driver: the first option word of "crystal", "calabaza", "anillo",
// "vibrante" chooses the set. Taking part are the points whose code occurs
// in v.Puntos; the active harmonics are ExpandirRangos(TextoArmonicosActivos()).
// "vaiven.ptc" is written whole through a temporary when the run ends.
// Returns the notes of the run.
std::vector<std::string> GenerarVaivenes(const std::vector<TPuntoAnillo>& puntos, const TValoresLibra& v);
