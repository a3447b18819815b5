#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/lineasasp.h"
#include "chartdrawing/modeloasp.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/lienzo_grabador.h"
#include "tests/chartdrawing/figura_comun.h"

namespace {

TPunto EnCirculo(double longitud, double rho, int radio) {
    const double t = (180.0 + longitud - rho) * std::numbers::pi / 180.0;
    return {500 + Redondo(radio * std::cos(t)), 500 - Redondo(radio * std::sin(t))};
}

class LineasAspecto : public ::testing::Test {
protected:
    void SetUp() override {
        guardado = DispositivoActual;
        FijarValoresIniciales();
        DispositivoActual = TDispositivo{};
        DispositivoActual.Lienzo = &g;
        DispositivoActual.PuntosPulgadaX = DispositivoActual.PuntosPulgadaY = 96;
        DispositivoActual.ModoColor = 2;
        LetrasAspecto1 = LetrasAspecto2 = "lhvemjsunp";
        ModoSectas = false;
        // Solid lines, one colour per aspect, so that each line is one stroke.
        ListaEstilos = {"1 c(Rojo) l(AA:3)", "2 c(Azul) l(AA:3)", "3 c(Verde) l(AA:3)", "4 c(Negro) l(AA:3)"};
    }
    void TearDown() override {
        DispositivoActual = guardado;
        ListaEstilos.clear();
        ModoSectas = false;
        Subarmonico = 1.0;
        ReiniciarParesTrazados();
    }

    // Each straight stroke as its two ends, in drawing order.
    std::vector<std::pair<TPunto, TPunto>> Trazos() const {
        std::vector<std::pair<TPunto, TPunto>> r;
        for (const LlamadaLienzo* c : g.Buscar("LineTo")) r.push_back({c->Desde, {c->Args[0], c->Args[1]}});
        return r;
    }

    LienzoGrabador g{1000, 1000, 96};
    TDispositivo guardado;
    TModeloAspectos modelo;
};

TEST_F(LineasAspecto, ParesTrazadosSinLimite) {
    ReiniciarParesTrazados();
    EXPECT_TRUE(ParYaTrazado("e", "e"));        // a point with itself
    EXPECT_TRUE(ParYaTrazado("/lemX", "/lemY"));  // only four characters count
    EXPECT_FALSE(ParYaTrazado("e", "l"));
    AnotarParTrazado("l", "e");
    EXPECT_TRUE(ParYaTrazado("e", "l"));
    EXPECT_TRUE(ParYaTrazado("l", "e"));
    // Far more pairs than a 255-character text could hold, all remembered.
    std::vector<std::string> codigos;
    for (char a = 'A'; a <= 'Z'; ++a) codigos.push_back(std::string(1, a) + "x");
    for (std::size_t i = 0; i < codigos.size(); ++i)
        for (std::size_t j = i + 1; j < codigos.size(); ++j) AnotarParTrazado(codigos[i], codigos[j]);
    for (std::size_t i = 0; i < codigos.size(); ++i)
        for (std::size_t j = i + 1; j < codigos.size(); ++j)
            ASSERT_TRUE(ParYaTrazado(codigos[j], codigos[i])) << codigos[i] << codigos[j];
    ReiniciarParesTrazados();
    EXPECT_FALSE(ParYaTrazado("e", "l"));
}

TEST_F(LineasAspecto, OposicionEnUnaCartaUnaSolaLinea) {
    LeerModeloAspectos("x2:20", modelo);
    const auto p = Puntos({{"e", 10}, {"l", 190}, {"m", 100}});
    DibujarLineasAspecto(500, 500, 200, g, p, p, true, 0.0, modelo);
    const auto t = Trazos();
    ASSERT_EQ(t.size(), 1u) << g.Volcado();
    EXPECT_EQ(t[0].first, EnCirculo(10, 0, 200));
    EXPECT_EQ(t[0].second, EnCirculo(190, 0, 200));
    const LlamadaLienzo* c = g.Primera("LineTo");
    EXPECT_EQ(c->Pen.Color & 0xFFFFFF, LeerColor("Azul", 0));
    EXPECT_EQ(c->Pen.Ancho, DecimasMmAPixeles(3));
}

TEST_F(LineasAspecto, EntreDosCartasCadaParOrdenado) {
    LeerModeloAspectos("x1:10", modelo);
    // Chart 1 Sun at 10; chart 2 Sun at 12 and Moon at 14: the Sun meets its
    // own counterpart, and the reverse pair of two charts is a pair of its own.
    const auto primera = Puntos({{"e", 10}, {"l", 50}});
    const auto segunda = Puntos({{"e", 12}, {"l", 14}});
    DibujarLineasAspecto(500, 500, 200, g, segunda, primera, false, 30.0, modelo);
    const auto t = Trazos();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].first, EnCirculo(10, 30, 200));
    EXPECT_EQ(t[0].second, EnCirculo(12, 30, 200));
    EXPECT_EQ(t[1].second, EnCirculo(14, 30, 200));
}

TEST_F(LineasAspecto, MuchosParesNoSeTrazanDosVeces) {
    // Twenty points in one conjunction: 190 pairs of two-character codes,
    // more than a 255-character list of pairs could remember. Each pair is
    // drawn once (on a large circle, so that every point has its own pixel).
    LeerModeloAspectos("x1:10", modelo);
    std::vector<TPuntoFigura> p;
    for (int i = 0; i < 20; ++i) {
        TPuntoFigura q;
        q.Codigo = std::string("e") + char('a' + i);
        q.Longitud = 100 + 0.45 * i;
        p.push_back(q);
    }
    DibujarLineasAspecto(500, 500, 2000, g, p, p, true, 0.0, modelo);
    const auto t = Trazos();
    EXPECT_EQ(t.size(), 190u);
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> pares;
    for (auto [a, b] : t) {
        auto u = std::make_pair(a.x, a.y), v = std::make_pair(b.x, b.y);
        if (v < u) std::swap(u, v);
        pares.insert({u, v});
    }
    EXPECT_EQ(pares.size(), 190u);
}

TEST_F(LineasAspecto, LetrasPermitidasPorExtremo) {
    LeerModeloAspectos("x2:20", modelo);
    const auto p = Puntos({{"e", 10}, {"N", 190}});
    DibujarLineasAspecto(500, 500, 200, g, p, p, true, 0.0, modelo);
    EXPECT_EQ(g.Contar("LineTo"), 0);
    LetrasAspecto2 = "N";
    DibujarLineasAspecto(500, 500, 200, g, p, p, true, 0.0, modelo);
    EXPECT_EQ(g.Contar("LineTo"), 1);
}

TEST_F(LineasAspecto, RegentesEnAmbosSentidos) {
    // Mars in Leo (ruled by the Sun) and the Sun in Aries (ruled by Mars): the
    // ruler relation holds both ways and, being unrecorded, is drawn both ways,
    // each with its arrowhead.
    ListaEstilos.clear();
    LeerModeloAspectos("caldeos", modelo);
    const auto p = Puntos({{"m", 130}, {"e", 10}});
    DibujarLineasAspecto(500, 500, 200, g, p, p, true, 0.0, modelo);
    const auto puntas = g.Buscar("Polygon");
    ASSERT_EQ(puntas.size(), 2u) << g.Volcado();
    EXPECT_EQ((TPunto{puntas[0]->Args[0], puntas[0]->Args[1]}), EnCirculo(10, 0, 200));
    EXPECT_EQ((TPunto{puntas[1]->Args[0], puntas[1]->Args[1]}), EnCirculo(130, 0, 200));
}

TEST_F(LineasAspecto, ConSectasArcosCurvos) {
    LeerModeloAspectos("x2:20", modelo);
    ModoSectas = true;
    Subarmonico = 1.0;
    const auto p = Puntos({{"e", 10}, {"l", 190}});
    DibujarLineasAspecto(500, 500, 200, g, p, p, true, 0.0, modelo);
    const auto t = Trazos();
    ASSERT_GT(t.size(), 10u);  // a curve in many pieces
    EXPECT_EQ(t.front().first, EnCirculo(10, 0, 200));
    EXPECT_EQ(t.back().second, EnCirculo(190, 0, 200));
}

TEST_F(LineasAspecto, EstilosRayadosDelModelo) {
    // Default styles: the square of the classical model is dashed ("Cb"):
    // pieces that all lie on the chord, the first from one end, the last to
    // the other.
    ListaEstilos.clear();
    LeerModeloAspectos("x4:32", modelo);
    const auto p = Puntos({{"e", 0}, {"l", 90}});
    DibujarLineasAspecto(500, 500, 200, g, p, p, true, 0.0, modelo);
    const auto t = Trazos();
    ASSERT_GT(t.size(), 3u);
    const TPunto a = EnCirculo(0, 0, 200), b = EnCirculo(90, 0, 200);
    EXPECT_EQ(t.front().first, a);
    for (auto [u, v] : t) {
        for (TPunto q : {u, v}) {
            const double cruz = double(b.x - a.x) * (q.y - a.y) - double(b.y - a.y) * (q.x - a.x);
            EXPECT_LT(std::abs(cruz) / std::hypot(b.x - a.x, b.y - a.y), 1.5);
        }
    }
    EXPECT_LT(std::hypot(t.back().second.x - b.x, t.back().second.y - b.y), 3.0);
    EXPECT_EQ(g.Primera("LineTo")->Pen.Color & 0xFFFFFF, ColorArmonico(4, 12) & 0xFFFFFF);
}

}  // namespace
