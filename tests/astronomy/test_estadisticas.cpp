// Chart statistics: the accumulating operations, their limits, the
// normalisation, the covariances and the listing "stat.zil".
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "astronomy/estadisticas.h"
#include "platform/texto1252.h"
#include "test_estadisticas_ayuda.h"

namespace {

using namespace pruebas_estadistica;

// Each test feeds samples through the accumulating calls, then checks either the shared tables
// directly or the text that EscribirEstadistica puts in "stat.zil". The tables, counters and row
// range are globals, which the fixture resets before each test. A listing test follows a fixed
// order: Filas sets the row range, IniciarEstadistica starts the run, samples are added, and the
// listing is written last. Normalising is a separate step that rescales the 360-degree bins in
// place. Limits are tested from both sides, usually with the last accepted index and the first
// refused one.
class Estadisticas : public EntornoEstadistica {};

// Individuals given as rows of variable values.
void Guardar(const std::vector<std::vector<float>>& individuos) {
    for (const auto& v : individuos) {
        // Variables are numbered from 1, so element 0 stays unused and value j goes to j + 1; the
        // rest stay zero.
        std::array<float, MaxVariables + 1> a{};
        for (std::size_t j = 0; j < v.size(); ++j) a[j + 1] = v[j];
        GuardarFilaEstadistica(a, int(v.size()));
    }
}

TEST_F(Estadisticas, RunOverNoRecordWritesEmptySectionsAndExtremesAsStarted) {
    Filas({"e |m | | | |"});
    IniciarEstadistica();
    NormalizarEstadistica();
    EscribirEstadistica();

    std::vector<std::string> l = LineasDe(LeerTrabajo("stat.zil"));
    // Named before the list: clang 14 crashes on a "_cp" literal inside a braced list.
    const char* const distribucion = "--Distribución en 360 clases"_cp;
    std::vector<std::string> esperado = {"",
                                         "cartas.dat",
                                         "e |m | | | |",
                                         "0  0",
                                         "--Clases  0.0E+0000",
                                         "  Total   0.0E+0000",
                                         "   0     0  0.00000",
                                         "",
                                         distribucion,
                                         "  Total   0.0E+0000  media      0.00"};
    // The classes run from 0 to 360 inclusive, so 361 lines are expected here.
    for (int c = 0; c <= 360; ++c) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%4d 0.0E+0000     0.00", c);
        esperado.push_back(buf);
    }
    esperado.push_back("");
    esperado.push_back("--ANOVA variables por indivíduo"_cp);
    esperado.push_back("--Mínimos "_cp);
    // The three extra lines are the minima, the "--Máximos" heading and the maxima read below;
    // stopping here keeps those indexes in range.
    ASSERT_GE(l.size(), esperado.size() + 3);
    for (std::size_t i = 0; i < esperado.size(); ++i) EXPECT_EQ(l[i], esperado[i]) << "line " << i;
    // No individual lines: the extremes keep their starting values 1e31 and -1e31.
    std::size_t i = esperado.size();
    // A float cannot hold 1e31 exactly and prints as a long run of digits, so only the beginning
    // and the decimals are compared.
    EXPECT_EQ(l[i].rfind("99999", 0), 0u) << l[i];
    EXPECT_EQ(l[i].substr(l[i].size() - 3), ".00");
    EXPECT_EQ(l[i + 1], "--Máximos "_cp);
    EXPECT_EQ(l[i + 2].rfind("-99999", 0), 0u) << l[i + 2];
    EXPECT_EQ(l.size(), i + 4);
    EXPECT_EQ(l.back(), "");
    EXPECT_EQ(LeerTrabajo("stat.zil").find("correlaciones"), std::string::npos);
}

TEST_F(Estadisticas, SmallSetListsIndividualsExtremesMeansAndCovariances) {
    Filas({"e |m | | | |", "l |v | | | |"});
    IniciarEstadistica();
    // Weights add up per class: two entries of weight 1 in class 2 and one of weight 2 in class 5
    // give 2 and 2 out of 4, hence 0.50000 each.
    AnotarValor(1, 2, 1);
    AnotarValor(1, 2, 1);
    AnotarValor(1, 5, 2);
    Guardar({{1, 2}, {2, 4}, {3, 9}, {4, 1000}});  // the last is outside -999..999 in the filter variable
    EscribirEstadistica();

    std::vector<std::string> l = LineasDe(LeerTrabajo("stat.zil"));
    // A missing text yields l.size(), which the ASSERT_LT after each search catches before the
    // result is used as an index.
    auto en = [&](const std::string& t) { return std::find(l.begin(), l.end(), t) - l.begin(); };
    // Row 1: classes up to 5, total weight 4.
    std::size_t c = en("--Clases  5.0E+0000");
    ASSERT_LT(c, l.size());
    EXPECT_EQ(l[c + 1], "  Total   4.0E+0000");
    EXPECT_EQ(l[c + 2], "   0     0  0.00000");
    // Class k is listed at c + 2 + k, with empty classes included, up to the highest class used.
    EXPECT_EQ(l[c + 4], "   2     2  0.50000");
    EXPECT_EQ(l[c + 7], "   5     2  0.50000");
    EXPECT_EQ(l[c + 8], "");

    std::size_t a = en("--ANOVA variables por indivíduo"_cp);
    ASSERT_LT(a, l.size());
    EXPECT_EQ(l[a + 1], "   1.00   2.00");
    // Each value takes seven places, so 1000.00 fills its field and touches the number before it.
    EXPECT_EQ(l[a + 4], "   4.001000.00");
    EXPECT_EQ(l[a + 5], "--Mínimos "_cp);
    EXPECT_EQ(l[a + 6], "   1.00   2.00");
    // The extremes cover all four individuals, including the one that the means leave out.
    EXPECT_EQ(l[a + 8], "   4.001000.00");
    // Four individuals, but means and covariances over the three inside the filter:
    // means 2 and 5; var 1, cov 3.5, var 13.
    std::size_t x = en("--ANOVA correlaciones cruzadas");
    ASSERT_LT(x, l.size());
    EXPECT_EQ(l[x + 2], "      4");
    EXPECT_EQ(l[x + 4], "     2.00     5.00");
    // Sums of products are divided by n - 1: the deviations -1, 0, 1 and -3, -1, 4 give (3 + 0 +
    // 4) / 2 = 3.5.
    EXPECT_EQ(l[x + 6], "     1.00     3.50");
    EXPECT_EQ(l[x + 7], "     3.50    13.00");
    EXPECT_EQ(l[x + 8], "");
    EXPECT_EQ(x + 9, l.size());
}

TEST_F(Estadisticas, SingleIndividualHasNoCrossSection) {
    Filas({"e |m | | | |"});
    IniciarEstadistica();
    Guardar({{7.5f}});
    EscribirEstadistica();
    std::string s = LeerTrabajo("stat.zil");
    // The minima heading directly follows the only individual; the search uses the raw text, so
    // the CR LF endings are checked too.
    EXPECT_NE(s.find("\r\n   7.50\r\n--M"), std::string::npos);
    EXPECT_EQ(s.find("correlaciones"), std::string::npos);
}

TEST_F(Estadisticas, NoRowInUseLeavesStatZilAlone) {
    Trabajo("stat.zil", "anterior");
    // A first row beyond the last means an empty range: an existing file must keep its content and
    // a missing one must not be created.
    FilaInicial = 5;
    FilaFinal = 4;
    IniciarEstadistica();
    EscribirEstadistica();
    EXPECT_EQ(LeerTrabajo("stat.zil"), "anterior");
    fs::remove(carpeta_ / "stat.zil");
    EscribirEstadistica();
    EXPECT_FALSE(ExisteTrabajo("stat.zil"));
}

TEST_F(Estadisticas, AnglesTruncateTowardZeroIntoWholeDegreeClasses) {
    struct Caso {
        double angulo;
        int clase;  // -1: ignored
    };
    // Truncation comes before the range check, so -0.5 becomes class 0 and 360.9 class 360, while
    // -1.0 and 361.0 fall outside.
    const Caso casos[] = {{360.9, 360}, {-0.5, 0}, {361.0, -1}, {-1.0, -1}, {0.99, 0}, {179.999, 179}};
    for (const Caso& c : casos) {
        for (auto& d : Distribuciones360) d.reset();
        AnotarAngulo(3, c.angulo, 1);
        const TDistribucion360* d = DistribucionDeFila(3);
        if (c.clase < 0) {
            // A refused angle may leave the row without a table or with an empty one; both are
            // accepted.
            EXPECT_TRUE(d == nullptr || d->N == 0) << c.angulo;
        } else {
            ASSERT_TRUE(d) << c.angulo;
            EXPECT_EQ(d->Bins[c.clase], 1) << c.angulo;
            EXPECT_EQ(d->N, 1);
        }
    }
    AnotarAngulo(0, 10, 1);
    AnotarAngulo(61, 10, 1);
    EXPECT_EQ(DistribucionDeFila(0), nullptr);
    EXPECT_EQ(DistribucionDeFila(61), nullptr);
}

TEST_F(Estadisticas, ValuesAndPairsOutsideTheirTablesChangeNothing) {
    AnotarValor(2, 61, 1);
    AnotarValor(2, -1, 1);
    AnotarValor(61, 3, 1);
    // Refused values must not even create the row's table.
    EXPECT_EQ(TablaClasesDeFila(2), nullptr);
    AnotarValor(2, 60, 2.5);
    ASSERT_TRUE(TablaClasesDeFila(2));
    EXPECT_EQ(TablaClasesDeFila(2)->ClaseMaxima, 60);
    EXPECT_EQ(TablaClasesDeFila(2)->CopiaClaseMaxima, 60);
    EXPECT_EQ(TablaClasesDeFila(2)->SumaPesos, 2.5);

    AnotarPar(125, 3);
    AnotarPar(3, 125);
    AnotarPar(-1, 3);
    EXPECT_EQ(ParesContados, 0);
    AnotarPar(124, 7);
    EXPECT_EQ(ParesContados, 1);
    EXPECT_EQ(TablaPares(124, 7), 1);
    // A pair also raises two cells at index -1, one for its x and one for its y, which is why -1
    // cannot be accepted as a coordinate.
    EXPECT_EQ(TablaPares(124, -1), 1);
    EXPECT_EQ(TablaPares(-1, 7), 1);
    EXPECT_EQ(MaximoXPares, 124);
    EXPECT_EQ(MaximoYPares, 7);
}

TEST_F(Estadisticas, NormalisedBinsAddUpToTheEntriesWhateverTheWeights) {
    Filas({"a", "b"});
    IniciarEstadistica();
    AnotarAngulo(1, 10, 0.25);
    AnotarAngulo(1, 20, 3.0);
    AnotarAngulo(1, 20, 0.5);
    AnotarAngulo(2, 5, 0);  // weight sum 0: the factor is 1
    NormalizarEstadistica();
    const TDistribucion360& d = *DistribucionDeFila(1);
    // Three entries weigh 3.75 in total, so the factor is 3 / 3.75 = 0.8 and the bins become 0.2
    // and 2.8, keeping their ratio of 14.
    EXPECT_NEAR(std::accumulate(d.Bins.begin(), d.Bins.end(), 0.0), 3.0, 1e-12);
    EXPECT_NEAR(d.Bins[20] / d.Bins[10], 14.0, 1e-12);
    EXPECT_EQ(DistribucionDeFila(2)->Bins[5], 0.0);
}

TEST_F(Estadisticas, MoreThanTenRowsAreRefusedBeforeAnythingIsCleared) {
    Filas({"a", "b"});
    IniciarEstadistica();
    AnotarValor(1, 3, 1);
    FilaInicial = 1;
    FilaFinal = 11;
    try {
        IniciarEstadistica();
        FAIL() << "no refusal";
    } catch (const ErrorEstadistica& e) {
        EXPECT_NE(std::string(e.what()).find("10"), std::string::npos);
    }
    // The count noted before the refused start is still there, so the row check has to come before
    // any clearing.
    EXPECT_EQ(TablaClasesDeFila(1)->Bins[3], 1);
    std::array<float, MaxVariables + 1> v{};
    EXPECT_THROW(GuardarFilaEstadistica(v, 11), ErrorEstadistica);
}

TEST_F(Estadisticas, IndividualsPastTheTableAreCountedAndReported) {
    Filas({"a"});
    IniciarEstadistica();
    std::array<float, MaxVariables + 1> v{};
    for (int i = 1; i <= MaxIndividuos + 3; ++i) {
        v[1] = float(i % 7);
        GuardarFilaEstadistica(v, 1);
    }
    // The count stops at the table's size, and the three extra individuals only raise the omitted
    // counter.
    EXPECT_EQ(NumIndividuos, MaxIndividuos);
    EXPECT_EQ(IndividuosOmitidos, 3);
    EscribirEstadistica();
    std::string s = LeerTrabajo("stat.zil");
    EXPECT_NE(s.find("--Individuos no guardados (más de 16000)       3"_cp), std::string::npos);
    ASSERT_FALSE(servicios_->Registro.empty());
    EXPECT_NE(servicios_->Registro.back().find("3 más no caben"_cp), std::string::npos);
    // A new run starts counting again.
    IniciarEstadistica();
    EXPECT_EQ(IndividuosOmitidos, 0);
}

TEST_F(Estadisticas, CircleLengthOfEveryRowIsItsOwn) {
    LongitudesCirculo[8] = 180;
    LongitudesCirculo[60] = 90;
    EXPECT_EQ(LongitudDeCirculo(8), 180);
    EXPECT_EQ(LongitudDeCirculo(60), 90);
    // Row 1 still has the fixture's 360, while 0 and 61 are not rows and fall back to 360.
    EXPECT_EQ(LongitudDeCirculo(1), 360);
    EXPECT_EQ(LongitudDeCirculo(0), 360);
    EXPECT_EQ(LongitudDeCirculo(61), 360);
}

TEST_F(Estadisticas, CovariancesOfTheIndividualsInsideTheFilter) {
    Filas({"a", "b", "c"});
    IniciarEstadistica();
    Guardar({{1, 10, 0}, {3, 14, 0}, {5, 30, 1}, {7, 50, 1}, {100, 100, 2}});
    std::int32_t n = 0;
    std::array<float, MaxVariables + 1> m{};
    TMatrizCovarianza c{};
    // Variable 3 is the filter; 0.9 to 1.1 keeps the individuals (5, 30) and (7, 50), with means 6
    // and 40.
    Covarianzas(3, n, m, 0.9, 1.1, c);
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(m[1], 6);
    EXPECT_FLOAT_EQ(m[2], 40);
    EXPECT_FLOAT_EQ(c[1][1], 2);
    EXPECT_FLOAT_EQ(c[1][2], 20);
    EXPECT_FLOAT_EQ(c[2][1], 20);
    EXPECT_FLOAT_EQ(c[2][2], 200);
    // One individual: every covariance 1; none: means 0.
    Covarianzas(3, n, m, 2, 2, c);
    // The filter limits are inclusive: 2 to 2 still admits the individual whose third variable is
    // 2.
    EXPECT_EQ(n, 1);
    EXPECT_FLOAT_EQ(c[1][2], 1);
    EXPECT_FLOAT_EQ(m[1], 100);
    Covarianzas(3, n, m, 5, 6, c);
    EXPECT_EQ(n, 0);
    EXPECT_FLOAT_EQ(m[2], 0);
}

TEST_F(Estadisticas, GridClassificationAddsRoundedWeightsAndRefusesCellsOutside) {
    TTablaPares a, b;
    // Nonzero starting values make the clearing visible.
    double total = 7;
    a(3, 3) = 9;
    LimpiarTablaPares(a, b, total);
    EXPECT_EQ(a(3, 3), 0);
    EXPECT_EQ(b(3, 3), 0);
    EXPECT_EQ(total, 0);
    std::int32_t clases = 10;
    // The cell is the coordinate times the number of classes, truncated: 0.35 and 0.99 with 10
    // classes give (3, 9), as do 0.31 and 0.91. The total adds the rounded second weights, 4 + 1.
    ClasificarEnRejilla(a, b, clases, 0.35, 0.99, 2.5, 3.6, total);
    ClasificarEnRejilla(a, b, clases, 0.31, 0.91, 3.5, 1.2, total);
    EXPECT_EQ(a(3, 9), 2 + 4);  // halves to even
    EXPECT_EQ(b(3, 9), 4 + 1);
    EXPECT_EQ(total, 5);
    clases = 200;
    // 0.7 * 200 = 140 lies past the last index, 124; the throw must come before the total changes.
    EXPECT_THROW(ClasificarEnRejilla(a, b, clases, 0.7, 0.1, 1, 1, total), ErrorEstadistica);
    EXPECT_EQ(total, 5);
}

TEST_F(Estadisticas, ScientificFieldHasSignPlaceAndFourExponentDigits) {
    struct Caso {
        double x;
        int ancho;
        const char* texto;
    };
    // The field is never shorter than ten characters, whatever width is asked; beyond that, extra
    // width becomes decimals, so 12 places give three.
    const Caso casos[] = {{12, 6, " 1.2E+0001"},     {12, 10, " 1.2E+0001"},   {-0.00034, 6, "-3.4E-0004"},
                          {0, 10, " 0.0E+0000"},      {123456, 12, " 1.235E+0005"}, {1, 3, " 1.0E+0000"}};
    for (const Caso& c : casos) EXPECT_EQ(CampoCientificoEstadistica(c.x, c.ancho), c.texto) << c.x << " " << c.ancho;
}

}  // namespace
