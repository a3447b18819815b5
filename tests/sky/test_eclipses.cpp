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
#include "sky/eclipses.h"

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

}  // namespace
