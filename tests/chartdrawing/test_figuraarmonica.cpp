/*
 * Checks the flower of lobes that DibujarProyeccion draws and the scale that DibujarEscalaArmonica
 * draws by reading back the calls a recording canvas has stored. Flor draws around (C, C) on the
 * recorder g, and Distancia and Angulo turn the recorded points into a radius and a direction to
 * compare with the expected peaks. The result also depends on globals such as TextoGuante,
 * EscalaOndas and DivisionesCirculo, which have to be set before the call. Calls pile up in g
 * until Limpiar, so two drawings compared in one test need it between them. The last test paints
 * on image canvases and saves PNG files.
 */
#include <cmath>
#include <set>

#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/escalaarmonica.h"
#include "chartdrawing/figuraarmonica.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/vectores.h"
#include "platform/fabricalienzos.h"
#include "test_anillos_comun.h"
#include "tests/comun/textoslegibles.h"

namespace {

constexpr int C = 500;

double Distancia(TPunto p) { return std::hypot(p.x - C, p.y - C); }
// Canvas y grows downwards, so it is subtracted from C to make angles run counterclockwise: (500,
// 200) reads 90. atan2 gives -180 to 180, hence the reduction to one turn before comparing.
double Angulo(TPunto p) { return NormalizarGrados(std::atan2(double(C - p.y), double(p.x - C)) * 180.0 / M_PI); }

class FiguraArmonica : public LienzoAnillos {
protected:
    void SetUp() override {
        LienzoAnillos::SetUp();
        TextoGuante.clear();
    }
    // Runs even when a failed ASSERT leaves the test body early, so no changed setting among these
    // globals leaks into the next test.
    void TearDown() override {
        TextoGuante.clear();
        EscalaOndas = "0.7";
        ColorOndas.clear();
        LienzoAnillos::TearDown();
    }
    // Fixes the floor radius at 50 and the peak radius at 300, the distances the lobe tests
    // expect. Note the order: amplitude comes second, phase and rotation last.
    void Flor(double H, double A, const std::string& tipo = "D", double fase = 0, double rotacion = 0) {
        DibujarProyeccion(true, C, C, g, H, fase, rotacion, 1.0, 120, A, tipo, 50, 300, 50);
    }
};

TEST_F(FiguraArmonica, ThreeLobesPeakAtThePhaseThirdsInTheHarmonicColour) {
    // The phase is divided by the harmonic: 60 / 3 = 20.
    Flor(3, 1, "D", 60);  // peaks at 180 + 20 + 120 k
    const auto lobulos = g.Buscar("Polygon");
    ASSERT_EQ(lobulos.size(), 3u);
    EXPECT_EQ(g.Contar("Polyline"), 0);  // no outline
    for (int k = 0; k < 3; ++k) {
        const auto p = Puntos(*lobulos[k]);
        ASSERT_EQ(p.size(), 121u);
        // Point 30 is the tip of the lobe, while points 0 and 120 lie on the floor circle. For k =
        // 2 the expected direction is 440, which reduces to 80.
        EXPECT_NEAR(Distancia(p[30]), 300, 1.0);
        EXPECT_NEAR(Angulo(p[30]), NormalizarGrados(200 + 120 * k), 0.5);
        EXPECT_NEAR(Distancia(p[0]), 50, 1.0);    // flanks on the floor
        EXPECT_NEAR(Distancia(p[120]), 50, 1.0);
        EXPECT_EQ(Rgb(lobulos[k]->Brush.Color), Rgb(ColorArmonico(3, 12)));
    }
}

TEST_F(FiguraArmonica, FundamentalIsYellowWithARedOutline) {
    Flor(1, 1);
    ASSERT_EQ(g.Contar("Polygon"), 1);
    EXPECT_EQ(Rgb(g.Primera("Polygon")->Brush.Color), RGB(255, 255, 0));
    const auto* contorno = g.Primera("Polyline");
    ASSERT_NE(contorno, nullptr);
    EXPECT_EQ(Rgb(contorno->Pen.Color), RGB(255, 0, 0));
    // The outline is 0.3 mm wide but at least two pixels, however coarse the device.
    EXPECT_EQ(contorno->Pen.Ancho, std::max(2, DecimasMmAPixeles(3)));
    EXPECT_EQ(Puntos(*contorno).size(), 361u);
}

TEST_F(FiguraArmonica, NegativeAmplitudeTurnsThePhase) {
    Flor(5, -0.5, "D", 10);
    const std::string negativa = g.Volcado();
    g.Limpiar();
    Flor(5, 0.5, "D", 190);
    EXPECT_EQ(negativa, g.Volcado());
}

TEST_F(FiguraArmonica, CubeNarrowsTheLobes) {
    Flor(3, 1);
    // Point 15 is halfway between the flank at point 0 and the tip at point 30, where a narrower
    // lobe has already dropped close to the floor of 50.
    const double ancho = Distancia(Puntos(*g.Primera("Polygon"))[15]);
    g.Limpiar();
    TextoGuante = "qube";
    Flor(3, 1);
    const double estrecho = Distancia(Puntos(*g.Primera("Polygon"))[15]);
    EXPECT_GT(ancho, 200);
    EXPECT_LT(estrecho, 70);
}

TEST_F(FiguraArmonica, BlackAndWhiteTellsTheHarmonicByShape) {
    struct Caso {
        int H;
        TColor relleno;
        bool costillas;
    };
    for (const Caso& c : {Caso{4, 0, false}, Caso{6, 0xFFFFFF, true}, Caso{5, 0xFFFFFF, false},
                          Caso{9, 0xFFFFFF, true}}) {
        SCOPED_TRACE(c.H);
        Preparar(1);
        g.Limpiar();
        Flor(c.H, 1);
        const auto poligonos = g.Buscar("Polygon");
        ASSERT_FALSE(poligonos.empty());
        EXPECT_EQ(Rgb(poligonos[0]->Brush.Color), c.relleno);
        // Harmonic 6 gives 6 x 31 = 186 polygons, harmonic 5 just 5.
        if (c.costillas) EXPECT_EQ(int(poligonos.size()), c.H * 31);  // each lobe and its 30 ribs
        else EXPECT_EQ(int(poligonos.size()), c.H);
        const auto* contorno = g.Primera("Polyline");
        ASSERT_NE(contorno, nullptr);
        // The outline takes the opposite of the fill, since black on the black lobes of harmonic 4
        // would not show.
        EXPECT_EQ(Rgb(contorno->Pen.Color), c.relleno == 0 ? 0xFFFFFFu : 0u);
    }
}

TEST_F(FiguraArmonica, MiddleSectorsSaturatedEdgesPale) {
    DibujarProyeccion(true, C, C, g, 3, 0, 0, 1.0, 120, 1.0, "m", 10, 300, 100);
    // Whole percentages in an ordered set: the first is the palest sector and the last the most
    // saturated.
    std::set<long> saturaciones;
    for (const auto* p : g.Buscar("Polygon")) {
        double h, s, v;
        ColorAHsb(p->Brush.Color & 0xFFFFFF, h, s, v);
        saturaciones.insert(std::lround(s * 100));
    }
    ASSERT_FALSE(saturaciones.empty());
    EXPECT_EQ(*saturaciones.rbegin(), 100);
    EXPECT_NEAR(*saturaciones.begin(), 25, 1);
}

TEST_F(FiguraArmonica, DegenerateInputsDrawNothingOrLittleAndNeverCrash) {
    Flor(3, 0);
    DibujarProyeccion(true, C, C, g, 3, 0, 0, 1, 120, 1, "DfuS", 50, 300, 50);
    Flor(0, 1);                                                              // no lobes
    Flor(std::nan(""), 1);
    // Covers all four calls above at once, as nothing has been cleared between them.
    EXPECT_EQ(g.Llamadas.size(), 0u);
    DibujarProyeccion(true, C, C, g, 0.1, 0, 0, 1, 120, 1, "I", 50, 300, 50);  // round(4H) = 0
    DivisionesCirculo = 0;
    DibujarProyeccion(true, C, C, g, 5, 0, 0, 1, 120, 1, "DVx", 50, 300, 50);  // no divisions
    DibujarProyeccion(true, C, C, g, 5, 0, 0, 1, 120, 1, "DV", 50, 300, 50);   // no third letter
    DibujarProyeccion(true, C, C, g, 0, 0, 0, 1, 120, 1, "Di", 50, 300, 50);   // dashed circle
    // The recorder was not cleared after the check above, so 72 is the total for all four later
    // calls: the dashes of the circle leave no room for a line from the other three.
    EXPECT_EQ(g.Contar("LineTo"), 72);
}

TEST_F(FiguraArmonica, SpikesPointAtThePeaks) {
    DibujarProyeccion(true, C, C, g, 4, 0, 0, 1, 120, 1, "DTx", 50, 300, 50);
    const auto dientes = g.Buscar("Polygon");
    ASSERT_EQ(dientes.size(), 4u);
    // Spikes start one step past 180, so k runs from 1: the tips point at 270, 0, 90 and 180.
    for (int k = 1; k <= 4; ++k) {
        const auto p = Puntos(*dientes[k - 1]);
        EXPECT_NEAR(Distancia(p[0]), 300, 1);
        EXPECT_NEAR(Angulo(p[0]), NormalizarGrados(180 + 90 * k), 0.5);
    }
}

// ---- Harmonic scale ------------------------------------------------------------------

TEST_F(FiguraArmonica, PentagonWithTicksAndNoEdgesForTwo) {
    // At scale "1" the vertices stand at the radius passed in, 200.
    EscalaOndas = "1";
    DibujarEscalaArmonica("pt", 1, C, g, 3, 200, C, 0, 0, 1, 0, 5);
    const auto lineas = g.Buscar("LineTo");
    ASSERT_EQ(lineas.size(), 11u);  // six ticks, five edges
    std::vector<TPunto> vertices;
    // An edge has both ends on the circle of radius 200, within pixel rounding; a tick has an end
    // off it and is skipped. Only the end points are kept, so the list starts at the second
    // vertex, 180 + 72 = 252.
    for (const auto* l : lineas)
        if (std::abs(Distancia(l->Desde) - 200) < 1.5 && std::abs(Distancia({l->Args[0], l->Args[1]}) - 200) < 1.5)
            vertices.push_back({l->Args[0], l->Args[1]});
    ASSERT_EQ(vertices.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Angulo(vertices[i]), NormalizarGrados(180 + 72 * (i + 1)), 0.5);
    EXPECT_EQ(vertices.back(), (TPunto{C - 200, C}));  // the sixth point closes it

    g.Limpiar();
    // With two directions an edge would only retrace the diameter.
    DibujarEscalaArmonica("p", 1, C, g, 3, 200, C, 0, 0, 1, 0, 2);
    EXPECT_EQ(g.Contar("LineTo"), 0);
}

TEST_F(FiguraArmonica, ZeroOptionPointsAtTheRotationReference) {
    EscalaOndas = "1";
    DibujarEscalaArmonica("0t", 1, C, g, 3, 200, C, 30, 77, 0.2, 0, 3);
    const auto* primera = g.Primera("LineTo");
    ASSERT_NE(primera, nullptr);
    // 180 - 30 = 150: the value 77 takes no part, and the tick starts 5 pixels inside the radius
    // of 200.
    EXPECT_NEAR(Angulo(primera->Desde), 150, 0.5);
    EXPECT_NEAR(Distancia(primera->Desde), 195, 1);
}

TEST_F(FiguraArmonica, NonIntegerHarmonicLeavesThePolygonOpen) {
    EscalaOndas = "1";
    DibujarEscalaArmonica("p", 1, C, g, 3, 200, C, 0, 0, 1, 0, 4.4);
    const auto lineas = g.Buscar("LineTo");
    ASSERT_EQ(lineas.size(), 4u);  // directions i = 0 .. 4
    // One step is 360 / 4.4 = 81.8 degrees, so the fourth edge ends at 180 + 327.3, that is 147.3,
    // short of the start at 180.
    EXPECT_NEAR(Angulo({lineas[3]->Args[0], lineas[3]->Args[1]}), NormalizarGrados(180 + 4 * 360 / 4.4), 0.5);
    EXPECT_NE((TPunto{lineas[3]->Args[0], lineas[3]->Args[1]}), (TPunto{C - 200, C}));
}

// ---- Pictures -------------------------------------------------------------------------

TEST_F(FiguraArmonica, Pictures) {
    // Qt needs its application object before text can be painted on an image.
    AsegurarAplicacionQt();
    struct Figura {
        const char* archivo;
        int modo;
        double H;
    };
    for (const Figura& f : {Figura{"figura_h3_flor.png", 2, 3}, Figura{"figura_h1_contorno.png", 2, 1},
                            Figura{"figura_h6_costillas_bn.png", 1, 6}, Figura{"figura_h9_costillas_bn.png", 1, 9}}) {
        auto imagen = CrearLienzoImagen(640, 640, 96);
        ASSERT_TRUE(imagen);
        TDispositivo d;
        PrepararDispositivoMapaBits(d, *imagen, 640, 640, 96);
        LienzoGrabadorCopia copia(*imagen);
        d.Lienzo = &copia;
        d.ModoColor = f.modo;
        DispositivoActual = d;
        // The global device is a copy of d, so the canvas and colour mode had to be set in d
        // before that assignment.
        DibujarProyeccion(true, 320, 320, copia, f.H, 30, 0, 1.0, 120, 0.9, "D", 40, 300, 40);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 640, 640})) << f.archivo;
        EXPECT_TRUE(imagen->GuardarPNG(f.archivo));
    }
    auto imagen = CrearLienzoImagen(640, 640, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, 640, 640, 96);
    LienzoGrabadorCopia copia(*imagen);
    d.Lienzo = &copia;
    d.ModoColor = 2;
    DispositivoActual = d;
    EscalaOndas = "1";
    DibujarEscalaArmonica("ptr", 1, 320, copia, 3, 250, 320, 0, 0, 1, 0, 5);
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 640, 640}));
    EXPECT_TRUE(imagen->GuardarPNG("escala_pentagono.png"));
}

}  // namespace
