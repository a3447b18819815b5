// The shared windows driven as a user would: choices, the quick menu, the
// list editor, the progress window and the picture viewer.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMouseEvent>

#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include <cmath>
#include <fstream>
#include <unistd.h>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/parametros.h"
#include "foundations/ventanas/TAuxMenu.h"
#include "foundations/ventanas/TForm4.h"
#include "foundations/ventanas/TMLista.h"
#include "foundations/ventanas/TProgreso.h"
#include "foundations/ventanas/TServiciosVentanas.h"
#include "foundations/ayudasbusqueda.h"
#include "foundations/vistas.h"
#include "platform/fabricalienzos.h"
#include "platform/qt1252.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "test_ventanas_ayuda.h"
#include "tests/comun/entorno.h"
#include "tests/comun/figuras.h"

using namespace prueba_ventanas;
namespace fs = std::filesystem;

namespace {

// Base for the window tests. While a test runs, the scripted services in guion_ stand in for the
// platform's, so message boxes, print and file dialogs get queued answers and leave a line in its
// Registro. Derived fixtures add the window they exercise.
class Ventanas : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is built, and the fixtures and test
    // bodies build widgets, so this must come ahead of them.
    static void SetUpTestSuite() { AsegurarAplicacionQt(); }
    // InstalarServicios hands back the services it replaces. They are kept for TearDown, because
    // guion_ is a member and dies with the fixture: leaving it installed would leave a dangling
    // pointer for the next test.
    void SetUp() override { anterior_ = InstalarServicios(&guion_); }
    void TearDown() override { InstalarServicios(anterior_); }
    ServiciosGuionados guion_;
    Servicios* anterior_ = nullptr;
};

// ---- Choice window -------------------------------------------------------------------

class VentanaEleccion : public Ventanas {
protected:
    // The scripted services go in first, then the window. The tests never pass menu_ to
    // ElegirOpcion or ElegirArmonico: having a TAuxMenu alive is what makes those functions ask
    // through the window instead of the platform.
    void SetUp() override {
        Ventanas::SetUp();
        menu_ = new TAuxMenu;
    }
    // Reverse order of SetUp. Deleting a null menu_ does nothing, which lets a test destroy the
    // window early as long as it also clears the pointer.
    void TearDown() override {
        delete menu_;
        Ventanas::TearDown();
    }
    TAuxMenu* menu_ = nullptr;
};

TEST_F(VentanaEleccion, ElegirLaSegundaOpcion) {
    // The handler has to be queued before the choice is asked for: ElegirOpcion returns only once
    // the window has been answered, so the clicks and checks run from inside that call.
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
        // The title bar names the menu, never the class.
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Seleccione Estadistica"));
        EXPECT_EQ(m->pull->title(), QStringLiteral("Seleccione Estadistica"));
        ASSERT_EQ(m->Items().size(), 2u);
        EXPECT_EQ(m->Items()[0]->text(), QStringLiteral("&z:Cancelar"));
        EXPECT_EQ(m->Items()[1]->text(), QStringLiteral("&t:Serie Temporal"));
        EXPECT_FALSE(m->Button1->isVisible());
        EXPECT_FALSE(m->PDatos->isVisible());
        DescribirFigura("Choice window \"Seleccione Estadistica\": its two options, the title bar naming the menu");
        Retratar(m, "ventana_eleccion.png");
        Pulsar(m->Items()[1]);
    });
    char letra = 0;
    // The result counts from 1 while Items() counts from 0: pressing Items()[1] gives 2, with the
    // letter before the colon, 't', in letra.
    EXPECT_EQ(ElegirOpcion(';', "Estadistica", "z:Cancelar;t:Serie Temporal;", letra), 2);
    EXPECT_EQ(letra, 't');
    EXPECT_FALSE(OpcionCancelada);
}

TEST_F(VentanaEleccion, EscCuentaComoLaPrimera) {
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) { QTest::keyClick(m, Qt::Key_Escape); });
    char letra = 0;
    // Position and letter are the same as if "z:Cancelar" had been clicked. Just the two flags
    // below tell a caller that the user backed out.
    EXPECT_EQ(ElegirOpcion(';', "Estadistica", "z:Cancelar;t:Serie Temporal;", letra), 1);
    EXPECT_EQ(letra, 'z');
    EXPECT_TRUE(OpcionCancelada);
    EXPECT_TRUE(MenuCancelado);
}

TEST_F(VentanaEleccion, LetrasYNumerosComoAceleradores) {
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
        // Options without a colon are their own letter, so "a;b;1;2;" gives four items and the
        // digit '2' points at the fourth one, not the second.
        ASSERT_EQ(m->Items().size(), 4u);
        QTest::keyClick(m, '2');  // the accelerator of the fourth item
        QTest::keyClick(m, Qt::Key_Return);
    });
    char letra = 0;
    EXPECT_EQ(ElegirOpcion(';', "algo", "a;b;1;2;", letra), 4);
    EXPECT_EQ(letra, '2');

    // Text after the last separator is no item; the letter is the item's first character.
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
        ASSERT_EQ(m->Items().size(), 2u);
        // A capital reaches the lower-case option, and the numeric keypad's Enter counts like
        // Return. Blanks around an option are dropped: " y:dos " still has 'y' as its letter, and
        // "resto", with no comma after it, leaves two items.
        QTest::keyClick(m, 'Y');
        QTest::keyClick(m, Qt::Key_Enter);
    });
    EXPECT_EQ(ElegirOpcion(',', "x", " x:uno , y:dos ,resto", letra), 2);
    EXPECT_EQ(letra, 'y');
}

// A letter only goes to its item: typed ahead for the next box it must not
// choose. The first letter of a label counts when no accelerator has it
// ("h" for "v:Hombre"); the last letter typed wins; Enter or a click takes it.
TEST_F(VentanaEleccion, UnaLetraSenalaYEnterElige) {
    struct Caso {
        const char* teclas;
        int elegido;
        char letra;
    };
    // With Hombre, Mujer and Evento as items 1 to 3: "hme" points at 1, then 2, then 3, and Enter
    // takes 3. "E" finds 'e' in spite of its case. "q" points at nothing, so the row ends through
    // Esc, which reports the first item, 1 and 'v'.
    const Caso casos[] = {{"h", 1, 'v'}, {"v", 1, 'v'}, {"m", 2, 'm'}, {"E", 3, 'e'}, {"hme", 3, 'e'}, {"q", 1, 'v'}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        // Noted between the letters and Enter, since the returned position alone could not show
        // whether a letter had already closed the window by itself.
        bool abiertaTrasLetras = false;
        CuandoAparezca<TAuxMenu>([&](TAuxMenu* m) {
            QTest::keyClicks(m, c.teclas);
            abiertaTrasLetras = m->isVisible();
            // "q" is no item's letter: Enter without a chosen item keeps the window; Esc leaves.
            QTest::keyClick(m, Qt::Key_Return);
            // Reached by the "q" row. Without this Esc the window would stay open and ElegirOpcion
            // would not return.
            if (m->isVisible()) QTest::keyClick(m, Qt::Key_Escape);
        });
        char letra = 0;
        EXPECT_EQ(ElegirOpcion(';', "qué es", "v:Hombre;m:Mujer;e:Evento;", letra), c.elegido);
        EXPECT_EQ(letra, c.letra);
        EXPECT_TRUE(abiertaTrasLetras);
    }
}

TEST_F(VentanaEleccion, TamanoYBotonEsc) {
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
        // Limits are measured with the window's own font, so they hold whichever font the machine
        // gives; the 14 and 12 pixel margins of the Esc button are fixed.
        const QFontMetrics fm(m->font());
        EXPECT_TRUE(m->Button1->isVisible());
        EXPECT_EQ(m->Button1->x(), m->width() - m->Button1->width() - 14);
        EXPECT_EQ(m->Button1->y(), 12);
        EXPECT_GE(m->width(), fm.horizontalAdvance(m->pull->title()) + fm.horizontalAdvance("Esc") + 4 +
                                  fm.horizontalAdvance("MMMM"));
        for (auto* item : m->Items()) EXPECT_LE(item->geometry().bottom(), m->pull->height());
        // The caption of the title bar fits, with room for the frame's buttons;
        // no item runs under "Esc"; the button is seen whole.
        QFont negrita = m->font();
        negrita.setBold(true);
        EXPECT_GE(m->width(), QFontMetrics(negrita).horizontalAdvance(m->windowTitle()) + 120);
        // The item's size hint is used, not its actual width, because a widget may be stretched
        // well past its text. The right end is mapped into window coordinates, since the button's
        // x() is relative to the window and the item's is not.
        for (auto* item : m->Items())
            EXPECT_LE(item->mapTo(m, QPoint(item->sizeHint().width(), 0)).x(), m->Button1->x()) << item->text().toStdString();
        EXPECT_LE(m->Button1->geometry().bottom(), m->height() - 1);
        EXPECT_GE(m->Button1->width(), m->Button1->sizeHint().width());
        DescribirFigura("Quick menu \"Diseños de página\" of three designs: the whole caption, the Esc button "
                        "clear of the items");
        Retratar(m, "ventana_menu_esc.png");
        Pulsar(m->Button1);
    });
    std::string destino;
    // Each entry reads "caption @ target". Leaving through the Esc button makes ElegirDeMenu
    // return false and raises MenuCancelado, just as the Esc key does in a choice window.
    EXPECT_FALSE(ElegirDeMenu("Menú Rápido: Diseños de página"_cp,
                              {" Carta natal @ x", " Sinastría @ y"_cp, " Carta y harmograma @ z"}, true, 255, destino));
    EXPECT_TRUE(MenuCancelado);
}

TEST_F(VentanaEleccion, ElegirArmonicoConOrbe) {
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
        EXPECT_EQ(m->pull->title(), QString::fromUtf8("Seleccione el Armónico"));
        ASSERT_EQ(m->Items().size(), 24u);
        EXPECT_TRUE(m->Datos->isVisible());
        EXPECT_EQ(m->Datos->text(), QStringLiteral("Auto"));
        EXPECT_EQ(m->Datos->toolTip(), QStringLiteral("Orbe para Aspectos"));
        DescribirFigura("Harmonic chooser: harmonics 1 to 24 and the aspect orb field (\"Auto\")");
        Retratar(m, "ventana_armonico.png");
        // Selecting first makes the typed text replace "Auto" instead of being added to it. The
        // blanks around the 3 are typed on purpose: the result below shows them trimmed.
        m->Datos->selectAll();
        QTest::keyClicks(m->Datos, " 3 ");
        Pulsar(m->Items()[3]);
    });
    // Items()[3] is harmonic 4. With argument 1 the answer lists its fractions k/4 for k from 0 to
    // 3, each followed by the orb: "0/4+3" up to "3/4+3".
    EXPECT_EQ(ElegirArmonico(1), "0/4+3,1/4+3,2/4+3,3/4+3");
    // isVisible would be false here anyway, as the window is closed. isVisibleTo asks whether the
    // field would show if the window did, so it proves that the field was hidden again for the
    // next ordinary menu.
    EXPECT_FALSE(menu_->Datos->isVisibleTo(menu_));

    // The word is accepted in lower case too. It leaves the orb to the program, which for harmonic
    // 3 gives 9.2 on each of the three fractions.
    menu_->Datos->setText("auto");
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) { Pulsar(m->Items()[2]); });
    EXPECT_EQ(ElegirArmonico(1), "0/3+9.2,1/3+9.2,2/3+9.2");
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) { Pulsar(m->Items()[4]); });
    // With argument 0 the answer is the bare harmonic number, so Items()[4] gives "5" with no
    // fractions or orb.
    EXPECT_EQ(ElegirArmonico(0), "5");
    // Esc is sent to the orb field, not to the window, to show that it still cancels when the
    // field has the focus.
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) { QTest::keyClick(m->Datos, Qt::Key_Escape); });
    EXPECT_EQ(ElegirArmonico(0), "");  // nothing picked
}

TEST_F(VentanaEleccion, LosServiciosDelProgramaUsanLaVentana) {
    // TServiciosVentanas wraps guion_: it answers through the program's own windows when they
    // exist and passes the rest on to the services it wraps.
    TServiciosVentanas servicios(guion_);
    InstalarServicios(&servicios);
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
        EXPECT_EQ(m->pull->title(), QStringLiteral("Seleccione Serie"));
        Pulsar(m->Items()[1]);
    });
    EXPECT_EQ(Plataforma().Elegir("Serie", "z:Cancelar;t:Serie Temporal;"), 't');
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) { QTest::keyClick(m, Qt::Key_Escape); });
    // Here cancelling gives 0, unlike ElegirOpcion, which reports the letter of the first option.
    // Callers of Elegir can therefore tell Esc from a real "z".
    EXPECT_EQ(Plataforma().Elegir("Serie", "z:Cancelar;t:Serie Temporal;"), 0);
    // An empty log proves that both questions were answered by the window and never reached the
    // scripted services.
    EXPECT_TRUE(guion_.Registro.empty());

    // Without the window the wrapped services answer.
    delete menu_;
    // Cleared so that TearDown does not delete the same window a second time.
    menu_ = nullptr;
    guion_.RespuestasEleccion = {'t'};
    EXPECT_EQ(Plataforma().Elegir("Serie", "z:Cancelar;t:Serie Temporal;"), 't');
    ASSERT_EQ(guion_.Registro.size(), 1u);
    guion_.RespuestasMensaje = {mrYes};
    EXPECT_EQ(Plataforma().Mensaje("hola", TipoMensaje::Confirmacion, mbYes | mbNo), mrYes);
    // servicios is a local and is destroyed when this body ends, before TearDown runs, so it must
    // not remain the installed one.
    InstalarServicios(&guion_);
}

// Without the window the platform's lettered choice answers (scripted here).
TEST_F(Ventanas, ElegirOpcionSinVentana) {
    char letra = 0;
    // One answer is queued. The first call below uses it up; the second finds the queue empty,
    // which counts as a cancelled choice and gives position 1 with letter 'z'.
    guion_.RespuestasEleccion = {'t'};
    EXPECT_EQ(ElegirOpcion(';', "Estadistica", "z:Cancelar;t:Serie Temporal;", letra), 2);
    EXPECT_EQ(letra, 't');
    ASSERT_EQ(guion_.Registro.size(), 1u);
    EXPECT_EQ(guion_.Registro[0], "eleccion: Estadistica|z:Cancelar;t:Serie Temporal;");
    EXPECT_EQ(ElegirOpcion(';', "Estadistica", "z:Cancelar;t:Serie Temporal;", letra), 1);  // no answer: cancelled
    EXPECT_EQ(letra, 'z');
    EXPECT_TRUE(OpcionCancelada);
    EXPECT_EQ(ElegirOpcion(';', "vacio", "", letra), 1);  // nothing to ask
    // The comma at the end closes the third option and does not open an empty fourth one.
    EXPECT_EQ(PartirOpciones(',', "G:0 Aries, e:Sol ,l:Luna,").size(), 3u);
}

// ---- Quick menu ----------------------------------------------------------------------

class MenuEnCarpeta : public VentanaEleccion {
protected:
    // Writes a menu file into the test's own folder. The tests then name it without a path, as the
    // program does, so that folder must be the working one.
    void Escribir(const std::string& nombre, const std::string& contenido) {
        entorno::Escribir(carpeta_ / nombre, contenido);
    }
    // Must stay declared before carpeta_: members are initialised in order of declaration, and
    // carpeta_ is taken from propia_.
    entorno::CarpetaPropia propia_;
    fs::path carpeta_ = propia_.Ruta();
};

TEST_F(MenuEnCarpeta, MenuRapidoConSubmenu) {
    // The first line is the menu's title, the others "caption @ target". A target starting with
    // '<' names another menu file; it is written OTROS.men here while the file is otros.men, so
    // the name is matched regardless of case.
    Escribir("rapido.men", "Mis cartas\r\nRueda @ basica\r\nOtras @ <OTROS.men\r\n");
    Escribir("otros.men", "Otros dibujos\r\nSinastria @ modelos:Sinastria\r\nTexto @ modelos.txt: Sinastria \r\n");
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
        EXPECT_EQ(m->pull->title(), AQString("Menú Rápido: Mis cartas"_cp));
        ASSERT_EQ(m->Items().size(), 2u);
        EXPECT_EQ(m->Items()[0]->text(), QStringLiteral("Rueda"));
        EXPECT_TRUE(m->Button1->isVisible());
        DescribirFigura("Quick menu read from rapido.men (\"Mis cartas\"): a design and a sub-menu");
        Retratar(m, "ventana_menu_rapido.png");
        // The handler for the sub-menu is queued from inside the first one, before the item that
        // opens it is pressed; queued any earlier it would compete for the first menu.
        CuandoAparezca<TAuxMenu>([](TAuxMenu* m2) {
            EXPECT_EQ(m2->pull->title(), AQString("Menú Rápido: Otros dibujos"_cp));
            Pulsar(m2->Items()[0]);
        });
        Pulsar(m->Items()[1]);
    });
    std::string archivo = "guardado.scr", titulo = "previo";
    bool cancelado = true;
    // The path is rapido.men, then "<OTROS.men", then "modelos:Sinastria". That target is split at
    // the colon: the file part gets the extension .scr and the rest becomes the title, replacing
    // both values passed in.
    MenuRapido(archivo, 69, true, titulo, cancelado);
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(archivo, "modelos.scr");
    EXPECT_EQ(titulo, "Sinastria");

    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
        CuandoAparezca<TAuxMenu>([](TAuxMenu* m2) { Pulsar(m2->Items()[1]); });
        Pulsar(m->Items()[1]);
    });
    // "modelos.txt: Sinastria " already has an extension, which is kept, and the blanks around the
    // title are dropped.
    MenuRapido(archivo, 69, true, titulo, cancelado);
    EXPECT_EQ(archivo, "modelos.txt");
    EXPECT_EQ(titulo, "Sinastria");

    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) { Pulsar(m->Items()[0]); });
    // The target "basica" has no colon, so it is a title alone. archivo, still "modelos.txt" from
    // the call before, comes back as "dibujos.scr".
    MenuRapido(archivo, 69, false, titulo, cancelado);
    EXPECT_EQ(archivo, "dibujos.scr");
    EXPECT_EQ(titulo, "basica");

    // Cancelled: the title stays as it was.
    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) { Pulsar(m->Button1); });
    titulo = "previo";
    MenuRapido(archivo, 69, true, titulo, cancelado);
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(titulo, "previo");
}

TEST_F(MenuEnCarpeta, MenusVaciosYTitulos) {
    std::string titulo;
    std::vector<std::string> lista;
    Escribir("uno.men", "Titulo\r\nSolo @ una\r\n");
    bool cancelado = true;
    std::string resultado;
    // No handler is queued because no window should open: a menu with a single entry counts as
    // empty. The message comes back as the result, with cancelado false, so callers receive it
    // like a chosen target.
    MostrarMenuArchivo("uno.men", false, cancelado, resultado);
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(resultado, "archivo de menú vacío"_cp);
    MostrarMenuArchivo("falta.men", false, cancelado, resultado);
    EXPECT_EQ(resultado, "archivo de menú vacío"_cp);

    // A blank line after the title leaves the menu without one.
    Escribir("dos.men", "Titulo\r\nA @ a\r\n   \r\nB @ b\r\n");
    // The blank line also drops the title already read, while the entries on both sides of it are
    // kept. Each entry is stored with a blank in front, " A @ a".
    LeerMenu("dos.men", titulo, 255, lista);
    EXPECT_EQ(titulo, "");
    EXPECT_EQ(lista, (std::vector<std::string>{" A @ a", " B @ b"}));
    // A file that cannot be found gives its own name as the title and an empty list, so the caller
    // has something to show.
    LeerMenu("nada.men", titulo, 255, lista);
    EXPECT_EQ(titulo, "nada.men");
    EXPECT_TRUE(lista.empty());

    CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
        EXPECT_EQ(m->pull->title(), AQString("Menú Rápido: "_cp));
        Pulsar(m->Items()[1]);
    });
    // The result is the trimmed target, "b", not the caption "B" nor the whole entry.
    MostrarMenuArchivo("dos.men", false, cancelado, resultado);
    EXPECT_EQ(resultado, "b");

    // The menu file with a single entry gives a title that names no design.
    Escribir("rapido.men", "Solo\r\nUna @ basica\r\n");
    std::string archivo;
    titulo = "x";
    MenuRapido(archivo, 69, false, titulo, cancelado);
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(titulo, "archivo de menú vacío"_cp);
}

// ---- List editor ---------------------------------------------------------------------

class VentanaLista : public Ventanas {
protected:
    // The parameter lists are global, so the defaults are loaded before each test; otherwise an
    // edit made by one test would show up in the grid of the next.
    void SetUp() override {
        Ventanas::SetUp();
        lista_ = new TMLista;
        ParametrosPorDefecto();
    }
    // The window goes first, then the global lists return to their defaults and the sheet is
    // emptied, since they outlive the fixture.
    void TearDown() override {
        delete lista_;
        ParametrosPorDefecto();
        HojaParametros.reset();
        Ventanas::TearDown();
    }
    // Types a text into a cell as a user does: open the editor, type, Enter.
    static void Teclear(QTableWidget* t, int fila, int columna, const QString& texto) {
        t->setCurrentCell(fila, columna);
        t->editItem(t->item(fila, columna));
        QLineEdit* editor = nullptr;
        // The editor is a line edit that the table creates inside its viewport. An earlier cell's
        // editor may still be there, hidden and waiting to be deleted, so the visible one is
        // taken.
        for (auto* e : t->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    TMLista* lista_ = nullptr;
};

TEST_F(VentanaLista, EditarMargenesYAceptar) {
    // The editor works in three steps: this fills the grid, MostrarEditorLista runs the window,
    // and LeerGrillaParametros copies the grid back. Nothing changes in ParametrosPagina until the
    // last step.
    EditarListaParametros("Márgenes de Página"_cp, ParametrosPagina);
    CuandoAparezca<TMLista>([](TMLista* v) {
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8("Márgenes de Página"));
        EXPECT_EQ(v->Insertar->text(), QStringLiteral("Restaurar"));
        EXPECT_TRUE(v->Insertar->isVisible());
        EXPECT_FALSE(v->Borrar->isEnabled());
        EXPECT_EQ(v->Borrar->toolTip(), QString::fromUtf8("Borrar la Fila donde está el cursor"));
        ASSERT_EQ(v->Lista->rowCount(), 15);
        EXPECT_EQ(v->Lista->columnWidth(0), 60);
        EXPECT_EQ(v->Lista->columnWidth(2), 180);
        // Column 0 holds the key, column 1 the name and column 2 the value. The user may edit the
        // value alone, as the flags below show.
        EXPECT_EQ(v->Lista->item(0, 0)->text(), QStringLiteral(" sup"));
        EXPECT_FALSE(v->Lista->item(0, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(v->Lista->item(0, 2)->flags() & Qt::ItemIsEditable);
        // The expected places come from the same layout function, given the window's present size,
        // so this checks that the window applies the layout. Vale takes the first slot and
        // Cancelar the fourth.
        const auto d = DisponerEditorLista(v->width(), v->height(), v->Lista->verticalHeader()->defaultSectionSize());
        EXPECT_EQ(v->Vale->geometry(), QRect(d.Izquierdas[0], d.Arriba, 89, 26));
        EXPECT_EQ(v->Cancelar->geometry(), QRect(d.Izquierdas[3], d.Arriba, 89, 26));
        Teclear(v->Lista, 0, 2, "2.50");
        DescribirFigura("Page margins and letter sizes list: key, name and value of 15 settings, the top margin just typed");
        Retratar(v, "ventana_mlista_margenes.png");
        Pulsar(v->Vale);
    });
    ASSERT_EQ(MostrarEditorLista(), mrOk);
    LeerGrillaParametros(ParametrosPagina);
    // A line is put together again from its row as "name; key=value": the typed 2.50 takes its
    // place in the first, and the second, left alone, keeps its 0.10.
    EXPECT_EQ(ParametrosPagina[0], " Margen Superior; sup=2.50");
    EXPECT_EQ(ParametrosPagina[1], " Margen Inferior; inf=0.10");
}

TEST_F(VentanaLista, RestaurarYCancelarDejaLosParametros) {
    // A value other than the default 1.00, so that the effect of "Restaurar" can be seen in the
    // grid.
    ParametrosPagina[0] = "Margen Superior;sup=3.00";
    const TListaParametros antes = ParametrosPagina;
    EditarListaParametros("Márgenes de Página"_cp, ParametrosPagina);
    CuandoAparezca<TMLista>([](TMLista* v) {
        EXPECT_EQ(v->Lista->item(0, 2)->text(), QStringLiteral("3.00"));
        // This resets the cells on screen and nothing else. The 3.00 in ParametrosPagina survives
        // because the window is then cancelled.
        Pulsar(v->Insertar);  // "Restaurar"
        EXPECT_EQ(v->Lista->item(0, 2)->text(), QStringLiteral("1.00"));
        Pulsar(v->Cancelar);
    });
    const int r = MostrarEditorLista();
    EXPECT_EQ(r, mrNo);
    // The rule for callers: the grid is read back after mrOk alone. After a cancel it still holds
    // the discarded values, here the restored 1.00.
    if (r == mrOk) LeerGrillaParametros(ParametrosPagina);
    EXPECT_EQ(ParametrosPagina, antes);

    // Esc is "Cancelar" too.
    EditarListaParametros("Márgenes de Página"_cp, ParametrosPagina);
    CuandoAparezca<TMLista>([](TMLista* v) { QTest::keyClick(v, Qt::Key_Escape); });
    EXPECT_EQ(MostrarEditorLista(), mrNo);
}

TEST_F(VentanaLista, PartesInsertarYBorrar) {
    TListaParametros partes = {"ab   ' uno", "cd   ' dos"};
    DefinirPartes("Archivo de Partes Activos", partes);
    CuandoAparezca<TMLista>([](TMLista* v) {
        EXPECT_EQ(v->Insertar->text(), QStringLiteral("Insertar"));
        EXPECT_EQ(v->Insertar->toolTip(), QStringLiteral("Insertar una Fila en blanco"));
        EXPECT_TRUE(v->Borrar->isEnabled());
        EXPECT_EQ(v->Lista->columnCount(), 4);
        // The cursor decides where the buttons act. With it on row 1 of two, the new blank row
        // appears as row 2; moved to row 0 later on, Borrar takes away "ab".
        v->Lista->setCurrentCell(1, 2);
        Pulsar(v->Insertar);
        ASSERT_EQ(v->Lista->rowCount(), 3);
        EXPECT_EQ(v->Lista->item(2, 2)->text(), QString());
        Teclear(v->Lista, 2, 2, "ef");
        Teclear(v->Lista, 2, 3, "tres");
        v->Lista->setCurrentCell(0, 3);
        Pulsar(v->Borrar);
        ASSERT_EQ(v->Lista->rowCount(), 2);
        DescribirFigura("Parts list after inserting and deleting a row: Vale, Insertar, Borrar, Cancelar");
        Retratar(v, "ventana_mlista_partes.png");
        Pulsar(v->Vale);
    });
    ASSERT_EQ(MostrarEditorLista(), mrOk);
    LeerGrillaPartes(partes);
    // "ab" is gone and the typed row comes last. Reading the grid pads the code to a wider column
    // than the input had, so "cd" returns with five blanks before the quote instead of three.
    EXPECT_EQ(partes, (TListaParametros{"cd     ' dos", "ef     ' tres"}));
}

TEST_F(VentanaLista, HojaDeParametros) {
    // A sheet line reads "name; number=value", and the number is the key by which the answers are
    // asked for afterwards.
    HojaParametros = TListaParametros{" Fecha inicial; 1=hoy", " Paso (dias); 2=1"};
    CuandoAparezca<TMLista>([](TMLista* v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Ajustes"));
        EXPECT_FALSE(v->Insertar->isVisible());
        EXPECT_EQ(v->Lista->columnWidth(0), 28);
        EXPECT_EQ(v->Lista->columnWidth(1), 260);
        EXPECT_EQ(v->Lista->columnWidth(2), 220);
        EXPECT_EQ(v->Lista->item(1, 1)->text(), QStringLiteral(" Paso (dias)"));
        Teclear(v->Lista, 1, 2, " 7 ");
        DescribirFigura("A design's settings sheet: numbered rows (start date, step in days), the step being typed");
        Retratar(v, "ventana_mlista_hoja.png");
        Pulsar(v->Vale);
    });
    ASSERT_TRUE(EditarHojaParametros("Ajustes", 2));
    // The first reader gives the cell exactly as typed, blanks included; the one ending in Limpia
    // trims it. Code that compares or converts the answer has to choose between them.
    EXPECT_EQ(LeerRespuestaHoja("2"), " 7 ");
    EXPECT_EQ(LeerRespuestaHojaLimpia("1"), "hoy");

    CuandoAparezca<TMLista>([](TMLista* v) {
        // Enter has already put "ayer" in the cell when Cancelar is pressed, so the "hoy" read
        // afterwards shows that a cancelled grid is not copied into the sheet.
        Teclear(v->Lista, 0, 2, "ayer");
        Pulsar(v->Cancelar);
    });
    EXPECT_FALSE(EditarHojaParametros("Ajustes", 2));
    EXPECT_EQ(LeerRespuestaHojaLimpia("1"), "hoy");
}

// A short sheet opens at the size of its lines, every line in view; a long
// one stays inside the screen and scrolls.
TEST_F(VentanaLista, TamanoSegunElContenido) {
    // The screen area left over by panels and task bars; an opened window has to fit inside it.
    const QRect libre = QGuiApplication::primaryScreen()->availableGeometry();
    struct Caso {
        int lineas;
        bool caben;
    };
    for (const Caso caso : {Caso{12, true}, Caso{400, false}}) {
        TListaParametros hoja;
        for (int i = 1; i <= caso.lineas; ++i) hoja.push_back(" Linea " + std::to_string(i) + "; " + std::to_string(i) + "=x");
        HojaParametros = hoja;
        CuandoAparezca<TMLista>([&](TMLista* v) {
            SCOPED_TRACE(caso.lineas);
            EXPECT_FALSE(v->isMaximized());
            EXPECT_LE(v->width(), libre.width());
            EXPECT_LE(v->height(), libre.height());
            EXPECT_LT(v->width(), 900);  // three columns: 28 + 260 + 220 pixels
            // Lower edge of the last row in viewport coordinates. At or above the viewport's
            // height the row is in view without scrolling, as expected for 12 lines and not for
            // 400.
            const int ultima = v->Lista->rowViewportPosition(caso.lineas - 1) + v->Lista->rowHeight(caso.lineas - 1);
            EXPECT_EQ(ultima <= v->Lista->viewport()->height(), caso.caben);
            // An upper limit as well: 12 lines may take less than 16 row heights, which leaves
            // four for the header, the buttons and the margins, so a short sheet does not open
            // half empty.
            if (caso.caben) EXPECT_LT(v->height(), (caso.lineas + 4) * v->Lista->rowHeight(0));
            EXPECT_LE(v->Cancelar->geometry().right(), v->width());
            EXPECT_LE(v->Cancelar->geometry().bottom(), v->height());
            Pulsar(v->Cancelar);
        });
        EXPECT_FALSE(EditarHojaParametros("Danza planetaria", 2));
    }
}

// ---- Progress window -------------------------------------------------------------------

TEST_F(Ventanas, ProgresoSeRepintaDuranteElCalculo) {
    // Creating the window is enough for MostrarProgreso, AvanzarProgreso and OcultarProgreso to
    // find it; they take no window argument.
    TProgreso progreso;
    MostrarProgreso("Calculando Efemérides"_cp);
    EXPECT_TRUE(progreso.isVisible());
    EXPECT_EQ(progreso.windowTitle(), QString::fromUtf8("Calculando Efemérides"));
    EXPECT_EQ(progreso.size(), QSize(395, 92));
    EXPECT_EQ(progreso.Gauge1->geometry(), QRect(16, 13, 363, 33));
    const int antes = progreso.Gauge1->Pintados();
    // A busy loop on this thread: the window must still show its progress.
    volatile double suma = 0;
    for (int i = 0; i <= 100; ++i) {
        for (int k = 0; k < 20000; ++k) suma = suma + std::sin(k * 0.001);
        // No event loop runs here, so the painting has to happen inside this call. Of the 101
        // steps at least 50 must reach the screen, as counted by Pintados further down.
        AvanzarProgreso(i);
        if (i == 60) {
            DescribirFigura("Progress window at 60 % while a long computation runs on the window's thread");
            Retratar(&progreso, "ventana_progreso.png");
        }
    }
    EXPECT_EQ(progreso.Gauge1->Progress(), 100);
    EXPECT_GE(progreso.Gauge1->Pintados() - antes, 50);
    // A position past the end is held at 100.
    AvanzarProgreso(250);
    EXPECT_EQ(progreso.Gauge1->Progress(), 100);
    OcultarProgreso();
    EXPECT_FALSE(progreso.isVisible());
}

TEST_F(Ventanas, ClicEnElProgreso) {
    TProgreso progreso;
    MostrarProgreso("Leyendo Archivo ...");
    ProgresoPulsado = false;
    // The point (5, 5) lies outside the gauge, which starts at (16, 13), so the window itself gets
    // this click.
    QTest::mouseClick(&progreso, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(ProgresoPulsado);
    OcultarProgreso();
    EXPECT_FALSE(ProgresoPulsado);
    MostrarProgreso("Leyendo Archivo ...");
    QTest::mouseClick(&progreso, Qt::LeftButton, Qt::NoModifier, progreso.Gauge1->geometry().center());
    EXPECT_TRUE(ProgresoPulsado);  // the gauge counts as the window
    // Hidden directly, not through OcultarProgreso, which would clear the flag itself. With the
    // flag then raised by hand, the next MostrarProgreso is the one that must lower it.
    progreso.hide();
    ProgresoPulsado = true;
    MostrarProgreso("Otra vez");  // showing after a click clears the flag
    EXPECT_FALSE(ProgresoPulsado);
    OcultarProgreso();
}

TEST_F(Ventanas, CancelarDelProgreso) {
    TProgreso progreso;
    ASSERT_NE(progreso.BotonCancelar, nullptr);
    EXPECT_EQ(progreso.BotonCancelar->text(), QStringLiteral("Cancelar"));
    MostrarProgreso("Calculando ...");
    // The request to cancel belongs to a run, which lasts from the first MostrarProgreso to
    // OcultarProgreso. Changing the caption does not start a new run, but hiding the window ends
    // it and forgets the request.
    EXPECT_FALSE(ProgresoCancelado());
    QTest::mouseClick(progreso.BotonCancelar, Qt::LeftButton);
    EXPECT_TRUE(ProgresoCancelado());
    MostrarProgreso("Otro paso ...");  // a new caption in the same run keeps it
    EXPECT_TRUE(ProgresoCancelado());
    OcultarProgreso();
    EXPECT_FALSE(ProgresoCancelado());
    PedirCancelacion();  // nothing running: nothing to cancel later
    MostrarProgreso("Nuevo ...");
    EXPECT_FALSE(ProgresoCancelado());
    OcultarProgreso();
}

// Keys typed for a field while a page runs reach the active progress
// window: a space or Enter in a name does not cancel the page, Esc does
// and the window stays up until the computation stops. The window says
// that the typing is lost.
TEST_F(Ventanas, TeclasEnElProgreso) {
    TProgreso progreso;
    EXPECT_EQ(progreso.Ocupado->text(), QStringLiteral("Ocupado: lo tecleado ahora se pierde."));
    // A label cuts text wider than itself without any sign, so the width the sentence needs is
    // compared with the width it was given.
    EXPECT_LE(progreso.Ocupado->sizeHint().width(), progreso.Ocupado->width()) << "the line would be cut";
    struct Caso {
        Qt::Key tecla;
        bool cancela;
    };
    for (const Caso& c : {Caso{Qt::Key_Space, false}, Caso{Qt::Key_Return, false}, Caso{Qt::Key_Enter, false},
                          Caso{Qt::Key_A, false}, Caso{Qt::Key_Escape, true}}) {
        SCOPED_TRACE(c.tecla);
        // Each key gets its own run: the OcultarProgreso at the end of the round clears the
        // request, so one key's result cannot leak into the next.
        MostrarProgreso("Calculando ...");
        // A simulated key goes to the widget it is given, whatever has the focus. The one that
        // real typing would reach is looked up first, and the window itself serves when no child
        // has the focus.
        QWidget* foco = progreso.focusWidget() ? progreso.focusWidget() : &progreso;
        QTest::keyClick(foco, c.tecla);
        EXPECT_EQ(ProgresoCancelado(), c.cancela);
        EXPECT_TRUE(progreso.isVisible());
        OcultarProgreso();
    }
}

// A loop that only asks ProgresoCancelado (its gauge still) hears a click on
// "Cancelar" that waits in the queue, within a tenth of a second or so.
TEST_F(Ventanas, CancelarSeOyeSinMoverElIndicador) {
    TProgreso progreso;
    MostrarProgreso("Calculando ...");
    const QPoint centro = progreso.BotonCancelar->rect().center();
    // Posted and not simulated with mouseClick, which would deliver it at once. These events wait
    // in the queue until something in the loop below processes it, and that can only be
    // ProgresoCancelado. The queue owns and deletes them.
    QCoreApplication::postEvent(progreso.BotonCancelar,
                                new QMouseEvent(QEvent::MouseButtonPress, centro, progreso.BotonCancelar->mapToGlobal(centro),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // For a release, the fourth value is the button let go and the fifth those still held, hence
    // none. The press alone would not count as a click.
    QCoreApplication::postEvent(progreso.BotonCancelar,
                                new QMouseEvent(QEvent::MouseButtonRelease, centro, progreso.BotonCancelar->mapToGlobal(centro),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QElapsedTimer reloj;
    reloj.start();
    // The loop gives up after 1000 ms, so a request that is never heard fails the test instead of
    // hanging it. The stricter limit of 500 ms is checked afterwards.
    bool oido = false;
    while (!oido && reloj.elapsed() < 1000) oido = ProgresoCancelado();
    EXPECT_TRUE(oido);
    EXPECT_LT(reloj.elapsed(), 500);
    OcultarProgreso();
}

TEST_F(Ventanas, ProgresoSinVentanaNoHaceNada) {
    // The premise of the test: a window left registered by an earlier test would receive the three
    // calls below and they would prove nothing.
    ASSERT_EQ(VistaProgreso, nullptr);
    MostrarProgreso("x");
    AvanzarProgreso(50);
    OcultarProgreso();
}

// ---- Picture viewer --------------------------------------------------------------------

TEST_F(Ventanas, VisorConSuCicloDeImpresion) {
    TForm4 visor;
    // Building the viewer is what provides the canvas returned by LienzoVisor, so visor has to
    // outlive the uses of l and pantalla below.
    ASSERT_NE(LienzoVisor(), nullptr);
    EXPECT_EQ(visor.OK->text(), QStringLiteral("<<"));
    EXPECT_TRUE(visor.OK->font().bold());
    EXPECT_EQ(visor.OK->toolTip(), QStringLiteral("Visto"));
    EXPECT_EQ(visor.Pr->toolTip(), QStringLiteral("Imprimir"));
    EXPECT_EQ(visor.Pr->geometry(), QRect(0, 24, 25, 25));

    Lienzo& l = *LienzoVisor();
    // Describes the viewer's canvas as a screen device, with the size and resolution read from the
    // canvas itself, so the drawing code can work from the device alone.
    TDispositivo pantalla;
    pantalla.Lienzo = &l;
    pantalla.EsPantalla = 1;
    pantalla.PuntosPulgadaX = pantalla.PuntosPulgadaY = l.PuntosPulgadaX();
    pantalla.ReferenciaX = pantalla.ReferenciaY = 96;
    pantalla.Ancho = l.Ancho();
    pantalla.Alto = l.Alto();
    pantalla.ModoColor = 2;

    OpcionesImpresion pdf;
    pdf.Aceptado = true;
    pdf.AArchivoPDF = true;
    pdf.ArchivoPDF = (CarpetaRetratos / "ventana_visor.pdf").string();
    // A single answer is queued: the first print request writes the PDF, and the one in the second
    // half of the test finds no answer, which stands for a cancelled dialog.
    guion_.RespuestasImpresion = {pdf};

    std::vector<std::string> rondas;
    // Copied to check at the end that the viewer puts back the device that was current before it.
    const TDispositivo antes = DispositivoActual;
    auto dibujar = [&rondas](TDispositivo& d) {
        rondas.push_back(d.EsImpresora ? "impresora" : "pantalla");
        // The drawing code may use the global device as well as its argument, so both must already
        // point at the same canvas when it is called.
        EXPECT_EQ(DispositivoActual.Lienzo, d.Lienzo);
        Lienzo& c = *d.Lienzo;
        c.Brush.Color = 0xFFFFFF;
        c.FillRect({0, 0, d.Ancho, d.Alto});
        c.Pen.Color = ColorDeDispositivo(RGB(0, 0, 128));
        c.Brush.Estilo = EstiloBrocha::Clara;
        c.Rectangle(d.MargenIzquierdo + 40, 40, d.Ancho / 2, d.Alto / 2);
        c.Font.Nombre = "Arial";
        c.Font.FijarSize(14);
        c.Font.Color = ColorDeDispositivo(0);
        c.TextOut(60, 60, "Página de estadística"_cp);
    };
    CuandoAparezca<TForm4>([](TForm4* v) {
        EXPECT_FALSE(v->Dibujo->pixmap().isNull());
        DescribirFigura("Picture viewer showing a sample statistics page, with its back (\"<<\") and print (\"Pr\") buttons");
        Retratar(v, "ventana_visor.png");
        // Printing makes the viewer leave, draw on the printer and show the page again, so the
        // handler for that second showing is queued before "Pr" is pressed.
        CuandoAparezca<TForm4>([](TForm4* v2) { Pulsar(v2->OK); });
        Pulsar(v->Pr);
    });
    MostrarEnVisor(pantalla, dibujar);
    // The page is drawn anew for each round: on screen, on the printer, and on screen again when
    // the viewer returns. The drawing function must therefore be repeatable.
    EXPECT_EQ(rondas, (std::vector<std::string>{"pantalla", "impresora", "pantalla"}));
    EXPECT_FALSE(ImprimirVisor);
    EXPECT_TRUE(fs::exists(pdf.ArchivoPDF));
    EXPECT_EQ(DispositivoActual.Lienzo, antes.Lienzo);
    ASSERT_EQ(guion_.Registro.size(), 1u);
    EXPECT_EQ(guion_.Registro[0], "imprimir");

    // A cancelled print dialog prints nothing and shows the page again.
    rondas.clear();
    CuandoAparezca<TForm4>([](TForm4* v) {
        CuandoAparezca<TForm4>([](TForm4* v2) { Pulsar(v2->OK); });
        Pulsar(v->Pr);
    });
    MostrarEnVisor(pantalla, dibujar);
    EXPECT_EQ(rondas, (std::vector<std::string>{"pantalla", "pantalla"}));
}

}  // namespace

TEST_F(MenuEnCarpeta, NamesInMenusStayInTheWorkingFolder) {
    fs::create_directories(carpeta_ / "sub");
    std::ofstream(carpeta_ / "sub" / "x.men") << "Fuera\r\nA @ a\r\nB @ b\r\n";
    std::string titulo;
    std::vector<std::string> lista;
    // The same existing menu, named once with a subfolder and once by its full path. It has two
    // entries, so an empty list means that the name was refused and not that the menu was too
    // short.
    for (const std::string nombre : {std::string("sub/x.men"), (carpeta_ / "sub" / "x.men").string()}) {
        LeerMenu(nombre, titulo, 255, lista);
        EXPECT_TRUE(lista.empty()) << nombre;
    }
    // The "file:title" target gives a bare design name.
    Escribir("rapido.men", "Rutas\r\nA @ ../../fuera/disenos:Titulo\r\nB @ b\r\n");
    const TFuncionMostrarMenu anterior = GanchoMostrarMenu;
    // The hook answers in place of the window and returns the position of the entry, counted from
    // 0, so the entry "A" with the path in its target is chosen.
    GanchoMostrarMenu = [](const std::string&, const std::vector<std::string>&, bool) { return 0; };
    std::string archivo;
    bool cancelado = true;
    MenuRapido(archivo, 69, true, titulo, cancelado);
    // The hook is global; it goes back right after the one call that needs it.
    GanchoMostrarMenu = anterior;
    EXPECT_FALSE(cancelado);
    // From "../../fuera/disenos:Titulo" the folders are dropped and the extension added, so a menu
    // cannot lead out of the working folder.
    EXPECT_EQ(archivo, "disenos.scr");
    EXPECT_EQ(titulo, "Titulo");
}

// ---- Where the file dialogs open ---------------------------------------------------------

// The program's file dialogs open where the user keeps that kind of file;
// a proposal among the shipped files opens the working folder instead, and a
// dialog that saves never opens there, even after a file of another kind was
// opened there.
TEST_F(Ventanas, LosDialogosDeArchivoProponenLaCarpetaDeCadaTipo) {
    entorno::CarpetaPropia carpeta({.datos = true});
    const std::string datosAntes = CarpetaDatos;
    // The program's data folder is pointed at the test's own one, with the closing slash, so that
    // files created in datos count as shipped files.
    CarpetaDatos = carpeta.Datos().string() + "/";
    const fs::path trabajo = fs::absolute(carpeta.Ruta());
    const fs::path datos = carpeta.Datos();
    const fs::path mias = trabajo / "mias";
    fs::create_directories(mias);
    std::ofstream(datos / "dibujos.scr") << "==x\r\n";
    TServiciosVentanas servicios(guion_);
    const std::string scr = "Archivos de Script (*.SCR)|*.SCR";
    const std::string dat = "Datos Natales (*.dat)|*.DAT|Todos los archivos (*.*)|*.*";
    const std::string dat2 = "Archivos Natales (*.DAT)|*.dat";
    // Runs one dialog with a scripted answer and returns the path it proposed. The proposal
    // follows the last '|' of the log line; the filter has bars of its own, hence rfind. nombre is
    // taken by value because the dialog writes its answer into it.
    auto propuesta = [&](auto dialogo, const std::string& filtro, std::string nombre, const std::string& respuesta) {
        guion_.Registro.clear();
        guion_.RespuestasArchivo = {respuesta};
        (servicios.*dialogo)("t", filtro, nombre);
        const std::string r = guion_.Registro.at(0);
        return fs::path(r.substr(r.rfind('|') + 1)).lexically_normal();
    };
    const auto abrir = &TServiciosVentanas::DialogoAbrir;
    const auto guardar = &TServiciosVentanas::DialogoGuardar;
    const std::string enDatos = (datos / "dibujos.scr").string();
    // Opening a design file while the shipped one is in use: the working
    // folder, not the program's own. The name proposed is one the user can
    // open there: none while it holds no design file (a name that is not
    // there leaves "Abrir" greyed), then the first design file, then the
    // name asked for once it is there, in its own letter case.
    EXPECT_EQ(propuesta(abrir, scr, enDatos, ""), (trabajo / "").lexically_normal());
    // Created before mio.scr and with a capital extension. The proposal is still mio.scr, so the
    // first file goes by name, not by age.
    std::ofstream(trabajo / "otro.SCR") << "==x\r\n";
    std::ofstream(trabajo / "mio.scr") << "==x\r\n";
    EXPECT_EQ(propuesta(abrir, scr, enDatos, ""), (trabajo / "mio.scr").lexically_normal());
    std::ofstream(trabajo / "DIBUJOS.SCR") << "==x\r\n";
    EXPECT_EQ(propuesta(abrir, scr, enDatos, ""), (trabajo / "DIBUJOS.SCR").lexically_normal());
    EXPECT_EQ(propuesta(abrir, scr, "otro.scr", ""), (trabajo / "otro.SCR").lexically_normal());
    // Saving natal data proposed in the program's own folder: the working folder instead.
    EXPECT_EQ(propuesta(guardar, dat, (datos / "Cartas.dat").string(), ""), (trabajo / "Cartas.dat").lexically_normal());
    // The folder chosen for a kind of file comes back for that kind, opening or saving.
    EXPECT_EQ(propuesta(guardar, dat, "Cartas.dat", (mias / "a.dat").string()), (trabajo / "Cartas.dat").lexically_normal());
    // The folder is kept by kind of file and not by filter text: dat2 has another caption, another
    // letter case and no second pattern, yet it opens in mias, where the save before it ended.
    // There is no otro.dat there yet, so no name is proposed.
    EXPECT_EQ(propuesta(abrir, dat2, "otro.dat", ""), (mias / "").lexically_normal());
    std::ofstream(mias / "otro.dat") << "";
    EXPECT_EQ(propuesta(abrir, dat2, "otro.dat", ""), (mias / "otro.dat").lexically_normal());
    // A kind last opened in the program's folder is saved elsewhere.
    const std::string bmp = "Archivos Gráficos (*.BMP)|*.BMP"_cp;
    std::ofstream(datos / "x.bmp") << "";
    // Called for its effect alone: the answer makes datos the last folder used for bitmaps. The
    // save that follows must not propose it and falls back to the working folder.
    propuesta(abrir, bmp, "x.bmp", (datos / "x.bmp").string());
    EXPECT_EQ(propuesta(guardar, bmp, "y.bmp", ""), (trabajo / "y.bmp").lexically_normal());
    // The answer goes back to the caller as the user chose it.
    std::string nombre = "z.dat";
    guion_.RespuestasArchivo = {(mias / "z.dat").string()};
    ASSERT_TRUE(servicios.DialogoGuardar("t", dat, nombre));
    EXPECT_EQ(nombre, (mias / "z.dat").string());
    // CarpetaDatos is global and points into a folder that belongs to this test, so the old value
    // returns before the next test reads it.
    CarpetaDatos = datosAntes;
}
