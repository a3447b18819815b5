// Yearly sunspot-group files written by the tests, in the fixed columns the
// reader expects (74 characters a line). The values are invented: each group
// carries a planted drift (a straight line or a quadratic in latitude,
// Carrington longitude and central-meridian distance over whole days) so the
// fits have exact answers. The public yearly group files of the long
// observatory series use the same columns; none is shipped or read here.
#pragma once

#include <cstdio>
#include <string>

#include "foundations/calendario.h"

namespace fixtures_grupos {

struct Obs {
    int anio = 1959, mes = 1;
    double dia = 1;
    int grupo = 0;
    char k1 = 'a', k2 = ' ';
    const char* tipo = "  ";
    int a1 = 0, a2 = 0, a3 = 0, area = 0;
    double dist = 0.3, pa = 45, car = 0, lat = 0, cmd = 0;
    bool rellenoBlancos = false;  // month and day padded with blanks, not zeros
};

inline std::string Linea(const Obs& o) {
    char b[128];
    if (o.rellenoBlancos)
        std::snprintf(b, sizeof b, "%4d%2d%6.3f", o.anio, o.mes, o.dia);
    else
        std::snprintf(b, sizeof b, "%4d%02d%06.3f", o.anio, o.mes, o.dia);
    std::string s = b;
    std::snprintf(b, sizeof b, "%8d%c%c%2s%5d%5d%5d%5d %5.3f %5.1f %5.1f %5.1f %5.1f", o.grupo, o.k1, o.k2, o.tipo,
                  o.a1, o.a2, o.a3, o.area, o.dist, o.pa, o.car, o.lat, o.cmd);
    return s + b + "\r\n";
}

// An observation on day number `d` (whole days from 0h).
inline Obs EnDia(double d) {
    Obs o;
    std::int32_t a, m, dd, h, mi, s;
    NumeroDiaAFecha(double(static_cast<long long>(d)), a, m, dd, h, mi, s);
    o.anio = a;
    o.mes = m;
    o.dia = dd + (d - static_cast<long long>(d));
    return o;
}

}  // namespace fixtures_grupos
