// The wheel design: a short text that says how a chart figure is built. The
// part before the first "/" lists the concentric rings from the centre out
// (width, kind letter, charts: "47a1x2,13z1,25p1,25p2"); the part after it
// lists the items drawn inside the zodiac ring (division rings, point-set
// rings, ephemerides, harmonic vectors, ...: "M,1", "1-3", "O*", "{b},2:27").
// The parser fills the ring table, the item table and its drawing list, and
// a few switches that the chart painter and the division ring read.
//
// Ring kinds: 'a' aspect lines between the ring's two charts, 'p' planet ring,
// 'z' zodiac ring that holds the items, 'b' and any other letter blank space.
// A ring without a letter takes the first of "azpbbbbb" not yet used.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int MaxAnillosRueda = 12;
// Item letters that take a share of the zodiac ring's thickness.
inline constexpr std::string_view LetrasEnBanda = "!*CDEFGHJMPUVWXadtz";
inline constexpr int MaxElementosRueda = 48;

struct TAnilloRueda {
    char Tipo = ' ';
    char Segundo = ' ';
    double Ancho = 1.0;  // relative to the other rings
    std::int32_t Carta1 = 1;  // 1..5
    std::int32_t Carta2 = 1;  // 1..5
};

struct TElementoRueda {
    char Letra = ' ';
    std::string Etiqueta = " ";  // at most 3 characters
    std::int32_t Mascara = 0;    // 'T' items only
    std::int32_t Paso = 0;
    std::int32_t Cuenta = 12;
    std::int32_t Numero = 1;
    std::int32_t Base = 12;      // divisions of the circle
    float Tamano = 1.0f;
    float Factor = 1.0f;
    char Clase = 'W';            // 'V' items: a small number
    std::string Archivo;         // at most 12 characters

    bool operator==(const TElementoRueda&) const = default;
};

// ---- Shared value ----------------------------------------------------------------------------

// Divisions of the circle (12 at start; the page keyword "baseZ" changes it
// for a page). Rounded, it is the default division count of the design.
extern double DivisionesCirculo;

// ---- Ring table and state ----------------------------------------------------------------

// Rings 1..NumAnillos in use (entry 0 unused).
extern std::array<TAnilloRueda, MaxAnillosRueda + 1> AnillosRueda;
extern int NumAnillos;
extern double AnchoTotalAnillos;   // sum of the widths (1.0 at start)
extern double DiscoInterior;       // n/10 of an "ni" token; 0 = none
extern double AnchoUltimoB;        // width of the last 'b' ring; 0 = none
extern int CartasNecesarias;       // largest chart number of the rings (1 at start)
extern int CartaPrimerPlaneta;     // chart of the first 'p' ring (1 at start)

// ---- Item tables -------------------------------------------------------------------------

// Items 1..N in use (entry 0 unused): as parsed, and the drawing list made
// from them (equal neighbours merged, sizes x 100).
extern std::array<TElementoRueda, MaxElementosRueda + 1> ElementosRueda;
extern int NumElementosRueda;
extern std::array<TElementoRueda, MaxElementosRueda + 1> ListaDibujoRueda;
extern int NumListaDibujo;

// ---- Switches and label settings -------------------------------------------------------------

extern bool DisenoDrekkana;        // "Dk": harmonic 3 by the drekkana mapping
extern bool DisenoDwadasamsa;      // "Dw": harmonic 12 by the dwadasamsa mapping
extern bool NumerarDivisiones;     // set by the painter while it draws a 'D' item
extern bool DisenoUsaSubarmonico;  // set by 'O', 'V', 'E', 'W', 'w' and 'b' items
extern bool DisenoConEfemerides;   // an 'E' item is present

extern char ClaseEtiquetas;        // 'W' after a reset
extern int CuentaEtiquetas;        // the default division count after a reset
extern int PasoEtiquetas;          // 0 after a reset
extern bool EtiquetasGiradas;
extern bool EtiquetasOrnamento;
extern double DesfaseEtiquetas;    // degrees
extern int BaseRecordada;          // base of the last division item

// Which of the switch letters "bgDdiorR0" are on (at most 12 characters;
// "." is a placeholder). ".g.Dd.o.." after a reset.
extern std::string LetrasItems;

// ---- Parsing -----------------------------------------------------------------------------------

// A whole design: rings and items; fills every table and switch above.
void LeerEstiloDibujo(std::string_view diseno);
// The ring part alone (the text before the first "/", or all of it); blanks
// are taken as given.
void LeerAnillos(std::string_view texto);
// One item code, and one group in braces ("{bg}"), appended to ElementosRueda.
void LeerElementoRueda(std::string_view codigo);
void LeerGrupoItems(std::string_view grupo);
// The state every parse starts from.
void ReiniciarEstiloDibujo();
// The tables are fixed arrays: at start-up they are set to the start state
// (empty tables, one chart, total width 1, ".g.Dd.o"), and emptied at exit.
void ReservarMemoriaAnillos();
void LiberarMemoriaAnillos();

// ---- Switch letters --------------------------------------------------------------------------

// The letters whose bits are set (bit 0 "0", bit 1 "R", ..., bit 8 "b"),
// read from bit 0 upward, become LetrasItems.
void FijarLetrasItems(std::int32_t mascara);
// -16384 plus one bit for each active letter of "bgDdiorR0" ("b" bit 8, "0" bit 0).
std::int32_t MascaraLetrasItems();
bool ItemActivo(char letra);
// Removes every occurrence of the letter, or appends it when there was none.
void AlternarLetraItem(char letra);

// Size of item n of the range from..to for a total of `porcentaje` per
// ring: sizes fall as 1/sqrt(n + 0.75) and average the percentage.
double TamanoEnRango(int n, int desde, int hasta, double porcentaje);
