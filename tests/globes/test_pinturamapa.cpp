// The harmonic world map's picture: cell colours by mode, the grey
// indicator, edge counts, the globe projection, graticule and mirrored far
// side, the class legend, the header texts, and PNG pages to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/comun/textoslegibles.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "entorno_mapaglobal.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "globes/mapaglobal.h"
#include "globes/pinturamapa.h"
#include "globes/sumasterminos.h"
#include "harmonics/legendre.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "signal/fourierfases.h"

using namespace pruebas_globos;

namespace {

class PinturaMapa : public EntornoMapaGlobal {
protected:
    void SetUp() override {
        EntornoMapaGlobal::SetUp();
        IndicadorGrises = false;
    }
    std::unique_ptr<TMapaGlobal> Calcular(const std::string& orden, const std::string& archivo, const std::string& lugar,
                                          TCajaMapa caja = {0, 100, 960, 600}) {
        TEntradaMapaGlobal e;
        e.Orden = orden;
        e.Archivo = archivo;
        e.Lugar = lugar;
        e.Caja = caja;
        e.LatitudCarta = 0;
        e.LongitudCarta = 0;
        e.MeridianoInferior = 180;
        e.Dispositivo = &d_;
        auto m = LeerOrdenMapaGlobal(e);
        CalcularMapaGlobal(*m);
        return m;
    }
};

TMapaGlobal MapaDeRango(double minimo, double maximo) {
    TMapaGlobal m;
    FijarEscalaBicolor(m);
    m.Minimo = minimo;
    m.Maximo = maximo;
    return m;
}

// A coefficient file of degrees 1..4 whose dominant degree changes over the globe.
std::string CoeficientesVarios() {
    return "1 0 0 0 3.0 0.0\r\n1 1 0 0 1.0 2.0\r\n2 1 0 0 4.0 1.0\r\n2 2 0 0 -2.0 3.0\r\n"
           "3 2 0 0 3.0 -1.0\r\n3 3 0 0 2.5 2.0\r\n4 0 0 0 3.0 0.0\r\n4 3 0 0 -3.0 2.0\r\n";
}

}  // namespace

// ---- Cell colours --------------------------------------------------------------------------

TEST_F(PinturaMapa, ColoresDelModoContinuo) {
    const TMapaGlobal m = MapaDeRango(-2, 2);
    struct Caso {
        double valor, tono, saturacion;
    } casos[] = {
        {-2, 60, 0.12},                                   // minimum: pale yellow
        {2, 0, 0.6},                                      // maximum: frac(11) = 0
        {-2 + 4 * (1 / 11.0 - 1e-9), 60 - 60 / 11.0, (0.4 + 0.6) * (0.8 / 11 + 0.2)},  // end of the first band
        {-2 + 4 / 11.0 + 1e-9, 60 - 60 / 11.0, 0.6 * (0.8 / 11 + 0.2)},               // start of the second
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        const TColorCelda k = ColorDeCelda(m, 3, 4, 1, c.valor);
        EXPECT_TRUE(k.Dibujar);
        EXPECT_NEAR(k.Tono, c.tono, 1e-6);
        EXPECT_NEAR(k.Saturacion, c.saturacion, 1e-6);
        EXPECT_DOUBLE_EQ(k.Brillo, 1.0);
        EXPECT_EQ(k.Color, ColorHsb(c.tono, c.saturacion, 1.0));
    }
}

TEST_F(PinturaMapa, IndicadorDeGrisesOmiteCeldasNegativasAlternas) {
    const TMapaGlobal m = MapaDeRango(-2, 2);
    struct Caso {
        bool grises;
        int fila, columna;
        double valor;
        bool dibujada;
    } casos[] = {
        {true, 1, 1, -1, false}, {true, 1, 2, -1, true}, {true, 1, 1, 1, true}, {false, 1, 1, -1, true},
        {true, 2, 4, -0.5, false},
    };
    for (const Caso& c : casos) {
        IndicadorGrises = c.grises;
        EXPECT_EQ(ColorDeCelda(m, c.fila, c.columna, 1, c.valor).Dibujar, c.dibujada)
            << c.grises << " " << c.fila << "," << c.columna;
    }
}

TEST_F(PinturaMapa, EscalaBicolorPorLado) {
    const TMapaGlobal m = MapaDeRango(-4, 2);
    struct Caso {
        double valor, tono, saturacion;
    } casos[] = {
        {1, 300 + 35 * 0.5, 0.3},   // positive: value / maximum
        {-2, 180 + 30 * 0.5, 0.3},  // negative: |value| / |minimum|
        {4, 300 + 35 * 1.5, 0.9},   // beyond the reference: 2 - ref / value
        {0.05, 300 + 35 * 0.025, 0.6 * 0.025},
    };
    for (const Caso& c : casos) {
        const TColorBicolor b = ColorBicolor(m, 1, 2, c.valor, m.Maximo, m.Minimo);
        EXPECT_NEAR(b.Tono, c.tono, 1e-9) << c.valor;
        EXPECT_NEAR(b.Saturacion, c.saturacion, 1e-9) << c.valor;
    }
    // A reference below 0.1 counts as 0.1.
    EXPECT_NEAR(ColorBicolor(m, 1, 2, 0.05, 0.01, -1).Tono, 300 + 35 * 0.5, 1e-9);
}

TEST_F(PinturaMapa, ColoresDeLasClasesDominantes) {
    TMapaGlobal m = MapaDeRango(0, 1);
    m.Dominante = true;
    struct Caso {
        int N, clase, fila, columna;
        double valor;
        double tono, saturacion, brillo;
        bool dibujada;
    } casos[] = {
        {20, 14, 2, 2, 0.5, 0, 0, 1, true},                               // c = 1, even sum, class > 12: white
        {20, 14, 2, 3, 0.5, TonoClaseArmonica(2), 0.5, 1, true},          // odd sum: hue of class 2
        {12, 8, 2, 4, 0.5, 300, 1, 0.8, true},                            // c = 7 at an even sum
        {12, 8, 2, 5, 0.5, TonoClaseArmonica(8), 0.5, 1, true},
        {12, 6, 2, 4, 0.5, 130, 0.5, 1, true},                            // c = 5
        {12, 10, 1, 1, 0.5, 180, 1, 0.7, true},                           // c = 9
        {12, 9, 1, 2, 0.5, TonoClaseArmonica(9), 0.5 * 0.8, 1, true},     // c = 8 paler
        {12, 11, 1, 2, 0.5, TonoClaseArmonica(11), 0.5 * 0.75, 1, true},  // c = 10 paler
        {12, 2, 3, 2, 0.5, 0, 0, 1, true},                                // c = 1 on an odd row, N < 17
        {12, 0, 3, 2, 0.5, 0, 0, 1, false},                               // class 0 is not drawn
        {12, 1, 3, 3, 0.25, 20, 0.25, 1, true},  // class 1: row parity = parity of (column div 2), odd column
        {12, 1, 3, 1, 0.25, 60, 0.25, 1, true},
        {12, 1, 2, 1, 0.25, 20, 0.25, 1, true},
        {12, 1, 2, 2, 0.25, 60, 0.25, 1, true},  // even column
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.N) + " class " + std::to_string(c.clase));
        m.N = c.N;
        const TColorCelda k = ColorDeCelda(m, c.fila, c.columna, c.clase, c.valor);
        EXPECT_EQ(k.Dibujar, c.dibujada);
        if (!c.dibujada) continue;
        EXPECT_NEAR(k.Tono, c.tono, 1e-9);
        EXPECT_NEAR(k.Saturacion, c.saturacion, 1e-9);
        EXPECT_NEAR(k.Brillo, c.brillo, 1e-9);
    }
}

TEST_F(PinturaMapa, LembYOblatas) {
    TMapaGlobal m = MapaDeRango(-1, 1);
    m.Lemb = true;
    EXPECT_EQ(ColorDeCelda(m, 1, 1, 1, 0.7).Color, 0xFFFFFFu);
    m.Lemb = false;
    m.Oblatas = true;
    const TColorCelda positiva = ColorDeCelda(m, 1, 1, 1, 0.7);
    EXPECT_EQ(positiva.Color, 0xFF00FFu);
    EXPECT_EQ(positiva.Tono, 240);
    EXPECT_EQ(positiva.Brillo, 0.7);
    EXPECT_EQ(ColorDeCelda(m, 1, 1, 1, -0.7).Color, 0xFFFFFFu);
}

TEST_F(PinturaMapa, VecinosDeLaMismaCara) {
    TMapaGlobal m;
    m.Columnas = 4;
    m.Filas = 3;
    // Faces:  1 1 2 1
    //         1 2 2 2
    //         3 3 2 1
    m.Cara = {1, 1, 2, 1, 1, 2, 2, 2, 3, 3, 2, 1};
    struct Caso {
        int fila, columna, e;
    } casos[] = {
        {1, 1, 4},  // below 1, itself above (clamped), right 1, left (wraps to column 4) 1
        {2, 3, 4},  // all four are 2
        {3, 4, 1},  // below is itself; above 2, right (wraps to column 1) 3, left 2
        {3, 1, 2},  // below itself, above 1, right 3, left (column 4) 1
        {2, 2, 1},  // below 3, above 1, right 2, left 1

    };
    for (const Caso& c : casos) EXPECT_EQ(MismaClaseVecina(m, c.fila, c.columna), c.e) << c.fila << "," << c.columna;
    double a = 0, b = 0;
    FactoresBorde(m, a, b);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 0.5);
    m.Lemb = true;
    FactoresBorde(m, a, b);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 0);
}

// ---- Globe ------------------------------------------------------------------------------------

TEST_F(PinturaMapa, ProyeccionOrtograficaDelGlobo) {
    TMapaGlobal m;
    m.CentroX = 500;
    m.CentroY = 400;
    m.AnchoMapa = m.AltoMapa = 600;
    m.LongitudCarta = 30;
    m.LatitudCarta = 45;
    FijarVistaGlobo(m);
    auto punto = [&](double lat, double lon, double r) {
        TVector3 v;
        EsfericasACartesianas(v, lon, lat, r);
        m.Frente = true;
        return ProyectarEnGlobo(m, v);
    };
    // The view centre is the disc's centre; the pole above it at 45 degrees.
    EXPECT_EQ(punto(45, 30, 0.5), (TPunto{500, 400}));
    const TPunto polo = punto(90, 0, 0.5);
    EXPECT_EQ(polo.x, 500);
    EXPECT_EQ(polo.y, 400 - static_cast<int>(std::lround(600 * 0.5 * std::cos(45 * M_PI / 180))));
    EXPECT_TRUE(m.Frente);
    // The antipode is behind.
    punto(-45, 210, 0.5);
    EXPECT_FALSE(m.Frente);
    // East of the centre is to the right.
    EXPECT_GT(punto(45, 60, 0.5).x, 500);
    m.CentroX = 300;
    EXPECT_EQ(ReflejarEnGlobo(m, 200), 401);
}

// Meridians and parallels of the graticule fall every 15 degrees, the first
// meridian on the left edge of column 1 (longitude 0).
TEST_F(PinturaMapa, RetículaDelGloboCadaQuinceGrados) {
    auto m = Calcular("2|h-1/1/-48", "", "/B", {0, 0, 800, 800});
    ASSERT_EQ(m->Columnas, 48);
    ASSERT_EQ(m->Filas, 24);
    ASSERT_EQ(m->PasoRejilla, 2);
    lienzo_.Limpiar();
    DibujarCeldasMapa(*m);
    const double cx = m->CentroX, cy = m->CentroY, r = 0.5 * m->AnchoMapa;
    std::set<long> meridianos;
    int lineas = 0;
    for (const LlamadaLienzo* c : lienzo_.Buscar("LineTo")) {
        const double sy1 = (cy - c->Desde.y) / r, sy2 = (cy - c->Args[1]) / r;
        const double lat1 = std::asin(std::clamp(sy1, -1.0, 1.0)) * 180 / M_PI;
        const double lat2 = std::asin(std::clamp(sy2, -1.0, 1.0)) * 180 / M_PI;
        ++lineas;
        if (std::fabs(lat1 - lat2) < 0.3) {  // a parallel
            EXPECT_NEAR(lat1 / 15.0, std::round(lat1 / 15.0), 0.06) << lat1;
            continue;
        }
        // A meridian: both ends on the same longitude, a multiple of 15.
        auto lon = [&](double sx, double lat) {
            const double c = std::cos(lat * M_PI / 180) * r;
            return std::asin(std::clamp((sx - cx) / c, -1.0, 1.0)) * 180 / M_PI;
        };
        // Pixels are coarse near the rim: measure where a pixel is well under a degree.
        if (std::fabs(lat1) > 50 || std::fabs(lat2) > 50) continue;
        const double l1 = lon(c->Desde.x, lat1), l2 = lon(c->Args[0], lat2);
        if (std::fabs(l1) > 50) continue;
        EXPECT_NEAR(l1, l2, 0.8);
        EXPECT_NEAR(l1 / 15.0, std::round(l1 / 15.0), 0.05) << l1;
        meridianos.insert(std::lround(l1 / 15.0));
    }
    EXPECT_GT(lineas, 100);
    EXPECT_TRUE(meridianos.count(0));
    EXPECT_TRUE(meridianos.count(3) && meridianos.count(-3));
    LiberarMapaGlobal(*m);
}

TEST_F(PinturaMapa, EstiloBReflejaLaCaraOcultaOscurecida) {
    auto sin = Calcular("2|h-1/1/-48", "", "/B", {0, 0, 800, 400});
    lienzo_.Limpiar();
    DibujarCeldasMapa(*sin);
    const int frente = lienzo_.Contar("Polygon");
    LiberarMapaGlobal(*sin);

    auto con = Calcular("2|h-1/1/-48", "B", "", {0, 0, 800, 400});
    ASSERT_TRUE(con->GloboDoble);
    lienzo_.Limpiar();
    DibujarCeldasMapa(*con);
    int izquierda = 0, derecha = 0;
    double masClaroDetras = 0, masOscuroDelante = 2;
    for (const LlamadaLienzo* c : lienzo_.Buscar("Polygon")) {
        int xmin = 1 << 30, xmax = -(1 << 30);
        for (std::size_t k = 0; k < c->Args.size(); k += 2) {
            xmin = std::min(xmin, c->Args[k]);
            xmax = std::max(xmax, c->Args[k]);
        }
        double tono = 0, sat = 0, brillo = 0;
        ColorAHsb(c->Brush.Color & 0xFFFFFF, tono, sat, brillo);
        if (xmin >= con->CentroX) {
            ++derecha;
            masClaroDetras = std::max(masClaroDetras, brillo);
        } else if (xmax <= con->CentroX) {
            ++izquierda;
            masOscuroDelante = std::min(masOscuroDelante, brillo);
        }
    }
    // The far hemisphere is darker than any cell of the near one.
    EXPECT_LT(masClaroDetras, masOscuroDelante);
    EXPECT_GT(masClaroDetras, 0.1);
    // Every cell appears once: in front on the left or mirrored on the right.
    EXPECT_EQ(izquierda + derecha, lienzo_.Contar("Polygon"));
    EXPECT_EQ(lienzo_.Contar("Polygon"), 48 * 24);
    EXPECT_GT(derecha, 400);
    EXPECT_GT(frente, 400);
    EXPECT_LT(frente, 48 * 24);
    LiberarMapaGlobal(*con);
}

// A map of sums gets the key of its colours under the map, inside its box:
// twenty swatches from the colour of the lowest value to that of the
// highest, with the two values beside them.
TEST_F(PinturaMapa, EscalaDeColoresBajoElMapa) {
    auto m = Calcular("2|h-1/1/-48", "", "", {0, 100, 960, 600});
    ASSERT_LT(m->Minimo, m->Maximo);
    lienzo_.Limpiar();
    DibujarEscalaColorMapa(*m);
    const auto piezas = lienzo_.Buscar("FillRect");
    ASSERT_EQ(piezas.size(), 20u);
    for (std::size_t k = 1; k < piezas.size(); ++k) EXPECT_EQ(piezas[k]->Args[0], piezas[k - 1]->Args[2]);
    EXPECT_EQ(piezas.front()->Brush.Color & 0xFFFFFF,
              ColorDeFondo(ColorDeCeldaEn(*m, 2, 1, 0, m->Minimo + 0.025 * (m->Maximo - m->Minimo), 0.025).Color) &
                  0xFFFFFF);
    const int pie = m->CentroY + m->AltoMapa / 2;
    EXPECT_GE(piezas.front()->Args[1], pie + lienzo_.AlturaFuente(lienzo_.Llamadas[0].Font));  // under the labels row
    EXPECT_LE(piezas.front()->Args[3], 700);  // inside the box
    const auto textos = lienzo_.Textos();
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_NE(textos[1].find("valor del t"), std::string::npos);  // a single term, not a sum
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {0, 100, 960, 700}));
    LiberarMapaGlobal(*m);
}

// The flat map's coordinates: latitude every 30 degrees inside its left edge
// and longitude every 60 under it. On a map of the Earth the longitudes are
// geographic: Greenwich stands where the Greenwich sidereal angle turns it
// (100 degrees here), as the coasts are drawn.
TEST_F(PinturaMapa, CoordenadasDelMapaPlano) {
    struct Caso {
        bool tierra;
        const char* cero;  // the label at Greenwich or at the map's own 0
        double giro;       // where it stands, degrees from the left edge
    } casos[] = {{true, "0°", 100}, {false, "0°", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tierra);
        auto m = Calcular("2|h-1/1/-48", "", "");
        m->SideralGreenwich = 100;
        m->Capas = c.tierra;
        lienzo_.Limpiar();
        DibujarCoordenadasMapa(*m);
        const int x0 = m->CentroX - m->AnchoMapa / 2, y0 = m->CentroY - m->AltoMapa / 2;
        for (const char* lat : {"60°N", "30°N", "0°", "30°S", "60°S"}) {
            const LlamadaLienzo* t = nullptr;
            for (const LlamadaLienzo* k : lienzo_.Buscar("TextOut"))
                if (k->Texto == Utf8A1252(lat) && k->Args[0] < x0 + 20) t = k;
            ASSERT_NE(t, nullptr) << lat;
            EXPECT_GE(t->Args[0], x0);
            // Its tick runs under it, not level with it just before it, where it would read as a minus.
            const int h = lienzo_.AlturaFuente(t->Font);
            for (const LlamadaLienzo* k : lienzo_.Buscar("LineTo"))
                if (k->Desde.x == x0 && k->Args[0] > x0 && k->Args[1] > t->Args[1] && k->Args[1] < t->Args[1] + 2 * h) {
                    EXPECT_EQ(k->Args[1], t->Args[1] + h) << lat;
                    EXPECT_GE(k->Args[0], t->Args[0] + h * 6 / 10 * int(Utf8A1252(lat).size()) - 1) << lat;
                }
        }
        const LlamadaLienzo* cero = nullptr;
        for (const LlamadaLienzo* k : lienzo_.Buscar("TextOut"))
            if (k->Texto == Utf8A1252(c.cero) && k->Args[1] > y0 + m->AltoMapa) cero = k;
        ASSERT_NE(cero, nullptr);
        const int w = lienzo_.AlturaFuente(cero->Font) * 6 / 10 * 2;
        EXPECT_NEAR(cero->Args[0] + w / 2, x0 + c.giro * m->AnchoMapa / 360.0, w);
        for (const char* lon : c.tierra ? std::vector<const char*>{"60°E", "120°E", "180°", "120°O", "60°O"}
                                        : std::vector<const char*>{"60°", "120°", "180°", "240°", "300°"})
            EXPECT_NE(lienzo_.BuscarTexto(Utf8A1252(lon)), nullptr) << lon;
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {0, 100, 960, 700}));
        LiberarMapaGlobal(*m);
    }
}

TEST_F(PinturaMapa, OblatasEnElGloboUsaTonoAzulSombreado) {
    AnadirLineaParametro("+", "EspecialOblatas");
    auto m = Calcular("2|h-1/0/-48", "", "/B", {0, 0, 600, 600});
    lienzo_.Limpiar();
    DibujarCeldasMapa(*m);
    int azules = 0;
    for (const LlamadaLienzo* c : lienzo_.Buscar("Polygon")) {
        double tono = 0, sat = 0, brillo = 0;
        ColorAHsb(c->Brush.Color & 0xFFFFFF, tono, sat, brillo);
        if (sat < 0.01) continue;  // the white cells
        ++azules;
        EXPECT_NEAR(tono, 240, 2);
        EXPECT_LE(brillo, 0.7 * 1.1 + 0.01);
    }
    EXPECT_GT(azules, 50);
    LiberarMapaGlobal(*m);

    // The flat map paints the positive cells 0xFF00FF.
    auto p = Calcular("2|h-1/0/-48", "", "", {0, 0, 960, 480});
    lienzo_.Limpiar();
    DibujarCeldasMapa(*p);
    int magenta = 0;
    for (const LlamadaLienzo* c : lienzo_.Buscar("Rectangle"))
        if ((c->Brush.Color & 0xFFFFFF) == 0xFF00FF) ++magenta;
    EXPECT_GT(magenta, 100);
    LiberarMapaGlobal(*p);
}

// ---- Legend and texts ---------------------------------------------------------------------------

TEST_F(PinturaMapa, FilasDeLaLeyenda) {
    struct Caso {
        int ancho, alto, filas;
    } casos[] = {{120, 80, 80}, {240, 40, 20}, {120, 10, 1}, {120, 11, 11}, {600, 30, 1}, {0, 10, 1}};
    for (const Caso& c : casos) EXPECT_EQ(FilasLeyendaClases(c.ancho, c.alto), c.filas) << c.ancho << "x" << c.alto;
}

TEST_F(PinturaMapa, LeyendaDeClasesDibujaDoceColumnas) {
    TMapaGlobal m = MapaDeRango(0, 1);
    m.Dominante = true;
    m.N = 20;
    m.Dispositivo = &d_;
    DibujarLeyendaClases(m, 1200, 900, 240, 200);  // height above 2/3 of the width: 160
    const auto rects = lienzo_.Buscar("Rectangle");
    ASSERT_FALSE(rects.empty());
    int xmin = 1 << 30, ymin = 1 << 30, xmax = 0, ymax = 0;
    for (const auto* r : rects) {
        xmin = std::min(xmin, r->Args[0]);
        ymin = std::min(ymin, r->Args[1]);
        xmax = std::max(xmax, r->Args[2]);
        ymax = std::max(ymax, r->Args[3]);
    }
    EXPECT_EQ(xmin, 960);
    EXPECT_EQ(ymax, 900);
    EXPECT_EQ(ymin, 900 - 160);
    EXPECT_LE(xmax, 1200);
    // 80 rows of 12 classes, 10 sub-cells each; class 1 and c = 1 on odd rows skip nothing.
    EXPECT_EQ(rects.size(), 12u * 80u * 10u);

    // A flat legend still draws (one row).
    lienzo_.Limpiar();
    DibujarLeyendaClases(m, 1200, 900, 240, 10);
    EXPECT_EQ(lienzo_.Contar("Rectangle"), 12 * 10);
}

TEST_F(PinturaMapa, TextosDeCabeceraYResumen) {
    RotuloSumas = "elhvmjs";
    Subarmonico = 3;
    Escribir("coef.dat", CoeficientesVarios());
    auto m = Calcular("4|a0/1/-48", "m/coef.dat", "");
    const auto textos = lienzo_.Textos();
    ASSERT_GE(textos.size(), 2u);
    EXPECT_EQ(textos[0].rfind("4|a0,1  Lat", 0), 0u) << textos[0];
    EXPECT_NE(textos[0].find("  A.R."), std::string::npos);
    EXPECT_NE(textos[0].find("coef.dat"), std::string::npos);
    // With coefficients the summary takes the right of the header: the lines keep their figures only
    // where their words would run into it.
    EXPECT_EQ(textos[1].rfind("elhvmjs  x3  H:1-5", 0), 0u) << textos[1];
    lienzo_.Limpiar();
    DibujarResumenMapa(*m);
    const auto resumen = lienzo_.Textos();
    ASSERT_EQ(resumen.size(), 4u);
    char rango[80];
    std::snprintf(rango, sizeof rango, "%.1f,%.1f", m->Minimo, m->Maximo);
    // Every number of the summary says what it is.
    EXPECT_EQ(resumen[0], "suma mín.,máx. "_cp + std::string(rango));
    EXPECT_EQ(resumen[1].rfind("potencia de los términos elegidos "_cp, 0), 0u) << resumen[1];
    EXPECT_NE(resumen[1].find(", del mapa "), std::string::npos) << resumen[1];
    EXPECT_EQ(resumen[3].rfind("términos [grado;orden] "_cp, 0), 0u) << resumen[3];
    LiberarTablasArmonicas(*m);
    EXPECT_FALSE(m->Coeficientes);
    LiberarMapaGlobal(*m);

    // Without coefficients nothing stands at the right of the header: each line's figures are followed
    // by their words, whole or in the short form.
    lienzo_.Limpiar();
    auto sin = Calcular("4|a0/1/-48", "", "");
    const auto cabecera = lienzo_.Textos();
    ASSERT_GE(cabecera.size(), 2u);
    auto conClave = [](const std::string& t, bool primera) {
        return t.ends_with("   " + ClaveCabeceraMapa(primera, false)) ||
               t.ends_with("   " + ClaveCabeceraMapa(primera, true));
    };
    EXPECT_EQ(cabecera[0].rfind("4|a0,1  Lat", 0), 0u) << cabecera[0];
    EXPECT_TRUE(conClave(cabecera[0], true)) << cabecera[0];
    EXPECT_EQ(cabecera[1].rfind("elhvmjs  x3  H:1-5   ", 0), 0u) << cabecera[1];
    EXPECT_TRUE(conClave(cabecera[1], false)) << cabecera[1];
    LiberarMapaGlobal(*sin);
}

// ---- Pages to look at ------------------------------------------------------------------------------

// The world map as a page shows it, with no point file: the Earth's coast
// layer (a one-island fixture, "XISLA.GGR", a square from 10 to 20 degrees of
// latitude and longitude), the title, the coordinates and the colour key, all
// inside the element's box. The island stands where the Greenwich sidereal
// angle (100 degrees) turns it.
TEST_F(PinturaMapa, MapaDelMundoConCostasTituloYClave) {
    Escribir("XISLA.GGR", "10 10\r\n10 20\r\n20 20\r\n20 10\r\n10 10\r\n");
    const TCajaMapa caja{20, 60, 960, 640};
    DibujarMapaGlobal("6|h-1/3/-180", "", "", caja, 100, 200, 40, -3.7, 23.44, d_);
    EXPECT_FALSE(BuscarParametro("noEarth"));
    const int x0 = 20, ancho = 960, y0 = 60 + (640 - 480) / 2;
    int costa = 0;
    for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo")) {
        double tono = 0, sat = 0, brillo = 0;
        ColorAHsb(l->Pen.Color & 0xFFFFFF, tono, sat, brillo);
        if (std::fabs(tono - 120) > 1 || sat < 0.9) continue;
        ++costa;
        for (int x : {l->Desde.x, l->Args[0]}) {
            const double lon = (x - x0) * 360.0 / ancho - 100;
            EXPECT_GE(lon, 10 - 1);
            EXPECT_LE(lon, 20 + 1);
        }
        for (int y : {l->Desde.y, l->Args[1]}) {
            const double lat = 90 - (y - y0) * 180.0 / 480;
            EXPECT_GE(lat, 10 - 1);
            EXPECT_LE(lat, 20 + 1);
        }
    }
    EXPECT_EQ(costa, 4);
    EXPECT_NE(lienzo_.BuscarTexto(Utf8A1252("Término armónico de grado 6 y orden 3, con la Tierra a la hora de la carta")),
              nullptr);
    for (const char* t : {"60°N", "30°S", "60°E", "120°O"}) EXPECT_NE(lienzo_.BuscarTexto(Utf8A1252(t)), nullptr) << t;
    bool clave = false;
    for (const std::string& t : lienzo_.Textos()) clave = clave || t.find("valor del t") != std::string::npos;
    EXPECT_TRUE(clave);
    // The map leaves room in its box: the two header lines stand over its
    // title inside the box, with everything else.
    const LlamadaLienzo* titulo =
        lienzo_.BuscarTexto(Utf8A1252("Término armónico de grado 6 y orden 3, con la Tierra a la hora de la carta"));
    ASSERT_NE(titulo, nullptr);
    for (const char* t : {"6h1,3", "  x1"}) {
        const LlamadaLienzo* c = nullptr;
        for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut"))
            if (l->Texto.rfind(t, 0) == 0) c = l;
        ASSERT_NE(c, nullptr) << t;
        EXPECT_GE(c->Args[1], 60) << t;
        EXPECT_LT(c->Args[1], titulo->Args[1]) << t;
    }
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {20, 60, 980, 700}));
}

// What the title says for each kind of map.
TEST_F(PinturaMapa, TituloSegunElMapa) {
    TMapaGlobal m;
    m.N = 6;
    m.M = 3;
    struct Caso {
        bool casa, dominante, coeficientes, globo, capas;
        const char* titulo;
    } casos[] = {
        {false, false, false, false, true, "Término armónico de grado 6 y orden 3, con la Tierra a la hora de la carta"},
        {false, false, false, true, true, "Término armónico de grado 6 y orden 3"},
        {false, false, false, false, false, "Término armónico de grado 6 y orden 3"},
        {false, false, true, false, false, "Suma de los términos de coef.dat"},
        {false, true, true, false, false, "Grado dominante de la suma de los términos de coef.dat"},
        {true, true, false, false, false, "Armónico dominante de la carta vista desde cada lugar"},
    };
    m.ArchivoCoeficientes = "coef.dat";
    for (const Caso& c : casos) {
        m.Casa = c.casa;
        m.Dominante = c.dominante;
        m.ConCoeficientes = c.coeficientes;
        m.Globo = c.globo;
        m.Capas = c.capas;
        EXPECT_EQ(TituloMapa(m), Utf8A1252(c.titulo));
    }
}

// The flat maps with the shipped coasts, latitude and longitude and their
// colour key or class legend; the globe views; the polar diagrams.
TEST_F(PinturaMapa, PaginasDeMuestra) {
    AsegurarAplicacionQt();
    Escribir("coef.dat", CoeficientesVarios());
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "XCOSTAS.GGR", fs::current_path() / "XCOSTAS.GGR");
    struct Caso {
        const char* png;
        const char* orden;
        const char* archivo;
        const char* lugar;
        const char* opcion;
    } casos[] = {
        {"mapa_continuo.png", "6|h-1/3/-180", "", "", ""},
        {"mapa_dominante.png", "4|a0/1/-180", "m/coef.dat", "", "dominartis"},
        {"mapa_globo_relieve.png", "4|a0/1/-96/0/0.5", "m/coef.dat", "/B", ""},
        {"mapa_globo_doble.png", "6|h-1/3/-96", "B", "", ""},
        {"mapa_polar.png", "4|a0/1/-96", "mS/coef.dat", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.png);
        VaciarParametros();
        if (*c.opcion) AnadirLineaParametro("+", c.opcion);
        auto imagen = CrearLienzoImagen(1000, 760, 96);
        ASSERT_NE(imagen, nullptr);
        LienzoGrabadorCopia copia(*imagen);
        TDispositivo bitmap;
        PrepararDispositivoMapaBits(bitmap, *imagen, 1000, 760, 96);
        bitmap.Lienzo = &copia;
        bitmap.ModoColor = 2;
        DibujarMapaGlobal(c.orden, c.archivo, c.lugar, {20, 60, 960, 640}, 100, 200, 40, -3.7, 23.44, bitmap);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1000, 760}));
        EXPECT_TRUE(imagen->GuardarPNG(
            (fs::path(CarpetaEjecutable()).parent_path().parent_path() / c.png).string()));
    }
}
