#include "chartdrawing/caminoarmonico.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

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

// The bodies that take part in a walk at harmonic g, as screen angles of their vectors.
std::vector<std::pair<char, double>> VectoresCamino(const std::array<double, 14>& posiciones, double rotacion,
                                                    double g) {
    std::vector<std::pair<char, double>> vectores;
    int vistos = 0;
    for (char letra : DominiosArmonicos) {
        if (++vistos > 36) break;
        const std::size_t i = CuerposPatron.find(letra);
        if (i == std::string::npos || i >= posiciones.size() || posiciones[i] == -1) continue;
        vectores.emplace_back(letra, (g * posiciones[i] - rotacion) * kPi / 180.0 + kPi);
    }
    return vectores;
}

// How far, in vectors, the chain gets from the centre at its farthest (at least 1).
double AlcanceCamino(const std::vector<std::pair<char, double>>& vectores) {
    double ux = 0, uy = 0, lejos = 1;
    for (const auto& v : vectores) {
        ux += std::cos(v.second);
        uy += std::sin(v.second);
        lejos = std::max(lejos, std::hypot(ux, uy));
    }
    return lejos;
}

}  // namespace

TResultadoCamino DibujarCaminoArmonico(const std::string& texto, const std::array<double, 14>& posiciones,
                                       Lienzo& lienzo, double a, double p, int b, int Z, int cy, int cx,
                                       double rotacion, double g, double alcance) {
    TResultadoCamino r;
    b = std::max(b, 1);
    double k = TextoAReal(Recortar(EscalaOndas), 0.3333);
    if (!std::isfinite(k)) k = 0.3333;
    k = std::max(k, 0.01);
    const auto vectores = VectoresCamino(posiciones, rotacion, g);
    // Many bodies in one direction would carry the chain, and the resultant's
    // arrow that ends with it, far past the wheel and off the page: the vector
    // length is shortened so that the chain's farthest point stays within the
    // band's radius b. The strength, in units of one vector, does not change.
    const double lejos = std::max({AlcanceCamino(vectores), alcance, 1.0});
    const double L = std::min(b * k, b / lejos);
    // The sum is kept in units of one vector, so that phase and strength do
    // not carry the rounding of a shortened vector.
    double ux = 0, uy = 0;
    for (const auto& v : vectores) {
        ux += std::cos(v.second);
        uy += std::sin(v.second);
    }
    lienzo.Pen.Ancho = int(Round(p));
    const bool medallas = texto.find('o') == std::string::npos && Round(g) == 1;
    long long sx = 0, sy = 0;
    for (const auto& [letra, t] : vectores) {
        const TColor color = ColorDeSimbolo("t", std::string(1, letra));
        lienzo.Pen.Color = ColorDeDispositivo(color);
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
    double fase = std::atan2(uy, ux) - (kPi - rotacion * kPi / 180.0);
    fase = std::fmod(fase, 2 * kPi);
    if (fase < 0) fase += 2 * kPi;
    r.Fase = fase * 180.0 / kPi;
    r.Fuerza = std::hypot(ux, uy);
    // The star is sized by the vector radius, so that its arrow ends where
    // the chain ends (radius k b strength); the size a would hide it under
    // the central disc.
    (void)a;
    DibujarEscalaArmonica("o" + texto, r.Cuenta, cx, lienzo, p, b, cy, rotacion, r.Fase, r.Fuerza * L / (b * k), Z,
                          g);
    return r;
}

void DibujarCaminosArmonicos(const std::string& etiqueta, const std::array<double, 14>& posiciones,
                             Lienzo& lienzo, double a, double p, int b, int Z, int cy, int cx, double rotacion) {
    if (etiqueta.find('*') == std::string::npos) {
        DibujarCaminoArmonico(etiqueta, posiciones, lienzo, a, p, b, Z, cy, cx, rotacion, Subarmonico);
        return;
    }
    const std::string numeros = ExpandirRangos(TextoArmonicosActivos());
    // One scale for all the walks, so that their arrows compare.
    double alcance = 1;
    for (const char n : numeros)
        alcance = std::max(alcance, AlcanceCamino(VectoresCamino(posiciones, rotacion, double(static_cast<unsigned char>(n)))));
    for (auto it = numeros.rbegin(); it != numeros.rend(); ++it)
        DibujarCaminoArmonico("o" + etiqueta, posiciones, lienzo, a, p, b, Z, cy, cx, rotacion,
                              double(static_cast<unsigned char>(*it)), alcance);
}
