#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/comun/entorno.h"
#include "geomagnetic/observatorios.h"

using namespace entorno;

namespace {

// Four stations: the plain five-field line, a code that only begins with ABC
// (listed first, so it wins for ABC), one with two blanks after the code
// field, and one with a longitude past 180; then "fin".
const char* const kLista =
    "X ABCD1985-01-01 1999-12-31 60.5 20.25\r\n"
    "X ABC1990-01-01 1999-12-31 48.25 11.5\r\n"
    " DEF1990-01-01  1999-12-31 40 5\r\n"
    "W GHI1950.01.01 2001.12.31 -12.5 345.75\r\n"
    "fin\r\n";

TEST(Observatorios, BusquedaEnLaLista) {
    struct Caso {
        const char* codigo;
        double lat, lon;
    } casos[] = {
        {"ABCD", 60.5, 20.25},
        {"ABC", 60.5, 20.25},  // substring of " ABCD...": first line wins
        {"DEF", 0.0, 40.0},  // two blanks: end date read as latitude (no number), latitude as longitude
        {"GHI", -12.5, 345.75},
    };
    for (const Caso& c : casos) {
        double lat = -1, lon = -1;
        ASSERT_TRUE(PosicionObservatorioEnTexto(kLista, c.codigo, lat, lon)) << c.codigo;
        EXPECT_DOUBLE_EQ(lat, c.lat) << c.codigo;
        EXPECT_DOUBLE_EQ(lon, c.lon) << c.codigo;
    }
    double lat = 7, lon = 8;
    EXPECT_FALSE(PosicionObservatorioEnTexto(kLista, "abc", lat, lon));  // case-sensitive
    EXPECT_FALSE(PosicionObservatorioEnTexto(kLista, "ZZZ", lat, lon));
    EXPECT_EQ(lat, 7);
    EXPECT_EQ(lon, 8);
}

TEST(Observatorios, LineaDeCincoCampos) {
    double lat = 0, lon = 0;
    ASSERT_TRUE(PosicionObservatorioEnTexto("X ABC1990-01-01 1999-12-31 48.25 11.5", "ABC", lat, lon));
    EXPECT_DOUBLE_EQ(lat, 48.25);
    EXPECT_DOUBLE_EQ(lon, 11.5);
    // A matching line without position fields gives 0, 0 and counts as found.
    ASSERT_TRUE(PosicionObservatorioEnTexto("X ABC1990-01-01", "ABC", lat, lon));
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 0);
    // Only the first 120 characters of a line are searched.
    std::string larga = std::string(125, 'x') + " QQQ1990-01-01 1999-12-31 1 2";
    EXPECT_FALSE(PosicionObservatorioEnTexto(larga, "QQQ", lat, lon));
}

TEST(Observatorios, ArchivoYValorPorDefecto) {
    CarpetaPropia carpeta;
    double lat = 0, lon = 0;
    BuscarObservatorio("ABC", lat, lon);  // no list at all
    EXPECT_DOUBLE_EQ(lat, 55.625);
    EXPECT_DOUBLE_EQ(lon, 11.672);
    Escribir(carpeta.Ruta() / "GMOSTAT.TXT", kLista);  // found regardless of letter case
    BuscarObservatorio("GHI", lat, lon);
    EXPECT_DOUBLE_EQ(lat, -12.5);
    BuscarObservatorio("XYZ", lat, lon);
    EXPECT_DOUBLE_EQ(lat, 55.625);
    EXPECT_DOUBLE_EQ(lon, 11.672);
}

TEST(Observatorios, RectaCasosDegenerados) {
    struct Caso {
        std::vector<double> x, y;
        double pendiente, intercepto, r;
    } casos[] = {
        {{}, {}, 0, 0, 0},
        {{4}, {2}, 0.5, 0, 0},
        {{0}, {2}, 0, 0, 0},
        {{1, 3}, {1, 5}, 2, -1, 0},
        {{2, 2, 2}, {1, 3, 5}, 0.5, 0, 0},  // vertical: only the first point's ratio stands
        {{1, 2, 3}, {4, 4, 4}, 0, 4, 0},    // horizontal: no spread in y, r stays 0
        {{1, 2, 3}, {2, 4, 6}, 2, 0, 1},
        {{1, 2, 3}, {6, 4, 2}, -2, 8, -1},
    };
    for (const Caso& c : casos) {
        double p = 9, i = 9, r = 9;
        AjustarRecta(c.x.data(), c.y.data(), int(c.x.size()), p, i, r);
        EXPECT_NEAR(p, c.pendiente, 1e-12) << c.x.size();
        EXPECT_NEAR(i, c.intercepto, 1e-12) << c.x.size();
        EXPECT_NEAR(r, c.r, 1e-12) << c.x.size();
    }
}

TEST(Observatorios, RectaConRuidoComoMinimosCuadrados) {
    std::mt19937 gen(42);
    std::normal_distribution<double> ruido(0.0, 0.7);
    std::vector<double> x(101), y(101);
    for (int i = 0; i < 101; ++i) {
        x[i] = i * 0.37 - 5;
        y[i] = 2.5 - 1.25 * x[i] + ruido(gen);
    }
    // Textbook form from centred sums.
    double mx = 0, my = 0;
    for (int i = 0; i < 101; ++i) mx += x[i], my += y[i];
    mx /= 101, my /= 101;
    double sxx = 0, sxy = 0, syy = 0;
    for (int i = 0; i < 101; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
        syy += (y[i] - my) * (y[i] - my);
    }
    const double b = sxy / sxx, a = my - b * mx, r = sxy / std::sqrt(sxx * syy);
    double p, i, rr;
    AjustarRecta(x.data(), y.data(), 101, p, i, rr);
    EXPECT_NEAR(p, b, 1e-12);
    EXPECT_NEAR(i, a, 1e-12);
    EXPECT_NEAR(rr, r, 1e-12);
    EXPECT_LT(rr, -0.9);
}

TEST(Observatorios, ComponentesCircularesYSerieAnual) {
    TDiaArmonico d;
    d.MediaX = 100, d.MediaY = -20;
    d.Coseno[0][1] = 3, d.Seno[0][1] = 1;  // X
    d.Coseno[1][1] = 5, d.Seno[1][1] = 2;  // Y
    CalcularComponentesCirculares(d);
    EXPECT_FLOAT_EQ(d.Coseno[ComponenteU][0], 100);
    EXPECT_FLOAT_EQ(d.Seno[ComponenteU][0], -20);
    EXPECT_FLOAT_EQ(d.Coseno[ComponenteV][0], 100);
    EXPECT_FLOAT_EQ(d.Coseno[ComponenteU][1], 3 + 2);
    EXPECT_FLOAT_EQ(d.Seno[ComponenteU][1], 5 - 1);
    EXPECT_FLOAT_EQ(d.Coseno[ComponenteV][1], 3 - 2);
    EXPECT_FLOAT_EQ(d.Seno[ComponenteV][1], 5 + 1);
    EXPECT_FLOAT_EQ(d.Coseno[ComponenteU][2], 0);

    auto tabla = CrearSerieAnual();
    ASSERT_TRUE(tabla);
    EXPECT_EQ(tabla->Entradas[EntradasSerieAnual].Cuenta, 0);
    EXPECT_EQ(tabla->Entradas[1].Suma.Coseno[4][6], 0.0f);
    EXPECT_EQ(tabla->Abscisas[EntradasSerieAnual], 0.0);
    LiberarSerieAnual(tabla);
    EXPECT_FALSE(tabla);
}

}  // namespace
