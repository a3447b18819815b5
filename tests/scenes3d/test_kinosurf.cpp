// The kinoSurf element's generators: the tree of tubes and its order, the
// expression-tree labels, repeatable random scenes, the cubic lattice, the
// height fields, the ring, the cubes, the cluster of spheres, the pixel
// pattern, and the element's own checks (file name, crystal file).
#include <cmath>
#include <set>

#include "foundations/colores.h"
#include "foundations/limites.h"
#include "foundations/textofecha.h"
#include "platform/aleatorio.h"
#include "scenes3d/patches/generadores.h"
#include "scenes3d/patches/kinosurf.h"
#include "scenes3d/patches/superficies.h"
#include "scenes3d/raytracer/poliedros.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

// The blocks of a file written by the block writers: each a count line and
// that many six-line patches.
std::vector<std::vector<TParche>> Bloques(const std::string& texto) {
    std::vector<std::vector<TParche>> v;
    std::size_t i = 0;
    while (i < texto.size()) {
        const std::size_t fin = texto.find("\r\n", i);
        const long n = std::stol(texto.substr(i, fin - i));
        std::size_t j = fin + 2;
        for (long k = 0; k < 6 * n; ++k) j = texto.find("\r\n", j) + 2;
        v.push_back(Leer(texto.substr(i, j - i)));
        i = j;
    }
    return v;
}

// Start and end point of a tube block of whole rings: the side corners
// average out to the ring centres.
std::pair<TVector3, TVector3> EjeDeTubo(const std::vector<TParche>& b, std::size_t tubo) {
    double s[6] = {};
    int n = 0;
    for (std::size_t i = 0; i < tubo; i += 2, ++n) {
        s[0] += b[i].V[0].x, s[1] += b[i].V[0].y, s[2] += b[i].V[0].z;
        s[3] += b[i].V[2].x, s[4] += b[i].V[2].y, s[5] += b[i].V[2].z;
    }
    return {{float(s[0] / n), float(s[1] / n), float(s[2] / n)}, {float(s[3] / n), float(s[4] / n), float(s[5] / n)}};
}

constexpr double DiaPrueba = 45000.0;

class KinoSurf : public EntornoEscenas {
protected:
    void SetUp() override {
        EntornoEscenas::SetUp();
        guanteAntes_ = TextoGuante;
    }
    void TearDown() override {
        TextoGuante = guanteAntes_;
        EntornoEscenas::TearDown();
    }
    // Runs the element into "escena.ptc".
    void Correr(const std::string& guante, double edad, double h, double w, double lon = 40, double lat = 10,
                double dia = DiaPrueba, const std::string& nombre = "escena.ptc") {
        TextoGuante = guante;
        DibujarKinoSurf(nombre, "", 0, 0, 400, 400, d, lon, lat, dia, edad, h, w);
    }
    std::string Escena() { return LeerTodo(carpeta_ / "escena.ptc"); }
    std::string guanteAntes_;
};

}  // namespace

TEST_F(KinoSurf, ArbolUnTuboOSieteBloquesEnOrden) {
    Correr("t", 1, 1, 6);
    ASSERT_EQ(Bloques(Escena()).size(), 1u);

    // Right turn 10 (latitude), left turn 40 (longitude), each child's turns halved:
    // root 90, right 100, right-right 105, right-left 120, left 130, left-right 135, left-left 150.
    Correr("t", 3, 1, 6);
    const auto b = Bloques(Escena());
    ASSERT_EQ(b.size(), 7u);
    const double angulos[7] = {90, 100, 105, 120, 130, 135, 150};
    const double largos[7] = {1, 0.5, 0.25, 0.25, 0.5, 0.25, 0.25};
    const int padre[7] = {-1, 0, 1, 1, 0, 4, 4};
    std::vector<std::pair<TVector3, TVector3>> ejes;
    for (int k = 0; k < 7; ++k) {
        ASSERT_EQ(b[k].size(), 2u * 6) << k;  // 6 sides, 1 ring
        ejes.push_back(EjeDeTubo(b[k], b[k].size()));
        const auto& [p0, p1] = ejes.back();
        const double dy = p1.y - p0.y, dz = p1.z - p0.z;
        EXPECT_NEAR(std::atan2(dz, dy) * 180 / M_PI, angulos[k], 0.05) << k;  // four decimals written
        EXPECT_NEAR(std::hypot(dy, dz), largos[k], 1e-4) << k;
        EXPECT_NEAR(p0.x, 0, 1e-5) << k;
        if (padre[k] >= 0) {
            EXPECT_NEAR(DistanciaEntrePuntos(p0, ejes[padre[k]].second), 0, 1e-4) << k;
        }
    }
}

TEST_F(KinoSurf, FormulaEtiquetaNodosPorParidadYHojasEnOrden) {
    Opciones("xyzw");
    Correr("t formula", 3, 1, 4);
    const auto b = Bloques(Escena());
    ASSERT_EQ(b.size(), 7u);
    const char* etiquetas[7] = {"*", "+", "x", "y", "+", "z", "w"};
    for (int k = 0; k < 7; ++k) {
        ASSERT_EQ(b[k].size(), 4u * 2 + 1) << k;
        EXPECT_EQ(b[k].back().Nombre, etiquetas[k]) << k;
    }
}

TEST_F(KinoSurf, MismaFechaMismaEscenaOtraFechaOtra) {
    struct Caso {
        const char* guante;
        double edad, h, w;
    };
    // "t" with random branch lengths; "K" pattern 3 (S and G cells) with thresholds 0.5, depth 2.
    const Caso casos[] = {{"t rand=0.8", 4, 1, 5}, {"K", 0.05, 3.5, 2.5}};
    for (const auto& c : casos) {
        Correr(c.guante, c.edad, c.h, c.w, 40, 10, DiaPrueba);
        const std::string primera = Escena();
        FijarSemilla(12345);  // what ran before must not matter
        Correr(c.guante, c.edad, c.h, c.w, 40, 10, DiaPrueba);
        EXPECT_EQ(Escena(), primera) << c.guante;
        Correr(c.guante, c.edad, c.h, c.w, 40, 10, DiaPrueba + 1);
        EXPECT_NE(Escena(), primera) << c.guante;
        EXPECT_NE(FechaAEntero(DiaPrueba), FechaAEntero(DiaPrueba + 1));
    }
}

TEST_F(KinoSurf, RedCubicaCuentaTriangulos) {
    struct Caso {
        double edad, h, w;
        const char* lineaKubic;
        std::size_t triangulos;
    };
    const Caso casos[] = {
        {0, 1, 1, "", 120},                                  // pattern 1: 20 sub-cubes of 3 faces
        {0, 1, 0, "", 6},                                    // depth 0: the cube itself
        {0, 2, 1, "", 11 * 6},                               // pattern 2: 7 "*" and 4 "Q"
        {0, 1, 1, "kubic=*..........................", 6},   // the option line replaces the pattern
        {0, 1, 2, "", 20 * 120},                             // depth 2
    };
    for (const auto& c : casos) {
        VaciarParametros();
        if (*c.lineaKubic) Opciones(c.lineaKubic);
        Correr("K", c.edad, c.h, c.w);
        const std::string t = Escena();
        EXPECT_EQ(t.substr(0, 8), "999999\r\n");
        const auto p = Leer(t);
        EXPECT_EQ(p.size(), c.triangulos) << c.h << " " << c.w << " " << c.lineaKubic;
        // Colour value 0: white faces named by their outline.
        for (const auto& q : p) {
            EXPECT_EQ(q.Nombre, "1223");
            EXPECT_EQ(q.Color1, (std::array<std::uint8_t, 4>{255, 255, 255, 0}));
        }
    }
}

TEST_F(KinoSurf, CamposDeAlturaDosBloquesOUnoYRejillaDeUnaFila) {
    struct Caso {
        const char* guante;
        double h, w;
        std::vector<std::size_t> bloques;
    };
    const Caso casos[] = {
        {"X surf=1 surf2=2", 4, 5, {24, 24}},
        {"x surf=1", 4, 5, {24}},
        {"x surf=1", 1, 5, {0}},  // one row: a flat row, nothing to triangulate
        {"x surf=1", 4, 1, {0}},
        {"x surf=1", 0, -3, {0}},
    };
    for (const auto& c : casos) {
        Correr(c.guante, 2.0, c.h, c.w);
        const auto b = Bloques(Escena());
        ASSERT_EQ(b.size(), c.bloques.size()) << c.guante;
        for (std::size_t i = 0; i < b.size(); ++i) {
            EXPECT_EQ(b[i].size(), c.bloques[i]) << c.guante;
            for (const auto& p : b[i])
                for (const auto& v : p.V) EXPECT_TRUE(std::isfinite(v.z));
        }
    }
    // The height at the grid centre is age x bit 1's term: e^0 cos 0 = 1; x and
    // y are whole column and row numbers; all cells unnamed with the far grid lines.
    Correr("x surf=1", 3.0, 3, 3);
    const auto p = Leer(Escena());
    ASSERT_EQ(p.size(), 8u);
    EXPECT_FLOAT_EQ(p[0].V[2].x, 1);
    EXPECT_FLOAT_EQ(p[0].V[2].y, 2);
    EXPECT_NEAR(p[1].V[1].z, 3.0, 1e-4);  // second triangle of the first cell: corner (2, 2)
    for (const auto& q : p) EXPECT_EQ(q.Nombre, "");

    TRejillaCompleja r;
    ReservarRejillaCompleja(r);
    LlenarRejillaAlturas(r, 1, 1, 3, 2.0, 1.0, "");
    double clase = 0;
    EXPECT_FLOAT_EQ(r(0, 0).Re, float(2.0 * FuncionRejilla(1, -2, 0, clase, 1.0, "")));
}

TEST_F(KinoSurf, FuncionRejillaBitsYClases) {
    // Crystal of one wave along x with phase 0: at (y, x, 0.5) the factor is cos(2 pi k y).
    EscribirEscenaAnova("Xtal.Xtl", "ANOVA.PAD");
    struct Caso {
        int codigo;
        double x, y;
        const char* guante;
        double valor, clase;
    };
    const double e2 = std::sqrt(5.0);
    const Caso casos[] = {
        {1, 0, 0, "", 1, 0},
        {2, 0, 0, "", std::sin(2 * M_PI * e2) / e2, 0},
        {6, 0, 0, "", 2 * std::sin(2 * M_PI * e2) / e2, 0},
        {8, 0, 0, "", 1, 1},
        {8, 0, 0.5, "", -1, 0},
        {16, 0, 0, "", 1, 60},
        {16, 0, 0, "full", 1, 72},
        {32, 0, 0, "", 1, 10},
        {32, 0, 0.5, "", -1, 0},
    };
    for (const auto& c : casos) {
        double clase = -1;
        EXPECT_NEAR(FuncionRejilla(c.codigo, c.x, c.y, clase, 1.0, c.guante), c.valor, 1e-9) << c.codigo;
        EXPECT_DOUBLE_EQ(clase, c.clase) << c.codigo << " " << c.guante;
    }
}

TEST_F(KinoSurf, AnilloDeAletas) {
    Correr("T sym", 1, 1, 8);
    const auto b = Bloques(Escena());
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(b[0].size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const auto& p = b[0][i];
        EXPECT_EQ(p.Nombre, "1213.");
        EXPECT_EQ(p.Color1, p.Color2);
        const double t = 2 * M_PI * (i + 1) / 8;
        EXPECT_NEAR(p.V[1].x, std::cos(t), 1e-4);
        EXPECT_NEAR(p.V[1].z, 0.25, 1e-6);
        EXPECT_NEAR(std::hypot(p.V[2].x, p.V[2].y), 0.75, 1e-4);
    }
    Correr("T", 0, 1, 3);
    EXPECT_EQ(Bloques(Escena())[0][0].Nombre, "1213");
}

TEST_F(KinoSurf, CubosDeColorYRacimo) {
    // 2 x 2 x 2 points, each six faces (12 triangles) and a ball.
    Correr("C /ZC", 1, 1, 1);
    auto p = Leer(Escena());
    ASSERT_EQ(p.size(), 8u * 13);
    std::set<std::array<std::uint8_t, 4>> colores;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (i % 13 == 12) {
            EXPECT_EQ(p[i].Nombre, ":ball");
            continue;
        }
        colores.insert(p[i].Color1);
        EXPECT_EQ(p[i].Nombre, "1223");
    }
    EXPECT_GT(colores.size(), 1u);  // hues from blue to red

    GenerarPoliedrosInicio(1.0);
    struct Caso {
        double edad, w;
        std::size_t parches;
    };
    // Levels 0: a ball; 1: 20 faces and a ball per child; 2: each face cut in
    // four, 20 per child and a ball per grandchild.
    const Caso casos[] = {{0, 3, 1}, {1, 3, 20 + 3}, {2, 2, 80 + 2 * 20 + 4}};
    for (const auto& c : casos) {
        Correr("O", c.edad, 1, c.w);
        p = Leer(Escena());
        EXPECT_EQ(p.size(), c.parches) << c.edad;
    }
    // Children sit H x size around and (H + 1) x size above their parent, half as large.
    Correr("O", 1, 2, 4);
    p = Leer(Escena());
    ASSERT_EQ(p.size(), 24u);
    EXPECT_NEAR(p[20].V[0].x, 2, 1e-5);
    EXPECT_NEAR(p[20].V[0].z, 3, 1e-5);
    EXPECT_NEAR(p[20].V[2].x - p[20].V[0].x, 1, 1e-5);

    std::filesystem::remove(carpeta_ / "bucky.ptc");
    EXPECT_THROW(Correr("O", 1, 2, 4), std::runtime_error);
}

TEST_F(KinoSurf, LectorDelIcosaedro) {
    const std::string bucky = TextoBuckyPtc(ConstruirIcosaedro(1.0));
    const auto caras = LeerIcosaedroDeTexto(bucky, "bucky.ptc");
    ASSERT_EQ(caras.size(), 20u);
    EXPECT_NEAR(caras[0][1].x, 0.8944272, 1e-6);
    EXPECT_NEAR(caras[0][1].z, 0.4472136, 1e-6);
    // A face cut short by the end is dropped; a vertex that is no number is an error.
    EXPECT_EQ(LeerIcosaedroDeTexto(bucky.substr(0, bucky.size() - 40), "b").size(), 19u);
    EXPECT_THROW(LeerIcosaedroDeTexto("a\r\nb\r\nc\r\n1 2 x\r\n", "b"), std::runtime_error);
    // Past single precision a vertex would turn infinite (and its copy unreadable).
    EXPECT_THROW(LeerIcosaedroDeTexto("a\r\nb\r\nc\r\n1 2 1e39\r\n4 5 6\r\n7 8 9\r\n", "b"), std::runtime_error);
    EXPECT_TRUE(LeerIcosaedroDeTexto("", "b").empty());
}

TEST_F(KinoSurf, PatronDePixelesEnLaCajaYAvisoDeUnSoloColor) {
    // Cells of 40 pixels: 4 columns (H) by 3 rows (W) from the box's left edge, rows upwards.
    Correr("p surf=1 penrose=1", 0, 4, 3, 0, 0, DiaPrueba, "");
    const auto r = lienzo.Buscar("Rectangle");
    ASSERT_EQ(r.size(), 12u);
    EXPECT_FALSE(std::filesystem::exists(carpeta_ / "escena.ptc"));
    // One-pixel cells when the box is small.
    lienzo.Limpiar();
    TextoGuante = "p surf=1";
    DibujarKinoSurf("", "", 10, 10, 3, 3, d, 0, 0, DiaPrueba, 0, 5, 5);
    EXPECT_TRUE(lienzo.Buscar("Rectangle").empty());
    EXPECT_EQ(lienzo.Buscar("SetPixel").size(), 25u);
    // A pattern of one colour says so inside the box, and why: a code without
    // crystal terms gives no colour classes; with them, a one-cell grid.
    struct Caso {
        const char* guante;
        double h, w;
        const char* nota;  // its first line, "" none
    };
    for (const Caso& c : {Caso{"p surf=1 penrose=1", 4, 3, "Un solo color: el c\xf3" "digo surf=1"},
                          Caso{"p surf=8 penrose=1", 4, 3, ""},
                          Caso{"p surf=8 penrose=1", 1, 1, "Un solo color en 1 \xd7 1 celdas"}}) {
        SCOPED_TRACE(c.guante + std::string(" ") + std::to_string(int(c.h)));
        lienzo.Limpiar();
        Correr(c.guante, 0, c.h, c.w, 0, 0, DiaPrueba, "");
        const auto textos = lienzo.Textos();
        if (!*c.nota) {
            EXPECT_TRUE(textos.empty());
            continue;
        }
        ASSERT_EQ(textos.size(), 3u);
        EXPECT_EQ(textos[0], c.nota);
        for (const LlamadaLienzo* t : lienzo.Buscar("TextOut")) {
            EXPECT_GE(t->Args[0], 0);
            EXPECT_GE(t->Args[1], 0);
            EXPECT_LE(t->Args[1] + lienzo.AlturaFuente(t->Font), 400);
        }
    }
    // Scheme 1 colours class 0 with hue 0; any other scheme uses white and muted red.
    EXPECT_EQ(ColorPatron(0, '1'), ColorHsbSinGuardar(0, 0.75 - 0.25 * std::cos(-240 * M_PI / 180), 1));
    EXPECT_EQ(ColorPatron(1, '0'), TColor(0xFFFFFF));
    EXPECT_EQ(ColorPatron(2, '0'), ColorHsbSinGuardar(0, 0.7, 0.7));
}

TEST_F(KinoSurf, NombreDeArchivoYArchivosQueFaltan) {
    // The record's name is reduced to a bare name in the working folder.
    Correr("T", 0, 1, 3, 40, 10, DiaPrueba, "../fuera/anillo.ptc");
    EXPECT_TRUE(std::filesystem::exists(carpeta_ / "anillo.ptc"));
    EXPECT_FALSE(std::filesystem::exists(carpeta_.parent_path() / "fuera"));
    // No name: a message, nothing written.
    EXPECT_THROW(Correr("T", 0, 1, 3, 40, 10, DiaPrueba, "  "), std::runtime_error);
    // Another first letter writes nothing.
    Correr("Z", 0, 1, 3);
    EXPECT_FALSE(std::filesystem::exists(carpeta_ / "escena.ptc"));
    // A missing crystal file ends the element before any file is written.
    std::filesystem::remove(carpeta_ / "Xtal.Xtl");
    EXPECT_THROW(Correr("t", 2, 1, 3), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(carpeta_ / "escena.ptc"));
}

// A crystal or pad file past its bound is refused naming the element that
// reads it, before any file is written.
TEST_F(KinoSurf, CristalOPadDemasiadoGrandesSeRehusanConElNombreDelElemento) {
    const std::string grande(LimiteArchivoTablasKino + 1, ' ');
    const struct {
        const char* archivo;
        const char* que;
    } casos[] = {{"Xtal.Xtl", "archivo de cristal"}, {"ANOVA.PAD", "archivo de pad"}};
    for (const auto& c : casos) {
        Escribir("Xtal.Xtl", CristalSimple);
        Escribir("ANOVA.PAD", PadEsfera);
        Escribir(c.archivo, grande);
        const std::string resto = std::string(": el ") + c.que + " " + c.archivo + " tiene 1000001 bytes; el m\xE1ximo es "
                                  "1000000 bytes.";
        for (const std::string elemento : {"kinoSurf", "kino"}) {
            try {
                if (elemento == "kino")
                    LeerCristalYPad("Xtal.Xtl", "ANOVA.PAD");
                else
                    Correr("T", 0, 1, 3);
                ADD_FAILURE() << "sin rechazo";
            } catch (const ErrorLimite& e) {
                EXPECT_EQ(std::string(e.what()), elemento + resto);
            }
        }
        EXPECT_FALSE(std::filesystem::exists(carpeta_ / "escena.ptc"));
    }
}

TEST_F(KinoSurf, TamanosGrandesSeAcotan) {
    // A large age or W must not ask for millions of patches.
    Correr("t", 60, 1, 3);
    EXPECT_EQ(Bloques(Escena()).size(), (1u << ProfundidadMaximaArbol) - 1);
    Correr("K", 0, 1, 9);
    EXPECT_EQ(Leer(Escena()).size(), 6u * 20 * 20 * 20);
    // A tree whose tubes would pass the triangle limit is refused before writing.
    std::filesystem::remove(carpeta_ / "escena.ptc");
    EXPECT_THROW(Correr("t", 12, 100, 100), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(carpeta_ / "escena.ptc"));
}
