// The one-dimensional FFT, the paged vector and the spectrum-array operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "oro_fourier.h"
#include "signal/fourier1d.h"

namespace {

// Same rule as oro_fourier.py: s := s * 134775813 + 1 mod 2^32, s / 2^32 - 0.5.
struct Lcg {
    std::uint32_t s;
    float operator()() {
        // The product wraps at 32 bits because s is unsigned, which is the mod 2^32 of the rule.
        // From seed 11 the first state is 11 * 134775813 + 1 = 1482533944.
        s = s * 134775813u + 1u;
        // Every 32-bit state fits a double exactly, so the only rounding is the final cast to
        // float. State 1482533944 gives about 0.3452 - 0.5 = -0.1548.
        return static_cast<float>(s / 4294967296.0 - 0.5);
    }
};

// Fills the first n points from one generator, real part before imaginary, so point k takes draws
// 2k + 1 and 2k + 2. The order is part of the contract with the reference tables: swapping the two
// would feed the transform another signal.
std::unique_ptr<TEspectro> Aleatorio(std::uint32_t semilla, int n) {
    auto a = std::make_unique<TEspectro>();
    Lcg g{semilla};
    for (int k = 0; k < n; ++k) {
        (*a)[k].Re = g();
        (*a)[k].Im = g();
    }
    return a;
}

TEST(Fourier1D, EjemploDeLibroConSignoPositivoDaElConjugadoDelHabitual) {
    // The usual forward DFT of (1, 2, 3, 4) is (10, -2+2i, -2, -2-2i); signo = +1
    // uses exp(+2 pi i j k / n) and gives its conjugate.
    TEspectro a{};
    for (int k = 0; k < 4; ++k) a[k].Re = static_cast<float>(k + 1);
    TransformarFourier(a, 4, 1);
    // Bin 1 by hand: the factors for k = 0..3 are 1, i, -1, -i, so the sum is 1 + 2i - 3 - 4i = -2
    // - 2i.
    const float esperado[4][2] = {{10, 0}, {-2, -2}, {-2, 0}, {-2, 2}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(a[k].Re, esperado[k][0], 1e-6) << k;
        EXPECT_NEAR(a[k].Im, esperado[k][1], 1e-6) << k;
    }
}

TEST(Fourier1D, OchoUnosDanOchoEnElPrimerPunto) {
    TEspectro a{};
    for (int k = 0; k < 8; ++k) a[k].Re = 1.0f;
    TransformarFourier(a, 8, 1);
    // ValorEspectro counts single floats from 1, real and imaginary alternating: position 1 is the
    // real part of bin 0 and 2 its imaginary part, so 8 points span positions 1..16.
    EXPECT_FLOAT_EQ(ValorEspectro(a, 1), 8.0f);
    for (int p = 2; p <= 16; ++p) EXPECT_NEAR(ValorEspectro(a, p), 0.0f, 1e-6) << p;
}

// Neither direction divides by n, so a caller that wants its input back has to scale it. The
// tolerance grows with n because the values do: it is 2e-4 up to 64 points and 64 times that for
// 4096.
TEST(Fourier1D, IdaYVueltaDaNVecesLaEntrada) {
    for (int n : {1, 2, 64, 4096}) {
        auto a = Aleatorio(5, n);
        const TEspectro original = *a;
        TransformarFourier(*a, n, 1);
        TransformarFourier(*a, n, -1);
        for (int k = 0; k < n; ++k) {
            EXPECT_NEAR((*a)[k].Re, n * original[k].Re, 2e-4 * std::max(1, n / 64)) << n << " " << k;
            EXPECT_NEAR((*a)[k].Im, n * original[k].Im, 2e-4 * std::max(1, n / 64)) << n << " " << k;
        }
    }
}

// Each row of the table is {bin, real, imaginary}, bins counted from 0, and the seed must be the
// one the table was made with. The error allowed is relative to the largest magnitude listed,
// since a bin close to zero still carries the float rounding of the whole sum.
template <std::size_t N>
void CompararConDft(const double (&oro)[N][3], std::uint32_t semilla, int n) {
    auto a = Aleatorio(semilla, n);
    TransformarFourier(*a, n, 1);
    double mayor = 0;
    for (const auto& o : oro) mayor = std::max(mayor, std::hypot(o[1], o[2]));
    for (const auto& o : oro) {
        const int j = static_cast<int>(o[0]);
        EXPECT_NEAR((*a)[j].Re, o[1], 1e-5 * mayor) << n << " bin " << j;
        EXPECT_NEAR((*a)[j].Im, o[2], 1e-5 * mayor) << n << " bin " << j;
    }
}

TEST(Fourier1D, CoincideConUnaDftDirecta) {
    // Reference values: tests/signal/oro_fourier.py (direct DFT in doubles).
    CompararConDft(OroFourier8, 11, 8);
    CompararConDft(OroFourier256, 22, 256);
    CompararConDft(OroFourier4096, 33, 4096);
}

TEST(Fourier1D, RechazaTamanosQueNoSonPotenciaDeDosOPasanDe4096) {
    TEspectro a{};
    // 8192 is a power of two and fails only for its size; a length of 0 is accepted below.
    for (int n : {3, 6, 100, 4095, 8192, -4}) EXPECT_THROW(TransformarFourier(a, n, 1), std::out_of_range) << n;
    EXPECT_NO_THROW(TransformarFourier(a, 0, 1));
    EXPECT_THROW(ValorEspectro(a, 0), std::out_of_range);
    // 4096 complex points are 8192 floats, so 8193 is the first position past the end, as 0 is the
    // one before the start.
    EXPECT_THROW(ValorEspectro(a, 8193), std::out_of_range);
    EXPECT_THROW(BorrarEspectro(a, 4097), std::out_of_range);
}

TEST(Fourier1D, SenalAnaliticaDeUnCosenoTieneEnvolventeUno) {
    // cos(2 pi 3 k / n): transform (+1), analytic signal, back (-1), scale by n.
    const int n = 256;
    TEspectro a{};
    for (int k = 0; k < n; ++k) a[k].Re = static_cast<float>(std::cos(2 * std::numbers::pi * 3 * k / n));
    TransformarFourier(a, n, 1);
    // The cosine puts n / 2 = 128 in bin 3 and 128 in bin 253. Doubling the first and clearing the
    // second leaves a single 256, which comes back as a rotating value of constant modulus 256, or
    // 1 after scaling.
    SenalAnalitica(a, n);
    TransformarFourier(a, n, -1);
    EscalarEspectro(a, n);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(std::hypot(a[k].Re, a[k].Im), 1.0, 1e-5) << k;
}

// Against the closed forms: cos(w k) comes back as exp(-i w k), the
// conjugate of the textbook analytic signal, and a component at the Nyquist
// rate, (-1)^k, comes back doubled (the textbook keeps it once).
TEST(Fourier1D, SenalAnaliticaConjugadaYNyquistDoblado) {
    const int n = 64;
    TEspectro a{}, b{};
    const double w = 2 * std::numbers::pi * 5 / n;
    for (int k = 0; k < n; ++k) {
        a[k].Re = static_cast<float>(std::cos(w * k));
        // This alternating signal falls entirely in bin n / 2 = 32, the last one that
        // SenalAnalitica doubles.
        b[k].Re = (k % 2 == 0) ? 1.0f : -1.0f;
    }
    for (TEspectro* x : {&a, &b}) {
        TransformarFourier(*x, n, 1);
        SenalAnalitica(*x, n);
        TransformarFourier(*x, n, -1);
        EscalarEspectro(*x, n);
    }
    for (int k = 0; k < n; ++k) {
        EXPECT_NEAR(a[k].Re, std::cos(w * k), 1e-5) << k;
        EXPECT_NEAR(a[k].Im, -std::sin(w * k), 1e-5) << k;
        EXPECT_NEAR(b[k].Re, (k % 2 == 0) ? 2.0 : -2.0, 1e-5) << k;
        EXPECT_NEAR(b[k].Im, 0.0, 1e-5) << k;
    }
}

TEST(Fourier1D, SenalAnaliticaDoblaYBorraLasPosicionesDebidas) {
    TEspectro a{};
    for (int p = 1; p <= 16; ++p) ValorEspectro(a, p) = 1.0f;
    SenalAnalitica(a, 8);  // positions 3..10 doubled, 11..16 cleared
    // In bins: 0 (positions 1 and 2) is kept, 1 to 4 are doubled with the Nyquist bin 4 among
    // them, and 5 to 7 are cleared.
    for (int p = 1; p <= 16; ++p) EXPECT_EQ(ValorEspectro(a, p), p <= 2 ? 1.0f : p <= 10 ? 2.0f : 0.0f) << p;
}

TEST(Fourier1D, OperacionesSobreElEspectro) {
    TEspectro a{}, b{};
    a[0] = {3, 4};
    a[1] = {0, -2};
    b[0] = {1, 1};
    ConvertirEspectroPolar(a, 2);
    EXPECT_FLOAT_EQ(a[0].Re, 5);
    EXPECT_NEAR(a[0].Im, std::atan2(4.0, 3.0) * 180 / std::numbers::pi, 1e-4);
    EXPECT_FLOAT_EQ(a[1].Re, 2);
    // Phases are in degrees and run upwards from 0, so the direction of -2i is 270 and not -90.
    EXPECT_FLOAT_EQ(a[1].Im, 270);
    EXPECT_DOUBLE_EQ(MediaAmplitudes, 3.5);
    // The deviation divides by the count, not by the count less one: amplitudes 5 and 2 lie 1.5
    // from their mean.
    EXPECT_DOUBLE_EQ(DesviacionAmplitudes, 1.5);

    TEspectro c{};
    c[0] = {2, 4};
    c[1] = {6, 8};
    // Both parts are divided by n = 2 before squaring.
    PotenciaEspectro(c, 2);  // (1^2 + 2^2), (3^2 + 4^2)
    EXPECT_FLOAT_EQ(c[0].Re, 5);
    EXPECT_FLOAT_EQ(c[1].Re, 25);
    EXPECT_FLOAT_EQ(c[1].Im, 0);
    SumarEspectros(c, b, 2);
    EXPECT_FLOAT_EQ(c[0].Re, 6);
    EXPECT_FLOAT_EQ(c[0].Im, 1);
}

TEST(Fourier1D, FrecuenciaDeFaseCruzaElCeroPorElCaminoCorto) {
    TEspectro a{};
    const float fases[4] = {330, 350, 10, 30};
    for (int k = 0; k < 4; ++k) a[k] = {1.0f, fases[k]};
    a[2].Re = 0.5f;  // below the threshold: 0
    FrecuenciaDeFase(a, 4, 1.0, 0.0);
    EXPECT_FLOAT_EQ(a[1].Im, 20);  // (20 + 20) / 2, not -340
    EXPECT_FLOAT_EQ(a[0].Im, 20);
    // The results overwrite the phases, yet each step must use its neighbours' original ones: 10 -
    // 350 wraps to 20 and 30 - 10 is 20. Taking the 20 already stored in a[1] would give (-10 +
    // 20) / 2 = 5.
    EXPECT_FLOAT_EQ(a[2].Im, 20);
    EXPECT_FLOAT_EQ(a[3].Im, 20);
    a[2].Im = 10;
    FrecuenciaDeFase(a, 4, 2.0, 0.75);
    EXPECT_FLOAT_EQ(a[2].Im, 0);  // re 0.5 < umbral
}

class VectorPaginado : public ::testing::Test {
protected:
    void SetUp() override {
        CrearVectorPaginado(v);
        LimpiarVectorPaginado(v);
    }
    // Runs even when a test stops at a failed assertion, so the pages of v are released in every
    // case.
    void TearDown() override { LiberarVectorPaginado(v); }
    TVectorPaginado v;
};

TEST_F(VectorPaginado, FueraDeLaUltimaPaginaNoSeEscribeYSeLeeCero) {
    // Pages hold 1024 values and positions count from 1, so 524288 = 512 * 1024 is the last valid
    // one. Outside the range a write is dropped silently, unlike ValorEspectro, which throws.
    PonerValorPaginado(v, 524288, 7.0);
    EXPECT_EQ(TomarValorPaginado(v, 524288), 7.0);
    PonerValorPaginado(v, 524289, 9.0);
    EXPECT_EQ(TomarValorPaginado(v, 524289), 0.0);
    PonerValorPaginado(v, 0, 9.0);
    EXPECT_EQ(TomarValorPaginado(v, 0), 0.0);
    PonerValorPaginado(v, 1025, 3.0);  // first value of page 1
    EXPECT_EQ(v.Paginas[1][0], 3.0);
}

TEST_F(VectorPaginado, TransformadaIgualQueLaDeSimplePrecision) {
    const int n = 256;
    // Seed 22 and 256 points repeat the input of the OroFourier256 table, so both transforms
    // answer to the same reference. The 1e-9 allowed below is finer than float rounding, so the
    // values must be the rounded floats, widened to double.
    auto a = Aleatorio(22, n);
    for (int k = 0; k < n; ++k) {
        PonerValorPaginado(v, 2 * k + 1, (*a)[k].Re);
        PonerValorPaginado(v, 2 * k + 2, (*a)[k].Im);
    }
    TransformarFourierPaginado(v, n, 1);
    for (const auto& o : OroFourier256) {
        const int j = static_cast<int>(o[0]);
        EXPECT_NEAR(TomarValorPaginado(v, 2 * j + 1), o[1], 1e-9);
        EXPECT_NEAR(TomarValorPaginado(v, 2 * j + 2), o[2], 1e-9);
    }
    EXPECT_THROW(TransformarFourierPaginado(v, 300, 1), std::out_of_range);
}

TEST_F(VectorPaginado, EspectroPorSegmentosSumaLasPotencias) {
    const int L = 16;
    // Segment s holds a complex exponential at bin s + 1 with amplitude s + 1.
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < L; ++k) {
            const double t = 2 * std::numbers::pi * (s + 1) * k / L;
            PonerValorPaginado(v, 2 * L * s + 2 * k + 1, (s + 1) * std::cos(t));
            // The minus sign makes this exp(-i t), which the +1 transform gathers in bin s + 1;
            // with a plus it would land in bin L - s - 1. Segments lie end to end, 2 * L = 32
            // values each, starting at positions 1, 33 and 65.
            PonerValorPaginado(v, 2 * L * s + 2 * k + 2, -(s + 1) * std::sin(t));
        }
    EspectroPorSegmentos(v, L, 3);
    EXPECT_EQ(DesplazamientoPaginado, 0);
    for (int i = 0; i < L; ++i) {
        // Powers are added without averaging or scaling: bin 2 gets (2 * 16)^2 = 1024 from the
        // second segment alone.
        const double esperado = i >= 1 && i <= 3 ? std::pow(i * L, 2.0) : 0.0;
        EXPECT_NEAR(TomarValorPaginado(v, 2 * i + 1), esperado, 1e-6) << i;
        EXPECT_EQ(TomarValorPaginado(v, 2 * i + 2), 0.0);
    }
}

TEST_F(VectorPaginado, UnSoloSegmentoEsTransformadaYPotencia) {
    TVectorPaginado w;
    CrearVectorPaginado(w);
    LimpiarVectorPaginado(w);
    Lcg g{9};
    for (int p = 1; p <= 64; ++p) {
        const double x = g();
        PonerValorPaginado(v, p, x);
        PonerValorPaginado(w, p, x);
    }
    EspectroPorSegmentos(v, 32, 1);
    TransformarFourierPaginado(w, 32, 1);
    PotenciaYFase(w, 32);
    for (int k = 1; k <= 32; ++k) {
        // Only the odd positions, the powers, are compared: EspectroPorSegmentos leaves its even
        // ones at zero, while those of w are cleared only further down.
        EXPECT_DOUBLE_EQ(TomarValorPaginado(v, 2 * k - 1), TomarValorPaginado(w, 2 * k - 1));
        EXPECT_EQ(TomarValorPaginado(v, 2 * k), 0.0);
    }
    LimpiarImaginariosPaginado(w, 32);
    EXPECT_EQ(TomarValorPaginado(w, 2), 0.0);
    // The fixture releases v alone, so w is released here; the checks above are EXPECT, which lets
    // a failing test still reach this line.
    LiberarVectorPaginado(w);
}

}  // namespace
