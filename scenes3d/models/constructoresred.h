// The nets of the spring-net runs, written as the patch file "ikos.ptc" of the
// working folder: a geodesic sphere (the 20 faces of "bucky.ptc" split on the
// unit sphere) or a torus, optionally twisted. Each triangle may become a
// honeycomb cell ("panal="): inner and outer triangles and side triangles
// between them. The builders only write; the run reads the file back.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/vectores.h"

// The builders' options, read from the option text on every build.
struct TAjustesConstructorRed {
    int Panal = 0;                       // "panal="
    bool Interior = false;               // "inner=si"
    bool Exterior = false;               // "outer=si"
    bool LaMitad = false;                // "la_mitad=si"
    int Torsion = 3;                     // "torsion="
    double Fraccion = 1.0;               // "fraccion="
    double RadioAnillo = 0.75;           // "RG="
    double RadioTubo = 0.25;             // "rp="
};
TAjustesConstructorRed AjustesConstructorDeOpciones();

// One triangle handed to the cell writer: corners, normals (unit for the
// sphere, radial of length rp for the torus), the cell lengths b and c, the
// white flag and the alternating flag.
struct TTrianguloConstructor {
    std::array<TVector3, 3> V{}, N{};
    double B = 0.0, C = 0.0;
    bool Blanco = false, Alterno = false;
};

class EscritorArchivoSeguro;

// Closes a net's file (its last flush and commit, a second on a loaded disk
// for a large net) on a thread of its own while the progress window keeps
// being asked; false on a write failure.
bool CerrarRedEscuchando(EscritorArchivoSeguro& salida);

// Where the patches go, with the colours of the builder. With `Salida` the
// text goes to that file a piece at a time; with `SoloContar` only the
// patches are counted (what a run checks before it writes anything).
struct TEscritorRed {
    TAjustesConstructorRed A;
    std::array<int, 3> Frente{255, 255, 0};
    std::array<int, 3> Dorso{0, 255, 255};
    std::string Texto;
    long long Escritos = 0;
    EscritorArchivoSeguro* Salida = nullptr;
    bool SoloContar = false;
};

// One patch: an empty name line, "255 255 255 0" for a white patch or the
// front channels (width 4) and " 0", the back channels likewise, then the
// corners 3, 2, 1, each with x, y, z and the length of the edge to the next
// corner of the cycle (FormatearReal "14.7"). With "la_mitad=si" a triangle
// whose three corners have z <= 0 is left out.
void EscribirTrianguloRed(bool blanco, const TVector3& c1, const TVector3& c2, const TVector3& c3,
                          TEscritorRed& e);
// One builder triangle as the cell "panal=" asks for (0 or less: the triangle itself).
void EscribirCeldaPanal(const TTrianguloConstructor& t, TEscritorRed& e);

// A net is of unit size (the sphere of radius 1, a torus of radii "RG=" and
// "rp="): its files are refused past this coordinate, which keeps the strain
// and the dynamic run (it stops a net past 1e4 as run away) finite and the
// frames within what the patch reader takes. Tori are refused past
// LimiteRadioToro in either radius, so a built net always reads back.
inline constexpr double LimiteCoordenadaRed = 1e4;
inline constexpr double LimiteRadioToro = 1000;
// Throws std::runtime_error naming the file and the line when a coordinate
// read is not a number within LimiteCoordenadaRed.
void ComprobarCoordenadasRed(double x, double y, double z, const std::string& nombre, int linea);
// The refusal of a torus whose "RG=" or "rp=" passes LimiteRadioToro; empty when within.
std::string LimiteRadiosToro(const TAjustesConstructorRed& a);

// The first 20 faces of a "bucky.ptc" text (no header; each patch a name
// line, two colour lines and three vertex lines of which the first three
// numbers count). Fewer when the text holds fewer whole patches; a vertex
// line without three numbers throws std::runtime_error naming `nombre`.
// `lineaFinal`, when given, gets the line the reading stopped at.
std::vector<std::array<TVector3, 3>> LeerCarasBucky(std::string_view texto, const std::string& nombre,
                                                    int* lineaFinal = nullptr);

// The texts of "ikos.ptc" (first line "999999"): the faces split level - 1
// times (level 1..5), or the torus of the level (1..25).
std::string TextoRedIcosaedrica(int nivel, const std::vector<std::array<TVector3, 3>>& caras,
                                const TAjustesConstructorRed& a);
std::string TextoRedToro(int nivel, const TAjustesConstructorRed& a);

// The builders of the run: read the options, write "ikos.ptc". The sphere
// takes its faces from "bucky.ptc"; when that file is missing or holds fewer
// than 20 faces the icosahedron the start-up writes there is used instead.
// A file that cannot be written throws std::runtime_error.
void ConstruirRedIcosaedrica(int nivel);
void ConstruirRedToro(int nivel);
// The triangles the same builds would write, counted without writing.
long long TriangulosRedIcosaedrica(int nivel);
long long TriangulosRedToro(int nivel);
// The ring radius RG of the latest torus build (0.75 before any).
double RadioAnilloRed();
