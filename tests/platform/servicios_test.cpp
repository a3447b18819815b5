/*
 * Asks the platform's questions (messages, texts, choices, files, printing) first with no services
 * installed, then from scripted queues, then through real Qt dialogs. The first two kinds of test
 * go through Plataforma(), which answers from the object last given to InstalarServicios, so they
 * keep the previous pointer and put it back at the end. The Qt tests call ServiciosQt directly.
 * Its dialogs hold the caller until they close, so the click that answers one is prepared with a
 * timer before the question is asked.
 */
#include "platform/fabricalienzos.h"
#include "platform/mapabits_qt.h"
#include "platform/servicios.h"
#include "platform/servicios_qt.h"
#include "platform/texto1252.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(Servicios, BeforeInstallingNobodyAnswers) {
    Servicios* previo = InstalarServicios(nullptr);
    std::string v = "sin cambio";
    EXPECT_FALSE(Plataforma().PedirTexto("t", "p", v));
    EXPECT_EQ(v, "sin cambio");
    EXPECT_EQ(Plataforma().Elegir("x", "a:Uno;"), 0);
    // With nobody to answer, a confirmation comes out as cancel, so no caller takes silence for a
    // yes.
    EXPECT_EQ(Plataforma().Mensaje("?", TipoMensaje::Confirmacion, mbYes | mbNo | mbCancel), mrCancel);
    EXPECT_FALSE(Plataforma().DialogoImprimir({}).Aceptado);
    std::uint32_t t0 = Plataforma().Ticks();
    EXPECT_GE(Plataforma().Ticks(), t0);
    EXPECT_GT(Plataforma().AhoraUTC(), std::time_t(1600000000));
    InstalarServicios(previo);
}

TEST(Servicios, ScriptedAnswersInOrderThenCancel) {
    ServiciosGuionados g;
    g.RespuestasMensaje = {mrYes};
    // The escape character stands for a cancelled box: PedirTexto returns false and v keeps "42".
    // The third request finds the queue empty and also returns false.
    g.RespuestasTexto = {"42", "\x1b"};
    g.RespuestasEleccion = {'t'};
    // Opening and saving share this queue: DialogoAbrir takes "cartas.dat" and DialogoGuardar the
    // empty name, which counts as cancelled and leaves nombre alone.
    g.RespuestasArchivo = {"cartas.dat", ""};
    OpcionesImpresion pdf;
    pdf.Aceptado = true;
    pdf.ArchivoPDF = "p.pdf";
    g.RespuestasImpresion = {pdf};
    g.TicksFijos = 1234;
    Servicios* previo = InstalarServicios(&g);
    EXPECT_EQ(&Plataforma(), &g);

    EXPECT_EQ(Plataforma().Mensaje("¿Seguro?"_cp, TipoMensaje::Confirmacion, mbYes | mbNo), mrYes);
    EXPECT_EQ(Plataforma().Mensaje("otra", TipoMensaje::Informacion, mbOK), mrCancel);
    std::string v = "1";
    EXPECT_TRUE(Plataforma().PedirTexto("Armónico"_cp, "Valor", v));
    EXPECT_EQ(v, "42");
    EXPECT_FALSE(Plataforma().PedirTexto("Armónico"_cp, "Valor", v));
    EXPECT_EQ(v, "42");
    EXPECT_FALSE(Plataforma().PedirTexto("x", "y", v));
    EXPECT_EQ(Plataforma().Elegir("Serie", "z:Cancelar;t:Serie Temporal;"), 't');
    EXPECT_EQ(Plataforma().Elegir("Serie", "z:Cancelar;"), 0);
    std::string nombre = "a.dat";
    EXPECT_TRUE(Plataforma().DialogoAbrir("Abrir", "Cartas|*.dat", nombre));
    EXPECT_EQ(nombre, "cartas.dat");
    EXPECT_FALSE(Plataforma().DialogoGuardar("Guardar", "Cartas|*.dat", nombre));
    EXPECT_EQ(nombre, "cartas.dat");
    OpcionesImpresion r = Plataforma().DialogoImprimir({});
    EXPECT_TRUE(r.Aceptado);
    EXPECT_EQ(r.ArchivoPDF, "p.pdf");
    EXPECT_FALSE(Plataforma().DialogoImprimir({}).Aceptado);
    EXPECT_EQ(Plataforma().Ticks(), 1234u);

    ASSERT_GE(g.Registro.size(), 5u);
    // Questions are logged in the order asked, answered or not: "otra" found no answer but still
    // holds place 1, so the first text request is at 2.
    EXPECT_EQ(g.Registro[0], "mensaje: " + std::string("¿Seguro?"_cp));
    EXPECT_EQ(g.Registro[2], "texto: " + std::string("Armónico"_cp) + "|Valor");
    EXPECT_EQ(InstalarServicios(previo), &g);
}

// A name typed without an extension in the PDF dialog still gives a PDF file.
TEST(Servicios, PDFNameGetsItsExtension) {
    struct Caso {
        const char* nombre;
        const char* archivo;
    };
    // Only the last part of the path decides. The dot in "carpeta.d/hoja" belongs to the folder,
    // so .pdf is added; a leading dot is no extension, a final dot is not doubled, and a path with
    // no file name stays as it is.
    const Caso casos[] = {
        {"densidad", "densidad.pdf"},
        {"/tmp/salida/densidad", "/tmp/salida/densidad.pdf"},
        {"densidad.", "densidad.pdf"},
        {"densidad.pdf", "densidad.pdf"},
        {"hoja.PDF", "hoja.PDF"},
        {"hoja.v2", "hoja.v2"},
        {"c:\\tzq\\hoja", "c:\\tzq\\hoja.pdf"},
        {"carpeta.d/hoja", "carpeta.d/hoja.pdf"},
        {"/tmp/.oculto", "/tmp/.oculto.pdf"},
        {"", ""},
        {"/tmp/", "/tmp/"},
    };
    for (const Caso& c : casos) EXPECT_EQ(ArchivoPDFConExtension(c.nombre), c.archivo) << c.nombre;
}

TEST(ServiciosQt, FileFiltersBecomeQtNameFilters) {
    struct Caso {
        std::string entrada;
        QString esperado;
    } casos[] = {
        {"Cartas|*.dat", "Cartas (*.dat *.DAT)"},
        {"Todos|*.*", "Todos (*)"},
        {"Diseños|*.scr|Texto|*.txt;*.zil", QString::fromUtf8("Diseños (*.scr *.SCR);;Texto (*.txt *.TXT *.zil *.ZIL)")},
        {"Mapa de bits|*.BMP", "Mapa de bits (*.BMP *.bmp)"},
        {"", ""},
    };
    // FiltroQt takes Windows-1252 bytes, so the accented entry is replaced by its _cp form; the
    // expected QString is built from UTF-8.
    casos[2].entrada = "Diseños|*.scr|Texto|*.txt;*.zil"_cp;
    for (const Caso& c : casos) EXPECT_EQ(ServiciosQt::FiltroQt(c.entrada), c.esperado) << c.entrada;
}

// Runs `accion` on the modal dialog once it shows.
void AlAparecerDialogo(std::function<void(QWidget*)> accion) {
    // On the heap because it must outlive this function; it fires every 10 ms until a modal widget
    // is there.
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, accion]() {
        if (QWidget* w = QApplication::activeModalWidget()) {
            t->stop();
            // A plain delete would destroy this lambda, and accion with it, while it is still
            // running.
            t->deleteLater();
            accion(w);
        }
    });
    t->start(10);
}

TEST(ServiciosQt, LetteredChoiceIsCaptionedAndAnswersTheLetter) {
    AsegurarAplicacionQt();
    ServiciosQt s;
    QString titulo;
    QStringList opciones;
    AlAparecerDialogo([&](QWidget* w) {
        titulo = w->windowTitle();
        auto botones = w->findChildren<QRadioButton*>();
        for (auto* b : botones) opciones << b->text();
        // The second button is "Serie Temporal", whose letter 't' must come back once OK is
        // pressed.
        botones.at(1)->click();
        w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(s.Elegir("Gráfico"_cp, "z:Cancelar;t:Serie Temporal;e:Espectro;"_cp), 't');
    EXPECT_EQ(titulo, QString::fromUtf8("Seleccione Gráfico"));
    EXPECT_EQ(opciones, (QStringList{"Cancelar", "Serie Temporal", "Espectro"}));

    AlAparecerDialogo([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(s.Elegir("x", "a:Uno;b:Dos;"), 0);
}

TEST(ServiciosQt, MessageBoxAnswersTheButtonPressed) {
    AsegurarAplicacionQt();
    ServiciosQt s;
    QString texto;
    AlAparecerDialogo([&](QWidget* w) {
        // The cast is unchecked: the modal widget has to be the QMessageBox that Mensaje opens.
        auto* caja = static_cast<QMessageBox*>(w);
        texto = caja->text();
        caja->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(s.Mensaje("¿Guardar los cambios?"_cp, TipoMensaje::Confirmacion, mbYes | mbNo | mbCancel), mrNo);
    EXPECT_EQ(texto, QString::fromUtf8("¿Guardar los cambios?"));

    std::uint32_t t0 = s.Ticks();
    EXPECT_LT(t0, 100000u);
    EXPECT_GE(s.Ticks(), t0);
}

}  // namespace
