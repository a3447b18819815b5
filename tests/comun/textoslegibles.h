// Checks that a figure can be read: every text drawn lies inside the element's
// box, no two texts overlap, and no line, shape or point leaves the box.
//
//   LienzoGrabador g(800, 600);            // or LienzoGrabadorCopia over a picture
//   DibujarAlgo(..., g);
//   EXPECT_TRUE(ComprobarTextosLegibles(g, {0, 0, 800, 600}));
//
// What an element is meant to let out of its box, or to print over another
// text, is allowed by name in `Holguras`: texts by their beginning, drawing
// calls by their operation ("Ellipse", "LineTo", ...).
//
// Text boxes: on a LienzoGrabador the recorder's fixed metrics; on a
// LienzoGrabadorCopia the real canvas' own measures, taken when the text was
// drawn. Leading and trailing blanks take no room. Turned text (Escapamiento)
// is checked against the box by its turned outline, not for overlaps.
//
// Two checks are asked for in `Holguras`: a smallest font height
// (`AlturaMinima`, the recorder's AlturaFuente: every text under it is listed,
// however many), and words drawn with a gap inside them (`Espaciado`: on a
// LienzoGrabadorCopia each word is drawn again alone in its font, and a run of
// blank columns between its letters as wide as a space is a fault, as tiny
// letters come out: "s ens ato/a" for "sensato/a").
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/fabricalienzos.h"
#include "platform/fuentes.h"
#include "platform/lienzo_grabador.h"

// A recording canvas that also paints every call on a real canvas, so that a
// test writes its picture and checks the same calls. Text is measured by the
// real canvas: the drawer lays out with the metrics the picture has.
class LienzoGrabadorCopia : public LienzoGrabador {
public:
    explicit LienzoGrabadorCopia(Lienzo& real)
        : LienzoGrabador(real.Ancho(), real.Alto(), real.PuntosPulgadaY()), real_(real) {
        FijarResolucion(real.PuntosPulgadaX(), real.PuntosPulgadaY());
        // Start from the real canvas' state, so that the copy paints what the canvas alone would.
        Pen = real.Pen;
        Brush = real.Brush;
        Font = real.Font;
        Fondo = real.Fondo;
    }

    struct Medida {
        int Izquierda = 0;  // blank room before the first visible character
        int Ancho = 0;      // width of the text without its outer blanks
        int Alto = 0;
    };
    // Measures of the TextOut at index i of Llamadas.
    std::map<std::size_t, Medida> Medidas;

    void MoveTo(int x, int y) override {
        Copiar();
        real_.MoveTo(x, y);
        LienzoGrabador::MoveTo(x, y);
    }
    void LineTo(int x, int y) override {
        Copiar();
        real_.LineTo(x, y);
        LienzoGrabador::LineTo(x, y);
    }
    void TextOut(int x, int y, const std::string& t) override {
        Copiar();
        const std::size_t i0 = t.find_first_not_of(' ');
        Medida m;
        if (i0 != std::string::npos) {
            const std::size_t i1 = t.find_last_not_of(' ');
            m.Izquierda = i0 > 0 ? real_.TextWidth(t.substr(0, i0)) : 0;
            m.Ancho = real_.TextWidth(t.substr(i0, i1 - i0 + 1));
        }
        m.Alto = real_.TextHeight(t);
        Medidas[Llamadas.size()] = m;
        real_.TextOut(x, y, t);
        LienzoGrabador::TextOut(x, y, t);
        pos_ = real_.PenPos();
    }
    int TextWidth(const std::string& t) override {
        Copiar();
        return real_.TextWidth(t);
    }
    int TextHeight(const std::string& t) override {
        Copiar();
        return real_.TextHeight(t);
    }
    void Polyline(const std::vector<TPunto>& p) override {
        Copiar();
        real_.Polyline(p);
        LienzoGrabador::Polyline(p);
    }
    void Polygon(const std::vector<TPunto>& p) override {
        Copiar();
        real_.Polygon(p);
        LienzoGrabador::Polygon(p);
    }
    void Rectangle(int a, int b, int c, int d) override {
        Copiar();
        real_.Rectangle(a, b, c, d);
        LienzoGrabador::Rectangle(a, b, c, d);
    }
    void FillRect(const TRect& r) override {
        Copiar();
        real_.FillRect(r);
        LienzoGrabador::FillRect(r);
    }
    void Ellipse(int a, int b, int c, int d) override {
        Copiar();
        real_.Ellipse(a, b, c, d);
        LienzoGrabador::Ellipse(a, b, c, d);
    }
    void Arc(int a, int b, int c, int d, int e, int f, int g, int h) override {
        Copiar();
        real_.Arc(a, b, c, d, e, f, g, h);
        LienzoGrabador::Arc(a, b, c, d, e, f, g, h);
    }
    void Pie(int a, int b, int c, int d, int e, int f, int g, int h) override {
        Copiar();
        real_.Pie(a, b, c, d, e, f, g, h);
        LienzoGrabador::Pie(a, b, c, d, e, f, g, h);
    }
    void SetPixel(int x, int y, TColor c) override {
        Copiar();
        real_.SetPixel(x, y, c);
        LienzoGrabador::SetPixel(x, y, c);
    }
    TColor GetPixel(int x, int y) override { return real_.GetPixel(x, y); }
    int PuntosPulgadaX() const override { return real_.PuntosPulgadaX(); }
    int PuntosPulgadaY() const override { return real_.PuntosPulgadaY(); }
    int Ancho() const override { return real_.Ancho(); }
    int Alto() const override { return real_.Alto(); }

private:
    void Copiar() {
        real_.Pen = Pen;
        real_.Brush = Brush;
        real_.Font = Font;
        real_.Fondo = Fondo;
    }
    Lienzo& real_;
};

// What an element may let out of its box or print over another text.
struct Holguras {
    std::vector<std::string> Textos;       // texts, by their beginning
    std::vector<std::string> Operaciones;  // drawing calls, by operation name
    int Margen = 1;                        // pixels of slack on every test
    bool Solapes = true;                   // false: texts may overlap (a cloud of marks drawn as glyphs)
    int AlturaMinima = 0;                  // smallest font height in pixels a text may have (0: any)
    bool Espaciado = false;                // words drawn with a space's gap inside them are faults
};

namespace textos_legibles_detalle {

struct Caja {
    int x1, y1, x2, y2;  // right and bottom exclusive
};

inline bool Permitido(const std::vector<std::string>& lista, const std::string& s) {
    for (const auto& p : lista)
        if (s.rfind(p, 0) == 0) return true;
    return false;
}

// A letter of a Windows-1252 text (A-Z, a-z and the accented Latin letters).
inline bool EsLetra(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// The runs of two letters or more of a text.
inline std::vector<std::string> Palabras(const std::string& t) {
    std::vector<std::string> p;
    std::string w;
    for (char c : t + ' ') {
        if (EsLetra(static_cast<unsigned char>(c))) {
            w += c;
            continue;
        }
        if (w.size() >= 2) p.push_back(w);
        w.clear();
    }
    return p;
}

// A word drawn alone in a font, unturned, black on white: the widest run of
// blank columns between its first and last inked ones, and the width of a
// space in that font. Kept per font and word, as pages repeat their words.
struct Hueco {
    int Mayor = 0;
    int Espacio = 0;
};
inline Hueco HuecoEnPalabra(const TFuente& fuente, int ppp, const std::string& palabra) {
    using Clave = std::tuple<std::string, int, int, bool, bool, int, std::string>;
    static std::map<Clave, Hueco> vistos;
    const Clave clave{fuente.Nombre, fuente.Size, fuente.Height, fuente.Negrita, fuente.Cursiva, ppp, palabra};
    if (auto v = vistos.find(clave); v != vistos.end()) return v->second;
    Hueco h;
    TFuente f = fuente;
    f.Escapamiento = 0;
    f.Subrayado = false;
    f.Color = 0;
    auto medida = CrearLienzoImagen(8, 8, ppp);
    if (!medida) return h;
    medida->Font = f;
    const int ancho = medida->TextWidth(palabra), alto = medida->TextHeight(palabra);
    h.Espacio = medida->TextWidth(" ");
    auto img = CrearLienzoImagen(ancho + 2 * alto + 4, 2 * alto + 4, ppp);
    if (!img || ancho <= 0 || alto <= 0) return vistos[clave] = h;
    img->Font = f;
    img->Fondo = ModoFondo::Transparente;
    img->TextOut(alto + 2, alto / 2 + 2, palabra);
    int primera = -1, blancas = 0;
    for (int x = 0; x < img->Ancho(); ++x) {
        bool tinta = false;
        for (int y = 0; y < img->Alto() && !tinta; ++y) tinta = (img->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        if (!tinta) {
            ++blancas;
            continue;
        }
        if (primera >= 0) h.Mayor = std::max(h.Mayor, blancas);
        if (primera < 0) primera = x;
        blancas = 0;
    }
    return vistos[clave] = h;
}

// Texts under the smallest height, each listed once per text and height with
// where it was first drawn and how often.
class TextosPequenos {
public:
    void Anotar(const std::string& texto, int alto, int x, int y) {
        auto& p = vistos_[{texto, alto}];
        if (p.first++ == 0) p.second = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
    bool Vacia() const { return vistos_.empty(); }
    std::size_t Cuantos() const { return vistos_.size(); }
    void Escribir(::testing::AssertionResult& r, int minima) const {
        if (vistos_.empty()) return;
        r << "\n  " << vistos_.size() << " text(s) under " << minima << " px:";
        for (const auto& [t, p] : vistos_) {
            r << "\n    " << t.second << " px \"" << t.first << "\" at " << p.second;
            if (p.first > 1) r << " and " << p.first - 1 << " more time(s)";
        }
    }

private:
    std::map<std::pair<std::string, int>, std::pair<int, std::string>> vistos_;
};

}  // namespace textos_legibles_detalle

// The smallest font height asked for by CARTABEL_ALTURA_MINIMA (pixels on a
// 1000-pixel page; 0 when unset): the example pages and the figures whose
// drawers are still being mended check it only when it is set.
inline int AlturaMinimaPedida() {
    const char* v = std::getenv("CARTABEL_ALTURA_MINIMA");
    return v ? std::max(0, std::atoi(v)) : 0;
}

// Every text drawn with a font height (the recorder's AlturaFuente) under
// `minima`, listed in full.
inline ::testing::AssertionResult ComprobarAlturaMinima(const LienzoGrabador& g, int minima) {
    textos_legibles_detalle::TextosPequenos pequenos;
    for (const LlamadaLienzo& l : g.Llamadas)
        if (l.Op == "TextOut" && l.Texto.find_first_not_of(' ') != std::string::npos &&
            g.AlturaFuente(l.Font) < minima)
            pequenos.Anotar(l.Texto, g.AlturaFuente(l.Font), l.Args[0], l.Args[1]);
    if (pequenos.Vacia()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    r << pequenos.Cuantos() << " fault(s):";
    pequenos.Escribir(r, minima);
    return r;
}

inline ::testing::AssertionResult ComprobarTextosLegibles(const LienzoGrabador& g, const TRect& caja,
                                                           const Holguras& holguras = {}) {
    using namespace textos_legibles_detalle;
    const auto* copia = dynamic_cast<const LienzoGrabadorCopia*>(&g);
    const int m = holguras.Margen;
    std::vector<std::string> faltas;
    int totalFaltas = 0;
    auto falta = [&](const std::string& s) {
        ++totalFaltas;
        if (faltas.size() < 12) faltas.push_back(s);
    };
    // Texts under the smallest height and words with gaps, each listed in full
    // (once per text, with how often it was drawn).
    TextosPequenos pequenos;
    std::map<std::string, std::pair<int, std::string>> huecos;  // fault: count, where first
    auto dentro = [&](int x, int y, int holgura) {
        return x >= caja.Left - holgura && x <= caja.Right + holgura && y >= caja.Top - holgura &&
               y <= caja.Bottom + holgura;
    };
    struct Texto {
        Caja c;
        std::string t;
    };
    std::vector<Texto> rectos;
    for (std::size_t i = 0; i < g.Llamadas.size(); ++i) {
        const LlamadaLienzo& l = g.Llamadas[i];
        std::ostringstream o;
        if (l.Op == "TextOut") {
            const std::size_t i0 = l.Texto.find_first_not_of(' ');
            if (i0 == std::string::npos) continue;
            int izquierda = 0, ancho = 0, alto = 0;
            if (copia && copia->Medidas.count(i)) {
                const auto& md = copia->Medidas.at(i);
                izquierda = md.Izquierda, ancho = md.Ancho, alto = md.Alto;
            } else {
                const int h = g.AlturaFuente(l.Font);
                const std::size_t i1 = l.Texto.find_last_not_of(' ');
                izquierda = int((6LL * h * i0 + 5) / 10);
                ancho = int((6LL * h * (i1 - i0 + 1) + 5) / 10);
                alto = h;
            }
            // The text's outline, turned about its anchor when the font is.
            const double a = l.Font.Escapamiento * 3.14159265358979 / 1800.0;
            const double ca = std::cos(a), sa = std::sin(a);
            int x1 = 1 << 30, y1 = 1 << 30, x2 = -(1 << 30), y2 = -(1 << 30);
            for (const auto& [dx, dy] : {std::pair{izquierda, 0}, {izquierda + ancho, 0}, {izquierda, alto},
                                         {izquierda + ancho, alto}}) {
                const int px = l.Args[0] + int(std::lround(dx * ca + dy * sa));
                const int py = l.Args[1] + int(std::lround(-dx * sa + dy * ca));
                x1 = std::min(x1, px), y1 = std::min(y1, py), x2 = std::max(x2, px), y2 = std::max(y2, py);
            }
            const bool libre = Permitido(holguras.Textos, l.Texto);
            const std::string donde = "(" + std::to_string(l.Args[0]) + "," + std::to_string(l.Args[1]) + ")";
            if (holguras.AlturaMinima > 0 && g.AlturaFuente(l.Font) < holguras.AlturaMinima)
                pequenos.Anotar(l.Texto, g.AlturaFuente(l.Font), l.Args[0], l.Args[1]);
            if (holguras.Espaciado && copia && !EsCaraDeSimbolos(l.Font.Nombre) && l.Font.Escapamiento == 0)
                for (const std::string& w : Palabras(l.Texto)) {
                    const Hueco h = HuecoEnPalabra(l.Font, g.PuntosPulgadaY(), w);
                    if (h.Mayor < std::max(2, h.Espacio)) continue;
                    auto& p = huecos["\"" + w + "\" of \"" + l.Texto + "\" (" + std::to_string(g.AlturaFuente(l.Font)) +
                                     " px): a gap of " + std::to_string(h.Mayor) + " px inside it, a space is " +
                                     std::to_string(h.Espacio)];
                    if (p.first++ == 0) p.second = donde;
                }
            if (!libre && (x1 < caja.Left - m || y1 < caja.Top - m || x2 > caja.Right + m || y2 > caja.Bottom + m)) {
                o << "text \"" << l.Texto << "\" at (" << x1 << "," << y1 << ")-(" << x2 << "," << y2
                  << ") leaves the box";
                falta(o.str());
            }
            if (!libre && l.Font.Escapamiento == 0) rectos.push_back({{x1, y1, x2, y2}, l.Texto});
            continue;
        }
        if (Permitido(holguras.Operaciones, l.Op)) continue;
        const int pluma = std::max(1, l.Pen.Ancho) / 2 + m;
        std::vector<std::pair<int, int>> puntos;
        if (l.Op == "LineTo") {
            puntos = {{l.Desde.x, l.Desde.y}, {l.Args[0], l.Args[1]}};
        } else if (l.Op == "Polyline" || l.Op == "Polygon") {
            for (std::size_t k = 0; k + 1 < l.Args.size(); k += 2) puntos.push_back({l.Args[k], l.Args[k + 1]});
        } else if (l.Op == "Rectangle" || l.Op == "FillRect" || l.Op == "Ellipse" || l.Op == "Arc" ||
                   l.Op == "Pie") {
            puntos = {{std::min(l.Args[0], l.Args[2]), std::min(l.Args[1], l.Args[3])},
                      {std::max(l.Args[0], l.Args[2]) - 1, std::max(l.Args[1], l.Args[3]) - 1}};
        } else if (l.Op == "SetPixel") {
            puntos = {{l.Args[0], l.Args[1]}};
        }
        for (const auto& [x, y] : puntos)
            if (!dentro(x, y, pluma)) {
                o << l.Op << " reaches (" << x << "," << y << ") outside the box";
                falta(o.str());
                break;
            }
    }
    // Overlapping texts, swept in order of their tops.
    if (!holguras.Solapes) rectos.clear();
    std::sort(rectos.begin(), rectos.end(), [](const Texto& a, const Texto& b) { return a.c.y1 < b.c.y1; });
    for (std::size_t i = 0; i < rectos.size(); ++i)
        for (std::size_t j = i + 1; j < rectos.size() && rectos[j].c.y1 < rectos[i].c.y2 - m; ++j) {
            const Caja& a = rectos[i].c;
            const Caja& b = rectos[j].c;
            if (a.x1 == b.x1 && a.y1 == b.y1 && rectos[i].t == rectos[j].t) continue;  // the same text drawn again
            const int ancho = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
            const int alto = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
            if (ancho > m && alto > m) {
                std::ostringstream o;
                o << "texts \"" << rectos[i].t << "\" and \"" << rectos[j].t << "\" overlap by " << ancho << "x"
                  << alto;
                falta(o.str());
            }
        }
    if (totalFaltas == 0 && pequenos.Vacia() && huecos.empty()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    r << totalFaltas + int(pequenos.Cuantos()) + int(huecos.size()) << " fault(s) in the box (" << caja.Left << ","
      << caja.Top << ")-(" << caja.Right << "," << caja.Bottom << "):";
    for (const auto& f : faltas) r << "\n  " << f;
    if (totalFaltas > int(faltas.size())) r << "\n  ... and " << totalFaltas - int(faltas.size()) << " more";
    pequenos.Escribir(r, holguras.AlturaMinima);
    if (!huecos.empty()) r << "\n  " << huecos.size() << " word(s) drawn with a gap:";
    for (const auto& [t, p] : huecos) {
        r << "\n    " << t << ", at " << p.second;
        if (p.first > 1) r << " and " << p.first - 1 << " more time(s)";
    }
    return r;
}
