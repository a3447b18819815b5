// Patch files: the grammar as read, the spool record and the writer.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "entorno_escenas.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/lectortexto.h"

namespace pruebas_escenas {
namespace {

const std::string Triangulo =
    TextoParche("12", "200 100 50 0", "10 20 30 1", "0 0 0", "1 0 0", "0 1 0");

// Every number of a scene file reads as the general parser reads it, to the
// last bit: seeded decimals of every length and number of decimals (the
// short ones take a quicker road), with signs, and the forms left to the
// parser (exponents, "1.", ".5", many digits), besides words that are none.
TEST(ArchivoParches, NumerosComoLosLeeElAnalizadorGeneral) {
    std::mt19937_64 azar(3);
    auto general = [](std::string_view t, double& x) {
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
        return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(x);
    };
    std::vector<std::string> textos = {"0", "-0", "+7", "1.", ".5", "-.5", "1e3", "2.5E-4", "-", "+", "1.2.3", "12a",
                                       "9007199254740993", "9007199254740992", "123456789012345678901234", "0.1",
                                       "0.30000000000000004", "1e400", "-1e-400", "nan", "inf", "1,5", "--1"};
    for (int k = 0; k < 20000; ++k) {
        const int enteras = std::uniform_int_distribution<int>(1, 20)(azar);
        const int decimales = std::uniform_int_distribution<int>(-1, 24)(azar);
        std::string t = (azar() % 3 == 0) ? "-" : (azar() % 5 == 0) ? "+" : "";
        for (int i = 0; i < enteras; ++i) t += char('0' + azar() % 10);
        if (decimales >= 0) {
            t += '.';
            for (int i = 0; i < decimales; ++i) t += char('0' + azar() % 10);
        }
        textos.push_back(t);
    }
    for (const std::string& t : textos) {
        double esperado = -1, leido = -2;
        const bool ok = general(t, esperado);
        ASSERT_EQ(RealCompleto(t, leido), ok) << t;
        if (ok) ASSERT_EQ(std::signbit(leido), std::signbit(esperado)) << t;
        if (ok) ASSERT_EQ(leido, esperado) << t;
        // A whole number is read as the general parser reads it, and refused where it refuses.
        std::string_view v = t;
        if (!v.empty() && v.front() == '+') v.remove_prefix(1);
        long long entero = 0, n = -7;
        const auto r = std::from_chars(v.data(), v.data() + v.size(), entero);
        const bool esEntero = !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size();
        LectorTextoEscena l(t, "t");
        if (esEntero) {
            ASSERT_TRUE(l.Entero(n)) << t;
            ASSERT_EQ(n, entero) << t;
        } else {
            ASSERT_THROW(l.Entero(n), std::runtime_error) << t;
        }
    }
    for (const char* t : {"9223372036854775807", "-9223372036854775808", "9223372036854775808", "007", "-0"}) {
        LectorTextoEscena l(t, "t");
        long long n = 0;
        const std::string_view v = t;
        long long entero = 0;
        const auto r = std::from_chars(v.data(), v.data() + v.size(), entero);
        if (r.ec == std::errc()) {
            ASSERT_TRUE(l.Entero(n)) << t;
            EXPECT_EQ(n, entero) << t;
        } else {
            EXPECT_THROW(l.Entero(n), std::runtime_error) << t;
        }
    }
}

TEST(ArchivoParches, CabecerasConLuzAmbiente) {
    struct Caso {
        std::string cabecera;
        double ambiente;
        std::string titulo;
    };
    const Caso casos[] = {
        {"3 @L0.8 Cubo", 0.8, "Cubo"},
        {"3 @L", 0.0, ""},
        {"3 Cubo @L0.8", 0.5, "Cubo @L0.8"},
        {"3 @Lxyz Rojo", 0.0, "Rojo"},
        {"3     Titulo con blancos     ", 0.5, "Titulo con blancos"},
        {"3 " + std::string(140, 'a'), 0.5, std::string(128 - 1, 'a')},  // the blank after 3 is one of 128
    };
    for (const Caso& c : casos) {
        TCabeceraParches cab;
        const auto v = Leer(c.cabecera + "\r\n" + Triangulo, &cab);
        EXPECT_EQ(v.size(), 1u) << c.cabecera;
        EXPECT_DOUBLE_EQ(cab.Ambiente, c.ambiente) << c.cabecera;
        EXPECT_EQ(cab.Titulo, c.titulo) << c.cabecera;
    }
}

TEST(ArchivoParches, ElUltimoAmbienteYElUltimoTituloValen) {
    TCabeceraParches cab;
    const auto v = Leer("1 @L0.2 Uno\r\n" + Triangulo + "1 Dos\r\n" + Triangulo + "0 @L0.9 Tres\r\n", &cab);
    EXPECT_EQ(v.size(), 2u);
    EXPECT_DOUBLE_EQ(cab.Ambiente, 0.9);
    EXPECT_EQ(cab.Titulo, "Tres");
}

TEST(ArchivoParches, CuentasDeBloque) {
    // 999999 reads to the end; 0 and negative counts give empty blocks whose
    // next line is the next header; blank lines before a header are skipped.
    EXPECT_EQ(Leer("999999 Todo\r\n" + Triangulo + Triangulo + Triangulo).size(), 3u);
    EXPECT_EQ(Leer("0 Vacio\r\n-4 Otro\r\n\r\n\r\n2 Dos\r\n" + Triangulo + Triangulo).size(), 2u);
    // A short count makes the next name line a header: "12" is a number.
    EXPECT_EQ(Leer("1 Corto\r\n" + Triangulo + Triangulo).size(), 1u);
    // ... and a name that is no number is refused with the line it stands on.
    const std::string conNombre = TextoParche("Etiqueta", "1 2 3 0", "1 2 3 0", "0 0 0", "1 0 0", "0 1 0");
    try {
        Leer("1 Corto\r\n" + conNombre + conNombre);
        FAIL() << "se esperaba un error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("línea 8"_cp), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Etiqueta"), std::string::npos) << e.what();
    }
}

TEST(ArchivoParches, UnaLineaDeColorCortaDesfasaElParche) {
    // The fourth number of colour 1 is taken from the next line, which puts
    // the back colour on "0 7 8 9" and the vertices one number late.
    const std::string t = Lineas({"1 T", "", "1 2 3", "0 7 8 9", "4 5 6 0", "7 8 9", "1 2 3"}) +
                          Lineas({"0 0 0"});
    const auto v = Leer(t);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Color1, (std::array<std::uint8_t, 4>{1, 2, 3, 0}));
    EXPECT_EQ(v[0].Color2, (std::array<std::uint8_t, 4>{4, 5, 6, 0}));
    EXPECT_FLOAT_EQ(v[0].V[0].x, 7);
    EXPECT_FLOAT_EQ(v[0].V[2].x, 0);
}

TEST(ArchivoParches, BlancosTabuladoresYRestosNoCambianLaEscena) {
    const std::string limpio = "2 T\r\n" + TextoParche("", "1 2 3 0", "4 5 6 0", "0.5 1 2", "3 4 5", "6 7 8") +
                               TextoParche("13", "9 9 9 1", "0 0 0 0", "-1 -2 -3", "1e1 0 0", "0 0 .25");
    const std::string sucio = "  2    T  \r\n" +
                              TextoParche("  ", "1\t2  3 0 resto", " 4 5 6 0", "\t0.5  1 2 # nota", "3 4 5 6",
                                          "6 7 8 x") +
                              TextoParche("13  ", "9 9 9 1", "0 0 0 0 0", "-1 -2 -3", "1e1\t0 0", "0 0 .25");
    const auto a = Leer(limpio), b = Leer(sucio);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        std::uint8_t ra[TamanoRegistroParche], rb[TamanoRegistroParche];
        ParcheARegistro(a[i], ra);
        ParcheARegistro(b[i], rb);
        EXPECT_EQ(std::string(ra, ra + 76), std::string(rb, rb + 76)) << i;
    }
}

TEST(ArchivoParches, NombresCortados) {
    struct Caso {
        std::string linea, nombre;
    };
    const Caso casos[] = {
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKL"},
        {"     12     ", "12"},
        // Only 24 characters are read before trimming.
        {std::string(20, ' ') + "abcdefgh", "abcd"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        const auto v = Leer("1 T\r\n" + TextoParche(c.linea, "1 1 1 0", "1 1 1 0", "0 0 0", "1 0 0", "0 1 0"));
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].Nombre, c.nombre) << c.linea;
    }
}

TEST(ArchivoParches, ErroresDeNumeroYDeRango) {
    EXPECT_THROW(Leer("1 T\r\n" + TextoParche("", "1 2 256 0", "0 0 0 0", "0 0 0", "1 0 0", "0 1 0")),
                 std::out_of_range);
    EXPECT_THROW(Leer("1 T\r\n" + TextoParche("", "1 2 -1 0", "0 0 0 0", "0 0 0", "1 0 0", "0 1 0")),
                 std::out_of_range);
    EXPECT_THROW(Leer("1 T\r\n" + TextoParche("", "1 2 3 0", "0 0 0 0", "0 x 0", "1 0 0", "0 1 0")),
                 std::runtime_error);
    EXPECT_THROW(Leer("uno T\r\n"), std::runtime_error);
    // Vertices are singles: a coordinate beyond their range is refused, not made infinite.
    EXPECT_THROW(Leer("1 T\r\n" + TextoParche("", "1 2 3 0", "0 0 0 0", "0 1e39 0", "1 0 0", "0 1 0")),
                 std::out_of_range);
}

// A coordinate is taken when it rounds to a finite single, and the single
// kept, written back by the writer or to its nine digits, reads again as the
// same single: 3e38 once became 3.0000000055e38 and its file was refused.
TEST(ArchivoParches, UnaCoordenadaLeidaSeEscribeYSeVuelveALeer) {
    for (const char* x : {"3e38", "-3e38", "3.40282347e+38", "-3.4028235e38", "-0"}) {
        SCOPED_TRACE(x);
        const auto v = Leer("1 T\r\n" + TextoParche("", "1 2 3 0", "0 0 0 0", std::string(x) + " 0 0", "1 0 0", "0 1 0"));
        ASSERT_EQ(v.size(), 1u);
        const float f = v[0].V[0].x;
        ASSERT_TRUE(std::isfinite(f));
        char nueve[32];
        std::snprintf(nueve, sizeof nueve, "%.9g 0 0", f);
        TContextoEscritorParches ctx;
        EscribirParche(false, 0, v[0].V[0], v[0].V[1], v[0].V[2], ctx);
        for (const std::string& escrito : {"1 T\r\n" + TextoParche("", "1 2 3 0", "0 0 0 0", nueve, "1 0 0", "0 1 0"),
                                           "999999 T\r\n" + ctx.Salida}) {
            const auto w = Leer(escrito);
            ASSERT_EQ(w.size(), 1u);
            EXPECT_EQ(w[0].V[0].x, f) << escrito;
        }
    }
    // Past the largest single (halfway to the next power of two rounds up), refused by its line and value.
    for (const char* x : {"3.4028236e38", "-1e39", "1e300"}) {
        try {
            Leer("1 T\r\n" + TextoParche("", "1 2 3 0", "0 0 0 0", "0 1 0", std::string("0 ") + x + " 0", "0 1 0"));
            ADD_FAILURE() << x;
        } catch (const std::out_of_range& e) {
            const std::string t = e.what();
            EXPECT_EQ(t.substr(0, 9), "Línea 6: "_cp) << t;
            EXPECT_NE(t.find(std::string("coordenada ") + (x[0] == '1' ? "1e+300" : x[0] == '-' ? "-1e+39" : "3.4028236e+38")),
                      std::string::npos) << t;
            EXPECT_NE(t.find("el máximo es 3.40282347e+38"_cp), std::string::npos) << t;
        }
    }
}

TEST(ArchivoParches, UnArchivoCortadoDentroDeUnParcheNoEntregaMedioParche) {
    const std::string dos = "999999 T\r\n" + Triangulo + Triangulo;
    // Cut after each line of the second patch: only the first one is handed on.
    const auto lineas = DividirLineas(dos);
    for (std::size_t cortadas = 8; cortadas < 13; ++cortadas) {
        std::string t;
        for (std::size_t i = 0; i < cortadas; ++i) t += lineas[i] + "\r\n";
        EXPECT_EQ(Leer(t).size(), 1u) << cortadas;
    }
    EXPECT_EQ(Leer(dos).size(), 2u);
}

TEST(RegistroParche, SetentaYSeisBytesEnElOrdenFijado) {
    TParche p;
    p.V = {TVector3{1, 2, 3}, TVector3{4, 5, 6}, TVector3{7, 8, 9}};
    p.Normal = {-1, 0.5f, 2};
    p.Color1 = {255, 250, 160, 1};
    p.Color2 = {1, 2, 3, 0};
    p.Profundidad = -2.5f;
    p.Nombre = "123";
    std::uint8_t r[TamanoRegistroParche];
    ParcheARegistro(p, r);
    // 1.0f little-endian is 00 00 80 3F; -2.5f is 00 00 20 C0.
    EXPECT_EQ(r[0], 0x00);
    EXPECT_EQ(r[2], 0x80);
    EXPECT_EQ(r[3], 0x3F);
    EXPECT_EQ(r[59], 0xC0);
    EXPECT_EQ(r[58], 0x20);
    EXPECT_EQ(r[48], 255);
    EXPECT_EQ(r[51], 1);
    EXPECT_EQ(r[54], 3);
    EXPECT_EQ(r[60], 3);
    EXPECT_EQ(std::string(r + 61, r + 64), "123");
    EXPECT_EQ(r[73] | r[74] | r[75], 0);
    const TParche q = RegistroAParche(r);
    EXPECT_EQ(q.Nombre, "123");
    EXPECT_FLOAT_EQ(q.V[2].z, 9);
    EXPECT_FLOAT_EQ(q.Normal.y, 0.5f);
    EXPECT_FLOAT_EQ(q.Profundidad, -2.5f);
    EXPECT_EQ(q.Color1, p.Color1);
}

TEST(EscritorParches, LineasExactas) {
    TContextoEscritorParches ctx;
    ctx.Nombre = "123";
    ctx.Frente = {255, 250, 160};
    ctx.Dorso = {0, 7, 80};
    ctx.Escala = 2.0;
    ctx.OrigenX = 1.0;
    ctx.OrigenZ = -0.5;
    EscribirParche(false, 0, {0, 0, 0}, {-0.25f, 1.5f, 0.5f}, {1, 0.0001f, 2}, ctx);
    EscribirParche(true, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, ctx);
    const std::string esperado =
        "123\r\n 255 250 160 0\r\n   0   7  80 0\r\n1.0 0.0 -0.5\r\n0.5 3.0 0.5\r\n3.0 0.0002 3.5\r\n"
        "123\r\n255 255 255 0\r\n   0   7  80 0\r\n1.0 0.0 -0.5\r\n1.0 0.0 -0.5\r\n1.0 0.0 -0.5\r\n";
    EXPECT_EQ(ctx.Salida, esperado);
    // What is written is read back as written.
    const auto v = Leer("999999 T\r\n" + ctx.Salida);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].Color1, (std::array<std::uint8_t, 4>{255, 250, 160, 0}));
    EXPECT_FLOAT_EQ(v[0].V[1].y, 3.0f);
}

TEST(EscritorParches, SubdivisionEnTresOCuatro) {
    struct Caso {
        int profundidad;
        bool medio;
        long long parches;
    };
    for (const Caso c : {Caso{2, false, 9}, Caso{2, true, 16}, Caso{0, true, 1}, Caso{3, false, 27}}) {
        TContextoEscritorParches ctx;
        ctx.TrianguloMedio = c.medio;
        ctx.Frente = {10, 20, 30};
        EscribirParche(false, c.profundidad, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, ctx);
        EXPECT_EQ(ctx.Escritos, c.parches);
        const auto v = Leer("999999 T\r\n" + ctx.Salida);
        ASSERT_EQ(v.size(), std::size_t(c.parches));
        int blancos = 0;
        for (const TParche& p : v) {
            for (const auto& q : p.V) EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z), 1.0, 1e-5);
            // Every child keeps the parent's orientation (outwards for this octant).
            const TVector3 n = NormalDeParche(p);
            EXPECT_GT(n.x + n.y + n.z, 0.0f);
            if (p.Color1[0] == 255) ++blancos;
        }
        if (c.profundidad == 2 && c.medio) {
            EXPECT_EQ(blancos, 16 - 9);
        }
    }
}

}  // namespace
}  // namespace pruebas_escenas
