// Every standard dialog the program opens speaks Spanish and is as wide as its
// texts: message boxes, questions, input boxes, the lettered choice, file
// open/save and the printer dialogs.
#include "platform/fabricalienzos.h"
#include "platform/preguntas.h"
#include "platform/servicios.h"
#include "platform/servicios_qt.h"
#include "platform/texto1252.h"
#include "platform/qt1252.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QElapsedTimer>

#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

// English words Qt's dialogs would show untranslated.
const QRegularExpression kIngles(QStringLiteral(
    "\\b(OK|Cancel|Yes|Open|Save|Close|Print|Properties|Options|Apply|Help|Reset|Abort|Retry|Ignore|Discard|"
    "Choose|Look in|File name|Files of type|Back|Forward|Detail View|List View|Create New Folder|Orientation|"
    "Portrait|Landscape|Paper|Margins|Printer|Pages|Copies)\\b"));

// Visible button and label texts of a shown dialog, '&' removed.
QStringList TextosVisibles(QWidget* w) {
    QStringList r;
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(w) && !b->text().isEmpty()) r << b->text().remove(QLatin1Char('&'));
    for (auto* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && !l->text().isEmpty()) r << l->text().remove(QLatin1Char('&'));
    return r;
}

QStringList Inglesas(const QStringList& textos) {
    QStringList r;
    for (const QString& t : textos)
        if (kIngles.match(t).hasMatch()) r << t;
    return r;
}

// Runs `accion` on the modal dialog once it shows (then it must close it).
QTimer* AlAparecerDialogo(std::function<void(QWidget*)> accion) {
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, accion]() {
        if (QWidget* w = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            accion(w);
        }
    });
    t->start(10);
    return t;
}

class DialogosEspanol : public ::testing::Test {
protected:
    void SetUp() override {
        AsegurarAplicacionQt();
        InstalarEspanolQt();
    }
    // Looks at the dialog that `abrir` shows, then cancels it; `mostrado`
    // says whether one showed (the page set-up refuses a PDF printer).
    QStringList Mirar(const std::function<void()>& abrir, bool& mostrado) {
        QStringList textos;
        mostrado = false;
        QPointer<QTimer> t = AlAparecerDialogo([&](QWidget* w) {
            mostrado = true;
            textos = TextosVisibles(w);
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            else w->close();
        });
        abrir();
        if (t) delete t.data();
        return textos;
    }
};

TEST_F(DialogosEspanol, NoStandardDialogShowsEnglish) {
    ServiciosQt s;
    struct Caso {
        const char* que;
        std::function<void()> abrir;
    };
    std::string nombre = "pagina.bmp";
    OpcionesImpresion o;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    const std::vector<Caso> casos = {
        {"mensaje", [&] { s.Mensaje("Hecho", TipoMensaje::Informacion, mbOK); }},
        {"pregunta", [&] { s.Mensaje("¿Guardar?"_cp, TipoMensaje::Confirmacion, mbYes | mbNo | mbCancel); }},
        {"reintentar", [&] { s.Mensaje("Falta", TipoMensaje::Error, mbAbort | mbRetry | mbIgnore); }},
        {"texto", [&] { std::string v = "1"; s.PedirTexto("Armónico"_cp, "Valor", v); }},
        {"eleccion", [&] { s.Elegir("Gráfico"_cp, "a:Uno;b:Dos;"); }},
        {"abrir", [&] { s.DialogoAbrir("Abrir", "Textos|*.txt", nombre); }},
        {"guardar", [&] { s.DialogoGuardar("Archivar", "Mapa de bits|*.bmp", nombre); }},
        {"configurar", [&] { s.DialogoConfigurarImpresora(o); }},
        {"imprimir", [&] { QPrintDialog d(&pdf); d.exec(); }},
        {"pagina", [&] { QPageSetupDialog d(&pdf); d.exec(); }},
    };
    int vistos = 0;
    for (const Caso& c : casos) {
        bool mostrado = false;
        const QStringList textos = Mirar(c.abrir, mostrado);
        if (!mostrado) continue;
        ++vistos;
        EXPECT_FALSE(textos.isEmpty()) << c.que;
        EXPECT_EQ(Inglesas(textos), QStringList()) << c.que << ": " << textos.join(QStringLiteral(" | ")).toStdString();
    }
    // Only the page set-up may stay away headless (it needs a real printer).
    EXPECT_GE(vistos, int(casos.size()) - 2);
}

// A question whose "Sí" loses data answers "No" to Enter; the others keep
// the usual default, "Sí".
TEST_F(DialogosEspanol, EnterAnswersNoWhereAskedTo) {
    ServiciosQt s;
    const struct {
        int botones;
        int conEnter;
    } casos[] = {
        {mbYes | mbNo | mbNoPorDefecto, mrNo},
        {mbYes | mbNo | mbCancel | mbNoPorDefecto, mrNo},
        {mbYes | mbNo, mrYes},
        {mbYes | mbNo | mbCancel, mrYes},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botones);
        AlAparecerDialogo([](QWidget* w) {
            QKeyEvent pulsar(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(w, &pulsar);
        });
        EXPECT_EQ(s.Mensaje("¿Borrar 3 fichas?"_cp, TipoMensaje::Confirmacion, c.botones), c.conEnter);
    }
}

TEST_F(DialogosEspanol, InputBoxIsAsWideAsItsTitle) {
    ServiciosQt s;
    const std::string titulo = "Incremento en la Hora (<d>.<h>:<m>:<s> ó <d>d, <h>h, <m>m, <s>s)"_cp;
    QSize tamano;
    QString visible;
    AlAparecerDialogo([&](QWidget* w) {
        tamano = w->size();
        visible = w->windowTitle();
        static_cast<QDialog*>(w)->reject();
    });
    std::string v = "1:00";
    EXPECT_FALSE(s.PedirTexto(titulo, "Incremento", v));
    const int ancho = QFontMetrics(QApplication::font()).horizontalAdvance(AQString(titulo));
    EXPECT_GE(tamano.width(), ancho) << "the caption would be cut";
    EXPECT_EQ(visible, AQString(titulo));
}

TEST_F(DialogosEspanol, FileDialogsOpenInTheWorkingFolderThenWhereTheUserChose) {
    QTemporaryDir trabajo, otra;
    const QString antes = QDir::currentPath();
    QDir::setCurrent(trabajo.path());
    ServiciosQt s;
    QDir::setCurrent(antes);

    QString carpeta;
    AlAparecerDialogo([&](QWidget* w) {
        auto* d = static_cast<QFileDialog*>(w);
        carpeta = d->directory().absolutePath();
        d->selectFile(QDir(otra.path()).filePath(QStringLiteral("uno.bmp")));
        static_cast<QDialog*>(d)->accept();
    });
    // A proposal carrying the program's folder still opens in the working folder.
    std::string nombre = "/usr/share/cartabel/dibujo.bmp";
    ASSERT_TRUE(s.DialogoGuardar("Archivar", "Mapa de bits|*.bmp", nombre));
    EXPECT_EQ(carpeta, QDir(trabajo.path()).absolutePath());
    EXPECT_EQ(s.CarpetaDialogos(), QDir(otra.path()).absolutePath());

    AlAparecerDialogo([&](QWidget* w) {
        carpeta = static_cast<QFileDialog*>(w)->directory().absolutePath();
        static_cast<QDialog*>(w)->reject();
    });
    std::string otro = "geo.dat";
    EXPECT_FALSE(s.DialogoAbrir("Buscar", "Lugares|*.dat", otro));
    EXPECT_EQ(carpeta, QDir(otra.path()).absolutePath());
}

// The names a file dialog's list shows, once its folder was read (the file
// model reads in the background); sorted, folders included.
QStringList NombresListados(QFileDialog* d, const QStringList& esperados) {
    auto* vista = d->findChild<QListView*>(QStringLiteral("listView"));
    if (!vista || !vista->model()) return {QStringLiteral("?")};
    QStringList r;
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        r.clear();
        const QModelIndex raiz = vista->rootIndex();
        for (int i = 0; i < vista->model()->rowCount(raiz); ++i)
            r << vista->model()->index(i, 0, raiz).data().toString();
        r.sort();
        // A little longer when what is wanted is there: a name left out
        // that the model had not read yet would show later.
        if (reloj.elapsed() > 5000 || (r == esperados && reloj.elapsed() > 300)) return r;
    }
}

// While SinListarArchivos names them, a dialog over a folder holding both
// the user's natal files and the program's own ".dat" files lists the
// natal files and sub-folders only, whatever the letter case of either;
// without it, everything its filter takes. A saving dialog does the same.
TEST_F(DialogosEspanol, FileDialogsLeaveOutTheProgramsOwnFiles) {
    QTemporaryDir trabajo;
    const QString antes = QDir::currentPath();
    QDir::setCurrent(trabajo.path());
    ServiciosQt s;
    QDir::setCurrent(antes);
    QDir carpeta(trabajo.path());
    for (const char* nombre : {"gente.dat", "MAS.DAT", "JupTie.dat", "__dance.DAT", "DAYSSN2.dat", "notas.txt"}) {
        QFile f(carpeta.filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(carpeta.mkdir(QStringLiteral("viejos.dat")));
    const QStringList todos = {QStringLiteral("DAYSSN2.dat"), QStringLiteral("JupTie.dat"), QStringLiteral("MAS.DAT"),
                               QStringLiteral("__dance.DAT"), QStringLiteral("gente.dat"), QStringLiteral("viejos.dat")};
    const QStringList natales = {QStringLiteral("MAS.DAT"), QStringLiteral("gente.dat"), QStringLiteral("viejos.dat")};
    struct Caso {
        const char* que;
        bool ocultar;
        bool guardar;
        QStringList esperados;
    };
    const Caso casos[] = {
        {"open, hiding", true, false, natales},
        {"save, hiding", true, true, natales},
        {"open, nothing hidden", false, false, todos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::optional<SinListarArchivos> propios;
        if (c.ocultar) propios.emplace(std::vector<std::string>{"JupTie.dat", "__Dance.dat", "dayssn2.dat"});
        QStringList listados;
        AlAparecerDialogo([&](QWidget* w) {
            listados = NombresListados(static_cast<QFileDialog*>(w), c.esperados);
            static_cast<QDialog*>(w)->reject();
        });
        std::string nombre = "Cartas.dat";
        if (c.guardar)
            EXPECT_FALSE(s.DialogoGuardar("Archivar Datos Natales", "Datos Natales (*.dat)|*.DAT", nombre));
        else
            EXPECT_FALSE(s.DialogoAbrir("Abrir", "Archivos Natales (*.DAT)|*.dat", nombre));
        EXPECT_EQ(listados.join(QLatin1Char(' ')).toStdString(), c.esperados.join(QLatin1Char(' ')).toStdString());
    }
    EXPECT_TRUE(SinListarArchivos::Nombres().empty());
}

}  // namespace
