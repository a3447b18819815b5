// The drawing surface every drawer of the program paints on.
//
// The drawing code counts on these rules, kept by every canvas that implements
// this interface:
//  - integer device pixels, y grows downward;
//  - colours are 0x00BBGGRR integers (red in the low byte); any bits above the
//    low 24 (such as the palette-relative marker 0x2000000) are ignored;
//  - LineTo and Polyline do not paint the final end pixel;
//  - Rectangle, Ellipse, Arc and Pie take a bounding box whose right and bottom
//    edges are exclusive;
//  - TextOut anchors the top-left corner of the text cell (not the baseline);
//  - a font Height below 0 asks for that character height without internal
//    leading; above 0 for that cell height; 0 means "use Size (points)";
//  - Escapement is in tenths of a degree, counter-clockwise (900 = upward).
// State (Pen, Brush, Font, Fondo) is plain data, read at every drawing call.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using TColor = std::uint32_t;

constexpr TColor RGB(int r, int g, int b) {
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr int RojoDe(TColor c) { return int(c & 0xFF); }
constexpr int VerdeDe(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int AzulDe(TColor c) { return int((c >> 16) & 0xFF); }

struct TPunto {
    int x = 0;
    int y = 0;
    bool operator==(const TPunto&) const = default;
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect&) const = default;
};

enum class EstiloPluma { Solida, Clara };
enum class EstiloBrocha { Solida, Clara, Patron };
// Transparent: text and hatched brushes leave the background alone.
// Opaque: text cells and the clear bits of a pattern brush are painted in the
// brush colour (text) or white (patterns).
enum class ModoFondo { Transparente, Opaco };

struct TPluma {
    TColor Color = 0;
    int Ancho = 1;  // pixels; 0 draws as 1
    EstiloPluma Estilo = EstiloPluma::Solida;
    bool operator==(const TPluma&) const = default;
};

struct TBrocha {
    TColor Color = 0xFFFFFF;
    EstiloBrocha Estilo = EstiloBrocha::Solida;
    // 8x8 monochrome pattern, one byte a row, bit 7 the leftmost pixel;
    // a set bit paints in Color. Used when Estilo is Patron.
    std::array<std::uint8_t, 8> Patron{};
    bool operator==(const TBrocha&) const = default;
};

struct TFuente {
    std::string Nombre = "Arial";  // face name as the program spells it
    int Size = 8;                  // points, used when Height is 0
    int Height = 0;                // pixels; < 0 character height, > 0 cell height
    bool Negrita = false;
    bool Cursiva = false;
    bool Subrayado = false;
    TColor Color = 0;
    int Escapamiento = 0;          // tenths of a degree, counter-clockwise

    // Size (points) and Height (pixels) are two ways to give one size: setting one clears the other.
    void FijarSize(int puntos) { Size = puntos; Height = 0; }
    void FijarHeight(int pixeles) { Height = pixeles; }
    bool operator==(const TFuente&) const = default;
};

// No canvas draws a letter taller than this many pixels: a font size past it
// (a page scale gone wild) is held here, so that no font arithmetic overflows
// an int and no canvas rasterises a glyph larger than any page.
inline constexpr int AlturaLetraMaxima = 16384;

class Lienzo {
public:
    virtual ~Lienzo() = default;

    TPluma Pen;
    TBrocha Brush;
    TFuente Font;
    ModoFondo Fondo = ModoFondo::Opaco;

    virtual void MoveTo(int x, int y) { pos_ = {x, y}; }
    virtual void LineTo(int x, int y) = 0;
    TPunto PenPos() const { return pos_; }

    virtual void TextOut(int x, int y, const std::string& texto1252) = 0;
    virtual int TextWidth(const std::string& texto1252) = 0;
    virtual int TextHeight(const std::string& texto1252) = 0;

    virtual void Polyline(const std::vector<TPunto>& puntos) = 0;
    virtual void Polygon(const std::vector<TPunto>& puntos) = 0;  // outlined with Pen, filled with Brush
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void FillRect(const TRect& r) = 0;                    // Brush only, no outline
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    // Arc of the ellipse in the box, counter-clockwise from the ray toward
    // (x3,y3) to the ray toward (x4,y4); Pie closes it through the centre and fills.
    virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void SetPixel(int x, int y, TColor c) = 0;
    virtual TColor GetPixel(int x, int y) = 0;  // 0xFFFFFFFF outside or where unknown

    virtual int PuntosPulgadaX() const = 0;
    virtual int PuntosPulgadaY() const = 0;
    virtual int Ancho() const = 0;  // pixels
    virtual int Alto() const = 0;

protected:
    TPunto pos_;
};
