// The aperture hologram: open cell counts and the closed-form transform of
// the rectangle, the marks of the display styles on the recording canvas,
// and a box too small for one cell per frequency.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>

#include "foundations/colores.h"
#include "scenes3d/patches/mascara.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

class Mascara : public EntornoEscenas {};

TEST_F(Mascara, AmplitudEnElOrigenCuentaLasCeldasAbiertas) {
    const struct {
        char letra;
        double abiertas;
    } casos[] = {{'D', 441}, {'d', 441}, {'A', 192}, {'x', 150}, {'R', 150}, {'P', 1}, {'p', 1}};
    for (const auto& c : casos) {
        double re = 0, im = 0;
        TransformadaMascara(GenerarMascara(c.letra), 0, 0, re, im);
        EXPECT_NEAR(std::hypot(re, im), c.abiertas, 1e-9) << c.letra;
    }
}

TEST_F(Mascara, RectanguloEsProductoDeNucleosDeDirichlet) {
    const TTransformadaMascara t(GenerarMascara('x'));
    auto nucleo = [](int n, int q) {
        if (q % 100 == 0) return double(n);
        return std::fabs(std::sin(n * std::numbers::pi * q / 100) / std::sin(std::numbers::pi * q / 100));
    };
    for (int q = -48; q <= 48; q += 3)
        for (int r = -48; r <= 48; r += 5) {
            double re = 0, im = 0;
            t.Calcular(q, r, re, im);
            EXPECT_NEAR(std::hypot(re, im), nucleo(15, q) * nucleo(10, r), 1e-9) << q << "," << r;
        }
}

TEST_F(Mascara, ModoDelTexto) {
    const struct {
        const char* texto;
        char mascara;
        double sat;
        char estilo;
        int d;
    } casos[] = {
        {"pid", 'p', 1.0, 'd', 24}, {"A", 'A', 0.667, ' ', 48}, {"dxa 10", 'd', 0.667, 'a', 10},
        {"rIr  7 ", 'r', 1.0, 'r', 7}, {"Dxgzz", 'D', 0.667, 'g', 48}, {"", ' ', 0.667, ' ', 24},
        {"pxx-3", 'p', 0.667, 'x', 24},
    };
    for (const auto& c : casos) {
        const TModoHolograma m = LeerModoHolograma(c.texto);
        EXPECT_EQ(m.Mascara, c.mascara) << c.texto;
        EXPECT_DOUBLE_EQ(m.Saturacion, c.sat) << c.texto;
        EXPECT_EQ(m.Estilo, c.estilo) << c.texto;
        EXPECT_EQ(m.D, c.d) << c.texto;
    }
}

TEST_F(Mascara, PuntoDaCirculosIgualesConFlechas) {
    ASSERT_TRUE(DibujarHolograma(d, "pid", 10, 900, 900, 20));
    const auto circulos = lienzo.Buscar("Ellipse");
    ASSERT_EQ(circulos.size(), 49u * 49u);
    for (const auto* c : circulos) EXPECT_EQ(c->Args[2] - c->Args[0], circulos[0]->Args[2] - circulos[0]->Args[0]);
    EXPECT_GT(circulos[0]->Args[2] - circulos[0]->Args[0], 0);
    // One arrow per frequency, at least two pixels wide so that it can be
    // seen on the discs (the mask's axes and the ticks are thin).
    std::size_t flechas = 0;
    for (const auto* l : lienzo.Buscar("LineTo")) flechas += l->Pen.Ancho >= 2;
    EXPECT_EQ(flechas, 49u * 49u);
}

// The marks say nothing without their frame: a title naming the mask and
// what hue and size mean, numbered frequency axes with their names, and
// a phase key, all legible and inside the box (also at a box that leaves
// the grid little room).
TEST_F(Mascara, RotulosEjesYClaveDeFase) {
    for (const auto& [modo, lado, mayor] : {std::tuple{"pid", 640, "24"}, std::tuple{"Dxa", 470, "48"},
                                           std::tuple{"cir 6", 300, "6"}}) {
        lienzo.Limpiar();
        ASSERT_TRUE(DibujarHolograma(d, modo, 30, lado, lado, 40)) << modo;
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {30, 40, 30 + lado, 40 + lado}, {.AlturaMinima = 9})) << modo;
        std::string todo;
        for (const std::string& t : lienzo.Textos()) todo += t + "|";
        for (const std::string& t : {std::string("color: fase"), std::string("q: ondas por 100 celdas"),
                                     std::string("r: ondas por 100 celdas"), std::string("|fase|"),
                                     std::string("|0\xb0|"), std::string("|180\xb0|"), std::string("|360\xb0|"),
                                     "|-" + std::string(mayor) + "|",
                                     "|" + std::string(mayor) + "|", std::string("|0|")})
            EXPECT_NE(todo.find(t), std::string::npos) << modo << ": " << t << " in " << todo;
    }
    // The key's hues run round the circle with the phase.
    lienzo.Limpiar();
    ASSERT_TRUE(DibujarHolograma(d, "pid", 0, 640, 640, 0));
    const auto llenos = lienzo.Buscar("FillRect");
    ASSERT_EQ(llenos.size(), 36u);
    EXPECT_EQ(llenos[0]->Brush.Color & 0xFFFFFF, ColorHsb(5, 1, 1) & 0xFFFFFF);
    EXPECT_EQ(llenos[12]->Brush.Color & 0xFFFFFF, ColorHsb(125, 1, 1) & 0xFFFFFF);
}

TEST_F(Mascara, DiscoConMarcaMayorEnElOrigen) {
    ASSERT_TRUE(DibujarHolograma(d, "Dxx", 0, 980, 980, 0));
    const auto circulos = lienzo.Buscar("Ellipse");
    ASSERT_EQ(circulos.size(), 97u * 97u);
    auto lado = [&](std::size_t k) { return circulos[k]->Args[2] - circulos[k]->Args[0]; };
    int mayor = 0;
    for (std::size_t k = 0; k < circulos.size(); ++k) mayor = std::max(mayor, lado(k));
    EXPECT_EQ(lado(48u * 97u + 48u), mayor);
    // Away from the centre the marks are smaller (the rings fall off).
    EXPECT_LT(lado(0), mayor);
    EXPECT_LT(lado(48u * 97u + 96u), mayor);
}

TEST_F(Mascara, RectangulosPorFaseYConSaturacionDecreciente) {
    auto saturaciones = [&](const char* modo) {
        lienzo.Limpiar();
        EXPECT_TRUE(DibujarHolograma(d, modo, 0, 600, 600, 0));
        std::vector<double> s;
        for (const auto* r : lienzo.Buscar("Rectangle")) {
            const TColor c = r->Brush.Color & 0xFFFFFF;
            const int mx = std::max({RojoDe(c), VerdeDe(c), AzulDe(c)}), mn = std::min({RojoDe(c), VerdeDe(c), AzulDe(c)});
            if (mx == 0) continue;
            s.push_back(1.0 - double(mn) / mx);
        }
        return s;
    };
    const auto cir = saturaciones("cir"), cim = saturaciones("cim");
    // 49 x 49 frequencies, then the mask's back square and its 150 cells.
    ASSERT_EQ(cir.size(), 49u * 49u + 1 + 150);
    ASSERT_EQ(cim.size(), cir.size());
    for (std::size_t k = 0; k < 49u * 49u; ++k) EXPECT_NEAR(cir[k], 1.0, 0.01) << k;
    double menor = 1;
    for (std::size_t k = 0; k < 49u * 49u; ++k) menor = std::min(menor, cim[k]);
    EXPECT_LT(menor, 0.6);
    EXPECT_NEAR(cim[24 * 49 + 24], 1.0, 0.01);  // full amplitude at the origin
}

TEST_F(Mascara, CajaDemasiadoPequenaNoDibujaMarcas) {
    EXPECT_FALSE(DibujarHolograma(d, "pid", 0, 20, 20, 0));  // 20 / 49.8 rounds to 0
    EXPECT_EQ(lienzo.Contar("Ellipse"), 0);
    EXPECT_FALSE(lienzo.Textos().empty());
}

}  // namespace
