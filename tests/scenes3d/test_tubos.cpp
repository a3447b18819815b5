// Tube blocks: counts, geometry of the corners and the file modes.
#include <cmath>

#include "scenes3d/patches/tubos.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

// Checks the triangle text that TextoTuboPtc builds for a tapered tube and how EscribirTuboPtc
// stores it. Both tests use the same branch along z, whose radius falls from 1 to 0.5 over a
// length of 2, so the expected radius of a corner follows from its height. The first test reads
// the text back as patches, the second compares whole files.
TRama RamaVertical() {
    TRama r;
    r.Eje = {0, 0, 1};
    r.Traves1 = {1, 0, 0};
    r.Traves2 = {0, 1, 0};
    r.Inicio = 0;
    r.Fin = 2;
    r.RadioInicio = 1;
    r.RadioFin = 0.5;
    r.Tono = 0;
    r.Saturacion = 1;
    r.Brillo = 1;
    return r;
}

class Tubos : public EntornoEscenas {};

}  // namespace

TEST_F(Tubos, CuentasYVerticesSobreElCono) {
    struct Caso {
        int pasoLados, pasoAnillos, lados, anillos;
        bool arbol;
        std::size_t parches;
    };
    // Two triangles to a cell: 6 sides x 2 rings give 24, and 4 x 3 plus the label give 25.
    const Caso casos[] = {
        {1, 1, 6, 2, false, 24}, {1, 1, 2, 0, false, 6},  // at least 3 sides and 1 ring
        {2, 1, 6, 2, false, 12}, {1, 1, 4, 3, true, 25},  // stride halves; tree adds the label
    };
    for (const auto& c : casos) {
        const std::string t = TextoTuboPtc(RamaVertical(), c.pasoLados, c.pasoAnillos, c.lados, c.anillos, 0, c.arbol);
        TCabeceraParches cab;
        const auto p = Leer(t, &cab);
        ASSERT_EQ(p.size(), c.parches) << c.lados << " " << c.anillos;
        EXPECT_EQ(t.substr(0, t.find("\r\n")), std::to_string(c.parches));
        // Tube corners lie on the cone: radius 1 at z = 0 down to 0.5 at z = 2.
        const std::size_t tubo = c.arbol ? p.size() - 1 : p.size();
        for (std::size_t i = 0; i < tubo; ++i)
            for (const auto& v : p[i].V)
                EXPECT_NEAR(std::hypot(v.x, v.y), 1 - 0.25 * v.z, 2e-4) << i;
        // The label is the last patch and sits past the tube's end, at 2 + 2/3, so the cone check
        // above leaves it out.
        if (c.arbol) {
            EXPECT_NEAR(p.back().V[0].z, 8.0 / 3.0, 1e-4);
        }
    }
}

TEST_F(Tubos, ModoAnadeOReescribeYNombreDesnudo) {
    const TRama r = RamaVertical();
    EscribirTuboPtc("w", "../sub/tubo.ptc", r, 1, 1, 3, 1, 0);
    EXPECT_TRUE(fs::exists(carpeta_ / "tubo.ptc"));
    EXPECT_FALSE(fs::exists(carpeta_.parent_path() / "sub"));
    // Appending puts a second complete text, count line included, after the first.
    EscribirTuboPtc("a", "tubo.ptc", r, 1, 1, 3, 1, 0);
    EXPECT_EQ(LeerTodo(carpeta_ / "tubo.ptc"), TextoTuboPtc(r, 1, 1, 3, 1, 0) + TextoTuboPtc(r, 1, 1, 3, 1, 0));
    EscribirTuboPtc("w", "tubo.ptc", r, 1, 1, 3, 1, 0);
    EXPECT_EQ(LeerTodo(carpeta_ / "tubo.ptc"), TextoTuboPtc(r, 1, 1, 3, 1, 0));
    EXPECT_THROW(EscribirTuboPtc("w", "", r, 1, 1, 3, 1, 0), std::runtime_error);
}
