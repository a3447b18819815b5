#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/comun/entorno.h"
#include "geomagnetic/manchasanuales.h"

using namespace entorno;

namespace {

// Two years of daily numbers with gaps: 1998 has 1 and 2 January and 3 March
// (and a "?" day, an unreadable line and a month 13 that are skipped); 1999
// has a day marked -1 and one with 100.
const char* const kDiarias =
    "19980101 1998.0014  10\r\n"
    "19980102 1998.0041  20\r\n"
    "19980103 1998.0068   ?\r\n"
    "1998x104 1998.0096  50\r\n"
    "19981301 1998.9999  70\r\n"
    "19980303 1998.1699  33\r\n"
    "19990615 1999.4534  -1\r\n"
    "19990616 1999.4562 100\r\n";

// The bytes a record must have, built field by field in the test's own way.
struct Bytes {
    std::string b;
    void Entero(std::int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(char((std::uint32_t(v) >> (8 * i)) & 0xFF));
    }
    void Real(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) b.push_back(char((u >> (8 * i)) & 0xFF));
    }
};

std::string RegistroEsperado(int anno, int n, double media, const std::vector<std::array<int, 3>>& dias) {
    Bytes r;
    r.Entero(anno);
    r.Entero(n);
    r.b.push_back(1);
    r.b.append(7, '\0');
    r.Real(media);
    for (int m = 1; m <= 12; ++m) {
        int ultimo = 0;
        for (const auto& d : dias)
            if (d[0] == m) ultimo = std::max(ultimo, d[1]);
        r.Entero(ultimo);
    }
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            int v = -1;
            for (const auto& x : dias)
                if (x[0] == m && x[1] == d) v = x[2];
            r.Entero(v);
        }
    return r.b;
}

class ManchasAnuales : public ::testing::Test {
protected:
    CarpetaPropia carpeta_;
};

}  // namespace

// The cache made from the text has the layout byte by byte and reads back the same table.
TEST_F(ManchasAnuales, CacheConSuDisposicionYLecturaDeVuelta) {
    Escribir(carpeta_.Ruta() / "dayssn2.dat", kDiarias);
    TTablaManchas tabla;
    ASSERT_TRUE(LeerTablaManchas(tabla));
    const std::string bytes = LeerTodo(carpeta_.Ruta() / "PkedSSN.ssn");
    const std::string esperado = RegistroEsperado(1998, 3, 21.0, {{1, 1, 10}, {1, 2, 20}, {3, 3, 33}}) +
                                 RegistroEsperado(1999, 2, 49.5, {{6, 15, -1}, {6, 16, 100}});
    ASSERT_EQ(bytes.size(), 2u * 1560u);
    for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], esperado[i]) << "byte " << i;

    const TAnnoManchas& a = tabla[98];
    EXPECT_EQ(a.Anno, 1998);
    EXPECT_EQ(a.NumValores, 3);
    EXPECT_EQ(a.ConDatos, 1);
    EXPECT_DOUBLE_EQ(a.Media, 21.0);
    EXPECT_EQ(a.UltimoDia[0], 2);
    EXPECT_EQ(a.UltimoDia[2], 3);
    EXPECT_EQ(a.Valores[0][2], -1);  // the "?" day has no value
    EXPECT_EQ(tabla[99].Valores[5][14], -1);
    EXPECT_EQ(tabla[99].Valores[5][15], 100);
    EXPECT_EQ(tabla[0].ConDatos, 0);

    // Read back from the cache alone: the same table.
    std::filesystem::remove(carpeta_.Ruta() / "dayssn2.dat");
    TTablaManchas otra;
    ASSERT_TRUE(LeerTablaManchas(otra));
    for (int i = 0; i < AnnosManchas; ++i) EXPECT_EQ(CodificarAnnoManchas(otra[i]), CodificarAnnoManchas(tabla[i]));
}

// Made once: a later text is not read while the cache has whole records;
// a cache of another size is made again from the text.
TEST_F(ManchasAnuales, CacheSeHaceUnaVezYSeRehaceSiTieneOtroTamano) {
    Escribir(carpeta_.Ruta() / "dayssn2.dat", "19500101 1950.0014  10\r\n");
    TTablaManchas t1;
    ASSERT_TRUE(LeerTablaManchas(t1));
    Escribir(carpeta_.Ruta() / "dayssn2.dat", "19600101 1960.0014  10\r\n");
    TTablaManchas t2;
    ASSERT_TRUE(LeerTablaManchas(t2));
    EXPECT_EQ(t2[50].ConDatos, 1);
    EXPECT_EQ(t2[60].ConDatos, 0);

    Escribir(carpeta_.Ruta() / "PkedSSN.ssn", std::string(1000, 'x'));
    TTablaManchas t3;
    ASSERT_TRUE(LeerTablaManchas(t3));
    EXPECT_EQ(t3[50].ConDatos, 0);
    EXPECT_EQ(t3[60].ConDatos, 1);
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "PkedSSN.ssn").size(), 1560u);
}

TEST_F(ManchasAnuales, SinArchivosNoHayTabla) {
    TTablaManchas t;
    EXPECT_FALSE(LeerTablaManchas(t));
    EXPECT_FALSE(std::filesystem::exists(carpeta_.Ruta() / "PkedSSN.ssn"));
}

// Years outside 1900-2099 are not loaded; a later record of a year replaces an earlier one.
TEST(TablaManchas, AnnosFueraDelSigloYRepetidos) {
    const auto annos = AnnosDeManchasDiarias(
        "18990101 1899.0014  10\r\n21000101 2100.0014  10\r\n19100101 1910.0014  10\r\n19100201 1910.0014  30\r\n"
        "19110101 1911.0014  10\r\n19100301 1910.0014  77\r\n");
    ASSERT_EQ(annos.size(), 5u);  // 1910 begun twice: two records
    EXPECT_EQ(annos[2].NumValores, 2);
    EXPECT_DOUBLE_EQ(annos[2].Media, 20.0);
    TTablaManchas t;
    CargarAnnosManchas(annos, t);
    EXPECT_EQ(t[10].NumValores, 1);  // the second 1910 record
    EXPECT_EQ(t[10].Valores[2][0], 77);
    EXPECT_EQ(t[10].Valores[0][0], -1);
    EXPECT_EQ(t[11].Anno, 1911);

    struct Caso {
        int anno, mes, dia;
        double esperado;
    };
    const Caso casos[] = {
        // No number reads -1 whatever the reason: never a spotless day.
        {1910, 3, 1, 77}, {1910, 3, 2, -1},  // a day without a value
        {1912, 1, 1, -1},                    // a year without data
        {1899, 1, 1, -1}, {2100, 1, 1, -1},  // outside the table
        {1910, 13, 1, -1}, {1910, 1, 0, -1}, // no slot
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ManchaDelDia(t, c.anno, c.mes, c.dia), c.esperado) << c.anno << "-" << c.mes << "-" << c.dia;
}
