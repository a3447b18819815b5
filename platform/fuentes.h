// The font faces the drawing code names, and what draws them here.
//
// Text faces map to installed families: "Arial" and "MS Sans Serif" to
// Liberation Sans, "Times New Roman" to Liberation Serif, "Courier New" to
// Liberation Mono; other names go to the font system as they are.
//
// The symbol faces "Astro", "Astrology", "Wingdings" and "Symbol" are 8-bit
// glyph tables: each byte stands for one Unicode character, drawn with
// DejaVu Sans (Symbola where DejaVu lacks it). A byte without a symbol of its
// own draws its Windows-1252 character. The tables, in one place:
//
//  "Astro" (the body-letter glyph map: body letter -> byte -> symbol)
//     e Sun       'Q' U+2609     l Moon     'R' U+263D     h Mercury 'S' U+263F
//     v Venus     'T' U+2640     t Earth    '|' U+2641     m Mars    'U' U+2642
//     j Jupiter   'V' U+2643     s Saturn   'W' U+2644     u Uranus  'X' U+2645
//     n Neptune   'Y' U+2646     p Pluto    'Z' U+2647
//     N north node '}' U+260A    S south node '~' U+260B
//     Q Chiron    '[' U+26B7     C Ceres    '\' U+26B3     P Pallas  ']' U+26B4
//     J Juno      '^' U+26B5     V Vesta    '_' U+26B6     H comet   '{' U+2604
//     E, R, M (solar-rotation and geomagnetic points): '1', '2', '3' draw as digits.
//  "Astrology" (its own glyph map for the bodies it has)
//     e Sun '.' U+2609   l Moon '/' U+263D   h Mercury 'M' U+263F   v Venus 'v' U+2640
//     t Earth 'E' U+2641   m Mars 'm' U+2642   j Jupiter 'j' U+2643   s Saturn 't' U+2644
//     u Uranus 'u' U+2645   n Neptune 'n' U+2646   p Pluto 'P' U+2647
//     N and S nodes '0' U+260A (the south node is drawn turned by 180 degrees)
//     H comet and every unmapped letter '1' U+2604
//  "Wingdings": 0x5E..0x69 the signs Aries..Pisces U+2648..U+2653; 0xAD a star U+2605.
//  "Symbol": the Greek letters at the Latin letters, A..Z and a..z
//     (A Alpha, B Beta, C Chi, D Delta, E Epsilon, F Phi, G Gamma, H Eta, I Iota,
//     J theta symbol, K Kappa, L Lambda, M Mu, N Nu, O Omicron, P Pi, Q Theta,
//     R Rho, S Sigma, T Tau, U Upsilon, V final sigma, W Omega, X Xi, Y Psi, Z Zeta;
//     lower case alike, with j phi symbol and v pi symbol).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// True for the four symbol faces (letter case ignored).
bool EsCaraDeSimbolos(std::string_view cara);

// The Unicode character that byte `b` of face `cara` draws.
char32_t UnicodeDeGlifo(std::string_view cara, unsigned char b);

// A Windows-1252 text as the Unicode characters face `cara` draws for it.
std::u32string TextoDeCara(std::string_view cara, std::string_view texto1252);

// The installed font families that draw a face, best first.
std::vector<std::string> FamiliasDeCara(std::string_view cara);

// The bytes of a symbol face that have a symbol of their own, in byte order
// (empty for a text face).
std::vector<unsigned char> BytesConSimbolo(std::string_view cara);
