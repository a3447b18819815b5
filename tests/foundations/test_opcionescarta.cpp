/*
 * Checks the chart options record: its defaults, the copies the program keeps, the words that
 * change it and the short texts written from it. Most readers and writers are given a local record
 * or flag, and the readers change it in place, while EtiquetaModo takes no argument and reads the
 * global OpcionesCarta. Those globals outlive a test, so the fixture sets the start values before
 * and after each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/texto1252.h"

namespace {

class OpcionesCartaTest : public ::testing::Test {
protected:
    void SetUp() override { FijarValoresIniciales(); }
    void TearDown() override { FijarValoresIniciales(); }
};

TEST_F(OpcionesCartaTest, ValoresPorDefectoYCopias) {
    const TOpcionesCarta d = OpcionesCartaPorDefecto();
    EXPECT_EQ(d.Helio, 0);
    EXPECT_EQ(d.Modo, ModoEcliptica);
    EXPECT_EQ(d.Sideral, 0);
    EXPECT_EQ(d.DesplazarAR + d.DesplazarDivisiones + d.ProyectarCasas, 0);
    EXPECT_EQ(d.Divisiones, 12.0);
    EXPECT_EQ(d.Desplazamiento, 0.0);
    EXPECT_EQ(d.Tasa, 0.9856473320990838);
    EXPECT_EQ(d.Oblicuidad, 23.439);
    EXPECT_EQ(d.LatitudCarta + d.SideralCarta + d.AscendenteCarta, 0.0);

    // The state holds the defaults from program start.
    EXPECT_EQ(OpcionesCarta, d);

    // One field is changed in each of three copies, so a copy that FijarOpcionesPorDefecto missed
    // would fail its comparison.
    OpcionesCarta.Modo = 1;
    OpcionesCarta.Sideral = 1;
    OpcionesCargadas.Oblicuidad = 1;
    OpcionesAlternas.Helio = 1;
    FijarOpcionesPorDefecto();
    EXPECT_EQ(OpcionesCarta, d);
    EXPECT_EQ(OpcionesCargadas, d);
    EXPECT_EQ(OpcionesAlternas, d);
    // The heliocentric copy differs from the defaults in this one field only.
    TOpcionesCarta helio = d;
    helio.Helio = 1;
    EXPECT_EQ(OpcionesHelio, helio);

    EXPECT_EQ(ArmonicoActual, 1.0);
    EXPECT_EQ(Subarmonico, 1.0);
    EXPECT_FALSE(SubarmonicoUsado);
    EXPECT_EQ(CicloProfecciones, 12.0);
    EXPECT_EQ(EdadDirecciones, 0.0);
    EXPECT_EQ(EstiloProgresion, 3);
    EXPECT_EQ(SistemaCasas, 0);
    EXPECT_EQ(SistemaCasasVigente, 0);
    EXPECT_STREQ(NombresSistemasCasas[0], "PLACIDUS");
    EXPECT_STREQ(NombresSistemasCasas[3], "TOPOCENTRICO");
    EXPECT_STREQ(NombresSistemasCasas[10], "---");
}

TEST_F(OpcionesCartaTest, PrefijoDeOpciones) {
    struct Caso {
        TOpcionesCarta r;
        const char* prefijo;
    };
    // With every option on, the expected text also fixes the order of the pieces: centre, mode,
    // sidereal mark, "p", divisions and "z".
    TOpcionesCarta todas{.Helio = 1, .Modo = ModoDomal, .Sideral = 1, .DesplazarAR = 1,
                         .DesplazarDivisiones = 1, .ProyectarCasas = 1};
    // The divisions appear only when DesplazarDivisiones is set, which is why the plain record
    // gives no text although it holds 12 divisions.
    const Caso casos[] = {
        {TOpcionesCarta{}, ""},
        {TOpcionesCarta{.DesplazarDivisiones = 1, .Divisiones = 12.5}, "f12:"},  // half to even
        {TOpcionesCarta{.DesplazarDivisiones = 1, .Divisiones = 13.5}, "f14:"},
        {todas, "H:DM:*:p:f12:z:"},
        {TOpcionesCarta{.Helio = 1, .Modo = ModoAscensionRecta, .Sideral = 1}, "H:AR:*:"},
        {TOpcionesCarta{.Modo = ModoHorizontal}, "CI:"},
        {TOpcionesCarta{.Modo = ModoGeomagnetico}, ""},
        {TOpcionesCarta{.Helio = 2}, ""},  // only the value 1 reads as heliocentric
    };
    for (const auto& c : casos) EXPECT_EQ(PrefijoDeOpciones(c.r), c.prefijo);
}

TEST_F(OpcionesCartaTest, LeerSiNo) {
    struct Caso {
        std::string palabra;
        std::uint8_t antes, despues;
    };
    // An empty word flips the flag, while an unknown word leaves it as it was. "sino" shows that
    // the whole word is compared, not just its first two letters.
    const Caso casos[] = {
        {"sí"_cp, 0, 1}, {"SI", 0, 1}, {"Si", 0, 1}, {"no", 1, 0}, {"", 0, 1}, {"", 1, 0},
        {"quizá"_cp, 1, 1}, {"quizá"_cp, 0, 0}, {"sino", 0, 0},
    };
    for (const auto& c : casos) {
        std::uint8_t f = c.antes;
        LeerSiNo(c.palabra, f);
        EXPECT_EQ(f, c.despues) << c.palabra << " " << int(c.antes);
    }
}

TEST_F(OpcionesCartaTest, PalabrasDeModo) {
    struct Caso {
        bool ejes;  // "ejes" (LeerModoCoordenadas) or "A.R." (LeerSiNoOpcion)
        std::string palabra;
        std::uint8_t modo, sideral, modoFinal, sideralFinal;
    };
    // Modes here are 1 right ascension, 2 ecliptic, 3 horizontal and 4 domal. An empty word for
    // "A.R." switches right ascension on, or back to the ecliptic if it was on; for "ejes" it
    // leaves the mode alone. The Sideral rule runs even after an unknown word: "quizá" keeps mode
    // 3 but clears Sideral, and "xyz" does the same in mode 1.
    const Caso casos[] = {
        // "A.R.": Sideral survives only in right ascension.
        {false, "", 3, 1, 1, 1},
        {false, "", 1, 1, 2, 0},
        {false, "no", 1, 1, 2, 0},
        {false, "No", 2, 1, 2, 0},
        {false, "sí"_cp, 2, 1, 1, 1},
        {false, "quizá"_cp, 3, 1, 3, 0},
        // "ejes": Sideral survives only on the ecliptic.
        {true, "azimut", 2, 1, 3, 0},
        {true, "acimut", 2, 1, 3, 0},
        {true, "eclip", 1, 1, 2, 1},
        {true, "ecuador", 2, 1, 1, 0},
        {true, "AR", 2, 1, 1, 0},
        {true, "domal", 2, 1, 4, 0},
        {true, "xyz", 2, 1, 2, 1},
        {true, "xyz", 1, 1, 1, 0},
        {true, "", 3, 1, 3, 0},
    };
    for (const auto& c : casos) {
        TOpcionesCarta r;
        r.Modo = c.modo;
        // Each case starts with Sideral on, so clearing it is visible in the result.
        r.Sideral = c.sideral;
        if (c.ejes) LeerModoCoordenadas(c.palabra, r);
        else LeerSiNoOpcion(c.palabra, r);
        EXPECT_EQ(r.Modo, c.modoFinal) << c.palabra << " ejes=" << c.ejes;
        EXPECT_EQ(r.Sideral, c.sideralFinal) << c.palabra << " ejes=" << c.ejes;
    }
}

TEST_F(OpcionesCartaTest, EtiquetaModo) {
    struct Caso {
        std::uint8_t helio, modo;
        const char* etiqueta;
    };
    // The letter comes from Helio, and "q" is added for mode 1 alone: domal mode 4 reads the same
    // as the ecliptic.
    const Caso casos[] = {{0, 2, "(G)"}, {0, 1, "(Gq)"}, {1, 2, "(H)"}, {1, 1, "(Hq)"}, {0, 4, "(G)"}};
    for (const auto& c : casos) {
        OpcionesCarta.Helio = c.helio;
        OpcionesCarta.Modo = c.modo;
        EXPECT_EQ(EtiquetaModo(), c.etiqueta);
    }
}

}  // namespace
