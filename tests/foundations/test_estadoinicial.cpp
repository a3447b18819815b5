/*
 * Checks the program's shared start-up state: global texts and sizes, the memory set up and
 * released around a run, the active set of points and its tokens, and the folders that file names
 * resolve to. The state lives in globals that the tests read and write directly, so the fixture
 * sets the start values before and after each test and pairs IniciarMemoria with LiberarMemoria.
 * The point tests change PuntosDibujados, the selection list and NumeroEstrellas, then ask
 * ContarPuntos and PuntoEnPosicion, whose answers must agree. The folder tests work inside a
 * temporary folder object that lives as long as the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/tablascompartidas.h"
#include "foundations/textoopciones.h"
#include "platform/texto1252.h"
#include "tests/comun/entorno.h"

namespace fs = std::filesystem;

namespace {

class EstadoInicialTest : public ::testing::Test {
protected:
    void SetUp() override {
        FijarValoresIniciales();
        IniciarMemoria();
    }
    // Memory is released first and the start values are set last, so changes a test made to the
    // globals do not reach the next test in the same process.
    void TearDown() override {
        LiberarMemoria();
        FijarValoresIniciales();
    }
    // The selection list counts from 1: codigos[0] goes to slot 1 and slot 0 is left alone. Slots
    // above NumPuntosSeleccion keep their old text, so the count alone marks the end of the list.
    static void Seleccion(std::vector<std::string> codigos) {
        NumPuntosSeleccion = static_cast<int>(codigos.size());
        for (int i = 0; i < NumPuntosSeleccion; ++i) ListaSeleccionPuntos[i + 1] = codigos[i];
    }
};

TEST_F(EstadoInicialTest, ValoresDeArranque) {
    const std::string por_defecto = "lhvtemîyYjNSsunpQ/"_cp;
    EXPECT_EQ(std::string(PuntosPorDefecto), por_defecto);
    const std::pair<const std::string*, std::string> textos[] = {
        {&PuntosDibujados, por_defecto},
        {&PuntosNumerados, por_defecto},
        {&PuntosGuardados, por_defecto},
        {&NodosPlanetarios, ""},
        {&PuntosReceptores, "lhvtemjsunp"},
        {&PuntosEmisores, "lhvtemjsunp"},
        {&DominiosArmonicos, "elhvmjs"},
        {&DisenoRueda, "5,3,3/1"},
        {&ModeloAspectos, "clasicos"},
        {&EspectroArmonico, "1:1:0,2:0.9:30,3:0.8:60,4:0.7:90,5:0.6:120,6:0.5:150"},
        {&ComposicionRueda, "chrndzq"},
        {&ClaveDiseno, "=*"},
        {&CuerposPatron, "lehvmjsunptGac"},
        {&TextoGuante, ""},
        {&PeriodoTransitos, "hoy-31:1:62:hvemjNsunp"},
        {&EscalaOndas, "0.7"},
        {&ColorOndas, ""},
        {&Fondos, "medio"},
        {&SufijoArmonicosActivos, ""},
        {&ArchivoNatal, "Cartas.dat"},
        {&ArchivoGeoTexto, "geo.dat"},
        {&ArchivoGeoArbol, "geo.tre"},
        {&CarpetaCatalogo, "c:\\yale"},
        {&CarpetaDatos, ""},
        {&CarpetaNatal, ""},
    };
    for (const auto& [v, t] : textos) EXPECT_EQ(*v, t);
    EXPECT_EQ(ModoPantalla, 0);
    EXPECT_FALSE(IndicadorGrises);
    EXPECT_EQ(AnchoPanelDatos, 198);
    EXPECT_EQ(AnchoClientePrincipal, 640);
    EXPECT_EQ(AltoClientePrincipal, 480);
    EXPECT_EQ(FilaInicial, 1);
    EXPECT_EQ(FilaFinal, 0);
}

TEST_F(EstadoInicialTest, IniciarMemoriaDejaElEstadoDeArranque) {
    // SetUp has already started the memory, so the state is dirtied first; otherwise the checks
    // would pass even if a second start reset nothing. OpcionesHelio.Helio goes to 0 because its
    // start value is 1.
    OpcionesCarta.Helio = 1;
    OpcionesCarta.Oblicuidad = 1;
    OpcionesHelio.Helio = 0;
    AnadirLineaParametro("+", "zoom=3");
    Seleccion({"ab", "cd"});
    NumeroEstrellas = 12;
    TextoGuante = "x";
    RegistroActual->Nombre = "viejo";

    // No LiberarMemoria comes between the two starts: starting again must by itself replace the
    // old records and empty the lists.
    IniciarMemoria();
    EXPECT_EQ(OpcionesCarta, OpcionesCartaPorDefecto());
    EXPECT_EQ(OpcionesCargadas, OpcionesCartaPorDefecto());
    EXPECT_EQ(OpcionesHelio.Helio, 1);
    EXPECT_EQ(NumLineasParametros, 0);
    EXPECT_FALSE(BuscarParametro("zoom="));
    EXPECT_EQ(NumPuntosSeleccion, 0);
    EXPECT_EQ(NumeroEstrellas, 0);
    // Stars are numbered from 1 in the point codes, so the table needs one slot more than
    // MaxEstrellas.
    EXPECT_EQ(TablaEstrellas.size(), static_cast<std::size_t>(MaxEstrellas + 1));
    EXPECT_EQ(TextoGuante, "");
    EXPECT_EQ(NumRegistros, 2);
    EXPECT_EQ(RegistroActual->Nombre, "");
    EXPECT_EQ(RegistroActual->Clave, "archivo");

    LiberarMemoria();
    EXPECT_EQ(RegistroActual, nullptr);
    EXPECT_EQ(NumRegistros, 0);
    EXPECT_TRUE(TablaEstrellas.empty());
    // Leaves the memory started, the state in which TearDown normally finds it.
    IniciarMemoria();
}

TEST_F(EstadoInicialTest, PasosRegistradosPorOtrosSubsistemas) {
    // Static storage lets the lambdas use the vector without capturing it. The steps are not
    // unregistered here, so they may still run in TearDown, when a local vector would be gone.
    static std::vector<std::string> orden;
    orden.clear();
    RegistrarPasoDeMemoria([] { orden.push_back("a+"); }, [] { orden.push_back("a-"); });
    RegistrarPasoDeMemoria([] { orden.push_back("b+"); }, [] { orden.push_back("b-"); });
    IniciarMemoria();
    LiberarMemoria();
    // Start steps run in the order of registration and release steps in reverse, so a later step
    // can rely on an earlier one for its whole life.
    EXPECT_EQ(orden, (std::vector<std::string>{"a+", "b+", "b-", "a-"}));
    IniciarMemoria();
}

TEST_F(EstadoInicialTest, PuntosDelConjuntoActivo) {
    // A position with no point gives a string of one zero character, not an empty string. It is
    // built with a count because the literal "\0" would convert to an empty std::string.
    const std::string nada(1, '\0');
    // The default set has 17 letters and a final "/", which stands for the selection list. That
    // list is empty here and adds nothing.
    EXPECT_EQ(ContarPuntos(), 17);
    EXPECT_EQ(PuntoEnPosicion(17), "Q");
    EXPECT_EQ(PuntoEnPosicion(18), nada);
    EXPECT_EQ(PuntoEnPosicion(0), nada);
    EXPECT_EQ(PuntoEnPosicion(1), "l");

    // Each entry counts as one point however long its code is: 17 letters plus 3 entries make 20,
    // with "Ca" at 18, "/lh" at 19 and "x" at 20.
    Seleccion({"Ca", "/lh", "x"});
    EXPECT_EQ(ContarPuntos(), 20);
    EXPECT_EQ(PuntoEnPosicion(18), "Ca");
    EXPECT_EQ(PuntoEnPosicion(20), "x");
    EXPECT_EQ(PuntoEnPosicion(21), nada);

    // Without "/" the selection no longer counts, though its list is still filled: 2 letters and 5
    // stars give 7.
    PuntosDibujados = "lh*";
    NumeroEstrellas = 5;
    EXPECT_EQ(ContarPuntos(), 7);
    // A star's code is "*" followed by its index, low byte first. Position 4 less the 2 letters is
    // star 2. The length 3 is passed because the code contains a zero byte.
    EXPECT_EQ(PuntoEnPosicion(4), std::string("*\x02\x00", 3));
    EXPECT_EQ(PuntoEnPosicion(7), std::string("*\x05\x00", 3));
    EXPECT_EQ(PuntoEnPosicion(8), nada);

    // Selection codes come before the stars; star indices past 255 use the high byte.
    PuntosDibujados = "e/*";
    NumeroEstrellas = 300;
    EXPECT_EQ(ContarPuntos(), 1 + 3 + 300);
    EXPECT_EQ(PuntoEnPosicion(4), "x");
    EXPECT_EQ(PuntoEnPosicion(5), std::string("*\x01\x00", 3));
    // One letter and three selection codes come first, so position 264 is star 260, which is 1 *
    // 256 + 4: low byte 4, high byte 1.
    EXPECT_EQ(PuntoEnPosicion(4 + 260), std::string("*\x04\x01", 3));

    // A special character before the letters would point before the expansions.
    PuntosDibujados = "/l";
    EXPECT_EQ(PuntoEnPosicion(1), nada);
}

TEST_F(EstadoInicialTest, TokensDePuntos) {
    // The whole tokens are "l", "h" and "/ael". The cut "=a" is not counted, yet TokenPuntos still
    // returns it as the fourth, so a count does not prove that nothing follows.
    EXPECT_EQ(ContarTokensPuntos("lh/ael=a"), 3);
    EXPECT_EQ(TokenPuntos("lh/ael=a", 3), "/ael");
    EXPECT_EQ(TokenPuntos("lh/ael=a", 1), "l");
    EXPECT_EQ(TokenPuntos("lh/ael=a", 4), "=a");  // cut short, as far as it goes
    EXPECT_EQ(TokenPuntos("lh/ael=a", 5), "");
    EXPECT_EQ(ContarTokensPuntos("l=ab"), 1);
    EXPECT_EQ(ContarTokensPuntos(""), 0);
    EXPECT_EQ(ContarTokensPuntos("$abcg123.xyz"), 3);
}

TEST_F(EstadoInicialTest, AjustarPuntosHelio) {
    const std::string inicial = PuntosPorDefecto;
    struct Caso {
        double armonico;
        std::uint8_t helio;
        std::string conjunto, esperado;
    };
    // With an even harmonic the geocentric set loses "t" and "S". In the heliocentric rows "e"
    // goes instead of "t", and only if "t" is in the set.
    const Caso casos[] = {
        {2, 0, inicial, "lhvemîyYjNsunpQ/"_cp},
        {1, 0, inicial, inicial},
        {-3, 0, inicial, "lhvemîyYjNsunpQ/"_cp},  // remainder -1 is not odd here
        {4, 1, inicial, "lhvtmîyYjNsunpQ/"_cp},
        {2, 1, "lhem", "lhem"},                   // heliocentric without the Earth keeps the Sun
        {2.6, 0, "etS", "etS"},                   // 2.6 rounds to 3: odd, nothing
    };
    for (const auto& c : casos) {
        ArmonicoActual = c.armonico;
        PuntosDibujados = c.conjunto;
        TOpcionesCarta r;
        r.Helio = c.helio;
        AjustarPuntosHelio(r);
        EXPECT_EQ(PuntosDibujados, c.esperado) << c.armonico;
        // The set is saved even when the adjustment removes nothing, so RestaurarPuntos can follow
        // every call.
        EXPECT_EQ(PuntosGuardados, c.conjunto);
        RestaurarPuntos();
        EXPECT_EQ(PuntosDibujados, c.conjunto);
    }
}

TEST_F(EstadoInicialTest, UnirCarpetaYArchivo) {
    // An empty folder adds no separator, since a leading "/" would turn a relative name into an
    // absolute path; the root folder keeps its single one.
    const std::pair<std::pair<const char*, const char*>, const char*> casos[] = {
        {{"/datos//", "geo.tre"}, "/datos/geo.tre"},
        {{"  /datos  ", " geo.tre "}, "/datos/geo.tre"},
        {{"", "geo.tre"}, "geo.tre"},
        {{"/", "geo.tre"}, "/geo.tre"},
        {{"datos\\sub\\", "x.dat"}, "datos/sub/x.dat"},
        {{"rel", "x.dat"}, "rel/x.dat"},
    };
    for (const auto& [e, r] : casos) EXPECT_EQ(UnirCarpetaYArchivo(e.first, e.second), r) << e.first;
}

TEST_F(EstadoInicialTest, RutaEnCarpetaDatos) {
    entorno::CarpetaPropia tmp;
    EXPECT_EQ(RutaEnCarpetaDatos("c:\\otro\\vsop.olq"), "vsop.olq");  // no data folder yet
    FijarCarpetas(tmp.Ruta().string());
    for (const std::string* c : {&CarpetaDatos, &CarpetaArchivo, &CarpetaHarmogramas, &CarpetaNatal, &CarpetaLugares})
        EXPECT_EQ(*c, tmp.Ruta().string());

    // This file is never created here: the path is still built in the data folder, whatever folder
    // the given name carried.
    const std::string esperado = (tmp.Ruta() / "vsop.olq").string();
    EXPECT_EQ(RutaEnCarpetaDatos("c:\\otro\\vsop.olq"), esperado);
    EXPECT_EQ(RutaEnCarpetaDatos("  /otro/sitio/vsop.olq "), esperado);
    EXPECT_EQ(RutaDatos("vsop.olq"), esperado);
    // An existing file is found regardless of letter case.
    std::ofstream(tmp.Ruta() / "ChinaMor.TXT") << "x";
    EXPECT_EQ(RutaEnCarpetaDatos("chinamor.txt"), (tmp.Ruta() / "ChinaMor.TXT").string());
    // The folder set from the program's path ends with "/": no doubled separator.
    FijarCarpetas(tmp.Ruta().string() + "/");
    EXPECT_EQ(RutaEnCarpetaDatos("vsop.olq"), esperado);

    const std::string programa = CarpetaPrograma();
    ASSERT_FALSE(programa.empty());
    // The closing "/" lets a file name be appended directly.
    EXPECT_EQ(programa.back(), '/');
    EXPECT_TRUE(fs::is_directory(programa));
}

TEST_F(EstadoInicialTest, CarpetasFijasBajoLaCarpetaDeTrabajo) {
    entorno::CarpetaPropia tmp;
    EXPECT_EQ(CarpetaTrabajo(), fs::current_path());
    // Only the last part of the fixed path is kept and placed under the working folder, so
    // "c:\\yale" becomes "yale" there.
    const fs::path yale = CarpetaFija(CarpetaCatalogo);
    EXPECT_EQ(yale, tmp.Ruta() / "yale");
    EXPECT_FALSE(fs::exists(yale));  // made only when written
    EXPECT_EQ(CarpetaFija("c:\\yale\\", true), yale);
    EXPECT_TRUE(fs::is_directory(yale));
    EXPECT_EQ(CarpetaFija("C:\\Archivos\\Datos"), tmp.Ruta() / "Datos");
    EXPECT_EQ(CarpetaFija("c:\\..", true), tmp.Ruta());  // never above the working folder
    EXPECT_EQ(CarpetaFija("c:\\"), tmp.Ruta());
}

}  // namespace
