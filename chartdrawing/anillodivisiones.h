// The division ring of a chart figure: a band that divides the circle into
// equal divisions (the twelve signs by default, or any multiple of a base
// count) and marks them with boundary lines, labels chosen by the label
// class, and, by the switch letters of the wheel design, colour bars, ruler
// scales, dignity backgrounds, diamonds and closing circles.
//
// Angles on the page follow the painter: a longitude λ stands at the screen
// angle 180° + λ − ρ; divisions start at longitude 0.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "chartdrawing/anilloplanetas.h"
#include "foundations/dispositivo.h"
#include "platform/lienzo.h"

// Dignity rows of "lehvmjsunp", one character per sign Aries..Pisces:
// 'd' domicile, 'e' exaltation, 'x' detriment, 'c' fall, '.' none.
inline constexpr const char* CuerposDignidades = "lehvmjsunp";
extern const char* const TablaDignidades[10];
// First and second sign (Aries..Pisces) each planet rules.
inline constexpr const char* RegenciasPrimeras = "mvhle...js..";
inline constexpr const char* RegenciasSegundas = ".....hvm..sj";

// ---- Label settings of the ring being drawn ------------------------------------------------

// Copies the class, count and step of the ring-label settings of the wheel
// design for the rings that follow; a count below 1 is taken as 1 and a
// class letter of 0 as 'W'.
void TomarEtiquetasAnillo();
char ClaseEtiquetasAnillo();
int CuentaEtiquetasAnillo();
int PasoEtiquetasAnillo();

// Label index 1..N of division P of ring i: (P + i S) mod N + 1, with the
// count N and step S last taken.
int IndiceDivision(int P, int i);

// ---- Small angle functions ------------------------------------------------------------------

// How many of the points before point k (0-based) lie within x degrees of it
// after both longitudes are multiplied by h and reduced to 0..360.
int ContarCercanos(std::span<const TPuntoFigura> puntos, int k, double x, double h);

// ---- Dignities and rulers ---------------------------------------------------------------------

// For each division number v, sign (v mod c) + 1: the dignity characters
// 'd', 'e', 'x', 'c' of the bodies "lehvmjsunp" whose position in the
// harmonic positions, multiplied by d, lies in that sign.
std::string TextoRegentesDivisiones(std::span<const int> divisiones, int c, double d);
// The signs (0-based) that a ruler letter rules, two entries; -1 for none.
std::vector<int> PosicionesRegentes(char letra);

// ---- Colours and bars ---------------------------------------------------------------------------

// Fill colour of label index a with the hue moved by x of a division:
// hue (a - 1) 360/N - 60 + x 360/N at full saturation and value (N the label
// count last taken); black on a black-and-white device.
TColor ColorDivision(int a, double x);

// Colour bars of division P of ring i between radii `interior` and
// `exterior` from `inicio` to `fin` (radians): 3 parts (6 with "X" in the
// backgrounds text) whose hue runs across the division, lightened by the
// words "debil" and "medio"; all white with `blancas`. Brush and pen are put back.
void DibujarBarrasFuerza(int P, int i, bool blancas, Lienzo& lienzo, double fin, double inicio, double exterior,
                         double interior, int cx, int cy);

// Boundary line, ruler scale and pen width of division j of ring i under the
// switch letters of the design.
struct TGrosorDivision {
    bool Linea = false;
    bool Regla = false;
    int Ancho = 1;
};
TGrosorDivision GrosorDivision(int i, int j);

// Most divisions one ring may have; a ring asking for more draws nothing.
inline constexpr long long MaxDivisionesAnillo = 100000;

// ---- The ring -------------------------------------------------------------------------------------

// Draws the division rings F down to L (the painter passes the entry's
// number for both) from radius a to b around (cx, cy) at rotation ρ
// (degrees), each ring i of i times the remembered base divisions. Widens
// the painter's band bounds, may set its closing-circle flag, and reserves a
// band for the point ticks around b when labels were drawn.
void DibujarAnilloGlifos(int cx, int cy, int a, TDispositivo& dispositivo, Lienzo& lienzo, int F, int L, double rho,
                         int b);
