// Writer of patch files (".ptc"), the text surface format of the 3-D viewer,
// for the pictures the geomagnetic toolkit makes: triangles, markers, flat
// ribbons, quads and axis-aligned boxes.
//
// File layout: the header line "999999", then records of six lines, the
// header repeated after every 999 999 of them (the viewer ends a block at its
// count and reads the next line as a header, platform/bloquesparches.h):
//   1    the patch name (may be empty or one blank)
//   2, 3 the colour twice: R, G, B each right-aligned in 4 columns, then " 0"
//   4-6  the three vertices: x, y, z each "%10.5f", one blank between
// Wider numbers widen their field; nothing else is written.
//
// Each writer owns its file: one file open at a time per writer, so two tools
// writing patch files never mix their records, and a writer with no open file
// refuses to write (ErrorPtc) instead of losing the records. A file that
// would pass the bytes the viewer reads (LimiteArchivoParches) is refused
// (ErrorLimite, naming the file, its bytes and the maximum) and not written.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundations/vectores.h"
#include "platform/bloquesparches.h"

class EscritorTexto;

// A writer used without an open file, or a file that could not be written.
class ErrorPtc : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Per axis, salida = (1 - f) a + f b.
void InterpolarPunto3D(const TVector3& a, const TVector3& b, TVector3& salida, float fx, float fy, float fz);

class TEscritorPtc {
public:
    TEscritorPtc();
    ~TEscritorPtc();  // a file still open is dropped: the old file stays as it was
    TEscritorPtc(const TEscritorPtc&) = delete;
    TEscritorPtc& operator=(const TEscritorPtc&) = delete;

    // Starts `ruta` anew (written on CerrarPtc) with the header line. A file
    // still open in this writer is closed first.
    void AbrirPtc(const std::filesystem::path& ruta);
    // Writes the file out; ErrorPtc when it cannot be written.
    void CerrarPtc();
    bool Abierto() const { return salida_ != nullptr; }
    // Records written since AbrirPtc.
    long long Registros() const { return registros_; }

    void EscribirTrianguloPtc(const TVector3& a, const TVector3& b, const TVector3& c, const std::string& nombre,
                              int r, int g, int b_);
    // One record named nombre + "::6" with the vertices p, p + (0.1, 0, 0), p + (0, 0.1, 0).
    void EscribirMarcaPtc(const TVector3& p, const std::string& nombre, int r, int g, int b);
    // A flat ribbon of half-width `ancho` from a to b (perpendicular in the x-y
    // plane): two unnamed records; nothing when a and b share x and y.
    void EscribirCintaPtc(const TVector3& a, const TVector3& b, double ancho, double tono, double saturacion,
                          double brillo);
    // The quad p1-p2-p3-p4 as (p1, p2, p3) and (p3, p4, p1), named " ", in the
    // colour of the last box.
    void EscribirCuadPtc(const TVector3& p1, const TVector3& p2, const TVector3& p3, const TVector3& p4);
    // The box with opposite corners a and b: six quads, twelve records, one colour.
    void EscribirCajaPtc(const TVector3& a, const TVector3& b, double tono, double saturacion, double brillo);

private:
    void Registro(const std::string& nombre, int r, int g, int b, const TVector3& v1, const TVector3& v2,
                  const TVector3& v3);
    EscritorTexto& Salida();

    std::unique_ptr<EscritorTexto> salida_;
    std::optional<TBloquesParches> bloques_;
    std::filesystem::path ruta_;
    int rojo_ = 0, verde_ = 0, azul_ = 0;  // colour of the box being written
    long long registros_ = 0;
};
