// Field maps: the entry and its options, contours and Legendre tables, the
// map drawing (field and symbol styles) and the daily-wave map.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <algorithm>

#include "chartdrawing/enlaces.h"
#include "tests/comun/entorno.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "geomagnetic/mapacampo.h"
#include "harmonics/legendre.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "tests/comun/textoslegibles.h"
#include "platform/texto1252.h"

using namespace entorno;

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// The canvas is held by pointer, so it must outlive the device. The global DispositivoActual
// receives its own copy: what a caller changes afterwards in the returned device, as
// PaginasEnImagen does with EsPantalla, does not reach the global.
TDispositivo Pantalla(Lienzo* l) {
    TDispositivo d;
    d.Lienzo = l;
    d.EsPantalla = 1;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    d.ReferenciaX = d.ReferenciaY = 96;
    d.ModoColor = 2;
    DispositivoActual = d;
    return d;
}

// A station whose harmonics 0..12 have amplitude a and phase f + 20 h over `dias` days.
void Poner(TMapaCampo& m, const std::string& codigo, double lat, double lon, double a, double f, double dias = 240,
           int anos = 0) {
    // Stations are numbered from 1, so the count is raised first and the new count is the index of
    // the new station.
    TEstacionCampo& e = m.Estacion(++m.Cuenta);
    e = TEstacionCampo{};
    e.Codigo = codigo;
    e.Latitud = float(lat);
    e.Longitud = float(lon);
    e.Anos = anos;
    e.PrimerAno = 1950;
    // Needs the latitude and longitude already stored, because the station is its sole argument.
    FijarGeometriaEstacion(e);
    for (int h = 0; h <= 12; ++h) {
        // A station keeps sums over days, not means. For ABC (a = 20, f = 30, 240 days) harmonic 0
        // gets 240 * 20 * cos 30 = 4157 and 240 * 20 * sin 30 = 2400; divided by Cuenta = 240 they
        // give 17.32 and 10, which is amplitude 20 at phase 30 again.
        e.SumaCos[h] = float(dias * a * std::cos((f + 20 * h) * kRad));
        e.SumaSen[h] = float(dias * a * std::sin((f + 20 * h) * kRad));
        e.Cuenta[h] = float(dias);
    }
}

// Fixture with an empty map tied to a recording canvas. The drawing code takes its options from
// globals and from the parameter list, so SetUp saves four globals and TearDown puts them back; a
// test may then change them freely without altering the next one.
class MapaCampo : public ::testing::Test {
protected:
    void SetUp() override {
        // Parameters belong to the process, not to the map, so options left by an earlier test
        // would otherwise still be in force here.
        VaciarParametros();
        edad_ = EdadDirecciones;
        armonico_ = ArmonicoActual;
        activos_ = ArmonicosActivosDibujo;
        sub_ = Subarmonico;
        d_ = Pantalla(&l_);
        m.Dispositivo = &d_;
        m.Componente = "Z";
        m.Finura = 9;
    }
    void TearDown() override {
        VaciarParametros();
        EdadDirecciones = edad_;
        ArmonicoActual = armonico_;
        ArmonicosActivosDibujo = activos_;
        Subarmonico = sub_;
    }
    // Four stations that differ in what the drawing depends on: ABC has the largest amplitude, GHI
    // the most days, and the year counts 9, 2, 14 and 5 put each code in a different name pass.
    // The order matters, since tests reach JKL as station 4 and as the rectangle with index 4.
    void Estaciones() {
        Poner(m, "ABC", 45, 10, 20, 30, 240, 9);
        Poner(m, "DEF", -33.5, 150, 10, 200, 120, 2);
        Poner(m, "GHI", 64, 338.5, 15, 100, 400, 14);
        Poner(m, "JKL", -60, 300, 5, 300, 60, 5);
    }
    // Static, so it is taken at program start, before any test builds its carpeta_, and still
    // names the starting folder while a test works in its own.
    inline static const fs::path salida_ = fs::current_path();  // the build folder
    CarpetaPropia carpeta_;
    // Declared before d_, which points to it, and therefore destroyed after it.
    LienzoGrabador l_{1200, 800};
    TDispositivo d_;
    TMapaCampo m;
    double edad_ = 0, armonico_ = 1, sub_ = 1;
    std::string activos_;
};

}  // namespace

// ---- Entry: options and component ----------------------------------------------------------------

TEST_F(MapaCampo, OpcionesDeLaEntrada) {
    // One row is a set of option lines plus a place and a subharmonic, followed by what
    // LeerOpcionesCampo must leave in the map and the mode letter it returns.
    struct Caso {
        const char* opciones;  // lines separated by '|'
        const char* lugar;
        double sub;
        std::string proximidad;
        double riemann;
        int finura;
        char modo;
    };
    // The rows cover defaults and limits: finura=0 becomes 1 and finura=500 becomes 90, riemann=0
    // becomes 1, "u3" is not a known proximity and leaves "s", a long proximity is cut to six
    // characters, and "laonda" wins over "elcampo". The map is shared by the rows, so the fourth
    // one also shows that finura returns to 9 after the third left it at 1.
    const Caso casos[] = {
        {"", "Lugar", 1, "s", 2, 9, 's'},
        {"", "ve2", 20, "ve2", 2, 90, 's'},
        {"finura=0|proximidad=u3", "r", 1, "s", 2, 1, 's'},
        {"proximidad=ve2i|riemann=0", "", 1, "ve2i", 1, 9, 's'},
        {"proximidad=qlargotexto|elcampo", "", 1, "qlargo", 2, 9, 'c'},
        {"elcampo|laonda|finura=500", "", 1, "s", 2, 90, 'w'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opciones);
        VaciarParametros();
        std::string t = c.opciones;
        // p stays 0: each turn cuts the first option off t and passes it on as a line of its own.
        // An empty string adds no parameter at all.
        for (std::size_t p = 0; !t.empty();) {
            const std::size_t f = t.find('|');
            AnadirLineaParametro("+", t.substr(p, f));
            t = f == std::string::npos ? "" : t.substr(f + 1);
        }
        Subarmonico = c.sub;
        m.Lambda = 279.6;
        EXPECT_EQ(LeerOpcionesCampo(m, c.lugar), c.modo);
        EXPECT_EQ(m.Proximidad, c.proximidad);
        EXPECT_EQ(m.Riemann, c.riemann);
        EXPECT_EQ(m.Finura, c.finura);
        EXPECT_EQ(m.EncabezadoVentana, "10.0  [279.6]  10.0");
    }
    // The first letter decides, in either case; anything other than X or Y, the empty text
    // included, falls back to Z.
    const std::pair<const char*, char> letras[] = {{"zmag", 'Z'}, {"h", 'Z'}, {"", 'Z'}, {"x", 'X'}, {"Ymag", 'Y'}};
    for (auto [texto, letra] : letras) EXPECT_EQ(LetraComponenteCampo(texto), letra) << texto;
    // The solar longitude is rounded to whole degrees for the file name: 279.6 gives 280.
    EXPECT_EQ(NombreTablaArmonicos(279.6, 'Z'), "wdc280.tbZ");
}

TEST_F(MapaCampo, FechaDelMapaDaSolYHora) {
    FijarFechaCampo(m, 36525.0 + 0.75);  // a day number at 18:00
    EXPECT_GE(m.Lambda, 0);
    EXPECT_LT(m.Lambda, 360);
    // The Sun's declination must agree with its ecliptic longitude through sin(declination) =
    // sin(longitude) * sin(obliquity), with 23.44 degrees as the obliquity. The tolerance leaves
    // room for an approximate solar formula.
    EXPECT_NEAR(std::sin(m.Declinacion * kRad), std::sin(m.Lambda * kRad) * std::sin(23.44 * kRad), 2e-3);
    EXPECT_NE(m.TextoHora.find("18:00"), std::string::npos) << m.TextoHora;
    EXPECT_LE(m.TextoHora.size(), 12u);
}

// ---- Contours ----------------------------------------------------------------------------------

TEST_F(MapaCampo, CortesDeUnTriangulo) {
    // The range 0 to 10 is split in ten bands and each level sits in the middle of its band, so no
    // level falls on the minimum or the maximum. Level arrays are read from index 1 up to Cuenta.
    const TNivelesCampo n = NivelesCampo(0, 10, 10);  // 0.5, 1.5, ... 9.5
    ASSERT_DOUBLE_EQ(n.Valor[1], 0.5);
    ASSERT_DOUBLE_EQ(n.Tono[10], 420);
    const double x[3] = {0, 10, 10}, y[3] = {0, 0, 10};
    TSegmentosTriangulo s;
    struct Caso {
        double z[3];
        int segmentos;
    };
    // Expected counts follow from the levels between the lowest and highest corner, both ends
    // included: 0.5 to 1.5 holds the levels 0.5 and 1.5, and 0.5 to 9.5 holds all ten. Corner
    // order must not matter, and a NaN corner yields no segment.
    const Caso casos[] = {
        {{3, 3, 3}, 0},        // flat
        {{0.5, 1, 1.5}, 2},    // levels equal to z1 and z3 still cut
        {{11, 12, 13}, 0},     // above every level
        {{9.5, 0.5, 5}, 10},   // unsorted corners, every level
        {{NAN, 1, 2}, 0},
    };
    for (const Caso& c : casos) EXPECT_EQ(CortarTriangulo(x, y, c.z, n, s), c.segmentos) << c.z[0];
    // A level equal to z2 takes its second point on edge 2-3, here the corner itself.
    TNivelesCampo uno;
    uno.Cuenta = 1;
    uno.Valor[1] = 1;
    const double z[3] = {0, 1, 2};
    // Point a lies on the edge from the lowest to the highest corner, (0,0) to (10,10). Level 1 is
    // (1 - 0) / (2 - 0) = 0.5 of the way along, hence (5,5).
    ASSERT_EQ(CortarTriangulo(x, y, z, uno, s), 1);
    EXPECT_DOUBLE_EQ(s[0].xb, 10);
    EXPECT_DOUBLE_EQ(s[0].yb, 0);
    EXPECT_DOUBLE_EQ(s[0].xa, 5);
    EXPECT_DOUBLE_EQ(s[0].ya, 5);
}

TEST_F(MapaCampo, CurvasDeUnCampoIgualALaLongitudSonMeridianos) {
    // Value = longitude: each level L is the meridian x = left + L / 360 * width.
    const int N = 6, K = 4 * N;
    // Rows j run from -N to N in latitude and columns i from 0 to K in longitude. With N = 6 a
    // column is 15 degrees, and column 24 holds 360 rather than 0, so the values keep rising up to
    // the right edge with no jump.
    TRejillaCampo r;
    for (int i = 0; i <= K; ++i)
        for (int j = -N; j <= N; ++j) r(j, i) = float(i * 90.0 / N);
    const TNivelesCampo niveles = NivelesCampo(0, 360, 8);  // 22.5, 67.5, ...
    LienzoGrabador l(800, 400);
    TDispositivo d = Pantalla(&l);
    // A width of 720 pixels for 360 degrees makes 2 pixels a degree: the level 22.5 must fall at x
    // = 20 + 45 = 65 and the last one, 337.5, at 20 + 675 = 695.
    TrazarCurvasNivel(r, N, K, niveles, 20, 10, 720, 360, 2, 1, false, d);
    const auto lineas = l.Buscar("LineTo");
    ASSERT_FALSE(lineas.empty());
    // A set, because each meridian is drawn as many short pieces, one per triangle crossed, in no
    // order that matters here.
    std::set<int> xs;
    for (const auto* c : lineas) {
        EXPECT_EQ(c->Desde.x, c->Args[0]);  // vertical
        xs.insert(c->Args[0]);
    }
    std::set<int> esperado;
    for (int k = 1; k <= 8; ++k) esperado.insert(int(std::nearbyint(20 + niveles.Valor[k] / 360 * 720)));
    EXPECT_EQ(xs, esperado);
}

// ---- Legendre tables -----------------------------------------------------------------------------

TEST_F(MapaCampo, CoeficienteDeUnTerminoNormalizado) {
    const int N = 90, K = 360;
    struct Caso {
        int n, m;
    };
    // The field is built from a single normalised term, so the integration must give that term
    // back and find nothing in the others.
    for (const Caso c : {Caso{1, 0}, Caso{2, 1}}) {
        TRejillaCampo a, f;
        for (int i = 0; i <= K; ++i)
            for (int j = -N; j <= N; ++j) {
                // A grid pair holds amplitude and phase, and an amplitude has no sign. A negative
                // value is therefore stored as its magnitude with phase 180.
                const double v = double(EvaluarLegendreNormalizado(c.n, c.m, j * 90.0 / N)) * std::cos(c.m * i * 2 * std::numbers::pi / K);
                a(j, i) = float(std::fabs(v));
                f(j, i) = v < 0 ? 180 : 0;
            }
        double g, h;
        CalcularCoeficienteLegendre(a, f, K, N, c.n, c.m, g, h);
        // With this normalisation a field equal to one term has the coefficient 2, not 1. The
        // cosine part g carries it, and h stays at zero because the field has no sine in
        // longitude.
        EXPECT_NEAR(g, 2, 1e-4) << c.n << c.m;
        EXPECT_NEAR(h, 0, 1e-4);
        // Term (3,1) is orthogonal to both fields: it differs from (1,0) in order and from (2,1)
        // in degree. The looser tolerance allows for the error of a sum over grid nodes.
        CalcularCoeficienteLegendre(a, f, K, N, 3, 1, g, h);
        EXPECT_NEAR(g, 0, 1e-3);
        // Degree 49 is beyond the range, and an order above its degree, as in (2,3), does not
        // exist. Both must give exactly zero, hence EXPECT_EQ in place of a tolerance.
        CalcularCoeficienteLegendre(a, f, K, N, 49, 0, g, h);
        EXPECT_EQ(g, 0);
        CalcularCoeficienteLegendre(a, f, K, N, 2, 3, g, h);
        EXPECT_EQ(g, 0);
        EXPECT_EQ(h, 0);
    }
}

TEST_F(MapaCampo, FaseDe180CambiaElSigno) {
    const int N = 6, K = 24;
    TRejillaCampo a, f0, f180;
    for (int i = 0; i <= K; ++i)
        for (int j = -N; j <= N; ++j) {
            a(j, i) = float(1 + 0.1 * i + 0.05 * j * j);
            f180(j, i) = 180;
        }
    for (auto [n, mm] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{3, 2}}) {
        double g0, h0, g1, h1;
        CalcularCoeficienteLegendre(a, f0, K, N, n, mm, g0, h0);
        CalcularCoeficienteLegendre(a, f180, K, N, n, mm, g1, h1);
        EXPECT_NE(g0, 0);
        // cos 180 = -1 reverses the field at each node. The coefficient is linear in the field, so
        // it changes sign and keeps its magnitude.
        EXPECT_DOUBLE_EQ(g1, -g0);
        EXPECT_DOUBLE_EQ(h1, -h0);
    }
}

// Writes 24 hourly tables, averages them and checks the resulting "legendre.Ztt". Degrees 0 to 3
// give 1 + 2 + 3 + 4 = 10 terms, the same in each hour, so the mean amplitude must be the 2 that
// went in.
TEST_F(MapaCampo, PromedioDe24TablasYLineasFueraDeRango) {
    std::string fila;
    for (int n = 0; n <= 3; ++n)
        for (int mm = 0; mm <= n; ++mm)
            fila += CampoEntero(n, 3) + CampoEntero(mm, 3) + " " + CampoReal(2, 9, 4) + " " + CampoReal(12, 6, 2) +
                    " " + CampoReal(0, 12, 6) + " " + CampoReal(2, 12, 6) + " " + CampoReal(90, 6, 2) + "\r\n";
    for (int h = 0; h < 24; ++h) {
        std::string t = fila;
        // Two lines that must be skipped and counted: degree 49 is out of range, and order 60 is
        // greater than its degree 10. They sit in different hours, so the count has to run across
        // files.
        if (h == 5) t += " 49  0    2.0000  12.00     0.000000     2.000000  90.00\r\n";
        if (h == 7) t += " 10 60    2.0000  12.00     0.000000     2.000000  90.00\r\n";
        Escribir(carpeta_.Ruta() / ("legendre.Z" + EnteroConCeros(h, 2)), t);
    }
    // The return value is the number of skipped lines, one from hour 5 and one from hour 7.
    EXPECT_EQ(PromediarTablasLegendre('Z'), 2);
    const std::string media = LeerTodo(carpeta_.Ruta() / "legendre.Ztt");
    std::size_t lineas = 0;
    for (std::size_t p = 0; (p = media.find('\n', p)) != std::string::npos; ++p) ++lineas;
    // Still ten lines: the skipped terms must not get a row in the average.
    EXPECT_EQ(lineas, 10u);
    for (int mm = 0; mm <= 3; ++mm) {
        // The expected phase is the input 90 plus 180 for each unit of order, brought under 360:
        // 90, 270, 90 and 270 for orders 0 to 3.
        const std::string esperada = CampoEntero(3, 3) + CampoEntero(mm, 3) + " " + CampoReal(2, 9, 4) + " " +
                                     CampoReal(std::fmod(90 + 180 * mm, 360), 6, 2);
        EXPECT_NE(media.find(esperada), std::string::npos) << esperada << "\n" << media;
    }
    EXPECT_NE(media.find(" 90.00\r\n"), std::string::npos);
}

TEST_F(MapaCampo, TablaLegendreSeLlamaPorComponenteYHora) {
    // The hour is cut, not rounded: half a day gives 12, 23.5 h stays at 23 and 0.2 h gives 00.
    // Cutting keeps the suffix within 00 to 23.
    EXPECT_EQ(NombreTablaLegendre("Z", 36525.5), "legendre.Z12");
    EXPECT_EQ(NombreTablaLegendre("X", 36525.0 + 23.5 / 24), "legendre.X23");
    EXPECT_EQ(NombreTablaLegendre("Y", 36525.0 + 0.2 / 24), "legendre.Y00");
    // The table of a flat field written with the option: one line per term.
    TRejillaCampo a, f;
    const std::string t = TextoTablaLegendre(a, f, 3, 2, 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 6);
}

// ---- Drawing ------------------------------------------------------------------------------------

TEST_F(MapaCampo, CajaDelMapa) {
    struct Caso {
        int W, H, x, y, w, h;
    };
    // The tighter side is used at 95 % and the other follows from the 2:1 shape. In 800x300 the
    // height limits: 285 high, 570 wide. In 300x800 the width limits: 285 wide, 142 high.
    const Caso casos[] = {{800, 300, 15, 8, 570, 285}, {300, 800, 8, 4, 285, 142}, {400, 200, 10, 5, 380, 190}};
    for (const Caso& c : casos) {
        int x = 0, y = 0, w = c.W, h = c.H;
        AjustarCajaCampo(x, y, w, h);
        // The four values were changed in place: the call takes the box and leaves the map's
        // rectangle in the same variables.
        EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({c.x, c.y, c.w, c.h})) << c.W << "x" << c.H;
    }
    // Pass p writes the first p letters as capitals and the rest in lower case, so the look of a
    // code tells its class.
    const std::pair<int, const char*> pasadas[] = {{0, "abc"}, {1, "Abc"}, {2, "ABc"}, {3, "ABC"}};
    for (auto [p, t] : pasadas) EXPECT_EQ(CodigoEnPasada("ABC", p), t);
}

TEST_F(MapaCampo, EstiloDeSimbolosDibujaCadaEstacionDosVeces) {
    Estaciones();
    EdadDirecciones = 0;
    // Must come after Estaciones, which gives each harmonic its days; harmonic 2 is the one drawn
    // below.
    m.Estacion(4).Cuenta[2] = 0;  // no weight for H2: small grey square
    AnadirLineaParametro("+", "nombres");
    DibujarCampo(m, 2, 0, 0, 800, 400);
    const auto rect = l_.Buscar("Rectangle");
    const auto elip = l_.Buscar("Ellipse");
    // Rectangles are recorded in drawing order: the frame first, then the stations by index, which
    // is why rect[1] is ABC and rect[4] is JKL.
    ASSERT_EQ(rect.size(), 1u + 4u);  // the frame and one per station
    ASSERT_EQ(elip.size(), 4u);
    // The map in its frame, 2:1, inside the box with room for the coordinates and the key under it.
    // The ellipse of ABC (at 10 E, 45 N) sits mirrored at (350, -45).
    const int x0 = rect[0]->Args[0], y0 = rect[0]->Args[1], W = rect[0]->Args[2] - x0, H = rect[0]->Args[3] - y0;
    EXPECT_NEAR(W, 2 * H, 1);
    EXPECT_LE(x0 + W, 800);
    EXPECT_LE(y0 + H, 400);
    auto centro = [](const LlamadaLienzo* c) { return std::pair{(c->Args[0] + c->Args[2]) / 2, (c->Args[1] + c->Args[3]) / 2}; };
    EXPECT_NEAR(centro(rect[1]).first, x0 + 10 * W / 360.0, 1);
    EXPECT_NEAR(centro(elip[0]).first, x0 + 350 * W / 360.0, 1);
    // Latitude -45 is 90 + 45 = 135 degrees below the top edge, out of the 180 that the height
    // covers.
    EXPECT_NEAR(centro(elip[0]).second, y0 + 135 * H / 180.0, 1);
    // The grey square reaches this many pixels to each side of its centre, so its full width is
    // twice that.
    const int gris = DecimasMmAPixeles(2);
    EXPECT_EQ(rect[4]->Args[2] - rect[4]->Args[0], 2 * gris);
    EXPECT_EQ(rect[4]->Brush.Color, ColorDeDispositivo(ColorHsb(0, 0, 0.65)));
    // Names by class: ABC (Anos 9) in pass 2, GHI (14) in pass 3 after it.
    const auto textos = l_.Textos();
    const auto abc = std::find(textos.begin(), textos.end(), "ABc");
    const auto ghi = std::find(textos.begin(), textos.end(), "GHI");
    ASSERT_NE(abc, textos.end());
    ASSERT_NE(ghi, textos.end());
    // The iterators point into the list of texts in drawing order, so a smaller one means drawn
    // earlier and possibly covered by the later name.
    EXPECT_LT(abc, ghi);
    EXPECT_NE(std::find(textos.begin(), textos.end(), "def"), textos.end());
    EXPECT_NE(std::find(textos.begin(), textos.end(), "Jkl"), textos.end());
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const std::string& t) { return t.find("Max R") != std::string::npos; }));
    // Each code on a white ground of its own, readable over a symbol of its hue.
    for (const char* codigo : {"ABc", "GHI", "def", "Jkl"}) {
        const LlamadaLienzo* t = l_.BuscarTexto(codigo);
        ASSERT_NE(t, nullptr) << codigo;
        EXPECT_EQ(t->Fondo, ModoFondo::Opaco) << codigo;
        EXPECT_EQ(t->Brush.Color, ColorDeFondo(RGB(255, 255, 255))) << codigo;
    }
}

TEST_F(MapaCampo, TamanoDeLosSimbolosPorLaEdad) {
    Estaciones();
    // ABC has the largest amplitude and 240 days (factor 12): its half width is W k (k = 0.025, or the
    // age / 100), at most W / 10 (H / 5 high); from 998 on W / 288, from 999 on W / 144.
    struct Caso {
        double edad;
        double anchoAbc;  // in map widths
    };
    const Caso casos[] = {{0, 2 * 0.025}, {2, 2 * 0.02}, {998, 2.0 / 288}, {999, 2.0 / 144}};
    for (const Caso& c : casos) {
        // Without this the frame and symbols of the previous row would still be first in the log,
        // and r[0] and r[1] would be measured from them.
        l_.Llamadas.clear();
        EdadDirecciones = c.edad;
        DibujarCampo(m, 1, 0, 0, 800, 400);
        const auto r = l_.Buscar("Rectangle");
        ASSERT_GE(r.size(), 2u);
        // Measured from the drawn frame, because the map is smaller than the 800 pixels of the box
        // and the symbol size is a fraction of the map.
        const int W = r[0]->Args[2] - r[0]->Args[0];
        EXPECT_NEAR(r[1]->Args[2] - r[1]->Args[0], c.anchoAbc * W, 1.5) << c.edad;
    }
}

TEST_F(MapaCampo, SinAmplitudQuedaMarcoYReticula) {
    DibujarCampo(m, 1, 0, 0, 800, 400);
    EXPECT_EQ(l_.Buscar("Rectangle").size(), 1u);
    // Lines every 10 degrees with both borders included: 180 / 10 + 1 = 19 parallels and 360 / 10
    // + 1 = 37 meridians.
    EXPECT_EQ(l_.Buscar("LineTo").size(), 19u + 37u);
    // Latitudes -60 to 60 make 5 labels and longitudes 0 to 360 make 7. The exact count also shows
    // that no legend is written when there is no amplitude.
    EXPECT_EQ(l_.Textos().size(), 5u + 7u);  // the coordinates only: latitudes every 30, longitudes every 60
}

TEST_F(MapaCampo, MapaH2SeRechazaAntesDeDibujar) {
    Estaciones();
    struct Caso {
        double edad;
        const char* activos;
        const char* aviso;
    };
    // A negative harmonic number needs the field style, chosen by a negative EdadDirecciones, and
    // at least one selected harmonic within 0 to 12. The first row breaks the former, the other
    // two the latter.
    const Caso casos[] = {{0, "1-3", "estilo de campo"}, {-5, "20", "seleccionado entre 0 y 12"}, {-5, "13-20", "seleccionado entre 0 y 12"}};
    for (const Caso& c : casos) {
        l_.Llamadas.clear();
        EdadDirecciones = c.edad;
        ArmonicosActivosDibujo = c.activos;
        DibujarCampo(m, -2, 0, 0, 800, 400);
        // Refusal comes before the frame is drawn, so the notice is the single text on the canvas
        // and no half-made map remains.
        EXPECT_TRUE(l_.Buscar("Rectangle").empty());
        ASSERT_EQ(l_.Textos().size(), 1u);
        EXPECT_NE(l_.Textos()[0].find(c.aviso), std::string::npos) << c.aviso;
    }
}

TEST_F(MapaCampo, EstiloDeCampoConCurvasYPuntoSubsolar) {
    Estaciones();
    // Any negative value selects the interpolated field; zero or more would draw station symbols.
    EdadDirecciones = -5;
    ArmonicosActivosDibujo = "1-3";
    m.Finura = 4;
    DibujarCampo(m, -1, 0, 0, 800, 400);
    // (4N + 1)(2N + 1) cells plus the frame.
    EXPECT_EQ(l_.Buscar("Rectangle").size(), 1u + 17u * 9u);
    EXPECT_FALSE(l_.Buscar("LineTo").empty());
    const auto t = l_.Textos();
    const auto leyenda = std::find_if(t.begin(), t.end(), [](const std::string& x) { return x.find("Max R") != std::string::npos; });
    ASSERT_NE(leyenda, t.end());
    EXPECT_NE(leyenda->find("H:1-3"), std::string::npos) << *leyenda;
    EXPECT_NE(leyenda->find("H-1"), std::string::npos);
}

TEST_F(MapaCampo, NivelesDeLasCurvas) {
    TSeleccionArmonicos con1, sin1;
    ArmonicosActivosDibujo = "1-3";
    // The selection is read from the global at the moment of the call, so the text must be set
    // before each call; con1 keeps 1-3 after the global moves on to 2-3.
    FijarArmonicosSeleccionados(con1);
    ArmonicosActivosDibujo = "2-3";
    FijarArmonicosSeleccionados(sin1);
    struct Caso {
        bool fase;
        const TSeleccionArmonicos* sel;
        int indice;
        const char* componente;
        int b;
        double primero, ultimo;
    };
    // Amplitudes split the given 1 to 11 in ten bands of 1. Phases split 15 to 345 in eleven bands
    // of 30, so the first level is 30. With index -1 and harmonic 1 selected, the phase rows use a
    // fixed range, 5 to 105 for X and 2.5 to 52.5 for Z, whatever minimum and maximum are passed.
    const Caso casos[] = {
        {false, &con1, 2, "Z", 10, 1.5, 10.5},     // amplitudes 1..11
        {true, &con1, 2, "Z", 11, 30, 330},        // phases 15..345
        {true, &con1, -1, "X", 11, 5 + 100 * 0.5 / 11, 5 + 100 * 10.5 / 11},
        {true, &con1, -1, "Z", 11, 2.5 + 50 * 0.5 / 11, 2.5 + 50 * 10.5 / 11},
        {false, &sin1, -1, "X", 10, 1.5, 10.5},
    };
    for (const Caso& c : casos) {
        const TNivelesCampo n = NivelesDeMapa(c.fase, *c.sel, c.indice, c.componente, 1, 11);
        ASSERT_EQ(n.Cuenta, c.b);
        EXPECT_NEAR(n.Valor[1], c.primero, 1e-12);
        EXPECT_NEAR(n.Valor[n.Cuenta], c.ultimo, 1e-12);
        // The hue runs from 240 at the first level to 420 at the last, whether there are 10 or 11
        // levels. Tones may pass 360.
        EXPECT_DOUBLE_EQ(n.Tono[1], 240);
        EXPECT_DOUBLE_EQ(n.Tono[n.Cuenta], 420);
    }
}

TEST_F(MapaCampo, CajasDeOndas) {
    Estaciones();
    EscribirCajasOndas(m);
    const std::string t = LeerTodo(carpeta_.Ruta() / "wavelets.ptc");
    ASSERT_EQ(t.substr(0, 6), "999999");
    EXPECT_GT(t.size(), 100u);
}

// ---- Daily-wave map ------------------------------------------------------------------------------

TEST_F(MapaCampo, OndaDiaria) {
    // Zero has hue 55; a value of +20 moves it down past 0, to 355 once normalised, and -20 moves
    // it up to 125. Normalising makes the check independent of whether the raw hue is given as -5
    // or 355.
    EXPECT_NEAR(Normalizar360(TonoOnda(20)), 355, 1e-9);
    EXPECT_NEAR(TonoOnda(-20), 125, 1e-9);
    EXPECT_EQ(TonoOnda(0), 55);
    TSeleccionArmonicos s;
    ArmonicosActivosDibujo = "20";  // nothing in 0..12
    FijarArmonicosSeleccionados(s);
    // 256 marks an empty selection: it is larger than any harmonic, so a search for the smallest
    // leaves it untouched.
    EXPECT_EQ(s.Menor, 256);
    TArmonicosCampo c, sn, n;
    c[1] = 10;
    n[1] = 1;
    // 49 points are 48 half-hour steps with both midnights, so index 24 is noon.
    std::array<double, 49> v{};
    EXPECT_EQ(CurvaDiariaEstacion(s, c, sn, n, v), 48);
    for (double x : v) EXPECT_EQ(x, 0);
    ArmonicosActivosDibujo = "1";
    FijarArmonicosSeleccionados(s);
    CurvaDiariaEstacion(s, c, sn, n, v);
    // Sums of 10 and 0 over one day are amplitude 10 at phase 0, that is 10 cos(15 h): 10 at
    // midnight, 0 at 6 h (index 12) and -10 at 12 h (index 24).
    EXPECT_DOUBLE_EQ(v[0], 10);
    EXPECT_NEAR(v[24], -10, 1e-9);
    EXPECT_NEAR(v[12], 0, 1e-9);
}

TEST_F(MapaCampo, OndaDiariaCentradaYCeldas) {
    // Both stations have the same waves and differ in days, 240 against 120, so a difference in
    // cell width can come from the weight alone.
    Poner(m, "ABC", 45, 10, 20, 30, 240);
    Poner(m, "DEF", -30, 100, 20, 30, 120);
    // No harmonic in 0 to 12 is selected, so each curve is flat zero. That fixes the cell colour
    // at hue 55 and the extremes in the legend at 0.0.
    ArmonicosActivosDibujo = "20";
    EdadDirecciones = 0;
    DibujarOndaDiaria(m, "Z", "wdc280.tbZ", 0, 0, 800, 300);
    const auto lineas = l_.Buscar("LineTo");
    ASSERT_FALSE(lineas.empty());
    // A 2:1 map centred across the box, with room left for the latitudes and under it for the hours,
    // the legend and the key: the graticule's first line runs along its top from its left edge.
    const int x0 = lineas[0]->Desde.x, W = lineas[0]->Args[0] - x0;
    EXPECT_NEAR(x0, (800 - W) / 2, 1);
    EXPECT_LT(W, 600);
    const auto r = l_.Buscar("Rectangle");
    ASSERT_GE(r.size(), 98u);
    // Each station draws 49 cells in a row, so index 10 and index 49 + 10 are the same hour of ABC
    // and of DEF.
    const int ancho240 = r[10]->Args[2] - r[10]->Args[0], ancho120 = r[49 + 10]->Args[2] - r[49 + 10]->Args[0];
    EXPECT_NEAR(ancho120, ancho240 / 2.0, 1);
    EXPECT_EQ(r[10]->Brush.Color, ColorDeDispositivo(ColorHsb(55, 1, 1)));
    // Searches the log as it stands at each call, so after the log is cleared it finds the legend
    // of the new drawing; an empty string means none was written.
    auto leyenda = [&] {
        for (const std::string& t : l_.Textos())
            if (t.find("wdc280.tbZ") != std::string::npos) return t;
        return std::string();
    };
    EXPECT_NE(leyenda().find("0.0  0.0"), std::string::npos) << leyenda();
    // The hours across (also the longitudes of the marks) and the latitudes are written.
    EXPECT_NE(l_.BuscarTexto("12h / 180°"_cp), nullptr);
    EXPECT_NE(l_.BuscarTexto("30°N"_cp), nullptr);

    l_.Llamadas.clear();
    TMapaCampo vacio;
    vacio.Dispositivo = &d_;
    DibujarOndaDiaria(vacio, "Z", "wdc280.tbZ", 0, 0, 800, 300);
    // With no station the extremes keep their starting values, maximum 1 and minimum -1, and the
    // legend is still written.
    EXPECT_NE(leyenda().find("1.0  -1.0"), std::string::npos) << leyenda();
}

// ---- Whole runs ----------------------------------------------------------------------------------

namespace {

// A daily harmonic listing line as the single-station analysis writes it.
std::string LineaFoo(int anio, int mes, int dia, double a1, double f1) {
    std::string s = CampoEntero(anio, 5) + CampoEntero(mes, 3) + CampoEntero(dia, 3) + CampoReal(-90.0, 6, 1);
    // Harmonic h has amplitude a1 / h and phase f1 + 10 h: with a1 = 12 and f1 = 40, harmonic 1 is
    // 12.00 at 50.0 and harmonic 12 is 1.00 at 160.0. Harmonic 0 takes a fixed 100, which also
    // avoids dividing by zero.
    for (int h = 0; h <= 12; ++h)
        s += CampoEntero(h, 3) + CampoReal(h == 0 ? 100 : a1 / h, 8, h == 0 ? 1 : 2) + CampoReal(f1 + 10 * h, 6, 1);
    return s + CampoReal(0.0, 10, 1) + "\r\n";
}

// Stations over the globe with smooth amplitudes and phases.
void Red(TMapaCampo& m, int cuantas) {
    for (int i = 0; i < cuantas; ++i) {
        // 37 shares no factor with 40, so the 40 stations used below take 40 different latitudes
        // from -70 to 66.5 in steps of 3.5, in scattered order, while steps of 137.5 degrees
        // spread the longitudes.
        const double lat = -70 + 140.0 * ((i * 37) % cuantas) / cuantas, lon = std::fmod(i * 137.5, 360.0);
        const std::string codigo = std::string(1, char('A' + i % 26)) + char('A' + (i / 26) % 26) + char('K' + i % 7);
        // The amplitude stays between 2 and 18, so it is positive at any place. Days vary from 60
        // to 280 and years from 0 to 15 to exercise different symbol weights and name classes.
        Poner(m, codigo, lat, lon, 10 + 8 * std::cos(lat * kRad) * std::cos(lon * kRad), lon + lat, 60 + 20 * (i % 12),
              i % 16);
    }
}

}  // namespace

TEST_F(MapaCampo, EntradaLeeArmonicosDeLaCarpetaDeTrabajo) {
    // GHI is in the list but gets no harmonic file, so it must be missing from the table; ABC and
    // DEF test the two places where a file is looked for.
    Escribir(carpeta_.Ruta() / "stats_y.gmo",
             "ABC  45.00  10.00 <  pppDD>\r\nDEF -30.00 100.00 <D>\r\nGHI  60.00 250.00 <  D>\r\n");
    std::string foo;
    for (int d = 1; d <= 8; ++d) foo += LineaFoo(2000, 1, d, 12, 40);
    Escribir(carpeta_.Ruta() / "ABC_Z.foo", foo);  // where the single-station analysis leaves it
    std::string foo2;
    // The days repeat as 29, 30, 28, 29 and so on, so this listing has duplicate and unordered
    // dates, in another year than ABC.
    for (int d = 1; d <= 8; ++d) foo2 += LineaFoo(1999, 12, 28 + d % 3, 6, 200);
    Escribir(carpeta_.Ruta() / "gho" / "DEF_Z.foo", foo2);
    AnadirLineaParametro("+", "unosolo");
    EdadDirecciones = 0;
    ArmonicoActual = 1;
    DibujarCampoGeomagnetico("z", "Lugar", 0, FechaANumeroDia(2000, 1, 3, 12, 0, 0), 0, 800, 400, d_);
    const std::string tabla = LeerTodo(carpeta_.Ruta() / "wdc282.tbZ");
    EXPECT_NE(tabla.find("ABC"), std::string::npos) << tabla;
    EXPECT_NE(tabla.find("DEF"), std::string::npos);
    EXPECT_EQ(tabla.find("GHI"), std::string::npos);
    EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "wdcZ.dif"));
    EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "wdcZ.zil"));
    const auto textos = l_.Textos();
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(),
                            [](const std::string& t) { return t.find("wdc282.tbZ  Nb:s") != std::string::npos; }));

    // "elcampo": the tables of X, Y and Z, nothing drawn.
    l_.Llamadas.clear();
    // Options add up: "unosolo" is still set, and "elcampo" changes the run to writing tables. The
    // April date gives another solar longitude, 14 in place of 282, so these tables cannot be
    // confused with the first one.
    AnadirLineaParametro("+", "elcampo");
    DibujarCampoGeomagnetico("z", "", 0, FechaANumeroDia(2000, 4, 3, 12, 0, 0), 0, 800, 400, d_);
    EXPECT_TRUE(l_.Llamadas.empty());
    // The three components are written although "z" was asked for and the harmonic files present
    // are those of Z.
    for (const char* t : {"wdc014.tbX", "wdc014.tbY", "wdc014.tbZ"}) EXPECT_TRUE(fs::exists(carpeta_.Ruta() / t)) << t;
}

TEST_F(MapaCampo, SinListaDeEstacionesEsUnError) {
    // The test folder is new and has no station list, and the entry must report that by throwing.
    EXPECT_THROW(DibujarCampoGeomagnetico("Z", "", 0, 36525, 0, 800, 400, d_), std::runtime_error);
}

TEST_F(MapaCampo, PaginasEnImagen) {
    AsegurarAplicacionQt();
    Red(m, 40);
    // The entry is not called here, so what it would work out from the date is filled in by hand,
    // with values that fit together: longitude 280 goes with declination -23, and at noon a right
    // ascension of 280 / 15 = 18.7 h equals the sidereal time.
    m.Lambda = 280;
    m.EncabezadoVentana = "10.0  [280.0]  10.0";
    m.NombreTabla = "wdc280.tbZ";
    m.TextoHora = " 12:00:00";
    m.AscensionRecta = 280;
    m.Declinacion = -23;
    m.TiempoSidereo = 18.7;
    struct Pagina {
        const char* nombre;
        double edad;
        const char* opciones;
    };
    // campo_cuatro: the interpolated field of harmonics 1-4 (hue the phase, contours the amplitude);
    // campo_simbolos: harmonic 1 as station symbols with their codes at 8 points;
    // campo_onda: each station's mean daily variation along the hours at its latitude.
    const Pagina paginas[] = {{"geomagnetic_campo_cuatro.png", -5, "nombres"},
                              {"geomagnetic_campo_simbolos.png", 0, "unosolo|nombres|nombres=8"},
                              {"geomagnetic_campo_onda.png", 0, ""}};
    for (const Pagina& p : paginas) {
        // Each page starts from an empty list; otherwise "unosolo" from the symbols page would
        // carry over to the next.
        VaciarParametros();
        std::string t = p.opciones;
        while (!t.empty()) {
            const std::size_t f = t.find('|');
            AnadirLineaParametro("+", t.substr(0, f));
            t = f == std::string::npos ? "" : t.substr(f + 1);
        }
        EdadDirecciones = p.edad;
        ArmonicoActual = 1;
        ArmonicosActivosDibujo = "1-4";
        m.Finura = 18;
        auto img = CrearLienzoImagen(1200, 700, 96);
        // Passes the drawing on to the image and records the calls as well, so the same run gives
        // both the PNG and the texts checked below.
        LienzoGrabadorCopia copia(*img);
        TDispositivo d = Pantalla(&copia);
        d.EsPantalla = 0;
        d.EsMapaBits = 1;
        // The device lives for one turn of the loop, so the map must be pointed at the new one
        // before anything is drawn.
        m.Dispositivo = &d;
        m.Izquierda = 10;
        m.Arriba = 10;
        m.Ancho = 1180;
        m.Alto = 660;
        if (std::string(p.nombre).find("onda") != std::string::npos)
            DibujarOndaDiaria(m, "Z", m.NombreTabla, 10, 10, 1180, 660);
        else
            DibujarCamposArmonicos(m);
        ASSERT_TRUE(img->GuardarPNG(RutaA1252(salida_ / p.nombre))) << p.nombre;
        // The rectangle is given by its edges, not its size: 10 + 1180 = 1190 and 10 + 660 = 670,
        // the box the map was told to fill.
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {10, 10, 1190, 670})) << p.nombre;
        // Every map has its coordinates and the key of its hues.
        const bool onda = std::string(p.nombre).find("onda") != std::string::npos;
        // The first page draws one map for each of the harmonics 1-4; "unosolo" reduces the
        // symbols page to one, and the wave page is a single map.
        const int mapas = std::string(p.nombre).find("cuatro") != std::string::npos ? 4 : 1;
        int latitudes = 0, claves = 0, niveles = 0;
        for (const std::string& t : copia.Textos()) {
            // A label written once per map serves as a map counter; each comparison adds 0 or 1.
            latitudes += t == "60°N"_cp;
            claves += t == (onda ? "variación diaria (nT): "_cp : "fase: 0° "_cp) || t.rfind("variación diaria (nT): "_cp, 0) == 0;
            niveles += t.rfind("    curvas de amplitud (nT): "_cp, 0) == 0;
        }
        EXPECT_EQ(latitudes, mapas) << p.nombre;
        EXPECT_EQ(claves, mapas) << p.nombre;
        // Contours belong to the field style, so their key is expected on the page with a negative
        // age and must be absent from the other two.
        EXPECT_EQ(niveles, p.edad < 0 ? mapas : 0) << p.nombre;
    }
}
