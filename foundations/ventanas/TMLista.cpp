/*
 * Shows the shared EditorLista as an editable grid in a modal window and writes the grid back.
 * Cargar copies EditorLista into the table and Guardar copies the table into EditorLista, so a
 * button that changes rows saves first, changes the shared rows and then reloads. Other code opens
 * the window through GanchoEditorLista, which the constructor points at Mostrar and the destructor
 * clears. Disponer places the grid and the buttons each time the window is shown or resized.
 */
#include "foundations/ventanas/TMLista.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include "foundations/parametros.h"
#include "platform/qt1252.h"
#include "platform/servicios.h"

TMLista* MLista = nullptr;

TMLista::TMLista(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("MLista"));
    Lista = new QTableWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->horizontalHeader()->hide();
    Lista->verticalHeader()->hide();
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);

    auto boton = [this](const char* texto, const char* nombre) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromUtf8(nombre));
        // QDialog makes its push buttons auto-default unless told otherwise, and Enter, which also
        // ends the editing of a cell, could then press one of them.
        b->setAutoDefault(false);
        return b;
    };
    Vale = boton("Vale", "Vale");
    Insertar = boton("Insertar", "Insertar");
    Insertar->setToolTip(QStringLiteral("Insertar una Fila en blanco"));
    Borrar = boton("Borrar", "Borrar");
    Borrar->setToolTip(QString::fromUtf8("Borrar la Fila donde está el cursor"));
    Cancelar = boton("Cancelar", "Cancelar");

    connect(Vale, &QPushButton::clicked, this, [this] {
        Guardar();
        done(mrOk);
    });
    // Leaves without Guardar, so cells changed since the last Insertar or Borrar do not reach
    // EditorLista.
    connect(Cancelar, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(Insertar, &QPushButton::clicked, this, [this] {
        // The typed cells go into EditorLista first, since Cargar rebuilds the grid from it and
        // would drop them.
        Guardar();
        if (ModoEditorLista == 0)
            RestaurarEditorLista();
        else
            InsertarFilaEditor(Lista->currentRow(), Lista->currentColumn());
        Cargar();
    });
    connect(Borrar, &QPushButton::clicked, this, [this] {
        Guardar();
        // Qt gives -1 when no cell is current; the first row is then used.
        const int fila = Lista->currentRow();
        BorrarFilaEditor(fila < 0 ? 0 : fila);
        Cargar();
    });

    resize(800, 600);
    MLista = this;
    GanchoEditorLista = [this] { return Mostrar(); };
}

TMLista::~TMLista() {
    // A newer window may have taken over both globals; only the one registered clears them, and
    // the hook has to go because it holds this.
    if (MLista == this) {
        MLista = nullptr;
        GanchoEditorLista = nullptr;
    }
}

int TMLista::Mostrar() {
    // A sheet of a dozen lines opens at the size of its grid, not over the
    // whole screen; a longer list scrolls inside the screen's free area.
    Cargar();
    const int altoFila = Lista->verticalHeader()->defaultSectionSize();
    const int marco = 2 * Lista->frameWidth();
    int ancho = marco + Lista->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < Lista->columnCount(); ++c) ancho += Lista->columnWidth(c);
    ancho = std::max({ancho, 4 * 89 + 5 * 12, fontMetrics().horizontalAdvance(windowTitle()) + 120});
    const int filas = std::max(Lista->rowCount(), 3);
    // With 12 rows of 30 pixels and a frame of 2 the height is 2 + 360 + 60 = 422; a list of fewer
    // than 3 rows is measured as 3.
    int alto = marco + filas * altoFila + 2 * altoFila;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect libre = s->availableGeometry();
        ancho = std::min(ancho, libre.width());
        alto = std::min(alto, libre.height() - 40);  // room for the title bar
    }
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(ancho, alto);
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    return exec();
}

// QDialog sends Esc and the closing of the window here; done(mrNo) gives them the same result as
// "Cancelar".
void TMLista::reject() { done(mrNo); }

void TMLista::Cargar() {
    AjustarEditorAlModo();
    const auto& e = EditorLista;
    setWindowTitle(AQString(e.Titulo));
    Insertar->setText(AQString(e.TextoInsertar));
    Insertar->setVisible(e.InsertarVisible);
    Insertar->setEnabled(e.InsertarHabilitado);
    Borrar->setEnabled(e.BorrarHabilitado);

    // Read before clear(), which resets the model and with it the current cell.
    const int fila = std::max(Lista->currentRow(), 0);
    const int columnas = e.Columnas();
    Lista->clear();
    Lista->setColumnCount(columnas);
    Lista->setRowCount(static_cast<int>(e.Celdas.size()));
    for (int c = 0; c < columnas; ++c) Lista->setColumnWidth(c, e.Anchos[c]);
    const QColor fondoFijo = palette().color(QPalette::Button);
    for (int r = 0; r < Lista->rowCount(); ++r) {
        for (int c = 0; c < columnas; ++c) {
            const auto& filaCeldas = e.Celdas[r];
            auto* item = new QTableWidgetItem(c < static_cast<int>(filaCeldas.size()) ? AQString(filaCeldas[c]) : QString());
            if (c < e.ColumnasFijas) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setBackground(fondoFijo);
            }
            Lista->setItem(r, c, item);
        }
    }
    // The cursor goes back to its row or to the last one left: with row 4 current and 4 rows
    // remaining it lands on row 3. The column is the first editable one.
    if (Lista->rowCount() > 0 && columnas > 0)
        Lista->setCurrentCell(std::min(fila, Lista->rowCount() - 1), std::min(e.ColumnasFijas, columnas - 1));
}

void TMLista::Guardar() {
    // Moving the cursor writes back the text of a cell being edited.
    const int fila = Lista->currentRow(), columna = Lista->currentColumn();
    Lista->setCurrentIndex(QModelIndex());
    // Borrar and Insertar read the current row after Guardar, so the cursor must return to where
    // it was.
    if (fila >= 0) Lista->setCurrentCell(fila, columna);
    auto& celdas = EditorLista.Celdas;
    celdas.assign(Lista->rowCount(), std::vector<std::string>(Lista->columnCount()));
    for (int r = 0; r < Lista->rowCount(); ++r)
        for (int c = 0; c < Lista->columnCount(); ++c)
            if (const QTableWidgetItem* item = Lista->item(r, c)) celdas[r][c] = DeQString(item->text());
}

void TMLista::Disponer() {
    const int altoFila = Lista->verticalHeader()->defaultSectionSize();
    const TDisposicionEditor d = DisponerEditorLista(width(), height(), altoFila);
    Lista->setGeometry(0, 0, width(), d.AltoGrilla);
    QPushButton* botones[4] = {Vale, Insertar, Borrar, Cancelar};
    for (int i = 0; i < 4; ++i) botones[i]->setGeometry(d.Izquierdas[i], d.Arriba, d.AnchoBoton, d.AltoBoton);
}

void TMLista::showEvent(QShowEvent* e) {
    Cargar();
    Disponer();
    QDialog::showEvent(e);
}

void TMLista::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Disponer();
}
