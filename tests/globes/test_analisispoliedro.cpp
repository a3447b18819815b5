/*
 * Runs the polyhedron analysis on sets of face directions and checks the solid that comes back.
 * Each direction is the normal of a plane, and the planes cut one another into corners, edges and
 * faces. The first test fills the planes in memory; the others write a point list, analyse it into
 * a report (".inf") and a grid (".pol"), and read one or both back. Since directions become faces,
 * a solid given by its corners yields its dual: the cube's 8 corners give an octahedron with 8
 * faces.
 */
#include <cmath>
#include <set>
#include <sstream>

#include "entorno_globos.h"
#include "globes/analisispoliedro.h"
#include "globes/rejillapoliedro.h"

using namespace pruebas_globos;

namespace {

class AnalisisPoliedro : public EntornoGlobos {
protected:
    // Analyses a point list of the directions; the result grid loaded back.
    std::unique_ptr<TRejillaPoliedro> Analizar(const std::vector<Dir>& dirs, const std::string& nombre) {
        // One name serves the point list, the report and the grid, so tests can open nombre +
        // ".inf" afterwards, and a second call with the same name works on the same files.
        Escribir(nombre + ".txt", ListaDePuntos(dirs));
        AnalizarPoliedro(nombre + ".txt", nombre + ".inf", nombre);
        std::unique_ptr<TRejillaPoliedro> r;
        CargarRejillaPoliedro(nombre + ".pol", "ecuatorial", "", r, 0.0);
        return r;
    }
};

// Scales to length 1. The zero vector has no direction and would give NaN components.
Dir Unidad(const Dir& d) {
    const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / l, d.y / l, d.z / l};
}

// Edges (smaller, larger vertex) of the result.
std::set<std::pair<int, int>> Aristas(const TRejillaPoliedro& r) {
    // A set drops repeated pairs, so a size equal to NumAristas proves that no edge was stored
    // twice.
    std::set<std::pair<int, int>> s;
    for (int e = 1; e <= r.NumAristas; ++e) s.insert({r.Aristas[e][0], r.Aristas[e][1]});
    return s;
}

}  // namespace

TEST_F(AnalisisPoliedro, SeisPlanosDelCuboDanOchoEsquinas) {
    std::unique_ptr<TRejillaPoliedro> entrada, resultado;
    CrearRejillaVacia(entrada);
    CrearRejillaVacia(resultado);
    const std::vector<Dir> ejes = Octaedro();
    entrada->NumCaras = 6;
    // The grid's arrays count from 1 and the direction list from 0, hence k - 1.
    for (int k = 1; k <= 6; ++k) {
        AsignarVector(entrada->Normales[k], ejes[k - 1].x, ejes[k - 1].y, ejes[k - 1].z);
        // Planes x, y, z = ±1/√3 meet at (±1, ±1, ±1)/√3, whose length is √(3 · 1/3) = 1. That is
        // why the corners are expected at radius 1.
        entrada->Distancias[k] = 1.0 / std::sqrt(3.0);
    }
    AnalizarCarasPoliedro(*entrada, *resultado, "cubo.inf", "");
    ASSERT_EQ(resultado->NumVertices, 8);
    for (int v = 1; v <= 8; ++v) {
        EXPECT_NEAR(resultado->Vertices[v].Radio, 1.0, 1e-6);
        // Each corner has |z| = 1/√3, so its latitude is ±asin(0.57735) = ±35.264 degrees; fabs
        // covers the upper and the lower four alike.
        EXPECT_NEAR(std::fabs(resultado->Vertices[v].Latitud), 35.26438968, 1e-4);
    }
    EXPECT_EQ(resultado->NumCaras, 6);
    EXPECT_EQ(resultado->NumAristas, 12);
    EXPECT_EQ(Aristas(*resultado).size(), 12u);
    // Every edge lies between two faces, each ring running it once each way.
    for (int e = 1; e <= 12; ++e) {
        // Entries 2 and 3 of an edge are the faces on its two sides; both must be filled and must
        // differ, or the surface would be open there.
        EXPECT_GT(resultado->Aristas[e][2], 0) << e;
        EXPECT_GT(resultado->Aristas[e][3], 0) << e;
        EXPECT_NE(resultado->Aristas[e][2], resultado->Aristas[e][3]);
        EXPECT_EQ(resultado->Aristas[e][4], 1);
    }
    // No name: "zil.pol", read back equal.
    std::unique_ptr<TRejillaPoliedro> leida;
    CargarRejillaPoliedro("zil.pol", "ecuatorial", "", leida, 0.0);
    ASSERT_EQ(leida->NumVertices, 8);
    EXPECT_EQ(leida->NumAristas, 12);
    EXPECT_EQ(leida->NumCaras, 6);
    for (int v = 1; v <= 8; ++v) {
        // Coordinates pass through text in the file, so they are compared within a tolerance,
        // while the edge and face indices below must match exactly.
        EXPECT_NEAR(leida->Vertices[v].Longitud, resultado->Vertices[v].Longitud, 1e-5);
        EXPECT_NEAR(leida->Vertices[v].Latitud, resultado->Vertices[v].Latitud, 1e-5);
        EXPECT_NEAR(leida->Vertices[v].Radio, resultado->Vertices[v].Radio, 1e-7);
    }
    for (int e = 1; e <= 12; ++e) EXPECT_EQ(leida->Aristas[e], resultado->Aristas[e]);
    // The triangles were written counter-clockwise: none is turned on reading.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(leida->Caras[k], resultado->Caras[k]);
        EXPECT_NEAR(leida->Distancias[k], 1.0 / std::sqrt(3.0), 1e-5);
    }
}

TEST_F(AnalisisPoliedro, InformeSeparaYTerminaEnListaDePuntos) {
    // Only the report is wanted here, so the returned grid is dropped.
    Analizar(Octaedro(), "octa");
    std::istringstream informe(LeerTodo("octa.inf"));
    std::string linea;
    int esquinas = 0, pruebas = 0, finales = 0;
    while (std::getline(informe, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        // rfind with position 0 tests only the start of the line. Lines without the 999.0 pair are
        // corners, and each must carry TRUE.
        if (linea.rfind(" 999.0 999.0 ", 0) != 0) {
            EXPECT_NE(linea.find("  TRUE "), std::string::npos) << linea;
            ++esquinas;
            continue;
        }
        if (linea.find("TRUE") != std::string::npos || linea.find("FALSE") != std::string::npos) ++pruebas;
        // The semicolon straight after the pair marks the line that closes a corner, so there must
        // be as many of these as corners.
        if (linea.rfind(" 999.0 999.0 ;", 0) == 0) ++finales;
    }
    // Four faces meet at each corner of the cube's dual: merged into 8 corners.
    EXPECT_EQ(finales, 8);
    EXPECT_EQ(esquinas, 8);
    EXPECT_GT(pruebas, 0);
    // Read back as a point list, the report's corners become faces again.
    std::unique_ptr<TRejillaPoliedro> r;
    CargarRejillaPoliedro("octa.inf", "ecuatorial", "", r, 0.0);
    // Eight faces, one per corner line, also shows that the 999.0 lines are not taken for points.
    EXPECT_EQ(r->NumCaras, 8);
}

TEST_F(AnalisisPoliedro, MasDeSesentaCarasSinLineasDePrueba) {
    // 62 faces: the icosahedron's 12 vertex directions and a few more.
    std::vector<Dir> dirs;
    for (int i = 0; i < 62; ++i) {
        // A spiral from pole to pole: z falls in equal steps from 61/62 at i = 0 to -61/62 at i =
        // 61. It never reaches ±1, so the square roots below stay above zero and no point loses
        // its longitude.
        const double z = 1.0 - (2.0 * i + 1.0) / 62.0, a = i * 2.399963229728653;
        dirs.push_back({std::sqrt(1 - z * z) * std::cos(a), std::sqrt(1 - z * z) * std::sin(a), z});
    }
    const auto r = Analizar(dirs, "espiral");
    const std::string informe = LeerTodo("espiral.inf");
    EXPECT_EQ(informe.find("FALSE"), std::string::npos);
    // Euler's formula with the number of directions put in as the face count: it holds for a
    // closed solid only if every one of the 62 planes kept a face.
    EXPECT_EQ(r->NumVertices - r->NumAristas + 62, 2);
}

TEST_F(AnalisisPoliedro, IcosaedroDaElDodecaedroYEulerSeCumple) {
    const auto r = Analizar(Icosaedro(), "ico");
    ASSERT_EQ(r->NumVertices, 20);
    EXPECT_EQ(r->NumAristas, 30);
    EXPECT_EQ(r->NumCaras, 12);
    for (const Dir& d : Dodecaedro()) {
        const Dir u = Unidad(d);
        double mejor = 1e9;
        for (int v = 1; v <= 20; ++v) {
            TVector3 p;
            EsfericasACartesianas(p, r->Vertices[v].Longitud, r->Vertices[v].Latitud, 1.0);
            // The angle comes from atan2(|u × p|, u · p) because acos is too coarse near zero: an
            // error of 6e-8 in the cosine would already read as about 0.02 degrees, far above the
            // 1e-4 allowed.
            const Dir c{u.y * p.z - u.z * p.y, u.z * p.x - u.x * p.z, u.x * p.y - u.y * p.x};
            const double angulo = std::atan2(std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z), u.x * p.x + u.y * p.y + u.z * p.z);
            mejor = std::min(mejor, angulo * 180 / M_PI);
            EXPECT_NEAR(r->Vertices[v].Radio, 1.0, 1e-6);
        }
        // Corner order is not assumed: each expected direction only needs some corner close to it.
        EXPECT_LT(mejor, 1e-4);
    }

    // The counts describe the result, not the input: "cubo" passes 8 directions and expects the
    // octahedron's 6 corners, 12 edges and 8 faces.
    const struct {
        const char* nombre;
        std::vector<Dir> dirs;
        int v, e, f;
    } platonicos[] = {{"tetra", Tetraedro(), 4, 6, 4},
                      {"octa", Octaedro(), 8, 12, 6},
                      {"cubo", Cubo(), 6, 12, 8},
                      {"ico", Icosaedro(), 20, 30, 12},
                      {"dodeca", Dodecaedro(), 12, 30, 20}};
    for (const auto& p : platonicos) {
        const auto g = Analizar(p.dirs, p.nombre);
        EXPECT_EQ(g->NumVertices, p.v) << p.nombre;
        EXPECT_EQ(g->NumAristas, p.e) << p.nombre;
        EXPECT_EQ(g->NumCaras, p.f) << p.nombre;
        EXPECT_EQ(g->NumVertices - g->NumAristas + g->NumCaras, 2) << p.nombre;
    }
}

// The shipped grids "/P1", "/P2", "/P3" are what the analysis makes of the
// point lists of the cube, the octahedron and the tetrahedron.
TEST_F(AnalisisPoliedro, RejillasDistribuidasSonLasDelAnalisis) {
    const struct {
        const char* archivo;
        std::vector<Dir> dirs;
        int v, e, f;
    } rejillas[] = {{"octal7", Cubo(), 6, 12, 8}, {"cubo7", Octaedro(), 8, 12, 6}, {"tetra7", Tetraedro(), 4, 6, 4}};
    const fs::path trabajo = fs::path(CARTABEL_DATA_DIR) / "trabajo";
    for (const auto& g : rejillas) {
        // Seeded anew for each grid, so that its result does not depend on the grids handled
        // before it.
        FijarSemilla(1);
        Escribir(std::string(g.archivo) + ".txt", ListaDePuntos(g.dirs));
        AnalizarPoliedro(std::string(g.archivo) + ".txt", "zil.inf", g.archivo);
        const std::string hecha = LeerTodo(std::string(g.archivo) + ".pol");
        std::unique_ptr<TRejillaPoliedro> r, distribuida;
        CargarRejillaPoliedro(std::string(g.archivo) + ".pol", "ecuatorial", "", r, 0.0);
        Escribir("distribuida.pol", LeerTodo(trabajo / (std::string(g.archivo) + ".pol")));
        CargarRejillaPoliedro("distribuida.pol", "ecuatorial", "", distribuida, 0.0);
        EXPECT_EQ(r->NumVertices, g.v);
        EXPECT_EQ(r->NumAristas, g.e);
        EXPECT_EQ(r->NumCaras, g.f);
        // These counts stop the test on failure because the loops below index the shipped grid up
        // to them.
        ASSERT_EQ(distribuida->NumVertices, g.v) << g.archivo;
        ASSERT_EQ(distribuida->NumAristas, g.e);
        ASSERT_EQ(distribuida->NumCaras, g.f);
        // Compared as vectors: a corner on a pole has no longitude of its own.
        for (int v = 1; v <= g.v; ++v) {
            EXPECT_NEAR(r->Vertices[v].Radio, 1.0, 1e-7);
            EXPECT_NEAR(DistanciaEntrePuntos(r->Posiciones[v], distribuida->Posiciones[v]), 0.0, 1e-5) << g.archivo << v;
        }
        // Indices are compared one by one, so a change that merely renumbers corners, edges or
        // faces fails here even if the shape is the same.
        for (int e = 1; e <= g.e; ++e) EXPECT_EQ(r->Aristas[e], distribuida->Aristas[e]) << g.archivo << e;
        for (int k = 1; k <= g.f; ++k) EXPECT_EQ(r->Caras[k], distribuida->Caras[k]) << g.archivo << k;
        // Kept beside the build for a person to compare.
        EscribirArchivoSeguro(entorno::CarpetaConstruccion() / (std::string(g.archivo) + ".pol"), hecha);
    }
}
