// Swinging surfaces: the crystal's colours, the ring that stops swinging,
// the cell skipping of the ring codes, the spherical-harmonic body against
// closed-form Legendre functions and the "muchos" file layout.
#include <cmath>
#include <sstream>

#include "chartdrawing/enlaces.h"
#include "foundations/colores.h"
#include "harmonics/legendre.h"
#include "scenes3d/models/vaivenes.h"
#include "signal/fourierfases.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

// Runs the swinging-surface generator and checks the triangle blocks it writes against shapes that
// can be worked out by hand. Most tests go through Correr, which sets the options, calls
// GenerarVaivenes and splits vaiven.ptc into blocks; others parse the text of TextoVaiven directly
// or look at the raw lines. The active harmonics, the input file and the swing offset are globals,
// so the fixture puts them back after each test.
std::vector<std::string> LineasDe(const std::string& t) {
    std::vector<std::string> v;
    std::size_t i = 0;
    while (i < t.size()) {
        std::size_t j = t.find("\r\n", i);
        if (j == std::string::npos) j = t.size();
        v.push_back(t.substr(i, j - i));
        i = j + 2;
    }
    return v;
}

// Blocks of a file: count line, then six lines a triangle.
struct TBloque {
    // The number on the count line, not the triangles read: with 999999 the two differ, and
    // Vert.size() / 3 gives the real number.
    long Cuenta;
    std::vector<std::string> Color;           // first colour line of each triangle
    std::vector<std::array<double, 3>> Vert;  // all vertices
};
// A triangle is a name line, two colour lines and three vertex lines, so the first colour is at i
// + 1 and the vertices at i + 3 to i + 5. The line after a block must be the next count, since
// std::stol throws on text that is not a number.
std::vector<TBloque> Bloques(const std::string& t) {
    const auto l = LineasDe(t);
    std::vector<TBloque> v;
    std::size_t i = 0;
    while (i < l.size()) {
        TBloque b;
        b.Cuenta = std::stol(l[i++]);
        // 999999 stands for "patches to the end of the file".
        for (long k = 0; k < b.Cuenta && i + 6 <= l.size(); ++k) {
            b.Color.push_back(l[i + 1]);
            for (int j = 3; j < 6; ++j) {
                std::istringstream s(l[i + j]);
                std::array<double, 3> p{};
                s >> p[0] >> p[1] >> p[2];
                b.Vert.push_back(p);
            }
            i += 6;
        }
        v.push_back(b);
    }
    return v;
}

// Builds the expected colour line as text, four columns of width 4 with a last value of 0, so that
// it can be compared with the file without parsing.
std::string LineaColorHsb(double tono, double sat, double valor) {
    std::array<std::uint8_t, 4> q{};
    HsbACuaternaRgb(q, tono, sat, valor);
    char b[32];
    std::snprintf(b, sizeof b, "%4d%4d%4d%4d", q[0], q[1], q[2], 0);
    return b;
}

class Vaivenes : public EntornoEscenas {
protected:
    void SetUp() override {
        EntornoEscenas::SetUp();
        activos_ = ArmonicosActivosDibujo;
        DesplazamientoVaiven = {};
    }
    // The globals outlive the test, so they are reset here before the base fixture is torn down;
    // otherwise the harmonics or input file of one test would reach the next.
    void TearDown() override {
        ArmonicosActivosDibujo = activos_;
        ArchivoEntradaAjusta.clear();
        ReiniciarFiltroDeTerminos();
        DesplazamientoVaiven = {};
        EntornoEscenas::TearDown();
    }
    // Returns the blocks of the file just written and leaves the generator's notes in notas_. The
    // letters in v.Puntos select which points take part: "j" is among them, "x" is not.
    std::vector<TBloque> Correr(const std::string& opciones, const std::vector<TPuntoAnillo>& puntos = {}) {
        Opciones(opciones);
        TValoresLibra v;
        v.H = 2.3, v.W = 1.4, v.Puntos = "elhvmjs";
        notas_ = GenerarVaivenes(puntos, v);
        return Bloques(LeerTodo(carpeta_ / "vaiven.ptc"));
    }
    std::string activos_;
    std::vector<std::string> notas_;
};

}  // namespace

TEST_F(Vaivenes, CristalDeVeintisieteEsferas) {
    const auto b = Correr("crystal r0=0.2 x0=5 angular=8 radial=4");
    ASSERT_EQ(b.size(), 27u);
    int colores = 0;
    for (std::size_t n = 0; n < b.size(); ++n) {
        // Block n counts in base 3 as t, u, i. Block 5 is 0, 1, 2: all different, so it is
        // saturated, and its centre is (0, -1, 2) because u runs down the y axis. The six orders
        // of 0, 1, 2 give the six coloured spheres.
        const int t = int(n / 9), u = int(n / 3 % 3), i = int(n % 3);
        const bool distintos = t != u && i != u && i != t;
        EXPECT_EQ(b[n].Cuenta, 4 * 2 * 8);
        EXPECT_EQ(b[n].Color[0], LineaColorHsb(50, distintos ? 1 : 0, 1)) << n;
        colores += distintos;
        // The lattice point is the centre ("x0=" has no effect): radius 0.2 around it.
        for (const auto& p : b[n].Vert)
            EXPECT_NEAR(std::hypot(p[0] - t, p[1] + u, p[2] - i), 0.2, 2e-4);
    }
    EXPECT_EQ(colores, 6);
}

TEST_F(Vaivenes, AnilloSinAmplitudEsToroSimple) {
    ArmonicosActivosDibujo = "3,5";
    const auto b = Correr("anillo amax=0 r0=1 angular=12 radial=6", {{"j", 40, 0, 1}, {"x", 10, 0, 1}});
    // Two rings of the one taking-part planet, then the axis ring.
    ASSERT_EQ(b.size(), 3u);
    // The distance from the circle of radius 1 in the xy plane must be the tube radius, 0.125, at
    // every vertex. The axis ring, block 2, is not a torus of this size and is checked by its grey
    // colour only.
    for (std::size_t n = 0; n < 2; ++n)
        for (const auto& p : b[n].Vert)
            EXPECT_NEAR(std::hypot(std::hypot(p[0], p[1]) - 1, p[2]), 0.125, 2e-4);
    EXPECT_EQ(b[0].Color[0], LineaColorHsb(TonoPorArmonico(3), 1, 1));
    EXPECT_EQ(b[2].Color[0], LineaColorHsb(0, 0, 0.8));
}

TEST_F(Vaivenes, CodigosDeAnilloSaltanCeldas) {
    // angular 12, radial 4, k 1: M = 12, N = 4 before the code's changes.
    Opciones("angular=12 radial=4");
    // Two triangles for each cell kept. "AQ" keeps 18/3 x 6/3 = 12 cells, so 24 triangles; "Aq",
    // "Ar" and "Aa" each keep 24 cells by different routes, so 48.
    const struct {
        const char* codigo;
        long triangulos;
    } casos[] = {
        {"A", 2 * 12 * 4},
        {"AQ", 2 * 6 * 2},   // M 18, N 6: every third cell in both directions
        {"Aq", 2 * 24},      // half of 12 x 4
        {"Ar", 2 * 12 * 2},  // N 8, j multiple of 4
        {"Aa", 2 * 6 * 4},   // M 24, i multiple of 4
    };
    for (const auto& c : casos) {
        TLlamadaVaiven l;
        l.Codigo = c.codigo, l.A = 0.25, l.B = 1, l.C = 1;
        const auto b = Bloques(TextoVaiven(l));
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].Cuenta, c.triangulos) << c.codigo;
    }
}

TEST_F(Vaivenes, CuerpoArmonicoContraLegendreCerrado) {
    // Without Condon-Shortley sign, x = -sin(latitude), N(n, m) = 2 pi/(2n+1) (n+m)!/(n-m)!/2 for m > 0.
    const struct {
        // The factorial ratio is written out in norma: (2, 1) has 3!/1! = 6, (3, 2) has 5!/1! =
        // 120 and (1, 1) has 2!/0! = 2.
        int n, m;
        double (*p)(double);
        double norma;
    } casos[] = {
        {2, 1, [](double x) { return 3 * x * std::sqrt(1 - x * x); }, 2 * M_PI / 5 * 6 / 2},
        {3, 2, [](double x) { return 15 * x * (1 - x * x); }, 2 * M_PI / 7 * 120 / 2},
        {1, 1, [](double x) { return std::sqrt(1 - x * x); }, 2 * M_PI / 3 * 2 / 2},
    };
    const double a = 0.7, b = 1.5, d = 25;
    for (const auto& c : casos)
        for (double lon : {0.0, 37.0, 200.0})
            for (double lat : {-60.0, -10.0, 0.0, 45.0, 80.0}) {
                const double x = -std::sin(lat * M_PI / 180);
                // Amplitude a scales the normalised harmonic, d turns it in longitude and b is the
                // mean radius. At latitude 0, x is 0, so the (2, 1) and (3, 2) bodies have radius
                // b there whatever the longitude.
                const double esperado = a * std::cos(c.m * (lon - d) * M_PI / 180) * c.p(x) / std::sqrt(c.norma) + b;
                EXPECT_NEAR(RadioArmonicoVaiven(c.n, c.m, a, b, d, lon, lat), esperado, 1e-9)
                    << c.n << "," << c.m << " " << lon << " " << lat;
            }
    // The written vertices lie at that radius (four decimals in the file).
    Opciones("nlege=2 mlege=1 a5=8 h5=5");
    TLlamadaVaiven l;
    l.Codigo = "C", l.A = a, l.B = b, l.D = d, l.Edad = 0.5;
    const auto bl = Bloques(TextoVaiven(l));
    ASSERT_EQ(bl.size(), 1u);
    EXPECT_EQ(bl[0].Cuenta, 8 * 2 * 5);
    for (const auto& p : bl[0].Vert) {
        const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // Undoes the file's axes: longitude 0 points along -y and grows towards +x, hence atan2(x,
        // -y). The tolerance is wider than above because the angles come from rounded coordinates.
        const double lat = std::asin(p[2] / r) * 180 / M_PI, lon = std::atan2(p[0], -p[1]) * 180 / M_PI;
        EXPECT_NEAR(r, RadioArmonicoVaiven(2, 1, a, b, d, lon, lat), 2e-3);
    }
}

TEST_F(Vaivenes, CalabazaMuchosUnaCabeceraSinMasCuentas) {
    // Reference-field layout: heading, then m n g h in columns 1-2, 3-4, 5-12, 13-20 with the model name.
    Escribir("campo.dat",
             "IGRF95 tabla de prueba\r\n"
             " 0 1   100.0     0.0 IGRF95\r\n"
             " 1 1    30.0    40.0 IGRF95\r\n"
             " 0 2    20.0     0.0 IGRF95\r\n"
             " 2 2    10.0    -5.0 IGRF95\r\n");
    // File name and model name, separated by a bar; the model name matches the one that ends each
    // row above.
    ArchivoEntradaAjusta = "campo.dat|IGRF95";
    ArmonicosActivosDibujo = "1-2";
    Opciones("calabaza muchos amax=0.002 r0=1 a5=6 h5=4");
    TValoresLibra v;
    v.H = 2, v.W = 2, v.Edad = 1;
    notas_ = GenerarVaivenes({}, v);
    EXPECT_TRUE(notas_.empty());
    const auto l = LineasDe(LeerTodo(carpeta_ / "vaiven.ptc"));
    ASSERT_GT(l.size(), 1u);
    EXPECT_EQ(l[0], "999999");
    ASSERT_EQ((l.size() - 1) % 6, 0u);
    // Cells with corners of different dominant degrees are split: more than the 24 plain cells.
    EXPECT_GT((l.size() - 1) / 6, 2u * 24);
    // The name line of each triangle is empty. A second count line between the blocks would shift
    // the groups of six and break this check or the one on the remainder.
    for (std::size_t i = 1; i < l.size(); i += 6) EXPECT_EQ(l[i], "") << i;
    // The file is read through the patch reader.
    EXPECT_EQ(Leer(LeerTodo(carpeta_ / "vaiven.ptc")).size(), (l.size() - 1) / 6);
}

// With no usable coefficients the run does not throw: it writes the heading alone and leaves
// exactly one note.
TEST_F(Vaivenes, CalabazaMuchosSinCoeficientesLoDice) {
    ArmonicosActivosDibujo = "1-2";
    const struct {
        const char* archivo;
    } casos[] = {{""}, {"vacio.dat"}, {"falta.dat"}};
    Escribir("vacio.dat", "sin numeros\r\n");
    for (const auto& c : casos) {
        ArchivoEntradaAjusta = c.archivo;
        const auto b = Correr("calabaza muchos");
        EXPECT_EQ(LeerTodo(carpeta_ / "vaiven.ptc"), "999999\r\n") << c.archivo;
        ASSERT_EQ(notas_.size(), 1u) << c.archivo;
    }
}

// With harmonics 2-3 and two planets, the plain form writes one block per harmonic plus one for
// each planet, then a closing block: 2 x 3 + 1 = 7. "vibrante" writes five a planet, and "noaxis"
// drops the closing one. Without planets only that closing block can remain.
TEST_F(Vaivenes, RamasEscribenSusFormasDeReferencia) {
    ArmonicosActivosDibujo = "2-3";
    const std::vector<TPuntoAnillo> p{{"l", 10, 2, 1}, {"m", 100, -1, 1}};
    const struct {
        const char* opciones;
        std::size_t bloques, bloquesSinPlanetas;
    } casos[] = {
        {"angular=6 radial=2", 2 * (2 + 1) + 1, 1},
        {"florido angular=6 radial=2", 2 * (2 + 1) + 1, 1},
        {"vibrante angular=6 radial=2", 2 * 5 + 1, 1},
        {"vibrante florido angular=6 radial=2", 2 * 5 + 1, 1},
        {"anillo noaxis angular=6 radial=2", 2 * 2, 0},
        {"calabaza a5=4 h5=2", 2, 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Correr(c.opciones, p).size(), c.bloques) << c.opciones;
        const auto b = Correr(c.opciones);
        EXPECT_EQ(b.size(), c.bloquesSinPlanetas) << c.opciones;
    }
}

TEST_F(Vaivenes, RejillasPasadasDelMaximoSeRehusanYQuedaElArchivoViejo) {
    ArmonicosActivosDibujo = "1-5";
    const std::vector<TPuntoAnillo> p{{"l", 10, 2, 1}, {"m", 100, -1, 1}};
    Escribir("vaiven.ptc", "viejo\r\n");
    // The messages are compared byte for byte in Windows-1252, where \xE1 is the accented a; the
    // escape ends at the x that follows, which is not a hex digit.
    const struct {
        const char* opciones;
        const char* mensaje;
    } casos[] = {
        {"angular=20001", "vaivenes: \"angular=\" vale 20001; el m\xE1ximo es 20000."},
        {"anillo radial=20001", "vaivenes: \"radial=\" vale 20001; el m\xE1ximo es 20000."},
        // The first membrane alone passes the bound of the run.
        {"angular=101 radial=1000",
         "vaivenes: \"angular= x radial= (celdas de la corrida)\" vale 101000; el m\xE1ximo es 100000."},
        {"calabaza a5=300 h5=1000",
         "vaivenes: \"angular= x radial= (celdas de la corrida)\" vale 300000; el m\xE1ximo es 100000."},
    };
    for (const auto& c : casos) {
        Opciones(c.opciones);
        TValoresLibra v;
        v.H = 2.3, v.W = 1.4, v.Puntos = "elhvmjs";
        try {
            GenerarVaivenes(p, v);
            ADD_FAILURE() << c.opciones;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
        // A refusal must leave the old file whole and no file whose name starts with a dot in the
        // folder.
        EXPECT_EQ(LeerTodo(carpeta_ / "vaiven.ptc"), "viejo\r\n") << c.opciones;
        for (const auto& e : fs::directory_iterator(carpeta_))
            EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    }
    // A run within the bounds replaces it.
    EXPECT_EQ(Correr("angular=6 radial=2", p).size(), 2u * (5 + 1) + 1);
}
