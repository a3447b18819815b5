// What the harmonic world map lays over its cells: the point file and its
// loading into the chart points, the harmonic rings, the border files on the
// globe, and the polar diagrams of style "S".
#include <gtest/gtest.h>

#include <cmath>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/sumasarmonicas.h"
#include "entorno_mapaglobal.h"
#include "foundations/dispositivo.h"
#include "foundations/textoopciones.h"
#include "globes/lecturamapa.h"
#include "globes/mapaglobal.h"
#include "globes/pinturamapa.h"
#include "globes/superposicionmapa.h"
#include "harmonics/legendre.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "signal/fourierfases.h"
#include "tests/comun/textoslegibles.h"

using namespace pruebas_globos;

namespace {

class Superposicion : public EntornoMapaGlobal {
protected:
    // A run record set up as far as the drawing needs, without a grid.
    std::unique_ptr<TMapaGlobal> Mapa(const std::string& lugar, TCajaMapa caja = {0, 0, 720, 360}) {
        TEntradaMapaGlobal e;
        e.Orden = "4|h-1/2/-36";
        e.Lugar = lugar;
        e.Caja = caja;
        e.LatitudCarta = 30;
        e.LongitudCarta = 10;
        e.MeridianoInferior = 180;
        e.Dispositivo = &d_;
        auto m = LeerOrdenMapaGlobal(e);
        m->Columnas = 36;
        m->Filas = 18;
        RectanguloMapa(*m);
        FijarVistaGlobo(*m);
        return m;
    }
};

double Angulo(const TLatLon& a, const TLatLon& b) {
    auto v = [](const TLatLon& p) {
        const double la = p.Latitud * M_PI / 180, lo = p.Longitud * M_PI / 180;
        return std::array<double, 3>{std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la)};
    };
    const auto x = v(a), y = v(b);
    return std::acos(std::clamp(x[0] * y[0] + x[1] * y[1] + x[2] * y[2], -1.0, 1.0));
}

}  // namespace

// ---- Readers -------------------------------------------------------------------------------

TEST_F(Superposicion, LeeElArchivoDePuntos) {
    const TArchivoPuntosMapa a = LeerArchivoPuntosMapa(
        "Volcanes activos\r\nB\r\nC\r\n 12.5  -3.25 Etna del sur\r\nsin numeros\r\n-90 10\r\n5\r\n1e999 3 x\r\n");
    EXPECT_EQ(a.TituloA, "Volcanes activos");
    EXPECT_EQ(a.TituloB, "B");
    EXPECT_EQ(a.TituloC, "C");
    ASSERT_EQ(a.Puntos.size(), 2u);
    EXPECT_EQ(a.Puntos[0].Longitud, 12.5);
    EXPECT_EQ(a.Puntos[0].Latitud, -3.25);
    EXPECT_EQ(a.Puntos[0].Nombre, "Etna del sur");
    EXPECT_EQ(a.Puntos[1].Longitud, -90);
    EXPECT_EQ(a.Puntos[1].Nombre, "");
    EXPECT_TRUE(LeerArchivoPuntosMapa("").Puntos.empty());
}

TEST_F(Superposicion, LeeLosTrazosDeUnBordeEnElGlobo) {
    const auto t = LeerTrazosGgrGlobo("  10   20  resto\n11 21\n\n12 350 x\n13    355\nfin de bloque\n14 1\n", 15);
    ASSERT_EQ(t.size(), 3u);
    ASSERT_EQ(t[0].size(), 2u);
    EXPECT_EQ(t[0][0].Latitud, 10);
    EXPECT_EQ(t[0][0].Longitud, 35);
    EXPECT_EQ(t[0][1].Longitud, 36);
    ASSERT_EQ(t[1].size(), 2u);
    EXPECT_NEAR(t[1][0].Longitud, 5, 1e-12);  // 350 + 15 brought to 0..360
    EXPECT_NEAR(t[1][1].Longitud, 10, 1e-12);
    EXPECT_EQ(t[2].size(), 1u);
}

// ---- Rings -------------------------------------------------------------------------------------

TEST_F(Superposicion, AnillosAMultiplosDeLaLongitudDeOnda) {
    struct Caso {
        double lat, lon;
        int n;
        std::vector<double> radios;  // degrees
    } casos[] = {
        {40, 10, 8, {45, 90, 135, 180}},
        {-89.9, 200, 4, {90, 180}},
        {0, 0, 5, {72, 144}},
        {10, 10, 1, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.n);
        const auto anillos = AnillosArmonicos(c.lat, c.lon, c.n);
        ASSERT_EQ(anillos.size(), c.radios.size());
        for (std::size_t k = 0; k < anillos.size(); ++k) {
            EXPECT_EQ(anillos[k].size(), k % 2 == 0 ? 121u : 241u);
            for (const TLatLon& p : anillos[k])
                ASSERT_NEAR(Angulo(p, {c.lat, c.lon}), c.radios[k] * M_PI / 180, 1e-6) << k;
        }
    }
}

TEST_F(Superposicion, SegundaPasadaDibujaAnillosParesADiscontinuas) {
    auto m = Mapa("");
    DibujarAnillosArmonicos(*m, true, 8, 20, 100, 5, 0x00FFFF);
    const int primera = lienzo_.Contar("LineTo");
    lienzo_.Limpiar();
    DibujarAnillosArmonicos(*m, false, 8, 20, 100, 1, 0);
    const int segunda = lienzo_.Contar("LineTo");
    // Odd rings are whole in both passes; even rings keep half their segments.
    EXPECT_LT(segunda, primera);
    EXPECT_GT(segunda, primera / 2);
    lienzo_.Limpiar();
    DibujarAnillosArmonicos(*m, true, 1, 20, 100, 5, 0x00FFFF);
    EXPECT_EQ(lienzo_.Contar("LineTo"), 0);
}

// ---- Points -------------------------------------------------------------------------------------

TEST_F(Superposicion, PuntoEnElMapaPlano) {
    auto m = Mapa("", {100, 50, 720, 360});
    struct Caso {
        double lon, lat;
        TPunto p;
    } casos[] = {
        {-90, 0, {100 + 540, 50 + 180}},  // three quarters of the width
        {0, 90, {100, 50}},
        {180, -90, {100 + 360, 50 + 360}},
    };
    for (const Caso& c : casos) EXPECT_EQ(PuntoMapaPlano(*m, c.lon, c.lat), c.p) << c.lon;
}

TEST_F(Superposicion, DibujaLosPuntosYOcultaLaCaraDeAtras) {
    Escribir("p.txt", "Titulo A\r\nTitulo B\r\nTitulo C\r\n10 30 delante\r\n190 -30 detras\r\n-90 0 oeste\r\n");
    auto plano = Mapa("");
    DibujarArchivoPuntos(*plano, false, false, "p.txt", 1);
    EXPECT_EQ(lienzo_.Contar("Ellipse"), 3);
    const auto textos = lienzo_.Textos();
    EXPECT_NE(std::find(textos.begin(), textos.end(), "Titulo A"), textos.end());
    EXPECT_NE(std::find(textos.begin(), textos.end(), "Titulo C"), textos.end());

    lienzo_.Limpiar();
    auto globo = Mapa("/B");
    ASSERT_TRUE(globo->Globo);
    DibujarArchivoPuntos(*globo, false, false, "p.txt", 1);
    EXPECT_EQ(lienzo_.Contar("Ellipse"), 1);  // only the point at the view's centre faces the viewer
    EXPECT_FALSE(ProyectarLatLonGlobo(*globo, -30, 190).has_value());
    const auto centro = ProyectarLatLonGlobo(*globo, 30, 10);
    ASSERT_TRUE(centro.has_value());
    EXPECT_EQ(*centro, (TPunto{globo->CentroX, globo->CentroY}));

    // A missing file draws nothing.
    lienzo_.Limpiar();
    DibujarArchivoPuntos(*plano, false, false, "no.txt", 1);
    EXPECT_TRUE(lienzo_.Llamadas.empty());
}

TEST_F(Superposicion, AnillosDeLosPuntosSoloEnElMapaPlano) {
    Escribir("p.txt", "A\r\nB\r\nC\r\n10 30 uno\r\n");
    auto plano = Mapa("");
    DibujarArchivoPuntos(*plano, false, true, "p.txt", 8);
    const int conAnillos = lienzo_.Contar("LineTo");
    EXPECT_GT(conAnillos, 500);
    // The point's disc is drawn over its rings, at least 5 pixels in radius
    // with a dark rim, so that it stands out from the pale map.
    const auto* disco = lienzo_.Primera("Ellipse");
    ASSERT_NE(disco, nullptr);
    EXPECT_GT(disco - lienzo_.Llamadas.data(), lienzo_.Buscar("LineTo").back() - lienzo_.Llamadas.data());
    EXPECT_GE(disco->Args[2] - disco->Args[0], 10);
    double tono = 0, sat = 0, brillo = 0;
    ColorAHsb(disco->Pen.Color & 0xFFFFFF, tono, sat, brillo);
    EXPECT_LE(brillo, 0.5);
    lienzo_.Limpiar();
    auto globo = Mapa("/B");
    DibujarArchivoPuntos(*globo, false, true, "p.txt", 8);
    EXPECT_EQ(lienzo_.Contar("LineTo"), 0);
}

TEST_F(Superposicion, CargaLosPuntosComoPuntosDeCarta) {
    std::string t = "A\r\nB\r\nC\r\n";
    for (int k = 0; k < 1024; ++k) t += std::to_string(k % 360) + " " + std::to_string(k % 90) + " p\r\n";
    Escribir("mil.txt", t);
    auto m = Mapa("");
    DibujarArchivoPuntos(*m, true, false, "mil.txt", 1);
    EXPECT_EQ(ListaEquatorial.Cuenta, 1024);
    EXPECT_EQ(ListaEquatorial.Ascension[1023], 1023 % 360);
    EXPECT_EQ(ListaEquatorial.Declinacion[1023], 1023 % 90);
    EXPECT_TRUE(lienzo_.Llamadas.empty());
    Escribir("mil.txt", t + "1 1 sobra\r\n");
    EXPECT_THROW(DibujarArchivoPuntos(*m, true, false, "mil.txt", 1), std::out_of_range);

    // Through the run: "puntos=" with "nochart" loads before the grid.
    Escribir("tres.txt", "A\r\nB\r\nC\r\n1 2 a\r\n3 4 b\r\n5 6 c\r\n");
    VaciarParametros();
    AnadirLineaParametro("+", "puntos=tres.txt");
    AnadirLineaParametro("+", "nochart");
    ListaEquatorial.Cuenta = 0;
    DibujarMapaGlobal("2|h-1/1/-24", "", "", {0, 0, 480, 240}, 0, 0, 40, 0, 23.44, d_);
    EXPECT_EQ(ListaEquatorial.Cuenta, 3);
    EXPECT_EQ(ListaEquatorial.Ascension[2], 5);
}

// ---- Borders on the globe ---------------------------------------------------------------------

TEST_F(Superposicion, BordesDelGloboSaltanXpSinLemb) {
    const std::string borde = "10 5\r\n12 7\r\n14 9\r\n\r\n-10 5\r\n-12 7\r\n";
    Escribir("XPRIV.GGR", borde);
    Escribir("XCOSTA.GGR", borde);
    auto m = Mapa("/B");
    TrazarArchivoGgrGlobo(*m, (fs::current_path() / "XPRIV.GGR").string(), 0);
    EXPECT_EQ(lienzo_.Contar("LineTo"), 0);
    TrazarArchivoGgrGlobo(*m, (fs::current_path() / "XCOSTA.GGR").string(), 0);
    EXPECT_EQ(lienzo_.Contar("LineTo"), 3);
    lienzo_.Limpiar();
    m->Lemb = true;
    TrazarBordesGlobo(*m, (fs::current_path() / "vacia").string(), "X*.ggr", 0x008000, 2, 0);
    EXPECT_EQ(lienzo_.Contar("LineTo"), 6);  // the mask found in the working folder, both files
    for (const auto* c : lienzo_.Buscar("LineTo")) EXPECT_EQ(c->Pen.Color & 0xFFFFFF, 0x008000u);
    // Turned half a turn the lines go behind the globe.
    lienzo_.Limpiar();
    TrazarBordesGlobo(*m, "", "X*.ggr", 0x008000, 2, 180);
    EXPECT_EQ(lienzo_.Contar("LineTo"), 0);
}

// ---- Polar diagrams ---------------------------------------------------------------------------

TEST_F(Superposicion, MuestrasPolaresDeUnTerminoUnico) {
    auto m = Mapa("");
    m->N = 4;
    m->M = 2;
    PrepararFuenteMapa(*m);
    TRangoMuestras rango;
    const auto e = MuestrearCirculoMapa(*m, true, 'e', 360, 30, rango);
    const auto z = MuestrearCirculoMapa(*m, false, 'z', 72, 0, rango);
    ASSERT_EQ(e.size(), 360u);
    const int fila = m->Filas / 2;
    for (int k : {0, 1, 90, 359}) {
        const int columna = static_cast<int>(k / 360.0 * m->Columnas) + 1;
        EXPECT_DOUBLE_EQ(e[k], m->PerfilLatitud[fila - 1] * m->PerfilLongitud[columna - 1]) << k;
    }
    for (int k : {0, 40, 71}) {
        const int columna = static_cast<int>(k / 72.0 * m->Columnas) + 1;
        EXPECT_DOUBLE_EQ(z[k], m->PerfilLatitud[fila - 1] * m->PerfilLongitud[columna - 1]) << k;
    }
    double mayor = -1e9, menor = 1e9;
    for (double v : e) mayor = std::max(mayor, v), menor = std::min(menor, v);
    for (double v : z) mayor = std::max(mayor, v), menor = std::min(menor, v);
    EXPECT_EQ(rango.Maximo, mayor);
    EXPECT_EQ(rango.Minimo, menor);
}

TEST_F(Superposicion, DiagramaPolarConMarcoYCurva) {
    auto m = Mapa("");
    std::vector<double> muestras(12);
    for (int k = 0; k < 12; ++k) muestras[k] = k - 4;
    DibujarDiagramaPolar(*m, 1, 300, 300, 100, 96, muestras, 12, 90, 7, -4);
    // Twelve hour numbers, the range text, twelve spokes, eleven segments of the curve.
    const auto textos = lienzo_.Textos();
    EXPECT_EQ(textos.front(), "-4.0  7.0");
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "12"), 1);
    // Too small a frame for the key of the radius and the curves: left out, nothing overprinted.
    EXPECT_EQ(lienzo_.BuscarTexto("a trazos: ecuador"), nullptr);
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {200, 200, 400, 400}));
    EXPECT_EQ(lienzo_.Contar("LineTo"), 12 + 11);
    // Sample 12 (k = n) lies at angle 360 + 180 and radius g (the maximum... of its value 7).
    const auto* ultimo = lienzo_.Buscar("LineTo").back();
    const int g = 96;
    EXPECT_NEAR(ultimo->Args[0], 300 - std::lround(g * 0.96), 1);
    EXPECT_NEAR(ultimo->Args[1], 300, 1);
    // Kind 0: no frame, dashed curve (k mod 4 in 0, 3).
    lienzo_.Limpiar();
    DibujarDiagramaPolar(*m, 0, 300, 300, 100, 96, muestras, 12, 90, 7, -4);
    EXPECT_TRUE(lienzo_.Textos().empty());
    EXPECT_EQ(lienzo_.Contar("LineTo"), 6);  // k = 3, 4, 7, 8, 11, 12
    // A flat range draws only the frame.
    lienzo_.Limpiar();
    DibujarDiagramaPolar(*m, 2, 300, 300, 100, 96, muestras, 12, 90, 1, 1);
    EXPECT_EQ(lienzo_.Contar("LineTo"), 12);
    // A page-sized frame holds the key in its lower corners, above the range:
    // what the radius means and which curve is which.
    for (const int tipo : {1, 2}) {
        lienzo_.Limpiar();
        DibujarDiagramaPolar(*m, tipo, 400, 400, 300, 96, muestras, 12, 90, 7, -4);
        const LlamadaLienzo* rango = lienzo_.BuscarTexto("-4.0  7.0");
        const LlamadaLienzo* escala = lienzo_.BuscarTexto("suma (centro, borde):");
        ASSERT_NE(rango, nullptr);
        ASSERT_NE(escala, nullptr);
        EXPECT_EQ(escala->Args[0], rango->Args[0]);
        EXPECT_LT(escala->Args[1], rango->Args[1]);
        if (tipo == 1) {
            EXPECT_NE(lienzo_.BuscarTexto("continua: paralelo 30° N"_cp), nullptr);
            EXPECT_NE(lienzo_.BuscarTexto("a trazos: ecuador"), nullptr);
        } else {
            EXPECT_NE(lienzo_.BuscarTexto("curva: eclíptica"_cp), nullptr);
        }
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {100, 100, 700, 700}));
    }
}

TEST_F(Superposicion, EstiloSDibujaTresDiagramasSinRejilla) {
    DibujarMapaGlobal("4|h-1/2/-36", "S", "", {0, 0, 800, 400}, 0, 0, 40, 0, 23.44, d_);
    EXPECT_EQ(lienzo_.Contar("Rectangle"), 0);  // no cells
    // Two frames with 12 spokes each, 359 segments for the parallel, 180 for the
    // dashed equator and 359 for the ecliptic.
    EXPECT_EQ(lienzo_.Contar("LineTo"), 24 + 359 + 180 + 359);
    EXPECT_FALSE(fs::exists("kugel.lex"));
}

// ---- Pages to look at ------------------------------------------------------------------------------

TEST_F(Superposicion, PaginasConPuntosYBordes) {
    AsegurarAplicacionQt();
    for (const char* n : {"XCOSTAS.GGR", "XFRONTER.GGR"})
        fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / n, fs::current_path() / n);
    Escribir("volcanes.txt", "Puntos de prueba\r\nanillos de 8\r\nx8\r\n15 37.7 Etna\r\n-155.3 19.4 Kilauea\r\n"
                             "-78.4 -0.7 Cotopaxi\r\n");
    ArmonicoActual = 8;
    struct Caso {
        const char* png;
        const char* lugar;
    } casos[] = {{"mapa_puntos_anillos.png", "/R"}, {"mapa_globo_bordes.png", "/B"}};
    for (const Caso& c : casos) {
        VaciarParametros();
        AnadirLineaParametro("+", "puntos=volcanes.txt");
        auto imagen = CrearLienzoImagen(1000, 600, 96);
        ASSERT_NE(imagen, nullptr);
        TDispositivo bitmap;
        PrepararDispositivoMapaBits(bitmap, *imagen, 1000, 600, 96);
        LienzoGrabadorCopia copia(*imagen);
        bitmap.Lienzo = &copia;
        bitmap.ModoColor = 2;
        TEntradaMapaGlobal e;
        e.Orden = "6|h-1/3/-120";
        e.Lugar = c.lugar;
        e.Caja = {20, 60, 960, 480};
        e.LatitudCarta = 30;
        e.LongitudCarta = 10;
        e.MeridianoInferior = 180;
        e.Dispositivo = &bitmap;
        auto m = LeerOrdenMapaGlobal(e);
        CalcularMapaGlobal(*m);
        m->Capas = true;
        DibujarMapaCalculado(*m);
        LiberarMapaGlobal(*m);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, copia.Ancho(), copia.Alto()}));
        EXPECT_TRUE(imagen->GuardarPNG((fs::path(CarpetaEjecutable()).parent_path().parent_path() / c.png).string()));
    }
}

// ---- The mouse read-out over the map ---------------------------------------------------------

// A world map drawn on the screen is what a click reads: the pixel where a
// coast point is drawn reads that point's latitude and longitude, within a
// pixel's worth of degrees, whatever the Greenwich sidereal angle turns the
// map by. Drawn elsewhere (a file picture) or as a globe it leaves the
// read-out alone.
TEST_F(Superposicion, UnClicSobreElMapaLeeElLugarDibujadoAhi) {
    // Sydney and Cape Horn, one short coast each (latitude first).
    Escribir("XUNO.GGR", "-33.87 151.21\r\n-33.90 151.25\r\n\r\n-55.98 -67.27\r\n-55.95 -67.20\r\n");
    struct Caso {
        double sideral;
        double latitud, longitud;
    } casos[] = {{0, -33.87, 151.21}, {100, -33.87, 151.21}, {250, -55.98, -67.27}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sideral);
        IniciarLecturaMapa();
        lienzo_.Llamadas.clear();
        d_.EsPantalla = 1;
        ASSERT_TRUE(DibujarMapaGlobal("2|h-1/1/-24", "", "", {0, 0, 720, 360}, c.sideral, 0, 40, 0, 23.44, d_));
        // The coast segment that starts at the point: its first pixel.
        const LlamadaLienzo* tramo = nullptr;
        for (const LlamadaLienzo& l : lienzo_.Llamadas) {
            if (l.Op != "LineTo") continue;
            const double dx = l.Args[0] - l.Desde.x, dy = l.Args[1] - l.Desde.y;
            // Both coasts are a short step east.
            if (dx >= 0 && dx <= 1 && std::abs(dy) <= 1 &&
                std::abs(l.Desde.y - (90 - c.latitud) * 2) <= 2) {
                tramo = &l;
                break;
            }
        }
        ASSERT_NE(tramo, nullptr);
        std::string izquierda, derecha;
        CoordenadasRaton("g", tramo->Desde.x, tramo->Desde.y, 1000, izquierda, derecha);
        EXPECT_NEAR(LecturaMapa.UltimaLatitud, c.latitud, 0.5 + 1e-9);
        EXPECT_NEAR(LecturaMapa.UltimaLongitud, c.longitud, 0.5 + 1e-9);
    }
    // A picture for a file, a globe: the read-out keeps what it had.
    IniciarLecturaMapa();
    d_.EsPantalla = 0;
    EXPECT_FALSE(DibujarMapaGlobal("2|h-1/1/-24", "", "", {0, 0, 720, 360}, 100, 0, 40, 0, 23.44, d_));
    d_.EsPantalla = 1;
    EXPECT_FALSE(DibujarMapaGlobal("2|h-1/1/-24", "", "/B", {0, 0, 720, 360}, 100, 0, 40, 0, 23.44, d_));
    EXPECT_EQ(LecturaMapa.MapaGradosX, 360.0);
    d_.EsPantalla = 0;
}
