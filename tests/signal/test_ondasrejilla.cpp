// The time-frequency map: settings and grid sizes, row frequencies, the
// demodulation of known signals in each mode and row scale, the filters, the
// results of the rows, the divisors and the listing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "entorno_ondas.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

using namespace entorno_ondas;

namespace {

class MapaTF : public EntornoOndas {};

// ---- Settings ----------------------------------------------------------------------------------

TEST_F(MapaTF, AjustesYTamanosDeLaRejilla) {
    struct Caso {
        const char* lugar;
        const char* guante;
        bool impresora, gauss;
        int n;
        char modo, escala;
        int R, C;
        long S;
    } casos[] = {
        {"Madrid", "", false, false, 7000, '3', '1', 128, 256, 4096},  // 'a' is no scale letter
        {"b1", "", false, false, 7000, 'b', '1', 128, 256, 4096},
        {"f0", "", false, false, 7000, 'f', '0', 129, 256, 4096},
        {"3", "", false, false, 7000, '3', '2', 128, 256, 4096},     // one letter: the scale stays
        {"Madrid", "", false, true, 7000, '3', '1', 128, 128, 1024},  // "gauss" on the screen
        {"Madrid", "", true, false, 7000, '3', '1', 512, 512, 4096},
        {"Madrid", "", true, true, 7000, '3', '1', 512, 256, 1024},
        {"Madrid", "sq /4", false, false, 7000, '3', '1', 64, 256, 4096},
        {"Madrid", "cont", false, false, 7000, '3', '1', 256, 256, 4096},
        {"Madrid", "a2 a3", false, false, 700, '3', '1', 128, 256, 16000},  // 24576 held at the cap
        {"Madrid", "a!", false, false, 20000, '3', '1', 128, 256, 16000},
        {"Madrid", "a!", false, false, 3000, '3', '1', 128, 256, 3000},
        {"Madrid", "c2", false, false, 7000, '3', '1', 64, 128, 4096},
        {"Madrid", "c4 /8", false, false, 7000, '3', '1', 8, 64, 4096},
        {"b2", "W=45", false, false, 7000, 'w', '2', 128, 256, 4096},  // "W=" forces a projection
        {"W2", "W=45", false, false, 7000, 'W', '2', 128, 256, 4096},
        {"Zz", "", false, false, 7000, '3', '1', 128, 256, 4096},
        {"Madrid", "x3", true, false, 7000, '3', '1', MaxFilasOndas, MaxColumnasOndas, 4096},  // clamped
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.lugar) + " / " + c.guante);
        LetraEscalaOndas = '2';
        TextoGuante = c.guante;
        OndasGauss = c.gauss;
        TDispositivo d = d_;
        d.EsPantalla = !c.impresora;
        d.EsImpresora = c.impresora;
        TRegistroNatal reg;
        reg.Lugares[0].Lugar = c.lugar;
        const TAjustesOndas a = LeerAjustesOndas(reg, d, c.n);
        EXPECT_EQ(a.Modo, c.modo);
        EXPECT_EQ(a.Escala, c.escala);
        EXPECT_EQ(a.R, c.R);
        EXPECT_EQ(a.C, c.C);
        EXPECT_EQ(a.S, c.S);
        EXPECT_EQ(a.Recortada, std::string(c.guante) == "x3");
    }
    OndasGauss = false;
    ModoLimitesOndas = 2;
    OndasGauss = true;
    TRegistroNatal reg;
    EXPECT_EQ(LeerAjustesOndas(reg, d_, 7000).S, 2048);
}

TEST_F(MapaTF, PalabrasConValor) {
    struct Caso {
        const char* guante;
        int pasadas, tono;
        double angulo;
        const char* etiqueta;
    } casos[] = {
        {"", 1, 999, 0, ""},
        {"3 cont", 3, 999, 0, ""},
        {"cont 3", 1, 999, 0, ""},
        {"hue=120.4xyz", 1, 120, 0, ""},
        {"hue=-30 cont", 1, -30, 0, ""},
        {"W=45 b", 1, 999, 45, "45º"},
        {"W=1234", 1, 999, 123, "123"},  // three characters of angle, label cut to three
        {"W=7.6", 1, 999, 7.6, "8º"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guante);
        TextoGuante = c.guante;
        const TAjustesOndas a = LeerAjustesOndas(TRegistroNatal{}, d_, 7000);
        EXPECT_EQ(a.Pasadas, c.pasadas);
        EXPECT_EQ(a.Tono, c.tono);
        EXPECT_DOUBLE_EQ(a.Angulo, c.angulo);
        EXPECT_EQ(a.EtiquetaAngulo, std::string(Utf8A1252(c.etiqueta)));
    }
}

TEST_F(MapaTF, FrecuenciasDeLasTresEscalas) {
    const auto geo = FrecuenciasOndas('1', 4, 1, 16);
    EXPECT_DOUBLE_EQ(geo[1], 1);
    EXPECT_NEAR(geo[2], 2, 1e-12);
    EXPECT_NEAR(geo[4], 8, 1e-12);  // one step short of fmax
    const auto cre = FrecuenciasOndas('2', 4, 1, 13);
    EXPECT_DOUBLE_EQ(cre[1], 1);
    EXPECT_DOUBLE_EQ(cre[2], 3);
    EXPECT_DOUBLE_EQ(cre[3], 7);
    EXPECT_DOUBLE_EQ(cre[4], 13);  // the last row reaches fmax
    const auto lin = FrecuenciasOndas('0', 5, 2, 10);
    for (int d = 1; d <= 5; ++d) EXPECT_DOUBLE_EQ(lin[d], 2 + 2 * (d - 1));
}

// ---- The demodulation --------------------------------------------------------------------------

// A cosine of amplitude A at f0 cycles per record: the row at f0 carries A/2
// in amplitude mode and A²/4 in power mode, and it is the strongest row, in
// each of the three row scales (limits chosen so that a row lands on f0).
TEST_F(MapaTF, CosenoConocidoEnCadaEscalaYModo) {
    const int n = 2048;
    const double A = 10000, f0 = 20;
    UnidadFrecuencia = n;  // frequencies in cycles per record
    struct Caso {
        const char* lugar;
        double fmin, fmax;
        int filaF0;  // scan step of f0
    } casos[] = {
        {"b1", 5, 80, 65},    // 5 * 2^(64/32)
        {"b2", 9.6, 50.24, 65},  // 9.6 + 0.005 * 65 * 64 / 2
        {"b0", 10, 42, 41},   // 10 + 0.25 * 40
        {"31", 5, 80, 65},
        {"32", 9.6, 50.24, 65},
        {"30", 10, 42, 41},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lugar);
        lugar_ = c.lugar;
        TElementoOndas e = Elemento(n, Coseno(A, f0, n));
        TRejillaOndas r = Rejilla(e, 100, c.fmin, c.fmax);
        ASSERT_TRUE(r.HayFilas());
        const int fila = r.A.R + 1 - c.filaF0;
        ASSERT_NEAR(r.Filas[fila].F, f0, 1e-9);
        const int medio = r.C() / 2;
        int mejor = r.imin;
        for (int j = r.imin; j <= r.imax; ++j)
            if (r.Filas[j].V[medio] > r.Filas[mejor].V[medio]) mejor = j;
        EXPECT_EQ(mejor, fila);
        const double esperado = c.lugar[0] == 'b' ? A / 2 : A * A / 4;
        EXPECT_NEAR(r.Filas[fila].V[medio], esperado, 0.02 * esperado);
    }
}

TEST_F(MapaTF, ExponencialComplejaYSentidoDeGiro) {
    const int n = 2048;
    const double A = 10000, f0 = 20;
    UnidadFrecuencia = n;
    OndasComplejas = true;
    lugar_ = "f0";
    auto seno = [=](int k) { return A * std::sin(2 * std::numbers::pi * f0 * k / n); };
    TElementoOndas e = Elemento(n, Coseno(A, f0, n), seno);
    TRejillaOndas r = Rejilla(e, 100, 10, 42);
    const int fila = r.A.R + 1 - 41, medio = r.C() / 2;
    EXPECT_NEAR(r.Filas[fila].V[medio], A, 0.02 * A);
    // The other sense of rotation holds nothing at f0.
    TextoGuante = "NEG";
    TRejillaOndas neg = Rejilla(e, 100, 10, 42);
    EXPECT_LT(neg.Filas[fila].V[medio], 0.02 * A);
    // A real series gives the same amplitudes either way.
    OndasComplejas = false;
    lugar_ = "b0";
    TElementoOndas real = Elemento(n, Coseno(A, f0, n));
    TextoGuante.clear();
    TRejillaOndas a = Rejilla(real, 100, 10, 42);
    TextoGuante = "NEG";
    TRejillaOndas b = Rejilla(real, 100, 10, 42);
    for (int j = a.imin; j <= a.imax; j += 7)
        for (int k : {40, medio, 200}) EXPECT_NEAR(a.Filas[j].V[k], b.Filas[j].V[k], 1e-3 * A);
}

TEST_F(MapaTF, ProyeccionSobreElAngulo) {
    // Mode w gives a cos theta + b sin theta of the means: at theta and
    // theta + 180 the two projections are opposite.
    const int n = 2048;
    UnidadFrecuencia = n;
    lugar_ = "w0";
    TElementoOndas e = Elemento(n, Coseno(10000, 20, n));
    TextoGuante = "W=30";
    TRejillaOndas a = Rejilla(e, 100, 10, 42);
    TextoGuante = "W=210";
    TRejillaOndas b = Rejilla(e, 100, 10, 42);
    const int fila = a.A.R + 1 - 41;
    EXPECT_GT(std::fabs(a.Filas[fila].V[128]), 100);
    EXPECT_NEAR(a.Filas[fila].V[128], -b.Filas[fila].V[128], 1);
}

TEST_F(MapaTF, CaminoDirectoCuandoHIgualaN) {
    // S = n and f dividing n give h = g f = n: each output sample is the
    // input sample itself, turned by its phase.
    const int n = 256;
    TSerieOndas x{};
    for (int k = 1; k <= n; ++k) x[k] = (k * 37) % 101 - 50;
    TDemodulacion d;
    d.n = n;
    d.L = n;
    d.g = 16;
    d.h = n;
    std::vector<double> re, im;
    fs::path ruta = carpeta_.Ruta() / "traza.txt";
    EscritorTexto traza(ruta);
    d.Traza = &traza;
    DemodularSerie(x, nullptr, 16, d, re, im);
    ASSERT_TRUE(traza.Cerrar());
    for (int j : {1, 2, 100, 256}) {
        const double phi = 2 * std::numbers::pi * 16 * (j - 0.5) / n;
        EXPECT_NEAR(re[j], x[j] * std::cos(phi), 1e-9);
        EXPECT_NEAR(im[j], -x[j] * std::sin(phi), 1e-9);
    }
    // One trace line per output sample, its position the sample itself.
    const auto lineas = DividirLineas(LeerTodo(ruta));
    ASSERT_GE(lineas.size(), 256u);
    EXPECT_EQ(lineas[1].substr(0, 23), "    1   16    2  0    2");
}

TEST_F(MapaTF, InterpolacionYMuestrasMasAllaDelFinal) {
    // A ramp is read back by the linear interpolation; positions past the
    // last sample read the last sample (no sample outside the series).
    const int n = 100;
    TSerieOndas x;
    x.fill(999999);  // junk beyond the series
    for (int k = 1; k <= n; ++k) x[k] = 10 * k;
    TDemodulacion d;
    d.n = n;
    d.L = 1e9;  // f = 1: phase ~0, re is the mean of the interpolated samples
    d.g = 250000000;
    d.h = 25;   // w = L / (g f) = 4 samples per output sample
    std::vector<double> re, im;
    DemodularSerie(x, nullptr, 1, d, re, im);
    // Output j averages positions (j - 0.5) 4 + a 4 / 8, a = 0..7.
    for (int j : {2, 10, 20}) {
        double s = 0;
        for (int a = 0; a < 8; ++a) s += 10 * ((j - 0.5) * 4 + a * 0.5);
        EXPECT_NEAR(re[j], s / 8, 1e-3) << j;
    }
    d.h = 26;  // the last positions run past n = 100
    DemodularSerie(x, nullptr, 1, d, re, im);
    EXPECT_LE(re[26], 1000.0 + 1e-6);
}

TEST_F(MapaTF, FiltrosDeMediaYRampas) {
    const int h = 20;
    std::vector<double> re(h + 2, 6.0), im(h + 2, 2.0);
    // A constant stays constant in the middle; near the ends the sum has
    // fewer samples but is still divided by m.
    PromediarFinal(re, im, h, 4, 'f', 0);
    EXPECT_DOUBLE_EQ(re[10], 6.0);
    EXPECT_DOUBLE_EQ(re[1], 6.0 * 2 / 4);  // samples -1..2, of which 1..2 lie inside
    EXPECT_DOUBLE_EQ(re[h], 6.0 * 3 / 4);  // samples 18..21
    EXPECT_DOUBLE_EQ(im[10], 2.0);
    std::vector<double> a(h + 2, 1.0), b(h + 2, 0.0);
    PromediarPasada(a, b, h, 4);
    // Ramps over k = 2 samples at each end: (j - 0.5) / k.
    EXPECT_DOUBLE_EQ(a[10], 1.0);
    EXPECT_DOUBLE_EQ(a[2], 0.75 * 0.75);
    EXPECT_DOUBLE_EQ(a[1], 0.25 * 0.5);
    EXPECT_DOUBLE_EQ(a[h - 1], 0.75 * 1.0);
    EXPECT_DOUBLE_EQ(a[h], 0.25 * 0.75);
    // The modes of the final mean.
    struct Caso {
        char modo;
        double re, im;
    } casos[] = {{'3', 25, 0}, {'b', 5, 0}, {'f', 3, 4}, {'w', 3 * std::cos(0.5) + 4 * std::sin(0.5), 0}};
    for (const Caso& c : casos) {
        std::vector<double> x(h + 2, 3.0), y(h + 2, 4.0);
        PromediarFinal(x, y, h, 1, c.modo, 0.5 * 180 / std::numbers::pi);
        EXPECT_NEAR(x[5], c.re, 1e-12) << c.modo;
        EXPECT_NEAR(y[5], c.im, 1e-12) << c.modo;
    }
}

TEST_F(MapaTF, MediaGaussianaYSuLimite) {
    const int h = 200;
    std::vector<double> re(h + 2, 0.0), im(h + 2, 0.0);
    re[100] = 1;
    PromediarGauss(re, im, h, 70, 'f', 0);
    // The weights sum to 1 and peak at offset 0, symmetric about it.
    double s = 0;
    for (int j = 1; j <= h; ++j) s += re[j];
    EXPECT_NEAR(s, 1.0, 1e-12);
    EXPECT_NEAR(re[90], re[110], 1e-15);
    EXPECT_GT(re[100], re[101]);
    EXPECT_NEAR(re[110] / re[100], std::exp(-0.5), 1e-12);  // sigma = 70 / 7
    std::vector<double> a(h + 2, 1.0), b(h + 2, 0.0);
    EXPECT_THROW(PromediarGauss(a, b, h, 16000, '3', 0), std::range_error);
}

TEST_F(MapaTF, ReduccionAColumnasYRho) {
    const int h = 100, C = 10;
    std::vector<double> y(h + 2, 0.0);
    for (int j = 1; j <= h; ++j) y[j] = j;
    auto col = ReducirColumnas(y, h, 1, 1.0, C);
    // Column k samples index (k - 0.5) / C * h + 0.5.
    EXPECT_NEAR(col[1], 5.5, 1e-5);
    EXPECT_NEAR(col[10], 95.5, 1e-5);
    // With rho = 0.5 the record's first half fills the first five columns; the rest repeat.
    col = ReducirColumnas(y, h, 1, 0.5, C);
    EXPECT_NEAR(col[1], 10.5, 1e-5);
    EXPECT_NEAR(col[5], 90.5, 1e-5);
    for (int k = 6; k <= C; ++k) EXPECT_EQ(col[k], col[5]);
    // A width-3 running mean with the edges repeated keeps a straight line
    // inside and bends it at the ends.
    col = ReducirColumnas(y, h, 3, 1.0, 100);
    EXPECT_NEAR(col[50], 50.0, 1e-4);  // q = 50: the sample itself
}

TEST_F(MapaTF, MultiplicarConUnaRanuraDaLaMismaFila) {
    const int n = 1024;
    UnidadFrecuencia = n;
    TElementoOndas e = Elemento(n, Coseno(5000, 12, n));
    TRejillaOndas a = Rejilla(e, 100, 4, 40);
    TablaParametros[1] = "powermultiply";
    TRejillaOndas b = Rejilla(e, 100, 4, 40);
    TablaParametros[2] = "geometricmean";
    TRejillaOndas c = Rejilla(e, 100, 4, 40);
    for (int j = a.imin; j <= a.imax; ++j)
        for (int k = 0; k <= a.C() + 1; ++k) {
            EXPECT_EQ(a.Filas[j].V[k], b.Filas[j].V[k]);
            EXPECT_NEAR(a.Filas[j].V[k], c.Filas[j].V[k], 1e-3 * std::fabs(a.Filas[j].V[k]) + 1e-20);
        }
    // Two slots: the rows add, or multiply.
    TElementoOndas dos = Elemento(n, Coseno(5000, 12, n), {}, 2);
    VaciarParametros();
    TRejillaOndas suma = Rejilla(dos, 100, 4, 40);
    TablaParametros[1] = "powermultiply";
    TRejillaOndas prod = Rejilla(dos, 100, 4, 40);
    const int j = (a.imin + a.imax) / 2;
    EXPECT_NEAR(suma.Filas[j].V[128], 2 * a.Filas[j].V[128], 1e-3 * a.Filas[j].V[128]);
    EXPECT_NEAR(prod.Filas[j].V[128], a.Filas[j].V[128] * a.Filas[j].V[128],
                1e-3 * a.Filas[j].V[128] * a.Filas[j].V[128]);
}

TEST_F(MapaTF, LimitesExterioresYFilasAceptadas) {
    const int n = 1024;
    UnidadFrecuencia = n;
    TElementoOndas e = Elemento(n, Coseno(5000, 12, n));
    TRejillaOndas r;
    r.A = LeerAjustesOndas(e.Registro, d_, n);
    r.n = n;
    r.Wc = 100;
    r.N = 1;
    r.Fmin = 4;
    r.Fmax = 40;
    r.Lim1Guardado = 10;
    r.Lim2Guardado = 20;
    CalcularRejillaOndas(r, e, nullptr);
    ASSERT_TRUE(r.HayFilas());
    EXPECT_EQ(r.imax, r.A.R);  // the first accepted step takes the top index
    for (int j = r.imin; j <= r.imax; ++j) {
        EXPECT_GE(r.Filas[j].F, 10);
        EXPECT_LE(r.Filas[j].F, 20);
        if (j > r.imin) {
            EXPECT_LT(r.Filas[j].F, r.Filas[j - 1].F);  // imin is the highest frequency
        }
    }
    EXPECT_TRUE(r.Filas[r.imin - 1].V.empty());
    // A lower limit above the upper one accepts nothing.
    r.Lim1Guardado = 30;
    CalcularRejillaOndas(r, e, nullptr);
    EXPECT_FALSE(r.HayFilas());
}

TEST_F(MapaTF, CurvaturaDeLaSerie) {
    TSerieOndas b{};
    const int n = 6;
    const int x[] = {0, 1, 3, 3, 10, 4, 2};
    for (int k = 1; k <= n; ++k) b[k] = x[k];
    CurvaturaSerie(b, n);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[n], 0);
    for (int k = 2; k <= n - 1; ++k) {
        const double e = (x[k - 1] + x[k + 1]) / 2.0, q = e * e + 1;
        EXPECT_EQ(b[k], std::nearbyint((2.0 * x[k] - x[k - 1] - x[k + 1]) / (q * std::sqrt(q)))) << k;
    }
}

// ---- Results -----------------------------------------------------------------------------------

// A hand-made map of `filas` rows of C columns, all cells v.
TRejillaOndas Mapa(int filas, int C, float v = 1) {
    TRejillaOndas r;
    r.A.C = C;
    r.A.R = filas;
    r.n = 7000;
    r.Filas.assign(filas + 2, TFilaOndas{});
    r.imin = 1;
    r.imax = filas;
    for (int j = 1; j <= filas; ++j) {
        TFilaOndas& f = r.Filas[j];
        f.C = C;
        f.V.assign(C + 2, v);
        f.h = 2000;
        f.m = 1;
        f.F = f.Valor = j;
    }
    return r;
}

TEST_F(MapaTF, MargenesDeLasFilas) {
    struct Caso {
        int h, m;
        const char* guante;
        int primera, ultima;
    } casos[] = {
        {2000, 400, "", 36, 221},  // mf = sqrt 2 * 0.5 * 0.2 = 0.1414
        {1000, 849, "", 128, 128}, // mf = 0.6: first > last, both the middle
        {2000, 1, "", 1, 256},
        {2000, 400, "nomutis", 1, 256},
    };
    for (const Caso& c : casos) {
        TextoGuante = c.guante;
        TRejillaOndas r = Mapa(1, 256);
        r.A.Pasadas = 1;
        r.Filas[1].h = c.h;
        r.Filas[1].m = c.m;
        MedirResultadosOndas(r);
        EXPECT_EQ(r.Filas[1].Primera, c.primera) << c.m;
        EXPECT_EQ(r.Filas[1].Ultima, c.ultima) << c.m;
    }
}

TEST_F(MapaTF, LogaritmoConRangoYPeriodoDeBatido) {
    TRejillaOndas r = Mapa(2, 10, 0.5f);
    TextoGuante = "logar";
    TablaParametros[1] = "logrange=100";
    r.A.RangoLog = LeerAjustesOndas(TRegistroNatal{}, d_, 7000).RangoLog;
    r.Filas[1].V[5] = 200;   // the largest valid cell
    r.Filas[1].V[6] = 1.5;   // below 1 % of it
    r.Filas[2].V[0] = 1000;  // outside the valid range
    r.Filas[1].m = 0;
    r.Filas[2].m = 0;
    MedirResultadosOndas(r);
    EXPECT_NEAR(r.Filas[1].V[5], std::log(100.0), 1e-5);
    EXPECT_EQ(r.Filas[1].V[6], 0.0f);
    EXPECT_EQ(r.Filas[2].V[0], 0.0f);
    EXPECT_NEAR(r.Thr, 2.0, 1e-12);

    // beatbase=365 with L = 7000: base 19.178, a row at f = 20 beats at 8516.7.
    TextoGuante.clear();
    VaciarParametros();
    TablaParametros[3] = "beatbase=365";
    UnidadFrecuencia = 7000;
    TRejillaOndas b = Mapa(1, 10);
    b.Filas[1].F = 20;
    MedirResultadosOndas(b);
    EXPECT_NEAR(b.Filas[1].Bp, 7000 / (20 - 7000 / 365.0), 0.01);
    EXPECT_NEAR(b.Filas[1].Bp, 8516.7, 0.1);
}

TEST_F(MapaTF, MedidasDeFilaYMaximoGlobal) {
    TRejillaOndas r = Mapa(3, 8, 0);
    for (int k = 1; k <= 8; ++k) r.Filas[2].V[k] = static_cast<float>(k);
    r.Filas[3].V[3] = 20;
    MedirResultadosOndas(r);
    EXPECT_FLOAT_EQ(r.Filas[2].Mu, 4.5f);
    EXPECT_NEAR(r.Filas[2].Sd, std::sqrt(5.25), 1e-6);
    EXPECT_FLOAT_EQ(r.Filas[2].Mx, 8);
    EXPECT_EQ(r.Gm, 20.0f);
    EXPECT_EQ(r.Jm, 3);
    EXPECT_EQ(r.Km, 3);
    EXPECT_EQ(r.Cm[3], 20.0f);
    EXPECT_EQ(r.Cm[8], 8.0f);
    // No positive cell: no maximum.
    TRejillaOndas z = Mapa(3, 8, 0);
    MedirResultadosOndas(z);
    EXPECT_EQ(z.Gm, 0.0f);
    EXPECT_EQ(z.Jm, 0);
}

TEST_F(MapaTF, MaximoLocalConMesetas) {
    const std::vector<float> v{0, 1, 3, 3, 2, 5, 5, 5, 1};
    struct Caso {
        int j, d;
        bool pico;
    } casos[] = {{2, 0, true},  {3, 0, false}, {4, 0, false}, {5, 0, true},
                 {6, 2, true},  {7, 2, true},  {8, 1, false}, {1, 0, false}};
    for (const Caso& c : casos) EXPECT_EQ(MaximoLocal(v, 1, 8, c.d, c.j), c.pico) << c.j;
    EXPECT_TRUE(MaximoLocal(v, 5, 4, 2, 3));  // empty range
}

TEST_F(MapaTF, DivisoresSinGananciaDejanElMayorEnUno) {
    TRejillaOndas r = Mapa(4, 32, 1);
    for (int j = 1; j <= 4; ++j)
        for (int k = 1; k <= 32; ++k) r.Filas[j].V[k] = static_cast<float>(j * k % 7 + 1);
    r.Filas[3].V[17] = 40;
    r.Filas[3].V[1] = 99;  // outside every valid range
    for (int j = 1; j <= 4; ++j) r.Filas[j].m = 300;
    r.A.Pasadas = 1;
    r.n = 100000;
    MedirResultadosOndas(r);
    ASSERT_GT(r.F, 1);
    GananciasColumnas(r);
    NormalizarOndas(r);
    float mayor = 0;
    for (int j = 1; j <= 4; ++j)
        for (int k = r.Filas[j].Primera; k <= r.Filas[j].Ultima; ++k) mayor = std::max(mayor, r.Filas[j].V[k]);
    EXPECT_FLOAT_EQ(mayor, 1.0f);
    EXPECT_FLOAT_EQ(r.Filas[3].V[17], 1.0f);
    EXPECT_FLOAT_EQ(r.Filas[3].Medio, 7.0f);  // column Round(32 / 2) = 16 before the division
}

TEST_F(MapaTF, GananciaPorColumnasYFilasAiny) {
    // "gain": each column keeps its own maximum; a long series smooths the
    // divisors little, so the strongest cell of every column is near 1.
    TextoGuante = "gain";
    TRejillaOndas r = Mapa(3, 64, 0);
    for (int k = 1; k <= 64; ++k) r.Filas[2].V[k] = static_cast<float>(1000 + k);
    r.n = 1000000;
    MedirResultadosOndas(r);
    GananciasColumnas(r);
    NormalizarOndas(r);
    for (int k = 10; k <= 50; ++k) EXPECT_NEAR(r.Filas[2].V[k], 1.0, 0.02) << k;

    // "ainy" with "u2": gains from the means and deviations of the neighbours.
    TextoGuante = "ainy u2 gain";
    TRejillaOndas a = Mapa(3, 4, 0);
    const float filas[3][4] = {{1, 1, 1, 1}, {2, 4, 2, 4}, {3, 3, 3, 3}};
    for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 4; ++k) a.Filas[j].V[k] = filas[j - 1][k - 1];
    MedirResultadosOndas(a);
    GananciasColumnas(a);
    // mu = 1, 3, 3; sd = 0, 1, 0; M = max(mu + 2 sd) = 5.
    EXPECT_NEAR(a.Filas[1].G, (1 + 1 + 3 + 2 * (0 + 0 + 1)) / 15.0, 1e-6);
    EXPECT_NEAR(a.Filas[2].G, (1 + 3 + 3 + 2 * (0 + 1 + 0)) / 15.0, 1e-6);
    EXPECT_NEAR(a.Filas[3].G, (3 + 3 + 3 + 2 * (1 + 0 + 0)) / 15.0, 1e-6);
}

TEST_F(MapaTF, SuavizadoDeDivisoresEnSerieCorta) {
    // n = 200 and C = 256 ask for half a window of 233 columns: held to 128,
    // every read stays inside columns 0..C+1.
    std::vector<float> v(258, 5.0f);
    SuavizarColumnas(v, 256, 4, 233);
    for (float x : v) EXPECT_FLOAT_EQ(x, 5.0f);
    // An ordinary window: a step is spread over 2a columns.
    std::vector<float> w(34, 0.0f);
    for (int k = 17; k <= 33; ++k) w[k] = 1;
    SuavizarColumnas(w, 32, 1, 2);
    EXPECT_FLOAT_EQ(w[16], 0.25f);  // window 14..17
    EXPECT_FLOAT_EQ(w[18], 0.75f);
    EXPECT_FLOAT_EQ(w[3], 0.0f);
    EXPECT_FLOAT_EQ(w[30], 1.0f);
    TRejillaOndas r = Mapa(2, 256, 3);
    r.n = 200;
    MedirResultadosOndas(r);
    GananciasColumnas(r);
    for (float x : r.Cm) EXPECT_FLOAT_EQ(x, 3.0f);
}

TEST_F(MapaTF, EtiquetaCortadaA192) {
    TRejillaOndas r = Mapa(2, 16, 1);
    r.A.Pasadas = 2;
    r.A.Modo = 'b';
    r.A.Escala = '1';
    r.A.S = 4096;
    r.Wc = 75;
    MedirResultadosOndas(r);
    const std::string corta = EtiquetaOndas(r);
    EXPECT_EQ(corta.substr(0, 6), "2B..b1");
    EXPECT_NE(corta.find("   7.5   13.0   3.750  (+"), std::string::npos);
    EXPECT_NE(corta.find("(+1.000/438) -> 1.000"), std::string::npos);
    EXPECT_NE(corta.find("   7000 s   4096 a  prueba"), std::string::npos);
    TituloSerie = std::string(200, 'x');
    const std::string larga = EtiquetaOndas(r);
    EXPECT_EQ(larga.size(), 192u);
    const std::size_t titulo = corta.find("prueba");
    EXPECT_EQ(larga.substr(0, titulo), corta.substr(0, titulo));
}

// A small analysis listed in full: trace lines, row blocks, label and peaks,
// against the committed listing.
TEST_F(MapaTF, ListadoDeReferencia) {
    const int n = 64;
    UnidadFrecuencia = n;
    lugar_ = "b1";
    TextoGuante = "c4 /8 a!";
    TElementoOndas e = Elemento(n, [](int k) {
        return 1000 * std::cos(2 * std::numbers::pi * 4 * k / 64.0) + 300 * std::cos(2 * std::numbers::pi * 9 * k / 64.0);
    });
    const fs::path ruta = carpeta_.Ruta() / "waves.zil";
    EscritorTexto listado(ruta);
    TRejillaOndas r = Rejilla(e, 10, 2, 16, &listado);
    MedirResultadosOndas(r);
    EscribirListadoOndas(r, listado);
    ASSERT_TRUE(listado.Cerrar());
    const std::string obtenido = LeerTodo(ruta);
    const fs::path referencia = fs::path(CARTABEL_SOURCE_DIR) / "tests/signal/waves_referencia.zil";
    if (std::getenv("CARTABEL_REHACER_REFERENCIAS")) EscribirArchivoSeguro(referencia, obtenido);
    EXPECT_EQ(obtenido, LeerTodo(referencia));
}

}  // namespace
