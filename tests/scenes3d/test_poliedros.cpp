// The start-up geometry: icosahedron files, the ring of charges and the
// perpendicular pair.
#include <cmath>
#include <set>
#include <sstream>

#include "platform/aleatorio.h"
#include "platform/servicios.h"
#include "scenes3d/raytracer/poliedros.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

// Cuts the text at each CRLF. The loop ends once the index reaches the end of the text, so a final
// CRLF adds no empty entry and the size of the result equals the number of written lines:
// "a\r\nb\r\n" gives 2. A last piece without a CRLF is kept as a line, and an empty text gives an
// empty list.
std::vector<std::string> PartirLineas(const std::string& s) {
    std::vector<std::string> v;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t j = s.find("\r\n", i);
        if (j == std::string::npos) {
            v.push_back(s.substr(i));
            break;
        }
        v.push_back(s.substr(i, j - i));
        i = j + 2;
    }
    return v;
}

// Reads numbers until the first token that is not one, so column widths and padding don't matter
// here. The tests that care about the exact layout compare the text or its length instead.
std::vector<double> Numeros(const std::string& linea) {
    std::istringstream is(linea);
    std::vector<double> v;
    double x;
    while (is >> x) v.push_back(x);
    return v;
}

class PoliedrosInicio : public EntornoEscenas {};

}  // namespace

TEST_F(PoliedrosInicio, CincoArchivosConSusLineas) {
    // The scripted services must be taken out again before this local object ends. That is done
    // before the first ASSERT, which could leave the test early and skip it.
    ServiciosGuionados guion;
    Servicios* antes = InstalarServicios(&guion);
    BorrarNotasArranqueEscenas();
    const bool bien = PoliedrosDeArranque();
    InstalarServicios(antes);
    EXPECT_TRUE(bien);
    EXPECT_TRUE(NotasArranqueEscenas().empty());
    EXPECT_TRUE(guion.Registro.empty());
    // The counts follow from the solid. "drops.cor" has 1 + 12 vertices + 1 + 20 faces = 34 lines,
    // "bucky.cor" 12 vertices + 30 edge midpoints = 42, and "bucky.ptc" 20 faces of 6 lines (name,
    // two colours, three corners) = 120. The ring's table has 101 rates, and its orbits have one
    // line for each of the 36 charges.
    const std::pair<const char*, std::size_t> casos[] = {
        {"drops.cor", 34}, {"bucky.cor", 42}, {"bucky.ptc", 120}, {"HEXET.zil", 101}, {"HEXET.ORR", 36}};
    for (const auto& [nombre, lineas] : casos) {
        const std::string t = LeerTodo(carpeta_ / nombre);
        EXPECT_EQ(PartirLineas(t).size(), lineas) << nombre;
        EXPECT_EQ(t.substr(t.size() - 2), "\r\n") << nombre;
    }
    // Replaced at each start, not appended to.
    ASSERT_TRUE(PoliedrosDeArranque());
    EXPECT_EQ(PartirLineas(LeerTodo(carpeta_ / "bucky.ptc")).size(), 120u);
}

TEST_F(PoliedrosInicio, FormatoDeDropsYBucky) {
    GenerarPoliedrosInicio();
    const auto drops = PartirLineas(LeerTodo(carpeta_ / "drops.cor"));
    EXPECT_EQ(drops[0], "    12");
    EXPECT_EQ(Numeros(drops[1]), (std::vector<double>{0, 0, 1}));
    // Three fields of 12 characters. "bucky.ptc" below uses 11, so the two layouts are not
    // interchangeable.
    EXPECT_EQ(drops[1].size(), 36u);
    EXPECT_EQ(drops[2], "   0.8944272   0.0000000   0.4472136");
    // Index 13 follows the count line and the 12 vertices. The 20 faces then fill 14 to 33.
    EXPECT_EQ(drops[13], "    20");
    EXPECT_EQ(drops[14], "     1     2     3   0.0000   0.0000");
    EXPECT_EQ(drops[33], "    11     7     2   0.0000   0.0000");
    const auto ptc = PartirLineas(LeerTodo(carpeta_ / "bucky.ptc"));
    EXPECT_EQ(ptc[0], "12313");
    EXPECT_EQ(ptc[1], "255 255 255 0");
    EXPECT_EQ(ptc[2], "255 128 128 0");
    EXPECT_EQ(Numeros(ptc[3]), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(ptc[4], "  0.8944272  0.0000000  0.4472136");
    const auto cor = PartirLineas(LeerTodo(carpeta_ / "bucky.cor"));
    // First edge (1, 2): its midpoint direction lies half-way in latitude.
    const auto m = Numeros(cor[12]);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_NEAR(std::hypot(m[0], m[1], m[2]), 1.0, 1e-6);
    // Vertex 1 is the pole at latitude 90 and vertex 2 lies at 26.565 in the plane y = 0, so
    // atan2(z, x) is the latitude of the midpoint: 116.565 / 2 = 58.28.
    EXPECT_NEAR(std::atan2(m[2], m[0]) * 180 / M_PI, (90 + 26.5650512) / 2, 1e-4);
}

// The tables of edges and faces describe one icosahedron: unit vertices, all
// 30 edges of one length and different, every face made of three of them.
TEST(Icosaedro, AristasYCarasCoherentes) {
    const TIcosaedro ico = ConstruirIcosaedro(1.0);
    ASSERT_EQ(ico.Vertices.size(), 12u);
    ASSERT_EQ(ico.Aristas.size(), 30u);
    ASSERT_EQ(ico.Caras.size(), 20u);
    for (const auto& v : ico.Vertices) EXPECT_NEAR(LongitudVector(v), 1.0, 1e-6);
    // About 1.0515 for unit circumradius. Every edge is compared with this one length, so a wrong
    // index in the edge table shows up as a longer distance.
    const double lado = 4 / std::sqrt(10 + 2 * std::sqrt(5.0));  // edge of the unit icosahedron
    std::set<std::pair<int, int>> aristas;
    for (const auto& a : ico.Aristas) {
        // The tables number the vertices from 1, hence the - 1 when indexing.
        EXPECT_NEAR(DistanciaEntrePuntos(ico.Vertices[a[0] - 1], ico.Vertices[a[1] - 1]), lado, 1e-5)
            << a[0] << "-" << a[1];
        // The smaller index goes first so that 1-2 and 2-1 count as the same edge. The set then
        // reaches 30 only if the table has no duplicates.
        aristas.insert({std::min(a[0], a[1]), std::max(a[0], a[1])});
    }
    EXPECT_EQ(aristas.size(), 30u);
    std::set<std::array<int, 3>> caras;
    for (const auto& c : ico.Caras) {
        // The % 3 closes the triangle: sides 0-1, 1-2 and 2-0.
        for (int i = 0; i < 3; ++i) {
            const int p = c[i], q = c[(i + 1) % 3];
            EXPECT_TRUE(aristas.count({std::min(p, q), std::max(p, q)})) << p << "-" << q;
        }
        // Sorted copy, so that a face listed again from another corner or in the other sense falls
        // on the same key.
        std::array<int, 3> o = c;
        std::sort(o.begin(), o.end());
        caras.insert(o);
    }
    EXPECT_EQ(caras.size(), 20u);
}

// The rate kept is the grid value next to the equilibrium of the 35 charges,
// found here from the force balance itself: w^2 R = sum q (R - x_c) / d_c^3.
TEST(AnilloHexet, RitmoJuntoAlEquilibrio) {
    const long double R = 1.5L, q = 0.5L;
    long double f = 0;
    // Starts at 1 because charge 0 is the one being balanced and its distance to itself is 0. Only
    // the radial part dx is summed: charges c and 36 - c have opposite dy, which cancel.
    for (int c = 1; c < 36; ++c) {
        const long double t = 2 * PiExtendido * c / 36;
        const long double dx = R - R * std::cos(t), dy = -R * std::sin(t);
        const long double d = std::sqrt(dx * dx + dy * dy);
        f += q * dx / (d * d * d);
    }
    const double equilibrio = double(std::sqrt(f / R));
    EXPECT_NEAR(equilibrio, 1.774355, 5e-6);
    const TAnilloHexet r = CalcularAnilloHexet();
    EXPECT_NEAR(r.MejorRitmo, 1.7745, 1e-12);
    // The table runs from 1.75 to 1.8 in 100 steps of 0.0005, so the nearest grid value is at most
    // half a step, 0.00025, from the equilibrium. Here the gap is about 0.000145.
    EXPECT_LE(std::fabs(r.MejorRitmo - equilibrio), 0.00025);
    const auto tabla = PartirLineas(r.Tabla);
    ASSERT_EQ(tabla.size(), 101u);
    EXPECT_EQ(Numeros(tabla[0])[0], 1.75);
    EXPECT_EQ(Numeros(tabla[100])[0], 1.8);
    EXPECT_EQ(tabla[0].size(), 36u);
    // Orbit line of the last charge: at angle 0, moving along +y at w R.
    const auto orbitas = PartirLineas(r.Orbitas);
    ASSERT_EQ(orbitas.size(), 36u);
    // The 36th charge closes the circle: its angle is written as 360, yet its position is that of
    // angle 0, (1.5, 0). Its speed is 1.7745 x 1.5 = 2.66175.
    const auto u = Numeros(orbitas[35]);
    ASSERT_EQ(u.size(), 8u);
    EXPECT_EQ(u[0], 0.5);
    EXPECT_NEAR(u[1], 1.5, 1e-13);
    EXPECT_NEAR(u[2], 0.0, 1e-13);
    EXPECT_NEAR(u[4], 0.0, 1e-13);
    EXPECT_NEAR(u[5], 1.7745 * 1.5, 1e-13);
    EXPECT_EQ(u[7], 360.0);
    EXPECT_EQ(orbitas[0].size(), 9u + 2 + 54 + 2 + 54 + 2 + 9);
}

// A write failure of one job is reported and the other job still writes.
TEST_F(PoliedrosInicio, FalloDeEscrituraSeAvisaYSigue) {
    // A directory standing under the file's name makes the write fail.
    fs::create_directories(carpeta_ / "drops.cor");
    ServiciosGuionados guion;
    Servicios* antes = InstalarServicios(&guion);
    BorrarNotasArranqueEscenas();
    const bool bien = PoliedrosDeArranque();
    InstalarServicios(antes);
    EXPECT_FALSE(bien);
    ASSERT_EQ(NotasArranqueEscenas().size(), 1u);
    EXPECT_NE(NotasArranqueEscenas()[0].find("drops.cor"), std::string::npos);
    ASSERT_EQ(guion.Registro.size(), 1u);
    EXPECT_EQ(guion.Registro[0].rfind("mensaje: Error al preparar", 0), 0u) << guion.Registro[0];
    EXPECT_EQ(PartirLineas(LeerTodo(carpeta_ / "HEXET.ORR")).size(), 36u);
    // The notes outlive the test, so they are cleared for whichever test reads them next.
    BorrarNotasArranqueEscenas();
}

TEST(VectoresTransversales, ParOrtonormalPerpendicular) {
    struct Caso {
        TVector3 v, w;
        const char* nombre;
    };
    const Caso casos[] = {
        {{0, 0, 1}, {1, 0, 0}, "perpendicular"},
        {{0, 0, 2}, {1, 0, 5}, "oblicuo"},
        {{1, 1, 0}, {2, 2, 0}, "paralelo: se sortea otro"},
        {{0, 1, 0}, {0, 0, 0}, "w nulo"},
    };
    // The parallel case draws a replacement vector; a fixed seed makes that draw repeatable.
    FijarSemilla(12345);
    for (const auto& c : casos) {
        TTransversales t;
        t.V = c.v;
        t.W = c.w;
        // Starts away from 0 so that the final check shows the count was reset.
        t.Cuenta = 7;
        VectoresTransversales(t);
        EXPECT_NEAR(LongitudVector(t.W), 1.0, 1e-6) << c.nombre;
        EXPECT_NEAR(LongitudVector(t.U), 1.0, 1e-6) << c.nombre;
        EXPECT_NEAR(ProductoEscalar(t.W, t.U), 0.0, 1e-6) << c.nombre;
        // Compared with the V of the table, not t.V, so the check doesn't depend on what the call
        // leaves there.
        EXPECT_NEAR(ProductoEscalar(t.W, c.v), 0.0, 1e-6) << c.nombre;
        EXPECT_NEAR(ProductoEscalar(t.U, c.v), 0.0, 1e-6) << c.nombre;
        EXPECT_EQ(t.Cuenta, 0);
    }
    // A zero V has no perpendicular pair: the search gives up instead of spinning.
    TTransversales cero;
    cero.W = {1, 0, 0};
    VectoresTransversales(cero);
    EXPECT_EQ(cero.Cuenta, 0);
}
