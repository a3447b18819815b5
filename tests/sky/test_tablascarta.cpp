// The chart tables of the page: position texts, the aspect grid, the planet
// table in both forms and the colour block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "entorno_cielo.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/lienzo_grabador.h"
#include "sky/tablascarta.h"
#include "tests/comun/textoslegibles.h"

namespace {

using pruebas_cielo::EntornoCielo;

class TablasCarta : public EntornoCielo {
protected:
    void SetUp() override {
        EntornoCielo::SetUp();
        d.Lienzo = &lienzo;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
        d.ModoColor = 2;
        carta.FijarLugar(0, 40.0, -3.7);
        carta.FijarFecha(FechaANumeroDia(1990, 6, 15, 12, 0, 0));
        armonico_ = ArmonicoActual;
        sub_ = Subarmonico;
        dominios_ = DominiosArmonicos;
        dibujados_ = PuntosDibujados;
    }
    void TearDown() override {
        ArmonicoActual = armonico_;
        Subarmonico = sub_;
        DominiosArmonicos = dominios_;
        PuntosDibujados = dibujados_;
        EntornoCielo::TearDown();
    }
    // Texts drawn in the table's text face.
    std::vector<const LlamadaLienzo*> Lineas() const {
        std::vector<const LlamadaLienzo*> r;
        for (const auto* l : lienzo.Buscar("TextOut"))
            if (l->Font.Nombre == "Courier New") r.push_back(l);
        return r;
    }
    LienzoGrabador lienzo{1600, 1600, 96};
    TDispositivo d;
    TCarta carta;

private:
    double armonico_ = 1, sub_ = 1;
    std::string dominios_, dibujados_;
};

TEST(TextosPosicion, SignoYLatitud) {
    struct Caso {
        double x;
        const char* signo;
    };
    const Caso casos[] = {
        {0.0, "  0 Ar  0"},      {359.59, " 29 Pi 35"},  {45.5, " 15 Ta 30"},
        {29.9999, " 29 Ar 60"},  // minutes are rounded, so 60 can show
        {360.0, "  0 Ar  0"},    // a full turn is the start again, not a range error
        {-30.0, "  0 Pi  0"},    {720.25, "  0 Ar 15"},  {359.99999, " 29 Pi 60"},
        {std::nextafter(360.0, 0.0), " 29 Pi 60"},
    };
    for (const Caso& c : casos) EXPECT_EQ(TextoPosicionSigno(c.x), c.signo) << c.x;
    EXPECT_EQ(TextoLatitud(5.65), "  5 N 39");
    EXPECT_EQ(TextoLatitud(-23.45), " 23 S 27");
    EXPECT_EQ(TextoLatitud(0.0), "  0 N  0");
}

// Aspect grid: every pair gets an icon, a number or a dash; a model that
// joins every pair at 72 degrees writes the harmonic number or "N", one
// whose orb is too narrow for any pair draws dashes only.
TEST_F(TablasCarta, CuadroCeldasPorPar) {
    DominiosArmonicos = "elhvmjs";
    ArmonicoActual = 1;
    const int pares = 7 * 6 / 2;
    // The orb of "n/d" is divided by d: 900 / 5 reaches every pair.
    DibujarCuadroA("1/5:900", d, carta, 10, 600, 500);
    int numeros = 0;
    for (const auto* t : lienzo.Buscar("TextOut")) {
        if (t->Font.Nombre != "Arial") continue;
        ++numeros;
        EXPECT_TRUE(t->Texto == "N" || std::all_of(t->Texto.begin(), t->Texto.end(), ::isdigit)) << t->Texto;
    }
    EXPECT_EQ(numeros, pares);
    EXPECT_EQ(lienzo.Contar("LineTo"), 0);
    // Six glyphs along the bottom and six down the left side, each clear of the next and of the numbers.
    EXPECT_EQ(static_cast<int>(lienzo.Buscar("TextOut").size()) - numeros, 12);
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {10, 100, 510, 600}));

    lienzo.Limpiar();
    DibujarCuadroA("1/5:0.0000001", d, carta, 10, 600, 500);
    const auto guiones = lienzo.Buscar("LineTo");
    EXPECT_EQ(static_cast<int>(guiones.size()), pares);
    for (const auto* g : guiones) EXPECT_EQ(g->Args[1], g->Desde.y);  // horizontal

    // Conjunctions and oppositions under a wide orb: icons, never text.
    lienzo.Limpiar();
    DibujarCuadroA("x1:180", d, carta, 10, 600, 500);
    for (const auto* t : lienzo.Buscar("TextOut")) EXPECT_NE(t->Font.Nombre, "Arial") << t->Texto;
    EXPECT_EQ(lienzo.Contar("LineTo"), 0);
    EXPECT_GT(lienzo.Contar("Polyline") + lienzo.Contar("Polygon") + lienzo.Contar("Ellipse"), 0);
}

TEST_F(TablasCarta, CuadroVacioUnCuerpoYDemasiados) {
    for (const char* letras : {"", "e"}) {
        lienzo.Limpiar();
        DominiosArmonicos = letras;
        DibujarCuadroA("1/5:180", d, carta, 10, 600, 500);
        EXPECT_EQ(lienzo.Contar("LineTo"), 0) << letras;
        EXPECT_EQ(lienzo.Contar("TextOut"), 0) << letras;
    }
    // Thirty letters: the grid of the first 24 and a notice under it, no stop.
    lienzo.Limpiar();
    DominiosArmonicos = "elhvmjsunpelhvmjsunpelhvmjsunp";
    ASSERT_NO_THROW(DibujarCuadroA("1/5:0.0000001", d, carta, 10, 900, 800));
    EXPECT_EQ(lienzo.Contar("LineTo"), 24 * 23 / 2);
    const auto t = lienzo.Textos();
    ASSERT_FALSE(t.empty());
    EXPECT_NE(t.back().find("24"), std::string::npos);
    EXPECT_NE(t.back().find("30"), std::string::npos);
}

// Two columns: rows split at (n + 1) div 2, a header over each; one
// column: all rows and one header, and with K = 1 the two harmonic columns
// repeat the harmonic position.
TEST_F(TablasCarta, TablaPlanetasDosFormas) {
    PuntosDibujados = "elhvmjs";
    ArmonicoActual = 1;
    Subarmonico = 1;
    const double obl = OblicuidadVigente;
    DibujarTablaPlanetas(d, 400, 900, 50, 20, carta);
    auto lineas = Lineas();
    ASSERT_EQ(lineas.size(), 7u + 2u);
    // Rows 1..4 on the left, 5..7 on the right, at the heights of rows 1..3.
    EXPECT_EQ(lineas[4]->Args[1], lineas[0]->Args[1]);
    EXPECT_GT(lineas[4]->Args[0], lineas[0]->Args[0]);
    EXPECT_EQ(lineas[0]->Texto.size(), 9u + 8u + 6u + 1u + 8u);
    EXPECT_EQ(lineas[7]->Texto.substr(13, 5), "Latit");
    EXPECT_EQ(lineas[8]->Texto, lineas[7]->Texto);
    EXPECT_EQ(OblicuidadVigente, obl);

    lienzo.Limpiar();
    DibujarTablaPlanetasAngulos(d, 400, 900, 50, 20, carta);
    lineas = Lineas();
    ASSERT_EQ(lineas.size(), 7u + 1u);
    for (int i = 0; i < 7; ++i) {
        const std::string& l = lineas[static_cast<std::size_t>(i)]->Texto;
        ASSERT_GE(l.size(), 30u);
        EXPECT_EQ(l.substr(9, 7), l.substr(16, 7)) << l;
        EXPECT_EQ(l.substr(9, 7), l.substr(23, 7)) << l;
        if (i > 0) {
            EXPECT_GT(lineas[static_cast<std::size_t>(i)]->Args[1], lineas[static_cast<std::size_t>(i - 1)]->Args[1]);
        }
    }
    EXPECT_EQ(lineas[7]->Texto.substr(33, 5), "Latit");
    // The Sun's declination through the chart's obliquity, in the last column.
    TPosicion sol;
    carta.PosicionConCodigo(OpcionesCarta, "e", sol);
    OblicuidadVigente = carta.Oblicuidad();
    double a = 0, dl = 0;
    EclipticasAEcuatoriales(a, dl, sol.Longitud, sol.Latitud);
    OblicuidadVigente = obl;
    EXPECT_EQ(lineas[0]->Texto.substr(lineas[0]->Texto.size() - 8), TextoLatitud(dl));
    EXPECT_NEAR(dl, 23.3, 0.2);  // mid-June
    EXPECT_EQ(OblicuidadVigente, obl);
}

// On a page larger than 1000 pixels the table's text is the 1000-pixel
// page's size grown: grown from the base size before that page rounds 0.9
// of it (8 points give 7), the rows came out a point above the scaled size.
TEST_F(TablasCarta, TablaPlanetasEnPaginaMayorEsLaDeMilAEscala) {
    PuntosDibujados = "elhvmjs";
    ArmonicoActual = 1;
    Subarmonico = 1;
    // A box low enough for a base of 8 points on the 1000-pixel page.
    auto tamanoLineas = [&](int lado) {
        const double k = lado / 1000.0;
        d.ReferenciaX = d.ReferenciaY = 96;
        d.PuntosPulgadaX = d.PuntosPulgadaY = static_cast<int>(std::lround(96 * k));
        d.Ancho = d.Alto = lado;
        lienzo.Limpiar();
        DibujarTablaPlanetas(d, static_cast<int>(std::lround(80 * k)), static_cast<int>(std::lround(900 * k)),
                             static_cast<int>(std::lround(50 * k)), static_cast<int>(std::lround(20 * k)), carta);
        const auto lineas = Lineas();
        EXPECT_EQ(lineas.size(), 7u + 2u);
        return lineas.empty() ? 0 : lineas[0]->Font.Size;
    };
    const int mil = tamanoLineas(1000);
    ASSERT_EQ(mil, 7);
    for (const int lado : {1200, 1461, 1500}) {
        SCOPED_TRACE(lado);
        EXPECT_LE(std::fabs(tamanoLineas(lado) - mil * lado / 1000.0), 0.5);
    }
}

TEST_F(TablasCarta, TablaPlanetasVaciaNoDibuja) {
    PuntosDibujados = "";
    DibujarTablaPlanetas(d, 400, 900, 50, 20, carta);
    DibujarTablaPlanetasAngulos(d, 400, 900, 50, 20, carta);
    EXPECT_TRUE(lienzo.Llamadas.empty());
}

// With the harmonic H the positions are those of H times the longitude.
TEST_F(TablasCarta, TablaPlanetasArmonica) {
    PuntosDibujados = "e";
    ArmonicoActual = 5;
    Subarmonico = 2;
    DibujarTablaPlanetasAngulos(d, 400, 900, 50, 20, carta);
    TPosicion sol;
    carta.PosicionConCodigo(OpcionesCarta, "e", sol);
    const double L = std::fmod(5 * sol.Longitud, 360.0);
    const auto lineas = Lineas();
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0]->Texto.substr(0, 9), TextoPosicionSigno(L));
    EXPECT_NEAR(std::stod(lineas[0]->Texto.substr(9, 7)), L, 0.051);
    EXPECT_NEAR(std::stod(lineas[0]->Texto.substr(23, 7)), std::fmod(10 * sol.Longitud, 360.0), 0.051);
}

TEST_F(TablasCarta, BloqueDeColor) {
    ConservarDispositivo vigente(d);
    DibujarBlob(5, 6, 100, lienzo, ColorHsb(120, 1, 1), 50);
    const auto* r = lienzo.Primera("Rectangle");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Args, (std::vector<int>{5, 6, 105, 56}));
    EXPECT_EQ(RojoDe(r->Brush.Color), 0);
    EXPECT_EQ(VerdeDe(r->Brush.Color), 255);
    EXPECT_EQ(AzulDe(r->Brush.Color), 0);
    EXPECT_EQ(r->Pen.Color & 0xFFFFFF, r->Brush.Color & 0xFFFFFF);
    lienzo.Limpiar();
    DibujarBlob(0, 0, 10, lienzo, ColorHsb(0, 0, 0.9), 10);
    const TColor gris = lienzo.Primera("Rectangle")->Brush.Color;
    EXPECT_EQ(RojoDe(gris), VerdeDe(gris));
    EXPECT_EQ(VerdeDe(gris), AzulDe(gris));
    EXPECT_NEAR(RojoDe(gris), 230, 1);
}

}  // namespace
