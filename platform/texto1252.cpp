/*
 * Converts text between Windows-1252 and either UTF-8 or code page 850, with Unicode code points
 * as the common ground. UTF-8 is decoded and checked byte by byte, so the length can change; the
 * CP850 conversions look up each byte in tables built at first use and keep the length. Whatever
 * has no counterpart becomes '?' instead of stopping the conversion.
 */
#include "platform/texto1252.h"

namespace {

// Code points of the DOS code page 850 bytes 0x80..0xFF (0x00..0x7F are ASCII).
constexpr char32_t kCp850Alto[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Byte tables built once: Windows-1252 byte -> CP850 byte and back (-1: none).
struct Tablas850 {
    // Indexed by the Windows-1252 byte, with the CP850 byte as value; a1252 is the reverse.
    int de1252[256];
    int a1252[256];
    Tablas850() {
        for (int i = 0; i < 256; ++i) de1252[i] = a1252[i] = -1;
        for (int b = 0; b < 256; ++b) {
            // CP850 byte 0x82 is U+00E9, which is byte 0xE9 in Windows-1252, so a1252[0x82] = 0xE9
            // and de1252[0xE9] = 0x82. The line-drawing byte 0xC4 is U+2500, which Windows-1252
            // lacks, and keeps its -1.
            char32_t u = b < 0x80 ? char32_t(b) : kCp850Alto[b - 0x80];
            int w = cp1252::DeUnicode(u);
            if (w >= 0) {
                a1252[b] = w;
                de1252[w] = b;
            }
        }
    }
};

// A local static is built on the first call, once even if several threads arrive together.
const Tablas850& T850() {
    static const Tablas850 t;
    return t;
}

// U+00E9 takes two bytes, C3 A9, and U+20AC takes three, E2 82 AC.
void AnadirUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

}  // namespace

std::string Utf8A1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t u;
        int largo;
        char32_t minimo;
        if (c < 0x80) { out += char(c); ++i; continue; }
        // `minimo` is the smallest code point that needs this length. It exposes overlong forms:
        // C0 80 decodes to 0, below 0x80, and is refused.
        if ((c & 0xE0) == 0xC0) { u = c & 0x1F; largo = 2; minimo = 0x80; }
        else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; largo = 3; minimo = 0x800; }
        else if ((c & 0xF8) == 0xF0) { u = c & 0x07; largo = 4; minimo = 0x10000; }
        else { out += '?'; ++i; continue; }  // stray continuation or invalid lead byte
        // `k` counts the bytes used and stops at one that is no continuation, which is then read
        // afresh as a start: E2 41 gives "?A" and the 'A' is not lost.
        int k = 1;
        for (; k < largo && i + k < s.size(); ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) break;
            u = (u << 6) | (d & 0x3F);
        }
        if (k < largo || u < minimo || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
            // Truncated, overlong or out-of-range sequence: one '?' for the bytes consumed.
            out += '?';
            i += std::size_t(k);
            continue;
        }
        // A valid character outside Windows-1252 gives one '?' however many bytes it took.
        int b = cp1252::DeUnicode(u);
        out += b < 0 ? '?' : char(b);
        i += std::size_t(largo);
    }
    return out;
}

std::string A1252Utf8(std::string_view s) {
    std::string out;
    // Room for a quarter more, as accented letters take two bytes; the string grows by itself if
    // that falls short.
    out.reserve(s.size() + s.size() / 4);
    for (char ch : s) AnadirUtf8(out, cp1252::AUnicode(static_cast<unsigned char>(ch)));
    return out;
}

std::string Cp850A1252(std::string_view s) {
    // Filled with '?' from the start, so the loop writes just the bytes that have a match.
    std::string out(s.size(), '?');
    const auto& t = T850();
    for (std::size_t i = 0; i < s.size(); ++i) {
        int w = t.a1252[static_cast<unsigned char>(s[i])];
        if (w >= 0) out[i] = char(w);
    }
    return out;
}

std::string A1252Cp850(std::string_view s) {
    std::string out(s.size(), '?');
    const auto& t = T850();
    for (std::size_t i = 0; i < s.size(); ++i) {
        int b = t.de1252[static_cast<unsigned char>(s[i])];
        if (b >= 0) out[i] = char(b);
    }
    return out;
}
