// Where a map's labels go when their own places are taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "globes/colocacionrotulos.h"
#include "tests/comun/cajas.h"

using pruebas_cajas::Solapan;

namespace {

TRect Movida(const TRect& c, TPunto d) { return {c.Left + d.x, c.Top + d.y, c.Right + d.x, c.Bottom + d.y}; }

bool TapaAlguna(const TRect& r, const std::vector<TRect>& cajas) {
    for (const TRect& c : cajas)
        if (Solapan(r, c)) return true;
    return false;
}

// A label 10 x 10 whose place, right above its body's marker, half covers a sign's disc.
const TRect kMarco{0, 0, 200, 100};
const TRect kRotulo{95, 40, 105, 50};
const TRect kMarca{97, 50, 103, 56};

}  // namespace

// A free place keeps its label; a label on a mark goes to the free place nearest its own, and with
// two as near, the way it steps first; no label covers a mark or a label placed before it.
TEST(ColocacionRotulos, CadaRotuloAlLugarLibreMasCercano) {
    struct Caso {
        const char* que;
        std::vector<TRect> marcas;
        int direccion;
        TPunto esperado;
    };
    const Caso casos[] = {
        {"its place free", {kMarca}, -1, {0, 0}},
        // The disc covers the label's lower half: half a step up clears it.
        {"a disc under its lower half", {kMarca, {90, 45, 110, 65}}, -1, {0, -5}},
        // A whole step up or down clears it, sooner than going beside; up and down are as far, and the
        // label steps its own way.
        {"a disc on its middle, stepping up", {{90, 43, 110, 47}}, -1, {0, -10}},
        {"a disc on its middle, stepping down", {{90, 43, 110, 47}}, 1, {0, 10}},
        // A column of marks through its place from the frame's top: it goes beside them, left and right
        // being as far.
        {"a column through it", {kMarca, {92, 0, 108, 60}}, -1, {-15, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ColocacionRotulos colocacion(kMarco);
        for (const TRect& m : c.marcas) colocacion.Ocupar(m);
        const TPunto d = colocacion.Colocar(kRotulo, c.direccion);
        EXPECT_EQ(d.x, c.esperado.x);
        EXPECT_EQ(d.y, c.esperado.y);
        EXPECT_FALSE(TapaAlguna(Movida(kRotulo, d), c.marcas));
    }

    // Ten labels on one place, round a sign's disc: each finds a place of its own, inside the frame and
    // off the disc, and the nearest ones are taken first.
    ColocacionRotulos colocacion(kMarco);
    const TRect disco{85, 45, 115, 75};
    colocacion.Ocupar(disco);
    std::vector<TRect> puestas{disco};
    int antes = 0;
    for (int i = 0; i < 10; ++i) {
        const TPunto d = colocacion.Colocar(kRotulo, -1);
        const TRect r = Movida(kRotulo, d);
        EXPECT_FALSE(TapaAlguna(r, puestas)) << "label " << i << " at " << r.Left << "," << r.Top;
        EXPECT_TRUE(r.Left >= kMarco.Left && r.Right <= kMarco.Right && r.Top >= kMarco.Top && r.Bottom <= kMarco.Bottom);
        const int lejos = d.x * d.x + d.y * d.y;
        EXPECT_GE(lejos, antes);
        antes = lejos;
        puestas.push_back(r);
    }
}

// A copy that stands for its body's column at the frame's edge moves along the column only; with no
// free place left in the frame a label takes the place it overlaps least and stays in the frame.
TEST(ColocacionRotulos, SoloEnSuColumnaYSinLugarLibreElDeMenosSolape) {
    {
        ColocacionRotulos colocacion(kMarco);
        colocacion.Ocupar({0, 0, 200, 10});
        colocacion.Ocupar({0, 10, 90, 30});
        const TPunto d = colocacion.Colocar({95, 0, 105, 10}, 1, true);
        EXPECT_EQ(d.x, 0);
        EXPECT_EQ(d.y, 10);
    }
    {
        ColocacionRotulos colocacion(kMarco);
        // The frame covered but for a thin strip at the bottom, which the label half fits.
        colocacion.Ocupar({0, 0, 200, 95});
        const TPunto d = colocacion.Colocar(kRotulo, -1);
        const TRect r = Movida(kRotulo, d);
        EXPECT_EQ(r.Bottom, kMarco.Bottom);
        EXPECT_GE(r.Top, kMarco.Top);
    }
}
