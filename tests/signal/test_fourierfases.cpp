// The phase-bin harmonic fit, the coefficient files and the redirection of
// their names.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "entorno_serie.h"
#include "signal/fourierfases.h"

using namespace entorno_serie;

namespace {

// Googletest builds a new fixture for each test, so s and c start at zero there. A test with
// several parts has to empty them itself, since sums left from one part would enter the next.
class Fases : public EntornoSerie {
protected:
    TSumasFase s{};
    TCuentasFase c{};
};

// Samples lie at the centres of all 360 one-degree bins, where cosines and sines of different
// whole harmonics sum to zero, so a term gives back its own amplitude and phase. Taking the bin
// edge for the angle instead would shift the phase by k / 2 degrees, 3.5 for k = 7.
TEST_F(Fases, LaOrtogonalidadDiscretaDevuelveAmplitudYFase) {
    struct Caso {
        double k, amplitud, fase;
    };
    const Caso casos[] = {{1, 2.5, 40}, {2, 0.75, 300}, {7, 10, 123.4}};
    for (const Caso& caso : casos) {
        AbrirCoeficientesFourier(s, c, 1);
        for (int j = 0; j < 360; ++j) {
            const double a = j + 0.5;
            AcumularFase(s, c, a, caso.amplitud * std::cos((caso.k * a - caso.fase) * std::numbers::pi / 180));
        }
        RellenarFases(s, c);
        double amplitud = 0, fase = 0;
        CalcularTerminoFourier(s, c, caso.k, amplitud, fase);
        CerrarCoeficientesFourier();
        EXPECT_NEAR(amplitud, caso.amplitud, 1e-6) << caso.k;
        EXPECT_NEAR(fase, caso.fase, 1e-6) << caso.k;
        // Other harmonics see nothing.
        CalcularTerminoFourier(s, c, caso.k + 1, amplitud, fase);
        EXPECT_LT(amplitud, 1e-9);
    }
}

// The fill takes the pooled mean of the neighbours: a constant series with
// gaps between bins of unequal counts stays constant, so no harmonic shows.
TEST_F(Fases, SerieConstanteConHuecosYCuentasDesigualesNoTieneArmonicos) {
    // Value 1 is added throughout, so sum equals count in each bin. Bin 340 holds 4 points and bin
    // 0 ends with 2 + 1 + 2 = 5, whose mean 4.5 is no whole count. The filled sum must follow the
    // count that is stored, or the ratio leaves 1.
    const struct {
        double angulo;
        int veces;
    } puntos[] = {{10.2, 3}, {11.7, 1}, {95, 5}, {200.5, 1}, {201.5, 2}, {340, 4}, {0, 2}, {360, 1}};
    for (const auto& p : puntos)
        for (int v = 0; v < p.veces; ++v) AcumularFase(s, c, p.angulo, 1.0);
    c[360] += 2;  // a caller may fill bin 360 directly
    s[360] += 2.0;
    RellenarFases(s, c);
    for (int j = 0; j < 360; ++j) {
        ASSERT_GT(c[j], 0) << j;
        EXPECT_NEAR(s[j] / c[j], 1.0, 1e-12) << j;
    }
    EXPECT_EQ(c[360], 0);
    for (int k = 1; k <= 24; ++k) {
        double amplitud = 0, fase = 0;
        CalcularTerminoFourier(s, c, k, amplitud, fase);
        EXPECT_LT(amplitud, 1e-9) << k;
    }
}

TEST_F(Fases, CasosDelRelleno) {
    // One point: every bin carries its value.
    AcumularFase(s, c, 10, 2.0);
    RellenarFases(s, c);
    for (int j = 0; j < 360; ++j) EXPECT_DOUBLE_EQ(s[j] / c[j], 2.0) << j;
    double amplitud = 0, fase = 0;
    CalcularTerminoFourier(s, c, 1, amplitud, fase);
    EXPECT_LT(amplitud, 1e-9);

    // Two bins of count 1: inner and wrapping runs take their mean, count 1.
    s.fill(0);
    c.fill(0);
    AcumularFase(s, c, 100.5, 1.0);
    AcumularFase(s, c, 200.5, 3.0);
    RellenarFases(s, c);
    // Bins 101 to 199 form the inner run; 201 to 359 and 0 to 99 form the one that wraps. Both
    // take (1 + 3) / 2 = 2.
    for (int j : {0, 99, 101, 150, 199, 201, 359}) {
        EXPECT_DOUBLE_EQ(s[j], 2.0) << j;
        EXPECT_EQ(c[j], 1) << j;
    }
    EXPECT_EQ(s[100], 1.0);
    EXPECT_EQ(s[200], 3.0);

    // Bins 0 and 360 are one: merged before the filling, bin 360 emptied.
    s.fill(0);
    c.fill(0);
    s[0] = 4.0;
    c[0] = 1;
    s[360] = 8.0;
    c[360] = 1;
    RellenarFases(s, c);
    // (4 + 8) / (1 + 1) = 6, and the filled bin 180 repeats it because the merge came first.
    EXPECT_DOUBLE_EQ(s[0] / c[0], 6.0);
    EXPECT_DOUBLE_EQ(s[180] / c[180], 6.0);
    EXPECT_EQ(c[360], 0);
    EXPECT_EQ(s[360], 0.0);

    // Unequal counts: a bin of 3 points of value 1 and one of 1 point of value 1.
    s.fill(0);
    c.fill(0);
    s[10] = 3.0;
    c[10] = 3;
    s[20] = 1.0;
    c[20] = 1;
    RellenarFases(s, c);
    EXPECT_DOUBLE_EQ(s[15] / c[15], 1.0);
    // The stored count is (3 + 1) / 2 = 2, with a sum of 2; keeping that sum with a count of 1
    // would give 2 instead of 1.
    EXPECT_EQ(c[15], 2);

    // Nothing at all: nothing to fill.
    s.fill(0);
    c.fill(0);
    // With no filled bin the search for a neighbour has nothing to find; the call must still end
    // and leave the counts at zero.
    RellenarFases(s, c);
    EXPECT_EQ(c[100], 0);
}

TEST_F(Fases, ArchivoDeCoeficientesYSuLectura) {
    AbrirCoeficientesFourier(s, c, 2);
    for (int j = 0; j < 360; ++j) {
        const double a = (j + 0.5) * std::numbers::pi / 180;
        AcumularFase(s, c, j + 0.5, 1.5 * std::cos(a - std::numbers::pi / 6) + 0.25 * std::cos(2 * a - 1.0));
    }
    RellenarFases(s, c);
    double a = 0, f = 0;
    CalcularTerminoFourier(s, c, 1, a, f);
    CalcularTerminoFourier(s, c, 2, a, f);
    CerrarCoeficientesFourier();
    const std::string texto = LeerTodo("fourier.coe");
    EXPECT_EQ(texto, "2\r\n   1    1.50000000   30.00\r\n   2    0.25000000   57.30\r\n") << texto;

    LeerCoeficientes("fourier.coe");
    EXPECT_EQ(NumCoeficientes, 2);
    EXPECT_EQ(ArmonicoCoef[2], 2);
    EXPECT_FLOAT_EQ(CoefA[1], 1.5f);
    EXPECT_FLOAT_EQ(CoefB[1], 30.0f);

    // A missing file is no error here: the count drops from 2 to 0.
    LeerCoeficientes("no_existe.coe");
    EXPECT_EQ(NumCoeficientes, 0);
}

TEST_F(Fases, LecturaDeCoeficientesLimitadaA24) {
    std::string texto = "30 entradas anunciadas\n";
    for (int i = 1; i <= 30; ++i) texto += std::to_string(i) + " " + std::to_string(i * 0.5) + " 12.25 resto\n";
    LeerCoeficientesDeTexto(texto);
    // Rows past 24 are dropped. Row 24 holds 24 x 0.5 = 12, and text after the third number is
    // ignored.
    EXPECT_EQ(NumCoeficientes, 24);
    EXPECT_EQ(ArmonicoCoef[24], 24);
    EXPECT_FLOAT_EQ(CoefA[24], 12.0f);
    EXPECT_FLOAT_EQ(CoefB[24], 12.25f);

    LeerCoeficientesDeTexto("-3\n1 2 3\n");
    EXPECT_EQ(NumCoeficientes, 0);
    // Three rows are announced but the second lacks its last number, so the reader throws and
    // keeps the one full row.
    EXPECT_THROW(LeerCoeficientesDeTexto("3\n1 2 3\n2 5\n"), std::runtime_error);
    EXPECT_EQ(NumCoeficientes, 1);  // what was read before the fault
    EXPECT_THROW(LeerCoeficientesDeTexto(""), std::runtime_error);
}

TEST_F(Fases, RedireccionDeNombresReducidaANombreDesnudo) {
    std::string nombre;
    struct Caso {
        const char* selector;
        const char* entrada;
        const char* salida;
        const char* resultado;
    };
    // "in" picks the input name and "ou" the output name. Another selector, an empty name or one
    // with no file part, such as "..", falls back to the default. Folders are cut off with either
    // kind of slash.
    const Caso casos[] = {
        {"ou", "", "", "fourier.coe"},
        {"ou", "", "mio.coe", "mio.coe"},
        {"in", "otro.coe", "mio.coe", "otro.coe"},
        {"ou", "", "../../etc/x.coe", "x.coe"},
        {"ou", "", "C:\\datos\\y.coe", "y.coe"},
        {"ou", "", "..", "fourier.coe"},
        {"xx", "otro.coe", "mio.coe", "fourier.coe"},
    };
    for (const Caso& caso : casos) {
        ArchivoEntradaAjusta = caso.entrada;
        ArchivoSalidaAjusta = caso.salida;
        ResolverArchivoES(caso.selector, "fourier.coe", nombre);
        EXPECT_EQ(nombre, caso.resultado) << caso.salida;
    }

    ArchivoSalidaAjusta = "../redirigido.coe";
    AbrirCoeficientesFourier(s, c, 0);
    CerrarCoeficientesFourier();
    EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "redirigido.coe"));
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "fourier.coe"));
    EXPECT_FALSE(fs::exists(carpeta_.Ruta().parent_path() / "redirigido.coe"));
}

}  // namespace
