// Complex grids and their 2-D FFT, TGA images and the topography grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "entorno_serie.h"
#include "oro_fourier.h"
#include "signal/rejilla.h"

using entorno_serie::CarpetaPropia;
using entorno_serie::LeerTodo;

namespace {

// An uncompressed 24-bit TGA as a common image program writes it: type 2,
// bottom-left origin (descriptor 0), pixels blue, green, red. The pixel c has
// (r, g, b) = (c, 100 + c, 200 + c) unless `pixel` says otherwise.
std::string Tga(int w, int h, int pixeles = -1, const std::string& pie = "") {
    std::string t(18, '\0');
    t[2] = 2;
    t[12] = static_cast<char>(w & 0xFF);
    t[13] = static_cast<char>(w >> 8);
    t[14] = static_cast<char>(h & 0xFF);
    t[15] = static_cast<char>(h >> 8);
    t[16] = 24;
    t[17] = 0;
    if (pixeles < 0) pixeles = w * h;
    for (int c = 0; c < pixeles; ++c) {
        t += static_cast<char>((200 + c) & 0xFF);
        t += static_cast<char>((100 + c) & 0xFF);
        t += static_cast<char>(c & 0xFF);
    }
    return t + pie;
}

class Rejilla2D : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto* p : {&r, &g, &b}) ReservarRejillaCompleja(*p);
    }
    TRejillaCompleja r, g, b;
};

TEST_F(Rejilla2D, DosPorDosDeUnosIdaYVuelta) {
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) r(i, j) = {1, 0};
    TransformarFourier2D(r, 2, 2, 1);
    EXPECT_FLOAT_EQ(r(0, 0).Re, 2);  // sum 4 times 2/4
    EXPECT_FLOAT_EQ(r(0, 1).Re, 0);
    EXPECT_FLOAT_EQ(r(1, 0).Re, 0);
    EXPECT_FLOAT_EQ(r(1, 1).Re, 0);
    TransformarFourier2D(r, 2, 2, -1);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            EXPECT_FLOAT_EQ(r(i, j).Re, 1);
            EXPECT_FLOAT_EQ(r(i, j).Im, 0);
        }
}

TEST_F(Rejilla2D, OchoPorDieciseisCoincideConUnaDftDirecta) {
    // Reference: tests/signal/oro_fourier.py, a direct 2-D DFT scaled by 2/(R C).
    entorno_serie::CarpetaPropia c;
    std::uint32_t s = 44;
    auto siguiente = [&s] {
        s = s * 134775813u + 1u;
        return static_cast<float>(s / 4294967296.0 - 0.5);
    };
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 16; ++j) {
            r(i, j).Re = siguiente();
            r(i, j).Im = siguiente();
        }
    TransformarFourier2D(r, 8, 16, 1);
    double mayor = 0;
    for (const auto& o : OroFourier2D) mayor = std::max(mayor, std::hypot(o[0], o[1]));
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 16; ++j) {
            EXPECT_NEAR(r(i, j).Re, OroFourier2D[16 * i + j][0], 1e-5 * mayor) << i << "," << j;
            EXPECT_NEAR(r(i, j).Im, OroFourier2D[16 * i + j][1], 1e-5 * mayor) << i << "," << j;
        }
}

TEST_F(Rejilla2D, IndicesYTamanosFueraDeRango) {
    EXPECT_THROW(r(512, 0), std::out_of_range);
    EXPECT_THROW(r(0, -1), std::out_of_range);
    EXPECT_THROW(TransformarFourier2D(r, 6, 8, 1), std::out_of_range);
    EXPECT_THROW(TransformarFourier2D(r, 8, 1024, 1), std::out_of_range);
    TRejillaCompleja vacia;
    EXPECT_THROW(vacia(0, 0), std::out_of_range);
}

TEST_F(Rejilla2D, TgaDeTresPorDosConservaElOrdenDelArchivo) {
    int w = 0, h = 0;
    LeerTGADeBytes(Tga(3, 2), r, g, b, w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Pixel c = 4 is column 1 of the second row in file order (the bottom-left
    // origin bit is not read): plane(1, 1).
    EXPECT_EQ(r(1, 1).Re, 4);
    EXPECT_EQ(g(1, 1).Re, 104);
    EXPECT_EQ(b(1, 1).Re, 204);
    EXPECT_EQ(r(1, 1).Im, 0);
    EXPECT_EQ(r(0, 0).Re, 0);
    EXPECT_EQ(r(2, 0).Re, 2);
}

TEST_F(Rejilla2D, TgaConPieOCortoLeeSoloSusPixeles) {
    int w = 0, h = 0;
    r(0, 2) = {77, 0};
    // A footer after the pixels is ignored instead of landing in a third row.
    LeerTGADeBytes(Tga(3, 2, -1, std::string(26, 'X')), r, g, b, w, h);
    EXPECT_EQ(r(0, 2).Re, 77);
    EXPECT_EQ(r(2, 1).Re, 5);
    // A file that ends early fills what it holds.
    LeerTGADeBytes(Tga(3, 2, 4), r, g, b, w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(r(0, 1).Re, 3);
}

TEST_F(Rejilla2D, TgaConTamanoImposibleSeRechaza) {
    int w = 9, h = 9;
    for (const std::string& bytes : {Tga(0, 2, 6), Tga(3, 0, 6), Tga(513, 1, 1), Tga(1, 600, 1), std::string(10, '\0')})
        EXPECT_THROW(LeerTGADeBytes(bytes, r, g, b, w, h), std::runtime_error);
    EXPECT_EQ(w, 0);
}

TEST(Imagen, IdaYVueltaPorArchivoYColores) {
    CarpetaPropia carpeta;
    // Round trip: an 8 x 8 image whose pixel (x, y) is (8y + x, 2x, 3y).
    std::string t = Tga(8, 8, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            t += static_cast<char>(3 * y);
            t += static_cast<char>(2 * x);
            t += static_cast<char>(8 * y + x);
        }
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta.Ruta() / "EYE8.TGA", t));
    TImagenRGB im;
    CargarImagenTGA("../eye8.tga", im);  // bare name, any letter case
    ASSERT_EQ(im.Ancho, 8);
    ASSERT_EQ(im.Alto, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int rr, gg, bb;
            ColorDeImagen(im, (x + 0.5) / 8, (y + 0.5) / 8, rr, gg, bb);
            EXPECT_EQ(rr, 8 * y + x);
            EXPECT_EQ(gg, 2 * x);
            EXPECT_EQ(bb, 3 * y);
        }
    int rr, gg, bb;
    ColorDeImagen(im, 1.0, 1.0, rr, gg, bb);  // the min keeps u = 1 in the last column
    EXPECT_EQ(rr, 63);
    LiberarImagen(im);
    ColorDeImagen(im, 0.5, 0.5, rr, gg, bb);
    EXPECT_EQ(rr, 255);

    TImagenRGB falta;
    CargarImagenTGA("noesta.tga", falta);
    EXPECT_EQ(falta.Ancho, 0);
    ColorDeImagen(falta, 0.2, 0.2, rr, gg, bb);
    EXPECT_EQ(rr + gg + bb, 3 * 255);
}

TEST(Topografia, ClasesDeElevacionYColores) {
    struct Caso {
        double e;
        int clase;
    };
    for (const Caso c : {Caso{1, 1}, {0, 0}, {150, 2}, {-250, -2}, {99, 1}, {100, 2}, {-99, 0}, {1e9, 127}})
        EXPECT_EQ(ClaseElevacion(c.e), c.clase) << c.e;

    auto grid = std::make_unique<TTopografia>();
    for (auto& col : *grid) col.fill(0);
    int r, g, b;
    (*grid)[10][20] = 0;
    ColorDeTopografia(grid.get(), 10.5 / 360, 20.5 / 180, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{64, 127, 255}));  // class 0: sea
    (*grid)[10][20] = 8;
    ColorDeTopografia(grid.get(), 10.5 / 360, 20.5 / 180, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{255, 224, 64}));
    ColorDeTopografia(grid.get(), 0.3, 0.5, r, g, b);  // row 90
    EXPECT_EQ((std::array{r, g, b}), (std::array{255, 255, 255}));
    ColorDeTopografia(grid.get(), 0.3, 88.5 / 180, r, g, b);  // row 88, sea lightened
    EXPECT_EQ((std::array{r, g, b}), (std::array{160, 191, 255}));
    ColorDeTopografia(nullptr, 0.3, 0.2, r, g, b);
    EXPECT_EQ(r + g + b, 765);
    ColorDeTopografia(grid.get(), 1.0, 1.0, r, g, b);  // clamped to [359][179]
}

// Elevations e(i, j) = 10 i - 7 j (metres) for longitude column i, latitude j.
std::int32_t Elevacion(int k) { return 10 * (k / 180) - 7 * (k % 180); }

TEST(Topografia, LosTresArchivosEnSuOrden) {
    CarpetaPropia carpeta;
    auto grid = std::make_unique<TTopografia>();
    auto esperar = [&](int desplazamiento) {
        for (int k : {0, 1, 179, 180, 5000, 64799}) {
            const int i = k / 180, j = k % 180;
            EXPECT_EQ((*grid)[i][j], ClaseElevacion(Elevacion(k) + desplazamiento)) << k;
        }
    };
    // 1. No file: the synthetic relief.
    LeerTopografia(*grid);
    EXPECT_EQ((*grid)[0][7], static_cast<int>(std::trunc(64 * std::sin(2 * std::numbers::pi * 7 / 30))));
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "topo.top"));

    // 2. Only topo.txt (9-byte records; a field that is no number counts 0):
    //    read, and topo.top written.
    std::string txt;
    char registro[16];
    for (int k = 0; k < ValoresTopografia; ++k) {
        std::snprintf(registro, sizeof registro, "%8.1f;", Elevacion(k) + 0.4);
        txt += registro;
    }
    txt.replace(9, 8, "   abc  ");
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta.Ruta() / "topo.txt", txt));
    LeerTopografia(*grid);
    esperar(0);
    EXPECT_EQ((*grid)[0][1], 0);
    ASSERT_TRUE(fs::exists(carpeta.Ruta() / "topo.top"));

    // 3. topo.top comes first: remove the text files; topo.int is written on the way.
    fs::remove(carpeta.Ruta() / "topo.txt");
    LeerTopografia(*grid);
    esperar(0);
    const std::string entero = LeerTodo(carpeta.Ruta() / "topo.int");
    EXPECT_EQ(entero.substr(0, 14), "    0\r\n    0\r\n");  // record 1 was "abc": 0

    // 4. topo.int is preferred to topo.txt when topo.top is missing.
    std::string texto;
    for (int k = 0; k < ValoresTopografia; ++k) texto += std::to_string(Elevacion(k) + 300) + "\n";
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta.Ruta() / "topo.int", texto));
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta.Ruta() / "topo.txt", txt));
    fs::remove(carpeta.Ruta() / "topo.top");
    LeerTopografia(*grid);
    esperar(300);

    // A short topo.top is refused, not read past its end.
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta.Ruta() / "topo.top", std::string(400, '\0')));
    EXPECT_THROW(LeerTopografia(*grid), std::runtime_error);
}

}  // namespace
