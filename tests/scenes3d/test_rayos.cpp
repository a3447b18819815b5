// The ray tracer: scene files, intersections against their analytic roots,
// secondary rays, shading computed by hand, and the driver's cells and camera.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "entorno_escenas.h"
#include "foundations/colores.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/superficies.h"
#include "scenes3d/raytracer/rayos.h"

namespace pruebas_escenas {
namespace {

// Reads a scene given as text into a fresh context, so objects and lights of one scene don't carry
// over to the next. The file name is just a label here, as no file is opened. Objects are then
// reached by numbers from 1, lights by indexes from 0.
std::unique_ptr<TContextoRayos> Escena(const std::string& texto) {
    auto c = std::make_unique<TContextoRayos>();
    LeerEscenaDeTexto(texto, "prueba.ryt", *c);
    return c;
}

// The direction is a copy and is made unit length before use, so the T values of the tests are
// distances in scene units whatever length the caller gave.
TRayoEscena Rayo(TVector3 o, TVector3 d) {
    TRayoEscena r;
    NormalizarVectorSimple(d);
    r.Origen = o;
    r.Direccion = d;
    return r;
}

// ---- Scene files ----------------------------------------------------------------------

TEST(EscenaRayos, PalabrasDeMaterialYSombra) {
    // The ratio for a plain material word is the inverse of its index, such as 1 / 1.55 for glass,
    // and the "anti" form turns it over: 0.75 for water becomes 4 / 3. A header without a material
    // word keeps 1. "fan" switches off the cast shadow and leaves the ratio alone.
    struct Caso {
        const char* cabecera;
        float razon;
        bool sombra;
    } casos[] = {
        {"b bola vidrio fan", 1 / 1.55f, false}, {"b bola antividrio", 1.55f, true},
        {"b bola agua", 0.75f, true},            {"b bola antiagua", 4 / 3.0f, true},
        {"b bola cornea", 1 / 1.1f, true},       {"b bola antidiaman", 2.25f, true},
        {"b bola", 1.0f, true},
    };
    for (const Caso& c : casos) {
        // The numbers of a sphere are centre, radius, hue, saturation and brightness.
        auto e = Escena(std::string(c.cabecera) + "\r\n 0 0 0 1 0 1 1\r\n");
        ASSERT_EQ(e->NumObjetos, 1) << c.cabecera;
        EXPECT_NEAR(e->Objeto(1).Refraccion, c.razon, 1e-6) << c.cabecera;
        EXPECT_EQ(e->Objeto(1).ProyectaSombra, c.sombra) << c.cabecera;
    }
}

TEST(EscenaRayos, NotasFinYClaves) {
    auto e = Escena(Lineas({"n nota al principio", "b primera", " 1 2 3 4 0 1 1 t=0.5 per=2 r=0.3 *=0.2",
                            "n nota entre objetos", "b segunda vam inm ref", " 0 0 0 1 0 1 1 equ G= l=0.7",
                            "n esta linea es final y corta la lectura", "b tercera", " 0 0 0 1 0 1 1"}));
    // The third sphere comes after the note that contains "final", where reading stops. The two
    // earlier notes are skipped without ending anything.
    ASSERT_EQ(e->NumObjetos, 2);
    const TObjetoEscena& a = e->Objeto(1);
    EXPECT_EQ(a.Linea, 2);
    EXPECT_DOUBLE_EQ(a.Transmitida, 0.5);
    EXPECT_EQ(a.Perfide, 2);
    EXPECT_DOUBLE_EQ(a.Reflejada, 0.3);  // " r=" never read inside "per="
    // Only "r=" was given, and the inside value takes the same 0.3.
    EXPECT_DOUBLE_EQ(a.EspecularDentro, 0.3);
    EXPECT_DOUBLE_EQ(a.Tintado, 0.2);
    EXPECT_DOUBLE_EQ(a.P.z, 3.0);
    EXPECT_DOUBLE_EQ(a.Radio, 4.0);
    const TObjetoEscena& b = e->Objeto(2);
    EXPECT_EQ(b.Linea, 5);
    EXPECT_TRUE(b.Vampiro && b.Inmaculado && b.Reflejo && b.AmbasCaras && b.AnillosEsfericos);
    EXPECT_FLOAT_EQ(b.IluminacionGeneral, 0.7f);
    // The word "ref" sets a flag; the amount reflected stays 0 until an "r=" gives one.
    EXPECT_DOUBLE_EQ(b.Reflejada, 0.0);
}

TEST(EscenaRayos, PatronDelCilindro) {
    // The number in front of the words is the count of turns, split into a whole part and a
    // fraction: 3.25 gives 3 and 0.25, while -2 gives -2 and 0. Without a number it is 1. Without
    // a pattern word the type depends on the fringes: 0 fringes give type 0 and 5 give type 1. In
    // the "tex ear" row the result is type 4.
    struct Caso {
        const char* claves;
        double franjas;
        int tipo;
        double vueltas;
        int enteras;
        double fraccion;
    } casos[] = {
        {"3.25 see", 4, 3, 3.25, 3, 0.25}, {"", 0, 0, 1, 1, 0},       {"", 5, 1, 1, 1, 0},
        {"obe", 2, 2, 1, 1, 0},            {"tex ear", 2, 4, 1, 1, 0}, {"-2 aut", 2, 2, -2, -2, 0},
    };
    for (const Caso& c : casos) {
        // The second number line holds the axis, its range, the fringes and then the keys. The
        // axis is given with length 2 so that the check on A.z can show it being scaled to 1.
        auto e = Escena(Lineas({"C tubo", " 0 0 0 1 0 1 1", " 0 0 2 0 5 " + std::to_string(c.franjas) + " " + c.claves}));
        const TObjetoEscena& o = e->Objeto(1);
        EXPECT_EQ(o.TipoPatron, c.tipo) << c.claves;
        EXPECT_DOUBLE_EQ(o.Vueltas, c.vueltas) << c.claves;
        EXPECT_EQ(o.VueltasEnteras, c.enteras) << c.claves;
        EXPECT_NEAR(o.FraccionVueltas, c.fraccion, 1e-12) << c.claves;
        EXPECT_FLOAT_EQ(o.A.z, 1.0f) << "axis made unit length";
    }
}

TEST(EscenaRayos, LimitesMovimientoYLuces) {
    // The order of the two distances chooses the kind of bound. When the second is smaller, the
    // bound is a sphere (type 3), the first is its radius, and D1 is replaced by the radius
    // squared: 5 and 0 give 25, and so do -5 and -10. Otherwise it is a slab (type 1) with both
    // distances kept, equal ones included.
    struct Caso {
        double d0, d1;
        int tipo;
        double d1Final;
    } casos[] = {{5, 0, 3, 25}, {-5, -10, 3, 25}, {0, 10, 1, 10}, {3, 3, 1, 3}};
    for (const Caso& c : casos) {
        auto e = Escena(Lineas({"b bola", " 0 0 0 1 0 1 1", "B", " 1 2 3 " + std::to_string(c.d0) + " " +
                                                                   std::to_string(c.d1)}));
        const TObjetoEscena& o = e->Objeto(1);
        ASSERT_EQ(o.NumLimites, 1);
        EXPECT_EQ(o.Limites[0].Tipo, c.tipo);
        EXPECT_DOUBLE_EQ(o.Limites[0].D1, c.d1Final);
    }
    // "m" moves spheres (and their sphere bounds) but not planes.
    auto e = Escena(Lineas({"p suelo", " 0 0 1 -1 0 0 1", "b bola", " 1 1 1 1 0 1 1", "B", " 0 0 0 5 0", "m",
                            " 10 0 0"}));
    EXPECT_FLOAT_EQ(e->Objeto(1).P.x, 0.0f);
    EXPECT_FLOAT_EQ(e->Objeto(1).Distancia, -1.0f);
    EXPECT_FLOAT_EQ(e->Objeto(2).P.x, 11.0f);
    // The bound's centre moves with the sphere, 0 + 10. If it stayed behind, the moved sphere
    // would be clipped by a region it had left.
    EXPECT_FLOAT_EQ(e->Objeto(2).Limites[0].Vector.x, 10.0f);
    EXPECT_FALSE(e->LucesDadas);

    auto l = Escena(Lineas({"lc luz puntual", " 3 4 0 r=10 v=2", "l segunda", " 0 0 5 h=120 s=1 v=0.5"}));
    ASSERT_EQ(l->NumLuces, 2);
    EXPECT_TRUE(l->LucesDadas);
    EXPECT_TRUE(l->Luces[0].Puntual);
    EXPECT_FALSE(l->Luces[0].RelativaAlObjeto);
    // Light vectors are made unit length: (3, 4, 0) has length 5, so x is 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(l->Luces[0].Vector.x, 0.6f);
    // "v=" multiplies the channels: red 10 x 2 = 20, and green, which was not given, 255 x 2 =
    // 510. Channels may therefore exceed 255.
    EXPECT_DOUBLE_EQ(l->Luces[0].Rojo, 20.0);
    EXPECT_DOUBLE_EQ(l->Luces[0].Verde, 510.0);
    int r = 0, g = 0, b = 0;
    // A light with "h=" gets its colour from hue, saturation and value, where "v=" acts as the
    // brightness instead of a multiplier.
    HsbARgb(120, 1, 0.5, r, g, b);
    EXPECT_DOUBLE_EQ(l->Luces[1].Verde, g);
    EXPECT_DOUBLE_EQ(l->Luces[1].Rojo, r);
}

TEST(EscenaRayos, LineaEnBlancoDevuelveLasClavesAlDefecto) {
    auto e = Escena(Lineas({"b bola vidrio", " 0 0 0 1 0 1 1 t=0.7 a=0.1", "", "b otra", " 0 0 0 1 0 1 1"}));
    // The blank line comes after the object was read and undoes its words and keys, the name
    // included: "vidrio" goes back to ratio 1 and "t=0.7" to 0. The object itself stays in the
    // scene.
    const TObjetoEscena& o = e->Objeto(1);
    EXPECT_DOUBLE_EQ(o.Transmitida, 0.0);
    EXPECT_DOUBLE_EQ(o.Ambiente, 0.5);
    EXPECT_EQ(o.Nombre, " ");
    EXPECT_DOUBLE_EQ(o.Refraccion, 1.0);
    // Lines before any object touch nothing; a missing number is an error.
    auto vacia = Escena(Lineas({"", "x t=1", "b bola", " 0 0 0 1 0 1 1"}));
    EXPECT_EQ(vacia->NumObjetos, 1);
    EXPECT_EQ(vacia->Objeto(1).Linea, 3);
    TContextoRayos c;
    // Both a word in place of a number and a line that ends too soon must throw, rather than leave
    // the object with made-up values.
    EXPECT_THROW(LeerEscenaDeTexto(Lineas({"b bola", " 0 0 0 uno 0 1 1"}), "x.ryt", c), std::runtime_error);
    EXPECT_THROW(LeerEscenaDeTexto("b bola\r\n 0 0", "x.ryt", c), std::runtime_error);
}

TEST(EscenaRayos, FormaEsferica) {
    // A letter in front of the numbers switches to spherical form: longitude, latitude, distance.
    // "x90 0 2" lies at longitude 90 on the equator, which is (0, 2, 0).
    auto e = Escena(Lineas({"b a", "x90 0 2 1 0 1 1", "b b", "P0 90 3 1 0 1 1"}));
    EXPECT_NEAR(e->Objeto(1).P.y, 2.0, 1e-6);
    EXPECT_NEAR(e->Objeto(1).P.x, 0.0, 1e-6);
    // Latitude 90 lies on z; "P" swaps it onto x.
    EXPECT_NEAR(e->Objeto(2).P.x, 3.0, 1e-6);
    EXPECT_NEAR(e->Objeto(2).P.z, 0.0, 1e-6);
}

TEST_F(EntornoEscenas, RegistroDeLaEscena) {
    Escribir("prueba.ryt", Lineas({"b bola", "         1         2         3         4       120       0.5         1  t=0.25",
                                   "B", " 0 0 0 5 0"}));
    TContextoRayos c;
    LeerEscenaRayos("prueba.ryt", c);
    // Named before the list: clang 14 crashes on a "_cp" literal inside a braced list.
    const char* const empezando = "Empezando en línea      1"_cp;
    const char* const pelicula = "Película fina  0.000"_cp;
    // The whole text is compared, so column widths, the order of the lines and the accented bytes
    // all count. The last line shows the sphere bound as read: "5 0" became radius 5 with its
    // square 25.
    const std::string esperado = Lineas({
        "Archivo prueba.ryt",
        "",
        empezando,
        "Tipo: Sphere       3 b bola ",
        "      centro y radio      1.00     2.00     3.00     4.00",
        "Color          120.0 0.500 1.000",
        "Tintado        0.000",
        "Irisaciones    0.000",
        "Especularidad  0.000 0.000",
        "I refracci\xF3n   1.000",
        pelicula,
        "ilum. general  1.000",
        "brillos        0.500",
        "luz ambiente   0.500",
        "luz difusa     0.500",
        "luz reflejada  0.000",
        "luz transmiti  0.250",
        "luz activa     0.000",
        "luz ps\xEDquica   0.000",
        "otros        [t=0.25]",
        "fringer            0",
        "  turns          1.000   1 0.000",
        "  fringes        0.000   0 0.000",
        "m\xE1s all\xE1      ",
        "  castshadows   TRUE",
        "  vampyre      FALSE",
        "  inmaculate   FALSE",
        "  bothsides    FALSE",
        "  reflex       FALSE",
        "perfide            0",
        "Offset         0.000 0.000 0.000",
        "bounded            1",
        "bounds         1  3  [    0.000   0.000   0.000]   5.000  25.000",
    });
    EXPECT_EQ(LeerTodo(carpeta_ / "scene.zil"), esperado);
    // A name without ".ryt" reads "balls.ryt"; a missing file reads nothing and logs nothing.
    fs::remove(carpeta_ / "scene.zil");
    LeerEscenaRayos("otra.ptc", c);
    // The context still held the sphere of the earlier read, so 0 shows that it is emptied even
    // when there is no file to read.
    EXPECT_EQ(c.NumObjetos, 0);
    EXPECT_FALSE(fs::exists(carpeta_ / "scene.zil"));
    Escribir("balls.ryt", Lineas({"b bola", " 0 0 0 1 0 1 1", "b bola", " 0 0 0 1 0 1 1"}));
    LeerEscenaRayos("otra.ptc", c);
    EXPECT_EQ(c.NumObjetos, 2);
}

TEST(EscenaRayos, LimitesDeLasTablas) {
    // Each table gets more entries than it holds, and each entry carries its own number so that
    // the check can tell which one ended up in the last slot. The "B" lines come after the spheres
    // and so belong to the last object.
    std::string t;
    for (int i = 0; i < MaxObjetosEscena + 3; ++i) t += "b bola\r\n 0 0 0 " + std::to_string(i + 1) + " 0 1 1\r\n";
    for (int i = 0; i < 8; ++i) t += "B\r\n 0 0 0 " + std::to_string(i + 1) + " 0\r\n";
    for (int i = 0; i < 40; ++i) t += "l luz\r\n 0 0 1 r=" + std::to_string(i) + "\r\n";
    auto e = Escena(t);
    EXPECT_EQ(e->NumObjetos, MaxObjetosEscena);
    // Surplus entries overwrite the last slot instead of being dropped: the last sphere has the
    // radius of the last line read. In the same way the sixth bound holds the eighth, and light 35
    // holds red 39.
    EXPECT_DOUBLE_EQ(e->Objeto(MaxObjetosEscena).Radio, MaxObjetosEscena + 3);
    EXPECT_EQ(e->Objeto(MaxObjetosEscena).NumLimites, 6);
    EXPECT_DOUBLE_EQ(e->Objeto(MaxObjetosEscena).Limites[5].D0, 8);
    EXPECT_EQ(e->NumLuces, 36);
    EXPECT_DOUBLE_EQ(e->Luces[35].Rojo, 39);
}

// ---- Intersections ---------------------------------------------------------------------

TEST(InterseccionRayos, RaicesAnaliticasYSuperficie) {
    // Sphere of radius 2: t = s -/+ sqrt(r^2 - q^2).
    {
        auto e = Escena(Lineas({"b bola", " 0 0 0 2 0 1 1"}));
        // The ray passes 1 from the centre of a sphere of radius 2, so the half chord is sqrt(4 -
        // 1) = sqrt(3), around the middle at distance 10. The nearer root must come first.
        const TRayoEscena r = Rayo({-10, 1, 0}, {1, 0, 0});
        TImpactos h;
        int n = 0;
        ASSERT_TRUE(IntersectarEsfera(r, e->Objeto(1), h, n, LejosRayos));
        ASSERT_EQ(n, 2);
        EXPECT_NEAR(h[0].T, 10 - std::sqrt(3.0), 1e-6);
        EXPECT_NEAR(h[1].T, 10 + std::sqrt(3.0), 1e-6);
        // The stored point is checked against the surface separately, since a correct T doesn't
        // prove a correct point.
        for (int i = 0; i < 2; ++i) {
            const TVector3 p = h[std::size_t(i)].Punto;
            EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 4.0, 1e-5);
        }
        // From inside only the far side.
        const TRayoEscena dentro = Rayo({0, 0, 0}, {0, 0, 1});
        // From the centre the roots are -2 and 2, and the one behind the origin must be left out.
        // The same h and n are used again, so the call has to set the count afresh.
        ASSERT_TRUE(IntersectarEsfera(dentro, e->Objeto(1), h, n, LejosRayos));
        EXPECT_EQ(n, 1);
        EXPECT_NEAR(h[0].T, 2.0, 1e-6);
    }
    // Cylinder of radius 2 along z, oblique ray: t = (10 -/+ sqrt(3.75)) sqrt 2.
    {
        // The base is at z = -20 and the range is 0 to 40, so the tube covers z from -20 to 20.
        // The oblique ray meets it at z of about -1.94 and 1.94, well within that range.
        auto e = Escena(Lineas({"C tubo", " 0 0 -20 2 0 1 1", " 0 0 1 0 40 0"}));
        const TRayoEscena r = Rayo({-10, 0.5, -10}, {1, 0, 1});
        TImpactos h;
        int n = 0;
        ASSERT_TRUE(IntersectarCuerpoEje(r, e->Objeto(1), h, n, LejosRayos));
        ASSERT_EQ(n, 2);
        EXPECT_NEAR(h[0].T, (10 - std::sqrt(3.75)) * std::sqrt(2.0), 1e-4);
        EXPECT_NEAR(h[1].T, (10 + std::sqrt(3.75)) * std::sqrt(2.0), 1e-4);
        for (int i = 0; i < 2; ++i) {
            const TVector3 p = h[std::size_t(i)].Punto;
            EXPECT_NEAR(p.x * p.x + p.y * p.y, 4.0, 1e-5);
        }
        // This ray runs parallel to the axis, 0.5 away from it, so it never meets the wall; the
        // open ends don't count as hits.
        EXPECT_FALSE(IntersectarCuerpoEje(Rayo({0.5, 0, -30}, {0, 0, 1}), e->Objeto(1), h, n, LejosRayos));
    }
    // Cone of half-angle 45 at the origin: both nappes with t0 = -10, only the upper with t0 = 0.
    for (const auto& [t0, hayAbajo] : {std::pair{-10, true}, std::pair{0, false}}) {
        auto e = Escena(Lineas({"c cono", " 0 0 0 45 0 1 1", " 0 0 1 " + std::to_string(t0) + " 10 0"}));
        TImpactos h;
        int n = 0;
        // At half-angle 45 the radius equals the height. At z = 5 the ray from x = -10 enters at x
        // = -5 and leaves at x = 5, giving 5 and 15.
        ASSERT_TRUE(IntersectarCono(Rayo({-10, 0, 5}, {1, 0, 0}), e->Objeto(1), h, n, LejosRayos));
        ASSERT_EQ(n, 2);
        EXPECT_NEAR(h[0].T, 5.0, 1e-5);
        EXPECT_NEAR(h[1].T, 15.0, 1e-5);
        // At z = -5 the hits are on the lower nappe, at -5 along the axis. A range from -10
        // includes them, a range from 0 cuts them off.
        EXPECT_EQ(IntersectarCono(Rayo({-10, 0, -5}, {1, 0, 0}), e->Objeto(1), h, n, LejosRayos), hayAbajo);
        if (hayAbajo) {
            const TVector3 p = h[0].Punto;
            EXPECT_NEAR(p.x * p.x + p.y * p.y - p.z * p.z, 0.0, 1e-5);
        }
    }
    // Plane z = 3: the root, and no hit for a parallel ray.
    {
        // The normal is given with length 2 and the distance as 3. The plane is still z = 3: the
        // normal is made unit length without dividing the distance, which would have put the plane
        // at 1.5 and the hit at 8.5 instead of 7.
        auto e = Escena(Lineas({"p suelo", " 0 0 2 3 0 1 1"}));
        TImpactos h;
        int n = 0;
        ASSERT_TRUE(IntersectarPlano(Rayo({1, 1, 10}, {0, 0, -1}), e->Objeto(1), h, n, LejosRayos));
        EXPECT_NEAR(h[0].T, 7.0, 1e-6);
        EXPECT_FALSE(IntersectarPlano(Rayo({1, 1, 10}, {1, 0, 0}), e->Objeto(1), h, n, LejosRayos));
    }
    // Screen: corner (0,0,0), edges x and y, ranges 0..4 and 0..2.
    {
        auto e = Escena(Lineas({"s pantalla", " 0 0 0 0 1 1", " 1 0 0 0 4 0", " 0 1 0 0 2"}));
        TImpactos h;
        int n = 0;
        ASSERT_TRUE(IntersectarParalelogramo(Rayo({1, 0.5, 5}, {0, 0, -1}), e->Objeto(1), h, n, LejosRayos));
        EXPECT_NEAR(h[0].T, 5.0, 1e-6);
        // U and V are fractions of the ranges, not lengths: 1 of 4 and 0.5 of 2 both give 0.25.
        EXPECT_NEAR(h[0].U, 0.25, 1e-6);
        EXPECT_NEAR(h[0].V, 0.25, 1e-6);
        // x = 5 lies in the plane of the screen but past its range of 4, so it is a miss.
        EXPECT_FALSE(IntersectarParalelogramo(Rayo({5, 0.5, 5}, {0, 0, -1}), e->Objeto(1), h, n, LejosRayos));
    }
}

TEST(InterseccionRayos, CuadricaConMatrizNoSimetrica) {
    // x.Mx = (x + y)^2 + z^2 with the rows (1,2,0), (0,1,0), (0,0,1); constant -4.
    auto e = Escena(Lineas({"q cuadrica", " -4 0 1 1", " 1 2 0 0 0", " 0 1 0 0", " 0 0 1 0"}));
    // The direction has a different share of x and y, so a term taken from the wrong row changes
    // the root. The hit is near x + y = 0.82, z = -1.82.
    const TRayoEscena r = Rayo({0, 0, -10}, {0.08f, 0.02f, 1});
    TImpactos h;
    int n = 0;
    ASSERT_TRUE(IntersectarCuadrica(r, e->Objeto(1), h, n, LejosRayos));
    const TVector3 p = h[0].Punto;
    EXPECT_NEAR((p.x + p.y) * (p.x + p.y) + p.z * p.z, 4.0, 1e-4);
    // The normal is the gradient (2(x+y), 2(x+y), 2z) made unit length.
    TVector3 g{2 * (p.x + p.y), 2 * (p.x + p.y), 2 * p.z};
    // With a matrix that is not symmetric the gradient needs M plus its transpose. Using M alone
    // would give a direction along (x + 2y, y, z), which this check tells apart.
    NormalizarVectorSimple(g);
    EXPECT_NEAR(h[0].Normal.x, g.x, 1e-5);
    EXPECT_NEAR(h[0].Normal.y, g.y, 1e-5);
    EXPECT_NEAR(h[0].Normal.z, g.z, 1e-5);
}

TEST(InterseccionRayos, BusquedaDelMasCercano) {
    // Equal distances: the earlier object; a slab with d0 = d1 removes the whole object.
    auto e = Escena(Lineas({"b uno", " 0 0 0 1 0 1 1", "b dos", " 0 0 0 1 0 1 1", "b tres", " 0 0 5 1 0 1 1",
                            "B", " 0 0 1 3 3"}));
    double t = 0;
    // With false the old value of t is ignored and t returns the distance found; with true, as in
    // the last call, the incoming t is an upper limit.
    TResultadoImpacto h = BuscarImpactoCercano(false, Rayo({0, 0, -10}, {0, 0, 1}), t, *e);
    EXPECT_EQ(h.Objeto, 1);
    EXPECT_NEAR(t, 9.0, 1e-6);
    EXPECT_FALSE(h.Dentro);
    EXPECT_NEAR(h.Normal.z, -1.0, 1e-6);
    // Without its bound the third sphere, centred at z = 5, would be met first, at z = 6.
    h = BuscarImpactoCercano(false, Rayo({0, 0, 10}, {0, 0, -1}), t, *e);
    EXPECT_EQ(h.Objeto, 1) << "the third sphere is clipped away";
    h = BuscarImpactoCercano(false, Rayo({0, 0, 0}, {0, 0, 1}), t, *e);
    EXPECT_TRUE(h.Dentro);
    // The outward normal at (0, 0, 1) is +z. Seen from inside it is turned to face the ray, hence
    // -1.
    EXPECT_NEAR(h.Normal.z, -1.0, 1e-6);
    // A kept limit below every hit finds nothing.
    t = 5.0;
    // The nearest hit is at 9, beyond the limit of 5. Object 0 means that nothing was found.
    EXPECT_EQ(BuscarImpactoCercano(true, Rayo({0, 0, -10}, {0, 0, 1}), t, *e).Objeto, 0);
}

TEST(InterseccionRayos, RefraccionYReflexionTotal) {
    const TVector3 n{0, 0, 1};
    TRayoEscena base = Rayo({0, 0, 5}, {0, 0, -1});
    // Ratios on both sides of 1: those below 1 bend towards the normal at every angle, those above
    // 1 reach total reflection at the steeper ones.
    for (double razon : {1 / 1.55, 0.75, 1.1, 1.55}) {
        for (double grados : {0.0, 10.0, 30.0, 45.0, 60.0, 80.0}) {
            const double ti = grados * M_PI / 180;
            TRayoEscena r = Rayo({0, 0, 5}, {float(std::sin(ti)), 0, float(-std::cos(ti))});
            TRayoEscena s;
            RegistrarImpactoC({0, 0, 0}, n, razon, 1.0, r, s);
            // The ray counts as transmitted even when it was totally reflected, so this flag can't
            // be used to tell the two cases apart.
            EXPECT_TRUE(s.Transmitido);
            // k is the squared sine of the refracted angle. For ratio 1.55 it is about 0.60 at 30
            // degrees, which passes, and about 1.20 at 45, where no refracted direction exists.
            const double si = std::sin(ti), k = razon * razon * (1 - std::cos(ti) * std::cos(ti));
            if (k < 1) {
                EXPECT_NEAR(s.Direccion.x, razon * si, 1e-6) << razon << " " << grados;
                EXPECT_LT(s.Direccion.z, 0);
            } else {
                EXPECT_NEAR(s.Direccion.x, si, 1e-6) << "total reflection";
                EXPECT_NEAR(s.Direccion.z, std::cos(ti), 1e-6);
            }
        }
    }
    TRayoEscena s;
    RegistrarImpactoC({0, 0, 0}, n, 1.0, 2.0, base, s);
    // Two units down from z = 5 is z = 3, and the new origin is moved a further 1e-4 along the new
    // direction. Without that step the ray could hit the surface it starts from. The shadow ray
    // below goes up, so its offset has the other sign.
    EXPECT_NEAR(s.Origen.z, 3.0 - 1e-4, 1e-6);
    RegistrarImpactoA({0, 0, 1}, 2.0, base, s);
    EXPECT_TRUE(s.Sombra);
    EXPECT_NEAR(s.Origen.z, 3.0 + 1e-4, 1e-6);
}

// ---- Shading ----------------------------------------------------------------------------

// The shading of the first hit of a ray, with both budgets given.
TColorReal Sombrear(TContextoRayos& c, TRayoEscena r, int presupuesto = 0) {
    double t = 0;
    const TResultadoImpacto h = BuscarImpactoCercano(false, r, t, c);
    EXPECT_NE(h.Objeto, 0);
    if (h.Objeto == 0) return {};
    c.PresupuestoReflexion = c.PresupuestoTransmision = presupuesto;
    // V goes before U in this call; both are doubles from the same hit, so a swap would compile
    // without a word.
    return SombrearImpacto(h.Objeto, h.Dentro, t, h.Normal, h.Punto, r, h.V, h.U, c);
}

TEST(SombreadoRayos, UnaEsferaYUnaLuzAMano) {
    auto e = Escena(Lineas({"b bola", " 0 0 0 10 0 0.5 1", "l luz", " 0 0.8 0.6"}));
    const TColorReal c = Sombrear(*e, Rayo({0, 0, 100}, {0, 0, -1}));
    int r = 0, g = 0, b = 0;
    HsbARgb(0, 0.5, 1, r, g, b);
    // ambient 0.5 Cs + diffuse 0.5 x 0.6 x Cs; the mirrored light is 53 degrees off: no highlight.
    EXPECT_NEAR(c.R, 0.8 * r, 1e-3);
    EXPECT_NEAR(c.G, 0.8 * g, 1e-3);
    EXPECT_NEAR(c.B, 0.8 * b, 1e-3);
}

TEST(SombreadoRayos, ConoDeBrillo) {
    // The highlight stops where the cosine falls to 0.8, at about 36.87 degrees, so 36 and 37 lie
    // on either side of the edge. At 36 the value is already down to about 0.3.
    for (double grados : {0.0, 20.0, 30.0, 36.0, 37.0, 50.0}) {
        const double f = grados * M_PI / 180;
        // A black sphere without ambient or diffuse part leaves the highlight alone in the result.
        // The view runs along the normal, so the mirrored light is off the view by the light's own
        // angle.
        auto e = Escena(Lineas({"b bola", " 0 0 0 10 0 0 0 a=0 d=0 h=1",
                                "l luz", " 0 " + std::to_string(std::sin(f)) + " " + std::to_string(std::cos(f))}));
        const TColorReal c = Sombrear(*e, Rayo({0, 0, 100}, {0, 0, -1}));
        const double esperado = std::cos(f) > 0.8 ? 255 * std::pow(std::cos(f), 32) : 0.0;
        EXPECT_NEAR(c.G, esperado, 1e-3) << grados;
    }
}

TEST(SombreadoRayos, SombrasPorBloqueador) {
    struct Caso {
        // The factor is the share of the light that gets past the blocker: its "t=" value, or 1
        // for "fan", which casts no shadow. The glass one has no "t=", so it blocks fully despite
        // its material, and "inm" on the blocker makes no difference.
        const char* bloqueador;
        double factor;
    } casos[] = {{"", 1.0}, {"b opaca", 0.0}, {"b media", 0.5}, {"b opaca fan", 1.0}, {"b vidrio inm", 0.0}};
    int r = 0, g = 0, b = 0;
    HsbARgb(0, 1, 1, r, g, b);
    for (const Caso& k : casos) {
        std::vector<std::string> l = {"b bola", " 0 0 0 10 0 1 1", "l luz", " 1 0 1"};
        if (*k.bloqueador) {
            l.push_back(k.bloqueador);
            // The shaded point is (10, 0, 0) and the light lies towards (1, 0, 1), so the shadow
            // ray goes through (40, 0, 30), the centre of the blocker. The view ray stays at z = 0
            // and misses it.
            l.push_back(std::string(" 40 0 30 5 0 0 1") + (k.factor == 0.5 ? " t=0.5" : ""));
        }
        auto e = Escena(Lineas(l));
        const TColorReal c = Sombrear(*e, Rayo({100, 0, 0}, {-1, 0, 0}));
        // Ambient 0.5 plus diffuse 0.5 times the cosine sqrt(0.5). For red 255 this is about 217.7
        // in full light and 127.5 in full shadow, as the ambient part is not shadowed.
        EXPECT_NEAR(c.R, 0.5 * r + 0.5 * std::sqrt(0.5) * r * k.factor, 1e-3) << k.bloqueador;
    }
    // "inm" on the shaded object: no shadow at all.
    auto e = Escena(Lineas({"b bola inm", " 0 0 0 10 0 1 1", "l luz", " 1 0 1", "b opaca", " 40 0 30 5 0 0 1"}));
    EXPECT_NEAR(Sombrear(*e, Rayo({100, 0, 0}, {-1, 0, 0})).R, 0.5 * r + 0.5 * std::sqrt(0.5) * r, 1e-3);
}

TEST(SombreadoRayos, ReflejoGrisInteriorBlancoYVidrio) {
    // "ref": the dark side turns grey, with the ambient's blue 32 above.
    auto e = Escena(Lineas({"b bola ref", " 0 0 0 10 30 1 1", "l luz", " -1 0 0"}));
    TColorReal c = Sombrear(*e, Rayo({100, 0, 0}, {-1, 0, 0}));
    EXPECT_NEAR(c.R, c.G, 1e-9);
    EXPECT_NEAR(c.B - c.R, 32.0, 1e-9);
    // From inside without "equ": white; with "equ" its own red.
    for (const auto& [claves, blanco] : {std::pair{"", true}, std::pair{"equ", false}}) {
        auto d = Escena(Lineas({"b bola", std::string(" 0 0 0 10 0 1 1 ") + claves}));
        c = Sombrear(*d, Rayo({0, 0, 0}, {1, 0, 0}));
        // Equal red and green stand for white here; the sphere's own colour has hue 0, where they
        // differ.
        EXPECT_EQ(c.R == c.G, blanco) << claves;
    }
    // A glass sphere at depth 0: no ray traced, the transmitted colour counts as white.
    auto v = Escena(Lineas({"b bola vidrio", " 0 0 0 10 120 1 0.4 t=1 d=0 h=0"}));
    int r = 0, g = 0, b = 0;
    HsbARgb(120, 1, 0.4, r, g, b);
    c = Sombrear(*v, Rayo({100, 0, 0}, {-1, 0, 0}), 0);
    // Ambient half plus the white transmitted light tinted by the sphere's colour. With g = 102
    // that is 51 + 102 = 153.
    EXPECT_NEAR(c.G, 0.5 * g + g, 1e-9);
    EXPECT_NEAR(c.R, 1.5 * r, 1e-9);
    // Depth 1: the ray goes through to the far side, seen from inside (white).
    c = Sombrear(*v, Rayo({100, 0, 0}, {-1, 0, 0}), 1);
    EXPECT_GT(c.G, 0.5 * g);
}

TEST(SombreadoRayos, RayosSecundarios) {
    // A white mirror below a green sphere: depth 0 sees white in the mirror, depth 1 green.
    auto e = Escena(Lineas({"b espejo", " 0 0 0 10 0 0 1 r=1 d=0 h=0", "b verde", " 0 0 60 10 120 1 1 d=0 h=0 a=1"}));
    // The ray starts at z = 45, between the mirror's top at 10 and the green sphere's bottom at
    // 50, so it meets the mirror first and the reflected ray goes back up to the green one.
    const TRayoEscena r = Rayo({0, 0, 45}, {0, 0, -1});
    const TColorReal blanco = Sombrear(*e, r, 0);
    // The mirror's ambient 127.5 plus the reflected white 255 passes the top of the range and is
    // held at 255. One level deeper the reflection is pure green, so red keeps just the 127.5.
    EXPECT_DOUBLE_EQ(blanco.R, 255);
    const TColorReal verde = Sombrear(*e, r, 1);
    EXPECT_DOUBLE_EQ(verde.R, 127.5);
    EXPECT_DOUBLE_EQ(verde.G, 255);
    // A ray that leaves the scene returns white.
    const TColorReal fuera = SeguirRayo(Rayo({0, 0, 100}, {0, 0, 1}), *e);
    EXPECT_EQ(fuera.R, 255);
    EXPECT_EQ(fuera.G, 255);
    EXPECT_EQ(fuera.B, 255);
}

TEST(SombreadoRayos, PeliculaFractalYTeselas) {
    // The result is 255 (c / 255)^k, so for these inputs the ends of the range stay put whatever
    // the exponent.
    EXPECT_EQ(AtenuarPorPelicula(1, 0.4, 0.5), 0);
    EXPECT_EQ(AtenuarPorPelicula(1, 255, 0.5), 255);
    // x f 10 > r: k = r / (x f).
    const double r = std::sqrt(1 - 0.25), k = r / 0.5;
    // Here x f 10 = 5 is above r = 0.866, so k = 0.866 / 0.5 = 1.73 and 128 comes down to 77.
    EXPECT_EQ(AtenuarPorPelicula(1, 128, 0.5), int(std::lround(255 * std::exp(k * std::log(128 / 255.0)))));
    // x f 10 is just 0.001, below r, so the exponent is held at 10. Without that cap r / (x f)
    // would be near 10000.
    EXPECT_EQ(AtenuarPorPelicula(0.001, 10, 0.1), int(std::lround(255 * std::exp(10 * std::log(10 / 255.0)))));
    double u = 0, v = 0;
    IterarFractalTextura(0.3, 0.7, 3.0, u, v);  // whole: no scale to divide by
    EXPECT_DOUBLE_EQ(u, 0.3);
    EXPECT_DOUBLE_EQ(v, 0.7);
    IterarFractalTextura(0.3, 0.7, 0.5, u, v);
    // The whole part of 0.5 is 0, so there is no step to run and u comes back as it went in.
    EXPECT_DOUBLE_EQ(u, 0.3);
    IterarFractalTextura(0.75, 0.5, 1.25, u, v);  // q = 1, c = (0.25, 0), one step: 0.3125
    // The point is taken from the centre 0.5: 0.25 squared is 0.0625, plus 0.25 is 0.3125, and
    // adding the 0.5 back gives 0.8125.
    EXPECT_NEAR(u, 0.8125, 1e-12);
    EXPECT_NEAR(v, 0.5, 1e-12);
    auto e = Escena(Lineas({"s pantalla", " 0 0 0 0 1 1", " 1 0 0 0 4 0", " 0 1 0 0 2"}));
    TRayoEscena t;
    EXPECT_FALSE(ImpactoEnTesela(t, e->Objeto(1), 0.019, 0.5));  // Frac(0.95) in the gap
    // There are 50 tiles along each side. 0.05 x 50 = 2.5 falls inside row 2, and 0.5 x 50 = 25
    // starts column 25. The earlier 0.019 x 50 = 0.95 falls in the gap at the end of row 0.
    ASSERT_TRUE(ImpactoEnTesela(t, e->Objeto(1), 0.05, 0.5));
    EXPECT_TRUE(t.Transmitido);
    EXPECT_EQ(t.Fila, 2);
    EXPECT_EQ(t.Columna, 25);
}

// ---- Driver -------------------------------------------------------------------------------

TEST(TrazadorRayos, CeldasYDistancia) {
    // The first and last cells sit on the first and last pixels, so the step is (n - 1) / (cells -
    // 1): 299 / 10 = 29.9. Pixel mode needs a step of 1 in both directions; one fine side isn't
    // enough. A box of 15 already gets one cell per pixel at factor 1.
    struct Caso {
        int n;
        double fa, fb;
        int ancho, alto;
        double pasoAncho, pasoAlto;
        bool pixel;
    } casos[] = {
        {300, 1, 1, 11, 11, 29.9, 29.9, false},
        {300, 40, 40, 300, 300, 1, 1, true},
        {300, 40, 1, 300, 11, 1, 29.9, false},  // no step truncated to 0
        {300, 1, 40, 11, 300, 29.9, 1, false},
        {15, 1, 1, 15, 15, 1, 1, true},
    };
    for (const Caso& c : casos) {
        TContextoRayos ctx;
        CalcularCeldas(c.n, c.fa, c.fb, ctx);
        EXPECT_EQ(ctx.CeldasAncho, c.ancho) << c.n << " " << c.fa << " " << c.fb;
        EXPECT_EQ(ctx.CeldasAlto, c.alto);
        EXPECT_NEAR(ctx.PasoAncho, c.pasoAncho, 1e-12);
        EXPECT_NEAR(ctx.PasoAlto, c.pasoAlto, 1e-12);
        EXPECT_EQ(ctx.ModoPixel, c.pixel);
    }
    // Text that is empty or no number gives the default of 230, and so does the number 0.7, while
    // 120 is taken as it is.
    for (const auto& [t, d] : {std::pair{"0.7", 230.0}, std::pair{"", 230.0}, std::pair{"120", 120.0},
                               std::pair{"abc", 230.0}})
        EXPECT_DOUBLE_EQ(DistanciaCamara(t), d) << t;
    // Latitude 90 is seen from 89.99.
    TContextoRayos ctx;
    PrepararCamara(10, 90, 230, ctx);
    double lat = 0, lon = 0, rh = 0;
    CartesianasAEsfericas(lat, lon, rh, ctx.Camara.W.x, ctx.Camara.W.y, ctx.Camara.W.z);
    // At exactly 90 the longitude drops out of the position, so the 10 degrees asked for would be
    // lost.
    EXPECT_NEAR(lat, 89.99, 1e-3);
    // The camera vector is 12.5 x sqrt(2) times the distance: about 4066 for 230.
    EXPECT_NEAR(LongitudVector(ctx.Camara.W), 12.5 * std::sqrt(2.0) * 230, 0.5);
}

class TrazadoEnLienzo : public EntornoEscenas {
protected:
    // Describes a box of 300 x 300 pixels with its corner at (10, 20), so it covers 10 to 310
    // across and 20 to 320 down. Unequal offsets make a swap of the two axes show. The entry
    // points at the fixture's device, which must outlive the call.
    TEntradaTrazado Entrada(const std::string& escena, double factor = 1.0) {
        TEntradaTrazado e;
        e.ArchivoEscena = escena;
        e.FactorAlto = e.FactorAncho = factor;
        e.Ancho = e.Alto = 300;
        e.Arriba = 20;
        e.Izquierda = 10;
        e.Dispositivo = &d;
        return e;
    }
};

TEST_F(TrazadoEnLienzo, CeldasDesdeAbajoYLuzPorDefecto) {
    Escribir("suelo.ryt", Lineas({"p suelo", " 1 0 0 0 0 1 1"}));
    TrazarRayos(Entrada("suelo.ryt"));
    const auto r = lienzo.Buscar("Rectangle");
    // The factor 1 gives 11 x 11 cells, drawn as one rectangle each.
    ASSERT_EQ(r.size(), 121u);
    // The first cell is the bottom left one; the eleven by eleven cells tile
    // the 300-pixel square exactly (stepped 29.9 apart they ran 29 pixels past it).
    EXPECT_EQ(r[0]->Args, (std::vector<int>{10, 320, 10 + 27, 20 + 273}));
    int derecha = 0, arriba = 1000;
    for (const LlamadaLienzo* c : r) {
        // The arguments are left, bottom, right and top. No cell may leave the box, and the
        // extremes checked after the loop show that its far edges are reached as well.
        EXPECT_GE(c->Args[0], 10);
        EXPECT_LE(c->Args[1], 320);
        EXPECT_LE(c->Args[2], 310);
        EXPECT_GE(c->Args[3], 20);
        derecha = std::max(derecha, c->Args[2]);
        arriba = std::min(arriba, c->Args[3]);
    }
    EXPECT_EQ(derecha, 310);
    EXPECT_EQ(arriba, 20);
    EXPECT_FALSE(fs::exists(carpeta_ / "RAY.ZIL"));
    EXPECT_TRUE(fs::exists(carpeta_ / "scene.zil"));
    // The default light is unit(1, 1.5, 3): the same picture as with that light given.
    Escribir("suelo2.ryt", Lineas({"p suelo", " 1 0 0 0 0 1 1", "l luz", " 1 1.5 3"}));
    lienzo.Limpiar();
    TrazarRayos(Entrada("suelo2.ryt"));
    const auto r2 = lienzo.Buscar("Rectangle");
    ASSERT_EQ(r2.size(), r.size());
    EXPECT_EQ(r2[60]->Brush.Color, r[60]->Brush.Color);
    // No file: nothing drawn.
    lienzo.Limpiar();
    TrazarRayos(Entrada("nada.ryt"));
    EXPECT_TRUE(lienzo.Buscar("Rectangle").empty());
}

TEST_F(TrazadoEnLienzo, TexturaDeLaCarpetaDeImagenes) {
    // A 2 x 2 TGA all of one colour, kept in the pictures folder under the
    // working folder; the place field names it with a foreign path.
    std::string tga(18, '\0');
    // The rest of the 18-byte header stays zero. Type 2 is uncompressed true colour, bytes 12 and
    // 14 are the low halves of width and height, and byte 16 gives 24 bits per pixel.
    tga[2] = 2;
    tga[12] = tga[14] = 2;
    tga[16] = 24;
    // Built from a list of characters because the green byte is 0, which would end a C string
    // early.
    for (int i = 0; i < 4; ++i) tga += std::string{char(10), char(0), char(200)};  // blue, green, red
    fs::create_directories(carpeta_ / "imagenes");
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta_ / "imagenes" / "rojo.tga", tga));
    // Full ambient with no diffuse part or highlight, so the cells show the plain texture colour
    // without any effect of the light. The radius of 400 makes the sphere cover the whole picture.
    Escribir("globo.ryt", Lineas({"b globo", " 0 0 0 400 0 0 1 tex a=1 d=0 h=0"}));
    // Just the last part of the foreign path is looked for, in the pictures folder. When the image
    // is missing the cells come out white, which is also the sphere's own colour.
    for (const auto& [textura, color] : {std::pair{"C:\\fotos\\..\\rojo.tga", RGB(200, 0, 10)},
                                         std::pair{"falta.tga", RGB(255, 255, 255)}}) {
        lienzo.Limpiar();
        TEntradaTrazado e = Entrada("globo.ryt");
        e.Textura = textura;
        TrazarRayos(e);
        const auto r = lienzo.Buscar("Rectangle");
        ASSERT_EQ(r.size(), 121u) << textura;
        // The mask drops the high byte of the colour, which is not part of red, green and blue.
        for (const LlamadaLienzo* c : r) EXPECT_EQ(c->Brush.Color & 0xFFFFFF, color) << textura;
    }
}

TEST_F(TrazadoEnLienzo, FactorCuarentaTrazaCadaPixel) {
    Escribir("suelo.ryt", Lineas({"p suelo", " 1 0 0 0 0 1 1"}));
    TrazarRayos(Entrada("suelo.ryt", 40));
    EXPECT_TRUE(lienzo.Buscar("Rectangle").empty());
    const auto puntos = lienzo.Buscar("SetPixel");
    // One call per pixel of the box: 90000 points and no rectangles.
    EXPECT_EQ(puntos.size(), 300u * 300u);
    // Pixel by pixel the picture fills the box's rows 20..319, not 21..320.
    int y1 = 1000, y2 = 0;
    for (const LlamadaLienzo* p : puntos) y1 = std::min(y1, p->Args[1]), y2 = std::max(y2, p->Args[1]);
    EXPECT_EQ(y1, 20);
    EXPECT_EQ(y2, 319);
}

}  // namespace
}  // namespace pruebas_escenas

namespace pruebas_escenas {
namespace {

// The scene the "kino" set-up writes from a pad file reads back as one
// quadric per block, with its "off" point.
TEST_F(EntornoEscenas, EscenaAnovaSeLeeComoCuadricas) {
    TEstadoKino& k = EstadoKino();
    const std::string ryt = LeerPadDeTexto(std::string(PadEsfera) + PadEsfera, "ANOVA.PAD", k);
    // The pad state is shared by the whole program, so the blocks read here are removed before the
    // checks, which work on the scene text alone.
    k.Pad.clear();
    auto e = Escena(ryt);
    ASSERT_EQ(e->NumObjetos, 2);
    for (int i = 1; i <= 2; ++i) {
        const TObjetoEscena& o = e->Objeto(i);
        EXPECT_EQ(o.Tipo, 6);
        // With the unit matrix this is x^2 + y^2 + z^2 - 1 = 0, the unit sphere that the ray at
        // the end is aimed at.
        EXPECT_DOUBLE_EQ(o.Constante, -1.0);
        EXPECT_TRUE(o.AmbasCaras);
        EXPECT_FALSE(o.ProyectaSombra);  // "fantome"
        EXPECT_FLOAT_EQ(o.Desplazamiento.x, 0.0f);
    }
    EXPECT_DOUBLE_EQ(e->Objeto(2).Tono, 45.0);
    // The unit sphere: a ray down the z axis meets it at t = 9.
    double t = 0;
    TRayoEscena r;
    r.Origen = {0, 0, 10};
    // Already of unit length, so t is a distance: from z = 10 down to the top of the sphere at z =
    // 1.
    r.Direccion = {0, 0, -1};
    EXPECT_EQ(BuscarImpactoCercano(false, r, t, *e).Objeto, 1);
    EXPECT_NEAR(t, 9.0, 1e-5);
}

}  // namespace
}  // namespace pruebas_escenas
