// The canvas over a QPainter: screen pages, bitmaps, PDF files and printers.
//
// Drawing follows the rules listed in lienzo.h. Beyond them:
//  - no antialiasing, for lines, shapes or text, so raster pixels are exact;
//  - on raster devices (images) a pen of width 0 or 1 is drawn pixel by pixel:
//    LineTo and Polyline paint every pixel of the line but the last;
//  - pens wider than 1 pixel have round ends and joins, centred on the line;
//  - text cells are painted in the brush colour only when Fondo is Opaco and
//    the brush is not clear (a clear brush makes text transparent, so text
//    can be laid over a drawing);
//  - TextOut leaves the current point at (x + text width, y);
//  - Arc and Pie with equal start and end rays draw the whole ellipse;
//  - Polygon fills by the even-odd rule;
//  - font faces map to installed families through fuentes.h.
#pragma once

#include "platform/lienzo.h"

#include <QFont>
#include <QPen>
#include <QString>

class QImage;
class QPainter;

class LienzoQt : public Lienzo {
public:
    // `pintor` must stay active on its device while the canvas is used.
    // A resolution of 0 takes the device's own.
    explicit LienzoQt(QPainter& pintor, int pppX = 0, int pppY = 0);
    ~LienzoQt() override;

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
    int PuntosPulgadaX() const override { return pppX_; }
    int PuntosPulgadaY() const override { return pppY_; }
    int Ancho() const override;
    int Alto() const override;

    QPainter& Pintor() { return p_; }

    // The QFont that draws `f` at a vertical resolution of `pppY` dots per inch.
    static QFont FuenteQt(const TFuente& f, int pppY);
    // The text as the face of `f` draws it.
    static QString TextoQt(const TFuente& f, const std::string& texto1252);

private:
    struct Metricas {
        int ascenso = 0;
        int alto = 0;
    };
    const QFont& FuenteActual(Metricas* m = nullptr);
    const QPen& PlumaActual();
    void Segmento(int x1, int y1, int x2, int y2);
    double MargenRecorte() const;
    bool FueraDeVista(int x1, int y1, int x2, int y2) const;
    bool DentroDeAlcance(const std::vector<TPunto>& puntos) const;
    void ArcoOPorcion(bool porcion, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    QPainter& p_;
    QImage* imagen_ = nullptr;  // the device when it is an image
    bool raster_ = false;
    int pppX_ = 96;
    int pppY_ = 96;

    // The last pen drawn with, kept with its QPen.
    TPluma plumaGuardada_;
    QPen plumaQt_;
    bool plumaValida_ = false;

    // The last font asked for, kept with its QFont and metrics.
    TFuente fuenteGuardada_;
    QFont qfuente_;
    Metricas metricas_;
    bool fuenteValida_ = false;
};
