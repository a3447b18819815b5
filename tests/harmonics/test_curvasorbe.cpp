#include <gtest/gtest.h>

#include "chartdrawing/modeloasp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <unistd.h>

#include "harmonics/curvasorbe.h"
#include "platform/archivos.h"
#include "tests/comun/entorno.h"

namespace {

constexpr int N = UltimoIndiceCurva;

// Amplitude and phase of harmonic k by a plain DFT of samples 0..n-1 in long
// double: the curves close on themselves (sample n = sample 0), so this is
// the same sum as the trapezoid rule, computed another way.
void DftDirecta(const CurvaOrbe& c, int k, double& amplitud, double& fase) {
    std::complex<long double> s = 0;
    for (int i = 0; i < N; ++i) {
        const long double a = 2.0L * std::numbers::pi_v<long double> * k * i / N;
        s += static_cast<long double>(c[i]) * std::complex<long double>(std::cos(a), std::sin(a));
    }
    s /= N;
    amplitud = static_cast<double>((k == 0 ? 1 : 2) * std::abs(s));
    fase = static_cast<double>(std::arg(s) * 180 / std::numbers::pi_v<long double>);
    if (fase < 0) fase += 360;
}

double DiferenciaFase(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// A working folder of its own holding the aspect-definition file tmr/<nombre>.
struct CarpetaConAdn : entorno::CarpetaPropia {
    std::filesystem::path carpeta = Ruta();
    void EscribirAdn(const std::string& texto, const std::string& nombre = "tamrel6.adn") {
        entorno::Escribir(carpeta / "tmr" / nombre, texto);
    }
};

CurvaOrbe CurvaDe(const std::string& adn, std::vector<double> posiciones = {0.0}) {
    CurvaOrbe trabajo, resultado;
    trabajo.fill(0);
    resultado.fill(0);
    SumarLobulosAspectos(LeerDefinicionesAspectos(adn), posiciones, trabajo, resultado);
    for (float v : trabajo) EXPECT_EQ(v, 0.0f);
    return resultado;
}

}  // namespace

TEST(CurvasOrbe, ModelosTriangularGaussianoYOndaTriangular) {
    CurvaOrbe c;
    CurvaTriangular(c, N, 12, 5);
    for (int i = 0; i <= 144; ++i) ASSERT_EQ(c[i], 0.0f) << i;
    for (int i = 1296; i <= N; ++i) ASSERT_EQ(c[i], 0.0f) << i;
    EXPECT_FLOAT_EQ(c[288], 1.0f);       // 72 degrees: the quintile
    // A sample is 1.25 degrees of the fifth-harmonic chart.
    EXPECT_FLOAT_EQ(c[288 + 8], 2.0f / 12);  // 10 degrees off
    EXPECT_EQ(c[288 + 10], 0.0f);            // 12.5 degrees: past the orb

    CurvaGaussiana(c, N, 12, 1);
    EXPECT_FLOAT_EQ(c[0], 1.0f);  // the conjunction lobe stays
    EXPECT_NEAR(c[48], std::exp(-2.0), 1e-6);
    EXPECT_NEAR(c[96], std::exp(-8.0), 1e-6);  // two orbs: still inside
    EXPECT_EQ(c[97], 0.0f);
    EXPECT_FLOAT_EQ(c[N], 1.0f);

    CurvaOndaTriangular(c, N);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[720], 0.0f);
    EXPECT_FLOAT_EQ(c[360], 0.5f);
    EXPECT_FLOAT_EQ(c[N], 1.0f);
}

TEST(CurvasOrbe, EspectroDeConstanteYDeSumaDeCosenos) {
    CurvaOrbe uno;
    uno.fill(1.0f);
    EspectroCurva A{}, F{};
    EspectroDeCurva(uno, N, 20, A, F);
    EXPECT_NEAR(A[0], 1.0, 1e-9);
    for (int k = 1; k <= 20; ++k) EXPECT_NEAR(A[k], 0.0, 1e-9) << k;

    CurvaOrbe c;
    CurvaCosenos(c, N);
    EspectroDeCurva(c, N, 40, A, F);
    const std::map<int, double> esperadas = {{0, 2.7}, {4, 1}, {2, 0.985}, {8, 0.967},
                                             {32, 0.955}, {6, 0.884}, {12, 0.823}};
    for (int k = 0; k <= 40; ++k) {
        const auto p = esperadas.find(k);
        const double esperada = p == esperadas.end() ? 0.0 : p->second / 7;
        EXPECT_NEAR(A[k], esperada, 2e-6) << "armonico " << k;
        if (p != esperadas.end()) {
            EXPECT_LT(DiferenciaFase(F[k], 0.0), 1e-3) << k;
        }
    }
}

TEST(CurvasOrbe, EspectroCoincideConUnaDftIndependiente) {
    CurvasModelo m;
    PrepararCurvasModelo(m);
    // A shifted cosine pins the phase sign: A cos(3 theta - 50 deg).
    CurvaOrbe desplazada;
    for (int i = 0; i <= N; ++i)
        desplazada[i] = static_cast<float>(0.8 * std::cos(3 * 2 * std::numbers::pi * i / N - 50 * std::numbers::pi / 180));
    for (const CurvaOrbe* c : {&m.Curvas[1], &m.Curvas[2], &m.Curvas[3], &m.Curvas[5], &m.Curvas[8], &desplazada}) {
        EspectroCurva A{}, F{};
        EspectroDeCurva(*c, N, 60, A, F);
        for (int k = 0; k <= 60; ++k) {
            double a, f;
            DftDirecta(*c, k, a, f);
            EXPECT_NEAR(A[k], a, 1e-6) << k;
            if (a > 1e-4) {
                EXPECT_LT(DiferenciaFase(F[k], f), 1e-3) << k;
            }
        }
    }
    EspectroCurva A{}, F{};
    EspectroDeCurva(desplazada, N, 5, A, F);
    EXPECT_NEAR(A[3], 0.8, 1e-6);
    EXPECT_NEAR(F[3], 50.0, 1e-4);
}

TEST(CurvasOrbe, OndaTriangularSoloTieneArmonicosImpares) {
    CurvasModelo m;
    PrepararCurvasModelo(m);
    EspectroCurva A{}, F{};
    EspectroDeCurva(m.Curvas[8], N, 15, A, F);
    EXPECT_NEAR(A[0], 0.5, 1e-6);
    for (int k = 2; k <= 15; k += 2) EXPECT_NEAR(A[k], 0.0, 1e-6) << k;
    // Fourier series of the triangular wave: 4 / (pi^2 k^2) for odd k.
    for (int k = 1; k <= 15; k += 2) EXPECT_NEAR(A[k], 4 / (std::numbers::pi * std::numbers::pi * k * k), 1e-5) << k;
    EXPECT_EQ(m.PasoRotulosTriangular, 2);
    EXPECT_EQ(m.DesfaseRotulosTriangular, 1);
    EXPECT_EQ(m.ArmonicoMaximoTriangular, 15);
}

TEST(CurvasOrbe, TablasDeOrbe) {
    CurvasModelo m;
    PrepararCurvasModelo(m);
    EXPECT_EQ(m.TablaA.Cuenta, 12);
    EXPECT_FLOAT_EQ(m.TablaA.Pesos[0], 1);
    EXPECT_FLOAT_EQ(m.TablaA.Pesos[6], 0.5);
    EXPECT_FLOAT_EQ(m.TablaA.Pesos[12], 0);
    EXPECT_EQ(m.TablaB.Cuenta, 60);
    EXPECT_NEAR(m.TablaB.Pesos[30], std::exp(-2.0), 1e-7);
    EXPECT_DOUBLE_EQ(m.TablaB.Paso, 0.15);
    EXPECT_DOUBLE_EQ(m.TablaC.Paso, 0.06);
    EXPECT_EQ(m.TablaC.Pesos, m.TablaB.Pesos);
}

TEST(CurvasOrbe, VectorMedioArmonico) {
    // Ten angles 36 degrees apart cancel at harmonic 1 and line up at harmonic 10.
    std::vector<float> v(11);
    for (int i = 1; i <= 10; ++i) v[i] = static_cast<float>(36 * i + 5);
    double a, f;
    VectorMedioArmonico(v, 10, 1, a, f);
    EXPECT_NEAR(a, 0, 1e-6);
    VectorMedioArmonico(v, 10, 10, a, f);
    EXPECT_NEAR(a, 1, 1e-6);
    EXPECT_NEAR(f, 50, 1e-3);
    VectorMedioArmonico(v, 0, 1, a, f);
    EXPECT_EQ(a, 0);
    VectorMedioArmonico(v, 500, 10, a, f);  // more than given: only those
    EXPECT_NEAR(a, 1, 1e-6);
}

TEST(CurvasOrbe, LobulosDeAspectos) {
    // Angle 0, orb 6: 1 at the point, exp(-2) at 6 degrees, nothing from 12 on.
    CurvaOrbe c = CurvaDe("0 6 1 CONJ\n");
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[N], 1.0f);
    EXPECT_NEAR(c[24], std::exp(-2.0), 1e-6);
    EXPECT_NEAR(c[N - 24], std::exp(-2.0), 1e-6);
    for (int i = 48; i <= N - 48; ++i) ASSERT_EQ(c[i], 0.0f) << i;

    // A trine lobe only ahead of the point.
    c = CurvaDe("   120     8   1     TRIG  \r\n\r\n");
    EXPECT_FLOAT_EQ(c[480], 1.0f);
    for (int i = 900; i <= 1020; ++i) ASSERT_EQ(c[i], 0.0f) << i;
    EXPECT_EQ(c[0], 0.0f);

    // Two identical lines double; two positions add their lobes.
    const CurvaOrbe doble = CurvaDe("120 8 1 TRIG\n120 8 1 TRIG\n");
    for (int i = 0; i <= N; ++i) ASSERT_FLOAT_EQ(doble[i], 2 * c[i]) << i;
    const CurvaOrbe dos = CurvaDe("0 6 0.5 CONJ\n", {0.0, 90.0});
    EXPECT_FLOAT_EQ(dos[0], 0.5f);
    EXPECT_FLOAT_EQ(dos[360], 0.5f);
}

TEST(CurvasOrbe, LineasDeDefinicionDudosas) {
    const auto d = LeerDefinicionesAspectos(
        "120\t8 1  trig\n"  // tab and lower case
        "90 0 1 CUAD\n"     // orb 0: no lobe
        "90 -3 1 CUAD\n"    // negative orb
        "90 1e30 1 CUAD\n"  // an orb that would never finish
        "60 4\n"            // too few fields
        "x 4 2 SEX\n"       // a field that is not a number reads 0
        "180 10 1\n");      // the name is not needed
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].Nombre, "TRIG");
    EXPECT_DOUBLE_EQ(d[0].Orbe, 8);
    EXPECT_DOUBLE_EQ(d[1].Angulo, 0);
    EXPECT_DOUBLE_EQ(d[1].Peso, 2);
    EXPECT_DOUBLE_EQ(d[2].Angulo, 180);
    EXPECT_TRUE(d[2].Nombre.empty());
    EXPECT_TRUE(LeerDefinicionesAspectos("").empty());
}

TEST(CurvasOrbe, ArchivoDeAspectosEnLaCarpetaDeTrabajo) {
    CarpetaConAdn t;
    CurvaOrbe trabajo, resultado;
    resultado.fill(7);
    const double cero[] = {0.0};
    EXPECT_FALSE(CargarCurvaAspectos(cero, trabajo, resultado));  // missing: zero curve, no error
    for (float v : resultado) ASSERT_EQ(v, 0.0f);
    EXPECT_NE(MensajeSinDefinicionAspectos().find("tmr/tamrel6.adn"), std::string::npos);
    {
        // Without the file the model set draws the default aspect model's curve:
        // lobes at the conjunction and at both trines, none half-way.
        CurvasModelo sinArchivo;
        EXPECT_FALSE(PrepararCurvasModelo(sinArchivo));
        EXPECT_GT(sinArchivo.Curvas[7][0], 0.5f);
        EXPECT_GT(sinArchivo.Curvas[7][480], 0.5f);
        EXPECT_GT(sinArchivo.Curvas[7][960], 0.5f);
        EXPECT_EQ(sinArchivo.Curvas[7][4 * 23], 0.0f);
        EXPECT_EQ(sinArchivo.Curvas[7][N], sinArchivo.Curvas[7][0]);
    }

    t.EscribirAdn("0 6 1 CONJ\r\n120 8 1 TRIG\r\n", "TAMREL6.ADN");  // found regardless of case
    EXPECT_TRUE(CargarCurvaAspectos(cero, trabajo, resultado));
    EXPECT_FLOAT_EQ(resultado[0], 1.0f);
    EXPECT_FLOAT_EQ(resultado[480], 1.0f);
    for (float v : trabajo) ASSERT_EQ(v, 0.0f);

    CurvasModelo m;
    EXPECT_TRUE(PrepararCurvasModelo(m));
    EXPECT_FLOAT_EQ(m.Curvas[7][480], 1.0f);

    // A folder in the file's place cannot be read: an error, not a zero curve.
    std::filesystem::remove(t.carpeta / "tmr" / "TAMREL6.ADN");
    std::filesystem::create_directories(t.carpeta / "tmr" / "tamrel6.adn");
    EXPECT_FALSE(CargarCurvaAspectos(cero, trabajo, resultado));
}

// The stand-in for a missing definition file: the default aspect model's
// aspects on both sides of the point, as a file would list them.
TEST(CurvasOrbe, DefinicionesDelModeloDeAspectosPorDefecto) {
    const double orbe = OrbePorDefecto;
    const auto v = DefinicionesAspectosPorDefecto();
    EXPECT_EQ(OrbePorDefecto, orbe);  // reading the model leaves the shared orb alone
    struct Caso {
        double angulo, orbe;
        const char* nombre;
    } casos[] = {{0, 10, "CONJ"},   {180, 10, "OPOS"}, {120, 8, "TRIG"},   {240, 8, "TRIG"},  {90, 8, "CUAD"},
                 {270, 8, "CUAD"}, {60, 5, "SEX"},    {300, 5, "SEX"},    {45, 3, "SMCUAD"}, {135, 3, "SQCUAD"},
                 {30, 2, "SMSEX"}, {150, 2, "QUINC"}, {210, 2, "QUINC"}};
    for (const Caso& c : casos) {
        const auto it = std::find_if(v.begin(), v.end(), [&](const TDefinicionAspecto& d) {
            return std::fabs(d.Angulo - c.angulo) < 1e-9;
        });
        ASSERT_NE(it, v.end()) << c.angulo;
        EXPECT_NEAR(it->Orbe, c.orbe, 1e-9) << c.angulo;
        EXPECT_EQ(it->Nombre, c.nombre) << c.angulo;
        EXPECT_EQ(it->Peso, 1.0) << c.angulo;
    }
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const TDefinicionAspecto& d) { return d.Angulo == 0.0; }), 1);
    // Its file text reads back to the same definitions.
    const auto leidas = LeerDefinicionesAspectos(TextoDefinicionesAspectosPorDefecto());
    ASSERT_EQ(leidas.size(), v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(leidas[i].Angulo, v[i].Angulo, 1e-4);
        EXPECT_NEAR(leidas[i].Orbe, v[i].Orbe, 1e-4);
        EXPECT_EQ(leidas[i].Nombre, v[i].Nombre);
    }
}
