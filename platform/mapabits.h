// Canvases that draw into something kept: a bitmap in memory (screen pages and
// BMP/PNG files) and a paged document (PDF file or printer). What they are to
// the drawing code; fabricalienzos.h makes them (with Qt, in platform_qt).
// File names here are Windows-1252 text, as everywhere in the program.
#pragma once

#include "platform/lienzo.h"

#include <cstdint>
#include <string>
#include <vector>

// A colour picture reduced to black and white for a 1-bit file, so that every
// figure stays readable. White stays white. Ink turns black: a stroke on the
// paper no wider than a letter's or a heavy line's (6 pixels on a page of
// 1000, more on larger pictures), the outline of a shape, and the dark side of
// a clear edge (a line or a letter over a fill). Every other pixel lies inside
// a filled area and becomes an ordered dither of its brightness (8 x 8 Bayer
// pattern, aligned to the picture), so a colour fill keeps its shade as a dot
// density instead of turning into a solid black patch, and two key swatches
// of different brightness stay apart. `pixeles` holds ancho x alto colours 0x00BBGGRR row
// by row; the answer holds 1 for a white pixel and 0 for a black one.
std::vector<std::uint8_t> ReducirABlancoYNegro(const std::vector<TColor>& pixeles, int ancho, int alto);
// Brightness 0..255 of a colour as the reduction weighs it (0.299 R + 0.587 G + 0.114 B).
int BrilloDe(TColor c);

// A canvas that hands every call, with the current Pen, Brush, Font, Fondo and
// current point, to another canvas.
class LienzoReenviado : public Lienzo {
public:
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
    TColor GetPixel(int x, int y) override;
    int PuntosPulgadaX() const override;
    int PuntosPulgadaY() const override;
    int Ancho() const override;
    int Alto() const override;

protected:
    virtual Lienzo& Destino() = 0;
    virtual const Lienzo& Destino() const = 0;

private:
    Lienzo& Preparado();
};

// A bitmap of fixed size and resolution, cleared to a colour at creation.
class LienzoImagen : public LienzoReenviado {
public:
    ~LienzoImagen() override;

    // Paints the whole bitmap in one colour.
    virtual void Limpiar(TColor color = 0xFFFFFF) = 0;
    // Writes the bitmap as a BMP file: 24-bit colour, or 1-bit black and white
    // by ReducirABlancoYNegro (lines and texts black, fills dithered). The
    // resolution is written in the header. The old file stays when writing fails.
    virtual bool GuardarBMP(const std::string& ruta, bool monocromo) = 0;
    // Writes the bitmap as a PNG file; a successful save is told to the
    // installed PNG watcher.
    virtual bool GuardarPNG(const std::string& ruta) = 0;
};

// Told the file's name (as given to GuardarPNG) after each PNG saved: the tests
// list there which picture each of them writes. None is installed by default.
using AvisoPNGGuardado = void (*)(const std::string& ruta1252);
// Installs the watcher (nullptr: none); the previous one is returned.
AvisoPNGGuardado InstalarAvisoPNGGuardado(AvisoPNGGuardado aviso);
// Calls the installed watcher, if any.
void AvisarPNGGuardado(const std::string& ruta1252);

// A paged document. Ancho and Alto are the page's drawable size in pixels at
// the document's resolution. Drawing after Terminar or Abortar does nothing;
// destroying a document not ended yet ends it.
class LienzoDocumento : public LienzoReenviado {
public:
    ~LienzoDocumento() override;

    virtual bool NuevaPagina() = 0;
    // Ends the document; a PDF file is written only now (through a temporary,
    // so an old file stays when writing fails). False when anything failed.
    virtual bool Terminar() = 0;
    // Drops the document: the printer job is aborted, no PDF file is written.
    virtual void Abortar() = 0;
    virtual bool Paisaje() const = 0;
};
