/*
 * Shows the program's messages, questions, file dialogs and print dialogs with Qt widgets, and
 * turns the answers back into the program's own strings, letters and result codes. Text enters Qt
 * through AQString and leaves through DeQString. Both file dialogs run through
 * EjecutarDialogoArchivo and share carpetaDialogos_, which moves to the folder of each file
 * accepted. Button texts come from one table: the dialogs built here apply it themselves, and an
 * event filter on the application applies it to those Qt builds. InstalarEspanolQt sets that
 * filter, so it needs the application object to exist first.
 */
#include "platform/servicios_qt.h"

#include "platform/mapabits_qt.h"
#include "platform/preguntas.h"
#include "platform/qt1252.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTranslator>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <vector>

namespace {

// Asked anew for each dialog, so one opened from another dialog is a child of that one. Null when
// no window of the program is active; the dialog then has no parent.
QWidget* Padre() { return QApplication::activeWindow(); }

const QString kTitulo = QStringLiteral("Cartabel");

// The letter Elegir returns and the text its radio button shows.
struct OpcionLetra {
    char letra;
    std::string texto;
};

// "z:Cancelar;t:Serie Temporal;" -> (z, Cancelar), (t, Serie Temporal).
std::vector<OpcionLetra> LeerOpciones(const std::string& items) {
    std::vector<OpcionLetra> r;
    std::size_t i = 0;
    while (i < items.size()) {
        std::size_t fin = items.find(';', i);
        // The last item needs no closing ';'. It runs to the end of the text, and i then lies past
        // the end and stops the loop.
        if (fin == std::string::npos) fin = items.size();
        std::string item = items.substr(i, fin - i);
        i = fin + 1;
        // An empty item, as between the two marks of ";;", has no first character for item[0]
        // below.
        if (item.empty()) continue;
        std::size_t dos = item.find(':');
        // A colon separates letter and text just when it is the second character. "t:Serie" gives
        // (t, Serie); "tSerie" gives (t, erie); a lone "t" serves as both letter and text.
        if (dos == 1)
            r.push_back({item[0], item.substr(2)});
        else
            r.push_back({item[0], item.size() > 1 ? item.substr(1) : item});
    }
    return r;
}

// A value that is none of the buttons Mensaje can offer counts as mrCancel, so the caller gets a
// known code for each way the box can close.
int ResultadoDeBoton(QMessageBox::StandardButton b) {
    switch (b) {
        case QMessageBox::Ok: return mrOk;
        case QMessageBox::Cancel: return mrCancel;
        case QMessageBox::Yes: return mrYes;
        case QMessageBox::No: return mrNo;
        case QMessageBox::Abort: return mrAbort;
        case QMessageBox::Retry: return mrRetry;
        case QMessageBox::Ignore: return mrIgnore;
        default: return mrCancel;
    }
}

// Spanish text of each standard button; Qt's own catalogue leaves some of
// them (and all of them when it is missing) in English.
struct TextoBoton {
    // QMessageBox gives the same numeric value to each of these buttons, which is what lets
    // TraducirBotonesEstandar cast this field for message boxes.
    QDialogButtonBox::StandardButton boton;
    const char* texto;
};
// The texts are UTF-8 and must be read with fromUtf8. '&' marks the letter that works as the
// keyboard shortcut, so two buttons likely to share a dialog should not mark the same one.
const TextoBoton kBotonesEspanol[] = {
    {QDialogButtonBox::Ok, "Aceptar"},
    {QDialogButtonBox::Cancel, "Cancelar"},
    {QDialogButtonBox::Yes, "&Sí"},
    {QDialogButtonBox::No, "&No"},
    {QDialogButtonBox::YesToAll, "Sí a &todo"},
    {QDialogButtonBox::NoToAll, "N&o a todo"},
    {QDialogButtonBox::Abort, "&Abortar"},
    {QDialogButtonBox::Retry, "&Reintentar"},
    {QDialogButtonBox::Ignore, "&Ignorar"},
    {QDialogButtonBox::Close, "&Cerrar"},
    {QDialogButtonBox::Open, "&Abrir"},
    {QDialogButtonBox::Save, "&Guardar"},
    {QDialogButtonBox::SaveAll, "Guardar t&odo"},
    {QDialogButtonBox::Discard, "&Descartar"},
    {QDialogButtonBox::Apply, "A&plicar"},
    {QDialogButtonBox::Reset, "&Restablecer"},
    {QDialogButtonBox::RestoreDefaults, "&Valores predeterminados"},
    {QDialogButtonBox::Help, "Ay&uda"},
};

// Dialogs are made inside Qt (file, printer and page set-up dialogs) as well
// as here; catching them as they show reaches them all.
class FiltroEspanol : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, it sees the events of all its objects, hence the cheap test of
    // the type first. A dialog shown again is translated again, which sets the same texts.
    // Returning false lets the event go on to its widget.
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (e->type() == QEvent::Show && objeto->isWidgetType()) {
            auto* w = static_cast<QWidget*>(objeto);
            // isWindow leaves out a dialog embedded as a plain child of another widget.
            if (w->isWindow() && qobject_cast<QDialog*>(w)) TraducirBotonesEstandar(w);
        }
        return false;
    }
};

// The area without task bars, in the screen where w is. Without a widget or its screen the primary
// one serves, and with no screen at all a fixed 1024 x 768, so callers need no null check.
QRect AreaPantalla(const QWidget* w) {
    QScreen* pantalla = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// Goes through the whole table for each button box found; button() gives null for the ones a box
// lacks. Buttons added with a text of their own are not standard buttons and keep that text.
void TraducirBotonesEstandar(QWidget* dialogo) {
    if (!dialogo) return;
    QList<QDialogButtonBox*> cajas = dialogo->findChildren<QDialogButtonBox*>();
    // findChildren looks below `dialogo` but not at it, so a button box passed in directly has to
    // be added by hand.
    if (auto* propia = qobject_cast<QDialogButtonBox*>(dialogo)) cajas << propia;
    for (QDialogButtonBox* caja : cajas)
        for (const TextoBoton& t : kBotonesEspanol)
            if (QPushButton* b = caja->button(t.boton)) b->setText(QString::fromUtf8(t.texto));
    // Message boxes keep their standard buttons outside the button box's list
    // of standard buttons in some styles; their role tells them apart.
    if (auto* caja = qobject_cast<QMessageBox*>(dialogo))
        for (const TextoBoton& t : kBotonesEspanol)
            if (QAbstractButton* b = caja->button(static_cast<QMessageBox::StandardButton>(t.boton)))
                b->setText(QString::fromUtf8(t.texto));
}

void InstalarEspanolQt() {
    auto* app = QCoreApplication::instance();
    // The property on the application marks the work as done: a second call would stack another
    // filter and more translators. Without an application nothing is marked, so a later call can
    // still do the work.
    if (!app || app->property("cartabelEspanol").toBool()) return;
    app->setProperty("cartabelEspanol", true);
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Each catalogue is tried by itself; one that does not load is deleted and the other still
    // counts. The translators belong to the application because installing one does not pass its
    // ownership to Qt.
    for (const char* catalogo : {"qtbase_es", "qt_es"}) {
        auto* traductor = new QTranslator(app);
        if (traductor->load(QString::fromLatin1(catalogo), carpeta))
            QCoreApplication::installTranslator(traductor);
        else
            delete traductor;
    }
    app->installEventFilter(new FiltroEspanol(app));
}

// Takes the larger of what the title and the longest line need, at least 240. With a title of 300
// pixels and a longest line of 500 it is max(460, 560, 240) = 560. The screen limit comes last and
// wins over the minimum: on a screen 1920 wide no result passes 1728.
int AnchoParaTexto(const QWidget* dialogo, const QString& titulo, const QString& texto) {
    const QFontMetrics letra(dialogo ? dialogo->font() : QApplication::font());
    // The title bar also holds the window's icon and buttons.
    const int paraTitulo = letra.horizontalAdvance(titulo) + 160;
    int paraTexto = 0;
    // Each line of the text is measured by itself, since a line break starts a new row. An empty
    // text gives one empty line of width 0.
    for (const QString& linea : texto.split(QLatin1Char('\n'))) paraTexto = std::max(paraTexto, letra.horizontalAdvance(linea));
    paraTexto += 60;
    const int maximo = AreaPantalla(dialogo).width() * 9 / 10;
    return std::min(std::max({paraTitulo, paraTexto, 240}), maximo);
}

// The clock starts here, so Ticks counts from the construction of this object.
ServiciosQt::ServiciosQt() : carpetaDialogos_(QDir::currentPath()) { reloj_.start(); }

// With carpetaDialogos_ at "/mapas", the name "/datos/obra.dat" gives "/mapas/obra.dat". An empty
// name, or one ending in a slash, gives the folder alone, and the dialog then opens with no file
// selected.
QString ServiciosQt::RutaPropuesta(const std::string& nombre) const {
    // Only the proposed name is kept: the dialog opens in the working folder
    // or where the user last chose, never in the program's own folder.
    const QString solo = QFileInfo(AQString(nombre)).fileName();
    return solo.isEmpty() ? carpetaDialogos_ : QDir(carpetaDialogos_).filePath(solo);
}

// `botones` is a set of mb flags, turned into Qt's buttons one by one; the answer comes back as an
// mr code through ResultadoDeBoton.
int ServiciosQt::Mensaje(const std::string& texto, TipoMensaje tipo, int botones) {
    QMessageBox::StandardButtons b;
    if (botones & mbOK) b |= QMessageBox::Ok;
    if (botones & mbYes) b |= QMessageBox::Yes;
    if (botones & mbNo) b |= QMessageBox::No;
    if (botones & mbCancel) b |= QMessageBox::Cancel;
    if (botones & mbAbort) b |= QMessageBox::Abort;
    if (botones & mbRetry) b |= QMessageBox::Retry;
    if (botones & mbIgnore) b |= QMessageBox::Ignore;
    // A mask without any button flag, for instance mbNoPorDefecto alone, still gets an Ok button
    // to close the box with.
    if (b == QMessageBox::NoButton) b = QMessageBox::Ok;
    QMessageBox::Icon icono = QMessageBox::Information;
    switch (tipo) {
        case TipoMensaje::Informacion: icono = QMessageBox::Information; break;
        case TipoMensaje::Aviso: icono = QMessageBox::Warning; break;
        case TipoMensaje::Error: icono = QMessageBox::Critical; break;
        case TipoMensaje::Confirmacion: icono = QMessageBox::Question; break;
    }
    QMessageBox caja(icono, kTitulo, AQString(texto), b, Padre());
    // The flag counts just when No is among the buttons; otherwise Qt picks the default itself.
    if ((botones & mbNoPorDefecto) && (b & QMessageBox::No)) caja.setDefaultButton(QMessageBox::No);
    // Applied here too, so the texts are Spanish even when InstalarEspanolQt has not put its
    // filter in place.
    TraducirBotonesEstandar(&caja);
    // A long line is not wrapped into a narrow column: the box takes its width,
    // up to the widest box Qt makes (the screen less 480 pixels, at most 1000,
    // on a screen wider than 1024); a label wider than that would be cut.
    const int pantalla = AreaPantalla(&caja).width();
    // Leaves 120 pixels of the box for what is not the label. A screen of 1920 gives min(1440,
    // 1000) - 120 = 880, one of 1280 gives 680, and one of 1024 gives 904.
    const int maximo = (pantalla <= 1024 ? pantalla : std::min(pantalla - 480, 1000)) - 120;
    // The label is made inside QMessageBox and is reached by its object name; if Qt renamed it,
    // the rule would match nothing and the text would wrap again. The 60 taken away is the margin
    // AnchoParaTexto adds for a whole dialog, which the label alone does not need.
    caja.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label{min-width: %1px;}")
                           .arg(std::min(AnchoParaTexto(&caja, kTitulo, AQString(texto)) - 60, maximo)));
    int r = caja.exec();
    return ResultadoDeBoton(static_cast<QMessageBox::StandardButton>(r));
}

// `valor` is both the proposal and the answer. Cancel leaves it as it was; Ok stores the text of
// the field, even when it is empty.
bool ServiciosQt::PedirTexto(const std::string& titulo, const std::string& pregunta, std::string& valor) {
    QDialog dialogo(Padre());
    dialogo.setWindowTitle(AQString(titulo));
    auto* caja = new QVBoxLayout(&dialogo);
    auto* etiqueta = new QLabel(AQString(pregunta));
    auto* campo = new QLineEdit(AQString(valor));
    campo->setObjectName(QStringLiteral("valor"));
    caja->addWidget(etiqueta);
    caja->addWidget(campo);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    caja->addWidget(botones);
    TraducirBotonesEstandar(&dialogo);
    // Titles that explain the syntax are long: the box is as wide as its texts.
    const int ancho = std::max(AnchoParaTexto(&dialogo, AQString(titulo), AQString(pregunta)),
                               AnchoParaTexto(&dialogo, QString(), AQString(valor)));
    // The width is set by hand but the height comes from the layout, so this has to follow the
    // adding of all the widgets.
    dialogo.resize(ancho, dialogo.sizeHint().height());
    // The proposed value is selected: what is typed replaces it instead of
    // running on from its last letter; an arrow key keeps it for editing.
    campo->selectAll();
    if (dialogo.exec() != QDialog::Accepted) return false;
    valor = DeQString(campo->text());
    return true;
}

// Returns the letter of the chosen item, or 0 when the list is empty or the user cancels. The
// button ids are positions in `opciones`: with "z:Cancelar;t:Serie Temporal;" the second button
// has id 1, which gives 't'.
char ServiciosQt::Elegir(const std::string& asunto, const std::string& items) {
    std::vector<OpcionLetra> opciones = LeerOpciones(items);
    if (opciones.empty()) return 0;
    QDialog dialogo(Padre());
    dialogo.setWindowTitle(AQString("Seleccione " + asunto));
    auto* caja = new QVBoxLayout(&dialogo);
    auto* grupo = new QButtonGroup(&dialogo);
    auto* lista = new QWidget;
    auto* columna = new QVBoxLayout(lista);
    for (std::size_t i = 0; i < opciones.size(); ++i) {
        auto* boton = new QRadioButton(AQString(opciones[i].texto), lista);
        // The id is given explicitly because a QButtonGroup numbers its buttons with negative ids
        // otherwise, and those could not index `opciones`.
        grupo->addButton(boton, int(i));
        columna->addWidget(boton);
    }
    // The empty list has already returned, so button 0 exists. With it checked, Ok has an answer
    // from the start.
    grupo->button(0)->setChecked(true);
    auto* desplazable = new QScrollArea;
    // The list has its layout and its buttons by now: a scroll area does not show a widget whose
    // layout is set after this call. It also takes ownership of `lista`.
    desplazable->setWidget(lista);
    desplazable->setWidgetResizable(true);
    caja->addWidget(desplazable);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    caja->addWidget(botones);
    TraducirBotonesEstandar(&dialogo);
    // Every item in view where the screen allows, the caption uncut.
    const QRect area = AreaPantalla(&dialogo);
    const QSize lista_ = lista->sizeHint();
    const int ancho = std::min(std::max(lista_.width() + 60, AnchoParaTexto(&dialogo, dialogo.windowTitle(), QString())),
                               area.width() * 9 / 10);
    // A list taller than the screen is cut here and scrolls. Items 960 pixels high with a button
    // row of 30 ask for 1040, but an area 800 high allows 720.
    const int alto = std::min(lista_.height() + botones->sizeHint().height() + 50, area.height() * 9 / 10);
    dialogo.resize(ancho, alto);
    if (dialogo.exec() != QDialog::Accepted) return 0;
    int elegido = grupo->checkedId();
    return elegido < 0 ? 0 : opciones[std::size_t(elegido)].letra;
}

// The fields go in pairs, description and then patterns, so the loop steps by two; a last
// description without its patterns is dropped.
QString ServiciosQt::FiltroQt(const std::string& filtro1252) {
    QStringList partes = AQString(filtro1252).split(QLatin1Char('|'));
    QStringList filtros;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString descripcion = partes[i].trimmed();
        QStringList patrones;
        for (const QString& p : partes[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QString t = p.trimmed();
            // As a wildcard "*.*" asks for a dot in the name, and files on Unix systems often have
            // none.
            if (t == QLatin1String("*.*")) t = QStringLiteral("*");
            // The look-up before each addition keeps repeats out. "*.Dat" gives "*.Dat *.DAT
            // *.dat", "*.dat" gives two patterns, and "*", the same in both cases, just one.
            if (!patrones.contains(t)) patrones << t;
            for (const QString& otra : {t.toUpper(), t.toLower()})
                if (!patrones.contains(otra)) patrones << otra;
        }
        if (patrones.isEmpty()) patrones << QStringLiteral("*");
        filtros << descripcion + QStringLiteral(" (") + patrones.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filtros.join(QStringLiteral(";;"));
}

namespace {

// Leaves out of a file dialog's listing the files SinListarArchivos names;
// folders always show. One look-up in a set per row, so a folder of many
// files lists as fast as without it.
class FiltroArchivosPropios : public QSortFilterProxyModel {
public:
    // The names are case-folded once here and each row's name is folded in the test, so
    // "DATOS.TXT" hides "datos.txt" too.
    FiltroArchivosPropios(const std::vector<std::string>& nombres, QObject* padre) : QSortFilterProxyModel(padre) {
        for (const std::string& n : nombres) ocultos_.insert(AQString(n).toCaseFolded());
    }

protected:
    // `fila` and `padre` belong to the source model, so the row is looked up there and not in this
    // proxy. Folders have to pass whatever their name: a proxy drops all that lies under a
    // rejected row. With a source of another kind, nothing is hidden.
    bool filterAcceptsRow(int fila, const QModelIndex& padre) const override {
        const auto* modelo = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!modelo) return true;
        const QModelIndex i = modelo->index(fila, 0, padre);
        return modelo->isDir(i) || !ocultos_.contains(modelo->fileName(i).toCaseFolded());
    }

private:
    QSet<QString> ocultos_;
};

// The file dialog Qt's static functions make, opened at `propuesta` (a
// folder, or a file to select in its folder); the chosen path, or empty.
QString EjecutarDialogoArchivo(const QString& titulo, const QString& propuesta, const QString& filtro, bool guardar,
                               QFileDialog::Options opciones) {
    QFileDialog dialogo(Padre(), titulo);
    // Goes first, as Qt asks for the options before other properties change. Both callers pass
    // DontUseNativeDialog, without which the proxy model below would have no effect.
    dialogo.setOptions(opciones);
    dialogo.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which saving needs; opening insists on a
    // file that is there.
    dialogo.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!SinListarArchivos::Nombres().empty())
        dialogo.setProxyModel(new FiltroArchivosPropios(SinListarArchivos::Nombres(), &dialogo));
    dialogo.setNameFilter(filtro);
    // As Qt's own: a folder that is not there gives the current folder.
    const QFileInfo info(propuesta);
    const QString carpeta = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    dialogo.setDirectory(QFileInfo(carpeta).isDir() ? carpeta : QDir::currentPath());
    // The name has no folder, so it counts from the directory set just above and must come after
    // it.
    if (!info.isDir() && !info.fileName().isEmpty()) dialogo.selectFile(info.fileName());
    if (dialogo.exec() != QDialog::Accepted) return {};
    // value(0) gives an empty string for an empty list, which the callers take as a cancel.
    return dialogo.selectedFiles().value(0);
}

}  // namespace

// `nombre` goes in as the proposal and comes out as the full path. On cancel neither it nor the
// remembered folder changes; on success the folder also serves the next save dialog.
bool ServiciosQt::DialogoAbrir(const std::string& titulo, const std::string& filtro, std::string& nombre) {
    QString r = EjecutarDialogoArchivo(AQString(titulo), RutaPropuesta(nombre), FiltroQt(filtro), false,
                                       QFileDialog::DontUseNativeDialog);
    if (r.isEmpty()) return false;
    carpetaDialogos_ = QFileInfo(r).absolutePath();
    nombre = DeQString(r);
    return true;
}

namespace {
// Shared by all ServiciosQt objects: the guard objects below write it and DialogoGuardar reads it.
bool sinPreguntaDeSobrescribir = false;
}  // namespace

// The earlier value is kept so that guards can nest: when an inner one ends it puts back true, and
// the outer one puts back false. This relies on their ending in reverse order, as local objects
// do.
SinPreguntaDeSobrescribir::SinPreguntaDeSobrescribir() : antes_(sinPreguntaDeSobrescribir) {
    sinPreguntaDeSobrescribir = true;
}

SinPreguntaDeSobrescribir::~SinPreguntaDeSobrescribir() { sinPreguntaDeSobrescribir = antes_; }

// Works as DialogoAbrir does, but accepts a file that does not exist. The dialog has no default
// suffix, so a name typed without an extension comes back without one.
bool ServiciosQt::DialogoGuardar(const std::string& titulo, const std::string& filtro, std::string& nombre) {
    QFileDialog::Options opciones = QFileDialog::DontUseNativeDialog;
    if (sinPreguntaDeSobrescribir) opciones |= QFileDialog::DontConfirmOverwrite;
    QString r = EjecutarDialogoArchivo(AQString(titulo), RutaPropuesta(nombre), FiltroQt(filtro), true, opciones);
    if (r.isEmpty()) return false;
    carpetaDialogos_ = QFileInfo(r).absolutePath();
    nombre = DeQString(r);
    return true;
}

// The choices are gathered in a copy of `inicial`, and Aceptado tells whether to use them. There
// are three ways to accept: a printer, a PDF file named in the print dialog, or a PDF file asked
// for through pedirPDF.
OpcionesImpresion ServiciosQt::DialogoImprimir(const OpcionesImpresion& inicial) {
    OpcionesImpresion r = inicial;
    // `inicial` may come from an earlier accepted dialog; left set, a cancel would look like a
    // yes.
    r.Aceptado = false;
    // Touches `r` just when a file is chosen. The calls below ignore its result because Aceptado
    // already carries it.
    auto pedirPDF = [&]() {
        std::string archivo = r.ArchivoPDF.empty() ? std::string("pagina.pdf") : r.ArchivoPDF;
        if (!DialogoGuardar("Imprimir en archivo PDF", "Documento PDF|*.pdf", archivo)) return false;
        r.ArchivoPDF = ArchivoPDFConExtension(archivo);
        r.AArchivoPDF = true;
        r.Aceptado = true;
        return true;
    };
    // Without printers the document can only go to a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        pedirPDF();
        return r;
    }
    QPrinter impresora(QPrinter::HighResolution);
    if (!inicial.AArchivoPDF && !inicial.Impresora.empty())
        impresora.setPrinterName(AQString(inicial.Impresora));
    // A count of 0 or less becomes one copy.
    impresora.setCopyCount(inicial.Copias < 1 ? 1 : inicial.Copias);
    impresora.setPageOrientation(inicial.Paisaje ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialogo(&impresora, Padre());
    if (dialogo.exec() != QDialog::Accepted) return r;
    // The print dialog writes the user's choices into `impresora`, so they are read from there and
    // not from the dialog.
    r.Copias = impresora.copyCount();
    r.Paisaje = impresora.pageLayout().orientation() == QPageLayout::Landscape;
    if (impresora.outputFormat() == QPrinter::PdfFormat) {
        r.ArchivoPDF = DeQString(impresora.outputFileName());
        // PDF output can be chosen without naming a file. ArchivoPDF is empty at this point, so
        // pedirPDF proposes "pagina.pdf"; cancelling there cancels the printing.
        if (r.ArchivoPDF.empty()) {
            pedirPDF();
            return r;
        }
        r.ArchivoPDF = ArchivoPDFConExtension(r.ArchivoPDF);
        r.AArchivoPDF = true;
    } else {
        r.AArchivoPDF = false;
        r.Impresora = DeQString(impresora.printerName());
    }
    r.Aceptado = true;
    return r;
}

// `opciones` changes just on acceptance, and takes the orientation and the printer. Paper size and
// margins set in the dialog are not copied into it.
bool ServiciosQt::DialogoConfigurarImpresora(OpcionesImpresion& opciones) {
    QPrinter impresora(QPrinter::HighResolution);
    if (!opciones.AArchivoPDF && !opciones.Impresora.empty())
        impresora.setPrinterName(AQString(opciones.Impresora));
    if (opciones.AArchivoPDF) impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setPageOrientation(opciones.Paisaje ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageSetupDialog dialogo(&impresora, Padre());
    if (dialogo.exec() != QDialog::Accepted) return false;
    opciones.Paisaje = impresora.pageLayout().orientation() == QPageLayout::Landscape;
    // With PDF output there is no printer to note, and AArchivoPDF and Impresora stay as they
    // were.
    if (impresora.outputFormat() == QPrinter::NativeFormat) {
        opciones.AArchivoPDF = false;
        opciones.Impresora = DeQString(impresora.printerName());
    }
    opciones.Aceptado = true;
    return true;
}

void ServiciosQt::Pitido() { QApplication::beep(); }

// Qt keeps override cursors on a stack, so each one set needs its own restore. The count lets
// calls nest and ignores a surplus `false`, which would otherwise take off a cursor set elsewhere.
void ServiciosQt::CursorOcupado(bool ocupado) {
    if (ocupado) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++cursoresOcupados_;
    } else if (cursoresOcupados_ > 0) {
        QApplication::restoreOverrideCursor();
        --cursoresOcupados_;
    }
}

// Handlers of clicks and keys can run inside this call, so the caller must be ready to be entered
// again.
void ServiciosQt::ProcesarEventos() { QCoreApplication::processEvents(); }

// Milliseconds since construction, cut to 32 bits: the count returns to 0 after about 49.7 days.
// An unsigned difference of two readings stays right across that point if they lie less than that
// apart.
std::uint32_t ServiciosQt::Ticks() { return static_cast<std::uint32_t>(reloj_.elapsed()); }

std::time_t ServiciosQt::AhoraUTC() { return static_cast<std::time_t>(QDateTime::currentSecsSinceEpoch()); }

// Hours to add to UTC, positive to the east, at that very instant, so summer time counts: mainland
// Spain gives 1.0 in January and 2.0 in July. Dividing by 3600.0 keeps half hours, as 19800
// seconds give 5.5.
double ServiciosQt::DiferenciaHorariaLocal(std::time_t instante) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(instante)).offsetFromUtc() / 3600.0;
}
