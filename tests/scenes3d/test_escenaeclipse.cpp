// The eclipse scene: no table leaves the old scene alone, every sixth row
// makes a group, "caram" adds a sphere, the sphere iteration lands where it
// should, and the scene reads back with the scene reader.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "scenes3d/raytracer/escenaeclipse.h"
#include "scenes3d/raytracer/rayos.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;
using namespace std::string_literals;

namespace {

// Some tests go through the test folder, writing eclipse.srt and reading eclipse.ryt back; the
// others call the text and sphere functions directly.
class EscenaEclipse : public EntornoEscenas {
protected:
    // n rows: a real, six integers, vectors A, B, C (km) and rot.
    static std::string Tabla(int n) {
        // The stream's default six significant digits round the first column: 2451557 goes out as
        // 2.45156e+06, so neighbouring rows can share it.
        std::ostringstream s;
        for (int k = 0; k < n; ++k)
            s << 2451545.0 + k << " 2000 1 " << k << " 12 0 0  " << 20000 + 100 * k << " 5000 -3000  "
              << 1.4e8 << " " << 2e7 + 1e5 * k << " 1e6  " << 380000 << " " << 20000 - 500 * k << " 1000  "
              << 10.0 * k << "\r\n";
        return s.str();
    }
    static int Contar(const std::string& t, const std::string& que) {
        int n = 0;
        for (auto p = t.find(que); p != std::string::npos; p = t.find(que, p + 1)) ++n;
        return n;
    }
};

TEST_F(EscenaEclipse, SinTablaNoTocaLaEscena) {
    Escribir("eclipse.ryt", "antigua\r\n");
    // False stands for a missing table only: an empty table file still gives true and a new scene,
    // as the zero-row case below shows.
    EXPECT_FALSE(EscribirEscenaEclipse("caram"));
    EXPECT_EQ(LeerTodo(carpeta_ / "eclipse.ryt"), "antigua\r\n");
}

TEST_F(EscenaEclipse, GruposPorFilaYEsferasDeCaram) {
    // Rows 0, 6, 12 and so on each open a group of two spheres and one cylinder, and "caram" adds
    // a third sphere; the leading 1 is the sphere written even without rows. So 13 rows with
    // "caram" give 1 + 3 * 3 = 10 spheres, while 12 rows stop at two groups.
    const struct {
        int filas;
        const char* guante;
        int esferas, cilindros;
    } casos[] = {{13, "", 1 + 3 * 2, 3}, {13, "caram", 1 + 3 * 3, 3}, {12, "", 1 + 2 * 2, 2},
                 {1, "caram fixed", 1 + 3, 1}, {0, "", 1, 0}};
    for (const auto& c : casos) {
        Escribir("eclipse.srt", Tabla(c.filas));
        ASSERT_TRUE(EscribirEscenaEclipse(c.guante));
        const std::string t = LeerTodo(carpeta_ / "eclipse.ryt");
        EXPECT_EQ(Contar(t, "b fantome"), c.esferas) << c.filas << " " << c.guante;
        EXPECT_EQ(Contar(t, "C fantome"), c.cilindros) << c.filas << " " << c.guante;
        EXPECT_EQ(t.substr(t.size() - 5), "fin\r\n");
        // The scene reader takes it: spheres and cylinders, the "m" shift applied.
        TContextoRayos ctx;
        LeerEscenaDeTexto(t, "eclipse.ryt", ctx);
        EXPECT_EQ(ctx.NumObjetos, c.esferas + c.cilindros) << c.filas << " " << c.guante;
    }
}

TEST_F(EscenaEclipse, TierraEnElOrigenConSuClave) {
    // "earth" replaces the " t=0.75" key; it is not added to it.
    const struct {
        const char* guante;
        const char* clave;
    } casos[] = {{"", " t=0.75"}, {"earth", " h=0 a=0.33 d=0.67 earth z0=0 b0=0"}};
    for (const auto& c : casos) {
        const std::string t = EscenaEclipseDeTexto("", OpcionesEclipse(c.guante));
        EXPECT_EQ(t, "b fantome         0.00\r\n     0.000     0.000     0.000  22.32  240 0.50 1.00"s + c.clave +
                         "\r\nm\r\n     0.0    0.0    0.0\r\nfin\r\n");
    }
}

TEST_F(EscenaEclipse, BolaLlegaALaDistanciaPedida) {
    const struct {
        TVector3 p, q;
        double k;
    } casos[] = {{{1000, 0, 0}, {1.5e8, 2e6, 0}, 1917}, {{0, 0, 100}, {20000, 5000, -3000}, 10},
                 {{1, 2, 3}, {0, 0, 0}, 10}};
    for (const auto& c : casos) {
        std::string s;
        TVector3 x;
        EscribirBolaFantasma(c.p, c.q, x, "", 0, 180, 1736.64633734, c.k, 0, {}, s);
        // The sphere must end at 0.0035 |q| / k from the origin. In the second case |q| is about
        // 20833 and k is 10, so qn is 2083.3 and xn about 7.29.
        const double qn = std::sqrt(c.q.x * c.q.x + c.q.y * c.q.y + c.q.z * c.q.z) / c.k;
        const double xn = std::sqrt(x.x * x.x + x.y * x.y + x.z * x.z);
        // A zero q sets no distance to reach: x is then p scaled by 0.0035, and no "n " line is
        // written.
        if (qn <= 1e-5) {
            EXPECT_NEAR(xn, 0.0035 * std::sqrt(14.0), 1e-6 * xn);  // vectors hold singles
            EXPECT_EQ(s.find("n "), std::string::npos);
        } else {
            EXPECT_NEAR(xn, 0.0035 * qn, 1e-4 * 0.0035 * qn);
            EXPECT_LT(std::count(s.begin(), s.end(), '\n'), 2 + 11);
            EXPECT_EQ(s.rfind("n ", 0), 0u);
        }
    }
}

}  // namespace
