// The spiral scale: scene types, "rosca.zil", rays and hits, the scale marks
// and the glyph set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>

#include "tests/comun/entorno.h"
#include "experiments/espiral.h"
#include "experiments/patrones.h"
#include "experiments/semillas.h"
#include "foundations/colores.h"
#include "platform/fabricalienzos.h"
#include "platform/servicios.h"
#include "tests/comun/textoslegibles.h"

namespace {

using entorno::CarpetaPropia;

// Scripted choices, no glyphs unless a test asks for them.
class Espiral : public ::testing::Test {
protected:
    void SetUp() override {
        anterior_ = InstalarServicios(&guion);
        FabricaMapaGlifo = nullptr;
        LiberarGlifos();
        RegistroPatron.W = RegistroPatron.H = 100;
        RegistroPatron.cx = RegistroPatron.cy = 50;
    }
    void TearDown() override {
        FabricaMapaGlifo = nullptr;
        LiberarGlifos();
        InstalarServicios(anterior_);
    }
    ServiciosGuionados guion;
    CarpetaPropia carpeta;

private:
    Servicios* anterior_ = nullptr;
};

int Bandas(int barra) { return EscenaEspiral.Barras[barra].NumBandas; }

}  // namespace

TEST_F(Espiral, TiposConSusBarrasYBandas) {
    struct Caso {
        char tipo;
        float ojoZ;
        bool plano, sombreado, medio;
        double S;
        std::vector<int> bandas;  // per bar
    };
    const Caso casos[] = {
        {'0', 5, true, true, true, 1, {0, 4}},
        {'1', 10, false, false, false, 1, {0, 0, 0, 0, 0, 0}},
        {'2', 5, false, false, false, 1, {0, 0, 0, 0, 0}},
        {'3', 5, false, false, false, 1, {4, 1, 1, 0, 1, 1}},
        {'4', 5, true, true, false, 1, {4, 1, 1, 0, 1, 1}},
        {'5', 5, true, true, false, 1, {1, 1, 0, 1, 1}},
        {'6', 5, true, true, false, 2, {1, 1, 0, 1, 1}},
        {'7', 5, true, true, false, 4, {1, 1, 0, 1, 1}},
        {'8', 5, true, true, false, 4, {1, 1, 0, 1, 1}},
        {'9', 5, true, true, false, 1, {2, 2}},
        {'a', 5, true, true, false, 1, {0, 2, 2}},
        {'b', 5, false, true, false, 1, {0, 2, 2}},
        {'z', 10, false, false, false, 1, {0}},
    };
    for (const Caso& c : casos) {
        ConstruirEscena(c.tipo);
        const auto& e = EscenaEspiral;
        EXPECT_EQ(e.Ojo.z, c.ojoZ) << c.tipo;
        EXPECT_EQ(e.Plano, c.plano) << c.tipo;
        EXPECT_EQ(e.Sombreado, c.sombreado) << c.tipo;
        EXPECT_EQ(e.MedioSombreado, c.medio) << c.tipo;
        EXPECT_EQ(e.S, c.S) << c.tipo;
        ASSERT_EQ(e.NumBarras, static_cast<int>(c.bandas.size())) << c.tipo;
        for (int j = 1; j <= e.NumBarras; ++j) {
            EXPECT_EQ(Bandas(j), c.bandas[j - 1]) << c.tipo << " bar " << j;
            EXPECT_NEAR(LongitudVector(e.Barras[j].U), 1, 1e-5);
            EXPECT_NEAR(ProductoEscalar(e.Barras[j].U, e.Barras[j].A), 0, 1e-5);
            EXPECT_NEAR(ProductoEscalar(e.Barras[j].V, e.Barras[j].A), 0, 1e-5);
        }
    }
    // Type "2": the phase of loop bar i is 144 - 72 (i - 1) degrees.
    ConstruirEscena('2');
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(EscenaEspiral.Barras[i].Fase, 144 - 72.0 * (i - 1));
}

// A planet glyph beside a flat ring spans about as much of the ring's arc as
// its zone is deep, whatever the scale: on the rings whose scale runs four
// times slower than their turn (types 7 and 8) it was stretched four times
// along the ring into a black streak.
TEST_F(Espiral, GlifosDePlanetaSinEstirarseConLaEscala) {
    for (char tipo : std::string("05678")) {
        ConstruirEscena(tipo);
        const auto& e = EscenaEspiral;
        for (int j = 1; j <= e.NumBarras; ++j) {
            const TBarra& b = e.Barras[j];
            for (int k = 0; k < b.NumBandas; ++k) {
                const double giro = b.Bandas[k].Ancho * e.S / b.L;  // degrees of the ring's turn
                const double arco = giro * std::numbers::pi / 180 * (b.ZonaBaja + b.ZonaAlta) / 2;
                const double razon = arco / (b.ZonaAlta - b.ZonaBaja);
                EXPECT_GT(razon, 0.7) << tipo << " bar " << j;
                EXPECT_LT(razon, 2.5) << tipo << " bar " << j;
            }
        }
    }
}

TEST_F(Espiral, CancelarDibujaElTipoA) {
    GenerarEspiral();  // no answer scripted: the choice is cancelled
    EXPECT_EQ(EscenaEspiral.Tipo, 'a');
    EXPECT_EQ(EscenaEspiral.NumBarras, 3);
    const std::string rosca = entorno::LeerTodo(carpeta.Ruta() / "rosca.zil");
    EXPECT_EQ(rosca.find("Barra #1"), std::string::npos);
    EXPECT_NE(rosca.find("Barra #3"), std::string::npos);
}

TEST_F(Espiral, RoscaConLasBarrasDelTipo) {
    guion.RespuestasEleccion.push_back('1');
    GenerarEspiral();
    ASSERT_EQ(EscenaEspiral.Tipo, '1');
    const auto lineas = entorno::LineasDe(carpeta.Ruta() / "rosca.zil");
    // Five loop bars, each: empty, title, empty, BSE, empty, AXE, UxV, empty, UXE, VxA, empty, VXE, AxU.
    ASSERT_EQ(lineas.size(), 5u * 13u);
    const std::regex vector(R"(^(BSE|AXE|UxV|UXE|VxA|VXE|AxU) {3}( *-?\d+\.\d{4}){3} *-?\d+\.\d{3}$)");
    const char* nombres[] = {"BSE", "", "AXE", "UxV", "", "UXE", "VxA", "", "VXE", "AxU"};
    for (int b = 0; b < 5; ++b) {
        const std::size_t k = std::size_t(b) * 13;
        EXPECT_EQ(lineas[k], "");
        EXPECT_EQ(lineas[k + 1], "Barra #" + std::to_string(b + 2));
        EXPECT_EQ(lineas[k + 2], "");
        for (int j = 0; j < 10; ++j) {
            const std::string& l = lineas[k + 3 + std::size_t(j)];
            if (!*nombres[j]) {
                EXPECT_EQ(l, "");
                continue;
            }
            EXPECT_EQ(l.substr(0, 3), nombres[j]);
            EXPECT_EQ(l.size(), 6u + 3 * 8 + 9) << l;
            EXPECT_TRUE(std::regex_match(l, vector)) << l;
        }
    }
    // The loop bars: axis (1, 0, 3) normalised, unit length squared.
    const std::string& axe = lineas[5];
    EXPECT_EQ(axe, "AXE     0.3162  0.0000  0.9487    1.000");
    // The first bar of type "1" sits 0.5 back along the axis; loop bar 2 also 0.1 off it.
    const TBarra& b2 = EscenaEspiral.Barras[2];
    TVector3 fuera = b2.B;
    CombinarVectores(fuera, b2.A, fuera, 1.0, 0.5);
    EXPECT_NEAR(LongitudVector(fuera), 0.1, 1e-5);
}

TEST_F(Espiral, RayoParaleloAlEjeUsaMediaCuerdaDeUnMillon) {
    ConstruirEscena('z');
    auto& e = EscenaEspiral;
    TBarra& b = e.Barras[1];
    CombinarVectores(b.B, b.A, e.Ojo, 1.0, -3.0);
    e.D = b.A;
    IntersectarBarra(b);
    ASSERT_LT(b.Impactos[0].Profundidad, 1e31);
    EXPECT_NEAR(b.Impactos[0].Profundidad, 3 - 1e6, 1.0);
    EXPECT_NEAR(b.Impactos[1].Profundidad, 3 + 1e6, 1.0);
    EXPECT_TRUE(b.Impactos[1].Trasera);
}

TEST_F(Espiral, SaturacionMenorEnImagenesGrandes) {
    ConstruirEscena('z');  // solid, no shading
    struct Caso {
        int W, H;
        double saturacion;
    };
    for (const Caso& c : {Caso{400, 400, 1.0}, Caso{401, 100, 0.75}, Caso{100, 401, 0.75}}) {
        RegistroPatron.W = c.W;
        RegistroPatron.H = c.H;
        // The ray through the middle of the image meets the bar from the front.
        RayoDePixel(c.W / 2, c.H / 2);
        IntersectarBarra(EscenaEspiral.Barras[1]);
        bool cerca;
        // The hit whose side matches the inside-colour mark gets brightness 1.
        TBarra& b = EscenaEspiral.Barras[1];
        b.Impactos[0].Valido = true;
        b.Impactos[0].Trasera = b.MarcaInterior;
        b.Impactos[0].Giro = 0.5;
        b.Impactos[0].Axial = 0.25;
        b.Impactos[0].Profundidad = 4;
        b.Impactos[0].EnGlifo = b.Impactos[0].BordeGlifo = false;
        b.Impactos[1].Profundidad = 1e32;
        b.Impactos[1].Giro = -1;
        ColorDeImpacto(false, cerca);
        EXPECT_DOUBLE_EQ(UltimaSaturacion, c.saturacion) << c.W << "x" << c.H;
        EXPECT_DOUBLE_EQ(UltimoBrillo, 1.0);
    }
}

TEST_F(Espiral, MarcaCadaGradoYLineasEnterasCada30) {
    ConstruirEscena('z');
    const TBarra& b = EscenaEspiral.Barras[1];
    const TColor base = RGB(200, 220, 240);
    struct Caso {
        double grados, t;
        bool marcada;
    };
    const Caso casos[] = {
        {17.0, 0.05, true},   {17.5, 0.05, false}, {17.0, 0.15, false}, {15.0, 0.15, true},
        {20.0, 0.2, true},    {20.0, 0.3, false},  {60.0, 0.9, true},   {59.0, 0.9, false},
        {359.0, 0.05, true},  {90.0, 0.99, true},
    };
    for (const Caso& c : casos) {
        bool cerca;
        const TColor r = ColorDeEscala(base, b, 1.0, c.t, c.grados / 360, cerca);
        if (c.marcada) {
            EXPECT_LT(RojoDe(r), 20) << c.grados << " t " << c.t;
            EXPECT_TRUE(cerca);
        } else {
            // Off the ink only the soft edge of the nearest tick darkens a little.
            EXPECT_GT(RojoDe(r), 180) << c.grados << " t " << c.t;
        }
    }
}

TEST_F(Espiral, GlifosConCajasYSinFabricaFuera) {
    AsegurarAplicacionQt();
    PrepararGlifos();
    EXPECT_FALSE(EscenaEspiral.GlifosUsables);
    bool caja;
    EXPECT_FALSE(GlifoSigno(1, 0.5, 15, caja));

    FabricaMapaGlifo = [](int w, int h) { return CrearLienzoImagen(w, h, 96); };
    PrepararGlifos();
    ASSERT_TRUE(EscenaEspiral.GlifosUsables);
    const auto& g = EscenaEspiral.Glifos;
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(g[k].Ancho, 140);
        EXPECT_EQ(g[k].Alto, 100);
        EXPECT_LT(g[k].Izquierda, g[k].Derecha) << k;
        EXPECT_LT(g[k].Arriba, g[k].Abajo) << k;
    }
    // The planet boxes are made equal (the blank first one too).
    for (int k = 13; k <= 21; ++k) {
        EXPECT_EQ(g[k].Ancho, 90);
        EXPECT_EQ(g[k].Derecha - g[k].Izquierda, g[14].Derecha - g[14].Izquierda) << k;
        EXPECT_EQ(g[k].Abajo - g[k].Arriba, g[14].Abajo - g[14].Arriba) << k;
    }
    // The sign glyph has ink somewhere in its sector, the blank planet none.
    int tinta = 0;
    for (double t = 0; t < 1; t += 0.02)
        for (double a = 0; a < 30; a += 0.5) tinta += GlifoSigno(1, t, a, caja);
    EXPECT_GT(tinta, 20);
    bool disco;
    int blanco = 0;
    for (double u = 0; u < 1; u += 0.05)
        for (double v = 0; v < 1; v += 0.05) blanco += GlifoPlaneta(1, u, v, caja, disco);
    EXPECT_EQ(blanco, 0);

    // A bitmap that cannot be made leaves every glyph out.
    int llamadas = 0;
    FabricaMapaGlifo = [&](int w, int h) {
        return ++llamadas == 15 ? nullptr : CrearLienzoImagen(w, h, 96);
    };
    PrepararGlifos();
    EXPECT_FALSE(EscenaEspiral.GlifosUsables);
    EXPECT_TRUE(EscenaEspiral.Glifos[1].Tinta.empty());
}

// One picture per scene type of the spiral scale, espiral_<type>.png, with
// the row counter in the corner:
//   0  two flat rings, four planet glyphs beside the outer one, shaded;
//   1  a solid tube seen from afar: one band and five segments set off its axis;
//   2  five solid segments of a fifth of a turn, one behind the other;
//   3  a solid band with four planets and five segments with one planet each;
//   4  the scene of type 3 laid flat in the image plane;
//   5  five flat segments growing outward, a planet beside four of them;
//   6  type 5 with the scale running at half the turn;
//   7  type 5 with the scale running at a quarter of the turn;
//   8  type 7 with each segment's scale a fifth shorter than the one before;
//   9  two flat rings with two planets each;
//   a  three flat concentric rings, two planets beside each outer one;
//   b  three solid bands side by side on one tube, as type a.
TEST_F(Espiral, UnPngPorTipoParaMirar) {
    AsegurarAplicacionQt();
    FabricaMapaGlifo = [](int w, int h) { return CrearLienzoImagen(w, h, 96); };
    const fs::path salida = fs::path(CarpetaEjecutable()).parent_path().parent_path();
    int ancho, alto;
    bool area;
    ElegirGraficoPatron("Espiral", ancho, alto, area);
    // Each type's picture takes the proportion of its image plane, so a pixel
    // spans the same distance both ways and rings stay round, at 300 pixels on
    // the shorter side, across which the round scene lies, so the glyphs can
    // be read.
    for (char tipo : std::string("0123456789ab")) {
        guion.RespuestasEleccion.push_back(tipo);
        double kx = 0, ky = 0;
        VentanaEspiral(tipo, kx, ky);
        // The scenes of a quarter turn (7, 8) lie small in a tall image plane: drawn at twice the size.
        const double lado = (tipo == '7' || tipo == '8') ? 600 : 300;
        const int w = int(std::lround(lado * kx / std::min(kx, ky))), h = int(std::lround(lado * ky / std::min(kx, ky)));
        auto lienzo = CrearLienzoImagen(w, h, 96);
        ASSERT_TRUE(lienzo);
        LienzoGrabadorCopia copia(*lienzo);
        TrazarImagen(carpeta.Ruta() / "pixies.tga", w, h, copia, 0, w, h);
        // The row counter writes each row's number over the last one, on the picture.
        Holguras contador;
        contador.Solapes = false;
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, w, h}, contador)) << tipo;
        auto pintado = [&](int x, int y) { return (lienzo->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF; };
        int pintados = 0;
        for (int y = 20; y < h; y += 2)
            for (int x = 0; x < w; x += 2) pintados += pintado(x, y);
        EXPECT_GT(pintados, 200) << tipo;
        // The whole scene in the picture: nothing painted on its outermost rows and columns.
        int borde = 0;
        for (int x = 0; x < w; ++x) borde += pintado(x, 0) + pintado(x, h - 1);
        for (int y = 0; y < h; ++y) borde += pintado(0, y) + pintado(w - 1, y);
        EXPECT_EQ(borde, 0) << tipo;
        EXPECT_TRUE(lienzo->GuardarPNG((salida / (std::string("espiral_") + tipo + ".png")).string()));
    }
}
