#include <cmath>
#include <stdexcept>

#include "entorno_globos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "globes/marcomapa.h"
#include "platform/lienzo_grabador.h"

using namespace pruebas_globos;

namespace {

// A plain map of one pixel per degree with a roomy box.
TMarcoMapa MarcoGrados() {
    TMarcoMapa m;
    m.OrigenX = 0;
    m.OrigenY = 0;
    m.AnchoMapa = 360;
    m.AltoMapa = 180;
    m.XMin = -1000;
    m.XMax = 1000;
    m.YMin = -1000;
    m.YMax = 1000;
    return m;
}

// A map fine enough (a millionth of a degree per pixel) to read angles back.
TMarcoMapa MarcoFino() {
    TMarcoMapa m;
    m.AnchoMapa = 360000000;
    m.AltoMapa = 180000000;
    m.XMin = m.YMin = -2000000000;
    m.XMax = m.YMax = 2000000000;
    return m;
}

struct Pixel {
    int x, y;
    bool fuera;
};
Pixel Proyectar(const TMarcoMapa& m, double lon, double lat) {
    Pixel p{};
    ProyectarPuntoMapa(m, lon, lat, p.x, p.y, p.fuera);
    return p;
}

class MarcoMapa : public EntornoGlobos {};

}  // namespace

TEST_F(MarcoMapa, PoloFijoCercaDeLosPolosGiraSoloLongitudes) {
    TMarcoMapa m = MarcoGrados();
    m.Girado = true;
    FijarPoloMapa(90.0, 30.0);
    Pixel p = Proyectar(m, 50.0, 20.0);
    EXPECT_EQ(p.x, 360 - 80);  // longitude 50 turned by 30
    EXPECT_EQ(p.y, 90 - 20);
    FijarPoloMapa(-90.0, 30.0);
    p = Proyectar(m, 50.0, 20.0);
    EXPECT_EQ(p.y, 90 + 20);

    // Within 0.0001 degree of the pole the fixed axes; beyond, the local east.
    FijarPoloMapa(89.99995, 30.0);
    EXPECT_NEAR(EjesPoloMapa.EjeMapaX.x, std::cos(M_PI / 6), 1e-6);
    EXPECT_NEAR(EjesPoloMapa.EjeMapaX.y, -0.5, 1e-6);
    EXPECT_EQ(EjesPoloMapa.EjeMapaZ.z, 1.0f);
    FijarPoloMapa(89.9998, 30.0);
    EXPECT_NEAR(EjesPoloMapa.EjeMapaX.x, -0.5, 1e-6);
    EXPECT_NEAR(EjesPoloMapa.EjeMapaX.y, std::cos(M_PI / 6), 1e-6);
}

TEST_F(MarcoMapa, PoloGeneralDaLaDistanciaAlPoloComoColatitud) {
    TMarcoMapa m = MarcoFino();
    m.Girado = true;
    FijarPoloMapa(40.0, 10.0);
    const double pl = 40.0 * M_PI / 180, pn = 10.0 * M_PI / 180;
    for (double lat : {-60.0, -10.0, 0.0, 35.0, 70.0})
        for (double lon : {0.0, 95.0, 200.0, 300.0}) {
            const double a = lat * M_PI / 180, b = lon * M_PI / 180;
            const double c = std::sin(pl) * std::sin(a) + std::cos(pl) * std::cos(a) * std::cos(b - pn);
            const double esperada = 90.0 - std::acos(c) * 180.0 / M_PI;
            const Pixel p = Proyectar(m, lon, lat);
            EXPECT_NEAR(90.0 - p.y * 180.0 / m.AltoMapa, esperada, 1e-4) << lat << " " << lon;
        }
    // Ecliptic coordinates are not asked for on a rotated map.
    m.Ecliptica = true;
    const Pixel con = Proyectar(m, 120.0, 15.0);
    m.Ecliptica = false;
    const Pixel sin = Proyectar(m, 120.0, 15.0);
    EXPECT_EQ(con.x, sin.x);
    EXPECT_EQ(con.y, sin.y);
}

TEST_F(MarcoMapa, CorteEn89999999Grados) {
    for (bool invertido : {false, true})
        for (bool ecliptica : {false, true}) {
            TMarcoMapa m = MarcoFino();
            m.Invertido = invertido;
            if (ecliptica) {
                // On the ecliptic map the point is converted first: use the ecliptic pole itself.
                m.Ecliptica = true;
                OblicuidadVigente = 0.0;
            }
            EXPECT_FALSE(Proyectar(m, 10.0, 89.999999).fuera);
            EXPECT_FALSE(Proyectar(m, 10.0, -89.999999).fuera);
            EXPECT_TRUE(Proyectar(m, 10.0, 89.999999 + 1e-6).fuera);
            EXPECT_TRUE(Proyectar(m, 10.0, -89.999999 - 1e-6).fuera);
        }
}

TEST_F(MarcoMapa, InvertidoYRedondeoAlPar) {
    TMarcoMapa m = MarcoGrados();
    m.OrigenX = m.XMin = 100;
    m.XMax = 460;
    m.Invertido = true;
    EXPECT_EQ(Proyectar(m, 0.0, 0.0).x, 100);
    EXPECT_EQ(Proyectar(m, 360.0, 0.0).x, 460);
    EXPECT_EQ(Proyectar(m, 90.0, 0.0).x, 190);
    m.Invertido = false;
    EXPECT_EQ(Proyectar(m, 0.0, 0.0).x, 460);
    EXPECT_EQ(Proyectar(m, 90.0, 0.0).x, 370);
    // Halves go to the even neighbour.
    EXPECT_EQ(Proyectar(m, 357.5, 0.0).x, 102);
    EXPECT_EQ(Proyectar(m, 356.5, 0.0).x, 104);
    EXPECT_EQ(Proyectar(m, 0.0, 87.5).y, 2);
    // The box test.
    EXPECT_TRUE(Proyectar(m, 0.5, 0.0).fuera == false);
    EXPECT_TRUE(Proyectar(m, 361.0, 0.0).fuera);
    m.YMin = 10;
    EXPECT_TRUE(Proyectar(m, 0.0, 85.0).fuera);
}

TEST_F(MarcoMapa, EclipticaConvierteAscensionYDeclinacion) {
    TMarcoMapa m = MarcoGrados();
    m.Ecliptica = true;
    // The solstice point: RA 90, declination the obliquity, ecliptic (90, 0).
    const Pixel p = Proyectar(m, 90.0, OblicuidadVigente);
    EXPECT_EQ(p.x, 270);
    EXPECT_EQ(p.y, 90);
}

TEST_F(MarcoMapa, PixelFueraDe32BitsEsErrorDeRango) {
    TMarcoMapa m = MarcoGrados();
    m.AnchoMapa = 2000000000;
    EXPECT_THROW(Proyectar(m, -100.0, 0.0), std::out_of_range);
}

// The horizon view against the standard horizontal-coordinate formulas
// (tan A = sin H / (cos H sin phi - tan dec cos phi), A from the south
// westward; sin h = sin phi sin dec + cos phi cos dec cos H), on the worked
// example of Meeus, Astronomical Algorithms, 2nd ed., ex. 13.b: Venus seen
// from Washington (latitude 38 55' 17" N) at hour angle 64.352133 degrees;
// h = 15.1249, A = 68.0337.
TEST_F(MarcoMapa, HorizonteColocaLaEstrellaEnSuAlturaYAzimut) {
    const double ra = 347.3193375, dec = -6.719892, fi = 38.0 + 55.0 / 60 + 17.0 / 3600, H = 64.352133;
    const double r = M_PI / 180;
    const double Aind = std::atan2(std::sin(H * r), std::cos(H * r) * std::sin(fi * r) - std::tan(dec * r) * std::cos(fi * r)) / r;
    const double hind = std::asin(std::sin(fi * r) * std::sin(dec * r) + std::cos(fi * r) * std::cos(dec * r) * std::cos(H * r)) / r;
    EXPECT_NEAR(hind, 15.1249, 1e-4);
    EXPECT_NEAR(Aind, 68.0337, 1e-4);

    for (double armonico : {1.0, 0.5, 2.0}) {
        ArmonicoActual = armonico;
        TMarcoMapa m = MarcoFino();
        m.Horizonte = true;
        m.LatitudCentro = fi;
        m.LongitudCentro = -77.0655556;
        m.LongitudCarta = -77.0655556;
        m.AnguloSidereo = ra + H - 360.0;  // local sidereal angle
        const Pixel p = Proyectar(m, ra, dec);
        EXPECT_FALSE(p.fuera);
        // Back from the pixel to the disc: distance and direction from the zenith.
        const double dx = 180.0 - (360.0 - p.x * 360.0 / m.AnchoMapa);
        const double dy = 90.0 - p.y * 180.0 / m.AltoMapa;
        const double rho = std::hypot(dx, dy);
        const double altura = armonico >= 1 ? std::acos(rho / (0.5 * armonico * 180.0)) / r : 90.0 - rho / armonico;
        const double azimutNorteOeste = std::atan2(dy, dx) / r - 90.0;
        EXPECT_NEAR(altura, hind, 1e-4) << armonico;
        EXPECT_NEAR(std::remainder(azimutNorteOeste - (180.0 - Aind), 360.0), 0.0, 1e-4) << armonico;
    }
}

TEST_F(MarcoMapa, HorizonteCenitEnElCentroYCorteEnElHorizonte) {
    ArmonicoActual = 1.0;
    TMarcoMapa m;
    m.Horizonte = true;
    m.OrigenX = m.XMin = 20;
    m.OrigenY = m.YMin = 30;
    m.AnchoMapa = 3600;
    m.AltoMapa = 1800;
    m.XMax = m.XMin + m.AnchoMapa;
    m.YMax = m.YMin + m.AltoMapa;
    m.LatitudCentro = 40.0;
    m.AnguloSidereo = 100.0;
    Pixel p = Proyectar(m, 100.0, 40.0);  // the zenith
    EXPECT_EQ(p.x, m.OrigenX + m.AnchoMapa / 2);
    EXPECT_EQ(p.y, m.OrigenY + m.AltoMapa / 2);
    EXPECT_FALSE(p.fuera);
    // On the southern meridian the altitude is dec - (latitude - 90).
    EXPECT_TRUE(Proyectar(m, 100.0, -50.0 + 0.005).fuera);
    EXPECT_FALSE(Proyectar(m, 100.0, -50.0 + 0.02).fuera);

    // The pen fades towards the horizon from the last ColorHsb inputs.
    LienzoGrabador lienzo;
    TDispositivo d;
    d.Lienzo = &lienzo;
    m.Dispositivo = &d;
    ColorHsb(120.0, 1.0, 1.0);
    Proyectar(m, 100.0, -50.0 + 30.0);
    // Altitude 30: value 0.7 of pure green (178.5 of 255, either neighbour).
    EXPECT_EQ(RojoDe(lienzo.Pen.Color), 0);
    EXPECT_EQ(AzulDe(lienzo.Pen.Color), 0);
    EXPECT_NEAR(VerdeDe(lienzo.Pen.Color), 178.5, 0.5);
    Proyectar(m, 100.0, 40.0);
    EXPECT_EQ(VerdeDe(lienzo.Pen.Color), 255);
}
