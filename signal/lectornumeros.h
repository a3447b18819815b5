// Free-format number reader for the text files of the series tools: reals and
// integers separated by blanks, tabs and line ends (CR LF, LF or CR), with the
// rest of a line skipped on request. It works on bytes in memory, so a file
// is read whole and then parsed; callers decide what the end of the text means.
#pragma once

#include <string>
#include <string_view>

#include "platform/archivos.h"

class LectorNumeros {
public:
    LectorNumeros() = default;
    explicit LectorNumeros(std::string texto) : texto_(std::move(texto)) {}

    // Reads the whole file; false (and an empty text) when it cannot be read.
    bool AbrirArchivo(const fs::path& ruta);

    // Next blank-separated number. False at the end of the text (Fallo() stays
    // false) or when the next item is not a number of that kind (Fallo() is set
    // and the item is left unread).
    bool Real(double& x);
    bool Entero(long long& n);
    // Skips the rest of the current line, its line end included.
    void SaltarLinea();
    // True when only blanks and line ends are left.
    bool FinDeTexto();
    bool Fallo() const { return fallo_; }
    std::size_t Posicion() const { return pos_; }

private:
    std::string_view Siguiente();
    std::string texto_;
    std::size_t pos_ = 0;
    bool fallo_ = false;
};
