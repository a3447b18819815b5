// The chart options and configuration commands of the real main window,
// driven headless with scripted dialogs: the coordinate and zodiac check
// boxes, the house systems, the harmonic, sub-harmonic and age spin buttons,
// the progression style, synastry, the menu switches, the input boxes, the
// planetary nodes, the page parameters, the part definitions and the
// harmogram panel's model buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>

#include "chartdrawing/enlaces.h"
#include "entorno_shell.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "foundations/tablascompartidas.h"
#include "foundations/utilidades.h"
#include "chartdrawing/listapuntos.h"
#include "foundations/ventanas/TMLista.h"
#include "nataldata/ventanas/TGeode.h"
#include "platform/qt1252.h"
#include "platform/texto1252.h"
#include "shell/comandosopciones.h"
#include "shell/interprete.h"
#include "shell/recalculo.h"
#include "shell/ventanas/TForm1.h"

using namespace prueba_shell;

namespace {

// Q and T convert between the program's own byte strings and Qt's QString. The tests therefore
// type and compare field texts in the encoding that the commands themselves use.
QString Q(const char* t) { return AQString(t); }
std::string T(const QLineEdit* e) { return DeQString(e->text()); }

// Only a positive sense presses the upper half; zero or a negative one presses the lower. It is a
// real mouse click on the inner button, so the handlers run as they do for a user.
void Pulsar(TBotonGiro* g, int sentido) { QTest::mouseClick(sentido > 0 ? g->Arriba : g->Abajo, Qt::LeftButton); }

// The selection list counts from 1 to NumPuntosSeleccion, so index 0 is skipped. Copying it into a
// vector lets one comparison check the number of codes, their order and their text together.
std::vector<std::string> CodigosSeleccion() {
    std::vector<std::string> v;
    for (int i = 1; i <= NumPuntosSeleccion; ++i) v.push_back(ListaSeleccionPuntos[i]);
    return v;
}

}  // namespace

// Crear opens the window and installs a page hook that counts instead of drawing. The tests then
// act on the widgets and read the program's global variables, which outlive the window, so
// whatever a test hooks in has to be taken out again in TearDown.
class ComandosOpciones : public EntornoShell {
protected:
    ValoresSueltos sueltos;
    void TearDown() override {
        // The window goes first, while the hooks and the base environment still stand. The hooks
        // are then emptied because their lambdas refer to this fixture or to locals of the test,
        // and the base class tears down its own part last.
        ventana.reset();
        GanchosPagina() = TGanchosPagina{};
        GanchosComandos() = TGanchosComandos{};
        EntornoShell::TearDown();
    }

    // The main window with a one-element page that counts its drawings.
    TForm1* Crear() {
        // The window belongs to the fixture and callers get a plain pointer, good until TearDown.
        // The wait for exposure is an EXPECT because ASSERT macros return without a value and
        // cannot stand in a function that returns a pointer.
        ventana = std::make_unique<TForm1>();
        ventana->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        // With a single element on the page, one drawing of the page calls the hook once, so the
        // counter equals the number of page drawings.
        DisenoActual = {"carta"};
        GanchosPagina().DibujarElementoEnCelda = [this](const std::string&, const std::string&, const std::string&,
                                                        TContextoElemento&) { ++dibujos; };
        return ventana.get();
    }

    std::unique_ptr<TForm1> ventana;
    // Each test runs on a new fixture object and so starts at 0. Tests that loop over cases set it
    // back themselves before every case.
    int dibujos = 0;
};

// ---- Check boxes and houses -------------------------------------------------------------

TEST_F(ComandosOpciones, CasillasDeCoordenadasYZodiaco) {
    TForm1* f = Crear();
    using Casilla = QCheckBox* TForm1::*;
    // One case is a series of clicks from a clean state, the three options they must leave, and
    // the boxes that must end up checked. For example, UseAR then UseACIMUT ends in ModoHorizontal
    // with only UseACIMUT checked, because the second box replaces the first.
    struct Caso {
        std::vector<Casilla> clics;
        int modo, sideral, helio;
        std::vector<Casilla> marcadas;
    };
    const Caso casos[] = {
        {{&TForm1::UseAR}, ModoAscensionRecta, 0, 0, {&TForm1::UseAR}},
        {{&TForm1::UseAR, &TForm1::UseACIMUT}, ModoHorizontal, 0, 0, {&TForm1::UseACIMUT}},
        {{&TForm1::UseAR, &TForm1::UseACIMUT, &TForm1::UseACIMUT}, ModoEcliptica, 0, 0, {}},
        {{&TForm1::UseDOM, &TForm1::UseAR}, ModoAscensionRecta, 0, 0, {&TForm1::UseAR}},
        // Sidereal clears the coordinate boxes; turned off it changes nothing else.
        {{&TForm1::UseAR, &TForm1::UseSider}, ModoEcliptica, 1, 0, {&TForm1::UseSider}},
        {{&TForm1::UseACIMUT, &TForm1::UseSider, &TForm1::UseSider}, ModoEcliptica, 0, 0, {}},
        // A coordinate box clears sidereal.
        {{&TForm1::UseSider, &TForm1::UseDOM}, ModoDomal, 0, 0, {&TForm1::UseDOM}},
        {{&TForm1::UseHelio, &TForm1::UseAR}, ModoAscensionRecta, 0, 1, {&TForm1::UseHelio, &TForm1::UseAR}},
        {{&TForm1::UseHelio, &TForm1::UseHelio}, ModoEcliptica, 0, 0, {}},
    };
    const Casilla todas[] = {&TForm1::UseHelio, &TForm1::UseSider, &TForm1::UseAR, &TForm1::UseACIMUT,
                             &TForm1::UseDOM};
    for (std::size_t k = 0; k < std::size(casos); ++k) {
        SCOPED_TRACE(k);
        const Caso& c = casos[k];
        // The boxes are cleared before the options and the counter are reset, so anything that
        // unchecking sets off is wiped out before the clicks that count.
        for (Casilla x : todas) (f->*x)->setChecked(false);
        OpcionesCarta = OpcionesCartaPorDefecto();
        dibujos = 0;
        for (Casilla x : c.clics) QTest::mouseClick(f->*x, Qt::LeftButton);
        EXPECT_EQ(OpcionesCarta.Modo, c.modo);
        EXPECT_EQ(OpcionesCarta.Sideral, c.sideral);
        EXPECT_EQ(OpcionesCarta.Helio, c.helio);
        // All five boxes are checked, not just the expected ones, so a box that should have been
        // cleared by another one but stayed checked also fails.
        for (Casilla x : todas) {
            const bool esperada = std::find(c.marcadas.begin(), c.marcadas.end(), x) != c.marcadas.end();
            EXPECT_EQ((f->*x)->isChecked(), esperada) << DeQString((f->*x)->text());
        }
        // One drawing is due for each click, including the click that unchecks a box: UseHelio
        // pressed twice draws twice although the options end where they began.
        EXPECT_EQ(dibujos, int(c.clics.size()));
    }
}

// The button goes round ten systems in a fixed order. The test walks the whole circle first, then
// looks at how KOCH and the domal box exclude each other, from either side.
TEST_F(ComandosOpciones, SistemasDeCasasYDomal) {
    TForm1* f = Crear();
    // The round starts at PLAC, so the tenth click returns there and the eleventh shows that the
    // circle closes, back at HTAU, which is system 1.
    const char* vuelta[] = {"HTAU", "KOCH", "TOPO", "=ASC", "=MED", "REGI", "CAMP", "AR_M", "MORI", "PLAC", "HTAU"};
    EXPECT_EQ(f->casas->text(), "PLAC");
    for (const char* titulo : vuelta) {
        QTest::mouseClick(f->casas, Qt::LeftButton);
        EXPECT_EQ(f->casas->text(), titulo);
        // The system in force must follow the chosen one at every click, even though no drawing
        // takes place in between.
        EXPECT_EQ(SistemaCasasVigente, SistemaCasas);
    }
    EXPECT_EQ(SistemaCasas, 1);
    // Nothing is drawn unless "Calcular S&iempre al Cambiar" is on.
    EXPECT_EQ(dibujos, 0);

    // At KOCH the domal box does not stay checked and nothing is drawn.
    QTest::mouseClick(f->casas, Qt::LeftButton);
    ASSERT_EQ(f->casas->text(), "KOCH");
    QTest::mouseClick(f->UseDOM, Qt::LeftButton);
    EXPECT_FALSE(f->UseDOM->isChecked());
    EXPECT_EQ(OpcionesCarta.Modo, ModoEcliptica);
    EXPECT_EQ(dibujos, 0);

    // With the domal box checked the button skips KOCH.
    QTest::mouseClick(f->casas, Qt::LeftButton);
    QTest::mouseClick(f->UseDOM, Qt::LeftButton);
    ASSERT_TRUE(f->UseDOM->isChecked());
    ASSERT_EQ(f->casas->text(), "TOPO");
    // Seven clicks from TOPO pass =ASC, =MED, REGI, CAMP, AR_M and MORI and end at PLAC, so the
    // next two clicks cross the place where KOCH would come.
    for (int i = 0; i < 7; ++i) QTest::mouseClick(f->casas, Qt::LeftButton);
    EXPECT_EQ(f->casas->text(), "PLAC");
    // From here on a change of houses draws by itself. The counter is cleared afterwards because
    // checking the domal box has already drawn.
    f->CalcularSiempre1->trigger();
    dibujos = 0;
    QTest::mouseClick(f->casas, Qt::LeftButton);
    EXPECT_EQ(f->casas->text(), "HTAU");
    QTest::mouseClick(f->casas, Qt::LeftButton);
    EXPECT_EQ(f->casas->text(), "TOPO");
    // TOPO is number 3: HTAU is 1 and the skipped KOCH keeps its number 2, so skipping moves the
    // number by two. The two clicks give two drawings.
    EXPECT_EQ(SistemaCasasVigente, 3);
    EXPECT_EQ(dibujos, 2);
}

// ---- Harmonic, sub-harmonic, age, progression style ---------------------------------------------

TEST_F(ComandosOpciones, ArmonicoYSubarmonico) {
    TForm1* f = Crear();
    struct Caso {
        TBotonGiro* TForm1::*boton;
        int sentido;
        const char* armonico;
        const char* onda;
        int dibujos;
    };
    // The cases are steps of one sequence, not independent: each starts from the values the one
    // before it left, beginning at harmonic 1 and sub-harmonic 1. The third presses down at
    // harmonic 1, so neither the value nor the drawing count moves.
    const Caso casos[] = {
        {&TForm1::SpinButton1, 1, "2", "1", 1},
        {&TForm1::SpinButton1, -1, "1", "1", 1},
        {&TForm1::SpinButton1, -1, "1", "1", 0},  // never below 1
        {&TForm1::MoveWave, -1, "1", "0", 1},
        {&TForm1::MoveWave, -1, "1", "-1", 1},  // no lower bound
        {&TForm1::MoveWave, 1, "1", "0", 1},
    };
    for (const Caso& c : casos) {
        dibujos = 0;
        Pulsar(f->*c.boton, c.sentido);
        EXPECT_EQ(T(f->Armonico), c.armonico);
        EXPECT_EQ(T(f->OndaArm), c.onda);
        // The field and the variable are compared separately, since a button that rewrote only the
        // text would leave the chart calculated with the old number.
        EXPECT_EQ(ArmonicoActual, TextoAReal(c.armonico, 0));
        EXPECT_EQ(Subarmonico, TextoAReal(c.onda, 0));
        EXPECT_EQ(dibujos, c.dibujos);
    }
    // Typing: a harmonic or sub-harmonic that is no number is ignored (a
    // drawing names it); an empty sub-harmonic is 1.
    f->Armonico->setText("7.5");
    // setText emits textChanged, so the variable is updated at once without Enter or a
    // recalculation. "siete" stays in the field while 7.5 stays in use.
    f->Armonico->setText("siete");
    EXPECT_EQ(ArmonicoActual, 7.5);
    f->OndaArm->setText("3");
    f->OndaArm->setText("x");
    EXPECT_EQ(Subarmonico, 3.0);
    f->OndaArm->setText("");
    EXPECT_EQ(Subarmonico, 1.0);
    // Outside the chart page the harmonic steps without drawing; the sub-harmonic draws.
    f->Estrellas1->trigger();
    dibujos = 0;
    // The field still says "siete", so the step has to start from the value in use: 7.5 plus 1
    // gives 8.5, and the field is rewritten with it.
    Pulsar(f->SpinButton1, 1);
    EXPECT_EQ(T(f->Armonico), "8.5");
    EXPECT_EQ(dibujos, 0);
    Pulsar(f->MoveWave, 1);
    EXPECT_EQ(dibujos, 0);  // the star map is drawn, not the page
    // The emptied field had set the sub-harmonic to 1, and the step up from there shows 2.
    EXPECT_EQ(T(f->OndaArm), "2");
}

// The fields read before a drawing ("Armónico", "Subarm.", "Edad", "Ciclo")
// at their bounds, just past them and at 99999999999: a value outside is
// named with its range before anything is drawn, and the values in use stay.
TEST_F(ComandosOpciones, CamposFueraDeRangoSeRehusanSinDibujar) {
    // The scripted services log the text of a message but not its kind, so this subclass notes the
    // kind as well and passes the call on. Registro and tipos then describe the same messages in
    // the same order.
    struct Registrador : ServiciosGuionados {
        int Mensaje(const std::string& texto, TipoMensaje tipo, int botones) override {
            tipos.push_back(tipo);
            return ServiciosGuionados::Mensaje(texto, tipo, botones);
        }
        std::vector<TipoMensaje> tipos;
    } propios;
    // The recording services are a local object, so the former pointer is kept for the last line
    // of the test to put back.
    Servicios* antes = InstalarServicios(&propios);
    TForm1* f = Crear();
    using Campo = QLineEdit* TForm1::*;
    struct Caso {
        Campo campo;
        const char* texto;
        bool dibuja;
        std::string aviso;  // drawn: empty
        double valor = 0;   // drawn: the value the field gives
    };
    // Each field has its own range text, and the cases join it to the part that names the field
    // and its value. Literals with accents carry the _cp suffix so that they match the encoding of
    // the messages; plain ASCII ones do without it.
    const std::string rango = ": escriba un número entre -1000000 y 1000000."_cp;
    const std::string edad = ": escriba un número entre -20000 y 20000."_cp;
    const std::string fechaOEdad = ": escriba una fecha (dd-mm-aaaa) o una edad entre -20000 y 20000 años."_cp;
    const std::string ciclo = ": escriba un número entre -1000 y 1000."_cp;
    const std::string periodo =
        ": escriba años (12), meses (1m), días (30d) o vueltas de un cuerpo (3xl) entre -1000 y 1000 años."_cp;
    const std::string fecha = "\"Fecha de Nacimiento\" \"31/2/2020\" no es una fecha válida: escriba día/mes/año "
                              "(1/6/1851), un día que tenga ese mes, años entre -200000 y 200000."_cp;
    const std::string latitud = "\"Latitud Geográfica\" \"95N\" no es una latitud válida: escriba grados:minutos "
                                "con N o S (37:36 N), hasta 90 grados."_cp;
    // One day as a fraction of a year of 365.2422 days. By it 365000d is about 999.34 years and is
    // accepted, while 366000d is 1002.07 years and passes the limit of 1000.
    const double dia = 1 / 365.2422;
    // The dated age can be followed by hand: from 1/6/1851 to 1/6/1951 there are 36524 days, as
    // 1900 was no leap year, and the hour between local and universal time adds 1/24. That makes
    // about 99.9995 years, not a round 100.
    const Caso casos[] = {
        {&TForm1::Armonico, "1000000", true, "", 1000000},
        {&TForm1::Armonico, "-1000000", true, "", -1000000},
        {&TForm1::Armonico, "1000000.5", false, "\"Armónico\" vale 1000000.5"_cp + rango},
        {&TForm1::Armonico, "99999999999", false, "\"Armónico\" vale 99999999999"_cp + rango},
        {&TForm1::Armonico, "siete", false, "\"Armónico\" \"siete\" no es un número"_cp + rango},
        {&TForm1::OndaArm, "-1000000", true, "", -1000000},
        {&TForm1::OndaArm, "-1000001", false, "\"Subarm.\" vale -1000001" + rango},
        {&TForm1::OndaArm, "99999999999", false, "\"Subarm.\" vale 99999999999" + rango},
        // No number is refused as in "Armónico"; empty, the band's 1.
        {&TForm1::OndaArm, "abc", false, "\"Subarm.\" \"abc\" no es un número"_cp + rango},
        {&TForm1::OndaArm, "", true, "", 1},
        // The record's fields: named by their hint, with the text typed and what they take.
        {&TForm1::Fecha, "31/2/2020", false, fecha},
        {&TForm1::Latitud, "95N", false, latitud},
        {&TForm1::EdadActual, "20000", true, "", 20000},
        {&TForm1::EdadActual, "-20000", true, "", -20000},
        {&TForm1::EdadActual, "20000.5", false, "\"Edad\" vale 20000.5" + edad},
        {&TForm1::EdadActual, "-20001", false, "\"Edad\" vale -20001" + edad},
        {&TForm1::EdadActual, "99999999999", false, "\"Edad\" vale 99999999999" + edad},
        {&TForm1::EdadActual, "tres", false, "\"Edad\" \"tres\" no es un número"_cp + edad},
        // Empty, the age in use stays.
        {&TForm1::EdadActual, "", true, "", 3},
        // A date is the age at it: born 1/6/1851 at noon an hour west, the
        // date read at the same clock time in universal time.
        {&TForm1::EdadActual, "1/6/1951", true, "", (36524 + 1.0 / 24) * dia},
        {&TForm1::EdadActual, "45/7/1990", false, "\"Edad\" \"45/7/1990\" no es una fecha válida"_cp + fechaOEdad},
        {&TForm1::EdadActual, "1/6/31851", false, "\"Edad\" vale 1/6/31851, 30000 años"_cp + fechaOEdad},
        {&TForm1::DurCiclo, "1000", true, "", 1000},
        {&TForm1::DurCiclo, "-1000", true, "", -1000},
        {&TForm1::DurCiclo, "1000.5", false, "\"Ciclo\" vale 1000.5" + ciclo},
        {&TForm1::DurCiclo, "99999999999", false, "\"Ciclo\" vale 99999999999" + ciclo},
        // Empty, one year, as a bare unit is one of it.
        {&TForm1::DurCiclo, "", true, "", 1},
        {&TForm1::DurCiclo, "30d", true, "", 30 * dia},
        {&TForm1::DurCiclo, "365000d", true, "", 365000 * 0.0027379092558307886},
        {&TForm1::DurCiclo, "366000d", false, "\"Ciclo\" vale 366000d, 1002.07 años"_cp + periodo},
        {&TForm1::DurCiclo, "99999999999d", false, "\"Ciclo\" vale 99999999999d, 2.73791e+08 años"_cp + periodo},
        {&TForm1::DurCiclo, "doce", false, "\"Ciclo\" \"doce\" no es un periodo" + periodo},
    };
    // Finds the variable that belongs to a field by comparing member pointers. Whatever is not one
    // of the first three falls through to CicloProfecciones; Fecha and Latitud would too, but
    // their cases are all refused and never ask for a value.
    auto enUso = [](Campo c) -> double& {
        return c == &TForm1::Armonico  ? ArmonicoActual
               : c == &TForm1::OndaArm ? Subarmonico
               : c == &TForm1::EdadActual ? EdadDirecciones
                                          : CicloProfecciones;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Every case starts with valid text in all six fields, so a refusal can only come from the
        // field under test and not from what the previous case typed.
        f->Fecha->setText("1/6/1851");
        f->Latitud->setText("37:36 N");
        f->Armonico->setText("5");
        f->OndaArm->setText("2");
        f->EdadActual->setText("3");
        f->DurCiclo->setText("12");
        // A case that was drawn leaves its own age or cycle in use, for example 20000, so both
        // variables are also put back to match their fields.
        EdadDirecciones = 3;
        CicloProfecciones = 12;
        // The logs and the counter are cleared after the fields are filled, so only the next text
        // and the recalculation are measured.
        propios.Registro.clear();
        propios.tipos.clear();
        dibujos = 0;
        (f->*c.campo)->setText(Q(c.texto));
        Recalcular();
        EXPECT_EQ(dibujos, c.dibuja ? 1 : 0);
        if (c.dibuja) {
            EXPECT_TRUE(propios.Registro.empty());
            // The tolerance is in years and is finer than the hour in the date case, which is
            // about 0.000114 years, so an error in the time zone would still show.
            EXPECT_NEAR(enUso(c.campo), c.valor, 1e-6);
            continue;
        }
        // Exactly one message must appear, which rules out both a silent refusal and a second
        // warning for the same field.
        ASSERT_EQ(propios.Registro.size(), 1u);
        EXPECT_EQ(propios.Registro[0], "mensaje: " + c.aviso);
        EXPECT_EQ(propios.tipos[0], TipoMensaje::Aviso);
        // All four values are checked, not just the one whose field was refused: a bad text in one
        // field must not let the others be half taken over.
        EXPECT_EQ(ArmonicoActual, 5.0);
        EXPECT_EQ(Subarmonico, 2.0);
        EXPECT_EQ(EdadDirecciones, 3.0);
        EXPECT_EQ(CicloProfecciones, 12.0);
    }
    InstalarServicios(antes);
}

TEST_F(ComandosOpciones, EdadParaDirecciones) {
    // The clock is fixed at a moment in November 2023, about 2023.87, so that the age asked for by
    // the double click at the end has a known answer.
    servicios.AhoraFijo = 1700000000;
    TForm1* f = Crear();
    struct Caso {
        TBotonGiro* TForm1::*boton;
        int sentido;
        double edad;
    };
    // The steps in years: one day is about 0.0027379 and 27.32158213 days about 0.0748040.
    const double dia = 1 / 365.2422, mes = 27.32158213 / 365.2422;
    const Caso casos[] = {
        {&TForm1::SpinButton2, 1, 1.0},
        {&TForm1::SpinButton3, 1, 1.0 + dia},
        {&TForm1::SpinButton4, -1, 1.0 + dia - mes},
        {&TForm1::SpinButton2, -1, dia - mes},
    };
    // The steps add up from age 0: plus a year, plus a day, minus the longer step, minus a year.
    // The end is about -0.0720661, so an age may become negative.
    for (const Caso& c : casos) {
        Pulsar(f->*c.boton, c.sentido);
        // The variable must keep full precision while the field shows seven decimals. Stepping
        // from the rounded text would lose about 0.000000009 at the second step and fail this
        // comparison.
        EXPECT_DOUBLE_EQ(EdadDirecciones, c.edad);
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.7f", c.edad);
        EXPECT_EQ(T(f->EdadActual), texto);
    }
    // After a page without age keywords only the field changes.
    EXPECT_EQ(dibujos, 0);
    // Set by hand in place of drawing a page that uses the age; from now on a step of the age also
    // draws.
    PaginaUsaEdad = true;
    Pulsar(f->SpinButton2, 1);
    EXPECT_EQ(dibujos, 1);
    // The down buttons stop at -19999.
    MostrarEdad(-19999.0);
    // Another year down would give -20000, which the field accepts when typed, but the button
    // leaves the age as it is and draws nothing.
    Pulsar(f->SpinButton2, -1);
    EXPECT_EQ(EdadDirecciones, -19999.0);
    EXPECT_EQ(dibujos, 1);
    // A double click gives the current record's age today.
    QTest::mouseDClick(f->EdadActual, Qt::LeftButton);
    EXPECT_NEAR(EdadDirecciones, 2023.87 - 1851.42, 0.02);
    EXPECT_EQ(dibujos, 1);
}

// The styles go round by number, with 0 after 4: the button starts at "s", style 3, and shows x, a
// blank, t and r before it returns to "s". None of the five clicks draws.
TEST_F(ComandosOpciones, EstiloDeProgresion) {
    TForm1* f = Crear();
    EXPECT_EQ(f->EstiloProg->text(), "s");
    const char* letras[] = {"x", " ", "t", "r", "s"};
    const int estilos[] = {4, 0, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(f->EstiloProg, Qt::LeftButton);
        EXPECT_EQ(f->EstiloProg->text(), letras[i]);
        EXPECT_EQ(EstiloProgresion, estilos[i]);
    }
    EXPECT_EQ(dibujos, 0);
}

TEST_F(ComandosOpciones, SinastriaPorMenuYBoton) {
    TForm1* f = Crear();
    std::string visto;
    // Replaces the counting hook with one that also keeps the wheel design of the last drawing,
    // because the count alone could not tell a wheel with synastry from one without.
    GanchosPagina().DibujarElementoEnCelda = [&](const std::string&, const std::string&, const std::string&,
                                                 TContextoElemento& c) {
        ++dibujos;
        visto = c.DisenoRueda;
    };
    QTest::mouseClick(f->sinonoff, Qt::LeftButton);
    EXPECT_TRUE(f->Sinastra1->isChecked());
    EXPECT_EQ(visto, "47a1x2,13z1,25p1,25p2/1");
    // The button switched synastry on and the menu item switches it off, which shows that both
    // work on the same state and that the item's mark tells it in either case.
    f->Sinastra1->trigger();
    EXPECT_FALSE(f->Sinastra1->isChecked());
    EXPECT_EQ(visto, "5,2,3/M,1");
    EXPECT_EQ(dibujos, 2);
    // Outside the chart page only the mark changes.
    f->Estrellas1->trigger();
    dibujos = 0;
    QTest::mouseClick(f->sinonoff, Qt::LeftButton);
    EXPECT_TRUE(f->Sinastra1->isChecked());
    EXPECT_EQ(dibujos, 0);
}

// ---- Menu switches ----------------------------------------------------------------------------

TEST_F(ComandosOpciones, InterruptoresDelMenu) {
    TForm1* f = Crear();
    f->CalcularSiempre1->trigger();
    EXPECT_TRUE(CalcularSiempre);
    EXPECT_TRUE(f->CalcularSiempre1->isChecked());
    f->CalcularSiempre1->trigger();
    EXPECT_FALSE(CalcularSiempre);
    EXPECT_FALSE(f->CalcularSiempre1->isChecked());
    EXPECT_EQ(dibujos, 0);

    // The screen colour: the first recalculation turns it to colour; the item toggles 1 and 2.
    f->Calcular->click();
    ASSERT_EQ(ModoColorPantalla, 2);
    f->PantallaenColor1->trigger();
    EXPECT_EQ(ModoColorPantalla, 1);
    EXPECT_EQ(ColorPantallaElegido, 1);
    EXPECT_FALSE(f->PantallaenColor1->isChecked());
    // The current device must take the new mode along with the setting, or the two would disagree
    // until the device was set up again.
    EXPECT_EQ(DispositivoActual.ModoColor, 1);
    f->PantallaenColor1->trigger();
    EXPECT_EQ(ModoColorPantalla, 2);
    EXPECT_TRUE(f->PantallaenColor1->isChecked());
    EXPECT_EQ(dibujos, 3);

    dibujos = 0;
    f->IndicadorparaGrises1->trigger();
    EXPECT_TRUE(IndicadorGrises);
    EXPECT_TRUE(f->IndicadorparaGrises1->isChecked());
    f->GlifosenNegro1->trigger();
    EXPECT_TRUE(GlifosEnNegro);
    // The mark does not follow the variable here: GlifosEnNegro is true while the item is
    // unchecked, so neither can be read off the other as with the item for greys.
    EXPECT_FALSE(f->GlifosenNegro1->isChecked());
    f->Fuenteparadibujo1->trigger();
    EXPECT_EQ(FuenteSimbolosDibujo, "Astrology");
    EXPECT_EQ(f->Fuenteparadibujo1->text(), "Fuente para dibu&jo: Astrology");
    // Changing the font also changes which character stands for a point, so the letter table is
    // tested and not only the font's name.
    EXPECT_EQ(GlifoDeLetraActual('h'), "M");
    f->Fuenteparadibujo1->trigger();
    EXPECT_EQ(f->Fuenteparadibujo1->text(), "Fuente para dibu&jo: Astro");
    EXPECT_EQ(dibujos, 4);
    // Outside the chart page they draw nothing.
    f->Estrellas1->trigger();
    dibujos = 0;
    // Both switches were on and go back to off, so the values do change; only the drawing is left
    // out.
    f->IndicadorparaGrises1->trigger();
    f->GlifosenNegro1->trigger();
    f->Fuenteparadibujo1->trigger();
    EXPECT_FALSE(IndicadorGrises);
    EXPECT_FALSE(f->IndicadorparaGrises1->isChecked());
    EXPECT_FALSE(GlifosEnNegro);
    EXPECT_EQ(dibujos, 0);
}

// ---- Input boxes ------------------------------------------------------------------------------

TEST_F(ComandosOpciones, CajasDeTexto) {
    // The single definition here serves as a probe: when a command reloads the parts, exactly one
    // point appears in the list emptied before each case.
    Escribir(trabajo / "partes.mod", "ael  ' fortuna\r\n");
    TForm1* f = Crear();
    const std::string largo(50, 'x');
    // A case names the menu item, the scripted reply and the variable of the program that has to
    // take it. The variable is held by pointer because it is read only after the command has run.
    struct Caso {
        QAction* TForm1::*item;
        const char* respuesta;  // "\x1b" cancels
        const char* pregunta;   // caption and prompt of the input box
        const std::string* valor;
        const char* esperado;
        const char* titulo;     // caption of the item afterwards (null: not shown there)
        int dibujos;
        bool recargaPartes;
    };
    // The cancelled case keeps "lhv" from the case before it and still expects one drawing. The
    // reply of 50 letters is cut to the length that its list holds.
    const Caso casos[] = {
        {&TForm1::PlanetasqueseDibujan1, "lhv", "Lista de Planetas que se dibujan|Planetas", &PuntosDibujados, "lhv",
         "Planetas que se &Dibujan: lhv", 1, false},
        {&TForm1::PlanetasqueseDibujan1, "\x1b", "Lista de Planetas que se dibujan|Planetas", &PuntosDibujados, "lhv",
         "Planetas que se &Dibujan: lhv", 1, false},
        {&TForm1::PlanetasqueseNumeran1, largo.c_str(), "Lista de Planetas que se numeran|Planetas", &PuntosNumerados,
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", nullptr, 1, false},
        {&TForm1::PlanetasqueseAspectan1, "em", "Planetas que Reciben Aspectos|Planetas", &PuntosReceptores, "em",
         "Planetas que &Reciben Aspectos: em", 1, true},
        {&TForm1::PlanetasqueEmitenAspectos1, "jsu", "Planetas que Emiten Aspectos|Planetas", &PuntosEmisores, "jsu",
         "Planetas que &Emiten Aspectos: jsu", 1, true},
        {&TForm1::DinmicaArmnica1, "elh", "Planetas que figuran en la Rueda Pitagórica|Planetas"_cp,
         &DominiosArmonicos, "elh", "Dominios &Armónicos: elh"_cp, 1, true},
        {&TForm1::ComposicindelaRueda1, "chr", "Opciones|[w,c,B,h,>,g,0,r,v,n,d,p,m,f]", &ComposicionRueda, "chr",
         "&Composición de la Rueda: chr"_cp, 1, false},
        {&TForm1::PeriododeTiempoparatrnsitos1, "hoy-10:1:20:hv", "Especificador de Periodo|inicio:paso:número:letras (hoy-31:1:62:hvemjNsunp)"_cp,
         &PeriodoTransitos, "hoy-10:1:20:hv", "Periodo de &Tiempo para tránsitos: hoy-10:1:20:hv"_cp, 0, false},
        {&TForm1::AjustarArmonicas1, "0.5 auto", "Escala para Ondas Armónicas|<valor> auto"_cp, &EscalaOndas,
         "0.5 auto", "Escala para &Ondas Armónicas: 0.5 auto"_cp, 0, false},
        {&TForm1::ArmnicosActivos1, "1-7/x3", "Armónicos Activos por Defecto|<1,2,3, ...>"_cp, &ArmonicosActivosDibujo,
         "1-7", "Armónicos Acti&vos: 1-7"_cp, 0, true},
        {&TForm1::OpcionesparaFlorArmonica1, "neg qad", "Opciones para la Flor Armónica|Valor (HELIO/helio/neg)"_cp,
         &TextoGuante, "neg qad", nullptr, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pregunta);
        servicios.Registro.clear();
        servicios.RespuestasTexto = {c.respuesta};
        dibujos = 0;
        VaciarListaPuntos();
        (f->*c.item)->trigger();
        // One entry in the log means that the input box was the only dialog and no warning
        // followed it.
        ASSERT_EQ(servicios.Registro.size(), 1u);
        EXPECT_EQ(servicios.Registro[0], std::string("texto: ") + c.pregunta);
        EXPECT_EQ(*c.valor, c.esperado);
        if (c.titulo) {
            EXPECT_EQ((f->*c.item)->text(), Q(c.titulo));
        }
        EXPECT_EQ(dibujos, c.dibujos);
        EXPECT_EQ(NumPuntosSeleccion, c.recargaPartes ? 1 : 0);
    }
    // The reply "1-7/x3" is split at the slash: "1-7" became the list and its caption, and the
    // rest, slash included, is kept apart here.
    EXPECT_EQ(SufijoArmonicosActivos, "/x3");

    // The colour for black: prefilled with the current one, read back as a colour.
    servicios.Registro.clear();
    // Replies are used up in order: the first command takes red, and the second is cancelled and
    // must leave red in place.
    servicios.RespuestasTexto = {"(255,0,0)", "\x1b"};
    f->ElNegroes1->trigger();
    EXPECT_EQ(ColorNegro, RGB(255, 0, 0));
    EXPECT_EQ(f->ElNegroes1->text(), "El Negro es (R,G,&B): 255,  0,  0");
    f->ElNegroes1->trigger();
    EXPECT_EQ(ColorNegro, RGB(255, 0, 0));
    EXPECT_EQ(servicios.Registro[0], "texto: El color Negro será|(R,G,B)"_cp);

    // Red, green and blue at their bounds and past them (a component past 255
    // would wrap into another colour): refused with the component's range,
    // the colour in use stays. Names and hue texts are no numbers to check.
    struct Color {
        const char* respuesta;
        TColor color;
        std::string aviso;  // empty: taken
    };
    const std::string entre = ": escriba un número entero entre 0 y 255."_cp;
    // The third component takes all that follows the second comma, so "(0,0,0,7)" fails on "B"
    // with "0,7". A word that is no known colour name is read as "R" in full.
    const Color colores[] = {
        {"(0,255,0)", RGB(0, 255, 0), ""},
        {"255,255,255", RGB(255, 255, 255), ""},
        {"( 12 , 34 , 56 )", RGB(12, 34, 56), ""},
        {"verde", RGB(0, 255, 0), ""},
        {"<240,1,1>", ColorHsb(240, 1, 1), ""},
        {"(256,0,0)", 0, "\"R\" vale 256" + entre},
        {"(0,-1,0)", 0, "\"G\" vale -1" + entre},
        {"(0,0,99999999999)", 0, "\"B\" vale 99999999999" + entre},
        {"(0,0,1.5)", 0, "\"B\" vale 1.5" + entre},
        {"(0,0,0,7)", 0, "\"B\" \"0,7\" no es un número"_cp + entre},
        {"grisazul", 0, "\"R\" \"grisazul\" no es un número"_cp + entre},
    };
    for (const Color& c : colores) {
        SCOPED_TRACE(c.respuesta);
        // None of the replies gives this colour, so a refused reply that changed anything at all
        // would be noticed.
        ColorNegro = RGB(1, 2, 3);
        servicios.Registro.clear();
        servicios.RespuestasTexto = {c.respuesta};
        f->ElNegroes1->trigger();
        if (c.aviso.empty()) {
            EXPECT_EQ(ColorNegro, c.color);
            // The question itself is the first entry in the log, so one entry means taken without
            // a warning and two mean refused.
            EXPECT_EQ(servicios.Registro.size(), 1u);
            continue;
        }
        EXPECT_EQ(ColorNegro, RGB(1, 2, 3));
        ASSERT_EQ(servicios.Registro.size(), 2u);
        EXPECT_EQ(servicios.Registro[1], "mensaje: " + c.aviso);
    }
    EXPECT_EQ(dibujos, 0);
}

TEST_F(ComandosOpciones, NodosPlanetarios) {
    TForm1* f = Crear();
    struct Caso {
        const char* respuesta;
        std::vector<std::string> codigos;
    };
    // Letters before the slash ask for the two nodes, those after it for the axis: "js/u" gives
    // "/<j", "/>j", "/<s", "/>s" and "/+u". The cancelled case repeats the codes of "ju", and the
    // empty reply removes them all.
    const Caso casos[] = {
        {"js/u", {"/ael", "/<j", "/>j", "/<s", "/>s", "/+u"}},
        // Without "/" every letter gives both nodes and the axis; the old node codes go.
        {"ju", {"/ael", "/<j", "/>j", "/<u", "/>u", "/+j", "/+u"}},
        {"\x1b", {"/ael", "/<j", "/>j", "/<u", "/>u", "/+j", "/+u"}},
        {"", {"/ael"}},
    };
    VaciarListaPuntos();
    // An entry that is not a node code. It has to stay at the head of the list through all the
    // cases, which shows that only the node codes are replaced.
    EditarListaPuntos('+', "ael");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        servicios.RespuestasTexto = {c.respuesta};
        dibujos = 0;
        f->NodosPlanetarios1->trigger();
        EXPECT_EQ(CodigosSeleccion(), c.codigos);
        // Each reply draws once, the cancelled one included.
        EXPECT_EQ(dibujos, 1);
    }
    EXPECT_EQ(NodosPlanetarios, "");
    EXPECT_EQ(f->NodosPlanetarios1->text(), "Nodos &Planetarios: ");
    servicios.RespuestasTexto = {"js/u"};
    f->NodosPlanetarios1->trigger();
    EXPECT_EQ(f->NodosPlanetarios1->text(), "Nodos &Planetarios: js/u");
}

// ---- Page parameters and part definitions -------------------------------------------------------

TEST_F(ComandosOpciones, PartesDefinidosSinArchivoEmpiezanVacios) {
    TForm1* f = Crear();
    TMLista editor;
    ASSERT_FALSE(fs::exists(trabajo / "partes.mod"));
    for (QAction* item : {f->PartesDefinidos1, f->PartesDefinidos2}) {
        SCOPED_TRACE(DeQString(item->text()));
        // The first round writes the definitions, so they are deleted again to let the second menu
        // item start from nothing as well.
        fs::remove(trabajo / "partes.mod");
        // The callback is set up before the item is triggered because the command does not return
        // until its dialog has been closed.
        CuandoAparezcaModal([](QDialog* d) {
            auto* m = dynamic_cast<TMLista*>(d);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->windowTitle(), "Archivo de Partes Activos");
            EXPECT_EQ(m->Lista->rowCount(), 1);  // one empty row
            EXPECT_TRUE(m->Lista->item(0, 2) == nullptr || m->Lista->item(0, 2)->text().trimmed().isEmpty());
            // Column 2 holds the code and column 3 its comment. The table takes ownership of the
            // new items, so nothing has to delete them here.
            m->Lista->setItem(0, 2, new QTableWidgetItem("ael"));
            m->Lista->setItem(0, 3, new QTableWidgetItem("fortuna"));
            m->Vale->click();
        });
        item->trigger();
        EXPECT_TRUE(servicios.Registro.empty());
        EXPECT_EQ(LeerTodo(trabajo / "partes.mod"), "ael    ' fortuna\r\n");
        // The second round expects a single "/ael" too, so confirming the editor replaces the
        // earlier entry and does not add another.
        EXPECT_EQ(CodigosSeleccion(), std::vector<std::string>{"/ael"});
    }
    // Cancelled, nothing is written and the list stays.
    CuandoAparezcaModal([](QDialog* d) {
        auto* m = static_cast<TMLista*>(d);
        EXPECT_EQ(m->Lista->item(0, 2)->text().trimmed(), "ael");
        m->Lista->setItem(0, 2, new QTableWidgetItem("hjs"));
        m->Cancelar->click();
    });
    f->PartesDefinidos1->trigger();
    EXPECT_EQ(LeerTodo(trabajo / "partes.mod"), "ael    ' fortuna\r\n");
    EXPECT_EQ(CodigosSeleccion(), std::vector<std::string>{"/ael"});
    EXPECT_EQ(dibujos, 0);
}

TEST_F(ComandosOpciones, PartesDefinidosHastaLaPrimeraQueFalla) {
    Escribir(trabajo / "partes.mod", "ael ' uno\r\n\r\nhjs ' tres\r\n");
    TForm1* f = Crear();
    TMLista editor;
    CuandoAparezcaModal([](QDialog* d) {
        auto* m = static_cast<TMLista*>(d);
        // The empty line counts as a row of its own in the editor, which is why it is still there
        // after saving.
        EXPECT_EQ(m->Lista->rowCount(), 3);
        m->Vale->click();
    });
    f->PartesDefinidos2->trigger();
    // The empty line stops the expansion; the file keeps all three.
    EXPECT_EQ(CodigosSeleccion(), std::vector<std::string>{"/ael"});
    // Saving writes the lines anew: the code is padded to a fixed width before the comment mark,
    // while the empty line stays empty.
    EXPECT_EQ(LeerTodo(trabajo / "partes.mod"), "ael    ' uno\r\n\r\nhjs    ' tres\r\n");
}

TEST_F(ComandosOpciones, MargenesDePagina) {
    TForm1* f = Crear();
    TMLista editor;
    const TListaParametros antes = ParametrosPagina;
    ASSERT_FALSE(antes.empty());
    // Cancelling comes first, while the parameters are still untouched. The two rounds also use
    // different menu items, so both are seen to open the same editor.
    for (bool vale : {false, true}) {
        SCOPED_TRACE(vale);
        CuandoAparezcaModal([vale](QDialog* d) {
            auto* m = static_cast<TMLista*>(d);
            EXPECT_EQ(m->windowTitle(), Q("Márgenes de Página"_cp));
            m->Lista->item(0, 2)->setText("7");
            (vale ? m->Vale : m->Cancelar)->click();
        });
        (vale ? f->MrgenesdePgina2 : f->MrgenesdePgina1)->trigger();
        std::string valor;
        // The key is read from the first row of the editor's cells, so the test does not depend on
        // which parameter happens to come first.
        const std::string clave = Recortar(EditorLista.Celdas[0][0]);
        BuscarEnListaParametros(ParametrosPagina, clave, valor);
        if (vale) {
            EXPECT_EQ(Recortar(valor), "7");
        } else {
            EXPECT_EQ(ParametrosPagina, antes);
        }
    }
    EXPECT_EQ(dibujos, 0);
}

// A page parameter the page cannot use (a margin wider than the sheet, a
// letter factor of nothing, the zodiac ring's latitude at the pole, a word) is
// named with its range, and the editor comes back as typed; nothing is kept
// until every number is usable, and "Cancelar" then leaves the parameters.
TEST_F(ComandosOpciones, ParametrosDePaginaFueraDeRangoVuelvenAlEditor) {
    TForm1* f = Crear();
    TMLista editor;
    struct Caso {
        const char* clave;
        const char* valor;
        std::string aviso;  // "" when the value is kept
    };
    // The accepted values lie on the limits or are empty: "10" for the upper margin passes and
    // "10.5" is refused with the range 0 to 10, as -89 passes and 90 does not for SBN.
    const Caso casos[] = {
        {"sup", "10", ""},
        {"der", "0", ""},
        {"PF8", "", ""},
        {"SBN", "-89", ""},
        {"sup", "10.5", "\"Margen Superior\" vale 10.5: escriba un número entre 0 y 10."_cp},
        {"izq", "-1", "\"Margen Izquierdo\" vale -1: escriba un número entre 0 y 10."_cp},
        {"TFR", "0", "\"Letras (en cartas)\" vale 0: escriba un número entre 0.1 y 10."_cp},
        {"SBN", "90", "\"Semidiámetro en Zodiaco\" vale 90: escriba un número entre -89 y 89."_cp},
        {"ZF7", "99999999999", "\"Letras (en Zodiaco)\" vale 99999999999: escriba un número entre 1 y 72."_cp},
        {"BST", "seis", "\"Latitud de Estrellas\" \"seis\" no es un número: escriba un número entre 0 y 90."_cp},
    };
    // Looks a row up by its trimmed key in column 0, so the cases do not rely on the order of the
    // rows. A missing key is reported with ADD_FAILURE because a lambda that returns a value
    // cannot use ASSERT.
    auto fila = [](TMLista* m, const char* clave) {
        for (int r = 0; r < m->Lista->rowCount(); ++r)
            if (Recortar(DeQString(m->Lista->item(r, 0)->text())) == clave) return r;
        ADD_FAILURE() << "no row " << clave;
        return 0;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clave) + "=" + c.valor);
        // An accepted value stays in the parameters, so the defaults are restored first and the
        // copy for comparison is taken only afterwards.
        ParametrosPorDefecto();
        const TListaParametros antes = ParametrosPagina;
        servicios.Registro.clear();
        bool devuelto = false;
        CuandoAparezcaModal([&](QDialog* d) {
            auto* m = static_cast<TMLista*>(d);
            m->Lista->item(fila(m, c.clave), 2)->setText(c.valor);
            // The editor comes back within the same command, so its second callback has to be
            // waiting before the first one is confirmed. Capturing by reference works because the
            // command ends before these locals do.
            if (!c.aviso.empty())
                CuandoAparezcaModal([&](QDialog* d2) {
                    auto* m2 = static_cast<TMLista*>(d2);
                    devuelto = true;
                    EXPECT_EQ(DeQString(m2->Lista->item(fila(m2, c.clave), 2)->text()), c.valor);
                    m2->Cancelar->click();
                });
            m->Vale->click();
        });
        f->MrgenesdePgina2->trigger();
        std::string valor;
        BuscarEnListaParametros(ParametrosPagina, c.clave, valor);
        if (c.aviso.empty()) {
            EXPECT_TRUE(servicios.Registro.empty());
            EXPECT_EQ(Recortar(valor), c.valor);
        } else {
            // Without this flag a missing second dialog would go unnoticed, as the checks inside
            // its callback would simply not run.
            EXPECT_TRUE(devuelto);
            ASSERT_EQ(servicios.Registro.size(), 1u);
            EXPECT_EQ(servicios.Registro[0], "mensaje: " + c.aviso);
            EXPECT_EQ(ParametrosPagina, antes);
        }
    }
    EXPECT_EQ(dibujos, 0);
}

// ---- Harmogram panel ----------------------------------------------------------------------

TEST_F(ComandosOpciones, BotonesDelModeloDeHarmograma) {
    TForm1* f = Crear();
    struct Guardado {
        std::string comentario, archivo;
        int columnas = 0;
    } guardado;
    std::vector<std::string> columnas;
    // Stands in for the saving of the model and keeps only what it is given: comment, path and
    // number of columns.
    GanchosComandos().GuardarModeloArmonograma = [&](const std::string& comentario, TRejillaTextos& r,
                                                     const std::string& archivo) {
        guardado = {comentario, archivo, r.Columnas()};
    };
    // Insertions and removals go into one list as "+5" or "-5", so their order is tested along
    // with the column.
    GanchosComandos().InsertarColumnaModelo = [&](TRejillaTextos&, int c) { columnas.push_back("+" + std::to_string(c)); };
    GanchosComandos().SuprimirColumnaModelo = [&](TRejillaTextos&, int c) { columnas.push_back("-" + std::to_string(c)); };
    f->DHComentario->setText("ciclos lentos");
    f->DHModelo->setText("viejo.dhq");
    // Set without a final slash; the path proposed in the dialog still has one between the folder
    // and "viejo.dhq".
    CarpetaHarmogramas = (trabajo / "modelos").string();

    // Cancelled: nothing.
    servicios.RespuestasArchivo = {""};
    f->DHMSave->click();
    EXPECT_TRUE(guardado.archivo.empty());
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_EQ(servicios.Registro[0], "guardar: Archivo para guardar Gráfico|Modelos de Dinámica (*.DHQ)|*.DHQ|"_cp +
                                         (trabajo / "modelos").string() + "/viejo.dhq");
    // A name without extension gets ".DHQ"; its folder becomes the harmogram folder.
    const std::string otra = (trabajo / "otra").string();
    servicios.RespuestasArchivo = {otra + "/nuevo"};
    f->DHMSave->click();
    EXPECT_EQ(guardado.archivo, otra + "/nuevo.DHQ");
    EXPECT_EQ(guardado.comentario, "ciclos lentos");
    EXPECT_EQ(guardado.columnas, 16);
    // The chosen path is divided: the field shows only the name, and the folder is kept separately
    // with its final slash.
    EXPECT_EQ(T(f->DHModelo), "nuevo.DHQ");
    EXPECT_EQ(CarpetaHarmogramas, otra + "/");

    // The column of the current cell, counted from 0, is what both buttons pass on. The hooks
    // leave the grid as it is, so the second button still finds column 5.
    f->DHWhat->setCurrentCell(3, 5);
    f->InsCol->click();
    f->SupCol->click();
    EXPECT_EQ(columnas, (std::vector<std::string>{"+5", "-5"}));
}
