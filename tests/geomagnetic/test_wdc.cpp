/*
 * Checks how hourly and minute geomagnetic records are read, turned into X, Y, Z components,
 * reduced to harmonics and written as bin and day files. Some tests pass records built in memory
 * straight to the readers; others write input into the data folders, run ConvertirArchivoWdc and
 * parse the files it leaves. They share the folder variables, the installed services and a few
 * global settings, so the fixture has to set the folders before a test writes there. Expected
 * values are worked out by hand from simple inputs or taken from ArmonicoReferido, which has its
 * own test against a closed form.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/comun/entorno.h"
#include "fixtures_wdc.h"
#include "foundations/opcionescarta.h"
#include "geomagnetic/wdc.h"
#include "platform/servicios.h"

using namespace entorno;
using namespace fixtures_wdc;

namespace {

// carpeta_ is built before SetUp runs, so the folders are fixed when the test's own folder already
// exists. The services pointer found at the start is kept in anteriores_ and reinstalled in
// TearDown, because servicios_ dies with the fixture and a pointer left to it would dangle in the
// next test.
class Wdc : public ::testing::Test {
protected:
    void SetUp() override {
        anteriores_ = InstalarServicios(&servicios_);
        FijarCarpetasWdc();
    }
    void TearDown() override { InstalarServicios(anteriores_); }
    CarpetaPropia carpeta_;
    ServiciosGuionados servicios_;
    Servicios* anteriores_ = nullptr;
};

std::vector<std::string> Lineas(const std::string& s) { return DividirLineas(s); }

// For X and H the stored number is base x 100 + hour value: 200 x 100 + 15 = 20015. For D the base
// is in degrees and the result in tenths of a minute: 5 x 600 + 15 = 3015. The turned sign of SSH
// applies to the hour value alone, not the base: 3000 - 15 = 2985. The last two rows show that the
// base is scaled alike for X and H.
TEST_F(Wdc, RegistroHorarioUnidadesYFaltantes) {
    int v[24] = {};
    // Both 9998 and 9999 have to come out as missing, and the missing mark depends on the element:
    // 999999 for D, 99999 for the others. Hour 3 holds a normal value again, to show that a gap
    // does not spoil the hours after it.
    v[0] = 15, v[1] = 9998, v[2] = 9999, v[3] = 35;
    struct Caso {
        const char* estacion;
        int aa;
        char elemento;
        int base;
        int anioEsperado;
        float h0, h1, h2, h3;
    } casos[] = {
        {"SSH", 57, 'D', 5, 1957, 2985, 999999, 999999, 2965},  // sign turned 1957-1981
        {"SSH", 82, 'D', 5, 1982, 3015, 999999, 999999, 3035},
        {"ABC", 57, 'D', 5, 1957, 3015, 999999, 999999, 3035},  // only SSH
        {"ABC", 90, 'X', 200, 1990, 20015, 99999, 99999, 20035},
        {"ABC", 90, 'H', 150, 1990, 15015, 99999, 99999, 15035},
    };
    for (const Caso& c : casos) {
        const TRegistroHorarioWdc r =
            LeerRegistroHorarioWdc(RegistroHorario(c.estacion, c.aa, 3, c.elemento, 7, c.base, v), c.anioEsperado);
        EXPECT_EQ(r.Anio, c.anioEsperado);
        EXPECT_EQ(r.Mes, 3);
        EXPECT_EQ(r.Dia, 7);
        EXPECT_FLOAT_EQ(r.Valores[0], c.h0) << c.estacion << c.aa << c.elemento;
        EXPECT_FLOAT_EQ(r.Valores[1], c.h1);
        EXPECT_FLOAT_EQ(r.Valores[2], c.h2);
        EXPECT_FLOAT_EQ(r.Valores[3], c.h3);
    }
    // An element the reader does not use gives Elemento 0, the same answer as an empty text, so a
    // caller can tell both from a usable record by this one field.
    EXPECT_EQ(LeerRegistroHorarioWdc(RegistroHorario("ABC", 90, 3, 'I', 7, 1, v), 1990).Elemento, 0);
    EXPECT_EQ(LeerRegistroHorarioWdc("", 1990).Elemento, 0);  // short text reads as blanks
}

// Dias is indexed by month and then day, and the mask has one place per component in the order X,
// Y, Z, D, H. The single usable record, Z of 5 February, must therefore mark only the third place:
// "../..". Just the two impossible dates count as skipped; the unused element and the blank line
// do not.
TEST_F(Wdc, LectorHorarioMascarasYFechasMalas) {
    int v[24];
    for (int h = 0; h < 24; ++h) v[h] = h;
    std::string texto = RegistroHorario("ABC", 3, 2, 'Z', 5, 400, v) + "\r\n" +
                        RegistroHorario("ABC", 3, 2, 'I', 5, 1, v) + "\r\n" +  // ignored
                        "   \r\n" +
                        RegistroHorario("ABC", 3, 13, 'X', 5, 1, v) + "\r\n" +  // bad month
                        RegistroHorario("ABC", 3, 2, 'X', 32, 1, v) + "\r\n";   // bad day
    auto datos = std::make_unique<TMesWDC>();
    // A mask left from earlier use, on a day the text does not mention, shows that the reader
    // clears the whole month before filling it.
    datos->Dias[1][1].Mascara = "/////";
    int anioLeido = 0, saltados = 0;
    // With true, each hourly value is spread over its 60 minutes: samples 0 to 59 hold hour 0 (400
    // x 100 + 0 = 40000), sample 60 starts hour 1 and sample 1439 is still hour 23. With false,
    // further down, the index is the hour itself, so sample 1 is already 40001.
    LeerTextoWdcHorario(texto, true, 2003, anioLeido, *datos, saltados);
    EXPECT_EQ(saltados, 2);
    EXPECT_EQ(anioLeido, 2003);
    EXPECT_EQ(datos->Dias[1][1].Mascara, ".....");
    EXPECT_EQ(datos->Dias[2][5].Mascara, "../..");
    EXPECT_TRUE(datos->Dias[2][5].Presente);
    EXPECT_FLOAT_EQ(datos->Dias[2][5].Muestras[0][2], 40000);
    EXPECT_FLOAT_EQ(datos->Dias[2][5].Muestras[59][2], 40000);
    EXPECT_FLOAT_EQ(datos->Dias[2][5].Muestras[60][2], 40001);
    EXPECT_FLOAT_EQ(datos->Dias[2][5].Muestras[1439][2], 40023);
    LeerTextoWdcHorario(texto, false, 2003, anioLeido, *datos, saltados);
    EXPECT_FLOAT_EQ(datos->Dias[2][5].Muestras[1][2], 40001);
    EXPECT_FLOAT_EQ(datos->Dias[2][5].Muestras[23][2], 40023);
}

// Damage is never data: a record cut short, a field that is not a whole number
// ("-9e9"), a blank hour; each is skipped and counted, and the day it belongs
// to keeps no value from it. A byte-order mark does not cost the first day.
TEST_F(Wdc, RegistrosDanadosSeSaltanYSeCuentan) {
    int v[24];
    for (int h = 0; h < 24; ++h) v[h] = h;
    const std::string buena = RegistroHorario("ABC", 3, 2, 'Z', 5, 400, v);
    struct Caso {
        std::string registro;
        bool valido;
    };
    // Hour h sits in four characters from position 20 + 4h, so 116 characters end exactly after
    // hour 23 and only the mean is lost. The replaced pieces hit one field at a time: hour 0 at
    // 20, the base at 16, hour 5 at 40 and the year at 3. "-9e9" and "4e02" would pass a
    // floating-point parser, which is why they are tried here.
    const Caso casos[] = {
        {buena, true},
        {buena.substr(0, 116), true},  // without the daily mean
        {buena.substr(0, 80), false},  // cut short: 15 hours missing
        {buena.substr(0, 20) + "-9e9" + buena.substr(24), false},
        {buena.substr(0, 16) + "4e02" + buena.substr(20), false},
        {buena.substr(0, 40) + "    " + buena.substr(44), false},
        {buena.substr(0, 3) + "xx" + buena.substr(5), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        EXPECT_EQ(LeerRegistroHorarioWdc(c.registro, 2003).Valido, c.valido);
        // A fresh month for every case, so that a day marked present by an earlier good record
        // cannot hide a damaged one.
        auto datos = std::make_unique<TMesWDC>();
        int anioLeido = 0, saltados = 0;
        LeerTextoWdcHorario(c.registro + "\r\n", false, 2003, anioLeido, *datos, saltados);
        EXPECT_EQ(saltados, c.valido ? 0 : 1);
        EXPECT_EQ(datos->Dias[2][5].Presente, c.valido);
    }
    auto datos = std::make_unique<TMesWDC>();
    int anioLeido = 0, saltados = 0;
    LeerTextoWdcHorario("\xEF\xBB\xBF" + buena + "\r\n", false, 2003, anioLeido, *datos, saltados);
    EXPECT_EQ(saltados, 0);
    EXPECT_TRUE(datos->Dias[2][5].Presente);
    EXPECT_FLOAT_EQ(datos->Dias[2][5].Muestras[23][2], 40023);
}

// The minute reader: month 13 day 45, month 0 day 0, an hour 24 or a value
// "-9e9" is a damaged record, skipped and counted; its hour stays missing.
TEST_F(Wdc, MinutosConFechaImposibleSeSaltan) {
    // Builds one day of 3 elements x 24 hours = 72 records, which is why an impossible date skips
    // 72. The damage goes into the six characters from 34, the first minute of the chosen hour,
    // once per element, hence 3 skipped.
    auto dia = [](int mes, int d, int horaMala = -1, const char* dano = nullptr) {
        std::string t;
        for (char e : {'X', 'Y', 'Z'})
            for (int h = 0; h < 24; ++h) {
                std::string r = RegistroMinutos(3, mes, d, e, h, 100);
                if (h == horaMala && dano) r.replace(34, 6, dano);
                t += r + "\r\n";
            }
        return t;
    };
    struct Caso {
        std::string texto;
        bool dia;
        int saltados;
    };
    // 30 February has a month and a day that are each within range, so only a check against the
    // length of the month rejects it. With one bad hour the day is still returned, since the
    // records of its other hours are intact.
    const Caso casos[] = {
        {dia(2, 5), true, 0},
        {"\xEF\xBB\xBF" + dia(2, 5), true, 0},
        {dia(13, 45), false, 72},
        {dia(0, 0), false, 72},
        {dia(2, 30), false, 72},
        {dia(2, 5, 7, "  -9e9"), true, 3},
        {dia(2, 5, 7, "   1.5"), true, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.substr(0, 30));
        TConversionWDC conv;
        AbrirTextoWdc(conv.Entrada, c.texto);
        // The buffer starts full of 7s, so a missing mark found in it later must have been written
        // by the reader and cannot be a leftover.
        std::vector<TMuestra> muestras(MuestrasDia, TMuestra{7, 7, 7, 7, 7});
        int a = 0, m = 0, d = 0;
        EXPECT_EQ(LeerDiaMinutosWdc(conv, 2003, muestras, a, m, d), c.dia);
        EXPECT_EQ(conv.RegistrosSaltados, c.saltados);
        if (!c.dia) continue;
        EXPECT_EQ(a, 2003);
        EXPECT_EQ(m, 2);
        EXPECT_EQ(d, 5);
        EXPECT_FLOAT_EQ(muestras[0][0], 100);
        if (c.saltados) {
            // The damaged field is minute 0 of hour 7, but the check looks at minute 3 (index
            // 423): one bad field has to discard the whole record, not just its own minute.
            for (int e = 0; e < 3; ++e) EXPECT_FLOAT_EQ(muestras[7 * 60 + 3][e], FaltaComponente);
        }
    }
}

// "NewYears" with a station text of "*" or "?" merges nothing: the code must
// be three letters or digits, and only that station's files are read.
TEST_F(Wdc, EstacionConComodinNoJuntaTodas) {
    // Both files hold the same valid day, so a pattern that matched too much would show up as an
    // unwanted ".fur" file or as a second line in ABC.fur.
    int v[24];
    for (int h = 0; h < 24; ++h) v[h] = Coseno24(h, 20, 0.5);
    std::string t;
    for (char e : {'X', 'Y', 'Z'}) t += RegistroHorario("ABC", 3, 1, e, 1, 100, v) + "\r\n";
    fs::create_directories(CarpetaWdcTxt);
    Escribir(CarpetaWdcTxt / "ABC2003.txt", t);
    Escribir(CarpetaWdcTxt / "ABD2003.txt", t);
    for (const char* estacion : {"*  ", "?BC", "*"}) {
        ConvertirArchivoWdc(true, 1, "e", estacion, "");
        EXPECT_TRUE(ListarArchivos(Carpeta36f, "*.fur").empty()) << estacion;
    }
    ConvertirArchivoWdc(true, 1, "e", "ABC", "");
    EXPECT_EQ(ListarArchivos(Carpeta36f, "*.fur"), std::vector<std::string>{"ABC.fur"});
    EXPECT_EQ(Lineas(LeerTodo(Carpeta36f / "ABC.fur")).size(), 1u);  // one day, not the ABD file's too
}

// The sample holds X, Y, Z, D, H, and the mask tells which are present. Measured X and Y win over
// H and D: the first call gives x = 1, although H = 100 at 1 degree would give nearly 100. Without
// them, x = H cos D and y = H sin D, with D in tenths of a minute, and a missing D or H makes the
// result missing, never a number computed from the mark.
TEST_F(Wdc, ComponentesDesdeHyD) {
    float x, y, z;
    ComponentesDeMuestra("/////", {1, 2, 3, 600, 100}, x, y, z);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(z, 3);
    ComponentesDeMuestra("..///", {0, 0, 3, 60 * 600, 100}, x, y, z);  // D = 60 degrees
    EXPECT_NEAR(x, 50, 1e-3);
    EXPECT_NEAR(y, 86.6025, 1e-3);
    EXPECT_FLOAT_EQ(z, 3);
    ComponentesDeMuestra("..///", {0, 0, 3, 999999, 100}, x, y, z);
    EXPECT_FLOAT_EQ(x, 99999);
    ComponentesDeMuestra("..///", {0, 0, 3, 600, 99999}, x, y, z);
    EXPECT_FLOAT_EQ(y, 99999);
}

// Samples stand at the middle of their intervals, (j - 0.5) / n, and the sums are divided by n, so
// a cosine of amplitude a gives a / 2 (18.75 here), with its phase counted from the Sun's angle.
// The constant 20000 must drop out. Harmonic 12 is the highest that 24 samples can hold, so the
// loop stops there.
TEST(WdcArmonicos, CosenoDiscretoOrtogonal) {
    const double a = 37.5, fase = 1.1, sol = 123.4;
    for (int n : {24, 1440}) {
        std::vector<double> s(n);
        for (int j = 1; j <= n; ++j) s[j - 1] = 20000 + a * std::cos(2 * std::numbers::pi * (j - 0.5) / n - fase);
        double c, sn;
        ArmonicoReferido(s.data(), n, 1, sol, c, sn);
        const double giro = fase - sol * std::numbers::pi / 180;
        EXPECT_NEAR(c, a / 2 * std::cos(giro), 1e-9);
        EXPECT_NEAR(sn, a / 2 * std::sin(giro), 1e-9);
        for (int k = 2; k <= 12; ++k) {
            ArmonicoReferido(s.data(), n, k, sol, c, sn);
            EXPECT_NEAR(c, 0, 1e-9) << k;
            EXPECT_NEAR(sn, 0, 1e-9) << k;
        }
    }
}

// The mean line is the sum of all bins over their total count: (20, 40, 60) / 4 = 5, 10, 15. Each
// bin then shows its own mean minus that: bin 10 gives 10 - 5 = 5. Bin 20 has two samples of zero
// and prints the same -5, -10, -15 as an empty bin, so only the count, 2 against 0, tells them
// apart. Six heading lines and 360 bins make 366.
TEST_F(Wdc, ArchivoDeCasillasVacias) {
    TConversionWDC c;
    c.ArchivoWdc = "ABC9901m.wdc";
    c.Cuerpo = "e";
    c.Cuentas[10] = 2;
    c.Sumas[10] = {20, 40, 60};
    c.Cuentas[20] = 2;
    c.Sumas[20] = {0, 0, 0};
    SistemaCasasVigente = 8;
    const auto l = Lineas(TextoArchivo360(c));
    ASSERT_EQ(l.size(), 366u);
    EXPECT_EQ(l[0], "Archivo  ABC9901m.wdc");
    EXPECT_EQ(l[1], "Cuerpo  e[AR_MC]");
    EXPECT_EQ(l[2], "Latitud     55.625");
    EXPECT_EQ(l[4], "");
    EXPECT_EQ(Numeros(l[5]), (std::vector<double>{5, 10, 15, 4}));
    EXPECT_EQ(Numeros(l[6 + 0]), (std::vector<double>{0, -5, -10, -15, 0}));  // empty bin: -M, count 0
    EXPECT_EQ(Numeros(l[6 + 10]), (std::vector<double>{10, 5, 10, 15, 2}));
    EXPECT_EQ(Numeros(l[6 + 20]), (std::vector<double>{20, -5, -10, -15, 2}));
    SistemaCasasVigente = 0;
}

// One station-year per year, hourly X, Y, Z = base x 100 + a 24-hour cosine;
// the day record's first harmonic is the cosine's half amplitude turned by the
// Sun's angle, all others vanish (up to the rounding of the fields).
TEST_F(Wdc, AniosDeEstacionArmonicos) {
    const double a = 400, fase = 0.7;
    int v[24];
    for (int h = 0; h < 24; ++h) v[h] = Coseno24(h, a, fase);
    std::string anio2003, anio1999;
    for (int dia = 1; dia <= 2; ++dia)
        for (char e : {'X', 'Y', 'Z'}) anio2003 += RegistroHorario("ABC", 3, 6, e, dia, 100, v) + "\r\n";
    anio1999 = RegistroHorario("ABC", 99, 1, 'X', 1, 100, v) + "\r\n";  // no Y, Z: day unused
    Escribir(CarpetaWdcTxt / "ABC2003.txt", anio2003);
    Escribir(CarpetaWdcTxt / "ABC1999.txt", anio1999);
    Escribir(Carpeta36f / "ABC.fur", "viejo\r\n");
    // The options are global and the conversion must leave their mode as it found it. The copy
    // also serves to put them back after each SolDelDia call below, so that nothing carries over
    // to the next day.
    const TOpcionesCarta antes = OpcionesCarta;
    EXPECT_EQ(ConvertirArchivoWdc(true, 1, "e", "ABC", ""), 0);
    EXPECT_EQ(OpcionesCarta.Modo, antes.Modo);
    const auto dias = Lineas(LeerTodo(Carpeta36f / "ABC.fur"));
    ASSERT_EQ(dias.size(), 2u);  // rewritten; 2003 read although past 1999
    EXPECT_EQ(Lineas(LeerTodo(Carpeta36f / "ABC.xyz")).size(), 48u);

    // The series is rebuilt from the record's own rule, base 100 x 100 plus the hour value, and
    // passed to ArmonicoReferido with the recomputed angle A. X, Y and Z were written with equal
    // values, so all three pairs of each harmonic must match the same cc and ss.
    std::vector<double> serie(24);
    for (int h = 0; h < 24; ++h) serie[h] = 10000 + v[h];
    for (int dia = 1; dia <= 2; ++dia) {
        const auto n = Numeros(dias[dia - 1]);
        // Layout of a day line: date in 0 to 2, the two Sun angles in 3 and 4, the number of
        // harmonics in 11, then from 12 groups of seven, each the harmonic number followed by a
        // cosine and sine pair for X, Y and Z. Harmonic k therefore starts at 12 + (k - 1) x 7.
        ASSERT_EQ(n.size(), 3 + 2 + 6 + 1 + 12 * 7 + 1u);
        EXPECT_EQ(n[0], 2003);
        EXPECT_EQ(n[2], dia);
        EXPECT_EQ(n[6], 24);  // valid X
        EXPECT_EQ(n[11], 12);
        TConversionWDC c;
        double L, A;
        SolDelDia(c, 2003, 6, dia, 11.672, 55.625, L, A);
        OpcionesCarta = antes;
        EXPECT_NEAR(n[3], L, 0.006);
        EXPECT_NEAR(n[4], A, 0.006);
        for (int k = 1; k <= 12; ++k) {
            double cc, ss;
            ArmonicoReferido(serie.data(), 24, k, A, cc, ss);
            const double* h = &n[12 + (k - 1) * 7];
            EXPECT_EQ(h[0], k);
            for (int comp = 0; comp < 3; ++comp) {
                EXPECT_NEAR(h[1 + 2 * comp], cc, 0.0006) << k;
                EXPECT_NEAR(h[2 + 2 * comp], ss, 0.0006) << k;
            }
            if (k == 1) {
                EXPECT_NEAR(std::hypot(cc, ss), a / 2, 0.5);
                // The remainder brings the phase difference into -pi to pi, so two equal angles
                // written a full turn apart still compare as equal.
                EXPECT_NEAR(std::remainder(std::atan2(ss, cc) - (fase - A * std::numbers::pi / 180), 2 * std::numbers::pi), 0, 2e-3);
            } else {
                EXPECT_LT(std::hypot(cc, ss), 0.5);
            }
        }
    }
}

// The records carry Z, D and H only, so X and Y must be derived before a day counts as complete.
// Three such days give 3 x 24 x 60 = 4320 counts, all in February.
TEST_F(Wdc, AnioDeEstacionPorMesesYPendientes) {
    int v[24];
    for (int h = 0; h < 24; ++h) v[h] = 100 + h;
    std::string texto;
    for (int dia = 1; dia <= 3; ++dia)
        for (char e : {'Z', 'D', 'H'}) texto += RegistroHorario("ABC", 98, 2, e, dia, 100, v) + "\r\n";
    texto += RegistroHorario("ABC", 98, 14, 'Z', 1, 100, v) + "\r\n";  // skipped, not fatal
    Escribir(CarpetaWdcTxt / "ABC1998.txt", texto);
    EXPECT_EQ(ConvertirArchivoWdc(false, 1, "e", "ABC1998.txt", ""), 1);
    const auto l = Lineas(LeerTodo(Carpeta360 / "ABC9802e.360"));
    ASSERT_EQ(l.size(), 366u);
    EXPECT_EQ(Numeros(l[5]).back(), 3 * 24 * 60);  // 60 counts per hour
    // The eleven months without a complete day write no bin file.
    for (int mes : {1, 3, 5, 12})
        EXPECT_FALSE(fs::exists(Carpeta360 / ("ABC98" + std::string(mes < 10 ? "0" : "") + std::to_string(mes) +
                                              "e.360")))
            << mes;
    EXPECT_FALSE(fs::exists(Carpeta36f / "ABC9802e.gmf"));
    ASSERT_EQ(servicios_.Registro.size(), 1u);
    // The Sun's months are never done: a second call writes them again.
    fs::remove(Carpeta360 / "ABC9802e.360");
    ConvertirArchivoWdc(false, 1, "e", "ABC1998.txt", "");
    EXPECT_TRUE(fs::exists(Carpeta360 / "ABC9802e.360"));
    // Another body's month is written again when it is missing.
    ConvertirArchivoWdc(false, 1, "G", "ABC1998.txt", "");
    fs::remove(Carpeta360 / "ABC9802G.360");
    ConvertirArchivoWdc(false, 1, "G", "ABC1998.txt", "");
    EXPECT_TRUE(fs::exists(Carpeta360 / "ABC9802G.360"));
    const auto g = Lineas(LeerTodo(Carpeta360 / "ABC9802G.360"));
    const auto e = Lineas(LeerTodo(Carpeta360 / "ABC9802e.360"));
    EXPECT_NE(g[6 + 100], e[6 + 100]);  // the vernal point turns on the sidereal day
}

TEST_F(Wdc, MinutosDiaCompletoEIncompleto) {
    std::string texto;
    // The hour limit applies to Z alone: day 2 has full X and Y but Z only for hours 0 to 9. The
    // day is then incomplete as a whole, and the total stays at the 1440 minutes of day 1.
    auto dia = [&](int d, int horas) {
        for (char e : {'X', 'Y', 'Z'})
            for (int h = 0; h < 24 && (e != 'Z' || h < horas); ++h)
                texto += RegistroMinutos(99, 1, d, e, h, e == 'X' ? 20000 : e == 'Y' ? 1000 : 45000) + "\r\n";
    };
    dia(1, 24);
    dia(2, 10);  // cut short by the end of the file
    Escribir(CarpetaWdcMinutos / "ABC9901m.wdc", texto);
    EXPECT_EQ(ConvertirArchivoWdc(false, 1, "e", "ABC9901m.wdc", "ABC9901e.360"), 0);
    const auto l = Lineas(LeerTodo(Carpeta360 / "ABC9901e.360"));
    ASSERT_EQ(l.size(), 366u);
    EXPECT_EQ(Numeros(l[5]).back(), 1440);
    // The mean X lies 29.5 above the 20000 given, the average of 0 to 59: the values rise by one
    // with each minute of the hour.
    EXPECT_NEAR(Numeros(l[5])[0], 20029.5, 1e-3);
    const auto d = Lineas(LeerTodo(Carpeta36f / "ABC9901e.gmf"));
    ASSERT_EQ(d.size(), 1u);
    const auto n = Numeros(d[0]);
    EXPECT_EQ(n[0], 1999);
    // Minute data are taken to harmonic 48, against 12 for hourly data, so the day line is longer
    // here.
    EXPECT_EQ(n[11], 48);
    EXPECT_EQ(Lineas(LeerTodo(Carpeta36f / "ABC9901e.xyz")).size(), 1440u);
    // A minute file's two-digit year.
    EXPECT_EQ(AnioDeDosCifras(99), 1999);
    EXPECT_EQ(AnioDeDosCifras(3), 2003);
}

// A year of hourly data for February only, then March of the same year in
// minutes: the hourly conversion leaves March unwritten, so the minute
// conversion fills it; an empty bin file from an older conversion counts as
// absent and is filled too.
TEST_F(Wdc, MesSinDatosHorariosNoTapaLosMinutos) {
    int v[24];
    for (int h = 0; h < 24; ++h) v[h] = 100 + h;
    std::string horario;
    for (char e : {'X', 'Y', 'Z'}) horario += RegistroHorario("ABC", 1, 2, e, 1, 100, v) + "\r\n";
    Escribir(CarpetaWdcTxt / "ABC2001.txt", horario);
    std::string minutos;
    for (char e : {'X', 'Y', 'Z'})
        for (int h = 0; h < 24; ++h) minutos += RegistroMinutos(1, 3, 1, e, h, 20000) + "\r\n";
    Escribir(CarpetaWdcMinutos / "ABC0103m.wdc", minutos);
    // An older file with its heading and mean line but a final count of 0: that count is what
    // makes it hold no samples.
    const std::string vacio = "Archivo  ABC2001.txt\r\nCuerpo  G[AR_MC]\r\nLatitud 1\r\nLongitud 1\r\n\r\n"
                              "            0.000       0.000       0.000       0\r\n";
    EXPECT_FALSE(Texto360ConMuestras(vacio));
    for (const char* cuerpo : {"e", "G"}) {
        SCOPED_TRACE(cuerpo);
        const std::string c = cuerpo;
        // The empty file is placed only for "G". The Sun's file is written again on every call, so
        // it could not show whether an empty one counts as absent. For "e" the folder starts
        // without a March file, which allows the check that the hourly run creates none.
        if (c == "G") Escribir(Carpeta360 / "ABC0103G.360", vacio);
        ConvertirArchivoWdc(false, 1, c, "ABC2001.txt", "");
        EXPECT_TRUE(Archivo360ConMuestras("ABC0102" + c + ".360"));
        if (c == "e") {
            EXPECT_FALSE(fs::exists(Carpeta360 / ("ABC0103" + c + ".360")));
        }
        ConvertirArchivoWdc(false, 1, c, "ABC0103m.wdc", "ABC0103" + c + ".360");
        const auto l = LineasDe(Carpeta360 / ("ABC0103" + c + ".360"));
        ASSERT_GT(l.size(), 5u);
        EXPECT_EQ(Numeros(l[5]).back(), 1440);
    }
}

// A station of the observatory list is binned at its own place, as the
// hourly files are, not at the list's default observatory.
TEST_F(Wdc, MinutosEnElLugarDeLaEstacion) {
    std::string texto;
    for (char e : {'X', 'Y', 'Z'})
        for (int h = 0; h < 24; ++h) texto += RegistroMinutos(99, 1, 1, e, h, 20000) + "\r\n";
    Escribir(CarpetaWdcMinutos / "ABC9901m.wdc", texto);
    // The station line gives a code, a period, a latitude and a longitude. The records are of
    // January 1999, inside the period, and the list has to be in the working folder before the
    // conversion runs.
    Escribir(carpeta_.Ruta() / "gmostat.txt", "x ABC1990-01-01 2000-12-31 -33.500 151.250\r\n");
    ConvertirArchivoWdc(false, 1, "G", "ABC9901m.wdc", "ABC9901G.360");
    const auto l = LineasDe(Carpeta360 / "ABC9901G.360");
    ASSERT_GT(l.size(), 3u);
    EXPECT_EQ(l[2], "Latitud    -33.500");
    EXPECT_EQ(l[3], "Longitud   151.250");
}

}  // namespace
