#include "chartdrawing/caminoarmonico.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/escalaarmonica.h"
#include "chartdrawing/glifos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

TResultadoCamino DibujarCaminoArmonico(const std::string& texto, const std::array<double, 14>& posiciones,
                                       Lienzo& lienzo, double a, double p, int b, int Z, int cy, int cx,
                                       double rotacion, double g) {
    TResultadoCamino r;
    b = std::max(b, 1);
    double k = TextoAReal(Recortar(EscalaOndas), 0.3333);
    if (!std::isfinite(k)) k = 0.3333;
    k = std::max(k, 0.01);
    const double L = b * k;
    lienzo.Pen.Ancho = int(Round(p));
    const bool medallas = texto.find('o') == std::string::npos && Round(g) == 1;
    long long sx = 0, sy = 0;
    const std::string& cuerpos = CuerposPatron;
    int vistos = 0;
    for (char letra : DominiosArmonicos) {
        if (++vistos > 36) break;
        const std::size_t i = cuerpos.find(letra);
        if (i == std::string::npos || i >= posiciones.size() || posiciones[i] == -1) continue;
        const TColor color = ColorDeSimbolo("t", std::string(1, letra));
        lienzo.Pen.Color = ColorDeDispositivo(color);
        const double t = (g * posiciones[i] - rotacion) * kPi / 180.0 + kPi;
        const long long dx = Round(L * std::cos(t)), dy = -Round(L * std::sin(t));
        if (medallas) {
            DibujarMedallaLetra(letra, 'n', color, cx, cy, int(cx + dx), int(cy + dy), b, lienzo);
            DibujarMedallaLetra(letra, 'n', color, int(cx + sx), int(cy + sy), int(cx + sx + dx), int(cy + sy + dy),
                                b, lienzo);
        }
        sx += dx;
        sy += dy;
        ++r.Cuenta;
    }
    double fase = std::atan2(double(-sy), double(sx)) - (kPi - rotacion * kPi / 180.0);
    fase = std::fmod(fase, 2 * kPi);
    if (fase < 0) fase += 2 * kPi;
    r.Fase = fase * 180.0 / kPi;
    r.Fuerza = std::sqrt(double(sx) * sx + double(sy) * sy) / L;
    // The star is sized by the vector radius, so that its arrow ends where
    // the chain ends (radius k b strength); the size a would hide it under
    // the central disc.
    (void)a;
    DibujarEscalaArmonica("o" + texto, r.Cuenta, cx, lienzo, p, b, cy, rotacion, r.Fase, r.Fuerza, Z, g);
    return r;
}

void DibujarCaminosArmonicos(const std::string& etiqueta, const std::array<double, 14>& posiciones,
                             Lienzo& lienzo, double a, double p, int b, int Z, int cy, int cx, double rotacion) {
    if (etiqueta.find('*') == std::string::npos) {
        DibujarCaminoArmonico(etiqueta, posiciones, lienzo, a, p, b, Z, cy, cx, rotacion, Subarmonico);
        return;
    }
    const std::string numeros = ExpandirRangos(TextoArmonicosActivos());
    for (auto it = numeros.rbegin(); it != numeros.rend(); ++it)
        DibujarCaminoArmonico("o" + etiqueta, posiciones, lienzo, a, p, b, Z, cy, cx, rotacion,
                              double(static_cast<unsigned char>(*it)));
}
