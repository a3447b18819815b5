// A canvas that draws nothing and records every drawing call, for tests that
// check what a drawer drew, where and in which colour.
//
// Each call is kept with its operation name, its integer arguments, its text
// and a copy of Pen, Brush, Font and Fondo at the moment of the call:
//   "MoveTo"    x, y
//   "LineTo"    x, y                 (Desde holds the current point before it)
//   "TextOut"   x, y                 Texto = the text
//   "Polyline"  x0, y0, x1, y1, ...
//   "Polygon"   x0, y0, x1, y1, ...
//   "Rectangle" x1, y1, x2, y2
//   "FillRect"  Left, Top, Right, Bottom
//   "Ellipse"   x1, y1, x2, y2
//   "Arc"/"Pie" x1, y1, x2, y2, x3, y3, x4, y4
//   "SetPixel"  x, y, colour
// Measuring (TextWidth, TextHeight) and GetPixel are not recorded.
//
// Text metrics are fixed and independent of the face: the pixel height h is
// |Font.Height| when Height is not 0, else Size * PuntosPulgadaY / 72 rounded
// half up (at least 1). TextHeight = h; TextWidth = round(0.6 * h) per byte,
// computed as (6 * h * bytes + 5) / 10. TextOut moves the current point to
// (x + TextWidth, y), as the real canvas does. GetPixel answers 0xFFFFFFFF.
#pragma once

#include "platform/lienzo.h"

#include <string>
#include <string_view>
#include <vector>

struct LlamadaLienzo {
    std::string Op;
    std::vector<int> Args;
    std::string Texto;
    TPunto Desde;  // the current point before the call
    TPluma Pen;
    TBrocha Brush;
    TFuente Font;
    ModoFondo Fondo = ModoFondo::Opaco;
};

class LienzoGrabador : public Lienzo {
public:
    explicit LienzoGrabador(int ancho = 1000, int alto = 1000, int ppp = 96);

    std::vector<LlamadaLienzo> Llamadas;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const std::string& texto1252) override;
    int TextWidth(const std::string& texto1252) override;
    int TextHeight(const std::string& texto1252) override;
    void Polyline(const std::vector<TPunto>& puntos) override;
    void Polygon(const std::vector<TPunto>& puntos) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void FillRect(const TRect& r) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void SetPixel(int x, int y, TColor c) override;
    TColor GetPixel(int, int) override { return 0xFFFFFFFF; }
    int PuntosPulgadaX() const override { return pppX_; }
    int PuntosPulgadaY() const override { return pppY_; }
    int Ancho() const override { return ancho_; }
    int Alto() const override { return alto_; }

    void FijarResolucion(int pppX, int pppY) { pppX_ = pppX; pppY_ = pppY; }
    void FijarTamano(int ancho, int alto) { ancho_ = ancho; alto_ = alto; }

    // The fake pixel height of a font on this canvas (see above).
    int AlturaFuente(const TFuente& f) const;

    // ---- queries for tests ----
    void Limpiar() { Llamadas.clear(); }
    // Every call of one operation, in order.
    std::vector<const LlamadaLienzo*> Buscar(std::string_view op) const;
    int Contar(std::string_view op) const;
    // The first call of an operation, or nullptr.
    const LlamadaLienzo* Primera(std::string_view op) const;
    // The texts of every TextOut, in order.
    std::vector<std::string> Textos() const;
    // The first TextOut of exactly this text, or nullptr.
    const LlamadaLienzo* BuscarTexto(std::string_view texto) const;
    // One line per call, "Op a1 a2 ... [texto]", for comparing sequences and
    // for messages of failed tests.
    std::string Volcado() const;

private:
    void Grabar(const char* op, std::vector<int> args, std::string texto = {});

    int ancho_;
    int alto_;
    int pppX_;
    int pppY_;
};

// A canvas that keeps a drawing to lay it on the real canvas later, or not:
// a drawer tries a layout, and only the one kept is drawn. Text is measured
// by the real canvas in the font set here, and the size and resolution are
// the real canvas' own.
class LienzoDiferido : public LienzoGrabador {
public:
    explicit LienzoDiferido(Lienzo& real);

    int TextWidth(const std::string& texto1252) override { return Medir(texto1252, true); }
    int TextHeight(const std::string& texto1252) override { return Medir(texto1252, false); }
    TColor GetPixel(int x, int y) override { return real_.GetPixel(x, y); }

    // Every call kept, in order, on the real canvas, each with the pen,
    // brush, font and background it was made with; the real canvas is left
    // in the state this one is in.
    void Reproducir();

private:
    int Medir(const std::string& t, bool ancho);
    Lienzo& real_;
};
