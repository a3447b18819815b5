/*
 * Checks the Legendre terms behind the spherical harmonics, from single polynomials and their
 * norms to evaluated terms, the prepared table and the term filter. Small cases are worked by
 * hand, and a text table of reference values covers the degrees up to 48. The layers are also held
 * against one another: table entries against polynomials built singly, normalised values against
 * raw ones divided by the root of the norm, cartesian terms against angular ones. Degree weights,
 * the filter and the active-harmonic list are global state, so a test that changes them puts them
 * back for those that follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <numbers>

#include "chartdrawing/enlaces.h"
#include "harmonics/coeficientes.h"
#include "harmonics/legendre.h"

namespace {

constexpr double Pi = std::numbers::pi;

TEST(Legendre, IndicesNormasYPolinomiosPequenos) {
    EXPECT_EQ(IndiceDeTermino(0, 0), 0);
    EXPECT_EQ(IndiceDeTermino(1, 0), 1);
    EXPECT_EQ(IndiceDeTermino(1, 1), 2);
    // Terms are numbered row by row over the triangle m <= n, so the index is n(n + 1)/2 + m: 48 *
    // 49/2 + 48 = 1224, the last of 1225.
    EXPECT_EQ(IndiceDeTermino(48, 48), 1224);
    EXPECT_NEAR((double)NormaLegendre(0, 0), 2 * Pi, 1e-15);
    EXPECT_NEAR((double)NormaLegendre(1, 0), 2 * Pi / 3, 1e-15);
    EXPECT_NEAR((double)NormaLegendre(1, 1), 2 * Pi / 3, 1e-15);
    // The norm is 2 Pi/(2n + 1) * (n + m)!/(n - m)!, halved when m > 0. For (2, 2) that gives 2
    // Pi/5 * 24/2 = 24 Pi/5.
    EXPECT_NEAR((double)NormaLegendre(2, 2), 24 * Pi / 5, 1e-14);

    // (3x^2 - 1)/2, with its coefficients listed by rising power.
    const TPolinomioLegendre p20 = ConstruirLegendre(2, 0);
    EXPECT_EQ(p20.Grado, 2);
    EXPECT_EQ(p20.Orden, 0);
    EXPECT_DOUBLE_EQ((double)p20.C[0], -0.5);
    EXPECT_DOUBLE_EQ((double)p20.C[1], 0.0);
    EXPECT_DOUBLE_EQ((double)p20.C[2], 1.5);
    // For m > 0 the polynomial is the m-th derivative of the one for order 0, so its degree is n -
    // m: 3x for (2, 1) and 3 for (2, 2). The factor (1 - x^2)^(m/2) is not part of it and enters
    // at evaluation.
    const TPolinomioLegendre p21 = ConstruirLegendre(2, 1);
    EXPECT_EQ(p21.Grado, 1);
    EXPECT_EQ(p21.Orden, 1);
    EXPECT_DOUBLE_EQ((double)p21.C[0], 0.0);
    EXPECT_DOUBLE_EQ((double)p21.C[1], 3.0);
    const TPolinomioLegendre p22 = ConstruirLegendre(2, 2);
    EXPECT_EQ(p22.Grado, 0);
    EXPECT_EQ(p22.Orden, 2);
    EXPECT_DOUBLE_EQ((double)p22.C[0], 3.0);
    // Coefficients above the degree stay 0 after differentiation.
    for (int i = 1; i <= GradoMaximoLegendre; ++i) EXPECT_EQ(p22.C[i], 0.0L);
}

TEST(Legendre, FueraDelIntervaloEsErrorDeRango) {
    EXPECT_THROW(ConstruirLegendre(49, 0), std::out_of_range);
    EXPECT_THROW(ConstruirLegendre(5, 49), std::out_of_range);
    const TPolinomioLegendre a = PolinomioDeLegendre(30), b = PolinomioDeLegendre(19);
    // The product would have degree 30 + 19 = 49, one above the highest that fits.
    EXPECT_THROW(MultiplicarPolinomios(a, b), std::out_of_range);
    // An x outside [-1, 1] does not throw: the value is 0.
    EXPECT_EQ(EvaluarLegendre(ConstruirLegendre(3, 1), 1.0001L), 0.0L);
}

// Every (n, m) to degree 48 against values computed once in exact rational
// arithmetic outside the program (scripts/legendre_exactos.py), at x up to
// 0.9999. The bound is 1e-12 of the largest |value| of the term over the
// samples (never above its true maximum, so no looser than asked).
TEST(Legendre, HastaGrado48CoincideConLaTablaExacta) {
    // Lines starting with '#' are skipped, the line starting with 'x' gives the sample points, and
    // every other line holds n, m, the largest |value| and then one value per sample.
    std::ifstream f(CARTABEL_SOURCE_DIR "/tests/harmonics/datos/legendre_exactos.txt");
    ASSERT_TRUE(f) << "falta la tabla de valores exactos";
    std::vector<long double> xs;
    std::string linea;
    int comprobados = 0, fallos = 0;
    double peor = 0;
    while (std::getline(f, linea)) {
        if (linea.empty() || linea[0] == '#') continue;
        std::istringstream l(linea);
        if (linea[0] == 'x') {
            std::string x;
            l >> x;
            for (long double v; l >> v;) xs.push_back(v);
            continue;
        }
        int n = -1, m = -1;
        long double mayor = 0;
        l >> n >> m >> mayor;
        // The sample line has to come before the first term; otherwise the loop below would
        // compare nothing and still pass.
        ASSERT_FALSE(xs.empty());
        for (long double x : xs) {
            long double ref = 0;
            ASSERT_TRUE(l >> ref) << linea;
            // The table holds the exact doubles; the test passes those same doubles.
            const long double val = EvaluarLegendreEnX(n, m, (double)x);
            // Dividing by the term's largest value rather than by ref keeps the error meaningful
            // near the zeros of the polynomial.
            const double error = (double)(std::fabs(val - ref) / mayor);
            peor = std::max(peor, error);
            // The counter rises just when the bound is broken. The first five failures are printed
            // in full, the rest are still counted for the check at the end.
            if (error > 1e-12 && ++fallos <= 5)
                ADD_FAILURE() << "n " << n << " m " << m << " x " << (double)x << " error " << error;
            ++comprobados;
        }
        // The unnormalised form agrees too.
        const long double x = 0.95L;
        // Raw value over the root of the norm must give the normalised value; the tolerance scales
        // with the size of the term.
        EXPECT_NEAR((double)(EvaluarLegendre(ConstruirLegendre(n, m), (double)x) / std::sqrt(NormaLegendre(n, m))),
                    (double)EvaluarLegendreEnX(n, m, (double)x), 1e-14 * (double)mayor);
    }
    // 1225 terms times the samples, so a table that lost rows cannot pass unnoticed.
    EXPECT_EQ(comprobados, 1225 * (int)xs.size());
    EXPECT_EQ(fallos, 0) << "peor error relativo " << peor;
    std::printf("Legendre: peor error relativo al mayor valor %.3g en %d valores\n", peor, comprobados);
}

TEST(Legendre, TablaPreparadaIgualALosPolinomiosSueltos) {
    TCoeficientesEsfericos c;
    TTablaLegendre tabla;
    ASSERT_TRUE(PrepararTablaLegendre(c, tabla, 60));  // cut to 48
    for (int n = 0; n <= 48; ++n)
        for (int m = 0; m <= n; ++m) {
            const int i = IndiceDeTermino(n, m);
            ASSERT_NE(tabla[i], nullptr);
            const TPolinomioLegendre p = ConstruirLegendre(n, m);
            ASSERT_EQ(tabla[i]->Orden, p.Orden);
            ASSERT_EQ(tabla[i]->Grado, p.Grado);
            // Exact equality, not a tolerance: both ways must give the same coefficients bit for
            // bit.
            ASSERT_EQ(tabla[i]->C, p.C) << n << " " << m;
            // The coefficients object keeps the reciprocal of the norm's root, ready to multiply
            // by.
            ASSERT_EQ(c.Norma(i), 1.0L / std::sqrt(NormaLegendre(n, m)));
        }
    // After this call the entries are gone, as the last one, (48, 48), shows; the table must not
    // be read through them again.
    VolcarTablaLegendre(c, tabla, 48, 0);
    EXPECT_EQ(tabla[1224], nullptr);
}

TEST(Legendre, TerminosEsfericos) {
    // Degree 0 gives a plain 1 with no norm applied, even for an order above the degree such as
    // (0, 3).
    for (int m : {0, 3}) {
        const TTerminoEsferico t = EvaluarTerminoEsferico(0, m, 37.0L, 123.0L);
        EXPECT_EQ(t.Coseno, 1.0L);
        EXPECT_EQ(t.Seno, 0.0L);
        EXPECT_EQ(t.Valor, 1.0L);
    }
    // Latitude phi uses x = -sin(phi): P(1, 0) = x.
    EXPECT_NEAR((double)EvaluarLegendreNormalizado(1, 0, 30.0L), -0.5 / std::sqrt(2 * Pi / 3), 1e-15);
    const TTerminoEsferico t = EvaluarTerminoEsferico(2, 1, 30.0L, 40.0L);
    // P(2, 1) = 3x sqrt(1 - x^2) with x = -sin(30) = -0.5, over the root of its norm 2 Pi/5 *
    // 3!/1!/2 = 6 Pi/5; about -0.669.
    const double v = 3 * -0.5 * std::sqrt(0.75) / std::sqrt(2 * Pi / 5 * 6 / 2);
    EXPECT_NEAR((double)t.Valor, v, 1e-15);
    EXPECT_NEAR((double)t.Coseno, v * std::cos(40 * Pi / 180), 1e-15);
    EXPECT_NEAR((double)t.Seno, v * std::sin(40 * Pi / 180), 1e-15);
    // The cartesian form at the same point.
    const double la = 30 * Pi / 180, lo = 40 * Pi / 180;
    const TTerminoEsferico c =
        EvaluarTerminoCartesiano(2, 1, -std::sin(la), std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo));
    EXPECT_NEAR((double)c.Coseno, (double)t.Coseno, 1e-14);
    EXPECT_NEAR((double)c.Seno, (double)t.Seno, 1e-14);
    // Amplitude 2 and phase 10 at longitude 40 leave the cosine of 40 - 10 = 30 degrees.
    EXPECT_NEAR((double)EvaluarTerminoDesfasado(2, 1, 2.0L, 10.0L, 30.0L, 40.0L), 2 * v * std::cos(30 * Pi / 180),
                1e-15);
}

TEST(Legendre, PesosDeGradoMultiplicanElValor) {
    const long double antes = EvaluarLegendreEnX(4, 2, 0.3L);
    PesosGrado[4] = 2.0;
    EXPECT_NEAR((double)EvaluarLegendreEnX(4, 2, 0.3L), 2 * (double)antes, 1e-15);
    // The weights are global, so they are reset before the test ends; the exact comparison below
    // shows that nothing of the factor 2 remains.
    ReiniciarPesosGrado();
    EXPECT_EQ(EvaluarLegendreEnX(4, 2, 0.3L), antes);
}

// Copies the global filter when the fixture is built and writes it back in the destructor, which
// runs even if an ASSERT ends the test early.
struct FiltroGuardado : ::testing::Test {
    TFiltroTerminos antes = FiltroDeTerminos;
    ~FiltroGuardado() override { FiltroDeTerminos = antes; }
};

// A refused term comes back with its own n and m. Among the accepted rows only 'P' changes them:
// (4, 2) returns as (2, 1).
TEST_F(FiltroGuardado, TablaDeLetras) {
    struct Caso {
        char letra;
        int K, N, n, m;
        bool aceptado;
        int n2, m2;
    } casos[] = {
        {'P', 2, 10, 4, 2, true, 2, 1}, {'P', 2, 10, 3, 1, false, 3, 1}, {'D', 3, 10, 5, 2, true, 5, 2},
        {'D', 3, 10, 5, 1, false, 5, 1}, {'H', 4, 10, 8, 3, true, 8, 3},  {'X', 2, 10, 4, 3, false, 4, 3},
        {'V', 2, 3, 4, 2, false, 4, 2},  {'V', 2, 4, 4, 2, true, 4, 2},   {'c', 1, 4, 4, 1, true, 4, 1},
        {'d', 2, 9, 5, 3, true, 5, 3},   {'h', 5, 9, 5, 3, true, 5, 3},   {'s', 5, 9, 5, 3, false, 5, 3},
        {'u', 3, 6, 6, 3, true, 6, 3},   {'v', 3, 6, 7, 3, false, 7, 3},  {'a', 0, 0, 9, 9, true, 9, 9},
        // K = 0 with the letters that divide by it: no term, no fault.
        {'D', 0, 10, 4, 2, false, 4, 2}, {'H', 0, 10, 0, 0, false, 0, 0}, {'P', 0, 10, 4, 2, false, 4, 2},
        {'X', 0, 10, 4, 2, false, 4, 2}, {'V', 0, 10, 4, 0, false, 4, 0},
    };
    for (const Caso& c : casos) {
        FiltroDeTerminos.Letra = c.letra;
        FiltroDeTerminos.K = c.K;
        const TTerminoFiltrado f = FiltrarTermino(c.N, c.n, c.m);
        EXPECT_EQ(f.Aceptado, c.aceptado) << c.letra << " K " << c.K << " (" << c.n << "," << c.m << ")";
        EXPECT_EQ(f.N, c.n2) << c.letra;
        EXPECT_EQ(f.M, c.m2) << c.letra;
    }
    FiltroDeTerminos.Letra = 'i';
    FiltroDeTerminos.I1 = 3;
    FiltroDeTerminos.I2 = 2;
    EXPECT_TRUE(FiltrarTermino(5, 3, 2).Aceptado);
    EXPECT_FALSE(FiltrarTermino(5, 3, 1).Aceptado);
    // The list mixes single degrees and ranges: 2, 4 and 5 are allowed, so degree 4 passes and
    // degree 3 does not.
    FijarGradosPermitidos("2,4-5");
    FiltroDeTerminos.Letra = 'A';
    EXPECT_TRUE(FiltrarTermino(9, 4, 1).Aceptado);
    EXPECT_FALSE(FiltrarTermino(9, 3, 1).Aceptado);
}

TEST_F(FiltroGuardado, SinGradoCeroNadaDeGradoCero) {
    FiltroDeTerminos.Z = false;
    // Degree 0 is on the allowed list, so the list cannot be what refuses (0, 0) below.
    FijarGradosPermitidos("0-5");
    for (char l : std::string("ADHPXVcdhisuva"))
        for (int K : {0, 1, 24}) {
            FiltroDeTerminos.Letra = l;
            FiltroDeTerminos.K = K;
            EXPECT_FALSE(FiltrarTermino(0, 0, 0).Aceptado) << l << " " << K;
        }
}

TEST(Legendre, MayorNumeroActivo) {
    const std::string antes = ArmonicosActivosDibujo;
    // The highest number is the end of the range 7-9, not the last number written on its own.
    ArmonicosActivosDibujo = "3,7-9";
    EXPECT_EQ(MayorNumeroActivo(), 9);
    ArmonicosActivosDibujo = antes;
}

}  // namespace
