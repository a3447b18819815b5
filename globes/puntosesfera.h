// Sets of points on the sphere (epicentres, volcanoes, observatories, grid
// vertices, generated test sets): the point record, lists of 6400 records
// made on first use and kept, the two-layer colour legend, the reader of
// every point-file kind, the two generators of test files, and a few lookups
// of the sphere point analysis.
//
// Point files (the kind follows from the name, in capitals, accents folded):
//  1. ";" lists (".TXB", ".MUL" or a first line of more than two ";"
//     fields): label;latitude[N|S];longitude[E|W];value. A label "#a/b"
//     carries two code bytes; in volcano lists ("VOLCAN" in the name) the
//     value is "datum,x,x,layer code".
//  2. ".DTA": number longitude latitude weight label.
//  3. "EANSS*.TXT": nine numbers, the 6th latitude, 7th longitude, 9th weight.
//  4. ".POL": a first line with the count, then longitude latitude weight.
//  5. anything else: longitude latitude weight.
// Every index into a list is checked: outside 1..6400 it throws std::out_of_range.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/vectores.h"
#include "platform/lienzo.h"

inline constexpr int MaxPuntosEsfera = 6400;

struct TPuntoEsfera {
    TVector3 Vector;             // unit vector; set by CalcularVectoresPuntos and the geometry, not the loader
    float Longitud = 0.0f;       // east, 0..360
    float Latitud = 0.0f;        // north, -90..90
    float Valor = 0.0f;          // fourth field of a ";" line; 0 for numeric files
    float Numero = 0.0f;         // running number in its file (".DTA": the line's first number)
    float Peso = 0.0f;           // weight in the term sums
    float Dato = 0.0f;           // volcano lists: first sub-field of the fourth field
    std::string Etiqueta;        // at most 24 characters
    std::array<char, 2> Codigo{};  // from a "#a/b" label; both 0 otherwise
    std::string Capa;            // at most 6 characters; looked up in the legend
    bool Norte = false;          // Latitud >= 0
};

// Throws the range error of a point list.
[[noreturn]] void ErrorIndicePuntos(int indice);

// 6400 records indexed 1..6400, every access checked.
class TListaPuntos {
public:
    TListaPuntos() : puntos_(MaxPuntosEsfera + 1) {}
    TPuntoEsfera& operator[](int i) {
        if (i < 1 || i > MaxPuntosEsfera) ErrorIndicePuntos(i);
        return puntos_[static_cast<std::size_t>(i)];
    }
    const TPuntoEsfera& operator[](int i) const {
        if (i < 1 || i > MaxPuntosEsfera) ErrorIndicePuntos(i);
        return puntos_[static_cast<std::size_t>(i)];
    }

private:
    std::vector<TPuntoEsfera> puntos_;
};

// Makes the list (all 6400 records) when the reference is empty; otherwise nothing.
void CrearListaPuntos(std::unique_ptr<TListaPuntos>& lista);
// Nothing: lists stay until the program ends and keep their contents.
void LiberarListaPuntos(std::unique_ptr<TListaPuntos>& lista);
// Records 1..cuenta copied whole.
void CopiarPuntos(TListaPuntos& destino, const TListaPuntos& origen, int cuenta);
// Vector of points 1..cuenta = unit vector of (Longitud, Latitud).
void CalcularVectoresPuntos(int cuenta, TListaPuntos& lista);

// ---- Layer legend ------------------------------------------------------------------

struct TEntradaCapa {
    std::string Nombre;
    double Factor = 0.0;  // size factor
    int R = 0, G = 0, B = 0;
};
struct Tycoon {
    std::array<TEntradaCapa, 12> Entradas;  // 1..12 in use as [0..11]
};
// The current legend and its count of entries in use.
extern std::unique_ptr<Tycoon> LeyendaCapas;
extern int CuentaCapas;

// When the reference is empty: a legend of two entries, "1" (red) and "2"
// (blue), both of size factor 1.5; otherwise nothing.
void CrearLeyendaCapas(std::unique_ptr<Tycoon>& leyenda);
// The first entry of LeyendaCapas whose name occurs in `capa` sets the
// colour and multiplies the size by its factor (rounded); no match, no change.
void ColorDeCapa(const std::string& capa, TColor& color, int& tamano);

// ---- Reading point files -----------------------------------------------------------

// The base name of outputs derived from a file name: the bare name up to its
// first "." ("none" when nothing is left), so that no folder part or dot in a
// folder sends an output elsewhere.
std::string NombreBasePuntos(std::string_view archivo);

// False for a point within `tolerancia` (|dlon| + |dlat| in degrees, no wrap)
// of one of points 1..cuenta; tolerance 0 accepts everything.
bool EsPuntoNuevo(double longitud, double latitud, const TListaPuntos& lista, int cuenta, double tolerancia);

// Loads the text `contenido` of the file `archivo` into the list; the side
// listing (".mv0" text) goes into `lateral`. A non-numeric token in a numeric
// kind throws std::runtime_error; more ".POL" points than 6400 std::out_of_range.
void LeerEventosTexto(const std::string& archivo, std::string_view contenido, int& cuenta, TListaPuntos& lista,
                      std::string& base, std::string& lateral);
// The same from the working folder, writing the side file base + ".mv0" there.
// A missing or unreadable file throws std::runtime_error.
void LeerArchivoEventos(const std::string& archivo, int& cuenta, TListaPuntos& lista, std::string& base);

// The name of the point set in a pattern file (first word of its first
// line); "io_pat.txb" when the file is missing.
std::string LeerNombrePatron(const std::string& archivo);
// The body letter of a point set from "ybplanet.dta"; "l" when not found.
std::string BuscarLetraPlaneta(const std::string& nombre);
std::string BuscarLetraPlanetaTexto(const std::string& nombre, std::string_view contenido);

// ---- Test sets ---------------------------------------------------------------------

// Up to n points uniform over the sphere's area (14 draws of the shared
// generator discarded first, at most 100 n trials) as a ";" list.
void EscribirPuntosAleatorios(const std::string& archivo, int n);
// n points on one latitude, equally spaced in longitude from 0, as a ";" list.
void EscribirPuntosEcuador(int n, const std::string& archivo, double latitud);
// Start-up: the equator test set "radon.txb" of 1000 points, written only
// when the working folder has no file of that name.
void PrepararPuntosEsfera();

// Value limits of the analysis modes "v" (28..123) and "h" (9..58), else
// +-10,000,000; true for those two modes with a file name beginning "RAND".
bool LimitesPorTipo(const std::string& archivo, const std::string& modo, double& inferior, double& superior);
