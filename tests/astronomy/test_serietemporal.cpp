// Time-series analysis of event dates: periods and bins, the folding of a
// synthetic series with a known period and phase, the coefficient files,
// the stored spectrum, the event map and the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "astronomy/serietemporal.h"
#include "foundations/calendario.h"
#include "platform/texto1252.h"
#include "test_estadisticas_ayuda.h"

namespace {

using namespace pruebas_estadistica;

class SerieTemporal : public EntornoEstadistica {
protected:
    // One "ts.zil" line as the batch read writes it.
    static std::string Linea(double dia, double lat, double lon, const std::string& valor = " 1") {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%13.5f%10.5f%11.5f", dia, lat, lon);
        return buf + valor + "\r\n";
    }
    // The green bars of a spectrum or histogram drawn on a recording canvas:
    // (x, top y) in drawing order.
    static std::vector<TPunto> Barras(const LienzoGrabador& l) {
        std::vector<TPunto> r;
        for (const LlamadaLienzo* c : l.Buscar("LineTo"))
            if ((c->Pen.Color & 0xFFFFFF) == RGB(0, 128, 0)) r.push_back({c->Args[0], c->Args[1]});
        return r;
    }
    // The run drawn into the page's box inside the margins.
    static void Analizar(TDispositivo& d, double inicial, double final, double paso, const std::string& opciones) {
        AnalizarSerieTemporal(d.MargenIzquierdo, d.Alto - d.MargenInferior, d.Ancho - d.MargenIzquierdo - d.MargenDerecho,
                              d.Alto - d.MargenSuperior - d.MargenInferior, inicial, final, paso, opciones, d);
    }
    // The frame the page computes for the same device and box.
    static TMarcoSerie Marco(const TDispositivo& d) {
        int x = d.MargenIzquierdo, y = d.Alto - d.MargenInferior;
        int ancho = d.Ancho - d.MargenIzquierdo - d.MargenDerecho, alto = d.Alto - d.MargenSuperior - d.MargenInferior;
        LienzoGrabador l;
        l.FijarTamano(d.Ancho, d.Alto);
        l.FijarResolucion(d.PuntosPulgadaX, d.PuntosPulgadaY);
        TDispositivo antes = DispositivoActual;
        DispositivoActual = d;
        TMarcoSerie m = MarcoSerieTemporal(l, x, y, ancho, alto);
        DispositivoActual = antes;
        return m;
    }
};

TEST_F(SerieTemporal, OptionLetters) {
    struct Caso {
        const char* texto;
        const char* activas;  // letters set, in the order HGXYRTLAWU ("X" for GX, "Y" for GY)
    };
    const Caso casos[] = {{"", ""},         {"gxy", "GXY"},  {"gy", "GY"},     {"gx", "GX"},
                          {"lrtwg", "L"},   {"rw", "R"},     {"a u", "AU"},    {"C", ""},
                          {"héta", "HTA"}};
    for (const Caso& c : casos) {
        TOpcionesSerie o = LeerOpcionesSerie(Utf8A1252(c.texto));
        std::string s;
        if (o.H) s += 'H';
        if (o.G) s += 'G';
        if (o.GX) s += 'X';
        if (o.GY) s += 'Y';
        if (o.R) s += 'R';
        if (o.T) s += 'T';
        if (o.L) s += 'L';
        if (o.A) s += 'A';
        if (o.W) s += 'W';
        if (o.U) s += 'U';
        EXPECT_EQ(s, c.activas) << c.texto;
    }
}

TEST_F(SerieTemporal, PeriodsAndHistogramBins) {
    struct Caso {
        double inicial, final, paso;
        const char* opciones;
        int N;
        double primero, ultimo;
    };
    const Caso casos[] = {{10, 20, 0.5, "", 21, 10, 20},   {10, 12, 5, "", 2, 10, 12},  {0, 20, 0.5, "", 40, 0.5, 20},
                          {10, 20, 0.001, "", 8190, 10, 20}, {10, 20, 0.5, "T", 0, 0, 0}, {10, 20, 0.5, "G", 0, 0, 0}};
    for (const Caso& c : casos) {
        TSerieTemporal s;
        s.Opciones = LeerOpcionesSerie(c.opciones);
        PrepararPeriodos(s, c.inicial, c.final, c.paso);
        EXPECT_EQ(s.N, c.N) << c.inicial << " " << c.paso << " " << c.opciones;
        if (c.N > 0) {
            EXPECT_DOUBLE_EQ(s.Periodos[1], c.primero);
            EXPECT_NEAR(s.Periodos[c.N], c.ultimo, 1e-12);
        }
    }
    struct Bins {
        double tmin, tmax;
        int n, nb;
    };
    const Bins bins[] = {{0, 20, 35, 4}, {0, 400, 10, 58}, {100, 129.9, 5, 1}, {0, 30, 5, 31},
                         {0, 3000, 5, 99}, {0, 40000, 5, 110}, {0, 1e9, 5, 8190}};
    for (const Bins& b : bins) {
        TSerieTemporal s;
        s.tmin = b.tmin;
        s.tmax = b.tmax;
        s.n = b.n;
        PrepararPeriodos(s, 1, 2, 1);
        EXPECT_EQ(s.nb, b.nb) << b.tmax - b.tmin;
    }
}

TEST_F(SerieTemporal, EventMapCells) {
    TMapaEventos m;
    AnotarEventoMapa(m, -0.5, 10);
    AnotarEventoMapa(m, 10.2, -10);
    AnotarEventoMapa(m, 10.9, 350.5);
    AnotarEventoMapa(m, 91, 0);
    AnotarEventoMapa(m, -90.5, 0);
    AnotarEventoMapa(m, 45, 360);
    EXPECT_EQ(m.Celda(-1, 10), 1);
    EXPECT_EQ(m.Celda(10, 350), 2);
    EXPECT_EQ(m.PorLongitud[350], 2);
    EXPECT_EQ(m.PorLatitud[10 + 90], 2);
    EXPECT_EQ(m.MaximoCelda, 2);
    EXPECT_EQ(std::accumulate(m.PorLongitud.begin(), m.PorLongitud.end(), 0), 3);
}

TEST_F(SerieTemporal, AxisTicks) {
    struct Caso {
        bool anios;
        double inicio, rango;
        double primero, paso;
        int cuenta, periodo, decimales;
    };
    const Caso casos[] = {
        {false, 20, 15, 20, 1, 16, 5, 2},         {false, 0, 0, 0, 1, 2, 1, 2},
        {true, 1990, 4, 1990, 1.0 / 12, 49, 12, 3}, {false, -3, 10, -5, 1, 13, 5, 2},
        {false, 0, 0.05, 0, 0.001, 51, 5, 4},      {true, 1900, 120, 1900, 10, 13, 5, 2},
    };
    for (const Caso& c : casos) {
        TEscalaEje e = EscalaEje(c.anios, c.inicio, c.rango);
        EXPECT_NEAR(e.Primero, c.primero, 1e-9) << c.inicio << "+" << c.rango;
        EXPECT_NEAR(e.Paso, c.paso, 1e-12) << c.inicio << "+" << c.rango;
        EXPECT_EQ(e.Cuenta, c.cuenta) << c.inicio << "+" << c.rango;
        EXPECT_EQ(e.Periodo, c.periodo) << c.inicio << "+" << c.rango;
        EXPECT_EQ(e.Decimales, c.decimales) << c.inicio << "+" << c.rango;
    }
}

TEST_F(SerieTemporal, SamePhaseGivesAmplitudeTwoAndEvenSpreadGivesNone) {
    struct Caso {
        double separacion;  // days between events, folded over a period of 8 days
        int eventos;
        double amplitud;
    };
    const Caso casos[] = {{8, 9, 2.0}, {16, 25, 2.0}, {2, 8, 0.0}, {4, 6, 0.0}};
    for (const Caso& c : casos) {
        std::string ts;
        for (int k = 0; k < c.eventos; ++k) ts += Linea(20000 + k * c.separacion, 0, 0);
        Trabajo("ts.zil", ts);
        TSerieTemporal s;
        LeerSerieTemporal(s, 8, 9, 1);
        EscribirCoeficientes(s, "ts.coe", true);
        EXPECT_NEAR(s.Amplitudes[1], c.amplitud, 1e-9) << c.separacion;
        // The significance column is amplitude x sqrt(n) / 2: sqrt(n) when all agree.
        std::vector<std::string> l = LineasDe(LeerTrabajo("ts.coe"));
        ASSERT_EQ(l.size(), 2u);
        EXPECT_NEAR(std::stod(l[1].substr(39, 9)), c.amplitud * std::sqrt(c.eventos) / 2, 1e-4) << c.separacion;
    }
}

// Picture: the time-series spectrum of 60 events 27 days apart: significance against trial periods
// of 20 to 35 days, peaking at 27.
TEST_F(SerieTemporal, SyntheticSeriesPeaksAtItsPeriodWithItsPhase) {
    // 60 events every 27 days, each 0.3 of a period after the first line,
    // which weighs nothing: the peak must be at 27 days, phase 108 degrees,
    // and its date 8.1 days after the first line.
    const double t0 = 30000.25, P = 27.0;
    std::string ts = Linea(t0, 40, 15, " 0");
    for (int k = 0; k < 60; ++k) ts += Linea(t0 + k * P + 0.3 * P, 40.2, 15.7);
    Trabajo("ts.zil", ts);

    LienzoGrabador l;
    TDispositivo d = DispositivoGrabador(l);
    Analizar(d, 20, 35, 0.05, "");

    std::vector<std::string> lineas = LineasDe(LeerTrabajo("ts.coe"));
    ASSERT_EQ(lineas.size(), 301u);  // header + periods 1..N-1
    EXPECT_EQ(lineas[0].substr(6, 16), "   301       61 ");
    std::size_t mejor = 1;
    for (std::size_t i = 1; i < lineas.size(); ++i)
        if (std::stod(lineas[i].substr(28, 11)) > std::stod(lineas[mejor].substr(28, 11))) mejor = i;
    const std::string& pico = lineas[mejor];
    EXPECT_EQ(pico.substr(0, 14), "   27.00000000");
    EXPECT_EQ(pico.substr(27, 1), "y");
    EXPECT_NEAR(std::stod(pico.substr(28, 11)), 2.0 * 60 / 61, 1e-5);
    EXPECT_EQ(pico.substr(48, 10), "  108.0000");
    std::int32_t an, me, di, ho, mi, se;
    NumeroDiaAFecha(t0 + 0.3 * P, an, me, di, ho, mi, se);
    char fecha[96];
    std::snprintf(fecha, sizeof fecha, "%5d:%2d:%2d/%2d-%2d-%4d%5d%3d%3d%3d%3d%3d", ho, mi, se, di, me, an, an, me, di,
                  ho, mi, se);
    EXPECT_EQ(pico.substr(58), fecha);
    // The local maxima file holds the peak line too.
    EXPECT_NE(LeerTrabajo("tx.coe").find(pico), std::string::npos);

    // The tallest bar of the page is the 141st: the period of 27 days.
    std::vector<TPunto> barras = Barras(l);
    ASSERT_EQ(barras.size(), 301u);
    auto alta = std::min_element(barras.begin(), barras.end(), [](TPunto a, TPunto b) { return a.y < b.y; });
    EXPECT_EQ(alta - barras.begin(), 140);
    // Only the first line's value differs from 1, and the first line does not count.
    EXPECT_TRUE(l.BuscarTexto("SIGNIFICANCIA DE LA PROBABILIDAD DE LOS SUCESOS"));
    EXPECT_FALSE(l.BuscarTexto("SIGNIFICANCIA DE LA PROBABILIDAD DE LOS SUCESOS (PONDERADA)"));

    // Both axes are named. On the viewer's page, which has no top margin, the
    // title and the vertical axis' name stand inside the page above the plot,
    // and the tallest bar ends at the plot's top, under them.
    LienzoGrabador pantalla(1280, 1024, 69);  // measured as Marco measures
    TDispositivo dp = Pantalla(pantalla);
    Analizar(dp, 20, 35, 0.05, "");
    const LlamadaLienzo* titulo = pantalla.BuscarTexto("SIGNIFICANCIA DE LA PROBABILIDAD DE LOS SUCESOS");
    const LlamadaLienzo* nombreY =
        pantalla.BuscarTexto(Utf8A1252("significancia (amplitud × raíz del número de sucesos / 2)"));
    ASSERT_TRUE(titulo && nombreY);
    EXPECT_TRUE(pantalla.BuscarTexto(Utf8A1252("periodo de prueba (días)")));
    EXPECT_GE(titulo->Args[1], 0);
    const int hTexto = pantalla.AlturaFuente(titulo->Font);
    EXPECT_GE(nombreY->Args[1], titulo->Args[1] + hTexto);
    std::vector<TPunto> barrasPantalla = Barras(pantalla);
    ASSERT_FALSE(barrasPantalla.empty());
    const int cima = std::min_element(barrasPantalla.begin(), barrasPantalla.end(),
                                      [](TPunto a, TPunto b) { return a.y < b.y; })->y;
    EXPECT_EQ(cima, Marco(dp).Abajo - Marco(dp).Alto);
    EXPECT_GE(cima, nombreY->Args[1] + hTexto);

    GuardarPagina("serie_espectro",
                  "Time-series spectrum of 60 events 27 days apart: significance against trial periods of 20 to 35 "
                  "days, the tallest bar at 27",
                  [](TDispositivo& dd) { Analizar(dd, 20, 35, 0.05, ""); });
}

// Pictures: ten years of events, more of them in the northern summer, around two places: the
// histogram of their dates (option T) and the latitude-longitude map of where they fall (option G).
TEST_F(SerieTemporal, HistogramAndMapWriteOnlyTheHeaderAndDrawTheirPages) {
    std::string ts;
    for (int k = 0; k < 35; ++k) ts += Linea(10000 + k * 20.0 / 34, 35 + (k % 5), 20 + (k % 7) * 2);
    Trabajo("ts.zil", ts);

    LienzoGrabador l;
    TDispositivo d = DispositivoGrabador(l);
    Analizar(d, 5, 35, 0.025, "T");
    EXPECT_EQ(LineasDe(LeerTrabajo("ts.coe")),
              (std::vector<std::string>{"     0     0       35    5.00000000,   35.00000000,    0.02500000, T"}));
    EXPECT_EQ(LineasDe(LeerTrabajo("tx.coe")).size(), 1u);
    EXPECT_EQ(Barras(l).size(), 5u);  // bins 0..4
    EXPECT_TRUE(l.BuscarTexto("NÚMERO DE SUCESOS"_cp));
    // 20 days in bins 5 days apart (4 bins, each end a half one): events per 5 days.
    EXPECT_TRUE(l.BuscarTexto(Utf8A1252("sucesos por intervalo de 5.0 días")));
    EXPECT_TRUE(l.BuscarTexto(Utf8A1252("año (marcas el 1 de enero)")));

    // For the pictures: ten years of events, around two places, most often
    // in mid-January: the rate peaks 172.6 days after day 36000 (25 July 1999),
    // i.e. about 13 January of each year.
    std::string rica;
    for (int k = 0; k < 3000; ++k) {
        double t = 36000 + Random() * 3652.5;
        double fase = std::fmod(t - 36000 + 10, 365.2422) / 365.2422;
        if (Random() > 0.6 + 0.4 * std::cos(2 * M_PI * (fase - 0.5))) continue;
        bool primero = Random() < 0.6;
        double lat = (primero ? 38 : 28) + (Random() - 0.5) * (primero ? 6 : 10);
        double lon = (primero ? 20 : 50) + (Random() - 0.5) * (primero ? 12 : 8);
        rica += Linea(t, lat, lon);
    }
    Trabajo("ts.zil", rica);
    GuardarPagina("serie_histograma",
                  "Histogram of the dates of ten years of events, most of them each year around mid-January, fewest "
                  "in July: events per 30.4-day interval, year marks on 1 January",
                  [](TDispositivo& dd) { Analizar(dd, 5, 35, 0.025, "T"); });

    Trabajo("ts.zil", ts);
    LienzoGrabador m;
    TDispositivo dm = DispositivoGrabador(m);
    Analizar(dm, 5, 35, 0.025, "G");
    std::vector<std::string> sit = LineasDe(LeerTrabajo("zil.sit"));
    ASSERT_FALSE(sit.empty());
    int total = 0;
    for (const std::string& s : sit) total += std::stoi(s.substr(8));
    EXPECT_EQ(total, 35);
    EXPECT_EQ(sit[0], "  35  20      1");
    // Latitudes 35..39 by longitudes 20..32: 5 x 13 square cells (the key's swatches are not square).
    auto celdas = m.Buscar("FillRect");
    EXPECT_EQ(std::count_if(celdas.begin(), celdas.end(),
                            [](const LlamadaLienzo* c) { return c->Args[2] - c->Args[0] == c->Args[3] - c->Args[1]; }),
              5 * 13);
    // The map says what it is: title, both axes and a key from the empty cell to the fullest.
    for (const char* t : {"latitud (°)", "longitud (°)", "sucesos por celda:", "0", "1"})
        EXPECT_TRUE(m.BuscarTexto(Utf8A1252(t))) << t;
    EXPECT_TRUE(
        m.BuscarTexto(Utf8A1252("Mapa de los sucesos: cuántos caen en cada celda de 1° de latitud por 1° de longitud")));
    Trabajo("ts.zil", rica);
    GuardarPagina("serie_mapa",
                  "Map of where ten years of events fall around two places: events per cell of 1° of latitude by "
                  "1° of longitude, with its colour key",
                  [](TDispositivo& dd) { Analizar(dd, 5, 35, 0.025, "G"); });
}

TEST_F(SerieTemporal, StoredSpectrumBarsStayInsideThePlot) {
    Trabajo("TsEq45c.coe", "3 4 0 0.0 0.0 0.0  A \r\n10 2 0 0\r\n20 4 0 0\r\n30 6 0 0\r\n");
    for (const char* opciones : {"L", "LT"}) {
        LienzoGrabador l;
        TDispositivo d = DispositivoGrabador(l);
        Analizar(d, 5, 35, 0.025, opciones);
        TMarcoSerie m = Marco(d);
        std::vector<TPunto> barras = Barras(l);
        ASSERT_EQ(barras.size(), 3u) << opciones;
        // The stored text asks for amplitudes: the largest, 6 / sqrt(4), is the top of the plot.
        EXPECT_EQ(barras[2].y, m.Abajo - m.Alto);
        EXPECT_EQ(barras[0].y, m.Abajo - int(std::lround(m.Alto / 3.0)));
        EXPECT_TRUE(l.BuscarTexto("AMPLITUDES"));
    }
    EXPECT_FALSE(ExisteTrabajo("ts.coe"));
}

TEST_F(SerieTemporal, WeightedOnlyWhenSomeValueDiffersFromOne) {
    // The flag reads the file's own values in the first pass: the first
    // line is left out and option W's synthetic values do not count.
    struct Caso {
        const char* primero;
        const char* valor;
        const char* opciones;
        const char* titulo;
    };
    // Named first: clang 14 does not take a "…"_cp literal inside a braced list.
    const std::string sinteticas = "SIGNIFICANCIA DE LA PROBABILIDAD DE LOS SUCESOS -ONDAS SINTÉTICAS- (HC)"_cp;
    const std::string sinteticasPonderada = sinteticas + " (PONDERADA)";
    const Caso casos[] = {{" 1", " 1", "A", "AMPLITUDES"},
                          {" 1", " 2", "A", "AMPLITUDES (PONDERADA)"},
                          {" 2", " 1", "A", "AMPLITUDES"},
                          {" 1", " 2", "AU", "AMPLITUDES"},
                          {" 1", " 1", "R", "SIGNIFICANCIA DE LA PROBABILIDAD DE LOS SUCESOS -SERIE AL AZAR-"},
                          {" 1", " 1", "WH", sinteticas.c_str()},
                          {" 1", " 2", "WH", sinteticasPonderada.c_str()}};
    for (const Caso& c : casos) {
        Trabajo("ts.zil", Linea(100, 0, 0, c.primero) + Linea(110, 0, 0, c.valor) + Linea(130, 0, 0));
        LienzoGrabador l;
        TDispositivo d = DispositivoGrabador(l);
        Analizar(d, 5, 35, 1, c.opciones);
        EXPECT_TRUE(l.BuscarTexto(c.titulo)) << c.primero << c.valor << " " << c.opciones;
        EXPECT_FALSE(l.BuscarTexto(std::string(c.titulo) + " (WEIGHTED)")) << c.primero << c.valor << " " << c.opciones;
    }
}

TEST_F(SerieTemporal, MissingSeriesFileStopsTheRun) {
    LienzoGrabador l;
    TDispositivo d = DispositivoGrabador(l);
    EXPECT_THROW(AnalizarSerieTemporal(60, 840, 1080, 780, 5, 35, 1, "", d), std::runtime_error);
    // An empty file gives empty sums and a header with no events.
    Trabajo("ts.zil", "");
    Analizar(d, 5, 6, 1, "");
    EXPECT_EQ(LineasDe(LeerTrabajo("ts.coe"))[0].substr(6, 15), "     2        0");
}

}  // namespace
