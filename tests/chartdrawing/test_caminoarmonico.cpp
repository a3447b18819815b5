// The harmonic vector walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "chartdrawing/caminoarmonico.h"
#include "chartdrawing/enlaces.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "test_anillos_comun.h"

namespace {

class Camino : public LienzoAnillos {
protected:
    void SetUp() override {
        LienzoAnillos::SetUp();
        posiciones.fill(-1);
        DominiosArmonicos = "elhvmjs";
        EscalaOndas = "0.5";
        Subarmonico = 1;
    }
    void TearDown() override {
        ArmonicosActivosDibujo = "1-5";
        Subarmonico = 1;
        LienzoAnillos::TearDown();
    }
    // Slot of a letter of "lehvmjsunptGac".
    void Poner(char letra, double longitud) {
        const std::size_t i = CuerposPatron.find(letra);
        ASSERT_LT(i, posiciones.size());
        posiciones[i] = longitud;
    }
    std::array<double, 14> posiciones{};
};

TEST_F(Camino, BodiesInOneDirectionAddUpToTheirCount) {
    for (char c : std::string("elhv")) Poner(c, 40);
    const TResultadoCamino r = DibujarCaminoArmonico("o", posiciones, g, 34, 2, 200, 100, 500, 500, 0.0, 3);
    EXPECT_EQ(r.Cuenta, 4);
    EXPECT_NEAR(r.Fuerza, 4.0, 0.02);
    EXPECT_NEAR(r.Fase, 120.0, 0.5);  // 3 x 40
}

TEST_F(Camino, OppositeBodiesCancelAndUnlistedLettersAreSkipped) {
    DominiosArmonicos = "elxQ";
    Poner('e', 10);
    Poner('l', 190);
    const TResultadoCamino r = DibujarCaminoArmonico("o", posiciones, g, 34, 2, 200, 100, 500, 500, 0.0, 1);
    EXPECT_EQ(r.Cuenta, 2);
    EXPECT_NEAR(r.Fuerza, 0.0, 0.01);
}

// Seven bodies in one direction: the chain, and the resultant's arrow that
// ends with it, would reach 7 x 0.5 x 200 = 700 px from the centre; they stay
// within the band's radius 200, and the strength still counts the vectors.
TEST_F(Camino, LongChainStaysWithinTheBand) {
    for (const char* texto : {"", "ort"}) {
        g.Limpiar();
        for (char c : std::string("elhvmjs")) Poner(c, 30);
        const TResultadoCamino r = DibujarCaminoArmonico(texto, posiciones, g, 34, 2, 200, 100, 500, 500, 0.0, 1);
        EXPECT_EQ(r.Cuenta, 7);
        EXPECT_NEAR(r.Fuerza, 7.0, 0.05);
        int lejos = 0;
        for (const auto* c : g.Buscar("LineTo"))
            lejos = std::max({lejos, int(std::hypot(c->Args[0] - 500, c->Args[1] - 500)),
                              int(std::hypot(c->Desde.x - 500, c->Desde.y - 500))});
        EXPECT_GT(lejos, 150) << texto;
        EXPECT_LE(lejos, 205) << texto;
    }
}

TEST_F(Camino, MedallionsOnlyAtHarmonicOneWithoutO) {
    for (char c : std::string("elh")) Poner(c, 10.0 + 100 * (c - 'e'));
    DibujarCaminosArmonicos("", posiciones, g, 34, 2, 200, 100, 500, 500, 0.0);
    const int con = g.Contar("Ellipse");
    EXPECT_GE(con, 6);  // two medallions per body, each with its disc
    g.Limpiar();
    // "*" with the range "1-3": walks at 3, 2, 1, each with "o": no medallions.
    ArmonicosActivosDibujo = "1-3";
    DibujarCaminosArmonicos("*", posiciones, g, 34, 2, 200, 100, 500, 500, 0.0);
    int discosMedalla = 0;
    for (const auto* t : g.Buscar("TextOut")) discosMedalla += !t->Texto.empty();
    EXPECT_EQ(discosMedalla, 0);
}

}  // namespace
