// Pages for a person to look at: a calendar-axis plot with its fit and a
// glyph overlay, an angle-axis plot with its harmonic table, a polar plot.
// Written as PNG files into the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "tests/comun/textoslegibles.h"
#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "entorno_serie.h"
#include "platform/fabricalienzos.h"
#include "signal/graficoserie.h"
#include "tests/comun/figuras.h"

using namespace entorno_serie;

namespace {

// Draws three series plots on an image canvas, checks that their texts are legible, and saves each
// as a PNG. A test first calls Hoja, which makes the canvas and points the global
// DispositivoActual at it, then fills serie_ through Punto and sets options in kern_ and in
// globals such as GradoAjuste. DibujarSerie draws through a LienzoGrabadorCopia wrapped round the
// canvas, so that the calls can be checked while the pixels reach the image that Guardar writes.
// SetUp resets values and options, so a test states just what differs from the defaults.
class Hojas : public EntornoSerie {
protected:
    void SetUp() override {
        salida_ = carpetaInicial_;
        EntornoSerie::SetUp();
        FijarValoresIniciales();
        FijarOpcionesPorDefecto();
        CrearCartasCompartidas();
        AsegurarAplicacionQt();
    }
    // The shared charts are released before the base class tears down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        LiberarCartasCompartidas();
        EntornoSerie::TearDown();
    }
    // DispositivoActual keeps a raw pointer to the canvas, so the caller must hold the returned
    // pointer for as long as anything draws.
    std::unique_ptr<LienzoImagen> Hoja(int ancho, int alto) {
        auto hoja = CrearLienzoImagen(ancho, alto, 96);
        TDispositivo d;
        d.Lienzo = hoja.get();
        d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
        d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = ancho;
        d.Alto = alto;
        d.ModoColor = 2;
        DispositivoActual = d;
        return hoja;
    }
    void Guardar(LienzoImagen& hoja, const std::string& nombre) {
        const fs::path ruta = salida_ / nombre;
        // ASSERT_TRUE leaves this method if the save fails, because file_size would throw on a
        // missing file. The floor of 5000 bytes catches a page that was saved but left nearly
        // blank.
        ASSERT_TRUE(hoja.GuardarPNG(RutaA1252(ruta)));
        EXPECT_GT(fs::file_size(ruta), 5000u);
    }
    // The index goes straight into the series, whose curve points start at 1. The hue is in
    // degrees and may pass a full turn: the calendar page goes up to 12 * 199 = 2388.
    void Punto(int i, double x, double y, double tono) {
        TPuntoSerie& p = (*serie_)[i];
        p.X = static_cast<float>(x);
        p.Y = static_cast<float>(y);
        p.Visible = 1;
        p.CodigoAngulo = CodificarAngulo(tono);
    }
    // Read during static initialisation, before a SetUp can run, so a later change of working
    // folder does not move the output.
    inline static const fs::path carpetaInicial_ = fs::current_path();
    fs::path salida_;
};

TEST_F(Hojas, EjeDeCalendarioConAjusteYSuperposicion) {
    auto hoja = Hoja(1100, 700);
    UnidadSerie = 1.0;
    // X counts days from this origin, so x = 0 is 1 January 2024 and the last point, x = 199, is
    // 18 July.
    OrigenSerieX = FechaANumeroDia(2024, 1, 1, 0, 0, 0);
    for (int i = 1; i <= 200; ++i) {
        const double t = i - 1;
        // A slow rise of 0.02 a day carries a wave of amplitude 3 and period 27.3 days, about 7.3
        // cycles in 200 days. The hue turns 12 degrees a day, a full circle in 30 days.
        Punto(i, t, 10 + 0.02 * t + 3 * std::sin(t * 2 * std::numbers::pi / 27.3), 12 * t);
    }
    kern_.Titulo = "Serie diaria 2024";
    kern_.Subtitulo = "ajuste de grado 3 y Luna en armónico 1"_cp;
    kern_.SinAjuste = false;
    kern_.UnirPuntos = true;
    kern_.EjeX.Temporal = true;
    kern_.Superposicion = "Tl";
    GradoAjuste = 3;
    LienzoGrabadorCopia copia(*hoja);
    const TTitulosEjesSerie ejesCalendario{"fecha", "valor diario"};
    // The last four numbers are left, top, width and height. The legibility check below takes
    // edges instead: 20 + 1060 = 1080 and 20 + 660 = 680.
    DibujarSerie(kern_, *serie_, 200, 200, 0, 0, 20, 20, 1060, 660, copia, ejesCalendario);
    // The Moon overlay repeats its glyph ("R" in the symbol face) at every sample, by design.
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {20, 20, 1080, 680}, Holguras{{"R"}, {}, 1, true}));
    DescribirFigura("A daily series of 2024 against calendar dates: points hued by their angle, the cubic fit with "
                    "its key (its variable u, days from 1-1-2024 over 365.2422, and the coefficients c0 to c3; the "
                    "polynomial's form is not printed), "
                    "the Moon's glyph overlaid by its phase");
    Guardar(*hoja, "signal_serie_calendario.png");
}

TEST_F(Hojas, EjeAngularConTablaDeArmonicos) {
    auto hoja = Hoja(1100, 700);
    for (int j = 0; j < 360; ++j) {
        const double a = (j + 0.5) * std::numbers::pi / 180;
        // Each point sits in the middle of its degree. The first and third harmonics are real
        // signal; sin(j * 7.1) adds an irregular-looking ripple that is the same on every run,
        // unlike random noise.
        Punto(j + 1, j + 0.5, 5 + 2 * std::cos(a - 0.7) + 0.6 * std::cos(3 * a) + 0.3 * std::sin(j * 7.1), j + 0.5);
    }
    kern_.Titulo = "Serie contra ángulo"_cp;
    kern_.Subtitulo = "tabla de 2 x 9 armónicos"_cp;
    kern_.SinAjuste = false;
    kern_.EjeX.Angular = true;
    kern_.ColumnasFourier = 2;
    kern_.FilasFourier = 9;
    kern_.MarcasPequenas = true;
    ArmonicoSerie = 4;
    GradoAjuste = 2;
    LienzoGrabadorCopia copia(*hoja);
    const std::string anguloEnGrados = "ángulo (grados)"_cp;
    const TTitulosEjesSerie ejesAngulo{anguloEnGrados, "valor"};
    DibujarSerie(kern_, *serie_, 360, 360, 0, 0, 20, 20, 1060, 660, copia, ejesAngulo);
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {20, 20, 1080, 680}));
    DescribirFigura("A series against an angle 0-360° (points and ticks in the angle's hue) with its quadratic fit, "
                    "its key (its variable u = (angle - 180°)/360° and the coefficients c0 to c2; the polynomial's form "
                    "is not printed) and the 2 x 9 "
                    "table of its harmonics, labelled H4 (the harmonic the series was taken at)");
    Guardar(*hoja, "signal_serie_angular.png");
}

TEST_F(Hojas, ModoPolar) {
    auto hoja = Hoja(800, 800);
    for (int i = 1; i <= 300; ++i) {
        // With steps of 2.4 degrees, 150 points make a turn, so the 300 points trace the curve
        // twice. The radius runs from 0.5 to 1.5, and that maximum is the X stored in place -1
        // after the loop, apart from the curve's own points.
        const double a = i * 2.4 * std::numbers::pi / 180, r = 1 + 0.5 * std::cos(3 * a);
        Punto(i, r * std::cos(a), r * std::sin(a), i * 2.4);
    }
    (*serie_)[-1].X = 1.5;
    (*serie_)[-1].Y = 45;
    (*serie_)[-1].CodigoAngulo = CodificarAngulo(240);
    (*serie_)[-2].Y = 200;
    (*serie_)[-2].CodigoAngulo = CodificarAngulo(0);
    kern_.Titulo = "Modo polar";
    kern_.Modos = "sxo";
    kern_.UnirPuntos = true;
    kern_.TonoPorPunto = true;
    LienzoGrabadorCopia copia(*hoja);
    DibujarSerie(kern_, *serie_, 300, 300, 0, 2, 20, 20, 760, 760, copia);
    // Equal scales keep the data and the outer circle inside the element's box.
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {20, 20, 780, 780}));
    DescribirFigura("Polar mode with equal scales: the curve r = 1 + 0.5 cos 3a hued by angle, the data's outer "
                    "circle, one inner circle and two radial markers");
    Guardar(*hoja, "signal_serie_polar.png");
}

}  // namespace
