// The hypercube: both viewpoints, the projections and the 32 edges.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "entorno_dibujo.h"
#include "experiments/hipercubo.h"
#include "foundations/colores.h"

namespace {

class Hipercubo : public entorno_dibujo::DibujoGrabado {};

double Punto(const TVector4d& a, const TVector4d& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

TEST_F(Hipercubo, PuntoDeVista4D) {
    struct Caso {
        const char* nombre;
        TVector4d E;
    };
    const Caso casos[] = {
        {"", {9.09, 9.09, 9.09, 9.09}},
        {"5,x,2", {5.05, 9.09, 2.02, 9.09}},
        {" 1 , 2 ,3,4,5", {1.01, 2.02, 3.03, 4.04}},
        {"Juan Pérez", {9.09, 9.09, 9.09, 9.09}},
        {"0,0,0,5", {0, 0, 0, 5.05}},
        {"0,0,5,0", {0, 0, 5.05, 0}},
        {"7,0,0,0", {7.07, 0, 0, 0}},
        {"0,0,0,0", {9.09, 9.09, 9.09, 9.09}},  // no direction from the origin: the default
        {"1e400,nan,inf,2", {9.09, 9.09, 9.09, 2.02}},
        // Digits enough to overflow the square of the distance: not a usable viewpoint.
        {"9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "999999999999,1,1,1",
         {9.09, 1.01, 1.01, 1.01}},
    };
    for (const Caso& c : casos) {
        const TVistaHipercubo v = PrepararVistaHipercubo(c.nombre, 30, 20, 1);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v.E[i], c.E[i], 1e-12) << c.nombre << " " << i;
        // The direction and the three axes of the image space: orthonormal,
        // also where a reference axis lies along the direction.
        const TVector4d* ejes[4] = {&v.D4, &v.A4, &v.B4, &v.C4};
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                EXPECT_NEAR(Punto(*ejes[a], *ejes[b]), a == b ? 1.0 : 0.0, 1e-9) << c.nombre << " " << a << b;
        for (const char* vertice : {"0000", "1111", "0101"}) {
            const TVector3f q = Proyectar4D(v, VerticeDeTexto(vertice));
            for (float x : q) EXPECT_TRUE(std::isfinite(x)) << c.nombre << " " << vertice;
        }
    }
    // The usual case keeps the construction from e4, e3, e2 in that order.
    const TVistaHipercubo v = PrepararVistaHipercubo("", 0, 0, 1);
    EXPECT_GT(v.A4[3], 0);
    EXPECT_NEAR(v.A4[0], v.A4[1], 1e-12);
    EXPECT_NEAR(v.B4[3], 0, 1e-12);
    EXPECT_NEAR(v.C4[2], 0, 1e-12);
    EXPECT_NEAR(v.C4[3], 0, 1e-12);
}

TEST_F(Hipercubo, Vertices) {
    EXPECT_EQ(VerticeDeTexto("0000"), (TVector4d{-1, -1, -1, -1}));
    EXPECT_EQ(VerticeDeTexto("1010"), (TVector4d{1, -1, 1, -1}));
    EXPECT_EQ(VerticeDeTexto("01"), (TVector4d{-1, 1, -1, -1}));
}

TEST_F(Hipercubo, VistaDesdeElMeridianoCero) {
    // W = 1 at longitude 0, latitude 0: V = (1, 0, 0) and the screen shows the
    // second coordinate across and the third, negated, downwards.
    const TVistaHipercubo v = PrepararVistaHipercubo("", 0, 0, 1);
    const TVector3f V{1, 0, 0}, D{-1, 0, 0}, U{0, 1, 0}, Vv{0, 0, -1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(v.V[i], V[i], 1e-6);
        EXPECT_NEAR(v.D[i], D[i], 1e-6);
        EXPECT_NEAR(v.U[i], U[i], 1e-6);
        EXPECT_NEAR(v.Vv[i], Vv[i], 1e-6);
    }
    const TCajaHipercubo caja{100, 50, 400, 400};
    TPunto p;
    ASSERT_TRUE(ProyectarEnCaja(v, caja, TVector3f{0, 0.2f, 0.1f}, p));
    EXPECT_EQ(p, (TPunto{100 + 200 + 20, 50 + 200 - 10}));
    ASSERT_TRUE(ProyectarEnCaja(v, caja, TVector3f{0, -0.4f, -0.8f}, p));
    EXPECT_EQ(p, (TPunto{100 + 200 - 40, 50 + 200 + 80}));
}

TEST_F(Hipercubo, AristasPorEje) {
    // A viewpoint off the diagonal, so that no two vertices share a pixel.
    DibujarHipercubo("9,7,5,8", 100, 50, d, 500, 600, 40, 25, 3);
    const auto lineas = lienzo.Buscar("LineTo");
    ASSERT_EQ(lineas.size(), 32u);
    std::map<TColor, int> porColor;
    for (const auto* c : lineas) {
        ++porColor[c->Pen.Color];
        EXPECT_EQ(c->Pen.Ancho, DecimasMmAPixeles(3));
        EXPECT_NE(c->Desde, (TPunto{c->Args[0], c->Args[1]}));
    }
    // Hues 0, 90, 180, 270 by axis, eight edges each, without the device's mapping.
    std::map<TColor, int> esperado;
    for (int p = 0; p < 4; ++p) esperado[ColorHsb(90.0 * p, 1, 1)] = 8;
    EXPECT_EQ(porColor, esperado);
    // Each axis colour is keyed: a swatch of it beside its name, legible.
    const auto muestras = lienzo.Buscar("Rectangle");
    ASSERT_EQ(muestras.size(), 4u);
    const char* nombres[] = {"aristas del eje x", "aristas del eje y", "aristas del eje z", "aristas del eje w"};
    for (int p = 0; p < 4; ++p) {
        const auto* t = lienzo.BuscarTexto(nombres[p]);
        ASSERT_NE(t, nullptr) << nombres[p];
        EXPECT_GE(lienzo.AlturaFuente(t->Font), 9);
        EXPECT_EQ(muestras[p]->Brush.Color, ColorHsb(90.0 * p, 1, 1)) << nombres[p];
        EXPECT_NEAR(muestras[p]->Args[1], t->Args[1], lienzo.AlturaFuente(t->Font));
    }
    // Each edge joins two vertices; 16 distinct vertex pixels.
    std::map<std::pair<int, int>, int> grado;
    for (const auto* c : lineas) {
        ++grado[{c->Desde.x, c->Desde.y}];
        ++grado[{c->Args[0], c->Args[1]}];
    }
    EXPECT_EQ(grado.size(), 16u);
    for (const auto& [pixel, n] : grado) EXPECT_EQ(n, 4);
}

TEST_F(Hipercubo, DiagonalDeLaVistaPorDefecto) {
    // From (9.09, 9.09, 9.09, 9.09) the vertices 0000 and 1111 lie on one
    // line of sight: both fall on the origin of the image space.
    const TVistaHipercubo v = PrepararVistaHipercubo("", 40, 25, 3);
    for (const char* n : {"0000", "1111"})
        for (float x : Proyectar4D(v, VerticeDeTexto(n))) EXPECT_NEAR(x, 0, 1e-6) << n;
    const TVector3f q = Proyectar4D(v, VerticeDeTexto("1000"));
    EXPECT_GT(std::abs(q[0]) + std::abs(q[1]) + std::abs(q[2]), 0.1);
}

TEST_F(Hipercubo, DesdeLosPolosTodoEnElCentro) {
    for (double lat : {90.0, -90.0}) {
        lienzo.Limpiar();
        DibujarHipercubo("2,3,4,5", 100, 50, d, 500, 600, 123, lat, 2);
        const auto lineas = lienzo.Buscar("LineTo");
        ASSERT_EQ(lineas.size(), 32u) << lat;
        for (const auto* c : lineas) {
            EXPECT_EQ(c->Desde, (TPunto{400, 300})) << lat;
            EXPECT_EQ(c->Args, (std::vector<int>{400, 300})) << lat;
        }
    }
}

TEST(HipercuboImagen, PngParaMirar) {
    EXPECT_GT(entorno_dibujo::GuardarPng("hipercubo.png", 600, 600,
                                         [](TDispositivo& b) { DibujarHipercubo("", 20, 20, b, 560, 560, 35, 20, 4); },
                                         {}, {20, 20, 580, 580}),
              300);
}

}  // namespace
