/*
 * Checks the reading and writing of dates, times, zones, angles and date ranges as text, and the
 * marks of a calendar axis. Moments are day numbers in which 1 January 1901 is day 1 and the
 * fraction is the time of day. There are two families of readers: tolerant ones, which fill in
 * defaults for what they cannot read, and checked ones, which refuse the text with a message. Most
 * tests run a table of texts against expected values. Tests that depend on today's date first
 * install a fixed clock, which is removed when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundations/calendario.h"
#include "foundations/limites.h"
#include "foundations/textofecha.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

// Takes year, month, day, the reverse of the order in the texts. Without a time it gives midnight,
// a whole number.
double Dia(int a, int m, int d, int h = 0, int mi = 0, int s = 0) { return FechaANumeroDia(a, m, d, h, mi, s); }

// Installs a clock fixed at a given UTC moment and zone for the test's lifetime.
class RelojFijo {
public:
    // The moment and the zone are set before the services are installed, so no caller sees them
    // half filled. The services in use until then are kept for the destructor.
    RelojFijo(std::time_t utc, double zona) {
        servicios_.AhoraFijo = utc;
        servicios_.ZonaFija = zona;
        anterior_ = InstalarServicios(&servicios_);
    }
    // Puts the former services back while servicios_ still exists, since members are destroyed
    // only after this body; otherwise the global pointer would be left dangling.
    ~RelojFijo() { InstalarServicios(anterior_); }

private:
    ServiciosGuionados servicios_;
    Servicios* anterior_;
};

// Seconds since 1970 of a UTC calendar moment.
std::time_t Utc(int a, int m, int d, int h, int mi) {
    // 25203 is the day number of 1 January 1970: 69 years of 365 days, 17 leap days, and 1 because
    // counting starts at day 1. Rounding is needed because a fraction of a day times 86400 may
    // fall just short of the whole second.
    return static_cast<std::time_t>(std::llround((Dia(a, m, d, h, mi) - 25203.0) * 86400.0));
}

TEST(TextoFecha, LeerFecha) {
    struct Caso {
        const char* texto;
        bool ok;
        int ano, mes, dia;
    };
    // The result and the values are separate matters: a text can be refused and still deliver the
    // parts that were read, as "x/1/2000" gives year 2000 with day 1.
    const Caso casos[] = {
        {"3-5-1948", true, 1948, 5, 3},
        {"3/5/1948", true, 1948, 5, 3},
        {" 1 / 2 / 2000 ", true, 2000, 2, 1},  // blanks are removed
        {"15/3/48", true, 48, 3, 15},           // a two-digit year stays as written
        {"1/1/-500", true, -500, 1, 1},
        {"3.5.1948", false, 1900, 1, 1},
        {"x/1/2000", false, 2000, 1, 1},       // unreadable parts take the defaults
        {"1/2", false, 1900, 1, 1},   // not three parts: the defaults stand
        {"3/5/19359100", false, 19359100, 5, 3},  // beyond the calendar's years
        {"", false, 1900, 1, 1},
    };
    for (const auto& c : casos) {
        // Starting from -7, which no case expects, shows that the reader writes all three values
        // even when it returns false.
        std::int32_t a = -7, m = -7, d = -7;
        EXPECT_EQ(LeerFecha(c.texto, a, m, d), c.ok) << c.texto;
        EXPECT_EQ(a, c.ano) << c.texto;
        EXPECT_EQ(m, c.mes) << c.texto;
        EXPECT_EQ(d, c.dia) << c.texto;
    }
}

TEST(TextoFecha, LeerHoraYHorasConSigno) {
    struct Caso {
        const char* texto;
        bool ok;
        int h, m, s;
    };
    // An empty or blank time is accepted as midnight. "17:xx" is refused, yet the hour already
    // read is kept.
    const Caso casos[] = {
        {"", true, 0, 0, 0},      {"   ", true, 0, 0, 0},      {"17", true, 17, 0, 0},
        {"17:10", true, 17, 10, 0}, {"17:10:30", true, 17, 10, 30}, {"17:xx", false, 17, 0, 0},
    };
    for (const auto& c : casos) {
        std::int32_t h = -1, m = -1, s = -1;
        EXPECT_EQ(LeerHora(c.texto, h, m, s), c.ok) << c.texto;
        EXPECT_EQ(h, c.h) << c.texto;
        EXPECT_EQ(m, c.m) << c.texto;
        EXPECT_EQ(s, c.s) << c.texto;
    }
    // A minus on any part negates the whole value, so "1:-30" is -1.5 and not 0.5. Seconds count
    // too: 36 seconds are 0.01 hours.
    const std::pair<const char*, double> horas[] = {
        {"-1:00", -1.0}, {"-1:30", -1.5}, {"5:30", 5.5}, {"0:00", 0.0}, {"1:-30", -1.5}, {"2:00:36", 2.01}};
    for (const auto& [t, v] : horas) EXPECT_NEAR(LeerHorasConSigno(t), v, 1e-12) << t;
}

TEST(TextoFecha, TextosAFecha) {
    double zona = 0;
    // The zone is added to the local time: midnight on day 1 with -1:00 becomes 23:00 of the day
    // before, 1 - 1/24.
    EXPECT_NEAR(TextosAFecha("1/1/1901", "0:00", "-1:00", 0, zona), 1.0 - 1.0 / 24, 1e-12);
    EXPECT_DOUBLE_EQ(zona, -1.0);
    // Unreadable date or time: the default, but the zone is still returned.
    EXPECT_EQ(TextosAFecha("1/x/1901", "0:00", "2:00", 77.0, zona), 77.0);
    EXPECT_DOUBLE_EQ(zona, 2.0);
    EXPECT_EQ(TextosAFechaSimple("1/1/1901", "9:zz", "0", 5.0), 5.0);
    EXPECT_NEAR(TextosAFechaSimple("3/5/1948", "17:10", "-1:00", 0), Dia(1948, 5, 3, 16, 10), 1e-9);

    // Here the time comes first and a slash separates it from the date, whose own parts are joined
    // by hyphens. A date alone means midnight.
    EXPECT_NEAR(TextoFechaHoraAFecha("12:30:00/3-5-1948"), Dia(1948, 5, 3, 12, 30), 1e-9);
    EXPECT_NEAR(TextoFechaHoraAFecha("3-5-1948"), Dia(1948, 5, 3), 1e-9);
    EXPECT_EQ(TextoFechaHoraAFecha("nada"), 0.0);
    // 1 January 2000 is day 36160; 12 hours plus a zone of 6 make 18 hours, or 0.75 of a day.
    EXPECT_NEAR(FechaDeNumeros(2000, 1, 1, 12, 0, 0, 6.0), 36160.75, 1e-12);
}

TEST(TextoFecha, LeerAnguloConHemisferio) {
    struct Caso {
        const char* texto;
        const char* positivas;
        const char* negativas;
        double grados;
    };
    // The caller passes the letters for each direction, so W and the Spanish O can both mean west.
    // In "-0:30" the sign has to come from the text, because a degree value of 0 cannot carry it.
    const Caso casos[] = {
        {"40:24 N", "Nn", "sS", 40.4},
        {"12:30 S", "Nn", "sS", -12.5},
        {"3:47 W", "Ee", "WwOo", -(3 + 47.0 / 60)},
        {"3:47 o", "Ee", "WwOo", -(3 + 47.0 / 60)},
        {"3:47:30 e", "Ee", "WwOo", 3 + 47.5 / 60},
        {"x:30 N", "Nn", "sS", 0.5},   // unreadable parts count 0
        {"-3:30", "Nn", "sS", -3.5},   // a minus on the degrees negates the whole angle
        {"-0:30", "Nn", "sS", -0.5},
        {"", "Nn", "sS", 0.0},
    };
    for (const auto& c : casos) {
        double g = 99;
        // This reader accepts each text in the table, even "x:30 N"; a caller that must reject bad
        // input needs the checked reader tested below.
        EXPECT_TRUE(LeerAnguloConHemisferio(c.texto, c.positivas, c.negativas, g));
        EXPECT_NEAR(g, c.grados, 1e-9) << c.texto;
    }
}

// The checked readers of typed birth data: each text is read exactly or
// refused with its message, never rounded or run on into the next unit.
TEST(TextoFecha, LecturaComprobadaDeDatosTecleados) {
    struct Caso {
        const char* texto;
        double valor;          // degrees, hours, or the day number of the date
        const char* mensaje;   // empty when the text is read
    };
    // The limit of 90 degrees is itself allowed but 90:01 is not, and minutes and seconds must
    // stay below 60. The letter may stand before or after the angle, but not between its parts.
    const Caso latitudes[] = {
        {"40:24 N", 40.4, ""},        {"40:24N", 40.4, ""},         {"12:30 S", -12.5, ""},
        {"40:24:36 n", 40.41, ""},    {"N 40:24", 40.4, ""},        {"-12:30", -12.5, ""},
        {"90:00 S", -90, ""},         {"0:00 N", 0, ""},            {"40", 40, ""},
        {"40 25 N", 0, "latitud no válida"}, {"40N25", 0, "latitud no válida"},
        {"40.5 N", 0, "latitud no válida"},  {"95:00 N", 0, "latitud no válida"},
        {"90:01 N", 0, "latitud no válida"}, {"40:60 N", 0, "latitud no válida"},
        {"40:24:60 N", 0, "latitud no válida"}, {"40:24 E", 0, "latitud no válida"},
        {"40:24 N S", 0, "latitud no válida"}, {"", 0, "latitud no válida"},
        {"N", 0, "latitud no válida"},       {"4O:25 N", 0, "latitud no válida"}};
    for (const Caso& c : latitudes) {
        double g = 7;
        const bool ok = LeerCoordenadaComprobada(c.texto, true, g);
        // An empty expected message means that the text must be read, so one table serves both
        // outcomes.
        EXPECT_EQ(ok, *c.mensaje == 0) << c.texto;
        if (ok) EXPECT_NEAR(g, c.valor, 1e-12) << c.texto;
        // The other four texts are valid, so a message can only come from the one under test. The
        // expected text is converted because the program's messages are in code page 1252.
        EXPECT_EQ(ComprobarTextosNatales("1/1/2000", "12:00", "0:00", c.texto, "0:00 E"), Utf8A1252(c.mensaje))
            << c.texto;
    }
    // Both limits of 180 degrees are accepted. A latitude letter such as N is refused here, since
    // the flag passed below selects the axis.
    const Caso longitudes[] = {
        {"3:42 W", -3.7, ""},          {"3:42 O", -3.7, ""},         {"3:42 o", -3.7, ""},
        {"15:00 E", 15, ""},           {"180:00 W", -180, ""},       {"179:59:59 E", 179 + 3599 / 3600.0, ""},
        {"3 42 W", 0, "longitud no válida"},   {"3:42 W E", 0, "longitud no válida"},
        {"181:00 E", 0, "longitud no válida"}, {"3:42 N", 0, "longitud no válida"},
        {"3.7 W", 0, "longitud no válida"},    {"", 0, "longitud no válida"}};
    for (const Caso& c : longitudes) {
        double g = 7;
        const bool ok = LeerCoordenadaComprobada(c.texto, false, g);
        EXPECT_EQ(ok, *c.mensaje == 0) << c.texto;
        if (ok) EXPECT_NEAR(g, c.valor, 1e-12) << c.texto;
        EXPECT_EQ(ComprobarTextosNatales("1/1/2000", "12:00", "0:00", "0:00 N", c.texto), Utf8A1252(c.mensaje))
            << c.texto;
    }
    // An empty zone counts as 0 and 14 hours is the limit either way. The sign may only stand in
    // front: "1:-30" is refused here although LeerHorasConSigno reads it as -1.5.
    const Caso zonas[] = {
        {"-1:00", -1, ""},   {"- 1:00", -1, ""},  {"5:45", 5.75, ""},  {"+3", 3, ""},  {"", 0, ""},
        {"-14:00", -14, ""}, {"0:30:30", 0.5 + 30 / 3600.0, ""},
        {"1.5", 0, "diferencia horaria no válida"},    {"14:30", 0, "diferencia horaria no válida"},
        {"15", 0, "diferencia horaria no válida"},     {"1:60", 0, "diferencia horaria no válida"},
        {"una", 0, "diferencia horaria no válida"},    {"-", 0, "diferencia horaria no válida"},
        {"1:-30", 0, "diferencia horaria no válida"}};
    for (const Caso& c : zonas) {
        double h = 7;
        const bool ok = LeerZonaComprobada(c.texto, h);
        EXPECT_EQ(ok, *c.mensaje == 0) << c.texto;
        if (ok) EXPECT_NEAR(h, c.valor, 1e-12) << c.texto;
        EXPECT_EQ(ComprobarTextosNatales("1/1/2000", "12:00", c.texto, "0:00 N", "0:00 E"), Utf8A1252(c.mensaje))
            << c.texto;
    }
    // The hour must lie between 0 and 23, so 24:00 is refused and not carried into the next day.
    // Blanks inside the text do no harm, as in "17: 10".
    const Caso horas[] = {
        {"17:10", 17 + 10 / 60.0, ""}, {"17", 17, ""}, {"0:00", 0, ""}, {"23:59:59", 24 - 1 / 3600.0, ""},
        {"", 0, ""},                   {"17: 10", 17 + 10 / 60.0, ""},
        {"25:00", 0, "hora no válida"},  {"24:00", 0, "hora no válida"}, {"12:61", 0, "hora no válida"},
        {"12:30:60", 0, "hora no válida"}, {"12h30", 0, "hora no válida"}, {"12.5", 0, "hora no válida"},
        {"12:30:00:00", 0, "hora no válida"}};
    for (const Caso& c : horas) {
        std::int32_t h = 9, m = 9, s = 9;
        const bool ok = LeerHoraComprobada(c.texto, h, m, s);
        EXPECT_EQ(ok, *c.mensaje == 0) << c.texto;
        if (ok) EXPECT_NEAR(h + m / 60.0 + s / 3600.0, c.valor, 1e-12) << c.texto;
        EXPECT_EQ(ComprobarTextosNatales("1/1/2000", c.texto, "0:00", "0:00 N", "0:00 E"), Utf8A1252(c.mensaje))
            << c.texto;
    }
    // 29 February 1500 is valid because the Julian calendar, in force then, had a leap day that
    // year; 1900 had none. 31 December 1900 is day 0, so a result of 0 does not signal failure.
    const Caso fechas[] = {
        {"3/5/1948", Dia(1948, 5, 3), ""},   {"3-5-1948", Dia(1948, 5, 3), ""}, {" 1 / 2 / 2000 ", Dia(2000, 2, 1), ""},
        {"29/2/2000", Dia(2000, 2, 29), ""}, {"29/2/1500", Dia(1500, 2, 29), ""}, {"31/12/1900", Dia(1900, 12, 31), ""},
        {"15/3/-44", Dia(-44, 3, 15), ""},
        {"45/7/1990", 0, "fecha no válida"},  {"29/2/1900", 0, "fecha no válida"}, {"31/4/2000", 0, "fecha no válida"},
        {"1/13/2000", 0, "fecha no válida"},  {"0/1/2000", 0, "fecha no válida"},  {"1/0/2000", 0, "fecha no válida"},
        {"31/12/19x0", 0, "fecha no válida"}, {"", 0, "fecha no válida"},          {"3.5.1948", 0, "fecha no válida"},
        {"3/5", 0, "fecha no válida"},        {"1/1/1990/2", 0, "fecha no válida"}, {"1.5/1/1990", 0, "fecha no válida"}};
    for (const Caso& c : fechas) {
        std::int32_t a = 9, m = 9, d = 9;
        const bool ok = LeerFechaComprobada(c.texto, a, m, d);
        EXPECT_EQ(ok, *c.mensaje == 0) << c.texto;
        if (ok) EXPECT_EQ(Dia(a, m, d), c.valor) << c.texto;
        EXPECT_EQ(ComprobarTextosNatales(c.texto, "12:00", "0:00", "0:00 N", "0:00 E"), Utf8A1252(c.mensaje))
            << c.texto;
    }
}

TEST(TextoFecha, MesesYFechasLibres) {
    // Only a complete three-letter name matches, in either case. "AN" gives 0 although it is
    // contained in JAN, and so does a longer name such as "FEBRERO".
    const std::pair<const char*, int> meses[] = {{"feb", 2}, {"FEB", 2}, {"jan", 1}, {"Dec", 12},
                                                 {"FEBRERO", 0}, {"", 0}, {"AN", 0}};
    for (const auto& [t, n] : meses) EXPECT_EQ(NumeroMes(t), n) << t;

    // A leading B marks a year before the era and turns into a minus sign.
    EXPECT_EQ(AnoConSigno("B44"), "-44");
    EXPECT_EQ(AnoConSigno("b7"), "-7");
    EXPECT_EQ(AnoConSigno("1990"), "1990");

    // Year, month name and day are reordered to day/month/year. An unknown month becomes 0, a
    // value that LeerFechaComprobada refuses.
    const std::pair<const char*, const char*> libres[] = {
        {"1990-JAN-15", "15/1/1990"}, {"  2004  DEC  5 ", "5/12/2004"}, {"B44-MAR-15", "15/3/-44"},
        {"2004 XYZ 5", "5/0/2004"}};
    for (const auto& [t, r] : libres) EXPECT_EQ(NormalizarTextoFecha(t, "ingles,d"), r) << t;

    std::vector<std::string> partes;
    // The result is the number of parts, and blanks around a part are dropped. An empty text still
    // makes one part, so a caller can read partes[0] without a check.
    EXPECT_EQ(PartirPorCaracter(" a : b:c ", ':', partes), 3);
    EXPECT_EQ(partes[0], "a");
    EXPECT_EQ(partes[2], "c");
    EXPECT_EQ(PartirPorCaracter("", ':', partes), 1);
    EXPECT_EQ(PartirPorCaracter("1234567890123456:x", ':', partes), 2);
    EXPECT_EQ(partes[0], "123456789012");  // parts hold at most 12 characters
}

TEST(TextoFecha, DuracionesYDesplazamientos) {
    // A number without a unit counts as days. Two apostrophes give 's' and must be told apart from
    // a single one, which stands for itself.
    const std::pair<const char*, char> unidades[] = {
        {"3/4", '/'}, {"5g", 'g'}, {"10''", 's'}, {"10'", '\''}, {"2h", 'h'},
        {"3d", 'd'},  {"6m", 'm'}, {"2a", 'a'},   {"7", 'd'},    {"2hg", 'g'}};
    for (const auto& [t, u] : unidades) EXPECT_EQ(UnidadDePeriodo(t), u) << t;

    // The unit is ignored and only the number is returned; a unit without a number counts as 1.
    EXPECT_DOUBLE_EQ(LeerDuracion("2.5h"), 2.5);
    EXPECT_DOUBLE_EQ(LeerDuracion("h"), 1.0);
    EXPECT_DOUBLE_EQ(LeerDuracion("1.2.3"), 1.0);  // not a number: the default

    struct Caso {
        const char* texto;
        double valor;
        bool falta;
    };
    // Only a number that follows the sign counts. "mes-x" and "a+b-3" have no readable one after
    // their first sign, so the offset is 0 and falta is set.
    const Caso casos[] = {{"hoy-31", -31, false}, {"hoy+5", 5, false}, {"hoy", 0, true},
                          {"mes-x", 0, true},     {"s+1.5", 1.5, false}, {"a+b-3", 0, true}};
    for (const auto& c : casos) {
        // Starts as the opposite of the expected value, so a call that left the flag untouched
        // would fail.
        bool falta = !c.falta;
        EXPECT_DOUBLE_EQ(LeerDesplazamiento(c.texto, falta), c.valor) << c.texto;
        EXPECT_EQ(falta, c.falta) << c.texto;
    }
}

TEST(TextoFecha, InicioDeRangoConRelojFijo) {
    // 23:30 UTC on 7 March 2004 is already 8 March at zone +2: "today" is the local date.
    RelojFijo reloj(Utc(2004, 3, 7, 23, 30), 2.0);
    // The expected dates are built from the local day; using the UTC date would put the "hoy"
    // cases one day off.
    const double hoy = Dia(2004, 3, 8);
    struct Caso {
        const char* inicio;
        int n;
        double paso, actual, esperado;
    };
    // Month offsets carry across years: March 2004 plus 11 is month 14, which is February 2005,
    // and minus 27 is December 2001. For "HOY" half the span is taken off, 10 dates of 2 days, so
    // the start lies 10 days back.
    const Caso casos[] = {
        {"hoy-31", 62, 1, 0, hoy - 31},
        {"HOY", 10, 2, 0, hoy - 10},              // no offset: centred on today
        {"c", 10, 1, 1000.4, 995},                // round(1000.4 - 5)
        {"C", 15, 1, 1000.0, 992},                // round(992.5) to even
        {"n", 10, 1, 1234.56, 1234.56},
        {"mes", 5, 1, 0, Dia(2004, 3, 1)},
        {"m-1", 5, 1, 0, Dia(2004, 2, 1)},
        {"m+11", 5, 1, 0, Dia(2005, 2, 1)},
        {"m-3", 5, 1, 0, Dia(2003, 12, 1)},      // month 0 is December of the year before
        {"m-4", 5, 1, 0, Dia(2003, 11, 1)},
        {"m-27", 5, 1, 0, Dia(2001, 12, 1)},
        {"3/5/1948", 5, 1, 0, Dia(1948, 5, 3)},
        {"basura", 5, 1, 0, 0},
    };
    for (const auto& c : casos) EXPECT_NEAR(InicioDeRango(c.inicio, c.n, c.paso, c.actual), c.esperado, 1e-9) << c.inicio;

    // The s form drops the fraction of the current value before adding the offset: 1000.7 becomes
    // 1000, and then 1005. It also sets the global ModoRango.
    EXPECT_NEAR(InicioDeRango("s+5", 10, 1, 1000.7), 1005, 1e-12);
    EXPECT_TRUE(ModoRango);
    EXPECT_NEAR(InicioDeRango("S", 10, 1, 1000.7), 1000, 1e-12);
    EXPECT_TRUE(ModoRango);
    // Called only for its side effect: another kind of start must clear ModoRango, or a later
    // range would still be taken for the s form.
    InicioDeRango("n", 10, 1, 1000.7);
    EXPECT_FALSE(ModoRango);
}

TEST(TextoFecha, LeerRangos) {
    RelojFijo reloj(Utc(2004, 3, 7, 12, 0), 0.0);
    const double hoy = Dia(2004, 3, 7);

    // The value goes in as the current date and comes back as the start of the range. For c it is
    // round(1000.4 - 10/2) = 995, half the count without regard to the step.
    double actual = 1000.4;
    TRango r = LeerRango("c:2:10:x", actual);
    EXPECT_EQ(actual, 995.0);
    EXPECT_EQ(r.Paso, 2.0);
    EXPECT_EQ(r.Cuenta, 10);
    EXPECT_EQ(r.Resto, "x");

    actual = 50;
    r = LeerRango("n:0.5", actual);
    EXPECT_EQ(r.Cuenta, 15);  // no count: 15
    EXPECT_EQ(r.Paso, 0.5);
    EXPECT_EQ(r.Resto, "");
    EXPECT_EQ(actual, 50.0);

    r = LeerRango("hoy-31:1:62:hvemjNsunp", actual);
    EXPECT_EQ(actual, hoy - 31);
    EXPECT_EQ(r.Cuenta, 62);
    EXPECT_EQ(r.Resto, "hvemjNsunp");

    // A leading ! or @ selects mode 'a' and is removed before the range is read; without either
    // the mode is 's'.
    const std::pair<const char*, char> modos[] = {{"!n:1:5:lh", 'a'}, {"@n:1:5:lh", 'a'}, {"n:1:5:lh", 's'}};
    for (const auto& [t, m] : modos) {
        actual = 7;
        r = LeerRangoFechas(t, actual);
        EXPECT_EQ(r.Modo, m) << t;
        EXPECT_EQ(actual, 7.0) << t;
        EXPECT_EQ(r.Cuenta, 5) << t;
        EXPECT_EQ(r.Resto, "lh") << t;
    }
}

// A count past what the readers of a range take (a million dates), or one
// that is no number, is refused once, naming the option, the text, the count
// as typed and the range it takes, instead of being read as the default 15
// or passed on to be refused again by the drawer. An empty count is the
// default 15; the bounds, 0 and a negative count (which the callers give a
// span of their own) are read as they are.
TEST(TextoFecha, CuentaDeRangoFueraDeLoQueSeDibujaSeRehusa) {
    struct Caso {
        const char* texto;
        const char* cuenta;
    } const casos[] = {
        {"1/1/2000:1:99999999999:p", "99999999999"},
        {"1/1/2000:1:2000000000:p", "2000000000"},
        {"1/1/2000:1:1000001:p", "1000001"},
        {"!1/1/2000:1:-2147483648:p", "-2147483648"},
        {"n:1:1e300", "1e300"},
        {"1/1/2000:1:muchas:p", "\"muchas\", que no es un n\xFAmero"},
        {"1/1/2000:1:12x:p", "\"12x\", que no es un n\xFAmero"},
        {"1/1/2000:1:nan:p", "\"nan\", que no es un n\xFAmero"},
    };
    for (const auto& c : casos) {
        double actual = 7;
        try {
            // This call must throw. The next line is reached only if it returns, and so records
            // the failure.
            LeerRangoFechas(c.texto, actual);
            ADD_FAILURE() << c.texto;
        } catch (const ErrorLimite& e) {
            // The message quotes the range without its leading mark, which has been taken off
            // before the count is checked.
            const std::string texto = c.texto[0] == '!' ? c.texto + 1 : c.texto;
            EXPECT_EQ(std::string(e.what()), "\"transitos=\" vale \"" + texto +
                                                 "\": la cuenta de fechas (tercer campo) vale " + c.cuenta +
                                                 "; escriba un n\xFAmero entero entre -1000000 y 1000000.");
        }
    }
    double actual = 7;
    try {
        // The third argument replaces the option name in the message. Searching backwards from
        // position 0 can match only at the start, so this compares the beginning of the text.
        LeerRango("n:1:-1e10", actual, "Fechas");
        ADD_FAILURE();
    } catch (const ErrorLimite& e) {
        EXPECT_EQ(std::string(e.what()).rfind("\"Fechas\" vale \"n:1:-1e10\"", 0), 0u) << e.what();
    }
    // A missing or blank count gives 15, but a typed 0 stays 0. Both limits of one million are
    // still accepted.
    const struct {
        const char* texto;
        int cuenta;
    } leidos[] = {{"n:1", 15}, {"n:1: :p", 15}, {"n:1:1000000", 1000000}, {"n:1:-1000000", -1000000},
                  {"n:1:0", 0}, {"n:1:-5", -5}};
    for (const auto& c : leidos) EXPECT_EQ(LeerRango(c.texto, actual).Cuenta, c.cuenta) << c.texto;
}

TEST(TextoFecha, EscritoresDeFecha) {
    const double x = Dia(1948, 5, 3, 17, 10);
    EXPECT_EQ(FechaATexto(x), "3/5/1948");
    EXPECT_EQ(FechaATextoDosCifras(Dia(2004, 3, 5)), " 5/ 3/2004");
    EXPECT_EQ(FechaATextoCompleto(x), "  17:10:00 | 3/5/1948");
    EXPECT_EQ(FechaATextoAlineado(x), "  17:10:00 |  3/ 5/1948");
    // A hair before a whole second is written with that second.
    EXPECT_EQ(FechaATextoCompleto(Dia(1948, 5, 3, 17, 9, 59) + 0.8 / 86400), "  17:10:00 | 3/5/1948");
    EXPECT_EQ(AnoDeFecha(x), "1948");
    // The moment is rounded to the second before the year is taken: 0.1 seconds before midnight on
    // 31 December 1999 already belongs to 2000.
    EXPECT_EQ(AnoDeFecha(Dia(1999, 12, 31, 23, 59, 59) + 0.9 / 86400), "2000");

    std::string f, h;
    FechaATextos(x, f, h);
    EXPECT_EQ(f, "3/5/1948");
    // The time is padded to a fixed width, unlike the date, so whoever compares or stores it must
    // allow for the leading blanks.
    EXPECT_EQ(h, "  17:10:00");
    FechaNumerosATexto(2004, 3, 5, 7, 5, 9, f, h);
    EXPECT_EQ(f, "5/3/2004");
    EXPECT_EQ(h, "   7:05:09");

    struct Compacta {
        int a, m, d;
        const char* texto;
    };
    // The year fills at least four places: 48 is written with zeros, 500 and -44 with blanks, and
    // -1500 takes five. The hyphen before a negative year is the separator, hence the double one.
    const Compacta compactas[] = {{2004, 5, 7, " 7- 5-2004"}, {48, 1, 1, " 1- 1-0048"},
                                  {500, 12, 31, "31-12- 500"}, {-44, 3, 15, "15- 3- -44"},
                                  {-1500, 1, 1, " 1- 1--1500"}};
    for (const auto& c : compactas) EXPECT_EQ(FechaCompactaATexto(c.a, c.m, c.d), c.texto);
    // Minutes are filled with a zero but seconds with a blank, so 7:05 and 3 seconds ends in ":
    // 3".
    EXPECT_EQ(HoraCompactaATexto(7, 5, 3), " 7:05: 3");
    EXPECT_EQ(HoraCompactaATexto(17, 45, 30), "17:45:30");

    // The date becomes the number yyyymmdd, so later dates compare as larger.
    EXPECT_EQ(FechaAEntero(Dia(2004, 3, 5, 12, 0)), 20040305);
    EXPECT_EQ(FechaAEntero(Dia(2004, 3, 5, 23, 59, 30)), 20040306);  // one minute is added first
    // The nearest start of a year is chosen, so the result changes between 30 June and 1 July.
    EXPECT_EQ(AnoMasCercano(Dia(2004, 6, 30, 23, 0)), 2004);
    EXPECT_EQ(AnoMasCercano(Dia(2004, 7, 1)), 2005);
}

TEST(TextoFecha, EscritoresDeHoraYAngulo) {
    EXPECT_EQ(HoraATexto((7 * 3600 + 5 * 60 + 9) / 86400.0), "  7:05:09");
    // 59.7 s carry into the minute instead of printing "60".
    EXPECT_EQ(HoraATexto((7 * 3600 + 59 * 60 + 59.7) / 86400.0), "  8:00:00");
    EXPECT_EQ(HoraATexto(0.0), "  0:00:00");

    // Seconds are written only when they were typed, and a text that cannot be read comes back
    // unchanged.
    const std::pair<const char*, const char*> horas[] = {
        {"9:5:7", "  9:05:07"}, {"17:5", " 17:05"}, {"7:05:30", "  7:05:30"}, {"0", "  0:00"}, {"xx", "xx"}};
    for (const auto& [t, r] : horas) EXPECT_EQ(FormatearHora(t), r) << t;

    // The sign has a column of its own, followed by two places for the hours, so zones line up one
    // below another.
    const std::pair<const char*, const char*> zonas[] = {
        {"-1", "- 1:00"}, {"-1:00", "- 1:00"}, {"5:30", "  5:30"}, {"-12:45", "-12:45"}, {"0:00", "  0:00"},
        {"-0:59:40", "- 1:00"}};  // rounded to whole minutes
    for (const auto& [t, r] : zonas) EXPECT_EQ(FormatearHorasConSigno(t), r) << t;

    const std::pair<const char*, const char*> fechas[] = {
        {"7/3/2004", "07/03/2004"}, {"1-1-1990", "01/01/1990"}, {"abc", "abc"}, {"1/2", "1/2"}};
    for (const auto& [t, r] : fechas) EXPECT_EQ(FormatearFecha(t), r) << t;

    // The first letter of the pair stands for positive angles, the second for negative ones.
    EXPECT_EQ(AnguloATextoHemisferio("NS", 40.4), "40:24:00 N");
    EXPECT_EQ(AnguloATextoHemisferio("EW", -3.5), "3:30:00 W");
    struct Corto {
        const char* letras;
        double g;
        const char* texto;
    };
    // Seconds appear only when they are not zero: 10 degrees and 30.25 minutes gives 10:30:15,
    // while 40.4 gives 40:24.
    const Corto cortos[] = {{"NS", -12.5, "12:30 S"},
                            {"NS", 40.4, "40:24 N"},
                            {"EW", -(3 + 47.0 / 60), "3:47 W"},
                            {"NS", 10 + 30.25 / 60, "10:30:15 N"},
                            {"EW", 0.0, "0:00 E"}};
    for (const auto& c : cortos) {
        const std::string t = AnguloATextoHemisferioCorto(c.letras, c.g);
        EXPECT_EQ(t, c.texto);
        // What is written reads back as the same angle.
        double g;
        // The same two letters are handed back one by one, the positive first, which ties the
        // reader's convention to the writer's.
        LeerAnguloConHemisferio(t, std::string(1, c.letras[0]), std::string(1, c.letras[1]), g);
        EXPECT_NEAR(g, c.g, 1.0 / 3600) << t;
    }
}

TEST(TextoFecha, MarcasDeUnaSemana) {
    TMarcasCalendario marcas;
    struct Caso {
        double inicio;        // a Saturday at 0h
        const char* domingo;  // label of the first mark (the Sunday)
        int tonoDomingo;
    };
    // The first Sunday after 31 January 2004 is 1 February, so the month label and its hue 270
    // replace the day number.
    const Caso casos[] = {{Dia(2004, 3, 6), " 7", 0}, {Dia(2004, 1, 31), "Feb", 270}};
    for (const auto& c : casos) {
        // The result is the index of the last mark, not the count: 6 means seven marks, from
        // Sunday to the Saturday that ends the span.
        const int ultima = MarcasDeCalendario(marcas, 4.0, 100.0, 7.0, c.inicio);
        ASSERT_EQ(ultima, 6);
        EXPECT_EQ(marcas[0].Etiqueta, c.domingo);
        EXPECT_EQ(marcas[0].Tono, c.tonoDomingo);
        for (int i = 0; i <= ultima; ++i) {
            // Positions are fractions of the span. There is no mark at the start itself, so the
            // first stands at 1/7 and the last at 1.
            EXPECT_NEAR(marcas[i].Posicion, (i + 1) / 7.0, 1e-12);
            EXPECT_FLOAT_EQ(marcas[i].Largo, 4.0f);
            EXPECT_FLOAT_EQ(marcas[i].MedioLargo, 2.0f);
            EXPECT_EQ(marcas[i].Saturacion, 1000);
            EXPECT_EQ(marcas[i].Brillo, 800);
            if (i > 0) {
                EXPECT_EQ(marcas[i].Tono, 144) << i;
            }
        }
    }
    EXPECT_EQ(marcas[1].Etiqueta, " 2");
}

TEST(TextoFecha, MarcasDeUnAno) {
    TMarcasCalendario marcas;
    const double inicio = Dia(2003, 1, 1);
    // a / b = 0.01: Sunday labels within 0.005 of the span (1.8 days) of a month start are emptied.
    const int ultima = MarcasDeCalendario(marcas, 1.0, 100.0, 365.0, inicio);
    ASSERT_EQ(ultima, 52 + 13 - 1);  // 52 Sundays, 13 month starts (1 Jan 2004 is the end)
    // Finds a mark by its date, turned into a fraction of the year; null means that no mark stands
    // there.
    auto marcaDe = [&](double d) -> const TMarcaCalendario* {
        for (int i = 0; i <= ultima; ++i)
            if (std::abs(marcas[i].Posicion - (d - inicio) / 365.0) < 1e-12) return &marcas[i];
        return nullptr;
    };
    // The 52 Sundays take indices 0 to 51 and the month starts follow, so the marks are not in
    // date order. January carries the year as its label.
    const TMarcaCalendario* enero = &marcas[52];
    EXPECT_EQ(enero->Etiqueta, "03");
    EXPECT_EQ(enero->Tono, 270);
    EXPECT_EQ(marcas[ultima].Etiqueta, "04");
    EXPECT_EQ(marcas[53].Etiqueta, "Feb");
    EXPECT_EQ(marcas[53].Tono, 0);
    ASSERT_NE(marcaDe(Dia(2003, 3, 2)), nullptr);
    EXPECT_EQ(marcaDe(Dia(2003, 3, 2))->Etiqueta, "");   // the day after 1 March
    EXPECT_EQ(marcaDe(Dia(2003, 3, 9))->Etiqueta, " 9");
    EXPECT_EQ(marcaDe(Dia(2003, 3, 9))->Tono, 144);
    EXPECT_EQ(marcas[0].Etiqueta, " 5");                  // first Sunday, 5 January
}

TEST(TextoFecha, MarcasDeVariosAnos) {
    TMarcasCalendario marcas;
    const double inicio = Dia(2001, 1, 1);
    int ultima = MarcasDeCalendario(marcas, 10.0, 100.0, 1096.0, inicio);
    ASSERT_EQ(ultima, 33 + 4 - 1);  // months 2..12 of three years, then 1 January 2001..2004
    int rotuladas = 0;
    // The first 33 marks are the months. Of these only the quarter starts have a label, and they
    // get half of the length 10; the others get a quarter of it.
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(marcas[i].Tono, 144);
        if (marcas[i].Etiqueta.empty()) {
            EXPECT_FLOAT_EQ(marcas[i].MedioLargo, 2.5f);
        } else {
            ++rotuladas;
            EXPECT_FLOAT_EQ(marcas[i].MedioLargo, 5.0f);
        }
    }
    EXPECT_EQ(rotuladas, 9);  // "Abr", "Jul", "Oct" of three years
    // Months start at February here, since January is marked as a year start, so index 2 is April.
    EXPECT_EQ(marcas[2].Etiqueta, "Abr");
    EXPECT_EQ(marcas[33].Etiqueta, "01");
    EXPECT_EQ(marcas[36].Etiqueta, "04");
    EXPECT_EQ(marcas[36].Tono, 0);

    // Decades: hue 0 on years that are multiples of ten.
    ultima = MarcasDeCalendario(marcas, 1.0, 100.0, Dia(2020, 1, 1) - Dia(1990, 1, 1), Dia(1990, 1, 1));
    // Over thirty years only the year starts remain: 1990 to 2020, both included, makes 31 marks.
    ASSERT_EQ(ultima, 30);
    for (int i = 0; i <= ultima; ++i) EXPECT_EQ(marcas[i].Tono, (i % 10 == 0) ? 0 : 144) << i;
    EXPECT_EQ(marcas[10].Etiqueta, "00");
}

}  // namespace

namespace {

TEST(TextoFecha, YearsBeyondTheCalendarAreRefusedOrHeld) {
    std::int32_t a, m, d;
    EXPECT_FALSE(LeerFechaComprobada("3/5/19359100", a, m, d));
    // The date is the only bad text here; the short forms "40N" and "3W" and the zone "0" are
    // valid, so its message must be the one returned.
    EXPECT_EQ(ComprobarTextosNatales("3/5/19359100", "12:00", "0", "40N", "3W"), MensajeFechaNoValida);
    EXPECT_TRUE(LeerFechaComprobada("3/5/200000", a, m, d));
    // yyyymmdd no longer fits 32 bits past the year 214748: held at the top.
    EXPECT_EQ(FechaAEntero(FechaANumeroDia(300000, 1, 1, 0, 0, 0)), 2147483647);
    // An ordinary date must come through unchanged by the upper limit.
    EXPECT_EQ(FechaAEntero(FechaANumeroDia(2004, 1, 22, 0, 0, 0)), 20040122);
}

}  // namespace
