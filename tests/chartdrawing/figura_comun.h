// Charts and point lists for chart-figure tests and benchmarks: the reference
// chart of 2000-01-01 12h UT at Madrid (40°25' N, 3°42' W), computed by the
// chart classes, and point lists written by hand.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "astronomy/carta.h"
#include "chartdrawing/pintorcarta.h"
#include "foundations/opcionescarta.h"

inline int Redondo(double x) { return int(std::nearbyint(x)); }

inline std::vector<TPuntoFigura> Puntos(std::initializer_list<std::pair<std::string, double>> lista) {
    std::vector<TPuntoFigura> v;
    for (const auto& [codigo, longitud] : lista) {
        TPuntoFigura p;
        p.Codigo = codigo;
        p.Longitud = longitud;
        v.push_back(p);
    }
    return v;
}

inline void FijarMadrid2000(TCarta& carta) {
    carta.FijarFechaNumeros(2000, 1, 1, 12, 0, 0, 0.0);
    carta.FijarLugar(0.0, 40.0 + 25.0 / 60.0, -(3.0 + 42.0 / 60.0));
}

// The Sun, the Moon and the planets of a computed chart, its twelve cusps and
// the chart itself, as the painter reads them.
inline TCartaFigura CartaFiguraDe(TCarta& carta) {
    TCartaFigura f;
    for (char letra : std::string("elhvmjsunp")) {
        TPosicion p;
        if (!carta.PosicionConCodigo(OpcionesCarta, std::string(1, letra), p)) continue;
        TPuntoFigura q;
        q.Codigo = std::string(1, letra);
        q.Longitud = p.Longitud;
        q.Latitud = p.Latitud;
        q.Velocidad = p.VelLongitud;
        f.Puntos.push_back(q);
    }
    for (int i = 0; i < 12; ++i) f.Cuspides[i] = carta.Cuspide(i + 1);
    f.Efemerides = &carta;
    return f;
}
