// Text inside the program is Windows-1252 bytes in std::string, as in the
// program's data files and records. Unicode appears only at the Qt boundary and
// when a file in another code page (CP850 place files) is read or written.
//
// Source files are UTF-8; a literal with accents goes through _cp:
//     std::string t = "Dinámica Armónica"_cp;   // Windows-1252 bytes
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cp1252 {

// Code points of bytes 0x80..0x9F; the five unassigned bytes keep their C1
// control code point so that every byte round-trips.
inline constexpr char32_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t AUnicode(unsigned char b) {
    return (b >= 0x80 && b < 0xA0) ? kAlto[b - 0x80] : char32_t(b);
}

// Byte for a code point, or -1 when Windows-1252 has none.
constexpr int DeUnicode(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return int(u);
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == u) return 0x80 + i;
    return -1;
}

template <std::size_t N>
struct LiteralUtf8 {
    char datos[N]{};
    constexpr LiteralUtf8(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) datos[i] = s[i];
    }
};

template <LiteralUtf8 L>
struct Convertido {
    static constexpr auto calcular() {
        std::array<char, sizeof(L.datos)> out{};
        std::size_t o = 0;
        for (std::size_t i = 0; i + 1 < sizeof(L.datos);) {
            unsigned char c = static_cast<unsigned char>(L.datos[i]);
            char32_t u;
            int largo;
            if (c < 0x80) { u = c; largo = 1; }
            else if ((c & 0xE0) == 0xC0) { u = c & 0x1F; largo = 2; }
            else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; largo = 3; }
            else { u = c & 0x07; largo = 4; }
            for (int k = 1; k < largo; ++k)
                u = (u << 6) | (static_cast<unsigned char>(L.datos[i + k]) & 0x3F);
            int b = DeUnicode(u);
            if (b < 0) throw "literal has a character outside Windows-1252";
            out[o++] = static_cast<char>(b);
            i += largo;
        }
        return out;
    }
    static constexpr std::array<char, sizeof(L.datos)> valor = calcular();
};

}  // namespace cp1252

// "Dinámica"_cp: the literal as Windows-1252 bytes, converted at compile time.
template <cp1252::LiteralUtf8 L>
constexpr const char* operator""_cp() {
    return cp1252::Convertido<L>::valor.data();
}

// Runtime conversions (invalid UTF-8 and unmappable characters become '?').
std::string Utf8A1252(std::string_view utf8);
std::string A1252Utf8(std::string_view texto1252);
// DOS code page 850 <-> Windows-1252 (characters with no match become '?').
std::string Cp850A1252(std::string_view texto850);
std::string A1252Cp850(std::string_view texto1252);
