// The scene generators of the "kinoSurf" element, each writing a patch file:
// height fields over a grid, a ring of fins, a binary tree of tubes (or an
// expression tree with labels), a recursive cubic lattice, a grid of
// coloured cubes and a cluster of spheres; and the pixel pattern painted
// straight onto the page. Sizes come from the page values; switches from the
// option text of "guante" (passed in as `guante`).
//
// Writers that open the file themselves (height fields, ring, tubes) write
// one header line holding only their own patch count, so a file built by
// several calls is a sequence of blocks; mode "a" appends, any other mode
// rewrites. "K" and "C" write one "999999" header and all their patches
// (at most some 120 000 and 470 000); "O" repeats the header after every
// 999 999 patches.
// File names are reduced to a bare name in the working folder.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/vectores.h"
#include "platform/lienzo.h"
#include "signal/rejilla.h"

// Limits that keep a typed size from asking for millions of patches.
inline constexpr int ProfundidadMaximaArbol = 12;
inline constexpr int ProfundidadMaximaKubic = 3;
inline constexpr int NivelesMaximosRacimo = 5;
inline constexpr int PuntosMaximosCubo = 32;
inline constexpr int HijosMaximosRacimo = 12;
// Trees and rings whose sides, rings or fins would pass this many triangles are refused.
inline constexpr long long TriangulosMaximosEscena = 2000000;

// ---- Height function -------------------------------------------------------------

// The height at (x, y) for the bits of `codigo` (1, 2, 4: waves with the wave
// number k; 8, 16, 32: the crystal product of the viewer's crystal table at
// (y, x, 0.5)); `clase` receives the colour class. `guante` decides "full".
double FuncionRejilla(int codigo, double x, double y, double& clase, double k, std::string_view guante);

// ---- Height fields ("X", "x") ------------------------------------------------------

// Fills rows 1..filas (grid row i - 1) and columns 0..columnas - 1 with
// edad x height and the class; a single row or column lies at coordinate 0.
void LlenarRejillaAlturas(TRejillaCompleja& rejilla, int codigo, int filas, int columnas, double edad, double k,
                          std::string_view guante);
// The block of a height field: cells between grid rows and columns (1-based,
// grid(row - 1, column - 1)), x = column - centre column, y = row - centre
// row; the two triangles of a cell on a grid line are named "12" and "13".
std::string TextoRejillaPtc(const TRejillaCompleja& rejilla, int pasoColumnas, int pasoFilas, int centroColumna,
                            int centroFila, int columnas, int filas, bool penrose);
void EscribirRejillaPtc(const std::string& modo, const std::string& archivo, const TRejillaCompleja& rejilla,
                        int pasoColumnas, int pasoFilas, int centroColumna, int centroFila, int columnas, int filas,
                        bool penrose);
// One cell (row g, column j, both 1-based) as two triangles.
void EscribirCeldaRejillaPtc(std::string& salida, const TRejillaCompleja& rejilla, int g, int j, int pasoColumnas,
                             int pasoFilas, int centroColumna, int centroFila, bool penrose);
void EscribirTrianguloRejilla(std::string& salida, const std::string& nombre,
                              const std::array<std::uint8_t, 4>& c1, const std::array<std::uint8_t, 4>& c2,
                              const std::array<std::array<double, 3>, 3>& v);

// ---- Pixel pattern ("p") -------------------------------------------------------------

// Colour of a class for the first character of the "penrose=" scheme.
TColor ColorPatron(double clase, char esquema);
// Paints n_c = columnas by n_r = filas cells into the box (left, top, width,
// height) from the window longitude +- 2 by latitude +- 2. True when every
// cell came out in the same colour.
bool PintarPatronPixeles(Lienzo& lienzo, int izquierda, int arriba, int ancho, int alto, int columnas, int filas,
                         double longitud, double latitud, int codigo, char esquema, double k,
                         std::string_view guante);

// ---- Ring of fins ("T") --------------------------------------------------------------

// More than TriangulosMaximosEscena fins throw std::runtime_error.
std::string TextoAnilloPtc(int aletas, bool plano, int vueltas, std::string_view guante);
void EscribirAnilloPtc(const std::string& modo, const std::string& archivo, int aletas, bool plano, int vueltas,
                       std::string_view guante);

// ---- Tree of tubes ("t") ----------------------------------------------------------------

struct TArbolTubos {
    std::string Guante;        // option text
    std::string PrimeraLinea;  // first option line: the leaf labels of "formula"
    int Lados = 3, Anillos = 1;
    double Latitud = 0.0, Longitud = 0.0;  // right and left turns of the root
};
// Writes the tree of depth `profundidad` (at least 1, at most
// ProfundidadMaximaArbol) to the file: one tube block per node, root first,
// right subtree before left. Uses the shared random generator. A tree of
// more than TriangulosMaximosEscena triangles throws std::runtime_error
// before anything is written.
void GenerarArbol(const std::string& archivo, int profundidad, const TArbolTubos& arbol);

// ---- Boxes, faces and balls ("K", "C") ------------------------------------------------

// Appends a square (corners 1-2-3-4) as two triangles (1-2-3, 3-4-1), both
// colour lines `color`, flag 0, numbers "%10.5f".
void EscribirCaraPtc(std::string& salida, const std::string& nombre, const std::array<TVector3, 4>& esquinas,
                     const std::array<std::uint8_t, 4>& color);
// A sphere patch ":ball" of radius r at c in the colour.
void EscribirBolaPtc(std::string& salida, const TVector3& c, double r, const std::array<std::uint8_t, 4>& color);
// The faces y = min (hue 0), x = max (60), z = max (240) of the box from a to
// b, and with `seis` also x = min (60), y = max (0), z = min (240). Colour
// value 0: white; negative: every face hue |value|, saturation frac(|value|);
// above 1 the faces are unnamed, else named "1223".
void EscribirCajaKubic(std::string& salida, const TVector3& a, const TVector3& b, double valorColor, bool seis);

// ---- Cubic lattice ("K") ---------------------------------------------------------------

// The 27 characters of a pattern number; `lineaKubic` (the text after "=" of
// an option line holding "kubic"), when not empty, replaces it.
std::string PatronKubic(int patron, const std::string& lineaKubic);
struct TKubic {
    int Profundidad = 0;
    std::string Patron;
    double ValorColor = 0.0;
    double Encogido = 0.0, UmbralS = 0.0, UmbralG = 0.0;
};
// The whole file text ("999999" header).
std::string TextoKubic(const TKubic& k);
void GenerarKubic(const std::string& archivo, const TKubic& k);

// ---- Grid of coloured cubes ("C") --------------------------------------------------------

std::string TextoCuboColor(int nx, int ny, int nz, bool modoColor);
void GenerarCuboColor(const std::string& archivo, int nx, int ny, int nz, bool modoColor);

// ---- Cluster of spheres ("O") -----------------------------------------------------------

using TTrianguloIco = std::array<TVector3, 3>;
// The triangles of a patch text without block headers ("bucky.ptc"): each
// six-line group's three first lines are skipped and its three vertices
// kept. A group cut off by the end is dropped; a vertex that is no number
// throws std::runtime_error naming the text.
std::vector<TTrianguloIco> LeerIcosaedroDeTexto(std::string_view texto, const std::string& nombre);
// "bucky.ptc" of the working folder; missing, unreadable or empty throws std::runtime_error.
std::vector<TTrianguloIco> LeerIcosaedroPtc();

std::string TextoRacimo(const std::vector<TTrianguloIco>& ico, int hijos, int niveles, double factor);
void GenerarRacimo(const std::string& archivo, const std::vector<TTrianguloIco>& ico, int hijos, int niveles,
                   double factor);

// Writes `texto` to the bare name in the working folder (mode "a" appends);
// throws std::runtime_error (Spanish) on failure.
void EscribirTextoEscena(const std::string& modo, const std::string& archivo, const std::string& texto);
