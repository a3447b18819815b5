#include "scenes3d/patches/lectortexto.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <stdexcept>

#include "platform/texto1252.h"

namespace {
bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The plain decimals that scene files are made of ("-12.375", "0", "255"),
// read without the general parser: the digits as a whole number m and the
// count k of decimals. While m is below 2^53 and k at most 22, m and 10^k are
// exact doubles and their quotient is the correctly rounded value, the one
// std::from_chars gives. False for any other form (exponent, many digits),
// left to the general parser. A large scene holds millions of numbers, and
// the general parser took most of its reading.
bool DecimalSencillo(std::string_view t, double& x) {
    static constexpr double potencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::size_t i = 0;
    const bool negativo = !t.empty() && t[0] == '-';
    if (negativo) ++i;
    std::uint64_t m = 0;
    int cifras = 0, decimales = 0;
    const std::size_t inicio = i;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++cifras) m = m * 10 + std::uint64_t(t[i] - '0');
    if (i == inicio) return false;
    if (i < t.size()) {
        if (t[i] != '.') return false;
        const std::size_t fraccion = ++i;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++cifras, ++decimales)
            m = m * 10 + std::uint64_t(t[i] - '0');
        if (i == fraccion || i < t.size()) return false;
    }
    if (cifras > 19 || m > (std::uint64_t(1) << 53) || decimales > 22) return false;
    const double v = double(m) / potencias[decimales];
    x = negativo ? -v : v;
    return true;
}
}  // namespace

bool RealCompleto(std::string_view t, double& x) {
    if (t.empty()) return false;
    if (t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    if (DecimalSencillo(t, x)) return true;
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
    // Up to 18 digits cannot pass the range of long long: read at once.
    const std::size_t desde = !p.empty() && p[0] == '-' ? 1 : 0;
    if (p.size() > desde && p.size() - desde <= 18 &&
        std::all_of(p.begin() + desde, p.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        long long v = 0;
        for (std::size_t i = desde; i < p.size(); ++i) v = v * 10 + (p[i] - '0');
        n = desde ? -v : v;
        return true;
    }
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
