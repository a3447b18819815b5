#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/comun/entorno.h"
#include "fixtures_wdc.h"
#include "geomagnetic/preparacion.h"
#include "geomagnetic/wdc.h"

using namespace entorno;
using namespace fixtures_wdc;

namespace {

// Sunspot table: four heading lines, then day lines with five-column fields
// per month (January in 1-5, February in 7-11, ...), and line 36.
std::string TablaManchas() {
    std::string t = "cabecera 1\r\ncabecera 2\r\ncabecera 3\r\ncabecera 4\r\n";
    auto campo = [](std::string& linea, int mes, const char* texto) { linea.replace(6 * mes - 6, 5, texto); };
    for (int d = 1; d <= 31; ++d) {
        std::string linea(71, ' ');
        if (d == 1) campo(linea, 1, "   12"), campo(linea, 2, "    0"), campo(linea, 7, "   34");
        if (d == 2) campo(linea, 1, "  abc");  // no number; the other fields blank
        t += linea + "\r\n";
    }
    return t + "fin de tabla\r\n";
}

TEST(PreparacionTextos, ListadoDeManchas) {
    const auto l = DividirLineas(LineasManchasDiarias(TablaManchas(), 1998));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], "1998 1 1  1998.000  12");
    EXPECT_EQ(l[1], "1998 2 1  1998.083   0");
    EXPECT_EQ(l[2], "1998 7 1  1998.500  34");
    EXPECT_EQ(LineasManchasDiarias("", 1999), "");
}

TEST(PreparacionTextos, MesOneSeisLineasPorBloque) {
    std::string bloque;
    for (int i = 0; i < 400; ++i) bloque += char('!' + i % 90);
    const std::string uno = bloque.substr(0, 150) + "\r\n" + bloque.substr(150) + "\r\n";
    const auto l = DividirLineas(TextoOne(uno + uno + bloque.substr(0, 399)));  // last block cut short
    ASSERT_EQ(l.size(), 12u);
    for (const auto& s : l) EXPECT_EQ(s.size(), 100u);
    EXPECT_EQ(l[0].substr(0, 25), bloque.substr(0, 25));
    EXPECT_EQ(l[0].substr(25, 9), " 0 9     ");
    EXPECT_EQ(l[5].substr(25, 9), "5059     ");
    EXPECT_EQ(l[0].substr(34, 60), bloque.substr(34, 60));
    EXPECT_EQ(l[5].substr(34, 60), bloque.substr(334, 60));
    EXPECT_EQ(l[3].substr(94), bloque.substr(394, 6));
}

TEST(PreparacionTextos, RegistrosGho) {
    int v[24];
    for (int h = 0; h < 24; ++h) v[h] = 1000 + h;
    const std::string r = RegistroHorario("ABC", 98, 1, 'X', 1, 200, v);
    ASSERT_EQ(r.size(), 120u);
    // 100-character lines are still cut into 120-character records.
    std::string partido;
    const std::string dos = r + r;
    for (std::size_t p = 0; p < dos.size(); p += 100) partido += dos.substr(p, 100) + "\r\n";
    EXPECT_EQ(TextoGho(partido, false), r + "\r\n" + r + "\r\n");
    // A blank edge column makes the record too short.
    std::string blanco = r;
    blanco[119] = ' ';
    EXPECT_EQ(TextoGho(blanco + r, false), r + "\r\n");
    // GDH: a separator after every fifth column from 21; an "@" in the data survives.
    std::string datos = r;
    datos[30] = '@';
    std::string gdh;
    for (int i = 0; i < 120; ++i) {
        if (i + 1 >= 21 && (i + 1 - 21) % 4 == 0 && gdh.size() < 141) gdh += '|';
        gdh += datos[std::size_t(i)];
    }
    ASSERT_EQ(gdh.size(), 145u);
    EXPECT_EQ(TextoGho(gdh, true), datos + "\r\n");
}

TEST(PreparacionTextos, LoteSoloNombresSimplesEntreComillas) {
    const std::string t = TextoLoteLharc("/w/wdc", {"abc98.lzh", "x&del y.lzh", "a\"b.lzh", "ok_1-2.LZH"});
    EXPECT_EQ(t, "lharc2 x \"/w/wdc/abc98.lzh\"\r\nlharc2 x \"/w/wdc/ok_1-2.LZH\"\r\n");
}

TEST(PreparacionTextos, RegistrosAnuales) {
    int v[24] = {};
    std::string a = RegistroHorario("ABC", 98, 1, 'X', 1, 200, v);
    a.replace(14, 2, "19");
    std::string b = RegistroHorario("ABC", 5, 1, 'X', 1, 200, v);  // " 5": blank tens digit
    b.replace(14, 2, "20");
    std::string c = a;
    c.replace(14, 2, "00");  // damaged century: year 98, no four-digit year
    const auto r = RegistrosAnualesWdc(a + "\r\n" + b + "\r\n" + c + "\r\n");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].first, 1998);
    EXPECT_EQ(r[1].first, 2005);
    EXPECT_EQ(r[1].second.substr(3, 2), "05");
    EXPECT_EQ(r[2].first, -1);
}

class Preparacion : public ::testing::Test {
protected:
    void SetUp() override { FijarCarpetasWdc(); }
    CarpetaPropia carpeta_;
};

TEST_F(Preparacion, ArranqueCompletoYSegundoArranque) {
    const fs::path w = carpeta_.Ruta();
    PrepararDatosGeomagneticos();
    EXPECT_TRUE(NotasPreparacionGeomagnetica().empty());
    // Nothing to list: no empty listing nor batch file is left behind.
    EXPECT_FALSE(fs::exists(w / "zil.ssn"));
    EXPECT_FALSE(fs::exists(w / "gmoun.bat"));
    EXPECT_EQ(CarpetaWdcTxt, w / "wdc_txt");

    Escribir(w / "ssn1998.txt", TablaManchas());
    Escribir(w / "ssn2001.txt", TablaManchas());
    Escribir(w / "wdc" / "abc.lzh", "x");
    std::string bloque(400, '1');
    Escribir(w / "gua9003.txt", bloque + "\r\n");
    int v[24];
    for (int h = 0; h < 24; ++h) v[h] = 1000 + h;
    const std::string r = RegistroHorario("ABC", 98, 1, 'X', 1, 200, v);
    Escribir(w / "ABC1998.txt", r + "\r\n");
    Escribir(w / "DEF1999.txt", r + r);
    Escribir(w / "GHI1999.txt", r);
    PrepararDatosGeomagneticos();
    EXPECT_EQ(DividirLineas(LeerTodo(w / "zil.ssn")).size(), 6u);
    EXPECT_EQ(DividirLineas(LeerTodo(w / "zil.ssn"))[3].substr(0, 4), "2001");
    EXPECT_NE(LeerTodo(w / "gmoun.bat").find("abc.lzh\""), std::string::npos);
    EXPECT_EQ(DividirLineas(LeerTodo(w / "gua9003.one")).size(), 6u);
    // Two files looked at, each converted; the third is left for a later start.
    EXPECT_EQ(LeerTodo(w / "ABC1998.gho"), r + "\r\n");
    EXPECT_TRUE(fs::exists(w / "DEF1999.gho"));
    EXPECT_FALSE(fs::exists(w / "GHI1999.gho"));

    // A second start keeps ".one" and ".gho" as they are.
    Escribir(w / "gua9003.one", "mio");
    Escribir(w / "ABC1998.gho", "mio");
    fs::remove(w / "ssn2001.txt");
    PrepararDatosGeomagneticos();
    EXPECT_EQ(LeerTodo(w / "gua9003.one"), "mio");
    EXPECT_EQ(LeerTodo(w / "ABC1998.gho"), "mio");
    // Only the first two listed files are ever looked at.
    EXPECT_FALSE(fs::exists(w / "GHI1999.gho"));
    EXPECT_EQ(DividirLineas(LeerTodo(w / "zil.ssn")).size(), 3u);
    // With nothing left to list, the old listings go rather than lie.
    fs::remove(w / "ssn1998.txt");
    fs::remove(w / "wdc" / "abc.lzh");
    PrepararDatosGeomagneticos();
    EXPECT_FALSE(fs::exists(w / "zil.ssn"));
    EXPECT_FALSE(fs::exists(w / "gmoun.bat"));
}

TEST_F(Preparacion, PartirArchivosAnuales) {
    int v[24] = {};
    auto registro = [&](int yy, const char* siglo, int dia) {
        std::string s = RegistroHorario("XXX", yy, 1, 'X', dia, 200, v);
        s.replace(14, 2, siglo);
        return s + "\r\n";
    };
    // File of 1998 holding 1998 and 1999 records.
    Escribir(CarpetaWdcXyz / "ABC_1998.wdc", registro(98, "19", 1) + registro(98, "19", 2) + registro(99, "19", 1));
    PartirArchivosWdc("suave");
    EXPECT_EQ(DividirLineas(LeerTodo(CarpetaWdcTxt / "ABC1998.txt")).size(), 2u);
    EXPECT_EQ(DividirLineas(LeerTodo(CarpetaWdcTxt / "ABC1999.txt")).size(), 1u);

    // "suave": the file's own year is there, so the whole file is skipped.
    Escribir(CarpetaWdcXyz / "ABC_1998.wdc", registro(98, "19", 1) + registro(97, "19", 1));
    PartirArchivosWdc("suave");
    EXPECT_FALSE(fs::exists(CarpetaWdcTxt / "ABC1997.txt"));
    PartirArchivosWdc("no");
    EXPECT_FALSE(fs::exists(CarpetaWdcTxt / "ABC1997.txt"));
    // Other modes write missing targets and leave existing ones; "d" rewrites.
    PartirArchivosWdc("x");
    EXPECT_TRUE(fs::exists(CarpetaWdcTxt / "ABC1997.txt"));
    EXPECT_EQ(DividirLineas(LeerTodo(CarpetaWdcTxt / "ABC1998.txt")).size(), 2u);
    PartirArchivosWdc("d");
    EXPECT_EQ(DividirLineas(LeerTodo(CarpetaWdcTxt / "ABC1998.txt")).size(), 1u);
}

TEST_F(Preparacion, ArchivoImposibleNoImpideArrancar) {
    // A folder in the place of the listing cannot be written, whoever runs the test.
    const fs::path w = carpeta_.Ruta();
    fs::create_directories(w / "zil.ssn" / "x");
    Escribir(w / "ssn1998.txt", TablaManchas());
    Escribir(w / "gua9101.txt", std::string(400, '2'));
    Escribir(w / "wdc" / "abc.lzh", "x");
    PrepararDatosGeomagneticos();
    ASSERT_EQ(NotasPreparacionGeomagnetica().size(), 1u);
    EXPECT_NE(NotasPreparacionGeomagnetica()[0].find("zil.ssn"), std::string::npos);
    EXPECT_TRUE(fs::exists(w / "gmoun.bat"));  // later steps still ran
    EXPECT_TRUE(fs::exists(w / "gua9101.one"));
}

}  // namespace
