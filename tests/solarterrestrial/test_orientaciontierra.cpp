#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "entorno_solar.h"
#include "fixtures_eop.h"
#include "foundations/calendario.h"
#include "solarterrestrial/orientaciontierra.h"

using namespace entorno_solar;
using namespace fixtures_eop;

namespace {

constexpr double kPi = 3.14159265358979323846;

class SerieEOP : public ::testing::Test {
protected:
    void SetUp() override { OlvidarTablaEOP(); }
    void TearDown() override { OlvidarTablaEOP(); }
    void Serie(int n, const std::function<double(double)>& lod, int anio = 1980) {
        d0 = FechaANumeroDia(anio, 1, 1, 0, 0, 0);
        Escribir(carpeta.Ruta() / "C04_EOPk.txt", SerieC04(anio, 1, 1, n, lod));
    }
    CarpetaSolar carpeta;
    double d0 = 0;
};

TEST(LineaEOP, MesesNombradosYCerosNegativos) {
    struct Caso {
        const char* que;
        std::string linea;
        bool dato;
        int mes;
        double lod;
    };
    const std::string r = Relleno();
    const Caso casos[] = {
        {"numeric month", LineaC04(1999, 7, 4, 0.0012345678), true, 7, 0.0012345678},
        // " JAN " becomes " 01 ", one character shorter: the LOD sits one column further right.
        {"month name", "  1962  JAN  01" + r + "0.0017230000", true, 1, 0.001723},
        // Only the first " JAN " is replaced: the second leaves the columns as they are.
        {"second name left", "  1962  JAN  01 JAN 44239   0.1234   0.2345       0.0017230000X", true, 1, 0.001723},
        // "-0." is read as " -.", the same value.
        {"negative", "  1962  03  02" + r + "-0.000123456", true, 3, -0.000123456},
        {"heading", "  YEAR  MM  DD" + r + "         LOD", false, 0, 0},
        {"year with a letter", "  19x2  03  02" + r + "0.0017230000", false, 0, 0},
        {"LOD blank", "  1962  03  02" + r, false, 0, 0},
        {"short", "  1962", false, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TFilaEOP f;
        ASSERT_EQ(LeerLineaEOP(c.linea, f), c.dato) << c.linea;
        if (!c.dato) continue;
        EXPECT_EQ(f.Mes, c.mes);
        EXPECT_NEAR(f.LOD, c.lod, 1e-15);
        EXPECT_EQ(f.DiaNumero, FechaANumeroDia(f.Anio, f.Mes, f.Dia, 0, 0, 0));
    }
}

// A degree-7 polynomial LOD is reproduced exactly by the local polynomials
// (to the ten decimals of the file), and so are its derivatives.
TEST_F(SerieEOP, PolinomioDeGradoSieteReproducido) {
    const double medio = FechaANumeroDia(1980, 1, 1, 0, 0, 0) + 100;
    const double a[8] = {0.0025, 0.0008, -0.0003, 0.0002, 0.0001, -0.0001, 0.00005, 0.00003};
    auto p = [&](double t, int derivada) {
        const double u = (t - medio) / 100.0;
        double s = 0;
        for (int k = derivada; k < 8; ++k) {
            double c = a[k];
            for (int j = 0; j < derivada; ++j) c *= (k - j) / 100.0;
            s += c * std::pow(u, k - derivada);
        }
        return s;
    };
    Serie(200, [&](double t) { return p(t, 0); });
    double v, d1, d2;
    for (int fila = 4; fila <= 196; fila += 16)
        for (double g : {0.0, 0.25, 0.5, 0.9}) {
            const double t = d0 + fila - 1 + g;
            ASSERT_TRUE(ValorEOP("L", t, v, d1, d2)) << fila << " " << g;
            EXPECT_NEAR(v, p(t, 0), 1e-10);
            EXPECT_NEAR(d1, p(t, 1), 1e-9);
            EXPECT_NEAR(d2, p(t, 2), 1e-8);
        }
    EXPECT_EQ(TablaEOP().size(), 200u);
}

// A fortnightly sinusoid: the derivatives are within the truncation error of
// interpolating eight points, bounded through divided differences by
// |e'| <= A w^9/9! |W| + A w^8/8! |W'| and
// |e''| <= 2 A w^10/10! |W| + 2 A w^9/9! |W'| + A w^8/8! |W''|,
// W(x) = (x+3)(x+2)...(x-4), plus the rounding of the file's values.
TEST_F(SerieEOP, DerivadasDeUnaSinusoide) {
    const double A = 0.0005, w = 2 * kPi / 13.66;
    Serie(120, [&](double t) { return 0.0025 + A * std::sin(w * (t - d0)); });
    double W = 0, W1 = 0, W2 = 0;
    for (int i = 0; i <= 1000; ++i) {
        const double x = i / 1000.0;
        double p = 1, p1 = 0, p2 = 0;  // the product and its derivatives, term by term
        for (int k = -3; k <= 4; ++k) {
            p2 = p2 * (x - k) + 2 * p1;
            p1 = p1 * (x - k) + p;
            p = p * (x - k);
        }
        W = std::max(W, std::fabs(p));
        W1 = std::max(W1, std::fabs(p1));
        W2 = std::max(W2, std::fabs(p2));
    }
    auto f = [](int n) { return std::tgamma(n + 1.0); };
    const double redondeo = 1e-9;
    const double cota0 = A * std::pow(w, 8) / f(8) * W + redondeo;
    const double cota1 = A * std::pow(w, 9) / f(9) * W + A * std::pow(w, 8) / f(8) * W1 + redondeo;
    const double cota2 = 2 * A * std::pow(w, 10) / f(10) * W + 2 * A * std::pow(w, 9) / f(9) * W1 +
                         A * std::pow(w, 8) / f(8) * W2 + redondeo;
    // The bounds are far below the quantities they bound.
    ASSERT_LT(cota1, 1e-3 * A * w);
    ASSERT_LT(cota2, 1e-2 * A * w * w);
    double v, d1, d2;
    for (double t = d0 + 3; t < d0 + 115; t += 0.37) {
        ASSERT_TRUE(ValorEOP("L", t, v, d1, d2)) << t - d0;
        const double x = w * (t - d0);
        EXPECT_NEAR(v, 0.0025 + A * std::sin(x), cota0);
        EXPECT_NEAR(d1, A * w * std::cos(x), cota1);
        EXPECT_NEAR(d2, -A * w * w * std::sin(x), cota2);
    }
}

TEST_F(SerieEOP, BordesDeLaSerie) {
    Serie(30, [](double t) { return 0.002 + 1e-5 * std::fmod(t, 7.0); });
    const auto& f = TablaEOP();
    double v, d1, d2;
    ASSERT_TRUE(ValorEOP("L", d0 + 10.5, v, d1, d2));  // reads the file
    ASSERT_EQ(f.size(), 30u);
    struct Caso {
        double t;
        bool valor;
    };
    const Caso casos[] = {
        {d0 - 1, false},         {d0, false},       {d0 + 2.99, false},  // the first three days
        {d0 + 3, true},          {d0 + 25.99, true},                    // rows 4 and 26 = n - 4
        {d0 + 26, false},        {d0 + 29, false},  {d0 + 40, false},   // the last four days and beyond
    };
    for (const Caso& c : casos) EXPECT_EQ(InterpolarEOP("L", c.t, v, d1, d2), c.valor) << c.t - d0;
    // On a row's date: that row's LOD.
    for (int i = 3; i <= 25; ++i) {
        ASSERT_TRUE(InterpolarEOP("L", f[std::size_t(i)].DiaNumero, v, d1, d2));
        EXPECT_NEAR(v, f[std::size_t(i)].LOD, 1e-15) << i;
    }
}

// A full C04 series has over 20000 daily rows since 1962: every row is kept
// and the last years are answered from their own rows.
TEST_F(SerieEOP, TodasLasFilasDeUnaSerieLarga) {
    auto lod = [this](double t) { return 0.002 + 0.001 * std::sin(2 * kPi * (t - d0) / 365.25); };
    Serie(22000, lod, 1962);
    double v, d1, d2;
    ASSERT_TRUE(ValorEOP("L", d0 + 21990, v, d1, d2));
    EXPECT_EQ(TablaEOP().size(), 22000u);
    EXPECT_NEAR(v, lod(d0 + 21990), 1e-10);
    ASSERT_TRUE(ValorEOP("L", d0 + 21995.5, v, d1, d2));
    EXPECT_NEAR(v, lod(d0 + 21995.5), 1e-9);
    EXPECT_NEAR(d1, 0.001 * 2 * kPi / 365.25 * std::cos(2 * kPi * 21995.5 / 365.25), 1e-9);
    // The listing runs to the last days too.
    const auto l = LineasDe(carpeta.Ruta() / "C04Int.zil");
    ASSERT_FALSE(l.empty());
    std::int32_t a, m, d, h, mi, s;
    NumeroDiaAFecha(d0 + 21995 + 0.5, a, m, d, h, mi, s);  // row n - 4
    char fin[32];
    std::snprintf(fin, sizeof fin, "%5d%3d%3d  0.90", a, m, d);
    EXPECT_EQ(l.back().substr(0, 17), fin);
}

TEST_F(SerieEOP, ListadoYDistribucionesDeReferencia) {
    const int n = 60;
    Serie(n, [this](double t) { return 0.0025 + 0.0004 * std::sin(2 * kPi * (t - d0) / 13.66); });
    double v, d1, d2;
    ASSERT_TRUE(ValorEOP("L", d0 + 20, v, d1, d2));
    const auto l = LineasDe(carpeta.Ruta() / "C04Int.zil");
    const TEstadisticaEOP& e = EstadisticaEOP;
    EXPECT_EQ(e.Muestras, static_cast<long long>(l.size()));
    // Rows 4 .. n - 4, ten samples a day (a last one may land on row n - 3's midnight).
    EXPECT_GE(e.Muestras, 10 * (n - 7));
    EXPECT_LE(e.Muestras, 10 * (n - 7) + 1);
    auto suma = [](const THistogramaEOP& h) { return std::accumulate(h.begin(), h.end(), 0.0); };
    for (const THistogramaEOP* h : {&e.L, &e.DL, &e.SL}) {
        EXPECT_EQ(suma(*h), double(e.Muestras));
        EXPECT_EQ((*h)[0], 0.0);
    }
    EXPECT_EQ(e.Cuadrantes[0][0] + e.Cuadrantes[0][1] + e.Cuadrantes[1][0] + e.Cuadrantes[1][1], double(e.Muestras));
    // A sinusoid spends about as long in each of the four sign quadrants.
    for (const auto& f : e.Cuadrantes)
        for (double c : f) EXPECT_NEAR(c / double(e.Muestras), 0.25, 0.05);
    // First line: row 4's date, its LOD (the value written is the interpolated one).
    char inicio[40];
    std::snprintf(inicio, sizeof inicio, "%5d%3d%3d%6.2f%11.6f", 1980, 1, 4, 0.0,
                  0.0025 + 0.0004 * std::sin(2 * kPi * 3 / 13.66));
    EXPECT_EQ(l.front().substr(0, 28), inicio);
    EXPECT_EQ(l.front().size(), 5u + 3 + 3 + 6 + 11 + 12 + 12);
    EXPECT_EQ(l[1].substr(11, 6), "  0.10");
}

TEST_F(SerieEOP, DiaRepetidoDescartaLaTabla) {
    std::string s = SerieC04(1980, 1, 1, 20, [](double) { return 0.002; });
    s += LineaC04(1980, 1, 20, 0.002) + "\r\n";  // the last day again
    Escribir(carpeta.Ruta() / "C04_EOPk.txt", s);
    double v, d1, d2;
    EXPECT_FALSE(ValorEOP("L", FechaANumeroDia(1980, 1, 10, 0, 0, 0), v, d1, d2));
    EXPECT_TRUE(TablaEOP().empty());
}

TEST_F(SerieEOP, SinArchivoSeIntentaDeNuevo) {
    double v, d1, d2;
    const double t = FechaANumeroDia(1980, 1, 10, 0, 0, 0);
    EXPECT_FALSE(ValorEOP("L", t, v, d1, d2));
    Serie(20, [](double) { return 0.0021; });
    ASSERT_TRUE(ValorEOP("L", t, v, d1, d2));
    EXPECT_NEAR(v, 0.0021, 1e-12);
}

TEST(HistogramaEOP, CasillasEnLosExtremos) {
    struct Caso {
        double v;
        int casilla;
    };
    const TRangoEOP r = RangoL;
    const Caso casos[] = {
        {r.Menor, 1},       {r.Menor - 1, 1},   {r.Menor + 2.5 * r.Ancho, 2}, {r.Menor + 60.5 * r.Ancho, 60},
        {r.Mayor, 120},     {r.Mayor + 1, 120}, {std::nan(""), 1},
    };
    for (const Caso& c : casos) {
        THistogramaEOP h;
        IniciarHistograma(h);
        EXPECT_EQ(ContarHistograma(h, c.v, r.Menor, r.Mayor), c.casilla) << c.v;
        EXPECT_EQ(h[std::size_t(c.casilla)], 1.0);
    }
}

TEST(CuadrantesEOP, SignosYEsperados) {
    TCuadrantesEOP c;
    IniciarCuadrantes(c);
    ContarCuadrante(c, 0.0, 0.0);
    ContarCuadrante(c, -1e-9, 2.0);
    ContarCuadrante(c, 1.0, -2.0);
    ContarCuadrante(c, 1.0, -2.0);
    EXPECT_EQ(c[1][1], 1.0);
    EXPECT_EQ(c[0][1], 1.0);
    EXPECT_EQ(c[1][0], 2.0);
    EXPECT_EQ(c[0][0], 0.0);

    const TEstadisticaEOP antes = EstadisticaEOP;
    EstadisticaEOP.Muestras = 0;
    EXPECT_EQ(FraccionMuestra(10), 0.0);
    EstadisticaEOP.Muestras = 400;
    EstadisticaEOP.Cuadrantes = {{{100, 40}, {60, 200}}};
    EXPECT_DOUBLE_EQ(FraccionMuestra(10), 0.025);
    TCuadrantesEOP e;
    EsperadoCuadrantes(e, 10);
    EXPECT_DOUBLE_EQ(e[0][0], 2.5);
    EXPECT_DOUBLE_EQ(e[0][1], 1.0);
    EXPECT_DOUBLE_EQ(e[1][0], 1.5);
    EXPECT_DOUBLE_EQ(e[1][1], 5.0);
    EstadisticaEOP = antes;
}

}  // namespace
