// The sunspot-group element through the page's element dispatcher in the
// started program: a "sundial" element reads the yearly group files of the
// working folder for the window the age field gives, writes the log and
// draws the plot the record's place field picks.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "astronomy/servicioscarta.h"
#include "entorno_programa.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "platform/lienzo_grabador.h"
#include "shell/despachador.h"
#include "shell/principal.h"
#include "shell/recalculo.h"

using namespace prueba_programa;

namespace {

// A group line of the yearly files on day `dia` of June 1959 at 12h.
std::string LineaJunio(int dia, int grupo) {
    char b[96];
    std::snprintf(b, sizeof b, "195906%06.3f%8da   %5d%5d%5d%5d %5.3f %5.1f %5.1f %5.1f %5.1f\r\n", dia + 0.5, grupo,
                  0, 0, 10, 100, 0.3, 45.0, 200.0, 10.0, -20.0 + dia);
    return b;
}

class ElementoSundial : public EntornoPrograma {};

TEST_F(ElementoSundial, LaFechaDeEdadLimitaLaVentana) {
    std::string g;
    for (int d = 1; d <= 30; ++d) g += LineaJunio(d, 100 + d % 4);
    ASSERT_TRUE(EscribirArchivoSeguro(trabajo / "g1959.txt", g));
    ventana->Nombre->setText("mj");
    ventana->Fecha->setText("1/6/1959");
    ventana->Hora->setText("0:00");
    ventana->DifHGMT->setText("0:00");
    ventana->Lugar->setText("");
    ventana->EdadActual->setText("11/6/1959");
    LeerFichaDeFormulario(*RegistroActual);
    // The age in use, as the recalculation reads the field: years to the date.
    const double edad = EdadDirecciones;
    EdadDirecciones = LeerFechaOValor(*RegistroActual, "11/6/1959", 0);

    TCarta carta;
    ASSERT_TRUE(CargarCartaDeRegistro(*RegistroActual, carta));
    const double dia = carta.Dia;
    std::array<TCarta*, 1> cartas{&carta};
    LienzoGrabador lienzo(900, 700, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, 900, 700, 96);
    const TDispositivo antes = DispositivoActual;
    DispositivoActual = d;
    DibujarElemento("w", "el sundial", "5,3,3/1", "clasicos", d, 0, 0, 900, 700, 1, 1, cartas);
    DispositivoActual = antes;
    EdadDirecciones = edad;

    // 1 to 11 June: ten days of span, the observation of the 11th at 12h is
    // already past the window's end (the 11th at 0h).
    EXPECT_NE(lienzo.BuscarTexto("observaciones, grupos:    10     4"), nullptr) << lienzo.Volcado().substr(0, 3000);
    EXPECT_TRUE(fs::exists(trabajo / "GRP5960.zil"));
    EXPECT_EQ(carta.Dia, dia);
}

}  // namespace
