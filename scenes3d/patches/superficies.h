// Implicit surfaces f(x, y, z) = level of a surface description, polygonised
// cell by cell over a box into the viewer's spool; the crystal file (plane
// waves) and the pad file (quadratic forms) that some surface functions read,
// and the ray-tracer scene "anova.ryt" written from the pad file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundations/vectores.h"

struct TEstadoKino;

inline constexpr int MaxEntradasCristal = 12;
inline constexpr int MaxBloquesPad = 12;

// "Xtal.Xtl" unless the place text holds ".xtl" (as written); then that text
// as a bare file name.
std::string ResolverArchivoCristal(const std::string& lugar);

// Crystal text into the state: entries until the end or the first line whose
// first number is within 0.0001 of 0; the first line's text is the title.
// More than 12 entries throws std::out_of_range.
void LeerCristalDeTexto(std::string_view texto, const std::string& nombre, TEstadoKino& e);
// Pad text into the state (at most 12 slots; later blocks overwrite slot 12);
// returns the text of "anova.ryt".
std::string LeerPadDeTexto(std::string_view texto, const std::string& nombre, TEstadoKino& e);

// The largest crystal or pad file read, in bytes (some 5000 pad blocks, of
// which 12 are kept); a larger one is refused (ErrorLimite) before it is read.
inline constexpr std::uintmax_t LimiteArchivoTablasKino = 1000000;

// Reads both files of the working folder into the state and returns the
// text of "anova.ryt", which it does not write. A missing file throws
// std::runtime_error naming it; a file past LimiteArchivoTablasKino,
// ErrorLimite naming `elemento` (the element that reads them).
std::string LeerCristalYPad(const std::string& archivoCristal, const std::string& archivoPad,
                            const std::string& elemento = "kino");
// Puts the text in place of "anova.ryt" whole (through a temporary); a
// failure throws std::runtime_error.
void GuardarEscenaAnova(const std::string& texto);
// Both at once.
void EscribirEscenaAnova(const std::string& archivoCristal, const std::string& archivoPad);

// Bounds of a surface description: its size in bytes (some 15 000 lines)
// and the cells of all its surfaces together (the counts p8 x W, p9 x H and
// p10 x age multiplied, summed over the lines). A cell costs nine values of
// the function: 2.4 us for the costliest ("X" over 12 waves), 0.6 us for a
// polynomial; at the bound "X" takes about 6.5 s where no cell is cut (a cell
// that is cut costs more, but the spool stops the surfaces at
// LimiteVolcadoKino patches).
inline constexpr std::uintmax_t LimiteArchivoDescripcion = 1000000;
inline constexpr double LimiteCeldasDescripcion = 2.5e6;

// The cells of one description line's surface: round(p8 x W) x round(p9 x H)
// x round(p10 x age), each at least 1 (`p` indexed from 1, as p1 ... p14).
double CeldasDeLinea(const double* p, double edad, double h, double w);

// Reads a surface description of the working folder and polygonises each
// line. A file past LimiteArchivoDescripcion is refused before it is read,
// and one whose cells pass the bound before a cell is computed (ErrorLimite
// naming the file, its cells and the bound). "Cancelar" of the progress
// window throws ErrorCancelado; a click on its body stops the surface being
// computed, the scene drawn with the patches it has.
void LeerDescripcionSuperficies(const std::string& nombre, double edad, double h, double w);
// The same on a text; `nombre` names it in messages.
void LeerDescripcionDeTexto(std::string_view texto, const std::string& nombre, double edad, double h, double w,
                            double limiteCeldas = LimiteCeldasDescripcion);

// The value of the current kind's function at a point (the state's kind,
// A, B, C, wave number, tables and turning switch).
double FuncionSuperficie(char tipo, double x, double y, double z);

struct TCajaSuperficie {
    double X1, X2, Y1, Y2, Z1, Z2;
};

// Polygonises one surface on nx x ny x nz cells; stops at a full spool or
// when the progress window is clicked.
void GenerarSuperficie(char tipo, const std::string& leyenda, int nx, int ny, int nz, const TCajaSuperficie& caja,
                       double nivel);
// One cell: corner values (index x + 2y + 4z) and the centre value, each minus
// the level, cut into 12 tetrahedra.
void PoligonizarCelda(const std::array<TVector3, 8>& esquinas, const std::array<double, 8>& valores,
                      const TVector3& centro, double valorCentro);
void PoligonizarTetraedro(std::array<TVector3, 4> p, std::array<double, 4> f);
// Crossing point of the level on the edge p0-p1 (values f0, f1 of opposite
// sign, minus the level): regula falsi, at most 20 steps.
TVector3 CortarArista(TVector3 p0, TVector3 p1, double f0, double f1);

// The "+" kind: three rulers from the box's low corner with the given steps
// and tick size; a ruler whose step is not positive is skipped.
void DibujarEjes(const TCajaSuperficie& caja, double pasoX, double pasoY, double pasoZ, double tic);
void DibujarRegla(const TVector3& inicio, int eje, double fin, double paso, double tic);
