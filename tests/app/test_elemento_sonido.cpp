// The sound element through the page's element dispatcher in the started
// program: an element named "waves" (without "oveth") writes the chart's
// sound, named after the current record, with the shipped template of a
// fresh working folder, and draws nothing on the page.
#include <gtest/gtest.h>

#include <array>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "entorno_programa.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "platform/lienzo_grabador.h"
#include "shell/despachador.h"
#include "shell/principal.h"
#include "shell/recalculo.h"

using namespace prueba_programa;

class ElementoSonido : public EntornoPrograma {};

TEST_F(ElementoSonido, EscribeElSonidoDelRegistroSinDibujar) {
    ventana->Nombre->setText("Sonata 9");
    ventana->Fecha->setText("15/6/1980");
    ventana->Hora->setText("14:30");
    ventana->DifHGMT->setText("-2:00");
    ventana->Lugar->setText("Madrid");
    ventana->Latitud->setText("40:25 N");
    ventana->Longitud->setText("3:42 W");
    LeerFichaDeFormulario(*RegistroActual);
    ASSERT_TRUE(fs::exists(trabajo / "mynameis.WAV"));

    TCarta carta;
    ASSERT_TRUE(CargarCartaDeRegistro(*RegistroActual, carta));
    std::array<TCarta*, 1> cartas{&carta};
    LienzoGrabador lienzo(400, 300, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, 400, 300, 96);
    const double w = Subarmonico;
    Subarmonico = 0;
    DibujarElemento("w", "waves", "5,3,3/1", "clasicos", d, 0, 0, 400, 300, 1, 1, cartas);
    Subarmonico = w;

    std::string sonido;
    ASSERT_TRUE(LeerArchivo(trabajo / "Sonata9.WAV", sonido));
    ASSERT_EQ(sonido.size(), 48u + 44100u);  // the template: one second at 22050 samples a second
    int mayor = 0;
    for (std::size_t p = 48; p + 1 < sonido.size(); p += 2)
        mayor = std::max(mayor, std::abs(static_cast<int>(static_cast<std::int16_t>(
                                    static_cast<unsigned char>(sonido[p]) | static_cast<unsigned char>(sonido[p + 1]) << 8))));
    EXPECT_GT(mayor, 5000);
    EXPECT_TRUE(fs::exists(trabajo / "wave.zil"));
    EXPECT_TRUE(lienzo.Buscar("TextOut").empty());
    EXPECT_TRUE(lienzo.Buscar("LineTo").empty());
}
