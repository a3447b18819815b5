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
    // A white 800 x 800 bitmap as the current device; `dibujar` draws, the
    // PNG is saved and the non-white pixels counted.
    template <class F>
    int Pintar(const std::string& png, F dibujar) {
        AsegurarAplicacionQt();
        auto imagen = CrearLienzoImagen(800, 800, 96);
        EXPECT_NE(imagen, nullptr);
        if (!imagen) return 0;
        TDispositivo b;
        PrepararDispositivoMapaBits(b, *imagen, 800, 800, 96);
        b.ModoColor = 2;
        DispositivoActual = b;
        dibujar(b);
        const auto salida = fs::path(CarpetaEjecutable()).parent_path().parent_path();
        EXPECT_TRUE(imagen->GuardarPNG((salida / png).string()));
        int pintados = 0;
        for (int y = 0; y < 800; y += 4)
            for (int x = 0; x < 800; x += 4)
                if ((imagen->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++pintados;
        return pintados;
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
    EXPECT_GT(Pintar("placa_anillo.png",
                     [](TDispositivo& b) {
                         DibujarKino("surf.ptc", "", 40, 60, 720, 700, b, 30, 35, 45000.0, 1.0, 1.0, 1.0, 1.0);
                     }),
              2000);

    FijarSemilla(3);
    const TCarta carta;
    EXPECT_GT(Pintar("densidad_cartas_azar.png",
                     [&](TDispositivo& b) { DibujarDensidadCartasAzar("WAVESTATS", b, carta, 1.0, 1.0, 640, 640, 80, 110); }),
              1000);
    EXPECT_GT(Pintar("holograma_punto.png", [](TDispositivo& b) { DibujarHolograma(b, "pid", 20, 760, 760, 20); }),
              2000);
    // The disc's marks are small away from the centre: fewer pixels.
    EXPECT_GT(Pintar("holograma_disco.png", [](TDispositivo& b) { DibujarHolograma(b, "Dxx", 20, 760, 760, 20); }),
              300);
    EXPECT_GT(Pintar("holograma_rectangulo.png",
                     [](TDispositivo& b) { DibujarHolograma(b, "cim", 20, 760, 760, 20); }),
              2000);
}

}  // namespace
}  // namespace pruebas_escenas
