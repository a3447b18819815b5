/*
 * Colours a ring by where the chart's points lie, in one of three ways picked by option words:
 * grey arcs over the groups of a figure, whole signs that are occupied or enclosed, or half-degree
 * cells shaded by density. For the last, the points are gathered into a circular table, and each
 * cell's value becomes a saturation and a thin quadrilateral. The caller's pen is put back in all
 * three.
 */
#include "chartdrawing/anilloocupacion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "astronomy/formas.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {

constexpr double kPi = std::numbers::pi;

// 45.3 degrees gives cell 90. The clamp holds the index inside the table should the normalised
// angle round up to 360.
int Celda(double grados) {
    const long long k = Trunc(2.0 * NormalizarGrados(grados));
    return int(std::clamp<long long>(k, 0, CeldasDensidad - 1));
}

// Radial lines one degree apart from `inicio` to `fin` (degrees of longitude)
// across the ring, each as wide as 1.5 degrees of arc at R.
struct TAnillo {
    int cx, cy, r, R;
    double rotacion;
    Lienzo* lienzo;
};

void DibujarArcoRadial(double valor, double saturacion, double tono, double fin, double inicio, const TAnillo& a) {
    if (fin < inicio) return;
    Lienzo& l = *a.lienzo;
    l.Pen.Color = ColorDeDispositivo(ColorHsb(tono, saturacion, valor));
    // At R = 200 this is 5.24 + 0.51, rounded to 6 pixels, while lines one degree apart stand 3.5
    // pixels apart there, so they overlap without gaps.
    l.Pen.Ancho = int(Round(a.R * 3 * kPi / 360.0 + 0.51));
    l.Pen.Estilo = EstiloPluma::Solida;
    for (double x = inicio; x <= fin + 1e-9; x += 1.0) {
        const double ang = 180.0 - a.rotacion + x;
        const TPunto p = PuntoPolar(a.cx, a.cy, ang, a.r), q = PuntoPolar(a.cx, a.cy, ang, a.R);
        l.MoveTo(p.x, p.y);
        l.LineTo(q.x, q.y);
    }
}

}  // namespace

// Circular mean of three: 0, 3, 0 becomes 1, 1, 1, and the total stays the same. The result goes
// to the work table first, as each cell needs its neighbours' old values.
void SuavizarDensidad(TCeldasDensidad& celdas, TCeldasDensidad& trabajo) {
    constexpr int n = CeldasDensidad;
    for (int k = 0; k < n; ++k) trabajo[k] = (celdas[(k + n - 1) % n] + celdas[k] + celdas[(k + 1) % n]) / 3.0;
    for (int k = 0; k < n; ++k) celdas[k] = trabajo[k];
    celdas[n] = celdas[0];
}

// With w >= 0 each longitude is counted at n evenly spaced places, then smoothed w times: n = 3
// and longitude 10 hit cells 20, 260 and 500. A negative w ignores n and adds one cosine per
// point, cresting at its longitude and, for w = -3, every 120 degrees from it; cells can then be
// negative. Longitudes that are not finite are skipped.
void CalcularDensidad(std::span<const float> longitudes, double n, double w, TCeldasDensidad& celdas) {
    celdas.fill(0.0);
    if (w >= 0) {
        // A harmonic beyond the cells adds nothing new: every cell is hit.
        const long long copias = std::clamp<long long>(Round(n), 0, 100000);
        for (float lambda : longitudes) {
            if (!std::isfinite(lambda)) continue;
            for (long long j = 0; j < copias; ++j) celdas[Celda(double(j) * 360.0 / double(copias) + lambda)] += 1.0;
        }
        TCeldasDensidad trabajo{};
        const long long pasadas = std::min<long long>(Round(w), 100000);
        for (long long i = 0; i < pasadas; ++i) SuavizarDensidad(celdas, trabajo);
    } else {
        for (float lambda : longitudes) {
            if (!std::isfinite(lambda)) continue;
            for (int k = 0; k < CeldasDensidad; ++k)
                celdas[k] += std::cos(w * 2 * kPi * (k / 720.0 - lambda / 360.0));
        }
    }
    celdas[CeldasDensidad] = celdas[0];
}

std::array<int, 12> MarcarSignosOcupados(std::span<const float> longitudes) {
    std::array<int, 12> signos{};
    for (float lambda : longitudes) {
        if (!std::isfinite(lambda)) continue;
        signos[std::clamp<long long>(Trunc(NormalizarGrados(lambda) / 30.0), 0, 11)] = 2;
    }
    // Only two neighbours marked 2 add up to 4, so a 1 written earlier in this loop cannot set off
    // another. Signs 0 and 2 occupied give sign 1 a 1.
    for (int s = 0; s < 12; ++s)
        if (signos[s] == 0 && signos[(s + 11) % 12] + signos[(s + 1) % 12] == 4) signos[s] = 1;
    return signos;
}

// Under 'g' a value of 2 with maximum 4 gives 0.375. 'g' sends negative values to 0, while 'm' and
// 'x' shade by absolute size.
double SaturacionCelda(char modo, double valor, double maximo, double media) {
    double s;
    switch (modo) {
        case 'g': s = maximo != 0 ? 0.75 * valor / maximo : 0.0; break;
        case 'm': s = media != 0 ? 0.75 * std::abs(valor) / media : 0.0; break;
        case 'x': s = maximo != 0 ? 0.75 * std::abs(valor) / maximo : 0.0; break;
        default: s = valor > 0 ? 0.5 : 0.0; break;
    }
    if (!std::isfinite(s)) s = 0.0;
    return std::clamp(s, 0.0, 0.75);
}

void DibujarAnilloOcupacion(int cx, int cy, int r, Lienzo& lienzo, int cuenta, std::span<const std::string> codigos,
                            std::span<const float> longitudes, double n, double w, double rotacion,
                            const std::string& modo, int R) {
    cuenta = std::clamp<int>(cuenta, 0, int(std::min(codigos.size(), longitudes.size())));
    const std::span<const float> lon = longitudes.first(cuenta);
    const TAnillo anillo{cx, cy, r, R, rotacion, &lienzo};
    const TPluma pluma = lienzo.Pen;

    if (BuscarParametro("mejtrue")) {
        std::vector<double> grados;
        std::string letras;
        for (int i = 0; i < cuenta; ++i) {
            // Only one-character codes go in; letter and degree are added together so that both
            // lists keep the same index.
            if (codigos[i].size() != 1) continue;
            letras += codigos[i][0];
            grados.push_back(lon[i]);
        }
        TGruposFigura g;
        std::string guia, asa, nombre;
        ClasificarFiguraCarta(grados, letras, g, guia, asa, nombre);
        for (int k = 1; k <= std::min<int>(g.Cuenta, MaxGruposFigura); ++k)
            DibujarArcoRadial(0.75, 0, 0, g.Grupos[k].Inicio + g.Grupos[k].Extension, g.Grupos[k].Inicio, anillo);
        lienzo.Pen = pluma;
        return;
    }
    if (BuscarParametro("mejhindi")) {
        const std::array<int, 12> signos = MarcarSignosOcupados(lon);
        for (int s = 0; s < 12; ++s)
            if (signos[s] > 0) DibujarArcoRadial(1, 0.3333, signos[s] == 2 ? 210 : 180, 30.0 * s + 30, 30.0 * s, anillo);
        lienzo.Pen = pluma;
        return;
    }

    TCeldasDensidad celdas{};
    CalcularDensidad(lon, n, w, celdas);
    double maximo = 0, suma = 0;
    for (int k = 0; k < CeldasDensidad; ++k) {
        maximo = std::max(maximo, celdas[k]);
        suma += celdas[k];
    }
    if (maximo <= 0) maximo = 1;
    // Each cosine is at most 1, so the sum can reach the number of points: with 5 points the top
    // of the scale is 5.
    if (w < 0) maximo = cuenta;
    const double media = suma / CeldasDensidad;
    const char letra = modo.empty() ? ' ' : modo[0];

    const ModoFondo fondo = lienzo.Fondo;
    const TBrocha brocha = lienzo.Brush;
    lienzo.Fondo = ModoFondo::Transparente;
    lienzo.Pen.Ancho = 1;
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    for (int k = 0; k < CeldasDensidad; ++k) {
        const double s = SaturacionCelda(letra, celdas[k], maximo, media);
        if (s < 0.01) continue;
        // Red for positive cells, blue for negative ones, which can get this far only with w < 0
        // under 'm' or 'x'.
        const TColor c = ColorDeDispositivo(ColorHsb(celdas[k] > 0 ? 0 : 230, s, 1));
        lienzo.Pen.Color = c;
        lienzo.Brush.Color = c;
        const double a1 = 180.0 - rotacion + k / 2.0, a2 = a1 + 0.5;
        lienzo.Polygon({PuntoPolar(cx, cy, a1, r), PuntoPolar(cx, cy, a1, R), PuntoPolar(cx, cy, a2, R),
                        PuntoPolar(cx, cy, a2, r)});
    }
    lienzo.Fondo = fondo;
    lienzo.Brush = brocha;
    lienzo.Pen = pluma;
}
