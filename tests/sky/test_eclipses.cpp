// The eclipse search and map: the line geometry, the search against the
// published canon, the listings, the map frame, the border files and the
// drawing of the 2024-04-08 eclipse.
//
// Independent check: "Five Millennium Canon of Solar Eclipses: -1999 to
// +3000" (F. Espenak and J. Meeus, NASA/TP-2006-214141), as tabulated on the
// NASA eclipse web site. Its moments of greatest eclipse are in TD; the chart
// theory here runs on UT without Delta T, so the test converts with Delta T
// = 69 s (2022-2026) and allows for it. The search refines each eclipse to
// the longitude conjunction of Sun and Moon, not to greatest eclipse, so
// recorded moments are compared within 2 hours; the Earth is a sphere here,
// so greatest-eclipse points are compared within 1 degree.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "entorno_cielo.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "astronomy/esfera.h"
#include "sky/eclipses.h"
#include "tests/comun/textoslegibles.h"

using namespace pruebas_cielo;

namespace {

constexpr double kDeltaT = 69.0 / 86400.0;

struct Canon {
    int anio, mes, dia, hora, minuto, segundo;  // greatest eclipse, TD
    const char* tipo;                            // "T", "A", "H" or "P"
    double lat, lon;                             // greatest-eclipse point, east positive
};
// 2022-01-01 to 2026: the canon's ten eclipses, in order.
const Canon kCanon[] = {
    {2022, 4, 30, 20, 42, 36, "P", -62.1, -71.5}, {2022, 10, 25, 11, 1, 20, "P", 61.6, 77.4},
    {2023, 4, 20, 4, 17, 56, "H", -9.6, 125.8},   {2023, 10, 14, 18, 0, 41, "A", 11.4, -83.1},
    {2024, 4, 8, 18, 18, 29, "T", 25.3, -104.1},  {2024, 10, 2, 18, 46, 13, "A", -22.0, -114.5},
    {2025, 3, 29, 10, 48, 36, "P", 61.1, -77.1},  {2025, 9, 21, 19, 43, 4, "P", -60.9, 153.5},
    {2026, 2, 17, 12, 13, 5, "A", -64.7, 86.8},   {2026, 8, 12, 17, 47, 5, "T", 65.2, -25.2},
};

double MomentoUT(const Canon& c) {
    return FechaANumeroDia(c.anio, c.mes, c.dia, c.hora, c.minuto, c.segundo) - kDeltaT;
}

double Separacion(double lat1, double lon1, double lat2, double lon2) {
    const double g = std::numbers::pi / 180.0;
    const double c = std::sin(lat1 * g) * std::sin(lat2 * g) +
                     std::cos(lat1 * g) * std::cos(lat2 * g) * std::cos((lon1 - lon2) * g);
    return std::acos(std::clamp(c, -1.0, 1.0)) / g;
}

class Eclipses : public EntornoCielo {
protected:
    void SetUp() override {
        EntornoCielo::SetUp();
        if (!EfemeridesAuxiliar) {
            CrearCartasCompartidas();
            creadas_ = true;
        }
        dispositivoAntes_ = DispositivoActual;
        lienzo = LienzoGrabador(1200, 700, 96);
        d = TDispositivo{};
        d.Lienzo = &lienzo;
        d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = 1200;
        d.Alto = 700;
        d.ModoColor = 2;
        DispositivoActual = d;
        LimpiarRegistro(registro);
    }
    void TearDown() override {
        DispositivoActual = dispositivoAntes_;
        if (creadas_) LiberarCartasCompartidas();
        EntornoCielo::TearDown();
    }
    static void LimpiarRegistro(TRegistroNatal& r) {
        r = TRegistroNatal{};
        r.Nombre = "Ana";
        r.Fecha = "1/1/2022";
        r.Hora = "0:00";
        r.DifGMT = "0:00";
        r.Lugar(1).Lugar = "Madrid";
        r.Lugar(1).Latitud = "40:25 N";
        r.Lugar(1).Longitud = "3:42 W";
        r.LatitudNum = 40.4f;
        r.LongitudNum = -3.7f;
    }
    // The search from 2022-01-01 0h UT.
    TBuscadorEclipses Buscar2022() {
        TBuscadorEclipses b;
        b.Buscar(FechaANumeroDia(2022, 1, 1, 0, 0, 0));
        return b;
    }

    LienzoGrabador lienzo;
    TDispositivo d;
    TRegistroNatal registro;

private:
    TDispositivo dispositivoAntes_;
    bool creadas_ = false;
};

// ---- Line geometry ---------------------------------------------------------------------

TEST(EclipsesGeometria, RectaContraLaTierra) {
    // A line through (R/2, 0, ±1e6): it meets the sphere; the entry point on
    // B's side (z > 0) lies on the sphere.
    const TVec3 a{3189.07, 0, -1e6}, b{3189.07, 0, 1e6};
    const TCorteTierra c = CortarRectaConTierra(a, b, 1.0);
    EXPECT_TRUE(c.Toca);
    EXPECT_NEAR(c.Distancia, 3189.07, 0.5);
    EXPECT_NEAR(std::hypot(c.Punto[0], c.Punto[1], c.Punto[2]), RadioTierraEclipse, 0.5);
    EXPECT_GT(c.Punto[2], 0.0);
    EXPECT_NEAR(c.Latitud, 60.0, 0.01);
    // A line missing the Earth: the nearest point of the sphere.
    const TCorteTierra f = CortarRectaConTierra({0, 10000, -1e6}, {0, 10000, 1e6}, 1.0);
    EXPECT_FALSE(f.Toca);
    EXPECT_NEAR(f.Distancia, 10000, 0.5);
    EXPECT_NEAR(f.AscensionRecta, 90.0, 1e-6);
    EXPECT_NEAR(f.Latitud, 0.0, 1e-6);
    EXPECT_GT(f.Longitud, -180.0);
    EXPECT_LE(f.Longitud, 180.0);
}

TEST(EclipsesGeometria, RadiosYMomento) {
    const auto [luna, sol] = RadiosAparentes(384400.0, 149597870.0);
    // Full discs (the map labels them DLuna and DSol), arc minutes.
    EXPECT_NEAR(luna, 31.06, 0.01);
    EXPECT_NEAR(sol, 31.96, 0.01);
    EXPECT_EQ(MomentoATexto(FechaANumeroDia(2024, 4, 8, 18, 17, 20)), "18:17:20/ 8- 4-2024");
    // The weighting as the search uses it, and no division by zero.
    EXPECT_DOUBLE_EQ(VerticeParabolico(3, 1, 1), 0.05 * 2 / 6);
    EXPECT_EQ(VerticeParabolico(1, -1, 1), 0.0);
}

// ---- The search against the canon ------------------------------------------------------

TEST_F(Eclipses, BusquedaSigueAlCanon) {
    TBuscadorEclipses b = Buscar2022();
    ASSERT_EQ(b.Lista.size(), 40u);
    for (std::size_t i = 0; i < std::size(kCanon); ++i) {
        const Canon& c = kCanon[i];
        const TEclipse& e = b.Lista[i];
        SCOPED_TRACE(std::to_string(c.anio) + "-" + std::to_string(c.mes) + "-" + std::to_string(c.dia));
        EXPECT_NEAR(e.Momento, MomentoUT(c), 2.0 / 24.0);
        const bool central = e.DistanciaEje < RadioTierraEclipse;
        EXPECT_EQ(central, std::string(c.tipo) != "P");
        const auto [dLuna, dSol] = RadiosAparentes(e.DistanciaLunaSombra, e.DistanciaSol);
        if (std::string(c.tipo) == "T") EXPECT_GT(dLuna, dSol);
        if (std::string(c.tipo) == "A") EXPECT_LT(dLuna, dSol);
    }
    // The moments grow.
    for (std::size_t i = 1; i < b.Lista.size(); ++i) EXPECT_GT(b.Lista[i].Momento, b.Lista[i - 1].Momento + 20);
}

TEST_F(Eclipses, PuntoDeSombraEnElMomentoDelCanon) {
    TBuscadorEclipses b;
    for (const Canon& c : kCanon) {
        if (std::string(c.tipo) == "P") continue;
        SCOPED_TRACE(std::to_string(c.anio) + "-" + std::to_string(c.mes) + "-" + std::to_string(c.dia));
        b.CalcularEjeDeSombra(MomentoUT(c));
        EXPECT_TRUE(b.Eje.Toca);
        EXPECT_LT(Separacion(b.Eje.Latitud, b.Eje.Longitud, c.lat, c.lon), 1.0)
            << b.Eje.Latitud << " " << b.Eje.Longitud;
    }
}

// The listings of a search: the fixed layouts of "eclipse.lpt" (the
// conjunction line with 37 blanks before "to screen ->", the evaluation
// line, an empty line per recorded eclipse) and of "eclipse.dts" (moment
// 14:7, the date in 6/3/3/3/3/3 columns, Moon 3 x 12:1, Sun 3 x 14:1, shadow
// point 3 x 10:2, sidereal angle 10:3, its angles 3 x 10:3).
TEST_F(Eclipses, ListadosConSuFormato) {
    {
        EscritorTexto log("eclipse.lpt"), datos("eclipse.dts");
        TBuscadorEclipses b;
        b.Log = &log;
        b.Datos = &datos;
        b.Buscar(FechaANumeroDia(2022, 1, 1, 0, 0, 0));
        ASSERT_TRUE(datos.Cerrar());
        ASSERT_TRUE(log.Cerrar());
    }
    const std::vector<std::string> lpt = DividirLineas(Trabajo("eclipse.lpt"));
    const std::vector<std::string> fixture = {
        "                                     to screen ->18:34:34/ 2- 1-2022 12 Cap 20.3  12 Cap 20.3  29 Tau 25.7 ",
        "                                     to screen ->20:28:12/30- 4-2022 10 Tau 28.2  10 Tau 28.2  23 Tau 10.5 ",
        "20:29:31/30- 4-2022   7632.74   90.8731  -75.2686  -66.1428     12.70",
        "",
        "                                     to screen ->11:30:33/30- 5-2022  9 Gem  3.0   9 Gem  3.0  21 Tau 36.4 ",
        "11:29:33/30- 5-2022  10581.43  270.6834 -149.6645   66.4619    -17.44",
    };
    ASSERT_GE(lpt.size(), fixture.size());
    for (std::size_t i = 0; i < fixture.size(); ++i) EXPECT_EQ(lpt[i], fixture[i]) << i;

    const std::vector<std::string> dts = DividirLineas(Trabajo("eclipse.dts"));
    ASSERT_FALSE(dts.empty());
    // The first central geometry: 2023-04-20, an hour before the conjunction.
    EXPECT_EQ(dts[0],
              " 44670.1343102  2023  4 20  3 13 24    327789.8    169658.1     70407.4   130402195.8    68508389.8"
              "    29697704.6   5629.32    400.81  -2971.66   256.308     4.073   -27.769   107.765");
    for (const std::string& l : dts) EXPECT_EQ(l.size(), 183u) << l;
}

// Edge cases of the steps: a new moon far from the nodes leaves only its
// conjunction line; a partial eclipse is listed without a "eclipse.dts"
// line; the same eclipse found again within half a day writes its
// evaluation line but no second entry.
TEST_F(Eclipses, CasosDeLaBusqueda) {
    {
        EscritorTexto log("eclipse.lpt"), datos("eclipse.dts");
        TBuscadorEclipses b;
        b.Log = &log;
        b.Datos = &datos;
        // 2022-02-01: the Sun is about 60 degrees from the node.
        double t = b.AjustarLunaNueva(FechaANumeroDia(2022, 2, 1, 0, 0, 0));
        t = b.EvaluarLunaNueva(t);
        b.RegistrarEclipse(t);
        EXPECT_TRUE(b.Lista.empty());
        ASSERT_TRUE(datos.Cerrar());
        ASSERT_TRUE(log.Cerrar());
        const auto lineas = DividirLineas(Trabajo("eclipse.lpt"));
        ASSERT_EQ(lineas.size(), 1u);
        EXPECT_NE(lineas[0].find("to screen ->"), std::string::npos);
        EXPECT_EQ(Trabajo("eclipse.dts"), "");
    }
    {
        EscritorTexto log("eclipse.lpt"), datos("eclipse.dts");
        TBuscadorEclipses b;
        b.Log = &log;
        b.Datos = &datos;
        // 2022-04-30, a partial eclipse, evaluated twice.
        for (int vez = 0; vez < 2; ++vez) {
            double t = b.AjustarLunaNueva(FechaANumeroDia(2022, 4, 30, 12, 0, 0));
            t = b.EvaluarLunaNueva(t);
            b.RegistrarEclipse(t);
        }
        ASSERT_EQ(b.Lista.size(), 1u);
        EXPECT_GT(b.Lista[0].DistanciaEje, RadioTierraEclipse);
        EXPECT_LT(b.Lista[0].DistanciaEje, LimiteEclipse);
        ASSERT_TRUE(datos.Cerrar());
        ASSERT_TRUE(log.Cerrar());
        EXPECT_EQ(Trabajo("eclipse.dts"), "");
        const auto lineas = DividirLineas(Trabajo("eclipse.lpt"));
        // Conjunction, evaluation, empty line; then conjunction and evaluation again.
        ASSERT_EQ(lineas.size(), 5u);
        EXPECT_EQ(lineas[2], "");
        EXPECT_EQ(lineas[4].substr(0, 19), lineas[1].substr(0, 19));
    }
}

// A position the engine cannot give makes every new moon miss: the search
// stops after a bounded number of lunations instead of running for ever.
TEST_F(Eclipses, BusquedaAcotadaSinPosiciones) {
    const TFuncionPosicion antes = PosicionInstalada;
    PosicionInstalada = [](TEfemerides&, const std::string& texto, double& lat, double& dist) {
        lat = 0;
        dist = 1;
        return texto == "N" ? 90.0 : 0.0;
    };
    TBuscadorEclipses b;
    b.Buscar(FechaANumeroDia(2022, 1, 1, 0, 0, 0));
    EXPECT_TRUE(b.Agotada);
    EXPECT_TRUE(b.Lista.empty());
    EXPECT_LE(b.Lunaciones, MaxLunacionesBusqueda + 2);
    // The element draws what it found (nothing) and says why.
    const TOpcionesCarta opciones = OpcionesCarta;
    TCarta carta;
    carta.FijarFecha(FechaANumeroDia(2022, 1, 1, 0, 0, 0));
    DibujarEclipses(registro, carta, 0, d);
    PosicionInstalada = antes;
    EXPECT_EQ(OpcionesCarta, opciones);
    EXPECT_NE(Trabajo("eclipse.lpt").find("se detuvo tras 1000 lunaciones"), std::string::npos);
    EXPECT_FALSE(lienzo.Buscar("TextOut").empty());
}

// ---- The map ------------------------------------------------------------------------------

// A box wider than twice its height gets a map of width 2h, centred after
// the six-character label margin; a narrower one a map of height w / 2,
// centred vertically.
TEST_F(Eclipses, TamanoDelMapa) {
    // Two text lines over the map and LineasBajoMapaEclipse under it are kept free.
    const TMapaEclipse ancho = PrepararMapaEclipse(d, 10, 20, 1200, 600);
    const int cw = ancho.AnchoCaracter, lh = ancho.AltoLinea;
    EXPECT_GT(150 * cw, 1200);  // the font grows until 150 characters pass the box
    const int h = 600 - (2 + LineasBajoMapaEclipse) * lh;
    EXPECT_EQ(ancho.Alto, h);
    EXPECT_EQ(ancho.Ancho, 2 * h);
    EXPECT_EQ(ancho.X0, 10 + 6 * cw + (1200 - 6 * cw - 2 * h) / 2);
    EXPECT_EQ(ancho.Y0, 20 + 2 * lh);
    EXPECT_DOUBLE_EQ(ancho.Escala, 2 * h / 360.0);
    EXPECT_EQ(lienzo.Font.Nombre, "Courier New");
    EXPECT_TRUE(lienzo.Font.Negrita);

    const TMapaEclipse alto = PrepararMapaEclipse(d, 0, 0, 600, 900);
    const int cw2 = alto.AnchoCaracter;
    const int w = static_cast<int>(Round(0.95 * (600 - 6 * cw2)));
    EXPECT_EQ(alto.Ancho, w);
    EXPECT_EQ(alto.Alto, w / 2);
    const int lh2 = alto.AltoLinea;
    EXPECT_EQ(alto.Y0, 2 * lh2 + (900 - (2 + LineasBajoMapaEclipse) * lh2 - w / 2) / 2);
    EXPECT_EQ(alto.X0, 6 * cw2 + (600 - 6 * cw2 - w) / 2);
    // Projection: latitude 90 at the top, the shifted longitude 0 at the left.
    TMapaEclipse m = alto;
    m.Desplazamiento = 90;
    EXPECT_EQ(ProyectarEnMapa(m, -90, 90).x, m.X0);
    EXPECT_EQ(ProyectarEnMapa(m, -90, 90).y, m.Y0);
    EXPECT_EQ(ProyectarEnMapa(m, 90, -90).y, m.Y0 + static_cast<int>(Round(180 * m.Escala)));
}

// Border files: empty lines end polylines, a line with one field has no
// point and is skipped, extra fields are ignored; points more than 30
// degrees apart on the shifted map are not joined.
TEST(EclipsesCostas, LecturaYSegmentos) {
    const std::string texto = "  10.0   20.0\r\n11 21 extra\r\n12\r\n 13.5 22.5\r\n\r\n   \r\n-5 179\r\n-6 -179\r\nx y\r\n";
    const auto p = LeerPolilineasGGR(texto);
    ASSERT_EQ(p.size(), 2u);
    ASSERT_EQ(p[0].size(), 3u);
    EXPECT_EQ(p[0][1], std::make_pair(11.0, 21.0));
    EXPECT_EQ(p[0][2], std::make_pair(13.5, 22.5));
    ASSERT_EQ(p[1].size(), 2u);
    // Without a shift the map's edge is the meridian 0; with a shift of 180
    // it is the meridian 180.
    EXPECT_FALSE(SegmentoDeCosta(0, -5, 1, -6, -1));
    EXPECT_TRUE(SegmentoDeCosta(0, -5, 179, -6, -179));
    EXPECT_TRUE(SegmentoDeCosta(180, -5, 1, -6, -1));
    EXPECT_FALSE(SegmentoDeCosta(180, -5, 179, -6, -179));
    EXPECT_FALSE(SegmentoDeCosta(0, 10, 0, 45, 0));
    EXPECT_TRUE(LeerPolilineasGGR("").empty());
    EXPECT_TRUE(LeerPolilineasGGR(std::string(500, '9')).empty());
}

class MapaEclipse : public Eclipses {
protected:
    void SetUp() override {
        Eclipses::SetUp();
        // Two short polylines, one crossing the map's edge (90 E for the
        // 2024 eclipse, whose map is shifted by 270 degrees),
        // a line with a single field; and a file "XP..." that is skipped.
        Escribir("xcostas.GGR", Lineas({"40 -100", "30 -90", "20", "25 -80", "", "10 85", "12 95", "14 100"}));
        Escribir("XPlanos.GGR", Lineas({"0 0", "0 10"}));
        carta.FijarFecha(FechaANumeroDia(2022, 1, 1, 0, 0, 0));
    }
    std::vector<const LlamadaLienzo*> Textos(const std::string& t) const {
        std::vector<const LlamadaLienzo*> v;
        for (const LlamadaLienzo* c : lienzo.Buscar("TextOut"))
            if (c->Texto == t) v.push_back(c);
        return v;
    }
    // Lines drawn in a colour, as (from, to) pairs.
    std::vector<std::pair<TPunto, TPunto>> LineasEn(TColor color) const {
        std::vector<std::pair<TPunto, TPunto>> v;
        for (const LlamadaLienzo* c : lienzo.Buscar("LineTo"))
            if (c->Pen.Color == color) v.push_back({c->Desde, {c->Args[0], c->Args[1]}});
        return v;
    }
    TCarta carta;
};

// 2024-04-08 (the fifth eclipse from 2022): the texts, the graticule with
// the shift, the coasts of the fixture, and the canon's point of greatest
// eclipse on the drawn path. The current record stays as it was; the
// element's chart is the eclipse's.
TEST_F(MapaEclipse, EclipseTotalDe2024) {
    const TRegistroNatal antes = registro;
    DibujarEclipses(registro, carta, 4, d);
    EXPECT_EQ(registro.Nombre, antes.Nombre);
    EXPECT_EQ(registro.Fecha, antes.Fecha);
    EXPECT_EQ(registro.Lugar(1).Lugar, antes.Lugar(1).Lugar);
    EXPECT_EQ(registro.Lugar(1).Latitud, antes.Lugar(1).Latitud);
    EXPECT_EQ(registro.DifGMT, antes.DifGMT);
    EXPECT_EQ(registro.LatitudNum, antes.LatitudNum);
    EXPECT_EQ(registro.DiaJuliano, antes.DiaJuliano);
    EXPECT_NEAR(carta.Dia, FechaANumeroDia(2024, 4, 8, 18, 20, 6), 2.0 / 86400);
    EXPECT_NEAR(carta.Latitud, 25.6, 0.02);
    EXPECT_NEAR(carta.Longitud, -104.1, 0.02);

    EXPECT_EQ(Textos("TOTAL").size(), 1u);
    EXPECT_EQ(Textos("(5/40)").size(), 1u);
    EXPECT_EQ(Textos("18:20: 6/ 8- 4-2024 / DC=2197 km").size(), 1u);
    // The key: a stroke in each colour of the path before what it stands for,
    // and the texts' short names with their units.
    for (const auto& [color, texto] : std::vector<std::pair<TColor, std::string>>{
             {ColorDeDispositivo(RGB(0, 0, 128)), "m\xE1ximo del eclipse; cruces: eje de la sombra cada 30 min"},
             {ColorDeDispositivo(ColorHsb(120, 1, 1)), "antes del m\xE1ximo: umbra cada 3 min, penumbra cada 30 min"},
             {ColorDeDispositivo(ColorHsb(0, 1, 1)),
              "despu\xE9s del m\xE1ximo: umbra cada 3 min, penumbra cada 30 min"}}) {
        const auto t = Textos(texto);
        ASSERT_EQ(t.size(), 1u) << texto;
        bool muestra = false;
        for (const LlamadaLienzo* f : lienzo.Buscar("FillRect"))
            muestra = muestra || (f->Brush.Color == color && f->Args[2] < t[0]->Args[0] &&
                                  std::abs(f->Args[1] - t[0]->Args[1]) < 20);
        EXPECT_TRUE(muestra) << texto;
    }
    EXPECT_EQ(Textos("DSol, DLuna: di\xE1metros aparentes (minutos de arco)").size(), 1u);
    EXPECT_EQ(Textos("DC: distancia del eje de la sombra al centro de la Tierra").size(), 1u);
    bool minutos = false;
    for (const LlamadaLienzo* c : lienzo.Buscar("TextOut")) minutos |= c->Texto.rfind("DSol=", 0) == 0 && c->Texto.back() == '\'';
    EXPECT_TRUE(minutos);
    // The shift puts 90 W in the middle: the left edge reads 90 E.
    EXPECT_EQ(Textos("90 E").size(), 2u);
    for (const char* t : {"0 N", "30 N", "90 S", "180 E", "150 W"}) EXPECT_EQ(Textos(t).size(), 1u) << t;

    // Coasts: the fixture's points joined, the edge crossing not, "XP" skipped.
    TMapaEclipse m = PrepararMapaEclipse(d, 0, 0, 1200, 700);
    m.Desplazamiento = 270;
    const auto costas = LineasEn(ColorDeDispositivo(ColorHsb(0, 0, 0.5)));
    auto unido = [&](double la1, double lo1, double la2, double lo2) {
        const TPunto a = ProyectarEnMapa(m, lo1, la1), b = ProyectarEnMapa(m, lo2, la2);
        for (const auto& [p, q] : costas)
            if (p == a && q == b) return true;
        return false;
    };
    EXPECT_TRUE(unido(40, -100, 30, -90));
    EXPECT_TRUE(unido(30, -90, 25, -80));
    EXPECT_TRUE(unido(12, 95, 14, 100));
    EXPECT_FALSE(unido(10, 85, 12, 95));
    EXPECT_EQ(costas.size(), 3u);
    EXPECT_FALSE(unido(0, 0, 0, 10));

    // The canon's greatest-eclipse point (25.3 N, 104.1 W) lies on the path:
    // some mark of the central samples within 3 pixels of it.
    const TPunto g = ProyectarEnMapa(m, -104.1, 25.3);
    bool enCamino = false;
    for (const LlamadaLienzo* c : lienzo.Buscar("Rectangle"))
        if (std::abs((c->Args[0] + c->Args[2]) / 2 - g.x) <= 3 && std::abs((c->Args[1] + c->Args[3]) / 2 - g.y) <= 3)
            enCamino = true;
    EXPECT_TRUE(enCamino);
    // A navy cross at the shadow point of the moment.
    const TPunto q = ProyectarEnMapa(m, carta.Longitud, carta.Latitud);
    bool cruz = false;
    for (const auto& [p, r] : LineasEn(ColorDeDispositivo(RGB(0, 0, 128))))
        if (p.x == q.x - 2 && p.y == q.y) cruz = true;
    EXPECT_TRUE(cruz);
    // The path's listing is framed in "eclipse.dts".
    const std::string dts = Trabajo("eclipse.dts");
    EXPECT_NE(dts.find("---------------paint begins--------------"), std::string::npos);
    EXPECT_NE(dts.find("---------------paint's end---------------"), std::string::npos);
}

// A partial eclipse reads "parcial" and draws no central crosses; numbers
// outside 1..40 are clamped.
TEST_F(MapaEclipse, ParcialYNumerosFueraDeLaLista) {
    DibujarEclipses(registro, carta, -3, d);
    EXPECT_EQ(Textos("parcial").size(), 1u);
    EXPECT_EQ(Textos("(1/40)").size(), 1u);
    EXPECT_TRUE(LineasEn(ColorDeDispositivo(RGB(0, 0, 128))).empty());
    lienzo.Llamadas.clear();
    carta.FijarFecha(FechaANumeroDia(2022, 1, 1, 0, 0, 0));
    DibujarEclipses(registro, carta, 99, d);
    EXPECT_EQ(Textos("(40/40)").size(), 1u);
}

// 2014-04-29: the canon lists a non-central annular eclipse (type "An",
// gamma -1.0000, greatest eclipse 06:04 TD): the antumbra's axis passes just
// outside the Earth, but the antumbra grazes Antarctica. It reads "ANULAR";
// 2022-04-30 (gamma -1.19) stays "parcial".
TEST_F(MapaEclipse, AnularNoCentralDe2014) {
    carta.FijarFecha(FechaANumeroDia(2014, 4, 1, 0, 0, 0));
    DibujarEclipses(registro, carta, 0, d);
    EXPECT_EQ(Textos("ANULAR").size(), 1u);
    EXPECT_TRUE(Textos("parcial").empty());
    EXPECT_NEAR(carta.Dia, FechaANumeroDia(2014, 4, 29, 6, 4, 0), 2.0 / 24);
    TBuscadorEclipses b;
    b.Buscar(FechaANumeroDia(2014, 4, 1, 0, 0, 0));
    ASSERT_FALSE(b.Lista.empty());
    EXPECT_GT(b.Lista[0].DistanciaEje, RadioTierraEclipse);  // the axis misses the Earth
    const auto [dLuna, dSol] = RadiosAparentes(b.Lista[0].DistanciaLunaSombra, b.Lista[0].DistanciaSol);
    EXPECT_LT(dLuna, dSol);
}

// A shadow that never touches the Earth: the path ends with the two full
// samples at the moment itself.
TEST_F(MapaEclipse, SombraQueNoTocaLaTierra) {
    TBuscadorEclipses b;
    b.Disp = &d;
    b.Marco = PrepararMapaEclipse(d, 0, 0, 1200, 700);
    const double t0 = FechaANumeroDia(2022, 2, 1, 6, 0, 0);
    b.PintarTrayectoriaSombra(t0, 1.0 / 480.0, 0.25);
    const double distancia = b.Eje.Distancia;
    EXPECT_GT(distancia, LimiteEclipse);
    b.CalcularEjeDeSombra(t0);
    EXPECT_EQ(b.Eje.Distancia, distancia);
    EXPECT_TRUE(lienzo.Buscar("Rectangle").empty());
}

// The shared chart options and obliquity are put back, and the listings
// closed, when the element fails (here: "eclipse.lpt" cannot be written).
TEST_F(MapaEclipse, EstadoRestauradoTrasUnError) {
    std::filesystem::create_directories(carpeta_ / "eclipse.lpt");
    OpcionesCarta.Helio = 1;
    OpcionesCarta.Sideral = 1;
    OpcionesCarta.Modo = 1;
    const TOpcionesCarta opciones = OpcionesCarta;
    const double oblicuidad = OblicuidadVigente;
    EXPECT_THROW(DibujarEclipses(registro, carta, 4, d), std::runtime_error);
    EXPECT_EQ(OpcionesCarta, opciones);
    EXPECT_EQ(OblicuidadVigente, oblicuidad);
}

// PNGs for a person to look at: 2024-04-08 with the fixture coasts and with
// the shipped coasts and borders.
TEST_F(MapaEclipse, ImagenesDe2024) {
    AsegurarAplicacionQt();
    const auto carpetaSalida = fs::path(CarpetaEjecutable()).parent_path().parent_path();
    for (const char* nombre : {"eclipse_2024_costas_prueba.png", "eclipse_2024.png"}) {
        if (std::string(nombre) == "eclipse_2024.png") {
            fs::remove(carpeta_ / "xcostas.GGR");
            for (const char* n : {"XCOSTAS.GGR", "XFRONTER.GGR"}) CopiarEnviado(n, n);
        }
        auto imagen = CrearLienzoImagen(1200, 800, 96);
        ASSERT_NE(imagen, nullptr);
        TDispositivo bitmap;
        PrepararDispositivoMapaBits(bitmap, *imagen, 1200, 800, 96);
        LienzoGrabadorCopia copia(*imagen);
        bitmap.Lienzo = &copia;
        bitmap.ModoColor = 2;
        DispositivoActual = bitmap;
        carta.FijarFecha(FechaANumeroDia(2022, 1, 1, 0, 0, 0));
        DibujarEclipses(registro, carta, 4, bitmap);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, copia.Ancho(), copia.Alto()}));
        EXPECT_TRUE(imagen->GuardarPNG((carpetaSalida / nombre).string()));
    }
}

}  // namespace
