#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/modeloasp.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "platform/texto1252.h"
#include "tests/chartdrawing/figura_comun.h"
#include "tests/comun/textoslegibles.h"

namespace {


TPuntoFigura Punto(const std::string& codigo, double longitud, double velocidad = 1.0) {
    TPuntoFigura p;
    p.Codigo = codigo;
    p.Longitud = longitud;
    p.Velocidad = velocidad;
    return p;
}

double Distancia(TPunto a, int cx, int cy) { return std::hypot(a.x - cx, a.y - cy); }

// Screen angle (degrees, 0..360) of a pixel seen from the centre.
double AnguloPantalla(double x, double y, int cx, int cy) {
    return NormalizarGrados(std::atan2(-(y - cy), x - cx) * 180.0 / std::numbers::pi);
}

// What the item drawers of a test were asked to draw.
struct LlamadaItem {
    char letra;
    int a, b, numero, armonico;
    bool primera;
};
std::vector<LlamadaItem> llamadas;

void Anotar(TContextoItem& c) {
    llamadas.push_back({c.Elemento ? c.Elemento->Letra : '?', c.A, c.B, c.Elemento ? c.Elemento->Numero : 0,
                        c.Armonico, c.PrimeraLlamada});
}

// A division ring that only reserves its band, so that the points get their ticks.
void ReservarBanda(TContextoItem& c) {
    Anotar(c);
    ReservarCaja(c.B, c.A);
}

// The drawers that linked-in files installed at start-up, kept before the
// tests clear the table.
std::array<DibujanteItem, 256> instalados{};
void (*textosInstalados)(TFiguraCarta&) = nullptr;

class PintorCarta : public ::testing::Test {
protected:
    void SetUp() override {
        static bool primera = true;
        if (primera) {
            instalados = DibujantesItems;
            textosInstalados = DibujanteTextosFigura;
            primera = false;
        }
        guardado = DispositivoActual;
        FijarValoresIniciales();
        VaciarParametros();
        DibujantesItems = {};
        DibujanteTextosFigura = nullptr;
        InterruptorLineas = false;
        ModoSectas = false;
        ListaEstilos.clear();
        llamadas.clear();
        d = TDispositivo{};
        d.Lienzo = &g;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
        d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = 600;
        d.Alto = 400;
        d.EsPantalla = 1;
        d.ModoColor = 2;
        DispositivoActual = d;
        cartas = {};
    }
    void TearDown() override {
        DispositivoActual = guardado;
        DibujantesItems = instalados;
        DibujanteTextosFigura = textosInstalados;
        VaciarParametros();
        FijarValoresIniciales();
        std::remove(ArchivoTotales);  // the totals listing a wheel with sums writes in the working folder
    }

    void Dibujar(std::string_view diseno, std::string_view aspectos = "clasicos") {
        const int n = int(cartas[1].Puntos.size());
        for (int c = 2; c <= MaxCartasFigura; ++c)
            if (cartas[c].Puntos.empty()) {
                cartas[c].Puntos = cartas[1].Puntos;
                cartas[c].Cuspides = cartas[1].Cuspides;
            }
        DibujarFiguraCarta(diseno, aspectos, cartas, n, 0.0, 1.0, 1.0, 400, 600, 0, 0, d);
    }

    LienzoGrabador g{600, 400, 96};
    TDispositivo d;
    TDispositivo guardado;
    std::array<TCartaFigura, MaxCartasFigura + 1> cartas;
};

TEST(AnchosDeLinea, PorResolucion) {
    struct Caso {
        int ppp;
        bool lineas;
        TAnchosLinea esperado;
    };
    const std::vector<Caso> casos = {
        {96, false, {1, 1, 1, 1, 1, 1}},
        {600, false, {2, 3, 5, 8, 4, 5}},
        {600, true, {2, 3, 5, 5, 4, 5}},
        {300, false, {1, 2, 2, 4, 2, 2}},  // third and point lines round(2.5) = 2 (half to even)
        {69, false, {1, 1, 1, 1, 1, 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ppp);
        const TAnchosLinea a = CalcularAnchosLinea(c.ppp, c.lineas, 3);
        EXPECT_EQ(a.Fino, c.esperado.Fino);
        EXPECT_EQ(a.Medio, c.esperado.Medio);
        EXPECT_EQ(a.Tercio, c.esperado.Tercio);
        EXPECT_EQ(a.Grueso, c.esperado.Grueso);
        EXPECT_EQ(a.Intermedio, c.esperado.Intermedio);
        EXPECT_EQ(a.LineaPunto, c.esperado.LineaPunto);
    }
}

TEST_F(PintorCarta, RadiosDeLosAnillosEnUnaCaja600x400) {
    ComposicionRueda = "";
    ListaEstilos = {"2 c(Azul) l(AA:3)"};
    cartas[1].Puntos = {Punto("e", 10), Punto("l", 190)};
    Dibujar("5,3p,2z");
    // D = 400: aspect ring 100, planets 160, zodiac 200; the unit disc 5.
    const int cx = 300, cy = 200;
    EXPECT_EQ(GeometriaFigura.CentroX, cx);
    EXPECT_EQ(GeometriaFigura.CentroY, cy);
    EXPECT_EQ(GeometriaFigura.RadioInterior, 160);
    EXPECT_EQ(GeometriaFigura.RadioExterior, 200);
    EXPECT_EQ(LecturaRaton.CentroX, cx);
    EXPECT_EQ(LecturaRaton.CentroY, cy);
    std::vector<int> radios;
    for (const LlamadaLienzo* e : g.Buscar("Ellipse")) radios.push_back((e->Args[2] - e->Args[0]) / 2);
    // The planet ring's inner circle, then the central disc last.
    ASSERT_GE(radios.size(), 2u);
    EXPECT_NE(std::find(radios.begin(), radios.end(), 100), radios.end());
    EXPECT_EQ(radios.back(), 5);
    // The opposition ends on the aspect circle, 6 units inside the ring.
    const auto lineas = g.Buscar("LineTo");
    ASSERT_EQ(lineas.size(), 1u) << g.Volcado();
    EXPECT_NEAR(Distancia(lineas[0]->Desde, cx, cy), 94, 1.0);
    EXPECT_NEAR(Distancia({lineas[0]->Args[0], lineas[0]->Args[1]}, cx, cy), 94, 1.0);
    // Glyphs between the planet ring's inner radius + 8 and its outer radius.
    for (const TPuntoFigura& p : cartas[1].Puntos) {
        EXPECT_GE(p.Radio, 108);
        EXPECT_LE(p.Radio, 160);
    }
}

TEST_F(PintorCarta, CuadroMConAnilloB) {
    ComposicionRueda = "M";
    cartas[1].Puntos = {Punto("e", 10)};
    struct Caso {
        const char* diseno;
        int medio;
    };
    // Without a 'b' ring 0.475 D; with one, the rings without the last 'b'.
    for (Caso c : {Caso{"5,3p,2z", 190}, Caso{"5,3p,2z,2b/", 167}}) {
        SCOPED_TRACE(c.diseno);
        g.Limpiar();
        Dibujar(c.diseno);
        const auto r = g.Buscar("Rectangle");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]->Args, (std::vector<int>{300 - c.medio, 200 - c.medio, 300 + c.medio, 200 + c.medio}));
    }
}

TEST_F(PintorCarta, RotacionDeLaFigura) {
    cartas[1].Puntos = {Punto("e", 10)};
    cartas[1].Cuspides = {35, 60, 90, 120, 150, 180, 215, 240, 270, 300, 330, 0};
    struct Caso {
        const char* composicion;
        const char* opcion;
        double armonico;
        double rotacion;
    };
    const std::vector<Caso> casos = {
        {"", "", 1, 0},
        {"<", "", 1, 35},
        {"h", "", 1, 35},
        {"h>", "", 1, 0},
        {"<>", "", 1, 35},
        {"<", "", 2, 70},  // the ascendant after the multiplication
        {"<", "ascendente=CycleLen", 1, 12},
        {"", "ascendente=CycleLen", 1, 12},
        {"<", "ascendente=otro", 1, 35},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.composicion) + " " + c.opcion);
        ComposicionRueda = c.composicion;
        ArmonicoActual = c.armonico;
        VaciarParametros();
        if (*c.opcion) AnadirLineaParametro("1", c.opcion);
        cartas[1].Cuspides = {35, 60, 90, 120, 150, 180, 215, 240, 270, 300, 330, 0};
        cartas[1].Puntos = {Punto("e", 10)};
        Dibujar("5,3p,2z/");
        EXPECT_DOUBLE_EQ(GeometriaFigura.Rotacion, c.rotacion);
        EXPECT_DOUBLE_EQ(LecturaRaton.Rotacion, c.rotacion);
    }
    // In the right-ascension shift mode the reference longitude rules.
    ArmonicoActual = 1;
    VaciarParametros();
    ComposicionRueda = "<";
    OpcionesCarta.DesplazarAR = 1;
    OpcionesCarta.AscendenteCarta = 123;
    Dibujar("5,3p,2z/");
    EXPECT_DOUBLE_EQ(GeometriaFigura.Rotacion, 123);
}

TEST_F(PintorCarta, PrimerItemOMuestraElArmonicoMasFuerte) {
    // Five sum points a fifth of the circle apart: harmonic 5 has amplitude 1,
    // harmonic 3 much less.
    ComposicionRueda = "";
    cartas[1].Puntos = {Punto("e", 0), Punto("l", 72), Punto("h", 144), Punto("v", 216), Punto("m", 288)};
    DibujantesItems['O'] = Anotar;
    Dibujar("5,3p,2z/O3,O5");
    ASSERT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[0].armonico, 5);
    EXPECT_EQ(llamadas[1].armonico, 3);
    EXPECT_TRUE(llamadas[0].primera);
    EXPECT_FALSE(llamadas[1].primera);
}

TEST_F(PintorCarta, BandasDeLosItemsDelZodiaco) {
    ComposicionRueda = "";
    cartas[1].Puntos = {Punto("e", 0)};
    DibujantesItems['z'] = Anotar;
    Dibujar("5,3p,2z/1-3");
    // Three division rings share the ring 160..200 by their sizes, from the
    // inside out, the first the widest.
    ASSERT_EQ(llamadas.size(), 3u);
    EXPECT_EQ(llamadas[0].a, 160);
    EXPECT_EQ(llamadas[1].a, llamadas[0].b);
    EXPECT_EQ(llamadas[2].a, llamadas[1].b);
    EXPECT_EQ(llamadas[2].b, 201);
    EXPECT_GT(llamadas[0].b - llamadas[0].a, llamadas[2].b - llamadas[2].a);
    EXPECT_EQ(llamadas[2].numero, 3);
}

TEST_F(PintorCarta, DosAnillosZodiacoCadaUnoConSusBandas) {
    ComposicionRueda = "";
    cartas[1].Puntos = {Punto("e", 0)};
    DibujantesItems['z'] = Anotar;
    Dibujar("4,2p,2z,1b,1z/1");
    // D = 400, total 10: the zodiac rings 120..160 and 180..200.
    ASSERT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[0].a, 120);
    EXPECT_EQ(llamadas[0].b, 161);
    EXPECT_EQ(llamadas[1].a, 180);
    EXPECT_EQ(llamadas[1].b, 201);
    EXPECT_EQ(GeometriaFigura.RadioInterior, 120);
    EXPECT_EQ(GeometriaFigura.RadioExterior, 200);
}

TEST_F(PintorCarta, ComposicionUSinMultiplicarNiGlifosConMarcas) {
    ArmonicoActual = 2;
    ComposicionRueda = "U";
    cartas[1].Puntos = {Punto("e", 40), Punto("m", 100, -0.3)};
    DibujantesItems['z'] = ReservarBanda;
    Dibujar("5,3p,2z/1");
    EXPECT_DOUBLE_EQ(cartas[1].Puntos[0].Longitud, 40);
    EXPECT_DOUBLE_EQ(cartas[1].Puntos[1].Longitud, 100);
    EXPECT_EQ(g.Contar("TextOut"), 0);
    // One tick per point across the reserved band 160..201, at its longitude.
    int marcas = 0;
    for (const LlamadaLienzo* c : g.Buscar("LineTo")) {
        if (c->Pen.Ancho != AnchosFigura.LineaPunto) continue;
        const double r1 = Distancia(c->Desde, 300, 200), r2 = Distancia({c->Args[0], c->Args[1]}, 300, 200);
        if (std::abs(r1 - 201) > 1 || std::abs(r2 - 160) > 1) continue;
        ++marcas;
        const double angulo = AnguloPantalla(c->Args[0], c->Args[1], 300, 200);
        EXPECT_TRUE(std::abs(angulo - 220) < 0.5 || std::abs(angulo - 280) < 0.5) << angulo;
    }
    EXPECT_EQ(marcas, 2);
    // The retrograde point gets a disc at the inner end of the band: radius
    // round(41 / 2) = 20.
    const auto elipses = g.Buscar("Ellipse");
    bool disco = false;
    for (const LlamadaLienzo* e : elipses)
        if (e->Args[2] - e->Args[0] == 40) disco = true;
    EXPECT_TRUE(disco);
}

TEST_F(PintorCarta, ArmonicoMultiplicaPuntosYCuspides) {
    ArmonicoActual = 3;
    ComposicionRueda = "";
    cartas[1].Puntos = {Punto("e", 100), Punto("l", 250)};
    cartas[1].Cuspides = {10, 40, 70, 100, 130, 160, 190, 220, 250, 280, 310, 340};
    Dibujar("5,3p,2z/");
    EXPECT_DOUBLE_EQ(cartas[1].Puntos[0].Longitud, 300);
    EXPECT_DOUBLE_EQ(cartas[1].Puntos[1].Longitud, 30);
    EXPECT_DOUBLE_EQ(cartas[1].Cuspides[0], 30);
    EXPECT_DOUBLE_EQ(cartas[1].Cuspides[3], 300);
}

TEST_F(PintorCarta, ComposicionVSinDiscoNiAspectosNiDivisiones) {
    cartas[1].Puntos = {Punto("e", 10), Punto("l", 190)};
    DibujantesItems['z'] = Anotar;
    ComposicionRueda = "V";
    Dibujar("5,3p,2z/1");
    EXPECT_TRUE(llamadas.empty());
    for (const LlamadaLienzo* e : g.Buscar("Ellipse")) EXPECT_NE(e->Args[2] - e->Args[0], 10);
    for (const LlamadaLienzo* c : g.Buscar("LineTo"))
        EXPECT_GT(std::abs(Distancia(c->Desde, 300, 200) - 94), 2.0) << "aspect line drawn";
    // Without "V" both appear.
    ComposicionRueda = "";
    g.Limpiar();
    cartas[1].Puntos = {Punto("e", 10), Punto("l", 190)};
    Dibujar("5,3p,2z/1");
    EXPECT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(g.Buscar("Ellipse").back()->Args[2] - g.Buscar("Ellipse").back()->Args[0], 10);
}

TEST_F(PintorCarta, AnilloDeAspectosEntreDosCartas) {
    ComposicionRueda = "";
    ListaEstilos = {"2 c(Azul) l(AA:3)"};
    cartas[1].Puntos = {Punto("e", 10), Punto("l", 100)};
    cartas[2].Puntos = {Punto("e", 190), Punto("l", 300)};
    Dibujar("47a1x2,13z1,25p1,25p2/1", "x2:20");
    // Only chart 1's Sun and chart 2's Sun are opposed.
    const auto lineas = g.Buscar("LineTo");
    int aspectos = 0;
    for (const LlamadaLienzo* c : lineas) {
        const double a1 = AnguloPantalla(c->Desde.x, c->Desde.y, 300, 200);
        const double a2 = AnguloPantalla(c->Args[0], c->Args[1], 300, 200);
        if (std::abs(a1 - 190) < 0.5 && std::abs(a2 - 10) < 0.5) ++aspectos;
    }
    EXPECT_EQ(aspectos, 1) << g.Volcado();
    EXPECT_EQ(CartasNecesarias, 2);
}

TEST_F(PintorCarta, DemasiadosPuntosEsErrorDeRango) {
    cartas[1].Puntos.assign(3, Punto("e", 0));
    EXPECT_THROW(DibujarFiguraCarta("5,3p,2z", "clasicos", cartas, MaxPuntosFigura + 1, 0, 1, 1, 400, 600, 0, 0, d),
                 std::out_of_range);
    EXPECT_THROW(DibujarFiguraCarta("5,3p,2z", "clasicos", cartas, 4, 0, 1, 1, 400, 600, 0, 0, d),
                 std::out_of_range);
    EXPECT_EQ(DispositivoActual.Lienzo, &g);
}

// ---- The wheel of a reference chart -----------------------------------------------------------

// The reference chart in every chart slot.
std::array<TCartaFigura, MaxCartasFigura + 1> CartaMadrid2000(TCarta& carta) {
    FijarMadrid2000(carta);
    std::array<TCartaFigura, MaxCartasFigura + 1> cartas{};
    for (int c = 1; c <= MaxCartasFigura; ++c) cartas[c] = CartaFiguraDe(carta);
    return cartas;
}

TEST_F(PintorCarta, RuedaDeUnaCartaDeReferencia) {
    TCarta carta;
    cartas = CartaMadrid2000(carta);
    ASSERT_EQ(cartas[1].Puntos.size(), 10u);
    // The Sun stood near 280.4 degrees (apparent longitude at J2000.0).
    EXPECT_NEAR(cartas[1].Puntos[0].Longitud, 280.37, 0.1);
    const std::vector<TPuntoFigura> antes = cartas[1].Puntos;
    // One solid colour per aspect key, so every aspect is one stroke.
    ListaEstilos = {"1 c(Rojo) l(AA:3)", "2 c(Azul) l(AA:3)", "3 c(Verde) l(AA:3)", "4 c(Naranja) l(AA:3)",
                    "6 c(Violeta) l(AA:3)", "8 c(Amarillo) l(AA:3)", "12 c(Gris) l(AA:3)"};
    ComposicionRueda = "chrndzq";
    Dibujar("5,3p,2z/");

    const int cx = 300, cy = 200;
    const double rho = GeometriaFigura.Rotacion;
    EXPECT_NEAR(rho, carta.Cuspide(1), 1e-9);  // "h": the ascendant on the left

    // The ray of each planet's longitude runs through its glyph, or (moved
    // off a cusp's line or a crowd) the glyph is joined to it by a leader
    // line in its colour from the ring's inner edge.
    for (const TPuntoFigura& p : antes) {
        SCOPED_TRACE(p.Codigo);
        const std::string glifo = GlifoDeLetraActual(p.Codigo[0]);
        const LlamadaLienzo* texto = nullptr;
        for (const LlamadaLienzo* c : g.Buscar("TextOut"))
            if (c->Texto == glifo && c->Font.Nombre == FuenteSimbolosActual()) texto = c;
        ASSERT_NE(texto, nullptr);
        const int h = g.AlturaFuente(texto->Font);
        const int w = int((6LL * h + 5) / 10);
        const double x = texto->Args[0] + Redondo(w * 0.5), y = texto->Args[1] + Redondo(h * 118.0 / 213.0);
        const double radio = std::hypot(x - cx, y - cy);
        EXPECT_GE(radio, 108 - 1);
        const double esperado = NormalizarGrados(180.0 + p.Longitud - rho);
        const double desvio = std::abs(DiferenciaLongitudes(AnguloPantalla(x, y, cx, cy), esperado));
        if (desvio < std::asin(std::max(1.0, w / 2.0) / radio) * 180.0 / std::numbers::pi) continue;
        const TColor color = ColorDeDispositivo(ColorDeSimbolo("b", p.Codigo)) & 0xFFFFFF;
        bool guia = false;
        for (const LlamadaLienzo* c : g.Buscar("LineTo"))
            if ((c->Pen.Color & 0xFFFFFF) == color &&
                std::abs(DiferenciaLongitudes(AnguloPantalla(c->Desde.x, c->Desde.y, cx, cy), esperado)) < 1.5)
                guia = true;
        EXPECT_TRUE(guia) << "off its ray by " << desvio << " degrees, with no leader line; angulo " << esperado;
    }

    // The pairs the classical model finds, worked out here from the longitudes.
    struct Aspecto {
        double angulo, orbe;
        TColor color;
    };
    const std::vector<Aspecto> clasicos = {
        {0, 10, LeerColor("Rojo", 0)},    {180, 10, LeerColor("Azul", 0)},   {120, 8, LeerColor("Verde", 0)},
        {90, 8, LeerColor("Naranja", 0)}, {60, 5, LeerColor("Violeta", 0)}, {45, 3, LeerColor("Amarillo", 0)},
        {135, 3, LeerColor("Amarillo", 0)}, {30, 2, LeerColor("Gris", 0)}, {150, 2, LeerColor("Gris", 0)},
    };
    std::set<std::pair<int, int>> esperados;
    std::map<std::pair<int, int>, TColor> colores;
    for (std::size_t i = 0; i < antes.size(); ++i)
        for (std::size_t j = i + 1; j < antes.size(); ++j) {
            const double s = DistanciaAngular(antes[i].Longitud, antes[j].Longitud);
            for (const Aspecto& a : clasicos)
                if (std::abs(s - a.angulo) < a.orbe) {
                    esperados.insert({int(i), int(j)});
                    colores[{int(i), int(j)}] = a.color;
                    break;
                }
        }
    ASSERT_FALSE(esperados.empty());

    // The strokes that end on the aspect circle (100 - 6), matched to points.
    auto puntoEn = [&](double x, double y) {
        const double a = AnguloPantalla(x, y, cx, cy);
        for (std::size_t k = 0; k < antes.size(); ++k)
            if (std::abs(DiferenciaLongitudes(a, 180.0 + antes[k].Longitud - rho)) < 1.0) return int(k);
        return -1;
    };
    std::set<std::pair<int, int>> trazados;
    for (const LlamadaLienzo* c : g.Buscar("LineTo")) {
        const TPunto fin{c->Args[0], c->Args[1]};
        if (std::abs(Distancia(c->Desde, cx, cy) - 94) > 1.5 || std::abs(Distancia(fin, cx, cy) - 94) > 1.5) continue;
        int i = puntoEn(c->Desde.x, c->Desde.y), j = puntoEn(fin.x, fin.y);
        ASSERT_GE(i, 0);
        ASSERT_GE(j, 0);
        if (j < i) std::swap(i, j);
        EXPECT_TRUE(trazados.insert({i, j}).second) << "drawn twice: " << antes[i].Codigo << antes[j].Codigo;
        ASSERT_TRUE(colores.count(std::make_pair(i, j))) << antes[i].Codigo << "-" << antes[j].Codigo;
        EXPECT_EQ(c->Pen.Color & 0xFFFFFF, colores[std::make_pair(i, j)]) << antes[i].Codigo << "-" << antes[j].Codigo;
    }
    EXPECT_EQ(trazados, esperados);
}

// A page's start factors (0.75) made the planet glyphs and their degrees 3
// or 4 pixels high in a ring 60 pixels wide: they follow the ring's width at
// least as the shipped designs' factors (2.5 glyphs, 2 degrees) have them,
// and larger factors still grow them.
TEST_F(PintorCarta, GlifosDelAnilloSiguenSuAncho) {
    TCarta carta;
    cartas = CartaMadrid2000(carta);
    ComposicionRueda = "chrndzq";
    PuntosNumerados = "elhvmjsunp";
    // Font sizes of the planet glyphs and of the degree labels (the bold parts).
    auto tamanos = [&](double texto, double glifos) {
        g.Limpiar();
        const int n = int(cartas[1].Puntos.size());
        DibujarFiguraCarta("5,3p,2z/", "clasicos", cartas, n, 0.0, texto, glifos, 400, 600, 0, 0, d);
        std::pair<int, int> r{0, 0};
        for (const LlamadaLienzo* c : g.Buscar("TextOut")) {
            if (c->Font.Nombre == FuenteSimbolosActual()) r.first = std::max(r.first, c->Font.Size);
            if (c->Font.Nombre == "Arial" && c->Font.Negrita) r.second = std::max(r.second, c->Font.Size);
        }
        return r;
    };
    const auto inicio = tamanos(0.75, 0.75), disenos = tamanos(2.0, 2.5), grandes = tamanos(4.0, 7.0);
    EXPECT_EQ(inicio, disenos);
    // The ring is 60 pixels wide: glyphs of at least 8 pixels (6 points), degrees of 6 points or more.
    EXPECT_GE(inicio.first, 6);
    EXPECT_GE(inicio.second, 6);
    EXPECT_GE(grandes.first, disenos.first);
    EXPECT_GE(grandes.second, disenos.second);
}

TEST_F(PintorCarta, RuedaDeReferenciaComoImagen) {
    // With whatever ring drawers are linked in, and glyph and text factors
    // large enough to read on an 800-pixel wheel.
    DibujantesItems = instalados;
    DibujanteTextosFigura = textosInstalados;
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(800, 800, 96);
    ASSERT_TRUE(imagen);
    TDispositivo dispositivo;
    PrepararDispositivoMapaBits(dispositivo, *imagen, 800, 800, 96);
    LienzoGrabadorCopia copia(*imagen);
    dispositivo.Lienzo = &copia;
    dispositivo.ModoColor = 2;
    TCarta carta;
    cartas = CartaMadrid2000(carta);
    cartas[1].Nombre = "Madrid 2000";
    ComposicionRueda = "chrndzq";
    DibujarFiguraCarta("5,3p,2z/1", "clasicos", cartas, int(cartas[1].Puntos.size()), 0.0, 1.5, 2.0, 800, 800, 0, 0,
                       dispositivo);
    // Allowed by name: the sign glyphs' font boxes at the top and bottom are
    // taller than their ink and pass the edge, the ink stays in; the pointer
    // tick above the wheel runs 6 px over.
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 800, 800}, Holguras{{"a", "g"}, {"LineTo"}}));
    // The data block's values are named on the wheel, and (above) nothing
    // covers them.
    const std::vector<std::string> textos = copia.Textos();
    for (const char* clave : {"suma de:", "módulo²:"_cp, "módulo:"_cp, "patrón:"_cp})
        EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [&](const std::string& t) { return Recortar(t) == clave; }))
            << A1252Utf8(clave);
    EXPECT_TRUE(imagen->GuardarPNG("pintorcarta_madrid2000.png"));
}

}  // namespace
