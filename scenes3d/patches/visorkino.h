// The three-dimensional patch viewer of the page element "kino": the patches
// of a patch file, or the implicit surfaces of a surface description, are
// rotated into the view given by the chart's longitude and latitude, spooled
// to the binary file "v.zil" (76-byte records), read back into 512 depth bins,
// sorted inside each bin and painted far to near with one light source. The
// log "view.zil" receives the bin statistics.
//
// The state lives from PrepararVistaKino to CerrarKino within one drawing.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/lienzo.h"
#include "scenes3d/patches/parches.h"

class EscritorTexto;
struct TDispositivo;

inline constexpr int NumCubetasKino = 512;
inline constexpr int CapacidadCubetaKino = 4096;
inline constexpr long long LimiteVolcadoKino = 265000;
// The most pixels the polygons of one drawing on a bitmap may cover and
// outline, summed over the polygons kept in the bins (a pixel covered twice
// counts twice): about 1.2 s of painting, so that with the reading of the
// largest file the drawing stays within 10 s. Every bin full of small
// triangles comes to a few million; 470 times the area of an 800 x 800 box
// is a scene of many large triangles, refused before it is painted.
inline constexpr double LimitePixelesKino = 3e8;

// A rotation (row by row) and the chart latitude and longitude (degrees).
struct TVistaKino {
    TMatriz3 M{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    double Latitud = 0.0, Longitud = 0.0;
};

// Extents: x and y, the depth keys (smallest vertex z of each patch) and the
// largest vertex z.
struct TCajaKino {
    double XMin = 1e31, YMin = 1e31, XMax = -1e31, YMax = -1e31;
    double ProfMin = 1e31, ZMax = -1e31, ProfMax = -1e31;
};

// The box of the current surface grid and its tolerance.
struct TCajaGeneradora {
    std::array<double, 3> Min{}, Max{};
    double Tolerancia = 0.0;
};

struct TCubetaKino {
    bool Lleno = false;
    int Capacidad = CapacidadCubetaKino;
    std::vector<TParche> Parches;
    std::vector<float> Claves;
    std::vector<int> Orden;  // indexes into Parches, in painting order after sorting
    int Cuenta() const { return int(Parches.size()); }
};

struct TBloquePad {
    std::array<double, 3> Pesos{};
    TMatriz3 Matriz{};  // inverted when not nearly singular
};

// Everything one drawing keeps.
struct TEstadoKino {
    TVistaKino Vista, Vista2;
    TCajaKino CajaModelo, CajaVista;
    TCajaGeneradora CajaGen;
    TVector3 DireccionVista{0, 0, 1};  // unit view direction, for the plane kind

    std::FILE* Spool = nullptr;
    std::string RutaSpool;  // the spool's temporary, in place as "v.zil" once the drawing ends whole
    long long Volcados = 0;
    long long Celdas = 0;  // surface cells computed
    bool Lleno = false;
    std::vector<TCubetaKino> Cubetas;

    double Ambiente = LuzAmbientePorDefecto;
    TVector3 Luz{0, 0, 1000};
    double LDis = 1000.0, Flash = 1.0;
    double Escala = 1.0;       // pixels per model unit
    double Pixeles = 0.0;      // what painting the bins costs (PixelesDeParche summed)
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;
    double FactorTexto = 1.0;  // the page font scale
    std::string Composicion;   // composition letters

    double K = 1.0;  // wave number of the surface functions
    bool MostrarK = false, MostrarCristal = false;
    std::string TituloBloque;  // caption line 1
    std::string ClaveColores;  // the face colours' key noted for the file, after line 1
    std::string NombreEscena;  // caption line 2

    // Crystal and pad tables.
    std::string TituloCristal;
    std::vector<std::pair<TVector3, double>> Cristal;  // direction, phase
    std::vector<TBloquePad> Pad;

    // The surface line being polygonised.
    char Tipo = ' ';
    double A = 0.0, B = 0.0, C = 0.0, Nivel = 0.0;
    int InterruptorNormal = 0;
    bool Girar = false;  // the description's title holds "VW"
    std::array<std::uint8_t, 4> ColorMenor{}, ColorMayor{};

    std::unique_ptr<EscritorTexto> Registro;  // "view.zil"
    std::string EscenaAnova;  // "anova.ryt" from the pad file, written when the drawing ends whole
};

// The viewer's state; reset by PrepararVistaKino.
TEstadoKino& EstadoKino();

// The element: scene file from the record's name, crystal file from its place
// text, box in device pixels, chart longitude, latitude (degrees) and day
// number, age, H and W (the surface cell counts), page font scale. Throws
// std::runtime_error with a Spanish message when a file is missing or
// unreadable; CerrarKino has run by then.
void DibujarKino(const std::string& nombre, const std::string& lugar, int izquierda, int arriba, int ancho, int alto,
                 TDispositivo& dispositivo, double longitud, double latitud, double dia, double edad, double h,
                 double w, double factorTexto = 1.0);

// A scene file whose name holds ".ptc" in any letter case is a patch file;
// any other, a surface description.
bool EsArchivoParches(const std::string& nombre);

// A line saying what the face colours of a patch file in the working folder
// mean, left by the program that wrote the file (a title cannot hold it: its
// words are values). The viewer puts it under the file's title in its
// caption while the file is still the one noted: same size, same first line.
void AnotarClaveColores(const std::string& archivo, const std::string& clave);

// Wave number from the harmonic-scale text: the number it holds, 1 when it is
// no number, and 1 for "0.7".
double NumeroDeOnda(const std::string& escala);

// Set-up: the crystal and pad tables and the text of "anova.ryt"
// (EscenaAnova), the bins, the spool (a temporary beside "v.zil",
// RutaSpool) and the log "view.zil" in the working folder, identity views.
void PrepararVistaKino(const std::string& archivoCristal, const std::string& archivoPad);

// view := R_x(90 - lat) R_z(lon + 90) view.
void GirarVista(TVistaKino& v, double longitud, double latitud);

// (v2 - v1) x (v3 - v1).
TVector3 NormalDeParche(const TParche& p);

// The spool operations.
void TransformarParche(TParche& p);
void VolcarParche(TParche p, bool calcularNormal);
void VolcarParcheConNormal(const TParche& p);
void VolcarParcheSuperficie(TParche p);
void VolcarParcheOrientado(TParche p, const TVector3& referencia);

// Painting of the spool into the box.
void DibujarParchesKino(const TVistaKino& vista, int izquierda, int arriba, int ancho, int alto,
                        TDispositivo& dispositivo);
// The order of one bin: selection sort by depth key, the first of equal minima
// first; `orden` holds indexes into `claves`.
void OrdenarCubeta(const std::vector<float>& claves, std::vector<int>& orden);
void DibujarParche(Lienzo& lienzo, const TParche& p);
// The pixels painting the patch costs at the drawing's scale: the
// triangle's area and outline, or the sphere's, plus one.
double PixelesDeParche(const TParche& p);
// f = L + |shade| (1 - L); each channel round(channel x f) kept in 0..255.
TColor ColorIluminado(const std::array<std::uint8_t, 4>& color, double sombra);

// Writes "view.zil" and releases the state. `completo`: the drawing ended
// whole, and its spool replaces "v.zil" and its "anova.ryt" the old one;
// otherwise (a refusal, a cancel, a failure) the spool goes and "v.zil" and
// "anova.ryt" stay as they were.
void CerrarKino(bool completo = true);
