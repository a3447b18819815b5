// The geometry written at every start: an icosahedron of radius 1 in three
// files ("drops.cor", "bucky.cor", "bucky.ptc"), read back by the scene
// generators, and a rotating ring of equal charges whose equilibrium rate is
// searched and written ("HEXET.zil", "HEXET.ORR"). All in the working folder,
// replaced each time.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "foundations/vectores.h"

struct TIcosaedro {
    std::vector<TVector3> Vertices;                 // 12, vertex k is Vertices[k - 1]
    std::vector<std::array<int, 2>> Aristas;        // 30, vertex numbers from 1
    std::vector<std::array<int, 3>> Caras;          // 20, vertex numbers from 1
};

TIcosaedro ConstruirIcosaedro(double radio);
// The three texts as written (lines end in CR LF).
std::string TextoDropsCor(const TIcosaedro& ico);
std::string TextoBuckyCor(const TIcosaedro& ico);
// No block header of its own: the faces follow one another as six-line groups.
std::string TextoBuckyPtc(const TIcosaedro& ico);
// Writes the three files; throws std::runtime_error (Spanish) when one cannot be written.
void GenerarPoliedrosInicio(double radio = 1.0);

// The ring of charges: the potential at (x, y) for the rotation rate w.
double PotencialAnillo(double x, double y, double w);
struct TAnilloHexet {
    std::string Tabla;      // "HEXET.zil"
    std::string Orbitas;    // "HEXET.ORR"
    double MejorRitmo = 0.0;
};
TAnilloHexet CalcularAnilloHexet();
// Writes both files and returns the rate kept; throws std::runtime_error on a write failure.
double GenerarAnilloHexet();

// An orthonormal pair perpendicular to V: W is replaced by unit(V x W) (a random
// W while that product is too short), U := unit(V x W); Cuenta := 0.
struct TTransversales {
    TVector3 V, W, U;
    int Cuenta = 0;
};
void VectoresTransversales(TTransversales& t);

// The start-up job: both writers. A failure becomes a note (kept for the tests),
// a line on the error stream and a message; start-up goes on. False when it failed.
bool PoliedrosDeArranque();
const std::vector<std::string>& NotasArranqueEscenas();
void BorrarNotasArranqueEscenas();
