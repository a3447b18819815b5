#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/coloresescala.h"
#include "platform/mapabits.h"
#include "platform/mapabits_qt.h"
#include "platform/texto1252.h"
#include "tests/comun/figuras.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint32_t U32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + std::size_t(i)]);
    return v;
}
std::uint16_t U16(const std::string& s, std::size_t at) {
    return std::uint16_t(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

struct CabeceraBMP {
    std::uint32_t tamanoArchivo, inicioDatos, ancho, alto, ppmX, ppmY, colores;
    std::uint16_t bits;
};

CabeceraBMP LeerCabecera(const std::string& s) {
    return {U32(s, 2), U32(s, 10), U32(s, 18), U32(s, 22), U32(s, 38), U32(s, 42), U32(s, 46), U16(s, 28)};
}

TEST(LienzoImagen, ColourBmpKeepsSizeResolutionAndPixels) {
    auto l = CrearLienzoImagen(37, 21, 300);  // odd width: rows are padded
    ASSERT_TRUE(l);
    l->SetPixel(0, 0, 0x0000FF);
    l->SetPixel(36, 20, 0xFF0000);
    l->SetPixel(5, 7, 0x00FF00);
    ASSERT_TRUE(l->GuardarBMP("prueba_color.bmp", false));

    std::string s;
    ASSERT_TRUE(LeerArchivo("prueba_color.bmp", s));
    ASSERT_GE(s.size(), 54u);
    EXPECT_EQ(s.substr(0, 2), "BM");
    CabeceraBMP c = LeerCabecera(s);
    EXPECT_EQ(c.tamanoArchivo, s.size());
    EXPECT_EQ(c.ancho, 37u);
    EXPECT_EQ(c.alto, 21u);
    EXPECT_EQ(c.bits, 24);
    EXPECT_EQ(c.ppmX, 11811u);  // 300 dpi in pixels per metre
    EXPECT_EQ(c.ppmY, 11811u);
    EXPECT_EQ(s.size(), 54u + 21u * 112u);

    QImage leida("prueba_color.bmp");
    ASSERT_FALSE(leida.isNull());
    EXPECT_EQ(leida.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(leida.pixel(36, 20), qRgb(0, 0, 255));
    EXPECT_EQ(leida.pixel(5, 7), qRgb(0, 255, 0));
    EXPECT_EQ(leida.pixel(10, 10), qRgb(255, 255, 255));
}

TEST(LienzoImagen, MonochromeBmpIsOneBitBlackAndWhite) {
    auto l = CrearLienzoImagen(70, 9, 96);
    ASSERT_TRUE(l);
    l->SetPixel(3, 2, 0x000000);
    l->SetPixel(69, 8, 0x400000);   // dark blue: black
    l->SetPixel(10, 4, 0xC0C0C0);   // light grey: a mark on the paper, black
    l->SetPixel(20, 4, 0xF4F4F4);   // all but white: the paper
    ASSERT_TRUE(l->GuardarBMP("prueba_mono.bmp", true));

    std::string s;
    ASSERT_TRUE(LeerArchivo("prueba_mono.bmp", s));
    CabeceraBMP c = LeerCabecera(s);
    EXPECT_EQ(c.bits, 1);
    EXPECT_EQ(c.ancho, 70u);
    EXPECT_EQ(c.alto, 9u);
    EXPECT_EQ(c.ppmX, 3780u);
    EXPECT_EQ(c.colores, 2u);
    EXPECT_EQ(c.inicioDatos, 62u);
    EXPECT_EQ(s.size(), 62u + 9u * 12u);  // 70 bits padded to 12 bytes

    QImage leida("prueba_mono.bmp");
    ASSERT_FALSE(leida.isNull());
    EXPECT_EQ(leida.size(), QSize(70, 9));
    EXPECT_EQ(leida.pixel(3, 2), qRgb(0, 0, 0));
    EXPECT_EQ(leida.pixel(69, 8), qRgb(0, 0, 0));
    EXPECT_EQ(leida.pixel(10, 4), qRgb(0, 0, 0));
    EXPECT_EQ(leida.pixel(20, 4), qRgb(255, 255, 255));
    EXPECT_EQ(leida.pixel(0, 0), qRgb(255, 255, 255));
}

// ---- Reduction to black and white ----

// A small picture painted by rectangles of one colour on white paper.
struct Dibujo {
    int ancho, alto;
    std::vector<TColor> p;
    Dibujo(int w, int h) : ancho(w), alto(h), p(std::size_t(w) * std::size_t(h), 0xFFFFFF) {}
    void Rect(int x1, int y1, int x2, int y2, TColor c) {  // right and bottom exclusive
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) p[std::size_t(y) * std::size_t(ancho) + std::size_t(x)] = c;
    }
};

// Share of black pixels in a rectangle of the reduced picture.
double Negro(const std::vector<std::uint8_t>& b, int ancho, int x1, int y1, int x2, int y2) {
    int negros = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) negros += b[std::size_t(y) * std::size_t(ancho) + std::size_t(x)] == 0;
    return double(negros) / ((x2 - x1) * (y2 - y1));
}

// Fills keep their shade as a dot density (a colour key stays a key), while
// lines and texts stay black whatever their colour: a pale yellow line on
// the paper, a dark line crossing a fill, the outline of a fill.
TEST(ReducirABlancoYNegro, FillsAsDotDensitiesLinesBlack) {
    Dibujo d(120, 60);
    const TColor azul = RGB(0, 0, 255), amarillo = RGB(255, 255, 0), rojo = RGB(255, 0, 0), gris = RGB(128, 128, 128);
    d.Rect(2, 2, 34, 34, azul);          // key swatches of three brightnesses
    d.Rect(40, 2, 72, 34, rojo);
    d.Rect(78, 2, 110, 34, amarillo);
    d.Rect(2, 40, 118, 41, amarillo);    // a thin pale line on the paper
    d.Rect(2, 44, 60, 58, gris);         // a fill crossed by a dark line...
    d.Rect(30, 44, 31, 58, RGB(0, 0, 64));
    d.Rect(70, 44, 110, 58, RGB(0, 0, 0));  // ...and a white line across a black fill
    d.Rect(70, 50, 110, 51, 0xFFFFFF);
    d.Rect(113, 36, 119, 60, rojo);          // a heavy stroke, as of a large glyph
    const auto b = ReducirABlancoYNegro(d.p, d.ancho, d.alto);
    ASSERT_EQ(b.size(), d.p.size());

    // Inside each swatch the black share follows the darkness of its colour.
    const double nAzul = Negro(b, 120, 4, 4, 32, 32), nRojo = Negro(b, 120, 42, 4, 70, 32),
                 nAmarillo = Negro(b, 120, 80, 4, 108, 32);
    EXPECT_NEAR(nAzul, 1 - BrilloDe(azul) / 255.0, 0.05);
    EXPECT_NEAR(nRojo, 1 - BrilloDe(rojo) / 255.0, 0.05);
    EXPECT_NEAR(nAmarillo, 1 - BrilloDe(amarillo) / 255.0, 0.05);
    EXPECT_GT(nAzul - nRojo, 0.15);
    EXPECT_GT(nRojo - nAmarillo, 0.5);
    // Each swatch has its outline, and the paper stays white.
    EXPECT_EQ(Negro(b, 120, 2, 2, 34, 3), 1.0);
    EXPECT_EQ(Negro(b, 120, 0, 0, 120, 2), 0.0);
    EXPECT_EQ(Negro(b, 120, 111, 0, 120, 34), 0.0);
    EXPECT_EQ(Negro(b, 120, 113, 36, 119, 60), 1.0);  // the heavy stroke, black throughout

    EXPECT_EQ(Negro(b, 120, 2, 40, 118, 41), 1.0);   // the pale line
    EXPECT_EQ(Negro(b, 120, 30, 45, 31, 57), 1.0);   // the dark line inside the fill
    // Beside it the fill keeps its dots: no black halo that would swallow the line.
    EXPECT_LT(Negro(b, 120, 29, 45, 30, 57), 0.8);
    EXPECT_LT(Negro(b, 120, 31, 45, 32, 57), 0.8);
    EXPECT_EQ(Negro(b, 120, 72, 50, 108, 51), 0.0);  // the white line stays white
    EXPECT_EQ(Negro(b, 120, 72, 46, 108, 48), 1.0);  // in its solid black fill
}

// The colours of an ordered scale whose brightness goes up and down along
// it (pale, dark, pale, ...): told their places, their swatches darken step by
// step from the low end to the high end; untold, they follow their brightness.
TEST(ReducirABlancoYNegro, ScaleColoursDarkenAlongTheirScale) {
    const TColor colores[] = {RGB(255, 200, 200), RGB(200, 0, 0), RGB(255, 230, 150), RGB(255, 120, 0),
                              RGB(255, 255, 170)};
    Dibujo d(5 * 24 + 4, 28);
    TColoresDeEscala escala;
    for (int k = 0; k < 5; ++k) {
        d.Rect(2 + 24 * k, 2, 2 + 24 * (k + 1), 26, colores[k]);
        escala[colores[k]] = k / 4.0;
    }
    escala[0xFFFFFF] = 1.0;  // a scale's white stays paper
    const auto conEscala = ReducirABlancoYNegro(d.p, d.ancho, d.alto, escala);
    const auto sinEscala = ReducirABlancoYNegro(d.p, d.ancho, d.alto);
    double antes = 0;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const int x = 2 + 24 * k;
        const double n = Negro(conEscala, d.ancho, x + 4, 6, x + 20, 22);
        EXPECT_NEAR(n, 1 - BrilloDeLugarEnEscala(k / 4.0) / 255.0, 0.05);
        if (k > 0) {
            EXPECT_GT(n - antes, 0.12) << "a step of the scale that does not darken";
        }
        antes = n;
        EXPECT_NEAR(Negro(sinEscala, d.ancho, x + 4, 6, x + 20, 22), 1 - BrilloDe(colores[k]) / 255.0, 0.05);
    }
    // The low end still shows dots; the high end is not solid black.
    EXPECT_GT(Negro(conEscala, d.ancho, 6, 6, 22, 22), 0.05);
    EXPECT_LT(Negro(conEscala, d.ancho, 102, 6, 118, 22), 0.97);
    EXPECT_EQ(Negro(conEscala, d.ancho, 0, 0, d.ancho, 2), 0.0);  // the paper
}

TEST(ReducirABlancoYNegro, SizesThatDoNotMatchGiveNothing) {
    EXPECT_TRUE(ReducirABlancoYNegro({}, 0, 0).empty());
    EXPECT_TRUE(ReducirABlancoYNegro(std::vector<TColor>(5, 0), 3, 2).empty());
    EXPECT_TRUE(ReducirABlancoYNegro(std::vector<TColor>(6, 0), -3, -2).empty());
    EXPECT_EQ(ReducirABlancoYNegro(std::vector<TColor>(6, 0), 3, 2), std::vector<std::uint8_t>(6, 0));
}

TEST(LienzoImagen, PngAndTheQtView) {
    auto l = CrearLienzoImagen(40, 30, 96, 0x00FFFF);
    ASSERT_TRUE(l);
    l->Pen.Color = 0x0000FF;
    l->MoveTo(0, 0);
    l->LineTo(10, 0);
    EXPECT_EQ(ImagenDe(*l).pixel(5, 0), qRgb(255, 0, 0));
    EXPECT_EQ(ImagenDe(*l).pixel(20, 20), qRgb(255, 255, 0));
    DescribirFigura("A 40 x 30 bitmap saved as PNG: yellow with a 10-pixel red line at the top left");
    ASSERT_TRUE(l->GuardarPNG("prueba.png"));
    QImage leida("prueba.png");
    EXPECT_EQ(leida.size(), QSize(40, 30));
    EXPECT_EQ(leida.pixel(5, 0), qRgb(255, 0, 0));
    EXPECT_EQ(l->Ancho(), 40);
    EXPECT_EQ(l->PuntosPulgadaY(), 96);
}

TEST(LienzoImagen, RefusesSizesItCannotHave) {
    EXPECT_FALSE(CrearLienzoImagen(0, 10, 96));
    EXPECT_FALSE(CrearLienzoImagen(10, -1, 96));
    EXPECT_FALSE(CrearLienzoImagen(200000, 200000, 96));
    EXPECT_FALSE(CrearLienzoImagen(40000, 10, 96));
    EXPECT_TRUE(CrearLienzoImagen(4960, 7016, 600)) << "an A4 page at 600 dpi";
}

TEST(LienzoImagen, SavingOverAFolderFailsWithoutHarm) {
    auto l = CrearLienzoImagen(10, 10, 96);
    ASSERT_TRUE(l);
    fs::create_directories("carpeta_no_bmp");
    EXPECT_FALSE(l->GuardarBMP("carpeta_no_bmp", false));
    EXPECT_TRUE(fs::is_directory("carpeta_no_bmp"));
    fs::remove("carpeta_no_bmp");
}

TEST(LienzoDocumento, PdfPagesAreA4AtTheResolution) {
    fs::remove("prueba.pdf");
    auto d = CrearLienzoPDF("prueba.pdf", false, 300);
    ASSERT_TRUE(d);
    EXPECT_NEAR(d->Ancho(), 2480, 2);  // 210 mm at 300 dpi
    EXPECT_NEAR(d->Alto(), 3508, 2);   // 297 mm
    EXPECT_EQ(d->PuntosPulgadaX(), 300);
    EXPECT_FALSE(d->Paisaje());
    d->Font.FijarSize(12);
    EXPECT_NEAR(d->TextHeight("H"), 50 * 1.15, 8);
    d->Rectangle(100, 100, 1000, 1000);
    d->TextOut(200, 200, "Página 1"_cp);
    EXPECT_FALSE(fs::exists("prueba.pdf")) << "written only when it ends";
    EXPECT_TRUE(d->NuevaPagina());
    d->TextOut(200, 200, "Página 2"_cp);
    EXPECT_TRUE(d->Terminar());
    d->TextOut(0, 0, "after the end");  // does nothing
    std::string s;
    ASSERT_TRUE(LeerArchivo("prueba.pdf", s));
    EXPECT_EQ(s.substr(0, 5), "%PDF-");
    EXPECT_NE(s.find("/Count 2"), std::string::npos);

    auto p = CrearLienzoPDF("prueba_paisaje.pdf", true, 150);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->Ancho(), 1754, 2);
    EXPECT_NEAR(p->Alto(), 1240, 2);
    EXPECT_TRUE(p->Paisaje());
}

TEST(LienzoDocumento, AbortedPdfLeavesTheOldFile) {
    ASSERT_TRUE(EscribirArchivoSeguro("prueba_abortada.pdf", "viejo"));
    {
        auto d = CrearLienzoPDF("prueba_abortada.pdf", false, 100);
        ASSERT_TRUE(d);
        d->TextOut(10, 10, "x");
        d->Abortar();
    }
    std::string s;
    ASSERT_TRUE(LeerArchivo("prueba_abortada.pdf", s));
    EXPECT_EQ(s, "viejo");
}

TEST(LienzoDocumento, PrintAnswerToAFileMakesAPdf) {
    OpcionesImpresion o;
    o.Aceptado = true;
    o.AArchivoPDF = true;
    o.ArchivoPDF = "prueba_impresion.pdf";
    o.Paisaje = true;
    auto d = CrearLienzoImpresion(o);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->PuntosPulgadaX(), 300);
    EXPECT_GT(d->Ancho(), d->Alto());
    EXPECT_TRUE(d->Terminar());
    EXPECT_TRUE(fs::exists("prueba_impresion.pdf"));
}

}  // namespace
