// Pictures of the cycle plots, the sun-ray frame and the verification table
// for a person to look at, in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/comun/textoslegibles.h"
#include "astronomy/carta.h"
#include "astronomy/vsop87.h"
#include "entorno_visibilidad.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "sky/graficosciclos.h"
#include "sky/rayossombra.h"
#include "sky/verificacion.h"

using namespace pruebas_cielo;

namespace {

// Two parent_path() steps are taken on whatever CarpetaEjecutable() returns. A trailing separator
// would use up one of them: the parent of "a/b/" is "a/b", not "a".
std::string Carpeta() { return fs::path(CarpetaEjecutable()).parent_path().parent_path().string(); }

// The fixture adds one helper, Imagen, which renders a picture, checks its texts and saves it as
// PNG. The drawing reaches it as a callable taking the device, so plots with different signatures
// share the same steps.
class ImagenesCiclos : public EntornoVisibilidad {
protected:
    // Draws through a recording copy and checks the figure's texts and marks in the element's box.
    template <class F>
    void Imagen(const std::string& nombre, int ancho, int alto, F dibujar, TRect caja,
                const Holguras& holguras = {},
                bool comprobar = true) {
        auto imagen = CrearLienzoImagen(ancho, alto, 96);
        // A fatal assertion leaves only this helper; the calling test goes on with its next
        // picture.
        ASSERT_NE(imagen, nullptr);
        LienzoGrabadorCopia copia(*imagen);
        TDispositivo dis;
        PrepararDispositivoMapaBits(dis, *imagen, ancho, alto, 96);
        // Set after the preparation, which was given the image itself: drawing has to pass through
        // the copy, or the check below would have no record to read.
        dis.Lienzo = &copia;
        dis.ModoColor = 2;
        // The global device is swapped too, so code reading DispositivoActual sees the same canvas
        // as code using the argument. It is put back before returning because dis points to copia,
        // and both die with this call.
        const TDispositivo antes = DispositivoActual;
        DispositivoActual = dis;
        dibujar(dis);
        DispositivoActual = antes;
        // A non-fatal check, so the PNG is still written when the texts fail and can be looked at.
        if (comprobar) EXPECT_TRUE(ComprobarTextosLegibles(copia, caja, holguras)) << nombre;
        EXPECT_TRUE(imagen->GuardarPNG(Carpeta() + "/" + nombre));
    }
};

TEST_F(ImagenesCiclos, Dibujos) {
    AsegurarAplicacionQt();
    const double armonico = ArmonicoActual, sub = Subarmonico;
    const std::string dominios = DominiosArmonicos;
    TCarta carta;
    FijarCarta(carta, 2001, 3, 1, 12, 0, 40.4, -3.7);
    TRegistroNatal registro;
    registro.LatitudNum = 40.4f;
    registro.LongitudNum = -3.7f;
    for (int modo : {1, 2, 7, 9, 10}) {
        // DibujarCiclos takes its mode from this global. The checked box is its origin plus its
        // size: 20 + 760 = 780 and 20 + 560 = 580.
        ArmonicoActual = modo;
        Subarmonico = 6;
        Imagen("ciclos_modo" + std::to_string(modo) + ".png", 800, 600,
               [&](TDispositivo& dis) { DibujarCiclos(dis, registro, carta, 20, 20, 760, 560); },
               {20, 20, 780, 580});
    }
    ArmonicoActual = armonico;
    Subarmonico = sub;
    // The parameter line stays in force until VaciarParametros() below, so it covers the ray
    // picture and not the verification table.
    AnadirLineaParametro("+", "noray");
    // The page's ecliptic mode: the element reads the sky of the place itself.
    Imagen("rayos_vosk.png", 800, 500, [&](TDispositivo& dis) { DibujarRayosSombra(20, 20, 760, dis, carta, 460); },
           {20, 20, 780, 480});
    VaciarParametros();
    CopiarEnviado("vsop.olq", "vsop.olq");
    LiberarVsop();
    DominiosArmonicos = "m";
    Imagen("verificacion.png", 1100, 1400,
           [&](TDispositivo& dis) { DibujarVerificacion(registro, carta, 0, dis); }, {0, 0, 1100, 1400});
    LiberarVsop();
    DominiosArmonicos = dominios;
}

}  // namespace
