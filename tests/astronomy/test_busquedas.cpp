// Conjunction moments, node passages and distance extremes.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "astronomy/busquedas.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/motor.h"
#include "astronomy/servicioscarta.h"
#include "platform/archivos.h"
#include "foundations/vectores.h"
#include "test_busquedas_entorno.h"

using namespace entorno_busquedas;

namespace {

class Busquedas : public EntornoBusquedas {};

constexpr double Minuto = 1.0 / 1440.0;

// What the fake point readers below see.
struct Vista {
    double parabolaCentro = 0;
    int llamadas = 0;
    bool helio = false;
    double delta = -1;
};
Vista vista;

// Latitude always north: no crossing of the ecliptic to find.
double LatitudSiempreNorte(TEfemerides& carta, const std::string&, double& latitud, double& distancia) {
    ++vista.llamadas;
    latitud = 1.0;
    distancia = 1e8;
    return carta.Dia;
}
// Distance growing with time: no extreme anywhere.
double DistanciaCreciente(TEfemerides& carta, const std::string&, double& latitud, double& distancia) {
    latitud = 0.0;
    distancia = 1e8 + 1000.0 * carta.Dia;
    return 0.0;
}
// Distance least at vista.parabolaCentro; records the options in force.
double DistanciaParabolica(TEfemerides& carta, const std::string&, double& latitud, double& distancia) {
    vista.helio = OpcionesCarta.Helio != 0;
    vista.delta = DeltaCache;
    latitud = 0.0;
    const double x = carta.Dia - vista.parabolaCentro;
    distancia = 1e8 + 50.0 * x * x;
    return 123.0;
}

}  // namespace

// New moons of 2024 from the USNO phases of the Moon (UT, to the minute).
// The chart theory is evaluated with UT as its time, without Delta T (69 s in
// 2024), which shifts the moments by about a minute; 3 minutes are allowed.
TEST_F(Busquedas, LunasNuevasDe2024) {
    struct Caso {
        int mes, dia, hora, minuto;
    };
    const Caso casos[] = {{1, 11, 11, 57}, {2, 9, 22, 59}, {3, 10, 9, 0},  {4, 8, 18, 21}, {5, 8, 3, 22},
                          {6, 6, 12, 38},  {7, 5, 22, 57}, {8, 4, 11, 13}, {9, 3, 1, 55},  {10, 2, 18, 49},
                          {11, 1, 12, 47}, {12, 1, 6, 21}, {12, 30, 22, 27}};
    for (const Caso& c : casos) {
        const double publicado = Dia(2024, c.mes, c.dia, c.hora, c.minuto);
        TPosicion p;
        // The next conjunction of the Moon and the Sun from five days before.
        ASSERT_TRUE(MomentoDeConjuncion('l', 'e', 1, p, publicado - 5.0)) << c.mes;
        EXPECT_NEAR(p.Dia, publicado, 3 * Minuto) << c.mes << "/" << c.dia;
        EXPECT_EQ(p.Codigo, "e");
        EXPECT_NEAR(p.VelLongitud, 1.0, 0.05);
        EXPECT_EQ(p.Ayanamsa, AyanamsaSerieDeDia(p.Dia));
    }
}

TEST_F(Busquedas, CuentaDeCiclosDeConjuncion) {
    const double x = Dia(2024, 6, 20);  // between the new moons of 6 June and 5 July
    auto momento = [&](int ciclo) {
        TPosicion p;
        EXPECT_TRUE(MomentoDeConjuncion('e', 'l', ciclo, p, x)) << ciclo;
        EXPECT_EQ(p.Codigo, "l");
        return p.Dia;
    };
    const double siguiente = momento(1), ultima = momento(0);
    EXPECT_NEAR(siguiente, Dia(2024, 7, 5, 22, 57), 3 * Minuto);
    EXPECT_NEAR(ultima, Dia(2024, 6, 6, 12, 38), 3 * Minuto);
    EXPECT_EQ(momento(-1), ultima);
    EXPECT_NEAR(momento(-2), Dia(2024, 5, 8, 3, 22), 3 * Minuto);
    EXPECT_NEAR(momento(2), Dia(2024, 8, 4, 11, 13), 3 * Minuto);
}

TEST_F(Busquedas, ParesQueNoSeBuscan) {
    struct Caso {
        char a, b;
        bool helio;
    };
    const Caso casos[] = {
        {'m', 'm', false},  // the same body twice
        {'c', 'a', false},  // two cusps: the slower point must be a body
        {'t', 'e', true},   // the Earth with the Sun
        {'e', 't', true},
        {'v', 'e', false},  // a fast point other than the Sun, the Moon or a cusp, geocentric
        {'j', 's', false},
        {'p', '/', true},   // "/" is no body
        {'S', 'N', true},   // the two nodes share one period: no synodic cycle
    };
    for (const Caso& c : casos) {
        OpcionesCarta.Helio = c.helio;
        OpcionesCarta.Sideral = 1;
        TPosicion p;
        p.Dia = 99;
        p.Codigo = "x";
        EXPECT_FALSE(MomentoDeConjuncion(c.a, c.b, 1, p, Dia(2024, 1, 1))) << c.a << c.b;
        EXPECT_EQ(p.Dia, 0.0) << c.a << c.b;
        EXPECT_EQ(p.Codigo, "") << c.a << c.b;
        // The options come back as they were.
        EXPECT_EQ(OpcionesCarta.Sideral, 1);
        EXPECT_EQ(OpcionesCarta.Helio, c.helio ? 1 : 0);
    }
}

// Heliocentric conjunction of Venus and Mars from the series: both
// heliocentric longitudes equal at the moment found, which lies within one
// synodic period (333.9 days) after the start.
TEST_F(Busquedas, ConjuncionHeliocentricaConLaSerie) {
    PonerSerieTruncada();
    OpcionesCarta.Helio = 1;
    const double x = Dia(2024, 1, 1);
    TPosicion p;
    ASSERT_TRUE(MomentoDeConjuncion('m', 'v', 1, p, x));
    EXPECT_GT(p.Dia, x);
    EXPECT_LT(p.Dia, x + 334.0);
    double lat, dist;
    EXPECT_NEAR(DiferenciaAngular180(PosicionVsopCompleta('m', lat, dist, p.Dia) - p.Longitud), 0.0, 2e-3);
    EXPECT_EQ(p.Codigo, "v");
    EXPECT_EQ(OpcionesCarta.Helio, 1);
}

TEST_F(Busquedas, VerticeDeParabola) {
    struct Caso {
        double a, b, c, vertice;
    };
    const Caso casos[] = {
        {1, 0, 1, 0.0},
        {0.49, 0.09, 1.69, 0.3},   // (x - 0.3)^2 at 1, 0, -1
        {1.69, 0.09, 0.49, -0.3},
        {3, 2, 1, 0.0},            // a line has no vertex
        {5, 5, 5, 0.0},
    };
    for (const Caso& c : casos) EXPECT_NEAR(VerticeParabola(c.a, c.b, c.c), c.vertice, 1e-12) << c.a << c.b << c.c;
}

// The Moon's last ascending and descending nodes: the latitude changes sign
// within the tolerance of 0.000748 day around the moment found.
TEST_F(Busquedas, PasoDeLaLunaPorSusNodos) {
    const double t0 = Dia(2024, 4, 1);
    for (const char* codigo : {"/<l", "/>l"}) {
        double dia = t0;
        TPosicion p;
        ASSERT_TRUE(BuscarExtremo(dia, codigo, p)) << codigo;
        EXPECT_EQ(dia, p.Dia);
        EXPECT_LT(dia, t0);
        EXPECT_GT(dia, t0 - 27.3);
        EXPECT_EQ(p.Codigo, "l");
        double antes, despues, dist;
        EfemeridesAuxiliar->FijarFecha(dia - 0.000748024188);
        PosicionDeTexto(*EfemeridesAuxiliar, "l", antes, dist);
        EfemeridesAuxiliar->FijarFecha(dia + 0.000748024188);
        PosicionDeTexto(*EfemeridesAuxiliar, "l", despues, dist);
        if (codigo[1] == '<') {
            EXPECT_LT(antes, 0.0) << codigo;
            EXPECT_GT(despues, 0.0) << codigo;
        } else {
            EXPECT_GT(antes, 0.0) << codigo;
            EXPECT_LT(despues, 0.0) << codigo;
        }
        EXPECT_LT(std::fabs(p.Latitud), 0.002);
    }
}

// Perihelion and aphelion of the Earth in 2024 (USNO: 3 January 00:39 UT and
// 5 July 05:06 UT), searched as the Sun's least and greatest distance from
// the chart theory and, with the high-precision switch, from the series.
TEST_F(Busquedas, PerihelioYAfelioDe2024) {
    PonerSerieTruncada();
    struct Caso {
        const char* codigo;
        double publicado;
    };
    const Caso casos[] = {{"/+e", Dia(2024, 1, 3, 0, 39)}, {"/-e", Dia(2024, 7, 5, 5, 6)}};
    for (bool alta : {false, true}) {
        AltaPrecision = alta;
        for (const Caso& c : casos) {
            double dia = Dia(2024, 10, 1);
            TPosicion p;
            EXPECT_TRUE(BuscarExtremo(dia, c.codigo, p)) << c.codigo << alta;
            EXPECT_FALSE(FalloExtremo);
            EXPECT_NEAR(dia, c.publicado, 0.03) << c.codigo << alta;
            EXPECT_NEAR(p.Distancia / UnidadAstronomicaKm, c.codigo[1] == '+' ? 0.98331 : 1.01672, 2e-4);
        }
    }
    AltaPrecision = false;
}

// A search with no ecliptic crossing to find, or a distance with no extreme,
// reports failure instead of a made-up moment.
TEST_F(Busquedas, SinCrucesNiExtremosInformaFallo) {
    PosicionInstalada = LatitudSiempreNorte;
    for (const char* codigo : {"/<m", "/>m"}) {
        double dia = Dia(2024, 1, 1);
        TPosicion p;
        EXPECT_FALSE(BuscarExtremo(dia, codigo, p)) << codigo;
        EXPECT_EQ(dia, 0.0);
    }
    PosicionInstalada = DistanciaCreciente;
    for (const char* codigo : {"/+m", "/-j"}) {
        double dia = Dia(2024, 1, 1);
        TPosicion p;
        EXPECT_FALSE(BuscarExtremo(dia, codigo, p)) << codigo;
        EXPECT_TRUE(FalloExtremo) << codigo;
    }
    // A true extreme clears the mark again.
    PosicionInstalada = DistanciaParabolica;
    vista.parabolaCentro = Dia(2023, 12, 1, 7);
    double dia = Dia(2024, 1, 1);
    TPosicion p;
    EXPECT_TRUE(BuscarExtremo(dia, "/+m", p));
    EXPECT_FALSE(FalloExtremo);
    EXPECT_NEAR(dia, vista.parabolaCentro, 1e-6);
    EXPECT_EQ(p.Longitud, 123.0);
}

TEST_F(Busquedas, ExtremosCambianYRestauranLasOpciones) {
    PosicionInstalada = DistanciaParabolica;
    vista.parabolaCentro = Dia(2024, 2, 1);
    DeltaCache = 5.0;
    OpcionesCarta.Sideral = 1;
    for (const char* codigo : {"/+m", "/+l"}) {
        double dia = Dia(2024, 3, 1);
        TPosicion p;
        EXPECT_TRUE(BuscarExtremo(dia, codigo, p)) << codigo;
        // Every body but the Moon is searched heliocentrically, and every
        // trial date computed afresh.
        EXPECT_EQ(vista.helio, codigo[2] != 'l') << codigo;
        EXPECT_EQ(vista.delta, 0.0) << codigo;
        EXPECT_EQ(DeltaCache, 5.0);
        EXPECT_EQ(OpcionesCarta.Sideral, 1);
        EXPECT_EQ(OpcionesCarta.Helio, 0);
    }
    DeltaCache = 0.0;
}

TEST_F(Busquedas, CodigosFueraDeLosCuerposBuscados) {
    // Letters outside "lhvemjsunp" leave the default result; "e" has no nodes.
    for (const char* codigo : {"/+x", "/<t", "/<e", "/*m"}) {
        double dia = Dia(2024, 1, 1);
        TPosicion p;
        EXPECT_FALSE(BuscarExtremo(dia, codigo, p)) << codigo;
        EXPECT_EQ(dia, 0.0) << codigo;
        EXPECT_EQ(p.Distancia, UnidadAstronomicaKm) << codigo;
        EXPECT_EQ(p.VelLongitud, 1e-7) << codigo;
        EXPECT_EQ(p.Ayanamsa, 23.45) << codigo;
    }
    double dia = 0;
    TPosicion p;
    EXPECT_THROW(BuscarExtremo(dia, "/<", p), std::out_of_range);
}

// The trace of the conjunction search while "auxefem.zil" is open.
TEST_F(Busquedas, TrazaDeLaConjuncion) {
    AbrirAuxEfem();
    TPosicion p;
    EXPECT_TRUE(MomentoDeConjuncion('l', 'e', 1, p, Dia(2024, 1, 6)));
    CerrarAuxEfem();
    std::string contenido;
    ASSERT_TRUE(LeerArchivo(carpeta_.Ruta() / "auxefem.zil", contenido));
    const std::vector<std::string> lineas = DividirLineas(contenido);
    // An empty line, the start line, at least three secant steps and the two
    // check lines (series and chart theory).
    ASSERT_GE(lineas.size(), 7u);
    EXPECT_EQ(lineas[0], "");
    EXPECT_NE(lineas[1].find(" e"), std::string::npos);
    EXPECT_NE(lineas[1].find(" l"), std::string::npos);
}

// The Sun's distance search narrows its step by 4 per pass over 3 passes, one
// more with the high-precision switch (the trace shows one line per pass).
TEST_F(Busquedas, PasadasDeLaBusquedaDeDistancia) {
    PonerSerieTruncada();
    for (bool alta : {false, true}) {
        AltaPrecision = alta;
        AbrirAuxEfem();
        double dia = Dia(2024, 10, 1);
        TPosicion p;
        EXPECT_TRUE(BuscarExtremo(dia, "/+e", p));
        CerrarAuxEfem();
        std::string contenido;
        ASSERT_TRUE(LeerArchivo(carpeta_.Ruta() / "auxefem.zil", contenido));
        std::vector<double> pasos;
        for (const std::string& l : DividirLineas(contenido))
            if (l.rfind("  distancia e", 0) == 0) pasos.push_back(std::stod(l.substr(27, 12)));
        ASSERT_EQ(pasos.size(), alta ? 4u : 3u);
        for (std::size_t k = 0; k < pasos.size(); ++k)
            EXPECT_NEAR(pasos[k], 365.2422 / std::pow(4.0, k), 1e-3) << k;  // the step of pass k
    }
    AltaPrecision = false;
}

// A conjunction search followed by a node passage, in one process: the second
// position must not be spoiled by what the first left in the shared charts.
TEST_F(Busquedas, ConjunctionThenNodePassageStaysFinite) {
    PonerSerieTruncada();
    TCarta carta;
    carta.FijarFecha(33340.0);
    carta.FijarLugar(0.0, 40.4, -3.68);
    for (const char* codigo : {".np", "/>l", "/>l", ".np"}) {
        double lat = 0, dist = 0;
        const double l = Posicion(carta, codigo, lat, dist);
        EXPECT_TRUE(std::isfinite(l) && std::isfinite(lat) && std::isfinite(dist)) << codigo;
    }
}
