// The star visibility diagram: the reference file, the window, the co-rising
// curve against the textbook semi-arc, the points at several epochs, their
// colours and labels, the reference file's bare name and the shared
// obliquity put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "entorno_visibilidad.h"
#include "foundations/colores.h"
#include "platform/texto1252.h"
#include "sky/diagramazacuto.h"
#include "tests/comun/textoslegibles.h"

namespace {

using pruebas_cielo::EntornoVisibilidad;
using pruebas_cielo::Lineas;
constexpr double Rad = std::numbers::pi / 180.0;

TEST(DiagramaZacuto, ArchivoDeReferencia) {
    const TReferenciaZacuto r = LeerReferenciaZacuto(Lineas({"Rigel al orto", "-8.2", "40", "100.5", " 75 ", "120"}));
    EXPECT_EQ(r.Titulo, "Rigel al orto");
    EXPECT_DOUBLE_EQ(r.Declinacion, -8.2);
    EXPECT_DOUBLE_EQ(r.MedioCielo, 100.5);
    EXPECT_DOUBLE_EQ(r.Ascendente, 75);
    EXPECT_DOUBLE_EQ(r.Descendente, 120);
    EXPECT_EQ(LeerReferenciaZacuto(std::string(200, 'T') + "\n1\n2\n3\n4\n5\n").Titulo.size(), 120u);
    for (const std::string& malo : {std::string(), Lineas({"t", "1", "2", "3", "4"}), Lineas({"t", "1", "x", "3", "4", "5"})})
        EXPECT_THROW(LeerReferenciaZacuto(malo), std::runtime_error);
}

TEST(DiagramaZacuto, Ventana) {
    struct Caso {
        double armonico;
        double paso;
        long long A, B, C, D;
    };
    // Midheaven at right ascension 313.3, declination 4, divisions 12, age 0.
    const Caso casos[] = {
        {1, 5, 57, 68, -2, 4},   // 50 x 30 degrees in steps of 5
        {5, 1, 308, 319, 1, 8},  // 10 x 6 degrees in steps of 1
        {0, 5, 57, 68, -2, 4},   // 0 and below count as 1
        {-3, 5, 57, 68, -2, 4},
    };
    for (const Caso& c : casos) {
        const TVentanaZacuto v = VentanaZacuto(313.3, 4, c.armonico);
        EXPECT_EQ(v.Paso, c.paso) << c.armonico;
        EXPECT_EQ(v.A, c.A) << c.armonico;
        EXPECT_EQ(v.B, c.B) << c.armonico;
        EXPECT_EQ(v.C, c.C) << c.armonico;
        EXPECT_EQ(v.D, c.D) << c.armonico;
    }
}

// alpha = alphaA - SA(phi, deltaA) + SA(phi, delta) with the textbook semi-arc
// SA = acos(-tan phi tan delta).
TEST(DiagramaZacuto, CurvaDeCoOrto) {
    auto sa = [](double phi, double delta) { return std::acos(-std::tan(phi * Rad) * std::tan(delta * Rad)) / Rad; };
    for (double phi : {-33.9, 0.5, 39.0, 51.5}) {
        for (double dA : {-20.0, 0.0, 17.3}) {
            for (double delta = -30; delta <= 30; delta += 7.5) {
                const double esperado = std::fmod(290 - sa(phi, dA) + sa(phi, delta) + 720, 360);
                EXPECT_NEAR(AscensionCoOrto(290, dA, delta, phi), esperado, 1e-6) << phi << " " << delta;
                const double ocaso = std::fmod(40 + sa(phi, dA) - sa(phi, delta) + 720, 360);
                EXPECT_NEAR(AscensionCoOcaso(40, dA, delta, phi), ocaso, 1e-6) << phi << " " << delta;
            }
        }
    }
}

class Diagrama : public EntornoVisibilidad {
protected:
    void SetUp() override {
        EntornoVisibilidad::SetUp();
        TablaEstrellas.assign(MaxEstrellas + 1, TEstrellaFija{});
        NumeroEstrellas = 1;
        TEstrellaFija& a = TablaEstrellas[1];
        a.Nombre = "Altair";
        a.Constelacion = "Aql";
        a.Designacion = "Alp";
        a.Clase = "A7";
        a.Magnitud = 0.77f;
        FijarCarta(carta, 2001, 6, 1, 0, 0, 39, -9);
    }
    int Discos(TColor contorno) const {
        int n = 0;
        for (const auto* l : lienzo.Buscar("Ellipse"))
            if (l->Pen.Color == ColorDeDispositivo(contorno)) ++n;
        return n;
    }
    bool HayTexto(const std::string& parte) const {
        for (const auto& t : lienzo.Textos())
            if (t.find(parte) != std::string::npos) return true;
        return false;
    }
    TCarta carta;
    // Altair near the default midheaven; Venus as a body point.
    std::vector<TPuntoVisible> puntos = {{CodigoDeEstrella(1), 301.8, 29.3}, {"v", 305.0, 20.0}};
};

TEST_F(Diagrama, PuntosEnVariasEpocas) {
    struct Caso {
        const char* guante;
        int discos;
        bool etiquetas;
    };
    for (const Caso& c : {Caso{"", 5, true}, Caso{"n=0", 1, false}}) {
        lienzo.Limpiar();
        TextoGuante = c.guante;
        DibujarTablaZacuto("", "", d, carta, 0, 0, 1200, 800, "Lisboa", puntos);
        EXPECT_EQ(Discos(ColorHsb(180, 1, 1)), c.discos) << c.guante;
        EXPECT_NE(lienzo.BuscarTexto("Aql Altair"), nullptr);
        EXPECT_EQ(lienzo.BuscarTexto("-200") != nullptr, c.etiquetas);
        EXPECT_EQ(lienzo.BuscarTexto("100") != nullptr, c.etiquetas);
    }
    // A body: grey outline, white fill; a third of a letter wide at least, where
    // the size of magnitude 6 would be a speck.
    const LlamadaLienzo* cuerpo = nullptr;
    for (const auto* l : lienzo.Buscar("Ellipse"))
        if (l->Pen.Color == ColorDeDispositivo(RGB(128, 128, 128))) cuerpo = l;
    ASSERT_NE(cuerpo, nullptr);
    EXPECT_EQ(cuerpo->Brush.Color & 0xFFFFFF, RGB(255, 255, 255));
    const int r = DecimasMmAPixeles(0.7 * (7 - 6) / 0.7);
    EXPECT_GT(cuerpo->Args[2] - cuerpo->Args[0], 2 * r);
    EXPECT_GE(cuerpo->Args[2] - cuerpo->Args[0], 2 * (lienzo.AlturaFuente(lienzo.BuscarTexto("v   Venus")->Font) / 3));
    EXPECT_NE(lienzo.BuscarTexto("v   Venus"), nullptr);
}

// Every circle of the K = 0 rising curve lies inside the frame's width, at
// the right ascension of the co-rising formula for its declination.
TEST_F(Diagrama, CurvasDentroDelMarco) {
    DibujarTablaZacuto("", "", d, carta, 0, 0, 1200, 800, "Lisboa", {});
    EXPECT_TRUE(HayTexto("Kitalpa (la cabeza del caballo)"));
    EXPECT_TRUE(HayTexto("(2001)"));
    int orto = 0, ocaso = 0, xmin = 1 << 30, xmax = -(1 << 30);
    for (const auto* l : lienzo.Buscar("Ellipse")) {
        const int x = (l->Args[0] + l->Args[2]) / 2;
        if (l->Pen.Color == ColorDeDispositivo(ColorHsb(0, 0.995, 1))) ++orto;
        else if (l->Pen.Color == ColorDeDispositivo(ColorHsb(120, 0.995, 1))) ++ocaso;
        else continue;
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
    }
    EXPECT_GT(orto, 50);
    EXPECT_GT(ocaso, 50);
    const int wM = lienzo.TextWidth("M");
    EXPECT_GE(xmin, 4 * wM);
    EXPECT_LE(xmax, 4 * wM + 1200 - 5 * wM);
}

// The diagram names its axes and keys its lines (the meridian, the curves
// that rise with the ascendant and set with the descendant, in the colours of
// the degree itself) and the year numbers beside the points, all in the box.
TEST_F(Diagrama, EjesYClaveDeLasLineas) {
    DibujarTablaZacuto("", "", d, carta, 0, 0, 1200, 800, "Lisboa", puntos);
    EXPECT_TRUE(HayTexto(Utf8A1252("declinación (°)")));
    EXPECT_TRUE(HayTexto(Utf8A1252("ascensión recta (°)")));
    EXPECT_TRUE(HayTexto(Utf8A1252("años antes (-) o después")));
    const std::pair<double, const char*> lineas[] = {{240, "MC"}, {0, "Asc"}, {120, "Dsc"}};
    for (const auto& [tono, nombre] : lineas) {
        bool muestra = false;
        for (const auto* f : lienzo.Buscar("FillRect"))
            muestra = muestra || f->Brush.Color == ColorDeDispositivo(ColorHsb(tono, 0.995, 1));
        EXPECT_TRUE(muestra) << nombre;
        EXPECT_TRUE(HayTexto(nombre)) << nombre;
    }
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, 1200, 800}, Holguras{{"   -", "    "}, {}}));
}

// The midheaven's value is written under its own meridian, the 0° line, on
// the key's row: the key's samples and words, and the axis name, keep clear
// of that value (not of the +½° line's place), whatever the box's width.
TEST_F(Diagrama, LaClaveNoTapaElValorDelMedioCielo) {
    // At 1520 pixels the key, cleared from the +½° line, ran 5 pixels into the value.
    for (int ancho : {400, 600, 800, 1000, 1200, 1520}) {
        SCOPED_TRACE(ancho);
        lienzo.Limpiar();
        DibujarTablaZacuto("", "", d, carta, 0, 0, ancho, 800, "Lisboa", puntos);
        int fila = -1;
        for (const auto* t : lienzo.Buscar("TextOut")) fila = std::max(fila, t->Args[1]);
        const LlamadaLienzo* valor = nullptr;
        int desde = 0, hasta = 0;
        std::vector<std::pair<int, int>> otros;
        for (const auto* t : lienzo.Buscar("TextOut")) {
            if (t->Args[1] != fila) continue;
            lienzo.Font = t->Font;
            const int x1 = t->Args[0], x2 = x1 + lienzo.TextWidth(t->Texto);
            double v = 0;
            char resto = 0;
            if (!valor && std::sscanf(t->Texto.c_str(), "%lf%c", &v, &resto) == 1) {
                valor = t;
                desde = x1, hasta = x2;
            } else {
                otros.push_back({x1, x2});
            }
        }
        ASSERT_NE(valor, nullptr);
        const int hM = lienzo.TextHeight("M");
        for (const auto* f : lienzo.Buscar("FillRect"))
            if (f->Args[1] >= fila && f->Args[1] <= fila + hM) otros.push_back({f->Args[0], f->Args[2]});
        // The wide boxes have the key beside the value; a narrow one leaves the key out.
        if (ancho >= 1000) EXPECT_GE(otros.size(), 4u);
        for (const auto& [x1, x2] : otros)
            EXPECT_TRUE(x2 <= desde || x1 >= hasta)
                << x1 << ".." << x2 << " over the value \"" << valor->Texto << "\" at " << desde << ".." << hasta;
    }
}

// A harmonic of 0 or below would divide the curve step by zero: it counts
// as 1, and the diagram is the one of harmonic 1.
TEST_F(Diagrama, ArmonicoNoPositivo) {
    DibujarTablaZacuto("", "", d, carta, 0, 0, 1200, 800, "Lisboa", {});
    const int uno = lienzo.Contar("Ellipse");
    for (double h : {0.0, -2.0}) {
        lienzo.Limpiar();
        ArmonicoActual = h;
        Subarmonico = h;
        DibujarTablaZacuto("", "", d, carta, 0, 0, 1200, 800, "Lisboa", {});
        EXPECT_EQ(lienzo.Contar("Ellipse"), uno) << h;
    }
}

TEST_F(Diagrama, ArchivoPorNombreDesnudo) {
    Escribir("cielo.ref", Lineas({"Prueba de referencia", "4", "39", "311", "287", "327"}));
    DibujarTablaZacuto("", "../../otra/cielo.ref", d, carta, 0, 0, 1200, 800, "Lisboa", {});
    EXPECT_TRUE(HayTexto("Prueba de referencia"));
}

TEST_F(Diagrama, OblicuidadDevuelta) {
    OblicuidadVigente = 21.0;
    DibujarTablaZacuto("", "nada", d, carta, 0, 0, 800, 600, "", puntos);
    EXPECT_DOUBLE_EQ(OblicuidadVigente, 21.0);
    Escribir("corto", Lineas({"t", "1", "2"}));
    EXPECT_THROW(DibujarTablaZacuto("", "corto", d, carta, 0, 0, 800, 600, "", puntos), std::runtime_error);
    EXPECT_DOUBLE_EQ(OblicuidadVigente, 21.0);
}

}  // namespace
