// File helpers shared by every reader and writer of the program.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

// File names inside the program are Windows-1252 text; the file system holds
// UTF-8 names. These two convert at that boundary.
fs::path RutaDe1252(std::string_view nombre1252);
std::string RutaA1252(const fs::path& ruta);

// Names of any case, as files brought from Windows have them: find `nombre` in
// `carpeta` regardless of letter case. Returns the existing path, or carpeta/nombre as
// given when nothing matches. `nombre` may hold subfolders; each part is matched.
// `nombre` is Windows-1252 text; "/" and "\" both separate folders.
fs::path BuscarArchivo(const fs::path& carpeta, const std::string& nombre);
bool ExisteArchivo(const fs::path& carpeta, const std::string& nombre);

// File search by pattern: the names (Windows-1252) of the regular files in
// `carpeta` that match `patron` regardless of letter case, sorted. '*' stands
// for any run of characters, '?' for one; "*.*" matches every name.
std::vector<std::string> ListarArchivos(const fs::path& carpeta, std::string_view patron);
// Free space in bytes on the disk that holds `carpeta`; -1 when unknown.
long long EspacioLibre(const fs::path& carpeta);

// A file name taken from a design, record or other input, reduced to a bare
// name: directories, drive letters and ".." are dropped. Empty when nothing is left.
std::string NombreSeguro(std::string_view nombre);

// Reads a whole file as bytes; false when it cannot be read (a folder
// included), so the caller gives its own file error.
bool LeerArchivo(const fs::path& ruta, std::string& contenido);

// True when both paths name one existing file (links and letter case
// resolved by the file system). An output that would replace the file its
// own run reads is refused with ExigirSalidaDistinta, which throws
// std::runtime_error with a Spanish message.
bool MismoArchivo(const fs::path& a, const fs::path& b);
void ExigirSalidaDistinta(const fs::path& entrada, const fs::path& salida);
// Splits bytes into lines, accepting CR LF, LF and a lone CR.
std::vector<std::string> DividirLineas(std::string_view contenido);

// Writes a whole file through a temporary in the same folder renamed over the
// old one, so a failure never leaves a half-written file. Creates the folder.
// Temporaries of the same file that a killed run left (see
// QuitarTemporalesHuerfanos) go after a successful write.
bool EscribirArchivoSeguro(const fs::path& ruta, std::string_view contenido);

// Appends bytes to the end of a file (created, with its folder, when missing)
// with one write in append mode, leaving what was there untouched; false on
// any failure. For adding a line to a large file without rewriting it.
bool AnadirAArchivo(const fs::path& ruta, std::string_view contenido);

// Text writer with CR LF line ends. A new file commits atomically (temporary +
// rename) on Cerrar(); in append mode Cerrar() adds the text to the end of
// the file in one write (AnadirAArchivo). Destroyed without Cerrar() it
// leaves the old file untouched.
class EscritorTexto {
public:
    explicit EscritorTexto(fs::path ruta, bool anadir = false);
    ~EscritorTexto();
    EscritorTexto(const EscritorTexto&) = delete;
    EscritorTexto& operator=(const EscritorTexto&) = delete;

    void Escribir(std::string_view texto);       // no line end
    void EscribirLinea(std::string_view texto);  // adds CR LF
    bool Cerrar();                               // false on any write failure
    // As Cerrar(), for a listing nobody needs to find empty: with nothing
    // written no file is made, and one an earlier run left at the path goes
    // (it no longer says what this run found); false when it cannot go.
    bool CerrarSinDejarVacio();
private:
    fs::path ruta_;
    std::string buffer_;
    bool cerrado_ = false;
    bool anadir_ = false;
};

// A large file written piece by piece into a temporary of the same folder
// (never held whole in memory) and renamed over the target on Cerrar(), so a
// failure or a kill never leaves a half-written target. Destroyed without
// Cerrar() it removes its temporary and leaves the old file untouched.
class EscritorArchivoSeguro {
public:
    explicit EscritorArchivoSeguro(fs::path ruta);
    ~EscritorArchivoSeguro();
    EscritorArchivoSeguro(const EscritorArchivoSeguro&) = delete;
    EscritorArchivoSeguro& operator=(const EscritorArchivoSeguro&) = delete;

    void Escribir(std::string_view texto);
    long long Escritos() const { return escritos_; }  // bytes given so far
    // The temporary made whole on the disk (flushed, synced, closed) but not
    // yet put in place: several files written together are all prepared
    // first, then renamed, so that a cancel or a failure before the renames
    // leaves every old file. False on any write failure.
    bool Preparar();
    bool Cerrar();                                    // false on any write failure
private:
    bool Volcar();
    fs::path ruta_;
    std::string temporal_, buffer_;
    int fd_ = -1;
    bool ok_ = true, cerrado_ = false, preparado_ = false, creado_ = false;
    long long escritos_ = 0;
};

// Removes the temporaries of the safe writes (".cartabel-tmp." + name + "." +
// six letters or digits; the prefix is the program's own, so a user's hidden
// file is never taken for one) that a killed run left in `carpeta` and that
// nobody touched for a minute; returns how many went. Run at start-up on the
// working folder.
int QuitarTemporalesHuerfanos(const fs::path& carpeta);

// The folder of the running executable (the program's data folder).
fs::path CarpetaEjecutable();
