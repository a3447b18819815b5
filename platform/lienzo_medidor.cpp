#include "platform/lienzo_medidor.h"

#include <algorithm>

namespace {

TRect Unir(const TRect& a, const TRect& b) {
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

}  // namespace

LienzoMedidor::LienzoMedidor(Lienzo& real) : real_(real) {
    Pen = real.Pen;
    Brush = real.Brush;
    Font = real.Font;
    Fondo = real.Fondo;
}

TRect LienzoMedidor::CajaTextos() const {
    if (Textos.empty()) return {};
    TRect c = Textos.front();
    for (const TRect& t : Textos) c = Unir(c, t);
    return c;
}

void LienzoMedidor::Vaciar() {
    Textos.clear();
    Hay = false;
    Todo = {};
}

void LienzoMedidor::LineTo(int x, int y) {
    Anotar({std::min(pos_.x, x), std::min(pos_.y, y), std::max(pos_.x, x) + 1, std::max(pos_.y, y) + 1});
    pos_ = {x, y};
}

void LienzoMedidor::TextOut(int x, int y, const std::string& t) {
    const TRect c{x, y, x + TextWidth(t), y + TextHeight(t)};
    Textos.push_back(c);
    Anotar(c);
}

int LienzoMedidor::Medir(const std::string& t, bool ancho) {
    const TFuente guardada = real_.Font;
    real_.Font = Font;
    const int v = ancho ? real_.TextWidth(t) : real_.TextHeight(t);
    real_.Font = guardada;
    return v;
}

void LienzoMedidor::Anotar(const TRect& r) {
    const TRect n{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                  std::max(r.Top, r.Bottom)};
    Todo = Hay ? Unir(Todo, n) : n;
    Hay = true;
}

void LienzoMedidor::Anotar(const std::vector<TPunto>& puntos) {
    for (const TPunto& q : puntos) Anotar(TRect{q.x, q.y, q.x + 1, q.y + 1});
}
