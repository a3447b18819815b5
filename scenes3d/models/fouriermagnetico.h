// Magnetic observatory minute values against the daily (domal) position of
// a body: every sample a spike of "magnetic.ptc" around a circle at the
// second body's position and at the height of its time, the averaged curve
// in 1440 quarter-degree bins drawn three times with growing smoothing, and
// its Fourier coefficients as the listing "banner.txt" and as text for a
// computer-algebra system ("ban....mws" in the "mag" folder).
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr int BinsMagneticos = 1440;

// Component letter -> valid range [Bajo, Alto] and the amplitude from which a
// listing line is marked.
struct TRangoComponente {
    double Bajo, Alto, Marca;
};
TRangoComponente RangoDeComponente(char letra);

// One ".one" line: true for a line of exactly 100 characters holding the
// component letter at column 19. Fields of the header that are not numbers
// take their defaults; `valido[k]` tells whether value k (0..9) is usable.
struct TLineaMinutos {
    double Latitud = 90, Longitud = 0;
    int Anio = 1991, Mes = 1, Dia = 1, Hora = 0, Minuto = 0;
    std::array<double, 10> Valores{};
    std::array<bool, 10> Valido{};
};
bool LeerLineaMinutos(std::string_view linea, char componente, TLineaMinutos& l);

// The two body letters of the pair text ("" -> "ee", "X" -> "eX").
std::string ParDeCuerpos(const std::string& texto);

// The whole run with the option text's settings; the months "gua9001.one" ..
// "gua9212.one" are read from the working folder. Throws std::runtime_error
// (Spanish) when an output file cannot be written.
void CalcularFourierMagnetico(const std::string& prefijo, const std::string& pares, double edad);
