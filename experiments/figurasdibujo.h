// The built-in figures of the page keyword "dibujo": "rejilla" (a millimetre
// grid), "desarrollo" (the flat development of an oblique truncated cone) and
// "reticulo" (a central projection of the lattice of 2^i 3^j 5^k with arrows
// for the factors 2, 3 and 5).
#pragma once

#include <array>
#include <string>
#include <vector>

struct TDispositivo;
struct TEstadoDibujo;

// Millimetre lines over the drawing rectangle of a prepared drawing, every
// tenth blue, one line past the right and the bottom edge.
void DibujarRejilla(TEstadoDibujo& e);

// ---- Development of the oblique cone ----------------------------------------------------

// Base radius R, apex height h (the apex above the base point at angle 0)
// and truncation fraction t (0.0001..0.9999) from the page values H, W and
// the "guante" text ("c1", "c2" fixed cones, "c2" winning).
struct TConoOblicuo {
    double Radio = 10, Altura = 10, Corte = 0.1;
};
TConoOblicuo ConoDeValores(double armonico, double onda, const std::string& guante);

struct TPunto2 {
    double x = 0, y = 0;
};
// One generator a degree (361): top point T and base point F of each in the
// plane, millimetres, the unrolled apex at the origin.
struct TGeneratrizPlana {
    TPunto2 Arriba, Base;
};
std::vector<TGeneratrizPlana> DesarrollarCono(const TConoOblicuo& cono);

// The development drawn one millimetre a unit from the cell's centre.
void DibujarDesarrollo(TDispositivo& d, int x0, int y0, int alto, int ancho);

// ---- Lattice of 2^i 3^j 5^k ------------------------------------------------------------

struct TBolaReticulo {
    int Etiqueta = 0;
    std::array<double, 3> Centro{};
    double Radio = 300;
};
struct TAristaReticulo {
    int Desde = 0, Hasta = 0;  // indices into the balls
    int Clase = 0;             // the factor, 2, 3 or 5
};
// The 22 balls kept, in table order, centred on the origin.
std::vector<TBolaReticulo> BolasReticulo();
// An edge from m to n wherever label(n) = label(m) times 2, 3 or 5.
std::vector<TAristaReticulo> AristasReticulo(const std::vector<TBolaReticulo>& bolas);

void DibujarReticulo(TDispositivo& d, int x0, int y0, int alto, int ancho);
