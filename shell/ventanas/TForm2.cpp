/*
 * Builds one modal dialog that serves two purposes: a read-only table of the displacement rows of
 * a natal record, and a text notice about the symbol font. Table and text box share the same
 * layout, and just one of them is visible at a time. The notice swaps them, waits for the answer
 * and puts the table view back, so the table call can rely on finding it in place.
 */
#include "shell/ventanas/TForm2.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/qt1252.h"
#include "platform/texto1252.h"
#include "shell/navegadornatal.h"
#include "shell/principal.h"

// The first instance built registers itself here; later ones leave the pointer alone while it is
// set.
TForm2* Form2 = nullptr;

namespace {

QPushButton* Boton(QWidget* padre, const char* titulo, const char* pista) {
    auto* b = new QPushButton(AQString(titulo), padre);
    if (pista) b->setToolTip(AQString(pista));
    // Inside a QDialog push buttons are auto-default, so Enter pressed in the table could trigger
    // one and close the window.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TForm2::TForm2(QWidget* padre) : QDialog(padre) {
    if (!Form2) Form2 = this;
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Editor de Desplazamientos"));
    setModal(true);

    // Two fixed columns, no fixed row; editing, sizing and tabbing allowed.
    StringGrid1 = new QTableWidget(11, 5, this);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setTabKeyNavigation(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Edits were never read back, so typing would only lose what was typed.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    // A hidden widget takes no room in the layout, so the table gets the whole stretch until the
    // notice swaps them.
    Memo1->setVisible(false);
    QFont letra(QStringLiteral("Liberation Mono"));
    letra.setPixelSize(13);
    Memo1->setFont(letra);

    Panel1 = new QWidget(this);
    OK = Boton(Panel1, "OK", nullptr);
    Insertar = Boton(Panel1, "Insertar", "Insertar Una Fila");
    Borrar = Boton(Panel1, "Borrar", "Borrar Fila Actual");
    Cancelar = Boton(Panel1, "Cancelar", "No Instalada");
    auto* fila = new QHBoxLayout(Panel1);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addStretch(1);
    for (QPushButton* b : {OK, Insertar, Borrar, Cancelar}) fila->addWidget(b);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(StringGrid1, 1);
    columna->addWidget(Memo1, 1);
    columna->addWidget(Panel1);

    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 320);
}

TForm2::~TForm2() {
    // A second instance being destroyed must not clear the pointer to the registered one.
    if (Form2 == this) Form2 = nullptr;
}

// Returns false when no notice is due, and true once it was shown, whatever the answer.
bool TForm2::AvisoFuenteAstro() {
    if (!DebeMostrarseAvisoFuente()) return false;
    Insertar->setVisible(false);
    Borrar->setVisible(false);
    QStringList lineas;
    for (const char* l : LineasAvisoFuente) lineas << AQString(l);
    Memo1->setPlainText(lineas.join(QLatin1Char('\n')));
    StringGrid1->setVisible(false);
    Memo1->setVisible(true);
    // The notice borrows the window: its caption says what it is about.
    const QString titulo = windowTitle();
    setWindowTitle(QString::fromUtf8("Fuente de Símbolos"));
    // Only OK confirms; Cancelar, Escape or closing the window rejects, and nothing is recorded.
    if (exec() == QDialog::Accepted) ConfirmarFuenteInstalada();
    setWindowTitle(titulo);
    Memo1->setVisible(false);
    StringGrid1->setVisible(true);
    Insertar->setVisible(true);
    Borrar->setVisible(true);
    return true;
}

void TForm2::MostrarDesplazamientos(const TRegistroNatal& registro) {
    const auto filas = FilasDesplazamientos(registro);
    // Pixel widths: 80 + 80 + 150 + 150 + 80 = 540, which fits the initial 560 of the dialog.
    static constexpr int anchos[5] = {80, 80, 150, 150, 80};
    StringGrid1->clearContents();
    StringGrid1->setColumnCount(5);
    StringGrid1->setRowCount(static_cast<int>(filas.size()));
    for (int c = 0; c < 5; ++c) StringGrid1->setColumnWidth(c, anchos[c]);
    // Each row must supply at least five texts; the table owns the new items, and clearContents
    // deleted the earlier ones.
    for (int f = 0; f < static_cast<int>(filas.size()); ++f)
        for (int c = 0; c < 5; ++c) StringGrid1->setItem(f, c, new QTableWidgetItem(AQString(filas[f][c])));
    exec();
}
