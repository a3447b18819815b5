// Right-aligned number fields of the natal-data and event lines, written the
// same whatever locale the desktop has set.
#pragma once

#include <array>
#include <charconv>
#include <string>

namespace campos_natales {

// Integer right-aligned in `ancho` characters.
inline std::string Entero(long long v, int ancho) {
    std::array<char, 32> b{};
    auto r = std::to_chars(b.data(), b.data() + b.size(), v);
    std::string s(b.data(), r.ptr);
    if (static_cast<int>(s.size()) < ancho) s.insert(0, ancho - s.size(), ' ');
    return s;
}

// Fixed point with `decimales` decimals, right-aligned in `ancho` characters.
inline std::string Fijo(double x, int ancho, int decimales) {
    std::array<char, 400> b{};
    auto r = std::to_chars(b.data(), b.data() + b.size(), x, std::chars_format::fixed, decimales);
    std::string s(b.data(), r.ptr);
    if (static_cast<int>(s.size()) < ancho) s.insert(0, ancho - s.size(), ' ');
    return s;
}

}  // namespace campos_natales
