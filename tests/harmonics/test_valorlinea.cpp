// Line values of the harmogram on hand-made point tables, the wave shape,
// the pair table and the lunisolar period polynomials.
#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "foundations/estadoinicial.h"
#include "harmonics/valorlinea.h"

namespace {

TEntradaTabla Punto(char modo, char letra, double longitud, double distancia = 149597870.7) {
    return {modo, letra, longitud, distancia};
}

// One aspect line: harmonic, angle, orb, weight.
TModeloAspectos Modelo(int armonico, double angulo, double orbe, double peso = 1.0) {
    TModeloAspectos m;
    m.NumEntradas = m.NumLineas = 1;
    m.Lineas[1] = {armonico, 1, angulo, orbe, peso};
    return m;
}

class ValorLinea : public ::testing::Test {
protected:
    void SetUp() override { FijarValoresIniciales(); }

    double Valor(const std::string& onda, const std::vector<TEntradaTabla>& r, const std::vector<TEntradaTabla>& e,
                 bool pemDistinto = true) {
        p.Onda = onda;
        p.Modelo = &modelo;
        p.Parejas = &parejas;
        p.PemDistinto = pemDistinto;
        return CalcularValorLinea(OpcionesCarta, carta, p, r, e);
    }

    TCarta carta;
    TModeloAspectos modelo = Modelo(1, 0.0, 10.0);
    TTablaParejas parejas{};
    TParametrosLinea p;
};

TEST(FormaOnda, GaussianaQueCaeACero) {
    EXPECT_DOUBLE_EQ(FormaOnda(0.0), 1.0);
    EXPECT_DOUBLE_EQ(FormaOnda(1.0), 0.0);
    EXPECT_DOUBLE_EQ(FormaOnda(1.5), 0.0);
    EXPECT_DOUBLE_EQ(FormaOnda(-1.5), 0.0);
    for (double x : {0.1, 0.37, 0.5, 0.9, 0.99}) EXPECT_DOUBLE_EQ(FormaOnda(-x), FormaOnda(x)) << x;
    EXPECT_NEAR(FormaOnda(0.5), std::exp(-1.0), 1e-12);  // a node of the table
    EXPECT_NEAR(FormaOnda(30.0 / 36), std::exp(-4.0 * 25 / 36), 1e-12);
}

TEST(ResultanteMedia, LargoYDireccion) {
    double r, fase, w;
    ResultanteMedia({0.f, 120.f, 240.f}, {1.f, 1.f, 1.f}, 3, 1.0, r, fase, w);
    EXPECT_NEAR(r, 0.0, 1e-6);
    ResultanteMedia({10.f, 130.f, 250.f}, {1.f, 1.f, 1.f}, 3, 3.0, r, fase, w);
    EXPECT_NEAR(r, 1.0, 1e-6);
    EXPECT_NEAR(fase, 30.0, 1e-4);
    EXPECT_DOUBLE_EQ(w, 3.0);
    ResultanteMedia({10.f, 20.f}, {0.f, 0.f}, 2, 1.0, r, fase, w);
    EXPECT_EQ(r, 0.0);
}

TEST_F(ValorLinea, FormulasDeLaResultante) {
    modelo = Modelo(3, 0.0, 10.0);
    // Emitters and receivers at the same third of the circle: R = 1, n = 3.
    const std::vector<TEntradaTabla> r = {Punto('R', 'l', 0.0)};
    const std::vector<TEntradaTabla> e = {Punto('T', 'h', 120.0), Punto('T', 'v', 240.0)};
    struct Caso {
        const char* onda;
        double valor;
    };
    for (const Caso& c : {Caso{"C", 0.0}, Caso{"v", 3.0}, Caso{"E", 9.0}, Caso{"F", 15.0}, Caso{"M", 15.0}})
        EXPECT_NEAR(Valor(c.onda, r, e), c.valor, 1e-5) << c.onda;
    // Without points R is 0: C gives n, V and E give 0.
    EXPECT_EQ(Valor("C", {}, {}), 0.0);
    EXPECT_NEAR(Valor("C", {Punto('R', 'l', 0.0)}, {Punto('T', 'h', 60.0)}), 2.0, 1e-5);
    EXPECT_NEAR(Valor("V", {Punto('R', 'l', 0.0)}, {Punto('T', 'h', 60.0)}), 0.0, 1e-5);
}

TEST_F(ValorLinea, FormulaHFrenteAlAscendente) {
    carta.FijarFechaNumeros(2000, 1, 1, 12, 0, 0, 0.0);
    carta.FijarLugar(0.0, 40.4, -3.7);
    modelo = Modelo(2, 0.0, 10.0);
    // H reads the emitters only: two points whose doubled longitudes meet at 70 degrees.
    const std::vector<TEntradaTabla> e = {Punto('T', 'h', 35.0), Punto('T', 'v', 215.0)};
    const double asc = Cuspide(carta, 1);
    EXPECT_NEAR(Valor("H", {Punto('R', 'l', 0.0)}, e), 2.0 * std::cos((70.0 - 2.0 * asc) * M_PI / 180), 1e-5);
    EXPECT_NEAR(Valor("H/c", {}, e), 2.0 * std::cos((70.0 - 2.0 * Cuspide(carta, 10)) * M_PI / 180), 1e-5);
}

TEST_F(ValorLinea, IntensidadesDeUnaPareja) {
    const std::vector<TEntradaTabla> r = {Punto('R', 'l', 0.0)};
    const std::vector<TEntradaTabla> e = {Punto('T', 'h', 5.0)};
    struct Caso {
        const char* onda;
        double valor;
    };
    for (const Caso& c : {Caso{"Triangular", 0.5}, Caso{"B", 0.5}, Caso{"R", 1.0}, Caso{"G", std::exp(-0.5)},
                          Caso{"L", 1.0 / 3.0}, Caso{"suave", FormaOnda(0.5)}, Caso{"", 0.5}})
        EXPECT_NEAR(Valor(c.onda, r, e), c.valor, 1e-12) << c.onda;
    // The windows: L reaches three orbs, G 1.5 x 1.4142 orbs, the others one orb.
    EXPECT_NEAR(Valor("L", r, {Punto('T', 'h', 29.99)}), 1.0 / (1.0 + 2.0 * std::pow(2 * 29.99 / 10, 2)), 1e-12);
    EXPECT_GT(Valor("L", r, {Punto('T', 'h', 29.99)}), 1.0 / 73.0);
    EXPECT_GT(Valor("G", r, {Punto('T', 'h', 21.0)}), 0.0);
    EXPECT_EQ(Valor("G", r, {Punto('T', 'h', 21.3)}), 0.0);
    EXPECT_EQ(Valor("T", r, {Punto('T', 'h', 10.5)}), 0.0);
    // B grows toward the edge of the window.
    EXPECT_GT(Valor("B", r, {Punto('T', 'h', 9.0)}), Valor("B", r, e));
}

TEST_F(ValorLinea, PromedioPonderadoSobreParejas) {
    // Two pairs, one inside (I = 0.5) and one outside the window: N = 2, A = 0.5, S = 2.
    const std::vector<TEntradaTabla> r = {Punto('R', 'l', 0.0), Punto('R', 'h', 90.0)};
    const std::vector<TEntradaTabla> e = {Punto('T', 'v', 5.0)};
    EXPECT_NEAR(Valor("T", r, e), 0.5, 1e-12);
    // The aspect's weight multiplies its intensity.
    modelo = Modelo(1, 0.0, 10.0, 3.0);
    EXPECT_NEAR(Valor("T", r, e), 1.5, 1e-12);
}

TEST_F(ValorLinea, MismosPuntosCuentanCadaParejaUnaVez) {
    TablaDeParejas(&carta, &carta, "R:lh", "R:lh", parejas);
    EXPECT_EQ(parejas[SlotDeLetra('l')][SlotDeLetra('h')], 64);
    EXPECT_EQ(parejas[SlotDeLetra('l')][SlotDeLetra('v')], 0);
    const std::vector<TEntradaTabla> puntos = {Punto('R', 'l', 0.0), Punto('R', 'h', 5.0)};
    // Pairs (l, h) and (h, l), each I = 0.5 at half weight; no point pairs with itself.
    EXPECT_NEAR(Valor("T", puntos, puntos, false), 0.5, 1e-12);

    TCarta otra;
    TablaDeParejas(&carta, &otra, "R:lh", "R:lh", parejas);
    EXPECT_EQ(parejas[SlotDeLetra('l')][SlotDeLetra('h')], 128);
    EXPECT_EQ(parejas[0][0], 128);
}

TEST_F(ValorLinea, ArmonicoCeroYDenominadoresNulos) {
    modelo = Modelo(0, 0.0, 10.0);
    const std::vector<TEntradaTabla> r = {Punto('R', 'l', 0.0)};
    const std::vector<TEntradaTabla> e = {Punto('T', 'h', 77.0)};
    EXPECT_NEAR(Valor("R", r, e), 1.0, 1e-12);  // harmonic 0: every pair is exact
    LeerResonancia("Resonancia", p);
    ASSERT_TRUE(p.Resonancia);
    EXPECT_EQ(Valor("R", r, e), 0.0);  // resonance of harmonic 0 has no multiples
    LeerResonancia("No", p);

    modelo = Modelo(1, 0.0, 0.0);  // an orb of 0 never holds an aspect
    EXPECT_EQ(Valor("T", r, {Punto('T', 'h', 0.0)}), 0.0);
    // Mass weights of a point at distance 0 and of a body without mass.
    LeerResonancia("marea", p);
    EXPECT_FALSE(p.Resonancia);
    EXPECT_TRUE(p.Marea);
    modelo = Modelo(1, 0.0, 10.0);
    const double v = Valor("T", {Punto('R', 'l', 0.0, 0.0)}, {Punto('T', 'h', 5.0, 0.0)});
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(std::isfinite(Valor("C", {Punto('R', 'l', 0.0, 0.0)}, {Punto('T', 'h', 5.0, 0.0)})));
}

TEST(Resonancia, InterruptoresDeRES) {
    struct Caso {
        const char* res;
        bool resonancia, marea, inercia, cdg;
    };
    for (const Caso& c : {Caso{"Resonancia", true, false, false, false}, Caso{"si", true, false, false, false},
                          Caso{"marea", false, true, false, false}, Caso{"inercia", false, false, true, false},
                          Caso{"cdg", false, false, false, true}, Caso{"Marea", false, false, false, false},
                          Caso{"No", false, false, false, false}}) {
        TParametrosLinea p;
        LeerResonancia(c.res, p);
        EXPECT_EQ(p.Resonancia, c.resonancia) << c.res;
        EXPECT_EQ(p.Marea, c.marea) << c.res;
        EXPECT_EQ(p.Inercia, c.inercia) << c.res;
        EXPECT_EQ(p.Cdg, c.cdg) << c.res;
    }
}

TEST(PeriodosLunisolares, EnLaEpocaYUnSigloDespues) {
    long double t, nodos, anio, sinodico, mes;
    CalcularPeriodosLunisolares(false, 36525.0L, 36525.0L, t, nodos, anio, sinodico, mes);
    EXPECT_EQ(t, 0.0L);
    EXPECT_NEAR(double(nodos), 6798.383479, 1e-12);
    EXPECT_NEAR(double(anio), 365.2421896698, 1e-12);
    EXPECT_NEAR(double(sinodico), 29.5305888531, 1e-12);
    EXPECT_NEAR(double(mes), 27.32158227, 1e-12);
    CalcularPeriodosLunisolares(true, 36525.0L, 36525.0L, t, nodos, anio, sinodico, mes);
    EXPECT_NEAR(double(anio), 365.2563628045, 1e-10);
    EXPECT_NEAR(double(mes), 27.3216624340193, 1e-12);
    EXPECT_NEAR(double(sinodico), 29.5305888531, 1e-12);
    CalcularPeriodosLunisolares(false, 73050.0L, 36525.0L, t, nodos, anio, sinodico, mes);
    EXPECT_EQ(t, 1.0L);
    EXPECT_NEAR(double(mes), 27.32158227 * (1 + 4.68e-9), 1e-12);
    EXPECT_NEAR(double(nodos), 6798.383479 + 0.014558 + 0.000023, 1e-9);
}

}  // namespace
