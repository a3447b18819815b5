// The search dialog: condition rows stored as option lines, help menus, and
// the dialog driven as a user would.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/ventanas/TAuxMenu.h"
#include "foundations/ventanas/TForm3.h"
#include "foundations/ayudasbusqueda.h"
#include "foundations/busqueda.h"
#include "platform/fabricalienzos.h"
#include "platform/qt1252.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "test_ventanas_ayuda.h"
#include "tests/comun/figuras.h"

using namespace prueba_ventanas;

namespace {

// The search reads and writes program-wide state: the option lines, the first and last condition
// line, the rows and text of the last search. This fixture puts that state back to a known start,
// so that no test sees conditions left by another.
class Busqueda : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AsegurarAplicacionQt(); }
    void SetUp() override {
        // The call hands back the services that were in force. They must be reinstalled in
        // TearDown, because guion_ is a member and dies with the fixture.
        anterior_ = InstalarServicios(&guion_);
        VaciarParametros();
        FilaInicial = 1;
        // A last line one below the first is how an empty range of conditions is written, here 1
        // to 0.
        FilaFinal = 0;
        IniciarBusqueda();
        AjustesBusqueda = TAjustesBusqueda{};
    }
    void TearDown() override {
        VaciarParametros();
        InstalarServicios(anterior_);
    }
    // Builds a row from its first three columns (from, to, range) and leaves the three narrow ones
    // empty, which is why the stored lines below end in bare bars.
    static TFilaCondicion Fila(std::string a, std::string b, std::string c) {
        return {std::move(a), std::move(b), std::move(c), "", "", ""};
    }
    ServiciosGuionados guion_;
    Servicios* anterior_ = nullptr;
};

TEST_F(Busqueda, LineasDeCondicion) {
    // Each field is trimmed and the six are joined with a space and a bar. Empty fields keep their
    // place, so five bars are always expected and a field can be found again by its position.
    EXPECT_EQ(LineaCondicion(Fila(" e ", "m", "0/4+3")), "e |m |0/4+3 | | |");
    EXPECT_EQ(LineaCondicion({"a", "b", "c", "1", "2", "12"}), "a |b |c |1 |2 |12");
    const auto anchos = AnchoColumnasBusqueda(680);
    // The widths follow shares of 4, 4, 6, 1, 1 and 1. For 680 a share is 40, which gives 160,
    // 160, 240 and 40, and each column is one pixel narrower than that.
    EXPECT_EQ(anchos, (std::array<int, 6>{159, 159, 239, 39, 39, 39}));
}

TEST_F(Busqueda, CondicionesTrasLasLineasEnUso) {
    AnadirLineaParametro("4", "zoom=2");
    // The positions checked below all start from this count, so the test stops here if it is
    // wrong.
    ASSERT_EQ(NumLineasParametros, 4);
    GuardarCondiciones({Fila("e", "m", "0/4+3"), TFilaCondicion{}, Fila("j", "s", "ar"), Fila(" ", "  ", "")});
    EXPECT_EQ(FilaInicial, 5);
    EXPECT_EQ(FilaFinal, 6);
    EXPECT_EQ(TablaParametros[5], "e |m |0/4+3 | | |");
    EXPECT_EQ(TablaParametros[6], "j |s |ar | | |");
    EXPECT_EQ(TablaParametros[4], "zoom=2");

    // The count covers the condition lines: a later append goes after them.
    EXPECT_EQ(NumLineasParametros, 6);
    AnadirLineaParametro("+", "waskugel");
    EXPECT_EQ(TablaParametros[7], "waskugel");
    EXPECT_EQ(TablaParametros[5], "e |m |0/4+3 | | |");
    // Everything fitted, so the user must not have been told anything.
    EXPECT_TRUE(guion_.Registro.empty());
}

TEST_F(Busqueda, UnaNuevaBusquedaReemplazaSusCondiciones) {
    AnadirLineaParametro("4", "zoom=2");
    GuardarCondiciones({Fila("e", "m", "ar"), Fila("l", "v", "ta")});
    GuardarCondiciones({Fila("h", "s", "ge")});
    EXPECT_EQ(FilaInicial, 5);
    EXPECT_EQ(FilaFinal, 5);
    EXPECT_EQ(TablaParametros[5], "h |s |ge | | |");
    EXPECT_EQ(TablaParametros[6], "");
    EXPECT_EQ(NumLineasParametros, 5);

    // With no rows the range becomes 5 to 4 and the count returns to 4, the lines that were there
    // before any search.
    GuardarCondiciones({});
    EXPECT_EQ(FilaInicial, 5);
    EXPECT_EQ(FilaFinal, 4);  // no row: one less than the first
    EXPECT_EQ(NumLineasParametros, 4);
}

TEST_F(Busqueda, FilasQueNoCabenSeAvisan) {
    AnadirLineaParametro("57", "ultima");
    std::vector<TFilaCondicion> seis;
    for (int i = 1; i <= 6; ++i) seis.push_back(Fila("e", "m", std::to_string(i)));
    GuardarCondiciones(seis);
    EXPECT_EQ(FilaInicial, 58);
    EXPECT_EQ(FilaFinal, 60);
    EXPECT_EQ(TablaParametros[58], "e |m |1 | | |");
    EXPECT_EQ(TablaParametros[60], "e |m |3 | | |");
    EXPECT_EQ(TablaParametros[57], "ultima");
    EXPECT_EQ(NumLineasParametros, 60);
    ASSERT_EQ(guion_.Registro.size(), 1u);
    EXPECT_NE(guion_.Registro[0].find("3 condiciones"), std::string::npos) << guion_.Registro[0];
}

TEST_F(Busqueda, TextoDeArmonicos) {
    // With a first argument of 1 the harmonic n is written as its fractions from 0/n to (n-1)/n,
    // each with a width after the plus sign. The word auto, in either case, takes the width from
    // the harmonic: 9.2 for 3 and 6.9 for 4, both 27.6 divided by n.
    EXPECT_EQ(TextoArmonico(1, 3, "AUTO"), "0/3+9.2,1/3+9.2,2/3+9.2");
    EXPECT_EQ(TextoArmonico(1, 4, "Auto"), "0/4+6.9,1/4+6.9,2/4+6.9,3/4+6.9");
    EXPECT_EQ(TextoArmonico(1, 2, " 2.5 "), "0/2+2.5,1/2+2.5");
    // Harmonic zero has no fractions, so the text is empty.
    EXPECT_EQ(TextoArmonico(1, 0, "Auto"), "");
    // With a first argument of 0 only the number is written and the width text is ignored, even
    // one that is not a number.
    EXPECT_EQ(TextoArmonico(0, 5, "x"), "5");
}

TEST_F(Busqueda, AyudasConRespuestasGuionadas) {
    std::string celda = "h", clases = "";
    // Each question of a help uses up one scripted answer, and a question that finds none left
    // counts as cancelled. The cancelled cases below rely on this.
    guion_.RespuestasEleccion = {'D'};
    // The first argument is the grid column (0 from, 1 to) and the second the row counted from 1,
    // which becomes the harmonic: row 2 gives D1-12/2. This choice also fills the classes column,
    // passed as the last argument.
    ASSERT_TRUE(AyudaPunto(0, 2, celda, clases));
    EXPECT_EQ(celda, "D1-12/2[lhvemjs]");
    EXPECT_EQ(clases, "12");
    EXPECT_EQ(guion_.Registro.back().substr(0, 26), "eleccion: Desde el punto|G");

    struct Caso {
        char letra;
        int columna;
        const char* celda;
    };
    const Caso casos[] = {{'G', 1, "G"}, {'a', 0, "a"}, {'L', 0, "l,h,v,e,m,j,s,u,n,p"}, {'r', 0, "R3[lhvemjs]"},
                          {'z', 0, "@3[lhvemjs]"}, {'M', 1, "M1/3[lhvemjsunp]"}};
    for (const auto& c : casos) {
        guion_.RespuestasEleccion = {c.letra};
        // A fresh value for each case, so that a help that wrote nothing would not pass on the
        // result of the case before.
        celda = "previo";
        ASSERT_TRUE(AyudaPunto(c.columna, 3, celda, clases)) << c.letra;
        EXPECT_EQ(celda, c.celda) << c.letra;
    }
    EXPECT_EQ(guion_.Registro.back().substr(0, 24), "eleccion: Hasta el punto");

    // Cancelled: nothing written into the cell (not the "G" of the first item).
    celda = "mi texto";
    // The point help can write two cells, so a cancelled one must leave both the point and the
    // classes alone.
    clases = "4";
    EXPECT_FALSE(AyudaPunto(0, 1, celda, clases));
    EXPECT_EQ(celda, "mi texto");
    EXPECT_EQ(clases, "4");

    celda = "x";
    guion_.RespuestasEleccion = {'r'};
    ASSERT_TRUE(AyudaRango(celda));
    EXPECT_EQ(celda, ">ar,ta,ge,ca,le,vi,li,es,sa,cp,ac,pi");
    guion_.RespuestasEleccion = {'h'};
    ASSERT_TRUE(AyudaRango(celda));
    EXPECT_EQ(celda, ">c1,c2,c3,c4,c5,c6,c7,c8,c9,cc,co,cd");
    // A single sign takes two questions, first the kind of range and then the sign, hence two
    // answers.
    guion_.RespuestasEleccion = {'z', 'V'};
    ASSERT_TRUE(AyudaRango(celda));
    EXPECT_EQ(celda, "vi");
    guion_.RespuestasEleccion = {'z'};  // the sign question cancelled
    EXPECT_FALSE(AyudaRango(celda));
    EXPECT_EQ(celda, "vi");
    guion_.RespuestasEleccion = {};
    EXPECT_FALSE(AyudaRango(celda));
    EXPECT_EQ(celda, "vi");

    std::string texto = "Juan";
    guion_.RespuestasEleccion = {'t'};
    // This choice keeps the literal text. It returns false, just as cancelling does, since there
    // is nothing to write back.
    EXPECT_FALSE(AyudaTexto(texto));
    EXPECT_EQ(texto, "Juan");
    EXPECT_FALSE(AyudaTexto(texto));  // cancelled: the user's text stays
    EXPECT_EQ(texto, "Juan");
    guion_.RespuestasEleccion = {'r'};
    ASSERT_TRUE(AyudaTexto(texto));
    EXPECT_EQ(texto, "<BUSCAR> desde 00:00:00/01-01-1900, cada 1 dias, hasta 23:59:59/31-12-1900");
}

TEST_F(Busqueda, SinDialogoSeCancela) {
    ASSERT_EQ(VistaBusqueda, nullptr);
    std::string texto;
    CondicionesBusqueda[1] = Fila("e", "m", "ar");
    AnadirLineaParametro("2", "x");
    EXPECT_EQ(BuscarPorTexto("cartas.dat", "Buscar", texto), mrCancel);
    EXPECT_EQ(texto, ":P:");
    EXPECT_EQ(FilaInicial, 3);  // stored all the same
    EXPECT_EQ(FilaFinal, 3);
}

// ---- The dialog itself ---------------------------------------------------------------

class DialogoBusqueda : public Busqueda {
protected:
    // The state is reset before the windows are built. BuscarPorTexto is never given a window, so
    // building the two is enough for the searches and helps to use them.
    void SetUp() override {
        Busqueda::SetUp();
        menu_ = new TAuxMenu;
        dialogo_ = new TForm3;
    }
    void TearDown() override {
        // The windows go before the base class clears the state and puts the earlier services
        // back.
        delete dialogo_;
        delete menu_;
        Busqueda::TearDown();
    }
    static void Teclear(QLineEdit* e, const QString& texto) {
        // The old text is selected so that the first key replaces it.
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // A double click as the window system sends it: a click, then the double click.
    static void DobleClic(QTableWidget* t, int fila, int columna) {
        // visualRect gives viewport coordinates, so the clicks below go to the viewport and not to
        // the table itself.
        const QPoint p = t->visualRect(t->model()->index(fila, columna)).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    static QString Celda(QTableWidget* t, int fila, int columna) {
        // A cell that was never filled has no item at all; it reads as empty text.
        return t->item(fila, columna) ? t->item(fila, columna)->text() : QString();
    }
    // The item of the open choice window whose text begins with `inicio`.
    static QAbstractButton* Item(TAuxMenu* m, const QString& inicio) {
        for (auto* b : m->Items())
            if (b->text().startsWith(inicio)) return b;
        ADD_FAILURE() << "no item " << inicio.toStdString();
        // The failure is already recorded; a real button is returned so that the caller can still
        // click it.
        return m->Button1;
    }
    TAuxMenu* menu_ = nullptr;
    TForm3* dialogo_ = nullptr;
};

TEST_F(DialogoBusqueda, BusquedaPorTexto) {
    AnadirLineaParametro("3", "zoom=2");
    // The search call below blocks until the dialog closes, so what the user does must be
    // scheduled before it and runs inside its event loop.
    CuandoAparezca<TForm3>([](TForm3* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Buscar por contenido literal"));
        EXPECT_EQ(f->Archivo->text(), QStringLiteral("mgf.dat"));
        EXPECT_FALSE(f->OK->isEnabled());
        EXPECT_EQ(f->OK->toolTip(), QString::fromUtf8("Iniciar la búsqueda"));
        EXPECT_TRUE(f->Abuscar->isEnabled());
        EXPECT_EQ(f->negativo->text(), QStringLiteral("&Siguiente"));
        EXPECT_FALSE(f->negativo->isEnabled());
        EXPECT_EQ(f->buscartexto->text(), QStringLiteral(":P:"));
        EXPECT_EQ(f->buscarastro->rowCount(), 6);
        EXPECT_EQ(f->buscarastro->columnCount(), 6);
        EXPECT_EQ(f->buscarastro->horizontalHeaderItem(0)->text(), QStringLiteral(" Desde (planeta) "));
        EXPECT_EQ(f->buscarastro->horizontalHeaderItem(5)->text(), QStringLiteral(" Dv "));
        EXPECT_EQ(f->repeticiones->text(), QStringLiteral("1"));
        EXPECT_EQ(f->repeticiones->toolTip(), QString::fromUtf8("Número de Replicaciones"));
        const auto anchos = AnchoColumnasBusqueda(f->buscarastro->width());
        for (int c = 0; c < 6; ++c) EXPECT_EQ(f->buscarastro->columnWidth(c), anchos[c]);

        Teclear(f->buscartexto, QStringLiteral("  Jos"));
        f->buscartexto->insert(QString::fromUtf8("é"));  // as an input method types it
        QTest::keyClicks(f->buscartexto, QStringLiteral(" ") + QString(100, QLatin1Char('x')));
        f->buscarastro->setItem(0, 0, new QTableWidgetItem("e"));
        f->buscarastro->setItem(0, 1, new QTableWidgetItem("m"));
        f->buscarastro->setItem(0, 2, new QTableWidgetItem("0/4+3"));
        f->buscarastro->setItem(2, 0, new QTableWidgetItem("j"));
        Teclear(f->desplazamiento, "2");
        Teclear(f->perturbacion, "i3");
        Teclear(f->repeticiones, "10");
        DescribirFigura("Search dialog of mgf.dat: a long literal text, three condition rows (from, to, range) and the shift, "
                        "perturbation and repetition fields");
        Retratar(f, "ventana_busqueda.png");
        Pulsar(f->Abuscar);
    });
    std::string texto;
    EXPECT_EQ(BuscarPorTexto("mgf.dat", "Buscar por contenido literal", texto), mrOk);
    // The text is trimmed first and then cut to 80 characters: "José " takes 5 and leaves 75 for
    // the x. Cutting before trimming would leave only 73.
    EXPECT_EQ(texto, "José "_cp + std::string(75, 'x'));
    EXPECT_EQ(AjustesBusqueda.Desplazamiento, "2");
    EXPECT_EQ(AjustesBusqueda.Perturbacion, "i3");
    EXPECT_EQ(AjustesBusqueda.Repeticiones, "10");
    EXPECT_EQ(FilaInicial, 4);
    EXPECT_EQ(FilaFinal, 5);
    EXPECT_EQ(TablaParametros[4], "e |m |0/4+3 | | |");
    EXPECT_EQ(TablaParametros[5], "j | | | | |");

    // The next search shows what the user left.
    CuandoAparezca<TForm3>([](TForm3* f) {
        // The j is back in its own third row: the dialog keeps the grid as typed, although the
        // stored lines were closed up.
        EXPECT_EQ(Celda(f->buscarastro, 2, 0), QStringLiteral("j"));
        EXPECT_EQ(f->perturbacion->text(), QStringLiteral("i3"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(BuscarPorTexto("mgf.dat", "Buscar", texto), mrCancel);
    EXPECT_EQ(FilaFinal, 5);  // stored also when cancelled
}

TEST_F(DialogoBusqueda, EnterSoloTrasCambiarElTexto) {
    CuandoAparezca<TForm3>([](TForm3* f) {
        QTest::keyClick(f->buscartexto, Qt::Key_Return);
        EXPECT_TRUE(f->isVisible());  // unchanged text: Enter does nothing
        // End drops any selection and puts the cursor after ":P:", so that the typed letters are
        // added and do not replace it.
        QTest::keyClick(f->buscartexto, Qt::Key_End);
        QTest::keyClicks(f->buscartexto, "V:");
        QTest::keyClick(f->buscartexto, Qt::Key_Return);
        EXPECT_FALSE(f->isVisible());
    });
    std::string texto;
    EXPECT_EQ(BuscarPorTexto("cartas.dat", "Buscar", texto), mrOk);
    EXPECT_EQ(texto, ":P:V:");
}

TEST_F(DialogoBusqueda, AyudasConDobleClic) {
    CondicionesBusqueda[0][0] = "h";
    TextoBusqueda = "Juan";
    // Every help opened here is modal too, so its double click returns only once the help has
    // closed. Each reply is therefore scheduled before the click that opens the window, and the
    // cell can be checked right after.
    CuandoAparezca<TForm3>([](TForm3* f) {
        QTableWidget* g = f->buscarastro;
        // Point help on row 2: the harmonic domain also sets the classes.
        CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
            EXPECT_EQ(m->pull->title(), QStringLiteral("Seleccione Desde el punto"));
            EXPECT_EQ(m->Items().size(), 19u);
            DescribirFigura("Point help of the search conditions: the 19 points a condition may start from");
            Retratar(m, "ventana_ayuda_punto.png");
            Pulsar(Item(m, "&D:"));
        });
        DobleClic(g, 1, 0);
        EXPECT_EQ(Celda(g, 1, 0), QStringLiteral("D1-12/2[lhvemjs]"));
        EXPECT_EQ(Celda(g, 1, 5), QStringLiteral("12"));

        // Esc on the point help leaves the cell as it was.
        CuandoAparezca<TAuxMenu>([](TAuxMenu* m) { QTest::keyClick(m, Qt::Key_Escape); });
        DobleClic(g, 0, 0);
        EXPECT_EQ(Celda(g, 0, 0), QStringLiteral("h"));

        // Range help: a sign by its place in the list (Libra shares its letter with Leo).
        CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
            EXPECT_EQ(m->pull->title(), QStringLiteral("Seleccione Rango"));
            CuandoAparezca<TAuxMenu>([](TAuxMenu* m2) {
                EXPECT_EQ(m2->pull->title(), QStringLiteral("Seleccione el Signo"));
                // Items count from 0, so 6 is the seventh sign, Libra.
                Pulsar(m2->Items()[6]);
            });
            Pulsar(Item(m, "&z:"));
        });
        DobleClic(g, 0, 2);
        EXPECT_EQ(Celda(g, 0, 2), QStringLiteral("li"));

        // Houses: all begin with "C"; the eleventh is "co".
        CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
            CuandoAparezca<TAuxMenu>([](TAuxMenu* m2) { Pulsar(m2->Items()[10]); });
            Pulsar(Item(m, "&d:"));
        });
        DobleClic(g, 1, 2);
        EXPECT_EQ(Celda(g, 1, 2), QStringLiteral("co"));

        // Aspect ranges through the harmonic chooser.
        CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
            CuandoAparezca<TAuxMenu>([](TAuxMenu* m2) {
                EXPECT_TRUE(m2->Datos->isVisible());
                // Item 2 is the third harmonic, written with the automatic width seen in
                // TextoDeArmonicos.
                Pulsar(m2->Items()[2]);
            });
            Pulsar(Item(m, "&a:"));
        });
        DobleClic(g, 2, 2);
        EXPECT_EQ(Celda(g, 2, 2), QStringLiteral("0/3+9.2,1/3+9.2,2/3+9.2"));

        // Text help cancelled: the user's text stays; chosen: the series query.
        CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
            EXPECT_EQ(m->pull->title(), QString::fromUtf8("Seleccione Cómo buscar"));
            QTest::keyClick(m, Qt::Key_Escape);
        });
        QTest::mouseDClick(f->buscartexto, Qt::LeftButton);
        EXPECT_EQ(f->buscartexto->text(), QStringLiteral("Juan"));
        CuandoAparezca<TAuxMenu>([](TAuxMenu* m) {
            QTest::keyClick(m, 'r');
            QTest::keyClick(m, Qt::Key_Return);
        });
        QTest::mouseDClick(f->buscartexto, Qt::LeftButton);
        EXPECT_TRUE(f->buscartexto->text().startsWith(QStringLiteral("<BUSCAR> desde 00:00:00/01-01-1900")));
        DescribirFigura("Search dialog after its helps: a sign, a house and an aspect range in the conditions, a date search in "
                        "the text");
        Retratar(f, "ventana_busqueda_ayudas.png");
        Pulsar(f->Cancelar);
    });
    std::string texto;
    EXPECT_EQ(BuscarPorTexto("cartas.dat", "Buscar", texto), mrCancel);
    // The dialog was cancelled, yet the cells written by the helps are stored, including the empty
    // "to" column between its bars.
    EXPECT_EQ(TablaParametros[FilaInicial], "h | |li | | |");
    EXPECT_EQ(TablaParametros[FilaInicial + 1], "D1-12/2[lhvemjs] | |co | | |12");
}

TEST_F(DialogoBusqueda, UnRegistroEncontrado) {
    TRegistroNatal r;
    r.Nombre = "Ana";
    r.Hora = "10:30";
    r.Fecha = "1/2/1950";
    r.Lugar(1).Lugar = "Madrid";
    r.Comentario = ":P:H:";
    EXPECT_EQ(TextoRegistroEncontrado(r), "Ana | 10:30 | 1/2/1950 | Madrid | :P:H:");
    r.Comentario = std::string(300, 'c');
    // The 300-character comment is cut: the other fields and their separators take 34 characters,
    // which leaves 184 for it in a line of 218.
    EXPECT_EQ(TextoRegistroEncontrado(r).size(), 218u);
    r.Comentario = ":P:H:";

    struct Caso {
        const char* boton;
        int resultado;
    };
    // The four buttons are looked up by object name, so renaming one in the dialog breaks this
    // test. Each must close the window with its own result for the search to know whether to go
    // on.
    for (const Caso c : {Caso{"negativo", mrNo}, Caso{"Todos", mrYes}, Caso{"OK", mrOk}, Caso{"Cancelar", mrCancel}}) {
        const std::string boton = c.boton;
        CuandoAparezca<TForm3>([boton](TForm3* f) {
            EXPECT_EQ(f->windowTitle(), QString::fromUtf8("¿Es éste?"));
            EXPECT_EQ(f->encontrado->toPlainText(), QStringLiteral("Ana | 10:30 | 1/2/1950 | Madrid | :P:H:"));
            EXPECT_FALSE(f->buscartexto->isEnabled());
            EXPECT_FALSE(f->buscarastro->isEnabled());
            EXPECT_TRUE(f->OK->isEnabled());
            EXPECT_EQ(f->OK->toolTip(), QString::fromUtf8("Aceptar éste. Terminar la búsqueda"));
            EXPECT_FALSE(f->Abuscar->isEnabled());
            EXPECT_TRUE(f->negativo->isEnabled());
            // The window looks the same in all four passes, so one picture is enough.
            if (boton == "negativo") {
                DescribirFigura("Search dialog stopped at a found record (the question is in the title bar, not "
                                "captured): the record's line below, the conditions greyed");
                Retratar(f, "ventana_busqueda_registro.png");
            }
            Pulsar(f->findChild<QPushButton*>(QString::fromLatin1(boton.c_str())));
        });
        EXPECT_EQ(BuscarPorCondiciones(r, "cartas.dat", "¿Es éste?"_cp), c.resultado) << c.boton;
        // The text and the grid are disabled only while the question is up. They must be usable
        // again afterwards, because the same dialog serves the next search.
        EXPECT_TRUE(dialogo_->buscartexto->isEnabled());
        EXPECT_TRUE(dialogo_->buscarastro->isEnabled());
    }
}

}  // namespace
