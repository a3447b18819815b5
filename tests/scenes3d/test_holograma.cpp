// Colour hologram layers: the option lines, the description file with its
// limits, the intensity by hand, subtractive mixing and both drawings.
#include <gtest/gtest.h>

#include <cmath>

#include "entorno_escenas.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/vistas.h"
#include "platform/texto1252.h"
#include "scenes3d/raytracer/holograma.h"

namespace pruebas_escenas {
namespace {

const char* HoloSimple = "20 10.5\r\n20 10.5\r\n1 0 1\r\n0 0 1\r\n0\r\n2\r\n0 0 5\r\n3 -2 8\r\n";

class Holograma : public EntornoEscenas {
protected:
    void SetUp() override {
        EntornoEscenas::SetUp();
        armonico_ = ArmonicoActual;
        sub_ = Subarmonico;
        edad_ = EdadDirecciones;
        ArmonicoActual = Subarmonico = 1.0;
        EdadDirecciones = 0.0;
    }
    void TearDown() override {
        ArmonicoActual = armonico_;
        Subarmonico = sub_;
        EdadDirecciones = edad_;
        EntornoEscenas::TearDown();
    }
    TEntradaTrazado Entrada() {
        TEntradaTrazado e;
        e.Ancho = e.Alto = 200;
        e.Izquierda = 10;
        e.Arriba = 10;
        e.Dispositivo = &d;
        return e;
    }
    static void OpcionesLineas(const std::vector<std::string>& l) {
        VaciarParametros();
        for (std::size_t i = 0; i < l.size(); ++i) TablaParametros[i + 1] = l[i];
        NumLineasParametros = int(l.size());
    }
    double armonico_ = 1, sub_ = 1, edad_ = 0;
};

TEST_F(Holograma, LineasDeCapa) {
    Escribir("angl45a.hol", HoloSimple);
    Escribir("otro.hol", HoloSimple);
    struct Caso {
        const char* linea;
        bool capa;
        double r, g, b;
        const char* archivo;
    } casos[] = {
        {"CMYh", true, 255, 0, 0, "angl45a.hol"},
        {"  CMYh 0 128 64 otro.hol  ", true, 0, 128, 64, "otro.hol"},
        {"CMYh x 10", true, 255, 10, 0, "angl45a.hol"},
        {"CMYh 1 2 3 natalj", true, 1, 2, 3, "natalj"},
        {"CMYh 1 2 3 falta.hol", false, 1, 2, 3, "falta.hol"},
        {"CMYh 1 2 3 ..\\..\\otro.hol", true, 1, 2, 3, "otro.hol"},
        {"cmyh", false, 0, 0, 0, ""},
    };
    for (const Caso& c : casos) {
        double r = 0, g = 0, b = 0;
        std::string a;
        EXPECT_EQ(LeerLineaHolograma(c.linea, r, g, b, a), c.capa) << c.linea;
        if (!c.capa && !*c.archivo) continue;
        EXPECT_EQ(r, c.r) << c.linea;
        EXPECT_EQ(g, c.g) << c.linea;
        EXPECT_EQ(b, c.b) << c.linea;
        EXPECT_EQ(a, c.archivo) << c.linea;
    }
}

TEST_F(Holograma, ArchivoYSusLimites) {
    struct Caso {
        const char* texto;
        double s1;
        int w, h;
        double xc;
        int fuentes;
    } casos[] = {
        {HoloSimple, 1.0, 20, 20, 10.5, 2},
        {HoloSimple, 2.0, 10, 10, 5.25, 2},
        {HoloSimple, 0.3, 20, 20, 35.0, 2},  // the harmonic rounds to 0: divides by 1
        {"5000 1\r\n-3 1\r\n1 0 0\r\n0 0 1\r\n1\r\n0\r\n1 1 1\r\n", 1.0, 400, 1, 1, 1},
    };
    for (const Caso& c : casos) {
        TCapaHolograma capa;
        LeerHologramaDeTexto(c.texto, "h.hol", c.s1, capa);
        EXPECT_EQ(capa.Ancho, c.w) << c.s1;
        EXPECT_EQ(capa.Alto, c.h) << c.s1;
        EXPECT_NEAR(capa.Xc, c.xc, 1e-12) << c.s1;
        EXPECT_EQ(capa.NumFuentes, c.fuentes);
    }
    TCapaHolograma capa;
    LeerHologramaDeTexto(HoloSimple, "h.hol", 1, capa);
    EXPECT_NEAR(capa.K[0], std::sqrt(0.5), 1e-12);
    EXPECT_THROW(LeerHologramaDeTexto("20 1\r\n20 1\r\n1 0 1\r\n0 0 1\r\n0\r\n3\r\n0 0 5\r\n", "h.hol", 1, capa),
                 std::runtime_error);
    EXPECT_THROW(LeerHologramaDeTexto("20 uno\r\n", "h.hol", 1, capa), std::runtime_error);
}

TEST_F(Holograma, IntensidadAMano) {
    TCapaHolograma c;
    c.K[0] = 1;
    c.K[1] = c.K[2] = 0;
    c.M[0] = c.M[1] = 0;
    c.M[2] = 1;
    c.Fuentes = {{0, 0, 2.25}};
    c.NumFuentes = 1;
    // a0 below 0.1: amplitude 1. At (0.25, 0): f = 0.25, g = 0.25, d = sqrt(0.0625 + 5.0625).
    const double d = std::sqrt(0.0625 + 2.25 * 2.25);
    const double h = 0.25 + d;
    double esperado = (std::cos(M_PI / 2) * std::cos(2 * M_PI * h) + 1 + std::sin(M_PI / 2) * std::sin(2 * M_PI * h)) / 2;
    EXPECT_NEAR(IntensidadHolograma(c, 0.25, 0), esperado, 1e-9);
    // a0 = 4: amplitude 4 / d.
    c.A0 = 4;
    esperado = (1 + 4 / d * std::sin(2 * M_PI * h)) / 2;
    EXPECT_NEAR(IntensidadHolograma(c, 0.25, 0), esperado, 1e-9);
    // Phases far below -50 end in [0, 1) like any other (a whole number of turns changes nothing).
    c.A0 = 0;
    const double x = -1e6 + 0.25;
    const double dl = std::sqrt(x * x + 2.25 * 2.25);
    esperado = (1 + std::sin(2 * M_PI * (0.25 + dl - std::floor(0.25 + dl)))) / 2;
    EXPECT_NEAR(IntensidadHolograma(c, x, 0), esperado, 1e-6);
    c.Fuentes = {{-1e7 + 0.25, 0, 2.25}};
    EXPECT_TRUE(std::isfinite(IntensidadHolograma(c, -1e7, 0)));
}

TEST_F(Holograma, MezclaSustractiva) {
    Escribir("angl45a.hol", HoloSimple);
    // "CMYh" alone: only red ink, so cyan shades.
    {
        TImagenHolograma img;
        ReservarImagenHolograma(img);
        TCapaHolograma capa;
        CalcularCapaHolograma(img, capa, "angl45a.hol");
        int oscuros = 0;
        for (int r = 1; r <= 20; ++r)
            for (int c = 1; c <= 20; ++c) {
                const auto& p = img.En(c, r);
                EXPECT_EQ(p[1], 255);
                EXPECT_EQ(p[2], 255);
                const double i = std::min(1.0, IntensidadHolograma(capa, c - 10.5, r - 10.5));
                EXPECT_EQ(p[0], std::clamp<long>(std::lround(255 - 255 * i), 0, 255));
                if (p[0] < 128) ++oscuros;
            }
        EXPECT_GT(oscuros, 0);
        EXPECT_EQ(img.En(21, 1)[0], 255);  // outside the layer: white
    }
    // Three inks from the same layer: equal channels; full intensity gives black.
    {
        TImagenHolograma img;
        ReservarImagenHolograma(img);
        for (int k = 0; k < 3; ++k) {
            TCapaHolograma capa;
            capa.TintaR = k == 0 ? 255 : 0;
            capa.TintaG = k == 1 ? 255 : 0;
            capa.TintaB = k == 2 ? 255 : 0;
            CalcularCapaHolograma(img, capa, "angl45a.hol");
        }
        for (int r = 1; r <= 20; ++r)
            for (int c = 1; c <= 20; ++c) {
                const auto& p = img.En(c, r);
                EXPECT_EQ(p[0], p[1]);
                EXPECT_EQ(p[1], p[2]);
            }
        TCapaHolograma lleno;
        lleno.TintaR = lleno.TintaG = lleno.TintaB = 255;
        RestarTinta(img, lleno, 5, 5, 1.0);
        EXPECT_EQ(img.En(5, 5), (std::array<std::uint8_t, 3>{0, 0, 0}));
    }
    // Negative inks stay within 0..255.
    TImagenHolograma img;
    ReservarImagenHolograma(img);
    TCapaHolograma capa;
    capa.TintaR = -500;
    capa.TintaG = 900;
    RestarTinta(img, capa, 1, 1, 1.0);
    EXPECT_EQ(img.En(1, 1), (std::array<std::uint8_t, 3>{255, 0, 255}));
}

// "ondaarm=" past the supersampling limit (a layer of 64 x 64 samples a pixel
// took 24 s) is refused with the option, the value and the maximum, before
// any layer is drawn, rather than run at the limit under a page that shows
// the value typed; the synthetic layers do not supersample and run with any
// value. "Cancelar" stops a layer at the next row, leaving the rest of the
// picture white.
TEST_F(Holograma, SubmuestreoPasadoDelLimiteSeRehusaYCancelar) {
    Escribir("angl45a.hol", HoloSimple);
    auto capaCon = [&](double ondaarm) {
        Subarmonico = ondaarm;
        TImagenHolograma img;
        ReservarImagenHolograma(img);
        TCapaHolograma capa;
        CalcularCapaHolograma(img, capa, "angl45a.hol");
        return img.Pixeles;
    };
    EXPECT_NE(capaCon(MaxSubmuestrasHolograma), capaCon(1));
    EXPECT_NO_THROW(capaCon(MaxSubmuestrasHolograma + 0.4));
    const std::string esperado = "holograma: \"ondaarm=\" vale 40; el máximo es 32."_cp;
    for (double ondaarm : {40.0, 1e9, std::nan("")}) {
        try {
            capaCon(ondaarm);
            ADD_FAILURE() << ondaarm << " was run";
        } catch (const ErrorLimite& e) {
            if (ondaarm == 40.0) EXPECT_EQ(std::string(e.what()), esperado);
        }
    }
    // The whole element: refused before its first layer, nothing drawn; a synthetic layer alone runs.
    Subarmonico = 40;
    OpcionesLineas({"plano", "CMYh 0 255 0 natalm", "CMYh 255 0 0 angl45a.hol"});
    EXPECT_THROW(DibujarHologramaColor(Entrada()), ErrorLimite);
    EXPECT_TRUE(lienzo.Llamadas.empty());
    OpcionesLineas({"plano", "CMYh 0 255 0 natalm"});
    EXPECT_NO_THROW(DibujarHologramaColor(Entrada()));
    EXPECT_FALSE(lienzo.Llamadas.empty());
    OpcionesLineas({});

    Subarmonico = 1;
    TProgresoSustituto progreso(30);
    TImagenHolograma img;
    ReservarImagenHolograma(img);
    TCapaHolograma capa;
    EXPECT_THROW(CalcularCapaHolograma(img, capa, "angl45a.hol"), std::runtime_error);
    // Rows up to 30 % of the 20 were made; from the seventh on the picture is white.
    int pintadas = 0;
    for (int r = 1; r <= 20; ++r) {
        bool alguna = false;
        for (int c = 1; c <= 20; ++c) alguna = alguna || img.En(c, r)[0] != 255;
        pintadas += alguna;
    }
    EXPECT_GT(pintadas, 0);
    EXPECT_LE(pintadas, 6);
}

TEST_F(Holograma, CapaNatalYDibujos) {
    TImagenHolograma img;
    ReservarImagenHolograma(img);
    TCapaHolograma capa;
    capa.TintaR = 0;
    capa.TintaB = 255;
    CapaNatal("natalm", capa, img);
    EXPECT_EQ(capa.Ancho, 360);
    EXPECT_EQ(capa.Alto, 360);
    // Pixel (1, 1): the mean of nine samples computed here.
    double s = 0;
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b) {
            const double t = 2 + 4 * ((b - 0.5) / 3 - 0.5), l = 0.5 + ((a - 0.5) / 3 - 0.5);
            s += std::cos((NormalizarGrados(15 * t) - (0.5240327229322542 * 2 / 24 + l)) * M_PI / 180) / 2 + 0.5;
        }
    EXPECT_EQ(img.En(1, 1)[2], std::lround(255 - 255 * std::min(1.0, s / 9)));
    EXPECT_EQ(img.En(1, 1)[0], 255);

    // The element: flat with crosses on the sources, oblique as polygons, nothing without a layer.
    Escribir("angl45a.hol", HoloSimple);
    OpcionesLineas({"plano", "CMYh", "CMYh 0 0 255 falta.hol"});
    DibujarHologramaColor(Entrada());
    // The sheet's 20 x 20 cells, then the key's ramp of six steps for the one layer made.
    EXPECT_EQ(lienzo.Buscar("FillRect").size(), 400u + 6u);
    // Each source's cross twice: a wide white outline, then black over it;
    // then the key's cross.
    const auto cruz = lienzo.Buscar("LineTo");
    ASSERT_EQ(cruz.size(), 8u + 2u);
    EXPECT_EQ(cruz[0]->Pen.Color & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(cruz[3]->Pen.Color & 0xFFFFFF, 0u);
    EXPECT_GT(cruz[0]->Pen.Ancho, cruz[3]->Pen.Ancho);
    // Under the sheet the key says what the colours and the crosses are.
    const std::string archivo = "angl45a.hol";
    // In 200 pixels the key's words are short ones.
    EXPECT_NE(lienzo.BuscarTexto(" intensidad 0 a 1"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("fuentes"), nullptr);
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {10, 10, 210, 210}, {.AlturaMinima = 9}));
    lienzo.Limpiar();
    OpcionesLineas({"CMYh"});
    DibujarHologramaColor(Entrada());
    const auto p = lienzo.Buscar("Polygon");
    ASSERT_EQ(p.size(), 400u);
    // s = 96 / 69 pixels a cell fits the 200-pixel box: the sheet, 0.333 x 40
    // cells across, is centred; corner (1, 1) at the box's top.
    const double celda = 96 / 69.0;
    EXPECT_EQ(p[0]->Args[0], std::lround(10 + (200 - 0.333 * 40 * celda) / 2 + 0.333 * 20 * celda));
    EXPECT_NEAR(p[0]->Args[1], 10, 1);
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {10, 10, 210, 210}));
    lienzo.Limpiar();
    OpcionesLineas({"CMYh 1 1 1 falta.hol"});
    DibujarHologramaColor(Entrada());
    EXPECT_TRUE(lienzo.Llamadas.empty());
}

// Layers of different sizes, each with its own ink: the sheet drawn spans the
// largest, so each layer shows where it lies (a smaller last layer used to
// crop the picture to its own size, losing the others).
TEST_F(Holograma, LaLaminaLlevaLasTresCapas) {
    Escribir("angl45a.hol", HoloSimple);  // 20 x 20
    Escribir("ancho.hol", "40 20.5\r\n40 20.5\r\n1 1 0\r\n0 0 1\r\n0\r\n1\r\n2 3 6\r\n");
    OpcionesLineas({"plano", "CMYh 0 255 0 natalm", "CMYh 255 0 0 ancho.hol", "CMYh 0 0 255"});
    TEntradaTrazado e = Entrada();
    e.Ancho = 720;  // two pixels a cell
    e.Alto = 920;   // and room under the sheet for the key
    DibujarHologramaColor(e);
    const auto celdas = lienzo.Buscar("FillRect");
    ASSERT_EQ(celdas.size(), 360u * 360u + 3u * 6u);  // the sheet, then a ramp a layer in the key
    EXPECT_EQ(celdas[360u * 360u - 1]->Args[2], 730);
    EXPECT_EQ(celdas[360u * 360u - 1]->Args[3], 730);
    for (const char* c : {"natalm", "ancho.hol", "angl45a.hol"})
        EXPECT_NE(lienzo.BuscarTexto(std::string(" capa ") + c + ": intensidad de la interferencia de 0 (blanco) a 1"),
                  nullptr)
            << c;
    // Inks left in cell (c, r) of the sheet, red, green and blue removed.
    auto tinta = [&](int c, int r) {
        const TColor col = celdas[std::size_t(r - 1) * 360 + std::size_t(c - 1)]->Brush.Color & 0xFFFFFF;
        return std::array<bool, 3>{(col & 0xFF) < 255, ((col >> 8) & 0xFF) < 255, ((col >> 16) & 0xFF) < 255};
    };
    // Which inks each region shows somewhere: all three in the 20 x 20 corner,
    // red and green up to 40, only the green of the synthetic layer beyond.
    struct Region {
        int desde, hasta;
        std::array<bool, 3> alguna;
    };
    for (const Region& z : {Region{1, 20, {true, true, true}}, Region{21, 40, {true, true, false}},
                            Region{41, 360, {false, true, false}}}) {
        std::array<bool, 3> vista{};
        for (int r = 1; r <= 360; ++r)
            for (int c = 1; c <= 360; ++c) {
                if (std::max(c, r) < z.desde || std::max(c, r) > z.hasta) continue;
                const auto t = tinta(c, r);
                for (int k = 0; k < 3; ++k) vista[std::size_t(k)] = vista[std::size_t(k)] || t[std::size_t(k)];
            }
        EXPECT_EQ(vista, z.alguna) << z.desde << ".." << z.hasta;
    }
    // The crosses are the last layer's two sources, at their cells.
    const auto cruz = lienzo.Buscar("LineTo");
    ASSERT_EQ(cruz.size(), 8u + 2u);
    EXPECT_EQ(cruz[3]->Args[0], std::lround(10 + 2 * (0 + 10.5 - 1)));
}

TEST_F(Holograma, MiconosTrazaLaEscena) {
    Escribir("suelo.ryt", Lineas({"p suelo", " 1 0 0 0 0 1 1"}));
    OpcionesLineas({"miconos", "CMYh"});
    TEntradaTrazado e = Entrada();
    e.ArchivoEscena = "suelo.ryt";
    DibujarHologramaColor(e);
    EXPECT_FALSE(lienzo.Buscar("Rectangle").empty());
    EXPECT_TRUE(lienzo.Buscar("Polygon").empty());
}

}  // namespace
}  // namespace pruebas_escenas
