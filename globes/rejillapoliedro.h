// Polyhedral grids around the globe: the record TRejillaPoliedro, the native
// ".pol" file, point lists read as the faces of the dual polyhedron, the
// option words that name a grid in a command's text, and the face queries.
//
// ".pol" text: line 1 the vertex count and a title ("ECUATOR" marks an
// equatorial grid, "ECLIPTI" an ecliptic one); per vertex a line with
// longitude, latitude (degrees) and radius; the edge count, then five
// integers per edge; the face count, then three vertex numbers (from 1,
// 0 for none) per face. Numbers are free format; the rest of a line is ignored.
//
// Every index into the tables is checked: a count beyond the capacity
// (600 vertices and faces, 1200 edges) or below 0, a face corner that names
// no vertex of the grid (0 is none), an edge end that names none (edges have
// no "none": the globe draws each between its two first numbers) stop the
// load with std::out_of_range whose Spanish message names the file, the
// line, the value and its bound.
// File names are reduced to bare names in the working folder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundations/vectores.h"

inline constexpr int MaxVerticesPoliedro = 600;
inline constexpr int MaxCarasPoliedro = 600;
inline constexpr int MaxAristasPoliedro = 1200;

// A table indexed from 1 to N whose every access is checked.
template <class T, int N>
class TTablaPoliedro {
public:
    T& operator[](int i) { return datos_[Comprobar(i)]; }
    const T& operator[](int i) const { return datos_[Comprobar(i)]; }
    static constexpr int Capacidad = N;

private:
    static int Comprobar(int i);
    std::array<T, N + 1> datos_{};
};

// Throws the range error of a grid table.
[[noreturn]] void ErrorIndicePoliedro(int indice, int capacidad);

template <class T, int N>
int TTablaPoliedro<T, N>::Comprobar(int i) {
    if (i < 1 || i > N) ErrorIndicePoliedro(i, N);
    return i;
}

struct TVerticePoliedro {
    float Longitud = 0.0f;  // degrees
    float Latitud = 0.0f;
    float Radio = 0.0f;     // distance from the centre
};

struct TRejillaPoliedro {
    std::string Nombre;  // file it was loaded from, 80 characters at most
    int NumVertices = 0;
    int NumAristas = 0;
    int NumCaras = 0;
    TTablaPoliedro<TVerticePoliedro, MaxVerticesPoliedro> Vertices;
    TTablaPoliedro<TVector3, MaxVerticesPoliedro> Posiciones;
    TTablaPoliedro<std::array<std::int32_t, 5>, MaxAristasPoliedro> Aristas;  // as stored in the file
    TTablaPoliedro<std::array<std::int32_t, 3>, MaxCarasPoliedro> Caras;     // vertex numbers, 0 none
    TTablaPoliedro<TVector3, MaxCarasPoliedro> Normales;                     // outward unit normal
    TTablaPoliedro<double, MaxCarasPoliedro> Distancias;                     // plane's distance from the centre
};

// ---- Option words ------------------------------------------------------------------

struct TOpcionesPoliedro {
    bool Hay = false;         // a grid file is named
    bool Ecuatorial = false;
    std::string Archivo;      // bare name
    std::string MarcoDestino;
    std::string MarcoOrigen;
};

// Decodes "/P1" (octal7.pol), "/P2" (cubo7.pol), "/P3" (tetra7.pol), "/P=",
// "/F=" and "/M=" (each followed by name[,frame]) in that order, a later word
// overriding an earlier one. Words are looked for in the text upper-cased;
// names and frames keep the case of the text.
TOpcionesPoliedro LeerOpcionesPoliedro(const std::string& texto);

// ---- Loading -----------------------------------------------------------------------

// Empties the grid, making it first when there is none.
void CrearRejillaVacia(std::unique_ptr<TRejillaPoliedro>& rejilla);
void LiberarRejillaPoliedro(std::unique_ptr<TRejillaPoliedro>& rejilla);

// Empties (or makes) the grid and, when the file exists in the working folder,
// loads it: a native grid with LeerArchivoPol, anything else as the faces of
// a point list (CargarPuntosComoCaras). `marco` is the frame wanted
// ("ecuatorial", or a text holding "ECLIPTI" or "ECUATOR"); `opciones` may
// hold "R=" (point lists); `desplazamiento` (degrees) is added to longitudes.
void CargarRejillaPoliedro(const std::string& archivo, const std::string& marco, const std::string& opciones,
                           std::unique_ptr<TRejillaPoliedro>& rejilla, double desplazamiento);

// A native ".pol" grid from its text. An equatorial title shifts longitudes by
// `desplazamiento`; a wanted frame holding "ECLIPTI" turns an equatorial grid
// into ecliptic coordinates and one holding "ECUATOR" the reverse. Faces
// listed clockwise seen from outside are stored turned.
void LeerArchivoPol(TRejillaPoliedro& r, const std::string& nombre, std::string_view contenido,
                    const std::string& marco, double desplazamiento);

// The points of a list (";" lines "name;latitude;longitude;") or of a file
// of two numbers per line (longitude latitude) as the faces of the dual
// polyhedron: each point is a face normal at the radius of the table of
// radii (or "R=" of `opciones`). Separator points (both values above 998) are
// skipped; from the 600th point on each point replaces the 600th. A name
// holding ".R" takes the antipodes.
void CargarPuntosComoCaras(TRejillaPoliedro& r, const std::string& nombre, std::string_view contenido,
                           const std::string& marco, const std::string& opciones, double desplazamiento);

// ---- Format tests ------------------------------------------------------------------

// True for ".TXB" and ".MUL" names, a file that is not there, or a first line
// with more than two ";" fields.
bool EsListaDePuntos(const std::string& archivo);
bool EsListaDePuntosTexto(const std::string& archivo, std::string_view contenido);
// A native grid: not a point list, and the first line's first word is a
// number and its second word is not.
bool EsRejillaNativa(const std::string& archivo);
bool EsRejillaNativaTexto(const std::string& archivo, std::string_view contenido);

// The number in `texto` signed by the hemisphere letters `letras` (the second
// letter negative), both letters removed first; the default (times the sign)
// when no number is left, `ok` false.
double LeerNumeroHemisferio(std::string texto, const std::string& letras, bool& ok, double defecto);

// ---- Face queries ------------------------------------------------------------------

// The face hit by the direction (longitud, latitud) from the centre: the
// distance along the unit direction to that face's plane; face 0 and 1 when
// no plane is met within 1.
double BuscarCaraPoliedro(const TRejillaPoliedro& r, double longitud, double latitud, int& cara);
// False for a face number out of use; else true when p.normal >= 0.
bool PuntoFueraDeCara(const TRejillaPoliedro& r, int cara, const TVector3& p);
// (b - a) x (c - b), not normalised.
TVector3 NormalDeTriangulo(const TVector3& a, const TVector3& b, const TVector3& c);
