// The firdaria periods and drawing, and the calendar constants table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "astronomy/carta.h"
#include "entorno_cielo.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "platform/lienzo_grabador.h"
#include "foundations/textofecha.h"
#include "sky/firdaria.h"

namespace {

using pruebas_cielo::EntornoCielo;

class Firdaria : public EntornoCielo {};

double Anios(const TPeriodoFirdaria& p) { return p.Duracion / AnioFirdaria; }

// Years of each major period, summed over its sub-periods, in table order.
std::vector<std::pair<char, double>> Mayores(const std::vector<TPeriodoFirdaria>& t) {
    std::vector<std::pair<char, double>> r;
    for (const auto& p : t) {
        if (p.Primero) r.push_back({p.Regente, 0.0});
        r.back().second += Anios(p);
    }
    return r;
}

// The traditional scheme: a day birth runs Sun 10, Venus 8, Mercury 13, Moon
// 9, Saturn 11, Jupiter 12, Mars 7, north node 3, south node 2 (75 years),
// then starts again; a night birth starts from the Moon.
TEST_F(Firdaria, PeriodosMayoresDelEsquemaTradicional) {
    struct Caso {
        double posicionSol;
        const char* regentes;
        std::vector<double> anios;
    };
    const Caso casos[] = {
        {7.0, "evhlsjmNSevh", {10, 8, 13, 9, 11, 12, 7, 3, 2, 10, 8, 13}},   // Sun on the 7th cusp: day
        {12.9, "evhlsjmNSevh", {10, 8, 13, 9, 11, 12, 7, 3, 2, 10, 8, 13}},
        {6.999, "lsjmNSevhlsj", {9, 11, 12, 7, 3, 2, 10, 8, 13, 9, 11, 12}},  // below the horizon: night
        {1.0, "lsjmNSevhlsj", {9, 11, 12, 7, 3, 2, 10, 8, 13, 9, 11, 12}},
    };
    for (const char* variante : {"i", "Hi"}) {
        for (const Caso& c : casos) {
            std::vector<TPeriodoFirdaria> t;
            int n = 0;
            CalcularFirdaria(variante, t, n, 1000.0, c.posicionSol);
            ASSERT_EQ(n, 72);
            const auto m = Mayores(t);
            ASSERT_EQ(m.size(), 12u);
            for (std::size_t i = 0; i < 12; ++i) {
                EXPECT_EQ(m[i].first, c.regentes[i]) << variante << " " << c.posicionSol << " periodo " << i + 1;
                EXPECT_NEAR(m[i].second, c.anios[i], 1e-5) << variante << " " << c.posicionSol << " periodo " << i + 1;
            }
            double total = 0;
            for (std::size_t i = 0; i < 9; ++i) total += m[i].second;
            EXPECT_NEAR(total, 75.0, 1e-4);
        }
    }
}

// Sub-periods: the ruler's own first, the others in "evhlsjm" order after
// it; proportional ones by the sub-ruler's years over 70, plain ones in
// sevenths; nodes stand alone for the whole period; each starts where the
// one before ended.
TEST_F(Firdaria, SubperiodosProporcionalesYPlanos) {
    std::vector<TPeriodoFirdaria> h, p;
    int n = 0;
    CalcularFirdaria("Hi", h, n, 2451545.0, 8.0);
    CalcularFirdaria("i", p, n, 2451545.0, 8.0);
    EXPECT_EQ(h[0].Regente, 'e');
    EXPECT_EQ(h[0].Subregente, 'e');
    EXPECT_NEAR(Anios(h[0]), 10.0 * 10.0 / 70.0, 1e-6);
    EXPECT_NEAR(Anios(h[1]), 10.0 * 8.0 / 70.0, 1e-6);  // Venus follows
    const std::string orden = "evhlsjm";
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(p[static_cast<std::size_t>(j)].Subregente, orden[static_cast<std::size_t>(j)]);
        EXPECT_NEAR(Anios(p[static_cast<std::size_t>(j)]), 10.0 / 7.0, 1e-6);
    }
    // Mercury's period (the third) starts with Mercury and wraps round to Venus.
    EXPECT_EQ(std::string({p[14].Subregente, p[15].Subregente, p[20].Subregente}), "hlv");
    // The node periods: entries 50 and 51 (seven planetary periods of 7 before them).
    for (const auto* t : {&h, &p}) {
        EXPECT_TRUE((*t)[49].Primero);
        EXPECT_EQ((*t)[49].Regente, 'N');
        EXPECT_EQ((*t)[49].Subregente, 'N');
        EXPECT_NEAR(Anios((*t)[49]), 3.0, 1e-6);
        EXPECT_TRUE((*t)[50].Primero);
        EXPECT_EQ((*t)[50].Subregente, 'S');
        EXPECT_NEAR(Anios((*t)[50]), 2.0, 1e-6);
        for (std::size_t k = 1; k < t->size(); ++k)
            EXPECT_NEAR((*t)[k].Inicio, (*t)[k - 1].Inicio + (*t)[k - 1].Duracion, 1e-6);
    }
    EXPECT_EQ(h[0].TextoInicio, FechaATextoDosCifras(2451545.0));
}

struct Lienzos {
    LienzoGrabador lienzo{1200, 1200, 96};
    TDispositivo d;
    Lienzos() {
        d.Lienzo = &lienzo;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
        d.ModoColor = 2;
    }
};

// One line per period, its sub-periods side by side in sevenths of the
// width; a node's period stands alone at the left edge on its own line.
TEST_F(Firdaria, DibujoPorFilas) {
    Lienzos l;
    TCarta carta;
    carta.FijarLugar(0, 40.0, -3.7);
    carta.FijarFecha(FechaANumeroDia(1990, 6, 15, 12, 0, 0));  // the Sun near the meridian: a day birth
    DibujarFirdaria(l.d, carta, "i", 900, 800, 20, 30);
    // A title over the periods and a key under them: "Firdaria: ..." first,
    // the letters' meaning last.
    auto textos = l.lienzo.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 72u + 3);
    EXPECT_EQ(textos.front()->Texto.rfind("Firdaria: periodos planetarios", 0), 0u);
    EXPECT_EQ(textos.back()->Texto.rfind("e Sol, l Luna", 0), 0u);
    EXPECT_GT(textos.back()->Args[1], textos[72]->Args[1]);
    const int ultimo = textos.back()->Args[1];
    textos = std::vector<const LlamadaLienzo*>(textos.begin() + 1, textos.end() - 2);
    EXPECT_EQ(textos[0]->Texto.substr(0, 4), " ee ");
    for (int m = 0; m < 7; ++m) {
        EXPECT_EQ(textos[m]->Args[0], 30 + static_cast<int>(std::lround(800.0 * m / 7))) << m;
        EXPECT_EQ(textos[m]->Args[1], textos[0]->Args[1]) << m;
        // Each entry ends before the next column begins.
        l.lienzo.Font = textos[m]->Font;
        EXPECT_LT(textos[m]->Args[0] + l.lienzo.TextWidth(textos[m]->Texto),
                  30 + static_cast<int>(std::lround(800.0 * (m + 1) / 7)))
            << m;
    }
    EXPECT_EQ(textos[7]->Args[0], 30);
    EXPECT_GE(textos[7]->Args[1], textos[0]->Args[1] + l.lienzo.AlturaFuente(textos[0]->Font));
    EXPECT_EQ(textos[49]->Texto.substr(0, 4), " NN ");
    EXPECT_EQ(textos[49]->Args[0], 30);
    EXPECT_EQ(textos[50]->Args[0], 30);
    EXPECT_GE(textos[50]->Args[1], textos[49]->Args[1] + l.lienzo.AlturaFuente(textos[49]->Font));
    // Each period in its sub-ruler's hue, dark enough to read on white (the
    // Sun's yellow and the Moon's cyan darkened).
    for (const auto& [k, letra] : std::vector<std::pair<int, const char*>>{{0, "e"}, {1, "v"}, {3, "l"}}) {
        double tono = 0, sat = 0, brillo = 0, tono0 = 0, sat0 = 0, brillo0 = 0;
        const TColor c = textos[k]->Font.Color & 0xFFFFFF;
        ColorAHsb(c, tono, sat, brillo);
        ColorAHsb(ColorDeSimbolo("b", letra) & 0xFFFFFF, tono0, sat0, brillo0);
        EXPECT_NEAR(tono, tono0, 2) << letra;
        EXPECT_LE(0.299 * (c & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * ((c >> 16) & 0xFF), 141) << letra;
    }
    EXPECT_EQ(textos[0]->Font.Nombre, "Courier New");
    // The font grew to fill the box: twelve periods and the key fit its height.
    EXPECT_LE(ultimo + l.lienzo.AlturaFuente(textos[71]->Font), 20 + 900);
}

// A page cell is wide and low (a whole page's width, a fifth of its height):
// the periods still come out in a size a reader can take in, and all inside.
TEST_F(Firdaria, LegibleEnUnaCeldaBaja) {
    for (const auto& [alto, ancho] : std::vector<std::pair<int, int>>{{220, 960}, {300, 800}}) {
        Lienzos l;
        TCarta carta;
        carta.FijarLugar(0, 40.0, -3.7);
        carta.FijarFecha(FechaANumeroDia(1990, 6, 15, 0, 0, 0));
        DibujarFirdaria(l.d, carta, "i", alto, ancho, 10, 10);
        const auto textos = l.lienzo.Buscar("TextOut");
        ASSERT_EQ(textos.size(), 72u + 3);
        for (std::size_t k = 1; k + 2 < textos.size(); ++k)
            EXPECT_GE(l.lienzo.AlturaFuente(textos[k]->Font), 10) << alto << "x" << ancho << " " << k;
        EXPECT_LE(textos.back()->Args[1] + l.lienzo.AlturaFuente(textos.back()->Font), 10 + alto) << alto;
    }
}

// 1/1/2000 12:00 in zone 0:00 is the epoch itself.
TEST_F(Firdaria, ConstantesDelCalendarioEnLaEpoca) {
    struct Caso {
        double edad;
        std::size_t lineas;
    };
    for (const Caso c : {Caso{0.0, 7}, Caso{-1.0, 6}}) {
        Lienzos l;
        EdadDirecciones = c.edad;
        OpcionesCarta.Sideral = 0;
        // A box wide enough for each line of the key whole.
        DibujarTablaCalendario("1/1/2000", "12:00", "0:00", l.d, 400, 2000, 100, 50);
        const auto t = l.lienzo.Textos();
        // The table, then one key line for each number (none for the date).
        ASSERT_EQ(t.size(), c.lineas + c.lineas - 1);
        EXPECT_EQ(t[0], "Fecha 12:00(0:00)1/1/2000");
        // The printed digits, right-aligned in 23 characters after a six-character label.
        EXPECT_EQ(t[1], "D\xED" "a   " + std::string(7, ' ') + "2451545.00000000");
        EXPECT_EQ(t[2], "T     " + std::string(5, ' ') + "0.0000000000000000");
        EXPECT_EQ(t[3], "A\xF1o   " + std::string(9, ' ') + "365.2421896698");
        EXPECT_EQ(t[4], "Mes   " + std::string(10, ' ') + "29.5305888531");
        EXPECT_EQ(t[5], "R. L. " + std::string(12, ' ') + "27.32158227");
        const auto llamadas = l.lienzo.Buscar("TextOut");
        const int m = llamadas[0]->Font.Size * 96 / 72;
        const int paso = llamadas[1]->Args[1] - llamadas[0]->Args[1];
        EXPECT_EQ(paso, static_cast<int>(std::nearbyint((c.edad >= 0 ? 1.35 : 1.5) * m)));
        EXPECT_EQ(llamadas[0]->Args[1], 100 + paso);
        EXPECT_TRUE(llamadas[0]->Font.Negrita);
        EXPECT_EQ(llamadas[0]->Font.Size, 12);
        if (c.lineas == 7) {
            const double a = 365.2421896698, mes = 29.5305888531, r = 27.32158227;
            EXPECT_EQ(t[6].substr(0, 6), "Wolk  ");
            EXPECT_NEAR(std::stod(t[6].substr(6)), a / r - a / mes, 1e-9);
        }
        // The key names each number's quantity and unit, below the table.
        std::vector<std::string> clave = {"D\xED" "a: d\xED" "a juliano", "T: siglos julianos desde J2000.0 (1/1/2000 12 h)",
                                          "A\xF1o: a\xF1o tr\xF3pico, en d\xED" "as",
                                          "Mes: mes sin\xF3" "dico (lunaci\xF3n), en d\xED" "as",
                                          "R. L.: revoluci\xF3n de la Luna (mes tr\xF3pico), en d\xED" "as"};
        if (c.lineas == 7) clave.push_back("Wolk: revoluciones de la Luna menos lunaciones en un a\xF1o");
        EXPECT_EQ(std::vector<std::string>(t.begin() + c.lineas, t.end()), clave);
        EXPECT_GT(llamadas[c.lineas]->Args[1], llamadas[c.lineas - 1]->Args[1]);
        EXPECT_GE(l.lienzo.AlturaFuente(llamadas[c.lineas]->Font), 9);
    }
    EdadDirecciones = 0;
}

// The key keeps to the box's width, word by word, and says "sideral" for a sidereal chart.
TEST_F(Firdaria, ClaveDelCalendarioEnElAnchoDeLaCaja) {
    Lienzos l;
    EdadDirecciones = 0;
    OpcionesCarta.Sideral = 1;
    DibujarTablaCalendario("1/1/2000", "12:00", "0:00", l.d, 400, 150, 100, 50);
    OpcionesCarta.Sideral = 0;
    const auto llamadas = l.lienzo.Buscar("TextOut");
    ASSERT_GT(llamadas.size(), 7u + 6u);
    std::string clave;
    for (std::size_t k = 7; k < llamadas.size(); ++k) {
        const int h = l.lienzo.AlturaFuente(llamadas[k]->Font);
        EXPECT_LE((6 * h * int(llamadas[k]->Texto.size()) + 5) / 10, 150) << llamadas[k]->Texto;
        clave += llamadas[k]->Texto + " ";
    }
    EXPECT_NE(clave.find("A\xF1o: a\xF1o sideral, en d\xED" "as"), std::string::npos) << clave;
    EXPECT_NE(clave.find("(mes sideral)"), std::string::npos) << clave;
}

// On a page larger than 1000 pixels (its resolution above its reference) the
// table and its key are those of the page of 1000 grown with it: set in fixed
// points, they stayed at that page's size in a larger box.
TEST_F(Firdaria, CalendarioEnUnaPaginaMayor) {
    EdadDirecciones = 0;
    auto dibujar = [](Lienzos& l, int ppp) {
        const double k = ppp / 96.0;
        auto R = [&](int n) { return static_cast<int>(std::lround(n * k)); };
        l.d.ReferenciaX = l.d.ReferenciaY = 96;
        l.d.PuntosPulgadaX = l.d.PuntosPulgadaY = ppp;
        DibujarTablaCalendario("15/6/1980", "14:30", "-2:00", l.d, R(400), R(330), R(100), R(50));
        return l.lienzo.Buscar("TextOut");
    };
    Lienzos mil;
    const auto base = dibujar(mil, 96);
    ASSERT_GE(base.size(), 7u + 6u);
    for (int ppp : {115, 144, 192}) {
        SCOPED_TRACE(ppp);
        const double k = ppp / 96.0;
        Lienzos mayor;
        const auto textos = dibujar(mayor, ppp);
        ASSERT_GE(textos.size(), 7u + 6u);
        // The seven lines of the table, each as much higher and lower down
        // (a whole point size short of the page's scale at the most).
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(textos[i]->Texto, base[i]->Texto);
            EXPECT_NEAR(mayor.lienzo.AlturaFuente(textos[i]->Font), k * mil.lienzo.AlturaFuente(base[i]->Font), k);
            const double abajo = k * (base[i]->Args[1] - 100);
            EXPECT_NEAR(textos[i]->Args[1] - std::lround(100 * k), abajo, 0.05 * abajo + k) << base[i]->Texto;
        }
        // The key's letters grow alike (its lines may break at another word).
        const int clave = mil.lienzo.AlturaFuente(base[7]->Font);
        for (std::size_t i = 7; i < textos.size(); ++i)
            EXPECT_NEAR(mayor.lienzo.AlturaFuente(textos[i]->Font), k * clave, 0.1 * k * clave) << textos[i]->Texto;
    }
}

// The screen's table is the printed one (it was set at two thirds of it, so
// the page on the screen was not the page printed); the sidereal flag prints
// the sidereal month with more decimals.
TEST_F(Firdaria, CalendarioEnPantallaYSideral) {
    Lienzos l, papel;
    l.d.EsPantalla = 1;
    papel.d.EsPantalla = 0;
    papel.d.EsImpresora = 1;
    OpcionesCarta.Sideral = 1;
    DibujarTablaCalendario("1/1/2000", "12:00", "0:00", l.d, 400, 400, 0, 0);
    DibujarTablaCalendario("1/1/2000", "12:00", "0:00", papel.d, 400, 400, 0, 0);
    const auto llamadas = l.lienzo.Buscar("TextOut");
    const auto impresas = papel.lienzo.Buscar("TextOut");
    ASSERT_GE(llamadas.size(), 6u);
    ASSERT_EQ(impresas.size(), llamadas.size());
    for (std::size_t k = 0; k < llamadas.size(); ++k) {
        EXPECT_EQ(llamadas[k]->Font, impresas[k]->Font) << llamadas[k]->Texto;
        EXPECT_EQ(llamadas[k]->Args, impresas[k]->Args) << llamadas[k]->Texto;
    }
    EXPECT_EQ(llamadas[0]->Font.Size, 12);
    ASSERT_EQ(llamadas[5]->Texto.size(), 29u);
    EXPECT_EQ(llamadas[5]->Texto.substr(0, 13), "R. L.        ");
    EXPECT_NEAR(std::stod(llamadas[5]->Texto.substr(6)), 27.3216624340193, 1e-12);
    EXPECT_FALSE(l.lienzo.Font.Negrita);
}

}  // namespace
