/*
 * Turns a face name and a Windows-1252 byte into the Unicode character to draw, and a face name
 * into the font families to draw it with. The name is first classed as one of the symbol faces or
 * as plain text, then the byte is looked up in that face's table. A lookup that answers 0 falls
 * back to the byte's Windows-1252 character. The tables are constant and nothing is kept between
 * calls.
 */
#include "platform/fuentes.h"

#include "platform/texto1252.h"


namespace {

struct Glifo {
    unsigned char byte;
    char32_t unicode;
};

constexpr Glifo kAstro[] = {
    {'Q', 0x2609}, {'R', 0x263D}, {'S', 0x263F}, {'T', 0x2640}, {'|', 0x2641},
    {'U', 0x2642}, {'V', 0x2643}, {'W', 0x2644}, {'X', 0x2645}, {'Y', 0x2646},
    {'Z', 0x2647}, {'}', 0x260A}, {'~', 0x260B}, {'[', 0x26B7}, {'\\', 0x26B3},
    {']', 0x26B4}, {'^', 0x26B5}, {'_', 0x26B6}, {'{', 0x2604},
};

constexpr Glifo kAstrology[] = {
    {'.', 0x2609}, {'/', 0x263D}, {'M', 0x263F}, {'v', 0x2640}, {'E', 0x2641},
    {'m', 0x2642}, {'j', 0x2643}, {'t', 0x2644}, {'u', 0x2645}, {'n', 0x2646},
    {'P', 0x2647}, {'0', 0x260A}, {'1', 0x2604},
};

constexpr Glifo kWingdings[] = {
    {0x5E, 0x2648}, {0x5F, 0x2649}, {0x60, 0x264A}, {0x61, 0x264B}, {0x62, 0x264C},
    {0x63, 0x264D}, {0x64, 0x264E}, {0x65, 0x264F}, {0x66, 0x2650}, {0x67, 0x2651},
    {0x68, 0x2652}, {0x69, 0x2653}, {0xAD, 0x2605},
};

// Greek at A..Z and a..z, in letter order.
constexpr char32_t kGriegoMayus[26] = {
    0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1,
    0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4,
    0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
constexpr char32_t kGriegoMinus[26] = {
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5,
    0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4,
    0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};

enum class Cara { Texto, Astro, Astrology, Wingdings, Symbol };

// Folds case for A to Z only: 'A' (65) plus 32 is 'a' (97). Other bytes must match exactly,
// whatever the locale.
bool Igual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x + 32);
        if (y >= 'A' && y <= 'Z') y = char(y + 32);
        if (x != y) return false;
    }
    return true;
}

// A name that matches none of the four, the empty one included, counts as a text face.
Cara CaraDe(std::string_view nombre) {
    if (Igual(nombre, "Astro")) return Cara::Astro;
    if (Igual(nombre, "Astrology")) return Cara::Astrology;
    if (Igual(nombre, "Wingdings")) return Cara::Wingdings;
    if (Igual(nombre, "Symbol")) return Cara::Symbol;
    return Cara::Texto;
}

// 0 can mean "no entry" because no table maps a byte to U+0000.
template <std::size_t N>
char32_t Buscar(const Glifo (&tabla)[N], unsigned char b) {
    for (const Glifo& g : tabla)
        if (g.byte == b) return g.unicode;
    return 0;
}

char32_t Simbolo(Cara cara, unsigned char b) {
    switch (cara) {
        case Cara::Astro: return Buscar(kAstro, b);
        case Cara::Astrology: return Buscar(kAstrology, b);
        case Cara::Wingdings: return Buscar(kWingdings, b);
        case Cara::Symbol:
            // The letter's distance from 'A' is the index: 'C' gives 2, which holds U+03A7. Both
            // Greek tables must therefore keep 26 entries in letter order.
            if (b >= 'A' && b <= 'Z') return kGriegoMayus[b - 'A'];
            if (b >= 'a' && b <= 'z') return kGriegoMinus[b - 'a'];
            return 0;
        case Cara::Texto: return 0;
    }
    return 0;
}

}  // namespace

bool EsCaraDeSimbolos(std::string_view cara) { return CaraDe(cara) != Cara::Texto; }

char32_t UnicodeDeGlifo(std::string_view cara, unsigned char b) {
    char32_t u = Simbolo(CaraDe(cara), b);
    return u ? u : cp1252::AUnicode(b);
}

std::u32string TextoDeCara(std::string_view cara, std::string_view texto1252) {
    Cara c = CaraDe(cara);
    // The name is resolved once here instead of once a byte. Each byte gives exactly one
    // character, so positions in the result match those in the input.
    std::u32string out;
    out.reserve(texto1252.size());
    for (char ch : texto1252) {
        unsigned char b = static_cast<unsigned char>(ch);
        char32_t u = Simbolo(c, b);
        out += u ? u : cp1252::AUnicode(b);
    }
    return out;
}

std::vector<std::string> FamiliasDeCara(std::string_view cara) {
    if (EsCaraDeSimbolos(cara)) return {"DejaVu Sans", "Symbola"};
    if (Igual(cara, "Arial") || Igual(cara, "MS Sans Serif")) return {"Liberation Sans"};
    if (Igual(cara, "Times New Roman")) return {"Liberation Serif"};
    if (Igual(cara, "Courier New")) return {"Liberation Mono"};
    // An unknown face is asked for by its own name first, with Liberation Sans as the second
    // choice.
    return {std::string(cara), "Liberation Sans"};
}

std::vector<unsigned char> BytesConSimbolo(std::string_view cara) {
    std::vector<unsigned char> bytes;
    Cara c = CaraDe(cara);
    if (c == Cara::Texto) return bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 0; b < 256; ++b)
        if (Simbolo(c, static_cast<unsigned char>(b))) bytes.push_back(static_cast<unsigned char>(b));
    return bytes;
}
