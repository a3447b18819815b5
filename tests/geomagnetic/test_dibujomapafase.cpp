#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <set>

#include <cmath>
#include <numbers>
#include <sstream>

#include <QImage>

#include "tests/comun/entorno.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "geomagnetic/mapafase.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "signal/rejilla.h"
#include "tests/comun/textoslegibles.h"

using namespace entorno;

namespace {

const fs::path kCarpetaSalida = fs::current_path();  // the build folder, taken before any test moves
constexpr double Pi = std::numbers::pi;

TDispositivo Dispositivo(Lienzo* l) {
    TDispositivo d;
    d.Lienzo = l;
    d.EsPantalla = 1;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    return d;
}

class DibujoMapaFase : public ::testing::Test {
protected:
    // A map filled by a function of the cell, every cell counted once.
    template <class F>
    std::unique_ptr<TMapaFase> Mapa(int nx, int ny, char modoX, char modoY, char clase, F valor) {
        auto m = std::make_unique<TMapaFase>();
        m->NX = nx, m->NY = ny, m->ModoX = modoX, m->ModoY = modoY, m->ClaseValor = clase;
        m->LetraX = modoX == 'z' ? 'e' : modoX, m->LetraY = modoY == 'z' ? 'j' : modoY;
        m->Armonico = 1;
        m->Codigo = "NGK";
        m->ParteComponente = "X" + std::string(1, clase);
        m->ParteAngulos = std::string("@") + m->LetraX + m->LetraY;
        m->Etiqueta = " prueba";
        m->TextoComponente = "Componente X/prueba";
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                const auto [c, s] = valor(i, j);
                for (int h = -MaxArmonicoFase; h <= MaxArmonicoFase; ++h) {
                    TCeldaFase& t = m->RejillaDe(h)(i, j);
                    t.Coseno = c, t.Seno = s, t.Cuenta = 1;
                }
            }
        return m;
    }
    CarpetaPropia carpeta_;
};

}  // namespace

// The harmonic table of a profile a cos(2 theta - phi) lists a and phi at k = 2
// and nothing elsewhere; a missing column adds nothing, not its marker.
TEST_F(DibujoMapaFase, ArmonicosDelPerfilDeColumnas) {
    const int nx = 36;
    const double a = 3.0, fase = 40.0;
    std::vector<double> perfil(nx);
    for (int i = 0; i < nx; ++i) perfil[std::size_t(i)] = a * std::cos(2 * (i + 0.5) * 2 * Pi / nx - fase * Pi / 180);
    auto t = ArmonicosPerfil(perfil, nx);
    ASSERT_EQ(t.size(), 13u);
    for (const TTerminoPerfil& p : t) {
        // The discrete series computed here, independently of the drawer's loop order.
        double C = 0, S = 0;
        for (int i = 0; i < nx; ++i) {
            C += perfil[std::size_t(i)] * std::cos(p.K * (i + 0.5) * 2 * Pi / nx);
            S += perfil[std::size_t(i)] * std::sin(p.K * (i + 0.5) * 2 * Pi / nx);
        }
        EXPECT_NEAR(p.Amplitud, std::hypot(C, S) / nx * (p.K > 0 ? 2 : 1), 1e-9);
        if (p.K == 2) {
            EXPECT_NEAR(p.Amplitud, a, 1e-9);
            EXPECT_NEAR(p.Fase, fase, 1e-6);
        } else {
            EXPECT_NEAR(p.Amplitud, 0, 1e-9) << p.K;
        }
    }
    std::string nota = "x";
    ArmonicosPerfil(perfil, nx, &nota);
    EXPECT_EQ(nota, "");  // every column: the discrete series
    perfil[5] = MarcaSinDatos;
    t = ArmonicosPerfil(perfil, nx);
    for (const TTerminoPerfil& p : t) EXPECT_LT(p.Amplitud, a + 1) << p.K;  // the marker would give ~55000
    EXPECT_EQ(ArmonicosPerfil(std::vector<double>(8, 1.0), 8).size(), 5u);  // k up to NX div 2
}

// With half the columns missing, the harmonics are fitted over the present
// ones: the mean stays the mean (a zero fill would halve it and make up a
// first harmonic); with too few columns fewer harmonics, with none no table.
TEST_F(DibujoMapaFase, PerfilConColumnasQueFaltanSeAjustaSobreLasPresentes) {
    const int nx = 36;
    std::vector<double> perfil(nx, MarcaSinDatos);
    for (int i = 0; i < nx / 2; ++i) perfil[std::size_t(i)] = 10 + 3 * std::cos(2 * (i + 0.5) * 2 * Pi / nx - 0.7);
    std::string nota;
    auto t = ArmonicosPerfil(perfil, nx, &nota);
    EXPECT_EQ(nota, "ajuste MC: 18 de 36 columnas");
    // 2K + 1 <= 18 present columns, fewer when half a circle cannot tell the highest apart.
    ASSERT_GE(t.size(), 3u);
    ASSERT_LE(t.size(), 9u);
    EXPECT_NEAR(t[0].Amplitud, 10.0, 1e-6);
    EXPECT_NEAR(t[1].Amplitud, 0.0, 1e-6);
    EXPECT_NEAR(t[2].Amplitud, 3.0, 1e-6);
    EXPECT_NEAR(t[2].Fase, 0.7 * 180 / Pi, 1e-4);

    std::vector<double> tres(nx, MarcaSinDatos);
    tres[3] = tres[4] = tres[20] = 5;
    t = ArmonicosPerfil(tres, nx, &nota);
    EXPECT_EQ(nota, "ajuste MC: 3 de 36 columnas");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0].Amplitud, 5.0, 1e-9);

    t = ArmonicosPerfil(std::vector<double>(nx, MarcaSinDatos), nx, &nota);
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(nota, "sin armónicos: 0 de 36 columnas"_cp);
}

// A map that is one plane wave has its largest spectral cell at the wave's (kx, ky).
TEST_F(DibujoMapaFase, EspectroDeUnaOndaPlana) {
    struct Caso {
        int kx, ky;
    };
    for (const Caso c : {Caso{3, 5}, Caso{-4, 2}, Caso{7, 0}}) {
        auto m = Mapa(64, 64, 'z', 'z', 'C', [&](int i, int j) {
            return std::pair{std::cos(2 * Pi * (c.kx * (i + 0.5) + c.ky * (j + 0.5)) / 64), 0.0};
        });
        TRejillaCompleja r;
        EspectroDelMapa(*m, r);
        double mejor = -1;
        int bx = 0, by = 0;
        for (int ky = 0; ky < 128; ++ky)
            for (int kx = 0; kx < 128; ++kx) {
                const double v = std::hypot(double(r(ky, kx).Re), double(r(ky, kx).Im));
                if ((kx != 0 || ky != 0) && v > mejor) mejor = v, bx = kx, by = ky;
            }
        const bool directo = bx == (c.kx + 128) % 128 && by == (c.ky + 128) % 128;
        const bool conjugado = bx == (128 - c.kx) % 128 && by == (128 - c.ky) % 128;
        EXPECT_TRUE(directo || conjugado) << c.kx << "/" << c.ky << " -> " << bx << "/" << by;
    }
}

TEST_F(DibujoMapaFase, TerminosExcluidos) {
    struct Caso {
        const char* angulos;
        int kx, ky;
        bool excluido;
    };
    const Caso casos[] = {{"@et", 0, 0, true},   {"@et", -13, 8, false}, {"@ev", -13, 8, true},
                          {"@ej", -1, 12, true}, {"@ej", 1, 12, false},  {"@ev", 13, 8, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(TerminoExcluido(c.angulos, c.kx, c.ky), c.excluido) << c.angulos << " " << c.kx << "/" << c.ky;
}

// Both angles in mode "z" with 72 columns: the cells cover a square; kind "F"
// colours each cell by its phase whatever the mean.
TEST_F(DibujoMapaFase, MapaCuadradoYColorPorFase) {
    LienzoGrabador l(1000, 1000);
    TDispositivo d = Dispositivo(&l);
    auto m = Mapa(72, 72, 'z', 'z', 'F', [](int i, int) {
        const double f = 5.0 * i * Pi / 180;
        return std::pair{std::cos(f), std::sin(f)};
    });
    m->Dispositivo = &d;
    CalcularCeldasFase(*m);
    DibujarMapaFase(*m, 20, 40, 900, 900);
    int x1 = 1 << 30, x2 = -1, y1 = 1 << 30, y2 = -1, celdas = 0;
    for (const auto* c : l.Buscar("Rectangle")) {
        if (c->Brush.Estilo != EstiloBrocha::Solida || c->Pen.Color != c->Brush.Color || c->Pen.Ancho != 1) continue;
        ++celdas;
        x1 = std::min(x1, c->Args[0]), y1 = std::min(y1, c->Args[1]);
        x2 = std::max(x2, c->Args[2]), y2 = std::max(y2, c->Args[3]);
    }
    EXPECT_GE(celdas, 72 * 72 + 2 * 72);  // inner cells and both marginals
    EXPECT_NEAR(x2 - x1, y2 - y1, 2);
    // Column 18 holds phase 90: its cells are drawn in hue 90.
    const TColor verde = ColorDeDispositivo(ColorHsb(90, 1, 1));
    int enVerde = 0;
    for (const auto* c : l.Buscar("Rectangle"))
        if (c->Brush.Estilo == EstiloBrocha::Solida && c->Brush.Color == verde) ++enVerde;
    EXPECT_GE(enVerde, 72);
    // The texts, the 13 table lines and the spectrum panels.
    EXPECT_NE(l.BuscarTexto("Componente X/prueba"), nullptr);
    EXPECT_NE(l.BuscarTexto(EtiquetaEstacion("NGK")), nullptr);
    EXPECT_GT(l.Buscar("FillRect").size(), 128u * 128u);
    EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "NGK2x2.fur"));
}

// The degrees up the map run over its data rows: "0" at their foot and "360" at their top, under the
// marginal row of column means, as the degrees across run over the data columns only. The header
// says what the margins hold and how many rows stand blank for want of data, and the strip under
// the map says what it plots.
TEST_F(DibujoMapaFase, EscalaSobreLasFilasYMargenesExplicados) {
    LienzoGrabador l(1000, 1000);
    TDispositivo d = Dispositivo(&l);
    auto m = Mapa(36, 36, 'z', 'z', 'C', [](int i, int j) { return std::pair{double(i + j), 0.0}; });
    for (int h = -MaxArmonicoFase; h <= MaxArmonicoFase; ++h)
        for (int i = 0; i < 36; ++i)
            for (int j = 10; j < 20; ++j) m->RejillaDe(h)(i, j) = TCeldaFase{};
    m->Dispositivo = &d;
    CalcularCeldasFase(*m);
    EXPECT_EQ(NotaFilasVaciasMapaFase(*m), "en blanco: sin datos (10 de 36 filas)");
    DibujarMapaFase(*m, 20, 40, 900, 900);
    bool margenes = false;
    for (const std::string& t : l.Textos()) margenes |= t.rfind("arriba: media por columna, colores de ", 0) == 0;
    EXPECT_TRUE(margenes);
    EXPECT_NE(l.BuscarTexto("en blanco: sin datos (10 de 36 filas)"), nullptr);
    EXPECT_NE(l.BuscarTexto("media por columna"), nullptr);

    std::set<int> arribas;
    int derecha = 0, abajo = 0;
    for (const auto* c : l.Buscar("Rectangle")) {
        if (c->Brush.Estilo != EstiloBrocha::Solida || c->Pen.Color != c->Brush.Color || c->Pen.Ancho != 1) continue;
        arribas.insert(c->Args[1]);
        derecha = std::max(derecha, c->Args[2]);
        abajo = std::max(abajo, c->Args[3]);
    }
    ASSERT_GE(arribas.size(), 2u);
    const int filaDeMedias = *arribas.begin(), primeraFila = *std::next(arribas.begin());
    ASSERT_GT(primeraFila - filaDeMedias, 5);
    auto centroRotulo = [&](const char* t) {
        for (const auto* c : l.Buscar("TextOut"))
            if (c->Texto == t && c->Args[0] > derecha) return c->Args[1] + l.AlturaFuente(c->Font) / 2;
        return -1;
    };
    EXPECT_NEAR(centroRotulo("360"), primeraFila, 2);
    EXPECT_NEAR(centroRotulo("0"), abajo, 2);
    EXPECT_NEAR(centroRotulo("180"), (primeraFila + abajo) / 2, 2);
}

// The margins are coloured on ranges of their own, and the header says which. Row means all equal
// (each row the same ramp across) are one flat range: the right margin takes the mean's hue, yellow,
// not the red end of the scale that rounding would push it to.
TEST_F(DibujoMapaFase, MargenesConSuPropioRango) {
    LienzoGrabador l(1000, 1000);
    TDispositivo d = Dispositivo(&l);
    auto m = Mapa(8, 8, 'z', 'z', 'C', [](int i, int) { return std::pair{0.1 * i + 1, 0.0}; });
    m->Dispositivo = &d;
    CalcularCeldasFase(*m);
    EXPECT_EQ(NotaMargenesMapaFase(*m), "arriba: media por columna, colores de 1.00 a 1.70; derecha: media por fila, "
                                        "todas 1.35");
    DibujarMapaFase(*m, 20, 40, 900, 900);
    int derecha = 0;
    for (const auto* c : l.Buscar("Rectangle"))
        if (c->Brush.Estilo == EstiloBrocha::Solida && c->Pen.Color == c->Brush.Color) derecha = std::max(derecha, c->Args[2]);
    int margen = 0;
    for (const auto* c : l.Buscar("Rectangle"))
        if (c->Brush.Estilo == EstiloBrocha::Solida && c->Pen.Color == c->Brush.Color && c->Args[2] == derecha) {
            ++margen;
            EXPECT_EQ(c->Brush.Color, ColorDeDispositivo(ColorHsb(60, 1, 1)));
        }
    EXPECT_GE(margen, 8);
}

// On a black-and-white device every hue turns black: the cells are filled
// with dot densities instead, darker for higher values, with no black
// outline, and the frames stay white.
TEST_F(DibujoMapaFase, EnBlancoYNegroLasCeldasSonTramas) {
    AsegurarAplicacionQt();
    auto img = CrearLienzoImagen(1000, 1000, 96);
    LienzoGrabadorCopia copia(*img);
    TDispositivo d = Dispositivo(&copia);
    d.ModoColor = 1;
    const TDispositivo antes = DispositivoActual;
    DispositivoActual = d;
    auto m = Mapa(72, 72, 'z', 'z', 'C', [](int i, int j) {
        return std::pair{20 + 10 * std::cos(2 * Pi * (2 * i + 3 * j) / 72.0), 0.0};
    });
    m->Dispositivo = &d;
    CalcularCeldasFase(*m);
    DibujarMapaFase(*m, 20, 40, 940, 940);
    DispositivoActual = antes;
    ASSERT_TRUE(img->GuardarPNG(RutaA1252(kCarpetaSalida / "geomagnetic_mapafase_byn.png")));
    std::set<std::array<std::uint8_t, 8>> tramas;
    int solidasNegras = 0;
    for (const auto& c : copia.Llamadas) {
        if (c.Op != "Rectangle" && c.Op != "FillRect") continue;
        if (c.Brush.Estilo == EstiloBrocha::Patron) tramas.insert(c.Brush.Patron);
        if (c.Brush.Estilo == EstiloBrocha::Solida && (c.Brush.Color & 0xFFFFFF) != 0xFFFFFF) ++solidasNegras;
    }
    EXPECT_EQ(solidasNegras, 0);
    EXPECT_GE(tramas.size(), 8u);
    // The picture keeps white: far from every pixel black.
    const QImage q = QImage(QString::fromStdString(RutaA1252(kCarpetaSalida / "geomagnetic_mapafase_byn.png")));
    long long negros = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) negros += qGray(q.pixel(x, y)) < 128;
    EXPECT_LT(negros, 1000LL * 1000 / 2);
    // The grey scale: none, half and all of the dots.
    EXPECT_EQ(PatronGris(0), (std::array<std::uint8_t, 8>{}));
    int mitad = 0;
    for (auto f : PatronGris(0.5)) mitad += std::popcount(f);
    EXPECT_EQ(mitad, 32);
    for (auto f : PatronGris(1)) EXPECT_EQ(f, 0xFF);
}

// The filter table is named after the code, which comes from outside: a code
// that climbs out of the folder still writes into the working folder.
TEST_F(DibujoMapaFase, TablaDelFiltroEnLaCarpetaDeTrabajo) {
    LienzoGrabador l(1000, 1000);
    TDispositivo d = Dispositivo(&l);
    auto m = Mapa(16, 16, 'z', 'z', 'C', [](int i, int j) { return std::pair{double(i + j), 0.0}; });
    m->Codigo = "../";
    m->Dispositivo = &d;
    CalcularCeldasFase(*m);
    DibujarMapaFase(*m, 20, 40, 900, 900);
    EXPECT_FALSE(fs::exists(carpeta_.Ruta().parent_path() / "2x2.fur"));
    int tablas = 0;
    for (const auto& e : fs::directory_iterator(carpeta_.Ruta()))
        if (e.path().filename().string().find("2x2.fur") != std::string::npos) ++tablas;
    EXPECT_EQ(tablas, 1);
}

// An empty map: texts, scales and empty profile frames only.
TEST_F(DibujoMapaFase, MapaSinDatos) {
    LienzoGrabador l(1000, 1000);
    TDispositivo d = Dispositivo(&l);
    auto m = Mapa(64, 100, 'z', 't', 'C', [](int, int) { return std::pair{0.0, 0.0}; });
    for (auto& g : m->Rejilla) g.Vaciar();
    m->Dispositivo = &d;
    CalcularCeldasFase(*m);
    EXPECT_NO_THROW(DibujarMapaFase(*m, 20, 40, 900, 900));
    EXPECT_NE(l.BuscarTexto("1950"), nullptr);
    EXPECT_TRUE(l.Buscar("Ellipse").size() == 64u);  // the column discs on the mean line
}

// A sunspot-number map in a 640-pixel cell: the ranges with their fits are wider than the box, so
// each fit goes to a line of its own; nothing is cut at the edge or printed over another text, and
// the axes and the colour key are named.
TEST_F(DibujoMapaFase, EnUnaCeldaEstrechaNadaSeCorta) {
    AsegurarAplicacionQt();
    auto img = CrearLienzoImagen(640, 640, 96);
    LienzoGrabadorCopia copia(*img);
    TDispositivo d = Dispositivo(&copia);
    auto m = Mapa(64, 51, 'z', 'R', 'x', [](int i, int j) {
        return std::pair{j < 8 || j > 40 ? 0.0 : 5.0 * j * (1 + 0.2 * std::cos(2 * Pi * i / 64.0)) + (i * j) % 7, 0.0};
    });
    for (auto& g : m->Rejilla)
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 51; ++j)
                if (j < 8 || j > 40) g(i, j) = TCeldaFase{};
    m->Codigo = "SSN", m->Componente = 'R', m->LetraX = 'j', m->LetraY = 'R', m->ParteAngulos = "@jR";
    m->TextoFuente = "Medias mensuales 1/1/1964->1/1/2020";
    m->Dispositivo = &d;
    CalcularCeldasFase(*m);
    ASSERT_NE(m->TextoValores.find("       a="), std::string::npos);
    DibujarMapaFase(*m, 10, 20, 620, 610);
    ASSERT_TRUE(img->GuardarPNG(RutaA1252(kCarpetaSalida / "geomagnetic_mapafase_celda.png")));
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {10, 20, 630, 630}));
    int ajustes = 0;
    for (const std::string& t : copia.Textos()) ajustes += t.rfind("  a=", 0) == 0;
    EXPECT_EQ(ajustes, 2);
    auto contiene = [&](std::string_view parte) {
        const auto textos = copia.Textos();
        return std::any_of(textos.begin(), textos.end(),
                           [&](const std::string& t) { return t.find(parte) != std::string::npos; });
    };
    EXPECT_TRUE(contiene("columnas: longitud de Júpiter (°)"_cp));
    EXPECT_TRUE(contiene("filas: número de manchas"_cp));
    EXPECT_TRUE(contiene("número de manchas: "_cp));  // the colour key
}

TEST_F(DibujoMapaFase, PasoDeEscala) {
    struct Caso {
        double v, paso;
        int lineas;
    };
    const Caso casos[] = {{100, 25, 5}, {50, 25, 3}, {49.9, 10, 5}, {20, 10, 3}, {19.9, 5, 4},
                          {10, 5, 3},   {9.9, 2, 5}, {4, 2, 3},     {3.9, 1, 4}, {0.5, 1, 1}};
    for (const Caso& c : casos) {
        int n = 0;
        EXPECT_EQ(PasoDeEscala(c.v, n), c.paso) << c.v;
        EXPECT_EQ(n, c.lineas) << c.v;
    }
}

// Wave mode: a day of X = cos t, Y = sin t lands in the column of its Sun
// longitude; the table holds NX x 145 lines of the means about their centres.
TEST_F(DibujoMapaFase, ModoDeOndas) {
    auto m = std::make_unique<TMapaFase>();
    m->NX = 8;
    m->Etiqueta = " ondas";
    PrepararOndas(*m);
    TDiaArmonico d;
    d.LongitudSol = 100;  // column 2
    d.Coseno[0][1] = 10, d.Seno[1][1] = 10, d.Coseno[2][2] = 4;
    d.Coseno[0][0] = 5000;  // the daily mean is left out
    AcumularOndasDia(*m, d);
    d.Coseno[0][1] = 30;
    AcumularOndasDia(*m, d);
    EscribirOndas(*m);
    const auto l = DividirLineas(LeerTodo(carpeta_.Ruta() / "MagnwMWS.txt"));
    ASSERT_EQ(l.size(), 8u * 145u + 1u);
    EXPECT_EQ(l[0], "8 145  ondas");
    std::istringstream in(l[1 + 2 * 145 + 36]);  // column 2, point 36: t = pi / 2
    int i, j, n;
    double x, y, z;
    in >> i >> j >> x >> y >> z >> n;
    EXPECT_EQ(i, 2);
    EXPECT_EQ(n, 2);
    EXPECT_NEAR(x, 0.0, 0.01);  // mean X cos t = 20 cos t, centre 0
    EXPECT_NEAR(y, 10.0, 0.01);
    EXPECT_NEAR(z, -4.0, 0.01);  // 4 cos(2t) = -4
    LienzoGrabador lz(600, 600);
    TDispositivo dv = Dispositivo(&lz);
    m->Dispositivo = &dv;
    DibujarOndas(*m, 0, 0, 600, 600);
    ASSERT_EQ(lz.Buscar("Polyline").size(), 1u);  // one column with days
    EXPECT_EQ(lz.Buscar("Polyline")[0]->Args.size(), 2u * 145u);
}

namespace {

// A yearly table of `annos` years from 1960 whose X first harmonic grows with the year.
std::unique_ptr<TMapaFase> MapaAnual(int annos, int diasPorAnno, TDispositivo* d) {
    auto m = std::make_unique<TMapaFase>();
    m->Codigo = "NGK";
    m->NumComponente = 1;
    m->NY = 100;
    m->SerieAnual = CrearSerieAnual();
    m->Dispositivo = d;
    for (int a = 0; a < annos; ++a) {
        TSumaAnual& e = m->SerieAnual->Entradas[std::size_t(1960 - 1899 + a)];
        e.Cuenta = diasPorAnno;
        for (int c = 0; c < 3; ++c)
            for (int h = 1; h <= 6; ++h) {
                e.Suma.Coseno[c][h] = float(diasPorAnno * (10.0 + a) / h / (c + 1));
                e.Suma.Seno[c][h] = float(diasPorAnno * 3.0 / h);
            }
    }
    m->Filtro.PrimeraAceptada = 19600101, m->Filtro.UltimaAceptada = 19600101 + 10000 * (annos - 1);
    m->Filtro.DiasAceptados = annos * diasPorAnno;
    m->ManchasPresentes = true;
    for (int a = 0; a < annos; ++a) m->MediaManchasFila[std::size_t(1960 - 1900 + a)] = 20.0 + 15 * a;
    return m;
}

}  // namespace

// "/D" alone: three components; "/D1": six panels of one. 700 days or fewer
// put harmonic 2 in the third row, more the sunspot axis.
TEST_F(DibujoMapaFase, PanelesAnuales) {
    struct Caso {
        char letra;
        int dias;
        std::size_t titulos;
        bool ejeManchas;
    };
    const Caso casos[] = {{'a', 100, 9, true}, {'a', 70, 9, false}, {'1', 100, 6, false}};
    for (const Caso& c : casos) {
        LienzoGrabador l(1200, 900);
        TDispositivo d = Dispositivo(&l);
        auto m = MapaAnual(10, c.dias, &d);
        DibujarPanelesAnuales(*m, c.letra, 10, 40, 1150, 840);
        std::size_t titulos = 0;
        std::multiset<std::string> armonicos;  // each panel says which harmonics it sums
        for (const auto* t : l.Buscar("TextOut")) {
            if (t->Texto.rfind("NGK  ", 0) == 0) ++titulos;
            if (t->Texto.rfind("H", 0) == 0) armonicos.insert(t->Texto);
        }
        EXPECT_EQ(titulos, c.titulos) << c.letra << c.dias;
        EXPECT_EQ(armonicos.size(), c.titulos) << c.letra << c.dias;
        if (c.letra == '1') {
            EXPECT_EQ(armonicos, (std::multiset<std::string>{"H1..6", "H1", "H2", "H3", "H4", "H5"}));
        }
        EXPECT_EQ(l.BuscarTexto("50W") != nullptr, c.ejeManchas) << c.letra << c.dias;
        EXPECT_EQ(l.Buscar("Ellipse").size(), c.ejeManchas ? 3u * 10u : 0u) << c.letra << c.dias;
        EXPECT_NE(l.BuscarTexto("19600101 --> 19690101"), nullptr);
        if (c.letra == '1') {
            EXPECT_EQ(l.BuscarTexto("NGK  Y"), nullptr);
        }
    }
}

TEST_F(DibujoMapaFase, PanelSinAnnos) {
    LienzoGrabador l(600, 400);
    TDispositivo d = Dispositivo(&l);
    TSerieAnual serie;
    std::array<double, EntradasSerieAnual + 1> abscisas{};
    double lo = 0, hi = 0;
    for (const char* eje : {"tv", "Rv"}) {
        l.Limpiar();
        DibujarPanelMagnetico(1, 9, 1, 400, 600, 0, 0, d, lo, hi, true, abscisas, serie, eje, "ngk  x");
        EXPECT_NE(l.BuscarTexto("NGK  X"), nullptr);
        EXPECT_EQ(l.Buscar("Rectangle").size(), 1u);
        EXPECT_TRUE(l.Buscar("Polyline").empty());
    }
    // A longer title is printed whole where the panel's title line holds it.
    l.Limpiar();
    DibujarPanelMagnetico(1, 9, 1, 400, 600, 0, 0, d, lo, hi, true, abscisas, serie, "tv", "ngk  x  media anual");
    EXPECT_NE(l.BuscarTexto("NGK  X  MEDIA ANUAL"), nullptr);
}

// Pictures for a person to look at: geomagnetic_mapafase_zz, a map of two circular angles with its
// spectrum and filtered map; geomagnetic_mapafase_zt, a map against the years with the sunspot fits;
// geomagnetic_paneles_a and _1, the yearly panels; geomagnetic_ondas, the wave mode's hodographs.
TEST_F(DibujoMapaFase, Imagenes) {
    AsegurarAplicacionQt();
    {
        auto img = CrearLienzoImagen(1000, 1000, 96);
        LienzoGrabadorCopia copia(*img);
        TDispositivo d = Dispositivo(&copia);
        auto m = Mapa(72, 72, 'z', 'z', 'C', [](int i, int j) {
            return std::pair{20 + 10 * std::cos(2 * Pi * (2 * i + 3 * j) / 72.0) + 5 * std::sin(2 * Pi * i / 72.0), 0.0};
        });
        m->Dispositivo = &d;
        m->TextoFuente = "Medias mensuales 1/1/1996->1/1/1997";
        CalcularCeldasFase(*m);
        DibujarMapaFase(*m, 20, 40, 940, 940);
        ASSERT_TRUE(img->GuardarPNG(RutaA1252(kCarpetaSalida / "geomagnetic_mapafase_zz.png")));
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {20, 40, 960, 980})) << "mapafase_zz";
    }
    {
        auto img = CrearLienzoImagen(1000, 1000, 96);
        LienzoGrabadorCopia copia(*img);
        TDispositivo d = Dispositivo(&copia);
        auto m = Mapa(64, 100, 'z', 't', 'M', [](int i, int j) {
            return std::pair{j < 40 || j > 98 ? 0.0 : 30 + j * 0.2 + 8 * std::cos(2 * Pi * i / 64.0), 0.0};
        });
        for (auto& g : m->Rejilla)
            for (int i = 0; i < 64; ++i)
                for (int j = 0; j < 100; ++j)
                    if (j < 40 || j > 98) g(i, j) = TCeldaFase{};
        for (int j = 40; j <= 98; ++j) m->MediaManchasFila[std::size_t(j)] = 80 + 70 * std::sin(j * 2 * Pi / 11), m->CuentaManchasFila[std::size_t(j)] = 365;
        m->ManchasPresentes = true;
        m->Dispositivo = &d;
        CalcularCeldasFase(*m);
        DibujarMapaFase(*m, 20, 40, 940, 940);
        ASSERT_TRUE(img->GuardarPNG(RutaA1252(kCarpetaSalida / "geomagnetic_mapafase_zt.png")));
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {20, 40, 960, 980})) << "mapafase_zt";
    }
    for (char letra : {'a', '1'}) {
        auto img = CrearLienzoImagen(1200, 900, 96);
        LienzoGrabadorCopia copia(*img);
        TDispositivo d = Dispositivo(&copia);
        auto m = MapaAnual(12, 100, &d);
        DibujarPanelesAnuales(*m, letra, 10, 40, 1180, 850);
        ASSERT_TRUE(img->GuardarPNG(
            RutaA1252(kCarpetaSalida / (std::string("geomagnetic_paneles_") + letra + ".png"))));
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1200, 900})) << "paneles_" << letra;
    }
    {
        auto img = CrearLienzoImagen(800, 800, 96);
        LienzoGrabadorCopia copia(*img);
        TDispositivo d = Dispositivo(&copia);
        auto m = std::make_unique<TMapaFase>();
        m->NX = 16;
        m->Dispositivo = &d;
        PrepararOndas(*m);
        for (int k = 0; k < 16; ++k) {
            TDiaArmonico dia;
            dia.LongitudSol = float(k * 22.5 + 1);
            dia.Coseno[0][1] = float(10 + k), dia.Seno[1][1] = float(10 + k / 2.0), dia.Coseno[0][2] = 3,
            dia.Seno[1][2] = float(k / 4.0);
            AcumularOndasDia(*m, dia);
        }
        EscribirOndas(*m);
        DibujarOndas(*m, 20, 20, 760, 760);
        ASSERT_TRUE(img->GuardarPNG(RutaA1252(kCarpetaSalida / "geomagnetic_ondas.png")));
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {20, 20, 780, 780})) << "ondas";
        // A reader is told what the curves are: a title, both axes named with their unit, a colour key.
        for (const char* t : {"Curva diaria media", "X (nT)", "Y (nT)", "longitud del Sol"})
            EXPECT_TRUE(std::any_of(copia.Llamadas.begin(), copia.Llamadas.end(),
                                    [&](const LlamadaLienzo& c) { return c.Texto.rfind(t, 0) == 0; }))
                << t;
    }
}

// The heading gives a station's place from the list; a series that is no station of it (the
// sunspot numbers) gets no place, not the fallback one as if it were its own.
TEST_F(DibujoMapaFase, EtiquetaDeEstacionSoloConSuPosicion) {
    Escribir(carpeta_.Ruta() / "gmostat.txt", "X ABC1980-01-01 2000-12-31 40.5 10.25\r\n");
    const std::string estacion = EtiquetaEstacion("ABC");
    EXPECT_EQ(estacion.rfind("Estación  ABC"_cp, 0), 0u) << estacion;
    EXPECT_NE(estacion.find("40.500 Lat"), std::string::npos) << estacion;
    const std::string serie = EtiquetaEstacion("SSN");
    EXPECT_EQ(serie.rfind("Serie  SSN", 0), 0u) << serie;
    EXPECT_EQ(serie.find("Lat"), std::string::npos) << serie;
    EXPECT_EQ(serie.find("55.625"), std::string::npos) << serie;
}

// The header keys only the lines it has: a map whose set-up left out the axis lines gets no words
// for NX, NY and the spills; one with a single axis line gets the words for that one.
TEST_F(DibujoMapaFase, LaCabeceraSoloExplicaLasLineasQueTiene) {
    struct Caso {
        const char *nx, *ny;
    };
    for (const Caso& c : {Caso{"", ""}, Caso{"ez NX =  72   spill =   1", ""}, Caso{"", "jz NY =  72   spill =   3"},
                          Caso{"ez NX =  72   spill =   1", "jz NY =  72   spill =   3"}}) {
        SCOPED_TRACE(std::string(c.nx) + "|" + c.ny);
        LienzoGrabador l(1000, 1000);
        TDispositivo d = Dispositivo(&l);
        auto m = Mapa(72, 72, 'z', 'z', 'C', [](int i, int j) { return std::pair{1.0 + i + j, 0.0}; });
        m->TextoNX = c.nx, m->TextoNY = c.ny;
        m->Dispositivo = &d;
        CalcularCeldasFase(*m);
        DibujarMapaFase(*m, 20, 40, 940, 940);
        std::string todo;
        for (const std::string& t : l.Textos()) todo += t + "\n";
        const bool x = *c.nx != 0, y = *c.ny != 0;
        EXPECT_EQ(todo.find("NX columnas") != std::string::npos, x) << todo;
        EXPECT_EQ(todo.find("NY filas") != std::string::npos, y) << todo;
        EXPECT_EQ(todo.find("spill:") != std::string::npos, x || y) << todo;
        EXPECT_EQ(todo.find("letra y modo") != std::string::npos, x || y) << todo;
        // The range lines are there in every case, and so is their key.
        EXPECT_NE(todo.find("abajo, rangos"), std::string::npos) << todo;
    }
    auto m = Mapa(8, 8, 'z', 'z', 'C', [](int, int) { return std::pair{1.0, 0.0}; });
    EXPECT_EQ(ClaveEjeMapaFase(*m), "");
    EXPECT_EQ(ClaveRangosMapaFase(*m), "");
}

// A year map is drawn from its first row with data, not from 1900: the header calls NY the grid's
// years and says how many of its rows are drawn and which years they are, and the cells bear it out (the rows from the
// first with data up to the margin, the first year's scale line at the foot of the lowest row).
TEST_F(DibujoMapaFase, UnMapaDeAnnosDiceQueFilasDibuja) {
    LienzoGrabador l(1000, 1000);
    TDispositivo d = Dispositivo(&l);
    auto m = Mapa(64, 100, 'z', 't', 'M', [](int i, int j) {
        return std::pair{j < 40 || j > 97 ? 0.0 : 30 + j * 0.2 + 8 * std::cos(2 * Pi * i / 64.0), 0.0};
    });
    for (auto& g : m->Rejilla)
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 100; ++j)
                if (j < 40 || j > 97) g(i, j) = TCeldaFase{};
    m->TextoNX = "ez NX =  64   spill =   1";
    m->TextoNY = "tt NY = 100   spill =   1";
    m->Dispositivo = &d;
    CalcularCeldasFase(*m);
    DibujarMapaFase(*m, 20, 40, 940, 940);
    std::string todo;
    for (const std::string& t : l.Textos()) todo += t + " ";
    // The key as printed, read back: "las N de A a B".
    const std::size_t p = todo.find("dibujadas las ");
    ASSERT_NE(p, std::string::npos) << todo;
    int n = 0, desde = 0, hasta = 0;
    ASSERT_EQ(std::sscanf(todo.c_str() + p, "dibujadas las %d de %d a %d", &n, &desde, &hasta), 3) << todo;
    EXPECT_EQ(n, 60);
    EXPECT_EQ(desde, 1940);
    EXPECT_EQ(hasta, 1999);
    EXPECT_EQ(hasta - desde + 1, n);
    EXPECT_NE(todo.find("NX columnas, NY años;"_cp), std::string::npos) << todo;
    EXPECT_NE(todo.find("filas: años desde 1900, dibujadas las"_cp), std::string::npos) << todo;
    // The blank rows are counted among the same rows.
    EXPECT_NE(todo.find("(2 de " + std::to_string(n) + " filas)"), std::string::npos) << todo;
    // The cells: their rows' tops, the margin's the highest.
    std::set<int> arribas;
    int abajo = 0;
    for (const auto* c : l.Buscar("Rectangle"))
        if (c->Brush.Estilo == EstiloBrocha::Solida && c->Pen.Color == c->Brush.Color) {
            arribas.insert(c->Args[1]);
            abajo = std::max(abajo, c->Args[3]);
        }
    ASSERT_EQ(arribas.size(), 58u + 1u);  // rows with data and the margin
    const std::vector<int> filas(arribas.begin(), arribas.end());
    const double paso = double(filas.back() - filas[1]) / double(filas.size() - 2);
    // From the margin's top to the lowest row's foot: the rows drawn and the margin.
    EXPECT_EQ(int(std::lround((abajo - filas[0]) / paso)), n + 1);
    // The first year's scale label stands at the foot of the lowest row.
    const LlamadaLienzo* rotulo = nullptr;
    for (const auto* c : l.Buscar("TextOut"))
        if (c->Texto == std::to_string(desde)) rotulo = c;
    ASSERT_NE(rotulo, nullptr);
    EXPECT_NEAR(rotulo->Args[1] + l.AlturaFuente(rotulo->Font) / 2.0, abajo, 3);
}

// Every bare figure of the header has its words on its own line or the next: the axes' letters,
// counts and spills; the ranges' minimum, mean and maximum; the row fits' a, b, r and n. On a wide
// box each key stands beside its figures; on a narrow one it takes lines of its own right under
// them, broken where the box ends, and the whole key is still drawn.
TEST_F(DibujoMapaFase, CifrasDeLaCabeceraConSusPalabras) {
    for (const int ancho : {960, 500}) {
        LienzoGrabador l(1000, 1000);
        TDispositivo d = Dispositivo(&l);
        auto m = Mapa(64, 51, 'z', 'R', 'x', [](int i, int j) { return std::pair{5.0 * j + i % 7, 0.0}; });
        m->Codigo = "SSN", m->LetraX = 'j', m->LetraY = 'R';
        m->TextoNX = "jz NX =  64   spill =   1";
        m->TextoNY = "RR NY =  51   spill =   1";
        m->Dispositivo = &d;
        CalcularCeldasFase(*m);
        ASSERT_TRUE(m->AjusteValidas.Hecho);
        DibujarMapaFase(*m, 20, 20, ancho, 960);
        std::vector<const LlamadaLienzo*> lineas;
        for (const auto* c : l.Buscar("TextOut")) lineas.push_back(c);
        const int h = l.AlturaFuente(lineas.front()->Font);
        // The line that begins with `cifras`, and its key read beside them or on the lines under them.
        auto comprobar = [&](const std::string& cifras, const std::string& clave) {
            std::size_t k = 0;
            while (k < lineas.size() && lineas[k]->Texto.rfind(cifras, 0) != 0) ++k;
            ASSERT_LT(k + 1, lineas.size()) << cifras;
            std::string leida = Recortar(lineas[k]->Texto.substr(cifras.size()));
            const bool alLado = !leida.empty();
            if (!alLado) {
                EXPECT_LE(lineas[k + 1]->Args[1] - lineas[k]->Args[1], h + 1) << cifras;
                for (std::size_t j = k + 1; j < lineas.size() && leida.size() < clave.size(); ++j)
                    leida += (leida.empty() ? "" : " ") + Recortar(lineas[j]->Texto);
            }
            EXPECT_EQ(alLado, ancho > 900) << ancho << ": " << cifras;
            EXPECT_EQ(leida, clave) << ancho << ": " << cifras;
        };
        comprobar(m->TextoNX, ClaveEjeMapaFase(*m));
        comprobar(m->TextoNY, ClaveRangosMapaFase(*m));
        comprobar(m->TextoMediasY, ClaveAjustesMapaFase(*m));
        EXPECT_EQ(ClaveEjeMapaFase(*m), "(letra y modo de cada eje: circular y por manchas; NX columnas, NY filas; "
                                        "spill: casillas por valor)");
        EXPECT_TRUE(ComprobarTextosLegibles(l, {20, 20, 20 + ancho, 980})) << ancho;
    }
    // A map with no row fit has no key for one.
    auto m = Mapa(8, 8, 'z', 'z', 'x', [](int, int) { return std::pair{1.0, 0.0}; });
    CalcularCeldasFase(*m);
    EXPECT_EQ(ClaveAjustesMapaFase(*m), "");
}
