// The aspect model: which angular relations between two chart points count as
// aspects, with which orb, and how each is drawn. A model is written as an
// aspect text ("clasico", "x1:10,x3:24,(2)x5", "5/12:6", "DOM", "REGEN"...)
// or read from the model file "aspectos.mod"; the search for the aspect
// between two points and the single-line test are here too.
//
// Aspect text: comma-separated entries, each an optional weight "(w)", a head
// naming the relation, and ":" with an orb in degrees (the orb of the entry
// before when none is written). Heads: "x"T (the aspects of the T-th
// harmonic that are coprime with T), "h"U (all multiples of 360/U up to 180),
// "f"U (harmonic-1 angles o 360/U, o coprime with U), digits n or "a..n"
// (harmonic n), n"/"d (the angle n/d of the circle), "d"U (house aspect U),
// "caldeos" and "actuales" (traditional and modern rulers). The words REGEN,
// CLA, MOD, PIT and DOM (any case) stand for lists of entries; ARCHIVO reads
// the model file instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/lienzo.h"

inline constexpr int MaxEntradasAspecto = 32;
inline constexpr int MaxLineasAspecto = 32;

// Harmonic codes of a line besides positive harmonic numbers.
inline constexpr std::int32_t ArmonicoAnguloExplicito = -1;  // Angulo is an angle of the circle
inline constexpr std::int32_t ArmonicoRegente = -19998;      // Angulo names the ruler table
inline constexpr std::int32_t ArmonicoCasa = -19999;         // Angulo is the house number
inline constexpr double TablaRegentesTradicional = -19997;
inline constexpr double TablaRegentesModerna = -19996;

struct TLineaAspecto {
    std::int32_t Armonico = 0;
    std::int32_t Entrada = 0;  // 1-based entry that made the line
    double Angulo = 0.0;       // degrees
    double Orbe = 0.0;         // degrees
    double Peso = 1.0;
};

// Entries and lines are 1-based: index 0 is unused.
struct TModeloAspectos {
    std::int32_t NumEntradas = 0;
    std::array<std::string, MaxEntradasAspecto + 1> Nombres;  // at most 26 characters
    std::array<std::string, MaxEntradasAspecto + 1> Estilos;  // line-style texts, at most 26
    std::array<TColor, MaxEntradasAspecto + 1> Colores{};
    std::int32_t NumLineas = 0;
    std::array<TLineaAspecto, MaxLineasAspecto + 1> Lineas;
};

// ---- Shared values -------------------------------------------------------------------------

// Orb of an entry that gives none: 360/13 at start; after each entry the orb
// it wrote (0 after a ruler entry). Never reset between texts.
extern double OrbePorDefecto;
// First letters allowed for the first and for the second point of a search
// (at most 36 characters each); set by the painter before searching.
extern std::string LetrasAspecto1;
extern std::string LetrasAspecto2;
// Page keyword "sectas": aspects only between points in the same turn of the
// circle multiplied by the sub-harmonic.
extern bool ModoSectas;

// Name of the model file in the working folder.
inline constexpr const char* ArchivoModeloAspectos = "aspectos.mod";

// Ruler tables, signs Aries..Pisces ("." rules nothing).
inline constexpr const char* RegentesTradicionales = "mvhlehvmjssj";
inline constexpr const char* RegentesModernos = ".......p..un";

// ---- Reading models ------------------------------------------------------------------------

// Clears the model and fills it from an aspect text (at most 255 characters
// are read). At most 32 entries and 32 lines: each further one takes the
// place of the 32nd. Never fails: what does not read takes its default.
void LeerModeloAspectos(std::string_view texto, TModeloAspectos& modelo);

// Clears the model and fills it from "aspectos.mod" in the working folder:
// per non-blank line "angle harmonic orb-per-harmonic colour style", split
// at single blanks (defaults 0, 1, 13.5, 0, empty), one entry named "???"
// and one line of weight 1. An absent file leaves the model empty (false).
bool LeerArchivoAspectos(TModeloAspectos& modelo);

// ---- Testing pairs of points ---------------------------------------------------------------

// One line against a pair of points P and Q (codes, at most 4 characters
// count) with harmonic factor c. `tipo` "G", "V", "g", "v" widen the orb by
// sqrt 2, "L", "l" triple it; any other kind halves it once for each point
// that is a star ("*") or a composite point ("/"). Deviation (-180..180) and
// separation (0..360; -19998 for ruler lines, 360/c for house lines) are
// results, 0 and 360 when the test ends early.
bool HayAspecto(char tipo, std::string_view codigoP, std::string_view codigoQ, double c, double orbe,
                double angulo, std::int32_t armonico, double longitudQ, double longitudP, double& desviacion,
                double& separacion);

// A point of the pairs tested against many partners and lines: its sect
// reduction and its longitude in the harmonic asked last are worked out once.
struct TPuntoAspecto {
    std::string_view Codigo;
    double Longitud = 0.0;  // reduced to the sub-harmonic's circle in sect mode
    long long Secta = 0;    // the turn of that circle (sect mode)

    TPuntoAspecto() = default;
    TPuntoAspecto(std::string_view codigo, double longitud);
    // NormalizarGrados(l * Longitud), kept for the next line of the same harmonic.
    double EnArmonico(double l);

private:
    double armonico_ = -1.0;  // none yet: the harmonics asked are never negative
    double enArmonico_ = 0.0;
};

// The same test with both points prepared: results are those of the form above.
bool HayAspecto(char tipo, TPuntoAspecto& p, TPuntoAspecto& q, double c, double orbe, double angulo,
                std::int32_t armonico, double& desviacion, double& separacion);

struct TResultadoAspecto {
    bool Encontrado = false;
    double Desviacion = 0.0;
    double Separacion = 180.0;
    std::string Estilo = "aa";  // pattern, with the arrowhead part in front
    int Ancho = 1;              // tenths of a millimetre; left as given when nothing is found
    TColor Color = 0xFFFFFF;
};

// The first line of the model that holds for P (first letter in
// LetrasAspecto1) and Q (first letter in LetrasAspecto2), with its entry's
// colour (a ruler line: the colour of Q's symbol) and style split into
// pattern and width. `r.Ancho` is kept when no line holds; every other field
// is set. A line that was tried and failed leaves its deviation and
// separation.
void BuscarAspecto(std::string_view codigoP, std::string_view codigoQ, const TModeloAspectos& modelo, double c,
                   double longitudQ, double longitudP, TResultadoAspecto& r);

// A raw style ("!" dropped): pattern before the first ":", width after it (default 1).
void SepararAnchoEstilo(std::string_view estilo, std::string& patron, int& ancho);
