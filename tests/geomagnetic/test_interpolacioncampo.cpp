// Field maps: interpolation of the stations' mean harmonics on the sphere
// (sectors, nearest stations, kernels) and the leave-one-out comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/comun/entorno.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "geomagnetic/interpolacioncampo.h"
#include "platform/archivos.h"

using namespace entorno;

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// A station whose mean vector of every harmonic -1..12 has amplitude `a` and phase `f`, over `dias` days.
int Poner(TMapaCampo& m, const std::string& codigo, double lat, double lon, double a, double f, double dias = 10) {
    TEstacionCampo& e = m.Estacion(m.Cuenta + 1);
    e = TEstacionCampo{};
    e.Codigo = codigo;
    e.Latitud = float(lat);
    e.Longitud = float(lon);
    FijarGeometriaEstacion(e);
    for (int h = -1; h <= 12; ++h) {
        e.SumaCos[h] = float(dias * a * std::cos(f * kRad));
        e.SumaSen[h] = float(dias * a * std::sin(f * kRad));
        e.Cuenta[h] = float(dias);
    }
    return ++m.Cuenta;
}

struct Resultado {
    TArmonicosCampo a, f, w;
};

Resultado Interpolar(TMapaCampo& m, double lat, double lon, int primero = 1, int ultimo = 1, int excluida = -1) {
    Resultado r;
    InterpolarVoronoi(m, excluida, primero, ultimo, 0, lat, lon, r.a, r.f, r.w);
    return r;
}

// The weighted mean of vectors (a_k, f_k) with weights w_k, as amplitude and phase.
void MediaPonderada(std::initializer_list<std::array<double, 3>> v, double& a, double& f) {
    double x = 0, y = 0, w = 0;
    for (const auto& e : v) {
        x += e[2] * e[0] * std::cos(e[1] * kRad);
        y += e[2] * e[0] * std::sin(e[1] * kRad);
        w += e[2];
    }
    a = std::hypot(x, y) / w;
    f = std::atan2(y, x) / kRad;
    if (f < 0) f += 360;
}

class InterpolacionCampo : public ::testing::Test {
protected:
    CarpetaPropia carpeta;
    TMapaCampo m;
};

}  // namespace

// ---- Sectors -----------------------------------------------------------------------------

TEST_F(InterpolacionCampo, SectoresUnaEstacionCuentaUnaVez) {
    m.Proximidad = "r";
    Poner(m, "ABC", 10, 20, 5, 40);
    // At the station's place it weighs 100; 5 degrees away (3, 4), 100 / 26,
    // though it is the nearest of three sectors.
    Resultado r = Interpolar(m, 10, 20, 1, 2);
    EXPECT_FLOAT_EQ(r.w[1], 100.0f);
    EXPECT_NEAR(r.a[2], 5, 1e-5);
    EXPECT_NEAR(r.f[2], 40, 1e-4);
    EXPECT_EQ(m.CodigosUsados, "ABC-ABC-");
    EXPECT_EQ(m.Descripcion, "");
    r = Interpolar(m, 13, 24);
    EXPECT_FLOAT_EQ(r.w[1], float(100.0 / 26.0));
    EXPECT_EQ(m.CodigosUsados, "ABC-");
}

TEST_F(InterpolacionCampo, SectoresPesoDeJusto0025NoDaAmplitud) {
    m.Proximidad = "r";
    Poner(m, "ABC", 0, 0, 5, 40);
    // A distance whose weight 100 / (d^2 + 1) comes out exactly 0.025.
    double x = std::sqrt(3999.0);
    for (int k = 0; k < 64; ++k) x = std::nextafter(x, 0.0);
    for (int k = 0; k < 128 && 100.0 / (x * x + 1.0) != 0.025; ++k) x = std::nextafter(x, 100.0);
    ASSERT_EQ(100.0 / (x * x + 1.0), 0.025);
    Resultado r = Interpolar(m, 0, x);
    EXPECT_FLOAT_EQ(r.w[1], 0.025f);
    EXPECT_EQ(r.a[1], 0.0f);
    EXPECT_EQ(r.f[1], 0.0f);
    r = Interpolar(m, 0, 63);
    EXPECT_NEAR(r.a[1], 5, 1e-5);
}

TEST_F(InterpolacionCampo, SectoresEligenLaMasCercanaDeCadaDireccion) {
    m.Proximidad = "r";
    // Two stations due east (the far one hidden), one due west across the date line.
    Poner(m, "E01", 0, 10, 4, 0);
    Poner(m, "E02", 0, 30, 100, 0);
    Poner(m, "W01", 0, 350, 4, 90);
    m.Tipo = 2;  // sectors stay geographic
    const Resultado r = Interpolar(m, 0, 0);
    EXPECT_EQ(m.CodigosUsados, "W01-E01-");  // sector 0 (east of W01) first
    EXPECT_FLOAT_EQ(r.w[1], float(2 * 100.0 / 101.0));
    EXPECT_NEAR(r.a[1], 4 * std::sqrt(2.0) / 2, 1e-5);
    EXPECT_NEAR(r.f[1], 45, 1e-4);
}

// ---- Nearest stations --------------------------------------------------------------------

TEST_F(InterpolacionCampo, VecinoMasCercanoPorLaElipse) {
    m.Proximidad = "v";
    m.Riemann = 2;
    // A: 10 degrees of latitude away (20 by the ellipse), B: 15 of longitude.
    Poner(m, "AAA", 20, 0, 3, 10, 7);
    Poner(m, "BBB", 10, 15, 6, 200, 12);
    const Resultado r = Interpolar(m, 10, 0, 1, 3);
    EXPECT_EQ(m.Proximidad, "ve1n");
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(r.a[j], 6, 1e-5);
        EXPECT_NEAR(r.f[j], 200, 1e-4);
        EXPECT_FLOAT_EQ(r.w[j], 12.0f);
    }
    EXPECT_EQ(m.Descripcion, " Voronoi (e)  R2.0");
    // The plain metric picks A.
    m.Proximidad = "vx";
    EXPECT_NEAR(Interpolar(m, 10, 0).a[1], 3, 1e-5);
    EXPECT_EQ(m.Proximidad, "vx1n");
}

TEST_F(InterpolacionCampo, TresVecinosPorOrdenDeDistancia) {
    m.Proximidad = "ve3";
    // Arriving in table order at 5, 3, 4 and 1 degrees of longitude.
    Poner(m, "D5A", 0, 5, 1, 0);
    Poner(m, "D3A", 0, 3, 2, 0);
    Poner(m, "D4A", 0, 4, 4, 0);
    Poner(m, "D1A", 0, 1, 8, 0);
    AbrirTrazaCampo(m, "zil.trz");
    const Resultado r = Interpolar(m, 0, 0);
    CerrarTrazaCampo(m);
    EXPECT_EQ(m.Proximidad, "ve3n");
    EXPECT_NEAR(r.a[1], (8 + 2 + 4) / 3.0, 1e-5);
    const std::vector<std::string> t = DividirLineas(LeerTodo(carpeta.Ruta() / "zil.trz"));
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0], "");
    EXPECT_EQ(t[1], "   0.0   0.0");
    EXPECT_EQ(t[2].substr(0, 16), "           4 D1A");
    EXPECT_EQ(t[3].substr(0, 16), "           2 D3A");
    EXPECT_EQ(t[4].substr(0, 16), "           3 D4A");
    EXPECT_NE(t[2].find("     1.00"), std::string::npos) << t[2];  // its distance
    EXPECT_EQ(t[5], "             4.67   0.00   4.67   0.00");
}

TEST_F(InterpolacionCampo, MetricasDeDistancia) {
    m.Riemann = 2;
    Poner(m, "ABC", 13, 24, 1, 0);
    const TEstacionCampo& e = m.Estacion(1);
    TVector3 t;
    EsfericasACartesianas(t, 20, 10, 1);
    const double esfera = std::sqrt(std::pow(t.x - e.Vector.x, 2) + std::pow(t.y - e.Vector.y, 2) +
                                    4 * std::pow(t.z - e.Vector.z, 2));
    struct Caso {
        const char* regla;
        double distancia;
    };
    // From (10, 20): 3 degrees of latitude (6 with R) and 4 of longitude.
    for (const Caso c : {Caso{"vb", 6}, Caso{"ve", std::sqrt(52.0)}, Caso{"vr", 10}, Caso{"vx", 5}, Caso{"vs", esfera}}) {
        m.Proximidad = c.regla;
        Interpolar(m, 10, 20);
        EXPECT_NEAR(e.Distancia, c.distancia, 1e-5) << c.regla;
    }
}

TEST_F(InterpolacionCampo, PesosDeLosVecinos) {
    Poner(m, "UNO", 0, 1, 2, 0, 10);
    Poner(m, "TRE", 0, 3, 4, 90, 30);
    Poner(m, "LEJ", 0, 90, 50, 0, 10);
    struct Caso {
        const char* regla;
        double w1, w3;
    };
    // Distances 1 and 3; "d" measures from 1.25 times the farthest listed one (3.75).
    for (const Caso c : {Caso{"ve2d", 2.75, 0.75}, Caso{"ve2i", 0.5, 0.25}, Caso{"ve2q", 0.5, 0.1},
                         Caso{"ve2n", 1, 1}, Caso{"ve2z", 1, 1}}) {
        m.Proximidad = c.regla;
        const Resultado r = Interpolar(m, 0, 0);
        double a, f;
        MediaPonderada({{2, 0, c.w1}, {4, 90, c.w3}}, a, f);
        EXPECT_NEAR(r.a[1], a, 1e-5) << c.regla;
        EXPECT_NEAR(r.f[1], f, 1e-4) << c.regla;
        EXPECT_FLOAT_EQ(r.w[1], 20.0f) << c.regla;  // the mean day count of the two
    }
}

TEST_F(InterpolacionCampo, SinEstacionesQueCuenten) {
    Poner(m, "ABC", 0, 0, 2, 0, 0);  // no days
    for (const char* regla : {"r", "v", "s", "q"}) {
        m.Proximidad = regla;
        Resultado r;
        r.a[1] = r.f[1] = r.w[1] = 7;
        InterpolarVoronoi(m, -1, 1, 1, 0, 0, 0, r.a, r.f, r.w);
        EXPECT_EQ(r.a[1], 0.0f) << regla;
        EXPECT_EQ(r.f[1], 0.0f) << regla;
        EXPECT_EQ(r.w[1], 0.0f) << regla;
        EXPECT_EQ(m.CodigosUsados, "");
    }
}

// ---- Kernels -----------------------------------------------------------------------------

TEST_F(InterpolacionCampo, Nucleos) {
    m.Riemann = 2;
    m.Rango = 60;
    Poner(m, "ABC", 10, 350, 3, 120);
    struct Caso {
        const char* regla;
        double lat, lon, peso;
        const char* descripcion;
    };
    // From the station: dlat 2 (4 with R), dlon 3 across the date line, unless stated.
    const Caso casos[] = {
        {"I", 12, 353, 1.0 / 5 * 1.0 / 4, " R2.0"},
        {"Q", 8, 347, 1.0 / 17 * 1.0 / 10, " R2.0"},
        {"i", 12, 347, 1.0 / 6, " R2.0"},
        {"q", 12, 353, 1.0 / 26, " R2.0"},
        {"s", 10, 20, 0.5, "60.0  R2.0"},  // 30 degrees of longitude
        {"s", 40, 350, 0.0, "60.0  R2.0"},  // 30 degrees of latitude: rho / R
        {"s", 10, 350, 1.0, "60.0  R2.0"},
        {"s", 25, 350, 0.5, "60.0  R2.0"},
    };
    for (const Caso& c : casos) {
        m.Proximidad = c.regla;
        const Resultado r = Interpolar(m, c.lat, c.lon, 0, 2);
        EXPECT_NEAR(r.w[2], c.peso, 1e-6) << c.regla << " " << c.lat << " " << c.lon;
        EXPECT_EQ(m.Descripcion, c.descripcion) << c.regla;
        EXPECT_NEAR(r.a[0], c.peso > 0 ? 3 : 0, 1e-5) << c.regla;
        EXPECT_EQ(m.CodigosUsados, c.peso > 0 ? "ABC-" : "");
    }
}

TEST_F(InterpolacionCampo, NucleoConVariasEstacionesYArmonicosSinDias) {
    m.Proximidad = "q";
    m.Riemann = 1;
    const int a = Poner(m, "AAA", 0, 0, 2, 0);
    Poner(m, "BBB", 0, 2, 2, 90);
    // Harmonic 3 of AAA has no days: its weight still counts, its vector does not.
    m.Estacion(a).Cuenta[3] = 0;
    const Resultado r = Interpolar(m, 0, 1, 1, 3);
    EXPECT_NEAR(r.w[1], 1.0, 1e-6);
    EXPECT_NEAR(r.a[1], std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(r.f[1], 45, 1e-4);
    EXPECT_NEAR(r.w[3], 1.0, 1e-6);
    EXPECT_NEAR(r.a[3], 0.5 * 2 / 1.0, 1e-5);
    EXPECT_NEAR(r.f[3], 90, 1e-4);
}

TEST_F(InterpolacionCampo, TipoGeomagneticoUsaLosLugaresGeomagneticos) {
    m.Proximidad = "q";
    Poner(m, "ABC", 45, 10, 3, 0);
    const TEstacionCampo& e = m.Estacion(1);
    m.Tipo = 2;
    EXPECT_NEAR(Interpolar(m, e.LatitudGeomagnetica, e.LongitudGeomagnetica).w[1], 1.0, 1e-6);
    EXPECT_LT(Interpolar(m, 45, 10).w[1], 0.1);
    m.Tipo = 1;
    EXPECT_NEAR(Interpolar(m, 45, 10).w[1], 1.0, 1e-6);
}

// ---- Left-out station, limits ------------------------------------------------------------

TEST_F(InterpolacionCampo, EstacionExcluidaRecibePesoDeLasOtras) {
    m.Proximidad = "q";
    m.Riemann = 1;
    const int x = Poner(m, "XXX", 0, 0, 9, 0);
    Poner(m, "AAA", 0, 1, 2, 0);
    Poner(m, "BBB", 0, 3, 2, 0);
    const Resultado r = Interpolar(m, 0, 0, 1, 4, x);
    EXPECT_NEAR(m.Estacion(x).PesoVecinos, 0.5 + 0.1, 1e-6);
    EXPECT_FLOAT_EQ(m.Estacion(x).PesoVecinos, r.w[4]);
    EXPECT_EQ(m.CodigosUsados, "AAA-BBB-");
    EXPECT_NEAR(r.a[1], 2, 1e-5);
    for (const char* regla : {"r", "ve2n"}) {
        m.Proximidad = regla;
        Interpolar(m, 0, 0, 1, 1, x);
        EXPECT_EQ(m.CodigosUsados.find("XXX"), std::string::npos) << regla;
        EXPECT_GT(m.Estacion(x).PesoVecinos, 0) << regla;
    }
}

TEST_F(InterpolacionCampo, ArmonicosFueraDeRango) {
    Poner(m, "ABC", 0, 0, 1, 0);
    Resultado r;
    EXPECT_THROW(InterpolarVoronoi(m, -1, -2, 1, 0, 0, 0, r.a, r.f, r.w), std::out_of_range);
    EXPECT_THROW(InterpolarVoronoi(m, -1, 1, 13, 0, 0, 0, r.a, r.f, r.w), std::out_of_range);
    EXPECT_NO_THROW(InterpolarVoronoi(m, -1, -1, 12, 0, 0, 0, r.a, r.f, r.w));
    EXPECT_NEAR(r.a[-1], 1, 1e-6);
    LimpiarResultadosInterpolacion(r.a, r.f, r.w);
    EXPECT_EQ(r.a[-1], 0.0f);
    EXPECT_EQ(r.w[12], 0.0f);
    EXPECT_EQ(MayorDe(-1, -3), -1);
    EXPECT_EQ(MayorDe(2, 5), 5);
}

// ---- Leave-one-out comparison ------------------------------------------------------------

TEST_F(InterpolacionCampo, DiferenciasDeCadaEstacionConSusVecinas) {
    m.Proximidad = "ve2n";
    Poner(m, "AAA", 0, 0, 4, 30, 40);
    Poner(m, "BBB", 0, 5, 4, 30, 20);
    Poner(m, "CCC", 0, 10, 2, 200, 20);
    Poner(m, "NUL", 0, 15, 2, 210, 0);  // no days: no line
    AbrirTrazaCampo(m, "zil.trz");
    EscribirDiferencias(m, "wdcZ.dif");
    EXPECT_FALSE(m.Traza);
    EXPECT_TRUE(fs::exists(carpeta.Ruta() / "zil.trz"));
    EXPECT_FALSE(LeerTodo(carpeta.Ruta() / "zil.dif").empty());
    const std::vector<std::string> l = DividirLineas(LeerTodo(carpeta.Ruta() / "wdcZ.dif"));
    ASSERT_EQ(l.size(), 3u);
    // AAA from BBB and CCC: (4 at 30 + 2 at 200) / 2, 1.03 at 39.7.
    EXPECT_EQ(l[0].substr(0, 29), "AAA   0.00    0.00   2.0 20.0");
    EXPECT_EQ(l[0].back(), ' ');  // the rule "v" lists no codes
    for (int j = 1; j <= 5; ++j)
        EXPECT_NE(l[0].find(CampoEntero(j, 3) + "  4.0  30  1.0  40   3.884  -10"), std::string::npos) << j << l[0];
    // CCC from AAA and BBB: both 4 at 30; ratio 0.5, phase 170 off.
    EXPECT_NE(l[2].find(" 30.0  1  2.0 200  4.0  30   0.500  170"), std::string::npos) << l[2];
    EXPECT_FLOAT_EQ(m.Estacion(1).PesoVecinos, 20.0f);
}
