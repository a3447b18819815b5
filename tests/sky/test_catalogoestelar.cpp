// The catalogue files: where the bright-star catalogue is found, the columns
// of a bright-star line, the constellation run, the listings "yale.dis" and
// "yale.zil", the next-record readers and the globe's bright-star pair.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "entorno_cielo.h"
#include "sky/catalogoestelar.h"

using namespace pruebas_cielo;

namespace {

// Three unnumbered Ari stars, two Tau stars (one numbered), one line whose
// declination is minus zero degrees and 30 minutes in text form, one whose
// radian columns hold no number, and an empty last line.
std::vector<std::string> LineasFixture() {
    const double g = std::numbers::pi / 180.0;
    return {
        LineaYale(31.0 * g, 20.0 * g, 206, "B8", "02:04:00", "+20:00", "99", "Ari", "Primera"),
        LineaYale(32.0 * g, 21.0 * g, 350, "K0", "02:08:00", "+21:00", "99", "Ari"),
        LineaYale(33.0 * g, 22.0 * g, 512, "A2", "02:12:00", "+22:00", "99", "Ari"),
        LineaYale(66.0 * g, 16.5 * g, 85, "K5", "04:24:00", "+16:30", " 1", "Tau", "Aldebaran"),
        LineaYale(67.0 * g, -0.5 * g, -146, "A1", "04:28:00", "-00:30", "99", "Tau"),
        "        no hay coordenadas en esta linea",
        LineaYale(68.0 * g, 10.0 * g, 1249, "M ", "04:32:00", "+10:00", "99", "Tau"),
        "",
    };
}

std::vector<std::string> LineasDe(const std::string& texto) { return DividirLineas(texto); }

}  // namespace

class CatalogoEstelar : public EntornoCielo {};

TEST_F(CatalogoEstelar, DondeSeBuscaElCatalogo) {
    // Only in the fixed catalogue folder ("c:\yale" stands for yale/ here).
    Escribir("yale/yalestar.nov", Lineas({LineasFixture()[0]}));
    ASSERT_TRUE(AbrirCatalogoYale());
    TEstrellaYale e;
    ASSERT_TRUE(LeerEstrellaYale(e));
    EXPECT_EQ(e.Nombre, "Primera");
    EXPECT_FALSE(LeerEstrellaYale(e));
    // The pair closes the catalogue itself, without "yale.zil"; its one line
    // agrees, so no empty "yale.dis" is left either.
    EXPECT_FALSE(CatalogoEstelarAbierto());
    EXPECT_FALSE(Existe("yale.dis"));
    EXPECT_FALSE(Existe("yale.zil"));
    EXPECT_FALSE(LeerEstrellaYale(e));

    // A catalogue folder whose path is longer than 70 characters is used whole.
    const std::string largo(90, 'c');
    CarpetaCatalogo = "c:\\" + largo;
    EXPECT_FALSE(AbrirCatalogoEstelar("", "yalestar.nov"));
    Escribir(largo + "/yalestar.nov", Lineas({LineasFixture()[1]}));
    ASSERT_TRUE(AbrirCatalogoEstelar("", "yalestar.nov"));
    ASSERT_TRUE(LeerRegistroYale(e));
    EXPECT_NEAR(e.Magnitud, 3.50, 1e-12);
    CerrarCatalogoEstelar(true);

    // The working folder comes first, its name matched regardless of case.
    Escribir("YaleStar.NOV", Lineas({LineasFixture()[2]}));
    ASSERT_TRUE(AbrirCatalogoEstelar("", "yalestar.nov"));
    ASSERT_TRUE(LeerRegistroYale(e));
    EXPECT_NEAR(e.Magnitud, 5.12, 1e-12);
    CerrarCatalogoEstelar(true);
}

TEST_F(CatalogoEstelar, EnNingunSitioNoSeEscribeNada) {
    TEstrellaYale e;
    EXPECT_FALSE(AbrirCatalogoYale());
    EXPECT_FALSE(LeerEstrellaYale(e));
    EXPECT_FALSE(CatalogoEstelarAbierto());
    EXPECT_FALSE(Existe("yale.dis"));
    EXPECT_FALSE(Existe("yale.zil"));
}

TEST_F(CatalogoEstelar, ColumnasRachaDeConstelacionYDiscrepancias) {
    Escribir("yalestar.nov", Lineas(LineasFixture()));
    ASSERT_TRUE(AbrirCatalogoEstelar("", "yalestar.nov"));
    std::vector<TEstrellaYale> leidas;
    TEstrellaYale e;
    while (LeerRegistroYale(e)) leidas.push_back(e);
    CerrarCatalogoEstelar(false);
    // The line without coordinates and the empty line are passed over; the
    // pass goes on to the end.
    ASSERT_EQ(leidas.size(), 6u);

    const TEstrellaYale& p = leidas[0];
    EXPECT_NEAR(p.AscensionRecta, 31.0, 1e-4);
    EXPECT_NEAR(p.Declinacion, 20.0, 1e-4);
    EXPECT_NEAR(p.AscensionTexto, 31.0, 1e-12);
    EXPECT_NEAR(p.DeclinacionTexto, 20.0, 1e-12);
    EXPECT_NEAR(p.Magnitud, 2.06, 1e-12);
    EXPECT_EQ(p.Clase, "B8");
    EXPECT_EQ(p.Constelacion, "Ari");
    EXPECT_EQ(p.Nombre, "Primera");
    EXPECT_EQ(p.TieneNombre, 1);
    EXPECT_EQ(leidas[1].TieneNombre, 0);
    EXPECT_EQ(leidas[5].Clase, "M");
    EXPECT_NEAR(leidas[2].Magnitud, 5.12, 1e-12);
    EXPECT_NEAR(leidas[4].Magnitud, -1.46, 1e-12);

    // "99" stars are numbered in file order; a new constellation restarts the
    // count, and a numbered star keeps its number while counting.
    const int numeros[] = {1, 2, 3, 1, 2, 3};
    for (std::size_t i = 0; i < leidas.size(); ++i) EXPECT_EQ(leidas[i].NumeroEnConstelacion, numeros[i]) << i;
    EXPECT_EQ(leidas[3].NumeroTexto, " 1");

    // Listed: the minus-zero declination (its text reads +0.5), the line
    // without coordinates and the empty line; agreeing lines are not.
    EXPECT_NEAR(leidas[3].DeclinacionTexto, 16.5, 1e-12);
    EXPECT_NEAR(leidas[3].Declinacion, 16.5, 1e-4);
    const auto dis = LineasDe(Trabajo("yale.dis"));
    ASSERT_EQ(dis.size(), 3u);
    EXPECT_EQ(dis[0], LineasFixture()[4]);
    EXPECT_EQ(dis[1], LineasFixture()[5]);
    EXPECT_EQ(dis[2], "");
    EXPECT_NEAR(leidas[5].Magnitud, 12.49, 1e-12);
}

// Radian columns that hold a number but no place on the sky are refused
// like columns with no number: no star at infinity, no count made.
TEST_F(CatalogoEstelar, RadianesFueraDelCieloSeRechazan) {
    const double g = std::numbers::pi / 180.0;
    const std::string base = LineaYale(31.0 * g, 20.0 * g, 206, "B8", "02:04:00", "+20:00", "99", "Ari");
    struct Caso {
        const char* ra;   // columns 1-8
        const char* dec;  // columns 9-17
        bool vale;
    } casos[] = {{"  1e308 ", " 0.349066", false}, {"0.541052", "   1e308 ", false}, {"-1e308  ", " 0.349066", false},
                 {"     inf", " 0.349066", false}, {"     nan", " 0.349066", false}, {"7.000000", " 0.349066", false},
                 {"-0.10000", " 0.349066", false}, {"0.541052", " 1.600000", false}, {"0.541052", "-1.600000", false},
                 {"6.283185", " 1.570796", true},  {"0.000000", "-1.570796", true}};
    for (const Caso& c : casos) {
        std::string linea = base;
        linea.replace(0, 8, c.ra);
        linea.replace(8, 9, c.dec);
        EstadisticaCatalogo = TEstadisticaCatalogo{};
        TEstrellaYale e;
        bool disiente = false;
        EXPECT_EQ(LeerLineaCatalogoYale(linea, e, disiente), c.vale) << c.ra << "|" << c.dec;
        if (c.vale) {
            EXPECT_TRUE(std::isfinite(e.AscensionRecta) && std::isfinite(e.Declinacion));
        } else {
            EXPECT_EQ(EstadisticaCatalogo.CuentaConstelacion, 0) << c.ra << "|" << c.dec;
        }
    }
}

TEST_F(CatalogoEstelar, ListadoDeClasesDeMagnitud) {
    Escribir("yalestar.nov", Lineas(LineasFixture()));
    ASSERT_TRUE(AbrirCatalogoEstelar("", "yalestar.nov"));
    TEstrellaYale e;
    while (LeerRegistroYale(e)) {
    }
    CerrarCatalogoEstelar(false);
    const auto zil = LineasDe(Trabajo("yale.zil"));
    // No deep-sky objects: 141 class lines, one empty line, nothing more.
    ASSERT_EQ(zil.size(), 142u);
    EXPECT_EQ(zil[141], "");
    EXPECT_NE(Trabajo("yale.zil").find("\r\n"), std::string::npos);
    EXPECT_EQ(zil[0], " -20  7.38905610      0       0");
    // -1.46 counts in class -15, 0.85 in 8 (rounded to tenths), 2.06 in 21;
    // 12.49 lies beyond the last class and is not counted.
    EXPECT_EQ(zil[5], " -15  4.48168907      1       1");
    EXPECT_EQ(zil[28], "   8  0.44932896      1       2");
    EXPECT_EQ(zil[41], "  21  0.12245643      1       3");
    EXPECT_EQ(zil[140], " 120  0.00000614      0       5");

    // Kind letters counted by a deep-sky pass follow the empty line.
    ASSERT_TRUE(AbrirCatalogoEstelar("", "yalestar.nov"));
    for (char c : std::string("GGNabcdefghijklm")) ContarTipoObjeto(c);
    CerrarCatalogoEstelar(false);
    const auto conTipos = LineasDe(Trabajo("yale.zil"));
    ASSERT_EQ(conTipos.size(), 142u + 12u);
    EXPECT_EQ(conTipos[142], "G    2");
    EXPECT_EQ(conTipos[153], "j    1");
}

TEST_F(CatalogoEstelar, CatalogoEnviadoCompleto) {
    CopiarEnviado("yalestar.nov", "yalestar.nov");
    ASSERT_TRUE(AbrirCatalogoEstelar("", "yalestar.nov"));
    int n = 0;
    TEstrellaYale e;
    int esperadas = 0;
    while (LeerRegistroYale(e)) {
        ++n;
        // Radian and text forms agree everywhere except where the text form
        // loses the sign: "-00:mm" with a declination below 0.
        const double dDec = std::fabs(e.Declinacion - e.DeclinacionTexto);
        const double dRa = std::fabs(e.AscensionRecta - e.AscensionTexto);
        if (dDec > 0.01 || dRa > 0.01) {
            EXPECT_GT(e.Declinacion, -1.0);
            EXPECT_LT(e.Declinacion, 0.0);
            EXPECT_NEAR(e.DeclinacionTexto, -e.Declinacion, 0.01);
            EXPECT_LE(dRa, 0.01);
            ++esperadas;
        }
    }
    CerrarCatalogoEstelar(false);
    EXPECT_EQ(n, 9096);
    EXPECT_EQ(esperadas, 72);
    const auto dis = LineasDe(Trabajo("yale.dis"));
    EXPECT_EQ(dis.size(), 72u);
    for (const std::string& l : dis) EXPECT_EQ(l.substr(66, 4), "-00:") << l;
    // Every star counted into a class: the running total reaches 9096.
    const auto zil = LineasDe(Trabajo("yale.zil"));
    ASSERT_GE(zil.size(), 141u);
    EXPECT_EQ(zil[140].substr(zil[140].size() - 8), "    9096");
}

TEST_F(CatalogoEstelar, LectoresDeOtrasLineas) {
    // The star model: an empty line is passed over.
    Escribir("modelo.mod", Lineas({"*Tau 87;Aldebaran;04:35:55.2;r16:30:33;K5|III;0.85;1457;<20,1,1>;;2000", "",
                                   "*Vir 67;Spica;13:25:11.6;r-11:09:41;B1|III;0.98;5056;<219,1,1>;;2000"}));
    ASSERT_TRUE(AbrirCatalogoEstelar("", "modelo.mod"));
    TEstrellaFija f;
    ASSERT_TRUE(LeerEstrellaModelo(f));
    EXPECT_EQ(f.Nombre, "Aldebaran");
    EXPECT_EQ(f.Designacion, "87");
    ASSERT_TRUE(LeerEstrellaModelo(f));
    EXPECT_EQ(f.Nombre, "Spica");
    EXPECT_FALSE(LeerEstrellaModelo(f));
    CerrarCatalogoEstelar(true);

    // The faint-star list: a line the parser refuses is passed over.
    Escribir("debiles.txt", Lineas({"sin campos", "a|b|05h55m10.3s+07:24:25|0.50 x 1.2|MK.5 III|x"}));
    ASSERT_TRUE(AbrirCatalogoEstelar("", "debiles.txt"));
    TEstrellaBarras b;
    ASSERT_TRUE(LeerEstrellaDebil(b));
    EXPECT_NEAR(b.AscensionRecta, 88.8, 0.1);
    EXPECT_FALSE(LeerEstrellaDebil(b));
    CerrarCatalogoEstelar(true);

    // The deep-sky list: a blank line is no object.
    Escribir("cielo.txt", Lineas({"   "}));
    ASSERT_TRUE(AbrirCatalogoEstelar("", "cielo.txt"));
    TObjetoCielo o;
    EXPECT_FALSE(LeerObjetoCielo(o));
    CerrarCatalogoEstelar(true);
}

TEST(CatalogoEstelarTextos, SexagesimalRecorteYListas) {
    struct Caso {
        const char* modo;
        const char* texto;
        double valor;
    } casos[] = {
        {"h", "01:30:00", 1.5},    {"h", "23:59:60", 24.0},  {"g", "+29:05:00", 29.0 + 5.0 / 60.0},
        {"g", "-01:30:00", -1.5},  {"g", "-00:30:00", 0.5},  {"g", "  206:00:00", 206.0},
        {"g", " -146:00:00", -146}, {"g", "xx:30:00", 0.5},  {"h", "5", 5.0},
        {"h", "", 0.0},
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(LeerSexagesimal(c.modo, c.texto), c.valor) << c.texto;

    EXPECT_EQ(RecortarBlancos("  Betelgeuse \t "), "Betelgeuse \t");
    EXPECT_EQ(RecortarBlancos("    "), "");
    EXPECT_TRUE(EnListaComas("Ori", ",Tau,Ori,"));
    EXPECT_FALSE(EnListaComas("Or", ",Tau,Ori,"));
    EXPECT_FALSE(EnListaComas("Ori", "Ori"));

    // The globe's size factor from the magnitude.
    EXPECT_DOUBLE_EQ(TamanoDeMagnitud(-1.46), 0.995);
    EXPECT_DOUBLE_EQ(TamanoDeMagnitud(-3.0), 1.0);
    EXPECT_DOUBLE_EQ(TamanoDeMagnitud(8.0), 0.0);
}
