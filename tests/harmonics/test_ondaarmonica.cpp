#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "chartdrawing/colorarmonico.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "harmonics/ondaarmonica.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "tests/comun/textoslegibles.h"
#include "tests/comun/entorno.h"

namespace {

namespace fs = std::filesystem;

using entorno::CarpetaConstruccion;

struct Componentes {
    std::vector<double> h{0}, A{0}, f{0};
    Componentes& Con(double armonico, double amplitud, double fase) {
        h.push_back(armonico);
        A.push_back(amplitud);
        f.push_back(fase);
        return *this;
    }
    int n() const { return static_cast<int>(h.size()) - 1; }
};

// A 96-dpi colour target, put back afterwards.
struct OndaArmonica : ::testing::Test {
    TDispositivo antes = DispositivoActual;
    LienzoGrabador l{1400, 1000, 96};
    void SetUp() override {
        DispositivoActual = {};
        DispositivoActual.Lienzo = &l;
        DispositivoActual.PuntosPulgadaX = DispositivoActual.PuntosPulgadaY = 96;
        DispositivoActual.ModoColor = 2;
    }
    void TearDown() override { DispositivoActual = antes; }

    // The points of the curve: the first MoveTo after the axis and the LineTos that follow it.
    std::vector<TPunto> Curva(std::size_t desde = 0) const {
        std::vector<TPunto> p;
        bool dentro = false;
        for (std::size_t i = desde; i < l.Llamadas.size(); ++i) {
            const auto& c = l.Llamadas[i];
            if (c.Op == "MoveTo" && !dentro && i > 1) {
                dentro = true;
                p.push_back({c.Args[0], c.Args[1]});
            } else if (c.Op == "LineTo" && dentro) {
                p.push_back({c.Args[0], c.Args[1]});
                if (p.size() == 431) break;
            }
        }
        return p;
    }
};

TEST_F(OndaArmonica, SumaYArmonicosDominantes) {
    Componentes c;
    c.Con(1, 1, 0).Con(2.4, 2, 0).Con(3, 2, 0);
    EXPECT_NEAR(SumaOndaArmonica(c.h, c.A, c.f, c.n(), 0), 5, 1e-12);
    EXPECT_EQ(ArmonicoDominanteMax, 2);  // tie of 2 and 2: the earlier one, rounded
    EXPECT_EQ(ArmonicoDominanteMin, 0);  // no term below 0
    SumaOndaArmonica(c.h, c.A, c.f, c.n(), 180);
    EXPECT_EQ(ArmonicoDominanteMin, 3);  // 2 cos 540 = -2, 2 cos(432) > 0, cos 180 = -1
    EXPECT_EQ(ArmonicoDominanteMax, 2);
    EXPECT_EQ(SumaOndaArmonica(c.h, c.A, c.f, 0, 10), 0);
    EXPECT_EQ(ArmonicoDominanteMax, 0);
    // More components asked for than given: only those given count.
    EXPECT_NEAR(SumaOndaArmonica(c.h, c.A, c.f, 500, 0), 5, 1e-12);
}

// A cosine over its degree axis, with the phase and amplitude annotation:
// the peak stays low enough for the phase arrow to stand inside the box,
// and the value scale on the left reads the wave's own values.
TEST_F(OndaArmonica, UnCosenoEmpiezaYVuelveArriba) {
    Componentes c;
    c.Con(1, 1, 0);
    const int ancho = 1300, alto = 420;
    DibujarOndaArmonica(c.h, c.A, c.f, l, 0, 0, ancho, alto, "wt", 1, 1.0);
    const int y0 = alto / 2, x0 = ancho / 13, W = ancho * 11 / 13;
    const auto eje = l.Llamadas.at(1);
    EXPECT_EQ(eje.Op, "LineTo");
    EXPECT_EQ(eje.Args, (std::vector<int>{x0 + W, y0}));
    const auto p = Curva();
    ASSERT_EQ(p.size(), 431u);
    const int pico = y0 - p[0].y;
    EXPECT_GT(pico, 120);
    EXPECT_LE(pico, 200);  // round(420 / 2.1): at most the full half-height
    EXPECT_EQ(p[0].x, x0);
    EXPECT_NEAR(p[180].y, y0 + pico, 1);
    EXPECT_EQ(p[360], (TPunto{x0 + static_cast<int>(Round(W * 360 / 430.0)), p[0].y}));
    EXPECT_EQ(p[430].x, x0 + W);
    EXPECT_TRUE(ComprobarTextosLegibles(l, {0, 0, ancho, alto}));
    // The value 1 of the scale stands at the peak's height, 0 on the axis, left of the axis' start.
    for (const auto& [texto, y] : {std::pair{"1.0", p[0].y}, std::pair{"0.0", y0}}) {
        const auto* t = l.BuscarTexto(texto);
        ASSERT_NE(t, nullptr) << texto;
        const int h = l.AlturaFuente(t->Font);
        EXPECT_NEAR(t->Args[1] + h / 2, y, 1) << texto;
        EXPECT_LT(t->Args[0] + (6 * h * 3 + 5) / 10, x0);
    }
    const auto* nombre = l.BuscarTexto("Amplitud");
    ASSERT_NE(nombre, nullptr);
    // xmax stayed at 0 degrees: the amplitude arrow stands at x0 and its label
    // just right of it, clear of the value scale, at a size that reads in
    // the box (never the 3 pixels of a small cell).
    const LlamadaLienzo* flecha = nullptr;
    for (const auto* t : l.Buscar("TextOut"))
        if (t->Texto == "Amplitud" && t->Font.Escapamiento == 0) flecha = t;
    ASSERT_NE(flecha, nullptr);
    const int h = l.AlturaFuente(flecha->Font);
    EXPECT_GE(h, DecimasMmAPixeles(25));
    EXPECT_GT(flecha->Args[0], x0);
    EXPECT_LT(flecha->Args[0], x0 + h);
    ASSERT_NE(l.BuscarTexto(" Fase "), nullptr);
    // Degree labels every 60 degrees, and the axis' name.
    for (const char* t : {"0", "60", "120", "180", "240", "300", "360", "420", "grados"})
        EXPECT_NE(l.BuscarTexto(t), nullptr) << t;
    EXPECT_EQ(l.BuscarTexto("430"), nullptr);
}

// A sum far larger than the scale given (a square wave's terms: 1 + 1/3 +
// 1/5 ... at 0 degrees) ran off the top and bottom of its box: it stays
// inside, and the value scale reaches the wave's height.
TEST_F(OndaArmonica, SumaMayorQueLaEscalaQuedaEnSuCaja) {
    Componentes c;
    for (int k = 1; k <= 9; k += 2) c.Con(k, 4.0 / k, 0);
    const int arriba = 30, alto = 300;
    DibujarOndaArmonica(c.h, c.A, c.f, l, 20, arriba, 640, alto, "wt", c.n(), 1.5);
    const auto p = Curva();
    ASSERT_EQ(p.size(), 431u);
    int mayor = 1 << 30;
    for (const TPunto& q : p) {
        EXPECT_GE(q.y, arriba);
        EXPECT_LE(q.y, arriba + alto);
        mayor = std::min(mayor, q.y);
    }
    EXPECT_TRUE(ComprobarTextosLegibles(l, {20, arriba, 660, arriba + alto}));
    // Every number of the scale stands where the wave would reach that value
    // (the peak at 0 degrees is the sum of the amplitudes).
    const double suma = 4.0 + 4.0 / 3 + 4.0 / 5 + 4.0 / 7 + 4.0 / 9;
    const int y0 = arriba + alto / 2;
    int numeros = 0;
    for (const auto* t : l.Buscar("TextOut"))
        if (t->Font.Escapamiento == 0 &&
            t->Args[0] + (6 * l.AlturaFuente(t->Font) * int(t->Texto.size()) + 5) / 10 < 20 + 640 / 13 - 2) {
            ++numeros;
            EXPECT_NEAR(t->Args[1] + l.AlturaFuente(t->Font) / 2, y0 - std::stod(t->Texto) * (y0 - mayor) / suma, 2)
                << t->Texto;
        }
    EXPECT_GE(numeros, 3);
}

TEST_F(OndaArmonica, AnchoDePluma) {
    Componentes c;
    c.Con(1, 1, 0);
    struct Caso {
        const char* opcion;
        double decimas;
    };
    for (const Caso caso : {Caso{"w", 5}, Caso{"wg", 10}, Caso{"wgG", 15}, Caso{"wG", 15}}) {
        l.Limpiar();
        DibujarOndaArmonica(c.h, c.A, c.f, l, 0, 0, 1300, 420, caso.opcion, 1, 1.0);
        const auto p = Curva();
        ASSERT_FALSE(p.empty());
        const auto lineas = l.Buscar("LineTo");
        EXPECT_EQ(lineas.at(3)->Pen.Ancho, DecimasMmAPixeles(caso.decimas)) << caso.opcion;
        EXPECT_EQ(lineas.at(0)->Pen.Ancho, DecimasMmAPixeles(5)) << caso.opcion;  // the axis
    }
}

TEST_F(OndaArmonica, DomDibujaCadaComponenteConSuRotulo) {
    Componentes c;
    // Each label stands over a peak where its component is the largest term.
    // The second component is harmonic 3: its label is found by harmonic
    // number, not by its place in the list.
    c.Con(1, 1, 0).Con(3, 1, 0);
    const int alto = 420;
    DibujarOndaArmonica(c.h, c.A, c.f, l, 0, 0, 1300, alto, "dom", 2, 1.0);
    const int y0 = alto / 2;
    const double Ay = 200;
    // After the axis: 430 segments per pass, then the degree ticks.
    const auto lineas = l.Buscar("LineTo");
    ASSERT_GE(lineas.size(), 1u + 2 * 430);
    for (int p = 1; p <= 2; ++p) {
        int arriba = y0, abajo = 0;
        for (int i = 1; i <= 430; ++i) {
            const int y = lineas[(p - 1) * 430 + i]->Args[1];
            arriba = std::min(arriba, y);
            abajo = std::max(abajo, y);
        }
        EXPECT_NEAR(y0 - arriba, Ay * 0.5 * (1 + c.A[p]), 1.0) << p;
        EXPECT_NEAR(y0 - abajo, Ay * 0.5 * (1 - c.A[p]), 1.0) << p;
    }
    // Each component in a colour of its own, named in the key in that colour,
    // and its peak label named alike inside the graph.
    const TColor c1 = lineas[1]->Pen.Color, c2 = lineas[431]->Pen.Color;
    EXPECT_NE(c1, c2);
    const int margenClave = 1300 / 13 + 1300 * 11 / 13;
    for (const auto& [clave, color] : {std::pair{"H1", c1}, std::pair{"H3", c2}}) {
        int enClave = 0, sobrePico = 0;
        for (const auto* t : l.Buscar("TextOut")) {
            if (t->Texto != clave) continue;
            EXPECT_EQ(t->Font.Color, color) << clave;
            ++(t->Args[0] > margenClave ? enClave : sobrePico);
        }
        EXPECT_EQ(enClave, 1) << clave;
        EXPECT_GE(sobrePico, 1) << clave;
    }
}

// The component waves are drawn as 0.5 + 0.5 A cos, so their scale says that
// formula, runs over the values drawn only (0..1 here, no negative numbers)
// and stands where the curves are: 1.0 at the crest of a unit component. A
// line at the foot tells how to read 0.5.
TEST_F(OndaArmonica, DomNombraLoQueDibujaSuEscala) {
    Componentes c;
    c.Con(1, 1, 0).Con(3, 0.5, 40);
    const int alto = 600;
    const double escala = 2.4;
    DibujarOndaArmonica(c.h, c.A, c.f, l, 0, 0, 1300, alto, "dom", 2, escala);
    const int y0 = alto / 2;
    const double Ay = Round(alto / 2.1);
    EXPECT_NE(l.BuscarTexto("0.5 + 0.5\xB7" "A\xB7" "cos"), nullptr);
    EXPECT_EQ(l.BuscarTexto("Amplitud"), nullptr);
    std::set<std::string> numeros;
    for (const auto* t : l.Buscar("TextOut"))
        if (t->Args[0] < 1300 / 13 && t->Texto.find('.') != std::string::npos && t->Texto.size() <= 5) {
            numeros.insert(t->Texto);
            EXPECT_EQ(t->Texto.find('-'), std::string::npos) << t->Texto;
        }
    ASSERT_TRUE(numeros.count("0.0") && numeros.count("1.0")) << numeros.size();
    const auto* uno = l.BuscarTexto("1.0");
    EXPECT_NEAR(uno->Args[1] + l.AlturaFuente(uno->Font) / 2.0, y0 - Ay / escala, 2);
    bool nota = false;
    for (const std::string& t : l.Textos()) nota = nota || t.find("0.5 + 0.5\xB7" "A\xB7" "cos(h\xB7" "x - fase)") != std::string::npos;
    EXPECT_TRUE(nota);
    EXPECT_TRUE(ComprobarTextosLegibles(l, {0, 0, 1300, alto}, {.AlturaMinima = 9}));
}

TEST_F(OndaArmonica, FranjasEnElColorDelArmonicoDominante) {
    Componentes c;
    c.Con(1, 1, 0).Con(2, 0.7, 0);
    DibujarOndaArmonica(c.h, c.A, c.f, l, 0, 0, 1300, 420, "wc", 2, 2.0);
    const auto franjas = l.Buscar("Polygon");
    ASSERT_EQ(franjas.size(), 430u);
    for (int i = 1; i <= 430; ++i) {
        const double v = SumaOndaArmonica(c.h, c.A, c.f, 2, i);
        const int dominante = v > 0 ? ArmonicoDominanteMax : ArmonicoDominanteMin;
        const auto* f = franjas[i - 1];
        ASSERT_EQ(f->Brush.Color, ColorDeFondo(ColorArmonico(dominante, 12))) << i;
        ASSERT_EQ(f->Pen.Color, ColorDeDispositivo(ColorArmonico(dominante, 12))) << i;
        ASSERT_EQ(f->Args.size(), 8u);
        ASSERT_EQ(f->Args[1], 210);  // previous x at the baseline
        ASSERT_EQ(f->Args[7], 210);
    }
    // At 0..90 degrees harmonic 1 dominates a positive sum; at 180 the sum
    // is negative and harmonic 1 (cos 180 = -1) is the smallest term.
    EXPECT_EQ(franjas[9]->Brush.Color, ColorDeFondo(ColorArmonico(1, 12)));
    // The key: a swatch of each strip colour with its harmonic.
    std::set<TColor> muestras;
    for (const auto* r : l.Buscar("Rectangle")) muestras.insert(r->Brush.Color);
    std::set<TColor> usados;
    for (const auto* f : franjas) usados.insert(f->Brush.Color);
    EXPECT_EQ(muestras, usados);
    for (const auto* f : franjas)
        for (int k : {1, 2})
            if (f->Brush.Color == ColorDeFondo(ColorArmonico(k, 12))) {
                EXPECT_NE(l.BuscarTexto("H" + std::to_string(k)), nullptr) << k;
            }
}

TEST_F(OndaArmonica, SinComponentesOEscalaNulaNoDibuja) {
    Componentes c;
    DibujarOndaArmonica(c.h, c.A, c.f, l, 0, 0, 1300, 420, "w", 0, 1.0);
    c.Con(1, 1, 0);
    DibujarOndaArmonica(c.h, c.A, c.f, l, 0, 0, 1300, 420, "w", 1, 0.0);
    DibujarEspectroArmonico(c.h, c.A, c.f, l, 0, 0, 1300, 420, 15, 1, 0.0);
    DibujarEspectroArmonico(c.h, c.A, c.f, l, 0, 0, 1300, 420, 0, 1, 1.0);
    EXPECT_TRUE(l.Llamadas.empty());
}

// Harmonic numbers under the axis (the value scale's numbers stand left of it).
std::vector<std::string> NumerosDeArmonico(const LienzoGrabador& l, int y0) {
    std::vector<std::string> v;
    for (const auto* t : l.Buscar("TextOut"))
        if (t->Args[1] > y0 && t->Texto.find_first_not_of("0123456789") == std::string::npos) v.push_back(t->Texto);
    return v;
}

TEST_F(OndaArmonica, EspectroDeBarras) {
    Componentes c;
    for (int k = 1; k <= 15; ++k) c.Con(k, 0.5, 0);
    c.Con(2.5, 1, 0);  // not a whole harmonic: no bar
    c.Con(4, 1, 0);    // the last component of harmonic 4 wins
    const int ancho = 1000, alto = 450, mmax = 15;
    DibujarEspectroArmonico(c.h, c.A, c.f, l, 0, 0, ancho, alto, mmax, c.n(), 1.0);
    const int y0 = alto / 2, x0 = ancho / 5, L = ancho * 3 / 5, B = 200;
    const auto lineas = l.Buscar("LineTo");
    ASSERT_GE(lineas.size(), 1u + mmax + 1);
    EXPECT_EQ(lineas[0]->Args, (std::vector<int>{x0 + static_cast<int>(Round(16.0 / 15 * L)), y0}));
    for (int m = 0; m <= mmax; ++m) {
        const auto* barra = lineas[1 + m];
        const int esperada = m == 0 ? 0 : m == 4 ? B : B / 2;
        EXPECT_EQ(barra->Args, (std::vector<int>{x0 + static_cast<int>(Round(double(m) / mmax * L)), y0 - esperada}))
            << m;
    }
    EXPECT_EQ(NumerosDeArmonico(l, y0), (std::vector<std::string>{"0", "5", "10", "15"}));
    // Both axes named; every amplitude of the scale at the height of a bar that long.
    EXPECT_NE(l.BuscarTexto("Arm\xF3nico"), nullptr);
    EXPECT_NE(l.BuscarTexto("Amplitud"), nullptr);
    int valores = 0;
    for (const auto* t : l.Buscar("TextOut"))
        if (t->Args[1] < y0 + 10 && t->Font.Escapamiento == 0 && t->Texto.find('.') != std::string::npos) {
            ++valores;
            EXPECT_NEAR(t->Args[1] + l.AlturaFuente(t->Font) / 2, y0 - std::stod(t->Texto) * B, 1) << t->Texto;
            EXPECT_LT(t->Args[0], x0);
        }
    EXPECT_GE(valores, 3);
    EXPECT_TRUE(ComprobarTextosLegibles(l, {0, 0, ancho, alto}));
}

// A spectrum asked for over harmonics 1-24 while the page passes 15 as the
// highest harmonic: the axis and the bars reach 24, none is dropped.
TEST_F(OndaArmonica, EspectroHastaElMayorArmonicoPedido) {
    Componentes c;
    for (int k = 1; k <= 24; ++k) c.Con(k, 1.0 / k, 0);
    const int ancho = 1000, alto = 450, y0 = alto / 2, x0 = ancho / 5, L = ancho * 3 / 5;
    DibujarEspectroArmonico(c.h, c.A, c.f, l, 0, 0, ancho, alto, 15, c.n(), 1.0);
    const auto lineas = l.Buscar("LineTo");
    ASSERT_GE(lineas.size(), 1u + 25);
    EXPECT_EQ(lineas[0]->Args[0], x0 + static_cast<int>(Round(25.0 / 24 * L)));
    EXPECT_EQ(lineas[25]->Args, (std::vector<int>{x0 + L, y0 - static_cast<int>(Round(200.0 / 24))}));
    EXPECT_EQ(NumerosDeArmonico(l, y0), (std::vector<std::string>{"0", "5", "10", "15", "20"}));
}

// In a page cell (a box some 460 pixels wide) the harmonic numbers came out at
// a tenth of the axis, over 30 pixels tall, and a scale below the largest
// amplitude lifted the bars out of the box. The numbers take the wave
// graph's size and every bar stops at the box's edge.
TEST_F(OndaArmonica, EspectroEnSuCajaConNumerosLegibles) {
    Componentes c;
    c.Con(1, 1.27, 0).Con(3, 0.42, 0).Con(5, 0.25, 0).Con(7, 0.18, 0);
    struct Caso {
        int ancho, alto;
        double escala;
    };
    for (const Caso caso : {Caso{460, 480, 1.27}, Caso{1300, 420, 1.27}, Caso{460, 480, 0.3}, Caso{160, 120, 1.27}}) {
        SCOPED_TRACE(std::to_string(caso.ancho) + "x" + std::to_string(caso.alto) + " / " + std::to_string(caso.escala));
        l.Limpiar();
        DibujarEspectroArmonico(c.h, c.A, c.f, l, 30, 40, caso.ancho, caso.alto, 15, c.n(), caso.escala);
        EXPECT_TRUE(ComprobarTextosLegibles(l, {30, 40, 30 + caso.ancho, 40 + caso.alto}));
        const int y0 = 40 + caso.alto / 2;
        std::vector<const LlamadaLienzo*> numeros;
        for (const auto* t : l.Buscar("TextOut"))
            if (t->Args[1] > y0 && t->Texto.find_first_not_of("0123456789") == std::string::npos) numeros.push_back(t);
        ASSERT_EQ(numeros.size(), 4u);
        // The degree numbers' size of the wave graph, never a tenth of the axis in a wide box.
        const double esperada = AlturaNumerosEspectro(caso.ancho);
        EXPECT_LT(esperada, std::max(caso.ancho * 0.035, 12.0));
        for (const auto* t : numeros) EXPECT_NEAR(l.AlturaFuente(t->Font), esperada, 2) << t->Texto;
        // The bars of harmonics 1 and 3 in proportion while both fit; the first reaches the top otherwise.
        const auto lineas = l.Buscar("LineTo");
        const int b1 = y0 - lineas[2]->Args[1], b3 = y0 - lineas[4]->Args[1];
        if (caso.escala >= 1.27)
            EXPECT_NEAR(double(b1) / b3, 1.27 / 0.42, 0.1);
        else
            EXPECT_EQ(lineas[2]->Args[1], 40);
    }
}

// Six components as a sum wave with phase and amplitude arrows, as the sum coloured by dominant harmonic, as six keyed component waves and as a bar spectrum.
TEST(OndaArmonicaImagenes, EscribePng) {
    AsegurarAplicacionQt();
    const TDispositivo antes = DispositivoActual;
    Componentes c;
    c.Con(1, 1, 30).Con(2, 0.6, 100).Con(3, 0.45, 200).Con(4, 0.3, 10).Con(5, 0.25, 300).Con(7, 0.2, 80);
    struct Caso {
        const char* archivo;
        const char* opcion;
        double escala;
    };
    for (const Caso caso : {Caso{"formula_xwt.png", "wt", 2.4}, Caso{"formula_xwcg.png", "wcg", 2.4},
                            Caso{"formula_dom.png", "dom", 2.4}, Caso{"formula_xe.png", "e", 1.0}}) {
        auto imagen = CrearLienzoImagen(900, 600, 96);
        ASSERT_NE(imagen, nullptr);
        LienzoGrabadorCopia copia(*imagen);
        DispositivoActual = {};
        DispositivoActual.Lienzo = &copia;
        DispositivoActual.PuntosPulgadaX = DispositivoActual.PuntosPulgadaY = 96;
        DispositivoActual.ModoColor = 2;
        if (caso.opcion[0] == 'e')
            DibujarEspectroArmonico(c.h, c.A, c.f, copia, 20, 20, 860, 560, 15, c.n(), caso.escala);
        else
            DibujarOndaArmonica(c.h, c.A, c.f, copia, 20, 20, 860, 560, caso.opcion, c.n(), caso.escala);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {20, 20, 880, 580}, {.AlturaMinima = 9})) << caso.archivo;
        if (std::string(caso.opcion) == "dom") {
            // The component waves' scale names what they are drawn as, not an amplitude.
            EXPECT_NE(copia.BuscarTexto("0.5 + 0.5\xB7" "A\xB7" "cos"), nullptr);
            EXPECT_EQ(copia.BuscarTexto("Amplitud"), nullptr);
            for (const char* clave : {"H1", "H2", "H3", "H4", "H5", "H7"}) EXPECT_NE(copia.BuscarTexto(clave), nullptr) << clave;
        } else {
            EXPECT_NE(copia.BuscarTexto("Amplitud"), nullptr) << caso.archivo;
        }
        // The wave keeps off the degree labels: no point of it inside a label's box.
        if (caso.opcion[0] != 'e') {
            int cruces = 0;
            for (std::size_t i = 0; i < copia.Llamadas.size(); ++i) {
                const LlamadaLienzo& t = copia.Llamadas[i];
                if (t.Op != "TextOut" || t.Texto.empty() || t.Texto.find_first_not_of("0123456789") != std::string::npos ||
                    std::stoi(t.Texto) % 60 != 0 || !copia.Medidas.count(i))
                    continue;
                const auto& m = copia.Medidas.at(i);
                const int x1 = t.Args[0] + m.Izquierda, x2 = x1 + m.Ancho, y1 = t.Args[1] + m.Alto / 5,
                          y2 = t.Args[1] + m.Alto * 4 / 5;
                for (const LlamadaLienzo& w : copia.Llamadas)
                    if (w.Op == "LineTo" && w.Args[0] > x1 && w.Args[0] < x2 && w.Args[1] > y1 && w.Args[1] < y2)
                        ++cruces;
            }
            EXPECT_EQ(cruces, 0) << caso.archivo;
        }
        ASSERT_TRUE(imagen->GuardarPNG((CarpetaConstruccion() / caso.archivo).string()));
    }
    DispositivoActual = antes;
}

}  // namespace
