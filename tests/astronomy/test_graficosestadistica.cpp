// Statistics pages: scales and axes, the one-row page, the Fourier lines,
// "TS.mod", the two-dimensional pages, the Mahalanobis rings and
// "ANOVA.QAD". Pages are checked on the recording canvas and also written
// as PNG pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "astronomy/graficosestadistica.h"
#include "astronomy/graficosestadistica2d.h"
#include "astronomy/menuestadistica.h"
#include "foundations/colores.h"
#include "platform/texto1252.h"
#include "test_estadisticas_ayuda.h"

namespace {

using namespace pruebas_estadistica;

class GraficosEstadistica : public EntornoEstadistica {
protected:
    // TextOut calls in a font larger than that of the page's first text.
    static int TextosGrandes(const LienzoGrabador& l) {
        auto textos = l.Buscar("TextOut");
        if (textos.empty()) return 0;
        int base = textos.front()->Font.Size;
        return int(std::count_if(textos.begin(), textos.end(), [&](const LlamadaLienzo* c) { return c->Font.Size > base; }));
    }
    // Ring marks: single pixels, or on wide pages short level segments of two pixels.
    static int Anillos(const LienzoGrabador& l) {
        int n = l.Contar("SetPixel");
        for (const LlamadaLienzo* c : l.Buscar("LineTo"))
            if (c->Args[1] == c->Desde.y && c->Args[0] - c->Desde.x == 2) ++n;
        return n;
    }
    static bool HayTexto(const LienzoGrabador& l, const std::string& t) { return l.BuscarTexto(t) != nullptr; }

    static double Luz(TColor c) { return 0.299 * RojoDe(c) + 0.587 * VerdeDe(c) + 0.114 * AzulDe(c); }
    // The hue (degrees) of a saturated colour.
    static double Tono(TColor c) {
        const double r = RojoDe(c) / 255.0, v = VerdeDe(c) / 255.0, a = AzulDe(c) / 255.0;
        const double mx = std::max({r, v, a}), mn = std::min({r, v, a}), d = mx - mn;
        if (d == 0) return 0;
        double h = mx == r ? std::fmod((v - a) / d, 6.0) : mx == v ? (a - r) / d + 2 : (r - v) / d + 4;
        return std::fmod(60 * h + 360, 360);
    }

    // The numbers written in the cells of a 2-D page (in Arial; the page's other texts are in
    // Courier New), measured as drawn: each at least `minimo` pixels high, in dark type, inside a
    // cell, and on a light cell or on a white backing. Returns how many there are.
    static int NumerosDeCeldasLegibles(const LienzoGrabadorCopia& g, int minimo, const std::string& pagina) {
        struct Caja {
            int x1, y1, x2, y2;
            TColor color;
            bool Contiene(int a1, int b1, int a2, int b2) const { return a1 >= x1 && b1 >= y1 && a2 <= x2 && b2 <= y2; }
        };
        std::vector<Caja> celdas, respaldos;
        bool primera = true;
        int n = 0;
        for (std::size_t i = 0; i < g.Llamadas.size(); ++i) {
            const LlamadaLienzo& c = g.Llamadas[i];
            if (c.Op == "Rectangle" && !std::exchange(primera, false))  // the first clears the page
                celdas.push_back({c.Args[0], c.Args[1], c.Args[2], c.Args[3], c.Brush.Color});
            if (c.Op == "FillRect" && c.Brush.Color == TColor(0xFFFFFF))
                respaldos.push_back({c.Args[0], c.Args[1], c.Args[2], c.Args[3], c.Brush.Color});
            if (c.Op != "TextOut" || c.Font.Nombre != "Arial") continue;
            ++n;
            const auto& m = g.Medidas.at(i);
            const int x1 = c.Args[0] + m.Izquierda, y1 = c.Args[1], x2 = x1 + m.Ancho, y2 = y1 + m.Alto;
            EXPECT_GE(m.Alto, minimo) << pagina << ": \"" << c.Texto << "\"";
            EXPECT_LT(Luz(c.Font.Color), 80) << pagina << ": \"" << c.Texto << "\"";
            auto celda = std::find_if(celdas.rbegin(), celdas.rend(),
                                      [&](const Caja& k) { return k.Contiene(x1, y1, x2, y2); });
            if (celda == celdas.rend()) {
                ADD_FAILURE() << pagina << ": \"" << c.Texto << "\" at (" << x1 << "," << y1 << ") is in no cell";
                continue;
            }
            const bool respaldo = std::any_of(respaldos.begin(), respaldos.end(),
                                              [&](const Caja& k) { return k.Contiene(x1, y1, x2, y2); });
            EXPECT_TRUE(respaldo || Luz(celda->color) >= 150) << pagina << ": \"" << c.Texto << "\" on a dark cell";
        }
        return n;
    }
    // The smallest type a reader makes out: 11 pixels on the screen (96 dpi), 7 points (15
    // pixels) on the printed page at 150 dpi.
    static int AlturaMinima(const std::string& pagina) {
        return pagina.find("impresa") != std::string::npos ? 15 : 11;
    }
    static const LlamadaLienzo* TextoQueEmpieza(const LienzoGrabador& l, const std::string& t) {
        for (const LlamadaLienzo* c : l.Buscar("TextOut"))
            if (c->Texto.rfind(t, 0) == 0) return c;
        return nullptr;
    }

    // Pairs of a small table: x, y and how many times.
    static void Pares(const std::vector<std::array<int, 3>>& pares) {
        for (const auto& p : pares)
            for (int k = 0; k < p[2]; ++k) AnotarPar(p[0], p[1]);
    }
    static void Individuos(const std::vector<std::array<float, 3>>& v) {
        for (const auto& i : v) {
            std::array<float, MaxVariables + 1> a{};
            a[1] = i[0];
            a[2] = i[1];
            a[3] = i[2];
            GuardarFilaEstadistica(a, 3);
        }
    }
};

TEST_F(GraficosEstadistica, RoundScales) {
    struct Caso {
        double maximo, minimo, inicio, paso;
        int cuenta, periodo;
        const char* formato;
    };
    const Caso casos[] = {{10, 0, 0, 1, 11, 2, "%6.0f"},   {3, 0, 0, 0.1, 31, 5, "%6.1f"},
                          {7, 0, 0, 0.25, 29, 4, "%6.1f"}, {0, 0, 0, 0.1, 11, 2, "%6.1f"},
                          {12, 3, 3, 0.25, 37, 4, "%6.1f"}, {250, 0, 0, 10, 26, 5, "%6.0f"},
                          {6, 1, 1, 0.25, 21, 4, "%6.1f"}};
    for (const Caso& c : casos) {
        TEscalaRedonda e = EscalaRedonda(c.maximo, c.minimo);
        EXPECT_NEAR(e.Inicio, c.inicio, 1e-9) << c.maximo << " " << c.minimo;
        EXPECT_NEAR(e.Paso, c.paso, 1e-12) << c.maximo << " " << c.minimo;
        EXPECT_EQ(e.Cuenta, c.cuenta) << c.maximo << " " << c.minimo;
        EXPECT_EQ(e.Periodo, c.periodo) << c.maximo << " " << c.minimo;
        EXPECT_EQ(e.Formato, c.formato) << c.maximo << " " << c.minimo;
    }
}

TEST_F(GraficosEstadistica, ClassAxesLabelEveryFirstSecondOrFifthClass) {
    struct Caso {
        int n;
        int cada;
    };
    for (const Caso c : {Caso{12, 1}, Caso{13, 2}, Caso{50, 2}, Caso{51, 5}}) {
        std::string marcas(std::size_t(c.n + 1), '.');
        marcas[4] = ' ';  // class 4 has no data: never numbered
        LienzoGrabador h, v;
        EjeDeClasesHorizontal(0, 500, 800, marcas, c.n, h);
        EjeDeClasesVertical(100, 900, 800, marcas, c.n, v);
        std::vector<std::string> esperadoH, esperadoV;
        for (int k = 0; k <= c.n; k += c.cada) {
            if (k == 4) continue;
            esperadoH.push_back(std::to_string(k));
            esperadoV.push_back(std::to_string(k) + " ");
        }
        EXPECT_EQ(h.Textos(), esperadoH) << c.n;
        EXPECT_EQ(v.Textos(), esperadoV) << c.n;
        EXPECT_EQ(h.Contar("LineTo"), c.n + 1);
    }
}

TEST_F(GraficosEstadistica, FourierLinesShowTheInverseRayleighProbability) {
    TDistribucion360 d;
    d.Bins[0] = 100;
    d.N = 100;
    LienzoGrabador l;
    int y = 0;
    for (int h = 0; h <= 2; ++h) LineaDeFourier(d, h, 15, 900, 100, l, y);
    EXPECT_TRUE(HayTexto(l, "  0       0.2778"));
    // All in one class: A^2 / N = 100 is past 11.512925.
    EXPECT_TRUE(HayTexto(l, "  1 100000.0 100.00    0"));
    EXPECT_TRUE(HayTexto(l, "  2 100000.0 100.00    1"));

    TDistribucion360 u;
    for (int i = 0; i < 360; ++i) u.Bins[i] = 2;
    TArmonicoDistribucion a = ArmonicoDeDistribucion(u, 5);
    EXPECT_NEAR(a.Inversa, 1.0, 1e-9);
    EXPECT_NEAR(a.Relativa, 0.0, 1e-12);
    // Two classes 180 degrees apart cancel the odd harmonics; the second is whole.
    TDistribucion360 o;
    o.Bins[10] = o.Bins[190] = 50;
    EXPECT_NEAR(ArmonicoDeDistribucion(o, 1).Amplitud, 0, 1e-9);
    EXPECT_NEAR(ArmonicoDeDistribucion(o, 2).Relativa, 2.0, 1e-9);
    EXPECT_NEAR(ArmonicoDeDistribucion(o, 2).Fase, 21, 1e-9);
}

// Pictures: the one-row statistics page of a row whose angles gather at 40° and 220° (a second
// harmonic): three curves with their key, the class histogram and the harmonic table; "ilegibles"
// adds the count of unreadable records to the legend.
TEST_F(GraficosEstadistica, OneRowPageNumbersOnlyClassesWithData) {
    Filas({"e |m | | | | 6"});
    IniciarEstadistica();
    const double bins[] = {7, 8, 9, 0, 11, 12};
    for (int c = 0; c < 6; ++c)
        for (int k = 0; k < bins[c]; ++k) AnotarValor(1, c, 1);
    // Angles gathering at 40 and 220 degrees (a second harmonic).
    for (int k = 0; k < 6000; ++k) {
        double a = Random() * 360;
        if (Random() * 1.6 < 1 + 0.6 * std::cos(2 * (a - 40) * M_PI / 180)) AnotarAngulo(1, a, 1);
    }
    CartasContadas = 47;
    LienzoGrabador l;
    TDispositivo d = DispositivoGrabador(l);
    DibujarPaginaEstadistica('e', "cartas.dat", TablaParametros[1], d, TablaClasesDeFila(1), 5, 5, 47,
                             DistribucionDeFila(1));
    for (const char* t : {"1", "2", "4", "5", "11", "12"}) EXPECT_TRUE(HayTexto(l, t)) << t;
    EXPECT_FALSE(HayTexto(l, "3"));
    EXPECT_TRUE(HayTexto(l, "e |m | | | | 6"));
    // Three curves of 360 points each.
    auto curvas = l.Buscar("Polyline");
    ASSERT_EQ(curvas.size(), 3u);
    for (auto* c : curvas) EXPECT_EQ(c->Args.size(), 720u);
    bool potencia = false;
    for (const std::string& t : l.Textos()) potencia = potencia || t.rfind("Orbe  12.0   Potencia (x    6.856)", 0) == 0;
    EXPECT_TRUE(potencia);
    // Records skipped as unreadable are named in the heading, and only then.
    auto leyendaConIlegibles = [](const LienzoGrabador& g) {
        for (const std::string& t : g.Textos())
            if (t.find("  n 47 x ") != std::string::npos && t.find("fichas ilegibles: 3") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_FALSE(leyendaConIlegibles(l));
    FichasIlegibles = 3;
    LienzoGrabador li;
    TDispositivo di = DispositivoGrabador(li);
    DibujarPaginaEstadistica('e', "cartas.dat", TablaParametros[1], di, TablaClasesDeFila(1), 5, 5, 47,
                             DistribucionDeFila(1));
    EXPECT_TRUE(leyendaConIlegibles(li));
    GuardarPagina("fila_estadistica_ilegibles",
                  "One-row statistics page of angles gathered at 40° and 220°, its legend counting 3 unreadable records",
                  [&](TDispositivo& dd) {
        DibujarPaginaEstadistica('e', "cartas.dat", TablaParametros[1], dd, TablaClasesDeFila(1), 5, 5, 47,
                                 DistribucionDeFila(1));
    });
    FichasIlegibles = 0;
    // A class outside the table is refused.
    EXPECT_THROW(DibujarPaginaEstadistica('e', "x", "y", d, TablaClasesDeFila(1), 5, 61, 1, DistribucionDeFila(1)),
                 ErrorEstadistica);

    GuardarPagina("fila_estadistica",
                  "One-row statistics page of angles gathered at 40° and 220° (a second harmonic): entries per 1° "
                  "class with two moving means and their key, the histogram of the row's classes, the harmonic table",
                  [&](TDispositivo& dd) {
        DibujarPaginaEstadistica('e', "cartas.dat", TablaParametros[1], dd, TablaClasesDeFila(1), 5, 5, 47,
                                 DistribucionDeFila(1));
    });
}

// The one-row page reads on its own: a title, a key entry in each curve's
// colour, both axes of the curves named, the rows under the histogram and
// the harmonic columns headed; every curve inside its plot, under the
// header, even when a raw class passes twice the level (the scale grows to
// it) or class 0 is left out of the level (that curve is clipped and the
// page says so).
TEST_F(GraficosEstadistica, OneRowPageNamesItsPartsAndKeepsTheCurvesInTheirPlot) {
    struct Caso {
        const char* nombre;
        double clase0, resto, pico;  // bin 0, every other bin, bin 90
        bool fueraDeEscala;
    };
    const Caso casos[] = {{"pico", 4, 4, 30, false}, {"clase 0", 100, 1, 1, true}};
    for (const Caso& c : casos) {
        Filas({"e |m | | | | 6"});
        IniciarEstadistica();
        AnotarValor(1, 2, 1);
        TDistribucion360 d;
        for (int i = 0; i < 360; ++i) d.Bins[i] = c.resto;
        d.Bins[0] = c.clase0;
        d.Bins[90] = c.pico;
        for (int i = 0; i < 360; ++i) d.N += d.Bins[i];
        LienzoGrabador l;
        TDispositivo dv = DispositivoGrabador(l);
        DibujarPaginaEstadistica('e', "cartas.dat", TablaParametros[1], dv, TablaClasesDeFila(1), 5, 5, 1, &d);

        EXPECT_TRUE(TextoQueEmpieza(l, "Estadística de una fila"_cp)) << c.nombre;
        const LlamadaLienzo* nombreY = l.BuscarTexto("entradas por clase de 1°"_cp);
        ASSERT_TRUE(nombreY) << c.nombre;
        for (const char* t : {"ángulo (°)", "clase", "cartas", "  h   1/prob   amp% fase"})
            EXPECT_TRUE(HayTexto(l, Utf8A1252(t))) << c.nombre << " " << t;
        const int techo = nombreY->Args[1] + l.AlturaFuente(nombreY->Font);
        DispositivoActual = dv;  // the page's colour mode (the fixture puts the device back)
        const std::vector<TColor> colores = {ColorDeDispositivo(ColorHsb(45, 1, 1)),
                                             ColorDeDispositivo(ColorHsb(135, 1, 1)),
                                             ColorDeDispositivo(ColorHsb(225, 1, 1))};
        auto deCurva = [&](const LlamadaLienzo& k) {
            return std::find(colores.begin(), colores.end(), k.Pen.Color) != colores.end();
        };
        // The key comes before the value axis' name, the curves after it.
        const std::size_t iNombre = std::size_t(nombreY - l.Llamadas.data());
        for (TColor color : colores) {
            bool clave = false;
            for (std::size_t i = 0; i < iNombre; ++i) {
                const LlamadaLienzo& k = l.Llamadas[i];
                clave = clave || (k.Op == "LineTo" && k.Pen.Color == color && k.Desde.y == k.Args[1]);
            }
            EXPECT_TRUE(clave) << c.nombre << " " << std::hex << color;
        }
        int arriba = 1 << 30;
        for (std::size_t i = iNombre; i < l.Llamadas.size(); ++i) {
            const LlamadaLienzo& k = l.Llamadas[i];
            if (!deCurva(k)) continue;
            if (k.Op == "LineTo") arriba = std::min({arriba, k.Desde.y, k.Args[1]});
            if (k.Op == "Polyline")
                for (std::size_t j = 1; j < k.Args.size(); j += 2) arriba = std::min(arriba, k.Args[j]);
        }
        EXPECT_GE(arriba, techo) << c.nombre;
        auto curvas = l.Buscar("Polyline");
        EXPECT_EQ(TextoQueEmpieza(l, "clase 0: 100, fuera de escala") != nullptr, c.fueraDeEscala) << c.nombre;
        // Curves that would leave the plot (here all three: class 0 spreads into
        // the means) are drawn in clipped pieces instead of one line each.
        EXPECT_EQ(curvas.size(), c.fueraDeEscala ? 0u : 3u) << c.nombre;
        // The peak of 30 (over a level of 4) reaches the plot's top exactly.
        if (!c.fueraDeEscala) {
            const LlamadaLienzo* cruda = curvas.front();
            int cima = 1 << 30;
            for (std::size_t i = 1; i < cruda->Args.size(); i += 2) cima = std::min(cima, cruda->Args[i]);
            EXPECT_LE(cima, techo + l.AlturaFuente(nombreY->Font) + 2) << c.nombre;
        }
    }
}

TEST_F(GraficosEstadistica, TimeSeriesModelFile) {
    double a, b, c;
    std::string modo = "x";
    LeerModeloSerieTemporal(a, b, c, modo);
    EXPECT_EQ(a, 5.0);
    EXPECT_EQ(b, 35.0);
    EXPECT_EQ(c, 0.025);
    EXPECT_EQ(modo, "");

    GuardarModeloSerieTemporal(1.5, 30, 0.1, "T G");
    EXPECT_EQ(LeerTrabajo("TS.mod"), "   1.50000000   30.00000000    0.10000000 T G\r\n");
    LeerModeloSerieTemporal(a, b, c, modo);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(c, 0.1);
    EXPECT_EQ(modo, "T G");

    // The box's answer is kept for the next time; unreadable numbers take their defaults.
    servicios_->RespuestasTexto = {"2, 40, x, A"};
    ASSERT_TRUE(PedirParametrosSerieTemporal(a, b, c, modo));
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 40);
    EXPECT_EQ(c, 0.1);
    EXPECT_EQ(modo, "A");
    EXPECT_EQ(servicios_->Registro.back(),
              "texto: Análisis de la Serie Temporal|Periodo inicial, final, incremento, {r|t}"_cp);
    EXPECT_EQ(LeerTrabajo("TS.mod"), "   2.00000000   40.00000000    0.10000000 A\r\n");
}

// Picture: the statistics time-series page, the significance spectrum of 40 events a lunar month
// apart, under the page legend.
TEST_F(GraficosEstadistica, TimeSeriesPageDrawsTheSeriesOrOnlyClearsThePage) {
    std::string ts;
    for (int k = 0; k < 40; ++k) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "%13.5f%10.5f%11.5f 1\r\n", 36000 + k * 29.53 + (k % 4), 40.0, -3.7);
        ts += buf;
    }
    Trabajo("ts.zil", ts);
    Filas({"e |m | | | |"});
    IniciarEstadistica();
    AnotarValor(1, 1, 1);

    servicios_->RespuestasTexto = {"\x1b"};
    LienzoGrabador vacia;
    TDispositivo d = DispositivoGrabador(vacia);
    DibujarPaginaEstadistica('t', "sismos.dat", TablaParametros[1], d, TablaClasesDeFila(1), 1, 1, 1, nullptr);
    EXPECT_EQ(vacia.Contar("TextOut"), 0);
    EXPECT_FALSE(ExisteTrabajo("ts.coe"));

    servicios_->RespuestasTexto = {"20,40,0.05,"};
    LienzoGrabador l;
    d = DispositivoGrabador(l);
    DibujarPaginaEstadistica('t', "sismos.dat", TablaParametros[1], d, TablaClasesDeFila(1), 1, 1, 1, nullptr);
    EXPECT_TRUE(ExisteTrabajo("ts.coe"));
    EXPECT_TRUE(HayTexto(l, "SIGNIFICANCIA DE LA PROBABILIDAD DE LOS SUCESOS"));
    EXPECT_TRUE(HayTexto(l, "sismos.dat"));

    GuardarPagina("fila_serie_temporal",
                  "Time-series page of a statistics row: significance of 40 events a lunar month apart against "
                  "trial periods of 20 to 40 days, peaking near 29.5",
                  [&](TDispositivo& dd) {
        DibujarPaginaSerieTemporal("sismos.dat", TablaParametros[1], dd, true, 20, 40, 0.05, "");
    });
}

TEST_F(GraficosEstadistica, DistributionPageCellsMarginalsAndListings) {
    Filas({"e | m", "l | v"});
    IniciarEstadistica();
    Pares({{0, 0, 2}, {1, 2, 4}, {3, 3, 1}, {2, 1, 6}});
    struct Caso {
        char modo;
        int replicaciones;
        int celdas;    // rectangles besides the page
        int listados;  // per-row listings (larger font)
        const char* numero;  // text of cell (1, 2)
    };
    const Caso casos[] = {{'n', 1, 25, 5, "4"}, {'i', 1, 16, 4, "4"}, {'n', 2, 25, 5, "2.0"}, {'a', 1, 25, 5, "6"}};
    for (const Caso& c : casos) {
        Replicaciones = c.replicaciones;
        LienzoGrabador l;
        TDispositivo d = DispositivoGrabador(l);
        DibujarDistribucion2D("cartas.dat -> :P:xy  ", "e | m", "l | v", 3, 3, TablaPares, d, c.modo, 0, true, false,
                              false);
        EXPECT_EQ(l.Contar("Rectangle"), 1 + c.celdas) << c.modo;
        EXPECT_EQ(TextosGrandes(l), c.listados + 1) << c.modo;  // and the listing's column headings
        EXPECT_TRUE(HayTexto(l, c.modo == 'a' ? " total     Q1     Q2     Q3" : " total  media  desv.")) << c.modo;
        // The page says what it shows: its title, both axes and a key entry for every cell colour.
        EXPECT_TRUE(TextoQueEmpieza(l, "Distribución 2D: clase de X"_cp)) << c.modo;
        EXPECT_TRUE(HayTexto(l, c.modo == 'a' ? "celda: cartas de esa clase de X y esa clase de Y, acumuladas a lo largo de X"
                                              : "celda: cartas de esa clase de X y esa clase de Y"))
            << c.modo;
        EXPECT_TRUE(HayTexto(l, "X: clase") && HayTexto(l, "Y: clase")) << c.modo;
        const std::vector<std::string> clave = c.modo == 'a' ? std::vector<std::string>{"0%", "25%", "50%", "75%", "100%"}
                                                             : std::vector<std::string>{"-2", "-1", "0", "+1", "+2", "+4"};
        for (const std::string& k : clave) EXPECT_TRUE(HayTexto(l, k)) << c.modo << " " << k;
        EXPECT_TRUE(HayTexto(l, "vacía"_cp)) << c.modo;
        EXPECT_EQ(TextoQueEmpieza(l, "columna") != nullptr, c.modo != 'i') << c.modo;  // the margins' line
        EXPECT_TRUE(HayTexto(l, c.numero)) << c.modo;
        EXPECT_TRUE(HayTexto(l, "e | m  X")) << c.modo;
        EXPECT_TRUE(HayTexto(l, "l | v  Y")) << c.modo;
    }
    Replicaciones = 1;

    // More than 25 listed rows: no per-row summaries.
    for (int maxY : {23, 24}) {
        LienzoGrabador l;
        TDispositivo d = DispositivoGrabador(l);
        DibujarDistribucion2D("t", "x", "y", maxY, 3, TablaPares, d, 'n', 0, true, false, false);
        EXPECT_EQ(TextosGrandes(l) > 0, maxY == 23) << maxY;
    }
    // A range past the pair table is refused.
    LienzoGrabador l;
    TDispositivo d = DispositivoGrabador(l);
    EXPECT_THROW(DibujarDistribucion2D("t", "x", "y", 3, 125, TablaPares, d, 'n', 0, true, false, false),
                 ErrorEstadistica);
}

// The accumulated page smoothed once: each row's listed total is the sum of
// its smoothed counts, and its quartiles lie within the classes in order. A
// row whose counts sit at both ends shows the fault of summing first: the
// wrap-around smoothing then carried the row's end into class 0.
TEST_F(GraficosEstadistica, AccumulatedRowsEndAtTheirTotals) {
    Filas({"e | m", "l | v"});
    IniciarEstadistica();
    Pares({{0, 1, 3}, {5, 1, 4}, {2, 2, 5}, {4, 3, 1}});
    constexpr int maxX = 5, maxY = 3;
    TTablaPares suave = TablaPares;
    SuavizarTablaPares(suave, maxX, maxY, 1);
    std::vector<double> esperados;  // the listed rows, top (maxY) to bottom (-1)
    for (int y = maxY; y >= -1; --y) {
        double s = 0;
        for (int x = 0; x <= maxX; ++x) s += y >= 0 ? suave(x, y) : TablaPares(x, y);
        if (s != 0) esperados.push_back(s);
    }
    LienzoGrabador l;
    TDispositivo d = DispositivoGrabador(l);
    DibujarDistribucion2D("t", "e | m", "l | v", maxY, maxX, TablaPares, d, 'a', 1, true, false, false);
    EXPECT_TRUE(HayTexto(l, "celda: suma de las cartas de la celda y de sus 8 vecinas (3 x 3, con vuelta por los "
                            "bordes), luego acumulada a lo largo de X"));
    std::vector<double> totales;
    for (const std::string& t : l.Textos()) {
        double total, q1, q2, q3;
        if (t.size() != 27 || std::sscanf(t.c_str(), "%lf %lf %lf %lf", &total, &q1, &q2, &q3) != 4) continue;
        totales.push_back(total);
        EXPECT_TRUE(-1 <= q1 && q1 <= q2 && q2 <= q3 && q3 <= maxX) << t;
    }
    EXPECT_EQ(totales, esperados);
}

// Smoothed once, a cell holds the sum of its 3 x 3 neighbourhood, so each chart in the grid counts
// in nine cells: three of its own row and three of each neighbouring row (wrapping round). A row's
// total therefore counts a chart 3 times for every chart of the row and of its two neighbours, and only
// the whole column of totals counts each chart 9 times. Every mode of the page says what its cells,
// margins, "total" column and foot hold, and the numbers it prints are what it says: each row's listed
// total is read against the charts of the fixture near that row, times the count the line prints. The
// margins are counts of their own: a chart whose Y class lies above the grid still counts in the bottom
// row (its X class), one whose X class lies past the grid in the left column. On the accumulated page
// the cells and the bottom row are running sums, so a row's total is its last cell and the foot the
// bottom row's last value; the page without margins has no foot; a page of more than 25 rows lists no
// totals and says only how often a chart counts in the cells.
TEST_F(GraficosEstadistica, TotalsAddUpToWhatThePageSaysTheyCount) {
    Filas({"e | m", "l | v"});
    IniciarEstadistica();
    constexpr int maxX = 4;
    // In the grid: 6 charts. Above it (Y 5): 4 charts of X class 1. Right of it (X 6): 2 of Y class 2.
    const std::vector<std::array<int, 3>> fixture = {{0, 0, 2}, {2, 1, 3}, {3, 3, 1}, {1, 5, 4}, {6, 2, 2}};
    Pares(fixture);
    const std::string margenes = "columna de la izquierda: cartas por clase de Y (X cualquiera); fila de abajo: por "
                                 "clase de X (Y cualquiera), sin sumar vecinas";
    const std::string margenesAcumulados = "columna izquierda: cartas por clase de Y (X cualquiera); fila de abajo: "
                                           "acumulada en X (Y cualquiera), sin sumar vecinas";
    const std::string unaVez = "cuenta 3 veces cada carta de esa fila y de sus dos vecinas (9 en toda la columna)";
    const std::string sumas = "total: la suma de las celdas de su fila, que " + unaVez;
    const std::string ultimas =
        "total: la última celda de su fila, que "_cp + unaVez + "; al pie, la última de la fila de abajo"_cp;
    const std::string pie = "; al pie, la suma de la fila de abajo";
    struct Caso {
        char modo;
        int maxY, suavizado;
        std::string margenes, totales;  // the header lines; empty: none of the kind
        bool pie;                        // the bottom row is listed at the foot of the totals
        // How many times a row's total counts a chart, by how many rows (wrapping round) the chart's row
        // lies from it, as the total line says; and how many times the whole column counts it.
        std::vector<int> porDistancia;
        int columna;
    };
    const Caso casos[] = {
        {'n', 3, 1, margenes, sumas + pie, true, {3, 3, 0}, 9},
        {'c', 3, 1, margenes, sumas + pie, true, {3, 3, 0}, 9},
        {'i', 3, 1, "", sumas, false, {3, 3, 0}, 9},
        {'a', 3, 1, margenesAcumulados, ultimas, true, {3, 3, 0}, 9},
        {'n', 30, 1, margenes, "en las celdas cada carta cuenta 9 veces", false, {}, 9},
        // Smoothed twice over four rows: a chart spreads 1, 2, 3, 2, 1 rows wide, folded round.
        {'n', 3, 2, margenes,
         "total: la suma de las celdas de su fila, que cuenta 27 o 18 veces una carta a 0 o 1-2 filas de ella (81 "
         "en toda la columna)" + pie,
         true, {27, 18, 18}, 81},
        // Smoothed three times over 21 rows: 1, 3, 6, 7, 6, 3, 1 rows wide, too many counts to list.
        {'n', 20, 3, margenes,
         "total: la suma de las celdas de su fila, que cuenta de 27 a 189 veces una carta, según su fila (729 en toda "
         "la columna)"_cp + pie,
         true, {189, 162, 81, 27, 0, 0, 0, 0, 0, 0, 0}, 729},
        // Two rows: a row's neighbours above and below are the same row.
        {'n', 1, 1, margenes,
         "total: la suma de las celdas de su fila, que cuenta 3 o 6 veces una carta a 0 o 1 filas de ella (9 en "
         "toda la columna)" + pie,
         true, {3, 6}, 9},
        // One row: it is the whole column.
        {'n', 0, 1, margenes, "total: la suma de las celdas de su fila, que cuenta cada carta 9 veces" + pie, true,
         {9}, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.modo) + " " + std::to_string(c.maxY) + " " + std::to_string(c.suavizado));
        LienzoGrabador l;
        TDispositivo d = DispositivoGrabador(l);
        DibujarDistribucion2D("t", "e | m", "l | v", c.maxY, maxX, TablaPares, d, c.modo, c.suavizado, true, false,
                              false);
        if (c.suavizado == 1)
            EXPECT_TRUE(HayTexto(l, "celda: suma de las cartas de la celda y de sus 8 vecinas (3 x 3, con vuelta por "
                                    "los bordes)" +
                                        std::string(c.modo == 'a' ? ", luego acumulada a lo largo de X" : "")));
        // Each kind of line once, and only the right one.
        int lineasMargenes = 0, lineasTotales = 0;
        for (const std::string& t : l.Textos()) {
            lineasMargenes += t.rfind("columna", 0) == 0;
            lineasTotales += t.rfind("total:", 0) == 0 || t.rfind("en las celdas", 0) == 0;
        }
        EXPECT_EQ(lineasMargenes, c.margenes.empty() ? 0 : 1);
        EXPECT_EQ(lineasTotales, 1);
        if (!c.margenes.empty()) EXPECT_TRUE(HayTexto(l, c.margenes)) << c.margenes;
        EXPECT_TRUE(HayTexto(l, c.totales)) << c.totales;

        // The charts of the fixture in the grid's classes (X 0..maxX, Y 0..maxY), by Y class.
        std::vector<int> enFila(std::size_t(c.maxY + 1), 0);
        int enRejilla = 0;
        for (const auto& [x, y, n] : fixture)
            if (x >= 0 && x <= maxX && y >= 0 && y <= c.maxY) enFila[std::size_t(y)] += n, enRejilla += n;
        // The listed totals, top row to the foot; on the accumulated page each line ends in the quartiles.
        std::vector<double> totales;
        for (const std::string& t : l.Textos()) {
            double v[4];
            const std::size_t largo = c.modo == 'a' ? 27 : 20;
            if (t.size() == largo && std::sscanf(t.c_str(), "%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]) >= 3)
                totales.push_back(v[0]);
        }
        // The mean of the plain cells times their number (the mean printed to 2 decimals): each chart in the
        // grid nine times a sum; with 31 rows the 4 charts of Y class 5 are in it too.
        double media = 0, numero = 0;
        for (const std::string& t : l.Textos())
            if (std::sscanf(t.c_str(), "celdas: media %lf", &media) == 1)
                numero = std::atof(t.c_str() + t.find("mero ") + 5);
        if (c.modo != 'a') EXPECT_NEAR(media * numero, c.columna * enRejilla, 0.005 * numero);
        if (c.totales.rfind("total:", 0) != 0) {
            EXPECT_TRUE(totales.empty());
            continue;
        }
        // Row y's total: every chart of the grid times the count the line gives for its distance. A row
        // whose total is 0 is not listed.
        const int filas = c.maxY + 1;
        std::vector<double> esperados;
        for (int y = c.maxY; y >= 0; --y) {
            double esperado = 0;
            for (int yy = 0; yy < filas; ++yy) {
                const int distancia = std::min(std::abs(y - yy), filas - std::abs(y - yy));
                esperado += enFila[std::size_t(yy)] * c.porDistancia[std::size_t(distancia)];
            }
            if (esperado != 0) esperados.push_back(esperado);
        }
        ASSERT_EQ(totales.size(), esperados.size() + (c.pie ? 1 : 0));
        double columna = 0;
        for (std::size_t k = 0; k < esperados.size(); ++k) {
            EXPECT_EQ(totales[k], esperados[k]) << "listed row " << k;
            columna += totales[k];
        }
        EXPECT_EQ(columna, c.columna * enRejilla);
        if (c.pie) EXPECT_EQ(totales.back(), 2 + 4 + 3 + 1);  // the bottom row: X classes 0..4, Y anywhere
        double izquierda = 0;
        for (int y = 0; y <= c.maxY; ++y) izquierda += TablaPares(-1, y);
        int enFilasDeLaRejilla = 0;  // the left column: Y classes 0..maxY, X anywhere
        for (const auto& [x, y, n] : fixture) enFilasDeLaRejilla += y >= 0 && y <= c.maxY ? n : 0;
        EXPECT_EQ(izquierda, enFilasDeLaRejilla);
        if (c.modo == 'a') {
            // The bottom row prints its running counts 2, 6, 9, 10, 10 (its plain counts sum to 37, not 10);
            // a row's last cell is its total.
            std::map<int, std::vector<std::pair<int, std::string>>> filasDibujadas;  // the whole numbers, by height
            for (const LlamadaLienzo* t : l.Buscar("TextOut"))
                if (!t->Texto.empty() && t->Texto.find_first_not_of("0123456789") == std::string::npos)
                    filasDibujadas[t->Args[1]].push_back({t->Args[0], t->Texto});
            bool fondo = false;
            for (auto& [y, fila] : filasDibujadas) {
                std::sort(fila.begin(), fila.end());
                std::vector<std::string> valores;
                for (const auto& celda : fila) valores.push_back(celda.second);
                fondo = fondo || valores == std::vector<std::string>{"2", "6", "9", "10", "10"};
            }
            EXPECT_TRUE(fondo) << "no row reads 2 6 9 10 10";
            TTablaPares acumulada = TablaPares;
            SuavizarTablaPares(acumulada, maxX, c.maxY, c.suavizado);
            AcumularEnX(acumulada, maxX, c.maxY);
            for (int y = 0, k = c.maxY; y <= c.maxY; ++y, --k)
                EXPECT_EQ(acumulada(maxX, y), totales[std::size_t(k)]) << "row " << y;
        }
    }
}

TEST_F(GraficosEstadistica, ChartShapeRowsNameTheirClassesUpToThirteen) {
    Filas({"e | m", "e | J[lhvemjsunp]"});
    IniciarEstadistica();
    Pares({{1, 0, 3}, {2, 3, 1}, {0, 12, 2}});
    LienzoGrabador l;
    TDispositivo d = DispositivoGrabador(l);
    DibujarDistribucion2D("t", "e | m", "J[lhvemjsunp]", 12, 3, TablaPares, d, 'n', 0, false, false, false);
    bool salpicadura = false, taza = false, tripode = false;
    for (const std::string& t : l.Textos()) {
        salpicadura = salpicadura || t.find("  SALPICADURA") != std::string::npos;
        taza = taza || t.find("  TAZA") != std::string::npos;
        tripode = tripode || t.find("  nada") != std::string::npos;
    }
    EXPECT_TRUE(salpicadura);
    EXPECT_TRUE(taza);
    EXPECT_TRUE(tripode);
    EXPECT_EQ(NombreFiguraDeClase(10), "TRIPODE");
    EXPECT_THROW(DibujarDistribucion2D("t", "e | m", "J[lhvemjsunp]", 13, 3, TablaPares, d, 'n', 0, false, false, false),
                 ErrorEstadistica);
}

TEST_F(GraficosEstadistica, AngleAxisOfTheXRowUsesThatRowsCircle) {
    TablaParametros[9] = "e | m | | | | 124 | 180";
    TablaParametros[10] = "l | v";
    NumLineasParametros = 10;
    FilaInicial = 9;
    FilaFinal = 10;
    LongitudesCirculo[9] = 180;
    LienzoGrabador l;
    TDispositivo d = DispositivoGrabador(l);
    DibujarDistribucion2D("t", "x", "y", 5, 123, TablaPares, d, 'n', 0, false, false, true);
    EXPECT_TRUE(HayTexto(l, "180"));
    EXPECT_TRUE(HayTexto(l, "90"));
    EXPECT_FALSE(HayTexto(l, "360"));
}

TEST_F(GraficosEstadistica, MahalanobisRingsLieAtTheirDistances) {
    ClasesVariable[1] = ClasesVariable[2] = 10;
    std::array<float, MaxVariables + 1> medias{};
    medias[1] = medias[2] = 5;
    TMatrizCovarianza cov{};
    cov[1][1] = cov[2][2] = 1;
    struct Caso {
        double tolerancia, maxima;
        bool lejanos;  // rings beyond distance 2 appear
        int mayor;     // the largest ring drawn: the corners lie 7.07 from the centre
    };
    for (const Caso c : {Caso{0.1, 1e34, true, 7}, Caso{0.05, 1.5, false, 1}}) {
        LienzoGrabador l;
        TDispositivo d = DispositivoGrabador(l);
        EXPECT_EQ(ContornosNormales(1, 2, c.tolerancia, c.maxima, 90, 30, d, 0, 200, 0, 200, medias, cov), c.mayor);
        auto pixeles = l.Buscar("SetPixel");
        ASSERT_FALSE(pixeles.empty());
        bool cerca = false, uno = false, lejos = false;
        for (auto* p : pixeles) {
            double xv = 10.0 * p->Args[0] / 200, yv = 10.0 * (200 - p->Args[1]) / 200;
            double dist = std::hypot(xv - 5, yv - 5);
            bool enAnillo = (dist >= 0.1 && dist < 0.1 + c.tolerancia) ||
                            (dist >= 1 && dist - std::floor(dist) < c.tolerancia && dist <= c.maxima);
            ASSERT_TRUE(enAnillo) << dist;
            cerca = cerca || dist < 0.2;
            uno = uno || (dist >= 1 && dist < 1.1);
            lejos = lejos || dist >= 2;
        }
        EXPECT_TRUE(cerca);
        EXPECT_TRUE(uno);
        EXPECT_EQ(lejos, c.lejanos);
        // A ring is one pixel thick (its inner edge), not a band that hides
        // the cells under it: above the centre, one pixel near distance 1.
        EXPECT_EQ(std::count_if(pixeles.begin(), pixeles.end(),
                                [](const LlamadaLienzo* p) { return p->Args[0] == 100 && p->Args[1] > 70 && p->Args[1] < 90; }),
                  1);
    }
    // A singular covariance draws nothing; a wide target draws segments.
    TMatrizCovarianza singular{};
    singular[1][1] = singular[1][2] = singular[2][1] = singular[2][2] = 2;
    LienzoGrabador l;
    TDispositivo d = DispositivoGrabador(l);
    EXPECT_EQ(ContornosNormales(1, 2, 0.1, 1e34, 90, 30, d, 0, 200, 0, 200, medias, singular), -1);
    EXPECT_EQ(l.Llamadas.size(), 0u);
    ContornosNormales(1, 2, 0.1, 1e34, 90, 30, d, 0, 1200, 0, 200, medias, cov);
    EXPECT_EQ(l.Contar("SetPixel"), 0);
    EXPECT_GT(l.Contar("LineTo"), 0);
    for (auto* c : l.Buscar("LineTo")) EXPECT_EQ(c->Args[0] - c->Desde.x, 2);
}

// Picture: the dispersion page, Mahalanobis rings of variables 1 and 2 for the two classes of
// variable 3 that hold several individuals, with axes and a key per class.
TEST_F(GraficosEstadistica, DispersionPageWritesOneBlockPerClassWithSeveralIndividuals) {
    Filas({"a", "b", "c"});
    IniciarEstadistica();
    ClasesVariable[1] = ClasesVariable[2] = 10;
    ClasesVariable[3] = 2;
    Individuos({{1, 2, 0}, {2, 4, 0}, {3, 9, 0}, {5, 5, 1}, {1, 1, 2}, {2, 2, 2}, {3, 3, 2}, {4, 5, 2}});
    LienzoGrabador l;
    TDispositivo d = DispositivoGrabador(l);
    DibujarCurvasDispersion(1, 2, 3, d);
    EXPECT_EQ(LineasDe(LeerTrabajo("ANOVA.QAD")),
              (std::vector<std::string>{"", "   0   0.0      3", "   2", "     2.00     1.00     3.50",
                                        "     5.00     3.50    13.00", "", "   2  45.0      4", "   2",
                                        "     2.50     1.67     2.17", "     2.75     2.17     2.92"}));
    EXPECT_GT(Anillos(l), 0);
    // The page names what it shows: title, both axes, and a key line in its
    // ring colour for each class drawn (0 and 2; class 1 has one individual).
    EXPECT_TRUE(TextoQueEmpieza(l, "Curvas de dispersión de los individuos: variable 1 contra variable 2"_cp));
    EXPECT_TRUE(HayTexto(l, "X: clase de la variable 1"));
    EXPECT_TRUE(HayTexto(l, "Y: clase de la variable 2"));
    EXPECT_TRUE(HayTexto(l, "0: 3 individuos"));
    EXPECT_TRUE(HayTexto(l, "2: 4 individuos"));
    EXPECT_FALSE(TextoQueEmpieza(l, "1: "));
    EXPECT_THROW(DibujarCurvasDispersion(1, 2, 11, d), ErrorEstadistica);

    GuardarPagina("dispersion",
                  "Dispersion page: rings at Mahalanobis distance 0.1 and 1 of variable 1 against variable 2 for "
                  "classes 0 and 2 of variable 3, with axes and a key per class",
                  [&](TDispositivo& dd) { DibujarCurvasDispersion(1, 2, 3, dd); });
}

// Picture: the 2-D Fourier page of a table holding one wave of three cycles along X: the two
// cells j = -3 and 3 stand out, amplitude over phase in each cell, with a colour key.
TEST_F(GraficosEstadistica, FourierAnalysisOfAPairTableFindsItsWave) {
    TTablaPares t;
    for (int x = 0; x <= 11; ++x)
        for (int y = 0; y <= 5; ++y) t(x, y) = int(std::lround(1000 + 500 * std::cos(2 * M_PI * 3 * (x + 0.5) / 12)));
    TTablaFourier2D amp, fase;
    AnalizarArmonicosDeCartas(t, amp, fase, 11, 5, 40, 40);
    EXPECT_EQ(amp(0, 0), 0);
    // Cells are whole counts: their rounding adds a little to the wave's own harmonic.
    EXPECT_NEAR(amp(3, 0), 500 * 6 * 6, 50);
    EXPECT_NEAR(amp(-3, 0), 500 * 6 * 6, 50);
    EXPECT_LT(std::min(fase(3, 0), 360 - fase(3, 0)), 0.5);
    for (int j = -6; j <= 6; ++j)
        for (int k = 0; k <= 3; ++k)
            if (std::abs(j) != 3 || k != 0) {
                EXPECT_LT(amp(j, k), 10) << j << "," << k;
            }
    EXPECT_THROW(AnalizarArmonicosDeCartas(t, amp, fase, 125, 5, 4, 4), ErrorEstadistica);

    LienzoGrabador l;
    TDispositivo d = DispositivoGrabador(l);
    DibujarCoeficientesFourier2D("t -F  ", "x", "y", 1, 3, 6, fase, amp, d);
    EXPECT_EQ(l.Contar("Rectangle"), 1 + 13 * 4);
    for (const char* j : {"-6", "0", "6"}) EXPECT_TRUE(HayTexto(l, j)) << j;
    EXPECT_THROW(DibujarCoeficientesFourier2D("t", "x", "y", 1, 41, 6, fase, amp, d), ErrorEstadistica);
    // Four rows of thirteen waves take the page's height (not a strip over a blank half), and
    // every cell shows its amplitude and phase in type a reader can make out.
    GuardarPagina("fourier_2d",
                  "2-D Fourier page of a table holding one wave of three cycles along X: cells j = -3 and 3 stand "
                  "out, amplitude over phase in each cell, with a colour key",
                  [&](TDispositivo& dd) { DibujarCoeficientesFourier2D("t -F  ", "x", "y", 1, 3, 6, fase, amp, dd); },
                  {}, [&](const LienzoGrabadorCopia& g, const std::string& pagina) {
        int abajo = 0;
        auto celdas = g.Buscar("Rectangle");
        for (std::size_t i = 1; i < celdas.size(); ++i) abajo = std::max(abajo, celdas[i]->Args[3]);
        EXPECT_GT(abajo, g.Alto() * 8 / 10) << pagina;
        EXPECT_EQ(NumerosDeCeldasLegibles(g, AlturaMinima(pagina), pagina), 2 * 13 * 4 - 2) << pagina;
        EXPECT_NE(g.BuscarTexto("j: ondas a lo largo de X"), nullptr) << pagina;
        EXPECT_NE(g.BuscarTexto("l: ondas a lo largo de Y"), nullptr) << pagina;
    });
}

TEST_F(GraficosEstadistica, TransposeDifference) {
    TTablaPares a, b;
    a(2, 1) = 5;
    a(1, 2) = 3;
    a(1, 1) = 7;
    a(2, -1) = 9;
    a(-1, 2) = 4;
    RestarTranspuesta(a, b, 2, 1);
    EXPECT_EQ(b(2, 1), 2);
    EXPECT_EQ(b(1, 2), -2);
    EXPECT_EQ(b(1, 1), 7);
    EXPECT_EQ(b(2, -1), 5);
    EXPECT_EQ(b(-1, 2), -5);
    EXPECT_THROW(RestarTranspuesta(a, b, 125, 1), ErrorEstadistica);
}

// Pictures: the 2-D distribution pages of the demonstration rows (n normal, a accumulated along X,
// c with the Mahalanobis rings of correlated individuals, angulos as 0-360° by 0-360°), each
// with its title, colour key, axis names and per-row listing.
TEST_F(GraficosEstadistica, PicturesOfTheTwoDimensionalPages) {
    CrearFilasDeEjemplo();
    // Correlated individuals for the rings of the complete page.
    for (int i = 0; i < 300; ++i) {
        std::array<float, MaxVariables + 1> v{};
        v[1] = float(Random(124));
        v[2] = float(std::fmod(v[1] * 0.7 + Random(40), 124.0));
        GuardarFilaEstadistica(v, 2);
    }
    std::int32_t n = 0;
    Covarianzas(2, n, Medias, -999, 999, Covarianza);
    ASSERT_EQ(n, 300);
    for (char modo : {'n', 'a', 'c'}) {
        LienzoGrabador l;
        TDispositivo d = DispositivoGrabador(l);
        DibujarDistribucion2D("cartas.dat -> :P:xy  ", TablaParametros[FilaInicial], TablaParametros[FilaFinal], 20, 30,
                              TablaPares, d, modo, 1, true, false, false);
        EXPECT_GT(l.Contar("Rectangle"), 600) << modo;
        EXPECT_EQ(Anillos(l) > 0, modo == 'c') << modo;
        // The counts are written after the rings, so that no ring covers one.
        std::size_t ultimaCelda = 0, ultimoAnillo = 0, primerNumero = l.Llamadas.size();
        for (std::size_t i = 0; i < l.Llamadas.size(); ++i) {
            const LlamadaLienzo& k = l.Llamadas[i];
            if (k.Op == "Rectangle") ultimaCelda = i;
            if (k.Op == "LineTo" && k.Args[1] == k.Desde.y && k.Args[0] - k.Desde.x == 2) ultimoAnillo = i;
        }
        for (std::size_t i = ultimaCelda; i < l.Llamadas.size(); ++i)
            if (l.Llamadas[i].Op == "TextOut" && l.Llamadas[i].Texto.find_first_not_of("0123456789") == std::string::npos) {
                primerNumero = std::min(primerNumero, i);
            }
        if (modo == 'c') {
            ASSERT_LT(primerNumero, l.Llamadas.size());
            EXPECT_LT(ultimoAnillo, primerNumero);
        }
        const char* descripcion =
            modo == 'n'   ? "2-D distribution page of two rows in 31 x 21 classes, smoothed once: each cell the sum of "
                            "its 3 x 3 neighbourhood (wrapping round the edges, so each chart counts nine times in the cells), "
                            "coloured by its departure from the mean; the marginal column and row as plain counts; "
                            "each row's total (three times each chart of the row and of its two neighbours), mean "
                            "class and deviation; header lines saying what cells, margins and totals count"
            : modo == 'a' ? "2-D distribution page of 3 x 3 neighbourhood sums, then accumulated along X: each row "
                            "grows to its total at the last class, each cell coloured by its share of it, with each "
                            "row's quartiles; header lines saying what cells, margins and totals count"
                          : "2-D distribution page as the plain one (3 x 3 neighbourhood sums), with rings at "
                            "Mahalanobis distance 0.1, 1, 2 ... 7 of 300 correlated individuals under the counts, each "
                            "ring keyed";
        // The counts are legible in both forms of the page; every ring drawn has its entry in the
        // key (a stroke of its hue: the ring at distance k is drawn in hue 90 + 30 k and a little over).
        GuardarPagina(std::string("distribucion_2d_") + modo, descripcion, [&](TDispositivo& dd) {
            DibujarDistribucion2D("cartas.dat -> :P:xy  ", TablaParametros[FilaInicial], TablaParametros[FilaFinal],
                                  20, 30, TablaPares, dd, modo, 1, true, false, false);
        }, {}, [&](const LienzoGrabadorCopia& g, const std::string& pagina) {
            EXPECT_GT(NumerosDeCeldasLegibles(g, AlturaMinima(pagina), pagina), 200) << pagina;
            std::vector<double> clave, anillos;
            for (const LlamadaLienzo* c : g.Buscar("LineTo")) {
                if (c->Args[1] != c->Desde.y) continue;
                if (c->Pen.Ancho == 2 && c->Args[0] - c->Desde.x > 2) clave.push_back(Tono(c->Pen.Color));
                if (c->Pen.Ancho == 1 && c->Args[0] - c->Desde.x == 2) anillos.push_back(Tono(c->Pen.Color));
            }
            for (const LlamadaLienzo* c : g.Buscar("SetPixel")) anillos.push_back(Tono(TColor(c->Args[2])));
            EXPECT_EQ(anillos.empty(), modo != 'c') << pagina;
            for (double tono : anillos)
                EXPECT_TRUE(std::any_of(clave.begin(), clave.end(), [&](double k) { return tono >= k - 1 && tono < k + 4; }))
                    << pagina << ": a ring of hue " << tono << " has no key entry";
        });
    }
    GuardarPagina("distribucion_2d_angulos",
                  "2-D distribution page of two angle rows, 0-360° by 0-360°, smoothed twice: cells coloured by "
                  "their departure from the mean",
                  [&](TDispositivo& dd) {
        DibujarDistribucion2D("cartas.dat -> :P:xy  ", TablaParametros[FilaInicial], TablaParametros[FilaFinal], 123,
                              123, TablaPares, dd, 'n', 2, true, true, true);
    });
    OlvidarFilasDeEjemplo();
}

}  // namespace
