#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/comun/entorno.h"
#include "fixtures_wdc.h"
#include "foundations/calendario.h"
#include "foundations/limites.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "geomagnetic/mapafase.h"

using namespace entorno;
using fixtures_wdc::Numeros;

namespace {

class ManchasFase : public ::testing::Test {
protected:
    std::unique_ptr<TMapaFase> Mapa(const std::string& componente, const std::string& angulos, const char* nombre,
                                    double armonico = 1) {
        auto m = std::make_unique<TMapaFase>();
        m->Codigo = std::string(nombre) == "SSG" ? "SSG" : "SSN";
        m->ParteComponente = componente;
        m->ParteAngulos = angulos;
        m->ArmonicoReal = armonico;
        PrepararTablasFase(*m);
        PrepararMapaFase(*m, nombre);
        return m;
    }
    std::vector<std::string> Lineas(const char* nombre) { return DividirLineas(LeerTodo(carpeta_.Ruta() / nombre)); }
    static double SumaCuentas(TMapaFase& m, int armonico) {
        double n = 0;
        for (int i = 0; i < m.NX; ++i)
            for (int j = 0; j < m.NY; ++j) n += m.RejillaDe(armonico)(i, j).Cuenta;
        return n;
    }
    CarpetaPropia carpeta_;
};

// The month file: February of a leap and a common year, a year before 1749 and a
// month 13 (skipped as lines that do not read, not a range error).
const char* kMeses =
    "1996  2   8.0 extra\r\n"
    "1997  2  7.4\r\n"
    "1700  5  50.0\r\n"
    "1996 13  9.9\r\n"
    "mal linea\r\n";

}  // namespace

TEST_F(ManchasFase, MesesLeidos) {
    const auto meses = LeerMesesManchas(kMeses);
    ASSERT_EQ(meses.size(), 2u);
    EXPECT_EQ(meses[0].Anno, 1996);
    EXPECT_EQ(meses[0].Mes, 2);
    EXPECT_DOUBLE_EQ(meses[0].Valor, 8.0);
    EXPECT_DOUBLE_EQ(meses[1].Valor, 7.4);
}

TEST_F(ManchasFase, AnnoDecimalYFechaEmpaquetada) {
    struct Caso {
        int anno, mes, dia, hora;
        double decimal, empaquetada;
    };
    const Caso casos[] = {
        {1996, 1, 1, 0, 1996.0, 19960101.0},
        {1996, 7, 1, 12, 1996 + 182.5 / 366, 19960701.5},
        {1997, 12, 31, 18, 1997 + 364.75 / 365, 19971231.75},
    };
    for (const Caso& c : casos) {
        double a, p;
        AnnoDecimal(FechaANumeroDia(c.anno, c.mes, c.dia, c.hora, 0, 0), a, p);
        EXPECT_NEAR(a, c.decimal, 1e-9) << c.anno << "/" << c.mes;
        EXPECT_NEAR(p, c.empaquetada, 1e-6) << c.anno << "/" << c.mes;
    }
}

// February 1996 is spread over 29 days and 1997 over 28: one point a day at
// harmonic 1, each in the row of its month's value.
TEST_F(ManchasFase, FebrerosBisiestoYComun) {
    Escribir(carpeta_.Ruta() / "montssn.txt", kMeses);
    auto m = Mapa("R ", "@jR", "WOLFF");
    ExpandirManchasMensuales(*m, "montssn.txt");
    const auto lineas = Lineas("mthssnws.txt");
    ASSERT_EQ(lineas.size(), 1u + 29u + 28u + 1u);
    EXPECT_EQ(lineas[0], "@jR  Expanded Monthly Averages");
    EXPECT_EQ(lineas.back(), "-1 -1 -1 zzz");
    const auto p1 = Numeros(lineas[1]);
    EXPECT_NEAR(p1[3], 19960201.5, 0.01);  // the first point at the middle of the first day
    EXPECT_DOUBLE_EQ(p1[1], 8.0);
    EXPECT_NEAR(Numeros(lineas[30])[3], 19970201.5, 0.01);

    EXPECT_EQ(SumaCuentas(*m, 1), 57);
    const int fila96 = IndiceCasilla(*m, 8.0, m->NY, 'R'), fila97 = IndiceCasilla(*m, 7.4, m->NY, 'R');
    double enFila = 0;
    for (int i = 0; i < m->NX; ++i) enFila += m->RejillaDe(-3)(i, fila96).Cuenta;
    EXPECT_EQ(enFila, fila96 == fila97 ? 57 : 29);  // all 13 grids gain the points

    const auto planetas = Lineas("plnssn.txt");
    ASSERT_EQ(planetas.size(), 3u);
    EXPECT_EQ(planetas[2], "-1 -1 -1 -1 -1");
    const auto n = Numeros(planetas[0]);
    ASSERT_EQ(n.size(), 6u);
    EXPECT_NEAR(n[5], 1996 + (31 + 14.5) / 366, 1e-4);
    EXPECT_EQ(m->TextoFuente, "Medias mensuales 1/2/1996->1/3/1997");
}

// Letters h and R at harmonic 1: six sub-steps of a sixth of the month, each of
// round(days) points whose dates stay inside their sub-step.
TEST_F(ManchasFase, MercurioEnSeisSubpasos) {
    Escribir(carpeta_.Ruta() / "montssn.txt", "1996 1 20.0\r\n");
    auto m = Mapa("R ", "@hR", "WOLFF");
    ExpandirManchasMensuales(*m, "montssn.txt");
    const auto lineas = Lineas("mthssnws.txt");
    ASSERT_EQ(lineas.size(), 1u + 6u * 31u + 1u);
    const double s = FechaANumeroDia(1996, 1, 1, 0, 0, 0);
    for (int k = 0; k < 6; ++k)
        for (int q = 0; q < 31; ++q) {
            const auto n = Numeros(lineas[std::size_t(1 + k * 31 + q)]);
            const double dia = s + (n[2] - 1996) * 366;
            EXPECT_GE(dia, s + k * 31.0 / 6 - 1e-3) << k << " " << q;
            EXPECT_LE(dia, s + (k + 1) * 31.0 / 6 + 1e-3) << k << " " << q;
        }
    // Harmonic 0 spreads nothing.
    auto cero = Mapa("R ", "@hR", "WOLFF", 0);
    ExpandirManchasMensuales(*cero, "montssn.txt");
    EXPECT_EQ(Lineas("mthssnws.txt").size(), 2u);
}

// sqrt(|H|) points a day over every month: a harmonic past the grids (-6..6)
// is refused before anything is spread or written, naming the option, the
// value and the range; "Cancelar" during the spreading keeps the old files.
TEST_F(ManchasFase, ArmonicoFueraDeLasRejillasYCancelarNoEscriben) {
    Escribir(carpeta_.Ruta() / "montssn.txt", kMeses);
    Escribir(carpeta_.Ruta() / "mthssnws.txt", "viejo\r\n");
    Escribir(carpeta_.Ruta() / "plnssn.txt", "viejo\r\n");
    for (const double h : {7.0, -7.0, 100000.0, 6.6}) {
        SCOPED_TRACE(h);
        auto m = Mapa("R ", "@jR", "WOLFF", h);
        std::ostringstream valor;
        valor << h;
        try {
            ExpandirManchasMensuales(*m, "montssn.txt");
            ADD_FAILURE() << "sin rechazo";
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), "Mapa de fases: \"armonico=\" vale " + valor.str() +
                                                 (h > 0 ? "; el m\xE1ximo es 6." : "; el m\xEDnimo es -6."));
        }
        EXPECT_EQ(SumaCuentas(*m, 1), 0);
        EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "mthssnws.txt"), "viejo\r\n");
        EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "plnssn.txt"), "viejo\r\n");
    }
    {
        TProgresoSustituto progreso(50);
        auto m = Mapa("R ", "@jR", "WOLFF", 6);
        EXPECT_THROW(ExpandirManchasMensuales(*m, "montssn.txt"), std::runtime_error);
        EXPECT_FALSE(progreso.Titulos.empty());
    }
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "mthssnws.txt"), "viejo\r\n");
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "plnssn.txt"), "viejo\r\n");
    // Harmonic 6 runs whole: 73 points a day of February.
    auto m = Mapa("R ", "@jR", "WOLFF", 6);
    ExpandirManchasMensuales(*m, "montssn.txt");
    EXPECT_EQ(Lineas("mthssnws.txt").size(), 1u + std::size_t(std::lround(std::sqrt(6.0) * 29)) +
                                                 std::size_t(std::lround(std::sqrt(6.0) * 28)) + 1u);
}

TEST_F(ManchasFase, SinArchivoNoSeAgregaNada) {
    auto m = Mapa("R ", "@jR", "WOLFF");
    ExpandirManchasMensuales(*m, "montssn.txt");
    EXPECT_EQ(SumaCuentas(*m, 1), 0);
    EXPECT_TRUE(m->TextoFuente.empty());
}

namespace {

std::string Bloque(const std::string& titulo, const std::vector<double>& dias, bool ajuste, double ritmoLat,
                   double latitud, double ritmoCarr, double meridiano) {
    char b[128];
    std::string t = "Grupo de manchas\r\n";
    std::snprintf(b, sizeof b, "%-28s%4d resto\r\n", titulo.c_str(), int(dias.size()));
    t += b;
    t += "cabecera de observaciones\r\n";
    for (double d : dias) {
        std::snprintf(b, sizeof b, "%3d %10.3f ab cde %2d %6.2f %6.2f %6.2f %6.2f %6.2f %6.2f abcdefg\r\n", 1, d, 3,
                      1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
        t += b;
    }
    t += std::string(ajuste ? "ajustado         " : "no se ajusta     ") + "  1.0  2.0\r\n";
    if (!ajuste) return t;
    for (int k = 1; k <= 9; ++k) {
        const double segundo = k == 2 ? ritmoLat : k == 5 ? ritmoCarr : k == 8 ? meridiano : 0.5 * k;
        const double cuarto = k == 2 ? latitud : 1.0;
        std::snprintf(b, sizeof b, "F%02d %9.4f %9.4f %9.4f %9.4f\r\n", k, 0.1, segundo, 0.3, cuarto);
        t += b;
    }
    return t;
}

}  // namespace

// Three groups, one without a fit: all three are read, two add their weighted
// value (n - 1) in the cell of their latitude.
TEST_F(ManchasFase, GruposConPesoYUnoSinAjuste) {
    const double d0 = FechaANumeroDia(1990, 3, 1, 0, 0, 0);
    const std::string texto = Bloque("Grupo 1", {d0, d0 + 1, d0 + 2}, true, 0.5, 10.0, -0.2, 33.0) +
                              Bloque("Grupo 2", {d0 + 5, d0 + 6}, false, 0, 0, 0, 0) +
                              Bloque("Grupo 3", {d0 + 10, d0 + 11, d0 + 12, d0 + 13, d0 + 14}, true, -0.25, -20.0,
                                     0.1, 12.0) +
                              ">fin\r\nbasura que no se lee\r\n";
    const auto grupos = LeerBloquesGrupos(texto);
    ASSERT_EQ(grupos.size(), 3u);
    EXPECT_FALSE(grupos[1].Ajustado);
    EXPECT_DOUBLE_EQ(grupos[0].FechaMedia, d0 + 1);
    EXPECT_DOUBLE_EQ(grupos[2].Latitud, -20.0);
    EXPECT_DOUBLE_EQ(grupos[2].RitmoCarrington, 0.1);
    EXPECT_DOUBLE_EQ(grupos[0].MeridianoCentral, 33.0);

    struct Caso {
        std::string componente;
        double v1, v3;  // the values of groups 1 and 3
    };
    const Caso casos[] = {{"VL", 30.0, -15.0}, {"VR", -12.0, 6.0}, {"VM", 33.0, 12.0}};
    for (const Caso& c : casos) {
        Escribir(carpeta_.Ruta() / "grp90.zil", texto);
        auto m = Mapa(c.componente, "@TL", "SSG");
        LeerGruposManchas(*m, "grp*.zil");
        EXPECT_EQ(SumaCuentas(*m, 1), 2 + 4) << c.componente;
        const int f1 = IndiceCasilla(*m, 10.0, m->NY, 'L'), f3 = IndiceCasilla(*m, -20.0, m->NY, 'L');
        double s1 = 0, s3 = 0;
        for (int i = 0; i < m->NX; ++i) s1 += m->RejillaDe(1)(i, f1).Coseno, s3 += m->RejillaDe(1)(i, f3).Coseno;
        EXPECT_NEAR(s1, c.v1 * 2, 1e-9) << c.componente;
        EXPECT_NEAR(s3, c.v3 * 4, 1e-9) << c.componente;
        EXPECT_EQ(m->TextoFuente, "2 de 3 Grupos [pond (n-1)] 2/3/1990->13/3/1990") << c.componente;
    }
    // A kind without a value: read, not used.
    auto m = Mapa("VX", "@TL", "SSG");
    LeerGruposManchas(*m, "grp*.zil");
    EXPECT_EQ(SumaCuentas(*m, 1), 0);
    EXPECT_EQ(m->TextoFuente.substr(0, 10), "0 de 3 Gru");
}

TEST_F(ManchasFase, BloquesTruncadosNoSeInventan) {
    const double d0 = FechaANumeroDia(1990, 3, 1, 0, 0, 0);
    const std::string entero = Bloque("Grupo 1", {d0, d0 + 1}, true, 0.5, 10.0, -0.2, 33.0);
    // Cut anywhere before its last fit line: the block is not returned.
    for (std::size_t corte : {std::size_t(10), entero.size() / 2, entero.size() - 40})
        EXPECT_TRUE(LeerBloquesGrupos(entero.substr(0, corte)).empty()) << corte;
    EXPECT_EQ(LeerBloquesGrupos(entero + entero).size(), 2u);
}

// The daily listing takes complete days (the grids' test) whose year has
// sunspot data and a number for the day; a year outside the table stops the map.
TEST_F(ManchasFase, ListadoDiario) {
    auto m = std::make_unique<TMapaFase>();
    m->Etiqueta = " prueba";
    m->NumComponente = 1;
    m->Armonico = -2;
    TAnnoManchas a;
    a.Anno = 1998, a.ConDatos = 1, a.NumValores = 2;
    a.Valores[0][0] = 42, a.Valores[0][1] = 0;
    m->Manchas[1998 - 1900] = a;
    auto dia = [](int d, int muestras) {
        TDiaArmonico r;
        r.Anno = 1998, r.Mes = 1, r.Dia = d;
        r.MuestrasX = r.MuestrasY = r.MuestrasZ = muestras;
        r.Coseno[0][2] = 1.5f, r.Seno[0][2] = -2.25f;
        return r;
    };
    AbrirListadoManchasDiarias(*m);
    EscribirManchaDiaria(*m, dia(2, 1440));  // hourly data: 24 x 60 samples of each component
    EscribirManchaDiaria(*m, dia(1, 1440));
    EscribirManchaDiaria(*m, dia(1, 1439));  // incomplete
    EscribirManchaDiaria(*m, dia(3, 1440));  // no number that day
    TDiaArmonico otro = dia(1, 1440);
    otro.Anno = 1997;  // no data that year
    EscribirManchaDiaria(*m, otro);
    // Years without data, inside the table or outside it (after 2000 too), are
    // left out and counted once each; the listing goes on.
    for (int anno : {1899, 2003, 2003, 2150}) {
        otro.Anno = anno;
        EXPECT_NO_THROW(EscribirManchaDiaria(*m, otro));
    }
    EXPECT_EQ(m->AnnosSinManchas, (std::vector<int>{1899, 1997, 2003, 2150}));
    CerrarListadoManchasDiarias(*m);
    const auto l = DividirLineas(LeerTodo(carpeta_.Ruta() / "ssnwaves.txt"));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], " prueba");
    const double d1 = FechaANumeroDia(1998, 1, 1, 0, 0, 0);
    char b[96];
    std::snprintf(b, sizeof b, "1998  1  1 %6.0f     1.500    -2.250  42", d1);
    EXPECT_EQ(l[2], b);
    EXPECT_EQ(Numeros(l[1]).back(), 0);
    std::snprintf(b, sizeof b, "-1 -1 -1 %.0f", d1);
    EXPECT_EQ(l[3], b);
}
