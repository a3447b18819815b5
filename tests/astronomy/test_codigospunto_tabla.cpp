// Golden table of point codes for one reference chart: every form, the five
// coordinate modes, the sidereal zodiac and the two offsets. Each expected
// value is built here from the chart's base quantities (cached bodies, house
// cusps, sidereal time, offset, obliquity) by the rules of the code language,
// with the spherical conversions written out independently.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "astronomy/busquedas.h"
#include "astronomy/carga.h"
#include "astronomy/casas.h"
#include "astronomy/codigospunto.h"
#include "astronomy/conjuntos.h"
#include "astronomy/esfera.h"
#include "test_codigospunto_referencia.h"

using namespace referencia;

namespace {

// Marks a coordinate that a row leaves unchecked. It must be tested with isnan, because NaN
// compares unequal even to itself.
constexpr double Libre = std::numeric_limits<double>::quiet_NaN();

struct Fila {
    std::string codigo;
    TOpcionesCarta opciones;
    double longitud;
    double latitud;  // NaN: not checked
    // In degrees, for both coordinates. Directly combined values allow 1e-9, most spherical
    // conversions 1e-7 or 1e-6, and the stars 1e-5 because their catalogue fields are floats.
    double tolerancia;
};

// Starts from the defaults, so a row differs from them only in the fields named by the arguments.
TOpcionesCarta Opciones(int modo, bool sideral = false, bool helio = false) {
    TOpcionesCarta o = OpcionesCartaPorDefecto();
    o.Modo = static_cast<std::uint8_t>(modo);
    o.Sideral = sideral;
    o.Helio = helio;
    return o;
}

// Goes half of the shorter arc from a towards b: for 350 and 20, Dif is 30 and the result is 5,
// where a plain mean would give 185.
double Medio(double a, double b) { return Norm(a + Dif(b, a) / 2.0); }

}  // namespace

TEST(CodigosPuntoTabla, CartaDeReferencia) {
    CartaReferencia r;
    // The two moment searches below use the shared charts. Declared after r, this guard is
    // destroyed before it, also when an ASSERT leaves the test early.
    struct Compartidas {
        Compartidas() { CrearCartasCompartidas(); }
        ~Compartidas() { LiberarCartasCompartidas(); }
    } compartidas;
    TCarta& c = r.carta;
    const double eps = c.Oblicuidad();
    const double ay = c.Ayanamsa();
    // Sidereal time comes in hours, and 15 degrees make one hour. Adding the east longitude then
    // gives the local value.
    const double gst = Norm(TiempoSidereoDeDia(c.Dia) * 15.0);
    const double lst = Norm(gst + c.Longitud);
    const double phi = c.Latitud;

    const TPosicion l = r.Cuerpo('l'), e = r.Cuerpo('e'), v = r.Cuerpo('v'), rot = r.Cuerpo('R');
    const TPosicion cometa = r.Cuerpo('H'), marte = r.Cuerpo('m'), marteHelio = r.Cuerpo('m', true);
    // The cusp routine gets neither the obliquity nor the house system as an argument, so both
    // globals are set before the loop that calls it.
    OblicuidadVigente = eps;
    SistemaCasasVigente = 0;
    // Index 0 stays unused so that cusp[n] is house n: cusp[1] is the ascendant and cusp[10] the
    // midheaven.
    double cusp[13];
    for (int n = 1; n <= 12; ++n) cusp[n] = CuspideSegunSistema(n, c.TiempoSidereo(), phi, c.Longitud);

    auto ra = [&](double lon, double lat) {
        double a, d;
        AEcuatorial(lon, lat, eps, a, d);
        return a;
    };
    auto dec = [&](double lon, double lat) {
        double a, d;
        AEcuatorial(lon, lat, eps, a, d);
        return d;
    };
    // The ecliptic point that culminates when the meridian stands at right ascension s.
    auto culmina = [&](double s) {
        double lon, lat;
        // A point of the ecliptic at right ascension s has tan(declination) = sin(s) * tan(eps).
        // Converting that pair back gives latitude 0 and the longitude wanted; s = 90 gives
        // declination eps and longitude 90.
        AEcliptica(s, std::atan(std::sin(s * Rad) * std::tan(eps * Rad)) / Rad, eps, lon, lat);
        return lon;
    };
    const double alfaLuna = ra(l.Longitud, l.Latitud), deltaLuna = dec(l.Longitud, l.Latitud);
    // Half the time above the horizon, as an angle: cos H = -tan(phi) * tan(delta). The body rises
    // when the local sidereal time is alfaLuna - H and sets at alfaLuna + H. Declination 0 gives H
    // = 90. The formula needs a body that does rise and set, which at 40.4 north means a
    // declination within 49.6 degrees of the equator.
    const double semiarco = std::acos(-std::tan(phi * Rad) * std::tan(deltaLuna * Rad)) / Rad;
    // RegenteDeSigno turns the longitude into a body letter, using the table named by 'R' or 'r';
    // the expected value is where that body stands.
    auto regente = [&](char tabla, double lon) { return r.Cuerpo(RegenteDeSigno(tabla, lon)).Longitud; };
    const double parte = Norm(cusp[1] - e.Longitud + l.Longitud);
    // Nested midpoints, not a mean of three: Moon and Venus first, then the Sun. With Moon 0,
    // Venus 60 and Sun 120 the steps give 30 and then 75, not 60, so the order matters.
    const double medioLVE = Medio(e.Longitud, Medio(l.Longitud, v.Longitud));
    double lonM, latM;
    AEcliptica(Norm(gst - 69.0), 78.5, eps, lonM, latM);
    // Geomagnetic latitude: the angle from the equator of the pole at
    // right ascension gst - 69, declination 78.5.
    auto latitudGeomagnetica = [&](double lon, double lat) {
        const double a = ra(lon, lat) * Rad, d = dec(lon, lat) * Rad, ap = (gst - 69.0) * Rad, dp = 78.5 * Rad;
        // The sum is the cosine of the distance from the pole, and its arcsine is 90 minus that
        // distance: 90 at the pole itself, 0 a quarter circle away.
        return static_cast<double>(
            std::asin(std::sin(d) * std::sin(dp) + std::cos(d) * std::cos(dp) * std::cos(a - ap)) / Rad);
    };
    double alturaLuna;
    // The return value is the longitude of the row and the first argument receives the altitude.
    // These expectations use the program's own sphere routines, so the horizontal and domal Moon
    // rows check the values fed to them and not the formulas.
    const double horizontalLuna = AzimutMas90(alturaLuna, phi, alfaLuna, deltaLuna, lst);
    double sinUso;
    const double domalLuna = PosicionDomal(sinUso, phi, lst, alfaLuna, deltaLuna);

    // The moment searches: the last new moon and the Moon's last ascending node.
    TPosicion lunacion, nodo;
    // Count 0 corresponds to the byte 0x80 in ".el\x80", since counts are stored with 128 added.
    // It is an ASSERT because several rows are built from this result.
    ASSERT_TRUE(MomentoDeConjuncion('e', 'l', 0, lunacion, c.Dia));
    // The search gets a copy, so the chart's own day, compared with p.Dia at the end, cannot
    // change through it.
    double diaNodo = c.Dia;
    ASSERT_TRUE(BuscarExtremo(diaNodo, "/<l", nodo));

    const TOpcionesCarta ecl = Opciones(ModoEcliptica), ar = Opciones(ModoAscensionRecta),
                         hor = Opciones(ModoHorizontal), dom = Opciones(ModoDomal),
                         geo = Opciones(ModoGeomagnetico), sid = Opciones(ModoEcliptica, true),
                         helio = Opciones(ModoEcliptica, false, true);
    TOpcionesCarta divisiones = ecl, desplazada = ecl;
    divisiones.DesplazarDivisiones = 1;
    // The row expects one division of 30 degrees, 360 / 12, with the division count left at its
    // default.
    divisiones.Desplazamiento = 1.0;
    desplazada.DesplazarAR = 1;
    // The row expects 10 degrees less in right ascension with the declination kept, so the Moon is
    // shifted in equatorial coordinates and converted back.
    desplazada.Desplazamiento = 10.0;
    desplazada.Tasa = 1.0;
    double lonDesplazada, latDesplazada;
    AEcliptica(Norm(alfaLuna - 10.0), deltaLuna, eps, lonDesplazada, latDesplazada);

    // Bytes after a letter are numbers. In "%e\x02\x04" part 2 of 4 lies (2 - 1) * 360 / 4 = 90
    // degrees on. In "|e\x03\x06" the arc is 120 degrees along a circle through the pole: past 90
    // the latitude falls back to 60 and the longitude turns by 180. Part 6 of 6 is 300 degrees,
    // latitude -60. The "g" bytes are base-128 digits of arcseconds with 128 added, so 0x81 0x80
    // 0x80 is 16384 / 3600, about 4.551 degrees.
    const std::vector<Fila> filas = {
        // Bodies, cusps and fixed points, ecliptic.
        {"l", ecl, l.Longitud, l.Latitud, 1e-9},
        {"lxyz", ecl, l.Longitud, l.Latitud, 1e-9},  // a long code led by a body letter is the body
        {"m", helio, marteHelio.Longitud, marteHelio.Latitud, 1e-9},
        {"m", ecl, marte.Longitud, marte.Latitud, 1e-9},
        {"a", ecl, cusp[1], 0.0, 1e-9},
        {"1", ecl, cusp[1], 0.0, 1e-9},
        {"1x", ecl, cusp[1], 0.0, 1e-9},
        {"ae", ecl, cusp[1], 0.0, 1e-9},
        {"5", ecl, cusp[5], 0.0, 1e-9},
        {"c", ecl, cusp[10], 0.0, 1e-9},
        {"o", ecl, cusp[11], 0.0, 1e-9},
        {"d", ecl, cusp[12], 0.0, 1e-9},
        {"G", ecl, 0.0, 0.0, 1e-12},
        {"Gl", ecl, 0.0, 0.0, 1e-12},
        {"W", ecl, culmina(gst), Libre, 1e-7},
        {"M", ecl, lonM, latM, 1e-7},
        {"F", ecl, Norm(std::fmod(c.Dia / 365.2422, 1.0) * 360.0), 0.0, 1e-7},
        {"*", ecl, Norm(ay + 100.0 - 23.85), -5.5, 1e-5},
        {"*x", ecl, Norm(ay + 100.0 - 23.85), -5.5, 1e-5},
        {std::string("*\x2C\x01", 3), ecl, Norm(ay + 250.25 - 23.85), 2.0, 1e-5},
        // Differences.
        {"el", ecl, Norm(l.Longitud - e.Longitud), 0.0, 1e-9},
        {"Rl", ecl, Norm(l.Longitud - rot.Longitud), 0.0, 1e-9},
        {"Hm", ecl, Norm(marte.Longitud - cometa.Longitud), 0.0, 1e-9},
        // Arcs, axis points and fixed longitudes.
        {"%e\x02\x04", ecl, Norm(e.Longitud + 90.0), 0.0, 1e-9},
        {"=e\x02\x04", ecl, Norm(e.Longitud + 90.0), phi, 1e-9},
        {"|e\x02\x04", ecl, e.Longitud, 90.0, 1e-9},
        {"|e\x03\x04", ecl, Norm(e.Longitud + 180.0), 0.0, 1e-9},
        {"|e\x03\x06", ecl, Norm(e.Longitud + 180.0), 60.0, 1e-9},
        {"|e\x06\x06", ecl, e.Longitud, -60.0, 1e-9},
        {"g\x80\x80\x80", ecl, 0.0, 0.0, 1e-12},
        {"g\x81\x80\x80", ecl, 128.0 * 128.0 / 3600.0, 0.0, 1e-12},
        {"g\x80\x80\x8A", ecl, 10.0 / 3600.0, 0.0, 1e-12},
        {"g\x7F\x80\x80", ecl, 360.0 - 128.0 * 128.0 / 3600.0, 0.0, 1e-9},  // below 128: counted back from 0
        {"^cl", ecl, culmina(alfaLuna), 0.0, 1e-6},
        {"^clx", ecl, culmina(alfaLuna), 0.0, 1e-6},
        {"^al", ecl, Norm(culmina(Norm(alfaLuna - semiarco)) + 90.0), 0.0, 1e-6},
        {"^alx", ecl, culmina(Norm(alfaLuna - semiarco)), 0.0, 1e-6},
        {"^dl", ecl, Norm(culmina(Norm(alfaLuna + semiarco)) - 90.0), 0.0, 1e-6},
        {"^fl", ecl, Norm(culmina(Norm(alfaLuna + 180.0)) + 180.0), 0.0, 1e-6},
        // Conjunction points and orbital events.
        {".el\x80", ecl, lunacion.Longitud, lunacion.Latitud, 1e-9},
        {".LL\x80", ecl, Norm(cusp[1] - (l.Longitud - lunacion.Longitud)), lunacion.Latitud, 1e-9},
        {".L2\x80", ecl, Norm(l.Longitud - lunacion.Longitud + parte), lunacion.Latitud, 1e-9},
        {"/<l", ecl, nodo.Longitud, nodo.Latitud, 1e-9},
        {".el\x80", ar, ra(lunacion.Longitud, lunacion.Latitud), dec(lunacion.Longitud, lunacion.Latitud), 1e-7},
        {".el\x80", sid, Norm(lunacion.Longitud - ay), lunacion.Latitud, 1e-9},
        {"/<l", sid, Norm(nodo.Longitud - ay), nodo.Latitud, 1e-9},
        // Rulers, midpoints and parts.
        {"Rel", ecl, regente('R', Norm(l.Longitud - e.Longitud)), Libre, 1e-9},
        {"R/ael", ecl, regente('R', parte), Libre, 1e-9},
        {"r/ael", ecl, regente('r', parte), Libre, 1e-9},
        {"$lve", ecl, medioLVE, 0.0, 1e-9},
        {"/l|v", ecl, Medio(l.Longitud, v.Longitud), 0.0, 1e-9},
        {"/ael", ecl, parte, 0.0, 1e-9},
        // Right ascension.
        {"l", ar, alfaLuna, deltaLuna, 1e-7},
        {"a", ar, ra(cusp[1], 0.0), Libre, 1e-7},
        {"G", ar, 0.0, 0.0, 1e-9},
        {"*", ar, ra(Norm(ay + 100.0 - 23.85), -5.5), dec(Norm(ay + 100.0 - 23.85), -5.5), 1e-5},
        {"el", ar, Norm(alfaLuna - ra(e.Longitud, e.Latitud)), 0.0, 1e-7},
        {"/ael", ar, ra(parte, 0.0), dec(parte, 0.0), 1e-7},
        {"$lve", ar, Medio(ra(e.Longitud, e.Latitud), Medio(alfaLuna, ra(v.Longitud, v.Latitud))), 0.0, 1e-7},
        {"/l|v", ar, Medio(alfaLuna, ra(v.Longitud, v.Latitud)), 0.0, 1e-7},
        {"%e\x02\x04", ar, ra(Norm(e.Longitud + 90.0), 0.0), dec(Norm(e.Longitud + 90.0), 0.0), 1e-7},
        // The culminating point has right ascension S itself; the axis turn comes after.
        {"^al", ar, Norm(alfaLuna - semiarco + 90.0), Libre, 1e-6},
        // Horizontal and domal.
        {"l", hor, horizontalLuna, alturaLuna, 1e-7},
        {"l", dom, domalLuna, 0.0, 1e-7},
        {"a", dom, 0.0, Libre, 1e-6},
        {"c", dom, 270.0, Libre, 1e-6},
        {"o", dom, 300.0, Libre, 1e-6},
        // Geomagnetic: the latitude by the spherical law of cosines.
        {"G", geo, Libre, latitudGeomagnetica(0.0, 0.0), 1e-4},
        {"l", geo, Libre, latitudGeomagnetica(l.Longitud, l.Latitud), 1e-4},
        // Sidereal zodiac: the offset comes off once, whatever the form.
        {"l", sid, Norm(l.Longitud - ay), l.Latitud, 1e-9},
        {"a", sid, Norm(cusp[1] - ay), 0.0, 1e-9},
        {"G", sid, Norm(-ay), 0.0, 1e-9},
        {"el", sid, Norm(l.Longitud - e.Longitud), 0.0, 1e-9},
        {"*", sid, 100.0 - 23.85, -5.5, 1e-5},
        {"/ael", sid, Norm(parte - ay), 0.0, 1e-9},
        {"$lve", sid, Norm(medioLVE - ay), 0.0, 1e-9},
        {"%e\x02\x04", sid, Norm(e.Longitud + 90.0 - ay), 0.0, 1e-9},
        {"^cl", sid, Norm(culmina(alfaLuna) - ay), 0.0, 1e-6},
        {"R/ael", sid, Norm(regente('R', Norm(parte - ay)) - ay), Libre, 1e-9},
        {"W", sid, culmina(gst), Libre, 1e-7},
        // Offsets of the record.
        {"l", divisiones, Norm(l.Longitud + 30.0), l.Latitud, 1e-9},
        {"l", desplazada, lonDesplazada, latDesplazada, 1e-6},
    };

    for (const Fila& f : filas) {
        // All rows share the same checks, so this text tells which code and mode failed.
        SCOPED_TRACE("código '" + f.codigo + "' modo " + std::to_string(f.opciones.Modo) +
                     (f.opciones.Sideral ? " sideral" : ""));
        TPosicion p;
        // An unreadable code ends the test here, since p would hold nothing worth comparing; the
        // later EXPECT checks let the remaining rows run.
        ASSERT_TRUE(PosicionPorCodigo(c, f.opciones, f.codigo, p));
        if (!std::isnan(f.longitud)) {
            // The comparison goes through Dif so that 359.9999999999 and 0 count as neighbours and
            // not as a whole turn apart.
            EXPECT_NEAR(Dif(p.Longitud, f.longitud), 0.0, f.tolerancia);
        }
        if (!std::isnan(f.latitud)) {
            EXPECT_NEAR(p.Latitud, f.latitud, f.tolerancia);
        }
        // The day is the chart's even for ".el\x80" and "/<l", whose events lie earlier: their
        // positions come from the event, the date does not.
        EXPECT_EQ(p.Dia, c.Dia);
        // At most seven bytes of the code are kept. The codes in the table are shorter, so each
        // must come back whole.
        EXPECT_EQ(p.Codigo, f.codigo.substr(0, 7));
        // The offset is reported exactly in each row, tropical ones included, where it is not
        // subtracted from the longitude.
        EXPECT_EQ(p.Ayanamsa, ay);
    }
}
