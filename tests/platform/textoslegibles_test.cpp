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

}  // namespace
