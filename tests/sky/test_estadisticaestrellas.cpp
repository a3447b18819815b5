// The fixed-star statistics: field counts, the numeric table and its
// covariance, ellipse axes against a textbook eigenvalue example, the axis
// options, the selection list, the one-byte counters and the whole sheet on
// a ten-star catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "astronomy/catalogos.h"
#include "entorno_visibilidad.h"
#include "foundations/colores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "sky/estadisticaestrellas.h"
#include "tests/comun/textoslegibles.h"

namespace {

using pruebas_cielo::EntornoVisibilidad;
using pruebas_cielo::Lineas;

TEST(EstadisticaEstrellas, ContarCampos) {
    struct Caso {
        const char* delim;
        bool colapsar, quitar;
        const char* linea;
        int campos;
    };
    const Caso casos[] = {
        {"", true, true, "a b", -1},
        {" ", false, false, "", 1},
        {" ", true, true, "   1.0   2.0", 2},
        {" ", false, true, "   1.0   2.0", 4},
        {" ", false, false, " 1.0 2.0", 3},
        {";", false, false, "a;b;", 3},  // a trailing delimiter is one more field
        {";", true, false, "a;;;;b", 2},
        {"ab", true, true, "ababxabab", 2},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ContarCamposTexto(c.delim, c.colapsar, c.quitar, c.linea), c.campos) << c.linea;
}

// Three rows (1, 2), (3, 4), (5, 9): means (3, 5); covariance with divisor
// N - 1: xx 4, yy 13, xy 7.
TEST(EstadisticaEstrellas, TablaNumerica) {
    const TTablaNumerica t = LeerTablaNumericaDeTexto("    1.000    2.000\r\n    3.000    4.000\r\n 5 9\r\n");
    EXPECT_EQ(t.Filas, 3);
    ASSERT_EQ(t.Columnas, 2);
    EXPECT_FLOAT_EQ(t.Medias[0], 3);
    EXPECT_FLOAT_EQ(t.Medias[1], 5);
    EXPECT_FLOAT_EQ(t.Covarianza[0][0], 4);
    EXPECT_FLOAT_EQ(t.Covarianza[1][1], 13);
    EXPECT_FLOAT_EQ(t.Covarianza[0][1], 7);
    EXPECT_FLOAT_EQ(t.Covarianza[1][0], 7);
    // One row: divisor 1, covariance 0. No rows: one column, nothing else.
    const TTablaNumerica una = LeerTablaNumericaDeTexto("2 3\n");
    EXPECT_EQ(una.Filas, 1);
    EXPECT_FLOAT_EQ(una.Covarianza[0][0], 0);
    const TTablaNumerica vacia = LeerTablaNumericaDeTexto("");
    EXPECT_EQ(vacia.Filas, 0);
    EXPECT_EQ(vacia.Columnas, 1);
    // More than ten columns: ten are read.
    EXPECT_EQ(LeerTablaNumericaDeTexto("1 2 3 4 5 6 7 8 9 10 11 12\n").Columnas, 10);
}

// [[4, 2], [2, 3]] has the eigenvalues (7 +- sqrt 17) / 2; the semi-axes are
// perpendicular eigenvectors of those lengths squared. A covariance without
// correlation and the larger spread on y still gets both axes.
TEST(EstadisticaEstrellas, EjesDeElipse) {
    struct Caso {
        double a, b, c;
        double l1, l2;
    };
    const Caso casos[] = {
        {4, 3, 2, (7 + std::sqrt(17.0)) / 2, (7 - std::sqrt(17.0)) / 2},
        {1, 4, 0, 4, 1},
        {4, 1, 0, 4, 1},
        {2, 2, 0, 2, 2},
        {2, 2, 1, 3, 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::to_string(k.a) + " " + std::to_string(k.b) + " " + std::to_string(k.c));
        TTablaNumerica t;
        t.Columnas = 2;
        t.Medias = {1.5f, -2.0f};
        t.Covarianza[0][0] = static_cast<float>(k.a);
        t.Covarianza[1][1] = static_cast<float>(k.b);
        t.Covarianza[0][1] = t.Covarianza[1][0] = static_cast<float>(k.c);
        const TEjesElipse e = CalcularEjesElipse(t);
        EXPECT_DOUBLE_EQ(e.Cx, 1.5);
        EXPECT_DOUBLE_EQ(e.Cy, -2.0);
        EXPECT_NEAR(e.Ux * e.Ux + e.Uy * e.Uy, k.l1, 1e-6);
        EXPECT_NEAR(e.Vx * e.Vx + e.Vy * e.Vy, k.l2, 1e-6);
        EXPECT_NEAR(e.Ux * e.Vx + e.Uy * e.Vy, 0, 1e-6);
        // C u = lambda1 u.
        EXPECT_NEAR(k.a * e.Ux + k.c * e.Uy, k.l1 * e.Ux, 1e-6);
        EXPECT_NEAR(k.c * e.Ux + k.b * e.Uy, k.l1 * e.Uy, 1e-6);
    }
    TTablaNumerica tres;
    tres.Columnas = 3;
    const TEjesElipse nada = CalcularEjesElipse(tres);
    EXPECT_EQ(nada.Ux + nada.Uy + nada.Vx + nada.Vy + nada.Cx + nada.Cy, 0);
}

TEST(EstadisticaEstrellas, OpcionesDeEjes) {
    struct Caso {
        const char* nombre;
        char x, y;
        bool b, q;
    };
    const Caso casos[] = {
        {"", 'm', 'd', true, false},
        {"da", 'a', 'd', true, true},         // swapped, 2:1 frame
        {"DA", 'a', 'd', true, true},         // lower-cased first
        {"da /w", 'a', 'd', false, false},    // a "/" already: no dots added
        {"da /w/b", 'a', 'd', true, false},
        {"mm", 'm', 'd', true, false},        // two equal letters
        {"zl", 'z', 'l', true, true},
        {"sm /t", 's', 'm', false, false},
        {"x", 'm', 'd', true, false},
    };
    for (const Caso& c : casos) {
        const TOpcionesEstadistica o = LeerOpcionesEstadistica(c.nombre);
        EXPECT_EQ(o.EjeX, c.x) << c.nombre;
        EXPECT_EQ(o.EjeY, c.y) << c.nombre;
        EXPECT_EQ(o.Texto.find("/b") != std::string::npos, c.b) << c.nombre;
        EXPECT_EQ(o.Texto.find("/q") != std::string::npos, c.q) << c.nombre;
    }
}

TEST(EstadisticaEstrellas, Seleccion) {
    struct Caso {
        const char* conjunto;
        const char* naturaleza;
        bool dentro;
    };
    const Caso casos[] = {
        {"elhvmjs", "m", true},  {"elhvmjs", "vh", true}, {"elhvmjs", "", false}, {"elhvmjs", "lhv", false},
        {"m", "m", true},        {"m", "vm", true},       {"m", "mj", true},      {"m", "vh", false},
        {"hv,vh", "hv", true},   {"hv,vh", "vh", true},   {"hv,vh", "h", false},  {"hv,vh", "hm", false},
        {"hh", "h", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(!EstrellaFueraDeSeleccion(c.naturaleza, ListaSeleccionEstrellas(c.conjunto)), c.dentro)
            << c.conjunto << " / " << c.naturaleza;
    EXPECT_EQ(ListaSeleccionEstrellas("ab"), (std::vector<std::string>{"a*", "*a", "b*", "*b"}));
    // At most 64 entries.
    EXPECT_EQ(ListaSeleccionEstrellas(std::string(40, 'x')).size(), 64u);
}

TEST(EstadisticaEstrellas, ContadoresDeUnByte) {
    TTablaNaturalezas t{};
    for (int i = 0; i < 256; ++i) AnotarEstrellaTabla(t, "Mars Jupiter", "K5");
    for (int i = 0; i < 255; ++i) AnotarEstrellaTabla(t, "Jupiter Mars", "K5");
    AnotarEstrellaTabla(t, "Venus", "A0");              // one letter: blank second
    AnotarEstrellaTabla(t, "Venus Mars Saturn", "A0");  // three: not counted
    AnotarEstrellaTabla(t, "Saturn", "Q");              // unknown class: 8
    EXPECT_EQ(t[5][6][6], 0);    // m, j, K: 256 wrapped
    EXPECT_EQ(t[6][5][6], 255);
    EXPECT_EQ(t[4][1][3], 1);    // v, blank, A
    EXPECT_EQ(t[7][1][8], 1);
    SumarTablaNaturalezas(t);
    EXPECT_EQ(t[1][5][6], 255);  // column of totals over first letters
    EXPECT_EQ(t[6][8][6], 255);  // row of totals over second letters
    EXPECT_EQ(t[1][8][3], 1);
}

// Ten stars: natures of one and two planets, one without nature, classes O to M.
const std::vector<std::string> kCatalogo = {
    "ALDEBARAN;Alpha Tauri;K5;0.85; ;Mars;09Gem47;-5.47;4h35m;16.5",
    "REGULUS;Alpha Leonis;B7;1.35; ;Mars Jupiter;29Leo50;0.46;10h08m;11.97",
    "SPICA;Alpha Virginis;B1;0.98; ;Venus Mars;23Lib50;-2.05;13h25m;-11.16",
    "ANTARES;Alpha Scorpii;M1;1.06; ;Mars Jupiter;09Sag46;-4.57;16h29m;-26.43",
    "SIRIUS;Alpha Canis Majoris;A1;-1.46; ;Jupiter Mars;14Can05;-39.6;6h45m;-16.72",
    "VEGA;Alpha Lyrae;A0;0.03; ;Venus Mercury;15Cap19;61.73;18h37m;38.78",
    "PROCYON;Alpha Canis Minoris;F5;0.34; ;Mercury Venus;25Can47;-16.0;7h39m;5.22",
    "CAPELLA;Alpha Aurigae;G5;0.08; ;Mars Mercury;21Gem51;22.87;5h16m;46.0",
    "NAOS;Zeta Puppis;O5;2.25; ;;18Leo00;-58.2;8h03m;-40.0",
    "ALGOL;Beta Persei;B8;2.12; ;Saturn Jupiter;26Tau10;22.43;3h08m;40.96",
};

class Estadistica : public EntornoVisibilidad {
protected:
    void SetUp() override {
        EntornoVisibilidad::SetUp();
        Escribir("robson.txt", Lineas(kCatalogo));
    }
    std::vector<std::string> Lista(const std::string& archivo) { return DividirLineas(Trabajo(archivo)); }
    TCarta carta;
};

TEST_F(Estadistica, SeleccionYListados) {
    struct Caso {
        const char* conjunto;
        std::vector<std::string> estrellas;
    };
    const Caso casos[] = {
        {"elhvmjs", {"ALDEBARAN", "REGULUS", "SPICA", "ANTARES", "SIRIUS", "VEGA", "PROCYON", "CAPELLA", "ALGOL"}},
        {"m", {"ALDEBARAN", "REGULUS", "SPICA", "ANTARES", "SIRIUS", "CAPELLA"}},
        {"hv,vh", {"VEGA", "PROCYON"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conjunto);
        DominiosArmonicos = c.conjunto;
        DibujarEstadisticaEstrellas("", "robson.txt", d, &carta, 100, 100, 900, 600, "");
        const auto txb = Lista("robson.txb");
        const auto obs = Lista("robson.obs");
        ASSERT_EQ(txb.size(), c.estrellas.size());
        ASSERT_EQ(obs.size(), c.estrellas.size());
        for (std::size_t i = 0; i < txb.size(); ++i) EXPECT_EQ(txb[i].substr(0, c.estrellas[i].size()), c.estrellas[i]);
    }
    DominiosArmonicos = "elhvmjs";
    DibujarEstadisticaEstrellas("", "robson.txt", d, &carta, 100, 100, 900, 600, "");
    auto relleno = [](std::string s) { return s.append(39 - s.size(), ' '); };
    EXPECT_EQ(Lista("robson.txb")[0], relleno("ALDEBARAN Alpha Tauri") + ";  -5.47;  69.78;  0.85;K5");
    // Magnitude (x) against declination (y) by default.
    EXPECT_EQ(Lista("robson.obs")[0], "    0.850   16.500");
}

// Dots, one per nature letter of every plotted star; a negative age leaves
// the plot uncovered, any other age covers it with the count table.
TEST_F(Estadistica, PuntosYTabla) {
    EdadDirecciones = -1;
    DibujarEstadisticaEstrellas("", "robson.txt", d, &carta, 100, 100, 900, 600, "");
    EXPECT_EQ(lienzo.Contar("Ellipse"), 17);
    EXPECT_EQ(lienzo.BuscarTexto("total"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("Magnitud"), nullptr);
    // A title over the plot, and a key to the colours (a sample of each class).
    EXPECT_NE(lienzo.BuscarTexto("Estrellas de robson.txt: Magnitud contra Declinaci\xF3n (2000); elipses de 1, 2 y 3 "
                                 "desviaciones t\xEDpicas"),
              nullptr);
    EXPECT_NE(lienzo.BuscarTexto("color del punto: clase espectral "), nullptr);
    for (const char* clase : {"O5", "B5", "A5", "F5", "G5", "K0", "K5", "M5"})
        EXPECT_NE(lienzo.BuscarTexto(clase), nullptr) << clase;
    const auto* titulo = lienzo.BuscarTexto("Declinaci\xF3n (2000)");
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->Font.Escapamiento, 900);

    lienzo.Limpiar();
    EdadDirecciones = 0;
    DibujarEstadisticaEstrellas("", "robson.txt", d, &carta, 100, 100, 900, 600, "");
    const auto* tapa = lienzo.Primera("FillRect");
    ASSERT_NE(tapa, nullptr);
    EXPECT_EQ(tapa->Args, (std::vector<int>{40, 40, 1060, 700}));
    // Cell (m, j) holds Regulus (B) and Antares (M); the column of totals of
    // second letter j holds Regulus and Algol (B); the corner all B stars.
    EXPECT_NE(lienzo.BuscarTexto(" 1 M"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto(" 2 B"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto(" 3 B"), nullptr);
    EXPECT_EQ(lienzo.BuscarTexto(" 4 B"), nullptr);
    // The table says what it counts: a title, "total" over the first column
    // and left of the last row, "sola" left of the row of one-nature stars,
    // and the count lines share their cell's height among at most its lines:
    // a cell of two classes writes them a quarter of the cell apart.
    EXPECT_NE(lienzo.BuscarTexto(Utf8A1252("Estrellas por naturaleza planetaria: columna la primera, fila la segunda; "
                                           "en cada celda, cuántas de cada clase espectral")),
              nullptr);
    int totales = 0;
    for (const std::string& t : lienzo.Textos()) totales += t == "total";
    EXPECT_EQ(totales, 2);
    EXPECT_NE(lienzo.BuscarTexto("sola"), nullptr);
    const auto* m = lienzo.BuscarTexto(" 1 M");
    const int alto = static_cast<int>(std::lround(600 * 0.97 / 8));
    EXPECT_GE(lienzo.AlturaFuente(m->Font), static_cast<int>(alto * 0.95 / 4));
    // (The plot's scale values under the table are covered by it, and allowed.)
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {40, 0, 1060, 700},
                                        Holguras{{"-", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, {}}));
}

// Sirius (magnitude -1.46) lies left of the magnitude axis's start (-1): the
// axis starts a step earlier, so that every star lies inside the frame; with
// the nature letters the key names them.
TEST_F(Estadistica, TodasLasEstrellasDentroDelMarco) {
    EdadDirecciones = -1;
    DibujarEstadisticaEstrellas("", "robson.txt", d, &carta, 100, 100, 900, 600, "md /b/t");
    EXPECT_NE(lienzo.BuscarTexto("-2.0"), nullptr);
    EXPECT_EQ(lienzo.BuscarTexto("7.0"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("letras: naturaleza planetaria (l Luna, h Mercurio, v Venus, m Marte, j J\xFApiter, "
                                 "s Saturno)"),
              nullptr);
    // The frame: the tick lines of the scales span it.
    int x0 = 1 << 30, x1 = -(1 << 30), y0 = 1 << 30, y1 = -(1 << 30);
    for (const LlamadaLienzo* c : lienzo.Buscar("LineTo")) {
        if (c->Pen.Color != ColorDeDispositivo(ColorHsb(0, 0, 0.7))) continue;
        if (c->Desde.x == c->Args[0]) x0 = std::min(x0, c->Args[0]), x1 = std::max(x1, c->Args[0]);
        if (c->Desde.y == c->Args[1]) y0 = std::min(y0, c->Args[1]), y1 = std::max(y1, c->Args[1]);
    }
    for (const LlamadaLienzo* c : lienzo.Buscar("Ellipse")) {
        const int x = (c->Args[0] + c->Args[2]) / 2, y = (c->Args[1] + c->Args[3]) / 2;
        EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1) << x << "," << y;
    }
    for (const LlamadaLienzo* c : lienzo.Buscar("TextOut"))
        if (c->Texto.size() == 1 && c->Texto[0] >= 'a' && c->Texto[0] <= 'z')
            EXPECT_GE(c->Args[0], x0 - lienzo.AlturaFuente(c->Font)) << c->Texto;
}

// Every total cell holds the sum of its row's (or column's) cells: the
// one-nature stars' total (Aldebaran, K, in the corner of "total" and "sola")
// is written like the others, and the corner of totals counts every star
// counted (nine: Naos has no nature).
TEST_F(Estadistica, LosTotalesSumanSusFilas) {
    EdadDirecciones = 0;
    DibujarEstadisticaEstrellas("", "robson.txt", d, &carta, 100, 100, 900, 600, "");
    int celdas[8][9] = {};  // [column 1..7][row 1..8], counts of every class
    for (const LlamadaLienzo& c : lienzo.Llamadas) {
        if (c.Op != "TextOut" || c.Texto.size() != 4 || c.Texto[2] != ' ') continue;
        const int n = std::atoi(c.Texto.substr(0, 2).c_str());
        if (n <= 0) continue;
        const int a = (c.Args[0] - 100) * 7 / 900 + 1, b = (c.Args[1] - 100) * 8 / 600 + 1;
        ASSERT_TRUE(a >= 1 && a <= 7 && b >= 1 && b <= 8) << c.Texto;
        celdas[a][b] += n;
    }
    EXPECT_EQ(celdas[1][1], 1);  // Aldebaran
    for (int b = 1; b <= 8; ++b) {
        int suma = 0;
        for (int a = 2; a <= 7; ++a) suma += celdas[a][b];
        EXPECT_EQ(celdas[1][b], suma) << "row " << b;
    }
    for (int a = 1; a <= 7; ++a) {
        int suma = 0;
        for (int b = 1; b <= 7; ++b) suma += celdas[a][b];
        EXPECT_EQ(celdas[a][8], suma) << "column " << a;
    }
    EXPECT_EQ(celdas[1][8], 9);
}

// Near stars' nature labels: Betelgeuse (0.45, 7.4) and Procyon (0.34, 5.22) plot a few pixels apart,
// and each label is written on a white backing. No label's backing may cover another's letters: Procyon's
// "h v" must not read "h". The letters of different stars keep apart; each star keeps all its letters.
TEST_F(Estadistica, RotulosDeEstrellasCercanasNoSeTapan) {
    std::vector<std::string> catalogo = kCatalogo;
    catalogo.push_back("BETELGEUSE;Alpha Orionis;M2;0.45; ;Mars Mercury;28Gem45;-16.0;5h55m;7.4");
    catalogo.push_back("POLLUX;Beta Geminorum;K0;0.40; ;Mars;23Can13;6.68;7h45m;6.3");
    Escribir("robson.txt", Lineas(catalogo));
    EdadDirecciones = -1;
    DibujarEstadisticaEstrellas("", "robson.txt", d, &carta, 100, 100, 900, 600, "md /t");
    struct Letra {
        TRect caja;
        char letra;
    };
    std::vector<Letra> letras;
    for (const LlamadaLienzo& c : lienzo.Llamadas) {
        if (c.Op != "TextOut" || c.Texto.size() != 1 || c.Fondo != ModoFondo::Opaco) continue;
        lienzo.Font = c.Font;
        letras.push_back({{c.Args[0], c.Args[1], c.Args[0] + lienzo.TextWidth(c.Texto), c.Args[1] + lienzo.AlturaFuente(c.Font)},
                          c.Texto[0]});
    }
    // Two letters per star of two natures, one for the one-nature stars (Aldebaran, Pollux).
    ASSERT_EQ(letras.size(), 2u * 9 + 2);
    for (std::size_t i = 0; i < letras.size(); ++i)
        for (std::size_t j = i + 1; j < letras.size(); ++j) {
            const TRect &a = letras[i].caja, &b = letras[j].caja;
            EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
                << letras[i].letra << " at " << a.Left << "," << a.Top << " under " << letras[j].letra << " at "
                << b.Left << "," << b.Top;
        }
}

// Right ascension against declination: a frame of width twice its height,
// unless "/w" keeps the box's proportions.
TEST_F(Estadistica, MarcoDeDosAUno) {
    EdadDirecciones = -1;
    struct Caso {
        const char* opciones;
        int ancho, alto;  // 0: twice as wide as high
    };
    for (const Caso& c : {Caso{"da", 0, 0}, Caso{"da /w/b", 900 - 54, 600 - 48 - 42}}) {
        lienzo.Limpiar();
        DibujarEstadisticaEstrellas("", "robson.txt", d, &carta, 100, 100, 900, 600, c.opciones);
        const auto lineas = lienzo.Buscar("LineTo");
        ASSERT_GE(lineas.size(), 26u);
        const int W = lineas[12]->Desde.x - lineas[0]->Desde.x;   // 0 .. 360 in 13 ticks
        const int H = lineas[13]->Desde.y - lineas[25]->Desde.y;  // -90 .. 90 in 13 ticks
        if (c.ancho == 0) {
            EXPECT_NEAR(W, 2 * H, 1) << c.opciones;
        } else {
            EXPECT_EQ(W, c.ancho);
            EXPECT_EQ(H, c.alto);
        }
        EXPECT_NE(lienzo.BuscarTexto("Ascensi\xF3n Recta (2000)"), nullptr);
    }
}

TEST_F(Estadistica, SinCatalogo) {
    fs::remove(carpeta_ / "robson.txt");
    DibujarEstadisticaEstrellas("", "robson.txt", d, &carta, 100, 100, 900, 600, "");
    EXPECT_TRUE(lienzo.Llamadas.empty());
    EXPECT_FALSE(Existe("robson.obs"));
    EXPECT_FALSE(Existe("robson.txb"));
}

}  // namespace
