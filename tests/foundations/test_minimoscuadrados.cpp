/*
 * Checks least-squares fits by making points from known coefficients and asking for those
 * coefficients back, then Gaussian elimination on its own, a cubic spline segment and a moving
 * average over a text file. The fits share one sequence: clear M and R, add the points one by one,
 * then solve into sol. The number passed to the solver is the highest index, so there is one
 * unknown more than that. Fits on base functions also read the global TerminosBase, which must be
 * filled before the first point is added and keeps its contents afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "foundations/minimoscuadrados.h"
#include "platform/archivos.h"

TEST(MinimosCuadrados, RecoversKnownPolynomials) {
    struct Caso { int grado; std::vector<double> coef; };
    // Coefficients run from the constant upwards: {1, 2} is 1 + 2x, so each list has grado + 1
    // entries.
    const Caso casos[] = {{1, {1, 2}}, {2, {-3, 0.5, 0.25}}, {4, {2, -1, 0.5, 0.01, -0.003}}};
    for (const auto& c : casos) {
        TMatrizNormal M{};
        TVectorNormal R{}, sol{};
        LimpiarEcuacionesNormales(M, R);
        // The 21 points from -7 to 7 carry no noise and outnumber the 5 unknowns of the largest
        // case, so the fit must return the generating polynomial itself.
        for (int i = -10; i <= 10; ++i) {
            double x = i * 0.7;
            double y = 0, p = 1;
            for (double a : c.coef) { y += a * p; p *= x; }
            SumarPuntoPolinomio(M, R, c.grado, x, y);
        }
        ResolverEcuacionesNormales(M, R, c.grado, sol);
        for (int k = 0; k <= c.grado; ++k) EXPECT_NEAR(double(sol[k]), c.coef[k], 1e-9) << c.grado << " " << k;
        double esperado = 0, p = 1;
        for (double a : c.coef) { esperado += a * p; p *= 1.5; }
        EXPECT_NEAR(EvaluarPolinomio(sol, c.grado, 1.5L), esperado, 1e-9);
    }
}

TEST(MinimosCuadrados, ThreePointsLine) {
    TMatrizNormal M{};
    TVectorNormal R{}, sol{};
    LimpiarEcuacionesNormales(M, R);
    // The three points lie exactly on y = 1 + 2x, so the best line has no residual.
    for (auto [x, y] : {std::pair{0.0, 1.0}, {1.0, 3.0}, {2.0, 5.0}}) SumarPuntoPolinomio(M, R, 1, x, y);
    ResolverEcuacionesNormales(M, R, 1, sol);
    EXPECT_NEAR(double(sol[0]), 1.0, 1e-12);
    EXPECT_NEAR(double(sol[1]), 2.0, 1e-12);
}

TEST(MinimosCuadrados, DegreeZeroAndEmptyMatrix) {
    TMatrizNormal M{};
    TVectorNormal R{}, sol{};
    LimpiarEcuacionesNormales(M, R);
    // With no points added the system reads 0 * a = 0. The solver must answer 0 here instead of
    // dividing by the zero pivot.
    ResolverEcuacionesNormales(M, R, 0, sol);
    EXPECT_EQ(sol[0], 0.0L);
    // One equation, 4a = 10, gives 2.5, which is exact in binary and can be compared without a
    // tolerance.
    M[0][0] = 4; R[0] = 10;
    ResolverEcuacionesNormales(M, R, 0, sol);
    EXPECT_EQ(sol[0], 2.5L);
}

TEST(MinimosCuadrados, PeriodicTermsFit) {
    // y = 2 + 3 cos(2 pi x / 10) - sin(2 pi x / 10)
    TMatrizNormal M{};
    TVectorNormal R{}, sol{};
    LimpiarEcuacionesNormales(M, R);
    // Index 0 is the constant, so terms start at 1. Each gives its kind, cosine or sine, then the
    // harmonic number and the period.
    TerminosBase[1] = {'c', 1.0, 10.0L, 0.0L};
    TerminosBase[2] = {'s', 1.0, 10.0L, 0.0L};
    const double w = 2 * M_PI / 10;
    // Fifty points at x = 0 to 49 cover five whole periods, which keeps the constant, the cosine
    // and the sine independent of each other.
    for (int i = 0; i < 50; ++i) SumarPuntoBase(M, R, 2, i, 2 + 3 * std::cos(w * i) - std::sin(w * i));
    ResolverEcuacionesNormales(M, R, 2, sol);
    EXPECT_NEAR(double(sol[0]), 2, 1e-9);
    EXPECT_NEAR(double(sol[1]), 3, 1e-9);
    EXPECT_NEAR(double(sol[2]), -1, 1e-9);
    TerminosBase[5].Tipo = 'x';
    EXPECT_EQ(EvaluarFuncionBase(5, 7.0L), 7.0L);
}

// The full 17 unknowns: a constant and eight harmonics of a 100-day period,
// and a polynomial of degree 16; the last coefficient must come back too.
TEST(MinimosCuadrados, SeventeenUnknowns) {
    TMatrizNormal M{};
    TVectorNormal R{}, sol{};
    LimpiarEcuacionesNormales(M, R);
    std::array<double, 17> a{};
    // The values alternate, 0.5, 0.25, 1.0, -0.25 and so on, and no two are equal, so swapped
    // unknowns would show.
    for (int k = 0; k < 17; ++k) a[k] = 0.5 + 0.25 * k * (k % 2 ? -1 : 1);
    // Integer division pairs the terms: k = 1 and 2 are cosine and sine of harmonic 1, and k = 15
    // and 16 those of harmonic 8.
    for (int k = 1; k <= 16; ++k) TerminosBase[k] = {k % 2 ? 'c' : 's', double((k + 1) / 2), 100.0L, 0.0L};
    // 400 steps of 0.25 span exactly one period of 100, so the harmonics do not mix in the sums.
    for (int i = 0; i < 400; ++i) {
        long double y = 0;
        for (int k = 0; k < 17; ++k) y += a[k] * EvaluarFuncionBase(k, i * 0.25L);
        SumarPuntoBase(M, R, 16, i * 0.25L, y);
    }
    ResolverEcuacionesNormales(M, R, 16, sol);
    for (int k = 0; k < 17; ++k) EXPECT_NEAR(double(sol[k]), a[k], 1e-9) << k;

    // M and R still hold the sums of the harmonic fit; without clearing them the polynomial points
    // would be added on top.
    LimpiarEcuacionesNormales(M, R);
    auto p = [](long double x) {
        long double v = 0;
        for (int k = 16; k >= 0; --k) v = v * x + (k == 16 ? 1.0L : 0.1L * k);
        return v;
    };
    // Keeping x within -1 and 1 stops the high powers from growing, but they remain nearly alike.
    // The last coefficient is therefore held only to 1e-4, while the fitted value at 0.9 is held
    // to 1e-7.
    for (int i = -40; i <= 40; ++i) SumarPuntoPolinomio(M, R, 16, i / 40.0L, p(i / 40.0L));
    ResolverEcuacionesNormales(M, R, 16, sol);
    EXPECT_NEAR(double(sol[16]), 1.0, 1e-4);
    EXPECT_NEAR(EvaluarPolinomio(sol, 16, 0.9L), double(p(0.9L)), 1e-7);
}

TEST(MinimosCuadrados, GaussTinyLastPivotLeftUndivided) {
    TMatrizNormal A{};
    TVectorNormal b{}, x{};
    // The elimination numbers rows and columns from 1, leaving index 0 unused. The pivot 1e-17
    // counts as too small to divide by, so x[2] stays 5 instead of becoming 5e17.
    A[1][1] = 1; A[2][2] = 1e-17L;
    b[1] = 3; b[2] = 5;
    EXPECT_TRUE(EliminarGauss(A, b, 2, x));
    EXPECT_EQ(x[2], 5.0L);
    EXPECT_EQ(x[1], 3.0L);
    // A zero pivot above the last one is a singular system, reported, not divided by.
    TMatrizNormal S{};
    // Column 1 is zero in both rows, so exchanging rows cannot supply a pivot either.
    S[1][1] = 0; S[1][2] = 1; S[2][1] = 0; S[2][2] = 1;
    EXPECT_FALSE(EliminarGauss(S, b, 2, x));
}

TEST(BSpline, SegmentAndRounding) {
    // Uniform B-spline weights on 0, 0, 6, 6: a3 = (-3*6 + 6)/6 = -2, a2 = a1 = 3*6/6 = 3 and a0 =
    // 6/6 = 1. At 1 the sum is 5.
    TCubica c = CoeficientesBSpline(0, 0, 6, 6);
    EXPECT_DOUBLE_EQ(c.a3, -2);
    EXPECT_DOUBLE_EQ(c.a2, 3);
    EXPECT_DOUBLE_EQ(c.a1, 3);
    EXPECT_DOUBLE_EQ(c.a0, 1);
    EXPECT_EQ(EvaluarCubica(c, 0), 1);
    EXPECT_EQ(EvaluarCubica(c, 1), 5);
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(EvaluarCubica({0, 0, 0, 2.5}, 0.3), 2);
    EXPECT_EQ(EvaluarCubica({0, 0, 0, 3.5}, 0.3), 4);
}

namespace {
// Builds a row with the label padded to 18 columns and the value in the next 4. A longer label
// would push the value out of its columns.
std::string LineaValor(const std::string& etiqueta, int v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%-18s%4d", etiqueta.c_str(), v);
    return buf;
}
}  // namespace

TEST(MediaMovil, EveryFullWindowIncludingTheLast) {
    auto dir = fs::temp_directory_path() / "cartabel_mediamovil";
    fs::create_directories(dir);
    {
        std::ofstream f(dir / "in.txt", std::ios::binary);
        int vals[] = {10, 20, 30, 40, 50};
        for (int i = 0; i < 5; ++i) f << LineaValor("linea" + std::to_string(i + 1), vals[i]) << "\r\n";
        f << "   \r\n";  // blank lines are skipped
    }
    ASSERT_TRUE(FiltrarMediaMovil("3", (dir / "in.txt").string(), (dir / "out.txt").string()));
    std::string out;
    ASSERT_TRUE(LeerArchivo(dir / "out.txt", out));
    auto lineas = DividirLineas(out);
    while (!lineas.empty() && lineas.back().empty()) lineas.pop_back();
    // Five lines and a window of 3: windows centred on lines 2, 3 and 4.
    ASSERT_EQ(lineas.size(), 3u);
    // A window's row carries the label of its middle line and ends with the mean, here (10 + 20 +
    // 30) / 3 = 20.0.
    EXPECT_EQ(lineas[0], LineaValor("linea2", 20).substr(0, 18) + "   0   20.0");
    EXPECT_EQ(lineas[2].substr(0, 6), "linea4");

    std::string err;
    EXPECT_FALSE(FiltrarMediaMovil("0", (dir / "in.txt").string(), (dir / "o2.txt").string(), &err));
    EXPECT_FALSE(err.empty());
    // The window size has an upper bound too. The error text is optional, so this call leaves it
    // out.
    EXPECT_FALSE(FiltrarMediaMovil("721", (dir / "in.txt").string(), (dir / "o2.txt").string()));
    EXPECT_FALSE(FiltrarMediaMovil("3", (dir / "missing.txt").string(), (dir / "o2.txt").string()));
    fs::remove_all(dir);
}

TEST(MediaMovil, WindowWithQuestionMarkWritesNothing) {
    auto dir = fs::temp_directory_path() / "cartabel_mediamovil2";
    fs::create_directories(dir);
    {
        std::ofstream f(dir / "in.txt", std::ios::binary);
        f << LineaValor("a", 1) << "\n" << LineaValor("b?", 2) << "\n" << LineaValor("c", 3) << "\n"
          << LineaValor("d", 4) << "\n" << LineaValor("e", 5) << "\n";
    }
    ASSERT_TRUE(FiltrarMediaMovil("2", (dir / "in.txt").string(), (dir / "out.txt").string()));
    std::string out;
    ASSERT_TRUE(LeerArchivo(dir / "out.txt", out));
    auto lineas = DividirLineas(out);
    while (!lineas.empty() && lineas.back().empty()) lineas.pop_back();
    // Windows (a,b?) and (b?,c) are skipped; (c,d) and (d,e) are written.
    ASSERT_EQ(lineas.size(), 2u);
    // A window of two has no middle line; its row takes the label of the first, so (c,d) is
    // written under "c".
    EXPECT_EQ(lineas[0][0], 'c');
    fs::remove_all(dir);
}
