#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "astronomy/carta.h"
#include "chartdrawing/enlaces.h"
#include "entorno_solar.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/vistas.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "tests/comun/textoslegibles.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/meteo.h"

using namespace entorno_solar;

namespace {

const fs::path kCarpetaSalida = fs::current_path();  // the build folder
constexpr double kPi = 3.14159265358979323846;

// One station line: the fields right-aligned in their columns (1-based).
struct Campos {
    int dia = 1, mes = 1, ano = 98, hora = 0, minuto = 0;
    double t = 15, dir = 180, vel = 2, bar = 1000, rad = 0, lluvia = 0, hum = 50;
};

void Poner(std::string& l, int desde, int hasta, const std::string& v) {
    const int ancho = hasta - desde + 1;
    std::string c = v.size() > std::size_t(ancho) ? v.substr(0, std::size_t(ancho)) : v;
    l.replace(std::size_t(hasta - int(c.size())), c.size(), c);
}

std::string Linea(const Campos& c) {
    std::string l(64, ' ');
    Poner(l, 1, 2, st::Fmt("%02d", c.dia));
    Poner(l, 3, 4, st::Fmt("%02d", c.mes));
    Poner(l, 5, 6, st::Fmt("%02d", c.ano % 100));
    Poner(l, 8, 9, st::Fmt("%02d", c.hora));
    Poner(l, 10, 11, st::Fmt("%02d", c.minuto));
    Poner(l, 13, 17, st::Fmt("%.1f", c.t));
    Poner(l, 19, 21, st::Fmt("%.0f", c.dir));
    Poner(l, 32, 37, st::Fmt("%.1f", c.vel));
    Poner(l, 44, 48, st::Fmt("%.0f", c.bar));
    Poner(l, 49, 53, st::Fmt("%.0f", c.rad));
    Poner(l, 54, 58, st::Fmt("%.1f", c.lluvia));
    Poner(l, 60, 64, st::Fmt("%.0f", c.hum));
    return l + "\r\n";
}

// Readings every `paso` minutes from a day number for `dias` days; the
// temperature follows `f` of the (clock) day number.
template <class F>
std::string Serie(double inicio, double dias, int paso, F f) {
    std::string s;
    for (double t = inicio; t < inicio + dias - 1e-9; t += paso / 1440.0) {
        std::int32_t y, m, d, h, mi, se;
        NumeroDiaAFecha(t, y, m, d, h, mi, se);
        Campos c;
        c.dia = d, c.mes = m, c.ano = y - 1900, c.hora = h, c.minuto = mi;
        c.t = f(t);
        c.rad = std::max(0.0, 800 * std::sin(2 * kPi * (h + mi / 60.0 - 6) / 24));
        s += Linea(c);
    }
    return s;
}

class Meteo : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EfemeridesAuxiliar) CrearCartasCompartidas();
        antes_ = DispositivoActual;
        activos_ = ArmonicosActivosDibujo;
        VaciarParametros();
        ArmonicoActual = 1;
        Subarmonico = 1;
        EdadDirecciones = 0;
        d_.Lienzo = &lienzo_;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = d_.ReferenciaX = d_.ReferenciaY = 96;
        d_.Ancho = 1000;
        d_.Alto = 1400;
        d_.ModoColor = 2;
        d_.EsMapaBits = 1;
        DispositivoActual = d_;
    }
    void TearDown() override {
        VaciarParametros();
        DispositivoActual = antes_;
        ArmonicosActivosDibujo = activos_;
        ArmonicoActual = 1;
        Subarmonico = 1;
        EdadDirecciones = 0;
    }
    void Opciones(const std::string& t) { AnadirLineaParametro("+", t); }
    std::unique_ptr<TEstadoMeteo> Leer(char letra, const std::string& ruta, const std::string& texto) {
        auto e = std::make_unique<TEstadoMeteo>();
        AnoDeNombreArchivo(ruta, *e);
        LeerTextoMeteo(letra, ruta, texto, *e);
        return e;
    }
    void Analizar(const std::string& var, const std::string& archivo, Lienzo& l) {
        d_.Lienzo = &l;
        DispositivoActual = d_;
        AnalizarMeteo(var, archivo, d_, 20, 40, 900, 900);
    }
    bool TextoCon(const std::string& parte) {
        for (const std::string& t : lienzo_.Textos())
            if (t.find(parte) != std::string::npos) return true;
        return false;
    }

    CarpetaSolar carpeta_;
    LienzoGrabador lienzo_{1000, 1400, 96};
    TDispositivo d_, antes_;
    std::string activos_;
};

// ---- Reader ----------------------------------------------------------------------------

TEST_F(Meteo, AnoYEstacionDelNombre) {
    struct Caso {
        const char* ruta;
        int ano, estacion;
    } casos[] = {{"x.txt", 88, 0},          {"est89.dat", 89, 0},    {"90ampo.txt", 90, 1},
                 {"bota1998.txt", 98, 2},   {"Suer1999.txt", 99, 3}, {"a2000.txt", 100, 0},
                 {"ampo_bota2001", 101, 2}, {"88_1999.txt", 99, 0},  {"suer_ampo.txt", 88, 3}};
    for (const Caso& c : casos) {
        TEstadoMeteo e;
        AnoDeNombreArchivo(c.ruta, e);
        EXPECT_EQ(e.AnoInferior, c.ano) << c.ruta;
        EXPECT_EQ(e.AnoSuperior, c.ano) << c.ruta;
        EXPECT_EQ(EstacionDeRuta(c.ruta), c.estacion) << c.ruta;
    }
}

TEST_F(Meteo, ValoresPorLetra) {
    Campos c;
    c.t = 20, c.bar = 1000, c.hum = 50, c.lluvia = 16, c.rad = 640, c.dir = 270, c.vel = 3.5;
    const std::string l = Linea(c);
    struct Caso {
        char letra;
        double valor;
    } casos[] = {{'t', 20}, {'>', 270}, {'v', 3.5}, {'b', 1000}, {'r', 640}, {'R', 640}, {'l', 16},
                 {'L', 4},  {'h', 50},  {'q', 72.68}, {'A', 0}, {'x', 0}};
    for (const Caso& k : casos) {
        double v = -1;
        ASSERT_TRUE(ValorLineaMeteo(k.letra, l, v)) << k.letra;
        EXPECT_NEAR(v, k.valor, 0.01) << k.letra;
    }
    // Saturation pressure 23.37 hPa at 20 degrees: 72.7 units of vapour.
    double q = 0;
    ValorLineaMeteo('q', l, q);
    EXPECT_NEAR(q, 72.7, 0.05);
    double r = 0;
    ASSERT_TRUE(ValorLineaMeteo('?', l, r));
    EXPECT_TRUE(r >= 0 && r <= 999 && r == std::floor(r));
    // A negative precipitation is kept as it is under "L"; a field that does
    // not convert skips the line; zero pressure gives no vapour.
    c.lluvia = -4;
    EXPECT_TRUE(ValorLineaMeteo('L', Linea(c), r) && r == -4);
    std::string malo = l;
    malo.replace(12, 5, "  abc");
    EXPECT_FALSE(ValorLineaMeteo('t', malo, r));
    c.bar = 0;
    EXPECT_FALSE(ValorLineaMeteo('q', Linea(c), r));
    EXPECT_EQ(NombreVariableMeteo('x'), "nosesabe");
    EXPECT_EQ(NombreVariableMeteo('q'), "vapor de agua");
}

TEST_F(Meteo, FiltrosDelLector) {
    auto lineaEn = [](int ano, int mes, int dia, double t) {
        Campos c;
        c.ano = ano, c.mes = mes, c.dia = dia, c.hora = 12, c.t = t;
        return Linea(c);
    };
    // Only lines of the file's year pass.
    {
        auto e = Leer('t', "s1999.txt", lineaEn(98, 5, 3, 10) + lineaEn(99, 5, 3, 11) + lineaEn(100, 5, 3, 12));
        EXPECT_EQ(e->Leidas, 1);
        EXPECT_EQ(e->Mes(99, 5).Cuenta, 1);
        EXPECT_FLOAT_EQ(e->Mes(99, 5).Lecturas[0].Valor, 11);
        EXPECT_EQ(e->AnoMenor, 99);
    }
    // The limits -98 and 1800 are stored; beyond them not.
    {
        auto e = Leer('r', "x88.txt", [&] {
            std::string s;
            for (double v : {-98.0, -99.0, 1800.0, 1801.0}) {
                Campos c;
                c.ano = 88, c.mes = 2, c.dia = 1, c.hora = 12, c.rad = v;
                s += Linea(c);
            }
            return s;
        }());
        ASSERT_EQ(e->Mes(88, 2).Cuenta, 2);
        EXPECT_FLOAT_EQ(e->Mes(88, 2).Lecturas[0].Valor, -98);
        EXPECT_FLOAT_EQ(e->Mes(88, 2).Lecturas[1].Valor, 1800);
    }
    // "88V" files have no radiation or rain.
    EXPECT_EQ(Leer('r', "x88v.txt", lineaEn(88, 2, 1, 5))->Leidas, 0);
    EXPECT_EQ(Leer('t', "x88v.txt", lineaEn(88, 2, 1, 5))->Leidas, 1);
    // "selecdays" keeps the days of the active-harmonic range.
    {
        Opciones("selecdays");
        ArmonicosActivosDibujo = "1-5";
        std::string s;
        for (int d = 1; d <= 10; ++d) s += lineaEn(88, 3, d, d);
        auto e = Leer('t', "a.txt", s);
        ASSERT_EQ(e->Mes(88, 3).Cuenta, 5);
        EXPECT_EQ(e->Mes(88, 3).Lecturas[4].DiaMes, 5);
        VaciarParametros();
    }
    // "selectime" keeps year H and month W, and later runs remember them.
    {
        Opciones("selectime");
        ArmonicoActual = 88;
        Subarmonico = 4;
        const std::string s = lineaEn(88, 3, 1, 1) + lineaEn(88, 4, 1, 2) + lineaEn(88, 5, 1, 3);
        EXPECT_EQ(Leer('t', "a.txt", s)->Mes(88, 4).Cuenta, 1);
        EXPECT_EQ(Leer('t', "a.txt", s)->Leidas, 1);
        VaciarParametros();
        EXPECT_EQ(Leer('t', "a.txt", s)->Leidas, 3);  // off: no selection
    }
    // "t0=" / "t1=" bound the period.
    {
        Opciones("t0=2/3/1988 t1=4/3/1988");
        std::string s;
        for (int d = 1; d <= 6; ++d) s += lineaEn(88, 3, d, d);
        auto e = Leer('t', "a.txt", s);
        EXPECT_EQ(e->Mes(88, 3).Cuenta, 2);
        VaciarParametros();
    }
    // A "2001" file passes year 101 but the table ends at 100.
    EXPECT_THROW(Leer('t', "a2001.txt", lineaEn(101, 1, 1, 5)), std::out_of_range);
}

TEST_F(Meteo, CorreccionesHorariasDeEstacion) {
    struct Caso {
        const char* ruta;
        int ano, mes, dia;
        double horasMenos;  // -1: skipped
        char letra = 't';
    } casos[] = {
        {"est1998.txt", 98, 7, 15, 2},      {"est1998.txt", 98, 1, 15, 1},     {"est89.txt", 89, 7, 15, 0},
        {"bota1998.txt", 98, 12, 5, 1},     {"bota1998.txt", 98, 12, 9, 0},    {"bota1999.txt", 99, 7, 29, -1},
        {"bota1999.txt", 99, 7, 29, 0, 'h'}, {"bota1999.txt", 99, 1, 3, 1},    {"ampo1998.txt", 98, 10, 25, 2},
        {"ampo1998.txt", 98, 10, 26, 1},    {"ampo1998.txt", 98, 11, 24, 0},   {"ampo1999.txt", 99, 3, 28, -1},
        {"suer1998.txt", 98, 7, 15, 0},
    };
    for (const Caso& c : casos) {
        Campos k;
        k.ano = c.ano, k.mes = c.mes, k.dia = c.dia, k.hora = 12, k.minuto = 30;
        auto e = Leer(c.letra, c.ruta, Linea(k));
        const std::string que = std::string(c.ruta) + " " + std::to_string(c.mes) + "/" + std::to_string(c.dia);
        if (c.horasMenos < 0) {
            EXPECT_EQ(e->Leidas, 0) << que;
            continue;
        }
        ASSERT_EQ(e->Leidas, 1) << que;
        const double esperado = FechaANumeroDia(c.ano + 1900, c.mes, c.dia, 12, 30, 0) - c.horasMenos / 24;
        EXPECT_NEAR(e->Mes(c.ano, c.mes).Lecturas[0].Dia, esperado, 1e-9) << que;
        EXPECT_EQ(e->Corregido, c.horasMenos > 0) << que;
    }
}

TEST_F(Meteo, DiferenciasSoloEntreVecinosCercanos) {
    // Readings 10 minutes apart, then a gap of 2.1 hours before the last.
    std::string s;
    const double t0 = FechaANumeroDia(1988, 6, 1, 0, 0, 0);
    const double v[] = {10, 12, 16, 14, 20};
    const double dt[] = {0, 10, 20, 30, 156};
    for (int i = 0; i < 5; ++i) {
        std::int32_t y, m, d, h, mi, se;
        NumeroDiaAFecha(t0 + dt[i] / 1440, y, m, d, h, mi, se);
        Campos c;
        c.ano = 88, c.mes = m, c.dia = d, c.hora = h, c.minuto = mi, c.t = v[i];
        s += Linea(c);
    }
    auto e = Leer('t', "a.txt", s);
    ASSERT_EQ(e->Mes(88, 6).Cuenta, 5);
    double x = 0;
    EXPECT_FALSE(DerivadaMeteo(*e, false, 88, 6, 1, x));  // first
    EXPECT_FALSE(DerivadaMeteo(*e, false, 88, 6, 5, x));  // last
    EXPECT_FALSE(DerivadaMeteo(*e, false, 88, 6, 4, x));  // 0.0972-day span
    const double span = 20.0 / 1440;
    ASSERT_TRUE(DerivadaMeteo(*e, false, 88, 6, 2, x));
    EXPECT_NEAR(x, (16 - 10) / 2.0 / span, 1e-3);
    ASSERT_TRUE(DerivadaMeteo(*e, true, 88, 6, 2, x));
    EXPECT_NEAR(x, (10 - 2 * 12 + 16) / 2.0 / span, 1e-3);
    // Value modes: "+" keeps positives, "-" the size of negatives, "C" absolute.
    struct Modo {
        const char* var;
        double valor;
    } modos[] = {{"tmev", 16}, {"tme+", 72}, {"tme-", 0}, {"tme1", 72}, {"tmeD", 72}, {"tme2", -216}, {"tmec", -216},
                   {"tmeC", 216}};
    for (const Modo& m : modos) {
        e->Variable = m.var;
        ASSERT_TRUE(ValorModoMeteo(*e, 88, 6, 3, x)) << m.var;
        EXPECT_NEAR(x, m.valor, 1e-3) << m.var;
    }
}

TEST_F(Meteo, AlturaDelSolAlMediodia) {
    double pico = 0;
    EXPECT_EQ(FijarEstacionMeteo(0, pico), 3);
    EXPECT_EQ(pico, 900);
    EXPECT_DOUBLE_EQ(EfemeridesAuxiliar->Latitud, 41.65);
    // Local apparent noon at 0.9 W on 21 June 1998: about 12:05 UT.
    EfemeridesAuxiliar->FijarFecha(FechaANumeroDia(1998, 6, 21, 12, 5, 0));
    EXPECT_NEAR(AlturaSolMeteo(*EfemeridesAuxiliar), 90 - 41.65 + 23.44, 0.1);
    // Midnight: below the horizon.
    EfemeridesAuxiliar->FijarFecha(FechaANumeroDia(1998, 6, 21, 0, 5, 0));
    EXPECT_LT(AlturaSolMeteo(*EfemeridesAuxiliar), -20);
    EXPECT_EQ(FijarEstacionMeteo(2, pico), 1);
    EXPECT_NEAR(EfemeridesAuxiliar->Longitud, 1.0833333333333333, 1e-12);
}

// ---- Fourier and harmonic fits ---------------------------------------------------------

TEST_F(Meteo, CoeficienteDeUnaOndaPlantada) {
    const int n = 120;
    std::vector<double> v(std::size_t(n * n));
    for (int d = 0; d < n; ++d)
        for (int e = 0; e < n; ++e) v[std::size_t(d * n + e)] = std::cos(2 * kPi * (3.0 * d / n + 5.0 * e / n));
    TablaFourier2D tabla(v, n);
    for (int q = 0; q <= 24; ++q)
        for (int i = -6; i <= 6; ++i) {
            double a = 0, f = 0;
            tabla.Coeficiente(i, q, a, f);
            if (q == 3 && i == 5) {
                EXPECT_NEAR(a, 0.5, 1e-9);
                EXPECT_NEAR(std::fmod(f + 1e-9, 360.0), 0, 1e-6);
            } else {
                EXPECT_LT(a, 1e-9) << q << " " << i;
            }
        }
    double a = 0, f = 0;
    CoeficienteFourier2D(v, n, 5, 3, a, f);
    EXPECT_NEAR(a, 0.5, 1e-9);
}

TEST_F(Meteo, AjusteYRellenoCirculares) {
    std::vector<double> v(120), c(120, 1);
    for (int i = 0; i < 120; ++i) v[std::size_t(i)] = 2 + 3 * std::cos(2 * (i + 0.5) * 2 * kPi / 120 - 40 * kPi / 180);
    double a = 0, f = 0;
    AjustarArmonico(2, v.data(), 120, a, f);
    EXPECT_NEAR(a, 3, 1e-9);
    EXPECT_NEAR(f, 40, 1e-9);
    AjustarArmonico(0, v.data(), 120, a, f);
    EXPECT_NEAR(a, 2, 1e-9);
    AjustarArmonico(1, v.data(), 0, a, f);
    EXPECT_EQ(a, 0);
    // Gaps are filled linearly, around the ends too.
    double fila[6] = {0, 10, 0, 0, 40, 0}, cuenta[6] = {0, 1, 0, 0, 1, 0};
    RellenarHuecosCirculares(fila, cuenta, 6);
    EXPECT_NEAR(fila[2], 20, 1e-9);
    EXPECT_NEAR(fila[3], 30, 1e-9);
    EXPECT_NEAR(fila[5], 30, 1e-9);  // 40 -> (5) -> (0) -> 10
    EXPECT_NEAR(fila[0], 20, 1e-9);  // two steps from 40, one from 10
    double vacia[4] = {0, 0, 0, 0}, cv[4] = {0, 0, 0, 0};
    RellenarHuecosCirculares(vacia, cv, 4);
    for (double x : cv) EXPECT_EQ(x, 0);
}

// A map's cells without readings enter its Fourier table with the mean of those with readings: the
// centre term is that mean (zeros would scale it by the filled share: 10.9 for 12) and a planted wave
// keeps its amplitude but for about the holes' share (zeros cut the first wave's to 73 %).
TEST_F(Meteo, HuecosDelMapaConLaMedia) {
    const int n = 12;
    // A block of 3 x 4 cells and a lone one without readings: 13 of 144.
    auto hueco = [](int d, int e) { return (d >= 2 && d < 5 && e >= 6 && e < 10) || (d == 9 && e == 1); };
    struct Caso {
        double Media, Amplitud;
        int B, C;  // the wave's frequencies along the second and the first index
    } casos[] = {{12.0, 0, 0, 0}, {12.0, 3.0, 1, 2}, {-4.5, 2.0, 3, 0}, {0.5, 6.0, 0, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(st::Fmt("media %g, onda %g (%d, %d)", c.Media, c.Amplitud, c.B, c.C));
        std::vector<double> v(std::size_t(n * n), 99.0);  // what stands in a hole is replaced
        std::vector<bool> llenas(std::size_t(n * n), false);
        double suma = 0;
        int cuenta = 0;
        for (int d = 0; d < n; ++d)
            for (int e = 0; e < n; ++e) {
                if (hueco(d, e)) continue;
                const std::size_t k = std::size_t(d * n + e);
                v[k] = c.Media + c.Amplitud * std::cos(2 * kPi * (c.C * d + c.B * e) / n);
                llenas[k] = true;
                suma += v[k];
                ++cuenta;
            }
        EXPECT_EQ(LlenarHuecosConMedia(v, llenas), 13);
        double a = 0, f = 0;
        CoeficienteFourier2D(v, n, 0, 0, a, f);
        EXPECT_NEAR(a, std::fabs(suma / cuenta), 1e-9);
        if (c.Amplitud > 0) {
            CoeficienteFourier2D(v, n, c.B, c.C, a, f);
            EXPECT_NEAR(a, c.Amplitud / 2, 0.12 * c.Amplitud / 2);
        }
    }
    // A map without any reading has nothing to fill from: left as it is.
    std::vector<double> vacio(4, 7.0);
    EXPECT_EQ(LlenarHuecosConMedia(vacio, std::vector<bool>(4, false)), 0);
    EXPECT_EQ(vacio, std::vector<double>(4, 7.0));
}

TEST_F(Meteo, TablaDeAmplitudesYPeriodos) {
    EXPECT_EQ(TextoAmplitudMeteo(0.4), "   .  ");
    EXPECT_EQ(TextoAmplitudMeteo(0.5), "   0.5");
    EXPECT_EQ(TextoAmplitudMeteo(123.45), " 123.5");
    struct Tono {
        double a, h;
    } tonos[] = {{0.3, 60}, {1.5, 67.5}, {3.2, 105}, {7.5, 150}, {20.5, 188}, {100, 245.6}};
    for (const Tono& t : tonos) EXPECT_NEAR(TonoAmplitudMeteo(t.a), t.h, 1e-9) << t.a;
    double pmin = 0, pmax = 0;
    PeriodosTorsion(100.004, pmin, pmax);
    EXPECT_DOUBLE_EQ(pmin, 10);
    EXPECT_DOUBLE_EQ(pmax, 40);
    EXPECT_DOUBLE_EQ((pmax - pmin) / 120, 0.25);
    PeriodosTorsion(0, pmin, pmax);
    EXPECT_DOUBLE_EQ(pmax, 40);
    PeriodosTorsion(200.001, pmin, pmax);  // 20 and 10: the maximum becomes 25
    EXPECT_DOUBLE_EQ(pmin, 20);
    EXPECT_DOUBLE_EQ(pmax, 25);
}

// ---- Plots -----------------------------------------------------------------------------

// Two days of readings at station 0 in 1989, every 10 minutes.
std::string DosDias() {
    return Serie(FechaANumeroDia(1989, 3, 10, 0, 0, 0), 2, 10,
                 [](double t) { return 10 + 5 * std::sin(2 * kPi * t); });
}

TEST_F(Meteo, MapaPorDefectoEscribeListadosYTabla) {
    Escribir(carpeta_.Ruta() / "est89.txt", DosDias());
    Analizar("t", "est89.txt", lienzo_);
    // A one-letter variable text is completed with "leCe".
    EXPECT_TRUE(TextoCon(":tleCe->est89.txt")) << lienzo_.Volcado().substr(0, 1500);
    const std::vector<std::string> nubo = LineasDe(carpeta_.Ruta() / "nubo2.zil");
    ASSERT_GE(nubo.size(), 5u);
    EXPECT_EQ(nubo[0], "Zero TRUE");
    EXPECT_EQ(nubo[1], "Acum TRUE");
    EXPECT_EQ(nubo[2], "Show TRUE");
    EXPECT_EQ(nubo[3], "Nomo TRUE");
    std::string esperado = "Zero TRUE\r\nAcum TRUE\r\nShow TRUE\r\nNomo TRUE\r\n";
    for (int mes = 1; mes <= 12; ++mes) esperado += st::Fmt("  89%3d%5d\r\n", mes, mes == 3 ? 288 : 0);
    EXPECT_EQ(entorno_solar::LeerTodo(carpeta_.Ruta() / "nubo2.zil"), esperado);
    const std::vector<std::string> bifour = LineasDe(carpeta_.Ruta() / "bifour.zil");
    ASSERT_GT(bifour.size(), 3u);
    EXPECT_EQ(bifour[0], "fc temperatura(x10):tleCe->est89.txt");
    EXPECT_EQ(bifour[1], "10/3/1989->11/3/1989");
    EXPECT_EQ(bifour[2].substr(0, 5), "    0");
    EXPECT_EQ(bifour[2].substr(5, 5), st::Fmt("%5d", -std::atoi(bifour.back().substr(5, 5).c_str())));
    std::string t1, t2;
    std::vector<TTerminoBifour> terminos;
    LeerBifour(entorno_solar::LeerTodo(carpeta_.Ruta() / "bifour.zil"), t1, t2, terminos);
    EXPECT_EQ(terminos.size(), bifour.size() - 2);
    EXPECT_EQ(terminos.front().B, -terminos.back().B);
    EXPECT_GE(terminos.back().A, 24);
    // A five-character text is used as it stands.
    lienzo_.Limpiar();
    Analizar("tmevd", "est89.txt", lienzo_);
    EXPECT_TRUE(TextoCon(":tmevd->est89.txt"));
    // The page's table of the readings as they are: the waves x10 as the heading says, and the centre
    // term, which the heading names as the mean, as it stands. The cell under column i's number, on row
    // q's line. Two days fill few cells of the map: the others enter with the filled cells' mean, so
    // that readings of 195 to 205 give a centre term among them, and the heading says how many.
    Escribir(carpeta_.Ruta() / "est90.txt", Serie(FechaANumeroDia(1990, 3, 10, 0, 0, 0), 2, 10,
                                                  [](double t) { return 200 + 5 * std::sin(2 * kPi * t); }));
    lienzo_.Limpiar();
    Analizar("tmevd", "est90.txt", lienzo_);
    LeerBifour(entorno_solar::LeerTodo(carpeta_.Ruta() / "bifour.zil"), t1, t2, terminos);
    EXPECT_TRUE(TextoCon("amplitud x10 salvo el centro (q 0, i 0: la media, sin multiplicar)"));
    auto celda = [&](int q, int i) -> std::string {
        const std::string fila = st::Fmt("%5d ", q), columna = st::Fmt("%5d ", i);
        const auto textos = lienzo_.Buscar("TextOut");
        int xFilas = 1 << 30, xColumna = -1, yColumnas = -1, yFila = -1;
        for (const auto* c : textos)
            if (c->Texto == "  q\\i") xFilas = c->Args[0], yColumnas = c->Args[1];
        for (const auto* c : textos) {
            if (c->Texto == columna && c->Args[1] == yColumnas && c->Args[0] != xFilas) xColumna = c->Args[0];
            if (c->Texto == fila && c->Args[0] == xFilas && c->Args[1] > yColumnas) yFila = c->Args[1];
        }
        for (const auto* c : textos)
            if (c->Args[0] == xColumna && c->Args[1] == yFila) return c->Texto;
        return "?";
    };
    auto termino = [&](int q, int i) {
        for (const TTerminoBifour& t : terminos)
            if (t.A == q && t.B == i) return t.Amplitud;
        return -1.0;
    };
    ASSERT_GE(termino(0, 0), 0.5);
    EXPECT_NEAR(termino(0, 0), 200, 5);
    // The heading, in as many lines as the box needs, drawn one after another.
    std::string textos;
    for (const std::string& t : lienzo_.Textos()) textos += t + " ";
    EXPECT_NE(textos.find("; las celdas sin lecturas ("), std::string::npos);
    EXPECT_NE(textos.find(" de 14400) entran con la media de las llenas"), std::string::npos);
    // The range over the map names its figures, the smallest and largest cell mean: the ends of the
    // colour key. The chart's harmonic and house system beside it say what they are to this map (the
    // harmonic of the angle across, the houses up), and the two stand apart on their line.
    const LlamadaLienzo* rango = nullptr;
    const LlamadaLienzo* carta = nullptr;
    for (const auto* c : lienzo_.Buscar("TextOut")) {
        if (c->Texto.rfind("media de celda, mín. y máx.: "_cp, 0) == 0) rango = c;
        // "mv": an angle by house; in this narrow box the words take their short form.
        if (c->Texto == "H1  PLACIDUS  (armónico y casas)"_cp) carta = c;
    }
    ASSERT_NE(rango, nullptr);
    ASSERT_NE(carta, nullptr);
    double menor = 0, mayor = 0;
    ASSERT_EQ(std::sscanf(rango->Texto.c_str() + rango->Texto.find(": ") + 2, "%lf %lf", &menor, &mayor), 2);
    EXPECT_LT(menor, mayor);
    bool claveMenor = false, claveMayor = false;
    for (const std::string& t : lienzo_.Textos()) {
        claveMenor |= t.rfind(st::Fmt("%.1f ", menor), 0) == 0;
        claveMayor |= t.rfind(st::Fmt("%.1f ", mayor), 0) == 0;
    }
    EXPECT_TRUE(claveMenor && claveMayor) << rango->Texto;
    EXPECT_EQ(carta->Args[1], rango->Args[1]);
    lienzo_.Font = carta->Font;
    EXPECT_LT(carta->Args[0] + lienzo_.TextWidth(carta->Texto), rango->Args[0]);
    EXPECT_EQ(celda(0, 0), TextoAmplitudMeteo(termino(0, 0)) + "=");
    EXPECT_EQ(celda(0, 1), TextoAmplitudMeteo(10 * termino(0, 1)));
    EXPECT_EQ(celda(1, 0), TextoAmplitudMeteo(10 * termino(1, 0)));
    // The day-by-hour map uses neither the harmonic nor the houses, unless "selectime" chose its
    // readings by the harmonic's year: then the line says so instead of "no los usa".
    for (const bool elegido : {false, true}) {
        SCOPED_TRACE(elegido);
        if (elegido) Opciones("selectime");
        ArmonicoActual = 90;
        Subarmonico = 3;
        lienzo_.Limpiar();
        Analizar("tHD", "est90.txt", lienzo_);
        std::string todos;
        for (const std::string& t : lienzo_.Textos()) todos += t + " ";
        EXPECT_EQ(todos.find("no los usa") != std::string::npos || todos.find("sin uso en este mapa") != std::string::npos,
                  !elegido)
            << todos;
        EXPECT_EQ(todos.find("selectime") != std::string::npos, elegido) << todos;
        VaciarParametros();
    }
    ArmonicoActual = 1;
    Subarmonico = 1;
    // A missing file stops with an input/output failure.
    EXPECT_THROW(Analizar("t", "no_hay.txt", lienzo_), std::runtime_error);
    EXPECT_THROW(Analizar("t", "zz*.txt", lienzo_), std::runtime_error);
    // No name (the sixth field of "wheat" left out), or a folder's name: a
    // Spanish message, not the stream's error on reading a folder.
    std::filesystem::create_directories(carpeta_.Ruta() / "carpeta");
    for (const char* nombre : {"", "carpeta", "."}) {
        try {
            Analizar("t", nombre, lienzo_);
            ADD_FAILURE() << "no error for \"" << nombre << "\"";
        } catch (const std::runtime_error& e) {
            const std::string texto = e.what();
            EXPECT_TRUE(texto.find("Falta el nombre") == 0 || texto.find("No se ha podido leer") == 0) << texto;
        }
    }
}

// In a cell of a page the long heading of the Fourier table left room for
// its row q = 0 only: there a short heading says the same of the empty cells
// (how many, and that they enter with the mean of the filled ones), and the
// rows q = 0 .. 3 show inside the box; a page-size box keeps the long one.
TEST_F(Meteo, TablaEnUnaCeldaPequenaConSusFilas) {
    Escribir(carpeta_.Ruta() / "est90.txt", Serie(FechaANumeroDia(1990, 3, 10, 0, 0, 0), 2, 10,
                                                  [](double t) { return 200 + 5 * std::sin(2 * kPi * t); }));
    struct Caso {
        int Lado;
        const char* Encabezado;
        int Filas;
    };
    for (const Caso& c : {Caso{640, "Fourier: fila q, columna i = ciclos a lo ancho", 4},
                          Caso{900, "Tabla de Fourier del mapa, amplitud x10", 10}}) {
        SCOPED_TRACE(c.Lado);
        lienzo_.Limpiar();
        d_.Lienzo = &lienzo_;
        DispositivoActual = d_;
        AnalizarMeteo("tmevd", "est90.txt", d_, 20, 40, c.Lado, c.Lado);
        std::string textos;
        for (const std::string& t : lienzo_.Textos()) textos += t + " ";
        EXPECT_NE(textos.find(c.Encabezado), std::string::npos) << textos;
        EXPECT_TRUE(textos.find(" de 14400 celdas sin lecturas, con la media de las llenas") != std::string::npos ||
                    textos.find(" de 14400) entran con la media de las llenas") != std::string::npos)
            << textos;
        // The row numbers stand in the column of "q\i", each row's line inside the box.
        const auto* esquina = lienzo_.BuscarTexto("  q\\i");
        ASSERT_NE(esquina, nullptr);
        int filas = 0;
        for (const auto* t : lienzo_.Buscar("TextOut")) {
            if (t->Args[0] == esquina->Args[0] && t->Args[1] > esquina->Args[1])
                for (int q = 0; q < c.Filas; ++q)
                    if (t->Texto == st::Fmt("%5d ", q)) ++filas;
            EXPECT_LE(t->Args[1] + lienzo_.AlturaFuente(t->Font), 40 + c.Lado) << t->Texto;
        }
        EXPECT_EQ(filas, c.Filas);
    }
}

// On a page larger than 1000 pixels (its resolution above its reference) the day-by-hour map with
// its Fourier table is that of the page of 1000 grown with it: its texts there (but for a line of
// the table or a heading broken at another word, as whole pixels round), each as much higher, and
// the same terms written to "bifour.zil". Its letters set in fixed points stayed at the smaller
// page's size, and the table held more rows and columns; a table letter rounded a little too wide
// held a column fewer.
TEST_F(Meteo, MapaEnUnaPaginaMayor) {
    Escribir(carpeta_.Ruta() / "est89.txt", Serie(FechaANumeroDia(1989, 3, 1, 0, 0, 0), 20, 60, [](double t) {
                 return 12 + 6 * std::sin(2 * kPi * t);
             }));
    // The texts drawn, with their heights, and the terms written on a page `ppp` / 96 times the
    // one of 1000 x 1400.
    auto dibujar = [&](int ppp, std::multimap<std::string, int>& textos, std::string& bifour) {
        const double k = ppp / 96.0;
        auto R = [&](int n) { return static_cast<int>(std::lround(n * k)); };
        auto imagen = CrearLienzoImagen(R(1000), R(1400), 96);
        ASSERT_TRUE(imagen);
        LienzoGrabadorCopia copia(*imagen);
        d_.Lienzo = &copia;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = ppp;
        d_.Ancho = R(1000);
        d_.Alto = R(1400);
        DispositivoActual = d_;
        AnalizarMeteo("tHDvd", "est89.txt", d_, R(20), R(40), R(900), R(900));
        for (const auto* c : copia.Buscar("TextOut")) textos.insert({c->Texto, copia.AlturaFuente(c->Font)});
        bifour = entorno_solar::LeerTodo(carpeta_.Ruta() / "bifour.zil");
    };
    std::multimap<std::string, int> mil;
    std::string bifourMil;
    dibujar(96, mil, bifourMil);
    ASSERT_GT(mil.size(), 100u);
    for (int ppp : {115, 144}) {
        SCOPED_TRACE(ppp);
        const double k = ppp / 96.0;
        std::multimap<std::string, int> textos;
        std::string bifour;
        dibujar(ppp, textos, bifour);
        EXPECT_LE(textos.size(), mil.size());
        std::size_t hallados = 0;
        for (auto it = mil.begin(); it != mil.end(); it = mil.upper_bound(it->first)) {
            const auto [a, b] = textos.equal_range(it->first);
            const std::size_t n = std::min(mil.count(it->first), std::size_t(std::distance(a, b)));
            hallados += n;
            for (auto t = a; t != b; ++t)
                EXPECT_NEAR(t->second, k * it->second, 0.15 * k * it->second) << it->first;
        }
        EXPECT_GE(hallados, 0.9 * mil.size()) << hallados << " of " << mil.size();
        EXPECT_EQ(bifour, bifourMil);
    }
}

// Readings further apart than the two hours a difference allows give no value at all: the map is
// left empty and says why, instead of a block of cells a reader takes for data. Readings taken as
// they are ("v") fill it.
TEST_F(Meteo, MapaVacioDiceElPorQue) {
    struct Caso {
        int Minutos;
        const char* Variable;
        bool Vacio;
    } casos[] = {{160, "t", true}, {160, "tlevd", false}, {10, "t", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.Minutos) + " " + c.Variable);
        Escribir(carpeta_.Ruta() / "est89.txt", Serie(FechaANumeroDia(1989, 3, 10, 0, 0, 0), 6, c.Minutos,
                                                      [](double t) { return 10 + 5 * std::sin(2 * kPi * t); }));
        lienzo_.Limpiar();
        Analizar(c.Variable, "est89.txt", lienzo_);
        EXPECT_EQ(TextoCon("Mapa vacío: la diferencia pide lecturas"_cp), c.Vacio);
        EXPECT_EQ(TextoCon("est89.txt distan más"_cp), c.Vacio);
    }
}

TEST_F(Meteo, MismoCuerpoDosVecesVaALaPrimeraColumna) {
    Escribir(carpeta_.Ruta() / "est89.txt", DosDias());
    Analizar("teevd", "est89.txt", lienzo_);
    // Filled cells (not white) all start at the map's left edge (the colour key's wider bar aside).
    std::set<int> columnas;
    for (const LlamadaLienzo* c : lienzo_.Buscar("Rectangle"))
        if (c->Brush.Color != ColorDeDispositivo(ColorHsb(0, 0, 1)) && c->Args[2] - c->Args[0] < 10)
            columnas.insert(c->Args[0]);
    EXPECT_EQ(columnas.size(), 1u);
}

TEST_F(Meteo, PatronConCarpetaLargaYListadosNumerados) {
    // A folder plus name longer than 64 characters opens the right files.
    const std::string carpeta(70, 'c');
    Escribir(carpeta_.Ruta() / carpeta / "est89a.txt", DosDias());
    Escribir(carpeta_.Ruta() / carpeta / "est89b.txt", DosDias());
    Analizar("t", carpeta + "/est89*.txt", lienzo_);
    for (int n : {2, 3, 4}) EXPECT_TRUE(fs::exists(carpeta_.Ruta() / ("nubo" + std::to_string(n) + ".zil"))) << n;
    EXPECT_EQ(LineasDe(carpeta_.Ruta() / "nubo2.zil")[0], "Zero TRUE");
    EXPECT_EQ(LineasDe(carpeta_.Ruta() / "nubo3.zil")[0], "Zero FALSE");
    EXPECT_EQ(LineasDe(carpeta_.Ruta() / "nubo4.zil")[2], "Show TRUE");
    EXPECT_TRUE(TextoCon("est89b.txt"));
}

TEST_F(Meteo, TorsionEncuentraElPeriodoPlantado) {
    // A year of hourly readings carrying a 27.0-day sine.
    const double t0 = FechaANumeroDia(1989, 1, 1, 0, 0, 0);
    Escribir(carpeta_.Ruta() / "est89.txt",
             Serie(t0, 365, 60, [&](double t) { return 15 + 8 * std::sin(2 * kPi * (t - t0) / 27.0); }));
    Opciones("twister");
    ArmonicosActivosDibujo = "2-3";
    EdadDirecciones = 100.004;
    Analizar("tmevd", "est89.txt", lienzo_);
    const std::vector<std::string> l = LineasDe(carpeta_.Ruta() / "nubo2.zil");
    ASSERT_GT(l.size(), 20u);
    // The harmonic lines follow the month lines: 1..3 are fitted.
    std::size_t i = 0;
    while (i < l.size() && l[i].size() != 33) ++i;
    ASSERT_LT(i + 2, l.size());
    EXPECT_EQ(l[i].substr(0, 4), "   1");
    EXPECT_EQ(l[i].substr(15, 9), "   27.000") << l[i];
    EXPECT_EQ(l[i + 2].substr(0, 4), "   3");
    // Row lines run from 10.0 to 40.0 in steps of 0.25.
    bool primera = false, ultima = false;
    for (const std::string& s : l) {
        primera |= s.size() == 37 && s.rfind("   0   0   10.000", 0) == 0;
        ultima |= s.rfind(" 120   3   40.000", 0) == 0;
    }
    EXPECT_TRUE(primera && ultima);
    EXPECT_TRUE(TextoCon(" 0 2 3"));  // the harmonic label: the synthesis set
}

TEST_F(Meteo, HeliceDibujaNPuntosPorDiaCompleto) {
    Escribir(carpeta_.Ruta() / "est89.txt", DosDias());
    Opciones("helice");
    ArmonicoActual = 3;
    Analizar("tmevd", "est89.txt", lienzo_);
    EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "zara.zil"));
    EXPECT_EQ(entorno_solar::LeerTodo(carpeta_.Ruta() / "zara.zil"), "");
    int completos = -1;
    for (const std::string& t : lienzo_.Textos())
        if (t.size() == 14 && t[5] == ' ') completos = std::atoi(t.substr(0, 5).c_str());
    ASSERT_GT(completos, 0) << lienzo_.Volcado().substr(0, 2000);
    EXPECT_EQ(lienzo_.Contar("Ellipse"), 3 * completos);
    // The dots of one day are a third of the map apart.
    auto el = lienzo_.Buscar("Ellipse");
    EXPECT_NEAR(std::abs(el[1]->Args[1] - el[0]->Args[1]), std::abs(el[2]->Args[1] - el[1]->Args[1]), 1);
    // Station 0 outside 1989: no complete day.
    Escribir(carpeta_.Ruta() / "est90.txt",
             Serie(FechaANumeroDia(1990, 3, 10, 0, 0, 0), 2, 10, [](double) { return 10.0; }));
    lienzo_.Limpiar();
    Analizar("tmevd", "est90.txt", lienzo_);
    EXPECT_EQ(lienzo_.Contar("Ellipse"), 0);
    EXPECT_TRUE(TextoCon("    0     0.00"));
}

TEST_F(Meteo, RadiacionTitulosYEscalas) {
    Escribir(carpeta_.Ruta() / "est89.txt", DosDias());
    Opciones("radiac");
    Analizar("rHDvd", "est89.txt", lienzo_);
    EXPECT_TRUE(TextoCon("Rad/Hora->est89.txt"));
    lienzo_.Limpiar();
    Analizar("rmevd", "est89.txt", lienzo_);
    EXPECT_TRUE(TextoCon("Rad/A.R.->est89.txt"));
    // Corrected readings carry "@@".
    Escribir(carpeta_.Ruta() / "ampo1998.txt",
             Serie(FechaANumeroDia(1998, 3, 10, 0, 0, 0), 1, 30, [](double) { return 10.0; }));
    lienzo_.Limpiar();
    Analizar("hmevd", "ampo1998.txt", lienzo_);
    EXPECT_TRUE(TextoCon("@@Hume/A.R.->ampo1998.txt"));
    // A letter without a scale draws on that of "r".
    EXPECT_EQ(EscalaRadiacionMeteo('b').Escala, 1200);
    EXPECT_NEAR(EscalaRadiacionMeteo('R').Escala, 1200 / std::sin(73.5 * kPi / 180), 1e-9);
    lienzo_.Limpiar();
    Analizar("bmevd", "est89.txt", lienzo_);
    for (const LlamadaLienzo* c : lienzo_.Buscar("LineTo")) ASSERT_LT(std::abs(c->Args[1]), 100000);
}

TEST_F(Meteo, SintesisDeTerminos) {
    std::vector<TTerminoBifour> t = {{0, 0, 10, 0}, {1, 2, 4, 30}, {2, -1, 2, 0}, {3, 3, 1, 0}};
    double u = 0;
    // Pass 1 keeps >= 1.5 (10, 4, 2: mean 5.33); pass 2 keeps >= 5.33.
    auto k = SeleccionarTerminosBifour(t, 1.5, 2, u);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].Amplitud, 10);
    EXPECT_NEAR(u, 16.0 / 3, 1e-9);
    k = SeleccionarTerminosBifour(t, 50, 1, u);  // nothing passes: the strongest alone
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].Amplitud, 10);
    std::vector<TTerminoBifour> muchos(700, TTerminoBifour{1, 1, 1, 0});
    EXPECT_THROW(SeleccionarTerminosBifour(muchos, 0, 1, u), std::out_of_range);

    // A file with a single constant term: all values equal, one colour.
    st::GuardarTrabajo("bifour.zil", "fc x(x10):t->a\r\n1/1/1989->2/1/1989\r\n    0    0     5.0000   0.0\r\n");
    Opciones("synthe truesynth");
    Subarmonico = 2;
    Analizar("t", "ignorado.txt", lienzo_);
    std::set<TColor> colores;
    const auto celdas = lienzo_.Buscar("Rectangle");
    ASSERT_GE(celdas.size(), 121u * 121u);
    for (std::size_t k = 0; k < 121u * 121u; ++k) colores.insert(celdas[k]->Brush.Color);  // the map, not its key
    EXPECT_EQ(colores.size(), 1u);
    EXPECT_TRUE(TextoCon("   5.00    5.00    5.00 -> 1"));

    // Two passes over the file: the first keeps amplitudes >= 1.5 (10, 4, 2),
    // the second those >= their mean 5.33 (10 alone).
    st::GuardarTrabajo("bifour.zil", "t1\r\nt2\r\n    0    0    10.0000   0.0\r\n    1    2     4.0000  30.0\r\n"
                                     "    2   -1     2.0000   0.0\r\n    3    3     1.0000   0.0\r\n");
    EdadDirecciones = 1.5;
    lienzo_.Limpiar();
    Analizar("t", "ignorado.txt", lienzo_);
    EXPECT_TRUE(TextoCon("   5.33 -> 1")) << lienzo_.Volcado().substr(0, 800);
    Subarmonico = 1;
    lienzo_.Limpiar();
    Analizar("t", "ignorado.txt", lienzo_);
    EXPECT_TRUE(TextoCon("   1.50 -> 3"));
}

TEST_F(Meteo, SintesisPasadasAcotadasYCancelables) {
    st::GuardarTrabajo("bifour.zil", "t1\r\nt2\r\n    0    0    10.0000   0.0\r\n    1    2     4.0000  30.0\r\n"
                                     "    2   -1     2.0000   0.0\r\n    3    3     1.0000   0.0\r\n");
    Opciones("synthe truesynth");
    EdadDirecciones = 1.5;
    const struct {
        double pasadas;
        const char* rechazo;  // nullptr: drawn
    } casos[] = {
        // From the third pass on the threshold stays at 10: the bound's 1000 passes end as three do.
        {3, nullptr},
        {1000, nullptr},
        {1001, "wheat: \"ondaarm=\" vale 1001; el m\xE1ximo es 1000."},
        {1e12, "wheat: \"ondaarm=\" vale 1e+12; el m\xE1ximo es 1000."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pasadas);
        Subarmonico = c.pasadas;
        lienzo_.Limpiar();
        if (!c.rechazo) {
            Analizar("t", "ignorado.txt", lienzo_);
            EXPECT_TRUE(TextoCon("  10.00 -> 1")) << lienzo_.Volcado().substr(0, 800);
            continue;
        }
        try {
            Analizar("t", "ignorado.txt", lienzo_);
            ADD_FAILURE() << "sin rechazo";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.rechazo);
        }
        EXPECT_TRUE(lienzo_.Llamadas.empty());
    }
    // "Cancelar" during the passes or the synthesis: nothing is drawn.
    for (auto [marca, ultima] : {std::pair{0, 16}, std::pair{75, 75}}) {
        SCOPED_TRACE(marca);
        Subarmonico = 3;
        lienzo_.Limpiar();
        TProgresoSustituto progreso(marca);
        try {
            Analizar("t", "ignorado.txt", lienzo_);
            ADD_FAILURE() << "sin cancelar";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "wheat: c\xE1lculo cancelado; quedan completos los archivos escritos hasta ahora.");
        }
        EXPECT_EQ(progreso.UltimaPosicion, ultima);  // the first pass, or the synthesis' 61st row
        EXPECT_TRUE(lienzo_.Llamadas.empty());
    }
}

// The weather plots of a year of temperatures: meteo_mapa, by day and hour; meteo_torsion, folded by
// period; meteo_helice, a harmonic's phase day by day; meteo_radiacion, the day curves by solar hour;
// meteo_terminos, the terms of the map's 2-D spectrum; meteo_sintesis, the map rebuilt from them.
TEST_F(Meteo, CuatroDibujosEnImagen) {
    // A year of half-hourly temperatures: a daily cycle and a 27-day wave, so that the maps that fold
    // by period have every cell filled and the folded map shows its peak.
    const double t0 = FechaANumeroDia(1989, 1, 1, 0, 0, 0);
    Escribir(carpeta_.Ruta() / "est89.txt",
             Serie(t0, 365, 30, [&](double t) { return 12 + 6 * std::sin(2 * kPi * (t - t0)) + 3 * std::sin(2 * kPi * (t - t0) / 27); }));
    struct Caso {
        const char* opciones;
        const char* variable;
        const char* png;
    } casos[] = {{"", "tHDvd", "meteo_mapa.png"},
                 {"twister", "tmevd", "meteo_torsion.png"},
                 {"helice", "tmevd", "meteo_helice.png"},
                 {"radiac", "rmevd", "meteo_radiacion.png"},
                 {"synthe", "t", "meteo_terminos.png"},
                 {"synthe truesynth", "t", "meteo_sintesis.png"}};
    for (const Caso& c : casos) {
        VaciarParametros();
        Opciones(c.opciones);
        ArmonicoActual = 2;
        Subarmonico = 1;
        EdadDirecciones = 0;
        if (std::string(c.opciones).find("synthe") != std::string::npos) EdadDirecciones = 0.05;
        // The term display scales its amplitude classes by the subharmonic: 4 lifts the fixture's
        // terms (about 3 for the day, 1.5 for the 27 days) out of the lowest class.
        if (std::string_view(c.opciones) == "synthe") Subarmonico = 4;
        auto imagen = CrearLienzoImagen(1000, 1400, 96);
        ASSERT_TRUE(imagen);
        LienzoGrabadorCopia copia(*imagen);
        Analizar(c.variable, "est89.txt", copia);
        ASSERT_TRUE(imagen->GuardarPNG(RutaA1252(kCarpetaSalida / c.png)));
        EXPECT_GT(copia.Llamadas.size(), 100u) << c.png;
        // Every plot keeps its texts and lines to the box it was handed, clear of one another.
        EXPECT_TRUE(ComprobarTextosLegibles(copia, TRect{20, 40, 920, 940})) << c.png;
        if (std::string_view(c.png) == "meteo_mapa.png" || std::string_view(c.png) == "meteo_torsion.png") {
            // The coloured cells abut in their own colour: no white outline round each.
            int coloreadas = 0;
            for (const auto* r : copia.Buscar("Rectangle")) {
                if ((r->Brush.Color & 0xFFFFFF) == 0xFFFFFF) continue;
                ++coloreadas;
                EXPECT_EQ(r->Pen.Color, r->Brush.Color) << c.png;
                if (r->Pen.Color != r->Brush.Color) break;
            }
            EXPECT_GT(coloreadas, 120 * 100) << c.png;  // a year fills nearly every cell
        }
        if (std::string_view(c.png) == "meteo_mapa.png" || std::string_view(c.png) == "meteo_torsion.png") {
            // A colour key right of the map: the means' range (3.1..20.9 in the day-by-hour map,
            // the synthesis' narrower one in the folded map) in degrees, outside the cells.
            int derechaMapa = 0, arribaMapa = 1 << 30, abajoMapa = 0;
            for (const auto* r : copia.Buscar("Rectangle"))
                if (r->Args[2] - r->Args[0] < 10) {  // the cells, not the key's bar
                    derechaMapa = std::max(derechaMapa, r->Args[2]);
                    arribaMapa = std::min(arribaMapa, r->Args[1]);
                    abajoMapa = std::max(abajoMapa, r->Args[3]);
                }
            int claves = 0;
            for (const std::string& t : copia.Textos())
                if (t.size() > 3 && t.substr(t.size() - 3) == " °C"_cp) {
                    const auto* k = copia.BuscarTexto(t);
                    EXPECT_GE(k->Args[0], derechaMapa) << t;
                    EXPECT_GE(k->Args[1], arribaMapa - 2) << t;
                    EXPECT_LE(k->Args[1], abajoMapa) << t;
                    ++claves;
                }
            EXPECT_EQ(claves, 3) << c.png;
            if (std::string_view(c.png) == "meteo_mapa.png") {
                EXPECT_NE(copia.BuscarTexto("20.9 °C"_cp), nullptr);
                EXPECT_NE(copia.BuscarTexto("3.1 °C"_cp), nullptr);
            }
        }
        if (std::string_view(c.png) == "meteo_mapa.png") {
            // Columns are the days of the year, rows the hours of the day: the months under the
            // map at their first day, the hours left of it with 12h half way up.
            const auto* ene = copia.BuscarTexto("ene");
            const auto* jul = copia.BuscarTexto("jul");
            const auto* h0 = copia.BuscarTexto("0h");
            const auto* h12 = copia.BuscarTexto("12h");
            const auto* h24 = copia.BuscarTexto("24h");
            for (const auto* t : {ene, jul, h0, h12, h24, copia.BuscarTexto("dic"), copia.BuscarTexto("hora")})
                ASSERT_NE(t, nullptr);
            int izquierdaMapa = 1 << 30, abajoMapa = 0, arribaMapa = 1 << 30;
            for (const auto* r : copia.Buscar("Rectangle"))
                if (r->Args[2] - r->Args[0] < 10) {
                    izquierdaMapa = std::min(izquierdaMapa, r->Args[0]);
                    abajoMapa = std::max(abajoMapa, r->Args[3]);
                    arribaMapa = std::min(arribaMapa, r->Args[1]);
                }
            const int anchoMapa = abajoMapa - arribaMapa;
            EXPECT_NEAR(ene->Args[0], izquierdaMapa, 3);
            EXPECT_NEAR(jul->Args[0] - izquierdaMapa, anchoMapa * 181.0 / 365, 8);  // 1 July is day 181
            EXPECT_GE(ene->Args[1], abajoMapa - 1);
            for (const auto* t : {h0, h12, h24}) EXPECT_LT(t->Args[0] + 10, izquierdaMapa);
            const int h = h12->Args[1] - h24->Args[1];
            EXPECT_NEAR(h0->Args[1] - h12->Args[1], h, 2);
            EXPECT_NEAR(h0->Args[1] - h24->Args[1], anchoMapa, 8);
            // The Fourier table starts under the month names.
            for (const auto* t : copia.Buscar("TextOut"))
                if (t->Font.Nombre == "Courier New") {
                    EXPECT_GT(t->Args[1], ene->Args[1] + 5) << t->Texto;
                }
        }
        if (std::string_view(c.png) == "meteo_torsion.png") {
            // The folded map names both axes and keys the colours of its amplitude curves.
            for (const char* t : {"periodo (días)"_cp, "fase", "360°"_cp, "H1", "amplitud relativa:"})
                EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
        }
        if (std::string_view(c.png) == "meteo_helice.png") {
            // The day map names its axes (the months, the phase of the harmonic) and keys its marks'
            // colours and the amplitude band's range in the variable's unit.
            for (const char* t : {"ene", "dic", "día del año"_cp, "fase del armónico 2 (°), una banda por ciclo"_cp,
                                  "amplitud", "armónico 2"_cp, "180°"_cp})
                EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
            int grados = 0;
            for (const std::string& t : copia.Textos()) grados += t.size() > 3 && t.substr(t.size() - 3) == " °C"_cp;
            EXPECT_EQ(grados, 4);
        }
        if (std::string_view(c.png) == "meteo_terminos.png") {
            // The 61 x 61 term cells come first, a left to right and b bottom to top: the daily term
            // (a = 0, b = +-1) and the 27-day wave (a = 13 or 14 cycles a year, b = 0) stand out of
            // the lowest class; both axes are named and the classes keyed.
            const auto celdas = copia.Buscar("Rectangle");
            ASSERT_GE(celdas.size(), 61u * 61u);
            const TColor fondo = celdas[0]->Brush.Color;
            auto celda = [&](int a, int b) { return celdas[std::size_t(a * 61 + b + 30)]->Brush.Color; };
            EXPECT_NE(celda(0, 1), fondo);
            EXPECT_NE(celda(0, -1), fondo);
            EXPECT_TRUE(celda(13, 0) != fondo || celda(14, 0) != fondo);
            for (const char* t : {"a: ciclos por año (a lo ancho del mapa)"_cp, "b: ciclos por día (a lo alto del mapa)"_cp,
                                  "clases de amplitud x 4.0 (°C):  "_cp, "60", "-30"})
                EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
        }
        if (std::string_view(c.png) == "meteo_sintesis.png") {
            for (const char* t : {"día del año (columnas del mapa)"_cp, "hora del día (filas del mapa)"_cp, "12h", "jul"})
                EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
            int clave = 0;  // the colour bar's values in the variable's unit
            for (const std::string& t : copia.Textos()) clave += t.size() > 3 && t.substr(t.size() - 3) == " °C"_cp;
            EXPECT_EQ(clave, 3);
        }
        if (std::string_view(c.png) == "meteo_radiacion.png") {
            // The day curves' grid carries its scales: solar hours across, the variable's values up.
            for (const char* t : {"hora solar", "0h", "12h", "24h", "500", "1000", "Rad", "(unidades del archivo)",
                                  "color de cada curva: su día, día 1 "_cp})
                EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
        }
    }
}

}  // namespace
