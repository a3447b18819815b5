/*
 * Checks an earthquake study that joins a catalogue with a length-of-day (LOD) series. One test
 * feeds single catalogue lines to the reader. The EstudioSismos tests write both inputs into a
 * folder, run the whole study and compare its return value and its three output files. The
 * InformeLOD tests skip the files: they fill the global reference EstadisticaEOP and a
 * TEstudioSismos by hand, so each printed statistic can be worked out on paper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "entorno_solar.h"
#include "fixtures_eop.h"
#include "foundations/calendario.h"
#include "nataldata/archivonatal.h"
#include "solarterrestrial/sismoslod.h"

using namespace entorno_solar;
using namespace fixtures_eop;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A catalogue line in the reader's columns; a negative depth leaves them blank.
std::string LineaCatalogo(int a, int m, int d, int h, int mi, double s, double lat, double lon, double prof,
                          double mag) {
    char b[128];
    std::snprintf(b, sizeof b, "%4d/%02d/%02d %02d:%02d:%05.2f%7.3f  %8.3f  %7.2f%6.2f  Mw  NEIC", a, m, d, h, mi, s,
                  lat, lon, prof, mag);
    std::string l = b;
    // The depth takes 7 characters from offset 41. Swapping them for exactly 7 blanks keeps the
    // magnitude at offset 48, where the reader looks for it.
    if (prof < 0) l.replace(41, 7, "       ");
    return l;
}

// A smooth synthetic LOD: 0.0025 on 1 January 1980, swinging 0.0004 either way with a period of
// 13.66 days, so its derivatives take both signs.
double Lod(double t) {
    const double d0 = FechaANumeroDia(1980, 1, 1, 0, 0, 0);
    return 0.0025 + 0.0004 * std::sin(2 * kPi * (t - d0) / 13.66);
}

// SerieEOP and Catalogo write the inputs and must run before Estudiar. The EOP table is forgotten
// before and after each test, so values loaded from one test's folder can't serve another.
class EstudioSismos : public ::testing::Test {
protected:
    void SetUp() override { OlvidarTablaEOP(); }
    void TearDown() override { OlvidarTablaEOP(); }
    void SerieEOP() { Escribir(carpeta.Ruta() / "C04_EOPk.txt", SerieC04(1980, 1, 1, 200, Lod)); }
    void Catalogo(const std::vector<std::string>& lineas) {
        std::string s;
        for (const auto& l : lineas) s += l + "\r\n";
        Escribir(carpeta.Ruta() / "qANSS6p5.txt", s);
    }
    // 6.5 is the lowest magnitude accepted, itself included: the tests below take 6.50 and drop
    // 6.49.
    int Estudiar() { return EstudiarSismosLOD("qANSS6p5.txt", "qANSS6p5.dat", "eANSS6m5.txt", "EOP65.zil", 99, 6.5); }
    CarpetaSolar carpeta;
};

TEST(LineaCatalogo, CamposYRechazos) {
    TSismoCatalogo s;
    ASSERT_TRUE(LeerLineaCatalogo(LineaCatalogo(2011, 3, 11, 5, 46, 24.12, 38.297, 142.373, 19.7, 9.1), s));
    EXPECT_EQ(s.Anio, 2011);
    EXPECT_EQ(s.Mes, 3);
    EXPECT_EQ(s.Minuto, 46);
    EXPECT_DOUBLE_EQ(s.Segundos, 24.12);
    EXPECT_EQ(s.Latitud, " 38.297");
    EXPECT_EQ(s.Longitud, " 142.373");
    EXPECT_EQ(s.Profundidad, "19.70");
    EXPECT_EQ(s.MagnitudTexto, "9.10");
    EXPECT_EQ(s.Columnas23a54, " 38.297   142.373    19.70  9.10");
    // FechaANumeroDia is given whole seconds, so the remaining 0.12 s is added as a fraction of a
    // day, about 1.4e-6. The tolerance of 1e-9 day is far smaller, so a lost fraction fails here.
    EXPECT_NEAR(MomentoSismo(s), FechaANumeroDia(2011, 3, 11, 5, 46, 24) + 0.12 / 86400, 1e-9);
    // Each line breaks one thing: a heading, a letter in the minutes or the seconds, dashes for
    // the magnitude, a line cut short. "3e111" fills the five columns of the seconds and is a
    // valid number to a lenient parser, yet must be refused.
    for (const char* mala : {"Date       Time             Lat       Lon  Depth   Mag",
                             "2011/03/11 05:4x:24.12 38.297   142.373    19.70  9.10",
                             "2011/03/11 05:46:2a.12 38.297   142.373    19.70  9.10",
                             "2011/03/11 05:46:24.12 38.297   142.373    19.70  ----",
                             "2011/03/11 05:46:3e111 38.297   142.373    19.70  9.10", "201"})
        EXPECT_FALSE(LeerLineaCatalogo(mala, s)) << mala;
}

TEST_F(EstudioSismos, LineasNatalesListadoEInforme) {
    SerieEOP();
    Catalogo({
        "Date       Time             Lat       Lon  Depth   Mag Magt",
        LineaCatalogo(1980, 3, 5, 4, 7, 9.5, 38.297, 142.373, 19.7, 6.5),   // taken, in the series
        LineaCatalogo(1980, 3, 6, 4, 7, 9.5, 38.297, 142.373, 19.7, 6.49),  // below the range
        LineaCatalogo(1980, 3, 7, 12, 30, 0, -5.5, -77.25, -1, 7.0),        // blank depth
        LineaCatalogo(1975, 1, 2, 1, 2, 3, 10, 20, 33, 6.8),                // before the series
    });
    // The result counts only earthquakes that enter the statistics. Three pass the magnitude limit
    // and get a natal line, but one has no depth and one predates the series, which leaves 1.
    EXPECT_EQ(Estudiar(), 1);

    const auto natales = LineasDe(carpeta.Ruta() / "qANSS6p5.dat");
    ASSERT_EQ(natales.size(), 3u);
    // Single-digit fields with a leading blank, as "%2d" writes them.
    EXPECT_NE(natales[0].find("\\S>1980- 3- 5  4: 7  0.00 38.297 142.373  0.01\\N>terremoto ANSS Mag=6.50 #1"
                              "\\L><coord>\\D>:E: R=6.50 K=19.70 s( 9)"),
              std::string::npos)
        << natales[0];
    EXPECT_NE(natales[1].find("\\N>terremoto ANSS Mag=7.00 #2\\L><coord>\\D>:E: R=7.00 K=0.0 s( 0)"),
              std::string::npos)
        << natales[1];
    // Numbers go to accepted earthquakes only: the 6.49 one uses none up, so the 1975 event,
    // fourth in the catalogue, is #3.
    EXPECT_NE(natales[2].find("#3"), std::string::npos);
    // The lines read back as records of the event.
    TFichaNatal a, p;
    std::string d;
    // The event comes back in the second record, p; the zone is checked on the first, a.
    LeerLineaNatal(natales[1], a, p, d);
    EXPECT_EQ(p.Anno, 1980);
    EXPECT_EQ(p.Mes, 3);
    EXPECT_EQ(p.Dia, 7);
    EXPECT_EQ(p.Hora, 12);
    EXPECT_EQ(p.Minuto, 30);
    EXPECT_DOUBLE_EQ(p.Latitud, -5.5);
    EXPECT_DOUBLE_EQ(p.Longitud, -77.25);
    EXPECT_EQ(p.Nombre, "terremoto ANSS Mag=7.00 #2");
    EXPECT_EQ(a.Zona, -1.0);

    const auto datos = LineasDe(carpeta.Ruta() / "eANSS6m5.txt");
    ASSERT_EQ(datos.size(), 1u);
    const double t = FechaANumeroDia(1980, 3, 5, 4, 7, 9) + 0.5 / 86400;
    double v[3];
    ASSERT_TRUE(ValorEOP("L", t, v[0], v[1], v[2]));
    char esperado[200];
    // The expected row is built from the same series values. 0.172 is the time as a fraction of
    // the day: 4:07:09.5 is 14829.5 s of 86400. Each value is followed by its bin, the distance
    // from the range's lower end divided by the bin width and truncated.
    std::snprintf(esperado, sizeof esperado, "1980  3  5 0.172%13.5f 38.297   142.373    19.70  6.50%12.8f%4d%12.8f%4d%12.8f%4d",
                  t, v[0], int((v[0] - RangoL.Menor) / RangoL.Ancho), v[1], int((v[1] - RangoDL.Menor) / RangoDL.Ancho),
                  v[2], int((v[2] - RangoSL.Menor) / RangoSL.Ancho));
    EXPECT_EQ(datos[0], esperado);

    const auto informe = LineasDe(carpeta.Ruta() / "EOP65.zil");
    int bins = 0, nus = 0;
    for (const auto& l : informe) {
        bins += l.rfind(",[", 0) == 0;
        nus += l.rfind(" nu = ", 0) == 0;
    }
    // Three histograms of 121 bins each, for LOD and its two derivatives. Each closes with a " nu
    // = " line, and the quadrant table adds the fourth.
    EXPECT_EQ(bins, 3 * 121);
    EXPECT_EQ(nus, 4);
    EXPECT_EQ(informe[1], "   1 earthquakes with Mag>=6.5  Statistics for Length Of Day");
}

TEST_F(EstudioSismos, SinValoresDeLODElInformeNoLlevaEstadisticas) {
    SerieEOP();
    // The only earthquake has no depth: it is listed but takes no part.
    Catalogo({LineaCatalogo(1980, 3, 7, 12, 30, 0, -5.5, -77.25, -1, 7.0)});
    EXPECT_EQ(Estudiar(), 0);
    EXPECT_EQ(LineasDe(carpeta.Ruta() / "qANSS6p5.dat").size(), 1u);
    EXPECT_TRUE(LineasDe(carpeta.Ruta() / "eANSS6m5.txt").empty());
    const std::string informe = LeerTodo(carpeta.Ruta() / "EOP65.zil");
    EXPECT_NE(informe.find("   0 earthquakes with Mag>=6.5  Statistics for Second Derivative of LOD"), std::string::npos);
    EXPECT_NE(informe.find("     0 earthquakes with Mag>=6.50   Cuadrant Distribution by x=LOD' and y=LOD''"),
              std::string::npos);
    // With no earthquakes, the report keeps its headings but drops the bin and " nu = " lines,
    // whose fractions would divide by zero.
    EXPECT_EQ(informe.find(",["), std::string::npos);
    EXPECT_EQ(informe.find("nu ="), std::string::npos);
    EXPECT_EQ(informe.find("nan"), std::string::npos);
}

// A missing catalogue also returns 0, but unlike a catalogue without usable earthquakes it leaves
// no report or natal file behind.
TEST_F(EstudioSismos, SinCatalogoNadaSeEscribe) {
    SerieEOP();
    EXPECT_EQ(Estudiar(), 0);
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "EOP65.zil"));
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "qANSS6p5.dat"));
}

// The statistics against a reference of 1000 samples split between bins 10
// and 20, and quadrant counts of 250 each.
class InformeLOD : public ::testing::Test {
protected:
    // EstadisticaEOP is global, so its previous value is saved here and put back in TearDown.
    // Muestras must match the totals filled in: 500 + 500 in each histogram and 4 x 250 in the
    // quadrants.
    void SetUp() override {
        antes_ = EstadisticaEOP;
        EstadisticaEOP = TEstadisticaEOP{};
        EstadisticaEOP.Muestras = 1000;
        for (THistogramaEOP* h : {&EstadisticaEOP.L, &EstadisticaEOP.DL, &EstadisticaEOP.SL}) (*h)[10] = (*h)[20] = 500;
        EstadisticaEOP.Cuadrantes = {{{250, 250}, {250, 250}}};
        e.MagnitudMenor = 6.5;
    }
    void TearDown() override { EstadisticaEOP = antes_; }
    std::vector<std::string> Informe(int n) { return DividirLineas(TextoEstadisticaLOD(n, e)); }
    TEstudioSismos e;

private:
    TEstadisticaEOP antes_;
};

TEST_F(InformeLOD, ChiCuadradoYKolmogorov) {
    // Six earthquakes in bin 10 (expected 5), four in bin 20 (fewer than 5: not tested).
    e.L[10] = 6;
    e.L[20] = 4;
    // The first index is the sign of LOD' (0 is negative), the second that of LOD''. The block
    // printed for LOD'' >= 0 therefore shows 2 and 4.
    e.Cuadrantes = {{{1, 2}, {3, 4}}};
    const auto l = Informe(10);
    // Three heading lines precede bin 0. Half of the 1000 samples lie in bin 10, so 5 of 10
    // earthquakes are expected there; the cumulative fractions 0.5 and 0.6 differ by 0.1.
    EXPECT_EQ(l[3 + 10], ",[  10,  -0.000700000,    500,     5.0,     6,    1.00,   0.5000,   0.6000,   0.1000]");
    // Only bin 10 is tested, so nu is 1 and xi is (6 - 5)^2 / 5 = 0.20. The largest cumulative
    // gap, 0.1, times the square root of 10 gives 0.316.
    EXPECT_EQ(l[3 + 121 + 1], " nu =   1   xi =   0.20   dKS =    0.1000   vKS =     0.316");
    // Quadrants: expected 2.5 each; blocks LOD'' >= 0, then < 0; columns LOD' < 0, >= 0.
    const std::size_t q = l.size() - 9;
    EXPECT_EQ(l[q - 2], "    10 earthquakes with Mag>=6.50   Cuadrant Distribution by x=LOD' and y=LOD''");
    EXPECT_EQ(l[q], "            2            4");
    EXPECT_EQ(l[q + 1], "           2.50         2.50");
    EXPECT_EQ(l[q + 2], "          -0.50         1.50");
    EXPECT_EQ(l[q + 4], "            1            3");
    // (2.25 + 0.25 + 0.25 + 2.25) / 2.5 = 2.
    EXPECT_EQ(l.back(), " nu =   3   xi =  2.000");
}

TEST_F(InformeLOD, EsperadosNulosNoDividen) {
    // Earthquakes where the series never goes: bin 30 and an empty quadrant.
    e.L[30] = 8;
    e.DL[10] = 8;
    e.SL[20] = 8;
    EstadisticaEOP.Cuadrantes = {{{500, 500}, {0, 0}}};
    e.Cuadrantes = {{{4, 2}, {2, 0}}};
    const std::string t = TextoEstadisticaLOD(8, e);
    for (const char* malo : {"nan", "inf"}) EXPECT_EQ(t.find(malo), std::string::npos) << malo;
    const auto l = Informe(8);
    // Bin 30 is neither tested nor counted.
    EXPECT_EQ(l[3 + 121 + 1], " nu =   0   xi =   0.00   dKS =    1.0000   vKS =     2.828");
    // Only the quadrant LOD' < 0, LOD'' >= 0 counts: (2 - 4)^2 / 4.
    EXPECT_EQ(l.back(), " nu =   3   xi =  1.000");
}

}  // namespace
