// A canvas that draws nothing and notes where things would land, measured
// with the text metrics of the canvas it stands for: a drawer tries a place
// for a glyph or a label before it draws it there.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/lienzo.h"

class LienzoMedidor : public Lienzo {
public:
    // Starts with the real canvas' pen, brush, font and background mode.
    explicit LienzoMedidor(Lienzo& real);

    std::vector<TRect> Textos;  // the box of every text written, in order
    bool Hay = false;           // anything drawn at all
    TRect Todo{};               // the box of everything drawn, texts and figures

    // The box of the texts written (empty, with Hay false, when none was).
    TRect CajaTextos() const;
    void Vaciar();

    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const std::string& t) override;
    int TextWidth(const std::string& t) override { return Medir(t, true); }
    int TextHeight(const std::string& t) override { return Medir(t, false); }
    void Polyline(const std::vector<TPunto>& puntos) override { Anotar(puntos); }
    void Polygon(const std::vector<TPunto>& puntos) override { Anotar(puntos); }
    void Rectangle(int x1, int y1, int x2, int y2) override { Anotar({x1, y1, x2, y2}); }
    void FillRect(const TRect& r) override { Anotar(r); }
    void Ellipse(int x1, int y1, int x2, int y2) override { Anotar({x1, y1, x2, y2}); }
    void Arc(int x1, int y1, int x2, int y2, int, int, int, int) override { Anotar({x1, y1, x2, y2}); }
    void Pie(int x1, int y1, int x2, int y2, int, int, int, int) override { Anotar({x1, y1, x2, y2}); }
    void SetPixel(int x, int y, TColor) override { Anotar({x, y, x + 1, y + 1}); }
    TColor GetPixel(int, int) override { return 0xFFFFFFFF; }
    int PuntosPulgadaX() const override { return real_.PuntosPulgadaX(); }
    int PuntosPulgadaY() const override { return real_.PuntosPulgadaY(); }
    int Ancho() const override { return real_.Ancho(); }
    int Alto() const override { return real_.Alto(); }

private:
    int Medir(const std::string& t, bool ancho);
    void Anotar(const TRect& r);
    void Anotar(const std::vector<TPunto>& puntos);
    Lienzo& real_;
};

// A canvas that draws on the real one and notes the box of every text
// written: the glyphs of a ring drawn, which a later ring's lines keep off.
class LienzoAnotador : public Lienzo {
public:
    explicit LienzoAnotador(Lienzo& real);

    std::vector<TRect> Textos;  // the box of every text written, in order

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const std::string& t) override;
    int TextWidth(const std::string& t) override;
    int TextHeight(const std::string& t) override;
    void Polyline(const std::vector<TPunto>& puntos) override;
    void Polygon(const std::vector<TPunto>& puntos) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void FillRect(const TRect& r) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void SetPixel(int x, int y, TColor c) override;
    TColor GetPixel(int x, int y) override { return real_.GetPixel(x, y); }
    int PuntosPulgadaX() const override { return real_.PuntosPulgadaX(); }
    int PuntosPulgadaY() const override { return real_.PuntosPulgadaY(); }
    int Ancho() const override { return real_.Ancho(); }
    int Alto() const override { return real_.Alto(); }

    // The real canvas' pen, brush, font and background mode as drawn here last.
    void Devolver();

private:
    Lienzo& Real();  // the real canvas, with this one's state
    Lienzo& real_;
};

// The point of a box's edge on the way from its centre to (x, y): where a
// leader from a glyph placed apart to its true place leaves the glyph.
inline TPunto BordeHacia(const TRect& c, int x, int y) {
    const double cx = (c.Left + c.Right) / 2.0, cy = (c.Top + c.Bottom) / 2.0;
    const double dx = x - cx, dy = y - cy;
    const double sx = dx != 0 ? ((c.Right - c.Left) / 2.0) / std::fabs(dx) : HUGE_VAL;
    const double sy = dy != 0 ? ((c.Bottom - c.Top) / 2.0) / std::fabs(dy) : HUGE_VAL;
    const double k = std::min({sx, sy, 1.0});
    return {int(std::lround(cx + dx * k)), int(std::lround(cy + dy * k))};
}
