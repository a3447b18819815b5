// The weekly rise and set table and the start-up sunrise table.
//
// Independent checks:
// - Venus rising at Boston (42°20' N, 71°05' W) on 1988-03-20 at 12h25m UT,
//   worked example 15.a of J. Meeus, "Astronomical Algorithms" (2nd ed.).
//   Meeus uses the standard altitude -0.5667° (refraction); the table has no
//   refraction and reads the rise as the fall of the domal position through
//   the ascendant, some 3-4 minutes later at that latitude: 6 minutes allowed.
// - The "fomm.zil" sunrises against the geometric rising (centre at altitude
//   0) computed here from the textbook low-precision Sun (Meeus ch. 25) and
//   the hour angle cos H = -tan(phi) tan(delta). Almanac sunrises use -0.833°
//   and come some 5 minutes earlier; 2 minutes allowed.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "entorno_visibilidad.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/sideral.h"
#include "sky/tablaortos.h"

using namespace pruebas_cielo;

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

std::vector<std::string> Partir(const std::string& s) {
    std::vector<std::string> r;
    std::string l;
    std::istringstream in(s);
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        r.push_back(l);
    }
    return r;
}

int Contar(const std::vector<std::string>& v, const std::string& prefijo) {
    int n = 0;
    for (const auto& l : v) n += l.rfind(prefijo, 0) == 0;
    return n;
}

// The row that begins with the label and the date, or "".
std::string Fila(const std::vector<std::string>& v, const std::string& etiqueta, const std::string& fecha) {
    for (const auto& l : v)
        if (l.rfind(etiqueta + " " + fecha + "; ", 0) == 0) return l;
    return "";
}

// Slot k (0 Monday) of a row: 7 characters after the date.
std::string Ranura(const std::string& fila, int k) {
    const std::size_t inicio = fila.find("; ") + 2 + 9 * k;
    return fila.substr(inicio, 9);
}

// Textbook Sun (Meeus ch. 25, low precision): right ascension and
// declination in degrees for a Julian Day.
void SolTexto(double jd, double& alfa, double& delta) {
    const double T = (jd - 2451545.0) / 36525.0;
    const double L0 = 280.46646 + 36000.76983 * T;
    const double M = (357.52911 + 35999.05029 * T) * kRad;
    const double C = (1.914602 - 0.004817 * T) * std::sin(M) + 0.019993 * std::sin(2 * M) + 0.000289 * std::sin(3 * M);
    const double lambda = (L0 + C) * kRad;
    const double eps = (23.439291 - 0.0130042 * T) * kRad;
    alfa = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda)) / kRad;
    delta = std::asin(std::sin(eps) * std::sin(lambda)) / kRad;
}

// Geometric sunrise in hours of UT on the day of Julian Day jd0 (0h UT).
double OrtoGeometrico(double jd0, double phi, double lonEste) {
    double horas = 6.0;
    for (int i = 0; i < 5; ++i) {
        const double jd = jd0 + horas / 24.0;
        double alfa, delta;
        SolTexto(jd, alfa, delta);
        const double H = std::acos(-std::tan(phi * kRad) * std::tan(delta * kRad)) / kRad;
        const double T = (jd - 2451545.0) / 36525.0;
        const double gmst = 280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * T * T;
        // Local hour angle now, and the hours to make it -H.
        double hLocal = std::fmod(gmst + lonEste - alfa, 360.0);
        if (hLocal > 180) hLocal -= 360;
        if (hLocal < -180) hLocal += 360;
        double falta = -H - hLocal;
        while (falta > 180) falta -= 360;
        while (falta < -180) falta += 360;
        horas += falta / 360.98564736629 * 24.0;
    }
    return horas;
}

class TablaOrtos : public EntornoVisibilidad {
protected:
    void SetUp() override {
        EntornoVisibilidad::SetUp();
        armonico_ = ArmonicoActual;
        edad_ = EdadDirecciones;
        dominios_ = DominiosArmonicos;
        OpcionesCarta.Modo = ModoDomal;
    }
    void TearDown() override {
        ArmonicoActual = armonico_;
        EdadDirecciones = edad_;
        DominiosArmonicos = dominios_;
        EntornoVisibilidad::TearDown();
    }
    double armonico_ = 1, edad_ = 0;
    std::string dominios_;
};

TEST(SemanaOrtos, DiasYHoras) {
    struct Caso {
        int anio, mes, dia, indice;
    } casos[] = {{1901, 1, 1, 1}, {2001, 1, 1, 0}, {2001, 1, 7, 6}, {2001, 2, 1, 3}, {1899, 12, 31, 6}};
    for (const Caso& c : casos) {
        const double t = FechaANumeroDia(c.anio, c.mes, c.dia, 1, 0, 0);
        EXPECT_EQ(DiaDeSemana(t), c.indice) << c.anio << "-" << c.mes << "-" << c.dia;
        EXPECT_EQ(EsDomingo(t), c.indice == 6);
    }
    EXPECT_EQ(HorasATexto(12.5), "  12:30:00");
    EXPECT_EQ(HorasATextoCorto(6.25), "   6:15");
    EXPECT_EQ(CabeceraMes(2), "Febrero            ;    L   ;    M   ;    X   ;    J   ;    V   ;    S   ;    D   ; ");
    std::array<double, 7> horas;
    horas.fill(std::nan(""));
    horas[2] = 7.5;
    EXPECT_EQ(FilaSemana(" Ortos  ", FechaANumeroDia(2001, 1, 1, 1, 0, 0), horas),
              " Ortos    1/ 1/2001;        ;        ;    7:30;        ;        ;        ;        ; ");
}

// The Sun in domal mode over 1 January 2001 to 1 January 2002 at Alicante:
// full weeks from Monday 1 January; February begins on a Thursday, so the
// week of 29 January closes on the 31st and the week of 1 February leaves
// Monday to Wednesday blank; the sunrises agree with the geometric rising.
TEST_F(TablaOrtos, AnioDelSolEnModoDomal) {
    ArmonicoActual = 1;
    TablaOrtosOcasos("38:21 N", "0:29 W");
    ASSERT_TRUE(Existe("vosk_e.hor"));
    const auto l = Partir(Trabajo("vosk_e.hor"));
    ASSERT_GE(l.size(), 3u);
    // The header says the times are geometric: 1 January 2001 at Alicante an
    // almanac's sunrise (upper limb, 34' of refraction) comes minutes before
    // the centre's, which the rows hold.
    EXPECT_EQ(l[0], "Ortos y ocasos geom\xE9tricos (centro del disco, sin refracci\xF3n), horas TU");
    EXPECT_EQ(l[1], "2001");
    EXPECT_EQ(l[2], CabeceraMes(1));
    EXPECT_EQ(Contar(l, "2002"), 1);
    EXPECT_EQ(Contar(l, "Enero"), 2);

    const std::string primera = Fila(l, " Ortos  ", " 1/ 1/2001");
    ASSERT_FALSE(primera.empty());
    for (int k = 0; k < 7; ++k) EXPECT_NE(Ranura(primera, k), "       ; ") << k;
    // The first week's sunrises against the geometric rising of the textbook Sun.
    const std::string ocasos = Fila(l, " Ocasos ", " 1/ 1/2001");
    for (int k = 0; k < 7; ++k) {
        const std::string orto = Ranura(primera, k);
        const double hora = std::stoi(orto.substr(0, 4)) + std::stoi(orto.substr(5, 2)) / 60.0;
        EXPECT_NEAR(hora, OrtoGeometrico(2451910.5 + k, 38.35, -(29.0 / 60)), 3.0 / 60) << k;
        EXPECT_NE(Ranura(ocasos, k), "       ; ");
    }
    const std::string finEnero = Fila(l, " Ortos  ", "29/ 1/2001");
    ASSERT_FALSE(finEnero.empty());
    for (int k = 0; k < 3; ++k) EXPECT_NE(Ranura(finEnero, k), "       ; ");
    for (int k = 3; k < 7; ++k) EXPECT_EQ(Ranura(finEnero, k), "       ; ");
    const std::string febrero = Fila(l, " Ortos  ", " 1/ 2/2001");
    ASSERT_FALSE(febrero.empty());
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Ranura(febrero, k), "       ; ");
    for (int k = 3; k < 7; ++k) EXPECT_NE(Ranura(febrero, k), "       ; ");
    // The Sunday row goes out and the next week starts on Monday.
    EXPECT_FALSE(Fila(l, " Ortos  ", " 8/ 1/2001").empty());
}

// The span follows the rounded harmonic; a negative age writes a detail line
// before every stored crossing; the body letter comes from "armpln".
TEST_F(TablaOrtos, SpanDetalleYCuerpo) {
    ArmonicoActual = 2;
    TablaOrtosOcasos("38:21 N", "0:29 W");
    auto l = Partir(Trabajo("vosk_e.hor"));
    EXPECT_EQ(Contar(l, "2003"), 1);  // day 730 is 1 January 2003
    EXPECT_FALSE(Fila(l, " Ortos  ", " 1/ 1/2003").empty());
    EXPECT_TRUE(Fila(l, " Ortos  ", " 5/ 1/2003").empty());

    ArmonicoActual = 0.4;
    EdadDirecciones = -1;
    TablaOrtosOcasos("38:21 N", "0:29 W");
    l = Partir(Trabajo("vosk_e.hor"));
    ASSERT_EQ(l.size(), 8u);
    EXPECT_NE(l[3].find(" e "), std::string::npos);
    EXPECT_NE(l[3].find(" orto "), std::string::npos);
    EXPECT_NE(l[4].find(" ocaso"), std::string::npos);
    EXPECT_EQ(l[3].substr(0, 11), " 2001  1  1");
    const std::string fila = l[5];
    EXPECT_NE(Ranura(fila, 0), "       ; ");
    for (int k = 1; k < 7; ++k) EXPECT_EQ(Ranura(fila, k), "       ; ");

    DominiosArmonicos = "lhvemjs";
    EdadDirecciones = 0;
    TablaOrtosOcasos("38:21 N", "0:29 W");
    EXPECT_TRUE(Existe("vosk_l.hor"));
}

TEST_F(TablaOrtos, MasDeCienAniosSeRehusan) {
    ArmonicoActual = 100.6;  // 101 years
    try {
        TablaOrtosOcasos("38:21 N", "0:29 W");
        ADD_FAILURE() << "no rehusado";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "tabla de ortos y ocasos: \"armonico= (a\xF1os)\" vale 101; el m\xE1ximo es 100.");
    }
    EXPECT_FALSE(Existe("vosk_e.hor"));
}

// The Moon rises about 50 minutes later each day, so about once a month a
// day passes without a rise: its slot stays blank.
TEST_F(TablaOrtos, DiaSinOrtoDeLaLuna) {
    ArmonicoActual = 1;
    DominiosArmonicos = "l";
    TablaOrtosOcasos("38:21 N", "0:29 W");
    const auto l = Partir(Trabajo("vosk_l.hor"));
    int vacias = 0, llenas = 0;
    for (const auto& f : l) {
        if (f.rfind(" Ortos  ", 0) != 0) continue;
        for (int k = 0; k < 7; ++k) (Ranura(f, k) == "       ; " ? vacias : llenas)++;
    }
    EXPECT_GT(vacias, 10);
    EXPECT_GT(llenas, 330);
}

TEST_F(TablaOrtos, VenusEnBoston) {
    TCarta carta;
    carta.FijarLugar(0, 42 + 20.0 / 60, -(71 + 5.0 / 60));
    const auto cruces = CrucesDelDia(carta, 'v', 1988, 3, 20);
    int ortos = 0;
    for (const TCruce& c : cruces) {
        if (!c.Orto) continue;
        ++ortos;
        EXPECT_NEAR(c.Tiempo, 12.0 + 25.0 / 60, 6.0 / 60);
    }
    EXPECT_EQ(ortos, 1);
}

// Outside the domal mode the falls through 0 and 180 mean nothing of the
// horizon: in ecliptic mode the Sun's longitude grows every hour and the
// reading finds a "rise" in every hour.
TEST_F(TablaOrtos, OtroModoNoDaOrtos) {
    OpcionesCarta.Modo = ModoEcliptica;
    TCarta carta;
    carta.FijarLugar(0, 40, 0);
    EXPECT_EQ(CrucesDelDia(carta, 'e', 2001, 1, 1).size(), 24u);
}

TEST_F(TablaOrtos, HorasDeArranque) {
    TablaHoras();
    const auto l = Partir(Trabajo("fomm.zil"));
    ASSERT_EQ(l.size(), 4u);
    const double phi = 38.34527777777778, lon = -0.48277777777777775;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(l[i]);
        ASSERT_EQ(l[i].size(), 46u);
        const double hora = std::stod(l[i].substr(10, 12));
        const double jd0 = 2444239.5 + i;  // 1980-01-01 0h UT
        EXPECT_NEAR(hora, OrtoGeometrico(jd0, phi, lon), 2.0 / 60);
        const double dia = std::stod(l[i].substr(0, 10));
        EXPECT_EQ(dia, std::trunc(FechaANumeroDia(1980, 1, 1 + i, 7, 0, 0)));
        EXPECT_EQ(l[i].substr(36), " " + std::to_string(1 + i) + "  1 1980");
    }
}

}  // namespace
