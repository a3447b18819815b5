/*
 * Draws dials, closed curves, labelled vectors and whole figures onto a recording canvas, then
 * checks the recorded texts, polylines and polygons by their count, arguments and position. The
 * fixture builds one page description around that canvas and also installs it as the current
 * device, so drawing code finds the same page either way. Because the canvas keeps every call,
 * tests that draw several cases clear it between them, or earlier calls would be counted again.
 * Conjunction counts, signed differences and figure tables are checked on plain numbers without
 * drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundations/dispositivo.h"
#include "harmonics/dialesarmonicos.h"
#include "harmonics/figurasdial.h"
#include "platform/lienzo_grabador.h"

namespace {

// A 96-dpi colour page on the recording canvas; the dial state put back.
struct DialesArmonicos : ::testing::Test {
    // Both globals are copied while the fixture is constructed, before SetUp replaces the device.
    TDispositivo antes = DispositivoActual;
    TEstadoDiales estado = EstadoDiales;
    LienzoGrabador l{1200, 1000, 96};
    TDispositivo d{};
    void SetUp() override {
        d.Lienzo = &l;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
        d.ReferenciaX = d.ReferenciaY = 96;
        d.ModoColor = 2;
        d.Ancho = 1200;
        d.Alto = 1000;
        d.MargenIzquierdo = d.MargenDerecho = d.MargenSuperior = d.MargenInferior = 20;
        // The global receives d as it stands here; a test that later changes d must pass d itself
        // for the change to count.
        DispositivoActual = d;
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the global device no longer points
        // at l when l goes away.
        DispositivoActual = antes;
        EstadoDiales = estado;
    }
    // Keeps only texts made wholly of digits, in recorded order. The empty check matters because
    // all_of is true for an empty string.
    std::vector<std::string> Numeros() const {
        std::vector<std::string> r;
        for (const auto& t : l.Textos())
            if (!t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
                r.push_back(t);
        return r;
    }
};

TEST_F(DialesArmonicos, RotulosDelDial) {
    struct Caso {
        int N, L;
        std::vector<std::string> rotulos;
    };
    // The 360 dial is labelled 10 to 360 with no 0, the 72 dial 0 to 70 in fives with no 72.
    std::vector<std::string> de360, de72;
    for (int k = 10; k <= 360; k += 10) de360.push_back(std::to_string(k));
    for (int k = 0; k <= 70; k += 5) de72.push_back(std::to_string(k));
    for (const Caso& c : {Caso{360, 10, de360}, Caso{72, 5, de72}}) {
        l.Limpiar();
        DibujarDial(l, 500, 500, c.N, true, false, false, 7, 12, 8, 5, 200, 0, c.L);
        EXPECT_EQ(Numeros(), c.rotulos) << c.N;
    }
    // N written where 0 lies: left of the centre, beyond the rim.
    l.Limpiar();
    DibujarDial(l, 500, 500, 360, true, false, false, 7, 12, 8, 5, 200, 0, 10);
    const LlamadaLienzo* t = l.BuscarTexto("360");
    ASSERT_NE(t, nullptr);
    // Args give the text's left and top edges, so half its width and height are added to compare
    // its centre with the rim at x = 300.
    EXPECT_LT(t->Args[0] + l.TextWidth("360") / 2, 500 - 200);
    EXPECT_NEAR(t->Args[1] + l.TextHeight("360") / 2, 500, 2);
}

TEST_F(DialesArmonicos, CurvaDelDialCortadaYVacia) {
    // No values: the dial and its caption only.
    DibujarCurvaDial(l, "a", 6, 1, 100, 400, 200, 400, {});
    EXPECT_EQ(l.Contar("Polyline"), 0);
    EXPECT_NE(l.BuscarTexto("a"), nullptr);

    struct Caso {
        int cuenta, puntos;
    };
    // The closing point repeats the first, so 36 values give 37 points. Values past 180 are
    // dropped: 400 still give 181.
    for (const Caso c : {Caso{36, 37}, Caso{180, 181}, Caso{400, 181}}) {
        l.Limpiar();
        std::vector<double> v(c.cuenta, 1.0);
        DibujarCurvaDial(l, "b", 6, 1, 100, 400, 200, 400, v);
        const auto curvas = l.Buscar("Polyline");
        ASSERT_EQ(curvas.size(), 1u) << c.cuenta;
        const auto& a = curvas[0]->Args;
        EXPECT_EQ(static_cast<int>(a.size()) / 2, c.puntos) << c.cuenta;
        // Closed, and every value 1 lies at 0.6 R.
        EXPECT_EQ(a[0], a[a.size() - 2]);
        EXPECT_EQ(a[1], a[a.size() - 1]);
        EXPECT_NEAR(std::hypot(a[0] - 400, a[1] - 400), 120, 1.5);
    }
}

TEST_F(DialesArmonicos, ConjuncionesContadas) {
    const std::vector<double> lon = {10, 12, 84, 300, 14.9, 190};
    struct Caso {
        double h;
        int i, k;
    };
    // Only entries before index i count, which is why 10 has none although 12 is near it, while
    // 14.9 has two. Longitudes are multiplied by h first: at h = 5, 84 becomes 420, or 60,
    // matching 12 (60) but not 10 (50). An index past the end gives 0.
    for (const Caso c : {Caso{1, 0, 0}, Caso{1, 1, 1}, Caso{1, 4, 2}, Caso{1, 2, 0}, Caso{5, 2, 1}, Caso{1, 9, 0},
                         Caso{2, 5, 2}}) {
        EXPECT_EQ(ContarConjunciones(lon, c.h, c.i), c.k) << c.h << " " << c.i;
    }
    // The difference takes the short way round the circle: 10 - 350 = -340 becomes 20.
    EXPECT_DOUBLE_EQ(DiferenciaConSigno(10, 350), 20);
    EXPECT_DOUBLE_EQ(DiferenciaConSigno(350, 10), -20);
}

TEST_F(DialesArmonicos, RotuloConGuionALaIzquierda) {
    l.Font.FijarHeight(12);
    DibujarVectorRotulado(l, "", "-U", 100, 0.05, 0.2, 100, 300, 500, 300, 0);
    DibujarVectorRotulado(l, "", "S", 100, 0.05, 0.2, 100, 600, 500, 600, 0);
    const LlamadaLienzo* u = l.BuscarTexto("U");
    const LlamadaLienzo* s = l.BuscarTexto("S");
    ASSERT_NE(u, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(l.BuscarTexto("-U"), nullptr);
    // The leading hyphen is not drawn; it puts the label on the left, so its right edge is what
    // must stay within x = 300.
    EXPECT_LE(u->Args[0] + l.TextWidth("U"), 300);
    EXPECT_GT(s->Args[0], 600);
    // Both heads point at the tip only.
    EXPECT_EQ(l.Contar("Polygon"), 2);
}

TEST_F(DialesArmonicos, TablasDeLasFiguras) {
    const TTablasDial t = PrepararTablasDial();
    ASSERT_EQ(t.A.size(), 36u);
    ASSERT_EQ(t.C.size(), 180u);
    ASSERT_EQ(t.E.size(), 180u);
    double suma = 0;
    for (double a : t.A) suma += a;
    // 574 / 36 is about 15.944, so the 36 scaled entries average about 1.
    EXPECT_NEAR(suma, 574 / 15.944, 1e-9);
    EXPECT_NEAR(t.E.back(), 65 / 47.833, 1e-12);
    EXPECT_NEAR(t.E.front(), 41 / 47.833, 1e-12);
    // Indexes 0 and 14 share a value and 15 starts another, which pins the step's edge.
    EXPECT_NEAR(t.E[14], 41 / 47.833, 1e-12);
    EXPECT_NEAR(t.E[15], 46 / 47.833, 1e-12);
    for (int i = 0; i < 9; ++i) {
        // B folds A into nine slots: B[0] is the mean of A[0], A[9], A[18] and A[27], and B[27]
        // repeats it.
        EXPECT_NEAR(t.B[i], (t.A[i] + t.A[i + 9] + t.A[i + 18] + t.A[i + 27]) / 4, 1e-12);
        EXPECT_DOUBLE_EQ(t.B[i + 27], t.B[i]);
    }
    EXPECT_EQ(t.F, t.A);
}

// An unknown id draws nothing: no mark and no white square in the page's
// corner, where the page's header lines stand.
TEST_F(DialesArmonicos, FiguraDesconocidaNoDibujaNada) {
    DibujarFiguraDial(d, "nada^x");
    EXPECT_TRUE(l.Llamadas.empty()) << l.Volcado();
}

TEST_F(DialesArmonicos, VarianteDeS97I1) {
    struct Caso {
        const char* texto;
        bool leyenda;
        int ondas;
    };
    // The suffix must match as a whole: "^33" keeps the legend like the plain id, and only "^3"
    // drops it.
    for (const Caso c : {Caso{"S97I1", true, 2}, Caso{"S97I1^3", false, 2}, Caso{"S97I1^33", true, 2}}) {
        l.Limpiar();
        DibujarFiguraDial(d, c.texto);
        EXPECT_EQ(l.BuscarTexto("Fig. I.1") != nullptr, c.leyenda) << c.texto;
        int ondas = 0;
        // A wave is recognised by its 361 points, two arguments each, which keeps other polylines
        // out of the count.
        for (const auto* p : l.Buscar("Polyline"))
            if (p->Args.size() == 2 * 361) ++ondas;
        EXPECT_EQ(ondas, c.ondas) << c.texto;
    }
    // Variant 3 labels only its first wave.
    l.Limpiar();
    DibujarFiguraDial(d, "S97I1^3");
    const auto t = l.Textos();
    EXPECT_EQ(std::count(t.begin(), t.end(), "A"), 1);
}

TEST_F(DialesArmonicos, CuatroEnUnaPaginaBaja) {
    // A wide, low page: the height sets the size, three rows of two remain.
    d.Ancho = 2000;
    d.Alto = 700;
    DibujarFiguraDial(d, "cuatro");
    std::vector<const LlamadaLienzo*> leyendas;
    for (const char* c : {"a", "b", "c", "d", "e", "f"}) {
        const LlamadaLienzo* t = l.BuscarTexto(c);
        ASSERT_NE(t, nullptr) << c;
        leyendas.push_back(t);
    }
    // Captions run row by row, so entries 2 * fila and 2 * fila + 1 share a height, with the first
    // to the left.
    for (int fila = 0; fila < 3; ++fila) {
        EXPECT_EQ(leyendas[2 * fila]->Args[1], leyendas[2 * fila + 1]->Args[1]);
        EXPECT_LT(leyendas[2 * fila]->Args[0], leyendas[2 * fila + 1]->Args[0]);
    }
    EXPECT_LT(leyendas[0]->Args[1], leyendas[2]->Args[1]);
    EXPECT_LT(leyendas[2]->Args[1], leyendas[4]->Args[1]);
    // Every caption stays on the page.
    for (const auto* t : leyendas) EXPECT_LT(t->Args[1], d.Alto);
}

}  // namespace
