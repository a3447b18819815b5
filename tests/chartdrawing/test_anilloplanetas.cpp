#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "chartdrawing/anilloplanetas.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/vectores.h"
#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "platform/texto1252.h"
#include "tests/chartdrawing/figura_comun.h"
#include "tests/comun/textoslegibles.h"

namespace {

// Where DibujarGlifos anchored a planet glyph of the symbol face: the text
// cell is moved by half its width and 118/213 of its height.
TPunto CentroGlifo(const LienzoGrabador& g, const LlamadaLienzo& c) {
    const int h = g.AlturaFuente(c.Font);
    const int w = int((6LL * h * c.Texto.size() + 5) / 10);
    return {c.Args[0] + Redondo(w * 0.5), c.Args[1] + Redondo(h * 118.0 / 213.0)};
}

class AnilloPlanetas : public ::testing::Test {
protected:
    void SetUp() override {
        guardado = DispositivoActual;
        FijarValoresIniciales();
        DispositivoActual = TDispositivo{};
        DispositivoActual.Lienzo = &g;
        DispositivoActual.PuntosPulgadaX = DispositivoActual.PuntosPulgadaY = 96;
        DispositivoActual.ModoColor = 2;
        EscalaPintor = 1.0;
        AnchosFigura = CalcularAnchosLinea(96, false, 3);
        FuenteSimbolosDibujo = "Astro";
        ComposicionRueda = "";
    }
    void TearDown() override {
        DispositivoActual = guardado;
        FijarValoresIniciales();
    }

    std::vector<const LlamadaLienzo*> LineasGruesas(int ancho) const {
        std::vector<const LlamadaLienzo*> r;
        for (const LlamadaLienzo* c : g.Buscar("LineTo"))
            if (c->Pen.Ancho == ancho) r.push_back(c);
        return r;
    }

    LienzoGrabador g{1000, 1000, 96};
    TDispositivo guardado;
};

// ---- Crowding levels -----------------------------------------------------------------------------

struct CasoNiveles {
    const char* nombre;
    std::vector<TPuntoFigura> puntos;
    const char* composicion;
    std::vector<int> niveles;
};

TEST_F(AnilloPlanetas, NivelesDeGlifosApinados) {
    const std::vector<CasoNiveles> casos = {
        {"seis grados", Puntos({{"e", 100}, {"l", 106}}), "", {0, 1}},
        {"siete grados", Puntos({{"e", 100}, {"l", 107}}), "", {0, 0}},
        {"a traves de 0 Aries", Puntos({{"e", 358}, {"l", 2}}), "", {0, 1}},
        {"tres seguidos", Puntos({{"e", 10}, {"l", 12}, {"h", 14}}), "", {0, 1, 2}},
        {"escalonados", Puntos({{"e", 10}, {"l", 16}, {"h", 30}, {"v", 11}}), "", {0, 1, 0, 2}},
        {"escalera", Puntos({{"e", 10}, {"l", 16}, {"h", 22}, {"v", 28.5}}), "", {0, 1, 2, 3}},
        {"compuesto a 4.8", Puntos({{"e", 100}, {"/ab", 104.8}}), "", {0, 1}},
        {"compuesto a 4.9", Puntos({{"e", 100}, {"/ab", 104.9}}), "", {0, 0}},
        {"estrella a 4.9", Puntos({{"*ab", 100}, {"l", 104.9}}), "", {0, 0}},
        {"dos compuestos a 3.6", Puntos({{"/ab", 100}, {"%ab", 103.6}}), "", {0, 1}},
        {"dos compuestos a 3.7", Puntos({{"/ab", 100}, {"%ab", 103.7}}), "", {0, 0}},
        {"composicion P", Puntos({{"e", 10}, {"l", 12}, {"h", 14}}), "P", {0, 0, 0}},
    };
    for (const CasoNiveles& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ComposicionRueda = caso.composicion;
        std::vector<TPuntoFigura> p = caso.puntos;
        const int L = AsignarNivelesGlifos(p);
        int mayor = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].Nivel, caso.niveles[i]) << "punto " << i;
            mayor = std::max(mayor, caso.niveles[i]);
        }
        EXPECT_EQ(L, mayor + 1);
    }
}

TEST_F(AnilloPlanetas, DiferenciaLongitudesConSigno) {
    EXPECT_DOUBLE_EQ(DiferenciaLongitudes(10, 350), 20);
    EXPECT_DOUBLE_EQ(DiferenciaLongitudes(350, 10), -20);
    EXPECT_DOUBLE_EQ(DiferenciaLongitudes(0, 180), 180);
}

// ---- House cusps ------------------------------------------------------------------------------------

TEST_F(AnilloPlanetas, CuspidesPorArmonico) {
    const std::vector<double> cuspides = {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
    struct Caso {
        double armonico;
        int lineas;
    };
    for (Caso caso : {Caso{1.0, 12}, Caso{1.0009, 12}, Caso{-1.0, 12}, Caso{1.002, 4}, Caso{2.0, 4}, Caso{0.5, 4}}) {
        SCOPED_TRACE(caso.armonico);
        ArmonicoActual = caso.armonico;
        AnchosFigura.Grueso = 3;
        g.Limpiar();
        DibujarCuspides(500, 500, "no", g, cuspides, 0.0, 200, 100);
        const auto lineas = LineasGruesas(3);
        ASSERT_EQ(int(lineas.size()), caso.lineas);
        // Each runs from the inner to the outer radius at its screen angle;
        // with no rotation the ascendant lies on the left.
        EXPECT_EQ(lineas[0]->Desde, (TPunto{400, 500}));
        EXPECT_EQ((TPunto{lineas[0]->Args[0], lineas[0]->Args[1]}), (TPunto{300, 500}));
        // The four angles carry a wedge.
        EXPECT_EQ(g.Contar("Polygon"), 4);
    }
}

TEST_F(AnilloPlanetas, CuspidesGiradasYEnNegro) {
    const std::vector<double> cuspides = {100, 130, 160, 190, 220, 250, 280, 310, 340, 10, 40, 70};
    AnchosFigura.Grueso = 2;
    DibujarCuspides(500, 500, "no", g, cuspides, 100.0, 200, 100);
    const auto lineas = LineasGruesas(2);
    ASSERT_EQ(lineas.size(), 12u);
    // The ascendant is the rotation: left of the centre. Cusp 4 (190) is at
    // the screen angle 270: straight down.
    EXPECT_EQ((TPunto{lineas[0]->Args[0], lineas[0]->Args[1]}), (TPunto{300, 500}));
    EXPECT_EQ((TPunto{lineas[3]->Args[0], lineas[3]->Args[1]}), (TPunto{500, 700}));
    EXPECT_EQ(lineas[0]->Pen.Color & 0xFFFFFF, ColorNegro);
}

TEST_F(AnilloPlanetas, MarcasDeAnillosEstrechosSeReducen) {
    // Style "si" puts a ring marker at the lower meridian; its outer radius is
    // round(11 f / 2.5) with f = 1 from a ring width of 44 on.
    const std::vector<double> cuspides = {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
    struct Caso {
        int ancho;
        int radio;
    };
    for (Caso caso : {Caso{80, 4}, Caso{44, 4}, Caso{40, 4}, Caso{20, 2}, Caso{8, 1}}) {
        SCOPED_TRACE(caso.ancho);
        g.Limpiar();
        DibujarCuspides(500, 500, "si", g, cuspides, 0.0, 200, 200 - caso.ancho);
        const auto elipses = g.Buscar("Ellipse");
        ASSERT_FALSE(elipses.empty());
        const int radio = (elipses[0]->Args[2] - elipses[0]->Args[0]) / 2;
        EXPECT_EQ(radio, caso.radio);
        // Two angles (4 and 7) get the ring, each from j down to 3j/4.
        const int porAngulo = caso.radio - Redondo(3.0 * caso.radio / 4.0) + 1;
        EXPECT_EQ(int(elipses.size()), 2 * porAngulo);
    }
}

TEST_F(AnilloPlanetas, EstilosDeMarcaDeLosAngulos) {
    const std::vector<double> cuspides = {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
    struct Caso {
        const char* estilo;
        int poligonos;
        int elipses;
    };
    // "no": the four wedges. "si": two more heads, rings at 4 and 7.
    // "SI": heads at 1 and 7, a bar at 4, an oval at 10.
    for (Caso caso : {Caso{"no", 4, 0}, Caso{"si", 6, 4}, Caso{"SI", 6, 3}}) {
        SCOPED_TRACE(caso.estilo);
        g.Limpiar();
        DibujarCuspides(500, 500, caso.estilo, g, cuspides, 0.0, 200, 100);
        EXPECT_EQ(g.Contar("Polygon"), caso.poligonos);
        EXPECT_EQ(g.Contar("Ellipse"), caso.elipses);
    }
    // The bar of "SI" under the lower meridian: round(11/5) = 2 lines one
    // pixel apart, then two lines 4 pixels apart, each 22 pixels wide.
    std::vector<int> ys;
    for (const LlamadaLienzo* c : g.Buscar("LineTo"))
        if (c->Desde.y == c->Args[1] && c->Args[0] - c->Desde.x == 22) ys.push_back(c->Args[1]);
    EXPECT_EQ(ys, (std::vector<int>{700, 701, 705, 709}));
}

// ---- Planet ring -----------------------------------------------------------------------------------

TEST_F(AnilloPlanetas, GlifosEnSuLongitudYNiveles) {
    auto p = Puntos({{"e", 0}, {"l", 3}, {"m", 90}, {"j", 200}});
    DibujarAnilloPlanetas(500, 500, 100, g, 10, 12, p, 0.0, 200);
    // L = 2 levels; base radius round((1.5 x 100 + 0.5 x 200) / 2) = 125.
    EXPECT_EQ(NivelesGlifos, 2);
    // The Moon, 3 degrees on, goes one level out: a glyph's height and a gap further.
    const double paso = p[1].Radio - 125.0;
    const std::vector<double> radios = {125.0, 125.0 + paso, 125.0, 125.0};
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(p[i].Codigo);
        const double theta = (180.0 + p[i].Longitud) * std::numbers::pi / 180.0;
        EXPECT_NEAR(p[i].Radio, radios[i], 1e-4);
        EXPECT_NEAR(p[i].Coseno, std::cos(theta), 1e-6);
        EXPECT_NEAR(p[i].Seno, std::sin(theta), 1e-6);
        EXPECT_EQ(textos[i]->Texto, GlifoDeLetraActual(p[i].Codigo[0]));
        const TPunto c = CentroGlifo(g, *textos[i]);
        EXPECT_EQ(c.x, 500 + Redondo(radios[i] * std::cos(theta)));
        EXPECT_EQ(c.y, 500 - Redondo(radios[i] * std::sin(theta)));
        EXPECT_GT(p[i].SemiAncho, 0);
    }
    EXPECT_GT(paso, g.AlturaFuente(textos[0]->Font));
}

TEST_F(AnilloPlanetas, NivelesMinimosConParentesisYEtiquetas) {
    struct Caso {
        const char* composicion;
        int niveles;
    };
    // Points all apart: one level. "(" and "((" never go below 1; wanted
    // labels ("n" with a drawn point that is numbered) ask for 2.
    for (Caso caso : {Caso{"", 1}, Caso{"(", 1}, Caso{"((", 1}, Caso{"((n", 2}, Caso{"n", 2}}) {
        SCOPED_TRACE(caso.composicion);
        ComposicionRueda = caso.composicion;
        auto p = Puntos({{"e", 0}, {"m", 90}, {"j", 200}});
        g.Limpiar();
        DibujarAnilloPlanetas(500, 500, 100, g, 10, 12, p, 0.0, 200);
        EXPECT_EQ(NivelesGlifos, caso.niveles);
    }
    // Crowded points: three levels, "(" lowers to 2 and "((" to 1.
    for (Caso caso : {Caso{"", 3}, Caso{"(", 2}, Caso{"((", 1}}) {
        SCOPED_TRACE(caso.composicion);
        ComposicionRueda = caso.composicion;
        auto p = Puntos({{"e", 0}, {"l", 2}, {"h", 4}});
        g.Limpiar();
        DibujarAnilloPlanetas(500, 500, 100, g, 10, 12, p, 0.0, 200);
        EXPECT_EQ(NivelesGlifos, caso.niveles);
    }
    // Labels wanted only when a drawn point is numbered.
    ComposicionRueda = "n";
    PuntosNumerados = "x";
    auto p = Puntos({{"e", 0}});
    DibujarAnilloPlanetas(500, 500, 100, g, 10, 12, p, 0.0, 200);
    EXPECT_EQ(NivelesGlifos, 1);
}

TEST_F(AnilloPlanetas, ComposicionOSinGlifosPeroConGeometriaYRadios) {
    ComposicionRueda = "OL";
    auto p = Puntos({{"e", 0}, {"l", 90}});
    DibujarAnilloPlanetas(500, 500, 100, g, 10, 12, p, 0.0, 200);
    EXPECT_EQ(g.Contar("TextOut"), 0);
    EXPECT_NEAR(p[1].Radio, 150.0, 1e-4);  // one level: base round((0.5 x 100 + 0.5 x 200) / 1)
    // The radial lines run from the centre to 1.07 R.
    const auto lineas = g.Buscar("LineTo");
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0]->Desde, (TPunto{500, 500}));
    EXPECT_EQ((TPunto{lineas[0]->Args[0], lineas[0]->Args[1]}), (TPunto{500 - Redondo(1.07 * 150), 500}));
    EXPECT_EQ((TPunto{lineas[1]->Args[0], lineas[1]->Args[1]}), (TPunto{500, 500 + Redondo(1.07 * 150)}));
    EXPECT_EQ(lineas[0]->Pen.Ancho, DecimasMmAPixeles(3));
}

TEST_F(AnilloPlanetas, ComposicionPOcultaLosCompuestos) {
    ComposicionRueda = "P";
    auto p = Puntos({{"e", 0}, {"/lem", 1}, {"l", 2}});
    DibujarAnilloPlanetas(500, 500, 100, g, 10, 12, p, 0.0, 200);
    const auto textos = g.Textos();
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_EQ(textos[0], GlifoDeLetraActual('e'));
    EXPECT_EQ(textos[1], GlifoDeLetraActual('l'));
    for (const TPuntoFigura& q : p) EXPECT_EQ(q.Nivel, 0);
}

TEST_F(AnilloPlanetas, EtiquetasDeGradoYMinuto) {
    ComposicionRueda = "n";
    PuntosNumerados = "e";
    auto p = Puntos({{"e", 72.5}, {"m", 200}});  // 12º 30' of Gemini
    DibujarAnilloPlanetas(500, 500, 100, g, 10, 12, p, 0.0, 200);
    const LlamadaLienzo* grados = g.BuscarTexto("12º"_cp);
    const LlamadaLienzo* minutos = g.BuscarTexto("30'");
    ASSERT_NE(grados, nullptr) << g.Volcado();
    ASSERT_NE(minutos, nullptr);
    EXPECT_TRUE(grados->Font.Negrita);
    EXPECT_FALSE(minutos->Font.Negrita);
    EXPECT_EQ(grados->Fondo, ModoFondo::Transparente);
    EXPECT_EQ(g.Contar("TextOut"), 4);  // two glyphs, one label pair (Mars is not numbered)
    // One line beside the glyph: the minutes right after the degrees, clear of the glyph.
    EXPECT_EQ(minutos->Args[1], grados->Args[1]);
    const int h = g.AlturaFuente(grados->Font);
    EXPECT_EQ(minutos->Args[0], grados->Args[0] + int((6LL * h * grados->Texto.size() + 5) / 10));
    const LlamadaLienzo* glifo = g.Buscar("TextOut")[0];
    const int hg = g.AlturaFuente(glifo->Font);
    const int wg = int((6LL * hg * glifo->Texto.size() + 5) / 10);
    const bool aparte = grados->Args[0] >= glifo->Args[0] + wg || grados->Args[1] >= glifo->Args[1] + hg ||
                        grados->Args[1] + h <= glifo->Args[1];
    EXPECT_TRUE(aparte);
}

// Degrees beside glyphs that read at 9 pixels are not smaller than they; a
// thumbnail's (glyphs under 9 pixels) keep the size the ring gives them.
TEST_F(AnilloPlanetas, GradosAlMenosDeNuevePixelesJuntoAGlifosLegibles) {
    ComposicionRueda = "n";
    PuntosNumerados = "e";
    struct Caso {
        const char* que;
        int etiquetas, simbolos;  // points
        bool legibles;
    } casos[] = {
        {"page glyphs of 12 points, degrees asked at 5", 5, 12, true},
        {"page glyphs of 7 points (9.3 px), degrees asked at 4", 4, 7, true},
        {"thumbnail glyphs of 5 points, degrees asked at 4", 4, 5, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        g.Limpiar();
        auto p = Puntos({{"e", 72.5}});
        DibujarAnilloPlanetas(500, 500, 100, g, c.etiquetas, c.simbolos, p, 0.0, 200);
        const LlamadaLienzo* grados = g.BuscarTexto("12\xBA");
        ASSERT_NE(grados, nullptr) << g.Volcado();
        if (c.legibles) EXPECT_GE(g.AlturaFuente(grados->Font), 9);
        else EXPECT_EQ(grados->Font.Size, c.etiquetas);
    }
}

TEST_F(AnilloPlanetas, GlifosGrandesSeEscalanAlAnillo) {
    auto p = Puntos({{"e", 0}});
    // A ring 30 pixels wide and a 40-point glyph: scaled to fit 1.333 x 30.
    DibujarAnilloPlanetas(500, 500, 100, g, 10, 40, p, 0.0, 130);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 1u);
    const int escalado = textos[0]->Font.Size;
    // "K" keeps the size.
    ComposicionRueda = "K";
    g.Limpiar();
    DibujarAnilloPlanetas(500, 500, 100, g, 10, 40, p, 0.0, 130);
    const int entero = g.Buscar("TextOut")[0]->Font.Size;
    EXPECT_LT(escalado, entero);
    // MedirGlifos and the glyph both enlarge planet glyphs by 1.31, so the
    // scaled cell fits about 1.333 x 30 pixels.
    EXPECT_NEAR(escalado * 96.0 / 72.0, 1.333 * 30, 3.0);
}

// A ring with no width (a wheel in a cell a few pixels wide: r0 = d) scales
// the glyphs to 0; setting the crowded points out along it once retried
// 0 x 0.85 for ever. The layout ends and still writes every point's place.
TEST_F(AnilloPlanetas, AnilloSinAnchoTermina) {
    for (const int r : {4, 6, 300}) {
        SCOPED_TRACE(r);
        std::vector<TPuntoFigura> p;
        const std::string letras = "elhvmjsunpQCPJVNS";
        for (std::size_t i = 0; i < letras.size(); ++i) p.push_back(Puntos({{std::string(1, letras[i]), 100.0 + i}})[0]);
        g.Limpiar();
        DibujarAnilloPlanetas(500, 500, r, g, 1, 1, p, 0.0, r);
        for (const TPuntoFigura& q : p) EXPECT_GT(q.Radio, 0.0f) << q.Codigo;
    }
}

// ---- Crowded points stay readable ----------------------------------------------------------------

// The boxes of the texts drawn (glyphs and labels), with the recording
// canvas's fixed metrics.
struct CajaTexto {
    int x1, y1, x2, y2;
    std::string texto;
};
std::vector<CajaTexto> CajasDeTextos(const LienzoGrabador& g) {
    std::vector<CajaTexto> r;
    for (const LlamadaLienzo* c : g.Buscar("TextOut")) {
        const int h = g.AlturaFuente(c->Font);
        const int w = int((6LL * h * c->Texto.size() + 5) / 10);
        r.push_back({c->Args[0], c->Args[1], c->Args[0] + w, c->Args[1] + h, c->Texto});
    }
    return r;
}

struct CasoApinado {
    const char* nombre;
    std::vector<TPuntoFigura> puntos;
    double armonico;
};

std::vector<CasoApinado> CasosApinados() {
    TCarta carta;
    FijarMadrid2000(carta);
    std::vector<TPuntoFigura> referencia = CartaFiguraDe(carta).Puntos;
    // Six points within 8 degrees, in list order and out of it.
    auto estelio = Puntos({{"e", 100}, {"l", 101.5}, {"h", 103}, {"v", 104.6}, {"m", 106}, {"j", 108}});
    auto revuelto = Puntos({{"j", 108}, {"e", 100}, {"m", 106}, {"l", 101.5}, {"v", 104.6}, {"h", 103},
                            {"s", 250}, {"u", 252}});
    return {{"carta de referencia", referencia, 1.0},
            {"carta de referencia en el armonico 5", referencia, 5.0},
            {"seis puntos en 8 grados", estelio, 1.0},
            {"seis apinados y revueltos", revuelto, 1.0}};
}

void Multiplicar(std::vector<TPuntoFigura>& puntos, double armonico) {
    for (TPuntoFigura& p : puntos) p.Longitud = std::fmod(p.Longitud * armonico, 360.0);
}

// Texts whose box is not wholly between the two ring lines (the inner line
// lies below `interior`, as the painter draws it; a pixel of slack).
std::vector<std::string> FueraDelAnillo(const std::vector<CajaTexto>& cajas, int cx, int cy, int interior,
                                        int exterior) {
    std::vector<std::string> fuera;
    for (const CajaTexto& c : cajas) {
        const double cerca = std::hypot(std::clamp(cx, c.x1, c.x2) - cx, std::clamp(cy, c.y1, c.y2) - cy);
        double lejos = 0;
        for (int x : {c.x1, c.x2})
            for (int y : {c.y1, c.y2}) lejos = std::max(lejos, std::hypot(x - cx, y - cy));
        if (cerca < interior - 1 || lejos > exterior + 1)
            fuera.push_back(c.texto + " " + std::to_string(int(cerca)) + ".." + std::to_string(int(lejos)));
    }
    return fuera;
}

TEST_F(AnilloPlanetas, NingunGlifoNiEtiquetaSeSolapanNiSalenDelAnillo) {
    PuntosNumerados = "elhvmjsunp";
    for (const char* composicion : {"n", ""}) {
        for (CasoApinado caso : CasosApinados()) {
            SCOPED_TRACE(std::string(caso.nombre) + " / composicion \"" + composicion + "\"");
            ComposicionRueda = composicion;
            Multiplicar(caso.puntos, caso.armonico);
            g.Limpiar();
            // A planet ring of a screen wheel: 300 to 420 pixels, text sizes of the page.
            DibujarAnilloPlanetas(500, 500, 300, g, 10, 14, caso.puntos, 30.0, 420);
            const auto cajas = CajasDeTextos(g);
            const std::size_t esperadas = caso.puntos.size() * (composicion[0] == 'n' ? 3 : 1);
            ASSERT_EQ(cajas.size(), esperadas);
            for (std::size_t i = 0; i < cajas.size(); ++i)
                for (std::size_t j = i + 1; j < cajas.size(); ++j) {
                    const CajaTexto &a = cajas[i], &b = cajas[j];
                    const bool solapan = a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
                    EXPECT_FALSE(solapan) << i << " and " << j << ": [" << a.x1 << "," << a.y1 << "," << a.x2 << ","
                                          << a.y2 << "] [" << b.x1 << "," << b.y1 << "," << b.x2 << "," << b.y2 << "]";
                }
            for (const std::string& f : FueraDelAnillo(cajas, 500, 500, 300 - EscalarRadioEntero(8), 420)) ADD_FAILURE() << f;
        }
    }
}

// Six bodies within 8 degrees, with labels, across a ring 120 pixels deep:
// the ray of each one's longitude runs through its glyph, or it is joined to it by a
// leader line from a tick at its true longitude on the ring's inner edge to
// just below its glyph; glyphs moved onto one circle keep the order of their
// longitudes.
TEST_F(AnilloPlanetas, LosApinadosSeRepartenConLineasGuia) {
    PuntosNumerados = "elhvmjsunp";
    ComposicionRueda = "n";
    auto puntos = CasosApinados()[2].puntos;
    DibujarAnilloPlanetas(500, 500, 300, g, 10, 14, puntos, 30.0, 420);
    std::map<int, std::vector<double>> porRadio;
    int guiados = 0;
    for (const TPuntoFigura& p : puntos) {
        SCOPED_TRACE(p.Codigo);
        const double theta = (180.0 + p.Longitud - 30.0) * std::numbers::pi / 180.0;
        const double mostrada = std::atan2(double(p.Seno), double(p.Coseno));
        // The ray of its longitude through its glyph: no leader needed.
        if (std::fabs(std::remainder(mostrada - theta, 2 * std::numbers::pi)) * p.Radio <= p.SemiAncho) continue;
        ++guiados;
        const TPunto A{500 + Redondo(300 * std::cos(theta)), 500 - Redondo(300 * std::sin(theta))};
        const TColor color = ColorDeDispositivo(ColorDeSimbolo("b", p.Codigo)) & 0xFFFFFF;
        // The tick starts on the ring's inner edge at the true longitude; the
        // line after it ends below the glyph, in the glyph's direction.
        const LlamadaLienzo* guia = nullptr;
        const auto lineas = g.Buscar("LineTo");
        for (std::size_t k = 0; k + 1 < lineas.size(); ++k)
            if (lineas[k]->Desde.x == A.x && lineas[k]->Desde.y == A.y && (lineas[k]->Pen.Color & 0xFFFFFF) == color)
                guia = lineas[k + 1];
        ASSERT_NE(guia, nullptr);
        const double fin = std::hypot(guia->Args[0] - 500, guia->Args[1] - 500);
        EXPECT_GT(fin, 300);
        EXPECT_LT(fin, p.Radio);
        const double angulo = std::atan2(500.0 - guia->Args[1], guia->Args[0] - 500.0);
        EXPECT_NEAR(std::cos(angulo), p.Coseno, 0.02);
        EXPECT_NEAR(std::sin(angulo), p.Seno, 0.02);
        porRadio[int(std::lround(p.Radio))].push_back(mostrada);
    }
    EXPECT_GT(guiados, 0) << "six bodies in 8 degrees all on their rays";
    // Along each circle in the order of the longitudes (the points are listed so).
    for (const auto& [radio, mostradas] : porRadio)
        for (std::size_t i = 1; i < mostradas.size(); ++i) {
            double paso = mostradas[i] - mostradas[i - 1];
            if (paso < -std::numbers::pi) paso += 2 * std::numbers::pi;
            EXPECT_GT(paso, 0) << radio << " " << i;
        }
}

TEST_F(AnilloPlanetas, PuntosSueltosDondeLosPoneLaParte) {
    // Points all apart keep the base radius of the levels the ring counts:
    // two with labels wanted, one without.
    for (const char* composicion : {"", "n"}) {
        SCOPED_TRACE(composicion);
        ComposicionRueda = composicion;
        PuntosNumerados = "emj";
        auto p = Puntos({{"e", 0}, {"m", 90}, {"j", 200}});
        g.Limpiar();
        DibujarAnilloPlanetas(500, 500, 100, g, 10, 12, p, 0.0, 200);
        const double base = composicion[0] == 'n' ? 125.0 : 150.0;
        for (const TPuntoFigura& q : p) {
            EXPECT_EQ(q.Nivel, 0);
            EXPECT_NEAR(q.Radio, base, 1e-4);
        }
    }
}

// ---- Labels clear of the angles' marks ------------------------------------------------------------

// The test record's chart (15/6/1980 12:30 UT at Madrid), its axes and one
// other house cusp moved where a case wants them: on a body, or a little past it.
struct CasoEjes {
    const char* nombre;
    const char* estilo;  // DibujarCuspides' marker style
    char sobreAc, sobreMc;  // the body the ascendant / midheaven falls on ('\0': where the chart has it)
    double pasadoAc, pasadoMc;  // degrees past that body
    bool apinados;              // six bodies within 8 degrees about the ascendant
    int casa = 0;               // a cusp other than the angles (1..12), moved to `sobreCasa` + `pasadoCasa`
    char sobreCasa = 0;
    double pasadoCasa = 0;
};

bool DentroDe(const CajaTexto& c, double x, double y) { return x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2; }

// Whether a text box, widened by m pixels, meets a filled figure (a segment when it has two points).
bool TocaFigura(CajaTexto c, int m, const std::vector<TPunto>& figura) {
    c.x1 -= m, c.y1 -= m, c.x2 += m, c.y2 += m;
    for (const TPunto& p : figura)
        if (DentroDe(c, p.x, p.y)) return true;
    const TPunto esquinas[] = {{c.x1, c.y1}, {c.x2, c.y1}, {c.x2, c.y2}, {c.x1, c.y2}};
    const std::size_t n = figura.size();
    for (std::size_t i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            if (SegmentosSeCortan(figura[i], figura[(i + 1) % n], esquinas[k], esquinas[(k + 1) % 4])) return true;
    if (n < 3) return false;
    // A corner inside the figure (the box wholly inside it).
    bool dentro = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        if ((figura[i].y > c.y1) != (figura[j].y > c.y1) &&
            c.x1 < figura[j].x + double(figura[i].x - figura[j].x) * (c.y1 - figura[j].y) / (figura[i].y - figura[j].y))
            dentro = !dentro;
    return dentro;
}

// The wheel draws the house cusps across the planet ring, then the ring with
// the marks handed over: no degree label (nor glyph) lies under a head, a
// ring or a bar of the angles, and no label lies across an angle's line nor,
// where a house's cusp falls by a body, across another house's. Drawn on
// the recording canvas as the painter draws them.
TEST_F(AnilloPlanetas, LasEtiquetasNoPisanLasFlechasDeLosEjes) {
    TCarta carta;
    carta.FijarFechaNumeros(1980, 6, 15, 12, 30, 0, 0.0);
    carta.FijarLugar(0.0, 40.0 + 25.0 / 60.0, -(3.0 + 42.0 / 60.0));
    const TCartaFigura registro = CartaFiguraDe(carta);
    auto longitudDe = [&](char c) {
        for (const TPuntoFigura& p : registro.Puntos)
            if (p.Codigo[0] == c) return p.Longitud;
        ADD_FAILURE() << c;
        return 0.0;
    };
    const std::vector<CasoEjes> casos = {
        {"la carta del registro", "si", 0, 0, 0, 0, false},
        {"MC a 1.5 grados de Mercurio", "si", 0, 'm', 0, 1.5, false},
        {"MC a 1 grado antes del Sol, As sobre Saturno", "si", 's', 'e', 0, -1, false},
        {"As sobre la Luna, MC sobre Venus", "si", 'l', 'v', 0, 0, false},
        {"As sobre Marte, MC a 1.8 de Mercurio", "SI", 'h', 'm', 0, 1.8, false},
        {"As entre seis apinados", "si", 'x', 0, 0, 0, true},
        {"cuspide 11 a 1 grado de Mercurio", "si", 0, 0, 0, 0, false, 11, 'm', 1.0},
        {"cuspide 9 a 1 grado antes del Sol", "si", 0, 0, 0, 0, false, 9, 'e', -1.0},
        {"cuspide 8 sobre Saturno", "si", 0, 0, 0, 0, false, 8, 's', 0.3},
        {"cuspide 3 a 2 grados de la Luna", "SI", 0, 0, 0, 0, false, 3, 'l', 2.0},
    };
    PuntosNumerados = "elhvmjsunp";
    ComposicionRueda = "n";
    const int cx = 500, cy = 500, interior = 300 - EscalarRadioEntero(8), exterior = 420;
    for (const CasoEjes& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::vector<TPuntoFigura> puntos = registro.Puntos;
        std::array<double, 12> cuspides = registro.Cuspides;
        if (caso.apinados) {
            puntos = CasosApinados()[2].puntos;
            cuspides[0] = 104.0;
        }
        if (caso.sobreAc && !caso.apinados) cuspides[0] = longitudDe(caso.sobreAc) + caso.pasadoAc;
        if (caso.sobreMc) cuspides[9] = longitudDe(caso.sobreMc) + caso.pasadoMc;
        cuspides[6] = NormalizarGrados(cuspides[0] + 180);
        cuspides[3] = NormalizarGrados(cuspides[9] + 180);
        if (caso.casa) cuspides[caso.casa - 1] = NormalizarGrados(longitudDe(caso.sobreCasa) + caso.pasadoCasa);
        const double rho = cuspides[0];  // the ascendant at the left, as the wheels turn it
        g.Limpiar();
        DibujarCuspides(cx, cy, caso.estilo, g, cuspides, rho, exterior, interior);
        const std::size_t marcas = g.Llamadas.size();
        const auto ejes = MarcasEjes(cx, cy, caso.estilo, g, cuspides, rho, exterior, interior);
        ASSERT_EQ(g.Llamadas.size(), marcas) << "outlining the marks draws nothing";
        DibujarAnilloPlanetas(cx, cy, 300, g, 10, 14, puntos, rho, exterior, ejes);

        // The angles' figures as drawn: heads, rings and bars at the outer
        // end, and each angle's heavy line; with a house's cusp moved, every
        // cusp's line. (Among crowded points a label may still be left
        // across another house's line: it only takes its glyph's other side
        // or goes in a little for one.)
        std::vector<double> angulos;
        for (int i = 0; i < int(cuspides.size()); ++i)
            if (caso.casa || i % 3 == 0) angulos.push_back(NormalizarGrados(180.0 + cuspides[i] - rho));
        auto enUnAngulo = [&](TPunto a, TPunto b) {
            const double ta = NormalizarGrados(std::atan2(double(cy - a.y), a.x - cx) * 180 / std::numbers::pi);
            const double tb = NormalizarGrados(std::atan2(double(cy - b.y), b.x - cx) * 180 / std::numbers::pi);
            for (double t : angulos)
                if (std::fabs(DiferenciaLongitudes(ta, t)) < 0.5 && std::fabs(DiferenciaLongitudes(tb, t)) < 0.5)
                    return true;
            return false;
        };
        std::vector<std::vector<TPunto>> cabezas, astas;
        int grosor = 0;
        for (std::size_t k = 0; k < marcas; ++k) {
            const LlamadaLienzo& c = g.Llamadas[k];
            std::vector<TPunto> p;
            if (c.Op == "Polygon" || c.Op == "Ellipse") {
                for (std::size_t j = 0; j + 1 < c.Args.size(); j += 2) p.push_back({c.Args[j], c.Args[j + 1]});
                if (c.Op == "Ellipse") p = {p[0], {p[1].x, p[0].y}, p[1], {p[0].x, p[1].y}};
                double cerca = 1e9;
                for (const TPunto& q : p) cerca = std::min(cerca, std::hypot(q.x - cx, q.y - cy));
                // The thin wedge along the line belongs to the shaft.
                (cerca > interior + 0.5 * (exterior - interior) ? cabezas : astas).push_back(p);
            } else if (c.Op == "LineTo" && enUnAngulo(c.Desde, {c.Args[0], c.Args[1]})) {
                const bool radial = std::fabs(std::hypot(c.Desde.x - cx, c.Desde.y - cy) -
                                              std::hypot(c.Args[0] - cx, c.Args[1] - cy)) > 0.5 * (exterior - interior);
                (radial ? astas : cabezas).push_back({c.Desde, {c.Args[0], c.Args[1]}});
                grosor = std::max(grosor, c.Pen.Ancho);
            }
        }
        ASSERT_GE(cabezas.size(), 4u);
        ASSERT_GE(astas.size(), 4u);

        int etiquetas = 0;
        for (const CajaTexto& t : CajasDeTextos(g)) {
            const bool etiqueta = t.texto.find_first_of("0123456789") != std::string::npos;
            etiquetas += etiqueta;
            for (const auto& f : cabezas)
                EXPECT_FALSE(TocaFigura(t, 0, f)) << "\"" << t.texto << "\" under an angle's mark at " << f[0].x << ","
                                                  << f[0].y;
            if (!etiqueta) continue;
            for (const auto& f : astas)
                EXPECT_FALSE(TocaFigura(t, (grosor + 1) / 2, f))
                    << "\"" << t.texto << "\" across a cusp's line at " << f[0].x << "," << f[0].y;
        }
        EXPECT_EQ(etiquetas, 2 * int(puntos.size()));
    }
}

// Crowded planet rings between the two ring lines a wheel draws around a
// planet ring (the inner one 8 units below where the glyphs may start):
// 1 the reference chart, 2 the same at harmonic 5, both stacked in levels;
// 3 six bodies within 8 degrees and 4 the same out of list order with a
// pair apart, set out along the ring with leader lines to their longitudes.
TEST_F(AnilloPlanetas, ImagenesDeAnillosApinados) {
    AsegurarAplicacionQt();
    PuntosNumerados = "elhvmjsunp";
    ComposicionRueda = "n";
    const int interior = 300 - EscalarRadioEntero(8), exterior = 420;
    int k = 0;
    for (CasoApinado caso : CasosApinados()) {
        SCOPED_TRACE(caso.nombre);
        Multiplicar(caso.puntos, caso.armonico);
        auto imagen = CrearLienzoImagen(1000, 1000, 96);
        ASSERT_TRUE(imagen);
        imagen->Pen.Color = 0x808080;
        imagen->Brush.Estilo = EstiloBrocha::Clara;
        for (int r : {interior, exterior}) imagen->Ellipse(500 - r, 500 - r, 500 + r, 500 + r);
        LienzoGrabadorCopia copia(*imagen);
        DibujarAnilloPlanetas(500, 500, 300, copia, 10, 14, caso.puntos, 30.0, 420);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1000, 1000})) << k + 1;
        // Every glyph and label between the ring lines, measured as drawn.
        std::vector<CajaTexto> cajas;
        for (const auto& [i, m] : copia.Medidas) {
            const LlamadaLienzo& c = copia.Llamadas[i];
            cajas.push_back({c.Args[0] + m.Izquierda, c.Args[1], c.Args[0] + m.Izquierda + m.Ancho,
                             c.Args[1] + m.Alto, c.Texto});
        }
        for (const std::string& f : FueraDelAnillo(cajas, 500, 500, interior, exterior)) ADD_FAILURE() << f;
        EXPECT_TRUE(imagen->GuardarPNG("anillo_apinado_" + std::to_string(++k) + ".png"));
    }
}

}  // namespace
