// The 28 lunar mansions in four traditions. Each catalogue is a text file in
// which every mansion lists the fixed stars that belong to it; this unit loads
// the catalogues, finds in which mansion of each catalogue a star is listed,
// and keeps the two tables of mansion positions on the ecliptic that the
// chart painter draws as point rings: starting longitudes from the Arabic
// list with longitudes ("BenEzra.txt") and equal divisions with descriptions
// from the Chinese list ("ChinaMor.txt").
//
// The switches "/zm", "/zmb", "/zma" and "/zmm" in SeleccionEstrellas choose
// the catalogue of slot 1, the active one for a page.
//
// Catalogue files are looked for in the data folder, then in the working
// folder. Texts are Windows-1252.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundations/tablascompartidas.h"

inline constexpr int MaxMansionesCatalogo = 60;

// One loaded catalogue. Entries 1..Cuenta are in use (entry 0 is unused).
struct TCatalogoMansiones {
    std::string Archivo;  // at most 120 characters
    std::int32_t Cuenta = 0;
    // Per mansion: a blank, its star list folded to capitals without accents,
    // a blank (at most 255 characters).
    std::array<std::string, MaxMansionesCatalogo + 1> Listas;
    std::array<float, MaxMansionesCatalogo + 1> Tono{};
    std::array<float, MaxMansionesCatalogo + 1> Saturacion{};
    std::array<float, MaxMansionesCatalogo + 1> Brillo{};
};

// One point of a generic point set (a ring of labelled points of the chart
// painter). The mansion tables fill the first group of fields; the painter's
// point sets also use the file flag, class and ruler letters and the fill
// and second colours.
struct TPuntoGenerico {
    double Longitud = 0.0;          // degrees
    std::string Nombre;             // at most 36 characters
    std::string Texto;              // at most 255; for mansions the star list
    std::string Descripcion;        // at most 255
    float Tamano = 1.0f;            // size factor
    std::uint8_t Bandera = 0;       // 1 for points read from a file
    char Clase = ' ';               // "P" numbered points, "A" mansions of a catalogue
    char Caracter = ' ';            // display (ruler) character
    std::string Etiqueta;           // at most 12: text drawn at the point
    std::int32_t Color = 0xFFFFFF;  // fill colour; white leaves the sector unfilled
    std::int32_t ColorSecundario = 0;
};

// Slots 1..4: "ChinaMor.txt", "BenEzra.txt", "AlBiruni.txt", "ArabeMor.txt".
// Slot 1 is the active catalogue, reloaded by the switches (entry 0 unused).
extern std::array<TCatalogoMansiones, 5> CatalogosMansiones;
extern const char* const ArchivosMansiones[5];

// Mansions by starting longitude, read from ArchivoMansionesLongitud.
struct TMansionLongitud {
    double Longitud = 0.0;  // degrees, for the sidereal offset AyanamsaMansiones
    std::string Nombre;     // at most 255
};
inline constexpr int MaxMansionesLongitud = 46;
extern std::string ArchivoMansionesLongitud;  // "BenEzra.txt"
// Entries 0..NumMansionesLongitud - 1 hold mansions 1..NumMansionesLongitud.
extern std::array<TMansionLongitud, MaxMansionesLongitud> MansionesPorLongitud;
extern std::int32_t NumMansionesLongitud;  // 28 at start
extern double AyanamsaMansiones;           // 23.45 until the file says otherwise

// The Chinese mansions with descriptions; entries 0..27 hold mansions 1..28.
inline constexpr int MaxMansionesChinas = 61;
extern std::array<TPuntoGenerico, MaxMansionesChinas> MansionesChinas;
extern std::int32_t NumMansionesChinas;  // 28

// Reads one catalogue file into `cat`. A name holding "CHINA" (any case) is
// the Chinese layout (pairs of lines: name;list and a description); a name
// holding "BENEZ" has a first line with a number and a six-character packed
// longitude before every name; the others have a first line with a number.
// A missing file leaves the catalogue empty (count 0, file name not stored).
// Lines past the 60th overwrite entry 60.
void LeerListaMansiones(TCatalogoMansiones& cat, const std::string& archivo);
// Loads the four files into slots 1..4.
void CargarTodasMansiones();
// Reloads `cat` by the switches of SeleccionEstrellas, tested in this order,
// each a plain substring test: "/zm" ChinaMor, "/zmb" BenEzra, "/zma"
// AlBiruni, "/zmm" ArabeMor; the last load wins. No switch: unchanged.
void CargarMansiones(TCatalogoMansiones& cat);
// The catalogue made of the texts of the first `cuenta` points (at most 60;
// the count is clamped to 0..60); colours reset, file name kept.
void NombresDeMansiones(int cuenta, const TPuntoGenerico* puntos, TCatalogoMansiones& cat);
// Hue 10 for odd mansions and 240 for even ones, saturation and value 1.
void ColoresMansiones(TCatalogoMansiones& cat);

// The mansion of `cat` that lists the star, by its folded name, its Bayer key
// or its alternative key: "[key]" makes it a bracketed (principal) member,
// " key " a plain one; the first mansion with any hit wins. Not found: index
// 0, not bracketed, hue 0, saturation 0, value 0.2, false.
bool BuscarEstrella(const TEstrellaFija& e, const TCatalogoMansiones& cat, int& indice, bool& corchetes,
                    double& tono, double& saturacion, double& brillo);
// Sets e.Mansion[k] and e.EnCorchetes[k] (k = 1..4) from catalogue slot k:
// the mansion that lists the star in that catalogue, 0 when none. NumMansiones
// becomes 4. True when at least one catalogue lists the star.
bool CalcularMansionesLuna(TEstrellaFija& e);

// Packed longitude sign x 10000 + degrees x 100 + minutes to degrees:
// (sign - 1) x 30 + degrees + minutes / 60 (10345 gives 3.75).
double LongitudEmpaquetada(std::int32_t codigo);
// Fills MansionesPorLongitud and AyanamsaMansiones from ArchivoMansionesLongitud
// in the data folder: first line the sidereal offset of its longitudes, then
// up to 28 lines "SSDDMM name;list". A first line that is no number keeps
// 23.45 and a line whose packed longitude is no integer is skipped, so one bad
// line never stops the start-up. A missing file leaves the count 0.
void CargarCatalogoPrincipal();
// Fills `puntos` (room for 28) with the Chinese mansions of `archivo`: name
// (before the ";"), star list, description (the next line) and longitude
// (k - 1) x 360 / 28 for pair k; only these four fields are written. When the
// file is missing nothing is written and `cuenta` is left as it was.
void LeerCatalogoMansiones(const std::string& archivo, TPuntoGenerico* puntos, std::int32_t& cuenta);
// 28 equal mansions numbered 1..28 (room for 28 points).
void CopiarMansiones(TPuntoGenerico* puntos, std::int32_t& cuenta);
