// The patch-file writer: exact lines, the ribbon and box geometry, and a
// writer without an open file.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include "tests/comun/entorno.h"
#include "foundations/limites.h"
#include "geomagnetic/escritorptc.h"
#include "lectorptc.h"
#include "platform/bloquesparches.h"
#include "scenes3d/patches/parches.h"

using namespace entorno;
using lectorptc::RegistroPtc;

namespace {

class EscritorPtc : public ::testing::Test {
protected:
    std::vector<RegistroPtc> Registros(const char* nombre = "p.ptc") {
        std::vector<RegistroPtc> r;
        EXPECT_TRUE(lectorptc::LeerPtc(LeerTodo(carpeta_.Ruta() / nombre), r));
        return r;
    }
    CarpetaPropia carpeta_;
};

TEST_F(EscritorPtc, ArchivoVacioYMarcaConSusLineasExactas) {
    TEscritorPtc w;
    w.AbrirPtc(carpeta_.Ruta() / "vacio.ptc");
    w.CerrarPtc();
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "vacio.ptc"), "999999\r\n");

    w.AbrirPtc(carpeta_.Ruta() / "p.ptc");
    w.EscribirMarcaPtc(TVector3{1, 2, 3}, "A", 1, 22, 255);
    w.EscribirTrianguloPtc(TVector3{12345.5f, -0.25f, 0}, TVector3{}, TVector3{}, "", 300, 0, 7);
    w.CerrarPtc();
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "p.ptc"),
              "999999\r\n"
              "A::6\r\n"
              "   1  22 255 0\r\n"
              "   1  22 255 0\r\n"
              "   1.00000    2.00000    3.00000\r\n"
              "   1.10000    2.00000    3.00000\r\n"
              "   1.00000    2.10000    3.00000\r\n"
              "\r\n"
              " 300   0   7 0\r\n"
              " 300   0   7 0\r\n"
              "12345.50000   -0.25000    0.00000\r\n"  // a wider number widens its field
              "   0.00000    0.00000    0.00000\r\n"
              "   0.00000    0.00000    0.00000\r\n");
}

TEST_F(EscritorPtc, CintaPerpendicularEnElPlanoXY) {
    TEscritorPtc w;
    w.AbrirPtc(carpeta_.Ruta() / "p.ptc");
    w.EscribirCintaPtc(TVector3{5, 5, 0}, TVector3{5, 5, 9}, 1, 0, 1, 1);  // same x and y: nothing
    w.EscribirCintaPtc(TVector3{0, 0, 1}, TVector3{2, 0, 1}, 0.5, 120, 1, 1);
    w.CerrarPtc();
    const auto r = Registros();
    ASSERT_EQ(r.size(), 2u);
    // N = (-ancho dy / L, ancho dx / L): (0, 0.5) for a ribbon along +x.
    const float esperado[2][3][2] = {{{0, 0.5f}, {0, -0.5f}, {2, -0.5f}}, {{2, -0.5f}, {2, 0.5f}, {0, 0.5f}}};
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(r[k].Nombre, "");
        EXPECT_EQ(std::tie(r[k].R, r[k].G, r[k].B), std::make_tuple(0, 255, 0));
        for (int v = 0; v < 3; ++v) {
            EXPECT_FLOAT_EQ(r[k].V[v][0], esperado[k][v][0]) << k << v;
            EXPECT_FLOAT_EQ(r[k].V[v][1], esperado[k][v][1]) << k << v;
            EXPECT_FLOAT_EQ(r[k].V[v][2], 1) << k << v;
        }
    }
}

TEST_F(EscritorPtc, CajaDeDoceRegistrosAunquePlana) {
    TEscritorPtc w;
    w.AbrirPtc(carpeta_.Ruta() / "p.ptc");
    w.EscribirCajaPtc(TVector3{0, 0, 0}, TVector3{1, 2, 3}, 240, 1, 1);
    w.EscribirCajaPtc(TVector3{0, 0, 5}, TVector3{1, 2, 5}, 0, 0, 0.5);  // flat in z
    w.CerrarPtc();
    const auto r = Registros();
    ASSERT_EQ(r.size(), 24u);
    std::set<std::tuple<float, float, float>> esquinas;
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(r[k].Nombre, " ");
        EXPECT_EQ(std::tie(r[k].R, r[k].G, r[k].B), std::make_tuple(0, 0, 255));
        EXPECT_EQ(std::tie(r[k + 12].R, r[k + 12].G, r[k + 12].B), std::make_tuple(128, 128, 128));
        for (auto& v : r[k].V) esquinas.insert({v[0], v[1], v[2]});
        for (auto& v : r[k + 12].V) EXPECT_EQ(v[2], 5);
    }
    EXPECT_EQ(esquinas.size(), 8u);
    // Face 1 (y of a): (0,0,0) (1,0,0) (1,0,1), then (1,0,1) (0,0,1) (0,0,0) in fractions.
    const float cara1[2][3][3] = {{{0, 0, 0}, {1, 0, 0}, {1, 0, 3}}, {{1, 0, 3}, {0, 0, 3}, {0, 0, 0}}};
    for (int k = 0; k < 2; ++k)
        for (int v = 0; v < 3; ++v)
            for (int e = 0; e < 3; ++e) EXPECT_EQ(r[k].V[v][e], cara1[k][v][e]) << k << v << e;
    // Face 6 (z of a) is the last quad: all its vertices at z = 0.
    for (int k = 10; k < 12; ++k)
        for (auto& v : r[k].V) EXPECT_EQ(v[2], 0);
}

TEST_F(EscritorPtc, InterpolacionPorEje) {
    TVector3 s;
    InterpolarPunto3D(TVector3{0, 10, -4}, TVector3{2, 20, 4}, s, 0.5f, 0, 1);
    EXPECT_FLOAT_EQ(s.x, 1);
    EXPECT_FLOAT_EQ(s.y, 10);
    EXPECT_FLOAT_EQ(s.z, 4);
}

TEST_F(EscritorPtc, SinArchivoAbiertoSeRechazaYUnArchivoSinCerrarNoSePierde) {
    const TVector3 p{1, 2, 3};
    const std::vector<std::function<void(TEscritorPtc&)>> escritores = {
        [&](TEscritorPtc& w) { w.EscribirTrianguloPtc(p, p, p, "t", 1, 2, 3); },
        [&](TEscritorPtc& w) { w.EscribirMarcaPtc(p, "m", 1, 2, 3); },
        [&](TEscritorPtc& w) { w.EscribirCintaPtc(p, TVector3{4, 5, 6}, 1, 0, 1, 1); },
        [&](TEscritorPtc& w) { w.EscribirCintaPtc(p, p, 1, 0, 1, 1); },
        [&](TEscritorPtc& w) { w.EscribirCuadPtc(p, p, p, p); },
        [&](TEscritorPtc& w) { w.EscribirCajaPtc(p, TVector3{4, 5, 6}, 0, 1, 1); },
    };
    for (std::size_t i = 0; i < escritores.size(); ++i) {
        TEscritorPtc w;
        EXPECT_THROW(escritores[i](w), ErrorPtc) << i;
        w.AbrirPtc(carpeta_.Ruta() / "p.ptc");
        w.CerrarPtc();
        EXPECT_THROW(escritores[i](w), ErrorPtc) << i << " after closing";
    }
    // Two writers keep their own files.
    TEscritorPtc a, b;
    a.AbrirPtc(carpeta_.Ruta() / "a.ptc");
    b.AbrirPtc(carpeta_.Ruta() / "b.ptc");
    a.EscribirMarcaPtc(p, "a", 1, 1, 1);
    b.CerrarPtc();
    a.CerrarPtc();
    EXPECT_EQ(Registros("a.ptc").size(), 1u);
    EXPECT_EQ(Registros("b.ptc").size(), 0u);
    // A writer dropped while open leaves the earlier file as it was.
    {
        TEscritorPtc c;
        c.AbrirPtc(carpeta_.Ruta() / "a.ptc");
    }
    EXPECT_EQ(Registros("a.ptc").size(), 1u);
    // A file that cannot be made is an error, not a silent loss.
    Escribir(carpeta_.Ruta() / "archivo", "x");
    TEscritorPtc d;
    d.AbrirPtc(carpeta_.Ruta() / "archivo" / "x.ptc");
    d.EscribirMarcaPtc(p, "d", 1, 1, 1);
    EXPECT_THROW(d.CerrarPtc(), ErrorPtc);
    EXPECT_FALSE(d.Abierto());
}

// Past a block's count the header line comes again, so the viewer's reader
// takes every record, in order; a file that would pass the bytes the viewer
// reads is refused naming it, and the old file stays.
TEST_F(EscritorPtc, BloquesQueElVisorLeeEnterosYArchivoPasadoDelLimiteSeRehusa) {
    const fs::path ruta = carpeta_.Ruta() / "p.ptc";
    {
        const TBloquesDePrueba bloques(5);
        TEscritorPtc w;
        w.AbrirPtc(ruta);
        for (int i = 0; i < 3; ++i) w.EscribirCajaPtc(TVector3{float(i), 0, 0}, TVector3{float(i) + 1, 1, 1}, 30.0 * i, 1, 1);
        w.CerrarPtc();
    }
    const std::string texto = LeerTodo(ruta);
    const std::vector<std::string> l = DividirLineas(texto);
    std::vector<std::size_t> cabeceras;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == "5") cabeceras.push_back(i);
    EXPECT_EQ(cabeceras, (std::vector<std::size_t>{0, 31, 62, 93, 124, 155, 186, 217}));
    std::vector<TParche> leidos;
    TCabeceraParches cab;
    LeerParchesDeTexto(texto, "p.ptc", [&](const TParche& p) { leidos.push_back(p); }, cab);
    ASSERT_EQ(leidos.size(), 36u);
    EXPECT_FLOAT_EQ(leidos[35].V[0].x, 3);  // the last box's last quad, in order

    Escribir(ruta, "parches anteriores\r\n");
    const TLimiteParchesDePrueba limite(1000);
    TEscritorPtc w;
    w.AbrirPtc(ruta);
    try {
        for (int i = 0; i < 100; ++i) w.EscribirTrianguloPtc(TVector3{}, TVector3{}, TVector3{}, "", 1, 2, 3);
        ADD_FAILURE() << "sin rechazo";
    } catch (const ErrorLimite& e) {
        EXPECT_EQ(std::string(e.what()), "p.ptc: \"bytes del archivo de parches\" vale 1096; el m\xE1ximo es 1000.");
    }
    EXPECT_FALSE(w.Abierto());
    EXPECT_EQ(LeerTodo(ruta), "parches anteriores\r\n");
}

}  // namespace
