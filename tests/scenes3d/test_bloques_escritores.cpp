// The patch writers whose files can pass the 999 999 patches a block header
// holds (the solar-system scene, the spring-net frames one by one and
// together with "cine=si", the cluster of spheres) read back whole by the
// viewer's reader: with blocks lowered to a few patches each file is split
// where its writer repeats the header, and every patch comes back, in order.
// And every file they write is one the viewer reads: with the bound on the
// bytes lowered, the largest run each allows writes a file within it, read
// whole, and the next one is refused by name before any file is touched.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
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
        opciones_ = OpcionesCarta;
        AjustesRed() = TAjustesRed{};
        GenerarPoliedrosInicio();
    }
    void TearDown() override {
        PeriodoTransitos = periodo_;
        EdadDirecciones = edad_;
        OpcionesCarta = opciones_;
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
    // Every file of the working folder with its bytes.
    std::map<std::string, std::string> Contenido() {
        std::map<std::string, std::string> m;
        for (const auto& e : fs::directory_iterator(carpeta_)) m[e.path().filename().string()] = LeerTodo(e.path());
        return m;
    }
    // The refusal of `correr` (failing the test when it runs), and the
    // maximum it names.
    template <class F>
    std::string Rehusado(F correr, long long* maximo = nullptr) {
        try {
            correr();
        } catch (const ErrorLimite& e) {
            const std::string m = e.what();
            const std::string clave = "el m\xE1ximo es ";
            const std::size_t i = m.rfind(clave);
            if (maximo && i != std::string::npos) *maximo = std::stoll(m.substr(i + clave.size()));
            return m;
        }
        ADD_FAILURE() << "sin rechazo";
        return {};
    }
    // The largest bytes of one patch of a file (its header lines left out).
    static std::size_t MayorParche(const std::string& texto) {
        const auto l = DividirLineas(texto);
        std::size_t mayor = 0, bytes = 0;
        int linea = 0;
        for (std::size_t i = 1; i < l.size(); ++i) {
            if (linea == 0 && l[i] == l[0]) continue;
            bytes += l[i].size() + 2;
            if (++linea == 6) mayor = std::max(mayor, bytes), bytes = 0, linea = 0;
        }
        return mayor;
    }
    // Patch records of a file: its lines less its headers, six each.
    static std::size_t Registros(const std::string& texto) {
        const auto l = DividirLineas(texto);
        std::size_t n = 0;
        for (std::size_t i = 1; i < l.size(); ++i) n += l[i] != l[0];
        return n / 6;
    }
    std::string periodo_;
    double edad_ = 0;
    TOpcionesCarta opciones_;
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

// Seeded scenes of one to three bodies, ages 0 to 2, with and without
// "realsize" (the widest numbers), ribbons and the Sun at the centre: at the
// count the refusal names the file keeps within the bound and reads whole,
// every patch no wider than planned; one date more is refused and leaves the
// old files.
TEST_F(BloquesEscritores, EscenaSolarEnSuLimite) {
    const TLimiteParchesDePrueba limite(200000);
    std::mt19937 azar(140);
    const std::string cuerpos = "jsunpmv";
    const char* opciones[] = {"", "realsize", "linkearth linksun", "realsize linkearth", "Primum Mobile"};
    for (int caso = 0; caso < 12; ++caso) {
        std::string letras;
        for (int k = std::uniform_int_distribution<int>(1, 3)(azar); k > 0; --k)
            letras += cuerpos[std::uniform_int_distribution<std::size_t>(0, cuerpos.size() - 1)(azar)];
        const int edad = std::uniform_int_distribution<int>(0, 2)(azar);
        const char* opcion = opciones[std::uniform_int_distribution<int>(0, 4)(azar)];
        OpcionesCarta.Helio = std::uniform_int_distribution<int>(0, 1)(azar);
        SCOPED_TRACE(letras + " edad " + std::to_string(edad) + " " + opcion + " helio " +
                     std::to_string(OpcionesCarta.Helio));
        Opciones(opcion);
        EdadDirecciones = edad;
        long long maximo = -1;
        PeriodoTransitos = "1/1/2000:7:100000:" + letras;
        const std::string m = Rehusado([] { EscribirEscenaSolar(40, 0); }, &maximo);
        EXPECT_NE(m.find("parches en surf.ptc, los que lee kino"), std::string::npos) << m;
        ASSERT_GT(maximo, 0) << m;
        PeriodoTransitos = "1/1/2000:7:" + std::to_string(maximo) + ":" + letras;
        EscribirEscenaSolar(40, 0);
        const std::string ptc = LeerTodo(carpeta_ / "surf.ptc");
        EXPECT_LE(ptc.size(), 200000u);
        EXPECT_EQ(Leidos("surf.ptc").size(), Registros(ptc));
        EXPECT_LE(MayorParche(ptc), std::size_t(BytesParcheSolar));
        const auto antes = Contenido();
        PeriodoTransitos = "1/1/2000:7:" + std::to_string(maximo + 1) + ":" + letras;
        Rehusado([] { EscribirEscenaSolar(40, 0); });
        EXPECT_EQ(Contenido(), antes);
    }
}

// Coordinates wider than planned (a far "translate") stop the run when
// "surf.ptc" passes the bound, naming it; the old files stay.
TEST_F(BloquesEscritores, EscenaSolarDeCoordenadasAnchasSeDetiene) {
    const TLimiteParchesDePrueba limite(200000);
    Escribir(carpeta_ / "surf.ptc", "parches anteriores\r\n");
    Escribir(carpeta_ / "solaris.ryt", "escena anterior\r\n");
    EdadDirecciones = 1;
    PeriodoTransitos = "1/1/2000:7:20:j";
    Opciones("translate|1e12|1e12|1e12");
    const auto antes = Contenido();
    const std::string m = Rehusado([] { EscribirEscenaSolar(40, 0); });
    EXPECT_EQ(m.rfind("solaris: \"bytes de surf.ptc (coordenadas de 100000 o m\xE1s)\" vale ", 0), 0u) << m;
    EXPECT_NE(m.find("; el m\xE1ximo es 200000."), std::string::npos) << m;
    EXPECT_EQ(Contenido(), antes);
}

// Seeded nets (levels 1 to 3, relaxed or dynamic, coloured by strain or by
// displacement, some triangles hidden): no triangle of a frame takes more
// bytes than planned. With "cine=si" the frames the refusal allows fill
// "surf.ptc" within the bound, read whole; one more is refused, nothing written.
TEST_F(BloquesEscritores, FotogramasDeLaRedEnSuLimite) {
    std::mt19937 azar(1402);
    for (int caso = 0; caso < 10; ++caso) {
        const int nivel = std::uniform_int_distribution<int>(1, 3)(azar);
        const bool dinamico = azar() % 2, desplazamiento = azar() % 2;
        // "cifra=" takes the rest of its line: it goes last.
        const std::string cifra = azar() % 2 ? " cifra=1" : " cifra=1aaab";
        const std::string opciones = std::string("diezmo=1 ver_parte=111") + (dinamico ? " gravitate" : "");
        const std::string modo = desplazamiento ? "A" : "";
        SCOPED_TRACE(opciones + cifra + " nivel " + std::to_string(nivel) + " modo " + modo);
        const long long porTri = BytesTrianguloFotograma(desplazamiento, dinamico);
        AjustesRed() = TAjustesRed{};
        Opciones(opciones + cifra);
        const TRedElastica r = SimularRedElastica(modo, 0, nivel, 1, 2, 0, 1, 0.1);
        for (const std::string& n : {"surf0.ptc", "surf1.ptc", "surf.ptc"}) {
            const std::string t = LeerTodo(carpeta_ / n);
            EXPECT_LE(t.size(), std::size_t(BytesCabeceraFotograma) + r.Tri.size() * std::size_t(porTri)) << n;
        }
        // All frames in one file, at the bound.
        const TLimiteParchesDePrueba limite(std::uniform_int_distribution<std::uintmax_t>(60000, 400000)(azar));
        for (const auto& n : {"surf0.ptc", "surf1.ptc", "surf.ptc"}) fs::remove(carpeta_ / n);
        AjustesRed() = TAjustesRed{};
        Opciones(opciones + " cine=si" + cifra);
        long long maximo = -1;
        const std::string m = Rehusado([&] { SimularRedElastica(modo, 0, nivel, 1, 1000, 0, 1, 0.1); }, &maximo);
        // A net too large for two frames is refused by its triangles.
        if (m.find("tri\xE1ngulos de la red") != std::string::npos) continue;
        ASSERT_GE(maximo, 1) << m;
        AjustesRed() = TAjustesRed{};
        SimularRedElastica(modo, 0, nivel, 1, maximo, 0, 1, 0.1);
        const std::string ptc = LeerTodo(carpeta_ / "surf.ptc");
        EXPECT_LE(ptc.size(), LimiteArchivoParchesEscritos());
        EXPECT_EQ(Leidos("surf.ptc").size(), Registros(ptc));
        const auto antes = Contenido();
        AjustesRed() = TAjustesRed{};
        EXPECT_EQ(Rehusado([&] { SimularRedElastica(modo, 0, nivel, 1, maximo + 1, 0, 1, 0.1); }),
                  "slast: \"armonico= (fotogramas en surf.ptc)\" vale " + std::to_string(maximo + 1) +
                      "; el m\xE1ximo es " + std::to_string(maximo) + ".");
        EXPECT_EQ(Contenido(), antes);
    }
}

// A frame file of its own: a net that just fits writes its frames, one
// triangle less room refuses it by its triangles before "ikos.ptc".
TEST_F(BloquesEscritores, FotogramaDeUnaRedEnSuLimite) {
    Opciones("diezmo=1 ver_parte=111 cifra=1");
    const std::uintmax_t justo = BytesCabeceraFotograma + 320 * BytesTrianguloFotograma(false, false);
    {
        const TLimiteParchesDePrueba limite(justo);
        SimularRedElastica("", 0, 3, 0, 1, 0, 1, 0.1);
        for (const char* n : {"surf0.ptc", "surf.ptc"}) {
            EXPECT_LE(LeerTodo(carpeta_ / n).size(), justo) << n;
            EXPECT_EQ(Leidos(n).size(), 3u * 320) << n;
        }
    }
    const auto antes = Contenido();
    const TLimiteParchesDePrueba limite(justo - 1);
    AjustesRed() = TAjustesRed{};
    EXPECT_EQ(Rehusado([] { SimularRedElastica("", 0, 3, 0, 1, 0, 1, 0.1); }),
              "slast: \"tri\xE1ngulos de la red\" vale 320; el m\xE1ximo es 319.");
    EXPECT_EQ(Contenido(), antes);
}

// A net spun so fast that its velocities pass the planned widths many times
// over (the coordinates rarely take their planned 14 characters): the frame
// is stopped as it passes the bound, naming it, and the old one stays.
TEST_F(BloquesEscritores, FotogramaDeVelocidadesAnchasSeDetiene) {
    Opciones("diezmo=1 ver_parte=111 gravitate omega=3e38 cifra=1");
    const std::uintmax_t justo = BytesCabeceraFotograma + 20 * BytesTrianguloFotograma(false, true);
    const TLimiteParchesDePrueba limite(justo);
    Escribir(carpeta_ / "surf0.ptc", "fotograma anterior\r\n");
    const std::string m = Rehusado([] { SimularRedElastica("", 0, 1, 0, 1, 0, 1, 0.1); });
    EXPECT_EQ(m.rfind("slast: \"bytes de surf0.ptc (velocidades o fuerzas de 1000 o m\xE1s)\" vale ", 0), 0u) << m;
    EXPECT_NE(m.find("; el m\xE1ximo es " + std::to_string(justo) + "."), std::string::npos) << m;
    EXPECT_EQ(LeerTodo(carpeta_ / "surf0.ptc"), "fotograma anterior\r\n");
}

}  // namespace
