// Batch runs over a natal-data file and a design script, the file names and
// sizes a design asks for, and the restricted script "zil.scr".
#include <gtest/gtest.h>

#include <numeric>

#include "astronomy/carta.h"
#include "entorno_shell.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "nataldata/archivonatal.h"
#include "platform/texto1252.h"
#include "shell/disenos.h"
#include "shell/impresion.h"
#include "shell/interprete.h"
#include "shell/lotes.h"
#include "test_archivobmp_lectura.h"

using namespace prueba_shell;
using namespace prueba_salida;

namespace {

// Clicks the given items of the marking list, then OK.
class SelectorMarcas : public TVistaSelector {
public:
    // Positions in the list as it is shown, counted from 0 and clicked in this order; an empty
    // vector stands for a cancelled dialog, since Mostrar then returns false.
    std::vector<int> Pulsar;
    bool Mostrar(const std::string&, std::vector<std::string>& lineas, int& seleccion) override {
        for (int i : Pulsar) {
            PulsarElementoSelector(lineas, i);
            // After several clicks the selection is the last one, as it would be for a user, so a
            // caller can't take it for the whole set of marks.
            seleccion = i;
        }
        return !Pulsar.empty();
    }
};

// Three sections, of which the "zzz" one is hidden: the marking list numbers "Segunda" as item 1,
// right after "Primera". The "archivo=" of the last section stands behind a quote, so it is a
// comment and that design keeps the default file name.
const char* const ScriptLote =
    "==Primera\r\n"
    "texto=uno\r\n"
    "==zzz oculto\r\n"
    "texto=nada\r\n"
    "==Segunda\r\n"
    "texto=dos\r\n"
    "archivo='el nombre es un comentario\r\n";

}  // namespace

// Runs batches against a known list of three records, with a page hook that notes what would be
// drawn instead of drawing it. The tests compare those notes with the files written, and then
// check that the list and the current record came back unchanged.
class Lotes : public EntornoShell {
protected:
    void SetUp() override {
        EntornoShell::SetUp();
        FijarCarpetas(CarpetaDatosArranque);
        CrearCartasCompartidas();
        IniciarMemoria();
        RestablecerGanchosSalida();
        OpcionesImpresora = OpcionesImpresion{};
        ManejadoresOrden().clear();
        VistaSelector = &selector;
        // The name and title are turned into text at once because both globals change from page to
        // page; the device is copied into a member for the same reason, so it can be examined
        // after the run.
        GanchosSalida().DibujarPagina = [this] {
            paginas.push_back(RegistroActual->Nombre + "|" + TituloDisenoActual);
            visto = DispositivoActual;
        };
        // The list in memory: three readable records, the first current.
        LimpiarRegistroNatal(*RegistroActual);
        RegistroActual->Nombre = "primero";
        for (const char* n : {"a", "b"}) {
            TRegistroNatal* r = NuevoRegistroNatal(nullptr, nullptr, 0, 1, 0, "archivo");
            LimpiarRegistroNatal(*r);
            r->Nombre = n;
            InsertarRegistroNatal(r);
        }
        // A step far longer than the list, so it stops at its first record whichever one the
        // insertions left current.
        RetrocederRegistros(16000);
        Escribir(trabajo / "lote.scr", ScriptLote);
    }
    // Undoes SetUp from the end backwards. The selector belongs to this fixture, so the global
    // pointer to it must go before the fixture does; handlers and hooks may hold references to
    // locals of a test that has already returned.
    void TearDown() override {
        VistaSelector = nullptr;
        ManejadoresOrden().clear();
        RestablecerGanchosSalida();
        OpcionesImpresora = OpcionesImpresion{};
        LiberarMemoria();
        LiberarCartasCompartidas();
        EntornoShell::TearDown();
    }

    // A natal-data file of n people named "Persona 1" ... "Persona n".
    std::string ArchivoNatalDe(int n) {
        // The remainders keep each field in range for any n: days stop at 28, so they exist in
        // every month, and years run from 1900 to 1999. Person 300 gets 21/1/1900 at 12 hours.
        std::string texto;
        for (int i = 1; i <= n; ++i) {
            TFichaNatal p;
            p.Valido = 1;
            p.Nombre = "Persona " + std::to_string(i);
            p.Lugar = "Madrid";
            p.Anno = 1900 + i % 100;
            p.Mes = 1 + i % 12;
            p.Dia = 1 + i % 28;
            p.Hora = i % 24;
            p.Latitud = 40.4;
            p.Longitud = -3.7;
            p.Zona = -1;
            texto += FormatearLineaNatal(p, p, "") + "\r\n";
        }
        // Named inside the working folder: the natal-data reader takes names
        // of at most 79 characters, and the scratch folders are long.
        const std::string nombre = "natal" + std::to_string(n) + ".dat";
        // The bare name is returned, not the path, so the reader must find the file through the
        // working folder.
        Escribir(trabajo / nombre, texto);
        return nombre;
    }
    std::string Script() const { return RutaA1252(trabajo / "lote.scr"); }

    // Walks the links from the first record, so a record left behind, lost or moved by a batch
    // shows up as a different list of names.
    std::vector<std::string> NombresLista() const {
        std::vector<std::string> n;
        for (TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente) n.push_back(r->Nombre);
        return n;
    }

    SelectorMarcas selector;
    std::vector<std::string> paginas;
    // The device of the last page drawn; earlier pages are overwritten.
    TDispositivo visto;
};

TEST_F(Lotes, RangosDeRegistros) {
    struct Caso {
        const char* texto;
        bool todos;
        // Both ends are included, so a single number such as 7 is the pair {7, 7}.
        std::vector<std::pair<int, int>> tramos;
    };
    // A range that starts at 0 means all records, even "0-3". The others come out sorted and
    // joined when they overlap or touch: "3-6,5-9,10" gives 3-9 and then, as 10 follows 9, 3-10.
    // Empty items are skipped, and a reversed range such as "9-2" is dropped, not swapped.
    const Caso casos[] = {
        {"0", true, {}},
        {"000", true, {}},
        {"0-3", true, {}},
        {"1-5,7", false, {{1, 5}, {7, 7}}},
        {" 7 , 1-5 ", false, {{1, 5}, {7, 7}}},
        {"3-6,5-9,10", false, {{3, 10}}},
        {"250-400", false, {{250, 400}}},
        {"9-2", false, {}},
        {"", false, {}},
        {"1,,2,", false, {{1, 2}}},
    };
    for (const Caso& c : casos) {
        const TConjuntoRegistros r = LeerRangosRegistros(c.texto);
        EXPECT_EQ(r.Todos, c.todos) << c.texto;
        EXPECT_EQ(r.Tramos, c.tramos) << c.texto;
    }
    // With "0" there is no list of ranges to search, so a number of any size belongs to the set.
    EXPECT_TRUE(LeerRangosRegistros("0").Contiene(100000));
    EXPECT_FALSE(LeerRangosRegistros("1-5,7").Contiene(6));
}

TEST_F(Lotes, NombreYTamanoQuePideElDiseno) {
    struct Caso {
        std::vector<std::string> diseno;
        std::string nombre;
        int ancho, alto, resolucion;
    };
    // The last name wins, but a size given by an earlier line survives: "uno,96" followed by "dos"
    // gives dos.BMP at 640 by 640. One unreadable number discards the whole size, as in
    // "800,x,96". Spaces in names are removed, ".BMP" is added only when there is no extension,
    // and the order is recognised in lower case only.
    const Caso casos[] = {
        {{"tabla=1,1", "archivo=hoja, l150"}, "hoja.BMP", 1000, 1600, 150},
        {{"texto=x; archivo = otra hoja ; carta"}, "otrahoja.BMP", 1000, 1000, 150},
        {{"archivo=figura.png,<800,600,100>"}, "figura.png", 800, 600, 100},
        {{"archivo=uno", "archivo=dos,96"}, "dos.BMP", 640, 640, 96},
        {{"archivo=uno,96", "archivo=dos"}, "dos.BMP", 640, 640, 96},
        {{"texto=x 'archivo=no"}, "a101101.BMP", 1000, 1000, 150},
        {{"ARCHIVO=no"}, "a101101.BMP", 1000, 1000, 150},
        {{"archivo=,l150"}, "a101101.BMP", 1000, 1600, 150},
        {{"archivo=hoja,800,x,96"}, "hoja.BMP", 1000, 1000, 150},
        // A design names a file, never where it goes.
        {{"archivo=../../fuera/hoja,<800,600,100>"}, "hoja.BMP", 800, 600, 100},
        {{"archivo=c:\\windows\\sistema.ini"}, "sistema.ini", 1000, 1000, 150},
        {{"archivo=.."}, "a101101.BMP", 1000, 1000, 150},
        // An oversized request keeps the default size.
        {{"archivo=grande,100000,100000,96"}, "grande.BMP", 1000, 1000, 150},
    };
    for (const Caso& c : casos) {
        // The defaults are set again for each case because the function changes its arguments in
        // place and leaves alone whatever the design doesn't ask for.
        std::string nombre = NombreArchivoLote(1, 1);
        int w = 1000, h = 1000, r = 150;
        LeerNombreArchivoDiseno(c.diseno, nombre, w, h, r);
        EXPECT_EQ(nombre, c.nombre) << c.diseno.back();
        EXPECT_EQ(std::vector<int>({w, h, r}), std::vector<int>({c.ancho, c.alto, c.resolucion})) << c.diseno.back();
    }
    // 100 is added to the record and to the design, and the two sums are written side by side: 3
    // and 2 give 103 and 102. Beyond 899 the first sum just grows a digit, as 1000 gives 1100.
    EXPECT_EQ(NombreArchivoLote(3, 2), "a103102.BMP");
    EXPECT_EQ(NombreArchivoLote(1000, 12), "a1100112.BMP");
}

TEST_F(Lotes, TresRegistrosPorDosDisenosDanSeisArchivos) {
    ModoColorArchivo = 1;
    TRegistroNatal* const actual = RegistroActual;
    const TConjuntoRegistros todos = LeerRangosRegistros("0");
    EXPECT_EQ(ProcesarAutomatico("FLE", ArchivoNatalDe(3), Script(), {"Primera", "Segunda"}, todos), 6);

    // Records are the outer loop and designs the inner one: all the pages of one person come
    // before the next person.
    EXPECT_EQ(paginas, (std::vector<std::string>{"Persona 1|Primera", "Persona 1|Segunda", "Persona 2|Primera",
                                                 "Persona 2|Segunda", "Persona 3|Primera", "Persona 3|Segunda"}));
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 2; ++j) {
            const fs::path ruta = datos / NombreArchivoLote(k, j);
            const CabeceraBMP b = LeerCabeceraBMP(ruta);
            ASSERT_TRUE(b.Valida) << ruta;
            EXPECT_EQ(b.Ancho, 1000);
            EXPECT_EQ(b.Alto, 1000);
            EXPECT_EQ(b.Bits, 1);
            // 150 dots per inch are about 5905.5 per metre and the BMP header stores a whole
            // number, so a difference of one is allowed for rounding.
            EXPECT_NEAR(b.PuntosMetroX, PuntosPorMetro(150), 1);
        }
    EXPECT_TRUE(fs::exists(datos / "a101101.BMP"));
    EXPECT_EQ(visto.PuntosPulgadaX, 96);  // the 1000-pixel page; 150 is the files' printed resolution
    EXPECT_EQ(visto.EsMapaBits, 1);
    // The natal list and the current record are as they were.
    EXPECT_EQ(RegistroActual, actual);
    EXPECT_EQ(NombresLista(), (std::vector<std::string>{"primero", "a", "b"}));
}

TEST_F(Lotes, TodosLosRegistrosDelArchivoSinLimite) {
    // Tiny pages keep hundreds of them quick. They all ask for the same name, so each page
    // replaces the one before and a single lote.BMP remains.
    Escribir(trabajo / "lote.scr", "==Unica\r\narchivo=lote,<16,16,96>\r\n");
    const std::string natal = ArchivoNatalDe(300);
    struct Caso {
        const char* rango;
        std::vector<int> registros;
    };
    std::vector<int> trescientos(300);
    std::iota(trescientos.begin(), trescientos.end(), 1);
    // A range past the end stops at the last record, 300. Repeated numbers give one page, in file
    // order: "5,3,3-4" prints 3, 4, 5. The range 254-257 crosses the largest value a byte can
    // hold, and an empty or reversed range prints nothing, unlike "0".
    const Caso casos[] = {
        {"0", trescientos},
        {"298-1000", {298, 299, 300}},
        {"5,3,3-4", {3, 4, 5}},
        {"254-257", {254, 255, 256, 257}},
        {"", {}},
        {"7-2", {}},
    };
    for (const Caso& c : casos) {
        paginas.clear();
        ProcesarAutomatico("FLE", natal, Script(), {"Unica"}, LeerRangosRegistros(c.rango));
        std::vector<std::string> esperadas;
        for (int k : c.registros) esperadas.push_back("Persona " + std::to_string(k) + "|Unica");
        EXPECT_EQ(paginas, esperadas) << c.rango;
    }
    const CabeceraBMP b = LeerCabeceraBMP(datos / "lote.BMP");
    EXPECT_EQ(b.Ancho, 16);
    EXPECT_EQ(NombresLista(), (std::vector<std::string>{"primero", "a", "b"}));
}

TEST_F(Lotes, TitulosAusentesYArchivoInexistente) {
    const std::string natal = ArchivoNatalDe(2);
    // A title that the script lacks is skipped without stopping the batch, so two records by the
    // one title found make 2 pages.
    EXPECT_EQ(ProcesarAutomatico("FLE", natal, Script(), {"No existe", "Segunda"}, LeerRangosRegistros("0")), 2);
    EXPECT_EQ(paginas, (std::vector<std::string>{"Persona 1|Segunda", "Persona 2|Segunda"}));
    paginas.clear();
    EXPECT_EQ(ProcesarAutomatico("FLE", RutaA1252(trabajo / "nada.dat"), Script(), {"Primera"},
                                 LeerRangosRegistros("0")),
              0);
    EXPECT_TRUE(paginas.empty());
    EXPECT_EQ(RegistroActual->Nombre, "primero");
}

TEST_F(Lotes, ArchivoDelDisenoQuedaEnLaCarpetaDeDibujos) {
    // Called without a batch around it: the folder part of the name is dropped and the page lands
    // in the drawings folder, while the title and design passed in stay behind as the current
    // ones.
    ArchivarPaginaLote(1, 1, "t", {"archivo=../escapado/hoja,<40,30,72>"});
    EXPECT_EQ(LeerCabeceraBMP(datos / "hoja.BMP").Ancho, 40);
    EXPECT_FALSE(fs::exists(raiz / "escapado"));
    EXPECT_EQ(TituloDisenoActual, "t");
    EXPECT_EQ(DisenoActual, std::vector<std::string>{"archivo=../escapado/hoja,<40,30,72>"});
}

TEST_F(Lotes, FalloDeUnaPaginaRestauraElRegistro) {
    TRegistroNatal* const actual = RegistroActual;
    int n = 0;
    // Replaces the noting hook of SetUp, so only n tells how far the run got. The third page
    // throws; the error must reach the caller, no fourth call may follow, and the list must be put
    // back on the way out.
    GanchosSalida().DibujarPagina = [&] {
        if (++n == 3) throw ErrorSalida("disco lleno");
    };
    EXPECT_THROW(ProcesarAutomatico("FLE", ArchivoNatalDe(3), Script(), {"Primera"}, LeerRangosRegistros("0")),
                 ErrorSalida);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(RegistroActual, actual);
    EXPECT_EQ(NombresLista(), (std::vector<std::string>{"primero", "a", "b"}));
}

TEST_F(Lotes, ImpresionPorLotesConElInterprete) {
    // Each page is its own one-page document; a design that moves in the list
    // leaves the records of the list untouched.
    std::vector<std::string> vistas;
    // Receives the whole order, "texto=uno", though it is registered under the word before "=". It
    // notes the record current at that moment and paints a square so that the page has some
    // content.
    ManejadoresOrden()["texto"] = [&](const std::string& orden, TContextoElemento& c) {
        vistas.push_back(orden + "|" + RegistroActual->Nombre + "|" + std::to_string(c.Dispositivo->EsImpresora));
        Lienzo& l = *c.Dispositivo->Lienzo;
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.FillRect({100, 100, 300, 300});
    };
    // "avanzar" moves the current record after the text is drawn. The second design must still see
    // the same person, which proves that the record is set again for each page and not once per
    // person.
    Escribir(trabajo / "lote.scr", "==Mueve\r\ntexto=uno;avanzar\r\n==Queda\r\ntexto=dos\r\n");
    OpcionesImpresion o;
    o.Aceptado = true;
    o.ArchivoPDF = RutaA1252(trabajo / "lote.pdf");
    OpcionesImpresora = o;
    TRegistroNatal* const actual = RegistroActual;
    EXPECT_EQ(ProcesarAutomatico("PRN", ArchivoNatalDe(2), Script(), {"Mueve", "Queda"}, LeerRangosRegistros("1-2")),
              4);
    EXPECT_EQ(vistas, (std::vector<std::string>{"texto=uno|Persona 1|1", "texto=dos|Persona 1|1",
                                                "texto=uno|Persona 2|1", "texto=dos|Persona 2|1"}));
    // The chosen name is only a base: lote.pdf becomes lote-1.pdf to lote-4.pdf, numbered across
    // records and designs.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(PaginasPDF(trabajo / ("lote-" + std::to_string(i) + ".pdf")), 1) << i;
    EXPECT_EQ(RegistroActual, actual);
    EXPECT_EQ(NombresLista(), (std::vector<std::string>{"primero", "a", "b"}));
}

TEST_F(Lotes, OrdenAutomaticaArchivando) {
    std::vector<bool> progresos;
    GanchosSalida().MostrarProgresoArmonograma = [&](bool p) { progresos.push_back(p); };
    selector.Pulsar = {1, 0};  // "Segunda" then "Primera": the script's order counts
    servicios.RespuestasArchivo = {ArchivoNatalDe(3), Script()};
    servicios.RespuestasTexto = {"2-3"};
    // "No" and then "Yes" sends the pages to files; the next test reaches the printer with "Yes"
    // and then "No".
    servicios.RespuestasMensaje = {mrNo, mrYes};
    ModoColorArchivo = 2;
    ImprimirAutomtico1Click();
    EXPECT_EQ(paginas, (std::vector<std::string>{"Persona 2|Primera", "Persona 2|Segunda", "Persona 3|Primera",
                                                 "Persona 3|Segunda"}));
    EXPECT_EQ(ModoColorArchivo, 1);
    EXPECT_EQ(LeerCabeceraBMP(datos / "a103102.BMP").Bits, 1);
    // Record 1 is outside "2-3". File names keep the record's number in the natal file, so the
    // first page written is a102101.BMP, not a101101.BMP.
    EXPECT_FALSE(fs::exists(datos / "a101101.BMP"));
    EXPECT_EQ(progresos, (std::vector<bool>{false, true}));
    EXPECT_EQ(ArchivoScriptLotes, "lote.scr");
    EXPECT_EQ(ArchivoNatalPrincipal, "natal3.dat");
}

TEST_F(Lotes, OrdenAutomaticaCanceladaEnCadaPaso) {
    const std::string natal = ArchivoNatalDe(1);
    struct Caso {
        std::deque<std::string> archivos, textos;
        std::deque<int> mensajes;
        std::vector<int> marcas;
    };
    // Each case gets one question further than the last, in the order of the command: natal file,
    // range, script, marks, and then the two messages. An empty file name or an Escape character
    // cancels; a script that doesn't exist and a list without marks end the command as well.
    const Caso casos[] = {
        {{""}, {}, {}, {0}},
        {{natal}, {"\x1b"}, {}, {0}},
        {{natal, ""}, {"0"}, {}, {0}},
        {{natal, RutaA1252(trabajo / "falta.scr")}, {"0"}, {}, {0}},
        {{natal, Script()}, {"0"}, {}, {}},
        {{natal, Script()}, {"0"}, {mrCancel}, {0}},
        {{natal, Script()}, {"0"}, {mrYes, mrCancel}, {0}},
        {{natal, Script()}, {"0"}, {mrYes, mrNo}, {0}},  // printing, and the print dialog is cancelled
    };
    for (const Caso& c : casos) {
        servicios.RespuestasArchivo = c.archivos;
        servicios.RespuestasTexto = c.textos;
        servicios.RespuestasMensaje = c.mensajes;
        // Without a prepared answer the print dialog counts as cancelled, which the last case
        // relies on.
        servicios.RespuestasImpresion.clear();
        selector.Pulsar = c.marcas;
        ImprimirAutomtico1Click();
        EXPECT_TRUE(paginas.empty());
    }
    EXPECT_TRUE(ListarArchivos(datos, "*.BMP").empty());
}

TEST_F(Lotes, ScriptRestringido) {
    Escribir(trabajo / "muchos.scr",
             "preambulo\r\n"
             "==A\r\n"
             "carta ' con su comentario\r\n"
             "==zzz oculto\r\n"
             "texto=nunca\r\n"
             "==B\r\n"
             "texto=b\r\n"
             "==C\r\n"
             "texto=c\r\n"
             "==A\r\n"
             "texto=la otra A\r\n");
    // Here sections are counted from 1 and the hidden one is not counted, so 4 is the second "A";
    // the marking list below counts from 0. Numbers tell apart two sections with the same title.
    // The output follows the script's order, not that of the request, and loses the text before
    // the first title.
    ASSERT_TRUE(EscribirScriptRestringido(RutaA1252(trabajo / "muchos.scr"), {4, 1}));
    EXPECT_EQ(LeerTodo(trabajo / "zil.scr"), "==A\r\ncarta ' con su comentario\r\n==A\r\ntexto=la otra A\r\n");

    // The command: the script chosen, C and B marked (in that order).
    selector.Pulsar = {2, 1};
    // Given without its extension: the command adds ".scr", as the stored name shows.
    servicios.RespuestasArchivo = {RutaA1252(trabajo / "muchos")};
    Restringir1Click();
    EXPECT_EQ(LeerTodo(trabajo / "zil.scr"), "==B\r\ntexto=b\r\n==C\r\ntexto=c\r\n");
    EXPECT_EQ(ArchivoScriptLotes, "muchos.scr");

    // Nothing marked: the file stays.
    selector.Pulsar = {};
    servicios.RespuestasArchivo = {RutaA1252(trabajo / "muchos.scr")};
    Restringir1Click();
    EXPECT_EQ(LeerTodo(trabajo / "zil.scr"), "==B\r\ntexto=b\r\n==C\r\ntexto=c\r\n");
}
