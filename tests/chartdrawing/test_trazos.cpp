/*
 * Exercises the line, arrow, arc, circle, sector, polygon, icon and star-disc drawing functions
 * against a recording canvas, so results are checked as lists of calls with whole-pixel arguments
 * and the pen and brush in force at each call. The fixture points the global DispositivoActual at
 * its own canvas before a test and puts the old device back afterwards. Dash patterns carry their
 * position in a TEstadoPatron, so a test that wants a fresh line must reset it, and one that wants
 * a continued line must pass the same object on. Most tests empty the recorder between cases,
 * because counts and first-call lookups cover whatever has been recorded since the last Limpiar.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "platform/lienzo_grabador.h"

namespace {

// A colour page at 254 dots per inch: one tenth of a millimetre is one pixel.
class Trazos : public ::testing::Test {
protected:
    // The device is a global that the drawing code reads for resolution and colour mode, so it is
    // saved first and then rebuilt from defaults; settings left by another test cannot leak in.
    void SetUp() override {
        guardado = DispositivoActual;
        DispositivoActual = TDispositivo{};
        DispositivoActual.Lienzo = &g;
        DispositivoActual.PuntosPulgadaX = DispositivoActual.PuntosPulgadaY = 254;
        DispositivoActual.ModoColor = 2;
    }
    // The global holds a pointer to g, which dies with the fixture, so the old device has to come
    // back before that.
    void TearDown() override { DispositivoActual = guardado; }

    // Sum of the lengths of the drawn strokes (LineTo from the current point).
    double LargoTrazado() const {
        double total = 0;
        for (const auto* l : g.Buscar("LineTo"))
            total += std::hypot(l->Args[0] - l->Desde.x, l->Args[1] - l->Desde.y);
        return total;
    }
    // Args holds coordinates flat as x, y, x, y. Testing i + 1 against the size drops an unpaired
    // last value and also copes with an empty list, where size() - 1 would wrap round.
    std::vector<TPunto> Puntos(const LlamadaLienzo& l) const {
        std::vector<TPunto> p;
        for (std::size_t i = 0; i + 1 < l.Args.size(); i += 2) p.push_back({l.Args[i], l.Args[i + 1]});
        return p;
    }

    LienzoGrabador g{1000, 1000, 254};
    TDispositivo guardado;
};

// Angles are in degrees, and y is subtracted because it grows downward. At 45 degrees the offset
// is 10 * 0.7071 = 7.07, so x rounds to 107 and y = 92.93 rounds to 93.
TEST_F(Trazos, PuntoPolarCountsCounterClockwiseWithYDown) {
    EXPECT_EQ(PuntoPolar(100, 100, 0, 10), (TPunto{110, 100}));
    EXPECT_EQ(PuntoPolar(100, 100, 90, 10), (TPunto{100, 90}));
    EXPECT_EQ(PuntoPolar(100, 100, 180, 10), (TPunto{90, 100}));
    EXPECT_EQ(PuntoPolar(100, 100, 45, 10), (TPunto{107, 93}));
}

// A letter weighs its place in the alphabet, in either case: "Cb" is 3 + 2 = 5 and "Zz" is 26 + 26
// = 52. The case only decides whether the run is drawn (capital) or left as a gap (small letter).
TEST_F(Trazos, PatternWeights) {
    EXPECT_EQ(PesoPatron("Cb"), 5);
    EXPECT_EQ(PesoPatron("AAa"), 3);
    EXPECT_EQ(PesoPatron("Zz"), 52);
    EXPECT_EQ(PesoPatron(""), 0);
}

TEST_F(Trazos, PatternLinesOnAFreshState) {
    struct Caso {
        const char* patron;
        int x2;           // segment (0, 0) -> (x2, 0)
        double unidad;    // pixels per unit
        int trazos;       // drawn runs (LineTo)
        int anchoPluma;   // pen width afterwards
        double fraccion;  // drawn length over segment length
    };
    // On a fresh state the unit is stretched or shrunk so that whole periods plus one closing dash
    // fill the segment. "Aa" over 100 pixels at 10 a unit has a 20-pixel period: round(100 / 20) =
    // 5 periods and a dash give 6 dashes in 11 units. A number after the colon sets the pen width,
    // and text there that is no number leaves it alone. "bC" matches "Cb" because a fresh line
    // starts with a drawn run.
    const std::vector<Caso> casos = {
        {"AA:3", 100, 1, 1, 3, 1.0},
        // round(50 / 5) = 10 periods plus a dash: 11 dashes of 3/53 of the segment each.
        {"Cb", 50, 1, 11, 1, 33.0 / 53.0},
        {"Aa", 100, 10, 6, 1, 6.0 / 11.0},
        {"", 100, 10, 6, 1, 6.0 / 11.0},   // empty text: "Aa"
        {"B", 100, 10, 6, 1, 6.0 / 11.0},  // one letter: "Aa"
        {"Cb:x", 50, 1, 11, 1, 33.0 / 53.0},
        {"ab", 50, 1, 0, 1, 0.0},  // gaps only: nothing
        {"bC", 50, 1, 11, 1, 33.0 / 53.0},
        // Units below 0.1 pixel count 0.1: round(50 / 0.5) = 100 periods.
        {"Cb", 50, 0.01, 101, 1, -1},
        // A walk stops after 1000 runs (500 of them drawn) on one segment.
        {"Aa", 500, 0.01, 500, 1, -1},
    };
    for (const auto& c : casos) {
        g.Limpiar();
        // The pen width set by a pattern stays on the canvas after the call, so without this reset
        // the 3 from "AA:3" would spoil the widths expected in later cases.
        g.Pen.Ancho = 1;
        TEstadoPatron estado;
        TrazarLineaPatron(0, 0, c.x2, 0, c.patron, estado, c.unidad, g);
        EXPECT_EQ(g.Contar("LineTo"), c.trazos) << c.patron;
        EXPECT_EQ(g.Pen.Ancho, c.anchoPluma) << c.patron;
        // A negative fraction means the length is not compared. The tolerance of 0.03 absorbs the
        // rounding of dash ends to whole pixels.
        if (c.fraccion >= 0) {
            EXPECT_NEAR(LargoTrazado() / c.x2, c.fraccion, 0.03) << c.patron;
        }
        // Cases with no strokes have no front() or back() to look at, and the one with 500 is cut
        // off by the run limit before it reaches the segment's end.
        if (c.trazos > 0 && c.trazos < 500) {
            // The line begins and ends with a drawn run.
            EXPECT_EQ(g.Buscar("LineTo").front()->Desde, (TPunto{0, 0})) << c.patron;
            EXPECT_EQ(g.Buscar("LineTo").back()->Args, (std::vector<int>{c.x2, 0})) << c.patron;
        }
    }
    // The gap-only pattern leaves the line unstarted.
    TEstadoPatron estado;
    TrazarLineaPatron(0, 0, 50, 0, "ab", estado, 1.0, g);
    // A negative index marks a line that has not started, which is also how a default state
    // begins; the next segment would therefore be fitted afresh.
    EXPECT_LT(estado.Indice, 0);
}

// A pen wider than the pattern's shortest dash ("Abc:16": a one-unit dash,
// 16-pixel pen): the dash must still leave a mark, so every drawn run has a
// length, and the dashes come at the pattern's period.
TEST_F(Trazos, DashShorterThanThePenStillDrawn) {
    // Horizontal, vertical and diagonal ends are tried because rounding acts on x and y
    // separately. The diagonal is also about 400 pixels long: 283 * 1.414 = 400.2.
    for (const TPunto fin : {TPunto{400, 0}, TPunto{0, 400}, TPunto{-283, 283}}) {
        g.Limpiar();
        TEstadoPatron estado;
        TrazarLineaPatron(0, 0, fin.x, fin.y, "Abc:16", estado, 4.0, g);
        EXPECT_EQ(g.Pen.Ancho, 16);
        const auto trazos = g.Buscar("LineTo");
        // 400 pixels over a period of 6 units of 4 pixels plus the pen: some ten dashes.
        EXPECT_GE(trazos.size(), 8u) << fin.x;
        for (const auto* t : trazos)
            EXPECT_FALSE(t->Desde.x == t->Args[0] && t->Desde.y == t->Args[1]) << fin.x << " " << g.Volcado();
    }
}

TEST_F(Trazos, CbOverFiftyUnitsRunsAtTheFittedSpacing) {
    TEstadoPatron estado;
    TrazarLineaPatron(0, 0, 50, 0, "Cb", estado, 1.0, g);
    // Dashes start every 5 fitted units (5 * 50/53 pixels), each 3 units long.
    const auto trazos = g.Buscar("LineTo");
    ASSERT_EQ(trazos.size(), 11u);
    const double u = 50.0 / 53.0;
    for (int i = 0; i < 11; ++i) {
        EXPECT_NEAR(trazos[i]->Desde.x, 5 * i * u, 0.51) << i;
        EXPECT_NEAR(trazos[i]->Args[0], (5 * i + 3) * u, 0.51) << i;
    }
    // It stops at the start of the next gap, nothing of it used.
    EXPECT_EQ(estado.Indice, 2);
    EXPECT_NEAR(estado.Arrastre, 0.0, 1e-9);
}

TEST_F(Trazos, PatternStateRunsOnAcrossSegments) {
    // The first segment ends in the middle of a gap: the next one finishes it first.
    TEstadoPatron estado{1, 0.0};
    TrazarLineaPatron(0, 0, 4, 0, "Cb", estado, 1.0, g);
    EXPECT_EQ(estado.Indice, 2);
    EXPECT_DOUBLE_EQ(estado.Arrastre, 1.0);
    g.Limpiar();
    TrazarLineaPatron(4, 0, 10, 0, "Cb", estado, 1.0, g);
    // Later checks index straight into the call list, so the test must stop here if it is too
    // short.
    ASSERT_GE(g.Llamadas.size(), 3u);
    EXPECT_EQ(g.Llamadas[0].Op, "MoveTo");
    EXPECT_EQ(g.Llamadas[1].Op, "MoveTo");  // rest of the gap
    EXPECT_EQ(g.Llamadas[1].Args, (std::vector<int>{5, 0}));
    EXPECT_EQ(g.Llamadas[2].Op, "LineTo");
    EXPECT_EQ(g.Llamadas[2].Args, (std::vector<int>{8, 0}));

    // A dash cut by the end of a segment goes on in the next one.
    estado = {1, 0.0};
    g.Limpiar();
    TrazarLineaPatron(0, 0, 2, 0, "Cb", estado, 1.0, g);
    TrazarLineaPatron(2, 0, 10, 0, "Cb", estado, 1.0, g);
    const auto trazos = g.Buscar("LineTo");
    ASSERT_GE(trazos.size(), 2u);
    EXPECT_EQ(trazos[1]->Desde, (TPunto{2, 0}));
    EXPECT_EQ(trazos[1]->Args, (std::vector<int>{3, 0}));
}

TEST_F(Trazos, CircleOfSegmentsKeepsItsDashesOnlyWithACarriedState) {
    // Returns the drawn fraction and how many segments begin with a dash.
    auto circulo = [&](bool continuar, int& empiezanConTrazo) {
        g.Limpiar();
        TEstadoPatron estado;
        double total = 0;
        empiezanConTrazo = 0;
        for (int k = 0; k < 360; ++k) {
            // One degree at radius 300 is about 5.2 pixels, shorter than the 7.5-pixel period (5
            // units of 1.5). With a carried state the dashes therefore span several chords, and
            // about 3 / 5 of the circle is drawn.
            const TPunto a = PuntoPolar(500, 500, k, 300), b = PuntoPolar(500, 500, k + 1, 300);
            if (!continuar) estado = TEstadoPatron{};
            // The list's length before the call locates this segment's own calls. The first is the
            // MoveTo to its start, so a LineTo right after it, leaving from a, means the segment
            // opens with a dash; the size check guards that index.
            const std::size_t antes = g.Llamadas.size();
            TrazarLineaPatron(a.x, a.y, b.x, b.y, "Cb", estado, 1.5, g);
            if (g.Llamadas.size() > antes + 1 && g.Llamadas[antes + 1].Op == "LineTo" &&
                g.Llamadas[antes + 1].Desde == a)
                ++empiezanConTrazo;
            // The total adds up chords between the same rounded points that are drawn, so pixel
            // rounding of the circle does not shift the fraction.
            total += std::hypot(b.x - a.x, b.y - a.y);
        }
        return LargoTrazado() / total;
    };
    int conTrazo = 0;
    EXPECT_NEAR(circulo(true, conTrazo), 0.6, 0.05);
    EXPECT_LT(conTrazo, 300);
    // A fresh state refits every segment, which then begins with a dash.
    circulo(false, conTrazo);
    EXPECT_EQ(conTrazo, 360);
}

// MoveTo is checked as well as LineTo, since allowing for a 20-pixel pen on a 2-pixel dash could
// push either end of a run beyond 100 or 300.
TEST_F(Trazos, WidePenNeverWalksOutsideTheSegment) {
    // Pen 20 at 2 pixels a unit: a one-unit dash is narrower than the pen.
    TEstadoPatron estado;
    TrazarLineaPatron(100, 0, 300, 0, "Aa:20", estado, 2.0, g);
    ASSERT_FALSE(g.Llamadas.empty());
    for (const auto& l : g.Llamadas) {
        if (l.Op != "LineTo" && l.Op != "MoveTo") continue;
        EXPECT_GE(l.Args[0], 100) << g.Volcado();
        EXPECT_LE(l.Args[0], 300) << g.Volcado();
    }
}

// With no length there is nothing to fit or advance, so the state alone decides: index 1 is inside
// the dash and leaves one mark, while index 2 (the gap) and an unstarted line leave none.
TEST_F(Trazos, ZeroLengthSegmentDrawsAPointOnlyInsideADash) {
    TEstadoPatron estado{1, 0.0};
    TrazarLineaPatron(5, 5, 5, 5, "Cb", estado, 1.0, g);
    EXPECT_EQ(g.Contar("LineTo"), 1);
    g.Limpiar();
    estado = {2, 0.0};
    TrazarLineaPatron(5, 5, 5, 5, "Cb", estado, 1.0, g);
    estado = {};
    TrazarLineaPatron(5, 5, 5, 5, "Cb", estado, 1.0, g);
    EXPECT_EQ(g.Contar("LineTo"), 0);
}

TEST_F(Trazos, ArrowStylesDrawHeadGuidesAndLine) {
    g.Pen.Color = 0x123456;
    g.Pen.Ancho = 7;
    TEstadoPatron estado;
    // The numbers between the angle brackets are thousandths of the size given first: with 1000, a
    // length of 150 puts the barbs at x = 850 and a width of 015 puts them 15 either side of the
    // axis. The ":3" sets only the line's pen; the head is outlined with its own thin one.
    TrazarLineaConFlechas(1000, 0, 0, 1000, 0, "<150:015>AA:3", estado, 1.0, g);
    const auto* cabeza = g.Primera("Polygon");
    ASSERT_NE(cabeza, nullptr);
    EXPECT_EQ(Puntos(*cabeza), (std::vector<TPunto>{{1000, 0}, {850, 15}, {850, 0}, {850, -15}}));
    EXPECT_EQ(cabeza->Brush.Color, 0x123456u);
    EXPECT_EQ(cabeza->Pen.Ancho, DecimasMmAPixeles(2));
    ASSERT_EQ(g.Contar("LineTo"), 1);
    EXPECT_EQ(g.Primera("LineTo")->Pen.Ancho, 3);

    struct Caso {
        const char* estilo;
        std::vector<TPunto> cabeza;  // empty: no head
    };
    // An absent or unreadable number falls back on its default, 90 for the length and 30 for the
    // half-width, each independently of the other. Without brackets no head is drawn.
    const std::vector<Caso> casos = {
        {"<>AA", {{1000, 0}, {910, 30}, {910, 0}, {910, -30}}},
        {"<150>AA", {{1000, 0}, {850, 30}, {850, 0}, {850, -30}}},  // a lone number is the length
        {"<x:015>AA", {{1000, 0}, {910, 15}, {910, 0}, {910, -15}}},
        {"AA", {}},
    };
    for (const auto& c : casos) {
        g.Limpiar();
        // A state left over from the previous style would continue that line's pattern instead of
        // fitting a new one.
        estado = {};
        TrazarLineaConFlechas(1000, 0, 0, 1000, 0, c.estilo, estado, 1.0, g);
        if (c.cabeza.empty()) {
            EXPECT_EQ(g.Contar("Polygon"), 0) << c.estilo;
        } else {
            ASSERT_EQ(g.Contar("Polygon"), 1) << c.estilo;
            EXPECT_EQ(Puntos(*g.Primera("Polygon")), c.cabeza) << c.estilo;
        }
    }
}

TEST_F(Trazos, GuideLinesGoUnderOrOverTheDashes) {
    const TColor negro = ColorDeDispositivo(0);
    g.Pen.Color = ColorDeDispositivo(RGB(255, 0, 0));
    g.Pen.Ancho = 4;
    TEstadoPatron estado;
    // A leading backslash draws a one-pixel black guide over the whole length before the dashes; a
    // trailing slash draws it after them. Order matters on the canvas, since the later stroke
    // covers the earlier one, hence the front() and back() checks here and below.
    TrazarLineaConFlechas(10, 0, 0, 100, 0, "\\Aa", estado, 2.0, g);
    auto trazos = g.Buscar("LineTo");
    ASSERT_GT(trazos.size(), 2u);
    EXPECT_EQ(trazos.front()->Pen.Ancho, 1);
    EXPECT_EQ(trazos.front()->Pen.Color, negro);
    EXPECT_EQ(trazos.front()->Args, (std::vector<int>{100, 0}));
    EXPECT_EQ(trazos.back()->Pen.Color, ColorDeDispositivo(RGB(255, 0, 0)));
    // The guide borrows the pen, and the dashes need the caller's width and colour back
    // afterwards.
    EXPECT_EQ(g.Pen.Ancho, 4);

    g.Limpiar();
    estado = {};
    TrazarLineaConFlechas(10, 0, 0, 100, 0, "Aa/", estado, 2.0, g);
    trazos = g.Buscar("LineTo");
    EXPECT_EQ(trazos.back()->Pen.Color, negro);
    EXPECT_EQ(trazos.back()->Desde, (TPunto{0, 0}));
    EXPECT_NE(trazos.front()->Pen.Color, negro);
    EXPECT_EQ(g.Pen.Color, ColorDeDispositivo(RGB(255, 0, 0)));
}

TEST_F(Trazos, ArrowheadShapesAndRestoredState) {
    struct Caso {
        double w, e, f;
        int x1, y1;
        std::vector<TPunto> punta;
    };
    // Corners come as tip, barb, notch, other barb. With size 100, w is the half-width (0.1 gives
    // 10), f the distance from tip to barbs and e the distance from tip to notch. The swallow tail
    // has e = 0.2, so its notch is at 80 while the barbs are at 70. A negative f turns the head
    // round: the barbs sit at the end point 100, the tip at 70 and the notch at 90. Equal start
    // and end points give no direction, so the corners collapse onto one point.
    const std::vector<Caso> casos = {
        {0.1, 0.3, 0.3, 0, 100, {{100, 100}, {70, 110}, {70, 100}, {70, 90}}},   // triangle
        {0.1, 0.2, 0.3, 0, 100, {{100, 100}, {70, 110}, {80, 100}, {70, 90}}},   // swallow tail
        {0.1, 0.2, -0.3, 0, 100, {{70, 100}, {100, 110}, {90, 100}, {100, 90}}},  // reversed
        {0.1, 0.3, 0.3, 100, 0, {{100, 100}, {90, 70}, {100, 70}, {110, 70}}},   // pointing down
        {0.1, 0.3, 0.3, 100, 100, {{100, 100}, {100, 100}, {100, 100}, {100, 100}}},  // degenerate
    };
    for (const auto& c : casos) {
        g.Limpiar();
        // Unusual brush and pen values go in first, so that the later checks can tell a real
        // restore from a default left in place.
        g.Brush.Color = 0xABCDEF;
        g.Brush.Estilo = EstiloBrocha::Clara;
        g.Pen.Ancho = 20;
        DibujarPuntaFlecha(c.x1, c.y1, 100, 100, 100, c.w, c.e, c.f, g);
        ASSERT_EQ(g.Contar("Polygon"), 1);
        EXPECT_EQ(Puntos(*g.Primera("Polygon")), c.punta) << c.e << " " << c.f;
        EXPECT_EQ(g.Primera("Polygon")->Brush.Estilo, EstiloBrocha::Solida);
        EXPECT_EQ(g.Brush.Color, 0xABCDEFu);
        EXPECT_EQ(g.Brush.Estilo, EstiloBrocha::Clara);
        EXPECT_EQ(g.Pen.Ancho, 20);
    }
}

TEST_F(Trazos, ArrowShaftStopsAtTheNotch) {
    // The notch lies 0.2 * 100 = 20 pixels behind the tip, so the shaft ends at 80. Running it on
    // to 100 would let a thick shaft blunt the point.
    TrazarFlecha(0, 100, 100, 100, 100, 0.1, 0.2, 0.3, g);
    ASSERT_EQ(g.Contar("LineTo"), 1);
    EXPECT_EQ(g.Primera("LineTo")->Desde, (TPunto{0, 100}));
    EXPECT_EQ(g.Primera("LineTo")->Args, (std::vector<int>{80, 100}));
    EXPECT_EQ(g.Contar("Polygon"), 1);
}

TEST_F(Trazos, MedallionsByKind) {
    struct Caso {
        char tipo;
        int anchoPluma;  // of the shaft
        int elipses;
        int radio;       // of the first disc
    };
    // Case matters: 'B' gets a thick shaft and two discs, 'b' keeps the caller's pen and gets one.
    // 'N' and an unknown letter give a plain shaft and head.
    const std::vector<Caso> casos = {
        {'B', 20, 2, 23}, {'M', 13, 2, 16}, {'m', 8, 2, 14}, {'N', 5, 0, 0}, {'b', 5, 1, 9}, {'x', 5, 0, 0},
    };
    for (const auto& c : casos) {
        g.Limpiar();
        g.Pen.Ancho = 5;
        DibujarMedalla(c.tipo, RGB(0, 0, 255), 0, 0, 200, 0, 200, g);
        ASSERT_EQ(g.Contar("LineTo"), 1) << c.tipo;
        EXPECT_EQ(g.Primera("LineTo")->Pen.Ancho, c.anchoPluma) << c.tipo;
        EXPECT_EQ(g.Primera("LineTo")->Pen.Color, ColorDeDispositivo(RGB(0, 0, 255))) << c.tipo;
        EXPECT_EQ(g.Contar("Polygon"), 1) << c.tipo;
        const auto elipses = g.Buscar("Ellipse");
        ASSERT_EQ(int(elipses.size()), c.elipses) << c.tipo;
        if (c.elipses > 0) {
            // The discs are centred on the shaft's start, here (0, 0), so the box is simply minus
            // and plus the radius.
            EXPECT_EQ(elipses[0]->Args, (std::vector<int>{-c.radio, -c.radio, c.radio, c.radio})) << c.tipo;
        }
        if (c.elipses == 2) {
            // The inner white disc has half the outer radius in whole pixels, for example 23 / 2 =
            // 11.
            EXPECT_EQ(elipses[1]->Args[2], c.radio / 2) << c.tipo;
            EXPECT_EQ(elipses[1]->Brush.Color, ColorDeDispositivo(0xFFFFFF)) << c.tipo;
        }
        // The discs put the shaft's pen back.
        EXPECT_EQ(g.Pen.Ancho, c.anchoPluma) << c.tipo;
    }
}

TEST_F(Trazos, CurvedArcGoesFromStartToEndInNinetySixPieces) {
    TEstadoPatron estado;
    const double pi = std::numbers::pi;
    // Angles here are radians, unlike the degrees of PuntoPolar. The curve runs from angle 0, at
    // (800, 500), to a quarter turn, at (500, 200). The solid pattern "AA" yields one stroke per
    // piece, so counting strokes counts pieces.
    DibujarArcoCurvo("AA", estado, 1.0, g, 500, 500, 300, 0.0, 300, pi / 2, 10, 1.0);
    const auto trazos = g.Buscar("LineTo");
    ASSERT_EQ(trazos.size(), 96u);
    EXPECT_EQ(trazos.front()->Desde, (TPunto{800, 500}));
    EXPECT_EQ(trazos.back()->Args, (std::vector<int>{500, 200}));
    // A positive bulge pulls the middle toward the centre: the nearest point
    // lies well inside the chord's midpoint distance (212 pixels).
    double menor = 1e9;
    for (const auto* t : trazos) menor = std::min(menor, std::hypot(t->Args[0] - 500.0, t->Args[1] - 500.0));
    EXPECT_LT(menor, 200.0);

    // Negative bulge bows outward.
    g.Limpiar();
    estado = {};
    DibujarArcoCurvo("AA", estado, 1.0, g, 500, 500, 300, 0.0, 300, pi / 2, 10, -1.0);
    double mayor = 0;
    for (const auto* t : g.Buscar("LineTo")) mayor = std::max(mayor, std::hypot(t->Args[0] - 500.0, t->Args[1] - 500.0));
    EXPECT_GT(mayor, 300.0);

    // A head part gives one head, at the end of the curve, pointing along it.
    g.Limpiar();
    estado = {};
    DibujarArcoCurvo("<>AA", estado, 1.0, g, 500, 500, 300, 0.0, 300, pi / 2, 10, 1.0);
    // The head part must be used once for the whole curve; passing the full style to each of the
    // 96 pieces would give 96 heads.
    EXPECT_EQ(g.Contar("LineTo"), 96);
    ASSERT_EQ(g.Contar("Polygon"), 1);
    const auto punta = Puntos(*g.Primera("Polygon"));
    EXPECT_EQ(punta[0], (TPunto{500, 200}));
    // Size 4 x 10: barbs 3.6 pixels back, toward the curve (right of its end).
    EXPECT_GT(punta[2].x, 500);
}

TEST_F(Trazos, CircleRadiiAroundTheSegmentLimit) {
    g.Pen.Color = 0x111111;
    g.Pen.Ancho = 2;
    // Radii up to 1199 use a real ellipse; from 1200 on the circle is made of 360 one-degree
    // chords, and the last one must return to the starting point to close it.
    DibujarCirculo(g, 0, 0, 1199, 0, RGB(255, 0, 0), 5);
    ASSERT_EQ(g.Contar("Ellipse"), 1);
    EXPECT_EQ(g.Primera("Ellipse")->Args, (std::vector<int>{-1199, -1199, 1199, 1199}));
    EXPECT_EQ(g.Primera("Ellipse")->Pen.Color, ColorDeDispositivo(RGB(255, 0, 0)));
    EXPECT_EQ(g.Primera("Ellipse")->Pen.Ancho, 5);
    EXPECT_EQ(g.Primera("Ellipse")->Brush.Estilo, EstiloBrocha::Clara);
    EXPECT_EQ(g.Pen.Color, 0x111111u);
    EXPECT_EQ(g.Pen.Ancho, 2);
    EXPECT_EQ(g.Brush.Estilo, EstiloBrocha::Clara);

    g.Limpiar();
    // A colour of -1 means that the pen's present colour is kept.
    DibujarCirculo(g, 0, 0, 1200, 0, -1, 0);
    EXPECT_EQ(g.Contar("Ellipse"), 0);
    EXPECT_EQ(g.Contar("MoveTo"), 1);
    ASSERT_EQ(g.Contar("LineTo"), 360);
    EXPECT_EQ(g.Primera("MoveTo")->Args, (std::vector<int>{1200, 0}));
    EXPECT_EQ(g.Buscar("LineTo").back()->Args, (std::vector<int>{1200, 0}));
    EXPECT_EQ(g.Primera("LineTo")->Pen.Color, 0x111111u);  // kept when not given

    g.Limpiar();
    // A zero radius must leave no trace at all, not even a dot.
    DibujarCirculo(g, 0, 0, 0, 0, 0, 1);
    EXPECT_TRUE(g.Llamadas.empty());
}

TEST_F(Trazos, FilledEllipseRestoresEverythingButTheBackground) {
    g.Brush = TBrocha{0x445566, EstiloBrocha::Clara, {}};
    g.Pen.Color = 0x010203;
    g.Pen.Ancho = 9;
    g.Fondo = ModoFondo::Transparente;
    DibujarElipseLlena(g, 50, 60, 10, 5, RGB(0, 255, 0), RGB(255, 0, 0), 3);
    const auto* e = g.Primera("Ellipse");
    ASSERT_NE(e, nullptr);
    // The box is the centre plus and minus the two radii: 50 - 10, 60 - 5, 50 + 10, 60 + 5.
    EXPECT_EQ(e->Args, (std::vector<int>{40, 55, 60, 65}));
    EXPECT_EQ(e->Brush.Color, ColorDeDispositivo(RGB(0, 255, 0)));
    EXPECT_EQ(e->Brush.Estilo, EstiloBrocha::Solida);
    EXPECT_EQ(e->Pen.Color, ColorDeDispositivo(RGB(255, 0, 0)));
    EXPECT_EQ(e->Pen.Ancho, 3);
    EXPECT_EQ(g.Brush.Color, 0x445566u);
    EXPECT_EQ(g.Brush.Estilo, EstiloBrocha::Clara);
    EXPECT_EQ(g.Pen.Color, 0x010203u);
    EXPECT_EQ(g.Pen.Ancho, 9);
    EXPECT_EQ(g.Fondo, ModoFondo::Transparente);

    g.Limpiar();
    DibujarElipseLlena(g, 50, 60, 0, 0, 0, 0, 1);
    EXPECT_TRUE(g.Llamadas.empty());

    // Black and white: a fill like its rim is black, a fill unlike it white.
    DispositivoActual.ModoColor = 1;
    DibujarElipseLlena(g, 0, 0, 5, 5, RGB(255, 0, 0), RGB(255, 0, 0), 1);
    DibujarElipseLlena(g, 0, 0, 5, 5, RGB(255, 0, 0), RGB(0, 0, 255), 1);
    const auto e2 = g.Buscar("Ellipse");
    ASSERT_EQ(e2.size(), 2u);
    EXPECT_EQ(e2[0]->Brush.Color, 0u);
    EXPECT_EQ(e2[1]->Brush.Color, 0xFFFFFFu);
}

TEST_F(Trazos, RingSectorPieces) {
    const double grado = std::numbers::pi / 180;
    struct Caso {
        double a1, a2;
        int piezas;
    };
    // Pieces span 3 degrees: 90 / 3 = 30 and 360 / 3 = 120. There is at least one piece, even for
    // an empty span, and a span given backwards yields as many as the same span forwards.
    const std::vector<Caso> casos = {{0, 2 * grado, 1}, {0, 90 * grado, 30}, {0, 0, 1}, {90 * grado, 0, 30},
                                     {0, 360 * grado, 120}};
    for (const auto& c : casos) {
        g.Limpiar();
        g.Pen = TPluma{0x0A0B0C, 4, EstiloPluma::Solida};
        g.Brush = TBrocha{0x0D0E0F, EstiloBrocha::Clara, {}};
        DibujarSectorAnillo(RGB(0, 0, 255), g, 500, 500, 100, 200, c.a1, c.a2);
        EXPECT_EQ(g.Contar("Polygon"), c.piezas) << c.a1 << ".." << c.a2;
        const auto* p = g.Primera("Polygon");
        ASSERT_NE(p, nullptr);
        // The pieces have no outline, since a visible pen would draw seams across the sector
        // wherever two of them meet.
        EXPECT_EQ(p->Pen.Estilo, EstiloPluma::Clara);
        EXPECT_EQ(p->Brush.Color, ColorDeDispositivo(RGB(0, 0, 255)));
        EXPECT_EQ(g.Pen, (TPluma{0x0A0B0C, 4, EstiloPluma::Solida}));
        EXPECT_EQ(g.Brush.Color, 0x0D0E0Fu);
        EXPECT_EQ(g.Brush.Estilo, EstiloBrocha::Clara);
    }
    g.Limpiar();
    // A white sector is skipped altogether, although its span of one radian is not empty.
    DibujarSectorAnillo(0xFFFFFF, g, 500, 500, 100, 200, 0, 1);
    EXPECT_TRUE(g.Llamadas.empty());
}

TEST_F(Trazos, RegularPolygonsAndStars) {
    // Starting at 45 degrees puts the corners at 45, 135, 225 and 315, so the sides lie level.
    // Four corners give five points because the outline repeats the first to close itself.
    DibujarPoligonoRegular(g, 100, 100, 2, -1, RGB(255, 0, 0), 4, 0, 1, 45, 10);
    ASSERT_EQ(g.Contar("Polyline"), 1);
    const auto cuadrado = Puntos(*g.Primera("Polyline"));
    ASSERT_EQ(cuadrado.size(), 5u);
    EXPECT_EQ(cuadrado[0].y, cuadrado[1].y);  // horizontal sides
    EXPECT_EQ(cuadrado[2].y, cuadrado[3].y);
    EXPECT_EQ(cuadrado[0], cuadrado[4]);
    EXPECT_EQ(g.Pen.Ancho, 2);
    EXPECT_EQ(g.Pen.Color, ColorDeDispositivo(RGB(255, 0, 0)));

    struct Caso {
        int modo, n, vueltas;
        int polilineas, poligonos, elipses;
    };
    // Mode 0 adds a fill to the outline, -1 draws the outline alone, and lower modes put discs on
    // the points: -2 gives one, -3 two. By that count -9 asks for eight, but a closed triangle's
    // polyline has only four points, so four are drawn. With n = 2 each turn is a diameter,
    // rotated by the 60 degrees passed after n. Zero turns draw nothing.
    const std::vector<Caso> casos = {
        {-1, 2, 3, 3, 0, 0},  // six-armed star of three diameters
        {0, 3, 1, 1, 1, 0},   // filled triangle
        {0, 2, 1, 1, 0, 0},   // a diameter is never filled
        {-2, 2, 1, 1, 0, 1},
        {-3, 2, 1, 1, 0, 2},
        {-9, 3, 1, 1, 0, 4},  // no more discs than points
        {-1, 4, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        g.Limpiar();
        DibujarPoligonoRegular(g, 100, 100, 1, c.modo, 0, c.n, 60, c.vueltas, 0, 10);
        EXPECT_EQ(g.Contar("Polyline"), c.polilineas) << c.modo << "/" << c.n;
        EXPECT_EQ(g.Contar("Polygon"), c.poligonos) << c.modo << "/" << c.n;
        EXPECT_EQ(g.Contar("Ellipse"), c.elipses) << c.modo << "/" << c.n;
    }
    g.Limpiar();
    DibujarPoligonoRegular(g, 100, 100, 1, -2, 0, 2, 0, 1, 0, 10);
    // The point at 0 degrees and radius 10 is (110, 100); 8 pixels either side give 102 to 118 and
    // 92 to 108.
    EXPECT_EQ(g.Primera("Ellipse")->Args, (std::vector<int>{102, 92, 118, 108}));  // radius 8 at 0 degrees
    EXPECT_EQ(g.Primera("Ellipse")->Brush.Color, ColorDeDispositivo(0xFFFFFF));
}

TEST_F(Trazos, IconsByLetter) {
    struct Caso {
        const char* letra;
        TColor color;
    };
    const std::vector<Caso> casos = {
        {".", ColorHsb(20, 1, 1)},     {"c", RGB(255, 0, 0)},  {"m", ColorHsb(300, 1, 0.75)},
        {"u", ColorHsb(300, 1, 0.75)}, {"o", ColorHsb(45, 1, 0.75)}, {"q", 0},
        {"s", ColorHsb(120, 0.8, 1)},  {"t", RGB(0, 128, 0)},  {"x", RGB(0, 128, 0)},
    };
    for (const auto& c : casos) {
        g.Limpiar();
        DibujarIcono(g, c.letra, 100, 100, 20);
        ASSERT_GT(g.Contar("Polyline"), 0) << c.letra;
        for (const auto* l : g.Buscar("Polyline")) {
            EXPECT_EQ(l->Pen.Color, ColorDeDispositivo(c.color)) << c.letra;
            // The pen scales with the icon: a fifth of its size, 20 / 5 = 4.
            EXPECT_EQ(l->Pen.Ancho, 4) << c.letra;
        }
    }
    g.Limpiar();
    // An unknown letter and an empty text are ignored without touching the canvas.
    DibujarIcono(g, "z", 100, 100, 20);
    DibujarIcono(g, "", 100, 100, 20);
    EXPECT_TRUE(g.Llamadas.empty());

    g.Limpiar();
    DibujarIcono(g, "m", 100, 100, 20);
    // The corners lie on a circle of radius 20 at 45, 225 and 315 degrees, each 20 * 0.7071 = 14
    // pixels off in x and y.
    EXPECT_EQ(Puntos(*g.Primera("Polyline")), (std::vector<TPunto>{{114, 86}, {86, 114}, {114, 114}}));
    g.Limpiar();
    DibujarIcono(g, "x", 100, 100, 20);
    EXPECT_EQ(g.Contar("Polyline"), 3);
}

TEST_F(Trazos, RadialLineFitsItsDashesToTheRadius) {
    // At 90 degrees the line runs straight up from y = 400 to y = 300. Four periods and a dash are
    // 23 units, so a fitted unit is 100 / 23 = 4.35 pixels; a fifth of that is 0.87, which is why
    // the last dash ends at 300.87, rounded to 301.
    TrazarRadio(g, 500, 500, 100, 200, 90, 120, 1, 1, "Cb", 2);
    const auto trazos = g.Buscar("LineTo");
    ASSERT_FALSE(trazos.empty());
    EXPECT_EQ(trazos.front()->Desde, (TPunto{500, 400}));
    // The pen compensation shortens every dash by a fifth of a unit.
    EXPECT_EQ(trazos.back()->Args, (std::vector<int>{500, 301}));
    // 5 pixels per unit here: round(100 / 25) = 4 periods and a dash.
    EXPECT_EQ(trazos.size(), 5u);
    EXPECT_EQ(g.Pen.Ancho, 2);
    EXPECT_EQ(g.Pen.Color, ColorDeDispositivo(ColorHsb(120, 1, 1)));
}

TEST_F(Trazos, StarDiscs) {
    TEntradaEstrella e{0.5, "A0"};
    DibujarDiscoEstrella(100, 100, e, 10, 2, g);
    const auto* d = g.Primera("Ellipse");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Args, (std::vector<int>{94, 94, 106, 106}));
    TColor marca = 0;
    // The rim colour comes back through marca, so this call has to stay ahead of the pen check
    // that compares against it.
    EXPECT_EQ(d->Brush.Color, ColorDeFondo(ColorDeClaseEspectral("A0", marca, 60)));
    EXPECT_EQ(d->Pen.Color, ColorDeDispositivo(marca));
    EXPECT_EQ(g.Brush.Estilo, EstiloBrocha::Solida);
    EXPECT_EQ(g.Pen.Ancho, 1);

    g.Limpiar();
    TEntradaEstrella negativa{-1.0, "G2"};
    DibujarDiscoEstrella(100, 100, negativa, 10, 2, g);
    // A value too low for a visible disc is held at radius zero instead of giving an inverted box.
    // The Ellipse call is still made, unlike DibujarElipseLlena, which draws nothing for zero
    // radii.
    EXPECT_EQ(g.Primera("Ellipse")->Args, (std::vector<int>{100, 100, 100, 100}));
}

}  // namespace
