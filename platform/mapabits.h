// Canvases that draw into something kept: a bitmap in memory (screen pages and
// BMP/PNG files) and a paged document (PDF file or printer).
// File names here are Windows-1252 text, as everywhere in the program.
#pragma once

#include "platform/lienzo.h"
#include "platform/servicios.h"

#include <memory>
#include <string>

// Makes sure a Qt application object exists, so that fonts and painting work
// in tests and tools that draw without the program's window (headless when no
// display is set). The program's own main creates it first; calling this
// afterwards does nothing.
void AsegurarAplicacionQt();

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
    void Limpiar(TColor color = 0xFFFFFF);
    // Writes the bitmap as a BMP file: 24-bit colour, or 1-bit where every pixel
    // at least half as bright as white is white and every other black. The
    // resolution is written in the header. The old file stays when writing fails.
    bool GuardarBMP(const std::string& ruta, bool monocromo);
    bool GuardarPNG(const std::string& ruta);

    struct Interno;
    Interno& Datos() { return *d_; }

protected:
    Lienzo& Destino() override;
    const Lienzo& Destino() const override;

private:
    LienzoImagen();
    friend std::unique_ptr<LienzoImagen> CrearLienzoImagen(int, int, int, TColor);
    std::unique_ptr<Interno> d_;
};

// A bitmap `ancho` x `alto` pixels at `ppp` dots per inch, cleared to `fondo`.
// nullptr when the size is not positive, too large (over 32767 pixels a side
// or 300 million pixels) or the memory cannot be had.
std::unique_ptr<LienzoImagen> CrearLienzoImagen(int ancho, int alto, int ppp, TColor fondo = 0xFFFFFF);

// A paged document. Ancho and Alto are the page's drawable size in pixels at
// the document's resolution. Drawing after Terminar or Abortar does nothing.
class LienzoDocumento : public LienzoReenviado {
public:
    ~LienzoDocumento() override;  // ends the document when not ended yet

    bool NuevaPagina();
    // Ends the document; a PDF file is written only now (through a temporary,
    // so an old file stays when writing fails). False when anything failed.
    bool Terminar();
    // Drops the document: the printer job is aborted, no PDF file is written.
    void Abortar();
    bool Paisaje() const;

    struct Interno;
    Interno& Datos() { return *d_; }

protected:
    Lienzo& Destino() override;
    const Lienzo& Destino() const override;

private:
    explicit LienzoDocumento(std::unique_ptr<Interno> d);
    friend struct FabricaDocumentos;
    std::unique_ptr<Interno> d_;
};

// An A4 PDF document at `ppp` dots per inch, portrait or landscape; nullptr
// when it cannot be started.
std::unique_ptr<LienzoDocumento> CrearLienzoPDF(const std::string& ruta, bool paisaje, int ppp);
// The document that the print dialog's answer asks for: a PDF file (at 300
// dots per inch) or the named printer at its own resolution; nullptr when it
// cannot be started.
std::unique_ptr<LienzoDocumento> CrearLienzoImpresion(const OpcionesImpresion& opciones);
