// The main window's start-up pieces that need no window: model lists, the
// harmonic-point table, the square panel, menu captions, the font notice file
// and the question before leaving.
#include <gtest/gtest.h>

#include "entorno_shell.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "shell/guardarnatal.h"
#include "shell/recalculo.h"

using namespace prueba_shell;

// gtest builds a new fixture object for each test, so the folders are set again every time.
// Globals such as NumPuntosHarmonic or DatosModificados are not reset by gtest, so tests that
// depend on a starting value assign it themselves.
class Principal : public EntornoShell {
protected:
    void SetUp() override {
        EntornoShell::SetUp();
        FijarCarpetas(CarpetaDatosArranque);
    }
};

TEST_F(Principal, ListaDeModelosAusenteDaSoloElElementoPorDefecto) {
    EXPECT_EQ(CargarListaModelos("zmodels.txt", "5,2,3/M,1"), std::vector<std::string>{"5,2,3/M,1"});
    // An empty file that exists must behave like a missing one: the result is never an empty list,
    // but one item holding the second argument.
    Escribir(datos / "amodels.txt", "");
    EXPECT_EQ(CargarListaModelos("amodels.txt", "clasico"), std::vector<std::string>{"clasico"});
}

TEST_F(Principal, ListaDeModelosSeLeeYSeReescribeConCRLF) {
    // Found regardless of letter case; blank lines are no items.
    Escribir(datos / "ZMODELS.TXT", "4,1,2/1\r\n\r\n5,6,3/1,M,H,1\n");
    // The fallback "x" shows up in the result only if the file was not found or gave no items, so
    // this also proves that the file was read. The input mixes CRLF and bare LF endings, and
    // neither may leave a stray character in an item.
    EXPECT_EQ(CargarListaModelos("zmodels.txt", "x"), (std::vector<std::string>{"4,1,2/1", "5,6,3/1,M,H,1"}));
    // The shipped list stays; the user's list goes to the working folder and is read from there.
    ASSERT_TRUE(GuardarListaModelos("zmodels.txt", {"a", "b"}));
    EXPECT_EQ(LeerTodo(datos / "ZMODELS.TXT"), "4,1,2/1\r\n\r\n5,6,3/1,M,H,1\n");
    // Each item ends in CRLF, the last one included.
    EXPECT_EQ(LeerTodo(trabajo / "zmodels.txt"), "a\r\nb\r\n");
    // Both folders now hold a list, and the one in the working folder wins.
    EXPECT_EQ(CargarListaModelos("zmodels.txt", "x"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Principal, LasListasDistribuidasOfrecenLosModelosDeEjemplo) {
    // The lists a new user finds in the working folder: the defaults first.
    for (const char* nombre : {"zmodels.txt", "amodels.txt"}) {
        std::string contenido;
        ASSERT_TRUE(LeerArchivo(fs::path(CARTABEL_DATA_DIR) / "trabajo" / nombre, contenido)) << nombre;
        Escribir(trabajo / nombre, contenido);
    }
    // The comparison is exact and in order, so any edit to the distributed lists has to be
    // repeated here.
    EXPECT_EQ(CargarListaModelos("zmodels.txt", "x"),
              (std::vector<std::string>{"5,2,3/M,1", "4,1,2/1", "5,6,3/1,M,H,1", "4,6,3/1,2,3,4,5,6,7"}));
    EXPECT_EQ(CargarListaModelos("amodels.txt", "x"), (std::vector<std::string>{"clasico", "moderno", "x7,x8,x9", "7,8,9"}));
}

TEST_F(Principal, TablaHarmonicLeeLasLineasQueHay) {
    struct Caso {
        const char* contenido;
        int cuenta;
        double longitud1;
        int etiqueta1;
    };
    // A position packs sign, degrees and minutes as sign * 10000 + degrees * 100 + minutes, with
    // signs counted from 1. So 11530 is sign 1, 15 degrees 30 minutes, or 15.5, and 20100 is sign
    // 2, 1 degree, or 30 + 1 = 31. In the third case the valid entry follows a bad line and still
    // lands at index 1: skipped lines leave no gap.
    const Caso casos[] = {
        // Three announced, two present: the count is what was read.
        {"3\n11530 7\n10000 2\n", 2, 15.5, 7},
        // Sign 12, 29 degrees 59 minutes.
        {"1\n122959 -4\n", 1, 330 + 29 + 59.0 / 60, -4},
        // A line without two integers is no entry.
        {"3\nbasura\n20100 5\n30000\n", 1, 31.0, 5},
        // The count line is not a number.
        {"x\n11530 7\n", 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contenido);
        Escribir(datos / "Harmonic.txt", c.contenido);
        CargarTablaHarmonic(nullptr);
        // The table is read from index 1, and with a wrong count that entry would mean nothing, so
        // the test stops here.
        ASSERT_EQ(NumPuntosHarmonic, c.cuenta);
        if (c.cuenta > 0) {
            EXPECT_NEAR(TablaHarmonic[1].Longitud, c.longitud1, 1e-12);
            EXPECT_EQ(TablaHarmonic[1].Etiqueta, c.etiqueta1);
        }
    }
}

TEST_F(Principal, TablaHarmonicNoPasaDeSuCapacidad) {
    std::string contenido = "60\n";
    // Labels start at 0 while entries start at 1, so entry n carries label n - 1. The last check
    // below therefore shows that the first lines are kept and the surplus is dropped.
    for (int i = 0; i < 60; ++i) contenido += "10100 " + std::to_string(i) + "\n";
    Escribir(datos / "Harmonic.txt", contenido);
    CargarTablaHarmonic(nullptr);
    EXPECT_EQ(NumPuntosHarmonic, MaxPuntosHarmonic);
    EXPECT_EQ(TablaHarmonic[MaxPuntosHarmonic].Etiqueta, MaxPuntosHarmonic - 1);
}

TEST_F(Principal, TablaHarmonicSinArchivoQuedaVacia) {
    // A count left over from an earlier load must be cleared when the file is missing.
    NumPuntosHarmonic = 5;
    CargarTablaHarmonic(nullptr);
    EXPECT_EQ(NumPuntosHarmonic, 0);
}

TEST_F(Principal, TablaHarmonicSeEscribeEnElLienzo) {
    Escribir(datos / "Harmonic.txt", "2\n11530 7\n20000 8\n");
    LienzoGrabador lienzo;
    CargarTablaHarmonic(&lienzo);
    std::vector<std::string> textos;
    for (const LlamadaLienzo* op : lienzo.Buscar("TextOut")) {
        EXPECT_EQ(op->Font.Nombre, "Arial");
        EXPECT_EQ(op->Font.Size, 8);
        EXPECT_EQ(op->Font.Color, 0u);
        textos.push_back(op->Texto);
        // The text is pushed before this check, so size() is already the row number: the first row
        // sits at y = 12, the second at y = 24, both at x = 200.
        EXPECT_EQ(op->Args, (std::vector<int>{200, 12 * int(textos.size())}));
    }
    // Each row shows the index, the position as written in the file and the longitude with three
    // decimals; the label is not drawn. 20000 is sign 2 at 0 degrees, hence 30.000.
    EXPECT_EQ(textos, (std::vector<std::string>{" 1    11530     15.500", " 2    20000     30.000"}));
}

TEST_F(Principal, PanelDeImagenCuadrado) {
    struct Caso {
        int anchoDatos, anchoPantalla, altoPantalla, altoCliente, altoNombre, altoVentana;
        TRect esperado;
    };
    // The side is the smaller of the free width and the free height. In the second case the width
    // leaves 800 - 262 = 538 and the height 1280 + 1200 - 24 - 1280 = 1176, so 538 wins. The panel
    // starts where the data column ends.
    const Caso casos[] = {
        // Wide screen: the width comes down to the height (768 + 700 - 24 - 768 = 676).
        {262, 1366, 768, 700, 24, 768, {262, 0, 262 + 676, 676}},
        // Narrow screen: the height comes down to the width.
        {262, 800, 1280, 1200, 24, 1280, {262, 0, 800, 538}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DistribuirPanelImagen(c.anchoDatos, c.anchoPantalla, c.altoPantalla, c.altoCliente, c.altoNombre,
                                        c.altoVentana),
                  c.esperado);
    EXPECT_EQ(LadoImagenCuadrada(300, 200), 200);
    // The side is returned and also left in this global.
    EXPECT_EQ(LadoPantalla, 200);
    // A size too small or negative gives 10 instead of an unusable side.
    EXPECT_EQ(LadoImagenCuadrada(4, -3), 10);
}

TEST_F(Principal, ValorEnTituloDeMenu) {
    struct Caso {
        const char* titulo;
        const char* valor;
        const char* esperado;
    };
    // Everything from the first colon on is replaced, so repeated calls do not pile up values:
    // "uno: dos" goes away whole. An empty value still leaves the colon and space, and leading
    // blanks in a value are kept.
    const Caso casos[] = {
        {"Fuente para dibu&jo", "Astro", "Fuente para dibu&jo: Astro"},
        {"Fuente para dibu&jo: Astro", "Astrology", "Fuente para dibu&jo: Astrology"},
        {"Di&seño de Página: uno: dos", "", "Di&seño de Página: "},
        {"El Negro es (R,G,&B)", "  0,  0, 64", "El Negro es (R,G,&B):   0,  0, 64"},
    };
    for (const Caso& c : casos) EXPECT_EQ(PonerValorEnTitulo(c.titulo, c.valor), c.esperado);
}

TEST_F(Principal, AvisoDeFuenteUnaSolaVezYNuncaEnModoAlumnos) {
    EXPECT_TRUE(DebeMostrarseAvisoFuente());
    ASSERT_TRUE(ConfirmarFuenteInstalada());
    EXPECT_EQ(LeerTodo(trabajo / "ta_chan.zil"), "installed\r\n");
    EXPECT_FALSE(DebeMostrarseAvisoFuente());
    // With the notice file gone, the next false can only come from ALUMNOS.ALU, whose presence is
    // enough even when empty.
    fs::remove(trabajo / "ta_chan.zil");
    Escribir(trabajo / "ALUMNOS.ALU", "");
    EXPECT_FALSE(DebeMostrarseAvisoFuente());
}

TEST_F(Principal, ArchivosDeMarca) {
    struct Caso {
        std::vector<const char*> archivos;
        bool sinAmarillo, alumnos, barkin;
    };
    const Caso casos[] = {
        {{}, false, false, false},
        {{"noyell.nyl"}, true, false, false},
        {{"alumnos.alu", "Zelkbar.Kin"}, false, true, true},
    };
    for (const Caso& c : casos) {
        // Marks from the previous case must go first. The third case then also shows that
        // SinAmarillo, set by the second, returns to false once its file is gone.
        for (const auto& e : fs::directory_iterator(trabajo)) fs::remove(e.path());
        for (const char* a : c.archivos) Escribir(trabajo / a, "");
        ProbarArchivosMarca();
        EXPECT_EQ(SinAmarillo, c.sinAmarillo);
        EXPECT_EQ(ModoAlumnos, c.alumnos);
        EXPECT_EQ(ModoBarkin, c.barkin);
    }
}

// ---- The question before leaving -----------------------------------------------------

TEST_F(Principal, SalirSinCambiosNoPregunta) {
    DatosModificados = false;
    EXPECT_TRUE(ConfirmarGuardarDatos());
    DatosModificados = true;
    // Student mode lets the program close without asking, even with modified data.
    ModoAlumnos = true;
    EXPECT_TRUE(ConfirmarGuardarDatos());
    EXPECT_TRUE(servicios.Registro.empty());
}

TEST_F(Principal, SalirConCambiosPregunta) {
    struct Caso {
        int respuesta;
        bool archivador;  // an archiver is installed and succeeds
        bool puedeSalir;
        int preguntas;
    };
    const Caso casos[] = {
        {mrNo, false, true, 1},
        {mrCancel, false, false, 1},
        // Yes: review notice, then the archive; with no archiver nothing is lost.
        {mrYes, false, false, 2},
        {mrYes, true, true, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        servicios.Registro.clear();
        // The first reply answers the question about saving; mrOk answers the notice that follows
        // a Yes.
        servicios.RespuestasMensaje = {c.respuesta, mrOk};
        std::string tituloLista;
        GanchosPrincipal().AbrirListaNatal = [&](const std::string& t) { tituloLista = t; };
        GanchosPrincipal().ArchivarMarcados = nullptr;
        // The archiver returns its own argument, so leaving is allowed only if
        // ConfirmarGuardarDatos calls it with true and passes its result on.
        if (c.archivador) GanchosPrincipal().ArchivarMarcados = [](bool alSalir) { return alSalir; };
        DatosModificados = true;
        EXPECT_EQ(ConfirmarGuardarDatos(), c.puedeSalir);
        EXPECT_EQ(int(servicios.Registro.size()), c.preguntas);
        ASSERT_FALSE(servicios.Registro.empty());
        EXPECT_NE(servicios.Registro[0].find("Hay datos natales modificados"), std::string::npos);
        if (c.respuesta == mrYes) {
            EXPECT_EQ(tituloLista, "Se archivarán las fichas nuevas, modificadas o marcadas que no borre"_cp);
        }
    }
}
