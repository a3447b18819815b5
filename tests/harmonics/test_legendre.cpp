#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chartdrawing/enlaces.h"
#include "harmonics/coeficientes.h"
#include "harmonics/legendre.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Independent reference: the associated Legendre function (no sign factor)
// by the standard recurrence on the functions, in long double:
// P(m, m) = (2m - 1)!! (1 - x^2)^(m/2), P(m + 1, m) = x (2m + 1) P(m, m),
// (n - m) P(n, m) = x (2n - 1) P(n - 1, m) - (n + m - 1) P(n - 2, m).
// It never forms the polynomial's large alternating coefficients.
long double LegendreRecurrencia(int n, int m, long double x) {
    long double pmm = 1.0L;
    const long double s = std::sqrt(1.0L - x * x);
    for (int k = 1; k <= m; ++k) pmm *= (2 * k - 1) * s;
    if (n == m) return pmm;
    long double p1 = x * (2 * m + 1) * pmm, p0 = pmm;
    for (int k = m + 2; k <= n; ++k) {
        const long double p2 = (x * (2 * k - 1) * p1 - (k + m - 1) * p0) / (k - m);
        p0 = p1;
        p1 = p2;
    }
    return p1;
}

TEST(Legendre, IndicesNormasYPolinomiosPequenos) {
    EXPECT_EQ(IndiceDeTermino(0, 0), 0);
    EXPECT_EQ(IndiceDeTermino(1, 0), 1);
    EXPECT_EQ(IndiceDeTermino(1, 1), 2);
    EXPECT_EQ(IndiceDeTermino(48, 48), 1224);
    EXPECT_NEAR((double)NormaLegendre(0, 0), 2 * Pi, 1e-15);
    EXPECT_NEAR((double)NormaLegendre(1, 0), 2 * Pi / 3, 1e-15);
    EXPECT_NEAR((double)NormaLegendre(1, 1), 2 * Pi / 3, 1e-15);
    EXPECT_NEAR((double)NormaLegendre(2, 2), 24 * Pi / 5, 1e-14);

    const TPolinomioLegendre p20 = ConstruirLegendre(2, 0);
    EXPECT_EQ(p20.Grado, 2);
    EXPECT_EQ(p20.Orden, 0);
    EXPECT_DOUBLE_EQ((double)p20.C[0], -0.5);
    EXPECT_DOUBLE_EQ((double)p20.C[1], 0.0);
    EXPECT_DOUBLE_EQ((double)p20.C[2], 1.5);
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
    EXPECT_THROW(MultiplicarPolinomios(a, b), std::out_of_range);
    EXPECT_EQ(EvaluarLegendre(ConstruirLegendre(3, 1), 1.0001L), 0.0L);
}

// Every (n, m) to degree 48 against the recurrence. The power sum of P_48
// adds alternating coefficients up to ~1e13, so its rounding error is about
// 1e-19 times the sum of |c_i x^i|; the check is 1e-12 relative wherever that
// bound leaves room for it, and the bound itself (with a margin) elsewhere.
TEST(Legendre, HastaGrado48CoincideConLaRecurrencia) {
    int comprobados = 0, estrictos = 0;
    for (int n = 0; n <= 48; ++n)
        for (int m = 0; m <= n; ++m) {
            const TPolinomioLegendre p = ConstruirLegendre(n, m);
            for (long double x : {-0.97L, -0.6L, -0.25L, 0.0L, 0.1L, 0.5L, 0.8L, 0.99L}) {
                const long double ref = LegendreRecurrencia(n, m, x);
                const long double val = EvaluarLegendre(p, x);
                long double cota = 0, potencia = 1;
                for (int i = 0; i <= p.Grado; ++i, potencia *= std::fabs(x)) cota += std::fabs(p.C[i]) * potencia;
                cota *= std::sqrt(std::pow(1.0L - x * x, (long double)m)) * 64 * 1.1e-19L;
                const long double tolerancia = std::max(1e-12L * std::fabs(ref), cota);
                if (tolerancia == 1e-12L * std::fabs(ref)) ++estrictos;
                ASSERT_LE(std::fabs(val - ref), tolerancia) << "n " << n << " m " << m << " x " << (double)x;
                ++comprobados;
            }
        }
    EXPECT_EQ(comprobados, 1225 * 8);
    // Most values meet the strict relative bound.
    EXPECT_GT(estrictos, comprobados * 3 / 4);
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
            ASSERT_EQ(tabla[i]->C, p.C) << n << " " << m;
            ASSERT_EQ(c.Norma(i), 1.0L / std::sqrt(NormaLegendre(n, m)));
        }
    VolcarTablaLegendre(c, tabla, 48, 0);
    EXPECT_EQ(tabla[1224], nullptr);
}

TEST(Legendre, TerminosEsfericos) {
    for (int m : {0, 3}) {
        const TTerminoEsferico t = EvaluarTerminoEsferico(0, m, 37.0L, 123.0L);
        EXPECT_EQ(t.Coseno, 1.0L);
        EXPECT_EQ(t.Seno, 0.0L);
        EXPECT_EQ(t.Valor, 1.0L);
    }
    // Latitude phi uses x = -sin(phi): P(1, 0) = x.
    EXPECT_NEAR((double)EvaluarLegendreNormalizado(1, 0, 30.0L), -0.5 / std::sqrt(2 * Pi / 3), 1e-15);
    const TTerminoEsferico t = EvaluarTerminoEsferico(2, 1, 30.0L, 40.0L);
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
    EXPECT_NEAR((double)EvaluarTerminoDesfasado(2, 1, 2.0L, 10.0L, 30.0L, 40.0L), 2 * v * std::cos(30 * Pi / 180),
                1e-15);
}

TEST(Legendre, PesosDeGradoMultiplicanElValor) {
    const long double antes = EvaluarLegendreEnX(4, 2, 0.3L);
    PesosGrado[4] = 2.0;
    EXPECT_NEAR((double)EvaluarLegendreEnX(4, 2, 0.3L), 2 * (double)antes, 1e-15);
    ReiniciarPesosGrado();
    EXPECT_EQ(EvaluarLegendreEnX(4, 2, 0.3L), antes);
}

struct FiltroGuardado : ::testing::Test {
    TFiltroTerminos antes = FiltroDeTerminos;
    ~FiltroGuardado() override { FiltroDeTerminos = antes; }
};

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
    FijarGradosPermitidos("2,4-5");
    FiltroDeTerminos.Letra = 'A';
    EXPECT_TRUE(FiltrarTermino(9, 4, 1).Aceptado);
    EXPECT_FALSE(FiltrarTermino(9, 3, 1).Aceptado);
}

TEST_F(FiltroGuardado, SinGradoCeroNadaDeGradoCero) {
    FiltroDeTerminos.Z = false;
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
    ArmonicosActivosDibujo = "3,7-9";
    EXPECT_EQ(MayorNumeroActivo(), 9);
    ArmonicosActivosDibujo = antes;
}

}  // namespace
