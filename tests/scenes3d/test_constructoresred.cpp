// The spring-net builders: the split sphere and its white centre triangles,
// the honeycomb cells and how many triangles each writes, the patch layout
// (corners 3-2-1 with their edge lengths), the half sphere, and the torus
// whose seams close.
#include <cmath>

#include "scenes3d/models/constructoresred.h"
#include "scenes3d/models/redelastica.h"
#include "scenes3d/raytracer/poliedros.h"
#include "platform/servicios.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

class ConstructoresRed : public EntornoEscenas {
protected:
    void SetUp() override {
        EntornoEscenas::SetUp();
        Escribir("bucky.ptc", TextoBuckyPtc(ConstruirIcosaedro(1.0)));
    }
    std::string Ikos() { return LeerTodo(carpeta_ / "ikos.ptc"); }
    std::vector<TParche> Sphere(int nivel, const std::string& opciones = "") {
        Opciones(opciones);
        ConstruirRedIcosaedrica(nivel);
        return Leer(Ikos());
    }
    static bool Blanco(const TParche& p) {
        return p.Color1[0] == 255 && p.Color1[1] == 255 && p.Color1[2] == 255;
    }
};

TEST_F(ConstructoresRed, EsferaNivelesYTriangulosBlancos) {
    const auto n1 = Sphere(1);
    ASSERT_EQ(n1.size(), 20u);
    EXPECT_EQ(Ikos().substr(0, 8), "999999\r\n");
    for (const TParche& p : n1) {
        EXPECT_EQ(p.Nombre, "");
        EXPECT_EQ((std::array<int, 3>{p.Color1[0], p.Color1[1], p.Color1[2]}), (std::array<int, 3>{255, 255, 0}));
        EXPECT_EQ((std::array<int, 3>{p.Color2[0], p.Color2[1], p.Color2[2]}), (std::array<int, 3>{0, 255, 255}));
    }
    // Depth-first split: each face gives 4 consecutive triangles, the
    // centre one (the fourth) white.
    const auto n2 = Sphere(2);
    ASSERT_EQ(n2.size(), 80u);
    for (std::size_t i = 0; i < n2.size(); ++i) EXPECT_EQ(Blanco(n2[i]), i % 4 == 3) << i;
    // Every corner on the unit sphere.
    for (const TParche& p : Sphere(3))
        for (const TVector3& v : p.V) EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0, 2e-7);
}

TEST_F(ConstructoresRed, EsquinasEnOrdenInversoConLaLongitudDeSuArista) {
    TEscritorRed e;
    const TVector3 a{1, 0, 0}, b{0, 2, 0}, c{0, 0, 3};
    EscribirTrianguloRed(false, a, b, c, e);
    const auto l = DividirLineas(e.Texto);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], " 255 255   0 0");
    EXPECT_EQ(l[2], "   0 255 255 0");
    // Corner 3 with |c - a|, corner 2 with |b - c|, corner 1 with |a - b|.
    EXPECT_EQ(l[3], "0.0 0.0 3.0 " + FormatearReal("14.7", std::sqrt(10.0)));
    EXPECT_EQ(l[4], "0.0 2.0 0.0 " + FormatearReal("14.7", std::sqrt(13.0)));
    EXPECT_EQ(l[5], "1.0 0.0 0.0 " + FormatearReal("14.7", std::sqrt(5.0)));
    TEscritorRed w;
    EscribirTrianguloRed(true, a, b, c, w);
    EXPECT_EQ(DividirLineas(w.Texto)[1], "255 255 255 0");
}

TEST_F(ConstructoresRed, CeldasPanalPorTrianguloDelConstructor) {
    // Level-1 faces carry a clear alternating flag.
    struct Caso {
        const char* opciones;
        std::size_t porTriangulo;
    } casos[] = {
        {"panal=0", 1},
        {"panal=0 inner=si outer=si", 1},  // a plain triangle ignores the cell switches
        {"panal=1", 6},
        {"panal=2 inner=si outer=si", 5},
        {"panal=2", 3},
        {"panal=3 outer=si", 4},
        {"panal=4", 3},
        {"panal=5 inner=si", 5},
        {"panal=6", 1},
        {"panal=6 inner=si outer=si", 3},
        {"panal=7", 1},  // side triangles only with the alternating flag
        {"panal=8", 0},
        {"panal=9 inner=si outer=si", 2},
    };
    for (const Caso& c : casos) EXPECT_EQ(Sphere(1, c.opciones).size(), 20 * c.porTriangulo) << c.opciones;
    // Level 2: the three corner triangles of each face carry the alternating
    // flag, so "panal=7" writes three side triangles for them and none for
    // the centre; every cell adds its (E1, E2, E3).
    EXPECT_EQ(Sphere(2, "panal=7").size(), 20u * (3 * 4 + 1 * 1));
}

TEST_F(ConstructoresRed, Panal6EsElTrianguloDeLosPuntosE) {
    TEscritorRed e;
    e.A.Panal = 6;
    TTrianguloConstructor t;
    t.V = {TVector3{1, 0, 0}, TVector3{0, 1, 0}, TVector3{0, 0, 1}};
    t.N = t.V;
    t.B = 1;
    t.C = 1;
    EscribirCeldaPanal(t, e);
    // O = V + 2 N = 3 V; E_k = (M + 3 M) / 2 = 2 M with M the inner midpoint.
    const auto p = Leer("1 x\r\n" + e.Texto);
    ASSERT_EQ(p.size(), 1u);
    const TVector3 esperado[3] = {{1, 0, 1}, {0, 1, 1}, {1, 1, 0}};  // E3, E2, E1
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(p[0].V[k].x, esperado[k].x) << k;
        EXPECT_FLOAT_EQ(p[0].V[k].y, esperado[k].y) << k;
        EXPECT_FLOAT_EQ(p[0].V[k].z, esperado[k].z) << k;
    }
}

TEST_F(ConstructoresRed, LaMitadGuardaLosQueLleganArriba) {
    const auto todos = Sphere(2);
    std::size_t arriba = 0;
    for (const TParche& p : todos) arriba += (p.V[0].z > 0 || p.V[1].z > 0 || p.V[2].z > 0);
    const auto mitad = Sphere(2, "la_mitad=si");
    EXPECT_EQ(mitad.size(), arriba);
    EXPECT_LT(mitad.size(), todos.size());
    for (const TParche& p : mitad) EXPECT_TRUE(p.V[0].z > 0 || p.V[1].z > 0 || p.V[2].z > 0);
}

// A "bucky.ptc" the reader refuses gives way to the start-up's icosahedron,
// said once, naming the file and the line; a missing file is not a refusal.
TEST_F(ConstructoresRed, BuckyDanadoNoDejaHuecosYSeDice) {
    ServiciosGuionados servicios;
    Servicios* anteriores = InstalarServicios(&servicios);
    const std::string cara = TextoParche("x", "1 1 1 0", "1 1 1 0", "0 0 1", "1 0 0", "0 1 0");
    struct Caso {
        std::string texto, mensaje;
    } const casos[] = {
        {cara, "bucky.ptc, l\xEDnea 7: la cara 2 no tiene tres n\xFAmeros en cada v\xE9rtice (el archivo da 1 de las 20 "
               "caras); se usa el icosaedro de inicio."},
        {cara + TextoParche("y", "1 1 1 0", "1 1 1 0", "0 0 1", "1 0 0", "0 1 1e9"),
         "bucky.ptc, l\xEDnea 12: coordenada 1e+09 fuera de -10000..10000 (una red tiene el tama\xF1o de la unidad); se "
         "usa el icosaedro de inicio."},
    };
    for (const auto& c : casos) {
        servicios.Registro.clear();
        Escribir("bucky.ptc", c.texto);
        EXPECT_EQ(TriangulosRedIcosaedrica(1), 20);
        EXPECT_EQ(Sphere(1).size(), 20u);
        EXPECT_EQ(servicios.Registro, std::vector<std::string>{"mensaje: " + c.mensaje});
    }
    servicios.Registro.clear();
    std::error_code ec;
    fs::remove(carpeta_ / "bucky.ptc", ec);
    EXPECT_EQ(Sphere(2).size(), 80u);
    EXPECT_TRUE(servicios.Registro.empty());
    InstalarServicios(anteriores);
}

TEST_F(ConstructoresRed, ToroCerradoSinTorsion) {
    Opciones("torsion=0 fraccion=1 RG=0.6 rp=0.2");
    ConstruirRedToro(2);
    EXPECT_DOUBLE_EQ(RadioAnilloRed(), 0.6);
    const int n = 8, m = 24;  // round(8 * 0.6 / 0.2)
    const std::string texto = Ikos();
    const auto p = Leer(texto);
    ASSERT_EQ(p.size(), std::size_t(2 * n * m));
    for (const TParche& q : p) {
        EXPECT_TRUE(q.Color1[0] == 255 && q.Color1[1] == 255 && q.Color1[2] == 255);
        for (const TVector3& v : q.V) {
            const double d = std::hypot(std::hypot(v.x, v.y) - 0.6, v.z);
            EXPECT_NEAR(d, 0.2, 1e-6);
        }
    }
    // Merged, the seams close: one vertex per grid point.
    TAjustesRed a;
    a.Cifra = "1";
    const TRedElastica r = CargarRed(texto, "ikos.ptc", a);
    EXPECT_EQ(r.Tri.size(), std::size_t(2 * n * m));
    EXPECT_EQ(r.Pos.size(), std::size_t(n * m));
    // A half ring stays open: one more row of vertices than of ring steps.
    Opciones("torsion=0 fraccion=0.5 RG=0.6 rp=0.2");
    ConstruirRedToro(2);
    const TRedElastica medio = CargarRed(Ikos(), "ikos.ptc", a);
    EXPECT_EQ(medio.Tri.size(), std::size_t(2 * n * 12));
    EXPECT_EQ(medio.Pos.size(), std::size_t(n * 13));
}

}  // namespace
