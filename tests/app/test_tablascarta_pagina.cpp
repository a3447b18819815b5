// The chart tables on a page of the program wired as the executable wires
// it: the aspect grid, the planet table, the colour block, the calendar
// constants of "ajusta", the house-variables element and the firdaria, each
// reaching its drawer (no "not available" notice) and writing what it writes.
#include <gtest/gtest.h>

#include "entorno_programa.h"
#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "platform/lienzo_grabador.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/recalculo.h"

using namespace prueba_programa;

class TablasCartaPagina : public EntornoPrograma {};

TEST_F(TablasCartaPagina, CadaTablaLlegaASuDibujante) {
    ventana->Nombre->setText("120,1,1");
    ventana->Fecha->setText("1/1/2000");
    ventana->Hora->setText("12:00");
    ventana->DifHGMT->setText("0:00");
    ventana->Lugar->setText("Madrid");
    ventana->Latitud->setText("40:25 N");
    ventana->Longitud->setText("3:42 W");
    LeerFichaDeFormulario(*RegistroActual);
    DisenoActual = {"tabla=3,3",          "cuadroA=1,1,1,1",   "tablaPl=1,1,1,2", "blob=1,1,1,3",
                    "ajusta=trevane,1,1,2,1", "zdba=1,1,2,2", "fardarias=1,1,2,3"};
    TituloDisenoActual = "Tablas";
    LienzoGrabador lienzo(1200, 900, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, 1200, 900, 96);
    d.ModoColor = 2;  // in colour, so that the block shows its hue
    const TDispositivo antes = DispositivoActual;
    DispositivoActual = d;
    DibujarPaginaActual();
    DispositivoActual = antes;

    for (const auto& t : lienzo.Textos()) EXPECT_EQ(t.find("no disponible"), std::string::npos) << t;
    bool latit = false, dia = false, firdaria = false;
    for (const auto& t : lienzo.Textos()) {
        latit = latit || t.find("Latit") != std::string::npos;
        dia = dia || t == "D\xED" "a   " + std::string(7, ' ') + "2451545.00000000";
        firdaria = firdaria || t.starts_with(" ee ") || t.starts_with(" ll ");
    }
    EXPECT_TRUE(latit);
    EXPECT_TRUE(dia);
    EXPECT_TRUE(firdaria);
    // The block of the record named "120,1,1" is a saturated green.
    bool verde = false;
    for (const auto* r : lienzo.Buscar("Rectangle")) {
        const TColor c = r->Brush.Color;
        verde = verde || (RojoDe(c) == 0 && VerdeDe(c) == 255 && AzulDe(c) == 0);
    }
    EXPECT_TRUE(verde);
    EXPECT_TRUE(fs::exists(trabajo / "varis.txt"));
    EXPECT_TRUE(fs::exists(trabajo / "varis.zil"));
}
