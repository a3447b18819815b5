#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundations/vectores.h"
#include "platform/aleatorio.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TVector3 V(double x, double y, double z) {
    TVector3 v;
    return AsignarVector(v, x, y, z);
}

void EsperarVector(const TVector3& v, double x, double y, double z, double tol = 1e-6) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

struct CasoAngulo {
    double entrada, esperado;
};

TEST(Vectores, ReduccionDeAngulos) {
    const CasoAngulo grados[] = {
        {720, 0}, {-30, 330}, {360, 0}, {-1e-20, 360}, {725.5, 5.5}, {-725.5, 354.5}, {1e300, NAN},
    };
    for (const auto& c : grados) {
        double r = NormalizarGrados(c.entrada);
        if (std::isnan(c.esperado)) {
            // A huge angle has no meaningful remainder, but it must come back in range.
            EXPECT_GE(r, 0.0);
            EXPECT_LE(r, 360.0);
        } else {
            EXPECT_NEAR(r, c.esperado, 1e-12) << c.entrada;
            EXPECT_EQ(Normalizar360(c.entrada), r);
        }
    }
    const CasoAngulo a180[] = {{180, 180}, {190, -170}, {-180, 180}, {-190, 170}, {540, 180}, {0, 0}};
    for (const auto& c : a180) {
        EXPECT_NEAR(Normalizar180(c.entrada), c.esperado, 1e-12) << c.entrada;
        EXPECT_NEAR(DiferenciaAngular180(c.entrada), c.esperado, 1e-12) << c.entrada;
    }
    const CasoAngulo radianes[] = {{-kPi / 2, 1.5 * kPi}, {5 * kPi, kPi}, {0.5, 0.5}, {-2 * kPi, 0}};
    for (const auto& c : radianes) EXPECT_NEAR(NormalizarRadianes(c.entrada), c.esperado, 1e-12) << c.entrada;
    EXPECT_NEAR(GradosARadianes(180), kPi, 1e-15);
    EXPECT_NEAR(RadianesAGrados(kPi / 4), 45, 1e-13);
}

// The reductions skip the library remainder for the usual arguments: they
// must give the very same doubles (sign of zero included) as the remainder.
TEST(Vectores, ReduccionRapidaIgualAlResto) {
    const auto grados = [](double x) {
        double r = std::fmod(x, 360.0);
        if (r < 0.0) r += 360.0;
        return r;
    };
    const auto a180 = [](double x) {
        long double r = std::fmod(static_cast<long double>(x), 360.0L);
        while (r < 0) r += 360.0L;
        while (r > 360.0L) r -= 360.0L;
        if (r > 180) r -= 360;
        return static_cast<double>(r);
    };
    const auto igual = [](double a, double b) { return a == b && std::signbit(a) == std::signbit(b); };
    std::vector<double> valores;
    for (double borde : {0.0, 0.125, 180.0, 360.0, 540.0, 720.0, 1e15, 1e-300}) {
        for (double v : {borde, -borde}) {
            valores.push_back(v);
            valores.push_back(std::nextafter(v, 1e300));
            valores.push_back(std::nextafter(v, -1e300));
        }
    }
    std::mt19937_64 azar(97);
    std::uniform_real_distribution<double> circulo(0.0, 360.0), ancho(-4000.0, 4000.0), exponente(-30.0, 18.0);
    for (int i = 0; i < 200000; ++i) {
        const double a = circulo(azar), b = circulo(azar);
        valores.push_back(a - b);                    // a separation
        valores.push_back((1 + i % 13) * a);         // a harmonic longitude
        valores.push_back(ancho(azar));
        valores.push_back((i % 2 ? -1 : 1) * std::pow(10.0, exponente(azar)));
    }
    for (double x : valores) {
        ASSERT_TRUE(igual(NormalizarGrados(x), grados(x))) << std::hexfloat << x;
        ASSERT_TRUE(igual(Normalizar180(x), a180(x))) << std::hexfloat << x;
    }
}

TEST(Vectores, ArcoTangenteYFuncionesInversas) {
    struct Caso {
        double y, x, esperado;
    };
    const Caso casos[] = {
        {0, 0, kPi / 2},     {-1, 0, 1.5 * kPi},  {-1e-20, 1, 2 * kPi}, {1, -1, 0.75 * kPi},
        {1, 1, kPi / 4},     {-1, -1, 1.25 * kPi}, {0, -1, kPi},        {1, 1e-15, kPi / 2},
        {-1, -1e-15, 1.5 * kPi},
    };
    for (const auto& c : casos)
        EXPECT_NEAR(ArcoTangenteCompleta(c.y, c.x), c.esperado, 1e-14) << c.y << ", " << c.x;
    EXPECT_DOUBLE_EQ(ArcoTangenteCompleta(-1, 0), 4.71238898038469);

    const CasoAngulo acos[] = {{1.5, 0}, {-2, 180}, {0, 90}, {0.5, 60}, {-0.5, 120}, {1, 0}, {-1, 180}};
    for (const auto& c : acos) EXPECT_NEAR(ArcoCosenoGrados(c.entrada), c.esperado, 1e-12) << c.entrada;

    EXPECT_NEAR(ArcoSenoRadianes(-0.5), 2 * kPi - kPi / 6, 1e-14);
    EXPECT_NEAR(ArcoSenoRadianes(0.5), kPi / 6, 1e-14);
    EXPECT_NEAR(ArcoSenoRadianes(1.0), kPi / 2, 1e-14);
    // A cosine or sine a rounding error beyond 1 stays a number.
    EXPECT_NEAR(ArcoSenoRadianes(1.0 + 1e-15), kPi / 2, 1e-14);
    EXPECT_NEAR(ArcoCosenoRadianes(0.5), kPi / 3, 1e-14);
    EXPECT_NEAR(ArcoCosenoRadianes(-0.5), 2 * kPi / 3, 1e-14);
    EXPECT_FALSE(std::isnan(ArcoCosenoRadianes(1.0 + 1e-15)));
}

TEST(Vectores, EsfericasYCartesianas) {
    struct Caso {
        double lon, lat;
    };
    const Caso casos[] = {{0, 0}, {90, 0}, {180, 45}, {270, -30}, {359, 89}, {12.5, -89}};
    for (const auto& c : casos) {
        TVector3 v;
        EsfericasACartesianas(v, c.lon, c.lat, 2.0);
        double lat, lon, rh, r;
        CartesianasAEsfericasConRadio(lat, lon, rh, v.x, v.y, v.z, r);
        EXPECT_NEAR(lon, c.lon, 1e-4) << c.lon;
        EXPECT_NEAR(lat, c.lat, 1e-4) << c.lat;
        EXPECT_NEAR(r, 2.0, 1e-6);
        EXPECT_NEAR(rh, 2.0 * std::cos(c.lat * kPi / 180), 1e-6);
    }
    double lat, lon, rh;
    CartesianasAEsfericas(lat, lon, rh, 0, 0, -3);  // on the axis
    EXPECT_NEAR(lat, -90, 1e-12);
    EXPECT_NEAR(lon, 90, 1e-12);
    EXPECT_EQ(rh, 0);
}

TEST(Vectores, Aritmetica) {
    TVector3 a = V(1, 2, 3), b = V(4, 5, 6), out;
    SumarVectores(a, b, out);
    EsperarVector(out, 5, 7, 9);
    RestarVectores(a, b, out);  // the first is taken from the second
    EsperarVector(out, 3, 3, 3);
    ProductoVectorial(a, b, out);
    EsperarVector(out, -3, 6, -3);
    ProductoVectorial(a, b, a);  // the output may be an input
    EsperarVector(a, -3, 6, -3);
    a = V(1, 2, 3);
    EXPECT_DOUBLE_EQ(ProductoEscalar(a, b), 32);
    EXPECT_DOUBLE_EQ(LongitudVector(V(2, 3, 6)), 7);
    EXPECT_DOUBLE_EQ(DistanciaEntrePuntos(a, b), std::sqrt(27.0));
    EXPECT_DOUBLE_EQ(DistanciaPonderada(V(1, 0, 2), b, a), std::sqrt(9.0 + 36.0));
    out = a;
    EscalarVector(out, -2);
    EsperarVector(out, -2, -4, -6);
    CombinarVectores(a, b, out, 2, -1);
    EsperarVector(out, -2, -1, 0);
    CombinarTresVectores(out, a, b, 1, 1, 2, V(0, 0, 1));
    EsperarVector(out, 5, 7, 11);
    ProyectarEnBase(V(0, 1, 0), V(0, 0, 1), V(1, 0, 0), a, out);
    EsperarVector(out, 2, 3, 1);

    double c1, c2, c3;
    ProductoVectorialComponentes(1, 0, 0, 0, 1, 0, c1, c2, c3);
    EXPECT_EQ(c1, 0);
    EXPECT_EQ(c2, 0);
    EXPECT_EQ(c3, 1);
}

TEST(Vectores, Normalizar) {
    TVector3 v = V(3, 0, 4);
    NormaNoNula = false;
    NormalizarVector(v);
    EXPECT_TRUE(NormaNoNula);
    EsperarVector(v, 0.6, 0, 0.8);

    TVector3 cero;
    NormaNoNula = true;
    NormalizarVector(cero);
    EXPECT_FALSE(NormaNoNula);
    EsperarVector(cero, 0, 0, 0, 0);

    v = V(0, 0, -5);
    NormalizarVectorSimple(v);
    EsperarVector(v, 0, 0, -1);
    NormalizarVectorSimple(cero);
    EsperarVector(cero, 0, 0, 0, 0);

    double L = -1;
    v = V(0, 2, 0);
    NormalizarVectorConLongitud(v, L);
    EXPECT_EQ(L, 2);
    EsperarVector(v, 0, 1, 0);
    NormalizarVectorConLongitud(cero, L);
    EXPECT_EQ(L, 0);

    TVector4 w{1, 1, 1, 1}, w0{};
    NormalizarVector4(w);
    EXPECT_EQ(LongitudUltimoVector4, 2);
    EXPECT_DOUBLE_EQ(w.x, 0.5);
    EXPECT_DOUBLE_EQ(w.w, 0.5);
    NormalizarVector4(w0);
    EXPECT_EQ(LongitudUltimoVector4, 0);
    EXPECT_EQ(w0.x, 0);

    TVector4 a{1, 2, 3, 4}, b{5, 5, 5, 5}, r;
    RestarVectores4(a, b, r);
    EXPECT_EQ(r.x, 4);
    EXPECT_EQ(r.w, 1);
    EXPECT_EQ(ProductoEscalar4(a, b), 50);
    CombinarVectores4(a, b, r, 2, 1);
    EXPECT_EQ(r.y, 9);
    EXPECT_EQ(r.w, 13);
}

TEST(Vectores, RotarEnEje) {
    struct Caso {
        char eje;
        TVector3 esperado;
    };
    // A quarter turn (c 0, s 1) of (1, 2, 3) about each axis.
    const Caso casos[] = {
        {'z', V(-2, 1, 3)}, {'x', V(1, -3, 2)}, {'y', V(-3, 2, 1)}, {'q', V(1, 2, 3)}, {'Z', V(1, 2, 3)},
    };
    for (const auto& c : casos) {
        TVector3 v = V(1, 2, 3);
        RotarEnEje(c.eje, v, 0, 1);
        EsperarVector(v, c.esperado.x, c.esperado.y, c.esperado.z);
    }
}

TEST(Vectores, PerpendicularesYBases) {
    FijarSemilla(12345);
    TVector3 pista = V(1, 0, 0), out;
    BuscarPerpendicular(V(0, 0, 2), pista, out);
    EsperarVector(out, 0, 1, 0);
    // A hint along the vector itself is replaced by random ones until one works.
    pista = V(0, 0, 1);
    BuscarPerpendicular(V(0, 0, 2), pista, out);
    EXPECT_NEAR(LongitudVector(out), 1, 1e-6);
    EXPECT_NEAR(out.z, 0, 1e-6);
    // A zero vector has no perpendicular: the search gives up with a zero result.
    pista = V(1, 0, 0);
    BuscarPerpendicular(TVector3{}, pista, out);
    EsperarVector(out, 0, 0, 0, 0);

    TVector3 a, b, eje;
    BasePerpendicular(a, b, eje);  // a zero axis becomes +z
    EsperarVector(eje, 0, 0, 1, 0);
    EXPECT_NEAR(ProductoEscalar(a, eje), 0, 1e-6);
    EXPECT_NEAR(ProductoEscalar(b, eje), 0, 1e-6);
    EXPECT_NEAR(ProductoEscalar(a, b), 0, 1e-6);
    EXPECT_NEAR(LongitudVector(a), 1, 1e-6);
    EXPECT_NEAR(LongitudVector(b), 1, 1e-6);
    eje = V(2, 2, 2);  // parallel to the first candidate (1, 1, 1): must go on to k = 2
    BasePerpendicular(a, b, eje);
    EXPECT_NEAR(ProductoEscalar(b, eje), 0, 1e-5);
    EXPECT_NEAR(LongitudVector(b), 1, 1e-6);
    eje = V(1e-30f, 0, 0);  // practically zero: must still return
    BasePerpendicular(a, b, eje);

    TVector3 polo, nodo, tercero;
    CalcularBaseLocal(polo, nodo, tercero, 90, 30);
    EsperarVector(nodo, 0, 1, 0);
    EsperarVector(polo, 0.5, 0, std::cos(kPi / 6));
    TVector3 t;
    ProductoVectorial(nodo, polo, t);
    EsperarVector(tercero, t.x, t.y, t.z);

    TVector3 c;
    CalcularBaseDeDosDirecciones(a, b, c, 0, 0, 90, 0);
    EsperarVector(a, 1, 0, 0);
    EsperarVector(b, 0, 0, 1);
    EsperarVector(c, 0, 1, 0);

    // The frame of a pole at latitude 90 is the plain one.
    double lon, lat;
    CoordenadasEnBase(V(0, 0, 1), V(1, 0, 0), V(0, 1, 0), 33, 12, lon, lat);
    EXPECT_NEAR(lon, 33, 1e-4);
    EXPECT_NEAR(lat, 12, 1e-4);
    // Axes swapped: the old y axis becomes the pole.
    CoordenadasEnBase(V(0, 1, 0), V(0, 0, 1), V(1, 0, 0), 90, 0, lon, lat);
    EXPECT_NEAR(lat, 90, 1e-4);
}

TEST(Vectores, PuntosMasCercanosEInterseccion) {
    TVector3 e1, e2;
    double d;
    // Skew lines: the x axis and a parallel of the y axis at z = 2, x = 3.
    PuntosMasCercanos(V(0, 0, 0), V(1, 0, 0), V(3, 5, 2), V(0, 1, 0), e1, e2, d);
    EsperarVector(e1, 3, 0, 0);
    EsperarVector(e2, 3, 0, 2);
    EXPECT_NEAR(d, 2, 1e-6);
    // Parallel lines: p2 stays and the foot of p2 lies on the first line.
    PuntosMasCercanos(V(0, 0, 0), V(1, 0, 0), V(4, 1, 0), V(2, 0, 0), e1, e2, d);
    EsperarVector(e1, 4, 0, 0);
    EsperarVector(e2, 4, 1, 0);
    EXPECT_NEAR(d, 1, 1e-6);
    // A zero direction has no line to move along: no NaN.
    PuntosMasCercanos(V(1, 1, 1), TVector3{}, V(4, 1, 0), V(1, 0, 0), e1, e2, d);
    EsperarVector(e1, 1, 1, 1);
    EXPECT_FALSE(std::isnan(d));

    TVector3 out;
    InterseccionConPlano(V(0, 0, 1), V(2, 0, -1), V(0, 0, 1), out);
    EsperarVector(out, 1, 0, 0);
    // Parallel to the plane: b comes back as it is, not normalised.
    InterseccionConPlano(V(0, 0, 1), V(5, 0, 1), V(0, 0, 1), out);
    EsperarVector(out, 5, 0, 1);
}

TEST(Vectores, AnguloYGiroEnPlano) {
    TVector3 u = V(1, 0, 0), v = V(0, 1, 0), w = V(0, 0, 1);
    EXPECT_NEAR(AnguloEnPlano(u, v, V(-1, -1, 5)), 225, 1e-9);
    EXPECT_NEAR(AnguloEnPlano(u, v, V(0, 1, 0)), 90, 1e-9);
    TVector3 x = V(1, 0, 7);
    GirarVector(u, v, w, x, 0, 1);  // a quarter turn keeps the w part
    EsperarVector(x, 0, 1, 7);
}

TEST(Vectores, CirculoMaximo) {
    FijarSemilla(7);
    TPuntosCirculo c;
    CirculoMaximo(200, c, 90, 0);  // pole at +z: the equator
    EXPECT_EQ(c.Cuenta, 96);
    for (int k = 1; k <= c.Cuenta; ++k) EXPECT_NEAR(c.Latitudes[k], 0, 1e-4) << k;
    // Points are evenly spaced: 360 / 96 degrees apart.
    double paso = std::fmod(c.Longitudes[2] - c.Longitudes[1] + 720.0, 360.0);
    EXPECT_NEAR(paso, 3.75, 1e-3);

    CirculoMaximo(4, c, 0, 0);  // pole at (1, 0, 0): the circle through both poles
    EXPECT_EQ(c.Cuenta, 4);
    for (int k = 1; k <= 4; ++k) {
        TVector3 p;
        EsfericasACartesianas(p, c.Longitudes[k], c.Latitudes[k], 1);
        EXPECT_NEAR(p.x, 0, 1e-5) << k;
    }
    // The start is random: two calls differ.
    TPuntosCirculo d;
    CirculoMaximo(4, d, 0, 0);
    EXPECT_TRUE(c.Latitudes[4] != d.Latitudes[4] || c.Longitudes[4] != d.Longitudes[4]);

    CirculoMaximo(0, c, 10, 10);
    EXPECT_EQ(c.Cuenta, 0);
    CirculoMaximo(5, c, NAN, 0);  // must return
    EXPECT_EQ(c.Cuenta, 5);
}

}  // namespace
