/*
 * Walks a text held in memory with a single position that number reads, line skips and end tests
 * all move. Siguiente finds the next item without consuming it, and the position passes it only
 * once it has converted.
 */
#include "signal/lectornumeros.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Line ends count as blanks, so a read may continue on a later line.
bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

bool LectorNumeros::AbrirArchivo(const fs::path& ruta) {
    texto_.clear();
    pos_ = 0;
    fallo_ = false;
    return LeerArchivo(ruta, texto_);
}

std::string_view LectorNumeros::Siguiente() {
    while (pos_ < texto_.size() && EsBlanco(texto_[pos_])) ++pos_;
    std::size_t fin = pos_;
    while (fin < texto_.size() && !EsBlanco(texto_[fin])) ++fin;
    return std::string_view(texto_).substr(pos_, fin - pos_);
}

bool LectorNumeros::Real(double& x) {
    const std::string_view item = Siguiente();
    if (item.empty()) return false;
    // strtod needs a terminated copy; items are short.
    const std::string copia(item.substr(0, 64));
    char* fin = nullptr;
    errno = 0;
    const double v = std::strtod(copia.c_str(), &fin);
    // strtod also accepts infinities, NaN and hexadecimal, which are refused here. The flag stays
    // set until AbrirArchivo, even if later reads succeed.
    if (item.size() > 64 || fin != copia.c_str() + copia.size() || !std::isfinite(v) || copia[0] == 'n' ||
        copia[0] == 'N' || copia[0] == 'i' || copia[0] == 'I' || copia.find_first_of("xX") != std::string::npos) {
        fallo_ = true;
        return false;
    }
    x = v;
    pos_ += item.size();
    return true;
}

bool LectorNumeros::Entero(long long& n) {
    const std::string_view item = Siguiente();
    if (item.empty()) return false;
    const std::string copia(item.substr(0, 32));
    char* fin = nullptr;
    errno = 0;
    const long long v = std::strtoll(copia.c_str(), &fin, 10);
    // The whole item must convert, so "12.5" fails at the point.
    if (item.size() > 32 || fin != copia.c_str() + copia.size() || errno == ERANGE) {
        fallo_ = true;
        return false;
    }
    n = v;
    pos_ += item.size();
    return true;
}

void LectorNumeros::SaltarLinea() {
    while (pos_ < texto_.size() && texto_[pos_] != '\n' && texto_[pos_] != '\r') ++pos_;
    // CR LF is taken as one line end.
    if (pos_ < texto_.size() && texto_[pos_] == '\r') ++pos_;
    if (pos_ < texto_.size() && texto_[pos_] == '\n') ++pos_;
}

// Moves past blanks and line ends, so a SaltarLinea straight afterwards skips the next item's
// line.
bool LectorNumeros::FinDeTexto() { return Siguiente().empty(); }
