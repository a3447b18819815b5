#include "platform/fabricalienzos.h"
#include "platform/texto1252.h"
#include "tests/comun/figuras.h"

#include "pixeles.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr TColor kNegro = 0x000000;
constexpr TColor kBlanco = 0xFFFFFF;
constexpr TColor kRojo = 0x0000FF;
constexpr TColor kAzul = 0xFF0000;
constexpr TColor kVerde = 0x00FF00;

class LienzoQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        l_ = CrearLienzoImagen(200, 200, 96);
        ASSERT_TRUE(l_);
    }
    Lienzo& L() { return *l_; }
    std::unique_ptr<LienzoImagen> l_;
};

TEST_F(LienzoQtTest, TextIsAnchoredAtTheTopOfItsCell) {
    L().Fondo = ModoFondo::Transparente;
    L().Font.Nombre = "Arial";
    L().Font.FijarHeight(-40);
    L().TextOut(20, 30, "H");
    CajaTinta t = BuscarTinta(L());
    ASSERT_FALSE(t.Vacia());
    // The cell's top is at y; the capital starts below the internal leading,
    // far from where a baseline anchor would put it (above y).
    EXPECT_GE(t.y1, 30);
    EXPECT_LE(t.y1, 30 + 14);
    EXPECT_GE(t.x1, 20);
    EXPECT_LE(t.x1, 20 + 8);
    EXPECT_LT(t.y2, 30 + L().TextHeight("H"));
}

TEST_F(LienzoQtTest, FontHeightSignChoosesCharacterOrCellHeight) {
    L().Fondo = ModoFondo::Transparente;
    for (int h : {20, 40, 80}) {
        l_->Limpiar();
        L().Font.FijarHeight(-h);
        L().TextOut(10, 10, "H");
        int tintaNegativa = BuscarTinta(L()).AltoTinta();
        // A capital is about 0.72 of the character height in the sans face.
        EXPECT_GT(tintaNegativa, h * 0.6) << h;
        EXPECT_LE(tintaNegativa, h) << h;
        EXPECT_GT(L().TextHeight("H"), h) << "the cell adds internal leading";

        l_->Limpiar();
        L().Font.FijarHeight(h);
        EXPECT_NEAR(L().TextHeight("H"), h, 1) << h;
        L().TextOut(10, 10, "H");
        EXPECT_LT(BuscarTinta(L()).AltoTinta(), tintaNegativa) << h;
    }
}

TEST_F(LienzoQtTest, PointSizeFollowsTheResolution) {
    auto a300 = CrearLienzoImagen(50, 50, 300);
    ASSERT_TRUE(a300);
    L().Font.FijarSize(12);
    a300->Font.FijarSize(12);
    // 12 points is 16 pixels of character height at 96 dpi, 50 at 300 dpi.
    EXPECT_NEAR(double(a300->TextHeight("H")) / L().TextHeight("H"), 50.0 / 16.0, 0.2);
}

// A size no page asks for (a page scale gone wild) is held at the tallest
// letter: the same as the largest height, never wrapped round into a small
// letter or a negative width, and drawing it returns.
TEST_F(LienzoQtTest, SizesPastTheTallestLetterAreHeldThere) {
    L().Font.FijarHeight(-AlturaLetraMaxima);
    const int tope = L().TextHeight("H");
    const int anchoTope = L().TextWidth("Hola");
    ASSERT_GT(tope, AlturaLetraMaxima);
    const std::pair<int, int> casos[] = {{INT_MAX, 0}, {0, INT_MIN}, {0, -INT_MAX}};
    for (const auto& [size, height] : casos) {
        L().Font.Size = size;
        L().Font.Height = height;
        EXPECT_EQ(L().TextHeight("H"), tope) << size << " " << height;
        EXPECT_EQ(L().TextWidth("Hola"), anchoTope) << size << " " << height;
        L().TextOut(0, 0, "Hola");
    }
    L().Font.FijarHeight(INT_MAX);
    EXPECT_LE(L().TextHeight("H"), AlturaLetraMaxima);
    EXPECT_GT(L().TextHeight("H"), AlturaLetraMaxima / 2);
}

TEST_F(LienzoQtTest, EscapementTurnsTextCounterClockwiseAboutItsAnchor) {
    L().Fondo = ModoFondo::Transparente;
    L().Font.FijarHeight(-20);
    L().Font.Escapamiento = 900;
    L().TextOut(100, 150, "HHHH");
    CajaTinta t = BuscarTinta(L());
    ASSERT_FALSE(t.Vacia());
    EXPECT_GT(t.AltoTinta(), 2 * t.AnchoTinta()) << "upward text is tall and narrow";
    EXPECT_LE(t.y2, 150) << "it runs up from the anchor";
    EXPECT_LT(t.y1, 150 - 40);
    // The top of the cell now faces left, along x: the letters lie right of it.
    EXPECT_GE(t.x1, 100);
    EXPECT_LE(t.x2, 100 + L().TextHeight("H"));

    l_->Limpiar();
    L().Font.Escapamiento = 2700;  // downward, the cell's top facing right
    L().TextOut(100, 50, "HHHH");
    t = BuscarTinta(L());
    EXPECT_GE(t.y1, 50);
    EXPECT_GT(t.y2, 50 + 40);
    EXPECT_LE(t.x2, 100);
}

TEST_F(LienzoQtTest, LinesLeaveTheirEndPixelUnpainted) {
    struct Caso {
        int x1, y1, x2, y2;
    } casos[] = {{10, 10, 50, 10}, {10, 10, 10, 60}, {10, 10, 40, 30}, {60, 60, 20, 35}, {30, 30, 80, 80}};
    for (const Caso& c : casos) {
        l_->Limpiar();
        L().MoveTo(c.x1, c.y1);
        L().LineTo(c.x2, c.y2);
        EXPECT_EQ(L().GetPixel(c.x1, c.y1), kNegro) << c.x1 << "," << c.y1;
        EXPECT_EQ(L().GetPixel(c.x2, c.y2), kBlanco) << c.x2 << "," << c.y2;
        EXPECT_EQ(L().PenPos(), (TPunto{c.x2, c.y2}));
        int largo = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        EXPECT_EQ(ContarColor(L(), kNegro), largo) << "one pixel per step, the end excluded";
    }
    // A polyline paints its corners but not its last point.
    l_->Limpiar();
    L().Polyline({{10, 10}, {30, 10}, {30, 30}});
    EXPECT_EQ(L().GetPixel(30, 10), kNegro);
    EXPECT_EQ(L().GetPixel(30, 29), kNegro);
    EXPECT_EQ(L().GetPixel(30, 30), kBlanco);
}

// Shapes reaching far beyond the canvas are cut to it first: only the
// visible part is drawn, and exactly where the whole shape would put it.
TEST_F(LienzoQtTest, ShapesFarOutsideAreCutToTheCanvas) {
    const int lejos = 1000000;
    // Thin lines: the diagonal through the canvas, and a shallow line whose
    // visible part matches the same line drawn from a nearer start.
    L().MoveTo(-lejos, -lejos);
    L().LineTo(lejos, lejos);
    EXPECT_EQ(ContarColor(L(), kNegro), 200);
    for (int i = 0; i < 200; i += 37) EXPECT_EQ(L().GetPixel(i, i), kNegro) << i;
    l_->Limpiar();
    L().MoveTo(-lejos, -5000);
    L().LineTo(lejos, 5000);  // one pixel down every 200 across, through (0, 0)
    auto lejana = std::make_unique<std::vector<TColor>>();
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 200; ++y) lejana->push_back(L().GetPixel(x, y));
    l_->Limpiar();
    L().MoveTo(0, 5000);
    L().LineTo(400, 5002);  // off the canvas: nothing
    EXPECT_EQ(ContarColor(L(), kNegro), 0);
    L().MoveTo(-1000, -5);  // a pixel of the same line, nearer
    L().LineTo(lejos, 5000);
    std::vector<TColor> cercana;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 200; ++y) cercana.push_back(L().GetPixel(x, y));
    EXPECT_EQ(cercana, *lejana);
    EXPECT_EQ(ContarColor(L(), kNegro), 200);

    // A wide line, a polyline and a filled polygon far beyond every edge.
    l_->Limpiar();
    L().Pen.Ancho = 5;
    L().MoveTo(-lejos, 100);
    L().LineTo(lejos, 100);
    EXPECT_NEAR(BuscarTinta(L()).AltoTinta(), 5, 1);
    EXPECT_EQ(L().GetPixel(0, 100), kNegro);
    EXPECT_EQ(L().GetPixel(199, 100), kNegro);
    l_->Limpiar();
    L().Polyline({{-lejos, 20}, {lejos, 20}, {lejos, 180}, {-lejos, 180}});
    EXPECT_EQ(L().GetPixel(100, 20), kNegro);
    EXPECT_EQ(L().GetPixel(100, 180), kNegro);
    EXPECT_EQ(L().GetPixel(100, 100), kBlanco);
    l_->Limpiar();
    L().Pen.Ancho = 1;
    L().Brush.Color = kRojo;
    L().Polygon({{-lejos, -lejos}, {lejos, -lejos}, {lejos, 50}, {-lejos, 50}});
    EXPECT_EQ(L().GetPixel(100, 25), kRojo);
    EXPECT_EQ(L().GetPixel(100, 100), kBlanco);
    // An ellipse whose box misses the canvas draws nothing.
    l_->Limpiar();
    L().Ellipse(lejos, lejos, 2 * lejos, 2 * lejos);
    EXPECT_TRUE(BuscarTinta(L()).Vacia());
}

TEST_F(LienzoQtTest, PenWidthZeroDrawsOnePixelAndClearPenNothing) {
    L().Pen.Ancho = 0;
    L().MoveTo(10, 20);
    L().LineTo(20, 20);
    EXPECT_EQ(BuscarTinta(L()).AltoTinta(), 1);
    EXPECT_EQ(ContarColor(L(), kNegro), 10);

    l_->Limpiar();
    L().Pen.Ancho = 5;
    L().MoveTo(50, 50);
    L().LineTo(150, 50);
    EXPECT_NEAR(BuscarTinta(L()).AltoTinta(), 5, 1);

    l_->Limpiar();
    L().Pen.Estilo = EstiloPluma::Clara;
    L().MoveTo(10, 10);
    L().LineTo(100, 100);
    EXPECT_TRUE(BuscarTinta(L()).Vacia());
    EXPECT_EQ(L().PenPos(), (TPunto{100, 100}));
}

TEST_F(LienzoQtTest, ColoursAreRedInTheLowByteAndHighBitsIgnored) {
    struct Caso {
        TColor pedido, esperado;
    } casos[] = {
        {0x000000FF, kRojo}, {0x0000FF00, kVerde}, {0x00FF0000, kAzul},
        {0x020000FF, kRojo}, {0x02400000, 0x400000}, {0xFF123456, 0x123456},
    };
    int x = 10;
    for (const Caso& c : casos) {
        L().Pen.Color = c.pedido;
        L().MoveTo(x, 10);
        L().LineTo(x, 20);
        L().SetPixel(x, 30, c.pedido);
        EXPECT_EQ(L().GetPixel(x, 15), c.esperado) << std::hex << c.pedido;
        EXPECT_EQ(L().GetPixel(x, 30), c.esperado) << std::hex << c.pedido;
        x += 5;
    }
}

TEST_F(LienzoQtTest, MonoPatternBrushPaintsItsSetBits) {
    const std::array<std::uint8_t, 8> patron = {0x80, 0x41, 0x22, 0x14, 0x08, 0xFF, 0x00, 0xAA};
    for (ModoFondo fondo : {ModoFondo::Transparente, ModoFondo::Opaco}) {
        L().Brush.Color = kAzul;
        L().Brush.Estilo = EstiloBrocha::Solida;
        L().FillRect({0, 0, 40, 40});
        L().Brush.Estilo = EstiloBrocha::Patron;
        L().Brush.Color = kRojo;
        L().Brush.Patron = patron;
        L().Fondo = fondo;
        L().FillRect({3, 5, 35, 37});  // the pattern keeps to the device grid
        TColor claro = fondo == ModoFondo::Opaco ? kBlanco : kAzul;
        for (int y = 5; y < 37; ++y)
            for (int x = 3; x < 35; ++x) {
                bool bit = patron[std::size_t(y % 8)] & (0x80 >> (x % 8));
                ASSERT_EQ(L().GetPixel(x, y), bit ? kRojo : claro) << x << "," << y;
            }
        EXPECT_EQ(L().GetPixel(35, 20), kAzul);
        EXPECT_EQ(L().GetPixel(20, 37), kAzul);
    }
}

TEST_F(LienzoQtTest, BoxesExcludeTheirRightAndBottomEdges) {
    L().Brush.Color = kVerde;
    L().Rectangle(10, 10, 20, 30);
    CajaTinta t = BuscarTinta(L());
    EXPECT_EQ(t.x1, 10);
    EXPECT_EQ(t.y1, 10);
    EXPECT_EQ(t.x2, 19);
    EXPECT_EQ(t.y2, 29);
    EXPECT_EQ(L().GetPixel(19, 29), kNegro);
    EXPECT_EQ(L().GetPixel(15, 20), kVerde);

    l_->Limpiar();
    L().FillRect({10, 10, 20, 30});
    t = BuscarTinta(L());
    EXPECT_EQ(t.x2, 19);
    EXPECT_EQ(t.y2, 29);
    EXPECT_EQ(ContarColor(L(), kVerde), 200);

    for (int lado : {7, 40, 101}) {
        l_->Limpiar();
        L().Ellipse(30, 40, 30 + lado, 40 + lado);
        t = BuscarTinta(L());
        EXPECT_EQ(t.x1, 30) << lado;
        EXPECT_EQ(t.y1, 40) << lado;
        EXPECT_EQ(t.x2, 30 + lado - 1) << lado;
        EXPECT_EQ(t.y2, 40 + lado - 1) << lado;
    }
}

TEST_F(LienzoQtTest, ArcRunsCounterClockwiseFromStartRayToEndRay) {
    // From the ray to the right to the ray upward: the upper-right quarter only.
    L().Arc(50, 50, 150, 150, 200, 100, 100, 0);
    CajaTinta t = BuscarTinta(L());
    ASSERT_FALSE(t.Vacia());
    EXPECT_GE(t.x1, 98);
    EXPECT_LE(t.y2, 102);
    // The same rays swapped: three quarters, all but the upper-right.
    l_->Limpiar();
    L().Arc(50, 50, 150, 150, 100, 0, 200, 100);
    EXPECT_TRUE(BuscarTinta(L(), kBlanco, 110, 50, 150, 90).Vacia());
    EXPECT_FALSE(BuscarTinta(L(), kBlanco, 50, 110, 90, 150).Vacia());
    // A pie closes the arc through the centre and fills it.
    l_->Limpiar();
    L().Brush.Color = kRojo;
    L().Pie(50, 50, 150, 150, 200, 100, 100, 0);
    EXPECT_EQ(L().GetPixel(120, 80), kRojo);
    EXPECT_EQ(L().GetPixel(80, 120), kBlanco);
}

TEST_F(LienzoQtTest, PolygonIsOutlinedAndFilled) {
    L().Brush.Color = kVerde;
    L().Pen.Color = kRojo;
    L().Polygon({{20, 20}, {120, 20}, {70, 100}});
    EXPECT_EQ(L().GetPixel(70, 50), kVerde);
    EXPECT_EQ(L().GetPixel(20, 20), kRojo);
    EXPECT_EQ(L().GetPixel(70, 20), kRojo);
    EXPECT_EQ(L().GetPixel(70, 110), kBlanco);
    L().Brush.Estilo = EstiloBrocha::Clara;
    L().Polygon({{150, 150}, {190, 150}, {190, 190}});
    EXPECT_EQ(L().GetPixel(185, 160), kBlanco);
}

TEST_F(LienzoQtTest, OpaqueTextPaintsItsCellInTheBrushColour) {
    constexpr TColor kAmarillo = 0x00FFFF;
    L().Font.FijarHeight(-20);
    L().Brush.Color = kAmarillo;
    L().Fondo = ModoFondo::Opaco;
    L().TextOut(10, 10, "Mx");
    int ancho = L().TextWidth("Mx"), alto = L().TextHeight("Mx");
    EXPECT_EQ(L().GetPixel(10, 10), kAmarillo);
    EXPECT_EQ(L().GetPixel(10 + ancho - 1, 10 + alto - 1), kAmarillo);
    EXPECT_EQ(L().GetPixel(10 + ancho, 10), kBlanco);
    EXPECT_EQ(L().PenPos(), (TPunto{10 + ancho, 10}));

    l_->Limpiar();
    L().Fondo = ModoFondo::Transparente;
    L().TextOut(10, 10, "Mx");
    EXPECT_EQ(ContarColor(L(), kAmarillo), 0);
    EXPECT_GT(ContarColor(L(), kNegro), 0);

    l_->Limpiar();
    L().Fondo = ModoFondo::Opaco;
    L().Brush.Estilo = EstiloBrocha::Clara;  // a clear brush leaves text transparent
    L().TextOut(10, 10, "Mx");
    EXPECT_EQ(ContarColor(L(), kAmarillo), 0);
}

TEST_F(LienzoQtTest, TextColourComesFromTheFont) {
    L().Fondo = ModoFondo::Transparente;
    L().Font.Color = kAzul;
    L().Font.FijarHeight(-30);
    L().TextOut(10, 10, "W");
    EXPECT_GT(ContarColor(L(), kAzul), 20);
    EXPECT_EQ(ContarColor(L(), kNegro), 0);
}

TEST_F(LienzoQtTest, SymbolFacesDrawTheirSymbols) {
    // The Sun of the symbol face is a real glyph, not the letter Q nor a blank.
    L().Fondo = ModoFondo::Transparente;
    L().Font.FijarHeight(-40);
    L().Font.Nombre = "Astro";
    L().TextOut(10, 10, "Q");
    CajaTinta sol = BuscarTinta(L());
    ASSERT_FALSE(sol.Vacia());
    l_->Limpiar();
    L().Font.Nombre = "Arial";
    L().TextOut(10, 10, "Q");
    CajaTinta letra = BuscarTinta(L());
    EXPECT_NE(sol.AnchoTinta() * 1000 + sol.AltoTinta(), letra.AnchoTinta() * 1000 + letra.AltoTinta());
    // The circled-dot Sun has ink at its middle; the letter Q has none there.
    l_->Limpiar();
    L().Font.Nombre = "Astro";
    L().TextOut(10, 10, "Q");
    int cx = (sol.x1 + sol.x2) / 2, cy = (sol.y1 + sol.y2) / 2;
    EXPECT_FALSE(BuscarTinta(L(), kBlanco, cx - 2, cy - 2, cx + 3, cy + 3).Vacia());
}

// A page of every primitive for a person to look at: muestra_lienzo.png.
TEST(LienzoQtMuestra, PageOfPrimitives) {
    auto l = CrearLienzoImagen(600, 400, 96);
    ASSERT_TRUE(l);
    l->Font.FijarHeight(-14);
    l->Fondo = ModoFondo::Transparente;
    l->TextOut(10, 5, "Líneas, cajas, elipses, arcos, porciones, polígonos, patrones y textos"_cp);
    for (int i = 0; i < 12; ++i) {
        l->Pen.Ancho = i / 3 + 1;
        l->Pen.Color = RGB(20 * i, 0, 255 - 20 * i);
        l->MoveTo(20, 40 + i * 8);
        l->LineTo(180, 40 + i * 12);
    }
    l->Pen = TPluma{};
    l->Brush.Color = RGB(255, 255, 0);
    l->Rectangle(200, 40, 280, 100);
    l->Brush.Color = RGB(0, 200, 255);
    l->Ellipse(300, 40, 400, 100);
    l->Brush.Color = RGB(255, 128, 0);
    l->Pie(420, 30, 520, 130, 520, 80, 470, 130);
    l->Arc(420, 30, 520, 130, 470, 130, 520, 80);
    l->Brush.Estilo = EstiloBrocha::Patron;
    l->Brush.Color = RGB(0, 128, 0);
    l->Brush.Patron = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    l->Fondo = ModoFondo::Opaco;
    l->Polygon({{20, 200}, {120, 160}, {180, 260}, {60, 300}});
    l->Fondo = ModoFondo::Transparente;
    l->Brush.Color = RGB(200, 0, 0);
    l->Rectangle(200, 160, 300, 260);
    l->Brush = TBrocha{};
    l->Brush.Color = RGB(255, 255, 160);
    l->Font.Nombre = "Times New Roman";
    l->Font.FijarHeight(-20);
    for (int e = 0; e < 3600; e += 450) {
        l->Font.Escapamiento = e;
        l->Fondo = e == 0 ? ModoFondo::Opaco : ModoFondo::Transparente;
        l->TextOut(450, 260, "  Armónico"_cp);
    }
    l->Font = TFuente{};
    l->Font.Nombre = "Courier New";
    l->Font.FijarSize(14);
    l->TextOut(20, 330, "Courier New 14 pt");
    l->Font.Nombre = "Astro";
    l->TextOut(20, 360, "QRSTUVWXYZ}~");
    l->Font.Nombre = "Wingdings";
    l->TextOut(250, 360, "^_`abcdefghi");
    DescribirFigura("The Qt canvas' primitives: lines of growing width, box, ellipse, pie and arc, hatched polygon and box, "
                    "text turned in 45° steps, the mapped faces");
    EXPECT_TRUE(l->GuardarPNG("muestra_lienzo.png"));
}

}  // namespace
