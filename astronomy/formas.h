// Chart shapes: how the bodies of a chart are spread around the zodiac,
// classified by the empty gaps between them into one of eight named patterns.
// The bodies are first grouped (a gap larger than 67 degrees starts a new
// group, bodies within 1 degree of the group's first body form its lead),
// then the groups are named.
//
//   1 "SALPICADURA"  2 "LOCOMOTORA"  3 "TAZA"      4 "PESA"
//   5 "vacio" + number of groups     6 "CESTA"     7 "COLUMPIO"  8 "TRIPODE"
//
// At most 10 bodies take part: a longer body set is classified by its first 10.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

inline constexpr int MaxCuerposFigura = 10;
inline constexpr int MaxGruposFigura = 15;

struct TGrupoFigura {
    std::string Letras;      // body letters in order of longitude (at most 15)
    std::string Guia;        // the first body and those following it within 1 degree (at most 15)
    double Hueco = 0.0;      // empty arc before the group, from the previous group's last body
    double Inicio = 0.0;     // longitude of the first body
    double Extension = 0.0;  // from the first to the last body
    double Arco = 0.0;       // Hueco + Extension
};

struct TGruposFigura {
    std::int32_t Cuenta = 0;
    double UmbralConjuncion = 1.0;
    double UmbralHueco = 67.0;
    std::array<TGrupoFigura, MaxGruposFigura + 1> Grupos;  // 1..Cuenta, in order of longitude
};

// One entry of the circular sorted list.
struct TLongitudOrdenada {
    double Longitud = 0.0;
    char Letra = ' ';
};
// Entries 1..n sorted by longitude; entry 0 is entry n less 360 and entry
// n + 1 entry 1 plus 360, so consecutive differences give every gap.
using TListaOrdenada = std::array<TLongitudOrdenada, MaxCuerposFigura + 2>;

// Sorts the first n = min(letters, longitudes, 10) bodies into `lista`; each
// longitude is reduced to 0..360 in the caller's array. Equal longitudes keep
// their input order. Returns n.
int OrdenarLongitudes(std::span<float> longitudes, const std::string& letras, TListaOrdenada& lista);

// Groups the bodies (letter k of `letras` at longitudes[k], the first 10 at
// most) with the thresholds of `g`: gaps, wrap-around across 0 degrees, and a
// single group of span >= 360 - UmbralHueco widened to 360.
void AgruparPorHuecos(std::span<const double> longitudes, const std::string& letras, TGruposFigura& g);

// Names the grouping: pattern number, lead letters, handle letters (CESTA)
// and the name, each text at most 15 characters.
int NombrarFigura(const TGruposFigura& g, std::string& guia, std::string& asa, std::string& nombre);

// The pattern of a chart: for each letter of DominiosArmonicos (repeats
// removed, at most 16) its position in `letras` indexes `longitudes`; letters
// that are absent, lie past the array's first 14 positions, or have longitude
// exactly -1 (no position) are left out. Fills `g`.
int ClasificarFiguraCarta(std::span<const double> longitudes, const std::string& letras, TGruposFigura& g,
                          std::string& guia, std::string& asa, std::string& nombre);

// The pattern of the first `n` given longitudes (letters in `letras`).
int ClasificarFiguraLongitudes(std::span<const float> longitudes, const std::string& letras, int n,
                               std::string& guia, std::string& asa, std::string& nombre);

// Angle the point expressions give a pattern number: 0.1, 45.1, ... 315.1.
double AnguloDeFigura(int numero);
