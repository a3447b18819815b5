// The elevation tile: colour bands at their limits, the scale rule, and a
// synthetic tile of 3000 rows drawn into a 600 x 600 box through the
// visibility element (rows and samples 1..2002 drawn, every row logged).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "entorno_visibilidad.h"
#include "foundations/colores.h"
#include "platform/archivos.h"
#include "sky/cuadrovisibles.h"
#include "platform/lienzo_grabador.h"
#include "sky/teselaelevaciones.h"

namespace {

using pruebas_cielo::EntornoVisibilidad;

TEST(TeselaElevaciones, BandasDeColor) {
    struct Caso {
        int metros;
        TColor color;
    };
    const Caso casos[] = {
        {-499, ColorHsb(120, 0.5, 0.9)}, {-1, ColorHsb(120, 0.5, 0.9)},  {0, ColorHsb(120, 0.5, 0.9)},
        {249, ColorHsb(120, 0.5, 0.9)},  {250, ColorHsb(120, 0.3, 0.9)}, {499, ColorHsb(120, 0.3, 0.9)},
        {500, ColorHsb(70, 0.4, 0.8)},   {999, ColorHsb(70, 0.4, 0.8)},  {1000, ColorHsb(30, 0.4, 1)},
        {1999, RGB(255, 0, 0)},          {2000, RGB(255, 0, 255)},       {8848, RGB(255, 0, 255)},
        {-500, RGB(255, 0, 255)},
    };
    for (const Caso& c : casos) {
        const bool suave = c.color != RGB(255, 0, 0) && c.color != RGB(255, 0, 255);
        EXPECT_EQ(ColorDeElevacion(c.metros), suave ? ColorDeDispositivo(c.color) : c.color) << c.metros;
    }
    EXPECT_DOUBLE_EQ(EscalaTesela(600, 600), 0.3);
    EXPECT_DOUBLE_EQ(EscalaTesela(4800, 600), 0.3);
    EXPECT_DOUBLE_EQ(EscalaTesela(480, 6000), 0.3);
}

// A canvas that keeps only the last colour of every pixel.
class LienzoPixeles : public LienzoGrabador {
public:
    LienzoPixeles() : LienzoGrabador(700, 700, 96), pixeles(700 * 700, 0xFFFFFFFF) {}
    void SetPixel(int x, int y, TColor c) override {
        ++escrituras;
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        if (x >= 0 && y >= 0 && x < 700 && y < 700) pixeles[static_cast<std::size_t>(y) * 700 + x] = c;
    }
    TColor En(int x, int y) const { return pixeles[static_cast<std::size_t>(y) * 700 + x]; }
    std::vector<TColor> pixeles;
    long long escrituras = 0;
    int maxX = -1, maxY = -1;
};

class Tesela : public EntornoVisibilidad {
protected:
    // 3000 rows of 4800 big-endian samples: rows 1-10 at 250 m, 11-20 at
    // 500 m, 21-30 at -500 m, row 31 missing throughout, then a slope with a
    // missing first sample in every row.
    void EscribirTesela(const fs::path& carpeta) {
        fs::create_directories(carpeta);
        std::string datos(static_cast<std::size_t>(3000) * BytesFilaTesela, '\0');
        for (int k = 1; k <= 3000; ++k) {
            for (int i = 1; i <= MuestrasFilaTesela; ++i) {
                int v = k <= 10 ? 250 : k <= 20 ? 500 : k <= 30 ? -500 : k == 31 ? -9999 : (i == 1 ? -9999 : i);
                const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
                const std::size_t p = (static_cast<std::size_t>(k - 1) * MuestrasFilaTesela + (i - 1)) * 2;
                datos[p] = static_cast<char>(u >> 8);
                datos[p + 1] = static_cast<char>(u & 0xFF);
            }
        }
        ASSERT_TRUE(EscribirArchivoSeguro(carpeta / "W020n40.dem", datos));
        ASSERT_TRUE(EscribirArchivoSeguro(carpeta / "W020n40.hdr", ""));
    }
    LienzoPixeles pixeles;
};

TEST_F(Tesela, SeiscientosPorSeiscientos) {
    EscribirTesela(carpeta_ / "WorldDig");
    d.Lienzo = &pixeles;
    Opcion("elevations");
    TCarta carta;
    DibujarCuadroVisibles(d, carta, {}, "", "", 0, 0, 600, 600);

    // Rows and samples 1..2002 fall on pixels 0..600.
    EXPECT_EQ(pixeles.maxX, 600);
    EXPECT_EQ(pixeles.maxY, 600);
    EXPECT_EQ(pixeles.En(5, 1), ColorDeDispositivo(ColorHsb(120, 0.3, 0.9)));  // 250: the paler green
    EXPECT_EQ(pixeles.En(5, 5), ColorDeDispositivo(ColorHsb(70, 0.4, 0.8)));   // 500: olive
    EXPECT_EQ(pixeles.En(5, 8), RGB(255, 0, 255));                             // -500: magenta
    EXPECT_EQ(pixeles.En(0, 300), ColorDeElevacion(2));  // sample 1 missing, sample 2 drawn

    const std::vector<std::string> log = DividirLineas(Trabajo("merde.map"));
    ASSERT_EQ(log.size(), 3000u);
    EXPECT_EQ(log[0], "           1     1         1    0    0   0 250         250");
    EXPECT_EQ(log[30], "          31    31");                                   // all missing
    EXPECT_EQ(log[31], "          32    32         2    0    9   0   2           2");
    EXPECT_EQ(log[2002], "        2003  2003");                                   // read, not drawn
    EXPECT_EQ(log[2999], "        3000  3000");
}

// The tile says what it is and keys its colours over its top-left corner:
// a swatch of each band's colour beside its elevations, and the blank of
// missing samples.
TEST_F(Tesela, ClaveDeLasBandas) {
    EscribirTesela(carpeta_ / "WorldDig");
    LienzoGrabador grabado(620, 620);
    d.Lienzo = &grabado;
    DibujarTeselaElevaciones(carpeta_ / "WorldDig", "W020n40", ".dem", ".hdr", d, 10, 10, 600, 600);
    EXPECT_NE(grabado.BuscarTexto("Elevaciones de W020n40 (parte noroeste de la tesela)"), nullptr);
    EXPECT_NE(grabado.BuscarTexto("en blanco: sin dato"), nullptr);
    const std::pair<int, const char*> bandas[] = {{0, "menos de 250 m"}, {250, "250 a 499 m"},
                                                  {500, "500 a 999 m"},  {1000, "1000 a 1499 m"},
                                                  {1500, "1500 a 1999 m"}};
    for (const auto& [e, texto] : bandas) {
        const auto* t = grabado.BuscarTexto(texto);
        ASSERT_NE(t, nullptr) << texto;
        bool muestra = false;
        for (const auto* f : grabado.Buscar("FillRect"))
            muestra = muestra || ((f->Brush.Color & 0xFFFFFF) == (ColorDeElevacion(e) & 0xFFFFFF) &&
                                  f->Args[1] < t->Args[1] + grabado.AlturaFuente(t->Font) && f->Args[3] > t->Args[1]);
        EXPECT_TRUE(muestra) << texto;
    }
}

TEST_F(Tesela, SinCabeceraNadaSeDibuja) {
    EscribirTesela(carpeta_ / "WorldDig");
    fs::remove(carpeta_ / "WorldDig" / "W020n40.hdr");
    d.Lienzo = &pixeles;
    DibujarTeselaElevaciones(carpeta_ / "WorldDig", "W020n40", ".dem", ".hdr", d, 0, 0, 600, 600);
    EXPECT_EQ(pixeles.escrituras, 0);
    EXPECT_FALSE(Existe("merde.map"));
}

// A data file cut inside row 4 ends the drawing at row 3.
TEST_F(Tesela, ArchivoCorto) {
    Escribir("t/x.dem", std::string(3 * BytesFilaTesela + 100, '\x01'));
    Escribir("t/x.hdr", "");
    d.Lienzo = &pixeles;
    DibujarTeselaElevaciones(carpeta_ / "t", "x", ".dem", ".hdr", d, 0, 0, 600, 600);
    EXPECT_EQ(DividirLineas(Trabajo("merde.map")).size(), 3u);
    EXPECT_EQ(pixeles.En(0, 0), ColorDeDispositivo(ColorHsb(120, 0.3, 0.9)));  // 0x0101: 257 m
}

}  // namespace
