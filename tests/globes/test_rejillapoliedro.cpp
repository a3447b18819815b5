/*
 * Checks how text becomes a polyhedron grid and how its faces are then found. Tests write small
 * files to the working folder and load them into one shared grid through CargarRejillaPoliedro,
 * which accepts a ".pol" table of vertices, edges and faces or a plain list of points. Loading
 * also computes a normal and a distance from the centre for each face, and the face search and the
 * outside test work from those planes. Tables are indexed from 1, because 0 in a face means a
 * missing vertex. A missing file gives an empty grid, while a number out of range throws.
 */
#include <cmath>
#include <stdexcept>

#include "entorno_globos.h"
#include "globes/rejillapoliedro.h"

using namespace pruebas_globos;

namespace {

class RejillaPoliedro : public EntornoGlobos {
protected:
    // Starts null and is filled by the loader. Tests load into it repeatedly, so a new load must
    // replace the counts and tables of the one before.
    std::unique_ptr<TRejillaPoliedro> r;
};

// An octahedron grid with its eight faces, the last listed clockwise and one with a missing vertex.
const char* const OctaedroPol =
    " 6 rejilla ECUATORIAL\r\n"
    "   0.0   0.0 1.0\r\n"
    "  90.0   0.0 1.0\r\n"
    " 180.0   0.0 1.0\r\n"
    " 270.0   0.0 1.0\r\n"
    "   0.0  90.0 1.0\r\n"
    "   0.0 -90.0 1.0\r\n"
    " 2\r\n"
    "   1   2   1   0   1\r\n"
    "   2   3   1   0   1\r\n"
    " 8\r\n"
    "   1   2   5\r\n"
    "   2   3   5\r\n"
    "   3   4   5\r\n"
    "   4   1   5\r\n"
    "   2   1   6\r\n"
    "   3   2   6\r\n"
    "   4   3   0\r\n"
    "   1   6   4\r\n";

}  // namespace

// "/M=" wins over "/P" wherever it stands and also replaces the target frame, so "/P3 /M=m.pol"
// ends with an empty one. A folder part is dropped from the file name, and the target ends at the
// first blank. Case matters in the frame: "NORTE" leaves Ecuatorial clear, "norte" sets it.
TEST_F(RejillaPoliedro, OpcionesEnOrden) {
    struct Caso {
        const char* texto;
        bool hay, ecuatorial;
        const char *archivo, *destino;
    } casos[] = {
        {"nada", false, false, "", ""},
        {"x /P1 y", true, false, "octal7.pol", "ecuatorial"},
        {"/p2", true, false, "cubo7.pol", "ecuatorial"},
        {"/P3", true, false, "tetra7.pol", "ecuatorial"},
        {"/P=  mi.pol,ECLIPTICA y mas", true, true, "mi.pol", "ECLIPTICA"},
        {"/P=mi.pol,NORTE", true, false, "mi.pol", "NORTE"},
        {"/F=otro.pol,norte", true, true, "otro.pol", "norte"},
        {"/P3 /M=m.pol", true, false, "m.pol", ""},
        {"/P=a.pol,x /M=m.pol,E", true, true, "m.pol", "E"},
        {"/M=m.pol /P1", true, false, "m.pol", ""},
        {"/P=../../etc/mi.pol,E", true, true, "mi.pol", "E"},
    };
    for (const Caso& c : casos) {
        const TOpcionesPoliedro o = LeerOpcionesPoliedro(c.texto);
        EXPECT_EQ(o.Hay, c.hay) << c.texto;
        EXPECT_EQ(o.Ecuatorial, c.ecuatorial) << c.texto;
        EXPECT_EQ(o.Archivo, c.archivo) << c.texto;
        EXPECT_EQ(o.MarcoDestino, c.destino) << c.texto;
        // The source frame is "ecuatorial" as soon as an option is found, even when the target is
        // the ecliptic.
        EXPECT_EQ(o.MarcoOrigen, c.hay ? "ecuatorial" : "") << c.texto;
    }
}

TEST_F(RejillaPoliedro, ArchivoPolNormalesYCarasGiradas) {
    Escribir("octa.pol", OctaedroPol);
    // Only the last part of the path is used, both to open the file in the working folder and as
    // the grid's name. The last argument is a longitude shift, 0 here.
    CargarRejillaPoliedro("../otra/carpeta/octa.pol", "", "", r, 0.0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Nombre, "octa.pol");
    EXPECT_EQ(r->NumVertices, 6);
    EXPECT_EQ(r->NumAristas, 2);
    EXPECT_EQ(r->NumCaras, 8);
    EXPECT_EQ(r->Aristas[2], (std::array<std::int32_t, 5>{2, 3, 1, 0, 1}));
    // The plane through three neighbouring octahedron vertices, such as x + y + z = 1, lies 1 /
    // sqrt(3), about 0.577, from the centre.
    const double d = 1.0 / std::sqrt(3.0);
    for (int k : {1, 2, 3, 4, 5, 6}) EXPECT_NEAR(r->Distancias[k], d, 1e-6) << k;
    // Face 8 (1 6 4) runs clockwise seen from outside: stored turned, outward normal.
    EXPECT_EQ(r->Caras[8], (std::array<std::int32_t, 3>{4, 6, 1}));
    // Vertices 4, 6 and 1 are (0, -1, 0), (0, 0, -1) and (1, 0, 0), so the outward normal is (1,
    // -1, -1) / sqrt(3).
    EXPECT_NEAR(r->Normales[8].x, d, 1e-6);
    EXPECT_NEAR(r->Normales[8].z, -d, 1e-6);
    // Face 5 already runs counter-clockwise seen from outside, so its corners keep the order of
    // the file.
    EXPECT_EQ(r->Caras[5], (std::array<std::int32_t, 3>{2, 1, 6}));
    EXPECT_NEAR(r->Normales[5].z, -d, 1e-6);
    EXPECT_EQ(r->Caras[1], (std::array<std::int32_t, 3>{1, 2, 5}));
    // A face with a vertex 0 gets the zero normal and distance 1 and is never picked.
    EXPECT_EQ(r->Normales[7].x, 0.0f);
    EXPECT_EQ(r->Normales[7].z, 0.0f);
    EXPECT_EQ(r->Distancias[7], 1.0);
    int cara = -1;
    // The search follows a direction from the centre, returns the distance to the nearest face
    // plane and stores that face's number. Through the face's centre this distance equals the
    // plane's own, about 0.577.
    EXPECT_NEAR(BuscarCaraPoliedro(*r, 45.0, 35.26438968, cara), d, 1e-6);  // the face's centre
    EXPECT_EQ(cara, 1);
    BuscarCaraPoliedro(*r, 135.0, 20.0, cara);
    EXPECT_EQ(cara, 2);
    BuscarCaraPoliedro(*r, 315.0, -30.0, cara);  // the turned face
    EXPECT_EQ(cara, 8);
    // The missing face's octant: no plane within 1.
    EXPECT_EQ(BuscarCaraPoliedro(*r, 225.0, -30.0, cara), 1.0);
    // Without a hit within 1 the face number becomes 0, which overwrites the 8 left by the search
    // before.
    EXPECT_EQ(cara, 0);

    TVector3 p;
    EsfericasACartesianas(p, 45.0, 30.0, 1.0);
    // The unit vector at (45, 30) reaches about 0.996 along the normal of face 1, past its plane
    // at 0.577. Along the normal of face 6 it reaches about -0.289 and stays inside.
    EXPECT_TRUE(PuntoFueraDeCara(*r, 1, p));
    EXPECT_FALSE(PuntoFueraDeCara(*r, 6, p));
    // There are eight faces, so 9 and 0 name none; the answer is false, not an exception.
    EXPECT_FALSE(PuntoFueraDeCara(*r, 9, p));
    EXPECT_FALSE(PuntoFueraDeCara(*r, 0, p));
}

// The frame words in the title decide what happens to the vertices: they enable the longitude
// shift given as the last argument, here 60 + 30 = 90, and the conversion towards the requested
// frame. The second file shows that without them the same shift and target have no effect.
TEST_F(RejillaPoliedro, TituloEcuatorialYEclipticoDesplazaYConvierte) {
    Escribir("doble.pol", " 2 ECUATOR y ECLIPTI\r\n 60.0 23.43929 1\r\n 0 -90 1\r\n 0\r\n 0\r\n");
    CargarRejillaPoliedro("doble.pol", "ecliptica", "", r, 30.0);
    ASSERT_EQ(r->NumVertices, 2);
    // Shifted to RA 90, declination the obliquity: the solstice, ecliptic (90, 0).
    EXPECT_NEAR(r->Vertices[1].Longitud, 90.0, 1e-4);
    EXPECT_NEAR(r->Vertices[1].Latitud, 0.0, 1e-4);
    // Asked for the equatorial frame, the ecliptic word of the title converts
    // the shifted point the other way: RA 90, declination twice the obliquity.
    CargarRejillaPoliedro("doble.pol", "ecuatorial", "", r, 30.0);
    EXPECT_NEAR(r->Vertices[1].Longitud, 90.0, 1e-4);
    EXPECT_GT(r->Vertices[1].Latitud, 40.0);

    // A title without either word: no shift, no conversion.
    Escribir("llano.pol", " 1 sin marco\r\n 60.0 10.0 1\r\n 0\r\n 0\r\n");
    CargarRejillaPoliedro("llano.pol", "ecliptica", "", r, 30.0);
    EXPECT_FLOAT_EQ(r->Vertices[1].Longitud, 60.0f);
    EXPECT_FLOAT_EQ(r->Vertices[1].Latitud, 10.0f);
}

// In a point list each point becomes a face whose normal points at it, so the six octahedron
// points give the six faces of a cube. No edges are derived. The planes lie at 1 / sqrt(3), which
// puts the cube's corners on the unit sphere.
TEST_F(RejillaPoliedro, OctaedroDePuntosEsCuboEnLaEsferaUnidad) {
    Escribir("octa.txt", ListaDePuntos(Octaedro()));
    CargarRejillaPoliedro("octa.txt", "ecuatorial", "", r, 0.0);
    ASSERT_EQ(r->NumCaras, 6);
    EXPECT_EQ(r->NumVertices, 6);
    EXPECT_EQ(r->NumAristas, 0);
    const double d = 1.0 / std::sqrt(3.0);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_NEAR(r->Distancias[k], d, 1e-9);
        // Face k keeps the number of its own point as first entry, which links it back to its
        // vertex.
        EXPECT_EQ(r->Caras[k][0], k);
        EXPECT_NEAR(LongitudVector(r->Normales[k]), 1.0, 1e-6);
    }
    // The cube's corner direction meets the face planes at distance 1.
    int cara = 0;
    // This direction makes an angle with cosine 1 / sqrt(3) with three face normals, so the planes
    // are met at 0.577 / 0.577 = 1. Straight through a face the distance is 0.577.
    EXPECT_NEAR(BuscarCaraPoliedro(*r, 45.0, 35.26438968, cara), 1.0, 1e-5);
    EXPECT_NEAR(BuscarCaraPoliedro(*r, 0.0, 0.0, cara), d, 1e-6);

    // "R=" sets the radius; ".R" takes the antipodes.
    CargarRejillaPoliedro("octa.txt", "ecuatorial", "x R=0.25 y", r, 0.0);
    EXPECT_NEAR(r->Distancias[1], 0.25, 1e-9);
    Escribir("uno.R.txt", "p;30.0;10.0;\r\n");
    CargarRejillaPoliedro("uno.R.txt", "ecuatorial", "", r, 0.0);
    ASSERT_EQ(r->NumCaras, 1);
    // The list gives latitude 30 and longitude 10; the antipode is latitude -30 and longitude 10 +
    // 180 = 190. A single point has a default radius of 0.4.
    EXPECT_FLOAT_EQ(r->Vertices[1].Longitud, 190.0f);
    EXPECT_FLOAT_EQ(r->Vertices[1].Latitud, -30.0f);
    EXPECT_NEAR(r->Distancias[1], 0.4, 1e-9);
}

// Without "R=" the plane distance depends on the number of points. Counts 4, 8 and 12 get the
// inner radius of the tetrahedron, octahedron and dodecahedron inside a unit sphere; the remaining
// rows pin the values for other counts.
TEST_F(RejillaPoliedro, RadiosPorCuentaYHemisferios) {
    const struct {
        int n;
        double radio;
    } casos[] = {{2, 0.4}, {3, 0.5}, {4, 1.0 / 3.0}, {8, 0.5773502693}, {10, 0.5}, {12, 0.7946544722}, {30, 0.7946544722}};
    for (const auto& c : casos) {
        std::string t;
        for (int i = 0; i < c.n; ++i) t += std::to_string(i * 7) + " " + std::to_string(i - 5) + "\r\n";
        // The pair 999.0 999.0 is a separator and must not count as a point, so the number of
        // faces stays c.n.
        t += "999.0 999.0\r\n";
        Escribir("puntos.dat", t);
        CargarRejillaPoliedro("puntos.dat", "", "", r, 0.0);
        EXPECT_EQ(r->NumCaras, c.n);
        EXPECT_NEAR(r->Distancias[1], c.radio, 1e-12) << c.n;
    }
    // Hemisphere letters in a point list.
    Escribir("h.txb", "a;12.5S;20W;\r\nb;zz;20;\r\nc;10N;5E;\r\n");
    CargarRejillaPoliedro("h.txb", "", "", r, 0.0);
    ASSERT_EQ(r->NumCaras, 2);
    EXPECT_FLOAT_EQ(r->Vertices[1].Latitud, -12.5f);
    EXPECT_FLOAT_EQ(r->Vertices[1].Longitud, 340.0f);
    EXPECT_FLOAT_EQ(r->Vertices[2].Latitud, 10.0f);

    bool ok = true;
    // The second letter of the pair makes the number negative, and the letter may stand before or
    // after the digits.
    EXPECT_DOUBLE_EQ(LeerNumeroHemisferio("12.5W", "EW", ok, 0), -12.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(LeerNumeroHemisferio("E12.5", "EW", ok, 0), 12.5);
    EXPECT_DOUBLE_EQ(LeerNumeroHemisferio("w3", "EW", ok, 7), 7);  // exact case only
    EXPECT_FALSE(ok);
    // A lone "S" has no digits, so the default 4 is taken and ok is false, but the sign still
    // applies and the result is -4.
    EXPECT_DOUBLE_EQ(LeerNumeroHemisferio("S", "NS", ok, 4), -4);
    EXPECT_FALSE(ok);
}

// Points past the 600th do not stop the load or raise an error: each one overwrites the last slot.
// After 700 points entry 600 holds the 700th, longitude 700 * 0.5 = 350, while entry 599 still
// holds its own 299.5.
TEST_F(RejillaPoliedro, SetecientosPuntosCarganSeiscientos) {
    std::string t;
    for (int i = 1; i <= 700; ++i) {
        t += "p;" + std::to_string((i % 170) - 85) + ";" + std::to_string(i * 0.5) + ";\r\n";
        // A separator in the overflow must not shift the slots either; the counts and longitudes
        // below would show it.
        if (i == 650) t += " 999.0 999.0 separador\r\n";
    }
    Escribir("muchos.txb", t);
    CargarRejillaPoliedro("muchos.txb", "", "", r, 0.0);
    EXPECT_EQ(r->NumCaras, 600);
    EXPECT_FLOAT_EQ(r->Vertices[600].Longitud, 350.0f);
    EXPECT_FLOAT_EQ(r->Vertices[600].Latitud, float((700 % 170) - 85));
    EXPECT_FLOAT_EQ(r->Vertices[599].Longitud, 299.5f);

    // A separator after the 600th point takes nothing away.
    t.clear();
    for (int i = 1; i <= 600; ++i) t += "p;10;" + std::to_string(i * 0.5) + ";\r\n";
    t += " 999.0 999.0 fin\r\n";
    Escribir("justos.txb", t);
    CargarRejillaPoliedro("justos.txb", "", "", r, 0.0);
    EXPECT_EQ(r->NumCaras, 600);
    EXPECT_FLOAT_EQ(r->Vertices[600].Longitud, 300.0f);
    EXPECT_FLOAT_EQ(r->Vertices[600].Latitud, 10.0f);
}

// A count the table cannot hold (too large even for an integer, or below 0)
// and a face corner or an edge end naming no vertex of the grid stop the
// load: never an empty grid, never a corner at the centre, never an edge
// drawn from 0 degrees, 0 degrees.
TEST_F(RejillaPoliedro, CuentasMayoresQueLaCapacidadSonErrorDeRango) {
    const std::string vertices = " 3 ecuatorial\r\n 0 0 1\r\n 90 0 1\r\n 0 90 1\r\n";
    const std::string tres = vertices + " 0\r\n";
    // The refusal says which file, which line, what value and its bound.
    const struct {
        // Rows cover the three counts, then face corners, then edge ends. A corner may be 0, an
        // edge end must be at least 1, and an end missing from the line reads as 0. In "1 2 900"
        // with one vertex the message names 2, the first bad corner from the left. The escapes are
        // the accented letters in code page 1252.
        std::string texto;
        const char* mensaje;
    } casos[] = {
        {" 601 ecuatorial\r\n", "Rejilla mala.pol, l\xEDnea 1: \"v\xE9rtices\" vale 601; el m\xE1ximo es 600."},
        {" 1e10 ecuatorial\r\n 0 0 1\r\n",
         "Rejilla mala.pol, l\xEDnea 1: \"v\xE9rtices\" vale 1e+10; el m\xE1ximo es 600."},
        {" -5 ecuatorial\r\n", "Rejilla mala.pol, l\xEDnea 1: \"v\xE9rtices\" vale -5; el m\xEDnimo es 0."},
        {" 1 ecuatorial\r\n 0 0 1\r\n 1201\r\n",
         "Rejilla mala.pol, l\xEDnea 3: \"aristas\" vale 1201; el m\xE1ximo es 1200."},
        {" 1 ecuatorial\r\n 0 0 1\r\n 1e10\r\n",
         "Rejilla mala.pol, l\xEDnea 3: \"aristas\" vale 1e+10; el m\xE1ximo es 1200."},
        {" 1 ecuatorial\r\n 0 0 1\r\n 0\r\n 1e10\r\n",
         "Rejilla mala.pol, l\xEDnea 4: \"caras\" vale 1e+10; el m\xE1ximo es 600."},
        {" 1 ecuatorial\r\n 0 0 1\r\n 0\r\n 1\r\n 1 2 900\r\n",
         "Rejilla mala.pol, l\xEDnea 5: \"v\xE9rtice de la cara\" vale 2; el m\xE1ximo es 1."},
        {tres + " 1\r\n 1 2 500\r\n", "Rejilla mala.pol, l\xEDnea 7: \"v\xE9rtice de la cara\" vale 500; el m\xE1ximo es 3."},
        {tres + " 1\r\n 1 2 4\r\n", "Rejilla mala.pol, l\xEDnea 7: \"v\xE9rtice de la cara\" vale 4; el m\xE1ximo es 3."},
        {tres + " 1\r\n 1 -2 3\r\n", "Rejilla mala.pol, l\xEDnea 7: \"v\xE9rtice de la cara\" vale -2; el m\xEDnimo es 0."},
        {tres + " 1\r\n 1 2 1e10\r\n",
         "Rejilla mala.pol, l\xEDnea 7: \"v\xE9rtice de la cara\" vale 1e+10; el m\xE1ximo es 3."},
        // Edges: both ends are vertices of the file, past its count or past the table's.
        {vertices + " 2\r\n 1 2 1 0 1\r\n 3 700 1 0 1\r\n 0\r\n",
         "Rejilla mala.pol, l\xEDnea 7: \"v\xE9rtice de la arista\" vale 700; el m\xE1ximo es 3."},
        {vertices + " 1\r\n 2 4 1 0 1\r\n 0\r\n",
         "Rejilla mala.pol, l\xEDnea 6: \"v\xE9rtice de la arista\" vale 4; el m\xE1ximo es 3."},
        {vertices + " 1\r\n 0 2 1 0 1\r\n 0\r\n",
         "Rejilla mala.pol, l\xEDnea 6: \"v\xE9rtice de la arista\" vale 0; el m\xEDnimo es 1."},
        {vertices + " 1\r\n 2\r\n 0\r\n",
         "Rejilla mala.pol, l\xEDnea 6: \"v\xE9rtice de la arista\" vale 0; el m\xEDnimo es 1."},
    };
    for (const auto& c : casos) {
        Escribir("mala.pol", c.texto);
        // Caught by hand because the message is compared as well as the type. ADD_FAILURE does not
        // leave the loop, so the remaining rows still run after a load that was not refused.
        try {
            CargarRejillaPoliedro("mala.pol", "", "", r, 0.0);
            ADD_FAILURE() << "no rehusada: " << c.texto;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje) << c.texto;
        }
    }
    // The accepted side of the limits: an edge may use the highest vertex, 3, and a face may have
    // a 0 corner. It also shows that the same grid can be loaded again after the refusals.
    Escribir("buena.pol", vertices + " 1\r\n 3 1 2 0 0\r\n 2\r\n 1 2 3\r\n 1 0 3\r\n");
    CargarRejillaPoliedro("buena.pol", "", "", r, 0.0);
    EXPECT_EQ(r->Aristas[1], (std::array<std::int32_t, 5>{3, 1, 2, 0, 0}));
    EXPECT_EQ(r->NumCaras, 2);
    EXPECT_EQ(r->Caras[2], (std::array<std::int32_t, 3>{1, 0, 3}));
    // A fresh grid already checks its indexes, so 0 and 1201 throw even before anything is loaded.
    TRejillaPoliedro g;
    EXPECT_THROW(g.Vertices[0], std::out_of_range);
    EXPECT_THROW(g.Aristas[1201], std::out_of_range);
}

// The content decides for a ".dat" file: ";" fields mark a point list, and a whole number followed
// by a title marks a native grid. Two plain reals are neither. The extensions ".TXB" and ".mul"
// are enough without a file, and a missing ".dat" counts as a list.
TEST_F(RejillaPoliedro, PruebasDeFormatoYArchivoAusente) {
    Escribir("lista.dat", "a;1;2;\r\n");
    Escribir("nativa.dat", "  12    titulo  \r\n");
    Escribir("dos.dat", "10.0 20.0\r\n");
    Escribir("vacio.dat", "");
    struct {
        const char* nombre;
        bool lista, nativa;
    } casos[] = {{"lista.dat", true, false},   {"nativa.dat", false, true}, {"dos.dat", false, false},
                 {"vacio.dat", false, false},  {"falta.dat", true, false},  {"x.TXB", true, false},
                 {"y.mul", true, false},       {"../../nativa.dat", false, true}};
    for (const auto& c : casos) {
        EXPECT_EQ(EsListaDePuntos(c.nombre), c.lista) << c.nombre;
        EXPECT_EQ(EsRejillaNativa(c.nombre), c.nativa) << c.nombre;
    }
    CargarRejillaPoliedro("falta.pol", "", "", r, 0.0);
    ASSERT_TRUE(r);
    // None of the counts can be negative, so a sum of 0 proves that vertices, faces and edges are
    // all absent.
    EXPECT_EQ(r->NumVertices + r->NumCaras + r->NumAristas, 0);
    EXPECT_EQ(r->Nombre, "");
    CrearRejillaVacia(r);
    // Releasing the grid really empties the pointer, unlike LiberarListaPuntos, which leaves the
    // point list in place.
    LiberarRejillaPoliedro(r);
    EXPECT_FALSE(r);
}
