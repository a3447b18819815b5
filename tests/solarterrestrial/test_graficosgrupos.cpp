#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "astronomy/carta.h"
#include "entorno_solar.h"
#include "fixtures_grupos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "tests/comun/textoslegibles.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/graficosgrupos.h"

using namespace entorno_solar;
using namespace fixtures_grupos;

namespace {

const fs::path kCarpetaSalida = fs::current_path();  // the build folder

// A synthetic season: groups born every day or two at latitudes of both
// hemispheres, living 3 to 14 days, moving 13 degrees a day across the disk.
std::string Temporada(double inicio, int grupos) {
    std::string s;
    for (int g = 0; g < grupos; ++g) {
        const double nace = inicio + 1 + (g * 37) % 50;
        const int vida = 3 + (g * 7) % 12;
        const double lat = ((g % 2) ? 1 : -1) * (6 + (g * 13) % 25);
        const double car0 = (g * 53) % 360;
        for (int i = 0; i < vida; ++i) {
            Obs o = EnDia(nace + i + 0.25);
            o.grupo = 2000 + g;
            o.area = 30 + ((g * 29) % 400) * (i + 1) / (vida / 2 + 1);
            o.a3 = o.area / 8;
            o.lat = lat + 0.1 * i;
            o.car = std::fmod(car0 + 0.2 * i, 360.0);
            o.cmd = -70 + 13 * i + (g % 5);
            if (o.cmd > 85) break;
            o.dist = std::min(0.99, std::fabs(std::sin(o.cmd * 3.14159265 / 180)) + 0.05);
            o.pa = std::fmod(90 + 13 * g, 360.0);
            s += Linea(o);
        }
    }
    return s;
}

// `grupos` groups seen on each of the first five days from `inicio`, spread over the visible disk (central-
// meridian distances -55..25 on the first day, latitudes -35..35), so that a window of a few days holds more than two.
std::string GruposSobreElDisco(double inicio, int grupos) {
    std::string s;
    for (int i = 0; i < 5; ++i)  // day by day, as the yearly files run
        for (int g = 0; g < grupos; ++g) {
            Obs o = EnDia(inicio + i + 0.25);
            o.grupo = 3000 + g;
            o.area = 80 + 40 * g;
            o.a3 = o.area / 8;
            o.lat = -35 + 70.0 * g / std::max(1, grupos - 1);
            o.cmd = -55 + 80.0 * g / std::max(1, grupos - 1) + 13 * i;
            o.car = std::fmod(360 + 100 + 40.0 * g, 360.0);
            o.dist = std::min(0.99, std::fabs(std::sin(o.cmd * 3.14159265 / 180)) + 0.05);
            o.pa = std::fmod(90 + 37 * g, 360.0);
            s += Linea(o);
        }
    return s;
}

// The lines of a group file in the order of their dates, as the yearly files run (the reader stops at
// the first line past its window).
std::string PorFechas(const std::string& texto) {
    std::vector<std::string> lineas;
    for (std::size_t i = 0; i < texto.size();) {
        const std::size_t fin = texto.find('\n', i);
        lineas.push_back(texto.substr(i, fin == std::string::npos ? std::string::npos : fin + 1 - i));
        i = fin == std::string::npos ? texto.size() : fin + 1;
    }
    std::stable_sort(lineas.begin(), lineas.end(),
                     [](const std::string& a, const std::string& b) { return a.substr(0, 12) < b.substr(0, 12); });
    std::string r;
    for (const std::string& l : lineas) r += l;
    return r;
}

class GraficosGrupos : public ::testing::Test {
protected:
    void SetUp() override {
        composicion_ = ComposicionRueda;
        armonico_ = ArmonicoActual;
        dominios_ = DominiosArmonicos;
        antes_ = DispositivoActual;
        ComposicionRueda = "";
        ArmonicoActual = 1;
        d_.Lienzo = &lienzo_;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = 96;
        d_.ModoColor = 2;
        d_.EsMapaBits = 1;
        DispositivoActual = d_;
    }
    void TearDown() override {
        ComposicionRueda = composicion_;
        ArmonicoActual = armonico_;
        DominiosArmonicos = dominios_;
        DispositivoActual = antes_;
    }
    // A run over the files of the private folder, chart at 1 January 1970 0h.
    std::unique_ptr<TEstadoGrupos> Correr(const std::string& lugar, double span = 60) {
        auto e = std::make_unique<TEstadoGrupos>();
        TRegistroNatal r;
        r.Nombre = "sundial";
        r.Lugar(1).Lugar = lugar;
        carta_.FijarFecha(FechaANumeroDia(1970, 1, 1, 0, 0, 0));
        PrepararGruposManchas(*e, r, carta_, span);
        Caja(*e, lienzo_);
        return e;
    }
    void Caja(TEstadoGrupos& e, Lienzo& l) {
        d_.Lienzo = &l;
        e.Dispositivo = &d_;
        e.Izquierda = 40;
        e.Arriba = 60;
        e.Ancho = 820;
        e.Alto = 600;
    }
    TColor Hsb(double h, double s, double v) { return ColorDeDispositivo(ColorHsb(h, s, v)); }
    bool HayTexto(const std::string& t) { return lienzo_.BuscarTexto(t) != nullptr; }

    CarpetaSolar carpeta_;
    TCarta carta_;
    LienzoGrabador lienzo_{1000, 800, 96};
    TDispositivo d_, antes_;
    std::string composicion_, dominios_;
    double armonico_ = 1;
};

TEST_F(GraficosGrupos, ElPrimerCaracterDelLugarEligeElGrafico) {
    Escribir(carpeta_.Ruta() / "g1970.txt", Temporada(FechaANumeroDia(1970, 1, 1, 0, 0, 0), 12));
    struct Caso {
        const char* lugar;
        char grafico;  // d disk, b bars, t matrix, z strip, g histories
    } casos[] = {{"", 'd'}, {"O", 'd'}, {"b", 'b'}, {"bxyz", 'b'}, {"t", 't'}, {"z", 'z'},
                 {"g", 'g'}, {"G", 'g'}, {"Z", 'g'}, {"B", 'd'}};
    for (const Caso& c : casos) {
        lienzo_.Limpiar();
        auto e = Correr(c.lugar);
        DibujarGraficoGrupos(*e);
        std::string hallados;
        bool cuentaDisco = false, resumen = false, barras = false, pareja = false;
        for (const std::string& t : lienzo_.Textos()) {
            cuentaDisco |= t.rfind("observaciones, grupos:" + st::Fmt("%6d", e->Cuenta), 0) == 0;
            resumen |= t.rfind("nacen ", 0) == 0;
            barras |= t.rfind(Utf8A1252("Sectores de 15°"), 0) == 0;
            pareja |= t.rfind("Pareja ", 0) == 0;
        }
        if (cuentaDisco) hallados += 'd';
        // The bars fill no cells.
        if (barras && lienzo_.Contar("Rectangle") == 0) hallados += 'b';
        if (pareja) hallados += 't';
        if (HayTexto("330")) hallados += 'z';
        if (resumen) hallados += 'g';
        EXPECT_EQ(hallados, std::string(1, c.grafico)) << "lugar \"" << c.lugar << "\"";
    }
}

// A window with no group at all says so on the disk, with its days, instead of leaving it blank.
TEST_F(GraficosGrupos, DiscoSinGruposLoDice) {
    Escribir(carpeta_.Ruta() / "g1970.txt", Temporada(FechaANumeroDia(1970, 3, 1, 0, 0, 0), 12));
    for (const auto& [span, conNota] : {std::pair{10.0, true}, std::pair{80.0, false}}) {
        lienzo_.Limpiar();
        auto e = Correr("", span);
        DibujarGraficoGrupos(*e);
        EXPECT_EQ(e->Cuenta == 0, conNota) << span;
        EXPECT_EQ(HayTexto("No hay grupos de manchas"), conNota) << span;
        if (conNota) EXPECT_TRUE(HayTexto("del 1/1/1970 al 11/1/1970")) << lienzo_.Volcado().substr(0, 2000);
    }
}

TEST_F(GraficosGrupos, DiscoMarcaElBufferLleno) {
    for (int n : {399, 400, 450}) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            Obs o = EnDia(FechaANumeroDia(1970, 1, 5, 0, 0, 0) + (i % 3));
            o.grupo = 1 + i / 3;
            o.area = 40;
            o.cmd = -30 + 13 * (i % 3);
            s += Linea(o);
        }
        Escribir(carpeta_.Ruta() / "g1970.txt", s);
        lienzo_.Limpiar();
        auto e = Correr("");
        DibujarGraficoGrupos(*e);
        const int visto = std::min(n, 400);
        const int grupos = (visto + 2) / 3;
        const std::string linea = "observaciones, grupos:" + st::Fmt("%6d %5d", visto, grupos) + (n >= 400 ? " *" : "");
        EXPECT_TRUE(HayTexto(linea)) << linea << "\n" << lienzo_.Volcado().substr(0, 2000);
    }
}

// A spot beyond the limb (distance above 1) and a negative area draw finite
// ellipses: the limb radius is the smallest spot, the area counts as 0.
TEST_F(GraficosGrupos, DiscoSinRaicesNegativas) {
    auto e = std::make_unique<TEstadoGrupos>();
    Caja(*e, lienzo_);
    e->Carta = &carta_;
    carta_.FijarFecha(FechaANumeroDia(1970, 1, 1, 0, 0, 0));
    e->Cuenta = 2;
    for (int j = 1; j <= 2; ++j) {
        TObservacionGrupo& o = e->Buffer[std::size_t(j)];
        o.Dia = carta_.Dia + j;
        o.Grupo = j;
        o.Area = j == 1 ? 400 : -50;
        o.Area3 = -5;
        o.Distancia = 1.5f;
    }
    e->Buffer[0].Dia = carta_.Dia;
    DibujarDiscoGrupos(*e);
    int manchas = 0;
    for (const LlamadaLienzo* c : lienzo_.Buscar("Ellipse")) {
        for (int a : c->Args) ASSERT_LT(std::abs(a), 5000) << lienzo_.Volcado();
        const int rx = (c->Args[2] - c->Args[0]) / 2, ry = (c->Args[3] - c->Args[1]) / 2;
        if (c->Brush.Color == ColorDistinto(ColorHsb(0, 0, 0.8), ColorHsb(0, 0, 0.8)) && rx > 2) {
            ++manchas;
            EXPECT_EQ(ry, 2);  // flattened to the limb: the smallest size on a bitmap
        }
    }
    EXPECT_EQ(manchas, 1);
}

TEST_F(GraficosGrupos, BarrasLimitadasSinBordeSuperior) {
    auto e = std::make_unique<TEstadoGrupos>();
    Caja(*e, lienzo_);
    e->Izquierda = 100;
    e->Arriba = 100;
    e->Ancho = 880;
    e->Alto = 660;
    e->RangoInferior = 0;
    e->RangoSuperior = 4;
    e->Sectores[1][0] = {10, 1};  // above M + 2s
    e->Sectores[1][1] = {-10, 1};  // below M - 2s
    e->Sectores[1][2] = {2, 1};  // half way
    DibujarSectoresCuerpos(*e);
    // Row 1's bars, under the key lines: sector 0's left side runs from the base line b up to the row's
    // top y1.
    std::vector<std::array<int, 4>> fila;
    for (const LlamadaLienzo* c : lienzo_.Buscar("LineTo")) fila.push_back({c->Desde.x, c->Desde.y, c->Args[0], c->Args[1]});
    ASSERT_GE(fila.size(), 7u);
    fila.resize(7);
    const int y1 = fila[0][3], b = fila[0][1];
    EXPECT_GT(y1, e->Arriba + 8);  // below the key
    EXPECT_GT(b - y1, 20);
    // Sector 0 reaches the row's top, without a top edge.
    EXPECT_EQ(fila[1][1], y1);
    EXPECT_EQ(fila[1][0], fila[1][2]);  // the right side, not a top edge
    // Sector 1: at the base line.
    EXPECT_EQ(fila[2][1], b);
    EXPECT_EQ(fila[2][3], b);
    // Sector 2: half the row above the base line.
    EXPECT_EQ(fila[4][3], b - (b - y1) / 2);
    EXPECT_EQ(fila[5][1], fila[5][3]);  // its top edge
    // The rows are named, the sectors scaled and named.
    for (const char* t : {"Mercurio", "0° Aries", "rotación solar", "sector: longitud de la mancha - longitud del cuerpo (°)", "360"})
        EXPECT_TRUE(HayTexto(Utf8A1252(t))) << t;
}

TEST(ComponenteFourierGrupos, ParDeFourierDeLosCentros) {
    for (int k = 1; k <= 6; ++k) {
        const double a = 3.5, amp = 1.25 + 0.1 * k, fase = 17.0 + 50 * k;
        double v[24];
        for (int m = 0; m < 24; ++m) {
            const double x = (m + 0.5) * 2 * 3.14159265358979323846 / 24;
            v[m] = a + amp * std::cos(k * x - fase * 3.14159265358979323846 / 180);
        }
        double ra = 0, rf = 0;
        ComponenteFourier(v, 24, k, ra, rf);
        EXPECT_NEAR(ra, amp, 1e-9) << k;
        EXPECT_NEAR(rf, std::fmod(fase, 360.0), 1e-9) << k;
    }
}

TEST_F(GraficosGrupos, FourierSoloConVeinticuatroSectores) {
    for (int llenos : {23, 24, 25}) {
        lienzo_.Limpiar();
        auto e = std::make_unique<TEstadoGrupos>();
        Caja(*e, lienzo_);
        e->RangoInferior = 0;
        e->RangoSuperior = 10;
        for (int j = 0; j < llenos; ++j) {
            const double x = (j + 0.5) * 2 * 3.14159265358979323846 / 24;
            e->Sectores[4][std::size_t(j)] = {5 + 3 * std::cos(2 * x - 40 * 3.14159265358979323846 / 180), 1};
        }
        DibujarSectoresCuerpos(*e);
        int lineas = 0;
        for (const std::string& t : lienzo_.Textos())
            if (t.size() == 14 && t[4] == ' ' && t[10] == ' ') ++lineas;
        EXPECT_EQ(lineas, llenos == 24 ? 6 : 0) << llenos;
        if (llenos == 24) EXPECT_TRUE(HayTexto("   2 3.000  40"));
    }
}

// All means equal: the matrix used to divide by largest - smallest = 0.
TEST_F(GraficosGrupos, MatrizConMediasIguales) {
    auto e = std::make_unique<TEstadoGrupos>();
    Caja(*e, lienzo_);
    for (int a : {0, 5, 24}) e->Parejas[std::size_t(a)][std::size_t(a)] = {7, 2};
    e->ParejaMenor = e->ParejaMayor = 7;
    DibujarMatrizPareja(*e);
    int celdas = 0;
    for (const LlamadaLienzo* c : lienzo_.Buscar("Rectangle")) celdas += c->Brush.Color == Hsb(210, 1, 1);
    EXPECT_EQ(celdas, 3);
    // Each cell's count, the axes (five column labels, four row labels, a name each) and the key of the
    // colours with the one mean at both ends.
    int cuentas = 0, nombres = 0;
    for (const std::string& t : lienzo_.Textos()) cuentas += t == "2", nombres += t.rfind("sector desde ", 0) == 0;
    EXPECT_EQ(cuentas, 3);
    EXPECT_EQ(nombres, 2);
    bool desde = false, hasta = false;
    for (const std::string& t : lienzo_.Textos()) {
        desde |= t.ends_with("7.00 ");
        hasta |= t.starts_with(Utf8A1252(" 7.00; número: observaciones"));
    }
    EXPECT_TRUE(desde && hasta) << lienzo_.Volcado();
}

TEST_F(GraficosGrupos, GruposEnvueltosNuncaSeUnen) {
    std::string s;
    const float saltos[] = {5, 352, 339, 326};
    for (int g : {1, 2})
        for (int i = 0; i < 4; ++i) {
            Obs o = EnDia(FechaANumeroDia(1970, 1, 10, 0, 0, 0) + i);
            o.grupo = g;
            o.area = 50 + 10 * i;  // growing: every step but the first in hue 30
            o.car = g == 1 ? saltos[i] : 200 - 13 * i;
            o.cmd = -30 + 13 * i;
            s += Linea(o);
        }
    Escribir(carpeta_.Ruta() / "g1970.txt", s);
    ComposicionRueda = "h";
    auto e = Correr("g");
    DibujarGraficoGrupos(*e);
    int uniones = 0;
    for (const LlamadaLienzo* c : lienzo_.Buscar("LineTo"))
        if (c->Pen.Color == Hsb(30, 1, 1) && c->Pen.Ancho == 1) ++uniones;
    EXPECT_EQ(uniones, 3);
    // Without "h" nothing is joined.
    lienzo_.Limpiar();
    ComposicionRueda = "";
    DibujarGraficoGrupos(*e);
    uniones = 0;
    for (const LlamadaLienzo* c : lienzo_.Buscar("LineTo"))
        if (c->Pen.Color == Hsb(30, 1, 1) && c->Pen.Ancho == 1) ++uniones;
    EXPECT_EQ(uniones, 0);
}

TEST(HistogramasGrupos, SuavizadoCircular) {
    THistogramaGrupos n, m;
    LimpiarHistogramas(n, m);
    ContarEnHistograma(n, 0, 'j');
    ContarEnHistograma(n, 0, 'j');
    ContarEnHistograma(n, 358, 's');
    ContarEnHistograma(n, 361, 's');  // outside: ignored
    EXPECT_EQ(n.Entradas, 3);
    EXPECT_EQ(n.Mayor, 2);
    EXPECT_EQ(n.Letra, 's');
    SuavizarHistograma(n);
    // Bin 355 sees 350..360 around the circle: 358 and 0 (twice).
    EXPECT_EQ(n.Cuenta[355], 3);
    EXPECT_EQ(n.Cuenta[5], 2);
    EXPECT_EQ(n.Cuenta[6], 0);
    EXPECT_EQ(n.Menor, 0);
    EXPECT_EQ(n.MayorSuave, 3);
    SuavizarHistograma(m);  // empty: the range is widened to 0..1
    EXPECT_EQ(m.Menor, 0);
    EXPECT_EQ(m.MayorSuave, 1);
}

// One picture of each plot for a person to look at (build folder): grupos_disco, the groups' tracks
// over three days on the solar disk with the motion grid; grupos_disco_mes, the same over a month of
// the file in date order; grupos_franja, the observations on the strip of spot longitude;
// grupos_sectores, the body-sector bars; grupos_pareja, the pair matrix; grupos_historias, the group
// histories against time.
// On a page larger than 1000 pixels (an archived bitmap: the device's
// resolution above its reference) the month's disk draws the glyphs and
// labels the 1000-pixel page draws, in the same order. Laid out in the larger
// page's own letters, which grow by whole points a little less or more than
// the page, it drew a glyph again and labels the 1000-pixel page left out.
TEST_F(GraficosGrupos, DiscoEnPaginaMayorDibujaLoDeMilPixeles) {
    const double inicio = FechaANumeroDia(1970, 1, 1, 0, 0, 0);
    Escribir(carpeta_.Ruta() / "g1970.txt", PorFechas(GruposSobreElDisco(inicio, 5) + Temporada(inicio, 60)));
    AsegurarAplicacionQt();
    DominiosArmonicos = "hvmjsE";
    ComposicionRueda = "nr";
    const auto textos = [&](int lado, int referencia, int resolucion) {
        auto imagen = CrearLienzoImagen(lado, lado, 96);
        EXPECT_TRUE(imagen);
        std::vector<std::string> t;
        if (!imagen) return t;
        LienzoGrabadorCopia copia(*imagen);
        d_.ReferenciaX = d_.ReferenciaY = referencia;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = resolucion;
        auto e = Correr("", 31);
        Caja(*e, copia);
        const auto a = [&](int v) { return v * lado / 1000; };
        e->Izquierda = a(40), e->Arriba = a(60), e->Ancho = a(820), e->Alto = a(600);
        DispositivoActual = d_;
        DibujarDiscoGrupos(*e);
        for (const auto* c : copia.Buscar("TextOut")) t.push_back(c->Texto);
        return t;
    };
    struct Caso {
        int Lado, Referencia, Resolucion;  // the resolution grows as the side
    };
    for (const Caso& c : {Caso{1500, 68, 102}, Caso{1200, 60, 72}}) {
        const std::vector<std::string> mil = textos(1000, c.Referencia, c.Referencia);
        EXPECT_GT(mil.size(), 30u);
        EXPECT_EQ(textos(c.Lado, c.Referencia, c.Resolucion), mil) << "page " << c.Lado;
    }
}

TEST_F(GraficosGrupos, SeisGraficosEnPng) {
    const double inicio = FechaANumeroDia(1970, 1, 1, 0, 0, 0);
    const std::string grupos = GruposSobreElDisco(inicio, 5) + Temporada(inicio, 60);
    AsegurarAplicacionQt();
    DominiosArmonicos = "jsvmE";
    struct Caso {
        const char* lugar;
        const char* composicion;
        const char* archivo;
        double span;
        bool porFechas;
        int ancho, alto;  // the element's box
    } casos[] = {{"", "nr", "grupos_disco.png", 3.004, false, 820, 600},
                 // A month of daily steps: each group's labels would pile up along its path.
                 {"", "nr", "grupos_disco_mes.png", 31, true, 820, 600},
                 {"z", "", "grupos_franja.png", 60, false, 820, 600},
                 // 24 bars of two numbers each across, and 11 rows of six Fourier lines.
                 {"b", "", "grupos_sectores.png", 60, false, 1100, 820},
                 {"t", "", "grupos_pareja.png", 60, false, 820, 600},
                 {"gxh", "nhr", "grupos_historias.png", 60, false, 820, 600}};
    for (const Caso& c : casos) {
        Escribir(carpeta_.Ruta() / "g1970.txt", c.porFechas ? PorFechas(grupos) : grupos);
        ComposicionRueda = c.composicion;
        auto imagen = CrearLienzoImagen(c.ancho + 80, c.alto + 120, 96);
        ASSERT_TRUE(imagen);
        LienzoGrabadorCopia copia(*imagen);
        auto e = Correr(c.lugar, c.span);
        Caja(*e, copia);
        e->Ancho = c.ancho, e->Alto = c.alto;
        DispositivoActual = d_;
        DibujarGraficoGrupos(*e);
        ASSERT_TRUE(imagen->GuardarPNG(RutaA1252(kCarpetaSalida / c.archivo)));
        EXPECT_GT(copia.Llamadas.size(), 50u) << c.archivo;
        // Planet glyphs on the disk mark the bodies where they stand and may meet one another.
        const Holguras glifos{{"T", "U", "V", "W", "Q", "R", "S", "X", "Y", "Z", "|"}, {}, 1, true};
        // The disk and the strip keep to the element's box; the other plots to the picture.
        const bool enCaja = std::string_view(c.archivo).find("grupos_disco") == 0 ||
                            std::string_view(c.archivo) == "grupos_franja.png";
        const TRect caja{e->Izquierda, e->Arriba, e->Izquierda + e->Ancho, e->Arriba + e->Alto};
        EXPECT_TRUE(ComprobarTextosLegibles(copia, enCaja ? caja : TRect{0, 0, c.ancho + 80, c.alto + 120}, glifos))
            << c.archivo;
        // The box of the TextOut at call index i, as drawn on the picture.
        auto cajaTexto = [&](std::size_t i) {
            const auto& t = copia.Llamadas[i];
            const auto& m = copia.Medidas.at(i);
            return TRect{t.Args[0] + m.Izquierda, t.Args[1], t.Args[0] + m.Izquierda + m.Ancho, t.Args[1] + m.Alto};
        };
        auto seTocan = [](const TRect& a, const TRect& b, int hueco) {
            return a.Left < b.Right + hueco && b.Left < a.Right + hueco && a.Top < b.Bottom && b.Top < a.Bottom;
        };
        if (std::string_view(c.archivo) == "grupos_disco.png") {
            std::set<int> grupos;  // the groups in the window, each drawn on the disk
            for (int i = 1; i <= e->Cuenta; ++i) grupos.insert(e->Buffer[std::size_t(i)].Grupo);
            EXPECT_GT(grupos.size(), 2u);
            // The motion grid's frame (the first rectangle) lies clear of the disk (the first ellipse).
            const auto* disco = copia.Buscar("Ellipse").front();
            const auto* rejilla = copia.Buscar("Rectangle").front();
            const double cx = (disco->Args[0] + disco->Args[2]) / 2.0, cy = (disco->Args[1] + disco->Args[3]) / 2.0;
            const double r = (disco->Args[2] - disco->Args[0]) / 2.0;
            const double qx = std::clamp(cx, double(rejilla->Args[0]), double(rejilla->Args[2]));
            const double qy = std::clamp(cy, double(rejilla->Args[1]), double(rejilla->Args[3]));
            EXPECT_GT(std::hypot(qx - cx, qy - cy), r);  // the grid's nearest point is outside the disk
            // The grid is titled, scaled and keyed; the corner numbers and the spot labels are named.
            for (const char* t : {"deriva de las manchas", "longitud, °/día"_cp, "50°N"_cp, "24", "pico de la fila",
                                  "media de la fila", "sobre la mancha: área"_cp, "desde 19700101.25"})
                EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
            // Marker lines only on the rows that hold stamps: five groups fill far fewer than the 85 rows.
            int picos = 0;
            for (const auto* t : copia.Buscar("LineTo"))
                picos += t->Pen.Color == ColorDeDispositivo(RGB(255, 0, 0)) && t->Args[0] >= rejilla->Args[0] &&
                         t->Args[0] <= rejilla->Args[2] && t->Args[1] >= rejilla->Args[1] && t->Args[1] <= rejilla->Args[3];
            EXPECT_GT(picos, 0);
            EXPECT_LT(picos, 40);
        }
        if (std::string_view(c.archivo) == "grupos_franja.png") {
            // Both axes named, the body marks keyed, and no mark printed over one of its own kind.
            for (const char* t : {"longitud de la mancha (°)"_cp, "posición norte-sur en el disco (radios)"_cp,
                                  "norte 1.0", "sur 1.0", "centro 0", "0.5", "Júpiter"_cp, "Tierra"})
                EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
            // The scale's numbers stand at the strip's top, middle and bottom lines, in that order down.
            const auto *sur = copia.BuscarTexto("sur 1.0"), *centro = copia.BuscarTexto("centro 0"),
                       *norte = copia.BuscarTexto("norte 1.0");
            ASSERT_TRUE(sur && centro && norte);
            EXPECT_LT(sur->Args[1], centro->Args[1]);
            EXPECT_LT(centro->Args[1], norte->Args[1]);
            // No area label touches one of the Earth's marks on the middle line.
            std::vector<TRect> tierras, areas;
            for (std::size_t i = 0; i < copia.Llamadas.size(); ++i) {
                const auto& t = copia.Llamadas[i];
                if (t.Op != "TextOut" || !copia.Medidas.count(i)) continue;
                if (t.Font.Nombre == "Courier New" && !t.Texto.empty() &&
                    t.Texto.find_first_not_of("0123456789") == std::string::npos && t.Font.Color == ColorDeDispositivo(RGB(0, 0, 0)))
                    areas.push_back(cajaTexto(i));
                else if (t.Font.Nombre != "Courier New" && t.Texto == "|")  // the Earth's glyph
                    tierras.push_back(cajaTexto(i));
            }
            EXPECT_GT(tierras.size(), 2u);
            EXPECT_GT(areas.size(), 20u);
            for (const TRect& a : areas)
                for (const TRect& t : tierras)
                    EXPECT_FALSE(seTocan(a, t, 0)) << "label at " << a.Left << "," << a.Top << " on an Earth mark";
            std::vector<const LlamadaLienzo*> marcas;
            for (const auto& l : copia.Llamadas)
                if (l.Op == "TextOut" && l.Texto.size() == 1 && l.Font.Nombre != "Courier New") marcas.push_back(&l);
            EXPECT_GT(marcas.size(), 5u);
            for (std::size_t i = 0; i < marcas.size(); ++i)
                for (std::size_t j = i + 1; j < marcas.size(); ++j) {
                    const auto &a = *marcas[i], &b = *marcas[j];
                    if (a.Texto != b.Texto || (a.Args[0] == b.Args[0] && a.Args[1] == b.Args[1])) continue;
                    const int h = copia.AlturaFuente(a.Font);
                    EXPECT_FALSE(std::abs(a.Args[0] - b.Args[0]) < h && std::abs(a.Args[1] - b.Args[1]) < h)
                        << a.Texto << " at " << a.Args[0] << "," << a.Args[1];
                }
        }
        if (std::string_view(c.archivo) == "grupos_disco_mes.png") {
            // The spot labels stay on the disk: both ends of each lie inside its circle.
            const auto* disco = copia.Buscar("Ellipse").front();
            const double cx = (disco->Args[0] + disco->Args[2]) / 2.0, cy = (disco->Args[1] + disco->Args[3]) / 2.0;
            const double r = (disco->Args[2] - disco->Args[0]) / 2.0;
            const int rejilla = copia.Buscar("Rectangle").front()->Args[0];  // the motion grid's scales are its own
            int rotulos = 0;
            for (std::size_t i = 0; i < copia.Llamadas.size(); ++i) {
                const auto& t = copia.Llamadas[i];
                if (t.Op == "TextOut" && t.Args[0] >= rejilla - 2) continue;
                if (t.Op != "TextOut" || t.Font.Nombre != "Courier New" || t.Texto.empty() ||
                    t.Texto.find_first_not_of("-0123456789.a") != std::string::npos ||
                    t.Font.Color != ColorDeDispositivo(RGB(0, 0, 0)))
                    continue;
                ++rotulos;
                const auto& m = copia.Medidas.at(i);
                for (const int x : {t.Args[0] + m.Izquierda, t.Args[0] + m.Izquierda + m.Ancho})
                    for (const int y : {t.Args[1], t.Args[1] + m.Alto})
                        EXPECT_LE(std::hypot(x - cx, y - cy), r + 2) << t.Texto << " at " << t.Args[0] << "," << t.Args[1];
            }
            EXPECT_GT(rotulos, 20);
            // Neighbouring labels keep a gap: two numbers side by side do not read as one.
            std::vector<TRect> cajas;
            for (std::size_t i = 0; i < copia.Llamadas.size(); ++i) {
                const auto& t = copia.Llamadas[i];
                if (t.Op == "TextOut" && t.Font.Nombre == "Courier New" && t.Args[0] < rejilla - 2 && !t.Texto.empty() &&
                    t.Texto.find_first_not_of("-0123456789.a") == std::string::npos)
                    cajas.push_back(cajaTexto(i));
            }
            for (std::size_t i = 0; i < cajas.size(); ++i)
                for (std::size_t j = i + 1; j < cajas.size(); ++j)
                    EXPECT_FALSE(seTocan(cajas[i], cajas[j], 2))
                        << cajas[i].Left << "," << cajas[i].Top << " and " << cajas[j].Left << "," << cajas[j].Top;
            // A body's glyph is not printed again within its own height of where it already stands.
            std::vector<const LlamadaLienzo*> glifosCuerpos;
            for (const auto& l : copia.Llamadas)
                if (l.Op == "TextOut" && l.Texto.size() == 1 && l.Font.Nombre != "Arial") glifosCuerpos.push_back(&l);
            EXPECT_GT(glifosCuerpos.size(), 5u);
            for (std::size_t i = 0; i < glifosCuerpos.size(); ++i)
                for (std::size_t j = i + 1; j < glifosCuerpos.size(); ++j) {
                    const auto &a = *glifosCuerpos[i], &b = *glifosCuerpos[j];
                    const int h = copia.AlturaFuente(a.Font);
                    if (a.Args[0] == b.Args[0] && a.Args[1] == b.Args[1]) continue;  // one glyph in two strokes
                    EXPECT_FALSE(a.Texto == b.Texto && std::abs(a.Args[0] - b.Args[0]) < h &&
                                 std::abs(a.Args[1] - b.Args[1]) < h)
                        << a.Texto << " at " << a.Args[0] << "," << a.Args[1] << " and " << b.Args[0] << ","
                        << b.Args[1];
                }
        }
        if (std::string_view(c.archivo) == "grupos_historias.png") {
            // The birth and death strips at the right: the key's mark every 30 degrees is drawn over each
            // strip's cells (11 per strip, after its last cell), the strips have their degrees beside them,
            // and a colour scale with the smoothed counts at its ends.
            const int u = static_cast<int>(std::lround(e->Ancho / 100.0));
            const int xNac = e->Izquierda + e->Ancho - 2 * u;
            std::size_t ultimaCelda = 0;
            for (std::size_t i = 0; i < copia.Llamadas.size(); ++i)
                if (copia.Llamadas[i].Op == "Rectangle" && copia.Llamadas[i].Args[0] >= xNac) ultimaCelda = i;
            int rayas = 0;
            for (std::size_t i = ultimaCelda; i < copia.Llamadas.size(); ++i) {
                const auto& t = copia.Llamadas[i];
                rayas += t.Op == "LineTo" && t.Desde.x >= xNac && t.Args[1] == t.Desde.y &&
                         t.Pen.Color == ColorDeDispositivo(RGB(0, 0, 0)) && t.Args[0] - t.Desde.x <= u + 1;
            }
            EXPECT_EQ(rayas, 11);  // the death strip's, after its own last cell
            int rayasNac = 0;
            for (const auto& t : copia.Llamadas)
                rayasNac += t.Op == "LineTo" && t.Desde.x == xNac && t.Args[1] == t.Desde.y && t.Pen.Color == ColorDeDispositivo(RGB(0, 0, 0));
            EXPECT_EQ(rayasNac, 11);
            for (const char* t : {"0", "90", "180", "270", "360"}) {
                bool hay = false;
                for (const auto* k : copia.Buscar("TextOut")) hay |= k->Texto == t && k->Args[0] < xNac && k->Args[0] > xNac - 5 * u;
                EXPECT_TRUE(hay) << t;
            }
            bool nacen = false, mueren = false;
            for (const std::string& t : copia.Textos()) {
                nacen |= t.starts_with("nacimientos ") && t.size() > 14;
                mueren |= t.starts_with("muertes ") && t.size() > 10;
            }
            EXPECT_TRUE(nacen && mueren);
        }
        if (std::string_view(c.archivo) == "grupos_pareja.png") {
            // Both axes of the pair matrix are labelled and named by their body.
            for (const char* t : {"0", "180", "360"}) EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
            int nombres = 0;
            for (const auto& l : copia.Llamadas) nombres += l.Op == "TextOut" && l.Texto.rfind("sector desde ", 0) == 0;
            EXPECT_EQ(nombres, 2);
        }
    }
}

}  // namespace
