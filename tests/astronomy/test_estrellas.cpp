// Star-model lines, star keys and codes, star positions and the display rules.
#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "astronomy/mansiones.h"
#include "foundations/parametros.h"
#include "platform/texto1252.h"
#include "tests/astronomy/test_estrellas_ayuda.h"

using namespace pruebas_estrellas;

namespace {

struct CasoLinea {
    const char* linea;
    double longitud, latitud;
    const char* constelacion;
    const char* designacion;
    const char* clase;
    const char* claseExtra;
    double magnitud;
    int epoca;
    const char* referencia;
};

}  // namespace

TEST(LineaModelo, CamposPorForma) {
    const CasoLinea casos[] = {
        // Ecliptic form "b": 28 GE 45 = 88.75, 16 S 02 = -16.033.
        {"*Ori 58;Betelgeuse;28 GE 45;b16 S 02;M2|Iab;0.5;x;AMARILLO;;1950", 88.75, -16.0333, "Ori", "58", "M2",
         "Iab", 0.5, 1950, "x"},
        // A bare catalogue number; missing fields take their defaults.
        {"2061;;0 AR 0;b0 N 0", 0.0, 0.0, "HR", "2061", "", "", 5.0, 2000, ""},
        // Only six characters of the class field are examined.
        {"Tau 1;X;10 TA 0;b1 N 30;A0Vp|Si12;abc;1234567", 40.0, 1.5, "Tau", "1", "A0Vp", "S", 5.0, 2000, "1234"},
        // Blanks of the designation are removed and it is cut to 4; constellation cut to 3.
        {"Cent Alp 12x;Y;5 CN 30;b0 S 30;K0;2.5;;;;1900", 95.5, -0.5, "Cen", "Alp1", "K0", "", 2.5, 1900, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        TEstrellaFija e;
        std::string c1, c2;
        ASSERT_TRUE(LeerCatalogoEstrellas(c.linea, e, c1, c2));
        EXPECT_NEAR(e.Longitud, c.longitud, 1e-3);
        EXPECT_NEAR(e.Latitud, c.latitud, 1e-3);
        EXPECT_EQ(e.Constelacion, c.constelacion);
        EXPECT_EQ(e.Designacion, c.designacion);
        EXPECT_EQ(e.Clase, c.clase);
        EXPECT_EQ(e.ClaseExtra, c.claseExtra);
        EXPECT_FLOAT_EQ(e.Magnitud, static_cast<float>(c.magnitud));
        EXPECT_EQ(e.Epoca, c.epoca);
        EXPECT_EQ(e.Referencia, c.referencia);
    }
}

// Source: Hipparcos positions (ESA 1997) turned into ecliptic J2000 coordinates
// with the IAU 1976 obliquity; the traditional lists give 29 Leo 50, 23 Lib 50
// and 9 Gem 47. The star model carries the BSC5 positions in the "r" form.
TEST(LineaModelo, FormaEcuatorialDaLasLongitudesPublicadas) {
    struct {
        const char* linea;
        double longitud, latitud;
    } casos[] = {
        {"*Leo 32;Regulus;10:08:22.3;r11:58:02;B7|V;1.35;3982;<213,1,1>;;2000", 149.8291, 0.4648},
        {"*Vir 67;Spica;13:25:11.6;r-11:09:41;B1|III;0.98;5056;<219,1,1>;;2000", 203.8414, -2.0545},
        {"*Tau 87;Aldebaran;04:35:55.2;r16:30:33;K5|III;0.85;1457;<20,1,1>;;2000", 69.7892, -5.4673},
    };
    const double saved = OblicuidadVigente;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        OblicuidadVigente = 10.0;
        TEstrellaFija e;
        std::string c1, c2;
        ASSERT_TRUE(LeerCatalogoEstrellas(c.linea, e, c1, c2));
        EXPECT_NEAR(e.Longitud, c.longitud, 0.01);
        EXPECT_NEAR(e.Latitud, c.latitud, 0.01);
        // The reader converts at J2000 and leaves the shared obliquity there.
        EXPECT_DOUBLE_EQ(OblicuidadVigente, 23.43929);
    }
    OblicuidadVigente = saved;
}

TEST(LineaModelo, FormaDeclinacionBuscaLaLatitud) {
    // Longitude 90 with a declination equal to the obliquity lies on the ecliptic.
    TEstrellaFija e;
    std::string c1, c2;
    ASSERT_TRUE(LeerCatalogoEstrellas("Gem 1;Z;0 CN 0;23 N 26.3574", e, c1, c2));
    EXPECT_NEAR(e.Longitud, 90.0, 1e-6);
    EXPECT_NEAR(e.Latitud, 0.0, 0.002);
}

TEST(LineaModelo, LineaVaciaEsLaUnicaQueFalla) {
    TEstrellaFija e;
    std::string c1 = "x", c2 = "y";
    EXPECT_FALSE(LeerCatalogoEstrellas("", e, c1, c2));
    EXPECT_TRUE(LeerCatalogoEstrellas(";", e, c1, c2));
    EXPECT_TRUE(LeerCatalogoEstrellas("basura sin campos", e, c1, c2));
    EXPECT_EQ(e.Constelacion, "bas");
    EXPECT_FLOAT_EQ(e.Magnitud, 5.0f);
}

// The second colour is field 9 for every constellation; Cen, Sgr and Psc stars
// used to get a coordinate field there.
TEST(LineaModelo, SegundoColorEsElCampoNueveParaTodas) {
    for (const char* con : {"Cen", "Sgr", "Psc", "Ori"}) {
        SCOPED_TRACE(con);
        const std::string linea = std::string("*") + con + " Alp1;Nombre;14:39:35.9;r-60:50:07;G2|V;-0.01;5459;" +
                                  "<56,0.66,1>; ROJO ;2000";
        TEstrellaFija e;
        std::string c1, c2;
        ASSERT_TRUE(LeerCatalogoEstrellas(linea, e, c1, c2));
        EXPECT_EQ(c1, "<56,0.66,1>");
        EXPECT_EQ(c2, "ROJO");
    }
}

TEST(LatitudDeclinacion, ConvergeYVuelve) {
    const double saved = OblicuidadVigente;
    EXPECT_NEAR(LatitudDeDeclinacion(0.0, 0.0), 0.0, 1e-12);
    EXPECT_NEAR(LatitudDeDeclinacion(90.0, 23.43929), 0.0, 0.001);
    // Round trips through the equatorial conversion at the J2000 obliquity.
    for (double lon : {15.0, 120.0, 250.0, 333.0})
        for (double lat : {-8.0, -1.0, 3.0, 6.5}) {
            OblicuidadVigente = 23.43929;
            double alfa, delta;
            EclipticasAEcuatoriales(alfa, delta, lon, lat);
            EXPECT_NEAR(LatitudDeDeclinacion(lon, delta), lat, 0.003) << lon << " " << lat;
        }
    OblicuidadVigente = saved;
}

TEST(ClavesEstrella, BayerYAlternativa) {
    TEstrellaFija e;
    e.Designacion = "58";
    e.Constelacion = "Ori";
    EXPECT_EQ(NombreEstrellaBayer(e), "58ORI");
    EXPECT_EQ(NombreEstrellaAlternativo(e), "ORI");
    e.Designacion = "Alp1";
    e.Constelacion = "Cen";
    EXPECT_EQ(NombreEstrellaBayer(e), "ALP1CEN");
    e.Designacion = "2061";
    e.Constelacion = "HR";
    EXPECT_EQ(NombreEstrellaBayer(e), "2061HR");
    e.Designacion = "1234";
    e.Constelacion = "Ori";
    EXPECT_EQ(NombreEstrellaBayer(e), "1234ORI");
}

TEST_F(EntornoEstrellas, CodigoDeEstrellaIdaYVuelta) {
    for (int i : {1, 255, 256, 300, MaxEstrellas}) {
        const std::string c = CodigoDeEstrella(i);
        ASSERT_EQ(c.size(), 3u);
        EXPECT_EQ(c[0], '*');
        EXPECT_EQ(static_cast<unsigned char>(c[1]), i % 256);
        EXPECT_EQ(IndiceDeCodigoEstrella(c), i);
    }
    NumeroEstrellas = 2;
    TablaEstrellas[1].Nombre = "Regulus";
    TablaEstrellas[2].Nombre = "Spica";
    EXPECT_EQ(NombreEstrellaDeCodigo(CodigoDeEstrella(2)), "Spica");
    // Codes of no loaded star give no name instead of reading an unused record.
    EXPECT_EQ(NombreEstrellaDeCodigo(CodigoDeEstrella(3)), "");
    EXPECT_EQ(NombreEstrellaDeCodigo(std::string("*\0\0", 3)), "");
    EXPECT_EQ(NombreEstrellaDeCodigo("*"), "");
    EXPECT_EQ(NombreEstrellaDeCodigo("e"), "");
    EXPECT_EQ(IndiceDeCodigoEstrella("l"), 0);
}

TEST(PosicionDeEstrella, PrecesionSoloEnLongitud) {
    TEstrellaFija e;
    e.Longitud = 100.0f;
    e.Latitud = -3.0f;
    e.AyanamsaEpoca = 23.85f;
    double lon, lat;
    PosicionEstrella(e, 23.85, lon, lat);
    EXPECT_NEAR(lon, 100.0, 1e-5);
    EXPECT_FLOAT_EQ(static_cast<float>(lat), -3.0f);
    // A chart whose sidereal offset is 1 degree larger sees the star 1 degree further.
    PosicionEstrella(e, 24.85, lon, lat);
    EXPECT_NEAR(lon, 101.0, 1e-5);
    e.Longitud = 359.5f;
    PosicionEstrella(e, 24.85, lon, lat);
    EXPECT_NEAR(lon, 0.5, 1e-4);
}

TEST_F(EntornoEstrellas, VisibilidadDeCodigos) {
    TEstrellaFija e;
    e.Nombre = "Aldebaran";
    e.Designacion = "87";
    e.Constelacion = "Tau";
    CatalogosMansiones[1].Cuenta = 2;
    CatalogosMansiones[1].Listas[1] = " [67VIR] ";
    CatalogosMansiones[1].Listas[2] = " 74TAU ALDEBARAN ";

    struct {
        const char* seleccion;
        float latitud, magnitud;
        bool visible;
    } casos[] = {
        {"", 2.0f, 1.0f, true},
        {"", 7.5f, 1.0f, false},           // beyond the latitude limit
        {"", -7.5f, 1.0f, false},
        {"", 7.0f, 6.5f, true},            // the limits themselves are shown
        {"", 2.0f, 6.6f, false},           // too faint
        {"Ori Tau", 2.0f, 1.0f, true},     // a constellation list naming Tau
        {"Ori Gem", 2.0f, 1.0f, false},
        {"Or", 2.0f, 1.0f, true},          // two characters are no list
        {"Ori/Gem", 2.0f, 1.0f, true},     // with "/" it is a switch text, not a list
        {"/zm", 50.0f, 9.0f, true},        // listed in the active catalogue: limits ignored
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.seleccion);
        SeleccionEstrellas = c.seleccion;
        e.Latitud = c.latitud;
        e.Magnitud = c.magnitud;
        EXPECT_EQ(EstrellaVisible(e), c.visible);
    }
    // With "/zm" a star the active catalogue does not list is hidden, however bright.
    SeleccionEstrellas = "/zm";
    e.Nombre = "Betelgeuse";
    e.Constelacion = "Ori";
    e.Designacion = "58";
    e.Latitud = 0.0f;
    e.Magnitud = 0.5f;
    EXPECT_FALSE(EstrellaVisible(e));
}
