// Where the records of the natal list came from, so that saving them into the
// file they were read from puts each one back on its own line instead of
// adding it a second time.
//
// A record read from a natal-data file remembers the file (its full path),
// the line as it was read and where that line began (the reader's position:
// line lengths, cut to 255 characters, plus 2 per line). Saving into that
// file finds the line again by position and text (by text alone when lines
// were added or changed before it since), replaces it, adds the records that
// have no line there, keeps every other line byte for byte, and writes the
// file whole through a temporary file or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TRegistroNatal;

struct TOrigenFicha {
    std::filesystem::path Archivo;  // absolute, symbolic links resolved
    std::int64_t Posicion = 0;      // the reader's position of the line
    std::string Linea;              // the line as read (255 characters at most)
};

// The file as the record stream names it: absolute, links resolved, so two
// spellings of one file compare equal.
std::filesystem::path RutaComparable(const std::filesystem::path& ruta);

void AnotarOrigenFicha(const TRegistroNatal* r, TOrigenFicha origen);
// The record's origin, null when it was not read from a natal-data file.
const TOrigenFicha* OrigenFicha(const TRegistroNatal* r);
void OlvidarOrigenFicha(const TRegistroNatal* r);
void OlvidarOrigenesFichas();

// One line of a file's text and the end it had ("\r\n", "\n", "\r" or none).
struct TLineaArchivo {
    std::string Texto;
    std::string Fin;
    std::int64_t Posicion = 0;  // as the reader counts it
};
std::vector<TLineaArchivo> PartirLineas(const std::string& contenido);

// For each record, the index of its line in `lineas` (the file `archivo`),
// -1 when it has none there. Two records never get the same line.
std::vector<int> LineasDeFichas(const std::vector<const TRegistroNatal*>& registros,
                                const std::filesystem::path& archivo, const std::vector<TLineaArchivo>& lineas);

// The file's text with line k replaced by `nuevas[k]` where `destinos[k]` is
// a line index, and the other new lines added at the end (CR LF each); every
// other byte stays. `destinos` and `nuevas` go together.
std::string TextoActualizado(const std::vector<TLineaArchivo>& lineas, const std::vector<int>& destinos,
                             const std::vector<std::string>& nuevas);
