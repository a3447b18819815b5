#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"

#include "pixeles.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A small drawing as a drawer would make it: a framed label with a tick.
void DibujarEtiqueta(Lienzo& l, int x, int y, const std::string& texto) {
    l.Pen.Color = RGB(255, 0, 0);
    l.Pen.Ancho = 2;
    l.Brush.Color = RGB(255, 255, 0);
    l.Rectangle(x, y, x + l.TextWidth(texto) + 8, y + l.TextHeight(texto) + 4);
    l.Fondo = ModoFondo::Transparente;
    l.Font.Color = RGB(0, 0, 255);
    l.TextOut(x + 4, y + 2, texto);
    l.Pen.Ancho = 1;
    l.LineTo(x, y + 40);  // continues from where the text left the current point
    l.Polyline({{x, y + 50}, {x + 10, y + 60}, {x + 20, y + 50}});
    l.SetPixel(x, y + 70, 0x2000000 | RGB(0, 128, 0));
}

TEST(LienzoGrabador, RecordsTheCallsOfADrawing) {
    LienzoGrabador g(800, 600, 96);
    g.Font.FijarSize(12);  // 16 pixels at 96 dpi: texts are 10 pixels a byte
    DibujarEtiqueta(g, 10, 20, "Sol");

    EXPECT_EQ(g.Volcado(),
              "Rectangle 10 20 47 40\n"
              "TextOut 14 22 [Sol]\n"
              "LineTo 10 60\n"
              "Polyline 10 70 20 80 30 70\n"
              "SetPixel 10 90 33587200\n");

    const LlamadaLienzo* r = g.Primera("Rectangle");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Pen.Ancho, 2);
    EXPECT_EQ(r->Brush.Color, RGB(255, 255, 0));
    EXPECT_EQ(r->Fondo, ModoFondo::Opaco);

    const LlamadaLienzo* t = g.BuscarTexto("Sol");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Font.Color, RGB(0, 0, 255));
    EXPECT_EQ(t->Fondo, ModoFondo::Transparente);

    const LlamadaLienzo* linea = g.Primera("LineTo");
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(linea->Desde, (TPunto{14 + 29, 22}));
    EXPECT_EQ(linea->Pen.Ancho, 1);
    EXPECT_EQ(linea->Pen.Color, RGB(255, 0, 0));

    EXPECT_EQ(g.Contar("TextOut"), 1);
    EXPECT_EQ(g.Textos(), std::vector<std::string>{"Sol"});
    EXPECT_EQ(g.GetPixel(10, 90), 0xFFFFFFFFu);
}

TEST(LienzoGrabador, FakeMetricsFollowTheFont) {
    LienzoGrabador g(100, 100, 300);
    struct Caso {
        int size, height;
        std::string texto;
        int ancho, alto;
    } casos[] = {
        {12, 0, "abc", 90, 50},   // 12 pt at 300 dpi is 50 pixels
        {8, -20, "H", 12, 20},    // a height wins over the size
        {8, 30, "Hola", 72, 30},
        {0, 0, "x", 1, 1},        // never below one pixel
        {12, 0, "", 0, 50},
        // Sizes no page asks for are held at the tallest letter, never wrapped
        // round into a small or negative one.
        {INT_MAX, 0, "ab", 19661, AlturaLetraMaxima},
        {8, INT_MIN, "ab", 19661, AlturaLetraMaxima},
        {8, INT_MAX, "ab", 19661, AlturaLetraMaxima},
        {INT_MIN, 0, "ab", 1, 1},
    };
    for (const Caso& c : casos) {
        g.Font.Size = c.size;
        g.Font.Height = c.height;
        EXPECT_EQ(g.TextWidth(c.texto), c.ancho) << c.size << " " << c.height;
        EXPECT_EQ(g.TextHeight(c.texto), c.alto) << c.size << " " << c.height;
    }
    EXPECT_EQ(g.Ancho(), 100);
    EXPECT_EQ(g.PuntosPulgadaX(), 300);
    g.FijarResolucion(72, 72);
    g.Font.FijarSize(10);
    EXPECT_EQ(g.TextHeight("x"), 10);
    EXPECT_TRUE(g.Llamadas.empty()) << "measuring is not drawing";
}

// The same drawing on a bitmap: the recorded places are where ink lands.
TEST(LienzoGrabador, AgreesWithTheBitmapOnPlaces) {
    auto img = CrearLienzoImagen(200, 200, 96);
    ASSERT_TRUE(img);
    img->Font.FijarSize(12);
    DibujarEtiqueta(*img, 10, 20, "Sol");
    EXPECT_EQ(img->GetPixel(10, 20), RGB(255, 0, 0));
    EXPECT_EQ(img->GetPixel(10, 90), RGB(0, 128, 0));
    EXPECT_EQ(img->GetPixel(19, 79), RGB(255, 0, 0));
    EXPECT_EQ(img->GetPixel(20, 80), RGB(255, 0, 0));
    EXPECT_EQ(img->GetPixel(30, 70), RGB(255, 255, 255)) << "the polyline's last point stays clear";
}

}  // namespace

// A drawing kept aside and laid on the canvas later lands as the same
// drawing made there: every pixel alike, and nothing until it is laid.
TEST(LienzoDiferido, LaysTheDrawingAsIfMadeOnTheCanvas) {
    auto directo = CrearLienzoImagen(200, 200, 96);
    auto diferido = CrearLienzoImagen(200, 200, 96);
    ASSERT_TRUE(directo && diferido);
    for (Lienzo* l : {directo.get(), diferido.get()}) l->Font.FijarSize(12);
    const auto dibujo = [](Lienzo& l) {
        DibujarEtiqueta(l, 10, 20, "Sol");
        l.Brush.Color = RGB(0, 200, 200);
        l.Polygon({{120, 10}, {180, 30}, {140, 60}});
        l.Ellipse(100, 100, 150, 140);
        l.Arc(20, 120, 80, 180, 80, 150, 20, 150);
        l.FillRect({160, 160, 190, 190});
        l.Font.Escapamiento = 900;
        l.TextOut(60, 190, "Luna");  // the current point moves by the real canvas' measure
        l.LineTo(190, 100);
    };
    dibujo(*directo);
    LienzoDiferido aparte(*diferido);
    EXPECT_EQ(aparte.TextWidth("Sol"), diferido->TextWidth("Sol")) << "measured by the real canvas";
    dibujo(aparte);
    int tinta = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) tinta += diferido->GetPixel(x, y) != RGB(255, 255, 255);
    EXPECT_EQ(tinta, 0) << "nothing is drawn before it is laid";
    aparte.Reproducir();
    int distintos = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) distintos += directo->GetPixel(x, y) != diferido->GetPixel(x, y);
    EXPECT_EQ(distintos, 0);
    EXPECT_EQ(diferido->Font, directo->Font);
    EXPECT_EQ(diferido->PenPos(), directo->PenPos());
}
