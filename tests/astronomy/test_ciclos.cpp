// The event search, cycle commands, the fictitious cycle and cycle tracing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "astronomy/carga.h"
#include "astronomy/ciclos.h"
#include "astronomy/cuerpos.h"
#include "astronomy/trazadociclos.h"
#include "foundations/textofecha.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "test_busquedas_entorno.h"

using namespace entorno_busquedas;

namespace {

constexpr double Minuto = 1.0 / 1440.0;

class Ciclos : public EntornoBusquedas {
protected:
    // Longitude of a code on the transit chart at day t.
    double Transito(const std::string& codigo, double t) {
        EfemeridesTransitos->FijarFecha(t);
        return ValorDePuntoDe(*EfemeridesTransitos, codigo);
    }
    // A record in Madrid at a local moment and zone.
    TRegistroNatal Registro(const std::string& nombre, const std::string& fecha, const std::string& hora,
                            const std::string& zona) {
        TRegistroNatal r;
        r.Nombre = nombre;
        r.Fecha = fecha;
        r.Hora = hora;
        r.DifGMT = zona;
        r.Lugares[0].Lugar = "Madrid";
        r.Lugares[0].Latitud = "40:24 N";
        r.Lugares[0].Longitud = "3:41 W";
        return r;
    }
    bool HuboMensaje() const {
        for (const std::string& l : servicios_.Registro)
            if (l.rfind("mensaje: ", 0) == 0) return true;
        return false;
    }
};

// A Moon that jumps about: no search on it can settle.
double LunaErratica(TEfemerides& carta, const std::string& codigo) {
    if (codigo == "l") return std::fmod(carta.Dia * 7919.0, 360.0);
    return 0.0;
}

}  // namespace

// Equinoxes and solstices of 2024 (USNO, UT): 20 March 03:06, 20 June 20:51,
// 22 September 12:44, 21 December 09:20. The chart theory runs on UT without
// Delta T (69 s in 2024); 3 minutes are allowed.
TEST_F(Ciclos, EquinocciosYSolsticiosDe2024) {
    TCarta radix;
    radix.FijarFecha(Dia(2024, 1, 1));
    struct Caso {
        const char* consulta;
        double publicado;
    };
    const Caso casos[] = {{"t:e/t:G=0", Dia(2024, 3, 20, 3, 6)},
                          {"t:e/t:G=90", Dia(2024, 6, 20, 20, 51)},
                          {"t:e/t:G=180", Dia(2024, 9, 22, 12, 44)},
                          {"t:e/t:G=270", Dia(2024, 12, 21, 9, 20)}};
    for (const Caso& c : casos) {
        bool convergio = false;
        const double x = BuscarEvento("siguiente", c.consulta, OpcionesCarta, radix, &convergio);
        EXPECT_TRUE(convergio) << c.consulta;
        EXPECT_EQ(EstadoBusqueda, "O.K.");
        EXPECT_NEAR(x, c.publicado, 3 * Minuto) << c.consulta;
    }
}

TEST_F(Ciclos, RetornosYArmonicos) {
    TCarta radix;
    radix.FijarLugar(-1.0, 40.4, -3.68);
    radix.FijarFecha(Dia(2024, 3, 5, 11));
    const double lunaNatal = ValorDePuntoDe(radix, "l"), solNatal = ValorDePuntoDe(radix, "e");

    // Lunar returns: the transiting Moon back on the natal Moon.
    const double siguiente = BuscarEvento("siguiente", "t:l/r:l=0", OpcionesCarta, radix);
    EXPECT_GT(siguiente, radix.Dia);
    EXPECT_LT(siguiente, radix.Dia + 27.6);
    EXPECT_NEAR(DiferenciaAngular180(Transito("l", siguiente) - lunaNatal), 0.0, 0.005);
    const double anterior = BuscarEvento("anterior", "t:l/r:l=0", OpcionesCarta, radix);
    EXPECT_LT(anterior, radix.Dia);
    EXPECT_GT(anterior, radix.Dia - 27.6);
    EXPECT_NEAR(DiferenciaAngular180(Transito("l", anterior) - lunaNatal), 0.0, 0.005);

    // In harmonic 4 the next square of the Sun to itself is a quarter year on.
    ArmonicoActual = 4.0;
    const double cuarto = BuscarEvento("siguiente", "t:e/r:e=0", OpcionesCarta, radix);
    ArmonicoActual = 1.0;
    EXPECT_NEAR(cuarto - radix.Dia, 91.3, 2.0);
    EXPECT_NEAR(DiferenciaAngular180(Transito("e", cuarto) - solNatal), 90.0, 0.001);

    // Kind "s": the natal Mars, taken as nearly still, met by the transiting Sun.
    const double marteNatal = ValorDePuntoDe(radix, "m");
    const double x = BuscarEvento("siguiente", "s:m/t:e=0", OpcionesCarta, radix);
    EXPECT_GT(x, radix.Dia);
    EXPECT_LT(x, radix.Dia + 366.0);
    EXPECT_NEAR(DiferenciaAngular180(Transito("e", x) - marteNatal), 0.0, 0.001);
}

TEST_F(Ciclos, BusquedaPorPasosYSinMetodo) {
    TCarta radix;
    radix.FijarFecha(Dia(2024, 3, 5, 11));
    const double solNatal = ValorDePuntoDe(radix, "e");
    // Mars can move backwards: the stepping search.
    bool convergio = false;
    const double x = BuscarEvento("siguiente", "t:m/r:e=0", OpcionesCarta, radix, &convergio);
    EXPECT_TRUE(convergio);
    EXPECT_EQ(EstadoBusqueda, "O.K.");
    EXPECT_GT(x, radix.Dia);
    EXPECT_NEAR(DiferenciaAngular180(Transito("m", x) - solNatal), 0.0, 1.0 / 3600.0);
    // Chiron has no method: the start date comes back, reported as not found.
    EXPECT_EQ(BuscarEvento("siguiente", "t:C/r:e=0", OpcionesCarta, radix, &convergio), radix.Dia);
    EXPECT_FALSE(convergio);
    // "->" without a number starts at day number 0.
    const double y = BuscarEvento("proximo", "t:e/t:G=90->", OpcionesCarta, radix, &convergio);
    EXPECT_TRUE(convergio);
    EXPECT_GT(y, 0.0);
    EXPECT_LT(y, 200.0);
    EXPECT_NEAR(DiferenciaAngular180(Transito("e", y) - 90.0), 0.0, 1e-4);
}

TEST_F(Ciclos, TextosVaciosYCondicionesCortas) {
    TCarta radix;
    radix.FijarFecha(Dia(2024, 3, 5));
    struct Caso {
        const char* modo;
        const char* consulta;
    };
    const Caso casos[] = {{"", "t:e/t:G=0"}, {"  ", "t:e/t:G=0"}, {"siguiente", ""}, {"siguiente", "   "},
                          {"siguiente", "t:e/t:"}, {"siguiente", "t:e/t->45000"}};
    for (const Caso& c : casos) {
        bool convergio = true;
        EXPECT_EQ(BuscarEvento(c.modo, c.consulta, OpcionesCarta, radix, &convergio), 0.0) << c.modo << "|" << c.consulta;
        EXPECT_FALSE(convergio);
    }
}

// The search runs under the record it is given (here heliocentric, which
// also lets Mars take the direct method), and puts the shared options and
// cache tolerance back.
TEST_F(Ciclos, OpcionesDeLaBusqueda) {
    TCarta radix;
    radix.FijarFecha(Dia(2024, 1, 1));
    TOpcionesCarta helio = OpcionesCarta;
    helio.Helio = 1;
    DeltaCache = 2.0;
    const TOpcionesCarta antes = OpcionesCarta;
    bool convergio = false;
    const double x = BuscarEvento("siguiente", "t:m/t:G=0", helio, radix, &convergio);
    EXPECT_EQ(OpcionesCarta, antes);
    EXPECT_EQ(DeltaCache, 2.0);
    DeltaCache = 0.0;
    EXPECT_TRUE(convergio);
    EXPECT_GT(x, radix.Dia);
    EXPECT_LT(x, radix.Dia + 687.0);
    EXPECT_NEAR(DiferenciaAngular180(Transito("H:m", x)), 0.0, 0.001);
}

// A search that cannot settle says so instead of passing off its last trial.
TEST_F(Ciclos, BusquedaQueNoConvergeLoInforma) {
    TCarta radix;
    radix.FijarFecha(Dia(2024, 1, 1));
    bool convergio = true;
    // Two points that cannot move: no step to take.
    EXPECT_EQ(BuscarEvento("siguiente", "t:G/t:G=10", OpcionesCarta, radix, &convergio), radix.Dia);
    EXPECT_FALSE(convergio);
    EXPECT_EQ(EstadoBusqueda, "k>..");
    // A direct search that never meets its tolerance in 30 rounds.
    ValorDePuntoInstalado = LunaErratica;
    BuscarEvento("siguiente", "t:l/t:G=10", OpcionesCarta, radix, &convergio);
    EXPECT_FALSE(convergio);
    EXPECT_EQ(EstadoBusqueda, ">try");
    // The same through a command typed as a record's name: the record stays.
    TRegistroNatal r = Registro("Clm=12<1/4", "5/3/2024", "12:00", "-1:00");
    EXPECT_TRUE(ProcesarOrdenCiclos(OpcionesCarta, r));
    EXPECT_EQ(r.Fecha, "5/3/2024");
    EXPECT_EQ(r.Hora, "12:00");
    EXPECT_EQ(r.DifGMT, "-1:00");
    EXPECT_TRUE(HuboMensaje());
    // A pair the search cannot read stops the command the same way.
    ValorDePuntoInstalado = valor_;
    r.Nombre = "C/l=1";
    servicios_.Registro.clear();
    EXPECT_TRUE(ProcesarOrdenCiclos(OpcionesCarta, r));
    EXPECT_EQ(r.Fecha, "5/3/2024");
    EXPECT_TRUE(HuboMensaje());
}

TEST_F(Ciclos, VelocidadesYPeriodos) {
    struct Caso {
        char tipo, codigo;
        double maxima;
    };
    const Caso casos[] = {{'t', 'l', 15.3764}, {'t', 'e', 1.0199},  {'t', 't', 1.0199},   {'R', 'l', 0.0},
                          {'r', 'm', 0.0},     {'s', 'e', 1.0199 / 365.2422}, {'t', 'N', -0.054},
                          {'t', 'G', 0.0},     {'t', 'x', 1.0},     {'S', 'x', 1.0 / 365.2422}};
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(VelocidadMaximaPunto(c.tipo, c.codigo), c.maxima) << c.tipo << c.codigo;

    EXPECT_DOUBLE_EQ(VelocidadMediaPunto('t', 'm'), 360.0 / 686.9394417);
    EXPECT_DOUBLE_EQ(VelocidadMediaPunto('s', 'm'), 360.0 / 686.9394417 / 365.2422);
    EXPECT_EQ(VelocidadMediaPunto('r', 'm'), 0.0);
    EXPECT_LT(VelocidadMediaPunto('t', 'N'), 0.0);

    EXPECT_NEAR(PeriodoArmonicoDePar("el"), 29.5306, 1e-4);
    EXPECT_NEAR(PeriodoArmonicoDePar("le"), 29.5306, 1e-4);
    EXPECT_NEAR(PeriodoArmonicoDePar("e"), 365.2422, 1e-6);  // against 0 Aries
    EXPECT_EQ(PeriodoArmonicoDePar("ll"), 1e32);             // never separate
}

TEST_F(Ciclos, OrdenesDeCiclo) {
    TCarta carta;
    carta.FijarFecha(Dia(2024, 3, 5));
    // The Moon-Mars angle of 90 degrees in the 12th cycle of the pair since day 0.
    const double periodo = PeriodoArmonicoDePar("lm");
    EfemeridesTransitos->FijarFecha(0.0);
    const double separacion0 =
        NormalizarGrados(ValorDePuntoDe(*EfemeridesTransitos, "l") - ValorDePuntoDe(*EfemeridesTransitos, "m"));
    bool convergio = false;
    const double x = EvaluarCondicionCiclo("lm^12<1/4", "", OpcionesCarta, carta, &convergio);
    EXPECT_TRUE(convergio);
    // The mean motions place the start; the search settles on the nearest
    // true solution, within half a cycle.
    EXPECT_NEAR(x, periodo * (12.25 - separacion0 / 360.0), periodo / 2);
    EXPECT_NEAR(NormalizarGrados(Transito("l", x) - Transito("m", x)), 90.0, 0.01);
    // The same written in degrees, with the target passed apart, and with a leading "C".
    EXPECT_NEAR(EvaluarCondicionCiclo("lm^12", "<90", OpcionesCarta, carta), x, 1e-6);
    EXPECT_NEAR(EvaluarCondicionCiclo("Clm", "12<90", OpcionesCarta, carta), x, 1e-6);

    // From a date: the last new moon before it, or the next after it plus
    // a day and a half (USNO: 12 December 2023 23:32 and 11 January 2024 11:57 UT).
    EXPECT_NEAR(EvaluarCondicionCiclo("el^&1/1/2024", "", OpcionesCarta, carta), Dia(2023, 12, 12, 23, 32),
                3 * Minuto);
    EXPECT_NEAR(EvaluarCondicionCiclo("el^&-1/1/2024", "", OpcionesCarta, carta), Dia(2023, 12, 12, 23, 32),
                3 * Minuto);
    EXPECT_NEAR(EvaluarCondicionCiclo("el^&+1/1/2024", "", OpcionesCarta, carta), Dia(2024, 1, 11, 11, 57),
                3 * Minuto);
    // A single letter is measured against 0 Aries: the Sun's next 90 degrees.
    const double solsticio = EvaluarCondicionCiclo("e^&+1/1/2024<90", "", OpcionesCarta, carta);
    EXPECT_NEAR(solsticio, Dia(2024, 6, 20, 20, 51), 3 * Minuto);
}

TEST_F(Ciclos, OrdenesEnElNombreDelRegistro) {
    // Not a command: untouched.
    TRegistroNatal r = Registro("Juan", "5/3/2024", "12:00", "-1:00");
    EXPECT_FALSE(ProcesarOrdenCiclos(OpcionesCarta, r));
    EXPECT_EQ(r.Fecha, "5/3/2024");
    EXPECT_EQ(r.DifGMT, "-1:00");

    // The Sun's nearest rising at the record's place, from the record's own
    // moment (10:00 UT): geometric rising, some minutes after the published
    // sunrise of 04:44 UT (06:44 summer time) that counts refraction.
    r = Registro("A=e", "21/6/2024", "12:00", "-2:00");
    TCarta carta;
    ASSERT_TRUE(CargarCartaDeRegistro(r, carta));
    const double esperado = BuscarEvento("angular", "e", OpcionesCarta, carta);
    EXPECT_TRUE(ProcesarOrdenCiclos(OpcionesCarta, r));
    EXPECT_EQ(r.DifGMT, "0:00");
    const double x = FechaDeRegistro(r);
    EXPECT_NEAR(x, esperado, 1.0 / 86400.0);
    EXPECT_NEAR(x, Dia(2024, 6, 21, 4, 50), 8 * Minuto);
    EXPECT_FALSE(HuboMensaje());

    // A cycle command from the record's own date: the next new moon after it.
    r = Registro("Cel=&+", "1/1/2024", "0:00", "0:00");
    EXPECT_TRUE(ProcesarOrdenCiclos(OpcionesCarta, r));
    EXPECT_NEAR(FechaDeRegistro(r), Dia(2024, 1, 11, 11, 57), 3 * Minuto);
    EXPECT_EQ(r.Fecha, "11/1/2024");
}

// "S" reads the date of a key in "solar.cyc"; a missing key or file leaves
// the record as it was and tells the user.
TEST_F(Ciclos, OrdenSolarCyc) {
    TRegistroNatal r = Registro("S=nada", "5/3/2024", "12:00", "-1:00");
    EXPECT_TRUE(ProcesarOrdenCiclos(OpcionesCarta, r));  // no file
    EXPECT_EQ(r.Fecha, "5/3/2024");
    EXPECT_EQ(r.Hora, "12:00");
    EXPECT_EQ(r.DifGMT, "-1:00");
    EXPECT_TRUE(HuboMensaje());

    std::ofstream(carpeta_.Ruta() / "solar.cyc") << "equinoccio=20/3/2024 solsticio=20/6/2024\r\nraro=x/y\r\n";
    servicios_.Registro.clear();
    EXPECT_TRUE(ProcesarOrdenCiclos(OpcionesCarta, r));  // key missing
    EXPECT_EQ(r.Fecha, "5/3/2024");
    EXPECT_EQ(r.DifGMT, "-1:00");
    EXPECT_TRUE(HuboMensaje());

    r.Nombre = "S = raro";  // a date that cannot be read
    servicios_.Registro.clear();
    EXPECT_TRUE(ProcesarOrdenCiclos(OpcionesCarta, r));
    EXPECT_EQ(r.Fecha, "5/3/2024");
    EXPECT_TRUE(HuboMensaje());

    r.Nombre = "s=solsticio";
    servicios_.Registro.clear();
    EXPECT_TRUE(ProcesarOrdenCiclos(OpcionesCarta, r));
    EXPECT_EQ(r.Fecha, "20/6/2024");
    EXPECT_EQ(FechaDeRegistro(r), Dia(2024, 6, 20));
    EXPECT_EQ(r.DifGMT, "0:00");
    EXPECT_FALSE(HuboMensaje());
}

TEST_F(Ciclos, CicloFicticio) {
    struct Caso {
        char tipo;
        const char* argumento;
        double inicio, fin;
    };
    const double d2000 = Dia(2000, 1, 1), d2001 = Dia(2001, 1, 1);
    const Caso casos[] = {
        {'f', "1/1/2000,1/1/2001,4", d2000, d2000 + (d2001 - d2000) / 4},
        {'f', "1/1/2000,1/1/2001", d2000, d2001},
        {'f', "", 1.0, 366.0},
        {'f', "1/1/2000,1/1/2000", d2000, d2000 + 365.2422},  // too short a cycle
        {'p', "1/1/2000,29.5", d2000, d2000 + 29.5},
        {'p', "1/1/2000", d2000, d2000 + 365.2422},
        {'p', "1/1/2000,0.05", d2000, d2000 + 365.2422},
        {'p', "", 1.0, 366.2422},
    };
    for (const Caso& c : casos) {
        FijarCicloFicticio(c.tipo, c.argumento);
        EXPECT_DOUBLE_EQ(InicioCiclo, c.inicio) << c.tipo << c.argumento;
        EXPECT_DOUBLE_EQ(FinCiclo, c.fin) << c.tipo << c.argumento;
    }
    InicioCiclo = 0.0;
    FinCiclo = 365.2422;
}

// ---- Cycle tracing ---------------------------------------------------------------------

TEST_F(Ciclos, PasoDeCicloSinodico) {
    const TRegistroNatal r = Registro("", "5/3/2024", "12:00", "-1:00");
    const double d0 = FechaDeRegistro(r);
    TCarta carta;
    auto valor = [&](double d) {
        carta.FijarFecha(d);
        return ValorDePuntoDe(carta, "el");
    };
    const double v0 = valor(d0);

    struct Caso {
        char unidad;
        const char* texto;
        double cantidad, grados, diasMin, diasMax;
    };
    const Caso casos[] = {
        {'/', "/el", 4, 90, 6, 9},             // a quarter of the synodic month
        {'g', "gel", 360, 360, 29, 30.2},      // a whole synodic month
        {'g', "gel", -30, -30, -3, -2},        // backwards
        {'/', "x/elx", 2, 180, 13, 16},        // the pair follows the first "/"
    };
    for (const Caso& c : casos) {
        bool alcanzado = false;
        const double d = TrazarCiclo(r, c.unidad, c.texto, c.cantidad, &alcanzado);
        EXPECT_TRUE(alcanzado) << c.texto << c.cantidad;
        EXPECT_GT(d - d0, c.diasMin) << c.texto << c.cantidad;
        EXPECT_LT(d - d0, c.diasMax) << c.texto << c.cantidad;
        EXPECT_NEAR(DiferenciaAngular180(valor(d) - (v0 + c.grados)), 0.0, 1.0 / 360000.0) << c.texto;
    }
    EXPECT_EQ(r.Fecha, "5/3/2024");

    // The trace of the last move: header, starting line, one line per round.
    std::string contenido;
    ASSERT_TRUE(LeerArchivo(carpeta_.Ruta() / "movechrt.trz", contenido));
    const std::vector<std::string> lineas = DividirLineas(contenido);
    ASSERT_GE(lineas.size(), 3u);
    EXPECT_EQ(lineas[0], "Traza del ciclo /|x/elx|       2.000");
    EXPECT_EQ(lineas[1].rfind("  el|", 0), 0u);
    EXPECT_NE(lineas[1].find("| vm |"), std::string::npos);
    EXPECT_NE(lineas[2].find("|  1 |"), std::string::npos);
}

// The pair's value may rise ("el") or fall ("le": the Moon outruns the Sun);
// either way the moment found must hold the asked angle, reached by moving the
// pair's value the asked way: a falling pair grows by going back in time.
TEST_F(Ciclos, PasoDeCicloEnAmbosSentidos) {
    const TRegistroNatal r = Registro("", "5/3/2024", "12:00", "-1:00");
    const double d0 = FechaDeRegistro(r);
    TCarta carta;
    auto valor = [&](const std::string& par, double d) {
        carta.FijarFecha(d);
        return ValorDePuntoDe(carta, par);
    };
    struct Caso {
        char unidad;
        const char* texto;
        const char* par;
        double cantidad, grados, diasMin, diasMax;
    };
    const Caso casos[] = {
        {'/', "/el", "el", 4, 90, 6, 9},
        {'/', "/le", "le", 4, 90, -9, -6},
        {'g', "gle", "le", -30, -30, 2, 3},
        {'/', "/lm", "lm", 2, 180, -17, -12},    // Moon and Mars: about 28 days a cycle
        {'g', "gsj", "sj", 10, 10, 40, 400},     // Jupiter gains on Saturn about 0.05 degree a day
        {'g', "gjs", "js", 10, 10, -400, -40},
    };
    for (const Caso& c : casos) {
        servicios_.Registro.clear();
        bool alcanzado = false;
        const double d = TrazarCiclo(r, c.unidad, c.texto, c.cantidad, &alcanzado);
        EXPECT_TRUE(alcanzado) << c.texto;
        EXPECT_FALSE(HuboMensaje()) << c.texto;
        EXPECT_GT(d - d0, c.diasMin) << c.texto;
        EXPECT_LT(d - d0, c.diasMax) << c.texto;
        EXPECT_NEAR(DiferenciaAngular180(valor(c.par, d) - (valor(c.par, d0) + c.grados)), 0.0, 1.0 / 360000.0)
            << c.texto;
    }
}

// A target the pair never reaches (Venus never stands 90 degrees from the Sun;
// a body against itself never moves) is told to the user and the caller, and
// the moment stays the record's own; the trace shows how far it got.
TEST_F(Ciclos, PasoDeCicloQueNoConverge) {
    const TRegistroNatal r = Registro("", "5/3/2024", "12:00", "-1:00");
    struct Caso {
        char unidad;
        const char* texto;
        double cantidad;
    };
    const Caso casos[] = {{'g', "gev", 90}, {'/', "/ee", 4}};
    for (const Caso& c : casos) {
        servicios_.Registro.clear();
        fs::remove(carpeta_.Ruta() / "movechrt.trz");
        bool alcanzado = true;
        EXPECT_EQ(TrazarCiclo(r, c.unidad, c.texto, c.cantidad, &alcanzado), FechaDeRegistro(r)) << c.texto;
        EXPECT_FALSE(alcanzado) << c.texto;
        EXPECT_TRUE(HuboMensaje()) << c.texto;
        EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "movechrt.trz")) << c.texto;
    }
    EXPECT_EQ(r.Fecha, "5/3/2024");
}

// Texts that name no pair and a cycle divided into 0 parts are refused with a
// message: the moment does not move and no trace is written.
TEST_F(Ciclos, PasoDeCicloRechazado) {
    const TRegistroNatal r = Registro("", "5/3/2024", "12:00", "-1:00");
    struct Caso {
        char unidad;
        const char* texto;
        double cantidad;
    };
    // "//" names the lone "/" as its pair: it used to escape as an exception from the spin button.
    const Caso casos[] = {{'/', "/", 4}, {'/', "el/", 4}, {'g', "", 30}, {'/', "/el", 0}, {'/', "//", 4}};
    for (const Caso& c : casos) {
        servicios_.Registro.clear();
        bool alcanzado = true;
        EXPECT_EQ(TrazarCiclo(r, c.unidad, c.texto, c.cantidad, &alcanzado), FechaDeRegistro(r)) << c.texto;
        EXPECT_FALSE(alcanzado);
        EXPECT_TRUE(HuboMensaje()) << c.texto;
        EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "movechrt.trz")) << c.texto;
    }
    // A record whose date cannot be read.
    const TRegistroNatal malo = Registro("", "32/x/2024", "12:00", "-1:00");
    servicios_.Registro.clear();
    TrazarCiclo(malo, 'g', "gel", 30);
    EXPECT_TRUE(HuboMensaje());
}
