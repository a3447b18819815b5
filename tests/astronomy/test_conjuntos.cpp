// Position sets, harmonic sums, the position table and direction options.
#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/carga.h"
#include "astronomy/casas.h"
#include "astronomy/conjuntos.h"
#include "astronomy/esfera.h"
#include "foundations/calendario.h"

namespace {

double Dif(double a, double b) { return std::remainder(a - b, 360.0); }

struct Compartidas {
    Compartidas() { CrearCartasCompartidas(); }
    ~Compartidas() { LiberarCartasCompartidas(); }
};

}  // namespace

TEST(Conjuntos, RegentesDeSigno) {
    struct Caso { double longitud; char moderno, tradicional; };
    const Caso casos[] = {{45, 'v', 'v'}, {225, 'p', 'm'}, {315, 'u', 's'}, {345, 'n', 'j'}, {0, 'm', 'm'},
                          {360, 'm', 'm'}, {-10, 'n', 'j'}, {130, 'e', 'e'}};
    for (const Caso& c : casos) {
        EXPECT_EQ(RegenteDeSigno('R', c.longitud), c.moderno) << c.longitud;
        EXPECT_EQ(RegenteDeSigno('T', c.longitud), c.tradicional) << c.longitud;
    }
}

TEST(Conjuntos, PosicionesYArmonicoConjunto) {
    TCarta c;
    c.FijarFecha(36160.5);
    TOpcionesCarta o = OpcionesCartaPorDefecto();
    std::vector<double> l, d;
    std::string letras;
    EXPECT_EQ(c.PosicionesDeCodigos(o, "lxhv", l, d, letras), 3);
    EXPECT_EQ(letras, "lhv");
    TPosicion p;
    ASSERT_TRUE(c.PosicionDeCache('h', false, p));
    EXPECT_EQ(l[1], p.Longitud);
    EXPECT_EQ(d[1], p.Distancia);
    // Only the first twelve bodies count.
    double a12, f12, s12, a14, f14, s14;
    c.CalcularArmonicoConjunto(o, "lhvemjsunpNS", a12, f12, s12, false, 3.0);
    c.CalcularArmonicoConjunto(o, "@lhvemjsunpNS\xEEy", a14, f14, s14, false, 3.0);
    EXPECT_EQ(a12, a14);
    EXPECT_EQ(f12, f14);
    EXPECT_EQ(s12, 12.0);
    EXPECT_GE(f12, 0.0);
    EXPECT_LT(f12, 360.0);
    // Weighted by mass over the cube of the distance, the Moon and the Sun dominate.
    double a, f, s;
    c.CalcularArmonicoConjunto(o, "le", a, f, s, true, 1.0);
    EXPECT_GT(s, 0.0);
    // 1992-04-12 0h: the Moon 368409.7 km away (Meeus, Astronomical
    // Algorithms, example 47.a) and the Sun 1.0024979 AU (full VSOP87D series
    // of the Earth): weights 0.0123000371 / (368409.7 km in AU)^3 = 823549 and
    // 332946.05 / 1.0024979^3 = 330463, 1154013 together. The theories' distances
    // (a few km, 1e-5 AU) allow 0.2 %.
    TCarta abril;
    abril.FijarFecha(FechaANumeroDia(1992, 4, 12, 0, 0, 0));
    abril.CalcularArmonicoConjunto(o, "le", a, f, s, true, 1.0);
    EXPECT_NEAR(s, 1154013.0, 2300.0);
    abril.CalcularArmonicoConjunto(o, "e", a, f, s, true, 1.0);
    EXPECT_NEAR(s, 330463.0, 20.0);
}

TEST(Conjuntos, TablaDePosiciones) {
    Compartidas compartidas;
    TCarta carta;
    carta.FijarFechaNumeros(1980, 5, 5, 10, 0, 0, 0);
    carta.FijarLugar(0, 40, -3);
    const double fecha = FechaANumeroDia(2000, 1, 1, 12, 0, 0);
    TOpcionesCarta o = OpcionesCartaPorDefecto();
    std::vector<TEntradaTabla> tabla;
    TablaDePosiciones(carta, o, "hv", tabla, fecha);
    ASSERT_EQ(tabla.size(), 2u);
    TCarta transito;
    transito.FijarFecha(fecha);
    TPosicion p;
    ASSERT_TRUE(transito.PosicionDeCache('h', false, p));
    EXPECT_EQ(tabla[0].Modo, 'T');
    EXPECT_EQ(tabla[0].Letra, 'h');
    EXPECT_DOUBLE_EQ(tabla[0].Longitud, p.Longitud);
    TablaDePosiciones(carta, o, "R:e,TS:l,x:m", tabla, fecha);
    ASSERT_EQ(tabla.size(), 3u);
    EXPECT_EQ(tabla[0].Modo, 'R');
    EXPECT_EQ(tabla[1].Modo, 'T');
    EXPECT_EQ(tabla[2].Modo, 'S');
    // Secondary progressions: one day per year of age.
    TCarta progresada;
    progresada.FijarFecha(carta.Dia + (fecha - carta.Dia) / 365.2422);
    ASSERT_TRUE(progresada.PosicionDeCache('l', false, p));
    EXPECT_NEAR(tabla[2].Longitud, p.Longitud, 1e-9);
}

// The progression chart's date used to be assigned directly, keeping the
// positions it had cached for another date.
TEST(Conjuntos, TablaDePosicionesVaciaLaCacheDeProgresiones) {
    Compartidas compartidas;
    TPosicion vieja;
    EfemeridesProgresiones->FijarFecha(20000.0);
    ASSERT_TRUE(EfemeridesProgresiones->PosicionDeCache('l', false, vieja));
    TCarta carta;
    carta.FijarFecha(30000.0);
    std::vector<TEntradaTabla> tabla;
    TablaDePosiciones(carta, OpcionesCartaPorDefecto(), "S:l", tabla, 30000.0);  // zero years of age
    ASSERT_EQ(tabla.size(), 1u);
    TPosicion natal;
    ASSERT_TRUE(carta.PosicionDeCache('l', false, natal));
    EXPECT_DOUBLE_EQ(tabla[0].Longitud, natal.Longitud);
    EXPECT_NE(tabla[0].Longitud, vieja.Longitud);
}

TEST(Conjuntos, OpcionesDeDirecciones) {
    TCarta c;
    c.FijarFechaNumeros(1980, 5, 5, 10, 0, 0, 0);
    c.FijarLugar(0, 40, -3);
    TOpcionesCarta o = OpcionesCartaPorDefecto();
    PrepararOpcionesCuspide(false, false, false, 5.0, c, o);
    EXPECT_EQ(o.SideralCarta, c.TiempoSidereoLocal());
    EXPECT_EQ(o.LatitudCarta, 40.0);
    EXPECT_EQ(o.Oblicuidad, c.Oblicuidad());
    EXPECT_EQ(o.AscendenteCarta, c.Cuspide(1));
    EXPECT_EQ(o.DesplazarAR, 0);
    PrepararOpcionesCuspide(true, false, false, 5.0, c, o);
    EXPECT_EQ(o.DesplazarAR, 1);
    EXPECT_EQ(o.Desplazamiento, 5.0);
    EXPECT_EQ(o.ProyectarCasas, 0);
    PrepararOpcionesCuspide(false, true, false, 6.0, c, o);
    EXPECT_EQ(o.ProyectarCasas, 1);
    EXPECT_EQ(o.DesplazarAR, 1);
    PrepararOpcionesCuspide(false, false, true, 7.0, c, o);
    EXPECT_EQ(o.DesplazarDivisiones, 1);
    EXPECT_EQ(o.DesplazarAR, 0);
    EXPECT_EQ(o.ProyectarCasas, 0);
    EXPECT_EQ(o.Divisiones, CicloProfecciones);
    EXPECT_EQ(o.Desplazamiento, 7.0);
}

TEST(Conjuntos, ProyeccionMundanaYConversiones) {
    std::uint8_t sistema = SistemaCasas, vigente = SistemaCasasVigente;
    SistemaCasas = SistemaCasasVigente = CasasPlacidus;
    OblicuidadVigente = 23.44;
    // A point of the ecliptic projects onto itself.
    double a, d;
    EclipticasAEcuatoriales(a, d, 77.0, 0.0);
    EXPECT_NEAR(Dif(ProyeccionMundana(40.0, 200.0, a, d, 23.44), 77.0), 0.0, 0.01);
    // A point north of the ecliptic lands on the ecliptic point of equal house position.
    EclipticasAEcuatoriales(a, d, 77.0, 5.0);
    double l = ProyeccionMundana(40.0, 200.0, a, d, 23.44);
    double a2, d2;
    EclipticasAEcuatoriales(a2, d2, l, 0.0);
    EXPECT_NEAR(PosicionEnCasas(200.0, SemiarcoDiurno(d2, 40.0), 40.0, a2, d2),
                PosicionEnCasas(200.0, SemiarcoDiurno(d, 40.0), 40.0, a, d), 1e-3);
    TOpcionesCarta o;
    o.LatitudCarta = 40.0;
    o.SideralCarta = 200.0;
    o.Oblicuidad = 23.44;
    double lon, lat = 9;
    AplicarProyeccionMundana(o, lon, lat, a, d);
    EXPECT_EQ(lon, l);
    EXPECT_EQ(lat, 0.0);
    // On the upper meridian: angle 180, altitude 90 - (phi - delta).
    double altura;
    EXPECT_NEAR(AzimutYAltura(altura, 40.0, 100.0, 10.0, 100.0), 180.0, 1e-4);
    EXPECT_NEAR(altura, 60.0, 1e-4);
    EXPECT_NEAR(AzimutMas90(altura, 40.0, 100.0, 10.0, 100.0), 270.0, 1e-4);
    // A point on the eastern horizon is at the start of house 1: domal longitude 0.
    double sd = SemiarcoDiurno(10.0, 40.0);
    EXPECT_NEAR(std::remainder(PosicionDomal(lat, 40.0, 100.0, 100.0 + sd, 10.0), 360.0), 0.0, 1e-9);
    SistemaCasas = sistema;
    SistemaCasasVigente = vigente;
}

TEST(Conjuntos, CurvasDeOrbe) {
    for (double x : {1.0, 10.0, 33.0})
        EXPECT_NEAR(CurvaDeOrbeGauss(x, 0.0), x * M_PI / 180 / (2 * std::sqrt(2 * M_PI)), 1e-15);
    EXPECT_NEAR(CurvaDeOrbe(30.0, 0.0), 0.07385224378, 1e-15);
    EXPECT_NEAR(CurvaDeOrbe(30.0, 1.0), 2 * 0.07385224378 * std::exp(-std::pow(M_PI / 2 * 30 / 360, 2)), 1e-12);
    // Far tails are floored, not underflowing to garbage.
    EXPECT_NEAR(CurvaDeOrbe(30.0, 1e6), 2 * 0.07385224378 * 1e-34, 1e-45);
    EXPECT_GT(CurvaDeOrbeGauss(180.0, 100.0), 0.0);
}
