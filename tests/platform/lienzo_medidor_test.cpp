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
