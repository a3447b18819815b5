// The readability check that figure tests call: texts out of the box,
// overlapping texts, lines out of the box, what is allowed by name, and the
// copying recorder that also paints a picture and measures with its fonts.
#include "tests/comun/textoslegibles.h"

#include <gtest/gtest.h>

#include "platform/fabricalienzos.h"

namespace {

TEST(TextosLegibles, FaltasYHolguras) {
    // Recorder metrics at 96 ppp, 8 points: 11 pixels high, 7 a character.
    struct Caso {
        const char* nombre;
        void (*dibujar)(LienzoGrabador&);
        Holguras holguras;
        bool bien;
    };
    const Caso casos[] = {
        {"texts side by side", [](LienzoGrabador& g) { g.TextOut(10, 10, "abc"); g.TextOut(40, 10, "def"); }, {}, true},
        {"texts over each other", [](LienzoGrabador& g) { g.TextOut(10, 10, "abcdef"); g.TextOut(30, 15, "x"); }, {},
         false},
        {"allowed to overlap by name",
         [](LienzoGrabador& g) { g.TextOut(10, 10, "abcdef"); g.TextOut(30, 15, "x"); }, {{"x"}, {}, 1}, true},
        {"blanks take no room", [](LienzoGrabador& g) { g.TextOut(10, 10, "ab      "); g.TextOut(26, 10, "cd"); }, {},
         true},
        {"text cut at the right", [](LienzoGrabador& g) { g.TextOut(90, 10, "abcdef"); }, {}, false},
        {"line out of the box", [](LienzoGrabador& g) { g.MoveTo(10, 10); g.LineTo(150, 10); }, {}, false},
        {"line allowed out", [](LienzoGrabador& g) { g.MoveTo(10, 10); g.LineTo(150, 10); }, {{}, {"LineTo"}, 1},
         true},
        {"ellipse inside", [](LienzoGrabador& g) { g.Ellipse(0, 0, 100, 100); }, {}, true},
        {"the same text twice", [](LienzoGrabador& g) { g.TextOut(10, 10, "abc"); g.TextOut(10, 10, "abc"); }, {},
         true},
        {"turned text out at the top", [](LienzoGrabador& g) { g.Font.Escapamiento = 900; g.TextOut(10, 20, "abcdef"); },
         {}, false},
    };
    for (const Caso& c : casos) {
        LienzoGrabador g(100, 100, 96);
        c.dibujar(g);
        EXPECT_EQ(static_cast<bool>(ComprobarTextosLegibles(g, {0, 0, 100, 100}, c.holguras)), c.bien) << c.nombre;
    }
}

TEST(TextosLegibles, LaCopiaPintaYMideConLaFuenteReal) {
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(200, 100, 96);
    ASSERT_NE(imagen, nullptr);
    LienzoGrabadorCopia g(*imagen);
    g.Font.FijarSize(10);
    const int w = g.TextWidth("MMMM");
    EXPECT_EQ(w, imagen->TextWidth("MMMM"));
    g.TextOut(10, 10, "MMMM");
    g.TextOut(10 + w - 3, 10, "MM");  // runs into the first by 3 pixels
    const auto r = ComprobarTextosLegibles(g, {0, 0, 200, 100});
    EXPECT_FALSE(r);
    g.Pen.Color = 0;
    g.Pen.Ancho = 3;
    g.MoveTo(0, 50);
    g.LineTo(199, 50);
    EXPECT_EQ(imagen->GetPixel(100, 50) & 0xFFFFFF, 0u);
    EXPECT_EQ(g.Contar("LineTo"), 1);
}

// With a smallest height every text under it is listed, however many: here
// twenty, each named once with how often it was drawn; texts at the height
// pass, and so does an empty text.
TEST(TextosLegibles, TodosLosTextosBajoLaAlturaMinima) {
    LienzoGrabador g(1000, 1000, 96);
    g.Font.FijarHeight(-8);
    for (int k = 0; k < 20; ++k) g.TextOut(10, 10 + 40 * k, "t" + std::to_string(k));
    g.TextOut(500, 10, "t0");
    g.TextOut(500, 50, "   ");
    g.Font.FijarHeight(-9);
    g.TextOut(500, 100, "alto");
    Holguras h;
    h.AlturaMinima = 9;
    const auto r = ComprobarTextosLegibles(g, {0, 0, 1000, 1000}, h);
    ASSERT_FALSE(r);
    const std::string m = r.message();
    EXPECT_NE(m.find("20 text(s) under 9 px"), std::string::npos) << m;
    EXPECT_NE(m.find("8 px \"t19\" at (10,770)"), std::string::npos) << m;
    EXPECT_NE(m.find("\"t0\" at (10,10) and 1 more time(s)"), std::string::npos) << m;
    EXPECT_EQ(m.find("alto"), std::string::npos) << m;
    // The same list from the height check alone.
    const auto solo = ComprobarAlturaMinima(g, 9);
    EXPECT_FALSE(solo);
    EXPECT_NE(std::string(solo.message()).find("20 text(s) under 9 px"), std::string::npos) << solo.message();
    EXPECT_TRUE(ComprobarAlturaMinima(g, 8));
    EXPECT_TRUE(ComprobarTextosLegibles(g, {0, 0, 1000, 1000}));  // no minimum asked: no fault
}

// A word drawn with a gap as wide as a space between its letters is a
// fault ("s ens ato/a"). Unantialiased text at the default hinting broke these
// words so at 10 and 11 pixels; the canvas hints fully, and they come out
// whole at every size a page uses. Glyph faces and texts of no words are not words.
TEST(TextosLegibles, PalabrasConHuecos) {
    AsegurarAplicacionQt();
    struct Caso {
        const char* cara;
        int alto;
        const char* texto;
    } casos[] = {
        {"Arial", 10, "sensato/a"},     {"Arial", 10, "optimismo, agresividad"},
        {"Arial", 11, "Transformada"},  {"Arial", 11, "permisividad, apertura"},
        {"Arial", 8, "Fourier muestra"}, {"Arial", 12, "sensato/a"},
        {"Arial", 10, "12 / 345"},      {"Astro", 10, "QRSTUVW"},
    };
    for (const Caso& c : casos) {
        auto imagen = CrearLienzoImagen(300, 100, 96);
        ASSERT_NE(imagen, nullptr);
        LienzoGrabadorCopia g(*imagen);
        g.Font.Nombre = c.cara;
        g.Font.FijarHeight(-c.alto);
        g.TextOut(10, 10, c.texto);
        Holguras h;
        h.Espaciado = true;
        EXPECT_TRUE(ComprobarTextosLegibles(g, {0, 0, 300, 100}, h)) << c.texto << " " << c.alto;
        // The measure behind the check: no gap inside a word as wide as a space.
        for (const std::string& w : textos_legibles_detalle::Palabras(c.texto)) {
            if (std::string(c.cara) != "Arial") break;
            const auto hueco = textos_legibles_detalle::HuecoEnPalabra(g.Font, 96, w);
            EXPECT_GT(hueco.Espacio, 0);
            EXPECT_LT(hueco.Mayor, hueco.Espacio) << w << " at " << c.alto << " px";
        }
    }
}

}  // namespace
