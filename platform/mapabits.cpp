#include "platform/mapabits.h"

#include <array>

// ---- black and white ----

namespace {

// A pixel this close to white counts as the paper.
bool EsBlanco(TColor c) { return RojoDe(c) >= 240 && VerdeDe(c) >= 240 && AzulDe(c) >= 240; }

// A neighbour this much brighter makes a pixel the dark side of an edge (ink).
constexpr int SaltoDeBorde = 64;

// The 8 x 8 ordered-dither matrix: thresholds spread evenly over 0..63.
constexpr std::array<std::array<int, 8>, 8> Bayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

}  // namespace

int BrilloDe(TColor c) { return (299 * RojoDe(c) + 587 * VerdeDe(c) + 114 * AzulDe(c)) / 1000; }

std::vector<std::uint8_t> ReducirABlancoYNegro(const std::vector<TColor>& pixeles, int ancho, int alto) {
    std::vector<std::uint8_t> blanco;
    if (ancho <= 0 || alto <= 0 || pixeles.size() < std::size_t(ancho) * std::size_t(alto)) return blanco;
    const std::size_t n = std::size_t(ancho) * std::size_t(alto);
    std::vector<std::uint8_t> papel(n);
    std::vector<int> brillo(n);
    for (std::size_t i = 0; i < n; ++i) {
        papel[i] = EsBlanco(pixeles[i]);
        brillo[i] = BrilloDe(pixeles[i]);
    }
    blanco.assign(n, 1);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(ancho) + std::size_t(x);
            if (papel[i]) continue;
            bool tinta = false;
            for (int dy = -1; dy <= 1 && !tinta; ++dy)
                for (int dx = -1; dx <= 1 && !tinta; ++dx) {
                    const int vx = x + dx, vy = y + dy;
                    if ((dx == 0 && dy == 0) || vx < 0 || vy < 0 || vx >= ancho || vy >= alto) continue;
                    const std::size_t j = std::size_t(vy) * std::size_t(ancho) + std::size_t(vx);
                    tinta = papel[j] || brillo[j] - brillo[i] >= SaltoDeBorde;
                }
            // Inside a fill: black where the brightness falls under the pattern's threshold.
            blanco[i] = !tinta && brillo[i] >= 4 * Bayer[std::size_t(y & 7)][std::size_t(x & 7)] + 2;
        }
    return blanco;
}

// ---- forwarding ----

Lienzo& LienzoReenviado::Preparado() {
    Lienzo& d = Destino();
    d.Pen = Pen;
    d.Brush = Brush;
    d.Font = Font;
    d.Fondo = Fondo;
    d.MoveTo(pos_.x, pos_.y);
    return d;
}

void LienzoReenviado::LineTo(int x, int y) {
    Lienzo& d = Preparado();
    d.LineTo(x, y);
    pos_ = d.PenPos();
}
void LienzoReenviado::TextOut(int x, int y, const std::string& t) {
    Lienzo& d = Preparado();
    d.TextOut(x, y, t);
    pos_ = d.PenPos();
}
int LienzoReenviado::TextWidth(const std::string& t) { return Preparado().TextWidth(t); }
int LienzoReenviado::TextHeight(const std::string& t) { return Preparado().TextHeight(t); }
void LienzoReenviado::Polyline(const std::vector<TPunto>& p) { Preparado().Polyline(p); }
void LienzoReenviado::Polygon(const std::vector<TPunto>& p) { Preparado().Polygon(p); }
void LienzoReenviado::Rectangle(int x1, int y1, int x2, int y2) { Preparado().Rectangle(x1, y1, x2, y2); }
void LienzoReenviado::FillRect(const TRect& r) { Preparado().FillRect(r); }
void LienzoReenviado::Ellipse(int x1, int y1, int x2, int y2) { Preparado().Ellipse(x1, y1, x2, y2); }
void LienzoReenviado::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Preparado().Arc(x1, y1, x2, y2, x3, y3, x4, y4);
}
void LienzoReenviado::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Preparado().Pie(x1, y1, x2, y2, x3, y3, x4, y4);
}
void LienzoReenviado::SetPixel(int x, int y, TColor c) { Destino().SetPixel(x, y, c); }
TColor LienzoReenviado::GetPixel(int x, int y) { return Destino().GetPixel(x, y); }
int LienzoReenviado::PuntosPulgadaX() const { return Destino().PuntosPulgadaX(); }
int LienzoReenviado::PuntosPulgadaY() const { return Destino().PuntosPulgadaY(); }
int LienzoReenviado::Ancho() const { return Destino().Ancho(); }
int LienzoReenviado::Alto() const { return Destino().Alto(); }

LienzoImagen::~LienzoImagen() = default;
LienzoDocumento::~LienzoDocumento() = default;
