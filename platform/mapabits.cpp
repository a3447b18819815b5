/*
 * Reduces colour pictures to black and white, forwards drawing calls to another canvas, and keeps
 * two pieces of shared state: the scale colours noted per image canvas and a single PNG-saved
 * callback. ColorDeEscala records where a colour stands on its scale, and ColoresDeEscala returns
 * those places in the form ReducirABlancoYNegro takes, so that fills dither by place on the scale
 * rather than by hue. An image canvas's entry lasts until it is forgotten or the canvas is
 * destroyed.
 */
#include "platform/mapabits.h"

#include "platform/coloresescala.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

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

// The weights add up to 1000, so the result stays within 0..255; the division truncates, and pure
// green gives 149.
int BrilloDe(TColor c) { return (299 * RojoDe(c) + 587 * VerdeDe(c) + 114 * AzulDe(c)) / 1000; }

// Place 0 gives 224, 0.5 gives 122 and 1 gives 20, so both ends of a scale still show some pattern
// instead of plain white or black. Places outside 0..1 are clamped, and NaN or an infinity counts
// as 0.
int BrilloDeLugarEnEscala(double lugar) {
    const double l = std::isfinite(lugar) ? std::clamp(lugar, 0.0, 1.0) : 0.0;
    return int(std::lround(255 * (1 - (0.12 + 0.8 * l))));
}

std::vector<std::uint8_t> ReducirABlancoYNegro(const std::vector<TColor>& pixeles, int ancho, int alto) {
    return ReducirABlancoYNegro(pixeles, ancho, alto, TColoresDeEscala{});
}

// Returns one byte per pixel, row by row: 1 for white, 0 for black. An empty result means a size
// that is not positive or too few pixels. Each pixel is sorted into paper (white), ink (solid
// black) or the inside of a fill (dithered).
std::vector<std::uint8_t> ReducirABlancoYNegro(const std::vector<TColor>& pixeles, int ancho, int alto,
                                               const TColoresDeEscala& escala) {
    std::vector<std::uint8_t> blanco;
    if (ancho <= 0 || alto <= 0 || pixeles.size() < std::size_t(ancho) * std::size_t(alto)) return blanco;
    const std::size_t n = std::size_t(ancho) * std::size_t(alto);
    auto at = [ancho](int x, int y) { return std::size_t(y) * std::size_t(ancho) + std::size_t(x); };
    std::vector<std::uint8_t> papel(n);
    std::vector<int> brillo(n);
    for (std::size_t i = 0; i < n; ++i) {
        papel[i] = EsBlanco(pixeles[i]);
        brillo[i] = BrilloDe(pixeles[i]);
        // The scale's keys hold only the low 24 bits, hence the mask. Paper keeps its own
        // brightness, whatever the scale says.
        if (!papel[i] && !escala.empty())
            if (auto e = escala.find(pixeles[i] & 0xFFFFFF); e != escala.end())
                brillo[i] = BrilloDeLugarEnEscala(e->second);
    }

    // Strokes up to 2K pixels wide are ink (letters, glyphs, heavy lines); K
    // grows with the picture, whose strokes grow with its resolution.
    const int K = std::clamp(int(std::lround(std::min(ancho, alto) / 350.0)), 3, 6);
    // d: steps to the nearest paper (chessboard), at most K + 1; two sweeps.
    std::vector<std::uint8_t> d(n);
    // Pixels beyond the picture are not paper: a fill that touches the border is not made
    // shallower by it.
    for (std::size_t i = 0; i < n; ++i) d[i] = papel[i] ? 0 : std::uint8_t(K + 1);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            std::uint8_t& v = d[at(x, y)];
            for (auto [dx, dy] : {std::pair{-1, 0}, {-1, -1}, {0, -1}, {1, -1}})
                if (x + dx >= 0 && x + dx < ancho && y + dy >= 0)
                    v = std::min<std::uint8_t>(v, std::uint8_t(d[at(x + dx, y + dy)] + 1));
        }
    // The first sweep carried distances from above and the left; this one brings them from below
    // and the right, so it must run in the opposite order.
    for (int y = alto - 1; y >= 0; --y)
        for (int x = ancho - 1; x >= 0; --x) {
            std::uint8_t& v = d[at(x, y)];
            for (auto [dx, dy] : {std::pair{1, 0}, {1, 1}, {0, 1}, {-1, 1}})
                if (x + dx >= 0 && x + dx < ancho && y + dy < alto)
                    v = std::min<std::uint8_t>(v, std::uint8_t(d[at(x + dx, y + dy)] + 1));
        }
    // The deepest point within K of each pixel: a stroke never gets deeper than K.
    std::vector<std::uint8_t> fila(n), hondo(n);
    // The maximum over a square is taken along rows first and then along columns, which costs 2(2K
    // + 1) reads a pixel instead of (2K + 1) squared.
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            std::uint8_t m = 0;
            for (int k = std::max(0, x - K); k <= std::min(ancho - 1, x + K); ++k) m = std::max(m, d[at(k, y)]);
            fila[at(x, y)] = m;
        }
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            std::uint8_t m = 0;
            for (int k = std::max(0, y - K); k <= std::min(alto - 1, y + K); ++k) m = std::max(m, fila[at(x, k)]);
            hondo[at(x, y)] = m;
        }

    blanco.assign(n, 1);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            const std::size_t i = at(x, y);
            if (papel[i]) continue;
            // With K = 3, a stroke 6 wide has depths 1 2 3 3 2 1 and is all ink; one 7 wide
            // reaches 4 in the middle, and each pixel across it lies within 3 of that middle, so
            // it counts as a fill.
            bool tinta = hondo[i] <= K;
            for (int dy = -1; dy <= 1 && !tinta; ++dy)
                for (int dx = -1; dx <= 1 && !tinta; ++dx) {
                    const int vx = x + dx, vy = y + dy;
                    if ((dx == 0 && dy == 0) || vx < 0 || vy < 0 || vx >= ancho || vy >= alto) continue;
                    const std::size_t j = at(vx, vy);
                    // The difference is signed, so only the darker side turns to ink: places 0.2
                    // and 0.6 have brightness 184 and 102, and the 82 between them draws a line on
                    // the 0.6 side alone.
                    tinta = papel[j] || brillo[j] - brillo[i] >= SaltoDeBorde;
                }
            // Inside a fill: black where the brightness falls under the pattern's threshold.
            blanco[i] = !tinta && brillo[i] >= 4 * Bayer[std::size_t(y & 7)][std::size_t(x & 7)] + 2;
        }
    return blanco;
}

// ---- forwarding ----

Lienzo& LienzoReenviado::Preparado() {
    // Pen, brush, font, background mode and position may have changed since the last call, so all
    // are copied before each call that depends on them.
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
    // The target decides where the point ends up (after TextOut, that depends on the text's
    // width), so it is read back; otherwise the next Preparado would move the target to the old
    // position.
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
// The colour comes as an argument and no drawing state is needed, so Preparado is skipped.
void LienzoReenviado::SetPixel(int x, int y, TColor c) { Destino().SetPixel(x, y, c); }
TColor LienzoReenviado::GetPixel(int x, int y) { return Destino().GetPixel(x, y); }
int LienzoReenviado::PuntosPulgadaX() const { return Destino().PuntosPulgadaX(); }
int LienzoReenviado::PuntosPulgadaY() const { return Destino().PuntosPulgadaY(); }
int LienzoReenviado::Ancho() const { return Destino().Ancho(); }
int LienzoReenviado::Alto() const { return Destino().Alto(); }

// The table is keyed by address: an entry left behind would pass to a later canvas created at the
// same place.
LienzoImagen::~LienzoImagen() { OlvidarColoresDeEscala(*this); }

// ---- scale colours ----

namespace {
std::map<const Lienzo*, TColoresDeEscala>& ColoresPorLienzo() {
    static std::map<const Lienzo*, TColoresDeEscala> tabla;
    return tabla;
}
}  // namespace

// Does nothing for canvases that are not a LienzoImagen, nor for near-white colours, which the
// reduction takes as paper anyway. A colour noted twice keeps its first place.
void ColorDeEscala(Lienzo& lienzo, TColor color, double lugar) {
    if (!dynamic_cast<LienzoImagen*>(&lienzo)) return;
    color &= 0xFFFFFF;
    if (EsBlanco(color)) return;
    ColoresPorLienzo()[&lienzo].try_emplace(color, lugar);
}

// A canvas with no colours gets a shared empty map. A reference to a canvas's own map holds only
// until OlvidarColoresDeEscala or the canvas's destruction.
const TColoresDeEscala& ColoresDeEscala(const Lienzo& lienzo) {
    static const TColoresDeEscala ninguno;
    const auto& tabla = ColoresPorLienzo();
    const auto it = tabla.find(&lienzo);
    return it == tabla.end() ? ninguno : it->second;
}

void OlvidarColoresDeEscala(const Lienzo& lienzo) { ColoresPorLienzo().erase(&lienzo); }

// ---- PNG watcher ----

namespace {
AvisoPNGGuardado avisoPNG = nullptr;
}

// Only one watcher is held at a time; the previous one is returned so that the caller can put it
// back. Null turns the notices off.
AvisoPNGGuardado InstalarAvisoPNGGuardado(AvisoPNGGuardado aviso) {
    AvisoPNGGuardado antes = avisoPNG;
    avisoPNG = aviso;
    return antes;
}

void AvisarPNGGuardado(const std::string& ruta1252) {
    if (avisoPNG) avisoPNG(ruta1252);
}
LienzoDocumento::~LienzoDocumento() = default;
