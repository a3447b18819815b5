// The astronomical overlay: event lines, model dots and glyph paths, and the
// requests and spans it refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "chartdrawing/enlaces.h"
#include "entorno_serie.h"
#include "foundations/mapaglifos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/vectores.h"
#include "platform/servicios.h"
#include "signal/superposicion.h"

using namespace entorno_serie;

namespace {

// The plot rectangle runs from x = 50 to 1050 and from y = 100 to 460. The tests turn pixels back
// into days with these values.
constexpr int Izq = 50, Arriba = 100, Ancho = 1000, Alto = 360;

class Superposicion : public EntornoSerie {
protected:
    // The globals set here are shared by the whole program, so each test starts from known values.
    // The previous services and point function are kept for TearDown to put back.
    void SetUp() override {
        EntornoSerie::SetUp();
        FijarValoresIniciales();
        FijarOpcionesPorDefecto();
        DeltaCache = 0.0;
        AltaPrecision = false;
        CrearCartasCompartidas();
        anteriores_ = InstalarServicios(&servicios_);
        valor_ = ValorDePuntoInstalado;
        desde_ = FechaANumeroDia(2024, 1, 1, 0, 0, 0);
    }
    // Restoring the point function here, not in the test that replaces it, also covers a test that
    // stops early on a failed assertion. The base class is torn down last, mirroring SetUp.
    void TearDown() override {
        ValorDePuntoInstalado = valor_;
        InstalarServicios(anteriores_);
        LiberarCartasCompartidas();
        FijarOpcionesPorDefecto();
        EntornoSerie::TearDown();
    }
    // The canvas is cleared first, so counts refer to this call alone. Both ends of the span are
    // sampled: 10 days with step 1 give 11 samples.
    void Dibujar(const std::string& peticion, double dias, double paso) {
        lienzo_.Limpiar();
        DibujarSuperposicionAstral(peticion, Izq, Arriba, desde_, desde_ + dias, paso, 1.0, Ancho, Alto, lienzo_);
    }
    // Vertical red lines: their x.
    std::vector<int> LineasRojas() const {
        std::vector<int> x;
        // Only strokes that keep their x and end at the bottom edge, y = 460, count as event
        // lines; other red strokes are ignored.
        for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo"))
            if (Rgb(l->Pen.Color) == 0x0000FF && l->Desde.x == l->Args[0] && l->Args[1] == Arriba + Alto)
                x.push_back(l->Args[0]);
        return x;
    }
    // The result is signed: negative before the Moon reaches the node, zero at the meeting. It
    // moves the shared transit ephemeris to the given day and leaves it there.
    double Separacion(double dia) {
        EfemeridesTransitos->FijarFecha(dia);
        return Normalizar180(ValorDePunto(*EfemeridesTransitos, "l") - ValorDePunto(*EfemeridesTransitos, "N"));
    }

    ServiciosGuionados servicios_;
    Servicios* anteriores_ = nullptr;
    TFuncionValorDePunto valor_ = nullptr;
    double desde_ = 0;
};

// A Moon that jumps about: no search on it can settle.
double LunaErratica(TEfemerides& carta, const std::string& codigo) {
    // A quarter of a day shifts this longitude by 1979.75 degrees, which is 179.75 after whole
    // turns, so nearby dates give unrelated positions.
    if (codigo == "l") return std::fmod(carta.Dia * 7919.0, 360.0);
    return 0.0;
}

TEST_F(Superposicion, UnaLineaRojaNumeradaPorEncuentroDeLunaYNodo) {
    const double dias = 200;
    Dibujar("=lN", dias, 0.5);
    const std::vector<int> x = LineasRojas();
    // Meetings counted independently: upward crossings of Moon - node, every 0.05 day.
    int encuentros = 0;
    double antes = Separacion(desde_);
    for (double t = desde_ + 0.05; t <= desde_ + dias; t += 0.05) {
        const double ahora = Separacion(t);
        // The limit of 90 rejects a jump across the 180 degree seam, which would look like a
        // crossing with a change near 360. A real step of 0.05 day changes the separation by less
        // than a degree.
        if (antes < 0 && ahora >= 0 && ahora - antes < 90) ++encuentros;
        antes = ahora;
    }
    // The Moon returns to its node about every 27.2 days, so 200 days hold at least seven
    // meetings.
    EXPECT_GE(encuentros, 7);
    EXPECT_EQ(static_cast<int>(x.size()), encuentros);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // This inverts the horizontal scale: x = 550 gives 500 * 200 / 1000, day 100 of the span.
        const double dia = desde_ + (x[i] - Izq) * dias / Ancho;
        EXPECT_LT(std::fabs(Separacion(dia)), 3.0) << i;  // one pixel is 0.2 day, 2.6 degrees of the Moon
        if (i > 0) {
            // Ten days are 50 pixels here, so one meeting drawn twice would fail.
            EXPECT_GE(x[i] - x[i - 1], 10 * Ancho / dias);
        }
        EXPECT_NE(lienzo_.BuscarTexto(std::to_string(i)), nullptr) << i;
    }
    ASSERT_FALSE(lienzo_.Buscar("TextOut").empty());
    EXPECT_EQ(lienzo_.Buscar("TextOut")[0]->Font.Nombre, "Arial");
}

// With no solution to advance from, the loop has to end by itself; one that kept retrying would
// hang the test.
TEST_F(Superposicion, BusquedaQueNoConvergeTerminaElBucle) {
    ValorDePuntoInstalado = LunaErratica;
    Dibujar("=lN", 100, 0.5);
    EXPECT_TRUE(LineasRojas().empty());
}

TEST_F(Superposicion, GlifosDeLaLunaEnCadaMuestraYDeSaturnoCadaDos) {
    Dibujar("ls", 10, 1);  // 11 samples
    int luna = 0, saturno = 0;
    for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut")) {
        if (l->Texto == GlifoDeLetra('l')) ++luna;
        if (l->Texto == GlifoDeLetra('s')) ++saturno;
        EXPECT_EQ(l->Font.Nombre, FuenteSimbolosActual());
    }
    EXPECT_EQ(luna, 11);
    // Saturn falls on samples 0, 2, 4 and so on up to 10, hence 6 of the 11.
    EXPECT_EQ(saturno, 6);
    // Past 10 days a step draws every letter at every sample.
    Dibujar("ls", 120, 12);
    saturno = 0;
    for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut"))
        if (l->Texto == GlifoDeLetra('s')) ++saturno;
    // 120 days in steps of 12 again give 11 samples, but now none is skipped for Saturn.
    EXPECT_EQ(saturno, 11);
}

TEST_F(Superposicion, ModeloArmonicoComoPuntosVerdes) {
    Dibujar("@lehv", 10, 2);  // 6 samples
    const auto puntos = lienzo_.Buscar("Ellipse");
    ASSERT_EQ(puntos.size(), 6u);
    for (const LlamadaLienzo* p : puntos) {
        EXPECT_EQ(Rgb(p->Brush.Color), Rgb(ColorHsb(120, 1, 1)));
        // The centre is taken from the bounding box, since a dot at the limit of the plot may
        // spill over its edge.
        const int cy = (p->Args[1] + p->Args[3]) / 2;
        EXPECT_GE(cy, Arriba);
        EXPECT_LE(cy, Arriba + Alto);
    }
}

TEST_F(Superposicion, PeticionesCortasYTramosVaciosNoDibujanNada) {
    // An event line needs two points after the equals sign, so one letter is not enough, and a
    // model needs at least one letter after its sign.
    for (const char* peticion : {"", "=", "=l", "@"}) {
        Dibujar(peticion, 30, 1);
        EXPECT_TRUE(lienzo_.Llamadas.empty()) << peticion;
    }
    Dibujar("ls", 0, 1);  // zero span
    EXPECT_TRUE(lienzo_.Llamadas.empty());
    Dibujar("ls", -5, 1);
    EXPECT_TRUE(lienzo_.Llamadas.empty());
    Dibujar("ls", 5, 0);  // a step that never advances
    EXPECT_TRUE(lienzo_.Llamadas.empty());
}

}  // namespace
