// Loading charts from natal records and the chart queries.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "astronomy/carga.h"
#include "astronomy/casas.h"
#include "astronomy/esfera.h"
#include "foundations/calendario.h"
#include "foundations/opcionescarta.h"
#include "platform/texto1252.h"

namespace {

TRegistroNatal Registro(const char* fecha, const char* hora, const char* zona, const char* lat = "40:25 N",
                        const char* lon = "3:42 W") {
    TRegistroNatal r;
    r.Fecha = fecha;
    r.Hora = hora;
    r.DifGMT = zona;
    r.Lugares[0].Latitud = lat;
    r.Lugares[0].Longitud = lon;
    return r;
}

double Dif(double a, double b) { return std::remainder(a - b, 360.0); }

}  // namespace

TEST(Carga, FechaZonaYLugar) {
    TCarta c;
    ASSERT_TRUE(CargarCartaDeRegistro(Registro("1/1/1901", "0:00", "0:00"), c));
    EXPECT_DOUBLE_EQ(c.Dia, 1.0);
    ASSERT_TRUE(CargarCartaDeRegistro(Registro("1/1/1901", "0:00", "-1:00"), c));
    EXPECT_DOUBLE_EQ(c.Dia, 1.0 - 1.0 / 24);
    EXPECT_EQ(c.HusoHorario, -1.0);
    EXPECT_NEAR(c.Latitud, 40 + 25.0 / 60, 1e-12);
    EXPECT_NEAR(c.Longitud, -3.7, 1e-12);
    for (const char* lon : {"5:15 O", "5:15 W", "5:15 o", "5:15 w"}) {
        ASSERT_TRUE(CargarCartaDeRegistro(Registro("1/1/1901", "0:00", "0:00", "10:00 S", lon), c));
        EXPECT_DOUBLE_EQ(c.Longitud, -5.25) << lon;
        EXPECT_DOUBLE_EQ(c.Latitud, -10.0);
    }
    EXPECT_DOUBLE_EQ(FechaDeRegistro(Registro("1/1/1901", "12:00", "-1:00")), 1.5 - 1.0 / 24);
    EXPECT_EQ(FechaDeRegistro(Registro("", "12:00", "0:00")), 0.0);
    EXPECT_DOUBLE_EQ(LatitudDeRegistro(Registro("1/1/1901", "0:00", "0:00", "33:30 s")), -33.5);
    EXPECT_DOUBLE_EQ(LongitudDeRegistro(Registro("1/1/1901", "0:00", "0:00", "0:00 N", "151:12 E")), 151.2);
}

// An unreadable text used to load the chart at day 0 (1900) or at 0 degrees
// without a word; now the chart stays as it was and the reason is returned.
TEST(Carga, TextosIlegiblesNoCarganUnaCartaFalsa) {
    struct Caso { TRegistroNatal r; const char* mensaje; };
    const Caso casos[] = {
        {Registro("", "12:00", "0:00"), "fecha no válida"},
        {Registro("31/12/19x9", "12:00", "0:00"), "fecha no válida"},
        {Registro("1/1/2000", "12h30", "0:00"), "hora no válida"},
        {Registro("1/1/2000", "12:00", "una"), "diferencia horaria no válida"},
        {Registro("1/1/2000", "12:00", "0:00", "4O:25 N"), "latitud no válida"},
        {Registro("1/1/2000", "12:00", "0:00", "40:25 N", ""), "longitud no válida"},
        {Registro("1/1/2000", "12:00", "0:00", "40:25 N", "3:42 W E"), "longitud no válida"},
    };
    for (const Caso& k : casos) {
        TCarta c;
        c.FijarFecha(12345.0);
        c.FijarLugar(-2, 10, 20);
        std::string error;
        EXPECT_FALSE(CargarCartaDeRegistro(k.r, c, &error)) << k.mensaje;
        EXPECT_EQ(error, std::string(Utf8A1252(k.mensaje)));
        EXPECT_EQ(c.Dia, 12345.0);
        EXPECT_EQ(c.HusoHorario, -2.0);
        EXPECT_EQ(c.Latitud, 10.0);
        EXPECT_EQ(c.Longitud, 20.0);
    }
    // An empty zone is Greenwich, as the time reader takes it.
    TCarta c;
    EXPECT_TRUE(CargarCartaDeRegistro(Registro("1/1/1901", "0:00", ""), c));
    EXPECT_DOUBLE_EQ(c.Dia, 1.0);
}

TEST(Carga, LugarActivo) {
    TRegistroNatal r = Registro("1/1/2000", "12:00", "-1:00");
    r.Lugares[1].Latitud = "51:30 N";
    r.Lugares[1].Longitud = "0:07 W";
    r.LugarActivo = 2;
    TCarta c;
    c.FijarFecha(500);
    ASSERT_TRUE(CargarLugarDeRegistro(r, c));
    EXPECT_DOUBLE_EQ(c.Latitud, 51.5);
    EXPECT_EQ(c.Dia, 500);
    // The chart loader itself always takes place block 1.
    ASSERT_TRUE(CargarCartaDeRegistro(r, c));
    EXPECT_NEAR(c.Latitud, 40 + 25.0 / 60, 1e-12);
    r.LugarActivo = 3;
    EXPECT_THROW(CargarLugarDeRegistro(r, c), std::out_of_range);
}

// The record of 2000-01-01 13:00 in Madrid (zone -1) is the chart of the
// whole-chart test: 12h UT; Sun apparent 280.36874 and Moon 223.32779 from an
// independent modern ephemeris.
TEST(Carga, RegistroConocidoDaLaCartaDeReferencia) {
    TCarta c;
    ASSERT_TRUE(CargarCartaDeRegistro(Registro("1/1/2000", "13:00", "-1:00"), c));
    EXPECT_DOUBLE_EQ(c.Dia, 36160.5);
    TPosicion p;
    ASSERT_TRUE(c.PosicionDeCache('e', false, p));
    EXPECT_NEAR(Dif(p.Longitud, 280.36874), 0.0, 0.01);
    ASSERT_TRUE(c.PosicionDeCache('l', false, p));
    EXPECT_NEAR(Dif(p.Longitud, 223.32779), 0.0, 0.02);
    TCarta otra;
    otra.FijarFechaNumeros(2000, 1, 1, 13, 0, 0, -1.0);
    TPosicion q;
    ASSERT_TRUE(otra.PosicionDeCache('l', false, q));
    EXPECT_EQ(q.Longitud, p.Longitud);
}

TEST(Carga, TiempoSidereoYPasosPorEje) {
    TCarta c;
    ASSERT_TRUE(CargarCartaDeRegistro(Registro("10/4/1987", "0:00", "0:00", "40:00 N", "15:00 E"), c));
    EXPECT_NEAR(c.TiempoSidereo() * 3600, 13 * 3600 + 10 * 60 + 46.37, 1.0);
    EXPECT_NEAR(c.TiempoSidereoLocal(), c.TiempoSidereo() * 15 + 15, 1e-9);
    EXPECT_EQ(TiempoSidereoDeDia(c.Dia), c.TiempoSidereo());
    // A point exactly on the meridian culminates now, not a day later.
    TPosicion p;
    double oblicuidad = 23.44;
    OblicuidadVigente = oblicuidad;
    double a, d;
    EclipticasAEcuatoriales(a, d, 100.0, 0.0);
    TPosicion fija;
    fija.Longitud = 100.0;
    double evento;
    EXPECT_NEAR(TiempoHastaEje(fija, 0, 3, a, 0, 40, oblicuidad, evento), 0.0, 1e-9);
    EXPECT_NEAR(evento, a, 1e-9);
    EXPECT_EQ(TiempoHastaEje(fija, 0, 0, a, 0, 40, oblicuidad, evento), 0.0);
    // The Moon's next rising: at that moment its hour angle is minus its
    // semi-arc, within what carrying the Moon along its speeds of the chart
    // moment for most of a day allows.
    double salida = DiaDePasoPorEje(1, "l", c);
    EXPECT_GT(salida, c.Dia);
    EXPECT_LT(salida, c.Dia + 1.1);
    TCarta luego = c;
    luego.FijarFecha(salida);
    ASSERT_TRUE(luego.PosicionDeCache('l', false, p));
    OblicuidadVigente = luego.Oblicuidad();
    EclipticasAEcuatoriales(a, d, p.Longitud, p.Latitud);
    double horario = NormalizarGrados(luego.TiempoSidereoLocal() - a);
    EXPECT_NEAR(Dif(horario, -SemiarcoDiurno(d, 40.0)), 0.0, 0.15);
    EXPECT_EQ(DiaDePasoPorEje(1, "x", c), c.Dia + 0.5);
    EXPECT_EQ(DiaDePasoPorEjeCarta(1, "x", c, luego), luego.Dia + 0.5);
    EXPECT_GT(DiaDePasoPorEjeCarta(0, "e", c, luego), luego.Dia);
}

TEST(Carga, CartesianasGeomagneticasYMundanas) {
    TCarta c;
    ASSERT_TRUE(CargarCartaDeRegistro(Registro("1/1/2000", "13:00", "-1:00"), c));
    double x, y, z;
    ASSERT_TRUE(c.CartesianasDePunto("e", 149597870.7, x, y, z));
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 0.9833, 1e-3);
    EXPECT_FALSE(c.CartesianasDePunto("x", 1.0, x, y, z));
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 0.0);
    TVector3 v;
    AGeomagneticas(-69.0, 78.5, v);
    EXPECT_NEAR(v.z, 1.0, 1e-6);
    AGeomagneticas(111.0, -78.5, v);
    EXPECT_NEAR(v.z, -1.0, 1e-6);
    AGeomagneticas(0.0, 0.0, v);
    EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z, 1.0, 1e-6);
    // The frame turns with the Earth: a sky point carried 15 degrees of right
    // ascension an hour of sidereal time later keeps its geomagnetic longitude.
    OblicuidadVigente = c.Oblicuidad();
    double antes = c.AGeomagneticasCielo(50.0, 10.0);
    TCarta luego = c;
    luego.FijarFecha(c.Dia + 1.0 / 24 / 1.00273790935);
    double a, d, l2, b2;
    EclipticasAEcuatoriales(a, d, 50.0, 10.0);
    EcuatorialesAEclipticas(l2, b2, a + 15.0 * (luego.TiempoSidereoLocal() - c.TiempoSidereoLocal()) / 15.0, d);
    EXPECT_NEAR(Dif(luego.AGeomagneticasCielo(l2, b2), antes), 0.0, 1e-3);
    EXPECT_GT(std::fabs(Dif(c.AGeomagneticasCielo(l2, b2), antes)), 1.0);
    // The ascendant and the MC of the chart have house positions 1 and 10.
    std::uint8_t antesSistema = SistemaCasas;
    SistemaCasas = CasasPlacidus;
    EXPECT_NEAR(std::remainder(c.PosicionMundana(c.Cuspide(1), 0.0) - 1.0, 12.0), 0.0, 1e-3);
    EXPECT_NEAR(c.PosicionMundana(c.Cuspide(10), 0.0), 10.0, 1e-3);
    SistemaCasas = antesSistema;
}
