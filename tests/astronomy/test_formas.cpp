// Chart shapes from plain longitude arrays: one fixture per pattern, the
// grouping details (lead, wrap-around, widening) and the body-set limits.
#include <gtest/gtest.h>

#include <vector>

#include "astronomy/formas.h"
#include "foundations/estadoinicial.h"

namespace {

struct CasoFigura {
    const char* descripcion;
    std::vector<double> longitudes;
    const char* letras;
    int numero;
    const char* nombre;
    const char* guia;
    const char* asa;
};

}  // namespace

TEST(FiguraCarta, UnaFiguraPorClase) {
    const CasoFigura casos[] = {
        {"seven evenly spread", {0, 51.43, 102.86, 154.29, 205.71, 257.14, 308.57}, "elhvmjs", 1, "SALPICADURA", "",
         ""},
        {"one group, gap 120", {0, 40, 80, 120, 160, 200, 240}, "elhvmjs", 2, "LOCOMOTORA", "e", ""},
        {"one group, gap 180", {0, 30, 60, 90, 120, 150, 180}, "elhvmjs", 3, "TAZA", "e", ""},
        {"all within 100 degrees", {10, 10.5, 30, 50, 70, 90, 110}, "elhvmjs", 4, "PESA", "el", ""},
        {"six within 150 and one opposite", {0, 25, 50, 75, 100, 125, 250}, "elhvmjs", 6, "CESTA", "e", "s"},
        {"handle of two bodies 0.5 apart", {0, 30, 60, 90, 120, 150, 250, 250.5}, "elhvmjsu", 6, "CESTA", "e", "su"},
        {"two groups, small one not tight", {0, 30, 60, 90, 120, 190, 195}, "elhvmjs", 3, "TAZA", "e", ""},
        {"two opposite groups", {0, 10, 20, 180, 190, 200}, "elhvmj", 7, "COLUMPIO", "", ""},
        {"two groups with long arcs", {0, 60, 100, 170, 230, 260}, "elhvmj", 7, "COLUMPIO", "", ""},
        {"three groups 120 apart", {0, 5, 120, 125, 240, 245}, "elhvmj", 8, "TRIPODE", "", ""},
        {"three groups, one arc short", {0, 5, 80, 85, 240, 245}, "elhvmj", 5, "vacio3", "", ""},
        {"four groups", {0, 90, 180, 270}, "elhv", 5, "vacio4", "", ""},
        {"single body", {123}, "e", 4, "PESA", "e", ""},
        {"no body", {}, "", 5, "vacio0", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descripcion);
        std::vector<float> f(c.longitudes.begin(), c.longitudes.end());
        std::string guia = "?", asa = "?", nombre = "?";
        const int n = ClasificarFiguraLongitudes(f, c.letras, static_cast<int>(f.size()), guia, asa, nombre);
        EXPECT_EQ(n, c.numero);
        EXPECT_EQ(nombre, c.nombre);
        EXPECT_EQ(guia, c.guia);
        EXPECT_EQ(asa, c.asa);
    }
}

TEST(FiguraCarta, AnguloDeCadaFigura) {
    const double esperado[9] = {180.1, 0.1, 45.1, 90.1, 135.1, 180.1, 225.1, 270.1, 315.1};
    for (int n = 0; n <= 8; ++n) EXPECT_DOUBLE_EQ(AnguloDeFigura(n), esperado[n]) << n;
}

TEST(AgruparHuecos, SalpicaduraSeEnsanchaA360) {
    TGruposFigura g;
    AgruparPorHuecos(std::vector<double>{0, 51.43, 102.86, 154.29, 205.71, 257.14, 308.57}, "elhvmjs", g);
    ASSERT_EQ(g.Cuenta, 1);
    EXPECT_DOUBLE_EQ(g.Grupos[1].Extension, 360.0);
    // The arc keeps the value it had before the widening: gap 51.43 + span 308.57.
    EXPECT_NEAR(g.Grupos[1].Arco, 360.0, 1e-9);
    EXPECT_NEAR(g.Grupos[1].Hueco, 51.43, 1e-9);
}

TEST(AgruparHuecos, GuiaSoloConLosCuerposSeguidos) {
    TGruposFigura g;
    AgruparPorHuecos(std::vector<double>{100.5, 100, 102.5, 160}, "abcd", g);
    ASSERT_EQ(g.Cuenta, 1);
    EXPECT_EQ(g.Grupos[1].Letras, "bacd");
    EXPECT_EQ(g.Grupos[1].Guia, "ba");
    EXPECT_DOUBLE_EQ(g.Grupos[1].Inicio, 100.0);
    EXPECT_DOUBLE_EQ(g.Grupos[1].Extension, 60.0);
    EXPECT_DOUBLE_EQ(g.Grupos[1].Hueco, 300.0);
    EXPECT_DOUBLE_EQ(g.Grupos[1].Arco, 360.0);
}

TEST(AgruparHuecos, GrupoQueCruzaCeroAries) {
    TGruposFigura g;
    AgruparPorHuecos(std::vector<double>{10, 350, 130, 135}, "abcd", g);
    ASSERT_EQ(g.Cuenta, 2);
    // 350 and 10 form one group once the arc across 0 degrees is joined.
    EXPECT_DOUBLE_EQ(g.Grupos[1].Inicio, 350.0);
    EXPECT_EQ(g.Grupos[1].Letras, "ba");
    EXPECT_EQ(g.Grupos[1].Guia, "b");
    EXPECT_DOUBLE_EQ(g.Grupos[1].Extension, 20.0);
    EXPECT_DOUBLE_EQ(g.Grupos[1].Hueco, 215.0);  // from 135 to 350
    EXPECT_EQ(g.Grupos[2].Letras, "cd");
    EXPECT_DOUBLE_EQ(g.Grupos[2].Hueco, 120.0);

    // Two bodies only, at 350 and 10: one group starting at 350.
    AgruparPorHuecos(std::vector<double>{10, 350}, "ab", g);
    ASSERT_EQ(g.Cuenta, 1);
    EXPECT_DOUBLE_EQ(g.Grupos[1].Inicio, 350.0);
    EXPECT_DOUBLE_EQ(g.Grupos[1].Hueco, 340.0);
    std::string guia, asa, nombre;
    EXPECT_EQ(NombrarFigura(g, guia, asa, nombre), 4);
}

TEST(AgruparHuecos, LongitudesFueraDeRango) {
    TGruposFigura g;
    AgruparPorHuecos(std::vector<double>{-10, 370, 730.5}, "abc", g);
    ASSERT_EQ(g.Cuenta, 1);
    EXPECT_EQ(g.Grupos[1].Letras, "abc");
    EXPECT_DOUBLE_EQ(g.Grupos[1].Inicio, 350.0);
}

// More than 10 bodies used to stop the classification with a range error:
// the first 10 are classified.
TEST(AgruparHuecos, MasDeDiezCuerposUsanLosPrimerosDiez) {
    std::vector<double> v = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300};
    TGruposFigura g;
    ASSERT_NO_THROW(AgruparPorHuecos(v, "abcdefghijkl", g));
    ASSERT_EQ(g.Cuenta, 1);
    EXPECT_EQ(g.Grupos[1].Letras, "abcdefghij");
    std::string guia, asa, nombre;
    EXPECT_EQ(NombrarFigura(g, guia, asa, nombre), 4);
}

TEST(OrdenarLongitudesLista, CircularYEstable) {
    std::vector<float> f = {370.0f, -10.0f, 200.0f, 10.0f};
    TListaOrdenada lista;
    ASSERT_EQ(OrdenarLongitudes(f, "abcd", lista), 4);
    // The caller's array is reduced in place.
    EXPECT_FLOAT_EQ(f[0], 10.0f);
    EXPECT_FLOAT_EQ(f[1], 350.0f);
    // Equal longitudes keep their input order: a before d.
    EXPECT_EQ(lista[1].Letra, 'a');
    EXPECT_EQ(lista[2].Letra, 'd');
    EXPECT_EQ(lista[3].Letra, 'c');
    EXPECT_EQ(lista[4].Letra, 'b');
    EXPECT_DOUBLE_EQ(lista[0].Longitud, -10.0);
    EXPECT_EQ(lista[0].Letra, 'b');
    EXPECT_DOUBLE_EQ(lista[5].Longitud, 370.0);
    EXPECT_EQ(lista[5].Letra, 'a');

    // At most 10 entries, whatever the letters say.
    std::vector<float> muchas(12, 5.0f);
    EXPECT_EQ(OrdenarLongitudes(muchas, "abcdefghijkl", lista), 10);
    EXPECT_EQ(OrdenarLongitudes(muchas, "ab", lista), 2);
}

class FiguraDeCarta : public ::testing::Test {
protected:
    void SetUp() override { antes_ = DominiosArmonicos; }
    void TearDown() override { DominiosArmonicos = antes_; }
    std::string antes_;
};

TEST_F(FiguraDeCarta, CuerposDelConjuntoArmonico) {
    // Positions by point letter: "lhvtemjsunpNSQ" indexes the array.
    const std::string letras = "lhvtemjsunpNSQ";
    std::vector<double> lon(14, 0.0);
    auto fijar = [&](char c, double x) { lon.at(letras.find(c)) = x; };
    fijar('e', 0);
    fijar('l', 25);
    fijar('h', 50);
    fijar('v', 75);
    fijar('m', 100);
    fijar('j', 125);
    fijar('s', 250);
    fijar('u', 180);  // not in the set: does not count

    DominiosArmonicos = "elhvmjs";
    TGruposFigura g;
    std::string guia, asa, nombre;
    EXPECT_EQ(ClasificarFiguraCarta(lon, letras, g, guia, asa, nombre), 6);
    EXPECT_EQ(nombre, "CESTA");
    EXPECT_EQ(asa, "s");
    EXPECT_EQ(g.Cuenta, 2);

    // Repeated letters count once; a letter without position (-1) is left out.
    DominiosArmonicos = "eelhvmjss";
    fijar('s', -1);
    EXPECT_EQ(ClasificarFiguraCarta(lon, letras, g, guia, asa, nombre), 4);
    EXPECT_EQ(nombre, "PESA");
    EXPECT_EQ(g.Grupos[1].Letras, "elhvmj");

    // Letters absent from the list, or past its first 14 positions, are left out.
    const std::string larga = letras + "CP";
    std::vector<double> lon16 = lon;
    lon16.push_back(200);
    lon16.push_back(300);
    DominiosArmonicos = "elhvmjXCP";
    EXPECT_EQ(ClasificarFiguraCarta(lon16, larga, g, guia, asa, nombre), 4);
    EXPECT_EQ(g.Grupos[1].Letras, "elhvmj");

    // A user's body set longer than 10: the first 10 bodies are classified.
    DominiosArmonicos = "lhvtemjsunpNSQ";
    fijar('s', 250);
    for (char c : std::string("tunpNSQ")) fijar(c, 10);
    ASSERT_NO_THROW(ClasificarFiguraCarta(lon, letras, g, guia, asa, nombre));
    EXPECT_EQ(g.Grupos[1].Letras.size() + (g.Cuenta > 1 ? g.Grupos[2].Letras.size() : 0), 10u);

    // Nothing with a position: vacio0.
    DominiosArmonicos = "elhvmjs";
    std::vector<double> nada(14, -1.0);
    EXPECT_EQ(ClasificarFiguraCarta(nada, letras, g, guia, asa, nombre), 5);
    EXPECT_EQ(nombre, "vacio0");
}
