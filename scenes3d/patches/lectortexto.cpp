#include "scenes3d/patches/lectortexto.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/texto1252.h"

namespace {
bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

bool RealCompleto(std::string_view t, double& x) {
    if (t.empty()) return false;
    if (t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    const char* fin = t.data() + t.size();
    double v = 0.0;
    auto r = std::from_chars(t.data(), fin, v);
    if (r.ec != std::errc() || r.ptr != fin || !std::isfinite(v)) return false;
    x = v;
    return true;
}

bool LectorTextoEscena::Fin() const {
    for (std::size_t i = pos_; i < texto_.size(); ++i)
        if (!EsBlanco(texto_[i])) return false;
    return true;
}

std::string_view LectorTextoEscena::Palabra() {
    while (pos_ < texto_.size() && EsBlanco(texto_[pos_])) {
        // CR LF, LF and a lone CR each end one line.
        if (texto_[pos_] == '\n' || (texto_[pos_] == '\r' && (pos_ + 1 >= texto_.size() || texto_[pos_ + 1] != '\n')))
            ++linea_;
        ++pos_;
    }
    const std::size_t inicio = pos_;
    while (pos_ < texto_.size() && !EsBlanco(texto_[pos_])) ++pos_;
    return texto_.substr(inicio, pos_ - inicio);
}

bool LectorTextoEscena::Real(double& x) {
    const std::string_view p = Palabra();
    if (p.empty()) return false;
    if (!RealCompleto(p, x))
        throw std::runtime_error(nombre_ + ", línea "_cp + std::to_string(linea_) + ": \"" +
                                 std::string(p.substr(0, 40)) + "\" no es un número válido"_cp);
    return true;
}

bool LectorTextoEscena::Entero(long long& n) {
    const std::string_view p0 = Palabra();
    if (p0.empty()) return false;
    std::string_view p = p0;
    if (p.front() == '+') p.remove_prefix(1);
    const char* fin = p.data() + p.size();
    auto r = std::from_chars(p.data(), fin, n);
    if (p.empty() || r.ec != std::errc() || r.ptr != fin)
        throw std::runtime_error(nombre_ + ", línea "_cp + std::to_string(linea_) + ": \"" +
                                 std::string(p0.substr(0, 40)) + "\" no es un número entero válido"_cp);
    return true;
}

std::string LectorTextoEscena::TextoDeLinea(std::size_t maximo) {
    const std::size_t inicio = pos_;
    while (pos_ < texto_.size() && pos_ - inicio < maximo && texto_[pos_] != '\r' && texto_[pos_] != '\n') ++pos_;
    return std::string(texto_.substr(inicio, pos_ - inicio));
}

bool LectorTextoEscena::Caracter(char& c) {
    if (pos_ >= texto_.size()) return false;
    c = texto_[pos_];
    if (c == '\r' || c == '\n') {
        SaltarLinea();
        return true;
    }
    ++pos_;
    return true;
}

void LectorTextoEscena::SaltarLinea() {
    while (pos_ < texto_.size() && texto_[pos_] != '\r' && texto_[pos_] != '\n') ++pos_;
    if (pos_ < texto_.size()) {
        if (texto_[pos_] == '\r' && pos_ + 1 < texto_.size() && texto_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++linea_;
    }
}

std::string RecortarEscena(std::string_view t) {
    std::size_t a = 0, b = t.size();
    while (a < b && static_cast<unsigned char>(t[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(t[b - 1]) <= ' ') --b;
    return std::string(t.substr(a, b - a));
}
