#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "entorno_solar.h"
#include "foundations/calendario.h"
#include "foundations/opcionescarta.h"
#include "foundations/vectores.h"
#include "nataldata/archivonatal.h"
#include "platform/aleatorio.h"
#include "solarterrestrial/tablassolares.h"

using namespace entorno_solar;

namespace {

constexpr double kKmUA = 149597870.7;

// An event line of the natal-data format at a moment in UT.
std::string Evento(int a, int m, int d, int h, int mi, double lat, double lon, const std::string& descripcion) {
    TFichaNatal archivo, principal;
    archivo.Anno = 2020;
    archivo.Mes = archivo.Dia = 1;
    principal.Anno = a;
    principal.Mes = m;
    principal.Dia = d;
    principal.Hora = h;
    principal.Minuto = mi;
    principal.Latitud = lat;
    principal.Longitud = lon;
    principal.Nombre = "sismo";
    principal.Lugar = "Alicante";
    return FormatearLineaNatal(archivo, principal, descripcion) + "\r\n";
}

// The widths of the table's columns, in order; the station values (28) and
// the intensity class (4) only for "MOEV" files.
std::vector<double> Campos(const std::string& linea, bool estaciones) {
    std::vector<int> anchos = {4, 3, 3, 3, 3, 3, 11, 8, 8, 9, 8, 8, 9, 8, 12, 8, 8, 9, 8, 9, 9, 8,
                               8, 9, 8, 9, 8, 12, 8, 14, 9, 9, 9, 9, 8, 8, 8};
    if (estaciones) anchos.insert(anchos.end(), {7, 7, 7, 7, 4});
    anchos.insert(anchos.end(), {8, 8});
    std::vector<double> v;
    std::size_t p = 0;
    for (int w : anchos) {
        v.push_back(std::stod(linea.substr(p, std::size_t(w))));
        p += std::size_t(w);
    }
    EXPECT_EQ(p, linea.size()) << linea;
    return v;
}
enum {
    kAnio, kSideral = 7, kLat, kLon, kSolAR, kSolDec, kSolSubLon, kSolSubLat, kSolDist, kLunaAR, kLunaDec,
    kLunaSubLon, kLunaSubLat, kLunaDist, kLunaLat, kAngulo, kR, kK, kLunaDecRitmo, kLunaDistRitmo, kSolDecRitmo,
    kSolDistRitmo, kAngulo2h, kDia, kLunaLatVel, kLunaDistVel, kLunaLatAcel, kLunaDistAcel, kSolLon, kLunaLon, kElongacion
};

double Separacion(double a1, double d1, double a2, double d2) {
    const double r = 3.14159265358979323846 / 180;
    return std::acos(std::sin(d1 * r) * std::sin(d2 * r) + std::cos(d1 * r) * std::cos(d2 * r) * std::cos((a1 - a2) * r)) / r;
}

class TablaEventos : public ::testing::Test {
protected:
    void SetUp() override {
        Escribir(carpeta.Ruta() / "AlicQuak.dat",
                 Evento(1992, 4, 12, 0, 0, 38.35, -0.48, ":E: terremoto R=4.5 K=10") +
                     Evento(1992, 10, 13, 0, 0, 38.35, -0.48, ":E: terremoto R=5 K=33.3") +
                     Evento(1987, 4, 10, 0, 0, 40.0, 10.0, ":E: sin valores"));
    }
    CarpetaSolar carpeta;
};

// The Moon of the published worked example (1992-04-12 0h: right ascension
// 134.688470, declination +13.768368, 368409.7 km) and the Sun of 1992-10-13
// 0h (198.38083, -7.78507, 0.99760775 AU), both for dynamical time; the
// engine takes UT for it (delta T is about a minute then). The Greenwich
// sidereal time of 1987-04-10 0h UT is 197.693195 degrees.
TEST_F(TablaEventos, EjemplosPublicados) {
    CalcularTablaEventos();
    const auto l = LineasDe(carpeta.Ruta() / "AlicQuak.tef");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], " 3");
    const auto luna = Campos(l[1], false);
    EXPECT_EQ(luna[0], 1992);
    EXPECT_EQ(luna[1], 4);
    EXPECT_EQ(luna[2], 12);
    EXPECT_NEAR(luna[kLunaAR], 134.688470, 0.02);
    EXPECT_NEAR(luna[kLunaDec], 13.768368, 0.02);
    EXPECT_NEAR(luna[kLunaDist], 368409.7, 50);
    EXPECT_NEAR(luna[kLunaLat], -3.229126, 0.02);
    EXPECT_NEAR(luna[kLunaLon], 133.162655, 0.02);
    EXPECT_NEAR(luna[6], 1992 + 102.0 / 366, 1e-5);
    EXPECT_EQ(luna[kDia], FechaANumeroDia(1992, 4, 12, 0, 0, 0));
    EXPECT_NEAR(luna[kLat], 38.35, 1e-3);
    EXPECT_NEAR(luna[kLon], -0.48, 1e-3);
    EXPECT_EQ(luna[kR], 4.5);
    EXPECT_EQ(luna[kK], 10.0);
    // The points under the bodies, from their right ascensions and the sidereal time.
    EXPECT_NEAR(luna[kLunaSubLon], Normalizar180(luna[kLunaAR] - luna[kSideral]), 2e-3);
    EXPECT_EQ(luna[kLunaSubLat], luna[kLunaDec]);
    EXPECT_NEAR(luna[kSolSubLon], Normalizar180(luna[kSolAR] - luna[kSideral]), 2e-3);
    EXPECT_NEAR(luna[kAngulo], Separacion(luna[kSolAR], luna[kSolDec], luna[kLunaAR], luna[kLunaDec]), 3e-3);
    EXPECT_NEAR(luna[kElongacion], NormalizarGrados(luna[kLunaLon] - luna[kSolLon]), 2e-3);
    // Two hours on, the Moon has moved about a degree from the Sun, and its
    // rates are those of a Moon near perigee (about 13 degrees a day).
    EXPECT_NEAR(luna[kAngulo2h], luna[kAngulo] + 13.5 / 12, 0.3);
    EXPECT_LT(std::fabs(luna[kLunaDecRitmo]), 7.0);
    EXPECT_LT(std::fabs(luna[kLunaDistRitmo]), 6000.0);
    EXPECT_LT(std::fabs(luna[kSolDecRitmo]), 0.41);

    const auto sol = Campos(l[2], false);
    EXPECT_NEAR(sol[kSolAR], 198.38083, 0.02);
    EXPECT_NEAR(sol[kSolDec], -7.78507, 0.02);
    EXPECT_NEAR(sol[kSolDist] / kKmUA, 0.99760775, 1e-4);
    EXPECT_NEAR(sol[kSolDecRitmo], -0.39, 0.02);  // a month after the equinox the Sun goes south
    EXPECT_EQ(sol[kR], 5.0);
    EXPECT_NEAR(sol[kK], 33.3, 1e-9);

    const auto gst = Campos(l[3], false);
    EXPECT_NEAR(gst[kSideral], 197.693195, 0.005);
    EXPECT_EQ(gst[kR], 0.0);  // no "R=" and no "K=": 0 in both columns
    EXPECT_EQ(gst[kK], 0.0);
}

TEST_F(TablaEventos, EstacionesSoloEnArchivosMOEV) {
    const std::string e = Evento(1992, 4, 12, 0, 0, 38.35, -0.48, ":E: E=X N=. St12=3.5 St14=7 R=1");
    Escribir(carpeta.Ruta() / "MOEV92.dat", e);
    Escribir(carpeta.Ruta() / "otros.dat", e);
    TablaEventosSolLuna("-", "MOEV92.dat", "moev.tef", "R=", "K=", 0);
    TablaEventosSolLuna("-", "otros.dat", "otros.tef", "R=", "K=", 0);
    const auto m = LineasDe(carpeta.Ruta() / "moev.tef");
    const auto o = LineasDe(carpeta.Ruta() / "otros.tef");
    ASSERT_EQ(m.size(), 2u);
    ASSERT_EQ(o.size(), 2u);
    const std::size_t antes = o[1].size() - 16;  // the node and Lilith columns close the line
    EXPECT_EQ(m[1].substr(antes, 32), "    3.5   -1.0    7.0   -1.0  80");
    EXPECT_EQ(m[1].substr(0, antes), o[1].substr(0, antes));
    EXPECT_EQ(m[1].substr(antes + 32), o[1].substr(antes));
    Campos(m[1], true);
}

TEST_F(TablaEventos, CorrimientoAleatorio) {
    FijarSemilla(7);
    TablaEventosSolLuna("-", "AlicQuak.dat", "corrido.tef", "R=", "K=", 0.5);
    const auto l = LineasDe(carpeta.Ruta() / "corrido.tef");
    ASSERT_EQ(l.size(), 4u);
    const double d = Campos(l[1], false)[kDia] - FechaANumeroDia(1992, 4, 12, 0, 0, 0);
    EXPECT_NE(d, 0.0);
    EXPECT_LT(std::fabs(d), 0.5);
}

// The stream's names are restored, and the chart options too; the table is
// geocentric and ecliptic whatever they were.
TEST_F(TablaEventos, DejaElFlujoYLasOpcionesComoEstaban) {
    ArchivoFuenteRegistros = "cartas.dat";
    CarpetaFuenteNatal = "/no/existe";
    OpcionesCarta.Helio = 1;
    OpcionesCarta.Modo = ModoAscensionRecta;
    CalcularTablaEventos();
    EXPECT_EQ(ArchivoFuenteRegistros, "cartas.dat");
    EXPECT_EQ(CarpetaFuenteNatal, "/no/existe");
    EXPECT_EQ(OpcionesCarta.Helio, 1);
    EXPECT_EQ(OpcionesCarta.Modo, ModoAscensionRecta);
    const auto l = LineasDe(carpeta.Ruta() / "AlicQuak.tef");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_NEAR(Campos(l[1], false)[kLunaAR], 134.688470, 0.02);
    CarpetaFuenteNatal.clear();
}

TEST(TablaEventosSinArchivo, NadaSeEscribe) {
    CarpetaSolar carpeta;
    CalcularTablaEventos();
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "AlicQuak.tef"));
}

TEST(ClaseIntensidad, LaPrimeraReglaQueSeCumple) {
    struct Caso {
        const char* d;
        int clase;
    };
    const Caso casos[] = {
        {" E=X", 80},        {" E=S", 70},        {" E=L", 60},        {" E=C", 50},   {" E=. N=.", 40},
        {" E=.", 0},         {" N=M DEEP", 31},   {" N=M", 0},         {" N=A DEEP", 30}, {" E=M DEEP", 31},
        {" E=A DEEP", 30},   {" E=M", 0},         {" E=H", 20},        {" E=Z", 10},   {"E=X", 0},
        {" E=X N=M DEEP", 80}, {" E=H N=A DEEP", 30}, {"", 0},
    };
    for (const Caso& c : casos) EXPECT_EQ(ClaseIntensidad(c.d), c.clase) << c.d;
}

TEST(PosicionesEvento, LaCartaQuedaEnSuMomento) {
    CarpetaSolar carpeta;
    TCarta c;
    c.FijarFecha(33000.25);
    const TPosicionesEvento p = PosicionesSolLunaEvento(c, "l", 1.0 / 12);
    EXPECT_EQ(c.Dia, 33000.25);
    // About half a degree an hour: the three moments really differ.
    EXPECT_NEAR(NormalizarGrados(p.Longitud[1] - p.Longitud[0]), 1.1, 0.25);
    EXPECT_NEAR(NormalizarGrados(p.Longitud[0] - p.Longitud[2]), 1.1, 0.25);
    EXPECT_GE(p.LilithOpuesta, 0.0);
    EXPECT_LT(p.LilithOpuesta, 360.0);
    EXPECT_GT(p.SubLongitud, -180.0);
    EXPECT_LE(p.SubLongitud, 180.0);
}

// Heliocentric Jupiter and Earth at JD 2451545.0 against the check values of
// the VSOP87 distribution (L 0.6334614186 and 1.7519238681 rad, R
// 4.9653813154 and 0.9833276819 AU): the chart theory is good to about a
// hundredth of a degree and a few millionths of an AU there.
TEST(TablaDosCuerpos, JupiterYTierraEnJ2000) {
    CarpetaSolar carpeta;
    EscribirTablaDosCuerpos("JupTie.dat", 2000, 1, 1, 12, 0, 0, 'j', 't', 10.0, 3);
    EXPECT_EQ(OpcionesCarta.Helio, 0);  // restored
    const auto l = LineasDe(carpeta.Ruta() / "JupTie.dat");
    ASSERT_EQ(l.size(), 3u);
    std::istringstream in(l[0]);
    double dia, lj, rj, lt, rt;
    in >> dia >> lj >> rj >> lt >> rt;
    EXPECT_EQ(dia, 36160.5);
    EXPECT_NEAR(lj, 36.294666, 0.02);
    EXPECT_NEAR(rj / kKmUA, 4.9653813154, 2e-5);
    EXPECT_NEAR(lt, 100.377844, 0.02);
    EXPECT_NEAR(rt / kKmUA, 0.9833276819, 2e-5);
    EXPECT_EQ(l[0].size(), 10u + 8 + 1 + 13 + 8 + 1 + 13);
    EXPECT_EQ(l[2].substr(0, 10), "  36180.50");
}

std::vector<std::vector<std::string>> Bloques(const std::vector<std::string>& lineas) {
    std::vector<std::vector<std::string>> b;
    for (const auto& l : lineas) {
        if (l.empty())
            b.emplace_back();
        else if (!b.empty())
            b.back().push_back(l);
    }
    return b;
}

int Multiplo(const std::string& l) { return std::stoi(l.substr(0, 4)); }

bool Hay(const std::vector<std::string>& bloque, int n) {
    for (const auto& l : bloque)
        if (Multiplo(l) == n) return true;
    return false;
}

// Pair k of "hvtmjsunp" in the order i < j.
int Par(int i, int j) {
    int k = 0;
    for (int a = 0; a < 9; ++a)
        for (int b = a + 1; b < 9; ++b, ++k)
            if (a == i && b == j) return k;
    return -1;
}

TEST(Tapiz, ParesCasiConmensurables) {
    CarpetaSolar carpeta;
    EscribirTapiz("tapestry.txt", 300, 1.0 / 12.0, -1.0 / 12.0, 4000);
    const auto b = Bloques(LineasDe(carpeta.Ruta() / "tapestry.txt"));
    ASSERT_EQ(b.size(), 36u);
    for (const auto& bloque : b) {
        ASSERT_FALSE(bloque.empty());
        EXPECT_EQ(Multiplo(bloque[0]), 1);  // n = 1 whatever its deviation
    }
    // Venus and the Earth: 8 years hold 13 Venus years; 16 repeats that ratio.
    const auto& ve = b[std::size_t(Par(1, 2))];
    ASSERT_TRUE(Hay(ve, 8));
    EXPECT_FALSE(Hay(ve, 16));
    const double pv = PeriodoDeCuerpo("v"), pt = PeriodoDeCuerpo("t");
    for (const auto& l : ve)
        if (Multiplo(l) == 8) {
            const double x = 8 * pt / pv, r = x - 13;
            char e[200];
            std::snprintf(e, sizeof e, "%4d %s%9.3f %s%7.1f%10.5f%10.3f%12.2f%11.3f %11.2f %11.3f", 8, "Tierra    ", x,
                          "Venus     ", x - 8, r, r * 360, 8 * pt, 8 * pt / 365.2422, 8 * pt / r / 365.2422,
                          8 * pt / r / 365.2422 / 5);
            EXPECT_EQ(l, e);
            EXPECT_EQ(l.substr(15, 9), "   13.004");
        }
    // Jupiter and Saturn: two Saturn periods hold five Jupiter periods.
    const auto& js = b[std::size_t(Par(4, 5))];
    bool visto = false;
    for (const auto& l : js)
        if (Multiplo(l) == 2) {
            visto = true;
            EXPECT_NEAR(std::stod(l.substr(15, 9)), 2 * PeriodoDeCuerpo("s") / PeriodoDeCuerpo("j"), 5e-4);
            EXPECT_NEAR(std::stod(l.substr(15, 9)), 4.967, 0.005);
        }
    EXPECT_TRUE(visto);
    // Pluto's multiples stop at 4000 years.
    for (const auto& l : b[std::size_t(Par(7, 8))]) EXPECT_LE(Multiplo(l) * PeriodoDeCuerpo("p"), 4000 * 365.2422);
}

TEST(Tapiz, ConCotasAmpliasSoloLapsoYRepeticiones) {
    CarpetaSolar carpeta;
    EscribirTapiz("tapestrz.txt", 300, 1, -1, 4000000);
    const auto b = Bloques(LineasDe(carpeta.Ruta() / "tapestrz.txt"));
    ASSERT_EQ(b.size(), 36u);
    const auto& ve = b[std::size_t(Par(1, 2))];
    // 6 and 9 Earth years repeat the ratio of 3 and 5; 16, 24 and 32 that of 8 and 13.
    for (int n : {1, 2, 3, 4, 5, 7, 8}) EXPECT_TRUE(Hay(ve, n)) << n;
    for (int n : {6, 9, 16, 24, 32}) EXPECT_FALSE(Hay(ve, n)) << n;
    // Mercury and Venus: every multiple up to 300 passes but the repeats.
    const auto& mv = b[std::size_t(Par(0, 1))];
    EXPECT_GE(Multiplo(mv.back()), 290);
    EXPECT_LT(mv.size(), 300u);
}

}  // namespace
