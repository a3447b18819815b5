/*
 * Edits the shared search values in a modal dialog and tells the caller which button ended it.
 * PorTexto opens it to start a text search, PorCondiciones to show a found record and ask whether
 * to accept it or go on; they differ in which fields and buttons are enabled. Both pass through
 * PrepararBusqueda, which loads the shared values into the fields, and Mostrar, which runs the
 * dialog and writes the fields back. Double-clicks on the text and on the first three grid columns
 * open help that can fill them in. The window registers itself as VistaBusqueda for its callers.
 */
#include "foundations/ventanas/TForm3.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundations/ayudasbusqueda.h"
#include "platform/qt1252.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("Form3"));

    Archivo = new QLabel(this);
    Archivo->setObjectName(QStringLiteral("Archivo"));
    Label1 = new QLabel(QStringLiteral("Te&xto"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    buscartexto = new QLineEdit(this);
    buscartexto->setObjectName(QStringLiteral("buscartexto"));
    buscartexto->setToolTip(QStringLiteral("Texto que debe figurar en los datos"));
    Label1->setBuddy(buscartexto);
    // Lets eventFilter see the double-clicks on this field before the line edit handles them.
    buscartexto->installEventFilter(this);
    connect(buscartexto, &QLineEdit::returnPressed, this, [this] {
        // Enter closes the dialog only when the text was changed.
        if (buscartexto->isModified()) done(mrOk);
    });

    buscarastro = new QTableWidget(FilasCondicion, ColumnasCondicion, this);
    buscarastro->setObjectName(QStringLiteral("buscarastro"));
    buscarastro->setToolTip(QStringLiteral("Haga Doble Click para ayuda"));
    buscarastro->verticalHeader()->hide();
    // Double-click is left out of the edit triggers because it opens the help for the cell.
    // Typing, the edit key or a click on the selected cell starts editing.
    buscarastro->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    QStringList titulos;
    for (const char* t : TitulosCondicion) titulos << QString::fromLatin1(t);
    buscarastro->setHorizontalHeaderLabels(titulos);
    buscarastro->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(buscarastro, &QTableWidget::cellDoubleClicked, this, &TForm3::CeldaDobleClick);

    encontrado = new QPlainTextEdit(this);
    encontrado->setObjectName(QStringLiteral("encontrado"));
    encontrado->setReadOnly(true);
    encontrado->setMaximumHeight(60);

    auto campo = [this](const char* nombre, const char* pista, const char* texto) {
        auto* e = new QLineEdit(QString::fromLatin1(texto), this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setToolTip(QString::fromLatin1(pista));
        e->setMaximumWidth(90);
        return e;
    };
    desplazamiento = campo("desplazamiento", "Desplazamiento de la Fecha Natal (días)"_cp, "0");
    perturbacion = campo("perturbacion", "Perturbación de la Fecha Natal (días)"_cp, "0");
    repeticiones = campo("repeticiones", "Número de Replicaciones"_cp, "1");

    auto boton = [this](const char* texto, const char* nombre, int resultado) {
        auto* b = new QPushButton(QString::fromLatin1(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        // Without this, Enter in a field would press one of these buttons and close the dialog,
        // bypassing the returnPressed rule above.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
        return b;
    };
    OK = boton("O&K", "OK", mrOk);
    negativo = boton("&No", "negativo", mrNo);
    // Gives the same mrOk as OK. The two are never enabled together: PorTexto enables this one and
    // PorCondiciones the other.
    Abuscar = boton("&Buscar", "Abuscar", mrOk);
    Todos = boton("&Todos", "Todos", mrYes);
    Todos->setToolTip(QStringLiteral("Seleccionar todos los que encuentre"));
    Cancelar = boton("&Cancelar", "Cancelar", mrCancel);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Archivo);
    auto* filaTexto = new QHBoxLayout;
    filaTexto->addWidget(Label1);
    filaTexto->addWidget(buscartexto, 1);
    capa->addLayout(filaTexto);
    capa->addWidget(buscarastro, 1);
    capa->addWidget(encontrado);
    auto* filaBotones = new QHBoxLayout;
    filaBotones->addWidget(desplazamiento);
    filaBotones->addWidget(perturbacion);
    filaBotones->addWidget(repeticiones);
    filaBotones->addStretch(1);
    for (QPushButton* b : {OK, negativo, Abuscar, Todos, Cancelar}) filaBotones->addWidget(b);
    capa->addLayout(filaBotones);

    resize(800, 600);
    Form3 = this;
    VistaBusqueda = this;
}

// Each global is cleared only if it still points here, so a dialog registered later stays in
// place.
TForm3::~TForm3() {
    if (Form3 == this) Form3 = nullptr;
    if (VistaBusqueda == this) VistaBusqueda = nullptr;
}

// Escape and the frame's close button arrive here, so they give the same result as Cancelar.
void TForm3::reject() { done(mrCancel); }

void TForm3::Cargar() {
    buscartexto->setText(AQString(TextoBusqueda));  // also clears the modified mark
    // The grid gets as many rows as there are shared conditions, and Guardar later writes back
    // that same number. Each setItem hands the new item to the table, which deletes the one it
    // replaces.
    buscarastro->setRowCount(static_cast<int>(CondicionesBusqueda.size()));
    for (int r = 0; r < buscarastro->rowCount(); ++r)
        for (int c = 0; c < ColumnasCondicion; ++c)
            buscarastro->setItem(r, c, new QTableWidgetItem(AQString(CondicionesBusqueda[r][c])));
    desplazamiento->setText(AQString(AjustesBusqueda.Desplazamiento));
    perturbacion->setText(AQString(AjustesBusqueda.Perturbacion));
    repeticiones->setText(AQString(AjustesBusqueda.Repeticiones));
}

void TForm3::Guardar() {
    TextoBusqueda = DeQString(buscartexto->text());
    // Starts from fresh rows, so a cell that has no item keeps the default of TFilaCondicion and
    // no old text survives.
    CondicionesBusqueda.assign(buscarastro->rowCount(), TFilaCondicion{});
    for (int r = 0; r < buscarastro->rowCount(); ++r)
        for (int c = 0; c < ColumnasCondicion; ++c)
            if (const QTableWidgetItem* item = buscarastro->item(r, c))
                CondicionesBusqueda[r][c] = DeQString(item->text());
    AjustesBusqueda.Desplazamiento = DeQString(desplazamiento->text());
    AjustesBusqueda.Perturbacion = DeQString(perturbacion->text());
    AjustesBusqueda.Repeticiones = DeQString(repeticiones->text());
}

void TForm3::PrepararBusqueda(const std::string& pistaOK) {
    // Start-up comes before Cargar, so that the fields show the shared values as they stand after
    // it.
    if (!BusquedaIniciada) IniciarBusqueda();
    encontrado->clear();
    OK->setToolTip(AQString(pistaOK));
    Cargar();
}

// Runs the dialog maximized and returns the code given to done(). Guardar runs whatever that code
// is, so edits are kept even after mrCancel.
int TForm3::Mostrar() {
    setWindowState(windowState() | Qt::WindowMaximized);
    const int r = exec();
    // An open cell editor writes its text back before the grid is read.
    buscarastro->setCurrentIndex(QModelIndex());
    Guardar();
    return r;
}

int TForm3::PorTexto(const std::string& archivo, const std::string& titulo) {
    OK->setEnabled(false);
    Abuscar->setEnabled(true);
    Archivo->setText(AQString(archivo));
    negativo->setText(QStringLiteral("&Siguiente"));
    // There is no found record to pass over yet, so mrNo cannot come from this button; the results
    // are mrOk, mrYes or mrCancel.
    negativo->setEnabled(false);
    setWindowTitle(AQString(titulo));
    PrepararBusqueda("Iniciar la búsqueda"_cp);
    return Mostrar();
}

int TForm3::PorCondiciones(const std::string& registro, const std::string& archivo, const std::string& titulo) {
    OK->setEnabled(true);
    Abuscar->setEnabled(false);
    // The text and the grid are locked while a found record is being judged, but the three number
    // fields stay editable and are saved with the rest.
    buscartexto->setEnabled(false);
    buscarastro->setEnabled(false);
    Archivo->setText(AQString(archivo));
    negativo->setText(QStringLiteral("&Siguiente"));
    negativo->setEnabled(true);
    setWindowTitle(AQString(titulo));
    PrepararBusqueda("Aceptar éste. Terminar la búsqueda"_cp);
    // Must come after PrepararBusqueda, which empties this box.
    encontrado->setPlainText(AQString(registro));
    const int r = Mostrar();
    // PorTexto does not enable these two itself, so they have to be unlocked before returning or
    // the next text search could not be edited.
    buscartexto->setEnabled(true);
    buscarastro->setEnabled(true);
    return r;
}

void TForm3::AnchoColumnas() {
    const auto anchos = AnchoColumnasBusqueda(buscarastro->width());
    // A width of 0 or less is raised to 1 pixel, so a very narrow grid still gets a valid width
    // for each column.
    for (int c = 0; c < ColumnasCondicion; ++c) buscarastro->setColumnWidth(c, std::max(anchos[c], 1));
}

void TForm3::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    AnchoColumnas();
    // The field is disabled when PorCondiciones shows the dialog, and a disabled widget cannot
    // take the focus.
    if (buscartexto->isEnabled()) buscartexto->setFocus();
}

void TForm3::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    AnchoColumnas();
}

bool TForm3::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == buscartexto && e->type() == QEvent::MouseButtonDblClick) {
        std::string texto = DeQString(buscartexto->text());
        if (AyudaTexto(texto)) {
            buscartexto->setText(AQString(texto));
            // setText has just cleared the modified mark. It is set again so that Enter accepts a
            // text filled in by the help as it does a typed one.
            buscartexto->setModified(true);
        }
        // Swallows the double-click even if the help changed nothing, so the line edit does not
        // select a word.
        return true;
    }
    return QDialog::eventFilter(objeto, e);
}

void TForm3::CeldaDobleClick(int fila, int columna) {
    auto texto = [this](int r, int c) {
        // A cell that was never filled has no item and reads as empty text.
        const QTableWidgetItem* item = buscarastro->item(r, c);
        return item ? DeQString(item->text()) : std::string();
    };
    auto poner = [this](int r, int c, const std::string& t) {
        if (QTableWidgetItem* item = buscarastro->item(r, c))
            item->setText(AQString(t));
        else
            buscarastro->setItem(r, c, new QTableWidgetItem(AQString(t)));
    };
    if (columna == 0 || columna == 1) {
        // Column 5 of the same row goes to the help along with the cell, and both are written back
        // only when it returns true. The row is passed counting from 1, so the top row is 1.
        // Double-clicks on columns past 2 do nothing.
        std::string celda = texto(fila, columna), clases = texto(fila, 5);
        if (AyudaPunto(columna, fila + 1, celda, clases)) {
            poner(fila, columna, celda);
            poner(fila, 5, clases);
        }
    } else if (columna == 2) {
        std::string celda = texto(fila, columna);
        if (AyudaRango(celda)) poner(fila, columna, celda);
    }
}
