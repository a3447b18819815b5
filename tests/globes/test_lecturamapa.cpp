/*
 * Checks how a mouse position over a chart or map becomes the two readout texts, and how the last
 * position read on a map becomes a birth record's second place. Most checks set the shared globals
 * LecturaRaton and LecturaMapa, pass a mode and pixel to CoordenadasRaton, then compare the texts
 * or the stored UltimaLatitud and UltimaLongitud. LugarDesdeMapa takes no coordinates, so a
 * reading must come before it. The globe inverse is also called directly, against a projection
 * worked out here.
 */
#include <cmath>

#include "astronomy/esfera.h"
#include "chartdrawing/pintorcarta.h"
#include "entorno_globos.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "globes/lecturamapa.h"
#include "platform/texto1252.h"

using namespace pruebas_globos;

namespace {

class LecturaMapaPrueba : public EntornoGlobos {
protected:
    // The map state is reset before each test because the tests overwrite single fields and count
    // on start values in the rest.
    void SetUp() override {
        EntornoGlobos::SetUp();
        IniciarLecturaMapa();
        rueda_ = LecturaRaton;
    }
    // Both globals outlive the fixture, so they are put back before the base environment is torn
    // down.
    void TearDown() override {
        LecturaRaton = rueda_;
        IniciarLecturaMapa();
        EntornoGlobos::TearDown();
    }
    std::pair<std::string, std::string> Leer(const std::string& modo, int x, int y, int ancho = 500) {
        // The "?" marks show whether the call wrote anything: an unknown mode leaves both, while
        // an empty text means it was written empty.
        std::string i = "?", d = "?";
        CoordenadasRaton(modo, x, y, ancho, i, d);
        return {i, d};
    }
    TLecturaRaton rueda_;
};

std::string Lon(double grados) {
    std::string t;
    LongitudATexto(t, grados);
    return " " + t;
}

}  // namespace

TEST_F(LecturaMapaPrueba, PixelesYModoDesconocido) {
    EXPECT_EQ(Leer("b", 10, 20), (std::pair<std::string, std::string>{" X 10", " Y 20"}));
    EXPECT_EQ(Leer("x", 10, 20), (std::pair<std::string, std::string>{"?", "?"}));
    EXPECT_EQ(Leer("", 10, 20), (std::pair<std::string, std::string>{"?", "?"}));
}

TEST_F(LecturaMapaPrueba, RuedaDaLaLongitudZodiacal) {
    // Centre (100, 100) without rotation. Longitude 0 lies to the left and grows counterclockwise
    // on screen, through 90 below and 180 on the right.
    LecturaRaton = {100, 100, 0.0};
    EXPECT_EQ(Leer("c", 150, 100).first, Lon(180.0));  // right of the centre
    EXPECT_EQ(Leer("c", 100, 50).first, Lon(270.0));   // above
    EXPECT_EQ(Leer("c", 100, 150).first, Lon(90.0));   // below
    EXPECT_EQ(Leer("c", 100, 150).second, "");
    // The rotation is added to the angle: 180 + 30 = 210 on the right.
    LecturaRaton.Rotacion = 30.0;
    EXPECT_EQ(Leer("c", 150, 100).first, Lon(210.0));
}

TEST_F(LecturaMapaPrueba, MapaPlanoLimitaLatitudYPasaLongitudesAlOeste) {
    // Start values: row 0 reads 90, every later row -90, every column 0.
    EXPECT_EQ(Leer("g", 7, 0).first, " " + AnguloATextoHemisferio("NS", 90.0));
    EXPECT_EQ(Leer("g", 7, 3).first, " " + AnguloATextoHemisferio("NS", -90.0));
    EXPECT_EQ(Leer("g", 7, 3).second, " " + AnguloATextoHemisferio("EW", 0.0));

    TLecturaMapa& l = LecturaMapa;
    l.MapaX0 = 10;
    l.MapaYSur = 190;
    l.MapaGradosX = 1;
    l.MapaGradosY = 1;
    // The comma operator makes the reading run before the field is looked at. Longitude is (200 -
    // 10) * 1 = 190, wrapped to -170; latitude is (190 - 100) * 1 - 90 = 0.
    EXPECT_DOUBLE_EQ((Leer("ge", 200, 100), l.UltimaLongitud), -170.0);
    EXPECT_DOUBLE_EQ(l.UltimaLatitud, 0.0);
    EXPECT_EQ(Leer("ge", 200, 100).second, " " + AnguloATextoHemisferio("EW", -170.0));
    // Row 5 would give 190 - 5 - 90 = 95, held at 90; row 400 gives -300, held at -90.
    EXPECT_DOUBLE_EQ((Leer("g", 50, 5), l.UltimaLatitud), 90.0);    // above the map
    EXPECT_DOUBLE_EQ((Leer("g", 50, 400), l.UltimaLatitud), -90.0); // below it
}

TEST_F(LecturaMapaPrueba, PistaDeAscensionYClicGuardanLaUltimaPosicion) {
    TLecturaMapa& l = LecturaMapa;
    l.MapaX0 = 0;
    l.MapaYSur = 180;
    l.MapaGradosX = 1;
    l.MapaGradosY = 1;
    Leer("g", 30, 140);  // latitude -50, longitude 30
    // Mode "gz" answers with a hint and must leave the stored position alone, or the next click
    // would take the wrong place.
    EXPECT_EQ(Leer("gz", 300, 10), (std::pair<std::string, std::string>{" Use Ascensión"_cp, " Recta"}));
    EXPECT_DOUBLE_EQ(l.UltimaLatitud, -50.0);
    EXPECT_DOUBLE_EQ(l.UltimaLongitud, 30.0);

    TRegistroNatal r;
    r.Fecha = "3/4/1990";
    r.Lugares[1].Hora = "7:00";
    // The first click creates the second place: LugarActivo counts from 1, so 2 means Lugares[1].
    // The old "7:00" there is replaced by "0:00", and the date comes from the record.
    LugarDesdeMapa(r);
    EXPECT_EQ(r.Copias, 2);
    EXPECT_EQ(r.LugarActivo, 2);
    EXPECT_EQ(r.Lugares[1].Numero, 0);
    EXPECT_EQ(r.Lugares[1].Hora, "0:00");
    EXPECT_EQ(r.Lugares[1].Fecha, "3/4/1990");
    EXPECT_EQ(r.Lugares[1].Lugar, "mapa");
    EXPECT_EQ(r.Lugares[1].Latitud, CortarTexto(AnguloATextoHemisferio("NS", -50.0), 12));
    EXPECT_EQ(r.Lugares[1].Longitud, CortarTexto(AnguloATextoHemisferio("EW", 30.0), 12));

    // A record with its own second place keeps its time and date.
    r.Lugares[1].Hora = "9:15";
    r.Fecha = "1/1/2000";
    Leer("g", 200, 100);
    // Copias is already 2 here, so only the position changes: x = 200 wraps to -160, and the new
    // r.Fecha is not copied.
    LugarDesdeMapa(r);
    EXPECT_EQ(r.Lugares[1].Hora, "9:15");
    EXPECT_EQ(r.Lugares[1].Fecha, "3/4/1990");
    EXPECT_EQ(r.Lugares[1].Longitud, CortarTexto(AnguloATextoHemisferio("EW", -160.0), 12));
}

TEST_F(LecturaMapaPrueba, GloboFueraDelDiscoYSinSuperficieDaCero) {
    TLecturaMapa& l = LecturaMapa;
    l.CentroGloboX = 250;
    l.CentroGloboY = 250;
    l.RadioGlobo = 0.4;
    l.UltimaLatitud = l.UltimaLongitud = 33;
    const auto t = Leer("gg", 495, 250, 500);  // 0.49 of the width from the centre
    EXPECT_DOUBLE_EQ(l.UltimaLatitud, 0.0);
    EXPECT_DOUBLE_EQ(l.UltimaLongitud, 0.0);
    EXPECT_EQ(t.first, " " + AnguloATextoHemisferio("NS", 0.0));
    TRegistroNatal r;
    LugarDesdeMapa(r);
    EXPECT_EQ(r.Lugares[1].Latitud, CortarTexto(AnguloATextoHemisferio("NS", 0.0), 12));

    // Before the surface is laid out its width is 0: off the globe, no division.
    double lat = 5, lon = 5;
    // True means the point is off the globe; the coordinates are still set, to 0.
    EXPECT_TRUE(PuntoGloboALatLon(250, 250, 250, 250, 0.0, lat, lon));
    EXPECT_EQ(lat, 0.0);
    EXPECT_EQ(lon, 0.0);
    l.UltimaLatitud = 12;
    Leer("gg", 260, 250, 0);
    EXPECT_EQ(l.UltimaLatitud, 0.0);
}

TEST_F(LecturaMapaPrueba, GloboInvierteLaVistaDirecta) {
    // The globe seen from above latitude 35, longitude 20.
    const double r = M_PI / 180;
    // P points from the globe's centre to the viewer, E is screen right (east) and N = P x E is
    // screen up (north), all of unit length.
    const Dir P{std::cos(35 * r) * std::cos(20 * r), std::cos(35 * r) * std::sin(20 * r), std::sin(35 * r)};
    Dir E{-P.y, P.x, 0};
    const double le = std::hypot(E.x, E.y);
    E = {E.x / le, E.y / le, 0};
    const Dir N{P.y * E.z - P.z * E.y, P.z * E.x - P.x * E.z, P.x * E.y - P.y * E.x};
    TLecturaMapa& l = LecturaMapa;
    // Each axis vector holds one row of the matrix whose columns are E, N and P.
    AsignarVector(l.EjeGloboX, E.x, N.x, P.x);
    AsignarVector(l.EjeGloboY, E.y, N.y, P.y);
    AsignarVector(l.EjeGloboZ, E.z, N.z, P.z);
    l.RadioGlobo = 0.4;
    const double escala = 500, cx = 250, cy = 260;
    int vistos = 0;
    for (int lat = -80; lat <= 80; lat += 10)
        for (int lon = -180; lon < 180; lon += 15) {
            const Dir w{std::cos(lat * r) * std::cos(lon * r), std::cos(lat * r) * std::sin(lon * r), std::sin(lat * r)};
            const double e = E.x * w.x + E.y * w.y + E.z * w.z, n = N.x * w.x + N.y * w.y + N.z * w.z,
                         p = P.x * w.x + P.y * w.y + P.z * w.z;
            // Points with negative p are hidden behind the disc and share their pixel with a
            // visible one, so they cannot be recovered. Near the rim a tiny pixel error becomes a
            // large angle, hence 0.3 rather than 0.
            if (p < 0.3) continue;
            ++vistos;
            double la = 0, lo = 0;
            // The n term is subtracted because screen y grows downwards.
            ASSERT_FALSE(PuntoGloboALatLon(cx + escala * l.RadioGlobo * e, cy - escala * l.RadioGlobo * n, cx, cy, escala,
                                           la, lo));
            EXPECT_NEAR(la, lat, 1e-4) << lat << " " << lon;
            // Compared modulo 360, since -180 and 180 are the same meridian.
            EXPECT_NEAR(std::remainder(lo - lon, 360.0), 0.0, 1e-4) << lat << " " << lon;
            EXPECT_LE(lo, 180.0);
        }
    // Guards against the loop passing because it skipped nearly all points.
    EXPECT_GT(vistos, 50);
}
