// Implicit surfaces, crystal files, pad files and "anova.ryt".
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "entorno_escenas.h"
#include "foundations/colores.h"
#include "scenes3d/patches/superficies.h"

namespace pruebas_escenas {
namespace {

class Superficies : public EntornoEscenas {
protected:
    void SetUp() override {
        EntornoEscenas::SetUp();
        PrepararVistaKino("Xtal.Xtl", "ANOVA.PAD");
    }
    // The patches spooled so far (the view is the identity: model coordinates).
    std::vector<TParche> Volcados() {
        std::fflush(EstadoKino().Spool);
        const std::string b = LeerTodo(EstadoKino().RutaSpool);
        std::vector<TParche> v;
        for (std::size_t i = 0; i + TamanoRegistroParche <= b.size(); i += TamanoRegistroParche)
            v.push_back(RegistroAParche(reinterpret_cast<const std::uint8_t*>(b.data() + i)));
        return v;
    }
    // A description line: kind, a0 b0 c0, n, p1..p14.
    static std::string Linea(char tipo, const std::string& resto) { return std::string(1, tipo) + " " + resto; }
};

double Area(const TParche& p) {
    const TVector3 n = NormalDeParche(p);
    return 0.5 * std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
}

TEST_F(Superficies, ElPlanoDeLaVistaPoneCadaVerticeEnSuPlano) {
    EstadoKino().DireccionVista = {1.0f / 3, 2.0f / 3, 2.0f / 3};
    LeerDescripcionDeTexto(Lineas({"1 1 0.5 Plano", "ignorada",
                                   Linea('Z', "0 0 0 0 -1 1 -1 1 -1 1 0.3 4 4 4 0 0 180 1")}),
                           "plano.txt", 1, 1, 1);
    const auto v = Volcados();
    ASSERT_GT(v.size(), 10u);
    double area = 0;
    for (const TParche& p : v) {
        for (const TVector3& q : p.V)
            EXPECT_NEAR((double(q.x) + 2.0 * q.y + 2.0 * q.z) / 3.0, 0.3, 1e-6);
        area += Area(p);
        for (char c : p.Nombre) EXPECT_TRUE(c >= '1' && c <= '3') << p.Nombre;
    }
    // The plane's cut through the box: a hexagon-free area check is enough
    // that nothing is covered twice (the cut of a 2-cube by this plane is below 4 x 1.5).
    EXPECT_LT(area, 6.0);
    EXPECT_EQ(EstadoKino().NombreEscena, "Plano");
    EXPECT_DOUBLE_EQ(EstadoKino().Ambiente, 0.5);
}

TEST_F(Superficies, EsferaUnidadDeUnBloqueDePad) {
    // Pad block 1 is the identity about the origin: f = x^2 + y^2 + z^2, level 1.
    LeerDescripcionDeTexto(Lineas({"1 1 0.5 Esfera", "",
                                   Linea('A', "1 1 0 0 -1.5 1.5 -1.5 1.5 -1.5 1.5 1 20 20 20 0 1 120 1")}),
                           "esfera.txt", 1, 1, 1);
    const auto v = Volcados();
    ASSERT_GT(v.size(), 500u);
    std::array<std::uint8_t, 4> rojo{}, azul{};
    HsbACuaternaRgb(rojo, 0, 1, 1);
    HsbACuaternaRgb(azul, 120, 1, 1);
    double area = 0, peor = 0;
    int dentro = 0, fuera = 0;
    for (const TParche& p : v) {
        TVector3 c{};
        for (const TVector3& q : p.V) {
            const double f = double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z - 1.0;
            peor = std::max(peor, std::fabs(f));
            c.x += q.x / 3;
            c.y += q.y / 3;
            c.z += q.z / 3;
        }
        area += Area(p);
        // Whichever way a triangle's normal points, the side facing the
        // inside (f below the level) shows the first hue, the outside the second.
        const TVector3 n = p.Normal;
        const bool haciaDentro = n.x * c.x + n.y * c.y + n.z * c.z < 0.0f;
        EXPECT_EQ(p.Color1, haciaDentro ? rojo : azul);
        EXPECT_EQ(p.Color2, haciaDentro ? azul : rojo);
        (haciaDentro ? dentro : fuera)++;
    }
    EXPECT_GT(dentro, 0);
    EXPECT_GT(fuera, 0);
    // Within the stop rule: |f| x 1000 below the edge's value change (at most about 1).
    EXPECT_LT(peor, 1e-3);
    EXPECT_NEAR(area, 4 * M_PI, 0.02 * 4 * M_PI);
}

TEST_F(Superficies, UnaLineaConP1MayorQueP2TerminaLaDescripcion) {
    LeerDescripcionDeTexto(Lineas({"1 1 0.5 T", "",
                                   Linea('C', "0 0 0 0 2 1 -2 2 -2 2 0 3 3 3 0 1 0 1"),
                                   Linea('C', "0 0 0 0 -2 2 -2 2 -2 2 0 3 3 3 0 1 0 1")}),
                           "t.txt", 1, 1, 1);
    EXPECT_EQ(EstadoKino().Volcados, 0);
}

TEST_F(Superficies, CuentasQueRedondeanACeroSonUna) {
    const std::string linea = Linea('C', "0 0 0 0 -0.5 1.5 -0.5 1.5 -0.5 1.5 0 0.4 0.4 0.4 0 1 0 1");
    LeerDescripcionDeTexto(Lineas({"1 1 0.5 T", "", linea}), "t.txt", 1, 1, 1);
    const long long cero = EstadoKino().Volcados;
    ASSERT_GT(cero, 0);
    const std::string una = Linea('C', "0 0 0 0 -0.5 1.5 -0.5 1.5 -0.5 1.5 0 1 1 1 0 1 0 1");
    LeerDescripcionDeTexto(Lineas({"1 1 0.5 T", "", una}), "t.txt", 1, 1, 1);
    EXPECT_EQ(EstadoKino().Volcados, 2 * cero);
    // Counts are scaled by W, H and the age: 1 x 2 x 3 cells make more patches.
    const long long antes = EstadoKino().Volcados;
    LeerDescripcionDeTexto(Lineas({"1 1 0.5 T", "", una}), "t.txt", 3, 2, 1);
    EXPECT_GT(EstadoKino().Volcados - antes, cero);
}

TEST_F(Superficies, TipoADesplazaLaCajaPorLosPesosDelBloque) {
    Escribir("ANOVA.PAD", "A\r\n1 1.0 1\r\n3\r\n1 1 0 0\r\n2 0 1 0\r\n3 0 0 1\r\n");
    CerrarKino();
    PrepararVistaKino("Xtal.Xtl", "ANOVA.PAD");
    LeerDescripcionDeTexto(Lineas({"1 1 0.5 T", "", Linea('A', "1 0 0 0 -1 1 -1 1 -1 1 0.5 2 2 2 0 1 0 1")}),
                           "t.txt", 1, 1, 1);
    const TCajaGeneradora& g = EstadoKino().CajaGen;
    EXPECT_EQ(g.Min, (std::array<double, 3>{0, 1, 2}));
    EXPECT_EQ(g.Max, (std::array<double, 3>{2, 3, 4}));
    EXPECT_NEAR(g.Tolerancia, 0.0002, 1e-12);
    // With C > 0 the box stays as written.
    LeerDescripcionDeTexto(Lineas({"1 1 0.5 T", "", Linea('A', "1 1 0 0 -1 1 -1 1 -1 1 0.5 2 2 2 0 1 0 1")}),
                           "t.txt", 1, 1, 1);
    EXPECT_EQ(EstadoKino().CajaGen.Min, (std::array<double, 3>{-1, -1, -1}));
}

TEST_F(Superficies, ReglasDelTipoMas) {
    // x ruler 0..1 by 0.25: ticks at 0 .. 1 and the first beyond, 1.25; the
    // y ruler's step 0 and the z ruler's negative step are skipped.
    LeerDescripcionDeTexto(Lineas({"1 1 0.5 T", "", Linea('+', "0 0 0 0 0 1 0 1 0 1 0.1 0.25 0 -1 0 0 0 0")}),
                           "t.txt", 1, 1, 1);
    std::vector<TParche> ticks, lineas;
    std::vector<std::string> numeros;
    for (const TParche& p : Volcados()) {
        if (p.Nombre == "121323") ticks.push_back(p);
        else if (p.Nombre == "12") lineas.push_back(p);
        else numeros.push_back(p.Nombre);
        // Dark grey: a ruler must show on white.
        EXPECT_EQ(p.Color1[0], 89) << p.Nombre;
    }
    ASSERT_EQ(ticks.size(), 6u);
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        EXPECT_FLOAT_EQ(ticks[k].V[0].x, 0.25f * k);
        // Ticks along y then z, twice as long at even positions.
        EXPECT_FLOAT_EQ(ticks[k].V[1].y, k % 2 == 0 ? 0.2f : 0.1f);
        EXPECT_FLOAT_EQ(ticks[k].V[2].z, k % 2 == 0 ? 0.2f : 0.1f);
    }
    // A line joins each tick to the next up to the end, and the long ticks
    // carry their coordinate.
    ASSERT_EQ(lineas.size(), 5u);
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        EXPECT_FLOAT_EQ(lineas[k].V[0].x, 0.25f * k);
        EXPECT_FLOAT_EQ(lineas[k].V[1].x, 0.25f * (k + 1));
    }
    EXPECT_EQ(numeros, (std::vector<std::string>{"+0::7", "+0.5::7", "+1::7"}));
}

TEST_F(Superficies, CampoNoNumericoEsUnError) {
    EXPECT_THROW(LeerDescripcionDeTexto(Lineas({"1 1 0.5 T", "", Linea('C', "0 0 x 0 -1 1 -1 1 -1 1 0 1 1 1 0 1 0 1")}),
                                        "t.txt", 1, 1, 1),
                 std::runtime_error);
    EXPECT_THROW(LeerDescripcionDeTexto("uno dos\r\n", "t.txt", 1, 1, 1), std::runtime_error);
}

TEST_F(Superficies, ArchivosDeCristal) {
    TEstadoKino& e = EstadoKino();
    LeerCristalDeTexto("0 10 20 0 Vacio\r\n1 0 0 0 nunca\r\n", "c.xtl", e);
    EXPECT_TRUE(e.Cristal.empty());
    EXPECT_EQ(e.TituloCristal, "Vacio");
    EXPECT_DOUBLE_EQ(FuncionSuperficie('X', 0.3, 0.1, 0.7), 1.0);

    LeerCristalDeTexto("1 0 0 0.25 Uno\r\n1 90 0 0 dos\r\n0.00001 0 0 0 fin\r\n1 0 90 0 no\r\n", "c.xtl", e);
    ASSERT_EQ(e.Cristal.size(), 2u);
    EXPECT_EQ(e.TituloCristal, "Uno");
    e.K = 1.0;
    // cos(2 pi (x - 0.25)) cos(2 pi z) at x = 0.25, z = 0.5: 1 x (-1).
    EXPECT_NEAR(FuncionSuperficie('X', 0.25, 0.9, 0.5), -1.0, 1e-6);
    EXPECT_TRUE(e.MostrarCristal);

    std::string doce, trece;
    for (int i = 0; i < 12; ++i) doce += "1 " + std::to_string(i * 7) + " 5 0 onda\r\n";
    trece = doce + "1 3 3 0 una de mas\r\n";
    EXPECT_NO_THROW(LeerCristalDeTexto(doce, "c.xtl", e));
    EXPECT_EQ(e.Cristal.size(), 12u);
    EXPECT_THROW(LeerCristalDeTexto(trece, "c.xtl", e), std::out_of_range);

    EXPECT_EQ(ResolverArchivoCristal("Madrid"), "Xtal.Xtl");
    EXPECT_EQ(ResolverArchivoCristal(" sal.xtl "), "sal.xtl");
    EXPECT_EQ(ResolverArchivoCristal("SAL.XTL"), "Xtal.Xtl");
    EXPECT_EQ(ResolverArchivoCristal("../../etc/sal.xtl"), "sal.xtl");
}

TEST_F(Superficies, UnPadDeCatorceBloquesGuardaDoceYEscribeCatorce) {
    std::string pad;
    for (int b = 1; b <= 14; ++b) {
        const std::string d = std::to_string(b);
        pad += "B\r\n1 0.5 2\r\n4\r\n" + d + " " + d + " 0 0\r\n0 0 " + d + " 0\r\n0 0 0 2\r\n9 9 9 9\r\n";
    }
    TEstadoKino& e = EstadoKino();
    const std::string ryt = LeerPadDeTexto(pad, "p.PAD", e);
    ASSERT_EQ(e.Pad.size(), 12u);
    EXPECT_EQ(e.Pad[11].Pesos, (std::array<double, 3>{14, 0, 0}));
    EXPECT_DOUBLE_EQ(e.Pad[11].Matriz[0][0], 1.0 / 14);
    EXPECT_DOUBLE_EQ(e.Pad[10].Pesos[0], 11);
    std::size_t n = 0;
    for (std::size_t p = ryt.find("q fantome"); p != std::string::npos; p = ryt.find("q fantome", p + 1)) ++n;
    EXPECT_EQ(n, 14u);
    const std::string primero =
        "n Fine ANOIVE\r\n"
        "q fantome\r\n"
        " -1.0  0 1.0 1.0 equ t=0.0 a=0.65 \r\n"
        "   1.000000000   0.000000000   0.000000000 0.0 0.0 off\r\n"
        "   0.000000000   1.000000000   0.000000000 0.0\r\n"
        "   0.000000000   0.000000000   0.500000000 0.0\r\n"
        "       1.00000       0.00000       0.00000\r\n"
        "q fantome\r\n"
        " -1.0  45 1.0 1.0 equ t=0.0 a=0.65 \r\n"
        "   0.500000000   0.000000000   0.000000000 0.0 0.0 off\r\n";
    EXPECT_EQ(ryt.substr(0, primero.size()), primero);
    const std::string ultimo =
        "q fantome\r\n"
        " -1.0  495 1.0 1.0 equ t=0.0 a=0.65 \r\n"
        "   0.071428571   0.000000000   0.000000000 0.0 0.0 off\r\n"
        "   0.000000000   0.071428571   0.000000000 0.0\r\n"
        "   0.000000000   0.000000000   0.500000000 0.0\r\n"
        "      14.00000       0.00000       0.00000\r\n"
        "fin\r\n\r\n";
    ASSERT_GE(ryt.size(), ultimo.size());
    EXPECT_EQ(ryt.substr(ryt.size() - ultimo.size()), ultimo);
    EXPECT_EQ(ryt.find(" -1.0  540"), std::string::npos);
}

TEST_F(Superficies, MatrizCasiSingularQuedaComoSeLeyo) {
    TEstadoKino& e = EstadoKino();
    LeerPadDeTexto("S\r\n1 1 1\r\n3\r\n0 1 2 3\r\n0 2 4 6\r\n0 1 1 1\r\n", "p.PAD", e);
    ASSERT_EQ(e.Pad.size(), 1u);
    EXPECT_EQ(e.Pad[0].Matriz[1], (std::array<double, 3>{2, 4, 6}));
}

// The scene of the pad file is made at set-up and put in the working folder
// only when the drawing ends whole.
TEST_F(Superficies, EscenaAnovaEnLaCarpetaDeTrabajoAlTerminar) {
    EXPECT_FALSE(fs::exists(carpeta_ / "anova.ryt"));
    EXPECT_EQ(EstadoKino().TituloCristal, "Cristal de prueba");
    CerrarKino();
    const std::string ryt = LeerTodo(carpeta_ / "anova.ryt");
    EXPECT_EQ(ryt.rfind("n Fine ANOIVE\r\nq fantome\r\n", 0), 0u);
}

}  // namespace
}  // namespace pruebas_escenas

namespace pruebas_escenas {
namespace {

TEST_F(Superficies, ValoresDeLasFuncionesEnPuntosCalculadosAMano) {
    TEstadoKino& e = EstadoKino();
    e.K = 1.0;
    e.B = 1.0;
    e.C = 0.0;
    e.A = 0.0;
    struct Caso {
        char tipo;
        double x, y, z, valor;
    };
    const Caso casos[] = {
        {'C', 0, 0, 0, -1.0},
        {'C', 2, 0, 0, 3.0},                              // (4 - 1)(0 - 1)(0 - 1)
        {'T', 0, 0, 0, 4.25 * 4.25},                      // four distances sqrt(4.25)
        {'V', 0, 0.3, 0, 1.0},                            // atan(0) = 0
        {'O', 0.5, 0.5, 0, 0.0},                          // atan(2z) = 0
        {'b', 0.9, 0, 0, 1.0},                            // B / d1 with d1 = 1
        {'U', 1, 0, 0, 10.0 / 99.0 + 0.0001015313},       // ln 1 = 0
        {'E', 0.4, 0, 0, std::sin(2 * M_PI * 0.5) / 0.5},  // B sin(2 pi d1) / d1, d1 = 0.5
        {'e', 0.15, 0, 0, std::sin(2 * M_PI * 0.25) / 0.0625},
        {'Z', 1, 2, 3, 3.0},                              // the view direction (0, 0, 1)
    };
    for (const Caso& c : casos) EXPECT_NEAR(FuncionSuperficie(c.tipo, c.x, c.y, c.z), c.valor, 1e-9) << c.tipo;
    // "VW" turns the point of "P" by the fixed 4 x 4 matrix: (x, 0, 0, 0) becomes (x, 0, x, x) / sqrt 3.
    e.Girar = true;
    const double s = 0.3 / std::sqrt(3.0);
    EXPECT_NEAR(FuncionSuperficie('P', 0.3, 0, 0),
                std::cos(2 * M_PI * s) * std::cos(0.0) * std::cos(2 * M_PI * s) * std::cos(2 * M_PI * s), 1e-9);
    e.Girar = false;
}

TEST_F(Superficies, CortesLentosQuedanEnElRegistro) {
    // A steep function cut on a long edge needs many regula falsi steps.
    EstadoKino().Tipo = 'U';
    EstadoKino().Nivel = 0.0;
    const TVector3 p = CortarArista({0.0001f, 0, 0}, {50, 0, 0}, FuncionSuperficie('U', 0.0001, 0, 0),
                                    FuncionSuperficie('U', 50, 0, 0));
    EXPECT_GT(p.x, 1.0f);
    CerrarKino();
    const std::string log = LeerTodo(carpeta_ / "view.zil");
    const std::size_t at = log.find("Cut at ");
    ASSERT_NE(at, std::string::npos);
    // "Cut at " + spooled (6) + steps (4) + f (12.6) + f0 (9.3) + f1 (9.3).
    const std::string linea = log.substr(at, log.find("\r\n", at) - at);
    EXPECT_EQ(linea.size(), 7u + 6 + 4 + 12 + 9 + 9) << linea;
    EXPECT_EQ(linea.substr(7, 6), "     0");
}

}  // namespace
}  // namespace pruebas_escenas
