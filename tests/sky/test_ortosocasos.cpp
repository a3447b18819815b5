// The rise/set chart and the choice of the visibility element's drawing:
// rise and set heights against a worked textbook example, the chart's start
// and span, the Sun's marks and shading, circumpolar gaps, the hour labels
// of wide and tall plots, Sunday ticks, and the shared obliquity put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "astronomy/esfera.h"
#include "entorno_visibilidad.h"
#include "foundations/colores.h"
#include "sky/cuadrovisibles.h"
#include "sky/ortosocasos.h"
#include "tests/comun/textoslegibles.h"

namespace {

using pruebas_cielo::EntornoVisibilidad;

class OrtosOcasos : public EntornoVisibilidad {
protected:
    TColor Ranura(int i) const { return ColorDeDispositivo(ColorHsb(22.5 * i, 1, 1)); }
    // Short mark lines of one colour (ticks left out), in drawing order.
    std::vector<const LlamadaLienzo*> Marcas(TColor color) const {
        std::vector<const LlamadaLienzo*> r;
        for (const auto* l : lienzo.Buscar("LineTo"))
            if (l->Pen.Color == color && l->Desde.y == l->Args[1]) r.push_back(l);
        return r;
    }
    // The plot's top (24 h) and bottom (0 h) from the frame's last line.
    void Marco(int& arriba, int& abajo) const {
        const auto lineas = lienzo.Buscar("LineTo");
        arriba = lineas.back()->Desde.y;
        abajo = lineas.back()->Args[1];
    }
    double Horas(int y) const {
        int a = 0, b = 0;
        Marco(a, b);
        return 24.0 * (b - y) / (b - a);
    }
    TCarta carta;
};

// Venus at Boston (42 20 N, 71 05 W) on 1988-03-20: the worked example
// gives rising 12h25m and setting 2h55m UT. The chart uses no refraction,
// the day's position at 0h UT, and maps the sidereal day onto 24 hours:
// together a few minutes; the marks must lie within 12 minutes.
TEST_F(OrtosOcasos, VenusEnBostonContraElEjemplo) {
    DominiosArmonicos = "v";
    FijarCarta(carta, 1988, 3, 20, 0, 0, 42 + 20 / 60.0, -(71 + 5 / 60.0));
    DibujarOrtosOcasos(d, carta, 0, 0, 1000, 700, "Boston");
    const auto ortos = Marcas(Ranura(1));
    const auto ocasos = Marcas(Ranura(10));
    ASSERT_FALSE(ortos.empty());
    ASSERT_FALSE(ocasos.empty());
    const double dia = 24.0 * 2 / 660;  // one pixel of the 660-pixel plot, in hours
    EXPECT_NEAR(Horas(ortos[0]->Desde.y), 12 + 25 / 60.0, 0.2 + dia);
    EXPECT_NEAR(Horas(ocasos[0]->Desde.y), 2 + 55 / 60.0, 0.2 + dia);
    // The body's set mark is a dash across the whole day.
    EXPECT_GT(ocasos[0]->Args[0] - ocasos[0]->Desde.x, 1);
    EXPECT_EQ(lienzo.Textos().size() > 0, true);
    EXPECT_NE(lienzo.BuscarTexto("Ortos y Ocasos  Venus"), nullptr);
    // The key under the plot: a bar in each curve's colour before its name, the
    // night's swatch, the month lines and the Sunday ticks; the hours' axis named.
    int arriba = 0, abajo = 0;
    Marco(arriba, abajo);
    const auto textos = lienzo.Textos();
    auto hay = [&](const std::string& t) { return std::find(textos.begin(), textos.end(), t) != textos.end(); };
    for (const auto& [ranura, nombres] : std::map<int, std::pair<std::string, std::string>>{
             {3, {"orto del Sol", ""}},
             {6, {"ocaso del Sol", ""}},
             {1, {"orto de Venus", ""}},
             {10, {"ocaso de Venus", ""}}}) {
        bool barra = false;
        for (const auto* f : lienzo.Buscar("FillRect"))
            barra = barra || (f->Brush.Color == Ranura(ranura) && f->Args[1] > abajo);
        EXPECT_TRUE(barra) << nombres.first;
        EXPECT_TRUE(hay(nombres.first)) << nombres.first;
    }
    for (const char* t : {"noche", "d\xED" "a 1 de cada mes", "domingos"}) EXPECT_TRUE(hay(t)) << t;
    const auto* eje = lienzo.BuscarTexto("hora (UT)");
    ASSERT_NE(eje, nullptr);
    EXPECT_EQ(eje->Font.Escapamiento, 900);
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, 1000, 700}));
}

// From 0h UT of the chart's day, whatever its hour, for 395.67905 days: the
// first of April falls 12 days after 1988-03-20 and the chart draws 397 days.
TEST_F(OrtosOcasos, ComienzoYDuracion) {
    FijarCarta(carta, 1988, 3, 20, 15, 30, 42.33, -71.08);
    DibujarOrtosOcasos(d, carta, 0, 0, 1000, 700, "Boston");
    const auto soles = Marcas(Ranura(3));
    ASSERT_EQ(soles.size(), 397u);
    const int x0 = soles[0]->Desde.x;
    const auto* ultimo = soles.back();
    const int W = ultimo->Desde.x - x0;  // the last day is the first at or past x0 + W
    const auto* abril = lienzo.BuscarTexto("Ab88");
    ASSERT_NE(abril, nullptr);
    const int centro = abril->Args[0] + lienzo.TextWidth("Ab88") / 2;
    EXPECT_NEAR(centro, x0 + std::lround(12 * W / SpanOrtosOcasos), 1);
    EXPECT_NE(lienzo.BuscarTexto("Boston (huso 0.00)"), nullptr);
}

// The default point set makes the Sun the body: each day gets the Sun's dots,
// its dashes and the night shading before sunrise and after sunset.
TEST_F(OrtosOcasos, ElSolPorDefecto) {
    FijarCarta(carta, 2001, 6, 1, 0, 0, 40.4, -3.7);
    DibujarOrtosOcasos(d, carta, 0, 0, 1000, 700, "Madrid");
    const auto puntos = Marcas(Ranura(3)), rayas = Marcas(Ranura(1));
    ASSERT_EQ(puntos.size(), rayas.size());
    ASSERT_FALSE(puntos.empty());
    EXPECT_EQ(puntos[0]->Desde.y, rayas[0]->Desde.y);
    EXPECT_EQ(puntos[0]->Args[0] - puntos[0]->Desde.x, 1);
    EXPECT_EQ(rayas[0]->Args[0] - rayas[0]->Desde.x, 2);
    int sombras = 0, arriba = 0, abajo = 0;
    Marco(arriba, abajo);
    for (const auto* f : lienzo.Buscar("FillRect"))
        if (f->Args[1] < abajo && (f->Brush.Color == ColorDeFondo(ColorHsb(230, 0.05, 0.8)) ||
                                   f->Brush.Color == ColorDeFondo(ColorHsb(230, 0.05, 0.85))))
            ++sombras;  // the shading in the plot (the key's swatch stands under it)
    EXPECT_EQ(sombras, 2 * static_cast<int>(puntos.size()));
    EXPECT_NE(lienzo.BuscarTexto("Ortos y Ocasos  El Sol"), nullptr);
}

// Boston in zone 0: from spring to autumn the Sun sets after 0h of the plot's
// zone. Each day's shading must then cover only the night, from sunset up to
// sunrise, and the Sun's dots must be drawn after the shading of their column.
TEST_F(OrtosOcasos, NocheQueCruzaLaMedianocheDelHuso) {
    DominiosArmonicos = "v";
    FijarCarta(carta, 1988, 3, 20, 0, 0, 42 + 20 / 60.0, -(71 + 5 / 60.0));
    DibujarOrtosOcasos(d, carta, 0, 0, 1000, 700, "Boston");
    int arriba = 0, abajo = 0;
    Marco(arriba, abajo);
    const auto ortos = Marcas(Ranura(3)), ocasos = Marcas(Ranura(6));
    ASSERT_EQ(ortos.size(), ocasos.size());
    ASSERT_GT(ortos.size(), 300u);
    const TColor s1 = ColorDeFondo(ColorHsb(230, 0.05, 0.8)), s2 = ColorDeFondo(ColorHsb(230, 0.05, 0.85));
    const auto indice = [&](const LlamadaLienzo* l) { return l - lienzo.Llamadas.data(); };
    int cruzan = 0;
    for (std::size_t i = 0; i < ortos.size(); ++i) {
        const int x = ortos[i]->Desde.x, yOrto = ortos[i]->Desde.y, yOcaso = ocasos[i]->Desde.y;
        // Sunset above sunrise on the plot: an ordinary day; below: the night lies between them.
        const bool cruza = yOcaso > yOrto;
        cruzan += cruza;
        const int noche = cruza ? yOcaso - yOrto : (abajo - yOrto) + (yOcaso - arriba);
        int sombreado = 0;
        for (const auto* f : lienzo.Buscar("FillRect")) {
            if (f->Brush.Color != s1 && f->Brush.Color != s2) continue;
            if (f->Args[0] > x || f->Args[2] <= x || f->Args[1] >= abajo) continue;  // not the key's swatch
            sombreado += f->Args[3] - f->Args[1];
            EXPECT_LT(indice(f), indice(ortos[i])) << "day " << i;
            EXPECT_LT(indice(f), indice(ocasos[i])) << "day " << i;
        }
        EXPECT_NEAR(sombreado, noche, 1) << "day " << i << (cruza ? " (sunset after 0h)" : "");
    }
    EXPECT_GT(cruzan, 50);  // May to August: sunset after 0h UT
}

// At 80 N the summer Sun never sets (no marks) and the winter Sun never rises
// (rise and set at one height).
TEST_F(OrtosOcasos, SolCircumpolar) {
    FijarCarta(carta, 2001, 1, 1, 0, 0, 80, 15);
    DibujarOrtosOcasos(d, carta, 0, 0, 1000, 700, "Svalbard");
    const auto ortos = Marcas(Ranura(3)), ocasos = Marcas(Ranura(6));
    EXPECT_LT(ortos.size(), 300u);
    EXPECT_GT(ortos.size(), 100u);
    ASSERT_EQ(ortos.size(), ocasos.size());
    EXPECT_EQ(ortos[0]->Desde.y, ocasos[0]->Desde.y);  // 1 January: below the horizon all day
}

TEST_F(OrtosOcasos, HorasEnPlanosAnchoYAlto) {
    FijarCarta(carta, 2001, 6, 1, 0, 0, 40.4, -3.7);
    struct Caso {
        int ancho, alto;
        bool impares;
    };
    for (const Caso& c : {Caso{1000, 700, false}, Caso{500, 900, true}}) {
        lienzo.Limpiar();
        DibujarOrtosOcasos(d, carta, 0, 0, c.ancho, c.alto, "Madrid");
        EXPECT_NE(lienzo.BuscarTexto(" 24   "), nullptr) << c.ancho;
        EXPECT_NE(lienzo.BuscarTexto("  2   "), nullptr) << c.ancho;
        EXPECT_EQ(lienzo.BuscarTexto("  1   ") != nullptr, c.impares) << c.ancho;
        EXPECT_EQ(lienzo.BuscarTexto(" 23   ") != nullptr, c.impares) << c.ancho;
    }
}

// The month labels under the plot: every month where the plot is wide; on a narrow one (the calendar
// page's corner) thinned to a regular step, none running into the next or out of the box.
TEST_F(OrtosOcasos, EtiquetasDeMesLegibles) {
    FijarCarta(carta, 1980, 6, 15, 0, 0, 40.4, -3.7);
    struct Caso {
        int ancho, alto;
        std::size_t minimo, maximo;
    };
    for (const Caso& c : {Caso{1000, 700, 13, 13}, Caso{300, 450, 3, 7}, Caso{160, 300, 1, 4}}) {
        lienzo.Limpiar();
        DibujarOrtosOcasos(d, carta, 20, 10, c.ancho, c.alto, "Madrid");
        std::vector<std::string> meses;
        for (const std::string& t : lienzo.Textos())
            if (t.size() == 4 && std::isdigit(static_cast<unsigned char>(t[2])) &&
                std::isdigit(static_cast<unsigned char>(t[3])))
                meses.push_back(t);
        EXPECT_GE(meses.size(), c.minimo) << c.ancho;
        EXPECT_LE(meses.size(), c.maximo) << c.ancho;
        if (c.ancho == 1000) EXPECT_EQ(meses.front(), "Jl80");
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {20, 10, 20 + c.ancho, 10 + c.alto})) << c.ancho;
    }
}

// The place beside the heading, on charts ever narrower: whole with its zone
// while it fits, then the name without the zone, then the name cut. A zone
// cut short ("Madrid (huso -2.00") reads as another zone.
TEST_F(OrtosOcasos, LugarJuntoAlTituloSinHusoCortado) {
    FijarCarta(carta, 1980, 6, 15, 0, 0, 40.4, -3.7);
    for (int ancho : {1000, 600, 420, 380, 340, 300, 200}) {
        lienzo.Limpiar();
        DibujarOrtosOcasos(d, carta, 0, 0, ancho, 450, "Madrid");
        for (const std::string& t : lienzo.Textos()) {
            if (t.find("(huso") != std::string::npos) EXPECT_EQ(t, "Madrid (huso 0.00)") << ancho;
        }
        if (ancho == 1000) EXPECT_NE(lienzo.BuscarTexto("Madrid (huso 0.00)"), nullptr);
    }
}

// Sunday ticks come only with the chosen body's dashes: 57 Sundays in 397
// days from Sunday 1988-03-20, one tick up at the rise and one down at the set.
TEST_F(OrtosOcasos, TicsDeDomingo) {
    DominiosArmonicos = "v";
    FijarCarta(carta, 1988, 3, 20, 0, 0, 42.33, -71.08);
    DibujarOrtosOcasos(d, carta, 0, 0, 1000, 700, "Boston");
    const int tic = 6;  // round(4 * 1000 / 640)
    std::map<TColor, int> arriba, abajo;
    for (const auto* l : lienzo.Buscar("LineTo")) {
        if (l->Desde.x != l->Args[0]) continue;
        if (l->Args[1] == l->Desde.y - tic) ++arriba[l->Pen.Color];
        if (l->Args[1] == l->Desde.y + tic) ++abajo[l->Pen.Color];
    }
    EXPECT_EQ(arriba[Ranura(1)], 57);
    EXPECT_EQ(abajo[Ranura(10)], 57);
    EXPECT_EQ(arriba[Ranura(3)] + abajo[Ranura(3)] + arriba[Ranura(6)] + abajo[Ranura(6)], 0);
}

TEST_F(OrtosOcasos, OblicuidadDevuelta) {
    OblicuidadVigente = 21.0;
    FijarCarta(carta, 2001, 6, 1, 0, 0, 40.4, -3.7);
    DibujarOrtosOcasos(d, carta, 0, 0, 600, 400, "Madrid");
    EXPECT_DOUBLE_EQ(OblicuidadVigente, 21.0);
}

TEST_F(OrtosOcasos, OrdenDeLasPalabras) {
    struct Caso {
        std::vector<std::string> lineas;
        VistaVisibles vista;
    };
    const Caso casos[] = {
        {{}, VistaVisibles::OrtosOcasos},
        {{"zacuto"}, VistaVisibles::Diagrama},
        {{"robson", "zacuto"}, VistaVisibles::Estadistica},
        {{"zacuto robson elevations"}, VistaVisibles::Elevaciones},
        {{"Robson"}, VistaVisibles::OrtosOcasos},  // case-sensitive
    };
    for (const Caso& c : casos) {
        VaciarParametros();
        for (const auto& l : c.lineas) Opcion(l);
        EXPECT_EQ(ElegirVistaVisibles(), c.vista) << (c.lineas.empty() ? "" : c.lineas[0]);
    }
    // With none of them the element draws the rise/set chart.
    VaciarParametros();
    FijarCarta(carta, 2001, 6, 1, 0, 0, 40.4, -3.7);
    DibujarCuadroVisibles(d, carta, {}, "Ana", "Madrid", 0, 0, 800, 600);
    EXPECT_NE(lienzo.BuscarTexto("Ortos y Ocasos  El Sol"), nullptr);
}

}  // namespace
