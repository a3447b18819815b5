#include "globes/colocacionrotulos.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

long long Solape(const TRect& a, const TRect& b) {
    const long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Box tests a frame's labels may take together, as the count of places tried times the places taken: a
// map crowded with thousands of points keeps to the few steps nearest each label's place.
constexpr double kPruebasMaximas = 2e8;

struct Candidato {
    long long Distancia2;
    int Orden;  // 0 its own way, 1 sideways, 2 the other way
    int I, J;   // half steps down and right
};

}  // namespace

void ColocacionRotulos::Ocupar(const TRect& caja) { ocupados_.push_back(caja); }

TPunto ColocacionRotulos::Colocar(const TRect& caja, int direccion, bool soloVertical) {
    const int py = std::max(1, (caja.Bottom - caja.Top) / 2), px = std::max(1, (caja.Right - caja.Left) / 2);
    // How many half steps each way keep the box in the frame.
    const int subir = std::max(0, (caja.Top - marco_.Top) / py), bajar = std::max(0, (marco_.Bottom - caja.Bottom) / py);
    const int izquierda = soloVertical ? 0 : std::max(0, (caja.Left - marco_.Left) / px);
    const int derecha = soloVertical ? 0 : std::max(0, (marco_.Right - caja.Right) / px);
    const double ocupados = double(ocupados_.size()) + 1;
    const double tope = std::max(7.0, kPruebasMaximas / (ocupados * ocupados));
    const int alcance = int(std::max(3.0, soloVertical ? (tope - 1) / 2 : (std::sqrt(tope) - 1) / 2));

    std::vector<Candidato> candidatos;
    candidatos.push_back({0, 0, 0, 0});  // its own place, even out of the frame
    for (int i = -std::min(subir, alcance); i <= std::min(bajar, alcance); ++i)
        for (int j = -std::min(izquierda, alcance); j <= std::min(derecha, alcance); ++j) {
            if (i == 0 && j == 0) continue;
            const long long dy = 1LL * i * py, dx = 1LL * j * px;
            const int orden = i * direccion > 0 ? 0 : (i == 0 ? 1 : 2);
            candidatos.push_back({dx * dx + dy * dy, orden, i, j});
        }
    std::sort(candidatos.begin() + 1, candidatos.end(), [](const Candidato& a, const Candidato& b) {
        return std::make_tuple(a.Distancia2, a.Orden, std::abs(a.J), a.J, a.I) <
               std::make_tuple(b.Distancia2, b.Orden, std::abs(b.J), b.J, b.I);
    });

    TPunto mejor{0, 0};
    long long menor = -1;
    for (const Candidato& c : candidatos) {
        const int dx = c.J * px, dy = c.I * py;
        const TRect r{caja.Left + dx, caja.Top + dy, caja.Right + dx, caja.Bottom + dy};
        long long solape = 0;
        for (const TRect& o : ocupados_) solape += Solape(o, r);
        if (menor < 0 || solape < menor) {
            menor = solape;
            mejor = {dx, dy};
        }
        if (solape == 0) break;
    }
    ocupados_.push_back({caja.Left + mejor.x, caja.Top + mejor.y, caja.Right + mejor.x, caja.Bottom + mejor.y});
    return mejor;
}
