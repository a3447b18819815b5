// Natal records and the in-memory natal list.
//
// The list is doubly linked and never empty after start-up; it owns its
// records. The current record is chart 1, the two remembered records (the
// previously current ones) charts 2 and 3. The clock record lives outside
// the list but is counted in NumRegistros, so the list itself holds at most
// 1023 records. The birth data of a record are its texts; its numbers
// describe when and where the data were filed.
//
// Text fields are std::string; the routines here cut what they write to the
// capacities below, and other writers must cut with CortarTexto.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundations/utilidades.h"

inline constexpr std::size_t LargoClave = 12;
inline constexpr std::size_t LargoNombre = 36;
inline constexpr std::size_t LargoFecha = 12;
inline constexpr std::size_t LargoHora = 12;
inline constexpr std::size_t LargoDifGMT = 12;
inline constexpr std::size_t LargoComentario = 110;
inline constexpr std::size_t LargoCodigo = 12;
inline constexpr std::size_t LargoLugar = 36;
inline constexpr std::size_t LargoCoordenada = 12;
inline constexpr std::size_t LargoZona = 12;

inline constexpr int MaxRegistros = 1024;  // the clock record included


// One place block of a record.
struct TLugarNatal {
    std::int32_t Numero = 0;
    std::string Lugar;                // 36
    std::string Fecha = "1/1/1901";   // 12
    std::string Hora;                 // 12
    std::string Latitud = "0:00 N";   // 12
    std::string Longitud = "0:00 E";  // 12
    std::string Zona = "0";           // 12
};

struct TRegistroNatal {
    TRegistroNatal* Anterior = nullptr;
    TRegistroNatal* Siguiente = nullptr;
    std::int32_t Dato = 0;
    std::string Clave;             // 12: "archivo", "reloj", "ahora" or a file name
    std::int32_t Numero = 1;
    std::int32_t Marca = 0;        // browser mark: 0 none, >= 1 marked, -1 delete
    std::string Nombre;            // 36; a name holding "=" is a cycle command
    std::string Fecha = "1/1/1901";
    std::string Hora = "0:00";
    std::int32_t Copias = 1;       // 2 once place block 2 holds a place of its own
    std::int32_t LugarActivo = 1;  // 1 or 2: the block the main window shows
    std::array<TLugarNatal, 2> Lugares{};  // blocks 1 and 2 are Lugares[0] and [1]
    std::string DifGMT = "0:00";   // universal time = local time + difference
    std::string DifGMT2;           // second zone of the natal-data line
    std::string Comentario;        // 110; ":P:V:", ":P:H:", ":E:", "generado"
    std::string Codigo;            // 12; first browser column
    std::int32_t TipoDireccion = 0;  // kept and restored by the direction pages
    double DiaJuliano = 0.0;       // day number of the filing moment
    float ZonaNum = 0.0f;          // zone of the filing place, hours
    float LatitudNum = 0.0f;       // degrees north
    float LongitudNum = 0.0f;      // degrees east

    TLugarNatal& Lugar(int n) { return Lugares[n == 2 ? 1 : 0]; }
    const TLugarNatal& Lugar(int n) const { return Lugares[n == 2 ? 1 : 0]; }
    TLugarNatal& LugarEnUso() { return Lugar(LugarActivo); }
    const TLugarNatal& LugarEnUso() const { return Lugar(LugarActivo); }
};

// ---- The list and its pointers ----------------------------------------------

extern TRegistroNatal* PrimerRegistro;
extern TRegistroNatal* RegistroActual;      // chart 1
extern TRegistroNatal* RegistroRecordado;   // chart 2
extern TRegistroNatal* RegistroRecordado2;  // chart 3
extern TRegistroNatal* RegistroPagina;      // where the page language walks from
extern TRegistroNatal* RegistroReloj;       // key "reloj", outside the list
extern int NumRegistros;      // records allocated, the clock record included
extern bool ListaLlena;       // a record was asked for at MaxRegistros
extern bool FinDeLista;       // the last move met an end of the list
extern int PasoDePagina;      // records moved by PageUp / PageDown (1)
extern bool DatosModificados; // the natal data were edited

// Frees any list there is, then makes the start record (key "archivo",
// Numero 1, Marca 0) the first, current, remembered and page record, and the
// clock record "reloj" outside the list. NumRegistros becomes 2.
void IniciarListaNatal();
// Frees the list and the clock record; every pointer becomes null.
void LiberarListaNatal();
// Told of every record of the list freed (deleted, released, discarded),
// before its memory goes: whoever keeps records by address forgets it, so a
// new record at the same address is not taken for the old one.
extern void (*AlLiberarRegistroNatal)(const TRegistroNatal* r);
// The unit's start values: PasoDePagina 1, ListaLlena, FinDeLista and DatosModificados false.
void FijarValoresListaIniciales();

// ---- Maintenance ----------------------------------------------------------------

// A new record with the administrative fields set and its texts empty, its
// links set to `antes` and `despues` (the neighbours are not touched; link
// it with InsertarRegistroNatal). At MaxRegistros nothing is made: the result
// is the current record and ListaLlena is set; the caller must then neither
// fill, link nor free it.
TRegistroNatal* NuevoRegistroNatal(TRegistroNatal* antes, TRegistroNatal* despues, std::int32_t dato,
                                   std::int32_t numero, std::int32_t marca, const std::string& clave);
// Frees a record made by NuevoRegistroNatal that was never linked into the
// list: NumRegistros is lowered and ListaLlena cleared. A record of the list
// or the clock record is left alone.
void DescartarRegistroNatal(TRegistroNatal* r);
// Administrative fields: key (cut to 12), Numero, Marca, Dato 0, links none,
// Copias 1, LugarActivo 1, both blocks' Numero 0; the four filing numbers 0
// when `limpiar`. The texts are not touched.
void IniciarRegistroNatal(TRegistroNatal& r, bool limpiar, std::int32_t numero, const std::string& clave,
                          std::int32_t marca);
// Default texts: date "1/1/1901", time and zone "0:00", blocks "0:00 N",
// "0:00 E", zone "0"; name, code, comment and key empty; links none; numbers 0.
// Numero, Marca, Copias, LugarActivo, DifGMT2 and the blocks' Hora are kept.
void LimpiarRegistroNatal(TRegistroNatal& r);
// Links r after the current record and makes it current; the remembered
// records shift (RegistroRecordado2 := RegistroRecordado := old current).
void InsertarRegistroNatal(TRegistroNatal* r);
// Copies place block 1 into block 2 the first time (Copias 1 becomes 2).
void GuardarCopiaLugar(TRegistroNatal& r);
// Sets the mark; -1 deletes the record, moving every list pointer at it to
// its predecessor (or successor). The only record of the list is never deleted.
void MarcarRegistro(TRegistroNatal* r, std::int32_t marca);
// Marks or deletes every record from a to b (either order). A range over the
// whole list spares the first record.
void MarcarIntervalo(TRegistroNatal* a, TRegistroNatal* b, std::int32_t marca);
// The records MarcarIntervalo(a, b, ...) acts on, in list order: how many,
// the first and the last (0 and null when it would act on none).
struct TTramoRegistros {
    int Cuenta = 0;
    TRegistroNatal* Primero = nullptr;
    TRegistroNatal* Ultimo = nullptr;
};
TTramoRegistros TramoIntervalo(TRegistroNatal* a, TRegistroNatal* b);
// Deletes the record after the current one (the current one stays current and
// becomes RegistroRecordado). With nothing after the current record nothing
// is deleted.
void BorrarSiguiente();
// Moves the record's date and time texts by a number of days (texts that
// cannot be read count as day number 0).
void AvanzarFechaRegistro(TRegistroNatal& r, double dias);
// Frees r and every record after it, unlinking r from its predecessor.
void LiberarLista(TRegistroNatal* r);

// ---- Moving -------------------------------------------------------------------------

// Makes the next / previous record current; with `recordar` the old current
// becomes RegistroRecordado. At an end nothing moves and FinDeLista is set.
void RegistroSiguiente(bool recordar);
void RegistroAnterior(bool recordar);
// Up to n steps (at least one when possible); 16000 goes to the end.
void AvanzarRegistros(int n);
void RetrocederRegistros(int n);

// ---- Queries ------------------------------------------------------------------------

// Position from 1; the number of records when r is not in the list.
int PosicionEnLista(const TRegistroNatal* r);
// The n-th record: the first for n <= 1, the last beyond the end, null for an empty list.
TRegistroNatal* RegistroNumero(int n);
TRegistroNatal* UltimoRegistro();
// Number of records in the list (the clock record not counted).
int ContarRegistrosLista();
bool EstaEnLista(const TRegistroNatal* r);

// ---- Names and header texts -----------------------------------------------------

// Names of the body letters of a code, separated by blanks ("lh" gives
// ‘Luna Mercurio’; unknown letters give empty names).
std::string NombreDeCuerpo(const std::string& codigo);
// True when the code begins with "*" (a star of the star table).
bool EsEstrella(const std::string& codigo);
// Sign abbreviation and position in the sign: 102.5 gives ‘Can  12:30:00’.
std::string LongitudZodiacalATexto(double longitud);
// Sign number 1..12.
int SignoDeLongitud(double longitud);
// ‘17:10:00 (-1:00) 3/5/1948  Name’.
std::string TextoCabeceraRegistro(const TRegistroNatal& r);
// Option prefix of OpcionesCarta, then latitude, longitude and place of block 1.
std::string TextoOpcionesRegistro(const TRegistroNatal& r);
