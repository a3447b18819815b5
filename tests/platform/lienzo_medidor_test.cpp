#include "platform/lienzo_medidor.h"
#include "platform/lienzo_grabador.h"

#include <gtest/gtest.h>

// A drawer tries a glyph on the measuring canvas: the boxes it gets are the
// real canvas' measures in the font set on the measurer, the real canvas is
// left as it was, and nothing is drawn on it.
TEST(LienzoMedidor, MideConElLienzoRealYNoDibuja) {
    LienzoGrabador real(400, 300);
    real.Font.Height = 10;
    LienzoMedidor m(real);
    EXPECT_EQ(m.Font.Height, 10);  // starts in the real canvas' font
    m.Font.Height = 20;
    m.TextOut(5, 7, "abc");      // 20 px high, 0.6 x 20 a byte
    m.MoveTo(100, 50);
    m.LineTo(90, 200);            // a line goes into the whole box only
    ASSERT_EQ(m.Textos.size(), 1u);
    EXPECT_EQ(m.Textos[0], (TRect{5, 7, 5 + 36, 7 + 20}));
    EXPECT_EQ(m.CajaTextos(), m.Textos[0]);
    EXPECT_TRUE(m.Hay);
    EXPECT_EQ(m.Todo, (TRect{5, 7, 101, 201}));
    EXPECT_EQ(real.Font.Height, 10);
    EXPECT_TRUE(real.Llamadas.empty());

    m.Vaciar();
    EXPECT_TRUE(m.Textos.empty());
    EXPECT_FALSE(m.Hay);
    m.Rectangle(30, 40, 10, 20);  // corners in any order
    EXPECT_EQ(m.Todo, (TRect{10, 20, 30, 40}));
    EXPECT_TRUE(m.Textos.empty());
}

// Measuring as a canvas of another resolution: a font given in points takes
// the pixel height it has there, rounded half away from zero as the real
// canvas rounds it; a font given in pixels keeps them. A larger page lays a
// layout out in the 1000-pixel page's letters so.
TEST(LienzoMedidor, MideALaResolucionDada) {
    LienzoGrabador real(1500, 1500, 144);
    LienzoMedidor m(real, 96, 96);
    EXPECT_EQ(m.PuntosPulgadaX(), 96);
    EXPECT_EQ(m.PuntosPulgadaY(), 96);
    struct Caso {
        int puntos, pixeles;
    };
    for (const Caso c : {Caso{9, 12}, Caso{10, 13}, Caso{11, 15}, Caso{12, 16}, Caso{1, 1}}) {
        m.Font.FijarSize(c.puntos);
        EXPECT_EQ(m.TextHeight("12"), c.pixeles) << c.puntos << " points";
        real.Font.FijarSize(c.puntos);
        EXPECT_EQ(real.TextHeight("12"), (c.puntos * 144 * 2 + 72) / 144) << "the real canvas keeps its own";
    }
    m.Font.FijarHeight(-20);
    EXPECT_EQ(m.TextHeight("12"), 20);
    EXPECT_EQ(real.Font.Size, 1);  // the real canvas' font put back
    LienzoMedidor propia(real);
    EXPECT_EQ(propia.PuntosPulgadaY(), 144);
}
