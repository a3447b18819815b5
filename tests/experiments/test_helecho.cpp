// The fern: passes from H, hues from W, the points inside the attractor of
// its four maps, placed on the page whatever the element's box.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "entorno_dibujo.h"
#include "experiments/helecho.h"
#include "foundations/colores.h"
#include "platform/aleatorio.h"
#include "platform/texto1252.h"

namespace {

class Helecho : public entorno_dibujo::DibujoGrabado {};

TEST_F(Helecho, PasadasDesdeH) {
    FijarSemilla(7);
    struct Caso {
        double H;
        int puntos;
    };
    for (const Caso& c : {Caso{0.4, 0}, Caso{-3, 0}, Caso{0.5, 0}, Caso{1, 1000}, Caso{2.6, 3000}}) {
        lienzo.Limpiar();
        EXPECT_EQ(DibujarHelecho(d, 600, c.H, 1), c.puntos) << c.H;
        EXPECT_EQ(lienzo.Contar("SetPixel"), c.puntos) << c.H;
    }
}

// Counts pixels and nothing else, for runs too long to record.
class LienzoContador : public LienzoGrabador {
public:
    long long Pixeles = 0;
    void SetPixel(int, int, TColor) override { ++Pixeles; }
};

TEST_F(Helecho, UnArmonicoEnormeNoBloqueaLaPagina) {
    LienzoContador contador;
    d.Lienzo = &contador;
    EXPECT_EQ(DibujarHelecho(d, 600, 1e12, 1), MaxPasadasHelecho * 1000);
    EXPECT_EQ(contador.Pixeles, MaxPasadasHelecho * 1000);
    EXPECT_EQ(DibujarHelecho(d, 600, std::numeric_limits<double>::infinity(), 1), 0);
    EXPECT_EQ(DibujarHelecho(d, 600, std::nan(""), 1), 0);
}

TEST_F(Helecho, PuntosDentroDelAtractor) {
    // Published bounds of the attractor of these four maps, with room for the
    // single-precision table.
    FijarSemilla(12345);
    long long n = 0;
    double minX = 0, maxX = 0, maxY = 0, minY = 0;
    IterarHelecho(200, 1, [&](double x, double y, double) {
        ++n;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    });
    EXPECT_EQ(n, 200000);
    EXPECT_GE(minX, -2.182 - 1e-3);
    EXPECT_LE(maxX, 2.656 + 1e-3);
    EXPECT_GE(minY, -1e-3);
    EXPECT_LE(maxY, 9.998 + 1e-3);
    // The cloud reaches well into its box.
    EXPECT_LT(minX, -1.5);
    EXPECT_GT(maxX, 2.0);
    EXPECT_GT(maxY, 9.0);

    // On the page: 48 pixels a unit from pixel 300; y = 0 at 5/6 of h + 1,
    // 0.075 (h + 1) pixels a unit upwards (h = 599: 45 pixels, row 500).
    FijarSemilla(3);
    DibujarHelecho(d, 599, 5, 1);
    for (const auto* c : lienzo.Buscar("SetPixel")) {
        ASSERT_GE(c->Args[0], 300 - 105);
        ASSERT_LE(c->Args[0], 300 + 128);
        ASSERT_LE(c->Args[1], 500);
        ASSERT_GE(c->Args[1], 500 - 450);
    }
}

TEST_F(Helecho, TonosPorModo) {
    int s = 1;
    long long n = 0;
    // Mode 1: 360 times the running weight; mode 2: a quarter turn a map.
    const double modo1[] = {360 * 0.85, 360 * 0.92, 360 * 0.99, 360};
    for (int j = 1; j <= 4; ++j) {
        EXPECT_NEAR(TonoHelecho(1, j, s, n), modo1[j - 1], 1e-4) << j;
        EXPECT_DOUBLE_EQ(TonoHelecho(2, j, s, n), 90.0 * j);
        // Mode 3: the weights are below 1, so the state stays 1 and the hue 3.
        EXPECT_DOUBLE_EQ(TonoHelecho(3, j, s, n), 3);
    }
    EXPECT_EQ(s, 1);
    // Other modes: a tenth of a degree a point, round again after 3600.
    n = 0;
    EXPECT_DOUBLE_EQ(TonoHelecho(0, 1, s, n), 0);
    EXPECT_DOUBLE_EQ(TonoHelecho(7, 2, s, n), 0.1);
    n = 3599;
    EXPECT_DOUBLE_EQ(TonoHelecho(0, 1, s, n), 359.9);
    EXPECT_DOUBLE_EQ(TonoHelecho(0, 1, s, n), 0);
    // The maps by weight.
    EXPECT_EQ(MapaDeAzar(0.0), 1);
    EXPECT_EQ(MapaDeAzar(0.85), 1);
    EXPECT_EQ(MapaDeAzar(0.86), 2);
    EXPECT_EQ(MapaDeAzar(0.95), 3);
    EXPECT_EQ(MapaDeAzar(0.995), 4);
    EXPECT_EQ(MapaDeAzar(1.5), 1);

    // Colour mode 2 on the page: exactly the four hues 90, 180, 270, 360.
    FijarSemilla(99);
    DibujarHelecho(d, 600, 3, 2);
    std::set<TColor> colores;
    for (const auto* c : lienzo.Buscar("SetPixel")) colores.insert(static_cast<TColor>(c->Args[2]));
    std::set<TColor> esperados;
    for (int h : {90, 180, 270, 360}) esperados.insert(ColorDeDispositivo(ColorHsb(h, 1, 1)));
    EXPECT_EQ(colores, esperados);
}

// The caption says how many points are drawn and how W colours them: its
// count is the drawer's, and the colours it names are the hues drawn.
TEST_F(Helecho, LeyendaDiceLoDibujado) {
    struct Caso {
        double H, W;
        const char* puntos;   // the first line
        const char* colores;  // the colour lines, joined by " | "
        std::vector<double> tonos;  // the hues drawn, degrees (empty: not checked)
    } const casos[] = {
        {1, 1, "Helecho: 1000 puntos, 1000 por unidad del armónico (H = 1)",
         "Color por W = 1: cada punto en el tono de la transformación que lo dio, | magenta la principal (85 %), rosa "
         "y rojo las hojas bajas, rojo el tallo",
         // 360 times the running single-precision weights: 306, 331.2, 356.4 and 360 degrees.
         {360.0 * 0.85f, 360 * (double(0.85f) + 0.07f), 360 * (double(0.85f) + 0.07f + 0.07f), 360}},
        {2.6, 2, "Helecho: 3000 puntos, 1000 por unidad del armónico redondeado (H = 2.6)",
         "Color por W = 2: un tono por transformación: verde lima la principal (85 %), | cian y violeta las hojas "
         "bajas, rojo el tallo",
         {90, 180, 270, 360}},
        {3, 3, "Helecho: 3000 puntos, 1000 por unidad del armónico (H = 3)", "Color por W = 3: todo rojo", {3}},
        {1, 12, "Helecho: 1000 puntos, 1000 por unidad del armónico (H = 1)",
         "Color por W = 12: el tono gira una décima de grado por punto", {}},
        {1, std::nan(""), "Helecho: 1000 puntos, 1000 por unidad del armónico (H = 1)",
         "Color por W = 0: el tono gira una décima de grado por punto", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.W);
        lienzo.Limpiar();
        FijarSemilla(11);
        const long long n = DibujarHelecho(d, 600, c.H, c.W);
        const auto lineas = LeyendaHelecho(c.H, c.W);
        ASSERT_GE(lineas.size(), 2u);
        EXPECT_EQ(A1252Utf8(lineas[0]), c.puntos);
        EXPECT_NE(lineas[0].find(" " + std::to_string(n) + " puntos"), std::string::npos);
        std::string colores;
        for (std::size_t k = 1; k < lineas.size(); ++k) colores += (k > 1 ? " | " : "") + A1252Utf8(lineas[k]);
        EXPECT_EQ(colores, c.colores);
        if (c.tonos.empty()) continue;
        std::set<TColor> dibujados, nombrados;
        for (const auto* p : lienzo.Buscar("SetPixel")) dibujados.insert(static_cast<TColor>(p->Args[2]));
        for (double t : c.tonos) nombrados.insert(ColorDeDispositivo(ColorHsb(t, 1, 1)));
        EXPECT_EQ(dibujados, nombrados);
    }
    // The cap is named; nothing drawn, no caption.
    EXPECT_EQ(A1252Utf8(LeyendaHelecho(1e12, 1)[0]), "Helecho: 10000000 puntos, el tope de 10000 veces 1000 (H = 1e+12)");
    EXPECT_TRUE(LeyendaHelecho(0.4, 1).empty());
    EXPECT_TRUE(LeyendaHelecho(std::nan(""), 1).empty());
}

TEST(HelechoImagen, PngParaMirar) {
    FijarSemilla(2026);
    EXPECT_GT(entorno_dibujo::GuardarPng("helecho.png", 600, 620,
                                         [](TDispositivo& b) { DibujarHelecho(b, 600, 60, 1); }),
              2000);
}

}  // namespace
