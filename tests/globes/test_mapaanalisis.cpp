// The score map of the sphere point analysis and "barkin.ptc": colour range
// and colours, statistics, the cuts of a cell along the graticule, the slice
// rule, the names of border edges, and the patch file read back by a parser
// written here.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "tests/comun/textoslegibles.h"
#include "entorno_globos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "globes/analisisesfera.h"
#include "globes/informesesfera.h"
#include "globes/mapaanalisis.h"
#include "foundations/limites.h"
#include "platform/archivos.h"
#include "platform/bloquesparches.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/mapabits.h"
#include "scenes3d/patches/parches.h"

using namespace pruebas_globos;

namespace {

struct Triangulo {
    std::string Nombre;
    int Color[3] = {0, 0, 0};
    int Anillo = 0;
    double V[3][3] = {};
    double Radio(int k) const { return std::sqrt(V[k][0] * V[k][0] + V[k][1] * V[k][1] + V[k][2] * V[k][2]); }
    double Longitud(int k) const {
        double l = std::atan2(V[k][1], V[k][0]) * 180 / M_PI;
        return l < 0 ? l + 360 : l;
    }
};

// Reads the patch text: a title line, then records of six lines. Fails the
// test on any malformed record.
std::vector<Triangulo> LeerParches(const std::string& texto, std::string& titulo) {
    std::vector<std::string> l = DividirLineas(texto);
    std::vector<Triangulo> t;
    EXPECT_FALSE(l.empty());
    if (l.empty()) return t;
    EXPECT_EQ(l[0].substr(0, 7), "999999 ");
    titulo = l[0].size() > 7 ? l[0].substr(7) : "";
    EXPECT_EQ((l.size() - 1) % 6, 0u) << "records of six lines";
    for (std::size_t i = 1; i + 5 < l.size(); i += 6) {
        Triangulo r;
        r.Nombre = l[i];
        EXPECT_EQ(l[i + 1], l[i + 2]);
        EXPECT_EQ(l[i + 1].size(), 13u) << l[i + 1];
        std::istringstream c(l[i + 1]);
        c >> r.Color[0] >> r.Color[1] >> r.Color[2] >> r.Anillo;
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(r.Color[k] >= 0 && r.Color[k] <= 255) << l[i + 1];
        for (int k = 0; k < 3; ++k) {
            std::istringstream v(l[i + 3 + k]);
            EXPECT_TRUE(bool(v >> r.V[k][0] >> r.V[k][1] >> r.V[k][2])) << l[i + 3 + k];
        }
        t.push_back(r);
    }
    return t;
}

class MapaAnalisis : public EntornoGlobos {
protected:
    void SetUp() override {
        EntornoGlobos::SetUp();
        VaciarParametros();
        CrearListaPuntos(l_);
        a_.Rejilla = std::make_unique<TRejillaPuntuacion>();
        a_.CeldasPorFila.assign(1442, 0);
        a_.AnchoCelda.assign(1442, 0.0f);
        a_.Archivo = "prueba.txt";
        a_.Base = "prueba";
        a_.Ancho = 720;
        a_.Alto = 360;
        a_.AnchoMapa = 720;
        a_.AltoMapa = 360;
        d_.Lienzo = &lienzo_;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = 96;
        a_.Dispositivo = &d_;
    }
    void TearDown() override {
        VaciarParametros();
        EntornoGlobos::TearDown();
    }
    // A search geometry of `paso` degrees, whole sphere or northern half.
    void Geometria(double paso, bool entera, bool flat = false) {
        a_.Flat = flat;
        GeometriaBusqueda(paso, 1, a_);
        a_.PrimeraFila = entera ? -a_.FilasPorCuadrante : 0;
        for (int i = a_.PrimeraFila; i < a_.FilasPorCuadrante; ++i)
            a_.Celdas(i) = CeldasDeFila((i + 0.5) * a_.PasoLatitud, a_.FilasPorCuadrante, flat);
    }
    void Dibujar(int cuenta = 0) {
        ConservarDispositivo vigente(d_);
        DibujarMapaAnalisis(cuenta, *l_, false, a_.Tres3D, a_.MapaVacio, a_.PasoLatitud, a_.FilasPorCuadrante,
                            a_.PrimeraFila, a_.Maximo, a_.Minimo, a_);
    }
    std::unique_ptr<TListaPuntos> l_;
    TAnalisisEsfera a_;
    LienzoGrabador lienzo_{800, 600};
    TDispositivo d_;
};

// Equal scores: every cell takes the colour of t = 0.5, the captions the unwidened range.
TEST_F(MapaAnalisis, PuntuacionesIguales) {
    a_.ModoAnalisis = 'm';
    Geometria(10, false);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < a_.Celdas(i); ++j) (*a_.Rejilla)(i, j + 1) = 5;
    a_.Minimo = a_.Maximo = 5;
    Dibujar();
    EXPECT_EQ(a_.MinimoLeyenda, 5);
    EXPECT_EQ(a_.MaximoLeyenda, 5);
    const TColor esperado = ColorDeFondo(ColorHsb(210 - 105, 0.55 * 0.25 + 0.35, 1));
    int celdas = 0;
    for (const LlamadaLienzo& c : lienzo_.Llamadas)
        if (c.Op == "Rectangle") {
            ++celdas;
            EXPECT_EQ(c.Brush.Color & 0xFFFFFF, esperado & 0xFFFFFF);
        }
    int total = 0;
    for (int i = 0; i < 9; ++i) total += a_.Celdas(i);
    EXPECT_EQ(celdas, 2 * total);  // each cell and its antipodal copy
    // Row 0 lies between the equator and 10 degrees north, its copy just south.
    std::vector<std::vector<int>> rect;
    for (const LlamadaLienzo& c : lienzo_.Llamadas)
        if (c.Op == "Rectangle") rect.push_back(c.Args);
    ASSERT_GE(rect.size(), 2u);
    EXPECT_EQ(rect[0][1], 160);
    EXPECT_EQ(rect[0][3], 180);
    EXPECT_EQ(rect[1][1], 180);
    EXPECT_EQ(rect[1][3], 200);
    {
        ConservarDispositivo vigente(d_);
        DibujarLeyendaAnalisis('m', 12, 1, 10, a_);
    }
    bool rango = false;
    for (const LlamadaLienzo& c : lienzo_.Llamadas)
        if (c.Op == "TextOut" && c.Texto.find("[      5.0<      5.0]") != std::string::npos) rango = true;
    EXPECT_TRUE(rango);
}

// The key of the cell colours: twenty swatches in a row from the colour of
// the lowest score to that of the highest, the two scores beside them.
TEST_F(MapaAnalisis, ClaveDeColores) {
    a_.ModoAnalisis = 'm';
    Geometria(10, false);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < a_.Celdas(i); ++j) (*a_.Rejilla)(i, j + 1) = static_cast<float>(j % 11);
    a_.Minimo = 0;
    a_.Maximo = 10;
    Dibujar();
    const LlamadaLienzo* derecha = nullptr;
    for (const LlamadaLienzo& c : lienzo_.Llamadas)
        if (c.Op == "TextOut" && c.Texto.find("puntuaci") != std::string::npos) derecha = &c;
    ASSERT_NE(derecha, nullptr);
    EXPECT_EQ(derecha->Texto.rfind("10  ", 0), 0u);
    // After the cells (rectangles): the key's white ground, then its swatches.
    std::size_t desde = 0;
    for (std::size_t i = 0; i < lienzo_.Llamadas.size(); ++i)
        if (lienzo_.Llamadas[i].Op == "Rectangle") desde = i;
    std::vector<const LlamadaLienzo*> piezas;
    for (std::size_t i = desde; i < lienzo_.Llamadas.size(); ++i)
        if (lienzo_.Llamadas[i].Op == "FillRect") piezas.push_back(&lienzo_.Llamadas[i]);
    ASSERT_EQ(piezas.size(), 21u);
    piezas.erase(piezas.begin());
    for (std::size_t k = 1; k < piezas.size(); ++k) EXPECT_EQ(piezas[k]->Args[0], piezas[k - 1]->Args[2]);
    double tono0 = 0, tono1 = 0, s = 0, b = 0;
    ColorAHsb(piezas.front()->Brush.Color & 0xFFFFFF, tono0, s, b);
    ColorAHsb(piezas.back()->Brush.Color & 0xFFFFFF, tono1, s, b);
    EXPECT_NEAR(tono0, 210 - 210 * 0.025, 3);  // the lowest scores blue
    EXPECT_LT(tono1, 10);                      // the highest red
    EXPECT_NE(lienzo_.BuscarTexto("0"), nullptr);
}

// DM and Sd against a weighted mean and spread computed here over the same cells.
TEST_F(MapaAnalisis, MediaYDispersionPonderadas) {
    a_.ModoAnalisis = 'Z';
    Geometria(7.5, true);
    double sw = 0, swv = 0, swv2 = 0, mejor = -1, latMejor = 0, lonMejor = 0;
    const int L = a_.FilasPorCuadrante;
    for (int i = -L; i < L; ++i) {
        const int n = a_.Celdas(i);
        const double w = std::fabs(std::cos((i + 0.5) * 7.5 * M_PI / 180)) * L / n;
        for (int j = 0; j < n; ++j) {
            const double v = std::fmod((i + 40) * 7.0 + j * 3.0, 11.0);
            (*a_.Rejilla)(i, j + 1) = static_cast<float>(v);
            sw += w;
            swv += w * v;
            swv2 += w * v * v;
            if (v > mejor) {
                mejor = v;
                latMejor = i * 7.5;
                lonMejor = j * 360.0 / n;
            }
        }
    }
    const double dm = swv / sw, sd = std::sqrt(swv2 / sw - dm * dm);
    a_.Minimo = 0;
    a_.Maximo = 10;
    Dibujar();
    EXPECT_NEAR(a_.DM, dm, 1e-9);
    EXPECT_NEAR(a_.Sd, sd, 1e-9);
    EXPECT_EQ(a_.MejorValor, mejor);
    EXPECT_DOUBLE_EQ(a_.VentanaLat, latMejor);
    EXPECT_NEAR(a_.VentanaLon, lonMejor, 1e-9);
    // The window options override what was found.
    AnadirLineaParametro("+", "PL0=12.5 PDN=3");
    Dibujar();
    EXPECT_EQ(a_.VentanaLat, 12.5);
    EXPECT_EQ(a_.VentanaDLon, 3);
    EXPECT_EQ(a_.VentanaDLat, 7.5);
}

TEST_F(MapaAnalisis, ColoresPorEsquema) {
    a_.DM = 2;
    a_.Sd = 0.5;
    const struct {
        int esquema;
        double t, v, tono, saturacion;
    } casos[] = {
        {0, 0.5, 0, 105, 0.4875},
        {1, 1, 0, 0, 0.9},
        {2, 0.25, 0, 90, 0.384375},
        {-1, 0.5, 0, 135, 0.4875},
        {4, 0, 3, 15, 0.85},          // v > DM: 90 - 150 (1 / 2), frac(2) = 0
        {4, 0, 1.5, 150, 0.5 * std::exp(-1.0)},
        {40, 0, 1, 60, 0.5 * std::exp(-2.0)},
        {7, 0, 2.25, 135, 0.5},       // c = 0.5
        {7, 0, 10, 330, 1},           // c limited to 6: 150 - 180 reduced
    };
    for (const auto& c : casos) {
        ColorDeValor(c.t, 4, 0, c.v, c.esquema, a_);
        EXPECT_NEAR(a_.Tono, c.tono, 1e-9) << c.esquema;
        EXPECT_NEAR(a_.Saturacion, c.saturacion, 1e-9) << c.esquema;
        EXPECT_EQ(a_.Brillo, 1);
    }
    // A body tint moves the colour towards red.
    a_.LetraCuerpo = "m";
    ColorDeValor(0.5, 4, 0, 0, 0, a_);
    int r = 0, g = 0, b = 0;
    HsbARgb(a_.Tono, a_.Saturacion, a_.Brillo, r, g, b);
    int r0 = 0, g0 = 0, b0 = 0;
    HsbARgb(105, 0.4875, 1, r0, g0, b0);
    EXPECT_GT(r, r0);
    EXPECT_LT(b, b0);
}

// A cell from 25 to 35 degrees east is cut at the 30-degree meridian.
TEST_F(MapaAnalisis, CeldaCortadaEnElMeridiano) {
    TContextoParches c;
    c.Analisis = &a_;
    c.CeldasFila = 36;
    TeselarCelda(c, 0, "12abm", 100, 0.5, 1, 35, 25, 45, 40);
    std::string titulo;
    const std::vector<Triangulo> t = LeerParches("999999 x\r\n" + a_.Parches, titulo);
    ASSERT_EQ(t.size(), 6u);
    std::set<long> bordes;
    for (const Triangulo& r : t)
        for (int k = 0; k < 3; ++k) bordes.insert(std::lround(r.Longitud(k) * 1000));
    EXPECT_EQ(bordes, (std::set<long>{25000, 29875, 30125, 35000}));
    // The strip is black, the pieces keep the colour.
    for (const Triangulo& r : t) {
        const bool franja = std::lround(r.Longitud(0) * 1000) == 29875;
        EXPECT_EQ(r.Color[0] + r.Color[1] + r.Color[2] == 0, franja);
    }
}

TEST_F(MapaAnalisis, RebanadasPorCeldasDeLaFila) {
    const struct {
        int celdas, triangulos;
    } casos[] = {{10, 8}, {11, 8}, {12, 4}, {23, 4}, {24, 2}, {144, 2}};
    for (const auto& k : casos) {
        a_.Parches.clear();
        a_.Triangulos = 0;
        TContextoParches c;
        c.Analisis = &a_;
        c.CeldasFila = k.celdas;
        TeselarCelda(c, 2, "12abmp", 100, 0.5, 1, 41, 35, 50, 40);
        EXPECT_EQ(a_.Triangulos, k.triangulos) << k.celdas;
    }
}

// In mode "0" the names mark the edges on cell borders.
TEST_F(MapaAnalisis, NombresDeBordesEnModoCero) {
    TContextoParches c;
    c.Analisis = &a_;
    c.CeldasFila = 36;
    a_.MapaVacio = true;
    TeselarCelda(c, 0, "12abmp", 0, 0, 1, 41, 35, 50, 40);
    std::string titulo;
    std::vector<Triangulo> t = LeerParches("999999 x\r\n" + a_.Parches, titulo);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Nombre, "1223");
    EXPECT_EQ(t[1].Nombre, "2313");
    // Cut at 30 degrees: the western piece loses its eastern border, the strip all but south and north.
    a_.Parches.clear();
    TeselarCelda(c, 0, "12abmp", 0, 0, 1, 35, 25, 50, 40);
    t = LeerParches("999999 x\r\n" + a_.Parches, titulo);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0].Nombre, "12");
    EXPECT_EQ(t[1].Nombre, "2313");
    EXPECT_EQ(t[2].Nombre, "12");
    EXPECT_EQ(t[3].Nombre, "23");
    EXPECT_EQ(t[4].Nombre, "1223");
    // Outside mode "0" the cells carry no names.
    a_.MapaVacio = false;
    a_.Parches.clear();
    TeselarCelda(c, 0, "12abmp", 0, 0, 1, 41, 35, 50, 40);
    t = LeerParches("999999 x\r\n" + a_.Parches, titulo);
    for (const Triangulo& r : t) EXPECT_EQ(r.Nombre, "");
}

// A run without topography: every cell vertex on the unit sphere, and as many
// triangles as the cuts and the slice rule give.
TEST_F(MapaAnalisis, ParchesSinTopografia) {
    a_.ModoAnalisis = 'Z';
    a_.Tres3D = true;
    Geometria(10, true, true);  // 9 rows per quadrant of 36 cells of 10 degrees
    for (int i = -9; i < 9; ++i)
        for (int j = 0; j < 36; ++j) (*a_.Rejilla)(i, j + 1) = static_cast<float>(((i * 5 + j) % 7 + 7) % 7);
    a_.Minimo = 0;
    a_.Maximo = 6;
    AnadirLineaParametro("+", "PL0=-500");  // no window: no spikes
    Dibujar();
    std::string titulo;
    const std::vector<Triangulo> t = LeerParches(LeerTodo("barkin.ptc"), titulo);
    for (const Triangulo& r : t)
        for (int k = 0; k < 3; ++k) ASSERT_NEAR(r.Radio(k), 1.0, 2e-6);
    // Longitudes: the 12 cells ending on a 30-degree meridian are cut in two
    // (piece and strip), the other 24 stay whole: 48 pieces a row. Latitudes
    // per row from the equator out: [0,10] equator strip + rest, [10,20] whole,
    // [20,30] and [30,40] strip + rest, [40,50] whole, [50,60] and [60,70] two,
    // [70,80] whole, [80,90] two; the same southwards. One slice a piece
    // (36 cells), two triangles a slice.
    const int piezasLatitud = 2 * (2 + 1 + 2 + 2 + 1 + 2 + 2 + 1 + 2);
    EXPECT_EQ(static_cast<long long>(t.size()), 48LL * piezasLatitud * 2);
    EXPECT_EQ(a_.Triangulos, static_cast<long long>(t.size()));
    EXPECT_NE(titulo.find("prueba.txt  n=0  "), std::string::npos);
    EXPECT_NE(titulo.find("  QZ = 6.0"), std::string::npos);
}

// Past a block's count of triangles the title line comes again, so the
// viewer's reader takes every triangle; a file past the bytes the viewer
// reads is refused by name and the old one stays.
TEST_F(MapaAnalisis, ParchesEnBloquesQueElVisorLeeYArchivoPasadoDelLimite) {
    a_.ModoAnalisis = 'Z';
    a_.Tres3D = true;
    Geometria(10, true, true);
    a_.Minimo = 0;
    a_.Maximo = 1;
    AnadirLineaParametro("+", "PL0=-500");
    Dibujar();
    const std::string entero = LeerTodo("barkin.ptc");
    std::vector<TParche> todos;
    TCabeceraParches cab;
    LeerParchesDeTexto(entero, "barkin.ptc", [&](const TParche& p) { todos.push_back(p); }, cab);
    ASSERT_EQ(static_cast<long long>(todos.size()), a_.Triangulos);
    {
        const TBloquesDePrueba bloques(50);
        Dibujar();
    }
    const std::string partido = LeerTodo("barkin.ptc");
    const std::vector<std::string> l = DividirLineas(partido);
    const std::string cabecera = l.at(0);
    EXPECT_EQ(cabecera.rfind("50 ", 0), 0u) << cabecera;
    std::size_t cabeceras = 0;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == cabecera) {
            EXPECT_EQ(i % (6 * 50 + 1), 0u) << i;
            ++cabeceras;
        }
    EXPECT_EQ(cabeceras, (todos.size() + 49) / 50);
    std::vector<TParche> leidos;
    LeerParchesDeTexto(partido, "barkin.ptc", [&](const TParche& p) { leidos.push_back(p); }, cab);
    ASSERT_EQ(leidos.size(), todos.size());
    for (std::size_t i = 0; i < leidos.size(); ++i) ASSERT_EQ(leidos[i].V[2].x, todos[i].V[2].x) << i;

    const TLimiteParchesDePrueba limite(entero.size() - 1);
    try {
        Dibujar();
        ADD_FAILURE() << "sin rechazo";
    } catch (const ErrorLimite& e) {
        const std::string m = e.what();
        EXPECT_EQ(m.rfind("barkin: \"bytes de barkin.ptc (celdas, conos de los puntos y arcos)\" vale ", 0), 0u) << m;
        EXPECT_NE(m.find("; el m\xE1ximo es " + std::to_string(entero.size() - 1) + "."), std::string::npos) << m;
    }
    EXPECT_EQ(LeerTodo("barkin.ptc"), partido);
}

// With the Earth's (synthetic) topography: vertices at 1 on land and at
// "r0mare=" at sea, coastal cells refined; the spikes stand at the window.
TEST_F(MapaAnalisis, ParchesConTopografia) {
    a_.ModoAnalisis = 'm';
    a_.Tres3D = true;
    a_.LetraCuerpo = "e";
    Geometria(10, false);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < a_.Celdas(i); ++j) (*a_.Rejilla)(i, j + 1) = static_cast<float>(j % 5);
    a_.Minimo = 0;
    a_.Maximo = 4;
    AnadirLineaParametro("+", "r0mare=0.9");
    Dibujar();
    std::string titulo;
    const std::vector<Triangulo> t = LeerParches(LeerTodo("barkin.ptc"), titulo);
    int tierra = 0, mar = 0, otros = 0;
    for (const Triangulo& r : t)
        for (int k = 0; k < 3; ++k) {
            const double rr = r.Radio(k);
            if (std::fabs(rr - 1) < 2e-6) ++tierra;
            else if (std::fabs(rr - 0.9) < 2e-6) ++mar;
            else ++otros;
        }
    EXPECT_GT(tierra, 0);
    EXPECT_GT(mar, 0);
    // Only the spikes at the window and its antipode lie elsewhere: two open
    // tubes of 5 segments and 18 sides, two triangles each.
    EXPECT_EQ(otros % 3, 0);
    long long picos = 0;
    for (const Triangulo& r : t)
        if (std::fabs(r.Radio(0) - 1) > 2e-6 && std::fabs(r.Radio(0) - 0.9) > 2e-6) ++picos;
    EXPECT_GE(picos, 1);
    EXPECT_EQ(static_cast<long long>(t.size()), a_.Triangulos);
    // Refinement adds triangles over the run without topography.
    const long long con = a_.Triangulos;
    a_.LetraCuerpo = "l";
    Dibujar();
    EXPECT_GT(con, a_.Triangulos);
}

TEST_F(MapaAnalisis, ModoCeroEsquematico) {
    a_.ModoAnalisis = '0';
    a_.MapaVacio = true;
    a_.Tres3D = true;
    a_.LetraCuerpo = "e";
    a_.LatitudLugar = 40;
    a_.LongitudLugar = -3;
    Geometria(10, false);
    a_.Minimo = 1e7;
    a_.Maximo = -1e7;
    AnadirLineaParametro("+", "noearth");
    Dibujar();
    std::string titulo;
    const std::vector<Triangulo> t = LeerParches(LeerTodo("barkin.ptc"), titulo);
    EXPECT_EQ(titulo, "ESQUEMA");
    // The window is centred on the place.
    EXPECT_DOUBLE_EQ(a_.VentanaLat + a_.VentanaDLat / 2, 40);
    EXPECT_DOUBLE_EQ(a_.VentanaLon + a_.VentanaDLon / 2, 357);
    bool unoDos = false, unoDosDosTres = false;
    for (const Triangulo& r : t) {
        unoDos |= r.Nombre == "12";
        unoDosDosTres |= r.Nombre == "1223";
    }
    EXPECT_TRUE(unoDos);
    EXPECT_TRUE(unoDosDosTres);
}

TEST_F(MapaAnalisis, BordesVoronoi) {
    a_.ModoAnalisis = 'Z';
    Geometria(30, true, true);  // 3 rows a quadrant, 12 cells a row
    for (int i = -3; i < 3; ++i)
        for (int j = 0; j < 12; ++j) (*a_.Rejilla)(i, j + 1) = j < 6 ? 1 : 2;
    EnvolverRejilla(a_);
    TBordesVoronoi b = EsBordeVoronoi(a_, 0, 5);
    EXPECT_TRUE(b.Este);
    EXPECT_FALSE(b.Oeste || b.Norte || b.Sur);
    b = EsBordeVoronoi(a_, 2, 0);  // wraps to cell 11 on the west
    EXPECT_TRUE(b.Oeste);
    a_.ModoAnalisis = 'm';
    b = EsBordeVoronoi(a_, 0, 5);
    EXPECT_FALSE(b.Este);
}

// Rows hold fewer cells towards the poles. Regions that are two latitude bands
// split at 180 degrees of longitude have north and south borders only between
// the bands, and east and west borders only at 0 and 180 degrees: cell j of the
// next row lies elsewhere and must not be compared.
TEST_F(MapaAnalisis, BordesVoronoiEntreFilasDeDistintasCeldas) {
    a_.ModoAnalisis = 'Z';
    Geometria(10, true);
    const int U = a_.PrimeraFila, L = a_.FilasPorCuadrante;
    ASSERT_NE(a_.Celdas(0), a_.Celdas(L - 1));
    auto region = [](int fila, double lambda) { return (fila >= 2 ? 10.0f : 0.0f) + (lambda < 180 ? 1.0f : 2.0f); };
    for (int i = U; i < L; ++i)
        for (int j = 0; j < a_.Celdas(i); ++j)
            (*a_.Rejilla)(i, j + 1) = region(i, (j + 0.5) * 360.0 / a_.Celdas(i));
    EnvolverRejilla(a_);
    int norteSur = 0;
    for (int i = U; i < L; ++i) {
        const int n = a_.Celdas(i);
        for (int j = 0; j < n; ++j) {
            const TBordesVoronoi b = EsBordeVoronoi(a_, i, j);
            auto centro = [n](int k) { return ((k + n) % n + 0.5) * 360.0 / n; };
            const float v = region(i, centro(j));
            EXPECT_EQ(b.Norte, i == 1) << i << " " << j;
            EXPECT_EQ(b.Sur, i == 2) << i << " " << j;
            EXPECT_EQ(b.Este, region(i, centro(j + 1)) != v) << i << " " << j;
            EXPECT_EQ(b.Oeste, region(i, centro(j - 1)) != v) << i << " " << j;
            norteSur += b.Norte + b.Sur;
        }
    }
    EXPECT_EQ(norteSur, a_.Celdas(1) + a_.Celdas(2));
}

// Pages of the score map for a person to look at: a symmetry mode and the
// Voronoi mode with its borders.
TEST_F(MapaAnalisis, ImagenesDelMapa) {
    VaciarParametros();
    std::string puntos;
    for (int k = 0; k < 14; ++k) {
        const double lat = (k % 2 ? 1 : -1) * (10 + 5 * (k % 5)), lon = 26 * k;
        puntos += "p" + std::to_string(k) + ";" + std::to_string(lat) + ";" + std::to_string(lon) + ";1\r\n";
    }
    Escribir("puntos.txb", puntos);
    Escribir("ybplanet.dta", "l PUNTOS.TXB Luna\r\n");
    AsegurarAplicacionQt();
    const double edad = EdadDirecciones, sub = Subarmonico;
    for (const char* modo : {"mixto", "voron"}) {
        VaciarParametros();
        AnadirLineaParametro("+", std::string("scan ") + modo);
        auto imagen = CrearLienzoImagen(760, 480, 96);
        ASSERT_NE(imagen, nullptr);
        LienzoGrabadorCopia copia(*imagen);
        TDispositivo d;
        PrepararDispositivoMapaBits(d, *imagen, 760, 480, 96);
        d.Lienzo = &copia;
        d.ModoColor = 2;
        EdadDirecciones = 3;
        Subarmonico = 2;
        ArmonicoActual = 1;
        // The box leaves room under the 720 x 360 map for the captions and their key.
        AnalizarPuntosEsfera("puntos.txb", "", "Madrid", 40, -3, 20, 10, 720, 460, &d);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 760, 480})) << modo;
        std::string clave;
        for (const std::string& t : copia.Textos()) clave += t + " ";
        if (std::string(modo) == "mixto") {
            for (const char* palabra : {"n: puntos le\xED" "dos", "Delta Lat: alto de cada fila", "Delta Sep: tolerancia",
                                        "Qm: la puntuaci\xF3n de cada polo candidato en el modo \"m\"",
                                        "DM y Sd: su media y su desviaci\xF3n t\xEDpica"})
                EXPECT_NE(clave.find(palabra), std::string::npos) << palabra << " in " << clave;
            for (const auto* t : copia.Buscar("TextOut")) EXPECT_LE(t->Args[1] + 12, 10 + 460) << t->Texto;
        }
        // Every place stands over the score cells as a dot of at least 3 px radius, ringed in black.
        std::size_t ultimaCelda = 0;
        for (std::size_t i = 0; i < copia.Llamadas.size(); ++i)
            if (copia.Llamadas[i].Op == "Rectangle") ultimaCelda = i;
        int encima = 0;
        for (std::size_t i = ultimaCelda; i < copia.Llamadas.size(); ++i) {
            const LlamadaLienzo& e = copia.Llamadas[i];
            if (e.Op == "Ellipse" && e.Args[2] - e.Args[0] >= 6 && e.Pen.Color == ColorDeDispositivo(0)) ++encima;
        }
        EXPECT_EQ(encima, 14) << modo;
        // Latitude inside the map's left edge, longitude inside its top edge.
        for (const char* t : {"60\xB0N", "0\xB0", "30\xB0S", "60\xB0", "180\xB0", "300\xB0"}) {
            const auto* r = copia.BuscarTexto(t);
            ASSERT_NE(r, nullptr) << t;
            EXPECT_GE(r->Args[0], 20) << t;
            EXPECT_GE(r->Args[1], 10) << t;
        }
        EXPECT_TRUE(imagen->GuardarPNG(
            (fs::path(CarpetaEjecutable()).parent_path().parent_path() / ("barkin_" + std::string(modo) + ".png"))
                .string()));
    }
    EdadDirecciones = edad;
    Subarmonico = sub;
}

// The key names Delta Sep for what the mode makes of it: unused in the
// concentration modes, the age's arc for the flower and folding scores, the
// pairs' tolerance (0.01 for 0) in the symmetry modes.
TEST(ClaveAnalisis, DeltaSepSegunElModo) {
    const std::pair<char, const char*> casos[] = {
        {'2', "Delta Sep: sin uso en este modo"},
        {'A', "Delta Sep: el arco de la edad (\xB0)"},
        {'m', "Delta Sep: tolerancia de los pares sim\xE9tricos (\xB0; 0.01 cuando es 0)"},
        {' ', "Delta Sep: tolerancia de los pares sim\xE9tricos"},
    };
    TAnalisisEsfera a;
    for (const auto& [modo, texto] : casos) {
        const auto clave = ClaveLeyendaAnalisis(modo, a);
        ASSERT_EQ(clave.size(), 4u);
        EXPECT_EQ(clave[1].rfind(texto, 0), 0u) << modo << ": " << clave[1];
        EXPECT_EQ(clave[2].rfind("Q" + std::string(1, modo) + ": ", 0), 0u) << clave[2];
        EXPECT_NE(clave[2].find(modo == ' ' ? std::string("modo por omisi\xF3n (sin letra)")
                                            : "modo \"" + std::string(1, modo) + "\""),
                  std::string::npos)
            << clave[2];
    }
    // The Voronoi captions: the count and the rows only.
    for (char modo : {'Z', 'k'}) {
        const auto clave = ClaveLeyendaAnalisis(modo, a);
        ASSERT_EQ(clave.size(), 1u);
        EXPECT_EQ(clave[0].rfind("n: puntos le\xED" "dos; Delta Lat:", 0), 0u) << clave[0];
    }
}

}  // namespace

namespace {

// The whole command through the modes that end in the pair searches and the
// patch file; the files each mode owes are there.
class OrdenBarkinResultados : public MapaAnalisis {
protected:
    void SetUp() override {
        MapaAnalisis::SetUp();
        edad_ = EdadDirecciones;
        sub_ = Subarmonico;
        std::string t;
        for (int k = 0; k < 8; ++k)
            t += "q" + std::to_string(k) + ";" + std::to_string(k % 2 ? 20 + 3 * k : -15 - 2 * k) + ";" +
                 std::to_string(45 * k + 7) + ";1\r\n";
        Escribir("grupo.txb", t);
        Escribir("ybplanet.dta", "l GRUPO.TXB Luna\r\n");
        EdadDirecciones = 2;
        Subarmonico = 4;
        ArmonicoActual = 1;
    }
    void TearDown() override {
        EdadDirecciones = edad_;
        Subarmonico = sub_;
        MapaAnalisis::TearDown();
    }
    void Correr(const std::string& opciones, const std::string& lugar = "Madrid") {
        VaciarParametros();
        AnadirLineaParametro("+", opciones);
        lienzo_.Llamadas.clear();
        AnalizarPuntosEsfera("grupo.txb", "", lugar, 40, -3, 0, 0, 720, 400, &d_);
    }
    double edad_ = 0, sub_ = 1;
};

TEST_F(OrdenBarkinResultados, ArchivosPorModo) {
    Correr("scan polar");
    EXPECT_TRUE(fs::exists("grupo.txc"));
    EXPECT_NE(LeerTodo("grupo.xpl").find("p* q"), std::string::npos);
    Correr("scan tripol");
    EXPECT_TRUE(fs::exists("grupo.tx3"));
    Correr("scan arcos");
    Correr("scan mixto", "FLAT /X");
    EXPECT_TRUE(fs::exists("grupo.lmx"));
    EXPECT_FALSE(fs::exists("barkin.ptc"));

    // The equator ring carries the ring flag; every point gets a blue cone
    // (closed tube: 2 segments and a cap of 18 sides).
    Correr("scan ecuat 3D");
    std::string titulo;
    const std::vector<Triangulo> t = LeerParches(LeerTodo("barkin.ptc"), titulo);
    int anillo = 0, conos = 0;
    for (const Triangulo& r : t) {
        anillo += r.Anillo;
        conos += r.Color[0] == 0 && r.Color[1] == 0 && r.Color[2] == 255;
    }
    EXPECT_EQ(anillo, 720);
    EXPECT_EQ(conos, 8 * (2 * 18 * 2 + 18));
    EXPECT_NE(titulo.find("grupo.txb  n=8  "), std::string::npos);
    EXPECT_NE(titulo.find("  Qe"), std::string::npos);
}

// Without "scan": the folding caption with the pole and the pair counts.
TEST_F(OrdenBarkinResultados, LeyendaDelPliegue) {
    Correr("mixto");
    std::string leyenda;
    for (const LlamadaLienzo& c : lienzo_.Llamadas)
        if (c.Op == "TextOut" && c.Texto.rfind("Lt ", 0) == 0) leyenda = c.Texto;
    EXPECT_EQ(leyenda.substr(0, 38), "Lt 90.00  Ln 0.00  n 8  Delta 2.00  Q ");
    // In a box with room under the caption, the words for its figures, read whole in the order drawn.
    lienzo_.Llamadas.clear();
    AnalizarPuntosEsfera("grupo.txb", "", "Madrid", 40, -3, 0, 0, 720, 600, &d_);
    std::string texto;
    for (const LlamadaLienzo& c : lienzo_.Llamadas)
        if (c.Op == "TextOut") texto += c.Texto + " ";
    for (const std::string& parrafo : ClaveLeyendaPliegue(false))
        EXPECT_NE(texto.find(parrafo), std::string::npos) << parrafo;
}

}  // namespace
