// The plates of "correlat" and the numbered figures of "diales" reached from a
// page with the program wired as the executable wires it: the families table
// lands in its cell, a dial figure takes the whole page.
#include <gtest/gtest.h>

#include "entorno_programa.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "harmonics/figurasarmonicas.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/recalculo.h"
#include "tests/comun/textoslegibles.h"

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

// The colour figures and the pi wheel say what they show: the name's colour
// with its three values, the key of the colour wheel's rings in its hole, and
// beside a pi wheel in a wide cell what its rays are. All at 9 pixels or more.
TEST_F(FigurasArmonicasPagina, ColorDelNombreCromaYPiSeExplican) {
    const double armonico = ArmonicoActual;
    ArmonicoActual = 1;
    DisenoActual = {"tabla=2,2", "nombre=210,0.6,0.9", "blob=1,1,1,1", "ajusta=chroma,1,1,1,2", "ajusta=pi,2,1,2,1"};
    TituloDisenoActual = "Color";
    // Measured as the picture measures its texts.
    auto imagen = CrearLienzoImagen(1000, 1000, 96);
    ASSERT_TRUE(imagen);
    LienzoGrabadorCopia lienzo(*imagen);
    DibujarPagina(lienzo, 1000, 1000);
    ArmonicoActual = armonico;
    const char* textos[] = {"Color del nombre de la ficha: tono 210, saturaci\xF3n 0.6, brillo 0.9",
                            "tono: el \xE1ngulo, en grados", "2, 4, 6, 8: saturaci\xF3n 0.9 a 0.6",
                            "3, 5, 7, 9: brillo 0.9 a 0.6", "Cifras de pi: el rayo marcado n",
                            "de pi (3, 1, 4, 1, 5, 9, 2, 6...);"};
    for (const char* t : textos) {
        const auto* texto = lienzo.BuscarTexto(t);
        ASSERT_NE(texto, nullptr) << t;
        EXPECT_GE(lienzo.AlturaFuente(texto->Font), 9) << t;
    }
}

// The domal diagram in a tall cell keeps its summary right over its circle
// and writes under it what circle, strokes and values are.
TEST_F(FigurasArmonicasPagina, DiagramaDomalConResumenJuntoYClave) {
    DisenoActual = {"tabla=5,1", "ajusta=domalis,1,1,1,5"};
    TituloDisenoActual = "Domal";
    auto imagen = CrearLienzoImagen(1000, 1000, 96);
    ASSERT_TRUE(imagen);
    LienzoGrabadorCopia lienzo(*imagen);
    DibujarPagina(lienzo, 1000, 1000);
    const LlamadaLienzo* resumen = nullptr;
    for (const auto* t : lienzo.Buscar("TextOut"))
        if (t->Texto.starts_with("z=")) resumen = t;
    ASSERT_NE(resumen, nullptr);
    // The circle's strokes start within a few lines of the summary.
    int arriba = 1000;
    for (const auto* c : lienzo.Buscar("LineTo"))
        if (c->Args[0] > resumen->Args[0]) arriba = std::min(arriba, c->Args[1]);
    EXPECT_LT(arriba - resumen->Args[1], 60);
    std::string todo;
    for (const std::string& t : lienzo.Textos()) todo += t + " ";
    for (const char* t : {"C\xEDrculo: las casas", "desv\xEDo por H", "z, la longitud del Sol"})
        EXPECT_NE(todo.find(t), std::string::npos) << t;
}
