// A chart wheel read as a reader reads it, from what the page drew (a
// recording with the real canvas' measures): each planet ring's glyphs and
// their degree labels ("18º" bold, then "36'"), paired as the ring drew
// them (its glyphs, then its labels in the same order, each in its glyph's
// colour), and checked:
//  - a label stands nearer its own glyph than any other glyph of the wheel,
//    no other point's glyph of its ring stands beside it on its row (nearer
//    than two letters' heights and than its own glyph there), and the line from a glyph to its label crosses no other such line and
//    no other glyph or label; of two glyphs at about one radius, the labels
//    keep the glyphs' order round the wheel;
//  - a leader line (the point's own colour, from its true longitude to its
//    glyph) crosses no other leader and no glyph or label but its own;
//  - nothing else drawn runs through a glyph or a label (a cusp's line, an
//    angle's shaft or head, an aspect's line, a ring's circle, a disc), nor
//    through a text of the page that stands by the wheel outside its circles
//    (the corner block, the keys, the header);
//  - no two texts of the page overlap.
// Boxes are the letters' cells, less a pixel on every side for the pens' and
// the letters' rounding.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "foundations/colores.h"
#include "platform/fuentes.h"
#include "platform/texto1252.h"
#include "tests/comun/textoslegibles.h"

namespace ruedas_legibles {

struct Caja {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // right and bottom excluded
    bool Vacia() const { return x2 <= x1 || y2 <= y1; }
    Caja Encogida(int m = 1) const { return {x1 + m, y1 + m, x2 - m, y2 - m}; }
    double Cx() const { return (x1 + x2) / 2.0; }
    double Cy() const { return (y1 + y2) / 2.0; }
};

inline bool Solapan(const Caja& a, const Caja& b) {
    return !a.Vacia() && !b.Vacia() && a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// The gap between two boxes, pixels (0 when they meet).
inline double Distancia(const Caja& a, const Caja& b) {
    const double dx = std::max({0, a.x1 - b.x2, b.x1 - a.x2});
    const double dy = std::max({0, a.y1 - b.y2, b.y1 - a.y2});
    return std::hypot(dx, dy);
}

// Whether the segment from a to b crosses the box, by clipping it.
inline bool SegmentoCruza(double ax, double ay, double bx, double by, const Caja& c) {
    if (c.Vacia()) return false;
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {ax - c.x1, c.x2 - ax, ay - c.y1, c.y2 - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

inline bool SegmentosSeCortan(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    auto lado = [](double px, double py, double qx, double qy, double rx, double ry) {
        const double v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
        return (v > 1e-9) - (v < -1e-9);
    };
    if (std::max(ax, bx) < std::min(cx, dx) || std::max(cx, dx) < std::min(ax, bx) ||
        std::max(ay, by) < std::min(cy, dy) || std::max(cy, dy) < std::min(ay, by))
        return false;
    return lado(ax, ay, bx, by, cx, cy) * lado(ax, ay, bx, by, dx, dy) <= 0 &&
           lado(cx, cy, dx, dy, ax, ay) * lado(cx, cy, dx, dy, bx, by) <= 0;
}

// Whether a filled convex polygon (its edges, or the box inside it) meets the box.
inline bool PoligonoCruza(const std::vector<TPunto>& p, const Caja& c) {
    if (p.size() < 2 || c.Vacia()) return false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const TPunto& a = p[i];
        const TPunto& b = p[(i + 1) % p.size()];
        if (SegmentoCruza(a.x, a.y, b.x, b.y, c)) return true;
    }
    const double x = c.Cx(), y = c.Cy();
    bool dentro = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / double(p[j].y - p[i].y) + p[i].x)
            dentro = !dentro;
    return dentro;
}

// Whether the band of an ellipse's outline (its pen's width), or with
// `lleno` the whole ellipse, meets the box.
inline bool ElipseCruza(double x1, double y1, double x2, double y2, int pluma, bool lleno, const Caja& c) {
    if (c.Vacia()) return false;
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = std::fabs(x2 - x1) / 2, ry = std::fabs(y2 - y1) / 2;
    if (rx < 0.5 || ry < 0.5) return false;
    // In the ellipse's unit circle, the box's nearest and farthest points.
    const double m = pluma / 2.0;
    auto norma = [&](double x, double y, double ax, double ay) {
        return std::hypot((x - cx) / ax, (y - cy) / ay);
    };
    const double nx = std::clamp(cx, double(c.x1), double(c.x2)), ny = std::clamp(cy, double(c.y1), double(c.y2));
    const double cerca = norma(nx, ny, rx + m, ry + m);
    double lejos = 0;
    for (double x : {double(c.x1), double(c.x2)})
        for (double y : {double(c.y1), double(c.y2)}) lejos = std::max(lejos, norma(x, y, std::max(0.5, rx - m), std::max(0.5, ry - m)));
    if (cerca > 1) return false;  // wholly outside
    return lleno || lejos >= 1;   // an outline only where the box reaches past its inner edge
}

struct Texto {
    Caja c;
    std::string s;
    std::size_t i = 0;  // index of its call
    TColor color = 0;
    bool glifo = false, etiqueta = false, girado = false;
    int linea = -1;  // the line of pieces it belongs to (pieces written one after the other)
};

struct Punto {
    int glifo = -1, etiqueta = -1;  // indices into the texts
    int anillo = 0;
};

struct Lectura {
    std::vector<Texto> textos;
    std::vector<Punto> puntos;
    int etiquetas = 0;
    std::vector<std::string> faltas;
};

inline bool Digitos(const std::string& t, std::size_t n) {
    return t.size() >= n && std::all_of(t.begin(), t.begin() + std::ptrdiff_t(n), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

inline std::string Nombrar(const Texto& t) {
    return "\"" + A1252Utf8(t.s) + "\" at " + std::to_string(t.c.x1) + "," + std::to_string(t.c.y1);
}

// Reads the page and checks the wheel whose centre is (cx, cy).
inline Lectura LeerRueda(const LienzoGrabadorCopia& l, int cx, int cy) {
    Lectura r;
    const auto& ll = l.Llamadas;
    auto falta = [&](const std::string& s) {
        if (r.faltas.size() < 24) r.faltas.push_back(s);
    };
    // The texts, a degree label's two pieces as one.
    std::map<std::size_t, int> deLlamada;
    int linea = -1;
    bool seguido = false;
    for (std::size_t i = 0; i < ll.size(); ++i) {
        const LlamadaLienzo& c = ll[i];
        if (c.Op != "TextOut") {
            seguido = false;
            continue;
        }
        if (!(seguido && c.Args[0] == c.Desde.x && c.Args[1] == c.Desde.y)) ++linea;
        seguido = true;
        const auto m = l.Medidas.find(i);
        if (m == l.Medidas.end() || m->second.Ancho <= 0 || c.Texto.find_first_not_of(' ') == std::string::npos)
            continue;
        Texto t;
        t.c = {c.Args[0] + m->second.Izquierda, c.Args[1], c.Args[0] + m->second.Izquierda + m->second.Ancho,
               c.Args[1] + m->second.Alto};
        t.s = c.Texto;
        t.i = i;
        t.color = c.Font.Color & 0xFFFFFF;
        t.girado = c.Font.Escapamiento != 0;
        t.linea = linea;
        t.glifo = !t.girado && (EsCaraDeSimbolos(c.Font.Nombre) ||
                                (c.Font.Negrita && c.Texto.size() <= 2 && std::isalpha(static_cast<unsigned char>(c.Texto[0]))));
        if (c.Font.Negrita && c.Texto.size() == 3 && Digitos(c.Texto, 2) && c.Texto[2] == '\xBA' && i + 1 < ll.size() &&
            ll[i + 1].Op == "TextOut" && ll[i + 1].Texto.size() == 3 && Digitos(ll[i + 1].Texto, 2) &&
            ll[i + 1].Texto[2] == '\'') {
            const auto m2 = l.Medidas.find(i + 1);
            if (m2 != l.Medidas.end()) {
                const LlamadaLienzo& d = ll[i + 1];
                t.c.x2 = std::max(t.c.x2, d.Args[0] + m2->second.Izquierda + m2->second.Ancho);
                t.c.y2 = std::max(t.c.y2, d.Args[1] + m2->second.Alto);
                t.c.y1 = std::min(t.c.y1, d.Args[1]);
                t.s += d.Texto;
                t.etiqueta = true;
                t.glifo = false;
                ++i;
            }
        }
        deLlamada[t.i] = int(r.textos.size());
        r.textos.push_back(t);
    }

    // Each ring: a run of labels, after the run of its glyphs; the labels in
    // the glyphs' order, each in its glyph's colour. The leader lines come
    // right before the glyphs.
    std::vector<std::pair<std::size_t, std::size_t>> guias;  // LineTo calls of leader lines
    std::vector<int> deGuia;                                  // the point each belongs to
    int anillo = 0;
    for (std::size_t k = 0; k < r.textos.size();) {
        if (!r.textos[k].etiqueta) {
            ++k;
            continue;
        }
        std::size_t fin = k;
        while (fin < r.textos.size() && r.textos[fin].etiqueta &&
               (fin == k || r.textos[fin].i == r.textos[fin - 1].i + 2))
            ++fin;
        // The glyphs: the texts drawn right before, back to the first call that is not a glyph's.
        std::vector<int> glifos;
        std::size_t i = r.textos[k].i;
        while (i > 0) {
            const LlamadaLienzo& c = ll[i - 1];
            if (c.Op != "TextOut") break;
            const auto t = deLlamada.find(i - 1);
            if (t != deLlamada.end()) {
                if (!r.textos[std::size_t(t->second)].glifo) break;
                glifos.insert(glifos.begin(), t->second);
            }
            --i;
        }
        std::size_t g = 0;
        const std::size_t primero = r.puntos.size();
        for (std::size_t e = k; e < fin; ++e) {
            // A label is its glyph's hue made legible on white.
            while (g < glifos.size() &&
                   (ColorLegibleSobre(r.textos[std::size_t(glifos[g])].color) & 0xFFFFFF) != r.textos[e].color)
                ++g;
            if (g == glifos.size()) {
                falta("label " + Nombrar(r.textos[e]) + " has no glyph of its colour before it");
                break;
            }
            r.puntos.push_back({glifos[g++], int(e), anillo});
        }
        // Leader lines: the LineTo calls right before the glyphs, in the points' colours.
        for (std::size_t j = i; j > 0 && ll[j - 1].Op == "LineTo"; --j) {
            const TColor color = ll[j - 1].Pen.Color & 0xFFFFFF;
            for (std::size_t p = primero; p < r.puntos.size(); ++p)
                if (r.textos[std::size_t(r.puntos[p].glifo)].color == color) {
                    guias.push_back({j - 1, j - 1});
                    deGuia.push_back(int(p));
                    break;
                }
        }
        r.etiquetas += int(fin - k);
        ++anillo;
        k = fin;
    }

    // How far the wheel reaches: its circles and its points.
    double radio = 0;
    for (const Punto& p : r.puntos)
        for (int t : {p.glifo, p.etiqueta}) {
            const Caja& c = r.textos[std::size_t(t)].c;
            for (int x : {c.x1, c.x2})
                for (int y : {c.y1, c.y2}) radio = std::max(radio, std::hypot(x - cx, y - cy));
        }
    for (const LlamadaLienzo& c : ll)
        if (c.Op == "Ellipse" && std::abs((c.Args[0] + c.Args[2]) / 2 - cx) <= 2 &&
            std::abs((c.Args[1] + c.Args[3]) / 2 - cy) <= 2)
            radio = std::max(radio, std::abs(c.Args[2] - c.Args[0]) / 2.0);
    if (r.puntos.empty()) return r;

    // The texts that must stay clear: the points' glyphs and labels, and the
    // page's texts by the wheel outside its circles.
    std::vector<int> protegidos;
    std::vector<char> dePunto(r.textos.size(), 0);
    for (const Punto& p : r.puntos) dePunto[std::size_t(p.glifo)] = dePunto[std::size_t(p.etiqueta)] = 1;
    for (std::size_t t = 0; t < r.textos.size(); ++t) {
        const Texto& x = r.textos[t];
        if (x.girado) continue;
        const double d = std::hypot(x.c.Cx() - cx, x.c.Cy() - cy);
        const bool cerca = std::fabs(x.c.Cx() - cx) < 1.1 * radio && std::fabs(x.c.Cy() - cy) < 1.1 * radio;
        if (dePunto[t] || (cerca && d > radio)) protegidos.push_back(int(t));
    }

    // 1. Each label nearest its own glyph; glyph-to-label lines apart; order.
    std::vector<Caja> glifos;
    for (const Punto& p : r.puntos) glifos.push_back(r.textos[std::size_t(p.glifo)].c);
    for (std::size_t a = 0; a < r.puntos.size(); ++a) {
        const Texto& g = r.textos[std::size_t(r.puntos[a].glifo)];
        const Texto& e = r.textos[std::size_t(r.puntos[a].etiqueta)];
        const double propia = Distancia(e.c, g.c);
        for (std::size_t b = 0; b < r.puntos.size(); ++b) {
            if (b == a) continue;
            const Texto& h = r.textos[std::size_t(r.puntos[b].glifo)];
            if (Distancia(e.c, h.c) <= propia)
                falta("label " + Nombrar(e) + " of glyph " + Nombrar(g) + " stands as near glyph " + Nombrar(h));
            const Texto& f = r.textos[std::size_t(r.puntos[b].etiqueta)];
            if (b > a && SegmentosSeCortan(g.c.Cx(), g.c.Cy(), e.c.Cx(), e.c.Cy(), h.c.Cx(), h.c.Cy(), f.c.Cx(), f.c.Cy()))
                falta("glyph " + Nombrar(g) + " and its label cross glyph " + Nombrar(h) + " and its label");
            for (const Texto* o : {&h, &f})
                if (SegmentoCruza(g.c.Cx(), g.c.Cy(), e.c.Cx(), e.c.Cy(), o->c.Encogida()))
                    falta("between glyph " + Nombrar(g) + " and its label stands " + Nombrar(*o));
            // Order round the wheel, for two glyphs at about one radius and apart.
            if (b > a && r.puntos[a].anillo == r.puntos[b].anillo) {
                auto angulo = [&](const Caja& c) { return std::atan2(cy - c.Cy(), c.Cx() - cx); };
                auto dif = [](double x, double y) {
                    double d = std::fmod(x - y, 2 * std::numbers::pi);
                    if (d <= -std::numbers::pi) d += 2 * std::numbers::pi;
                    if (d > std::numbers::pi) d -= 2 * std::numbers::pi;
                    return d;
                };
                const double rg = std::hypot(g.c.Cx() - cx, g.c.Cy() - cy), rh = std::hypot(h.c.Cx() - cx, h.c.Cy() - cy);
                const double dg = dif(angulo(h.c), angulo(g.c)), de = dif(angulo(f.c), angulo(e.c));
                if (std::fabs(rg - rh) < (g.c.y2 - g.c.y1) / 2.0 && std::fabs(dg) < std::numbers::pi / 4 &&
                    std::fabs(dg) * rg > (g.c.x2 - g.c.x1) &&
                    dg * de < 0 && std::fabs(de) * rg > 2)
                    falta("labels " + Nombrar(e) + " and " + Nombrar(f) + " stand in the other order than their glyphs");
            }
        }
    }
    // A label is read with the glyph beside it on its row: another point's
    // glyph on the label's row, nearer than two of its letters' heights and
    // nearer than its own glyph, pairs them falsely.
    for (std::size_t a = 0; a < r.puntos.size(); ++a) {
        const Texto& g = r.textos[std::size_t(r.puntos[a].glifo)];
        const Texto& e = r.textos[std::size_t(r.puntos[a].etiqueta)];
        const int alto = e.c.y2 - e.c.y1;
        auto enFila = [&](const Caja& c) {
            return std::min(c.y2, e.c.y2) - std::max(c.y1, e.c.y1) >= std::min(alto, c.y2 - c.y1) / 2;
        };
        auto hueco = [&](const Caja& c) { return double(std::max(c.x1 - e.c.x2, e.c.x1 - c.x2)); };
        const double propio = enFila(g.c) ? hueco(g.c) : 1e9;
        for (std::size_t b = 0; b < r.puntos.size(); ++b) {
            // (another ring's glyph stands across the circle between the rings)
            if (b == a || r.puntos[b].anillo != r.puntos[a].anillo) continue;
            const Texto& h = r.textos[std::size_t(r.puntos[b].glifo)];
            if (enFila(h.c) && hueco(h.c) < 2.0 * alto && hueco(h.c) < propio)
                falta("label " + Nombrar(e) + " of glyph " + Nombrar(g) + " reads with glyph " + Nombrar(h) +
                      " beside it on its row");
        }
    }
    // 2. Leader lines.
    for (std::size_t a = 0; a < guias.size(); ++a) {
        const LlamadaLienzo& c = ll[guias[a].first];
        // Through no text but its own glyph: no other point's, no sign's of
        // the zodiac ring (a leader led far round cut a chord across them).
        const int propio = r.puntos[std::size_t(deGuia[a])].glifo;
        for (std::size_t t = 0; t < r.textos.size(); ++t) {
            if (int(t) == propio || r.textos[t].girado) continue;
            if (SegmentoCruza(c.Desde.x, c.Desde.y, c.Args[0], c.Args[1], r.textos[t].c.Encogida()))
                falta("the leader line of " + Nombrar(r.textos[std::size_t(propio)]) + " runs through " +
                      Nombrar(r.textos[t]));
        }
        for (std::size_t b = a + 1; b < guias.size(); ++b) {
            if (deGuia[a] == deGuia[b]) continue;
            const LlamadaLienzo& d = ll[guias[b].first];
            if (SegmentosSeCortan(c.Desde.x, c.Desde.y, c.Args[0], c.Args[1], d.Desde.x, d.Desde.y, d.Args[0], d.Args[1]))
                falta("the leader lines of " + Nombrar(r.textos[std::size_t(r.puntos[std::size_t(deGuia[a])].glifo)]) +
                      " and " + Nombrar(r.textos[std::size_t(r.puntos[std::size_t(deGuia[b])].glifo)]) + " cross");
        }
    }
    // 3. Nothing else through a glyph, a label or a text by the wheel. A
    // text written later on a white ground laid over the line (a key in the
    // page's corner) hides what ran there.
    std::vector<std::pair<std::size_t, Caja>> fondos;
    for (std::size_t i = 0; i < ll.size(); ++i)
        if (ll[i].Op == "FillRect" && ll[i].Args.size() >= 4 && (ll[i].Brush.Color & 0xFFFFFF) == 0xFFFFFF)
            fondos.push_back({i, {ll[i].Args[0], ll[i].Args[1], ll[i].Args[2], ll[i].Args[3]}});
    auto tapado = [&](std::size_t linea, const Texto& t) {
        return std::any_of(fondos.begin(), fondos.end(), [&](const auto& f) {
            return f.first > linea && f.first < t.i && f.second.x1 <= t.c.x1 && f.second.y1 <= t.c.y1 &&
                   f.second.x2 >= t.c.x2 && f.second.y2 >= t.c.y2;
        });
    };
    std::vector<char> esGuia(ll.size(), 0);
    for (const auto& g : guias) esGuia[g.first] = 1;
    const double alcance = 1.1 * radio;
    auto delRueda = [&](double x, double y) { return std::hypot(x - cx, y - cy) <= alcance; };
    for (std::size_t i = 0; i < ll.size(); ++i) {
        const LlamadaLienzo& c = ll[i];
        std::string que;
        std::function<bool(const Caja&)> cruza;
        if (c.Op == "LineTo" && !esGuia[i]) {
            // A line of the wheel: some part of it within the wheel.
            const double ax = c.Desde.x, ay = c.Desde.y, bx = c.Args[0], by = c.Args[1];
            const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
            const double u = l2 > 0 ? std::clamp(((cx - ax) * dx + (cy - ay) * dy) / l2, 0.0, 1.0) : 0.0;
            if (!delRueda(ax + u * dx, ay + u * dy)) continue;
            const int m = c.Pen.Ancho / 2;
            que = "a line from " + std::to_string(c.Desde.x) + "," + std::to_string(c.Desde.y) + " to " +
                  std::to_string(c.Args[0]) + "," + std::to_string(c.Args[1]);
            cruza = [=](const Caja& k) { return SegmentoCruza(ax, ay, bx, by, {k.x1 - m, k.y1 - m, k.x2 + m, k.y2 + m}); };
        } else if ((c.Op == "Polygon" || c.Op == "Polyline") && c.Args.size() >= 4) {
            std::vector<TPunto> p;
            bool dentro = false;
            for (std::size_t k = 0; k + 1 < c.Args.size(); k += 2) {
                p.push_back({c.Args[k], c.Args[k + 1]});
                dentro = dentro || delRueda(c.Args[k], c.Args[k + 1]);
            }
            if (!dentro) continue;
            que = c.Op + " at " + std::to_string(p[0].x) + "," + std::to_string(p[0].y);
            const bool lleno = c.Op == "Polygon" && c.Brush.Estilo == EstiloBrocha::Solida;
            cruza = [=](const Caja& k) {
                if (lleno) return PoligonoCruza(p, k);
                for (std::size_t j = 0; j + 1 < p.size(); ++j)
                    if (SegmentoCruza(p[j].x, p[j].y, p[j + 1].x, p[j + 1].y, k)) return true;
                return c.Op == "Polygon" && SegmentoCruza(p.back().x, p.back().y, p[0].x, p[0].y, k);
            };
        } else if (c.Op == "Ellipse") {
            const double x1 = c.Args[0], y1 = c.Args[1], x2 = c.Args[2], y2 = c.Args[3];
            if (!delRueda((x1 + x2) / 2, (y1 + y2) / 2)) continue;
            const bool lleno = c.Brush.Estilo == EstiloBrocha::Solida;
            const int pluma = std::max(1, c.Pen.Ancho);
            que = std::string(lleno ? "a disc" : "a circle") + " about " + std::to_string(int((x1 + x2) / 2)) + "," +
                  std::to_string(int((y1 + y2) / 2)) + " of radius " + std::to_string(int(std::fabs(x2 - x1) / 2));
            cruza = [=](const Caja& k) { return ElipseCruza(x1, y1, x2, y2, pluma, lleno, k); };
        } else {
            continue;
        }
        for (int t : protegidos) {
            const Texto& x = r.textos[std::size_t(t)];
            // A text's own drawing (a glyph drawn in lines) is its own.
            if ((i > x.i && i < x.i + 2) || tapado(i, x)) continue;
            if (cruza(x.c.Encogida())) falta(que + " runs through " + (dePunto[std::size_t(t)] ? "" : "the text ") + Nombrar(x));
        }
    }
    // 4. No two texts of the page overlap.
    for (std::size_t a = 0; a < r.textos.size(); ++a)
        for (std::size_t b = a + 1; b < r.textos.size(); ++b) {
            const Texto &x = r.textos[a], &y = r.textos[b];
            if (x.girado || y.girado || x.linea == y.linea) continue;
            if (Solapan(x.c.Encogida(), y.c.Encogida())) falta("texts " + Nombrar(x) + " and " + Nombrar(y) + " overlap");
        }
    return r;
}

}  // namespace ruedas_legibles
