// The star and sky-object catalogues the sky drawings read, one file open at
// a time: the bright-star catalogue "yalestar.nov" (fixed columns), the star
// model (the ";" layout of the fixed-star table), the deep-sky list and the
// faint-star list. Beside the open catalogue the unit keeps two listings of
// the working folder: "yale.dis", the bright-star lines whose radian and text
// coordinates disagree (or whose radian columns hold no number), rewritten by
// every open (and not left when there are none); and "yale.zil", the statistics of the last pass, rewritten by
// a close that asks for it.
//
// The catalogue is looked for in the working folder and then in the fixed
// catalogue folder (CarpetaCatalogo, "yale/" under the working folder).
// Texts are Windows-1252. Failures to write a listing throw
// std::runtime_error with a Spanish message.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "astronomy/catalogos.h"
#include "foundations/tablascompartidas.h"

// One bright star. Coordinates in degrees.
struct TEstrellaYale {
    double Longitud = 0.0;          // ecliptic; filled by callers
    double Latitud = 0.0;           // ecliptic; filled by callers
    double AscensionRecta = 0.0;    // columns 1-8, radians converted
    double Declinacion = 0.0;       // columns 9-17, radians converted
    double AscensionTexto = 0.0;    // columns 58-65, h:m:s times 15
    double DeclinacionTexto = 0.0;  // columns 67-72, d:m
    double Magnitud = 0.0;          // columns 18-22, hundredths
    std::string Clase;              // at most 3: spectral class, columns 32-33
    std::string Constelacion;       // at most 3: columns 88-90 ("Ori")
    std::string Designacion;        // at most 9; filled by callers
    std::string NumeroTexto;        // 2: columns 82-83 as read
    std::string Nombre;             // at most 24: columns 104-119
    std::int32_t NumeroEnConstelacion = 0;
    std::uint8_t TieneNombre = 0;
    // Size factor of the globe's star discs, 0..1 (1 the largest disc):
    // (6.5 - magnitude) / 8 kept within 0..1, so that Sirius (-1.46) is
    // nearly full size and stars at the naked-eye limit (6.5) vanish. Set by
    // every reader that fills the magnitude (TamanoDeMagnitud).
    double Tamano = 0.0;
};

// The size factor rule above.
double TamanoDeMagnitud(double magnitud);

// Capacities of the statistics of a pass.
inline constexpr int MaxTiposObjeto = 12;
inline constexpr int NumClasesMagnitud = 141;  // magnitudes -2.0 .. 12.0 by 0.1

// The statistics of the current pass (one set, shared by every reader).
struct TEstadisticaCatalogo {
    std::string ConstelacionAnterior = "---";  // of the previous bright star
    std::int32_t CuentaConstelacion = 0;       // running count within it
    std::string LetrasTipo;                    // at most 12 kind letters, in the order first seen
    std::array<std::int32_t, MaxTiposObjeto> CuentasTipo{};
    // Class i (-20..120) at index i + 20: stars whose magnitude rounds to i / 10.
    std::array<std::int32_t, NumClasesMagnitud> ClasesMagnitud{};
};
extern TEstadisticaCatalogo EstadisticaCatalogo;

// Counts one object of a kind letter; a thirteenth distinct letter is not kept.
void ContarTipoObjeto(char letra);

// Opens catalogue `nombre`: `carpeta` + name when that file exists (the
// working folder when `carpeta` is empty), else the same name in the
// catalogue folder. Resets the statistics first. When found, replaces any
// open catalogue, rewrites "yale.dis" and returns true; when found nowhere,
// returns false and writes nothing.
bool AbrirCatalogoEstelar(const std::string& carpeta, const std::string& nombre);
// Closes the catalogue and commits "yale.dis"; unless `sinListado`, rewrites
// "yale.zil": per magnitude class i = -20..120 the line i (4), e^(-i/10)
// (12.8), the count (7) and the running total (8); an empty line; then one
// line per kind letter with its count (5).
void CerrarCatalogoEstelar(bool sinListado);
// True between a successful open and the close.
bool CatalogoEstelarAbierto();

// One bright-star line into `e` (the fields the columns give, the constellation
// run and the magnitude class counted). False, with the constellation run and
// statistics untouched, when columns 1-8 or 9-17 hold no number or no place
// on the sky (right ascension 0..2 pi, declination -pi/2..pi/2). `disiente`
// tells whether the two coordinate forms differ by more than 0.01 degree.
bool LeerLineaCatalogoYale(const std::string& linea, TEstrellaYale& e, bool& disiente);
// The next line of the open catalogue as a bright star; false at the end of
// the file (or with no catalogue open). A line whose radian columns hold no
// number is listed in "yale.dis" and skipped; so is a disagreeing line listed
// (and returned).
bool LeerRegistroYale(TEstrellaYale& e);
// The next line the star-model parser accepts (the colour texts dropped).
bool LeerEstrellaModelo(TEstrellaFija& e);
// The next line the deep-sky parser accepts.
bool LeerObjetoCielo(TObjetoCielo& o);
// The next line the faint-star ("|"-separated) parser accepts.
bool LeerEstrellaDebil(TEstrellaBarras& e);

// The bright-star pair of the globe: opens "yalestar.nov" and remembers
// whether it could; each read gives the next star and, at the end, closes
// the catalogue without "yale.zil" and returns false.
bool AbrirCatalogoYale();
bool LeerEstrellaYale(TEstrellaYale& e);

// "a:b:c" (integers; a missing or unreadable part counts 0) to
// a + (b + c/60)/60 for mode "h"; any other mode gives |a| + (b + c/60)/60,
// negated when a is negative: "-0:30" read so gives +0.5, as the catalogue's
// text form loses the sign of declinations between 0 and -1 degree.
double LeerSexagesimal(const std::string& modo, const std::string& texto);
// Without leading and trailing blanks (character 32 only).
std::string RecortarBlancos(const std::string& texto);
// True when "," + item + "," occurs in the comma-framed `lista`.
bool EnListaComas(const std::string& item, const std::string& lista);
