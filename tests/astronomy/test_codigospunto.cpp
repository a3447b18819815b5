// Point codes: published reference values, the reading rules of the code
// language, speeds, offsets, the option prefixes, traces, and malformed codes
// that must give false instead of stopping anything.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "astronomy/carga.h"
#include "astronomy/casas.h"
#include "astronomy/codigospunto.h"
#include "astronomy/servicioscarta.h"
#include "foundations/calendario.h"
#include "platform/archivos.h"
#include "test_codigospunto_referencia.h"

using namespace referencia;

namespace {

TPosicion Evaluar(TEfemerides& c, const std::string& codigo, const TOpcionesCarta& o = OpcionesCarta) {
    TPosicion p;
    EXPECT_TRUE(PosicionPorCodigo(c, o, codigo, p)) << codigo;
    return p;
}

}  // namespace

// Published values (J. Meeus, Astronomical Algorithms, 2nd ed.): the Moon of
// example 47.a, the Sun of example 25.b, Venus of example 33.a (all 0h TD,
// apparent, of the date) and the mean sidereal time of example 12.a. The
// tolerances are those of the program's low-precision theories.
TEST(CodigosPunto, ValoresPublicados) {
    CartaReferencia r;
    struct Caso {
        int anio, mes, dia;
        const char* codigo;
        double longitud, latitud, distanciaKm, tolerancia;
    };
    const Caso casos[] = {
        {1992, 4, 12, "l", 133.162655, -3.229126, 368409.7, 0.005},
        {1992, 10, 13, "e", 199.907372, 0.0, 0.99760775 * 149597870.7, 0.01},
        {1992, 12, 20, "v", 313.08102, -2.08474, 0.910947 * 149597870.7, 0.005},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        TCarta c;
        c.FijarFecha(FechaANumeroDia(k.anio, k.mes, k.dia, 0, 0, 0));
        const TPosicion p = Evaluar(c, k.codigo);
        EXPECT_NEAR(Dif(p.Longitud, k.longitud), 0.0, k.tolerancia);
        EXPECT_NEAR(p.Latitud, k.latitud, k.tolerancia);
        EXPECT_NEAR(p.Distancia / k.distanciaKm, 1.0, 1e-4);
    }
    // "W" is the ecliptic point on the Greenwich meridian: its right ascension
    // is the sidereal time, 13h 10m 46.3668s on 1987 April 10, 0h UT.
    TCarta c;
    c.FijarFecha(FechaANumeroDia(1987, 4, 10, 0, 0, 0));
    const TPosicion w = Evaluar(c, "W");
    double a, d;
    AEcuatorial(w.Longitud, 0.0, c.Oblicuidad(), a, d);
    EXPECT_NEAR(Dif(a, (13 + 10 / 60.0 + 46.3668 / 3600.0) * 15.0), 0.0, 0.005);
    EXPECT_EQ(w.Distancia, 6380.0);
}

// The ascendant and the midheaven of the reference chart by the textbook
// formulas, worked apart from the house routines.
TEST(CodigosPunto, AscendenteYMedioCieloAMano) {
    CartaReferencia r;
    const double eps = r.carta.Oblicuidad() * Rad, ramc = r.carta.TiempoSidereoLocal() * Rad,
                 phi = r.carta.Latitud * Rad;
    const double asc = Norm(static_cast<double>(
        std::atan2(std::cos(ramc), -(std::sin(ramc) * std::cos(eps) + std::tan(phi) * std::sin(eps))) / Rad));
    const double mc = Norm(static_cast<double>(std::atan2(std::sin(ramc), std::cos(ramc) * std::cos(eps)) / Rad));
    EXPECT_NEAR(Dif(Evaluar(r.carta, "a").Longitud, asc), 0.0, 1e-6);
    EXPECT_NEAR(Dif(Evaluar(r.carta, "c").Longitud, mc), 0.0, 1e-6);
}

TEST(CodigosPunto, LecturaDeLasFormas) {
    CartaReferencia r;
    TCarta& c = r.carta;
    // A code beginning with a cusp character, "G" or "M" is never a difference.
    EXPECT_EQ(Evaluar(c, "1").Longitud, Evaluar(c, "a").Longitud);
    EXPECT_EQ(Evaluar(c, "ae").Longitud, Evaluar(c, "a").Longitud);
    EXPECT_EQ(Evaluar(c, "Ml").Longitud, Evaluar(c, "M").Longitud);
    // "R" alone is the synodic solar-rotation point; "Rl" a difference.
    EXPECT_EQ(Evaluar(c, "R").Longitud, r.Cuerpo('R').Longitud);
    EXPECT_NEAR(Evaluar(c, "Rl").Longitud, Norm(r.Cuerpo('l').Longitud - r.Cuerpo('R').Longitud), 1e-9);
    // "Hm" is Mars minus the comet, not Mars under the heliocentric prefix.
    EXPECT_NEAR(Evaluar(c, "Hm").Longitud, Norm(r.Cuerpo('m').Longitud - r.Cuerpo('H').Longitud), 1e-9);
    // The neutral fields of a code: distance 1 for cusps and differences,
    // fixed distances for the synthetic points.
    EXPECT_EQ(Evaluar(c, "a").Distancia, 1.0);
    EXPECT_EQ(Evaluar(c, "el").Distancia, 1.0);
    EXPECT_EQ(Evaluar(c, "G").Distancia, 149597870.7);
    EXPECT_EQ(Evaluar(c, "F").Distancia, 149597870.7);
    EXPECT_EQ(Evaluar(c, "M").Distancia, 6380.0);
    EXPECT_EQ(Evaluar(c, "*").Distancia, DistanciaEstrellas);
    // The Earth's rotation on cusps and on the synthetic points.
    for (const char* codigo : {"a", "c", "W", "M"}) {
        const TPosicion p = Evaluar(c, codigo);
        EXPECT_EQ(p.VelLongitud, RotacionTierraDiaria) << codigo;
        EXPECT_NEAR(p.VelLatitud, 4.0 * c.Oblicuidad(), 1e-12) << codigo;
    }
}

TEST(CodigosPunto, CuspidesFueraDeRango) {
    CartaReferencia r;
    const TOpcionesCarta o = OpcionesCartaPorDefecto();
    const double primera = CuspideEnModo(r.carta, o, 1);
    struct Caso { int n, igual; };
    for (const Caso k : {Caso{13, 1}, Caso{25, 1}, Caso{0, 12}, Caso{-1, 11}, Caso{-12, 12}, Caso{24, 12}})
        EXPECT_EQ(CuspideEnModo(r.carta, o, k.n), CuspideEnModo(r.carta, o, k.igual)) << k.n;
    OpcionesCarta.DesplazarDivisiones = 1;
    OpcionesCarta.Desplazamiento = 2.0;
    OpcionesCarta.Divisiones = 12.0;
    EXPECT_NEAR(Dif(Cuspide(r.carta, 1), primera + 60.0), 0.0, 1e-9);
    // A division count of 0 cannot place the offset; the cusp stays as it is.
    OpcionesCarta.Divisiones = 0.0;
    EXPECT_EQ(Cuspide(r.carta, 1), primera);
}

TEST(CodigosPunto, CicloYModoFicticio) {
    CartaReferencia r;
    TCarta c;
    c.FijarFecha(182.6211);
    EXPECT_NEAR(Evaluar(c, "F").Longitud, 180.0, 1e-9);
    EXPECT_NEAR(Evaluar(c, "F").VelLongitud, 1.0 / 365.2422, 1e-15);
    ModoFicticio = true;
    c.FijarFecha(51.0);
    const TPosicion luna = Evaluar(c, "l");
    EXPECT_EQ(luna.Longitud, 0.0);
    EXPECT_EQ(luna.VelLongitud, 1.0 / 25.5);
    EXPECT_EQ(luna.Latitud, 0.0);
    // Every code is fictitious in this mode: cusps and stars too, with the
    // one-day period of an unlisted letter.
    EXPECT_NEAR(Evaluar(c, "e").Longitud, 51.0 / 27.0 * 360.0 - 360.0, 1e-9);
    EXPECT_EQ(Evaluar(c, "a").Longitud, 0.0);
}

TEST(CodigosPunto, Velocidades) {
    CartaReferencia r;
    TCarta& c = r.carta;
    const TPosicion l = r.Cuerpo('l'), e = r.Cuerpo('e'), v = r.Cuerpo('v');
    const TPosicion dif = Evaluar(c, "el");
    EXPECT_NEAR(dif.VelLongitud, l.VelLongitud - e.VelLongitud, 1e-12);
    EXPECT_NEAR(dif.VelLatitud, l.VelLatitud - e.VelLatitud, 1e-12);
    EXPECT_NEAR(Evaluar(c, "$lve").VelLongitud, (l.VelLongitud + v.VelLongitud + e.VelLongitud) / 3.0, 1e-12);
    EXPECT_NEAR(Evaluar(c, "/ael").VelLongitud, RotacionTierraDiaria - e.VelLongitud + l.VelLongitud, 1e-9);
    EXPECT_EQ(Evaluar(c, "%l\x02\x04").VelLongitud, l.VelLongitud);
    EXPECT_EQ(Evaluar(c, "g\x81\x80\x80").VelLongitud, 0.0);
    // In right ascension the speeds are those of the point one day on.
    TOpcionesCarta ar = OpcionesCartaPorDefecto();
    ar.Modo = ModoAscensionRecta;
    const double eps = c.Oblicuidad();
    double a0, d0, a1, d1;
    AEcuatorial(l.Longitud, l.Latitud, eps, a0, d0);
    AEcuatorial(l.Longitud + l.VelLongitud, l.Latitud + l.VelLatitud, eps, a1, d1);
    const TPosicion p = Evaluar(c, "l", ar);
    EXPECT_NEAR(p.VelLongitud, Dif(a1, a0), 1e-7);
    EXPECT_NEAR(p.VelLatitud, d1 - d0, 1e-7);
    EXPECT_EQ(p.VelDistancia, l.VelDistancia);
}

// A chart moved within DeltaCache reads its bodies from the cache moved on by
// their speeds, while cusps are taken for the moment itself: no code is moved
// twice.
TEST(CodigosPunto, ExtrapolacionDentroDeDeltaCache) {
    CartaReferencia r;
    TCarta& c = r.carta;
    const TPosicion antes = Evaluar(c, "l");
    DeltaCache = 10.0;
    c.AvanzarDias(3.0);
    ASSERT_EQ(c.DiasDesdeCache, 3.0);
    const TPosicion luna = Evaluar(c, "l");
    EXPECT_NEAR(luna.Longitud, Norm(antes.Longitud + 3.0 * antes.VelLongitud), 1e-9);
    EXPECT_EQ(luna.Dia, c.Dia);
    TCarta nueva;
    nueva.FijarLugar(0.0, c.Latitud, c.Longitud);
    DeltaCache = 0.0;
    nueva.FijarFecha(c.Dia);
    EXPECT_NEAR(Dif(Evaluar(c, "a").Longitud, Evaluar(nueva, "a").Longitud), 0.0, 1e-9);
    EXPECT_NEAR(Dif(Evaluar(c, "W").Longitud, Evaluar(nueva, "W").Longitud), 0.0, 1e-9);
    // A difference of a body and a cusp refers to one moment.
    EXPECT_NEAR(Dif(Evaluar(c, "la").Longitud, Evaluar(nueva, "a").Longitud - luna.Longitud), 0.0, 1e-9);
}

TEST(CodigosPunto, Estrellas) {
    CartaReferencia r;
    TCarta& c = r.carta;
    TPosicion p;
    EXPECT_TRUE(PosicionPorCodigo(c, OpcionesCarta, "*", p));
    LimiteMagnitudEstrellas = 0.5;  // star 1 has magnitude 1
    EXPECT_FALSE(PosicionPorCodigo(c, OpcionesCarta, "*", p));
    LimiteMagnitudEstrellas = 20.0;
    LimiteLatitudEstrellas = 5.0;  // star 1 lies at -5.5
    EXPECT_FALSE(PosicionPorCodigo(c, OpcionesCarta, "*", p));
    EXPECT_TRUE(PosicionPorCodigo(c, OpcionesCarta, std::string("*\x2C\x01", 3), p));
    LimiteLatitudEstrellas = 90.0;
    SeleccionEstrellas = "SCO";
    EXPECT_FALSE(PosicionPorCodigo(c, OpcionesCarta, "*", p));
    EXPECT_TRUE(PosicionPorCodigo(c, OpcionesCarta, std::string("*\x2C\x01", 3), p));
    SeleccionEstrellas = "SCO/";  // a "/" lets every constellation through
    EXPECT_TRUE(PosicionPorCodigo(c, OpcionesCarta, "*", p));
}

TEST(CodigosPunto, PoloGeomagnetico) {
    CartaReferencia r;
    const TPosicion m = Evaluar(r.carta, "M");
    const double alfa = Norm(TiempoSidereoDeDia(r.carta.Dia) * 15.0 - 69.0);
    EXPECT_NEAR(PoloGeomagneticoCielo.Longitud, alfa, 1e-9);
    EXPECT_EQ(PoloGeomagneticoCielo.Latitud, 78.5);
    EXPECT_EQ(PoloGeomagneticoEcliptica.Longitud, m.Longitud);
    EXPECT_EQ(PoloGeomagneticoEcliptica.Latitud, m.Latitud);
    // The pole itself lies at geomagnetic latitude 90.
    double lon, lat;
    EcuatorialesAGeomagneticas(TiempoSidereoDeDia(r.carta.Dia) * 15.0, alfa, 78.5, lon, lat);
    EXPECT_NEAR(lat, 90.0, 1e-3);
}

TEST(CodigosPunto, PrefijosDeOpciones) {
    CartaReferencia r;
    TCarta& c = r.carta;
    EXPECT_EQ(ValorDePunto(c, "H:m"), r.Cuerpo('m', true).Longitud);
    EXPECT_EQ(ValorDePunto(c, "h:m"), r.Cuerpo('m', true).Longitud);
    EXPECT_EQ(ValorDePunto(c, "m"), r.Cuerpo('m').Longitud);
    OpcionesAlternas.Modo = ModoAscensionRecta;
    double a, d;
    const TPosicion l = r.Cuerpo('l');
    AEcuatorial(l.Longitud, l.Latitud, c.Oblicuidad(), a, d);
    EXPECT_NEAR(ValorDePunto(c, "x:l"), a, 1e-7);
    EXPECT_NEAR(ValorDePunto(c, "Hm"), Norm(r.Cuerpo('m').Longitud - r.Cuerpo('H').Longitud), 1e-9);
    // What cannot be computed reads as 0.
    EXPECT_EQ(ValorDePunto(c, "H:"), 0.0);
    EXPECT_EQ(ValorDePunto(c, "x"), 0.0);
    EXPECT_EQ(ValorDePunto(c, ""), 0.0);
}

// Codes come from page designs, the search grid and model files: a malformed
// one gives false (and 0 through ValorDePunto), never an exception.
TEST(CodigosPunto, CodigosMalformados) {
    CartaReferencia r;
    TCarta& c = r.carta;
    const std::string casos[] = {
        "",
        // Shorter than their form.
        "%e\x02", "=e", "|e\x01", "^a", "$lv", "/l|", "/ae", "g\x80\x80", std::string(".el", 3), "/+",
        // Star numbers outside the table (0, beyond the loaded stars, beyond 4537).
        std::string("*\x00\x00", 3), std::string("*\x2D\x01", 3), std::string("*\xBA\x11", 3), "*\xFF\xFF",
        // A circle in 0 parts.
        std::string("%e\x01\x00", 4), std::string("=e\x01\x00", 4), std::string("|e\x01\x00", 4),
        // An axis letter outside "dcaf", an unknown letter, a body outside the orbital-event list.
        "^xl", "x", "Z", "/+Q", "/<N", "rl+", std::string(1, '\0'),
        // Rulers nested without end.
        std::string(5000, 'R') + "l",
    };
    for (const std::string& codigo : casos) {
        TPosicion p;
        bool bien = true;
        EXPECT_NO_THROW(bien = PosicionPorCodigo(c, OpcionesCarta, codigo, p)) << codigo;
        EXPECT_FALSE(bien) << codigo;
        EXPECT_EQ(p.Codigo, codigo.substr(0, 7));
        EXPECT_EQ(ValorDePunto(c, codigo), 0.0) << codigo;
    }
    // A cycle of no length has no phase.
    FinCiclo = InicioCiclo;
    TPosicion p;
    EXPECT_FALSE(PosicionPorCodigo(c, OpcionesCarta, "F", p));
    // A record whose division count is 0 cannot place its offset.
    TOpcionesCarta o = OpcionesCartaPorDefecto();
    o.DesplazarDivisiones = 1;
    o.Divisiones = 0.0;
    EXPECT_FALSE(PosicionPorCodigo(c, o, "l", p));
}

struct CartasCompartidas {
    CartasCompartidas() { CrearCartasCompartidas(); }
    ~CartasCompartidas() { LiberarCartasCompartidas(); }
};

// New moons of 1992 (published lunation tables): April 3, 05:01 UT and
// May 2, 17:44 UT; the reference chart lies between them.
TEST(CodigosPunto, ConjuncionesYLunaciones) {
    CartaReferencia r;
    CartasCompartidas compartidas;
    TCarta& c = r.carta;
    TPosicion nueva, siguiente;
    ASSERT_TRUE(EvaluarCodigo(c, OpcionesCarta, ".el\x80", nueva));
    ASSERT_TRUE(EvaluarCodigo(c, OpcionesCarta, ".el\x81", siguiente));
    EXPECT_NEAR(nueva.Dia, FechaANumeroDia(1992, 4, 3, 5, 1, 0), 0.02);
    EXPECT_NEAR(siguiente.Dia, FechaANumeroDia(1992, 5, 2, 17, 44, 0), 0.02);
    EXPECT_EQ(nueva.Codigo, "l");
    // The Moon then stands on the Sun.
    TCarta entonces;
    entonces.FijarFecha(nueva.Dia);
    EXPECT_NEAR(Dif(nueva.Longitud, Evaluar(entonces, "e").Longitud), 0.0, 0.01);
    // A negative count is raised by one.
    TPosicion menosUno;
    ASSERT_TRUE(EvaluarCodigo(c, OpcionesCarta, ".el\x7F", menosUno));
    EXPECT_NEAR(menosUno.Dia, nueva.Dia, 1e-6);
    // Lunation parts: the new moon's point moved back by the Moon's travel
    // since, from the ascendant or from the part of fortune.
    const double luna = Evaluar(c, "l").Longitud;
    const TPosicion ll = Evaluar(c, ".LL\x80"), l2 = Evaluar(c, ".L2\x80");
    EXPECT_NEAR(Dif(ll.Longitud, Evaluar(c, "a").Longitud - (luna - nueva.Longitud)), 0.0, 1e-6);
    EXPECT_NEAR(Dif(l2.Longitud, luna - nueva.Longitud + Evaluar(c, "/ael").Longitud), 0.0, 1e-6);
    // Sidereal: the offset comes off once.
    TOpcionesCarta sid = OpcionesCartaPorDefecto();
    sid.Sideral = 1;
    EXPECT_NEAR(Dif(Evaluar(c, ".LL\x80", sid).Longitud, ll.Longitud - c.Ayanamsa()), 0.0, 1e-6);
    // Venus with the Sun is a planet pair outside heliocentric mode.
    TPosicion p;
    EXPECT_FALSE(PosicionPorCodigo(c, OpcionesCarta, ".ev\x80", p));
    // Evaluated on the scratch chart itself, the code still refers to that
    // chart's moment, which the search gives back.
    TEfemerides& aux = *EfemeridesAuxiliar;
    aux.FijarFecha(c.Dia);
    aux.FijarLugar(0.0, c.Latitud, c.Longitud);
    EXPECT_NEAR(Dif(Evaluar(aux, ".LL\x80").Longitud, ll.Longitud), 0.0, 1e-6);
    EXPECT_EQ(aux.Dia, c.Dia);
}

TEST(CodigosPunto, SucesosOrbitales) {
    CartaReferencia r;
    CartasCompartidas compartidas;
    TCarta& c = r.carta;
    // The Moon's last ascending node: on the ecliptic, within a month before,
    // near the mean node.
    TPosicion nodo;
    ASSERT_TRUE(EvaluarCodigo(c, OpcionesCarta, "/<l", nodo));
    EXPECT_LT(nodo.Dia, c.Dia);
    EXPECT_GT(nodo.Dia, c.Dia - 27.3);
    EXPECT_NEAR(nodo.Latitud, 0.0, 0.01);
    EXPECT_NEAR(Dif(nodo.Longitud, Evaluar(c, "N").Longitud), 0.0, 2.0);
    // Mars' last perihelion seen from the Earth: the geocentric Mars of that
    // moment (up to the light time and aberration the apparent positions
    // carry), without speeds.
    TPosicion perihelio;
    ASSERT_TRUE(EvaluarCodigo(c, OpcionesCarta, "/+m", perihelio));
    TCarta entonces;
    entonces.FijarFecha(perihelio.Dia);
    const TPosicion marte = Evaluar(entonces, "m");
    EXPECT_NEAR(Dif(perihelio.Longitud, marte.Longitud), 0.0, 0.01);
    EXPECT_NEAR(perihelio.Latitud, marte.Latitud, 0.01);
    EXPECT_NEAR(perihelio.Distancia / marte.Distancia, 1.0, 1e-3);
    EXPECT_EQ(perihelio.VelLongitud, 0.0);
    // Heliocentric record: the event as found.
    TOpcionesCarta helio = OpcionesCartaPorDefecto();
    helio.Helio = 1;
    TPosicion marteHelio;
    ASSERT_TRUE(EvaluarCodigo(c, helio, "/+m", marteHelio));
    EXPECT_NEAR(Dif(marteHelio.Longitud, Evaluar(entonces, "m", helio).Longitud), 0.0, 1e-3);
    // The Sun's reading is geocentric already: its last perigee is the Sun of
    // early January 1992, not the Sun less the Earth.
    TPosicion perigeo;
    ASSERT_TRUE(EvaluarCodigo(c, OpcionesCarta, "/+e", perigeo));
    EXPECT_NEAR(perigeo.Dia, FechaANumeroDia(1992, 1, 3, 0, 0, 0), 3.0);
    TCarta enero;
    enero.FijarFecha(perigeo.Dia);
    EXPECT_NEAR(Dif(perigeo.Longitud, Evaluar(enero, "e").Longitud), 0.0, 1e-3);
}

TEST(CodigosPunto, Trazas) {
    CartaReferencia r;
    namespace fs = std::filesystem;
    const fs::path ruta = fs::temp_directory_path() / "traza_codigos.zil";
    TrazaPosiciones = new EscritorTexto(ruta);
    TOpcionesCarta horizontal = OpcionesCartaPorDefecto();
    horizontal.Modo = ModoHorizontal;
    Evaluar(r.carta, "l");
    Evaluar(r.carta, "e", horizontal);
    ASSERT_TRUE(TrazaPosiciones->Cerrar());
    delete TrazaPosiciones;
    TrazaPosiciones = nullptr;
    std::string texto;
    ASSERT_TRUE(LeerArchivo(ruta, texto));
    const auto lineas = DividirLineas(texto);
    ASSERT_GE(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].substr(0, 4), "l  1");
    EXPECT_NE(lineas[0].find("-->"), std::string::npos);
    // The horizontal mode writes its five values inside the body's line.
    EXPECT_EQ(lineas[1].substr(0, 4), "e  1");
    EXPECT_EQ(lineas[1].size(), 4 + 16 + 40 + 3 + 24u);
    fs::remove(ruta);
}
