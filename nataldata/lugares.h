// The place database: latitude, longitude, country and time zone by place name.
//
// The user keeps the places as text lines in "geo.dat" (DOS code page 850):
//     40:25N 3:42W Madrid [ES/-1] # 0
// For lookup the program keeps "geo.tre", a binary search tree of 112-byte
// records on disk, threaded in name order (each record knows its in-order
// predecessor and successor) so that a window of neighbouring places can be
// listed and scrolled without reading the whole file. The tree is rebuilt
// from the text whenever the text is newer or the tree is missing or damaged;
// "geo.pai" keeps the country codes with one zone each, and "geo.upd" adds,
// replaces ("<blank>line") and deletes ("b<line>") places after each rebuild.
//
// Names and country codes inside records are code page 850 bytes, as in the
// files, because the tree's order is that code page's; convert with
// Cp850A1252 before showing them. Zones follow the natal-data convention:
// universal time = local time + zone, so Madrid is -1; -999 means unknown.
//
// File errors throw ErrorArchivoGeo (the command that ran ends; nothing is lost).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline constexpr int TamanoNodoGeo = 112;   // record size of "geo.tre"
inline constexpr int TamanoDatosGeo = 80;   // its data part (also the record of "geo.zil")
inline constexpr float HusoDesconocido = -999.0f;
inline constexpr std::size_t LargoNombreGeo = 42;
inline constexpr std::size_t LargoPaisGeo = 8;
inline constexpr std::size_t LargoClaveGeo = 6;
inline constexpr int MaxPaises = 251;

class ErrorArchivoGeo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One record of the tree. Record numbers count from 0; 0 means none.
struct TNodoGeo {
    bool MarcaDatos = true;        // byte 0 is C5 hex
    std::string Pais;              // up to 8 characters
    float Latitud = 0.0f;          // degrees, north positive
    float Longitud = 0.0f;         // degrees, east positive
    float Huso = HusoDesconocido;  // hours
    std::string Clave = std::string(LargoClaveGeo, ' ');
    std::string Nombre = std::string(LargoNombreGeo, ' ');
    bool MarcaEnlaces = true;      // byte 80 is C5 hex
    // Link part. Free records use Menor as the next free record and Padre as
    // the previous one; the header's Menor is the head of the free list.
    std::int32_t Menor = 0;
    std::int32_t Mayor = 0;
    std::int32_t Anterior = 0;
    std::int32_t Siguiente = 0;
    std::int32_t Numero = 0;
    std::int32_t Padre = 0;
    std::int32_t Profundidad = 0;  // records read on the search path at insertion
};

// The 112 bytes of a record, and back. Over-long length bytes are clamped.
std::array<unsigned char, TamanoNodoGeo> NodoGeoABytes(const TNodoGeo& nodo);
TNodoGeo BytesANodoGeo(const unsigned char* bytes);

// The ordering form of a name: a..z upper-cased, the code page 850 accented
// small vowels folded to their capitals, "ñ" and "Ñ" written "N" + FF hex so
// that "Ñ" words come after every "N" word and before "O".
std::string PlegarNombreGeo(const std::string& nombre);
// The first 6 characters of the ordering form, padded with blanks.
std::string ClaveGeo(const std::string& nombre);
// Key first (byte order), then the ordering form of the names; 0 means the
// same place, < 0 that a sorts before b.
int CompararNodosGeo(const TNodoGeo& a, const TNodoGeo& b);

// ---- The tree file ------------------------------------------------------------------

class TArbolGeo {
public:
    TArbolGeo() = default;
    ~TArbolGeo();
    TArbolGeo(const TArbolGeo&) = delete;
    TArbolGeo& operator=(const TArbolGeo&) = delete;

    // Opens for reading and writing (for reading only when writing is not
    // allowed; changes then throw); `crear` makes a new, empty file. False
    // when it cannot be opened.
    bool Abrir(const fs::path& ruta, bool crear = false);
    // False when what was written could not all reach the disk.
    bool Cerrar();
    bool Abierto() const { return archivo_ != nullptr; }
    const fs::path& Ruta() const { return ruta_; }

    std::int32_t Registros();                    // whole records in the file
    TNodoGeo Leer(std::int32_t numero);          // throws past the end
    void Escribir(const TNodoGeo& nodo);         // at nodo.Numero, at most one past the end
    // With fewer than two records the file is made the empty tree: the header
    // "ARBOL BINARIO GEOGRAFICO" and the root sentinel, to which every place
    // hangs on the right.
    void AsegurarCabecera();

private:
    std::FILE* archivo_ = nullptr;
    fs::path ruta_;
    // The whole records of the file, read at opening and written through:
    // lookups read memory, every change also goes to the file at once.
    std::vector<unsigned char> copia_;
};

// Exact or closest lookup, with insertion or update when `insertar`.
// Found: lookup gives `lugar` the whole record; insertion first lets an empty
// country and an unknown zone of `lugar` come from the record, rewrites the
// record's data part with `lugar`'s and gives `lugar` the record. Not found:
// lookup gives `lugar` the last record read (the closest place in search
// order: its neighbour just before or just after); insertion adds a record,
// threads it in and gives it to `lugar`. `encontrado` tells whether the place
// is in the tree afterwards. `modo_bitacora` 2 logs every insertion.
// A place with an empty name is the root sentinel's twin and is not inserted.
void BuscarNodoGeo(bool insertar, int modo_bitacora, TArbolGeo& arbol, bool& encontrado, TNodoGeo& lugar);
// A free record number: the head of the free list, else the end of the file.
std::int32_t ReservarNodoGeo(TArbolGeo& arbol);
// Unlinks record `numero` from the tree and the thread and puts it at the head
// of the free list as "[BORRADO] " + its old name. The two fixed records stay.
void BorrarNodoGeo(TArbolGeo& arbol, std::int32_t numero);

// A fresh record holding a place's data (the key computed from the name).
TNodoGeo NuevoLugarGeo(const std::string& nombre, double latitud, double longitud,
                       const std::string& pais = "", float huso = HusoDesconocido);

// ---- Countries ------------------------------------------------------------------------

struct TEntradaPais {
    float Huso = HusoDesconocido;
    std::int32_t Cuenta = 0;  // places of the country; written as unsigned 16-bit
    std::string Codigo;       // up to 8 characters
};

// Country codes sorted by code, each with one zone and a place count. It is
// cleared each time the picker opens and loaded from `Archivo` on first use.
struct TTablaPaises {
    std::vector<TEntradaPais> Entradas;
    fs::path Archivo;       // "geo.pai"
    bool Cargada = false;
    void Vaciar() { Entradas.clear(); Cargada = false; }
};

// Adds `cuenta` places to a code (trimmed, cut at 8, upper-cased; empty does
// nothing). A known code either takes `huso` (`imponer`) or gives its zone
// back in `huso`; a new code is entered with `huso` while the table has room.
void AnadirPais(TTablaPaises& tabla, const std::string& codigo, float& huso, int cuenta, bool imponer);
void DescontarPais(TTablaPaises& tabla, const std::string& codigo, int cuenta);
// Reads the country file once (a missing file gives an empty table).
void CargarPaises(TTablaPaises& tabla);
// As CargarPaises, then every count set to 0.
void CargarPaisesSinCuentas(TTablaPaises& tabla);
// Rewrites the country file: count in 5, zone with 3 decimals in 8, a blank, the code.
void GuardarPaises(const TTablaPaises& tabla);

// ---- Place lines --------------------------------------------------------------------------

// "40:25" or "40:25:30" (degrees whole; minutes and seconds may be real) ->
// degrees + (minutes + seconds / 60) / 60. False when it does not read.
bool LeerCoordenadaGeo(const std::string& texto, double& valor);
// "latitude longitude name [country/zone] # comment" (the coordinates may come
// in either order). False, with a reason in `motivo` when given, for a line
// that is not a place. The bracket part is returned with its brackets.
bool LeerLineaGeo(const std::string& linea, double& latitud, std::string& comentario, std::string& corchete,
                  std::string& nombre, double& longitud, std::string* motivo = nullptr);
// "[ES/-1]" -> country "ES" and zone -1. A country already in the table
// imposes the table's zone; a new one enters with the line's.
void LeerPaisYHuso(TTablaPaises& tabla, const std::string& corchete, std::string& pais, float& huso);
// Hours[:minutes[:seconds]], negative with a "-" anywhere; -999 when it does not read.
float LeerHusoTexto(const std::string& texto);
// The zone of a bracket text, 3 when it does not read (the map drawing's rule).
double LeerHusoGeo(const std::string& corchete);

// ---- Changes with country bookkeeping --------------------------------------------------------

// Inserts or updates a place; an equal place already there gives back 1 to its
// country, unless the place has no country and so keeps that one.
void ReemplazarLugar(TTablaPaises& tabla, TArbolGeo& arbol, TNodoGeo& lugar);
// Deletes the equal place, if any, and takes 1 from its country. True when deleted.
bool BorrarLugar(TTablaPaises& tabla, TArbolGeo& arbol, TNodoGeo& lugar);

// ---- Files and rebuild --------------------------------------------------------------------------

struct TArchivosGeo {
    fs::path Fuente;           // "geo.dat"
    fs::path Arbol;            // "geo.tre"
    fs::path Paises;           // "geo.pai"
    fs::path Actualizaciones;  // "geo.upd"
    fs::path Temporal;         // "geo.zil", in the working folder, only while a rebuild runs
};

// The place files, found regardless of letter case: the tree, the country
// table and the temporary file in the working folder, where they are built;
// the source and the updates from the working folder when it has them, else
// from the place folder.
TArchivosGeo ArchivosGeo(const fs::path& carpeta_lugares, const fs::path& carpeta_trabajo,
                         const std::string& fuente = "geo.dat", const std::string& arbol = "geo.tre");

enum class EstadoFuenteGeo {
    Vigente,          // the tree is up to date
    HayQueReconstruir,
    FaltaFuente,      // no text source
};
// A rebuild is needed when the tree or the country file is missing, when the
// source is not older than the tree, or when record 1 lacks a marker byte (or
// the tree is shorter than two records).
EstadoFuenteGeo HayQueReconstruir(const TArchivosGeo& archivos);

// Free bytes where the tree is written; tests replace it.
extern std::function<std::uintmax_t(const fs::path&)> EspacioLibreGeo;
// True when seven times the source's size exceeds the free space.
bool FaltaEspacio(const TArchivosGeo& archivos);

// Applies the update file, when there is one, to an open tree.
void AplicarActualizaciones(TTablaPaises& tabla, TArbolGeo& arbol, const fs::path& actualizaciones);

// Builds the tree from the source, median first so that a source in name
// order gives a balanced tree, applies the updates and rewrites the country
// file. Shows its progress in the shared log. The new tree replaces the old
// one only when complete. Returns the number of accepted source lines.
int ReconstruirArbolGeo(const TArchivosGeo& archivos, TTablaPaises& tabla);

enum class ResultadoPreparacionGeo {
    ArbolVigente,         // nothing to do
    Reconstruido,
    SinEspacio,           // rebuild needed but skipped: the user was told
    SinFuente,            // no source: the user was told
    Fallo,                // the rebuild failed: the user was told, the old tree stays
};
// What the picker does before it opens: clears the country table and rebuilds
// the tree when needed and possible. Every case but a successful one tells the
// user why through a message box. Whether a tree can be opened afterwards is
// the caller's check.
ResultadoPreparacionGeo PrepararArbolGeo(const TArchivosGeo& archivos, TTablaPaises& tabla);
