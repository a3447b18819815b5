#include "platform/lienzo_medidor.h"

#include <algorithm>

namespace {

// An empty box is not neutral: joining {10,10,20,20} with {0,0,0,0} gives {0,0,20,20}. Callers
// therefore start from a first true box.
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
    // The + 1 makes the right and bottom edges exclusive: a line from (2,3) to (5,3) gives
    // {2,3,6,4}. Pen width is not counted.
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
    // Corners may come in either order: (9,9,2,2) is noted as {2,2,9,9}.
    const TRect n{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                  std::max(r.Top, r.Bottom)};
    Todo = Hay ? Unir(Todo, n) : n;
    Hay = true;
}

void LienzoMedidor::Anotar(const std::vector<TPunto>& puntos) {
    // Straight sides stay within the box of their corners, so the corners are enough. An empty
    // list leaves Hay as it was.
    for (const TPunto& q : puntos) Anotar(TRect{q.x, q.y, q.x + 1, q.y + 1});
}

LienzoAnotador::LienzoAnotador(Lienzo& real) : real_(real) {
    Pen = real.Pen;
    Brush = real.Brush;
    Font = real.Font;
    Fondo = real.Fondo;
    pos_ = real.PenPos();
}

// Pen, Brush, Font and Fondo are plain fields that change without notice, so they are copied at
// each call.
Lienzo& LienzoAnotador::Real() {
    real_.Pen = Pen;
    real_.Brush = Brush;
    real_.Font = Font;
    real_.Fondo = Fondo;
    return real_;
}

// Also carries over changes made since the last drawing call.
void LienzoAnotador::Devolver() { Real(); }

void LienzoAnotador::MoveTo(int x, int y) {
    Real().MoveTo(x, y);
    pos_ = {x, y};
}

void LienzoAnotador::LineTo(int x, int y) {
    // The real canvas may have been moved by others, so the line's start is set first.
    Real().MoveTo(pos_.x, pos_.y);
    real_.LineTo(x, y);
    pos_ = real_.PenPos();
}

void LienzoAnotador::TextOut(int x, int y, const std::string& t) {
    Lienzo& r = Real();
    Textos.push_back({x, y, x + r.TextWidth(t), y + r.TextHeight(t)});
    r.TextOut(x, y, t);
    pos_ = r.PenPos();
}

// Unlike LienzoMedidor, measuring here leaves this canvas' font and other state on the real one.
int LienzoAnotador::TextWidth(const std::string& t) { return Real().TextWidth(t); }
int LienzoAnotador::TextHeight(const std::string& t) { return Real().TextHeight(t); }
void LienzoAnotador::Polyline(const std::vector<TPunto>& puntos) { Real().Polyline(puntos); }
void LienzoAnotador::Polygon(const std::vector<TPunto>& puntos) { Real().Polygon(puntos); }
void LienzoAnotador::Rectangle(int x1, int y1, int x2, int y2) { Real().Rectangle(x1, y1, x2, y2); }
void LienzoAnotador::FillRect(const TRect& r) { Real().FillRect(r); }
void LienzoAnotador::Ellipse(int x1, int y1, int x2, int y2) { Real().Ellipse(x1, y1, x2, y2); }
void LienzoAnotador::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Real().Arc(x1, y1, x2, y2, x3, y3, x4, y4);
}
void LienzoAnotador::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Real().Pie(x1, y1, x2, y2, x3, y3, x4, y4);
}
void LienzoAnotador::SetPixel(int x, int y, TColor c) { Real().SetPixel(x, y, c); }
