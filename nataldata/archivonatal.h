// Natal-data files: the tagged line format and the record stream.
//
// One person or event per line, Windows-1252 text with CR LF line ends:
//   \A>yyyy-mm-dd hh:mm  zone    lat     lon\S>yyyy-mm-dd hh:mm  zone    lat     lon zone2
//   \N>name\L>place\D>description s(ss)
// The "\A>" block tells when and where the data were filed, "\S>" is the
// person or event itself. The stream reads one source at a time: a natal-data
// file, a geophysical event file (converted line by line, eventos.h) or a
// generated date series (a "<BUSCAR>" query, series.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

// The record a natal-data line is read into and written from. Every line
// carries two: the filing record ("\A>") and the main record ("\S>").
struct TFichaNatal {
    std::uint8_t Valido = 0;   // 1 for records made by the program
    std::string Nombre;        // at most 36 characters
    std::string Lugar;         // at most 36 characters
    char Sexo = ' ';           // "V" man, "H" woman, "N" generated, blank otherwise
    std::int32_t Anno = 0, Mes = 0, Dia = 0;
    std::int32_t Hora = 0, Minuto = 0, Segundo = 0;
    double Latitud = 0;        // degrees, north positive
    double Longitud = 0;       // degrees, east positive
    double Zona = 0;           // hours, with the sign of a natal record's DifGMT
    double Zona2 = 0;          // second time difference, hours
};

inline constexpr std::size_t LargoNombreFicha = 36;
inline constexpr std::size_t LargoDescripcion = 80;
inline constexpr std::size_t LargoPatron = 80;
inline constexpr std::size_t LargoLineaNatal = 255;
// A natal file's full path: Linux paths are often longer than 79 characters,
// and a cut path finds nothing.
inline constexpr std::size_t LargoNombreFuente = 4095;

// Thrown when a natal-data file cannot be opened, read or written; the
// command that started the operation catches it and tells the user.
class ErrorArchivoNatal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Folder put in front of the source name (empty: the working folder).
extern std::string CarpetaFuenteNatal;
// Name of the current source: a file name, or "<BUSCAR>" for a generated series.
extern std::string ArchivoFuenteRegistros;

// What the stream knows of the open source, for progress read-outs.
struct EstadoFuente {
    std::int64_t Posicion = 0;       // bytes read so far, or ordinal of the last generated record
    std::int64_t Bytes = 0;          // total bytes (line length plus 2 per line)
    std::int64_t Lineas = 0;
    std::int64_t Coincidencias = 0;  // lines matching the opening pattern
    bool Evento = false;             // the source is a geophysical event file
    char ClaseEvento = '?';
    bool Plegar = false;             // the last read folded case and accents
};
const EstadoFuente& EstadoFuenteRegistros();

// Filing place of records made now.
struct OficinaNatal {
    double Zona = 1.0;
    double Latitud = 40.45;
    double Longitud = -3.7;
    std::string Lugar = "Madrid";
};
extern OficinaNatal Oficina;

// The file the current source names (folder and name, letter case matched
// as the stream opens it).
std::filesystem::path RutaFuenteRegistros();

// Opens the current source for reading with a search pattern (also used to
// count matches). A pattern holding "<BUSCAR>" makes the source a generated
// series. False when the source file does not exist or a series query is
// refused (the user has been told why).
bool AbrirFuenteRegistros(const std::string& patron);

// The next record pair whose line matches the pattern; false at the end of
// the source (the source is then closed). `posicion` is the first byte of the
// line (or the ordinal of a generated record), `valor` the value text of event
// lines (" 1" for natal lines), `linea` the line as matched.
// Pattern: parts separated by "^", each must occur; "!x" must not occur.
// Without "@" the search folds case and accents; every "@" is dropped.
bool LeerSiguienteRegistro(TFichaNatal& archivo, TFichaNatal& principal, const std::string& patron,
                           std::int64_t& posicion, std::string& descripcion, std::string& valor,
                           std::string& linea);

// Closes the source (reading) or commits the file being written.
void CerrarFuenteRegistros();

// Batch writing: the current file is started anew (committed by
// CerrarFuenteRegistros, so an interrupted rewrite leaves the old file whole)
// or opened for appending.
void AbrirFuenteParaReescribir();
void AbrirFuenteParaAnadir();
void EscribirLineaNatal(const TFichaNatal& archivo, const TFichaNatal& principal,
                        const std::string& descripcion);

// Writes one line to the current file (appending, or anew after
// AbrirFuenteParaReescribir) and closes it.
void GuardarRegistroNatal(const TFichaNatal& archivo, const TFichaNatal& principal,
                          const std::string& descripcion);

// A filing record for the current moment at the office place.
void FichaAhora(TFichaNatal& archivo);

// The line for a record pair, without its CR LF.
std::string FormatearLineaNatal(const TFichaNatal& archivo, const TFichaNatal& principal,
                                const std::string& descripcion);
// The description without the seconds suffix " s(ss)" that ends a line read
// back (the seconds belong to the time, not to the comment).
std::string DescripcionSinSegundos(const std::string& descripcion);
// Reads a natal line into its pair and description; `descripcion` keeps the
// line's seconds suffix " s(ss)".
void LeerLineaNatal(const std::string& linea, TFichaNatal& archivo, TFichaNatal& principal,
                    std::string& descripcion);
// Reads one block (from its tag to the end of the line) into a record.
void LeerBloqueNatal(const std::string& bloque, TFichaNatal& ficha);

// Capitals with the Spanish accents folded, for searches: à á â ä to "A",
// è é ê ë "E", ì í î ï "I", ñ "Ñ", ò ó ô ö "O", ù ú û ü "U", a..z to A..Z.
std::string PlegarTexto(const std::string& texto);
