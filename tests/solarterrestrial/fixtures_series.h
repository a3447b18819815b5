// Lines of the geophysical series files built column by column, so every
// fixture states where its fields sit.
#pragma once

#include <cstdio>
#include <string>

namespace fixtures_series {

inline const char* const Meses[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Writes `texto` at 1-based column `col`, growing the line with blanks.
inline void Poner(std::string& l, std::size_t col, const std::string& texto) {
    if (l.size() < col - 1 + texto.size()) l.resize(col - 1 + texto.size(), ' ');
    l.replace(col - 1, texto.size(), texto);
}

inline std::string F(const char* formato, double v) {
    char b[64];
    std::snprintf(b, sizeof b, formato, v);
    return b;
}

// An hourly (".HWN") or daily (".WWN") wind line: date in cols 1-11, time in
// 13-17 (hourly), the rest as given by column (s = 0 hourly, 6 daily).
inline std::string LineaViento(int a, int m, int d, int h, int mi) {
    std::string l;
    char b[32];
    std::snprintf(b, sizeof b, "%02d %s %04d", d, Meses[m - 1], a);
    Poner(l, 1, b);
    std::snprintf(b, sizeof b, "%02d:%02d", h, mi);
    Poner(l, 13, b);
    return l;
}

// A date at the columns of the observatory and index records.
inline std::string LineaRegistro(int a, int m, int d, int h) {
    std::string l;
    char b[8];
    std::snprintf(b, sizeof b, "%04d", a);
    Poner(l, 1, b);
    std::snprintf(b, sizeof b, "%02d", m);
    Poner(l, 10, b);
    std::snprintf(b, sizeof b, "%02d", d);
    Poner(l, 17, b);
    std::snprintf(b, sizeof b, "%02d", h);
    Poner(l, 24, b);
    return l;
}

}  // namespace fixtures_series
