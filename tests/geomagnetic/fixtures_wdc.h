// Small WDC fixtures built from known signals.
#pragma once

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace fixtures_wdc {

// One 120-column hourly record; `valores` are the 24 four-column fields.
inline std::string RegistroHorario(const char* estacion, int aa, int mes, char elemento, int dia, int base,
                                   const int* valores) {
    char b[200];
    int n = std::snprintf(b, sizeof b, "%-3.3s%2d%2d%c%2d      %4d", estacion, aa, mes, elemento, dia, base);
    for (int h = 0; h < 24; ++h) n += std::snprintf(b + n, sizeof b - n, "%4d", valores[h]);
    std::snprintf(b + n, sizeof b - n, "%4d", 0);
    return b;
}

// Hour h (0-23) of a 24-hour cosine of amplitude a and phase fase (radians),
// sampled at mid-hour as the day record expects, rounded to whole units.
inline int Coseno24(int h, double a, double fase) {
    return int(std::lround(5000 + a * std::cos(2 * std::numbers::pi * (h + 0.5) / 24 - fase)));
}

// One 400-column minute record: element, hour and sixty values.
inline std::string RegistroMinutos(int aa, int mes, int dia, char elemento, int hora, int valor) {
    char b[420];
    int n = std::snprintf(b, sizeof b, "ABC         %02d%02d%02d%c%02dQ  %10s", aa, mes, dia, elemento, hora, "");
    for (int m = 0; m < 60; ++m) n += std::snprintf(b + n, sizeof b - n, "%6d", valor + m);
    std::snprintf(b + n, sizeof b - n, "%6s", "");
    return b;
}

// The numbers of a listing line, in order.
inline std::vector<double> Numeros(const std::string& linea) {
    std::istringstream in(linea);
    std::vector<double> v;
    double x;
    while (in >> x) v.push_back(x);
    return v;
}

}  // namespace fixtures_wdc
