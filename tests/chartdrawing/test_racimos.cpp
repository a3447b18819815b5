/*
 * Draws a ring of ticks on a recording canvas and compares the angle where each tick starts with
 * one worked out from the point longitudes. The recording is cleared before each drawing, so a
 * test sees just its latest call. PuntosDibujados has to be set first, since it decides which
 * points get ticks.
 */
#include <cmath>

#include "chartdrawing/racimos.h"
#include "foundations/estadoinicial.h"
#include "foundations/vectores.h"
#include "test_anillos_comun.h"
#include "tests/chartdrawing/figura_comun.h"

namespace {

constexpr int C = 500;
// C - p.y turns the downward screen axis upward, so angles grow counterclockwise.
double Angulo(TPunto p) { return NormalizarGrados(std::atan2(double(C - p.y), double(p.x - C)) * 180.0 / M_PI); }

class Racimos : public LienzoAnillos {
protected:
    // Screen angles of the ticks, in drawing order.
    std::vector<double> Marcas(char tipo, int N, const std::string& referencia = " ") {
        g.Limpiar();
        const auto puntos = ::Puntos({{"e", 10}, {"l", 100}, {"x", 200}});  // "x" is not active
        const double cuspides[12] = {30, 0, 0, 0, 0, 0, 0, 0, 0, 120, 0, 0};
        DibujarRacimos(C, C, 200, 300, 0, tipo, referencia, N, puntos, cuspides, g);
        std::vector<double> r;
        for (const auto* l : g.Buscar("LineTo")) r.push_back(std::round(Angulo(l->Desde)));
        return r;
    }
};

TEST_F(Racimos, KindsPlaceTheirAngles) {
    PuntosDibujados = "el";
    // The screen angle is the longitude plus 180: 10 gives 190. With N = 2 the point repeats at 10
    // + 180 = 190, drawn at 10.
    EXPECT_EQ(Marcas('*', 1), (std::vector<double>{190, 280}));
    EXPECT_EQ(Marcas('*', 2), (std::vector<double>{190, 10, 280, 100}));
    EXPECT_EQ(Marcas('!', 1), (std::vector<double>{235}));        // the midpoint 55
    EXPECT_EQ(Marcas('P', 1), (std::vector<double>{270, 90}));     // 90 and -90
    EXPECT_EQ(Marcas('*', 1, "a"), (std::vector<double>{220, 310}));  // from the first cusp
    EXPECT_EQ(Marcas('*', 1, "c"), (std::vector<double>{310, 40}));   // from the tenth
}

TEST_F(Racimos, NoRepetitionsDrawOnlyTheCircle) {
    PuntosDibujados = "el";
    EXPECT_TRUE(Marcas('*', 0).empty());
    EXPECT_TRUE(Marcas('P', -3).empty());
    EXPECT_EQ(g.Contar("Ellipse"), 1);
}

}  // namespace
