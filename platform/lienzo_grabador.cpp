#include "platform/lienzo_grabador.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

LienzoGrabador::LienzoGrabador(int ancho, int alto, int ppp)
    : ancho_(ancho), alto_(alto), pppX_(ppp), pppY_(ppp) {}

void LienzoGrabador::Grabar(const char* op, std::vector<int> args, std::string texto) {
    LlamadaLienzo l;
    l.Op = op;
    l.Args = std::move(args);
    l.Texto = std::move(texto);
    l.Desde = pos_;
    l.Pen = Pen;
    l.Brush = Brush;
    l.Font = Font;
    l.Fondo = Fondo;
    Llamadas.push_back(std::move(l));
}

int LienzoGrabador::AlturaFuente(const TFuente& f) const {
    // In long long: a size of INT_MAX points, or a height of INT_MIN, stays a number.
    const long long h = f.Height != 0 ? std::llabs(static_cast<long long>(f.Height))
                                      : (static_cast<long long>(f.Size) * pppY_ + 36) / 72;
    return static_cast<int>(std::clamp<long long>(h, 1, AlturaLetraMaxima));
}

void LienzoGrabador::MoveTo(int x, int y) {
    Grabar("MoveTo", {x, y});
    pos_ = {x, y};
}

void LienzoGrabador::LineTo(int x, int y) {
    Grabar("LineTo", {x, y});
    pos_ = {x, y};
}

void LienzoGrabador::TextOut(int x, int y, const std::string& texto1252) {
    Grabar("TextOut", {x, y}, texto1252);
    pos_ = {x + TextWidth(texto1252), y};
}

int LienzoGrabador::TextWidth(const std::string& texto1252) {
    const long long h = AlturaFuente(Font);
    return static_cast<int>(std::min<long long>((6 * h * static_cast<long long>(texto1252.size()) + 5) / 10, INT_MAX));
}

int LienzoGrabador::TextHeight(const std::string&) { return AlturaFuente(Font); }

namespace {
std::vector<int> Aplanar(const std::vector<TPunto>& puntos) {
    std::vector<int> v;
    v.reserve(puntos.size() * 2);
    for (const TPunto& p : puntos) {
        v.push_back(p.x);
        v.push_back(p.y);
    }
    return v;
}
}  // namespace

void LienzoGrabador::Polyline(const std::vector<TPunto>& puntos) { Grabar("Polyline", Aplanar(puntos)); }
void LienzoGrabador::Polygon(const std::vector<TPunto>& puntos) { Grabar("Polygon", Aplanar(puntos)); }
void LienzoGrabador::Rectangle(int x1, int y1, int x2, int y2) { Grabar("Rectangle", {x1, y1, x2, y2}); }
void LienzoGrabador::FillRect(const TRect& r) { Grabar("FillRect", {r.Left, r.Top, r.Right, r.Bottom}); }
void LienzoGrabador::Ellipse(int x1, int y1, int x2, int y2) { Grabar("Ellipse", {x1, y1, x2, y2}); }
void LienzoGrabador::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Grabar("Arc", {x1, y1, x2, y2, x3, y3, x4, y4});
}
void LienzoGrabador::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Grabar("Pie", {x1, y1, x2, y2, x3, y3, x4, y4});
}
void LienzoGrabador::SetPixel(int x, int y, TColor c) { Grabar("SetPixel", {x, y, int(c)}); }

std::vector<const LlamadaLienzo*> LienzoGrabador::Buscar(std::string_view op) const {
    std::vector<const LlamadaLienzo*> r;
    for (const LlamadaLienzo& l : Llamadas)
        if (l.Op == op) r.push_back(&l);
    return r;
}

int LienzoGrabador::Contar(std::string_view op) const {
    int n = 0;
    for (const LlamadaLienzo& l : Llamadas)
        if (l.Op == op) ++n;
    return n;
}

const LlamadaLienzo* LienzoGrabador::Primera(std::string_view op) const {
    for (const LlamadaLienzo& l : Llamadas)
        if (l.Op == op) return &l;
    return nullptr;
}

std::vector<std::string> LienzoGrabador::Textos() const {
    std::vector<std::string> r;
    for (const LlamadaLienzo& l : Llamadas)
        if (l.Op == "TextOut") r.push_back(l.Texto);
    return r;
}

const LlamadaLienzo* LienzoGrabador::BuscarTexto(std::string_view texto) const {
    for (const LlamadaLienzo& l : Llamadas)
        if (l.Op == "TextOut" && l.Texto == texto) return &l;
    return nullptr;
}

std::string LienzoGrabador::Volcado() const {
    std::string s;
    for (const LlamadaLienzo& l : Llamadas) {
        s += l.Op;
        for (int a : l.Args) s += " " + std::to_string(a);
        if (!l.Texto.empty()) s += " [" + l.Texto + "]";
        s += "\n";
    }
    return s;
}
