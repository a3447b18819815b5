// The harmonic figures and ephemeris items reach the painter and the formula
// graph through the hooks the program installs at start.
#include <gtest/gtest.h>

#include "app/instalar.h"
#include "chartdrawing/ejesefemerides.h"
#include "chartdrawing/itemsfiguras.h"
#include "chartdrawing/pintorcarta.h"
#include "shell/despachador.h"
#include "shell/ganchos.h"

namespace {

TEST(FigurasInstaladas, PainterItemsFormulaFiguresAndLabelTable) {
    // Once per process: other tests of this program may have wired it already.
    if (!DibujantesFormula().DibujarProyeccion) InstalarSubsistemas();
    for (char letra : {'O', 'w', 'E', '!', '*', 'P', 'C', 'V', 'W', 'U', 'S', 'b'})
        EXPECT_NE(DibujantesItems[static_cast<unsigned char>(letra)], nullptr) << letra;
    EXPECT_NE(DibujanteAnilloOcupacion, nullptr);
    EXPECT_TRUE(DibujantesElemento().count("DibujarEspiralZodiacal"));
    TDibujantesFormula& f = DibujantesFormula();
    ASSERT_TRUE(f.DibujarProyeccion);
    ASSERT_TRUE(f.DibujarEscalaArmonica);
    ASSERT_TRUE(f.LeerOndas);

    TOndasFormula ondas;
    f.LeerOndas("SQR:3:1:0:1", ondas);
    ASSERT_EQ(ondas.Cuenta, 3);
    EXPECT_DOUBLE_EQ(ondas.Armonicos[2], 3);
    EXPECT_DOUBLE_EQ(ondas.Amplitudes[3], 0.2);
    EXPECT_DOUBLE_EQ(ondas.Fases[1], 90);
    EXPECT_DOUBLE_EQ(ondas.MayorAmplitud, 1);

    ASSERT_TRUE(GanchosPrincipal().ReservarBuferes);
    GanchosPrincipal().ReservarBuferes();
    EXPECT_NE(EtiquetasFecha, nullptr);
    GanchosPrincipal().LiberarBuferes();
    EXPECT_EQ(EtiquetasFecha, nullptr);
}

}  // namespace
