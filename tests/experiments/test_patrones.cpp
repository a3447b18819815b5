// The pattern bench: item choice, the image file, the drawing driver and the
// seed-based generators (Voronoi, harmonic cells, lobed ring, light test).
#include <gtest/gtest.h>

#include <set>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "tests/comun/entorno.h"
#include "lectura_tga.h"
#include "experiments/espiral.h"
#include "experiments/patrones.h"
#include "experiments/semillas.h"
#include "foundations/colores.h"
#include "platform/aleatorio.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/servicios.h"
#include "tests/comun/textoslegibles.h"

namespace {

using entorno::CarpetaPropia;

std::string LeerBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Chooses an item and prepares a W x H drawing, as "Trazar" does.
void Preparar(const char* item, int W, int H, Lienzo* lienzo = nullptr) {
    int w, h;
    bool area;
    ElegirGraficoPatron(item, w, h, area);
    RestablecerAjustesPatron();
    PrepararSemillas(W, H, lienzo);
}

// The nearest seed by plain search: distances to every seed, ties to the smaller index.
int MasCercanaBruta(int x, int y) {
    double X, Y;
    TransformarPunto(EstadoPatron.EstiloPixel, x, y, X, Y);
    int mejor = 0;
    double dMejor = 0;
    for (int i = 1; i <= RegistroPatron.Cuenta; ++i) {
        double dx = X - RegistroPatron.X[i], dy = Y - RegistroPatron.Y[i];
        double d = dx * dx + dy * dy;
        if (EstadoPatron.DistanciaPonderada) d *= RegistroPatron.N[i];
        if (mejor == 0 || d < dMejor) mejor = i, dMejor = d;
    }
    return mejor;
}

void Elegir(const char* item) {
    int w, h;
    bool area;
    ElegirGraficoPatron(item, w, h, area);
}

}  // namespace

TEST(ElegirGraficoPatron, CadaItemFijaLetraEstilosYTamano) {
    struct Caso {
        const char* item;
        const char* letra;
        char pixel, semilla;
        bool ponderada, area;
        int w, h;
    };
    const Caso casos[] = {
        {"voronoi recto", "v", 'c', 'c', false, true, 0, 0},
        {"voronoi polar", "v", 'p', 'c', false, false, 360, 360},
        {"voronoi circular", "v", 'c', 'i', false, true, 0, 0},
        {"arm\xF3nico recto (Tekhu)", "a", 'c', 'c', false, false, 200, 200},
        {"arm\xF3nico polar (Rose)", "a", 'p', 'c', false, false, 360, 360},
        {"arm\xF3nico circular (Kanji)", "a", 'c', 'i', true, false, 200, 200},
        {"Clav\xED" "cula Arm\xF3nica", "k", 'c', 'c', false, false, 200, 200},
        {"Test (Luz Verdadera)", "l", 'c', 'c', false, false, 200, 200},
        {"Espiral", "s", 'c', 'c', false, false, 100, 100},
    };
    ASSERT_EQ(std::size(casos), ItemsPatron.size());
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        EXPECT_STREQ(ItemsPatron[i], c.item);
        int w = -1, h = -1;
        bool area = false;
        ElegirGraficoPatron(c.item, w, h, area);
        EXPECT_EQ(EstadoPatron.Letra, c.letra) << c.item;
        EXPECT_EQ(EstadoPatron.EstiloPixel, c.pixel) << c.item;
        EXPECT_EQ(EstadoPatron.EstiloSemilla, c.semilla) << c.item;
        EXPECT_EQ(EstadoPatron.DistanciaPonderada, c.ponderada) << c.item;
        EXPECT_EQ(area, c.area) << c.item;
        if (!c.area) {
            EXPECT_EQ(w, c.w) << c.item;
            EXPECT_EQ(h, c.h) << c.item;
        }
    }
}

TEST(ImagenPatron, CabeceraDeclaraFilasDeArribaAbajo) {
    const auto c = CabeceraTga(300, 258);
    const std::array<std::uint8_t, 18> esperada = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44, 1, 2, 1, 24, 0x20};
    EXPECT_EQ(c, esperada);
}

TEST(ImagenPatron, ArchivoEnteroYPinturaHastaMaxX) {
    CarpetaPropia carpeta;
    AsegurarAplicacionQt();
    Elegir("Test (Luz Verdadera)");
    auto lienzo = CrearLienzoImagen(80, 60, 96);
    ASSERT_TRUE(lienzo);
    const fs::path ruta = carpeta.Ruta() / "pixies.tga";
    // 50 columns computed, 30 painted; 20 rows, 15 painted.
    TrazarImagen(ruta, 50, 20, *lienzo, 0, 29, 14);
    const std::string bytes = LeerBytes(ruta);
    ASSERT_EQ(bytes.size(), 18u + 3u * 50u * 20u + 26u);
    // The closing signature ends the file.
    EXPECT_EQ(bytes.substr(bytes.size() - 18, 17), "TRUEVISION-XFILE.");
    EXPECT_EQ(bytes.substr(bytes.size() - 26, 8), std::string(8, '\0'));
    EXPECT_EQ(bytes.back(), '\0');
    EXPECT_EQ(static_cast<unsigned char>(bytes[17]), 0x20);
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "pixies.tga.tmp"));
    // Painted columns are the pattern (never white in the light test); beyond maxX stays white.
    EXPECT_NE(lienzo->GetPixel(29, 14) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(lienzo->GetPixel(30, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(lienzo->GetPixel(45, 15) & 0xFFFFFF, 0xFFFFFFu);
    // The file holds the computed colour of a pixel outside the painted part, blue first.
    RegistroPatron.W = 50;
    int r, g, b;
    ColorDePixel(45, 18, r, g, b);
    const std::size_t k = 18 + 3 * (18 * 50 + 45);
    EXPECT_EQ(static_cast<unsigned char>(bytes[k]), b);
    EXPECT_EQ(static_cast<unsigned char>(bytes[k + 1]), g);
    EXPECT_EQ(static_cast<unsigned char>(bytes[k + 2]), r);
}

TEST(ImagenPatron, TamanoCeroDejaSoloLaCabecera) {
    CarpetaPropia carpeta;
    LienzoGrabador lienzo(100, 100);
    Elegir("Clav\xED" "cula Arm\xF3nica");
    TrazarImagen(carpeta.Ruta() / "p.tga", 0, 7, lienzo, 0, 0, 0);
    EXPECT_EQ(LeerBytes(carpeta.Ruta() / "p.tga").size(), 18u + 26u);
    EXPECT_EQ(lienzo.Contar("SetPixel"), 0);
}

TEST(ImagenPatron, ContadorDeFilasQuedaVisibleAlFinal) {
    CarpetaPropia carpeta;
    LienzoGrabador lienzo(100, 100);
    Elegir("Clav\xED" "cula Arm\xF3nica");
    TrazarImagen(carpeta.Ruta() / "p.tga", 12, 9, lienzo, 0, 100, 100);
    const auto textos = lienzo.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 9u);
    for (std::size_t y = 0; y < textos.size(); ++y) {
        EXPECT_EQ(textos[y]->Texto, std::to_string(y));
        EXPECT_EQ(textos[y]->Args, (std::vector<int>{10, 10}));
    }
    // Nothing is drawn after the last counter: it stays on top.
    EXPECT_EQ(lienzo.Llamadas.back().Op, "TextOut");
}

TEST(ImagenPatron, CarpetaQueFaltaDaErrorSinArchivoAMedias) {
    CarpetaPropia carpeta;
    LienzoGrabador lienzo(100, 100);
    Elegir("Clav\xED" "cula Arm\xF3nica");
    EXPECT_THROW(TrazarImagen(carpeta.Ruta() / "falta" / "pixies.tga", 10, 10, lienzo, 0, 10, 10),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "falta"));
    // The window's own place is a folder under the working folder, made when missing.
    const fs::path ruta = RutaImagenPatron();
    EXPECT_EQ(ruta.filename(), "pixies.tga");
    EXPECT_EQ(ruta.parent_path().filename(), "zezuruv2");
    EXPECT_TRUE(fs::is_directory(ruta.parent_path()));
    TrazarImagen(ruta, 10, 10, lienzo, 0, 10, 10);
    EXPECT_EQ(LeerBytes(ruta).size(), 18u + 300u + 26u);
}

TEST(ImagenPatron, QtLeeElArchivoDerechoEIgualAlLienzo) {
    CarpetaPropia carpeta;
    AsegurarAplicacionQt();
    FijarSemilla(7);
    Elegir("voronoi recto");
    auto lienzo = CrearLienzoImagen(64, 48, 96);
    ASSERT_TRUE(lienzo);
    const fs::path ruta = carpeta.Ruta() / "pixies.tga";
    TrazarImagen(ruta, 64, 48, *lienzo, 0, 64, 48);
    const QImage leida = LeerTgaConQt(ruta);
    ASSERT_FALSE(leida.isNull()) << "Qt's TGA reader (qt6-image-formats-plugins) is needed";
    ASSERT_EQ(leida.width(), 64);
    ASSERT_EQ(leida.height(), 48);
    // The file holds the computed pattern; the canvas shows it with the row
    // counter and the seed marks on top: compare where neither was drawn.
    int iguales = 0, comparados = 0;
    for (int y = 25; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb q = leida.pixel(x, y);
            bool marca = false;
            for (int i = 1; i <= RegistroPatron.Cuenta; ++i)
                marca |= std::abs(RegistroPatron.X[i] - x) <= 3 && std::abs(RegistroPatron.Y[i] - y) <= 12;
            if (marca) continue;
            ++comparados;
            const TColor c = lienzo->GetPixel(x, y);
            iguales += RGB(qRed(q), qGreen(q), qBlue(q)) == (c & 0xFFFFFF);
        }
    EXPECT_GT(comparados, 500);
    EXPECT_EQ(iguales, comparados);
}

TEST(SemillasPatron, VoronoiCoincideConBusquedaBruta) {
    struct Caso {
        const char* item;
        int W, H;
    };
    for (const Caso& c : {Caso{"voronoi recto", 70, 50}, Caso{"voronoi polar", 64, 64},
                          Caso{"voronoi circular", 60, 60}, Caso{"arm\xF3nico circular (Kanji)", 60, 60}}) {
        FijarSemilla(1234);
        Preparar(c.item, c.W, c.H);
        ASSERT_GT(RegistroPatron.Cuenta, 0);
        int bordes = 0, iguales = 0;
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) {
                double X, Y;
                const int n = SemillaMasCercana(x, y, X, Y);
                if (n == -1) {
                    ++bordes;
                    EXPECT_EQ(ColorCeldas(x, y), 0u);
                    continue;
                }
                EXPECT_EQ(n, MasCercanaBruta(x, y)) << c.item << " " << x << "," << y;
                iguales += n == MasCercanaBruta(x, y);
            }
        EXPECT_GT(bordes, 0) << c.item;
        EXPECT_GT(iguales, c.W * c.H / 2) << c.item;
    }
}

TEST(SemillasPatron, EmpateYFrontera) {
    Elegir("voronoi recto");
    auto& r = RegistroPatron;
    r.W = r.H = 40;
    r.cx = r.cy = 20;
    // Two seeds on one spot: the first one wins, no border between them.
    r.Cuenta = r.Segunda = 2;
    r.X[1] = r.X[2] = 10;
    r.Y[1] = r.Y[2] = 10;
    r.N[1] = 1;
    r.N[2] = 2;
    double X, Y;
    EXPECT_EQ(SemillaMasCercana(25, 3, X, Y), 1);
    // Two cells: the pixel halfway between them is a border pixel, painted black.
    r.X[2] = 30;
    EXPECT_EQ(SemillaMasCercana(20, 10, X, Y), -1);
    EXPECT_EQ(ColorCeldas(20, 10), 0u);
    EXPECT_EQ(SemillaMasCercana(14, 10, X, Y), 1);
    EXPECT_EQ(SemillaMasCercana(26, 30, X, Y), 2);
    EXPECT_NE(ColorCeldas(26, 30), 0u);
}

TEST(SemillasPatron, ArmonicasPorColumnaConSusNumeros) {
    struct Caso {
        const char* item;
        int cuenta;
        int primeraY;
    };
    for (const Caso& c : {Caso{"arm\xF3nico recto (Tekhu)", 90, 0}, Caso{"arm\xF3nico polar (Rose)", 90, 0},
                          Caso{"arm\xF3nico circular (Kanji)", 78, 200}}) {
        LienzoGrabador lienzo(400, 400);
        int w, h;
        bool area;
        ElegirGraficoPatron(c.item, w, h, area);
        RegistroPatron.W = RegistroPatron.H = 200;
        RegistroPatron.cx = RegistroPatron.cy = 100;
        SemillasArmonicas(&lienzo);
        EXPECT_EQ(RegistroPatron.Cuenta, c.cuenta) << c.item;
        // Harmonic 1: at y = 0 and y = H, or only y = H for the circular style.
        EXPECT_EQ(RegistroPatron.X[1], 10);
        EXPECT_EQ(RegistroPatron.Y[1], c.primeraY) << c.item;
        if (c.cuenta == 90) {
            EXPECT_EQ(RegistroPatron.Y[2], 200);
        }
        EXPECT_EQ(RegistroPatron.X[c.cuenta], 190);
        EXPECT_EQ(RegistroPatron.N[c.cuenta], 12);
        const auto textos = lienzo.Textos();
        ASSERT_EQ(textos.size(), static_cast<std::size_t>(c.cuenta));
        EXPECT_EQ(textos.front(), "1");
        EXPECT_EQ(textos.back(), "12");
    }
    // Circular: the seeds of harmonic 3 on a circle of radius (x - 10) / 2 about the centre.
    Preparar("arm\xF3nico circular (Kanji)", 200, 200);
    const int x3 = static_cast<int>(std::lround(2 * 180 / 11.0)) + 10;
    for (int k = 4; k <= 6; ++k) {
        const double dx = RegistroPatron.X[k] - 100, dy = RegistroPatron.Y[k] - 100;
        EXPECT_NEAR(std::hypot(dx, dy), (x3 - 10) / 2.0, 1.0);
        EXPECT_EQ(RegistroPatron.N[k], 3);
    }
}

TEST(SemillasPatron, MarcasEnLasSemillasSinTransformar) {
    CarpetaPropia carpeta;
    LienzoGrabador lienzo(200, 200);
    FijarSemilla(99);
    Elegir("voronoi polar");
    TrazarImagen(carpeta.Ruta() / "p.tga", 40, 40, lienzo, 0, 40, 40);
    const auto cuadros = lienzo.Buscar("Rectangle");
    ASSERT_EQ(cuadros.size(), 18u);
    for (int i = 1; i <= 18; ++i) {
        EXPECT_EQ(cuadros[i - 1]->Args,
                  (std::vector<int>{RegistroPatron.X[i] - 1, RegistroPatron.Y[i] - 1, RegistroPatron.X[i] + 1,
                                    RegistroPatron.Y[i] + 1}));
        EXPECT_EQ(cuadros[i - 1]->Brush.Color, 0u);
        EXPECT_GE(RegistroPatron.X[i], 5);
        EXPECT_LE(RegistroPatron.X[i], 34);
    }
    EXPECT_EQ(lienzo.Textos().front(), "p");
}

TEST(AnilloPatron, BordeSuavizadoDeCincoMuestrasYBlancoFuera) {
    Preparar("Clav\xED" "cula Arm\xF3nica", 200, 200);
    ASSERT_EQ(RegistroPatron.Cuenta, 1);
    EXPECT_EQ(RegistroPatron.X[1], 80);
    EXPECT_EQ(RegistroPatron.Y[1], 19);
    EXPECT_EQ(RegistroPatron.N[1], 12);
    EXPECT_EQ(RegistroPatron.Marca[1], 0);
    EXPECT_EQ(ColorClavicula(2, 2, true), RGB(255, 255, 255));
    EXPECT_EQ(ColorClavicula(100, 100, true), RGB(255, 255, 255));
    int suavizados = 0;
    for (int x = 100; x < 200; ++x) {
        double r, phi;
        CoordenadasPolares(x, 100, r, phi);
        std::vector<TCapaAnillo> capas;
        bool borde, dentro;
        CapasDeAnillos(r, phi, capas, borde, dentro);
        if (!borde || dentro) continue;
        ++suavizados;
        const TColor esperado = MezclarColores(
            {RGB(255, 255, 255), ColorClavicula(x - 0.5, 99.5, false), ColorClavicula(x - 0.5, 100.5, false),
             ColorClavicula(x + 0.5, 99.5, false), ColorClavicula(x + 0.5, 100.5, false)},
            {1, 1, 1, 1, 1});
        EXPECT_EQ(ColorClavicula(x, 100, true), esperado) << x;
    }
    EXPECT_EQ(suavizados, 2);  // the inner and the outer edge of the ring
    // Inside the ring the colour is the ring's hue (165: green-blue), never white.
    const TColor dentro = ColorClavicula(180, 100, true);
    EXPECT_NE(dentro, RGB(255, 255, 255));
    EXPECT_GT(VerdeDe(dentro), RojoDe(dentro));
}

TEST(AnilloPatron, PerfilEstrechoEnLosLobulos) {
    double h0, s0, h1, s1;
    bool d0, d1;
    // Flag 0: thinnest where n phi is a whole number of turns, widest halfway.
    PerfilAnillo(0, 12, 19, 0, 80, h0, s0, d0);
    PerfilAnillo(0, 12, 19, 15, 80, h1, s1, d1);
    const double o = 19 - 0.25 + 0.25 / 12;
    EXPECT_NEAR(h0, 0.075 * o + 0.01, 1e-9);
    EXPECT_TRUE(d0);
    EXPECT_GT(h1, h0 * 5);
    EXPECT_FALSE(d1);
}

TEST(AnilloPatron, CapasOrdenadasPorAnchoYHasta24) {
    std::vector<TCapaAnillo> capas;
    InsertarCapa(capas, {1, 0, 0, 0, 2.0});
    InsertarCapa(capas, {2, 0, 0, 0, 1.0});
    InsertarCapa(capas, {3, 0, 0, 0, 2.0});
    ASSERT_EQ(capas.size(), 3u);
    EXPECT_EQ(capas[0].Anillo, 2);
    EXPECT_EQ(capas[1].Anillo, 1);
    EXPECT_EQ(capas[2].Anillo, 3);  // after the equal one
    for (int i = 0; i < 30; ++i) InsertarCapa(capas, {10 + i, 0, 0, 0, 0.5});
    EXPECT_EQ(capas.size(), 24u);
}

TEST(MezclaColores, MediaPonderadaYGrisSinColores) {
    EXPECT_EQ(MezclarColores({}, {}), RGB(192, 192, 192));
    EXPECT_EQ(MezclarColores({RGB(255, 0, 100), RGB(0, 0, 0)}, {1, 3}), RGB(64, 0, 25));
    EXPECT_EQ(MezclarColores({RGB(200, 100, 50)}, {0}), RGB(0, 0, 0));
}

TEST(LuzPatron, CentroBlancoYFondoGris) {
    Preparar("Test (Luz Verdadera)", 200, 200);
    ASSERT_EQ(RegistroPatron.Cuenta, 13);
    EXPECT_EQ(RegistroPatron.X[0], 80);
    int r, g, b;
    EXPECT_EQ(ColorLuz(100, 100, r, g, b), RGB(255, 255, 255));
    EXPECT_EQ(r, 255);
    // Between two spokes and off the ring: the grey ground with some light.
    ColorLuz(100 + 35, 100 - 12, r, g, b);
    for (int c : {r, g, b}) {
        EXPECT_GE(c, 100);
        EXPECT_LT(c, 255);
    }
    // On the ring (radius 80) the blue light is at its cap.
    ColorLuz(100 + 57, 100 + 57, r, g, b);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(LuzInversa(false, 100, 0, 255, 3), 100);
    EXPECT_EQ(LuzInversa(false, 100, 20, 255, 0), 255);
}

// One picture per item of the pattern bench: Voronoi cells straight (0),
// polar (1) and circular (2), harmonic cells straight (3), polar rose (4)
// and circular (5), the lobed ring "Clavícula" (6), the light test (7) and
// the spiral scale scene of type 5 (8); the row counter in the corner.
TEST(PatronesPng, UnoPorItemParaMirar) {
    CarpetaPropia carpeta;
    AsegurarAplicacionQt();
    ServiciosGuionados guion;
    Servicios* anterior = InstalarServicios(&guion);
    FabricaMapaGlifo = [](int w, int h) { return CrearLienzoImagen(w, h, 96); };
    FijarSemilla(2026);
    const fs::path salida = fs::path(CarpetaEjecutable()).parent_path().parent_path();
    for (std::size_t i = 0; i < ItemsPatron.size(); ++i) {
        int w, h;
        bool area;
        ElegirGraficoPatron(ItemsPatron[i], w, h, area);
        if (area) w = h = 260;
        // The spiral's 100 x 100 default is too small to look at: drawn at 300,
        // where its pixel-sampled glyphs can be read.
        if (w < 200) w = h = 300;
        guion.RespuestasEleccion.push_back('5');
        auto lienzo = CrearLienzoImagen(w, h, 96);
        ASSERT_TRUE(lienzo);
        LienzoGrabadorCopia copia(*lienzo);
        TrazarImagen(carpeta.Ruta() / "pixies.tga", w, h, copia, 0, w, h);
        // The row counter writes each row's number over the last one, on the picture.
        Holguras contador;
        contador.Solapes = false;
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, w, h}, contador)) << ItemsPatron[i];
        int blancos = 0;
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) blancos += (lienzo->GetPixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_LT(blancos, (w / 4) * (h / 4)) << ItemsPatron[i];
        if (std::string(ItemsPatron[i]) == "Espiral") {
            // patron_8, the spiral scene of type 5: its five segments of the
            // colour scale running through the hues (at least eight sectors of twelve), the black
            // ink of the planet and sign glyphs, and nothing on the frame's edge.
            std::set<int> tonos;
            int tinta = 0, borde = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const TColor c = lienzo->GetPixel(x, y) & 0xFFFFFF;
                    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
                    const int mayor = std::max({r, g, b}), menor = std::min({r, g, b});
                    if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && c != 0xFFFFFF) ++borde;
                    if (y > 20 && mayor < 70) ++tinta;
                    if (mayor > 128 && mayor - menor > mayor / 2) {
                        double tono = mayor == r ? double(g - b) / (mayor - menor)
                                      : mayor == g ? 2 + double(b - r) / (mayor - menor)
                                                   : 4 + double(r - g) / (mayor - menor);
                        tonos.insert(int(std::floor((tono < 0 ? tono + 6 : tono) * 2)) % 12);
                    }
                }
            EXPECT_GE(tonos.size(), 8u);
            EXPECT_GT(tinta, 300);
            EXPECT_EQ(borde, 0);
        }
        EXPECT_TRUE(lienzo->GuardarPNG((salida / ("patron_" + std::to_string(i) + ".png")).string()));
    }
    FabricaMapaGlifo = nullptr;
    InstalarServicios(anterior);
}
