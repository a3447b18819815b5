// Line-drawing files: any text is drawn into a cell on a counting canvas;
// every coordinate handed to the canvas stays within the clamp, the drawing
// rectangle stays inside the cell, pens are never negative, fonts keep a
// real size and no turtle path runs past its bound of steps.
#include <string>

#include "experiments/dibujo.h"
#include "foundations/dispositivo.h"
#include "fuzz/comun.h"
#include "platform/archivos.h"

namespace {

constexpr int Limite = 2100000;

void Comprobar(int x, int y) {
    if (x < -Limite || x > Limite || y < -Limite || y > Limite) FalloFuzz("a coordinate past the clamp");
}

class LienzoContador : public Lienzo {
public:
    void MoveTo(int x, int y) override {
        Comprobar(x, y);
        pos_ = {x, y};
    }
    void LineTo(int x, int y) override {
        Comprobar(x, y);
        Pluma();
        pos_ = {x, y};
    }
    void TextOut(int x, int y, const std::string&) override {
        Comprobar(x, y);
        if (Font.Height == 0 && (Font.Size < 1 || Font.Size > 288)) FalloFuzz("font size out of range");
    }
    int TextWidth(const std::string& t) override { return static_cast<int>(t.size()) * 5; }
    int TextHeight(const std::string&) override { return 10; }
    void Polyline(const std::vector<TPunto>& p) override { Puntos(p); }
    void Polygon(const std::vector<TPunto>& p) override { Puntos(p); }
    void Rectangle(int x1, int y1, int x2, int y2) override { Comprobar(x1, y1), Comprobar(x2, y2); }
    void FillRect(const TRect&) override {}
    void Ellipse(int x1, int y1, int x2, int y2) override { Comprobar(x1, y1), Comprobar(x2, y2); }
    void Arc(int, int, int, int, int, int, int, int) override {}
    void Pie(int, int, int, int, int, int, int, int) override {}
    void SetPixel(int x, int y, TColor) override { Comprobar(x, y); }
    TColor GetPixel(int, int) override { return 0xFFFFFFFF; }
    int PuntosPulgadaX() const override { return 96; }
    int PuntosPulgadaY() const override { return 96; }
    int Ancho() const override { return 1000; }
    int Alto() const override { return 800; }

private:
    void Pluma() {
        if (Pen.Ancho < 0) FalloFuzz("negative pen width");
    }
    void Puntos(const std::vector<TPunto>& p) {
        if (p.size() > 200000) FalloFuzz("a polyline of absurd length");
        for (const TPunto& q : p) Comprobar(q.x, q.y);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    LienzoContador lienzo;
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    d.Ancho = 1000;
    d.Alto = 800;
    d.ModoColor = 2;
    ConservarDispositivo conservar(d);
    TEstadoDibujo e = PrepararDibujo(d, 50, 40, 700, 500);
    // A few lines are enough to reach every command; each path may take up to a million steps.
    for (const std::string& linea : LineasDe(datos, largo, 8)) {
        if (!EjecutarLineaDibujo(e, linea)) break;
        if (e.Pasos > MaxPasosRuta + 1) FalloFuzz("a path ran past its bound");
        if (e.Izquierda < e.X0 || e.Arriba < e.Y0 || e.Izquierda + e.Ancho > e.X0 + e.AnchoCelda ||
            e.Arriba + e.Alto > e.Y0 + e.AltoCelda || e.Ancho < 0 || e.Alto < 0)
            FalloFuzz("drawing rectangle outside the cell");
    }
    return 0;
}
