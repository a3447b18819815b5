// The plates of "correlat" and the numbered figures of "diales" reached from a
// page with the program wired as the executable wires it: the families table
// lands in its cell, a dial figure takes the whole page.
#include <gtest/gtest.h>

#include "entorno_programa.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "harmonics/figurasarmonicas.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/recalculo.h"

using namespace prueba_programa;

class FigurasArmonicasPagina : public EntornoPrograma {};

TEST_F(FigurasArmonicasPagina, FamiliasEnSuCeldaYDialEnLaPagina) {
    const double sub = Subarmonico;
    Subarmonico = 12;
    DisenoActual = {"tabla=2,2", "correlat=Families,1,1,2,2"};
    TituloDisenoActual = "Familias";
    LienzoGrabador lienzo(1200, 800, 96);
    DibujarPagina(lienzo, 1200, 800);
    Subarmonico = sub;
    const LlamadaLienzo* rotulo = nullptr;
    for (const auto* t : lienzo.Buscar("TextOut"))
        if (t->Texto.rfind("CZA 12", 0) == 0) rotulo = t;
    ASSERT_NE(rotulo, nullptr) << lienzo.Volcado().substr(0, 2000);
    // The box is the lower right cell: the caption lies in it.
    EXPECT_GT(rotulo->Args[0], 500);
    EXPECT_GT(rotulo->Args[1], 300);
    EXPECT_GT(CajaFigura.X, 500);
    EXPECT_EQ(lienzo.BuscarTexto("correlat: no disponible todavía"_cp), nullptr);

    DisenoActual = {"diales=S97I1^3"};
    lienzo.Limpiar();
    DibujarPagina(lienzo, 1200, 800);
    EXPECT_EQ(lienzo.BuscarTexto("diales: no disponible todavía"_cp), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("180º"_cp), nullptr);
    EXPECT_EQ(lienzo.BuscarTexto("Fig. I.1"), nullptr);
}
