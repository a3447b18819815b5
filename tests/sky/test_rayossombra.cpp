// The sun-ray element "vosk": frame geometry, the observatory copy, the
// sample and cylinder lines, the two output files and their switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "entorno_visibilidad.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/colores.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "sky/rayossombra.h"
#include "tests/comun/textoslegibles.h"

using namespace pruebas_cielo;

namespace {

std::vector<std::string> Partir(const std::string& s) {
    std::vector<std::string> r;
    std::string l;
    std::istringstream in(s);
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        r.push_back(l);
    }
    return r;
}

TEST(RayosSombra, Marco) {
    struct Caso {
        int x, y, ancho, alto;
        double R, S;
        int X0, Y0;
    } casos[] = {
        {0, 0, 800, 600, 800, 400, 0, 300},     // tall enough: the width rules
        {10, 20, 800, 400, 800, 400, 10, 220},  // exactly twice as wide
        {0, 0, 1000, 300, 300, 150, 350, 150},  // more than twice as wide: H wide, H/2 high, centred
    };
    for (const Caso& c : casos) {
        const TMarcoRayos m = MarcoRayos(c.x, c.y, c.ancho, c.alto);
        EXPECT_EQ(m.R, c.R);
        EXPECT_EQ(m.S, c.S);
        EXPECT_EQ(m.X0, c.X0);
        EXPECT_EQ(m.Y0, c.Y0);
    }
    const TMarcoRayos m = MarcoRayos(0, 0, 720, 720);
    EXPECT_EQ(m.Punto(0, 0), (TPunto{0, 360}));
    EXPECT_EQ(m.Punto(360, 90), (TPunto{720, 180}));
    EXPECT_EQ(m.Punto(90, -45), (TPunto{180, 450}));
}

TEST(RayosSombra, CopiaDelModelo) {
    EXPECT_EQ(LineasModeloObservatorio("n sala\r\np suelo\r\nfin\r\nb no se copia\r\n"),
              (std::vector<std::string>{"n sala", "p suelo"}));
    EXPECT_EQ(LineasModeloObservatorio("a\nb"), (std::vector<std::string>{"a", "b"}));
    // "fin" anywhere in a line ends the copy; lines are cut to 120 characters,
    // so a "fin" beyond them does not.
    EXPECT_EQ(LineasModeloObservatorio("a\nl final\nb"), (std::vector<std::string>{"a"}));
    const std::string larga = std::string(120, 'x') + "fin";
    EXPECT_EQ(LineasModeloObservatorio(larga + "\nz"), (std::vector<std::string>{std::string(120, 'x'), "z"}));
}

class RayosEscritos : public EntornoVisibilidad {
protected:
    std::vector<std::string> Escena(const TOpcionesRayos& o, int k, int mes, int dia, int hora, double a, double b,
                                    std::vector<std::string>* zil = nullptr) {
        {
            EscritorTexto e(carpeta_ / "e.ryt"), z(carpeta_ / "z.zil");
            EscribirRayoSolar(e, z, o, k, mes, dia, hora, 0, a, b, 77);
            e.Cerrar();
            z.Cerrar();
        }
        if (zil) *zil = Partir(Trabajo("z.zil"));
        return Partir(Trabajo("e.ryt"));
    }
};

TEST_F(RayosEscritos, LineasDeUnaMuestra) {
    TOpcionesRayos o;
    o.Trazas = '0';
    std::vector<std::string> zil;
    // A sample on the horizon: the shadow ray does not descend and keeps 18.
    auto l = Escena(o, 0, 3, 21, 6, 0, 0, &zil);
    ASSERT_EQ(zil.size(), 1u);
    EXPECT_EQ(zil[0], "  3 21  6  0   0.00   0.00  1.00000  0.00000  0.00000");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], "C");
    EXPECT_EQ(l[1], "  10.00000  0.00000  8.00000  0.10000  77 1 1 ");
    EXPECT_EQ(l[2], "   1.00000 -0.00000 -0.00000  0.0     18.00     0");

    // 30 degrees up: from (10, 0, 8) down to the ground, 8 / sin 30 = 16.
    l = Escena(o, 0, 3, 21, 6, 0, 30);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_NE(l[2].find("    16.00     0"), std::string::npos) << l[2];
    // Low sun: the length stops at 18.
    l = Escena(o, 0, 3, 21, 6, 0, 10);
    EXPECT_NE(l[2].find("    18.00     0"), std::string::npos) << l[2];

    // The incoming ray first, with its own ghost switch; the shadow is thicker.
    o.Incidentes = true;
    o.FantasmaIncidente = true;
    l = Escena(o, 0, 3, 21, 6, 0, 30);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "C fanthome");
    EXPECT_EQ(l[2], "   0.86603  0.00000  0.50000  0.0     18.00     0");
    EXPECT_EQ(l[3], "C");
    EXPECT_NE(l[4].find("  0.20000  77 1 1 "), std::string::npos);
    o.FantasmaSombra = true;
    EXPECT_EQ(Escena(o, 0, 3, 21, 6, 0, 30)[3], "C fanthome");
}

TEST_F(RayosEscritos, EleccionDeMuestras) {
    struct Caso {
        char trazas;
        int k, mes, dia, hora;
        bool escrita;
    } casos[] = {
        {'1', 0, 1, 1, 9, true},      {'1', 0, 1, 1, 10, false},  {'1', 1, 1, 2, 9, false},
        {'2', 30, 1, 31, 12, true},   {'2', 31, 2, 1, 12, false}, {'2', 30, 1, 31, 11, false},
        {'3', 79, 3, 21, 18, true},   {'3', 79, 3, 21, 19, false}, {'4', 171, 6, 21, 6, true},
        {'4', 171, 6, 21, 5, false},  {'5', 100, 4, 11, 12, true}, {'5', 101, 4, 12, 12, false},
        {'x', 5, 1, 6, 3, true},
    };
    for (const Caso& c : casos) {
        TOpcionesRayos o;
        o.Trazas = c.trazas;
        o.MesCarta = 4;
        o.DiaCarta = 11;
        const auto l = Escena(o, c.k, c.mes, c.dia, c.hora, 10, 20);
        EXPECT_EQ(!l.empty(), c.escrita) << c.trazas << " " << c.mes << "/" << c.dia << " " << c.hora;
        // Mode "2" colours by the day of the year.
        if (c.trazas == '2' && c.escrita) {
            EXPECT_NE(l[1].find("  30 1 1 "), std::string::npos) << l[1];
        }
    }
}

class RayosElemento : public EntornoVisibilidad {
protected:
    void SetUp() override {
        EntornoVisibilidad::SetUp();
        dominios_ = DominiosArmonicos;
        // Three-line stand-in for the observatory model.
        Escribir("observat.ryt", "n sala de prueba\r\np suelo\r\nfin\r\nb no se copia\r\n");
    }
    void TearDown() override {
        DominiosArmonicos = dominios_;
        EntornoVisibilidad::TearDown();
    }
    std::string dominios_;
};

// The default mode "5" writes the daytime hours 6-18 of the chart's own day;
// the sample list gets all 24 x 365 samples; in a leap year the last day is
// 30 December.
TEST_F(RayosElemento, EscenaYMuestrasDeUnAnio) {
    TCarta carta;
    FijarCarta(carta, 2024, 4, 11, 12, 0, 40.4, -3.7);
    DibujarRayosSombra(0, 0, 720, d, carta, 400);
    const auto escena = Partir(Trabajo("vosk.ryt"));
    const auto zil = Partir(Trabajo("vosk.zil"));
    ASSERT_EQ(zil.size(), 8760u);
    EXPECT_EQ(zil.front().substr(0, 12), "  1  1  0  0");
    EXPECT_EQ(zil.back().substr(0, 12), " 12 30 23  0");
    ASSERT_EQ(escena.size(), 2u + 13 * 3 + 1);
    EXPECT_EQ(escena[0], "n sala de prueba");
    EXPECT_EQ(escena[1], "p suelo");
    EXPECT_EQ(escena.back(), "fin");
    // The samples of 11 April at hours 6..18, in order, each a ray to the ground.
    for (int h = 0; h < 13; ++h) EXPECT_EQ(escena[2 + 3 * h], "C");

    // Frame: 5 vertical lines, 73 ticks, 5 horizontal lines; caption; dots.
    EXPECT_EQ(lienzo.Contar("LineTo"), 5 + 73 + 5);
    EXPECT_NE(lienzo.BuscarTexto("Lat  40.40   Lon  -3.70"), nullptr);
    // Pass 1: 8760 dots; pass 2: 12 first days x (12 odd hours + 12 x 20 samples).
    EXPECT_EQ(lienzo.Contar("Ellipse"), 8760 + 12 * (12 + 240));
}

// The track is the sky of the place whatever mode the page left: in the
// ecliptic mode of a fresh page the Sun's latitude (0) once put every dot on
// the 0 degree line. At Madrid the Sun climbs to about 73 degrees in June and
// sinks to about -73 at midnight in December; every dot, line and the caption
// stay in the cell, and the page's options come back.
TEST_F(RayosElemento, LosPuntosSonElCieloDelLugar) {
    TCarta carta;
    FijarCarta(carta, 2023, 6, 1, 12, 0, 40.4, -3.7);
    Opcion("noray");
    const TOpcionesCarta pagina = OpcionesCarta;
    ASSERT_EQ(OpcionesCarta.Modo, ModoEcliptica);
    struct Caja {
        int x, y, ancho, alto;
    } cajas[] = {{30, 40, 720, 400}, {10, 10, 400, 200}, {0, 0, 1000, 300}};
    for (const Caja& c : cajas) {
        lienzo.Llamadas.clear();
        DibujarRayosSombra(c.x, c.y, c.ancho, d, carta, c.alto);
        EXPECT_EQ(OpcionesCarta, pagina);
        // The frame's level lines: the highest is +90 degrees, the lowest -90.
        int mas90 = 1 << 30, menos90 = -(1 << 30);
        for (const LlamadaLienzo* t : lienzo.Buscar("LineTo"))
            if (t->Desde.y == t->Args[1] && std::abs(t->Args[0] - t->Desde.x) > c.alto / 2)
                mas90 = std::min(mas90, t->Desde.y), menos90 = std::max(menos90, t->Desde.y);
        ASSERT_LT(mas90, menos90);
        const double grado = (menos90 - mas90) / 180.0, cero = (mas90 + menos90) / 2.0;
        int arriba = 1 << 30, abajo = -(1 << 30);
        for (const LlamadaLienzo* e : lienzo.Buscar("Ellipse")) {
            const int cy = (e->Args[1] + e->Args[3]) / 2;
            arriba = std::min(arriba, cy), abajo = std::max(abajo, cy);
        }
        EXPECT_LT(arriba, cero - 65 * grado) << c.ancho << "x" << c.alto;
        EXPECT_GT(abajo, cero + 65 * grado) << c.ancho << "x" << c.alto;
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {c.x, c.y, c.x + c.ancho, c.y + c.alto}))
            << c.ancho << "x" << c.alto;
    }
}

// The frame reads on its own: altitudes at the left, azimuths with their
// cardinal points under it (x grows from the north through the west: the Sun
// at 6 UT in June stands on the east side, right of 180 degrees), the axes
// named, and a key square in each even hour's colour.
TEST_F(RayosElemento, EjesYClaveDeLasHoras) {
    TCarta carta;
    FijarCarta(carta, 2023, 6, 1, 12, 0, 40.4, -3.7);
    Opcion("noray");
    DibujarRayosSombra(0, 0, 760, d, carta, 460);
    const auto lineas = lienzo.Buscar("LineTo");
    ASSERT_GE(lineas.size(), 5u);
    const int x0 = lineas[0]->Desde.x, x180 = lineas[2]->Desde.x, x360 = lineas[4]->Desde.x;
    const int arriba = std::min(lineas[0]->Desde.y, lineas[0]->Args[1]);
    const int abajo = std::max(lineas[0]->Desde.y, lineas[0]->Args[1]);
    for (const char* t : {"+90°", "+45°", "0°", "-45°", "-90°"}) {
        const auto* r = lienzo.BuscarTexto(Utf8A1252(t));
        ASSERT_NE(r, nullptr) << t;
        EXPECT_LT(r->Args[0], x0) << t;
    }
    for (const char* t : {"0° N", "90° O", "180° S", "270° E"}) {
        const auto* r = lienzo.BuscarTexto(Utf8A1252(t));
        ASSERT_NE(r, nullptr) << t;
        EXPECT_GE(r->Args[1], abajo) << t;
    }
    bool nombres = false;
    for (const std::string& t : lienzo.Textos()) nombres = nombres || t.rfind(Utf8A1252("altura (°) contra acimut"), 0) == 0;
    EXPECT_TRUE(nombres);
    // 21 June (day 171) at 6 UT: the 171 x 24 + 6-th dot of the first pass.
    const auto puntos = lienzo.Buscar("Ellipse");
    ASSERT_GT(puntos.size(), 171u * 24 + 6);
    const int x = (puntos[171 * 24 + 6]->Args[0] + puntos[171 * 24 + 6]->Args[2]) / 2;
    EXPECT_GT(x, x180);
    EXPECT_LT(x, x360);
    // The key: a square over the frame in each even hour's colour, labelled with its hour.
    const auto cuadros = lienzo.Buscar("FillRect");
    ASSERT_EQ(cuadros.size(), 13u);
    for (int h = 0; h < 24; h += 2) {
        const auto* c = cuadros[h / 2];
        EXPECT_EQ(c->Brush.Color & 0xFFFFFF, ColorHsb(NormalizarGrados(15.0 * h + 240), 1, 1) & 0xFFFFFF) << h;
        EXPECT_LT(c->Args[3], arriba + 2);
        EXPECT_NE(lienzo.BuscarTexto(std::to_string(h)), nullptr) << h;
    }
    EXPECT_NE(lienzo.BuscarTexto("impares"), nullptr);
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, 760, 460}));
}

TEST_F(RayosElemento, SinRayosYSinModelo) {
    TCarta carta;
    FijarCarta(carta, 2023, 6, 1, 12, 0, 40.4, -3.7);
    Opcion("noray");
    fs::remove(carpeta_ / "observat.ryt");
    DibujarRayosSombra(0, 0, 720, d, carta, 400);
    EXPECT_FALSE(Existe("vosk.ryt"));
    EXPECT_FALSE(Existe("vosk.zil"));
    EXPECT_GT(lienzo.Contar("Ellipse"), 8760);

    VaciarParametros();
    EXPECT_THROW(DibujarRayosSombra(0, 0, 720, d, carta, 400), std::runtime_error);
    EXPECT_FALSE(Existe("vosk.ryt"));
}

}  // namespace
