// The built-in figures of "dibujo": the millimetre grid, the development of
// the oblique cone and the lattice of 2^i 3^j 5^k.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "entorno_dibujo.h"
#include "experiments/dibujo.h"
#include "experiments/figurasdibujo.h"
#include "foundations/colores.h"

namespace {

using entorno_dibujo::Rgb;

class Figuras : public entorno_dibujo::DibujoGrabado {};

TEST_F(Figuras, RejillaUnaLineaPorMilimetro) {
    // At 254 dots per inch a millimetre is 10 pixels: a 205-pixel square cell
    // has lines at 0, 10, ..., 200 and none past its edge.
    d.PuntosPulgadaX = d.PuntosPulgadaY = 254;
    InterpretarDibujo(d, "rejilla", 40, 60, 405, 205);  // the square is centred: left 140
    std::vector<int> xs, ys;
    std::vector<TColor> colorX;
    for (const auto* c : lienzo.Buscar("LineTo")) {
        EXPECT_EQ(c->Pen.Ancho, 1);
        if (c->Desde.x == c->Args[0]) {
            EXPECT_EQ(c->Desde.y, 60);
            EXPECT_EQ(c->Args[1], 265);
            xs.push_back(c->Args[0]);
            colorX.push_back(Rgb(c->Pen.Color));
        } else {
            EXPECT_EQ(c->Desde.x, 140);
            EXPECT_EQ(c->Args[0], 345);
            ys.push_back(c->Args[1]);
        }
    }
    ASSERT_EQ(xs.size(), 21u);
    ASSERT_EQ(ys.size(), 21u);
    for (int k = 0; k < 21; ++k) {
        EXPECT_EQ(xs[k], 140 + 10 * k);
        EXPECT_EQ(ys[k], 60 + 10 * k);
        EXPECT_EQ(colorX[k], (k + 1) % 10 == 0 ? RGB(0, 0, 255) : RGB(0, 255, 255)) << k;
    }
}

// The cone's points, computed here from its definition.
struct Cono3 {
    std::array<double, 3> B, P;
};
Cono3 Puntos(const TConoOblicuo& c, int i) {
    const double a = i * std::numbers::pi / 180;
    Cono3 r;
    r.B = {c.Radio * std::cos(a), c.Radio * std::sin(a), 0};
    const std::array<double, 3> A{c.Radio, 0, c.Altura};
    for (int k = 0; k < 3; ++k) r.P[k] = (1 - c.Corte) * A[k] + c.Corte * r.B[k];
    return r;
}
double Dist(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
double Dist(const TPunto2& a, const TPunto2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(Figuras, DesarrolloConservaLasLongitudes) {
    struct Caso {
        double H, W;
        const char* guante;
        double radio, altura, corte;
    };
    const double h1 = 80 + 80.0 * 43 / 37, h2 = 60 + 60.0 * 38 / 42;
    const Caso casos[] = {
        {1, 1, "", 10, 10, 0.1},
        {2.5, 3, "", 10, 25, 0.3},
        {1, 0, "", 10, 10, 0.0001},    // clamped: almost from the apex
        {1, 10, "", 10, 10, 0.9999},   // clamped: a sliver near the base
        {1, 1, "xc1x", 40, h1, 1 - 80 / h1},
        {7, 7, "c1 c2", 40, h2, 1 - 60 / h2},  // "c2" wins
    };
    for (const Caso& c : casos) {
        const TConoOblicuo cono = ConoDeValores(c.H, c.W, c.guante);
        EXPECT_DOUBLE_EQ(cono.Radio, c.radio);
        EXPECT_DOUBLE_EQ(cono.Altura, c.altura);
        EXPECT_DOUBLE_EQ(cono.Corte, c.corte);
        const auto g = DesarrollarCono(cono);
        ASSERT_EQ(g.size(), 361u);
        // The unrolled apex at the origin, the first generator pointing down.
        const double L = Dist(Puntos(cono, 0).B, std::array<double, 3>{cono.Radio, 0, cono.Altura});
        EXPECT_NEAR(g[0].Base.x, 0, 1e-12);
        EXPECT_NEAR(g[0].Base.y, -L, 1e-12);
        for (int i = 0; i <= 360; ++i) {
            const Cono3 a = Puntos(cono, i);
            EXPECT_NEAR(Dist(g[i].Arriba, g[i].Base), Dist(a.P, a.B), 1e-9) << c.guante << " " << i;
            if (i == 0) continue;
            const Cono3 b = Puntos(cono, i - 1);
            EXPECT_NEAR(Dist(g[i].Arriba, g[i - 1].Arriba), Dist(a.P, b.P), 1e-9) << i;
            EXPECT_NEAR(Dist(g[i].Base, g[i - 1].Base), Dist(a.B, b.B), 1e-9) << i;
        }
        // The generator lengths against the whole: 1 - t of the apex's.
        EXPECT_NEAR(Dist(g[0].Arriba, g[0].Base), (1 - cono.Corte) * L, 1e-9);
    }
}

TEST_F(Figuras, DesarrolloEnMilimetrosDesdeElCentro) {
    ArmonicoActual = 1;
    Subarmonico = 1;
    TextoGuante.clear();
    InterpretarDibujo(d, "desarrollo", 100, 50, 600, 400);
    const auto lineas = lienzo.Buscar("LineTo");
    ASSERT_EQ(lineas.size(), 361u);
    // R = 10, h = 10, t = 0.1: the first generator from 1 mm to 10 mm below the centre.
    EXPECT_EQ(lineas[0]->Desde, (TPunto{400, 250 + 4}));
    EXPECT_EQ(lineas[0]->Args, (std::vector<int>{400, 250 + 38}));
    EXPECT_EQ(Rgb(lineas[0]->Pen.Color), RGB(255, 0, 0));
    EXPECT_EQ(Rgb(lineas[120]->Pen.Color), RGB(0, 255, 0));
    EXPECT_EQ(lineas[0]->Pen.Ancho, DecimasMmAPixeles(1));
    // A flat cone (H = 0) has no length to unroll: nothing goes wild.
    ArmonicoActual = 0;
    lienzo.Limpiar();
    InterpretarDibujo(d, "desarrollo", 100, 50, 600, 400);
    for (const auto* c : lienzo.Buscar("LineTo")) {
        EXPECT_LT(std::abs(c->Args[0] - 400), 200);
        EXPECT_LT(std::abs(c->Args[1] - 250), 200);
    }
}

TEST_F(Figuras, ReticuloBolasYAristas) {
    const auto bolas = BolasReticulo();
    std::multiset<int> etiquetas;
    for (const auto& b : bolas) etiquetas.insert(b.Etiqueta);
    // The numbers 2^i 3^j 5^k (i up to 4, j and k up to 2) up to 36, and 40,
    // 48, 50, 100: 27 = 3^3 is not among them.
    std::multiset<int> lattice;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0, p3 = 1; j <= 2; ++j, p3 *= 3)
            for (int k = 0, p5 = 1; k <= 2; ++k, p5 *= 5) {
                const int n = (1 << i) * p3 * p5;
                if (n <= 36 || n == 40 || n == 48 || n == 50 || n == 100) lattice.insert(n);
            }
    EXPECT_EQ(etiquetas, lattice);
    EXPECT_EQ(bolas.size(), 22u);
    EXPECT_EQ(etiquetas.count(100), 1u);
    EXPECT_EQ(etiquetas.count(27), 0u);
    // The edges are the ordered pairs whose quotient is 2, 3 or 5, counted
    // here over the labels alone.
    int pares = 0;
    for (int a : etiquetas)
        for (int b : etiquetas)
            if (a != b && (b == 2 * a || b == 3 * a || b == 5 * a)) ++pares;
    const auto aristas = AristasReticulo(bolas);
    EXPECT_EQ(static_cast<int>(aristas.size()), pares);
    for (const auto& a : aristas) EXPECT_EQ(bolas[a.Hasta].Etiqueta, bolas[a.Desde].Etiqueta * a.Clase);
    // Centred: the middle of the 45 centres' box at the origin, one ball a lattice step.
    for (const auto& b : bolas) {
        EXPECT_LE(std::abs(b.Centro[0]), 2052);
        EXPECT_LE(std::abs(b.Centro[1]), 1026);
        EXPECT_DOUBLE_EQ(b.Radio, 300);
    }
}

TEST_F(Figuras, ReticuloSeAjustaALaCelda) {
    const int radio = DecimasMmAPixeles(56);
    for (const auto& [ancho, alto] : std::vector<std::pair<int, int>>{{600, 400}, {300, 900}}) {
        lienzo.Limpiar();
        InterpretarDibujo(d, "reticulo", 100, 50, ancho, alto);
        const auto discos = lienzo.Buscar("Ellipse");
        ASSERT_EQ(discos.size(), 23u);
        // First the red dot at the cell's corner, inside the cell.
        EXPECT_EQ(discos[0]->Args, (std::vector<int>{100, 50, 104, 54}));
        EXPECT_EQ(Rgb(discos[0]->Brush.Color), RGB(255, 0, 0));
        int minX = 1 << 30, maxX = -minX, minY = minX, maxY = -minX;
        for (std::size_t i = 1; i < discos.size(); ++i) {
            const auto& a = discos[i]->Args;
            EXPECT_EQ(a[2] - a[0], 2 * radio);  // balls are not scaled
            minX = std::min(minX, a[0] + radio);
            maxX = std::max(maxX, a[0] + radio);
            minY = std::min(minY, a[1] + radio);
            maxY = std::max(maxY, a[1] + radio);
        }
        EXPECT_GE(minX, 100);
        EXPECT_LE(maxX, 100 + ancho);
        EXPECT_GE(minY, 50);
        EXPECT_LE(maxY, 50 + alto);
        // The drawing fills the cell in one direction.
        EXPECT_TRUE(maxX - minX > 0.6 * ancho || maxY - minY > 0.6 * alto) << ancho << "x" << alto;
        const auto textos = lienzo.Textos();
        ASSERT_EQ(textos.size(), 22u);
        const LlamadaLienzo* cien = lienzo.BuscarTexto("100");
        const LlamadaLienzo* uno = lienzo.BuscarTexto("1");
        ASSERT_NE(cien, nullptr);
        ASSERT_NE(uno, nullptr);
        EXPECT_LT(cien->Font.Size, uno->Font.Size);
        EXPECT_EQ(Rgb(uno->Font.Color), RGB(0, 0, 128));
        int aristas = 0;
        for (const auto* c : lienzo.Buscar("LineTo"))
            if (c->Pen.Ancho == DecimasMmAPixeles(8)) ++aristas;
        EXPECT_EQ(aristas, static_cast<int>(AristasReticulo(BolasReticulo()).size()));
        EXPECT_EQ(lienzo.Contar("Polygon"), aristas);  // one head an edge
    }
}

TEST(FigurasImagenes, PngParaMirar) {
    ArmonicoActual = 1;
    Subarmonico = 1;
    TextoGuante.clear();
    EXPECT_GT(entorno_dibujo::GuardarPng("dibujo_rejilla.png", 600, 600,
                                         [](TDispositivo& b) { InterpretarDibujo(b, "rejilla", 20, 20, 560, 560); },
                                         {}, {20, 20, 580, 580}),
              1000);
    // The development is a template in true millimetres: looked at as printed at 300 dpi.
    EXPECT_GT(entorno_dibujo::GuardarPng(
                  "dibujo_desarrollo.png", 900, 900,
                  [](TDispositivo& b) { InterpretarDibujo(b, "desarrollo", 0, 0, 900, 900); }, {}, {}, 300),
              5000);
    EXPECT_GT(entorno_dibujo::GuardarPng("dibujo_reticulo.png", 900, 700,
                                         [](TDispositivo& b) { InterpretarDibujo(b, "reticulo", 40, 40, 820, 620); },
                                         {}, {40, 40, 860, 660}),
              1000);
}

}  // namespace
