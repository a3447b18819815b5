// The eclipse element through the page's element dispatcher in the started
// program: an element named "Eclipse" draws the map of the eclipse the
// rounded age picks, with the shipped coasts the working folder holds; the
// current birth record stays as the user left it, and the element's chart
// becomes the eclipse's.
#include <gtest/gtest.h>

#include <array>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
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

class ElementoEclipse : public EntornoPrograma {};

TEST_F(ElementoEclipse, MapaDelEclipseElegidoYRegistroIntacto) {
    FichaDePrueba("1/1/2022", "0:00", "0:00");
    const TRegistroNatal antes = *RegistroActual;
    ASSERT_TRUE(fs::exists(trabajo / "XCOSTAS.GGR"));

    TCarta carta;
    ASSERT_TRUE(CargarCartaDeRegistro(*RegistroActual, carta));
    std::array<TCarta*, 1> cartas{&carta};
    LienzoGrabador lienzo(1200, 800, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, 1200, 800, 96);
    const TDispositivo dispositivoAntes = DispositivoActual;
    DispositivoActual = d;
    const double edad = EdadDirecciones;
    OpcionesCarta.Modo = 1;
    OpcionesCarta.Sideral = 1;
    const TOpcionesCarta opciones = OpcionesCarta;
    EdadDirecciones = 4.2;  // the fifth eclipse from 2022: 2024-04-08
    DibujarElemento("w", "Eclipse", "5,3,3/1", "clasicos", d, 0, 0, 1200, 800, 1, 1, cartas);
    EdadDirecciones = edad;
    DispositivoActual = dispositivoAntes;

    // The element searched geocentric, ecliptic, tropical and put the page's options back.
    EXPECT_EQ(OpcionesCarta.Helio, opciones.Helio);
    EXPECT_EQ(OpcionesCarta.Modo, opciones.Modo);
    EXPECT_EQ(OpcionesCarta.Sideral, opciones.Sideral);
    bool total = false, cuenta = false;
    for (const LlamadaLienzo* c : lienzo.Buscar("TextOut")) {
        total = total || c->Texto == "TOTAL";
        cuenta = cuenta || c->Texto == "(5/40)";
    }
    EXPECT_TRUE(total);
    EXPECT_TRUE(cuenta);
    // Many coast segments were drawn from the shipped files.
    EXPECT_GT(lienzo.Buscar("LineTo").size(), 10000u);
    EXPECT_NEAR(carta.Dia, FechaANumeroDia(2024, 4, 8, 18, 20, 0), 0.01);

    EXPECT_EQ(RegistroActual->Nombre, antes.Nombre);
    EXPECT_EQ(RegistroActual->Fecha, antes.Fecha);
    EXPECT_EQ(RegistroActual->Hora, antes.Hora);
    EXPECT_EQ(RegistroActual->DifGMT, antes.DifGMT);
    EXPECT_EQ(RegistroActual->Lugar(1).Lugar, antes.Lugar(1).Lugar);
    EXPECT_EQ(RegistroActual->Lugar(1).Latitud, antes.Lugar(1).Latitud);
    EXPECT_EQ(RegistroActual->Lugar(1).Longitud, antes.Lugar(1).Longitud);
    EXPECT_EQ(RegistroActual->DiaJuliano, antes.DiaJuliano);
    EXPECT_EQ(RegistroActual->LatitudNum, antes.LatitudNum);
    EXPECT_EQ(RegistroActual->LongitudNum, antes.LongitudNum);
    EXPECT_TRUE(fs::exists(trabajo / "eclipse.lpt"));
    EXPECT_TRUE(fs::exists(trabajo / "eclipse.dts"));
}
