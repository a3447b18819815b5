// Earth-orientation files written by the tests in the columns the reader
// takes: year 3-6, month 9-10, day 13-14, LOD 50-61 (seconds, ten decimals).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "foundations/calendario.h"

namespace fixtures_eop {

// Columns 15-49: MJD, x and y, as the file has them (not read).
inline std::string Relleno() { return "  44239   0.123456   0.234567      "; }

inline std::string LineaC04(int anio, int mes, int dia, double lod) {
    char b[128];
    std::snprintf(b, sizeof b, "  %4d  %02d  %02d%s%12.10f   0.000100", anio, mes, dia, Relleno().c_str(), lod);
    return b;
}

// n daily rows from (anio, mes, dia) with the LOD of each row's day number.
inline std::string SerieC04(int anio, int mes, int dia, int n, const std::function<double(double)>& lod) {
    std::string s = "  C04 series (test)\r\n  YEAR  MM  DD   MJD       x          y               LOD\r\n";
    const double d0 = FechaANumeroDia(anio, mes, dia, 0, 0, 0);
    for (int k = 0; k < n; ++k) {
        std::int32_t a, m, d, h, mi, se;
        NumeroDiaAFecha(d0 + k + 0.5, a, m, d, h, mi, se);
        s += LineaC04(a, m, d, lod(d0 + k)) + "\r\n";
    }
    return s;
}

}  // namespace fixtures_eop
