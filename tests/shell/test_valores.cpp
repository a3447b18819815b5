// Values of page commands: numbers naming the harmonic or sub-harmonic, age
// expressions and the sub-harmonic put into point texts.
#include <gtest/gtest.h>

#include "chartdrawing/disenorueda.h"
#include "entorno_shell.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "shell/valores.h"

using namespace prueba_shell;

// Checks how the text of a page command turns into a number, an age in years or a rewritten text.
// The inputs are globals such as ArmonicoActual, Subarmonico and RegistroActual, so each test sets
// the ones it relies on before calling. SetUp runs the base set-up before IniciarMemoria, and
// TearDown undoes the two in reverse order.
class Valores : public EntornoShell {
protected:
    void SetUp() override {
        EntornoShell::SetUp();
        IniciarMemoria();
    }
    void TearDown() override {
        LiberarMemoria();
        EntornoShell::TearDown();
    }
};

TEST_F(Valores, TextoTrasElIgual) {
    EXPECT_EQ(ValorDeOrden("armonico=5"), "5");
    EXPECT_EQ(ValorDeOrden("armonico"), "");
    EXPECT_EQ(ValorDeOrden("pizarra=3,zoom=2"), "3,zoom=2");
    // The value is cut at 255 characters, so 300 letters come back as 255.
    EXPECT_EQ(ValorDeOrden("x=" + std::string(300, 'a')).size(), 255u);
}

TEST_F(Valores, NumerosQueNombranElArmonico) {
    ArmonicoActual = 3.0;
    Subarmonico = 2.12345678;
    struct Caso {
        const char* orden;
        double defecto, esperado;
    };
    const Caso casos[] = {
        {"armonico=ondaarm", 1, 2.123457},  // the sub-harmonic to six decimals
        {"armonico=armonico", 1, 3.0},
        {"armonico", 1, 3.0},  // without "=" the keyword itself is read
        {"ondaarm", 1, 2.123457},
        {"delta", 1, 1.0},
        {"fecha+", 0, 0.0},
        {"armonico= 7.5 ", 1, 7.5},
        {"armonico=siete", 1, 1.0},
    };
    for (const Caso& c : casos) EXPECT_NEAR(LeerValorReal(c.orden, c.defecto), c.esperado, 1e-12) << c.orden;

    // Both values are exact halves: 2.5 must give 2 and 3.5 must give 4, which neither truncation
    // nor rounding halves up would produce together.
    Subarmonico = 2.5;
    ArmonicoActual = 3.5;
    struct CasoEntero {
        const char* orden;
        int esperado;
    };
    const CasoEntero enteros[] = {
        {"genios=ondaarm", 2},  // halves go to the even neighbour
        {"baseZ=armonico", 4},
        {"capa", 1},
        {"genios=7.6", 8},
        {"baseZ=doce", 1},
    };
    for (const CasoEntero& c : enteros) EXPECT_EQ(LeerValorEntero(c.orden, 1), c.esperado) << c.orden;
}

TEST_F(Valores, ExpresionesDeEdad) {
    RegistroActual->Fecha = "24/2/1850";
    RegistroActual->Hora = "12:00";
    RegistroActual->DifGMT = "0:00";
    // Only the "*" forms use this age: "*2" gives 30 + 2 = 32, while "+5" stays 5.
    const double pagina = 30.0;
    struct Caso {
        const char* texto;
        double primera, esperado;
    };
    // Results are in years, so "3l" is three months of 27.32158213 days over 365.2422, about
    // 0.224. "@12" returns the third argument, 7, but "@" gives 0 when that is EdadSinFijar.
    const Caso casos[] = {
        {"", EdadSinFijar, 0.0},
        {"2.5", EdadSinFijar, 2.5},
        {"2.5a", EdadSinFijar, 2.5},
        {"10d", EdadSinFijar, 10 / 365.2422},
        {"3l", EdadSinFijar, 3 * 27.32158213 / 365.2422},
        {"ld", EdadSinFijar, 0.0},
        {"*2", EdadSinFijar, 32.0},
        {"-*2", EdadSinFijar, -32.0},
        {"+5", EdadSinFijar, 5.0},
        {"@", EdadSinFijar, 0.0},
        {"@12", 7.0, 7.0},
        // A date: the years from the record's birth to it.
        {"24/2/1900", EdadSinFijar, FechaANumeroDia(1900, 2, 24, 12, 0, 0) / 365.2422 -
                                        FechaANumeroDia(1850, 2, 24, 12, 0, 0) / 365.2422},
    };
    for (const Caso& c : casos) EXPECT_NEAR(ValorEdad(c.texto, pagina, c.primera), c.esperado, 1e-9) << c.texto;
}

TEST_F(Valores, SubarmonicoEnLosTextos) {
    Subarmonico = 3.4;
    SubarmonicoUsado = false;
    EXPECT_EQ(SustituirSubarmonicoPartes("lh"), "lh");
    EXPECT_FALSE(SubarmonicoUsado);
    EXPECT_EQ(SustituirSubarmonicoPartes("/@,e/@x"), "/3,e/3x");
    EXPECT_TRUE(SubarmonicoUsado);
    EXPECT_TRUE(DisenoUsaSubarmonico);
    // Cleared again so that the last check can only pass through the second function.
    SubarmonicoUsado = false;
    // Here the letters after "@" go too, up to the comma, whereas the call for parts keeps its
    // "x".
    EXPECT_EQ(SustituirSubarmonicoActivos("armactiv=1-@xx,7"), "armactiv=1-3,7");
    EXPECT_TRUE(SubarmonicoUsado);
}
