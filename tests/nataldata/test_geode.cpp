// The place picker: its list of neighbouring places and the window driven
// headless as a user would (typing, spin buttons, Ok, Cancelar).
#include <gtest/gtest.h>

#include <utility>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <fstream>

#include "foundations/estadoinicial.h"
#include "nataldata/lugares.h"
#include "nataldata/selectorlugar.h"
#include "nataldata/ventanas/TGeode.h"
#include "platform/qt1252.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "tests/comun/figuras.h"

namespace {

// Callable from each SetUp: the application is created once and never deleted. The arguments are
// static because QApplication keeps references to argc and argv for its whole life, so locals
// would dangle once this function returned.
void AsegurarAplicacion() {
    static int argc = 1;
    static char nombre[] = "nataldata_tests";
    static char* argv[] = {nombre, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// mkdtemp writes the final name over the six X's in place, so it needs the string's own writable
// buffer. The folder exists on return and the caller must remove it; failing to get one ends the
// whole test program.
fs::path NuevaCarpeta() {
    std::string plantilla = (fs::temp_directory_path() / "geodeXXXXXX").string();
    if (!mkdtemp(plantilla.data())) std::abort();
    return plantilla;
}

// Field text as Windows-1252 bytes, so accented expectations have to be written with the _cp
// suffix.
std::string Texto(const QLineEdit* e) { return DeQString(e->text()); }

// ---- The list ----------------------------------------------------------------------------

class ListaGeoPrueba : public ::testing::Test {
protected:
    void SetUp() override { carpeta = NuevaCarpeta(); }
    // The tree is closed before its folder goes. A test may already have closed it, so closing
    // twice has to stay harmless.
    void TearDown() override {
        lista.CerrarArbolGeo();
        fs::remove_all(carpeta);
    }
    // A tree with the places in the given insertion order, opened in the list.
    void Arbol(const std::vector<std::string>& nombres) {
        {
            // The inner block limits the life of this writing tree: it is closed and gone before
            // the list opens the same file.
            TArbolGeo arbol;
            ASSERT_TRUE(arbol.Abrir(carpeta / "geo.tre", true));
            arbol.AsegurarCabecera();
            for (const std::string& n : nombres) {
                // The places share one position, country and zone because the list tests look only
                // at names and their order.
                TNodoGeo lugar = NuevoLugarGeo(n, 10, 20, "XX", 1);
                bool encontrado;
                // With true as its first argument the search adds the place when its name is not
                // there yet, which is how the tree gets filled. The found flag is not needed here.
                BuscarNodoGeo(true, 0, arbol, encontrado, lugar);
            }
            ASSERT_TRUE(arbol.Cerrar());
        }
        ASSERT_TRUE(lista.AbrirArbol(carpeta / "geo.tre"));
    }
    // Rows are numbered from 1 to Cuenta(), not from 0, and so is the cursor that the tests
    // compare with them.
    std::vector<std::string> Filas() {
        std::vector<std::string> v;
        for (int f = 1; f <= lista.Cuenta(); ++f) v.push_back(lista.Fila(f).Nombre);
        return v;
    }
    // Numbers under 10 get a zero so that text order matches number order: "P02" sorts before
    // "P10", while "P2" would sort after it.
    static std::vector<std::string> Numerados(int desde, int hasta) {
        std::vector<std::string> v;
        for (int i = desde; i <= hasta; ++i) v.push_back((i < 10 ? "P0" : "P") + std::to_string(i));
        return v;
    }

    fs::path carpeta;
    TListaGeo lista;
};

// Whether the tree search ends on the place before the text (Lyon) or the one
// after it (Madrid), the cursor ends on the place that begins with the text.
TEST_F(ListaGeoPrueba, LoEscritoLlevaAlLugarQueEmpiezaAsi) {
    // The insertion order decides where the tree search stops, though the listed order is the
    // same. cursor_antes is the row expected before the adjustment: 1 (Lyon) when Madrid went in
    // first, 2 (Madrid) when Lyon did.
    struct Caso {
        std::vector<std::string> orden;
        int cursor_antes;
    };
    for (const Caso& c : {Caso{{"Madrid", "Lyon", "Nantes"}, 1}, Caso{{"Lyon", "Madrid", "Nantes"}, 2}}) {
        Arbol(c.orden);
        lista.LlenarListaGeo("Mad");
        EXPECT_EQ(Filas(), (std::vector<std::string>{"Lyon", "Madrid", "Nantes"}));
        EXPECT_EQ(lista.Cursor(), c.cursor_antes);
        // Filling the list may leave the cursor one place too early; this second step moves it to
        // the place that begins with the text, and must leave it alone when it is already there.
        lista.AjustarCursorGeo("Mad");
        EXPECT_EQ(lista.Cursor(), 2);
        // Both cases use the same path, so the tree is closed and its file deleted for the next
        // one to start from nothing.
        lista.CerrarArbolGeo();
        fs::remove(carpeta / "geo.tre");
    }
}

TEST_F(ListaGeoPrueba, DiezFilasAlrededorYDesplazamientoPorPaginas) {
    Arbol(Numerados(1, 30));
    lista.LlenarListaGeo("P15");
    // Four predecessors (P11 to P14), the closest place on row 5, then five successors (P16 to
    // P20) make the ten rows.
    EXPECT_EQ(Filas(), Numerados(11, 20));
    EXPECT_EQ(lista.Cursor(), 5);

    lista.BajarListaGeo(FilasListaGeo);
    EXPECT_EQ(Filas(), Numerados(21, 30));
    // Scrolling moves the places under the cursor, not the cursor: row 5 held P15 and now holds
    // P25.
    EXPECT_EQ(lista.Cursor(), 5);
    lista.BajarListaGeo(FilasListaGeo);  // nothing after P30
    EXPECT_EQ(Filas(), Numerados(21, 30));

    // Two pages up from P21-P30: first P11-P20, then P01-P10.
    lista.SubirListaGeo(FilasListaGeo);
    lista.SubirListaGeo(FilasListaGeo);
    EXPECT_EQ(Filas(), Numerados(1, 10));
    lista.SubirListaGeo(1);  // the root sentinel is never listed
    EXPECT_EQ(Filas(), Numerados(1, 10));

    // Near the start there are fewer than four predecessors; the list still has ten rows.
    lista.LlenarListaGeo("P02");
    EXPECT_EQ(Filas(), Numerados(1, 10));
    EXPECT_EQ(lista.Cursor(), 2);
    // "A" sorts before every place, so the closest one is the first, P01, with no predecessor
    // above it.
    lista.LlenarListaGeo("A");
    EXPECT_EQ(Filas(), Numerados(1, 10));
    EXPECT_EQ(lista.Cursor(), 1);
    // Near the end only four predecessors come before the closest place.
    lista.LlenarListaGeo("Z");
    // The list is topped up with later places but not with earlier ones: past the end it has five
    // rows, P26 to P30, although 25 more places come before them.
    EXPECT_EQ(Filas(), Numerados(26, 30));
    EXPECT_EQ(lista.Cursor(), 5);
}

TEST_F(ListaGeoPrueba, LasFlechasDeLineaNoPasanDelPrimerNiDelUltimoLugar) {
    Arbol(Numerados(1, 12));
    lista.LlenarListaGeo("P01");
    ASSERT_EQ(lista.Cursor(), 1);
    lista.LineaArriba();
    EXPECT_EQ(lista.Cursor(), 1);
    EXPECT_EQ(Filas(), Numerados(1, 10));
    lista.LineaAbajo();
    EXPECT_EQ(lista.Cursor(), 2);

    lista.LlenarListaGeo("P12");
    // P12 is the last place, so only its four predecessors join it, and the cursor on row 5 is
    // also on the last row.
    EXPECT_EQ(Filas(), Numerados(8, 12));
    ASSERT_EQ(lista.Cursor(), 5);
    lista.LineaAbajo();
    EXPECT_EQ(lista.Cursor(), 5);
    EXPECT_EQ(Filas(), Numerados(8, 12));
    lista.LineaArriba();
    EXPECT_EQ(lista.Cursor(), 4);
    // Scrolling up a short list brings predecessors in and keeps the cursor's row.
    lista.SubirListaGeo(2);
    // Two rows enter at the top and none leaves at the bottom, since seven still fit in ten. The
    // cursor stays on row 4, which held P11 and now holds P09.
    EXPECT_EQ(Filas(), Numerados(6, 12));
    EXPECT_EQ(lista.Cursor(), 4);
}

TEST_F(ListaGeoPrueba, UnaListaCortaCreceUnaFilaAlBajar) {
    Arbol({"P01", "P02", "P03"});
    lista.LlenarListaGeo("P02");
    EXPECT_EQ(Filas(), Numerados(1, 3));
    // Places added behind the list's back come in one row per step.
    for (const char* n : {"P04", "P05"}) {
        TNodoGeo lugar = NuevoLugarGeo(n, 0, 0);
        bool encontrado;
        // The insertion goes straight into the tree the list has open; the rows already loaded do
        // not change until the list is scrolled.
        BuscarNodoGeo(true, 0, lista.Arbol(), encontrado, lugar);
    }
    lista.BajarListaGeo(1);
    EXPECT_EQ(Filas(), Numerados(1, 4));
    // While the list is growing the cursor moves down with it, from row 2 to row 3, unlike the
    // page scroll of a full list, where it keeps its row.
    EXPECT_EQ(lista.Cursor(), 3);
    // Asking for five rows when one place is left adds just that one.
    lista.BajarListaGeo(5);
    EXPECT_EQ(Filas(), Numerados(1, 5));
}

TEST_F(ListaGeoPrueba, UnArbolVacioDaUnaListaVacia) {
    // The tree file exists and has its header but no places, so this is not the case of a missing
    // file.
    Arbol({});
    lista.LlenarListaGeo("Madrid");
    EXPECT_EQ(lista.Cuenta(), 0);
    // With no rows there is no current place: callers must check Actual() for null before using
    // it. The movements that follow must also do nothing on a list of zero rows.
    EXPECT_EQ(lista.Actual(), nullptr);
    lista.LineaAbajo();
    lista.BajarListaGeo(10);
    lista.SubirListaGeo(10);
    EXPECT_EQ(lista.Cuenta(), 0);
}

TEST(TextosLugarGeo, TextosDeLaRejilla) {
    // Names are stored in code page 850, where byte A2 is "ó", and come out in Windows-1252.
    // Negative latitudes are south and negative longitudes west: -(31 + 25/60) becomes 31:25:00 S.
    const TTextosLugar t = TextosLugar(NuevoLugarGeo("C\xA2rdoba", -(31 + 25 / 60.0), -(64 + 11 / 60.0), "AR", 3));
    EXPECT_EQ(t.Nombre, "Córdoba"_cp);
    EXPECT_EQ(t.Latitud, "31:25:00 S");
    EXPECT_EQ(t.Longitud, "64:11:00 W");
    EXPECT_EQ(t.Huso, "3:00");
    // Fractions of an hour turn into minutes and the sign is kept: 0.75 h is 45 minutes, so -5.75
    // gives -5:45.
    EXPECT_EQ(TextosLugar(NuevoLugarGeo("Kathmandu", 27.7, 85.3, "NP", -5.75f)).Huso, "-5:45");
    // A place created without a zone shows an empty text, which keeps it apart from a real zone of
    // 0:00.
    EXPECT_EQ(TextosLugar(NuevoLugarGeo("X", 0, 0)).Huso, "");
}

// ---- The window -----------------------------------------------------------------------------

class GeodePrueba : public ::testing::Test {
protected:
    // The source is copied to a temporary folder first, so the tree is built there and the data
    // folder is not written to.
    static void SetUpTestSuite() {
        // One tree of the shipped source for the whole suite.
        distribuida = new fs::path(NuevaCarpeta());
        fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "geo.dat", *distribuida / "geo.dat");
        TTablaPaises tabla;
        ReconstruirArbolGeo(ArchivosGeo(*distribuida, *distribuida), tabla);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*distribuida);
        delete distribuida;
    }
    // The order matters: Qt needs the application before any widget exists, and the scripted
    // services are in place before the window is created so that its messages reach them.
    void SetUp() override {
        AsegurarAplicacion();
        anterior = InstalarServicios(&servicios);
        carpeta = NuevaCarpeta();
        geode = std::make_unique<TGeode>();
        geode->CarpetaLugaresGeo = *distribuida;
        geode->CarpetaTrabajoGeo = carpeta;
    }
    // The reverse of SetUp: the window is destroyed while the scripted services and its work
    // folder still exist.
    void TearDown() override {
        geode.reset();
        InstalarServicios(anterior);
        fs::remove_all(carpeta);
    }
    void Escribir(const std::string& nombre, const std::string& contenido) {
        std::ofstream f(carpeta / nombre, std::ios::binary);
        f << contenido;
    }
    // Takes the row from 1, like TListaGeo, and the column from 0, like Qt. The cell must have an
    // item, even when it shows nothing, because the pointer is not checked.
    std::string Celda(int fila, int columna) { return DeQString(geode->ListaGeo->item(fila - 1, columna)->text()); }

    static fs::path* distribuida;
    ServiciosGuionados servicios;
    Servicios* anterior = nullptr;
    fs::path carpeta;
    std::unique_ptr<TGeode> geode;
};
fs::path* GeodePrueba::distribuida = nullptr;

TEST_F(GeodePrueba, EscribirMadrYElegirMadrid) {
    geode->Preparar("");
    geode->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(geode.get()));
    QTest::keyClicks(geode->Leader, "Madr");

    EXPECT_EQ(Texto(geode->Lugar), "Madrid");
    EXPECT_EQ(Texto(geode->Lat), "40:25:00 N");
    EXPECT_EQ(Texto(geode->Long), "3:42:00 W");
    // The sign is the opposite of the usual UTC offset: Madrid, one hour ahead of Greenwich, gives
    // -1:00, and Buenos Aires, behind it, gives 3:00.
    EXPECT_EQ(Texto(geode->difHGMT), "-1:00");
    EXPECT_EQ(Texto(geode->Pais), "ES");
    const int fila = geode->ListaGeo->currentRow() + 1;
    EXPECT_EQ(Celda(fila, 0), "Madrid");
    // Grid cells carry leading blanks that the fields above do not: " ES" here against "ES" in
    // Pais.
    EXPECT_EQ(Celda(fila, 1), " ES");
    EXPECT_EQ(Celda(fila, 2), "-1:00");
    EXPECT_EQ(Celda(fila, 3), " 40:25:00 N");
    EXPECT_EQ(Celda(fila, 4), "  3:42:00 W");
    EXPECT_EQ(geode->ListaGeo->horizontalHeaderItem(0)->text(), "  Ciudad");
    for (int f = 1; f <= FilasListaGeo; ++f) EXPECT_FALSE(Celda(f, 0).empty()) << f;
    // The place file cannot be edited from here yet: those buttons cannot be
    // pressed, and their tooltip says why.
    for (QPushButton* b : {geode->Editar, geode->Insertar, geode->Borrar}) {
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_EQ(DeQString(b->toolTip()), "aún no implementado"_cp);
    }

    QTest::mouseClick(geode->Ok, Qt::LeftButton);
    EXPECT_EQ(geode->ModalResult, mrOk);
    EXPECT_EQ(geode->result(), mrOk);
    EXPECT_FALSE(geode->isVisible());
    // Accepting closes the tree but leaves the fields filled, since that is where the choice is
    // read once the window has gone.
    EXPECT_FALSE(geode->Lista.ArbolAbierto());
    EXPECT_EQ(Texto(geode->Lugar), "Madrid");
}

TEST_F(GeodePrueba, ModalConTecladoYEleccionDirecta) {
    // The modal call below blocks until the window closes, so the typing is queued beforehand and
    // runs inside its event loop. Without the press of Ok the test would never return.
    QTimer::singleShot(0, geode.get(), [this] {
        QTest::keyClicks(geode->Leader, "buenos ai");
        geode->Ok->click();
    });
    EXPECT_EQ(geode->AbrirSelectorLugar(true, ""), mrOk);
    EXPECT_EQ(Texto(geode->Lugar), "Buenos Aires");
    EXPECT_EQ(Texto(geode->difHGMT), "3:00");

    // Without showing the window: the closest place at once.
    EXPECT_EQ(geode->AbrirSelectorLugar(false, "Ciudad de M\xE9xico"), mrOk);
    EXPECT_EQ(Texto(geode->Lugar), "Ciudad de México"_cp);
    EXPECT_EQ(Texto(geode->Pais), "MX");
    EXPECT_EQ(Texto(geode->difHGMT), "6:00");
    EXPECT_TRUE(servicios.Registro.empty());
}

TEST_F(GeodePrueba, BotonesDeGiroYCancelar) {
    geode->Preparar("Madrid");
    geode->show();
    const int fila = geode->Lista.Cursor();
    ASSERT_EQ(Texto(geode->Lugar), "Madrid");
    // Read before the button is pressed, and converted because the list gives the stored code page
    // 850 name while the field shows Windows-1252.
    const std::string siguiente = Cp850A1252(geode->Lista.Fila(fila + 1).Nombre);

    // Gives the search box some text, so that its being emptied by the spin button can be seen.
    geode->Leader->setText("Madrid");
    QTest::mouseClick(geode->SpinButton1->Abajo, Qt::LeftButton);
    EXPECT_EQ(geode->Lista.Cursor(), fila + 1);
    EXPECT_EQ(Texto(geode->Lugar), siguiente);
    // The table counts from 0 and the list from 1: the cursor at fila + 1 is table row fila.
    EXPECT_EQ(geode->ListaGeo->currentRow(), fila);
    EXPECT_TRUE(geode->Leader->text().isEmpty());  // emptied without a new search
    EXPECT_EQ(Texto(geode->Lugar), siguiente);

    const std::string primera = Celda(1, 0);
    // The second spin button scrolls the rows, where the first moves the cursor; one press each
    // way must bring back the same first row.
    QTest::mouseClick(geode->SpinButton2->Abajo, Qt::LeftButton);
    EXPECT_NE(Celda(1, 0), primera);
    QTest::mouseClick(geode->SpinButton2->Arriba, Qt::LeftButton);
    EXPECT_EQ(Celda(1, 0), primera);

    // A click in the list shows that row.
    geode->ListaGeo->setCurrentCell(0, 0);
    EXPECT_EQ(Texto(geode->Lugar), primera);

    QTest::mouseClick(geode->Cancelar, Qt::LeftButton);
    // Cancelling gives mrNo and, like Ok, closes the tree.
    EXPECT_EQ(geode->ModalResult, mrNo);
    EXPECT_FALSE(geode->Lista.ArbolAbierto());
}

// A name no place begins with: its neighbours are listed to browse, but none
// is current or offered ("Ok" and Enter take nothing) until the user picks one.
TEST_F(GeodePrueba, UnLugarQueNoEstaNoSeOfreceComoElegido) {
    struct Caso {
        const char* texto;
        bool desconocido;
    };
    // Only the first text is unknown. "madr" shows that a beginning is enough and case is ignored,
    // "  Madrid " that outer blanks are dropped, and the empty text that opening without a name
    // raises no warning.
    for (const Caso& c : {Caso{"Xyzzyville", true}, Caso{"madr", false}, Caso{"  Madrid ", false}, Caso{"", false}}) {
        SCOPED_TRACE(c.texto);
        geode->Preparar(c.texto);
        EXPECT_EQ(geode->LugarDesconocido, c.desconocido);
        EXPECT_EQ(geode->Ok->isEnabled(), !c.desconocido);
        // The window has not been shown in this loop, so isVisible() would be false in each case;
        // isVisibleTo() tells whether the notice would appear along with its window.
        EXPECT_EQ(geode->Aviso->isVisibleTo(geode.get()), c.desconocido);
        EXPECT_EQ(geode->ListaGeo->currentRow() < 0, c.desconocido);
        EXPECT_GT(geode->Lista.Cuenta(), 0);
        if (c.desconocido) {
            EXPECT_TRUE(geode->ListaGeo->selectedItems().isEmpty());
            EXPECT_NE(DeQString(geode->Aviso->text()).find("Xyzzyville"), std::string::npos);
            for (QLineEdit* e : {geode->Lat, geode->Long, geode->Pais, geode->difHGMT}) EXPECT_EQ(Texto(e), "");
        }
    }

    geode->Preparar("Xyzzyville");
    geode->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(geode.get()));
    QTest::keyClick(geode->Leader, Qt::Key_Return);
    QTest::mouseClick(geode->Ok, Qt::LeftButton);
    EXPECT_TRUE(geode->isVisible());
    // mrNone means no answer has been given: neither Enter nor the disabled button closed the
    // window.
    EXPECT_EQ(geode->ModalResult, mrNone);
    // A row picked is a place of the database: "Ok" takes it.
    geode->ListaGeo->setCurrentCell(2, 0);
    EXPECT_TRUE(geode->Ok->isEnabled());
    EXPECT_FALSE(geode->Aviso->isVisible());
    const std::string elegido = Celda(3, 0);
    EXPECT_EQ(Texto(geode->Lugar), elegido);
    EXPECT_FALSE(Texto(geode->Lat).empty());
    QTest::mouseClick(geode->Ok, Qt::LeftButton);
    EXPECT_EQ(geode->ModalResult, mrOk);
    EXPECT_EQ(Texto(geode->Lugar), elegido);
}

TEST_F(GeodePrueba, UnHusoDesconocidoDejaElHusoAnterior) {
    // The first place has its country and zone in brackets; the second has neither, which makes
    // its zone unknown.
    Escribir("geo.dat",
             "10:00N 66:55W Caracas [VE/4]\r\n"
             "10:10N 66:50W Caracolito\r\n");
    geode->CarpetaLugaresGeo = carpeta;
    geode->Preparar("Caracas");
    EXPECT_EQ(Texto(geode->difHGMT), "4:00");
    QTest::mouseClick(geode->SpinButton1->Abajo, Qt::LeftButton);
    EXPECT_EQ(Texto(geode->Lugar), "Caracolito");
    EXPECT_EQ(Celda(2, 2), "");
    // The grid cell is blank but the field keeps the 4:00 of Caracas, whereas the country is
    // cleared. An unknown zone must not wipe the one already entered.
    EXPECT_EQ(Texto(geode->difHGMT), "4:00");
    EXPECT_EQ(Texto(geode->Pais), "");
}

// With no place source and no tree the picker still opens (the program goes
// on), says why, and "Ok" is no choice: the caller keeps its fields.
TEST_F(GeodePrueba, SinArchivosSeAvisaYOkNoEligeNada) {
    // This folder is new and empty, so there is neither a source to build from nor a finished
    // tree.
    geode->CarpetaLugaresGeo = carpeta;
    geode->Preparar("Madrid");
    EXPECT_EQ(geode->UltimaPreparacion, ResultadoPreparacionGeo::SinFuente);
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("No existe el archivo geográfico"_cp), std::string::npos);
    EXPECT_EQ(geode->Lista.Cuenta(), 0);
    EXPECT_EQ(Celda(1, 0), "");
    EXPECT_EQ(Texto(geode->Lugar), "Madrid");
    // Not the values of the place tree, which gives 40:25:00 N and ES for Madrid: with no data the
    // fields keep what they had.
    EXPECT_EQ(Texto(geode->Lat), "40:24 N");
    EXPECT_EQ(Texto(geode->Pais), "España"_cp);

    geode->show();
    QTest::keyClicks(geode->Leader, "Sev");
    QTest::mouseClick(geode->SpinButton1->Abajo, Qt::LeftButton);
    EXPECT_EQ(geode->Lista.Cuenta(), 0);
    QTest::mouseClick(geode->Ok, Qt::LeftButton);
    // Ok answers mrNo when the list is empty, so a caller that tests for mrOk does not take the
    // fields as a choice.
    EXPECT_EQ(geode->ModalResult, mrNo);
}

TEST_F(GeodePrueba, SeColocaSobreElPanelDeLaImagen) {
    // These sizes are globals shared with the other tests, so they are saved here and put back at
    // the end.
    const int panel = AnchoPanelDatos, ancho = AnchoClientePrincipal, alto = AltoClientePrincipal;
    AnchoPanelDatos = 198;
    AnchoClientePrincipal = 640;
    AltoClientePrincipal = 480;
    geode->Preparar("");
    // The window starts where the data panel ends and takes the rest of the client area: x = 198,
    // width 640 - 198 = 442, full height 480. Preparar reads the sizes, so they are set before it.
    EXPECT_EQ(geode->geometry(), QRect(198, 0, 442, 480));
    AnchoPanelDatos = panel;
    AnchoClientePrincipal = ancho;
    AltoClientePrincipal = alto;
}

TEST_F(GeodePrueba, CapturaDeLaVentana) {
    const int panel = AnchoPanelDatos, ancho = AnchoClientePrincipal, alto = AltoClientePrincipal;
    AnchoPanelDatos = 198;
    AnchoClientePrincipal = 1000;
    AltoClientePrincipal = 440;
    geode->Preparar("");
    geode->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(geode.get()));
    QTest::keyClicks(geode->Leader, "Madr");
    DescribirFigura("Place finder after typing \"Madr\": the places list from Madison to Madukkur, Madrid chosen, with its "
                    "country, hour difference, latitude and longitude above");
    const fs::path png = fs::current_path() / "TGeode.png";
    EXPECT_TRUE(geode->grab().save(QString::fromStdString(png.string())));
    EXPECT_GT(fs::file_size(png), 1000u);
    // The grid's rows and columns fill the table, not a corner of it.
    QTableWidget* t = geode->ListaGeo;
    const int ultima = t->rowCount() - 1;
    // Sharing the height out in whole pixels can lose up to one pixel per row, hence the margin of
    // rowCount(): 305 pixels over ten rows give 30 each and leave 5.
    EXPECT_GE(t->rowViewportPosition(ultima) + t->rowHeight(ultima), t->viewport()->height() - t->rowCount());
    EXPECT_GE(t->columnViewportPosition(4) + t->columnWidth(4), t->viewport()->width() - 2);
    EXPECT_GT(t->height(), geode->height() / 2);
    AnchoPanelDatos = panel;
    AnchoClientePrincipal = ancho;
    AltoClientePrincipal = alto;
}

// Over the image panel of a large screen (2400 x 1500) the picker is tall:
// its rows stay a line of text high, with the room left below the table,
// and all ten rows and the fields above them are seen.
TEST_F(GeodePrueba, FilasDeUnaLineaEnPantallaGrande) {
    const int panel = AnchoPanelDatos, ancho = AnchoClientePrincipal, alto = AltoClientePrincipal;
    for (const auto& [w, h] : {std::pair{1000, 440}, std::pair{1600, 960}, std::pair{2400, 1460}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        AnchoPanelDatos = 198;
        AnchoClientePrincipal = w;
        AltoClientePrincipal = h;
        geode->Preparar("Madr");
        geode->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(geode.get()));
        QTableWidget* t = geode->ListaGeo;
        // The limits follow the font in use rather than a fixed pixel height, so the test holds on
        // machines with other fonts.
        const int linea = QFontMetrics(t->font()).height();
        for (int f = 0; f < t->rowCount(); ++f) {
            EXPECT_LE(t->rowHeight(f), linea + 8) << f;
            EXPECT_GE(t->rowHeight(f), linea) << f;
        }
        const int ultima = t->rowCount() - 1;
        // The last row ends inside the viewport, so all the rows are seen without scrolling.
        EXPECT_LE(t->rowViewportPosition(ultima) + t->rowHeight(ultima), t->viewport()->height());
        EXPECT_GE(t->y(), geode->difHGMT->geometry().bottom());
        // Hidden so that the next size is laid out and exposed by a show() of its own.
        geode->hide();
    }
    AnchoPanelDatos = panel;
    AnchoClientePrincipal = ancho;
    AltoClientePrincipal = alto;
}

}  // namespace
