// The "kino" element through the page's element dispatcher in the started
// program: a fresh working folder holds the shipped crystal and pad files,
// so the patch file named by the current record draws; the chart gives the
// view; "anova.ryt", "v.zil" and "view.zil" are written beside it.
#include <gtest/gtest.h>

#include <array>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "entorno_programa.h"
#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "platform/lienzo_grabador.h"
#include "shell/despachador.h"
#include "shell/principal.h"
#include "shell/recalculo.h"

using namespace prueba_programa;

class ElementoKino : public EntornoPrograma {};

TEST_F(ElementoKino, DibujaElArchivoDeParchesDeLaFicha) {
    ASSERT_TRUE(fs::exists(trabajo / "Xtal.Xtl"));
    ASSERT_TRUE(fs::exists(trabajo / "ANOVA.PAD"));
    // Two triangles, one facing the viewer at latitude 90, one away from it.
    ASSERT_TRUE(EscribirArchivoSeguro(trabajo / "dos.ptc",
                                      "999999 @L1 Dos\r\n\r\n200 0 0 0\r\n0 200 0 0\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n"
                                      "\r\n0 0 200 0\r\n0 0 0 0\r\n0 0 1\r\n0 1 1\r\n1 0 1\r\n"));
    ventana->Nombre->setText("dos.ptc");
    ventana->Fecha->setText("1/1/2022");
    ventana->Hora->setText("0:00");
    ventana->DifHGMT->setText("0:00");
    ventana->Lugar->setText("Madrid");
    ventana->Latitud->setText("90:00 N");
    ventana->Longitud->setText("0:00 E");
    LeerFichaDeFormulario(*RegistroActual);
    TCarta carta;
    ASSERT_TRUE(CargarCartaDeRegistro(*RegistroActual, carta));
    carta.Latitud = 90.0;
    carta.Longitud = -90.0;
    std::array<TCarta*, 1> cartas{&carta};
    LienzoGrabador lienzo(800, 800, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, 800, 800, 96);
    d.ModoColor = 2;
    const TDispositivo antes = DispositivoActual;
    DispositivoActual = d;
    DibujarElemento("w", "kino", "5,3,3/1", "clasicos", d, 100, 100, 600, 600, 1, 1, cartas);
    DispositivoActual = antes;

    const auto poligonos = lienzo.Buscar("Polygon");
    ASSERT_EQ(poligonos.size(), 2u);
    // Painter's order: the lower triangle first; the upper one shows its back colour.
    EXPECT_EQ(poligonos[0]->Brush.Color, ColorDeDispositivo(RGB(200, 0, 0)));
    EXPECT_EQ(poligonos[1]->Brush.Color, ColorDeDispositivo(RGB(0, 0, 0)));
    EXPECT_NE(lienzo.BuscarTexto("Dos"), nullptr);
    for (const char* f : {"anova.ryt", "v.zil", "view.zil"}) EXPECT_TRUE(fs::exists(trabajo / f)) << f;
}
