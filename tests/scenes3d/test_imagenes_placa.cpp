// Pictures for a person to look at: a bent ring plate through the patch
// viewer, the density map of random charts and two aperture holograms,
// saved as PNG in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "astronomy/carta.h"
#include "platform/aleatorio.h"
#include "platform/fabricalienzos.h"
#include "scenes3d/models/placa.h"
#include "scenes3d/patches/mascara.h"
#include "scenes3d/raytracer/densidadazar.h"
#include "entorno_escenas.h"

namespace pruebas_escenas {
namespace {

class ImagenesPlaca : public EntornoEscenas {
protected:
    // An 800 x 800 bitmap; `dibujar` draws in `caja`, the PNG is saved and
    // the non-white pixels counted.
    template <class F>
    int Pintar(const std::string& png, const TRect& caja, F dibujar, const Holguras& holguras = {}) {
        return Figura(png, 800, 800, caja, dibujar, holguras).Pintados({0, 0, 800, 800}, 4);
    }
};

TEST_F(ImagenesPlaca, PlacaDensidadYHologramas) {
    // A soft ring on twelve radial supports under a Gaussian bump, the
    // deflection scaled to a third of the radius.
    const std::string opciones = "E=5833 h=1 nsecr=6 iter=1 inner=3000 resist=0.002 deltat=0.5 xload=1000 "
                                 "yload=300 sload=300 wload=4";
    Opciones(opciones);
    TPlaca p = EjecutarPlaca(AjustesPlacaDeOpciones("", "gaus", 16, 8, 1));
    ASSERT_TRUE(p.Mensaje.empty()) << p.Mensaje;
    double mayor = 0;
    for (double v : p.W.V) mayor = std::max(mayor, std::fabs(v));
    ASSERT_GT(mayor, 0);
    Opciones(opciones);
    p = EjecutarPlaca(AjustesPlacaDeOpciones("", "gaus", 16, 8, 500 / mayor));
    AnotarClavesPlaca(p);  // the viewer's caption says what the face colours are
    EXPECT_GT(Pintar("placa_anillo.png", {40, 60, 760, 760},
                     [](TDispositivo& b) {
                         DibujarKino("surf.ptc", "", 40, 60, 720, 700, b, 30, 35, 45000.0, 1.0, 1.0, 1.0, 1.0);
                     }),
              2000);

    FijarSemilla(3);
    const TCarta carta;
    EXPECT_GT(Pintar("densidad_cartas_azar.png", {110, 80, 750, 720},
                     [&](TDispositivo& b) { DibujarDensidadCartasAzar("WAVESTATS", b, carta, 1.0, 1.0, 640, 640, 80, 110); }),
              1000);
    EXPECT_GT(Pintar("holograma_punto.png", {20, 20, 780, 780}, [](TDispositivo& b) { DibujarHolograma(b, "pid", 20, 760, 760, 20); }),
              2000);
    // The disc's rings fade fast away from the centre: full saturation ("I")
    // and arctangent sizes ("a") let the outer rings show.
    EXPECT_GT(Pintar("holograma_disco.png", {20, 20, 780, 780}, [](TDispositivo& b) { DibujarHolograma(b, "DIa", 20, 760, 760, 20); }),
              800);
    EXPECT_GT(Pintar("holograma_rectangulo.png", {20, 20, 780, 780},
                     [](TDispositivo& b) { DibujarHolograma(b, "cim", 20, 760, 760, 20); }),
              2000);
}

}  // namespace
}  // namespace pruebas_escenas
