#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "astronomy/carta.h"
#include "astronomy/mansiones.h"
#include "chartdrawing/auxiliares.h"
#include "chartdrawing/dibujantesanillos.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/etiquetasdivision.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/vectores.h"
#include "platform/fabricalienzos.h"
#include "platform/servicios.h"
#include "test_anillos_comun.h"
#include "tests/chartdrawing/figura_comun.h"
#include "tests/comun/textoslegibles.h"

namespace {

class Auxiliares : public LienzoAnillos {
protected:
    void SetUp() override {
        LienzoAnillos::SetUp();
        anteriores = InstalarServicios(&servicios);
    }
    void TearDown() override {
        InstalarServicios(anteriores);
        LienzoAnillos::TearDown();
    }
    ServiciosGuionados servicios;
    Servicios* anteriores = nullptr;
};

TEST_F(Auxiliares, TimeStampAboveTheTopMarginInGreen) {
    servicios.TicksFijos = 1500;
    dispositivo.EsPantalla = 1;
    dispositivo.MargenSuperior = 50;
    MarcarTiempo(16, 0, 1000, 400, 50, dispositivo);
    ASSERT_EQ(g.Contar("TextOut"), 1);
    const auto* t = g.Primera("TextOut");
    EXPECT_EQ(t->Texto, " 500");
    EXPECT_EQ(t->Font.Size, 7);
    EXPECT_TRUE(t->Font.Negrita);
    EXPECT_EQ(Rgb(t->Font.Color), ColorHsbSinGuardar(120, 1, 0.75));
    EXPECT_EQ(t->Args[0], 10);
    EXPECT_EQ(t->Args[1], 50 - 10 - 9);  // 7 points are 9 pixels at 96 dots per inch
    EXPECT_EQ(Rgb(t->Brush.Color), 0xFFFFFFu);
}

TEST_F(Auxiliares, UnaskedTimeStampNeverOnPaperOrFilesNorCutByTheEdge) {
    servicios.TicksFijos = 24;
    struct Caso {
        const char* que;
        int pantalla, impresora, mapa, margen;
    };
    const Caso casos[] = {
        {"printed page", 0, 1, 0, 200},
        {"archived bitmap", 0, 0, 1, 19},
        {"screen with no room above the margin", 1, 0, 0, 0},
        {"screen, text would straddle the edge", 1, 0, 0, 12},
    };
    for (const Caso& c : casos) {
        g.Llamadas.clear();
        dispositivo.EsPantalla = std::uint8_t(c.pantalla);
        dispositivo.EsImpresora = std::uint8_t(c.impresora);
        dispositivo.EsMapaBits = std::uint8_t(c.mapa);
        dispositivo.MargenSuperior = c.margen;
        MarcarTiempo(16, 0, 0, 400, c.margen, dispositivo);
        EXPECT_EQ(g.Contar("TextOut"), 0) << c.que;
    }
}

TEST_F(Auxiliares, TimeStampWhereThePageAsksWithTheLetterT) {
    ComposicionRueda = "t";
    servicios.TicksFijos = 1234;
    MarcarTiempo(16, 2, 0, 400, 50, dispositivo);
    const auto* t = g.Primera("TextOut");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Texto, " 1234");
    EXPECT_EQ(t->Font.Size, 16);
    EXPECT_EQ(t->Args[0], 400);
    EXPECT_EQ(t->Args[1], 50 + 2 * 21);
    EXPECT_EQ(Rgb(t->Font.Color), ColorHsbSinGuardar(0, 1, 0.75));
}

// 2000-01-01 12h UT at Madrid (40°25' N, 3°42' W).
TEST_F(Auxiliares, PairGridOfFivePoints) {
    TCarta carta;
    FijarMadrid2000(carta);
    DominiosArmonicos = "elhvm";
    ComposicionRueda = "chndzq";
    DibujarCuadriculaArmonicos(dispositivo, carta, 100, 600, 480);
    EXPECT_TRUE(g.Llamadas.empty());  // only with the letter "r"

    ComposicionRueda = "r";
    DibujarCuadriculaArmonicos(dispositivo, carta, 100, 600, 480);
    int cabeceras = 0, celdas = 0;
    for (const auto* t : g.Buscar("TextOut"))
        (t->Font.Nombre == FuenteSimbolosActual() ? cabeceras : celdas) += 1;
    EXPECT_EQ(cabeceras, 8);  // four column and four row headers
    // Pairs with harmonics 1, 2, 3, 4 and 6 are icons; the others a number or "N".
    int conTexto = 0;
    for (int i = 1; i < 5; ++i)
        for (int j = 0; j < i; ++j) {
            TEntradaAspecto par;
            const int P = carta.ArmonicoDeAspecto(OpcionesCarta, DominiosArmonicos[i], DominiosArmonicos[j], 1, par);
            if (P != 1 && P != 2 && P != 3 && P != 4 && P != 6) ++conTexto;
        }
    EXPECT_EQ(celdas, conTexto);
    // Headers: the column glyphs above the base, the row glyphs at the left.
    const auto* primera = g.Primera("TextOut");
    EXPECT_LT(primera->Args[1], 600);
    EXPECT_EQ(primera->Font.Color, ColorDeDispositivo(0));

}

// A half-page wheel's grid reads at 9 pixels; a wheel whose corner cannot hold
// it at that size goes without it, and one with room below it keeps it.
TEST_F(Auxiliares, PairGridReadableOrLeftOut) {
    TCarta carta;
    FijarMadrid2000(carta);
    DominiosArmonicos = "elhvmjs";
    ComposicionRueda = "r";
    struct Caso {
        const char* que;
        int ancho, alto;  // the wheel's box, at (0, 0)
        bool dibuja;
    };
    const Caso casos[] = {
        {"full page", 1000, 950, true},
        {"half a page, room below the wheel", 500, 950, true},
        {"quarter page, square", 250, 250, false},
    };
    for (const Caso& c : casos) {
        g.Llamadas.clear();
        const TRuedaCuadricula rueda{c.ancho / 2, c.alto / 2, std::min(c.ancho, c.alto) / 2};
        DibujarCuadriculaArmonicos(dispositivo, carta, 0, c.alto, c.ancho / 3, rueda);
        const auto textos = g.Buscar("TextOut");
        for (const auto* t : textos) EXPECT_GE(g.AlturaFuente(t->Font), 9) << c.que << ": " << t->Texto;
        if (c.dibuja) {
            EXPECT_GT(textos.size(), 1u) << c.que;
        } else {
            // Left out, and a line inside the box says so.
            ASSERT_EQ(textos.size(), 1u) << c.que;
            // The long form where it fits the box, else the short one.
            EXPECT_NE(textos[0]->Texto.find("omitida"), std::string::npos) << textos[0]->Texto;
            EXPECT_LE(textos[0]->Args[1], c.alto);
            // On white, clear of the wheel's lines that run into the corner.
            EXPECT_EQ(textos[0]->Fondo, ModoFondo::Opaco);
            EXPECT_EQ(textos[0]->Brush.Estilo, EstiloBrocha::Solida);
            EXPECT_EQ(textos[0]->Brush.Color & 0xFFFFFF, 0xFFFFFFu);
        }
    }
}

// On a page larger than 1000 pixels the grid is the 1000-pixel page's grid
// grown with it: its glyphs and its numbers each as high as there times the
// page's scale. Fitted anew on the larger page, the whole points and pixels
// of the fit gave its glyphs up to a fifth more than that.
TEST_F(Auxiliares, PairGridOnALargerPageIsTheThousandPixelGridScaled) {
    TCarta carta;
    FijarMadrid2000(carta);
    DominiosArmonicos = "elhvmjs";
    ComposicionRueda = "r";
    // The tallest glyph and the tallest number of the grid of a wheel of
    // `tamano` pixels on a page of 1000, drawn on a page of `lado`.
    const auto alturas = [&](int tamano, int lado) {
        g.Llamadas.clear();
        dispositivo.PuntosPulgadaX = dispositivo.PuntosPulgadaY = int(std::lround(96.0 * lado / 1000));
        dispositivo.Ancho = dispositivo.Alto = lado;
        DibujarCuadriculaArmonicos(dispositivo, carta, 0, lado * 6 / 10, tamano * lado / 1000);
        std::pair<int, int> h{0, 0};
        for (const auto* t : g.Buscar("TextOut")) {
            int& a = t->Font.Nombre == FuenteSimbolosActual() ? h.first : h.second;
            a = std::max(a, g.AlturaFuente(t->Font));
        }
        return h;
    };
    for (int tamano : {152, 230, 305})
        for (int lado : {1200, 1500}) {
            const auto mil = alturas(tamano, 1000);
            const auto grande = alturas(tamano, lado);
            ASSERT_GT(mil.first, 0);
            ASSERT_GT(mil.second, 0);
            const double escala = lado / 1000.0;
            EXPECT_NEAR(grande.first, mil.first * escala, 0.15 * mil.first * escala)
                << "glyphs, wheel " << tamano << ", page " << lado;
            EXPECT_NEAR(grande.second, mil.second * escala, 0.15 * mil.second * escala)
                << "numbers, wheel " << tamano << ", page " << lado;
        }
}

// ---- The default wheel ------------------------------------------------------------------------------

class RuedaPorDefecto : public Auxiliares {
protected:
    void SetUp() override {
        Auxiliares::SetUp();
        InstalarDibujantesAnillos();
        FijarCarpetas(CARTABEL_DATA_DIR);
        CargarCatalogoPrincipal();
        FijarMadrid2000(carta);
        cartas[1] = CartaFiguraDe(carta);
        cartas[1].Nombre = "Madrid 40N25 3W42";
        registro.Nombre = "Referencia J2000";
        registro.Fecha = "1/1/2000";
        registro.Hora = "12:00";
        registro.DifGMT = "0:00";
        actual = RegistroActual;
        RegistroActual = &registro;
        ComposicionRueda = "chrndzqw";
        DisenoRueda = "5,2,3/M,1";  // as the main window's design box holds it
        PuntosDibujados = "elhvmjsunp";
    }
    void TearDown() override {
        RegistroActual = actual;
        FijarCarpetas("");
        Auxiliares::TearDown();
    }
    void Dibujar(TDispositivo& d, int lado, double factorTexto, double factorGlifos) {
        DibujarFiguraCarta("5,2,3/M,1", "clasicos", cartas, int(cartas[1].Puntos.size()), 0.0, factorTexto,
                           factorGlifos, lado, lado, 0, 0, d);
    }

    TCarta carta;
    std::array<TCartaFigura, MaxCartasFigura + 1> cartas{};
    TRegistroNatal registro;
    TRegistroNatal* actual = nullptr;
};

TEST_F(RuedaPorDefecto, RingsGlyphsAspectsAndTexts) {
    ASSERT_EQ(cartas[1].Puntos.size(), 10u);
    ASSERT_EQ(NumMansionesLongitud, 28);
    const std::vector<TPuntoFigura> antes = cartas[1].Puntos;
    Dibujar(dispositivo, 800, 0.75, 0.75);

    // The zodiac ring: the twelve sign glyphs.
    std::vector<std::string> signos;
    for (const auto* t : g.Buscar("TextOut"))
        if (t->Font.Nombre == "Wingdings") signos.push_back(t->Texto);
    ASSERT_EQ(signos.size(), 12u);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(signos[k], std::string(1, SignosWingdings[k]));

    // The mansion ring: 28 numbered sectors, turned with their longitude.
    std::set<std::string> mansiones;
    for (const auto* t : g.Buscar("TextOut"))
        if (t->Font.Nombre == "Arial" && t->Font.Escapamiento != 0) mansiones.insert(t->Texto);
    EXPECT_EQ(mansiones.size(), 28u);
    EXPECT_TRUE(mansiones.count("1") && mansiones.count("28"));

    // Every planet's glyph.
    for (const TPuntoFigura& p : antes) {
        const std::string glifo = GlifoDeLetraActual(p.Codigo[0]);
        bool hallado = false;
        for (const auto* t : g.Buscar("TextOut"))
            hallado = hallado || (t->Texto == glifo && t->Font.Nombre == FuenteSimbolosActual());
        EXPECT_TRUE(hallado) << p.Codigo;
    }

    // Radii of "5,2,3": aspects inside 200, the zodiac ring 200..280, planets 280..400.
    const int cx = 400, cy = 400;
    const auto radio = [&](TPunto p) { return std::hypot(p.x - cx, p.y - cy); };
    int aspectos = 0, cuspides = 0;
    for (const auto* l : g.Buscar("LineTo")) {
        const TPunto fin{l->Args[0], l->Args[1]};
        const double r1 = radio(l->Desde), r2 = radio(fin);
        if (r1 < 195 && r2 < 195 && r1 > 150 && r2 > 150) ++aspectos;
        // The ascendant stands at the left: a cusp line across the planet ring.
        if (std::abs(l->Desde.y - cy) <= 1 && std::abs(fin.y - cy) <= 1 && std::min(l->Desde.x, fin.x) <= 125 &&
            std::max(l->Desde.x, fin.x) >= 115)
            ++cuspides;
    }
    EXPECT_GT(aspectos, 5);
    EXPECT_GE(cuspides, 1);

    // The texts: the subject's name, the chart's moment and place, the house
    // system and the data block.
    const auto textos = g.Textos();
    const auto tiene = [&](const std::string& s) { return std::find(textos.begin(), textos.end(), s) != textos.end(); };
    EXPECT_TRUE(tiene("Referencia J2000"));
    std::string momento;
    carta.FechaATexto(momento);
    EXPECT_NE(momento.find("1/1/2000"), std::string::npos);
    EXPECT_TRUE(tiene(momento));
    EXPECT_TRUE(tiene("Madrid 40N25 3W42"));
    EXPECT_TRUE(tiene("PLACIDUS"));
    EXPECT_TRUE(tiene("elhvmjs"));
    EXPECT_TRUE(tiene("As " + LongitudZodiacalATexto(carta.Cuspide(1))));
}

TEST_F(RuedaPorDefecto, PictureOfTheWheel) {
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    ASSERT_TRUE(imagen);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, 900, 900, 96);
    LienzoGrabadorCopia copia(*imagen);
    d.Lienzo = &copia;
    d.ModoColor = 2;
    Dibujar(d, 900, 1.5, 2.0);
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 900, 900}));
    EXPECT_TRUE(imagen->GuardarPNG("rueda_por_defecto.png"));
}

}  // namespace
