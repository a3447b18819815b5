// Spectrum reports on complex grids and the image-spectrum element "kinoFur".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "entorno_serie.h"
#include "foundations/dispositivo.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "signal/informes2d.h"
#include "tests/comun/textoslegibles.h"
#include "tests/comun/figuras.h"

using entorno_serie::CarpetaPropia;
using entorno_serie::LeerTodo;

namespace {

class Espectro2D : public ::testing::Test {
protected:
    void SetUp() override { ReservarRejillaCompleja(r); }
    CarpetaPropia carpeta;
    TRejillaCompleja r;
    std::vector<std::string> Lineas(const char* nombre) { return DividirLineas(LeerTodo(carpeta.Ruta() / nombre)); }
};

TEST(NumeroDeOnda, MitadBajaPositivaMitadAltaNegativa) {
    const int esperado[8] = {0, 1, 2, 3, -4, -3, -2, -1};
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(NumeroDeOnda(i, 8), esperado[i - 1]) << i;
}

TEST_F(Espectro2D, DominantesConMenosPuntosQueHuecos) {
    r(0, 0) = {3, 0};      // power 9
    r(2, 1) = {0, -2};     // power 4
    r(3, 3) = {0.05f, 0.05f};  // power 0.005: never listed
    SeleccionarDominantes(r, 4, 4, 3);
    EXPECT_EQ(r(0, 0).Re, 3);
    EXPECT_EQ(r(2, 1).Im, -2);
    EXPECT_EQ(r(3, 3).Re, 0);  // not listed, so cleared
    const auto l = Lineas("domina.zil");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0],
              "   1      0   0 w(i/j)    90.00     Re     3.00     Im     0.00      r     3.00      w     0.00  inTab "
              "   1   1");
    // Row 3 of 4 is wave number -2, column 2 is 1; phase of -2i is 270.
    EXPECT_EQ(l[1].substr(0, 15), "   2     -2   1");
    EXPECT_NE(l[1].find("w   270.00  inTab    3   2"), std::string::npos) << l[1];
    EXPECT_EQ(l[2].substr(0, 15), "   3      0   0");
}

TEST_F(Espectro2D, DominantesNegativosQuitanLosMasFuertesSalvoElOrigen) {
    r(0, 0) = {10, 0};
    r(1, 1) = {5, 0};
    r(1, 2) = {1, 0};
    r(2, 2) = {5, 0};  // equal power, later point: goes ahead of [1][1]
    SeleccionarDominantes(r, 4, 4, -2);
    EXPECT_EQ(r(0, 0).Re, 10);  // listed first, but kept
    EXPECT_EQ(r(2, 2).Re, 0);
    EXPECT_EQ(r(1, 1).Re, 5);
    EXPECT_EQ(r(1, 2).Re, 1);
    EXPECT_NE(Lineas("domina.zil")[1].find("inTab    3   3"), std::string::npos);
    // n = 0 lists nothing and changes nothing.
    SeleccionarDominantes(r, 4, 4, 0);
    EXPECT_EQ(r(1, 1).Re, 5);
    EXPECT_TRUE(Lineas("domina.zil").empty());
}

TEST_F(Espectro2D, TablaDeFiltroConLimitesDeLaRejilla) {
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 32; ++j) r(i, j) = {1, 0};
    FiltrarEspectro2D(r, 64, 32, 40, 40, false, "../tabla.zil", "prueba");
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 32; ++j) ASSERT_EQ(r(i, j).Re, 1) << i << "," << j;  // the box keeps every point
    const auto l = Lineas("tabla.zil");
    EXPECT_EQ(l[0], "32 16 prueba");
    EXPECT_EQ(l[1].substr(0, 16), std::string(13, ' ') + "-16");
    EXPECT_EQ(l[1].size(), 7u + 33 * 9);
    EXPECT_EQ(l[3].substr(0, 7), " -32   ");
    EXPECT_EQ(l[3].substr(7, 9), "     1.00");
    // Block: 3 header lines + 65 x 3 lines; then two empty lines and the second block.
    const std::size_t bloque = 3 + 65 * 3;
    ASSERT_EQ(l.size(), 2 * bloque + 2);
    EXPECT_EQ(l[bloque], "");
    EXPECT_EQ(l[bloque + 2], "32 16 prueba");
}

TEST_F(Espectro2D, FiltroGaussianoYAnchoCero) {
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) r(i, j) = {1, 1};
    FiltrarEspectro2D(r, 8, 8, 2, 4, true, "g.zil", "g");
    EXPECT_FLOAT_EQ(r(0, 0).Re, 1);
    EXPECT_FLOAT_EQ(r(1, 2).Im, static_cast<float>(std::exp(-0.25 - 0.25)));  // i' = 1, j' = 2
    EXPECT_FLOAT_EQ(r(7, 6).Re, static_cast<float>(std::exp(-0.25 - 0.25)));  // i' = -1, j' = -2
    // A width of 0 keeps wave number 0 in that direction only, instead of dividing by zero.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) r(i, j) = {1, 0};
    FiltrarEspectro2D(r, 8, 8, 0, 4, true, "g.zil", "g");
    EXPECT_FLOAT_EQ(r(0, 2).Re, static_cast<float>(std::exp(-0.25)));
    EXPECT_EQ(r(1, 0).Re, 0);
    EXPECT_EQ(r(7, 0).Re, 0);
    EXPECT_FALSE(std::isnan(r(1, 1).Re));
}

TEST_F(Espectro2D, SuperficieDeCuatroPorCuatro) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r(i, j) = {16, 0};  // |F|^(1/4) = 2
    r(1, 0) = {0, 16};                                  // phase 90 colours the first triangles
    EscribirSuperficieEspectro("s.ptc", r, 4, 4, 1.5);
    const auto l = Lineas("s.ptc");
    ASSERT_EQ(l.size(), 1u + 18 * 6);
    EXPECT_EQ(l[0], "18");
    EXPECT_EQ(l[1], "12");  // b' = 0
    EXPECT_EQ(l[2], " 191 255 128   0");  // hue 90, saturation 0.5, value 1
    EXPECT_EQ(l[4], "00000 00000 3.0");
    EXPECT_EQ(l[5], "00001 00000 3.0");
    EXPECT_EQ(l[6], "00001 00001 3.0");
    EXPECT_EQ(l[7], "13");  // a' = 0
    EXPECT_EQ(l[13], "");   // second cell: b' = 1
    // Row 3 of 4 is wave number -2.
    EXPECT_EQ(l[1 + 12 * 6 + 3].substr(0, 12), "-0002 00000 ");
}

class Kino : public ::testing::Test {
protected:
    void SetUp() override {
        guardado_ = DispositivoActual;
        dispositivo_.Lienzo = &lienzo_;
        dispositivo_.PuntosPulgadaX = dispositivo_.PuntosPulgadaY = 96;
        dispositivo_.ReferenciaX = dispositivo_.ReferenciaY = 96;
        dispositivo_.ModoColor = 2;
        DispositivoActual = dispositivo_;
    }
    void TearDown() override { DispositivoActual = guardado_; }
    // 8 x 8 picture: pixel (x, y) = (30 x, 30 y, 200) with one bright pixel.
    void Fixture() {
        std::string t(18, '\0');
        t[2] = 2, t[12] = 8, t[14] = 8, t[16] = 24;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                t += static_cast<char>(200);
                t += static_cast<char>(30 * y);
                t += static_cast<char>(x == 3 && y == 5 ? 255 : 30 * x);
            }
        ASSERT_TRUE(EscribirArchivoSeguro(carpeta_.Ruta() / "eye128.tga", t));
    }
    inline static const fs::path carpetaSalida_ = fs::current_path();  // the build folder
    CarpetaPropia carpeta_;
    LienzoGrabador lienzo_{2000, 2000, 96};
    TDispositivo dispositivo_, guardado_;
};

TEST_F(Kino, TresColumnasYSuperficies) {
    Fixture();
    // Not the screen: cell size trunc(12 * 0.5 + 0.4999) = 6; 64 components keep everything.
    AnalizarImagenFourier(10, 20, 300, 2.0, 0.5, 64.0, 0, 0, 0, 0, dispositivo_);
    for (const char* f : {"r.ptc", "g.ptc", "b.ptc", "domina.zil"}) EXPECT_TRUE(fs::exists(carpeta_.Ruta() / f)) << f;
    EXPECT_EQ(DividirLineas(LeerTodo(carpeta_.Ruta() / "r.ptc"))[0], "98");
    int columnas[3] = {0, 0, 0};
    TColor rebuilt = 0, original = 0;
    for (const auto* ll : lienzo_.Buscar("FillRect")) {
        const int x = ll->Args[0];
        ASSERT_GE(x, 10);
        ASSERT_LT(x, 310);
        ++columnas[(x - 10) / 100];
        // Cell (4, 6) of row 1: pixel (3, 5); baseline 20 + 15 + 6 + 6 * 8 = 89, under the
        // captions' line (an 11-pixel text and 4 of gap) and the cell that rises above the baseline.
        // Column 2 starts at 10 + 2 (300 div 3) = 210.
        if (ll->Args[1] == 89 - 6 * 7 && ll->Args[0] == 10 + 18) original = ll->Brush.Color;
        if (ll->Args[1] == 89 - 6 * 7 && ll->Args[0] == 210 + 18) rebuilt = ll->Brush.Color;
    }
    // Column 0: image and channels twice (64 + 2 x 192); column 1: three spectra; column 2: image and channels twice.
    EXPECT_EQ(columnas[0], 64 + 384);
    EXPECT_EQ(columnas[1], 192);
    EXPECT_EQ(columnas[2], 64 + 384);
    EXPECT_EQ(original, RGB(255, 150, 200));
    // All components kept: the rebuilt picture is the picture.
    EXPECT_EQ(RojoDe(rebuilt), 255);
    EXPECT_NEAR(VerdeDe(rebuilt), 150, 1);
    EXPECT_NEAR(AzulDe(rebuilt), 200, 1);
    // Each column says what it holds, above its first row (shortly: the columns are 100 pixels wide).
    for (const char* t : {"imagen", "espectros", "rehecha (64)"}) {
        const LlamadaLienzo* c = lienzo_.BuscarTexto(t);
        ASSERT_NE(c, nullptr) << t;
        EXPECT_EQ(c->Args[1], 20) << t;
    }
}

// A page cell smaller than the pictures at the printer's size: the cells
// shrink, and below one pixel a point every few points are drawn, so that
// all three columns of four rows stay inside the box.
TEST_F(Kino, EnUnaCeldaPequenaTodoCabeEnLaCaja) {
    ASSERT_TRUE(fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "eye128.tga", carpeta_.Ruta() / "eye128.tga"));
    struct Caso {
        int ancho, alto;
    };
    for (const Caso c : {Caso{600, 600}, Caso{300, 250}}) {
        lienzo_.Limpiar();
        AnalizarImagenFourier(20, 30, c.ancho, 2.0, 1.0, 40.0, 0, 0, 0, c.alto, dispositivo_);
        EXPECT_GT(lienzo_.Contar("SetPixel") + lienzo_.Contar("FillRect"), 1000) << c.ancho;
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {20, 30, 20 + c.ancho, 30 + c.alto})) << c.ancho;
    }
}

// A page 1.5 times the 1000-pixel page draws that page's element grown: each
// caption and axis label where that page writes it, times 1.5, and the picture
// as much wider, its cells a pixel and a half, not two.
TEST_F(Kino, EnUnaPaginaMayorTodoCreceConLaPagina) {
    ASSERT_TRUE(fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "eye128.tga", carpeta_.Ruta() / "eye128.tga"));
    struct Dibujo {
        std::vector<LlamadaLienzo> textos;
        int izquierda = 1 << 30, derecha = 0;  // the edges the cells of the picture's column reach
    };
    auto dibujar = [&](int lado, int ppp) {
        lienzo_.Limpiar();
        dispositivo_.Ancho = dispositivo_.Alto = lado;
        dispositivo_.PuntosPulgadaX = dispositivo_.PuntosPulgadaY = ppp;
        DispositivoActual = dispositivo_;
        const double f = lado / 1000.0;
        const int x = static_cast<int>(20 * f), y = static_cast<int>(30 * f), ancho = static_cast<int>(600 * f);
        AnalizarImagenFourier(x, y, ancho, 2.0, 1.0, 40.0, 0, 0, 0, 0, dispositivo_);
        Dibujo d;
        for (const LlamadaLienzo& l : lienzo_.Llamadas) {
            if (l.Op == "TextOut") d.textos.push_back(l);
            const bool celda = l.Op == "FillRect" || l.Op == "SetPixel";
            if (celda && l.Args[0] < x + ancho / 3) {
                d.izquierda = std::min(d.izquierda, l.Args[0]);
                d.derecha = std::max(d.derecha, l.Op == "FillRect" ? l.Args[2] : l.Args[0] + 1);
            }
        }
        return d;
    };
    const Dibujo mil = dibujar(1000, 96), mayor = dibujar(1500, 144);
    ASSERT_GT(mil.textos.size(), 10u);
    ASSERT_EQ(mayor.textos.size(), mil.textos.size());
    for (std::size_t i = 0; i < mil.textos.size(); ++i) {
        SCOPED_TRACE(mil.textos[i].Texto);
        EXPECT_EQ(mayor.textos[i].Texto, mil.textos[i].Texto);
        EXPECT_NEAR(mayor.textos[i].Args[0], 1.5 * mil.textos[i].Args[0], 1);
        EXPECT_NEAR(mayor.textos[i].Args[1], 1.5 * mil.textos[i].Args[1], 1);
    }
    EXPECT_NEAR(mayor.derecha - mayor.izquierda, 1.5 * (mil.derecha - mil.izquierda), 2);
}

TEST_F(Kino, SinImagenNoDibujaYUnTamanoQueNoEsPotenciaDeDosSeRechaza) {
    AnalizarImagenFourier(0, 0, 300, 1.0, 1.0, 4.0, 0, 0, 0, 0, dispositivo_);
    EXPECT_TRUE(lienzo_.Llamadas.empty());
    std::string t(18, '\0');
    t[2] = 2, t[12] = 6, t[14] = 4, t[16] = 24;
    t += std::string(6 * 4 * 3, '\x40');
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta_.Ruta() / "eye128.tga", t));
    EXPECT_THROW(AnalizarImagenFourier(0, 0, 300, 1.0, 1.0, 4.0, 0, 0, 0, 0, dispositivo_), std::out_of_range);
}

// Picture: the "kinoFur" element on the shipped eye picture: the picture and its channels, their
// amplitude spectra with the colour key, and the picture rebuilt from its 40 strongest waves.
TEST_F(Kino, ImagenDelProgramaEnPng) {
    ASSERT_TRUE(fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "eye128.tga", carpeta_.Ruta() / "eye128.tga"));
    AsegurarAplicacionQt();
    auto hoja = CrearLienzoImagen(1180, 640, 96);
    LienzoGrabadorCopia copia(*hoja);
    TDispositivo d = dispositivo_;
    d.Lienzo = &copia;
    d.EsPantalla = 1;
    DispositivoActual = d;
    // Screen cell size trunc(1 + 0.4999) = 1: one pixel a point; 40 components per plane.
    AnalizarImagenFourier(10, 10, 1160, 2.0, 1.0, 40.0, 0, 0, 0, 0, d);
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1180, 640}));
    // Each of the three spectra has its wave-number axes, at its foot and at its right (0, 32,
    // ±64, -32 of the 128 waves), in the spectra's column, and the key names them.
    const int columna = 10 + 1160 / 3;
    int etiquetas = 0;
    for (const LlamadaLienzo* c : copia.Buscar("TextOut"))
        if (c->Texto == "±64"_cp || c->Texto == "-32") {
            ++etiquetas;
            EXPECT_GE(c->Args[0], columna) << c->Texto;
            EXPECT_LT(c->Args[0], columna + 1160 / 3) << c->Texto;
        }
    EXPECT_EQ(etiquetas, 3 * 2 * 2);
    EXPECT_NE(copia.BuscarTexto("ejes: ondas por imagen,"), nullptr);
    DescribirFigura("The shipped eye picture and its red, green and blue channels (in complementary colours), their "
                    "amplitude spectra with a colour key, and each remade from its 40 largest waves");
    ASSERT_TRUE(hoja->GuardarPNG(RutaA1252(carpetaSalida_ / "signal_kinofur.png")));
}

}  // namespace
