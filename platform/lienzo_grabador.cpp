/*
 * Records drawing calls as data, and can lay a recording on a real canvas afterwards. Each drawing
 * method passes its arguments to Grabar, which appends them to Llamadas with the current point and
 * drawing state; the queries then search that list by operation name. LienzoDiferido records in
 * the same way but measures text on the real canvas, and Reproducir turns the list back into
 * calls. The operation names and the argument order are the contract between recording and replay,
 * so a change to one needs the same change in the other.
 */
#include "platform/lienzo_grabador.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

LienzoGrabador::LienzoGrabador(int ancho, int alto, int ppp)
    : ancho_(ancho), alto_(alto), pppX_(ppp), pppY_(ppp) {}

// Must run before the caller moves pos_, since Desde is taken from it here. Appending may move the
// earlier records in memory, so pointers handed out by the queries do not outlive the next
// recorded call.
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

// Adding 36 before dividing by 72 rounds half up: 8 points at 96 dots per inch give (768 + 36) /
// 72 = 11. The clamp turns a zero or negative result into 1.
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
    // TextWidth is virtual, so in a LienzoDiferido the point advances by the real canvas' width,
    // not by the fixed metric.
    pos_ = {x + TextWidth(texto1252), y};
}

int LienzoGrabador::TextWidth(const std::string& texto1252) {
    const long long h = AlturaFuente(Font);
    // With h = 11, three bytes give (198 + 5) / 10 = 20. The rounding is done once for the whole
    // text, so widths of pieces need not add up to the width of the whole.
    return static_cast<int>(std::min<long long>((6 * h * static_cast<long long>(texto1252.size()) + 5) / 10, INT_MAX));
}

int LienzoGrabador::TextHeight(const std::string&) { return AlturaFuente(Font); }

namespace {
// Points (1,2) and (3,4) become 1, 2, 3, 4; Reproducir pairs them up again.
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
// A colour with its top bit set is kept as a negative number, 0xFFFFFFFF as -1; the cast back in
// Reproducir restores the same bits.
void LienzoGrabador::SetPixel(int x, int y, TColor c) { Grabar("SetPixel", {x, y, int(c)}); }

// The pointers look into Llamadas and hold only until the next recorded call or Limpiar.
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

// Pen, brush, font and background are left out, so two drawings that differ only in colour can
// give the same dump. A text "Sol" at 5, 6 gives "TextOut 5 6 [Sol]".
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

// The base constructor takes one resolution for both axes, so the two are set apart just after.
// Size and resolution are copied once, while the real canvas is held by reference and must outlive
// this one.
LienzoDiferido::LienzoDiferido(Lienzo& real) : LienzoGrabador(real.Ancho(), real.Alto(), real.PuntosPulgadaY()), real_(real) {
    FijarResolucion(real.PuntosPulgadaX(), real.PuntosPulgadaY());
    Pen = real.Pen;
    Brush = real.Brush;
    Font = real.Font;
    Fondo = real.Fondo;
    pos_ = real.PenPos();
}

// The real canvas' font is lent for the measurement and put back, so trying a layout leaves it
// unchanged.
int LienzoDiferido::Medir(const std::string& t, bool ancho) {
    const TFuente guardada = real_.Font;
    real_.Font = Font;
    const int v = ancho ? real_.TextWidth(t) : real_.TextHeight(t);
    real_.Font = guardada;
    return v;
}

// The list is not emptied, so a second call draws everything again.
void LienzoDiferido::Reproducir() {
    Lienzo& l = real_;
    for (const LlamadaLienzo& c : Llamadas) {
        l.Pen = c.Pen;
        l.Brush = c.Brush;
        l.Font = c.Font;
        l.Fondo = c.Fondo;
        const std::vector<int>& a = c.Args;
        const auto puntos = [&] {
            std::vector<TPunto> p;
            for (std::size_t i = 0; i + 1 < a.size(); i += 2) p.push_back({a[i], a[i + 1]});
            return p;
        };
        if (c.Op == "MoveTo") {
            l.MoveTo(a[0], a[1]);
        } else if (c.Op == "LineTo") {
            // The real canvas' point may differ from the one recorded, for instance after calls
            // that move it in their own way. The line must start where it did when recorded, and
            // the extra move is made only when needed.
            if (!(l.PenPos() == c.Desde)) l.MoveTo(c.Desde.x, c.Desde.y);
            l.LineTo(a[0], a[1]);
        } else if (c.Op == "TextOut") {
            l.TextOut(a[0], a[1], c.Texto);
        } else if (c.Op == "Polyline") {
            l.Polyline(puntos());
        } else if (c.Op == "Polygon") {
            l.Polygon(puntos());
        } else if (c.Op == "Rectangle") {
            l.Rectangle(a[0], a[1], a[2], a[3]);
        } else if (c.Op == "FillRect") {
            l.FillRect({a[0], a[1], a[2], a[3]});
        } else if (c.Op == "Ellipse") {
            l.Ellipse(a[0], a[1], a[2], a[3]);
        } else if (c.Op == "Arc") {
            l.Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        } else if (c.Op == "Pie") {
            l.Pie(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        } else if (c.Op == "SetPixel") {
            l.SetPixel(a[0], a[1], TColor(a[2]));
        }
    }
    // The state may have changed after the last recorded call, so the final values are copied too.
    l.Pen = Pen;
    l.Brush = Brush;
    l.Font = Font;
    l.Fondo = Fondo;
    if (!(l.PenPos() == pos_)) l.MoveTo(pos_.x, pos_.y);
}
