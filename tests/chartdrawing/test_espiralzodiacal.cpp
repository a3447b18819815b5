// The helical zodiac strip.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chartdrawing/espiralzodiacal.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "test_anillos_comun.h"
#include "tests/comun/textoslegibles.h"

namespace {

class Espiral : public LienzoAnillos {
protected:
    void SetUp() override {
        LienzoAnillos::SetUp();
        PuntosDibujados = "elhv";
        Subarmonico = 1;
    }
    void TearDown() override {
        Subarmonico = 1;
        LienzoAnillos::TearDown();
    }
    std::vector<TPosicionItem> puntos{{"e", 100, 0}, {"l", 40, 0}, {"u", 250, 0}};
};

int Contar(const std::vector<TItemEspiral>& v, char tipo, bool soloVisibles) {
    int n = 0;
    for (const TItemEspiral& i : v) n += i.Tipo == tipo && (!soloVisibles || !i.Dibujado);
    return n;
}

TEST_F(Espiral, ItemsByModeAndSubHarmonic) {
    struct Caso {
        const char* parametros;
        int W;
        int ticks, signos, cuerpos;  // still to draw
    };
    const Caso casos[] = {
        {"c", 1, 13 + 2, 12, 2},  // two bodies of the active set, each a tick and a glyph
        {"c", 2, 25 + 2, 24, 2},
        {"", 1, 2, 0, 0},
        {"cf", 1, 2, 0, 0},
        // A coil of one turn shows the first third of the zodiac: the
        // boundaries at 0..120 degrees, the glyphs of the first four signs
        // (the fourth centred at strip angle 315) and the bodies at 40 and
        // 100 (strip angles 120 and 300).
        {"c,3,1", 1, 5 + 2, 4, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.parametros);
        const auto v = CrearItemsEspiral(LeerParametrosEspiral(c.parametros), c.W, puntos);
        EXPECT_EQ(Contar(v, 'r', true), c.ticks);
        EXPECT_EQ(Contar(v, 'z', true), c.signos);
        EXPECT_EQ(Contar(v, 'b', true), c.cuerpos);
    }
}

TEST_F(Espiral, ParametersAndTheItemLimit) {
    const TParametrosEspiral p = LeerParametrosEspiral("cf,2,,0.5,x,4");
    EXPECT_EQ(p.Modo, "cf");
    EXPECT_EQ(p.AnguloPorGrado, 2);
    EXPECT_EQ(p.Vueltas, 3);
    EXPECT_EQ(p.Deriva, 0.5);
    EXPECT_EQ(p.Inclinacion, 45);
    EXPECT_EQ(p.Divisor, 4);
    EXPECT_EQ(p.FactorExterior, 1.175);
    EXPECT_EQ(CrearItemsEspiral(LeerParametrosEspiral("c"), 10, puntos).size(), std::size_t(MaxItemsEspiral));
}

TEST_F(Espiral, DrawsTheBandAndItsItemsInTheBox) {
    DibujarEspiralZodiacal("", "c", dispositivo, puntos, 0, 0, 800, 600);
    // 541 band segments (T = 1080), each a white quadrilateral.
    EXPECT_EQ(g.Contar("Polygon"), 541);
    EXPECT_EQ(Textos().size(), 12u + 2u);  // the sign stamps and the two bodies
    for (const auto* l : g.Buscar("LineTo")) {
        EXPECT_GE(l->Args[0], -100);
        EXPECT_LE(l->Args[0], 900);
    }
    g.Limpiar();
    DibujarEspiralZodiacal("", "f", dispositivo, puntos, 20, 30, 800, 600);
    EXPECT_GE(g.Contar("Ellipse"), 1);  // the medallion of the red arrow
    // A bare coil says why in the box's upper left corner, inside the box.
    ASSERT_EQ(Textos().size(), 2u);
    EXPECT_EQ(Textos()[0].substr(0, 22), "Sin signos ni cuerpos:");
    for (const auto* t : g.Buscar("TextOut")) {
        EXPECT_GE(t->Args[0], 20);
        EXPECT_GE(t->Args[1], 30);
        EXPECT_LE(t->Args[0] + (6 * g.AlturaFuente(t->Font) * int(t->Texto.size()) + 5) / 10, 820);
        EXPECT_LE(t->Args[1] + g.AlturaFuente(t->Font), 100);
    }
}

// Bodies a degree apart, and a body whose glyph would land on the next turn's
// signs: every glyph is written, each clear of the others and in the box.
TEST_F(Espiral, CloseBodiesKeepTheirGlyphsApart) {
    const std::vector<TPosicionItem> juntos{{"e", 100, 0}, {"l", 101, 0}, {"h", 102, 0}, {"v", 40, 0}};
    // A coil of two turns at three turns a zodiac shows its first eight signs.
    for (const auto& [parametros, signos] : {std::pair{"c", 12u}, std::pair{"c,3,2,0.675,45,3.5", 8u}}) {
        SCOPED_TRACE(parametros);
        g.Limpiar();
        DibujarEspiralZodiacal("", parametros, dispositivo, juntos, 0, 0, 800, 600);
        EXPECT_EQ(Textos().size(), signos + 4u);
        EXPECT_TRUE(ComprobarTextosLegibles(g, {0, 0, 800, 600}, Holguras{{}, {"LineTo", "Polygon"}}));
    }
}

// Whatever the bodies, no glyph is written out of the box: a glyph of a crowd that finds no clear
// place takes the least bad one inside, where it stood at its own place past the box's edge. Seeded
// sets of ten bodies, six of them within ten degrees, on coils of three to five turns.
TEST_F(Espiral, NingunGlifoSaleDeLaCajaConCualquierRacimo) {
    PuntosDibujados = "elhvmjsunp";
    std::uint64_t x = 20261217;
    auto azar = [&x](double a, double b) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        return a + (b - a) * double(x % 1000000) / 1e6;
    };
    const std::string codigos = "elhvmjsunp";
    for (int n = 0; n < 300; ++n) {
        std::vector<TPosicionItem> cuerpos;
        const double racimo = azar(0, 360);
        for (std::size_t i = 0; i < codigos.size(); ++i)
            cuerpos.push_back({std::string(1, codigos[i]), i < 6 ? racimo + azar(0, 10) : azar(0, 360), 0});
        const std::string parametros = "c,3," + std::to_string(int(azar(3, 6))) + ",0.675,45,3.5";
        SCOPED_TRACE(testing::Message() << "set " << n << ", " << parametros);
        g.Limpiar();
        DibujarEspiralZodiacal("", parametros, dispositivo, cuerpos, 0, 0, 500, 500);
        ASSERT_TRUE(ComprobarTextosLegibles(g, {0, 0, 500, 500}, Holguras{{}, {"LineTo", "Polygon", "MoveTo"}}));
    }
}

// The letters mL, Li and Pr are named at the foot only where the band draws them: a coil of signs
// and bodies keys the corrected Lilith it shows; a bare coil, which draws no body, keys none.
TEST_F(Espiral, NamesOnlyTheLetterBodiesItDraws) {
    PuntosDibujados = "elhvy";
    const std::vector<TPosicionItem> conLilith{{"e", 100, 0}, {"y", 200, 0}};
    for (const auto& [parametros, clave] : {std::pair{"c", true}, std::pair{"", false}, std::pair{"f", false}}) {
        SCOPED_TRACE(parametros);
        g.Limpiar();
        DibujarEspiralZodiacal("", parametros, dispositivo, conLilith, 0, 0, 800, 600);
        bool letra = false, nombrada = false;
        for (const auto* t : g.Buscar("TextOut")) {
            letra |= t->Texto == "Li";
            nombrada |= t->Texto.find("Li: Lilith corregida") != std::string::npos;
        }
        EXPECT_EQ(letra, clave);
        EXPECT_EQ(nombrada, clave);
    }
}

TEST_F(Espiral, HugeCoilStaysBounded) {
    DibujarEspiralZodiacal("", "c,3,1e12,0.675,45,0", dispositivo, puntos, 0, 0, 800, 600);
    EXPECT_LE(g.Contar("Polygon"), 20001);
}

}  // namespace
