// Patch files (".ptc"): the text exchange format of the three-dimensional
// scenes, made of flat triangles, spheres (a name holding ":ball") and text
// labels. One patch is six lines: name, front colour (red green blue flat),
// back colour, three vertices. Files are blocks of a header line (a count and
// a title) followed by that many patches: the reader ends a block after its
// count (or at the end of the file) and reads the next line as the next
// header. "999999" thus reads to the end only a file of fewer patches; the
// writers repeat the header after every 999 999 (platform/bloquesparches.h).
//
// TParche is also the 76-byte little-endian record of the viewer's spool.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundations/vectores.h"
#include "platform/bloquesparches.h"

struct TParche {
    std::array<TVector3, 3> V{};             // vertices 1, 2, 3
    TVector3 Normal{};                       // not normalised
    std::array<std::uint8_t, 4> Color1{};    // front: red, green, blue, flat flag
    std::array<std::uint8_t, 4> Color2{};    // back
    float Profundidad = 0.0f;                // smallest z after the viewing rotation
    std::string Nombre;                      // at most 12 characters
};

inline constexpr std::size_t TamanoRegistroParche = 76;
inline constexpr std::size_t MaxNombreParche = 12;

// The spool record: vertices, normal (singles), colours (bytes), depth key,
// name as a length byte and 12 characters, 3 bytes of padding (zero).
void ParcheARegistro(const TParche& p, std::uint8_t* registro);
TParche RegistroAParche(const std::uint8_t* registro);
// The depth key of a record alone.
float ProfundidadDeRegistro(const std::uint8_t* registro);

// Ambient share of the lighting before the first "@L" header.
inline constexpr double LuzAmbientePorDefecto = 0.5;

// What the reader keeps of the headers: the ambient share L (every "@L"
// header overwrites it) and the title of the last block read.
struct TCabeceraParches {
    double Ambiente = LuzAmbientePorDefecto;
    std::string Titulo;
    long long Parches = 0;  // patches handed on
};

// The "@L" rule on a trimmed title: a title beginning "@L" gives the number
// right after the two characters as the ambient share (0 when no number) and
// loses its first word and the blank after it. Other titles stay as they are.
void AplicarCabeceraLuz(std::string& titulo, double& ambiente);

class LectorTextoEscena;

// Reads the six lines of one patch. False when the text ended before the
// patch was complete (the half-read patch must not be used). A token that is
// no number throws std::runtime_error; a colour channel or flag outside
// 0..255 throws std::out_of_range.
bool LeerParche(LectorTextoEscena& lector, TParche& p);

// Reads a whole patch-file text: every complete patch goes to `destino` in
// file order. `nombre` names the file in messages. `progreso`, when given,
// receives round(counter / size x 100) capped at 99 every 10th patch of a block.
void LeerParchesDeTexto(std::string_view texto, const std::string& nombre,
                        const std::function<void(const TParche&)>& destino, TCabeceraParches& cabecera,
                        const std::function<void(int)>& progreso = {});

// LimiteArchivoParches (platform/bloquesparches.h), the largest patch file
// the viewer reads: 1 to 2 million patches of the program's writers (100 to
// 200 bytes each), or 5.7 million of the shortest a file can hold (35 bytes),
// whose reading and spooling take 4-6 s; with the painting of full bins and
// the pixel bound of the viewer the drawing stays within 10 s.

// The reader of the viewer: reads the file `nombre` of the working folder
// (letter case ignored), with the progress window for files of 360,000 bytes
// or more. A missing file throws std::runtime_error naming it; a file past
// LimiteArchivoParches throws ErrorLimite naming it, its size and the limit,
// before anything is read.
void LeerArchivoParches(const std::string& nombre, const std::function<void(const TParche&)>& destino,
                        TCabeceraParches& cabecera);
// The same refusal alone, for the viewer to give before it touches a file.
void ComprobarArchivoParches(const std::string& nombre);

// ---- Writing ---------------------------------------------------------------------

// What a generator's writer keeps: current patch name, front and back
// channels, the scale and offset applied to each written vertex, the
// middle-triangle switch of the subdivision, and the text written so far.
struct TContextoEscritorParches {
    std::string Nombre;
    std::array<int, 3> Frente{255, 255, 255};
    std::array<int, 3> Dorso{255, 255, 255};
    double Escala = 1.0;
    double OrigenX = 0.0, OrigenY = 0.0, OrigenZ = 0.0;
    bool TrianguloMedio = false;
    std::string Salida;
    long long Escritos = 0;
    // When set, the header line is written again before each patch past a
    // block's count (the first header is the generator's to write).
    std::optional<TBloquesParches> Bloques;
};

// Appends one patch (depth 0) or its subdivision (depth > 0) as six CR LF
// lines: the name, "255 255 255 0" for a white patch or the front channels
// right-aligned in 4 columns and " 0", the back channels likewise, and the
// vertices s p + offset with numbers in FormatearReal's "12.6" form.
void EscribirParche(bool blanco, int profundidad, const TVector3& a, const TVector3& b, const TVector3& c,
                    TContextoEscritorParches& ctx);

// Splits the triangle at its edge midpoints pushed out to the unit sphere into
// three corner triangles (and the middle one, white, when the switch is on),
// each written with the depth lowered by one.
void SubdividirParche(bool blanco, int profundidad, const TVector3& a, const TVector3& b, const TVector3& c,
                      TContextoEscritorParches& ctx);
