#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/listapuntos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/tablascompartidas.h"
#include "platform/lienzo_grabador.h"

namespace {

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// A colour page at 72 dots per inch (points are pixels) with the "Astro"
// face at a character height of 40 pixels as the canvas font.
class Glifos : public ::testing::Test {
protected:
    void SetUp() override {
        guardado = DispositivoActual;
        DispositivoActual = TDispositivo{};
        DispositivoActual.Lienzo = &g;
        DispositivoActual.PuntosPulgadaX = DispositivoActual.PuntosPulgadaY = 72;
        DispositivoActual.ModoColor = 2;
        FuenteSimbolosDibujo = "Astro";
        ComposicionRueda = "chrndzq";
        GlifosEnNegro = false;
        EjesOcultos = false;
        EstrellasGrandes = false;
        g.Font.Nombre = "Astro";
        g.Font.FijarHeight(-40);
        g.Font.Color = 0x0F0F0F;
        g.Fondo = ModoFondo::Opaco;
        fuente = g.Font;
    }
    void TearDown() override {
        DispositivoActual = guardado;
        FuenteSimbolosDibujo = "Astro";
        EjesOcultos = false;
        EstrellasGrandes = false;
    }
    void Dibujar(std::string_view texto, double direccion = 0.0, long long color = -1) {
        g.Limpiar();
        DibujarGlifos(texto, 500, 500, direccion, color, semiAncho, semiAlto, g);
    }

    LienzoGrabador g{1000, 1000, 72};
    TDispositivo guardado;
    TFuente fuente;
    int semiAncho = 777, semiAlto = 777;
};

TEST_F(Glifos, PlacementFactorsOfBothFaces) {
    struct Caso {
        const char* cara;
        char letra;
        double fx, fy;
    };
    const std::vector<Caso> casos = {
        {"Astrology", 'e', 0.35, 0.6235}, {"Astrology", 'N', 35.0 / 87, 0.6235},
        {"Astrology", 'S', 35.0 / 87, 0.6235}, {"Astrology", 'h', 0.39, 0.6235},
        {"Astrology", 'l', 0.4, 0.6235}, {"Astrology", 'n', 29.0 / 68, 0.6235},
        {"Astrology", 't', 37.0 / 93, 52.0 / 85}, {"Astrology", 'u', 5.0 / 11, 0.6235},
        {"Astrology", 'v', 5.0 / 13, 0.6235}, {"Astro", 'e', 0.5, 118.0 / 213},
        {"Astro", 'C', 0.5, 0.5}, {"Astro", 'H', 0.5, 0.5}, {"Astro", 'V', 0.5, 0.5},
        {"Astro", 't', 0.5, 118.0 / 213},
    };
    for (const auto& c : casos) {
        FuenteSimbolosDibujo = c.cara;
        const auto [fx, fy] = FactoresGlifo(c.letra);
        EXPECT_DOUBLE_EQ(fx, c.fx) << c.cara << " " << c.letra;
        EXPECT_DOUBLE_EQ(fy, c.fy) << c.cara << " " << c.letra;
    }
}

TEST_F(Glifos, MagnitudeFactor) {
    const std::vector<std::pair<double, double>> casos = {
        {-1.4, 1.15}, {0.49, 1.15}, {0.5, 1.0}, {1.99, 0.85}, {2.0, 0.7}, {3.0, 0.55}, {6.5, 0.55}};
    for (auto [m, f] : casos) EXPECT_DOUBLE_EQ(FactorMagnitud(m), f) << m;
}

TEST_F(Glifos, BodyGlyphsTakeSizeColourAndPlacement) {
    struct Caso {
        char letra;
        const char* glifo;
        int altura;  // pixels of the glyph's font
    };
    const std::vector<Caso> casos = {
        {'e', "Q", 52}, {'l', "R", 52}, {'C', "\\", 28}, {'Q', "[", 28}, {'H', "{", 24}, {'t', "|", 40},
        {'W', "1", 52},  // no glyph: the face's "1"
    };
    for (const auto& c : casos) {
        Dibujar(std::string(1, c.letra));
        ASSERT_EQ(g.Contar("TextOut"), 1) << c.letra;
        const auto* t = g.Primera("TextOut");
        EXPECT_EQ(t->Texto, c.glifo) << c.letra;
        EXPECT_EQ(std::abs(t->Font.Height), c.altura) << c.letra;
        EXPECT_EQ(t->Font.Nombre, "Astro");
        EXPECT_EQ(t->Fondo, ModoFondo::Transparente);
        EXPECT_EQ(t->Font.Color, ColorDeDispositivo(ColorDeSimbolo("b", std::string(1, c.letra)))) << c.letra;
        const auto [fx, fy] = FactoresGlifo(c.letra);
        const TFuente propia = g.Font;
        g.Font = t->Font;  // measured in the glyph's own font
        const int w = int(std::nearbyint(g.TextWidth(c.glifo) * fx));
        const int h = int(std::nearbyint(g.TextHeight(c.glifo) * fy));
        g.Font = propia;
        EXPECT_EQ(t->Args, (std::vector<int>{500 - w, 500 - h})) << c.letra;
        EXPECT_EQ(semiAncho, w);
        EXPECT_EQ(semiAlto, h);
        // The caller's font and an opaque background come back.
        EXPECT_EQ(g.Font, fuente);
        EXPECT_EQ(g.Fondo, ModoFondo::Opaco);
    }
    // 52 pixels: cell 31 x 52, so the cell's top left lies 16 and 29 pixels off.
    Dibujar("e");
    EXPECT_EQ(g.Primera("TextOut")->Args, (std::vector<int>{484, 471}));

    Dibujar("e", 0.0, 0);
    EXPECT_EQ(g.Primera("TextOut")->Font.Color, ColorDeDispositivo(0));
    Dibujar("e", 0.0, RGB(1, 2, 3));
    EXPECT_EQ(g.Primera("TextOut")->Font.Color, ColorDeDispositivo(RGB(1, 2, 3)));
}

TEST_F(Glifos, SouthNodeTurnsInTheAstrologyFace) {
    FuenteSimbolosDibujo = "Astrology";
    g.Font.Nombre = "Astrology";
    fuente = g.Font;
    Dibujar("S");
    const auto* t = g.Primera("TextOut");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Texto, "0");
    EXPECT_EQ(t->Font.Escapamiento, 1800);
    EXPECT_EQ(std::abs(t->Font.Height), 40);  // no size factor in this face
    // Measured on the turned font and negated: the cell hangs up and left of its anchor.
    EXPECT_EQ(semiAncho, -10);
    EXPECT_EQ(semiAlto, -25);
    EXPECT_EQ(t->Args, (std::vector<int>{510, 525}));
    EXPECT_EQ(g.Font, fuente);

    Dibujar("N");
    EXPECT_EQ(g.Primera("TextOut")->Font.Escapamiento, 0);
    EXPECT_EQ(g.Primera("TextOut")->Texto, "0");
    FuenteSimbolosDibujo = "Astro";
    Dibujar("S");
    EXPECT_EQ(g.Primera("TextOut")->Font.Escapamiento, 0);
    EXPECT_EQ(g.Primera("TextOut")->Texto, "~");
}

TEST_F(Glifos, AbbreviationsInBoldArial) {
    struct Caso {
        std::string codigo;
        const char* texto;
        TColor color;
    };
    const std::vector<Caso> casos = {
        {"a", "As", 0}, {"c", "Mc", 0}, {"d", "Ds", ColorDeSimbolo("b", "d")},
        {"f", "Fc", ColorDeSimbolo("b", "f")}, {"+", "P", 0}, {"-", "A", 0}, {"<", "N", 0}, {">", "S", 0},
        {"(", "(", 0}, {")", ")", 0}, {"/", "/", 0}, {"F", "fi", ColorDeSimbolo("b", "F")},
        {"Y", "Pr", ColorDeSimbolo("b", "Y")}, {"y", "Li", ColorDeSimbolo("b", "y")},
        {B({0xEE}), "mL", ColorDeSimbolo("b", B({0xEE}))}, {B({0xA1}), "/", 0},
    };
    for (const auto& c : casos) {
        Dibujar(c.codigo);
        ASSERT_EQ(g.Contar("TextOut"), 1) << c.texto;
        const auto* t = g.Primera("TextOut");
        EXPECT_EQ(t->Texto, c.texto);
        EXPECT_EQ(t->Font.Nombre, "Arial");
        EXPECT_TRUE(t->Font.Negrita);
        EXPECT_EQ(std::abs(t->Font.Height), 24);
        EXPECT_EQ(t->Font.Color, ColorDeDispositivo(c.color)) << c.texto;
        EXPECT_EQ(semiAncho, 24);
        EXPECT_EQ(semiAlto, 24);
        EXPECT_EQ(g.Font, fuente);
    }
    EXPECT_NE(ColorDeSimbolo("b", "y"), 0u);  // the table above is not all black

    EjesOcultos = true;
    for (const char* eje : {"a", "c", "d", "f"}) {
        Dibujar(eje);
        EXPECT_EQ(g.Contar("TextOut"), 0) << eje;
    }
    Dibujar("+");
    EXPECT_EQ(g.Contar("TextOut"), 1);
}

// An abbreviation stands at 0.6 of the glyph font, but not under 9 pixels on
// a page of 1000 and as much more on a larger one, the floor taken up to a
// whole pixel: a page grid's cell on a page of 1200 gives a factor of 23 over
// 20, and its floor rounded to the nearest held the letters at 10 pixels where
// the 1000-pixel page's 10 scale to 12.
TEST_F(Glifos, AbbreviationsKeepTheirFloorGrownWithThePage) {
    struct Caso {
        const char* que;
        int resolucion, referencia, alto, esperado;
    };
    const Caso casos[] = {
        {"1000 pixels, 0.6 of the font", 20, 20, 16, 10},
        {"1000 pixels, at the floor", 20, 20, 12, 9},
        {"1000 pixels, a thumbnail's font keeps its size", 20, 20, 8, 8},
        {"a cell of a page of 1200", 23, 20, 17, 11},
        {"a cell of a page of 1500", 29, 20, 16, 14},
    };
    for (const Caso& c : casos) {
        DispositivoActual.PuntosPulgadaY = c.resolucion;
        DispositivoActual.ReferenciaY = c.referencia;
        g.Font.FijarHeight(-c.alto);
        Dibujar("y");
        ASSERT_EQ(g.Contar("TextOut"), 1) << c.que;
        EXPECT_EQ(std::abs(g.Primera("TextOut")->Font.Height), c.esperado) << c.que;
    }
}

// On a page larger than 1000 pixels a glyph drawn at the size that
// TamanoGlifosCrecido gives stands within a point of the 1000-pixel page's
// glyph grown, though the "Astro" face enlarges it 1.31 times and rounds to
// whole points again. The ring's 8 points grown to 12 at 1461 pixels drew
// the planets at 16 points where their 10 grow to 14.6; 11 draws them at 14.
TEST_F(Glifos, GrownSizeKeepsTheEnlargedGlyphToScale) {
    const auto dibujado = [&](int puntos) {
        g.Font.FijarSize(puntos);
        Dibujar("e");
        const auto textos = g.Buscar("TextOut");
        return textos.empty() ? 0 : textos.front()->Font.Size;
    };
    EXPECT_EQ(dibujado(TamanoGlifosCrecido("e", 8, 1.461)), 14);
    for (const char* cara : {"Astro", "Astrology"})
        for (double escala : {1.2, 1.461, 1.5, 2.37})
            for (int mil = 4; mil <= 30; ++mil) {
                FuenteSimbolosDibujo = cara;
                g.Font.Nombre = cara;
                const int tamano = TamanoGlifosCrecido("elhvmjs", mil, escala);
                EXPECT_LE(std::fabs(dibujado(tamano) - dibujado(mil) * escala), 1.0)
                    << cara << ", " << mil << " points at " << escala;
                // A face that draws glyphs at the font's size keeps the grown size.
                if (std::string(cara) == "Astrology") EXPECT_LE(std::fabs(tamano - mil * escala), 0.5);
            }
}

TEST_F(Glifos, RedTriangle) {
    g.Pen = TPluma{0x030303, 6, EstiloPluma::Solida};
    Dibujar("G");
    ASSERT_EQ(g.Contar("Polyline"), 1);
    const auto* p = g.Primera("Polyline");
    EXPECT_EQ(p->Args, (std::vector<int>{500, 488, 508, 508, 492, 508, 500, 488}));
    EXPECT_EQ(p->Pen.Color, ColorDeDispositivo(ColorHsb(0, 1, 1)));
    EXPECT_EQ(p->Pen.Ancho, 1);
    EXPECT_EQ(g.Pen, (TPluma{0x030303, 6, EstiloPluma::Solida}));
    EXPECT_EQ(semiAncho, 777);
    EXPECT_EQ(semiAlto, 777);
}

TEST_F(Glifos, NumbersInTheirAspectColours) {
    Dibujar(B({'#', 3}));
    const auto* t = g.Primera("TextOut");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Texto, "3");
    EXPECT_EQ(t->Font.Nombre, "Arial");
    EXPECT_EQ(std::abs(t->Font.Height), 30);
    // The aspect's hue, dark enough to read on white.
    EXPECT_EQ(t->Font.Color, ColorDeDispositivo(ColorLegibleSobre(ColorDeAspecto(3))));
    EXPECT_GE(RazonDeContraste(t->Font.Color & 0xFFFFFF, 0xFFFFFF), 3.0);
    // Centred: a 30-pixel cell 18 wide.
    EXPECT_EQ(t->Args, (std::vector<int>{491, 485}));
    EXPECT_EQ(semiAncho, 0);
    EXPECT_EQ(semiAlto, 0);
    Dibujar(B({'Z', 11}));
    EXPECT_EQ(g.Primera("TextOut")->Texto, "11");
    EXPECT_EQ(g.Primera("TextOut")->Font.Color, ColorDeDispositivo(ColorDeAspecto(11)));
}

TEST_F(Glifos, CompositeCodesAsRowsOfGlyphsAndNumbers) {
    struct Caso {
        std::string codigo;
        std::vector<std::string> textos;
    };
    const std::vector<Caso> casos = {
        {B({'=', 'l', 3, 12}), {"R", "3", "12"}},
        {B({'%', 's', 1, 5}), {"W", "1", "5"}},
        {"/ael", {"As", "Q", "R"}},
        {"/e|l", {"Q", "R"}},
        {B({'.', 'l', 'h', 122}), {"R", "S", "-6"}},
        {"^al", {"/", "As", "R"}},
        {CodigoGrado("g123.5"), {"5", "3", "30"}},
        {"$ab", {"As", "1"}},
    };
    for (const auto& c : casos) {
        Dibujar(c.codigo);
        EXPECT_EQ(g.Textos(), c.textos) << c.codigo;
        EXPECT_EQ(g.Font, fuente);
        EXPECT_EQ(g.Fondo, ModoFondo::Opaco);
    }
}

TEST_F(Glifos, CompositeRowPlacement) {
    // Height 22 (0.55 of 40), step 0.77 x 22; the row runs along the direction.
    const double paso = 0.77 * 22;
    Dibujar(B({'=', 'l', 3, 12}), 0.0, RGB(9, 9, 9));
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 3u);
    EXPECT_EQ(std::abs(textos[0]->Font.Height), 29);  // the Moon at 1.31 of 22
    EXPECT_EQ(textos[0]->Font.Color, ColorDeDispositivo(RGB(9, 9, 9)));
    // Characters at -1, 0 and 1 steps: the Moon's cell (17 wide) left of the
    // anchor, "3" (16 pixels high, 10 wide) centred on it, "12" one step right.
    EXPECT_EQ(textos[0]->Args[0], 483 - 8);
    EXPECT_EQ(textos[1]->Args, (std::vector<int>{495, 492}));
    EXPECT_EQ(textos[2]->Args[0], 517 - 9);
    EXPECT_EQ(semiAncho, int(std::nearbyint(3 * paso)));
    EXPECT_EQ(semiAlto, 0);

    // Straight up: the same row turned, all on one vertical.
    Dibujar(B({'=', 'l', 3, 12}), std::numbers::pi / 2);
    const auto arriba = g.Buscar("TextOut");
    ASSERT_EQ(arriba.size(), 3u);
    EXPECT_GT(arriba[0]->Args[1], arriba[1]->Args[1]);
    EXPECT_GT(arriba[1]->Args[1], arriba[2]->Args[1]);
    EXPECT_EQ(semiAncho, 0);
    EXPECT_EQ(semiAlto, int(std::nearbyint(3 * paso)));

    // A negative direction centres the row: -1.25, -0.25 and 0.75 steps.
    Dibujar(B({'=', 'l', 3, 12}), -0.0001);
    const auto centrada = g.Buscar("TextOut");
    ASSERT_EQ(centrada.size(), 3u);
    EXPECT_EQ(centrada[0]->Args[0], 500 + int(std::nearbyint(-1.25 * paso)) - 8);
    EXPECT_EQ(centrada[1]->Args[0], 500 + int(std::nearbyint(-0.25 * paso)) - 5);
    EXPECT_EQ(centrada[2]->Args[0], 500 + int(std::nearbyint(0.75 * paso)) - 9);
    // Codes of three characters come out the same either way.
    Dibujar("/el", 0.0);
    const auto derecha = g.Buscar("TextOut");
    ASSERT_EQ(derecha.size(), 2u);
    const int x0 = derecha[0]->Args[0], x1 = derecha[1]->Args[0];
    Dibujar("/el", -0.0001);
    EXPECT_EQ(g.Buscar("TextOut")[0]->Args[0], x0 - int(std::nearbyint(0.75 * paso)));
    EXPECT_EQ(g.Buscar("TextOut")[1]->Args[0], x1 - int(std::nearbyint(0.75 * paso)));

    // With "$" among the composition letters the row is smaller still.
    ComposicionRueda = "ch$";
    Dibujar(B({'=', 'l', 3, 12}));
    EXPECT_EQ(std::abs(g.Primera("TextOut")->Font.Height), int(std::nearbyint(15 * 1.31)));
}

TEST_F(Glifos, StarsAsDiscsOrWingdingsStars) {
    const auto tabla = TablaEstrellas;
    const int numero = NumeroEstrellas;
    TablaEstrellas.assign(4, TEstrellaFija{});
    NumeroEstrellas = 2;
    TablaEstrellas[1].Magnitud = 2.5f;
    TablaEstrellas[1].ColorPrincipal = RGB(255, 255, 0);
    TablaEstrellas[1].ColorSecundario = RGB(255, 0, 0);
    TablaEstrellas[2].Magnitud = 0.3f;
    TablaEstrellas[2].ColorPrincipal = RGB(0, 0, 255);
    TablaEstrellas[3].ColorSecundario = RGB(255, 0, 0);  // past the stars in use

    Dibujar(B({'*', 1, 0}));
    ASSERT_EQ(g.Contar("Ellipse"), 1);
    // F = 0.7 x 0.7; R = round(40 F / 4) = 5.
    EXPECT_EQ(g.Primera("Ellipse")->Args, (std::vector<int>{495, 495, 505, 505}));
    EXPECT_EQ(g.Primera("Ellipse")->Pen.Color, ColorDeDispositivo(RGB(255, 0, 0)));
    EXPECT_EQ(g.Primera("Ellipse")->Brush.Color, ColorDeDispositivo(RGB(255, 255, 0)));
    EXPECT_EQ(semiAncho, 5);
    EstrellasGrandes = true;
    Dibujar(B({'*', 1, 0}));
    EXPECT_EQ(g.Primera("Ellipse")->Args, (std::vector<int>{490, 490, 510, 510}));
    EstrellasGrandes = false;

    Dibujar(B({'*', 2, 0}));
    ASSERT_EQ(g.Contar("TextOut"), 1);
    const auto* t = g.Primera("TextOut");
    EXPECT_EQ(t->Texto, B({0xAD}));
    EXPECT_EQ(t->Font.Nombre, "Wingdings");
    EXPECT_EQ(std::abs(t->Font.Height), 32);  // round(40 x 1.15 x 0.7)
    EXPECT_EQ(t->Font.Color, ColorDeDispositivo(RGB(0, 0, 255)));
    EXPECT_EQ(semiAncho, 20);
    EXPECT_EQ(g.Font, fuente);

    for (const auto& codigo : {B({'*', 3, 0}), B({'*', 0, 0}), B({'*', 1, 1})}) {
        Dibujar(codigo);
        EXPECT_TRUE(g.Llamadas.empty());
        EXPECT_EQ(semiAncho, 0);
    }
    TablaEstrellas = tabla;
    NumeroEstrellas = numero;
}

TEST_F(Glifos, MeasuringGlyphTexts) {
    int ancho = 0, alto = 0;
    MedirGlifos("", ancho, alto, g);
    EXPECT_EQ(ancho, 1);
    EXPECT_EQ(alto, 1);
    MedirGlifos("t", ancho, alto, g);
    EXPECT_EQ(alto, 40);
    MedirGlifos("tel", ancho, alto, g);
    EXPECT_EQ(alto, 52);
    EXPECT_EQ(ancho, 31);
    EXPECT_EQ(g.Font, fuente);
    FuenteSimbolosDibujo = "Astrology";
    MedirGlifos("el", ancho, alto, g);
    EXPECT_EQ(alto, 40);
}

TEST_F(Glifos, ZodiacStamps) {
    g.Font.Nombre = "Arial";
    g.Font.FijarSize(9);
    g.Font.Color = 0x777777;
    g.Fondo = ModoFondo::Opaco;
    const TFuente antes = g.Font;
    EstamparSimboloGrueso(5, 100, 100, 30, 1, 1, RGB(255, 0, 0), g);
    const auto sellos = g.Buscar("TextOut");
    ASSERT_EQ(sellos.size(), 9u);
    for (const auto* s : sellos) {
        EXPECT_EQ(s->Texto, B({0x62}));
        EXPECT_EQ(s->Font.Nombre, "Wingdings");
        EXPECT_EQ(s->Font.Size, 30);
        EXPECT_EQ(s->Font.Color, ColorDeDispositivo(RGB(255, 0, 0)));
        EXPECT_EQ(s->Fondo, ModoFondo::Transparente);
    }
    // 30-pixel cell 18 wide, centred, at every offset of -1..1.
    EXPECT_EQ(sellos.front()->Args, (std::vector<int>{90, 84}));
    EXPECT_EQ(sellos.back()->Args, (std::vector<int>{92, 86}));
    EXPECT_EQ(g.Font.Nombre, antes.Nombre);
    EXPECT_EQ(g.Font.Size, antes.Size);
    EXPECT_EQ(g.Font.Color, antes.Color);
    EXPECT_EQ(g.Fondo, ModoFondo::Transparente);

    g.Limpiar();
    for (int signo = 1; signo <= 12; ++signo) EstamparSimbolo(signo, 100, 100, 30, 0, g);
    const auto textos = g.Textos();
    ASSERT_EQ(textos.size(), 12u);
    for (int signo = 1; signo <= 12; ++signo) EXPECT_EQ(textos[signo - 1], B({0x5D + signo}));
    g.Limpiar();
    EstamparSimbolo(0, 100, 100, 30, 0, g);
    EstamparSimbolo(13, 100, 100, 30, 0, g);
    EXPECT_TRUE(g.Llamadas.empty());
}

TEST_F(Glifos, LetterMedallion) {
    DibujarMedallaLetra('j', 'M', RGB(0, 0, 255), 0, 0, 300, 0, 300, g);
    const auto elipses = g.Buscar("Ellipse");
    ASSERT_EQ(elipses.size(), 3u);  // ring, its white centre, the disc at the midpoint
    // The symbol face at the size whose height reaches 300 / 15 = 20 pixels: r = round(0.68 x 20).
    EXPECT_EQ(elipses[2]->Args, (std::vector<int>{136, -14, 164, 14}));
    EXPECT_EQ(elipses[2]->Brush.Color, ColorDeDispositivo(0xFFFFFF));
    EXPECT_EQ(elipses[2]->Pen.Color, ColorDeDispositivo(RGB(0, 0, 255)));
    EXPECT_EQ(elipses[2]->Pen.Ancho, 10);  // half the medallion's pen
    const auto* t = g.Primera("TextOut");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Texto, "V");
    EXPECT_EQ(t->Font.Color, ColorDeDispositivo(ColorDeSimbolo("b", "j")));
    EXPECT_EQ(g.Font, fuente);
}

}  // namespace
