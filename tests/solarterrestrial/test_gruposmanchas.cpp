/*
 * Exercises the path from fixed-column sunspot group lines to histories, tables, polynomial fits
 * and a written register. The first tests call single steps directly: reading a line, choosing a
 * sector or an area, storing and summing up histories, fitting, stamping a grid. The
 * ArchivosGrupos fixture then plants yearly files in a folder and runs PrepararGruposManchas over
 * them, so that its tests can compare counts, keys and exact register lines with values worked out
 * by hand. Histories, observations and the buffer are numbered from 1, and register lines are
 * located by offsets from a heading, so a change to the planted data shifts many expectations at
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "entorno_solar.h"
#include "fixtures_grupos.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/vectores.h"
#include "solarterrestrial/gruposmanchas.h"

using namespace entorno_solar;
using namespace fixtures_grupos;

namespace {

// Degrees to radians, for the cosines of the expected polar inclination line.
constexpr double kRad = 3.14159265358979323846 / 180;

// "-0.00000" and "0.00000" print the same nothing.
std::string SinCerosNegativos(std::string s) {
    // The lookahead demands that no digit follows the run of zeros, so "-0.00000" matches but
    // "-0.00500" keeps its sign.
    static const std::regex menosCero("-(0\\.0+)(?![0-9])");
    // A blank takes the place of the minus sign, so the fixed column widths survive and whole
    // lines can still be compared.
    s = std::regex_replace(s, menosCero, " $1");
    return s;
}

// Covers the length limit and the handling of blank or unreadable fields. A rejected line only has
// its return value checked, as the remaining expected fields of that case are placeholders.
TEST(LineaGrupo, CamposYDefectos) {
    struct Caso {
        std::string linea;
        bool usada;
        int mes;
        double dia;  // day number
        std::string fecha, clave;
        // Date stamp written as the digits yyyymmdd plus the fraction of the day: 7 March 1959 at
        // noon is 19590307.5.
        double sello;
        int area;
    };
    Obs relleno;
    relleno.anio = 1959;
    relleno.mes = 3;
    relleno.dia = 7.5;
    relleno.grupo = 4711;
    relleno.k1 = 'b';
    relleno.area = 250;
    relleno.rellenoBlancos = true;
    // One character under the 72 that a line needs, so this must be refused whatever its fields
    // hold.
    std::string corta = Linea(relleno).substr(0, 71);
    // An area field without a number must not cost the whole line: it is still used, with area 0.
    std::string sinNumero = Linea(relleno);
    sinNumero.replace(39, 5, "  x  ");  // whole-group area, columns 40-44
    const Caso casos[] = {
        {Linea(relleno), true, 3, FechaANumeroDia(1959, 3, 7, 0, 0, 0) + 0.5, "19590307", "    4711b", 19590307.5, 250},
        {corta, false, 0, 0, "", "", 0, 0},
        {sinNumero, true, 3, FechaANumeroDia(1959, 3, 7, 0, 0, 0) + 0.5, "19590307", "    4711b", 19590307.5, 0},
        // Trailing blanks do not count toward the 72 characters.
        {corta + "      ", false, 0, 0, "", "", 0, 0},
    };
    for (const Caso& c : casos) {
        TObservacionGrupo o;
        double sello = 0;
        // ASSERT leaves the test at the first wrong verdict, because the fields of an observation
        // that was not read mean nothing.
        ASSERT_EQ(LeerLineaGrupo(c.linea, o, sello), c.usada) << c.linea;
        if (!c.usada) continue;
        EXPECT_DOUBLE_EQ(o.Dia, c.dia);
        EXPECT_EQ(o.FechaTexto, c.fecha);
        EXPECT_DOUBLE_EQ(sello, c.sello);
        EXPECT_EQ(o.Area, c.area);
        EXPECT_EQ(o.Grupo, 4711);
        EXPECT_EQ(o.Tipo1, 'b');
        // Distance and position angle are compared in single precision, since 0.3 has no exact
        // binary value and a comparison with the double would fail.
        EXPECT_FLOAT_EQ(o.Distancia, 0.3f);
        EXPECT_FLOAT_EQ(o.AnguloPosicion, 45.0f);
    }
}

// A sector is 15 degrees of longitude counted forward from the body, with the lower edge included:
// 114.99 - 100 = 14.99 gives 0, and 115 - 100 = 15 gives 1. Just behind the body, 99.99 - 100
// wraps to 359.99 and gives 23. Rounding can produce sector 24 as well, so a table indexed by the
// result needs 25 places.
TEST(SectoresGrupos, BordesDelCirculo) {
    struct Caso {
        double longitud, cuerpo;
        int sector;
    } casos[] = {
        {100, 100, 0},   {114.99, 100, 0}, {115, 100, 1}, {99.99, 100, 23},
        {0, 1e-20, 24},  // a difference that reduces to exactly 360
        {10, 350, 1},
    };
    for (const Caso& c : casos) EXPECT_EQ(SectorDe(c.longitud, c.cuerpo), c.sector) << c.longitud << " " << c.cuerpo;
}

// Mode 'f' yields a constant 100, 'c' a value that depends only on the day, and the unknown letter
// 'x' hands back the area that was read. In the last case 100 x 1.975 = 197.5 must come out as
// 198, so the result is rounded and not cut.
TEST(AreaGrupos, Modos) {
    EXPECT_EQ(AreaSegunModo('f', 12345, 7), 100);
    EXPECT_EQ(AreaSegunModo('x', 12345, 7), 7);
    // At the cycle's origin X = 0: 100 x 1.1.
    EXPECT_EQ(AreaSegunModo('c', 19540.4577, 7), 110);
    // A quarter cycle on: sin X = 1, sin 2X = 0, sin 3X = -1: 100 x (2.1 - 0.125).
    EXPECT_EQ(AreaSegunModo('c', 19540.4577 + 3949.195897188 / 4, 7), 198);
}

// Follows the page and slot arithmetic of the store: ten histories to a page, both numbers
// starting at 1. The history number is (p - 1) * 10 + r, so the 23rd lies on page 3, slot 3.
TEST(HistoriasGrupos, BuscarCrearYAnadir) {
    THistorias h;
    IniciarHistorias(h);
    int p = 0, r = 0;
    // A failed search still sets page 1, slot 1, which is also the address of the first history.
    // The returned bool is therefore the only sign that nothing was found, and callers have to
    // test it before using p and r.
    EXPECT_FALSE(BuscarHistoriaGrupo(h, "     101a", p, r));
    EXPECT_EQ(p, 1);
    EXPECT_EQ(r, 1);
    // Creation does not look for an existing key; it takes the next slot. That is why a second
    // "k5" below becomes history 24 and does not reuse history 5.
    for (int i = 1; i <= 23; ++i) ASSERT_TRUE(CrearHistoriaGrupo(h, "k" + std::to_string(i), p, r));
    EXPECT_EQ(p, 3);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(h.PaginasEnUso, 3);
    // Equal keys: the newest history answers.
    ASSERT_TRUE(CrearHistoriaGrupo(h, "k5", p, r));
    ASSERT_TRUE(BuscarHistoriaGrupo(h, "k5", p, r));
    EXPECT_EQ((p - 1) * 10 + r, 24);
    TObservacionGrupo o;
    // A history holds 20 observations and drops later ones silently. Of days 0 to 24 the first 20
    // stay, so observation 20 carries day 19.
    for (int i = 0; i < 25; ++i) {
        o.Dia = i;
        AnadirObservacion(o, HistoriaGrupo(h, 7));
    }
    EXPECT_EQ(HistoriaGrupo(h, 7).N, 20);
    EXPECT_EQ(HistoriaGrupo(h, 7).O(20).Dia, 19);
    LiberarHistorias(h);
    EXPECT_EQ(h.Cuenta, 0);
}

// Once the store is full a new group gets no history: it used to be given
// page 1, slot 1 and its observations were appended to the first group.
TEST(HistoriasGrupos, TablaLlenaNoInvadeOtroGrupo) {
    CarpetaSolar carpeta;
    auto e = std::make_unique<TEstadoGrupos>();
    TCarta carta;
    carta.FijarFecha(FechaANumeroDia(1959, 6, 1, 0, 0, 0));
    e->Carta = &carta;
    // The window runs 100 days from 1 June, so the observations of 5 June planted below fall
    // inside it and reach the tables.
    e->Span = 100;
    // Histories and tables are both set up before any text is read, because reading adds to them.
    IniciarHistorias(e->Historias);
    IniciarTablasGrupos(*e);
    int p = 0, r = 0;
    // These keys are bare numbers, unlike the padded keys built from a line, so group 999 cannot
    // match one of them and has to ask for a new history.
    for (int i = 1; i <= MaxHistorias; ++i) ASSERT_TRUE(CrearHistoriaGrupo(e->Historias, std::to_string(i), p, r));
    EXPECT_FALSE(CrearHistoriaGrupo(e->Historias, "nuevo", p, r));
    EXPECT_EQ(e->Historias.Cuenta, MaxHistorias);

    Obs o = EnDia(FechaANumeroDia(1959, 6, 5, 0, 0, 0));
    o.grupo = 999;
    o.area = 100;
    // Two lines of the same group: the list of groups without a history must name it once, while
    // the sector table counts both observations.
    LeerTextoGrupos(*e, Linea(o) + Linea(o));
    EXPECT_EQ(HistoriaGrupo(e->Historias, 1).N, 0);
    EXPECT_EQ(e->SinHistoria.size(), 1u);
    // The observations still count in the tables.
    double cuenta = 0;
    for (const auto& c : e->Sectores[1]) cuenta += c.Cuenta;
    EXPECT_EQ(cuenta, 2);
    e->NombreRegistro = "GRPlleno.zil";
    // Also writes the register under NombreRegistro, which is why the name is set first and the
    // file is read straight afterwards.
    CalcularEscalasGrupos(*e);
    EXPECT_NE(LeerTodo(carpeta.Ruta() / "GRPlleno.zil").find(">Grupos sin historia (tabla llena) 1\r\n"),
              std::string::npos);
}

// Birth and death are marked only when the observations begin or end more than 2 days inside the
// window. The observations cover days 100 to 103: a window from 97.9 leaves 2.1 days and gives a
// birth, one from 98 leaves exactly 2 and gives none. At the other end, 105 - 103 = 2 gives no
// death.
TEST(HistoriasGrupos, ResumenMarcasYSalto) {
    THistoriaGrupo g;
    // The longitude falls 13 degrees a day and passes through 0 between the first two values (5 to
    // 352), which has to set Envuelta.
    const float car[] = {5, 352, 339, 326};
    const float cmd[] = {-60, -47, -34, 69};
    const int area[] = {10, 40, 30, 20};
    for (int i = 0; i < 4; ++i) {
        TObservacionGrupo o;
        o.Dia = 100 + i;
        o.LongitudCarrington = car[i];
        o.DistanciaMeridiano = cmd[i];
        o.Area = area[i];
        AnadirObservacion(o, g);
    }
    struct Caso {
        double menor, mayor;
        int nacimiento, muerte;
    } casos[] = {{90, 120, 1, 4}, {98, 120, 0, 4}, {97.9, 105.0, 1, 0}, {100, 103, 0, 0}};
    for (const Caso& c : casos) {
        // Each case works on its own copy, because ResumirHistoria writes its marks and areas into
        // the history it is given.
        THistoriaGrupo h = g;
        ResumirHistoria(h, c.menor, c.mayor);
        EXPECT_EQ(h.Nacimiento, c.nacimiento) << c.menor;
        EXPECT_EQ(h.Muerte, c.muerte) << c.mayor;
        EXPECT_EQ(h.Envuelta, 1);
        EXPECT_EQ(h.AreaMayor, 40);
        EXPECT_EQ(h.AreaMenor, 10);
        EXPECT_FLOAT_EQ(h.AreaMedia, 25);
    }
}

// Builds a history of n daily observations from two functions of the day index, which starts at 0.
// The functions are plain pointers, so the lambdas passed in cannot capture anything.
THistoriaGrupo Planta(int n, double (*lat)(double), double (*car)(double)) {
    THistoriaGrupo g;
    for (int i = 0; i < n; ++i) {
        TObservacionGrupo o;
        o.Dia = 20000.5 + i;
        o.Latitud = float(lat(i));
        o.LongitudCarrington = float(car(i));
        o.DistanciaMeridiano = float(-40 + 13 * i);
        AnadirObservacion(o, g);
    }
    return g;
}

TEST(AjustesGrupo, RecuperanLoPlantado) {
    // Quadratic latitude and a straight Carrington drift with one outlier
    // (observation 3, 20 degrees off); all values exact in single precision.
    const THistoriaGrupo g = Planta(
        6, [](double x) { return 1 + 0.5 * x + 0.25 * x * x; },
        [](double x) { return 100 - 13 * x + (x == 2 ? 20 : 0); });
    // A set bit excludes an observation from the fit; with no bit set, all of them take part.
    const std::bitset<256> nada;
    const TAjusteGrupo q = AjustarPolinomioGrupo(nada, g, 6, 2, "lat");
    EXPECT_EQ(q.Grado, 2);
    EXPECT_NEAR(q.Coef[0], 1, 1e-9);
    EXPECT_NEAR(q.Coef[1], 0.5, 1e-9);
    EXPECT_NEAR(q.Coef[2], 0.25, 1e-9);
    // Medio is the fitted curve at the middle of the time span, not the average of the values. For
    // days 0 to 5 the middle is 2.5, giving 1 + 1.25 + 1.5625 = 3.8125.
    EXPECT_NEAR(q.Medio, 1 + 0.5 * 2.5 + 0.25 * 6.25, 1e-9);
    EXPECT_NEAR(q.Total, 0, 1e-9);
    // The worst point is left out and the rest fitted again. The other five lie exactly on the
    // line, so the planted coefficients return, and the excluded observation, numbered from 1,
    // misses that line by the full 20 degrees.
    const TAjusteGrupo r = AjustarSinPeorPunto(g, 6, 1, "car");
    EXPECT_EQ(r.Excluido, 3);
    EXPECT_NEAR(r.Coef[0], 100, 1e-9);
    EXPECT_NEAR(r.Coef[1], -13, 1e-9);
    EXPECT_NEAR(r.MayorExcluido, 20, 1e-9);
    EXPECT_NEAR(r.MayorAjustado, 0, 1e-9);
    EXPECT_NEAR(r.Medio, 100 - 13 * 2.5, 1e-9);
    // The straight line through everything misses: its total is n x mean residual.
    const TAjusteGrupo l = AjustarPolinomioGrupo(nada, g, 6, 1, "car");
    EXPECT_GT(l.Total, 10);
    // The degree falls to n - 2, and never below 0.
    EXPECT_EQ(AjustarPolinomioGrupo(nada, g, 3, 2, "lat").Grado, 1);
    EXPECT_EQ(AjustarPolinomioGrupo(nada, g, 1, 2, "lat").Grado, 0);
    // Excluding everything leaves a total of 0.
    std::bitset<256> todo;
    todo.set();
    EXPECT_EQ(AjustarPolinomioGrupo(todo, g, 6, 1, "cmd").Total, 0);
}

// x picks the column and y the row, each rounded to the nearest cell. The x range of 19 spans 95
// steps, 5 to a unit: 14.5 gives 47.5 and so column 48, 4.9 gives -0.5 and still lands on 0, while
// 4.8 gives -1 and is refused. The y range of 100 spans 84 steps, so 50.7 gives 84.6, rounds to 85
// and is out too. NaN must stamp nothing.
TEST(RejillaGrupos, EstamparEnBordesYFuera) {
    struct Caso {
        double y, x;
        int c, f;  // first stamped column and row, -1 none
    } casos[] = {
        {-50, 5, 0, 0}, {50, 24, 95, 84}, {0, 14.5, 48, 42}, {50.7, 24, -1, -1}, {-50, 4.8, -1, -1}, {-50, 4.9, 0, 0},
        {NAN, 10, -1, -1},
    };
    for (const Caso& k : casos) {
        TRejillaGrupos r;
        IniciarRejilla(r, -50, 50, 5, 24);
        EstamparRejilla(r, k.y, k.x, 10);
        long long suma = 0;
        for (const auto& col : r.Celdas)
            for (int v : col) suma += v;
        if (k.c < 0) {
            EXPECT_EQ(suma, 0) << k.x << " " << k.y;
            continue;
        }
        // A stamp covers 3 x 3 cells: the centre and its four side neighbours get the full weight,
        // the four corners seven tenths of it. With weight 10 that is 50 + 28 = 78.
        EXPECT_EQ(suma, 5 * 10 + 4 * 7);
        // The stamp's centre sits one column and one row after the first stamped cell. The last
        // valid position (95, 84) thus reaches column 97 and row 86, and the array must have room
        // for that.
        EXPECT_EQ(r.Celdas[std::size_t(k.c + 1)][std::size_t(k.f + 1)], 10);
        EXPECT_EQ(r.Celdas[std::size_t(k.c)][std::size_t(k.f)], 7);
        EXPECT_EQ(r.Celdas[std::size_t(k.c + 2)][std::size_t(k.f + 2)], 7);
    }
}

// A dump is one ">" line and 85 rows. Each row shows its own number, the column and height of its
// peak, and then the 96 inner cells; the border column 0 is not printed.
TEST(RejillaGrupos, VolcadoConVecinoQueFalta) {
    TRejillaGrupos r;
    IniciarRejilla(r, -50, 50, 5, 24);
    EstamparRejilla(r, -50, 5, 10);  // columns 0..2, rows 0..2
    const auto lineas = DividirLineas(VolcarRejilla(r));
    ASSERT_EQ(lineas.size(), 86u);
    EXPECT_EQ(lineas[0], ">");
    // Row 1: columns 1 and 2 hold 10; at column 1 the missing left
    // neighbour counts as the cell itself: 30, the peak, at column 0.
    std::string esperada = "> 0  0  10.0 /   10  10";
    for (int c = 3; c <= 96; ++c) esperada += "   0";
    EXPECT_EQ(lineas[1], esperada);
    // An empty row reports column 0 and height 0.0, a pattern that the register test uses to tell
    // filled rows from empty ones.
    EXPECT_EQ(lineas[85].substr(0, 15), ">84  0   0.0 / ");
}

// The text may be a number of days, a date with the day first, or empty, which falls back to the
// second argument. A date is counted from midnight of the chart's day: from 1 June at 13h to 11
// June is 10 and not 9.46. From June 1959 to June 1960 is 366 because 29 February 1960 lies
// between.
TEST(SpanGrupos, FechaONumero) {
    const double dia = FechaANumeroDia(1959, 6, 1, 13, 0, 0);
    EXPECT_DOUBLE_EQ(SpanDeEdad("600", 600, dia), 600);
    EXPECT_DOUBLE_EQ(SpanDeEdad("", 12.5, dia), 12.5);
    EXPECT_DOUBLE_EQ(SpanDeEdad("11/6/1959", 0.03, dia), 10);
    EXPECT_DOUBLE_EQ(SpanDeEdad("1-6-1960", 1.0, dia), 366);
}

// The pair comes from the letters of the name and falls back to "js" when "xyz" supplies none;
// blanks are skipped and case is kept, as "E h" shows. From the place, the first character is the
// class and the second the area mode. Either stays '\0' when its character is absent.
TEST(AjustesDelRegistro, ParejaClaseYModo) {
    struct Caso {
        const char* nombre;
        const char* lugar;
        std::string pareja;
        char clase, modo;
    } casos[] = {
        {"sundial mj", "gc", "su", 'g', 'c'},  // the letters of "sundial" come first
        {"mj", "t", "mj", 't', '\0'},
        {"xyz", "", "js", '\0', '\0'},
        {"E h", "bf+", "Eh", 'b', 'f'},
    };
    for (const Caso& c : casos) {
        TRegistroNatal r;
        r.Nombre = c.nombre;
        r.Lugar(1).Lugar = c.lugar;
        TEstadoGrupos e;
        TomarAjustesGrupos(e, r);
        EXPECT_EQ(e.Pareja, c.pareja) << c.nombre;
        EXPECT_EQ(e.Clase, c.clase);
        EXPECT_EQ(e.ModoArea, c.modo);
    }
}

// Three yearly files around a chart of 1 June 1959, 12h UT, with a span of
// 600 days (the window ends on 22 January 1961).
class ArchivosGrupos : public ::testing::Test {
protected:
    void SetUp() override {
        T = FechaANumeroDia(1959, 6, 1, 12, 0, 0);
        // The window is measured from midnight of the chart's day, not from its noon, so the
        // planted days are offsets from this value.
        inicio = FechaANumeroDia(1959, 6, 1, 0, 0, 0);
        std::string a1959, a1960, a1961;
        Obs temprana = EnDia(inicio - 3);
        temprana.grupo = 1;
        a1959 += Linea(temprana);  // before the chart's day
        for (int i = 0; i < 4; ++i) {  // 101a: four days, planted lines
            Obs o = EnDia(FechaANumeroDia(1959, 6, 10, 0, 0, 0) + i + 0.5);
            o.rellenoBlancos = i == 0;
            o.grupo = 101;
            o.k2 = 'x';
            o.tipo = "DK";
            o.a3 = 10;
            // Areas 100, 120, 140 and 130: the largest is not the last, so the register's mean of
            // 122.5 and maximum of 140 cannot be mistaken for the final value.
            o.area = 100 + 20 * i - (i == 3 ? 30 : 0);
            o.lat = 10 + 0.5 * i;
            // Carrington longitude falls and meridian distance grows by 13 degrees a day, both
            // exact lines, so the fits in the register have zero residuals.
            o.car = 200 - 13 * i;
            o.cmd = -20 + 13 * i;
            a1959 += Linea(o);
        }
        a1959 += Linea(EnDia(inicio + 20)).substr(0, 60) + "\r\n";  // too short
        for (int i = 0; i < 3; ++i) {  // 102a: three days
            Obs o = EnDia(FechaANumeroDia(1959, 7, 1, 0, 0, 0) + i);
            o.grupo = 102;
            o.area = 50;
            o.lat = -5;
            o.car = 100 - 13 * i;
            o.cmd = -10 + 13 * i;
            a1959 += Linea(o);
        }
        for (int i = 0; i < 25; ++i) {  // 103b: 25 days, 20 kept
            Obs o = EnDia(FechaANumeroDia(1960, 3, 1, 0, 0, 0) + i);
            o.grupo = 103;
            o.k1 = 'b';
            o.area = 300;
            o.lat = -15 - 0.25 * i;
            o.car = 300 - 0.5 * i;
            o.cmd = -60 + 5 * i;
            a1960 += Linea(o);
        }
        const float saltos[] = {5, 352, 339, 326};
        for (int i = 0; i < 4; ++i) {  // 104a: wraps in Carrington longitude
            Obs o = EnDia(FechaANumeroDia(1960, 5, 1, 0, 0, 0) + i);
            o.grupo = 104;
            o.area = 80;
            o.lat = 20;
            o.car = saltos[i];
            o.cmd = -30 + 13 * i;
            a1960 += Linea(o);
        }
        for (char k : {'a', 'b'})  // 105a and 105b: two groups of one number
            for (int i = 0; i < 2; ++i) {
                Obs o = EnDia(FechaANumeroDia(1960, 6, 1, 0, 0, 0) + i);
                o.grupo = 105;
                o.k1 = k;
                o.area = 60;
                o.cmd = 10 * i;
                a1960 += Linea(o);
            }
        // An observation exactly 600 days after midnight is kept and one half a day later is not.
        // The third lies inside the window but follows the late one in the file; it is not counted
        // either, so reading ends at the first line past the window.
        Obs limite = EnDia(inicio + 600), despues = EnDia(inicio + 600.5), antes = EnDia(inicio + 590);
        limite.grupo = 106;
        despues.grupo = 107;
        antes.grupo = 108;
        a1961 = Linea(limite) + Linea(despues) + Linea(antes);
        Escribir(carpeta.Ruta() / "g1959.txt", a1959);
        Escribir(carpeta.Ruta() / "g1960.txt", a1960);
        // Upper case on purpose: group 106 reaches the results only if the reader accepts this
        // spelling of the file name as well.
        Escribir(carpeta.Ruta() / "G1961.TXT", a1961);
    }

    // Runs the whole preparation on the planted files. The place text selects the class and area
    // mode; left empty, the areas stay as read.
    std::unique_ptr<TEstadoGrupos> Correr(const std::string& lugar = "") {
        auto e = std::make_unique<TEstadoGrupos>();
        TRegistroNatal r;
        r.Nombre = "sundial";
        r.Lugar(1).Lugar = lugar;
        carta.FijarFecha(T);
        PrepararGruposManchas(*e, r, carta, 600);
        return e;
    }

    CarpetaSolar carpeta;
    TCarta carta;
    double T = 0, inicio = 0;
};

TEST_F(ArchivosGrupos, VentanaHistoriasYTablas) {
    const auto e = Correr();
    // Positions are worked out for the day of every observation, yet the caller's chart must stand
    // at its own day afterwards.
    EXPECT_EQ(carta.Dia, T);
    EXPECT_EQ(e->NombreRegistro, "GRP5961.zil");
    // 4 + 3 + 25 + 4 + 4 + the one at the window's end.
    EXPECT_EQ(e->Cuenta, 41);
    std::vector<std::string> claves;
    for (int h = 1; h <= e->Historias.Cuenta; ++h) claves.push_back(HistoriaGrupo(e->Historias, h).Clave);
    EXPECT_EQ(claves, (std::vector<std::string>{"     101a", "     102a", "     103b", "     104a", "     105a",
                                                "     105b", "     106a"}));
    // Cuenta includes all 25 observations of this group, but its history stops at 20.
    EXPECT_EQ(HistoriaGrupo(e->Historias, 3).N, 20);
    EXPECT_EQ(e->Buffer[1].FechaTexto, "19590610");
    EXPECT_DOUBLE_EQ(e->Buffer[1].Dia, FechaANumeroDia(1959, 6, 10, 0, 0, 0) + 0.5);
    // Slot 0 holds no observation; its day is set one before the first.
    EXPECT_DOUBLE_EQ(e->Buffer[0].Dia, e->Buffer[1].Dia - 1);
    EXPECT_DOUBLE_EQ(e->DiaMayor, inicio + 600);
    EXPECT_DOUBLE_EQ(e->SelloMenor, 19590610.5);
    // Every observation was counted once against every body.
    for (int i = 1; i <= NumCuerposSector; ++i) {
        double n = 0;
        for (const auto& c : e->Sectores[std::size_t(i)]) n += c.Cuenta;
        EXPECT_EQ(n, 41) << CuerposSector[i - 1];
    }
    double n = 0;
    for (const auto& fila : e->Parejas)
        for (const auto& c : fila) n += c.Cuenta;
    EXPECT_EQ(n, 41);
    // The area order: smallest first, first smallest kept first.
    for (std::size_t i = 1; i < e->OrdenArea.size(); ++i)
        EXPECT_LE(e->Buffer[std::size_t(e->OrdenArea[i - 1])].Area, e->Buffer[std::size_t(e->OrdenArea[i])].Area);
    // Spot longitude and the body sector of the Sun's opposite point "t".
    const TObservacionGrupo& o = e->Buffer[1];
    TCarta c;
    c.FijarFecha(o.Dia);
    // The stored longitudes are single precision, hence the wide tolerance. The spot's longitude
    // is that of "t" plus the meridian distance, here -20, brought back to 0 to 360.
    EXPECT_NEAR(o.LongitudTierra, ValorDePunto(c, "t"), 1e-4);
    EXPECT_NEAR(o.LongitudMancha, Normalizar360(ValorDePunto(c, "t") - 20), 1e-4);
    EXPECT_EQ(o.LetraReferencia, 'G');
    EXPECT_EQ(e->TextoInicio.empty(), false);
    EXPECT_NE(e->TextoInicio, "sin datos");
}

// In "bf" and "bc" the second letter is the area mode. The last check passes 0 as the area read,
// since mode 'c' does not use it.
TEST_F(ArchivosGrupos, ModosDeArea) {
    const auto f = Correr("bf");
    for (int i = 1; i <= f->Cuenta; ++i) EXPECT_EQ(f->Buffer[std::size_t(i)].Area, 100);
    const auto c = Correr("bc");
    EXPECT_EQ(c->Buffer[1].Area, AreaSegunModo('c', c->Buffer[1].Dia, 0));
}

TEST_F(ArchivosGrupos, RegistroExacto) {
    Correr();
    const auto l = LineasDe(carpeta.Ruta() / "GRP5961.zil");
    // Gives the first line at or after desde that starts with the prefix, or l.size() when there
    // is none, so the result has to be compared with the size before it is used as an index.
    auto buscar = [&](const std::string& prefijo, std::size_t desde = 0) {
        for (std::size_t i = desde; i < l.size(); ++i)
            if (l[i].rfind(prefijo, 0) == 0) return i;
        return l.size();
    };
    const std::size_t g1 = buscar("Grupo     1");
    ASSERT_LT(g1, l.size());
    EXPECT_EQ(l[g1 - 1], "");
    // Mean area (100 + 120 + 140 + 130) / 4, largest 140; the first
    // observation is the window's first (no birth), the last dies on the disk.
    EXPECT_EQ(l[g1], "Grupo     1    1  1     101a   4  122.5  140  Grow  0  Die  4");
    EXPECT_EQ(l[g1 + 1], "   fecha       jul T  G    n  zs-zh  CRLon    Lat   cmdi     zs     ze  delta");
    TCarta c;
    const double d1 = FechaANumeroDia(1959, 6, 10, 0, 0, 0) + 0.5;
    c.FijarFecha(d1);
    // Cast to float and back to repeat the precision of the stored fields; a full double could
    // differ in the last printed digit.
    const double t = float(ValorDePunto(c, "t")), E = float(ValorDePunto(c, "E"));
    const double zs = float(Normalizar360(t - 20));
    char b[200];
    std::snprintf(b, sizeof b, "19590610%10.3f x DK  100%7.1f%7.1f%7.1f%7.1f%7.1f%7.1f", d1, Normalizar360(zs - E),
                  200.0, 10.0, -20.0, zs, t);
    EXPECT_EQ(l[g1 + 2], b);
    // The first row has no delta. The second ends with the planted step of the meridian distance,
    // from -20 to -7.
    EXPECT_EQ(l[g1 + 3].substr(l[g1 + 3].size() - 7), "   13.0");
    c.FijarFecha(d1 + 3);
    const double t4 = float(ValorDePunto(c, "t"));
    // The inclination is given twice, for the first and for the last observation of the group,
    // which is why the chart moves on three days.
    std::snprintf(b, sizeof b, "Inclinacion Polar %7.3f%7.3f", 7.25 * std::cos((75.55 - t) * kRad), 7.25 * std::cos((75.55 - t4) * kRad));
    EXPECT_EQ(l[g1 + 6], b);
    // Three lines per quantity: a quadratic, a straight line, and a straight line without its
    // worst observation, whose number follows. "0.0" fills the place of a coefficient that the
    // line lacks. The middle value is taken at day 1.5 of 0 to 3: 10 + 0.75 = 10.75 and 200 - 19.5
    // = 180.5.
    const std::vector<std::string> ajustes = {
        "Lat    10.00000   0.50000   0.00000     10.75      0.0000   0.00000   0.00000",
        "Lat    10.00000   0.50000   0.0         10.75      0.0000   0.00000   0.00000",
        "Lati   10.00000   0.50000   0.0         10.75      0.0000   0.00000   0.00000      1   0.00000",
        "CrL   200.00000 -13.00000   0.00000    180.50      0.0000   0.00000   0.00000",
        "CrL   200.00000 -13.00000   0.0        180.50      0.0000   0.00000   0.00000",
        "CrLi  200.00000 -13.00000   0.0        180.50      0.0000   0.00000   0.00000      1   0.00000",
        "cmd   -20.00000  13.00000   0.00000     -0.50      0.0000   0.00000   0.00000",
        "cmd   -20.00000  13.00000   0.0         -0.50      0.0000   0.00000   0.00000",
        "Cmdi  -20.00000  13.00000   0.0         -0.50      0.0000   0.00000   0.00000      1   0.00000  accounted",
    };
    for (std::size_t k = 0; k < ajustes.size(); ++k) EXPECT_EQ(SinCerosNegativos(l[g1 + 7 + k]), ajustes[k]) << k;

    // Three observations, and the wrapped group: not fitted.
    const std::size_t g2 = buscar("Grupo     2");
    ASSERT_LT(g2, l.size());
    // The notice follows the heading, the column titles and one row per observation, at offset 2 +
    // 3 here and 2 + 4 for group 4, where a fitted group has its inclination line.
    EXPECT_EQ(l[g2 + 5], "no se ajusta       0.0 0.0");
    const std::size_t g4 = buscar("Grupo     4");
    ASSERT_LT(g4, l.size());
    EXPECT_EQ(l[g4 + 6], "no se ajusta       0.0 0.0");
    // 20 observations of 103b: fitted and accounted (a slow planted drift).
    const std::size_t g3 = buscar("Grupo     3");
    EXPECT_EQ(l[g3].substr(0, 44), "Grupo     3    1  3     103b  20  300.0  300");
    // Offset 22 is the inclination line after 20 observation rows, and the ninth fit line after it
    // carries the mark.
    EXPECT_EQ(l[g3 + 22 + 9].substr(l[g3 + 22 + 9].size() - 11), "  accounted");

    const std::size_t total = buscar(">Total");
    ASSERT_LT(total, l.size());
    EXPECT_EQ(l[total - 1], ">");
    EXPECT_EQ(l[total], ">Total de Grupos 7  contabilizados 2  analizados 2");
    // Drift grid, then motion grid: 86 lines each, and nothing after.
    ASSERT_EQ(l.size(), total + 1 + 2 * 86);
    EXPECT_EQ(l[total + 1], ">");
    EXPECT_EQ(l[total + 87], ">");
    // 103b drifts -0.5 degrees a day at a middle latitude of -18 (weight 19):
    // centre column 32, row 28 of the drift grid.
    const std::string fila = l[total + 1 + 28];
    EXPECT_EQ(fila.substr(0, 15), ">27 31  19.0 / ");
    // Cells are four characters wide and start at position 15 with column 1, so this slice shows
    // columns 31 to 33: the centre and its two side neighbours at full weight.
    EXPECT_EQ(fila.substr(15 + 30 * 4, 12), "  19  19  19");
    // The motion grid got the daily steps of the spot longitude.
    bool movimiento = false;
    // Searching for " / " first keeps the substr from running on a line too short for it, where it
    // would throw.
    for (std::size_t i = total + 88; i < l.size(); ++i) movimiento |= l[i].find(" / ") != std::string::npos &&
                                                                       l[i].substr(3, 9) != "  0   0.0";
    EXPECT_TRUE(movimiento);
}

// With no yearly files in the folder the register is still written in full: two lines and both
// empty grids. A span of 0 still gives a name that reaches into the next year, and the deviation
// is 1, not 0.
TEST(ArchivosGruposSinDatos, SoloTotalesYRejillas) {
    CarpetaSolar carpeta;
    TCarta carta;
    carta.FijarFecha(FechaANumeroDia(1990, 1, 1, 0, 0, 0));
    auto e = std::make_unique<TEstadoGrupos>();
    TRegistroNatal r;
    PrepararGruposManchas(*e, r, carta, 0);
    EXPECT_EQ(e->NombreRegistro, "GRP9091.zil");
    EXPECT_EQ(e->TextoInicio, "sin datos");
    EXPECT_EQ(e->SectorDesvio, 1);
    const auto l = LineasDe(carpeta.Ruta() / "GRP9091.zil");
    ASSERT_EQ(l.size(), 2u + 2 * 86);
    EXPECT_EQ(l[1], ">Total de Grupos 0  contabilizados 0  analizados 0");
}

// A cell holds a sum and a count, and its mean enters the scale with the square root of the count
// as weight. Here M = 9 / 3 = 3 and s = sqrt((2 * 1 + 1 * 4) / 3) = 1.414, so the range runs from
// about 0.17 to 5.83. Empty cells must stay out, or the smallest mean would be 0 and not 2.
TEST(EscalasGrupos, MediaPonderadaYDesvio) {
    CarpetaSolar carpeta;
    auto e = std::make_unique<TEstadoGrupos>();
    // The calculation writes the register too, so it needs a file name even though only the scales
    // are checked.
    e->NombreRegistro = "GRPx.zil";
    // Two cells: means 2 (count 4) and 5 (count 1): weights 2 and 1.
    e->Sectores[1][0] = {8, 4};
    e->Sectores[3][7] = {5, 1};
    e->Parejas[2][2] = {9, 3};
    CalcularEscalasGrupos(*e);
    const double M = (2 * 2 + 5 * 1) / 3.0;
    const double s = std::sqrt((2 * (2 - M) * (2 - M) + 1 * (5 - M) * (5 - M)) / 3.0);
    EXPECT_DOUBLE_EQ(e->SectorMenor, 2);
    EXPECT_DOUBLE_EQ(e->SectorMayor, 5);
    EXPECT_NEAR(e->RangoInferior, M - 2 * s, 1e-12);
    EXPECT_NEAR(e->RangoSuperior, M + 2 * s, 1e-12);
    // Only one pair cell is filled, 9 / 3, so smallest and largest coincide.
    EXPECT_DOUBLE_EQ(e->ParejaMenor, 3);
    EXPECT_DOUBLE_EQ(e->ParejaMayor, 3);
}

}  // namespace
