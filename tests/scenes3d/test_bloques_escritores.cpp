// The patch writers whose files can pass the 999 999 patches a block header
// holds (the solar-system scene, the spring-net frames one by one and
// together with "cine=si", the cluster of spheres) read back whole by the
// viewer's reader: with blocks lowered to a few patches each file is split
// where its writer repeats the header, and every patch comes back, in order.
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/bloquesparches.h"
#include "scenes3d/models/redelastica.h"
#include "scenes3d/patches/generadores.h"
#include "scenes3d/raytracer/escenasolar.h"
#include "scenes3d/raytracer/poliedros.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

class BloquesEscritores : public EntornoEscenas {
protected:
    void SetUp() override {
        EntornoEscenas::SetUp();
        periodo_ = PeriodoTransitos;
        edad_ = EdadDirecciones;
        AjustesRed() = TAjustesRed{};
        GenerarPoliedrosInicio();
    }
    void TearDown() override {
        PeriodoTransitos = periodo_;
        EdadDirecciones = edad_;
        AjustesRed() = TAjustesRed{};
        EntornoEscenas::TearDown();
    }
    // The patches of a file of the working folder as the viewer reads them.
    std::vector<TParche> Leidos(const std::string& archivo) {
        std::vector<TParche> v;
        TCabeceraParches cab;
        LeerArchivoParches(archivo, [&v](const TParche& p) { v.push_back(p); }, cab);
        return v;
    }
    // The file's lines that are its header: where each block starts.
    static std::vector<std::size_t> Cabeceras(const std::string& texto) {
        const auto l = DividirLineas(texto);
        std::vector<std::size_t> v;
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i] == l[0]) v.push_back(i);
        return v;
    }
    // Each file written once in one block, then again in blocks of `porBloque`:
    // the same patches read back, and a header before every block.
    template <class F>
    void Comparar(const std::vector<std::string>& archivos, int porBloque, F escribir) {
        escribir();
        std::vector<std::vector<TParche>> enteros;
        for (const std::string& a : archivos) {
            enteros.push_back(Leidos(a));
            EXPECT_EQ(Cabeceras(LeerTodo(carpeta_ / a)), std::vector<std::size_t>{0}) << a;
        }
        const TBloquesDePrueba prueba(porBloque);
        escribir();
        for (std::size_t k = 0; k < archivos.size(); ++k) {
            SCOPED_TRACE(archivos[k]);
            const std::vector<TParche> partidos = Leidos(archivos[k]);
            ASSERT_GT(enteros[k].size(), std::size_t(porBloque));
            ASSERT_EQ(partidos.size(), enteros[k].size());
            for (std::size_t i = 0; i < partidos.size(); ++i) {
                ASSERT_EQ(partidos[i].Nombre, enteros[k][i].Nombre) << i;
                ASSERT_EQ(partidos[i].V[2].x, enteros[k][i].V[2].x) << i;
            }
            // A header before every block of porBloque patches, none after the last.
            const auto c = Cabeceras(LeerTodo(carpeta_ / archivos[k]));
            ASSERT_FALSE(c.empty());
            const std::size_t bloques = (partidos.size() + porBloque - 1) / porBloque;
            ASSERT_EQ(c.size(), bloques);
            for (std::size_t b = 0; b < bloques; ++b) EXPECT_EQ(c[b], b * (6 * std::size_t(porBloque) + 1)) << b;
        }
    }
    std::string periodo_;
    double edad_ = 0;
};

TEST_F(BloquesEscritores, EscenaSolar) {
    // Jupiter on three dates as 320 triangles each, and the ecliptic ring.
    PeriodoTransitos = "1/1/2000:1:2:j";
    EdadDirecciones = 3;
    Comparar({"surf.ptc"}, 97, [] { EscribirEscenaSolar(40, 0); });
}

TEST_F(BloquesEscritores, FotogramasDeLaRed) {
    // Frames "surf0.ptc" and "surf.ptc" of a sphere of level 2, every
    // triangle shown; then all of them in "surf.ptc", the count going on from
    // frame to frame.
    Opciones("ver_parte=111 diezmo=1 cifra=1");
    Comparar({"surf0.ptc", "surf.ptc"}, 25, [] { SimularRedElastica("", 0, 2, 0, 1, 0, 1, 0.1); });
    Opciones("ver_parte=111 diezmo=1 cifra=1 cine=si");
    Comparar({"surf.ptc"}, 25, [] { SimularRedElastica("", 0, 2, 0, 3, 0, 1, 0.1); });
}

TEST_F(BloquesEscritores, RacimoDeEsferas) {
    Comparar({"racimo.ptc"}, 50, [] { GenerarRacimo("racimo.ptc", LeerIcosaedroPtc(), 3, 2, 0.5); });
}

}  // namespace
