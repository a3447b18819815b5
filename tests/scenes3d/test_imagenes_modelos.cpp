// Pictures for a person to look at: swinging rings, the magnetic spikes, the
// solar-system patches drawn by the viewer, and the solar-system scene
// rendered by the ray tracer, saved as PNG in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "chartdrawing/enlaces.h"
#include "entorno_escenas.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "platform/fabricalienzos.h"
#include "scenes3d/models/fouriermagnetico.h"
#include "scenes3d/models/vaivenes.h"
#include "scenes3d/raytracer/escenasolar.h"
#include "scenes3d/raytracer/holograma.h"
#include "scenes3d/raytracer/poliedros.h"

namespace pruebas_escenas {
namespace {

class ImagenesModelos : public EntornoEscenas {
protected:
    void SetUp() override {
        EntornoEscenas::SetUp();
        activos_ = ArmonicosActivosDibujo;
        periodo_ = PeriodoTransitos;
        edad_ = EdadDirecciones;
    }
    void TearDown() override {
        ArmonicosActivosDibujo = activos_;
        PeriodoTransitos = periodo_;
        EdadDirecciones = edad_;
        EntornoEscenas::TearDown();
    }
    // A 600 x 600 bitmap; `dibujar` draws in `caja`; the painted pixels.
    int Pintar(const std::function<void(TDispositivo&)>& dibujar, const std::string& png, const TRect& caja) {
        return Figura(png, 600, 600, caja, dibujar).Pintados({0, 0, 600, 600});
    }
    TFigura Kino(const std::string& escena, const std::string& png, double lat, double lon) {
        return Figura(png, 600, 600, {40, 60, 560, 560}, [&](TDispositivo& b) {
            DibujarKino(escena, "", 40, 60, 520, 500, b, lon, lat, 45000.0, 1.0, 1.0, 1.0, 1.0);
        });
    }
    static constexpr TRect Todo{0, 0, 600, 600};
    std::string activos_, periodo_;
    double edad_ = 0;
};

TEST_F(ImagenesModelos, VaivenesMagneticoYSistemaSolar) {
    ArmonicosActivosDibujo = "2-3";
    Opciones("anillo r0=1 amax=1 angular=36 radial=8");
    TValoresLibra v;
    v.H = 3;
    GenerarVaivenes({{"j", 30, 0, 1}, {"s", 150, 0, 1}}, v);
    EXPECT_GT(Kino("vaiven.ptc", "vaivenes_anillos.png", 35, 20).Pintados(Todo), 3000);
    // "chroma=" turns the hue with the body's value, so the colour shows
    // where the surface swells and where it sinks.
    Opciones("calabaza nlege=3 mlege=2 amax=0.6 r0=1 angular=24 radial=8 chroma=30");
    GenerarVaivenes({{"j", 30, 10, 1}}, v);
    const TFigura calabaza = Kino("vaiven.ptc", "vaivenes_calabaza.png", 30, 30);
    EXPECT_GT(calabaza.Pintados(Todo), 3000);
    std::set<int> tonos;
    for (const auto& l : calabaza.Llamadas)
        if (l.Op == "Polygon") {
            double tono, sat, brillo;
            RgbAHsb(RojoDe(l.Brush.Color), VerdeDe(l.Brush.Color), AzulDe(l.Brush.Color), tono, sat, brillo);
            if (sat > 0.2) tonos.insert(int(tono / 20));
        }
    EXPECT_GE(tonos.size(), 4u);

    // One day of spikes: a value swinging with the hour.
    std::string mes;
    for (int h = 0; h < 24; ++h)
        for (int mi = 0; mi < 60; mi += 10) {
            char b[128];
            int n = std::snprintf(b, sizeof b, "%6d%6d%02d%02d%02dD%2d    %2d       ", 51500, 0, 90, 1, 1, h, mi);
            for (int k = 0; k < 10; ++k)
                n += std::snprintf(b + n, sizeof b - n, "%6d", int(60 + 40 * std::cos((h * 60 + mi + k) * M_PI / 360)));
            std::string s(b);
            s.resize(100, ' ');
            mes += s + "\r\n";
        }
    Escribir("gua9001.one", mes);
    Opciones("nopeine r0=100 r2=4 r3=4");
    CalcularFourierMagnetico("gua", "ee", 0);
    EXPECT_GT(Kino("magnetic.ptc", "magnetico_puas.png", 60, 0).Pintados(Todo), 1000);

    GenerarPoliedrosInicio();
    PeriodoTransitos = "1/1/2000:10:36:hvemj";
    EdadDirecciones = 1;
    Opciones("linkearth");
    EscribirEscenaSolar(40, 0);
    EXPECT_GT(Kino("surf.ptc", "solaris_parches.png", 50, 0).Pintados(Todo), 3000);
    Opciones("equplanets supersize Ecliptica");
    EscribirEscenaSolar(40, 0);
    // The camera's distance: the scene is a few units across and should fill
    // the box; 40 rays a cell side, fine enough to read the bodies' shapes.
    EscalaOndas = "7";
    const int rayos = Pintar(
        [](TDispositivo& b) {
            TEntradaTrazado e;
            e.ArchivoEscena = "solaris.ryt";
            e.Longitud = 0;
            e.Latitud = 50;
            e.FactorAlto = e.FactorAncho = 40;
            e.Profundidad = 2;
            e.Ancho = e.Alto = 500;
            e.Izquierda = e.Arriba = 50;
            e.Dispositivo = &b;
            TrazarRayos(e);
        },
        "solaris_rayos.png", {50, 50, 550, 550});
    EXPECT_GT(rayos, 15000);
}

}  // namespace
}  // namespace pruebas_escenas
