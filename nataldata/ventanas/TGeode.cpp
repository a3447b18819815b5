/*
 * Lets the user search and scroll a list of places and leaves the chosen one in the window's text
 * fields. Opening it prepares the tree file, opens it and runs a first search; typing, arrows and
 * row clicks then change the list object, and the table and fields are redrawn from it. Two flags
 * steer this: guarda_ silences the handlers while the code itself changes widgets, and
 * sinEleccion_ holds back any choice while the typed name matches no place. Each way out closes
 * the tree and sets ModalResult, but the fields keep their text for the caller.
 */
#include "nataldata/ventanas/TGeode.h"

#include <QFontMetrics>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/qt1252.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

TGeode* Geode = nullptr;

namespace {

QString Q(const char* texto1252) { return AQString(texto1252); }

QLineEdit* Campo(QWidget* padre, const char* sugerencia, bool activo) {
    auto* e = new QLineEdit(padre);
    e->setFont(QFont("Courier New", 10));
    if (sugerencia) e->setToolTip(Q(sugerencia));
    e->setEnabled(activo);
    return e;
}

QPushButton* Boton(QWidget* padre, const char* titulo, const char* sugerencia) {
    auto* b = new QPushButton(Q(titulo), padre);
    b->setToolTip(Q(sugerencia));
    return b;
}

// Column 0 is later set to stretch, so its width here gives way to the space available.
constexpr int kAnchosColumnas[5] = {231, 88, 90, 106, 103};

// "40:25:00 N" padded with blanks in front to 11 characters.
std::string Ancho11(const std::string& t) { return t.size() < 11 ? std::string(11 - t.size(), ' ') + t : t; }

}  // namespace

TBotonGiro::TBotonGiro(QWidget* padre) : QWidget(padre) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    Arriba = new QToolButton(this);
    Arriba->setArrowType(Qt::UpArrow);
    Abajo = new QToolButton(this);
    Abajo->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {Arriba, Abajo}) {
        b->setFixedSize(20, 12);
        // Holding an arrow down repeats its click, so the list keeps scrolling.
        b->setAutoRepeat(true);
        v->addWidget(b);
    }
}

TGeode::TGeode(QWidget* padre) : QDialog(padre) {
    // The first picker made becomes the shared one; later ones leave the pointer alone.
    if (!Geode) Geode = this;
    setWindowTitle(Q("Archivo de Coordenadas"));
    setModal(true);

    Leader = Campo(this, "Escriba las primeras letras de una ciudad", true);
    Lugar = Campo(this, nullptr, true);
    Lat = Campo(this, "Latitud", false);
    Long = Campo(this, "Longitud", false);
    Pais = Campo(this, "Pais", false);
    difHGMT = Campo(this, "Huso Horario", false);
    SpinButton1 = new TBotonGiro(this);
    SpinButton1->setToolTip(Q("Avance de Línea"_cp));
    SpinButton2 = new TBotonGiro(this);
    SpinButton2->setToolTip(Q("Avance de Página"_cp));
    Ok = Boton(this, "Ok", "Elegir la Ciudad actual");
    // As the default button it answers Enter, which is why disabling it also stops Enter from
    // taking a place.
    Ok->setDefault(true);
    Cancelar = Boton(this, "Cancelar", "No cambiar");
    Editar = Boton(this, "Editar", "aún no implementado"_cp);
    Insertar = Boton(this, "Insertar", "aún no implementado"_cp);
    Borrar = Boton(this, "Borrar", "aún no implementado"_cp);
    // Editing the place file from here is not there yet: the buttons say so
    // (their tooltip) and cannot be pressed for nothing.
    for (QPushButton* b : {Editar, Insertar, Borrar}) b->setEnabled(false);

    ListaGeo = new QTableWidget(FilasListaGeo, 5, this);
    ListaGeo->setFont(QFont("Courier New", 10));
    ListaGeo->setToolTip(Q("Contenido del Archivo Geográfico"_cp));
    ListaGeo->setHorizontalHeaderLabels(
        {Q("  Ciudad"), Q(" Pais"), Q(" Dif HGMT"), Q(" Latitud"), Q(" Longitud")});
    ListaGeo->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListaGeo->verticalHeader()->hide();
    ListaGeo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaGeo->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListaGeo->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < 5; ++c) ListaGeo->setColumnWidth(c, kAnchosColumnas[c]);
    // Every cell gets its item now, because MostrarListaGeo writes through item(f, c) without
    // testing for null.
    for (int f = 0; f < FilasListaGeo; ++f)
        for (int c = 0; c < 5; ++c) ListaGeo->setItem(f, c, new QTableWidgetItem);

    auto* fila1 = new QHBoxLayout;
    fila1->addWidget(Leader, 3);
    fila1->addWidget(SpinButton1);
    fila1->addWidget(SpinButton2);
    fila1->addWidget(Ok);
    fila1->addWidget(Cancelar);
    auto* fila2 = new QHBoxLayout;
    fila2->addWidget(Lugar, 3);
    fila2->addWidget(Pais, 1);
    fila2->addWidget(difHGMT, 1);
    auto* fila3 = new QHBoxLayout;
    fila3->addWidget(Lat, 1);
    fila3->addWidget(Long, 1);
    fila3->addWidget(Editar);
    fila3->addWidget(Insertar);
    fila3->addWidget(Borrar);
    Aviso = new QLabel(this);
    Aviso->setWordWrap(true);
    Aviso->setStyleSheet(QStringLiteral("color: #a00000;"));
    Aviso->setVisible(false);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(fila1);
    todo->addWidget(Aviso);
    todo->addLayout(fila2);
    todo->addLayout(fila3);
    const int altoFila = QFontMetrics(ListaGeo->font()).height() + 8;
    ListaGeo->verticalHeader()->setDefaultSectionSize(altoFila);
    // The rows share the table's height, and the table is never taller than
    // its rows at the height of a line of text: placed over a large screen's
    // image panel, the space left is left below the table, not spread into
    // rows several lines high. The place names take the spare width.
    ListaGeo->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ListaGeo->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListaGeo->setMaximumHeight(ListaGeo->horizontalHeader()->sizeHint().height() + FilasListaGeo * altoFila +
                               2 * ListaGeo->frameWidth());
    todo->addWidget(ListaGeo, 100);
    todo->addStretch(1);

    // textChanged also fires when code sets the text, so LeaderChange has to test guarda_.
    connect(Leader, &QLineEdit::textChanged, this, [this] { LeaderChange(); });
    connect(Ok, &QPushButton::clicked, this, [this] { ElegirEste(); });
    connect(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    connect(SpinButton1->Arriba, &QToolButton::clicked, this, [this] { SpinButton1UpClick(); });
    connect(SpinButton1->Abajo, &QToolButton::clicked, this, [this] { SpinButton1DownClick(); });
    connect(SpinButton2->Arriba, &QToolButton::clicked, this, [this] { SpinButton2UpClick(); });
    connect(SpinButton2->Abajo, &QToolButton::clicked, this, [this] { SpinButton2DownClick(); });
    // Follows moves of the current cell, by keyboard for instance; moves made by the code run
    // under guarda_ and are ignored.
    connect(ListaGeo, &QTableWidget::currentCellChanged, this, [this] {
        if (!guarda_) MostrarEste();
    });
    // Needed beside the signal above: a click on the cell that is already current changes nothing
    // there, yet it must still select the place.
    connect(ListaGeo, &QTableWidget::cellClicked, this, [this] { MostrarEste(); });
    connect(ListaGeo, &QTableWidget::cellDoubleClicked, this, [this] { ElegirEste(); });

    resize(660, 420);
}

TGeode::~TGeode() {
    if (Geode == this) Geode = nullptr;
}

// Closing the tree also empties the list, so the redraw blanks the table before the message
// appears. Later searches then return at once, because BuscarLugar finds no open tree. Only
// exceptions derived from std::exception are caught.
template <class F>
void TGeode::Proteger(F&& accion) {
    try {
        accion();
    } catch (const std::exception& e) {
        CerrarArbolGeo();
        MostrarListaGeo();
        Plataforma().Mensaje(std::string(e.what()), TipoMensaje::Error);
    }
}

void TGeode::Colocar() {
    // The picker covers the main window's image panel: from the panel's left
    // edge to the client's right edge, the client's full height.
    const int panel = AnchoPanelDatos, ancho = AnchoClientePrincipal, alto = AltoClientePrincipal;
    // With no room to the right of the panel the window keeps the geometry it has.
    if (panel >= ancho) return;
    QPoint origen(panel, 0);
    // A dialog is placed in screen coordinates, so the panel's corner is converted from the
    // parent's. With a panel of 300 in a client 1000 wide, the picker starts 300 in and is 700
    // wide.
    if (parentWidget()) origen = parentWidget()->mapToGlobal(origen);
    setGeometry(origen.x(), origen.y(), ancho - panel, alto);
}

void TGeode::Preparar(const std::string& texto) {
    Colocar();
    // The tree is closed before PrepararArbolGeo, which may have to rebuild its file.
    Lista.CerrarArbolGeo();
    Lista.Activa = true;
    ModalResult = mrNone;
    MarcarDesconocido(false);

    // These values stay in the fields when the tree cannot be opened; otherwise the search below
    // replaces or clears them.
    guarda_ = true;
    Lugar->setText(Q("Madrid"));
    Lat->setText(Q("40:24 N"));
    Long->setText(Q("3:47 W"));
    difHGMT->setText(Q("-1:00"));
    Pais->setText(Q("España"_cp));
    guarda_ = false;

    // The first folder that is set wins: the picker's own, then the general one, then the
    // program's.
    const fs::path carpeta = !CarpetaLugaresGeo.empty() ? CarpetaLugaresGeo
                             : !CarpetaLugares.empty()  ? fs::path(CarpetaLugares)
                                                        : fs::path(CarpetaPrograma());
    const fs::path trabajo = !CarpetaTrabajoGeo.empty() ? CarpetaTrabajoGeo : CarpetaTrabajo();
    const TArchivosGeo archivos = ArchivosGeo(carpeta, trabajo, ArchivoGeoTexto, ArchivoGeoArbol);
    UltimaPreparacion = PrepararArbolGeo(archivos, Paises);

    if (Lista.AbrirArbol(archivos.Arbol)) {
        // Setting the same text again would not signal a change: search explicitly.
        guarda_ = true;
        Leader->setText(AQString(texto));
        guarda_ = false;
        Proteger([&] { BuscarLugar(texto); });
    }
    // Also reached without a tree: the list is then empty and the table is blanked.
    MostrarListaGeo();
}

int TGeode::AbrirSelectorLugar(bool mostrar, const std::string& texto) {
    Preparar(texto);
    if (mostrar) {
        // Typing goes on in the search field; Enter takes a place only when one is current.
        Leader->setFocus();
        exec();
    } else {
        // Goes through the same path as the Ok button without showing anything. A name that
        // matched no place has no current row, so the result is mrNo.
        ElegirEste();
    }
    return ModalResult;
}

void TGeode::BuscarLugar(const std::string& texto) {
    if (!Lista.ArbolAbierto() || !Lista.Activa) return;
    // The typed text stands here for now; if a place matches, MostrarLugar replaces it with the
    // full name.
    Lugar->setText(AQString(texto));
    Pais->clear();
    // Blanks around a name typed in the main window are no part of it.
    const std::string buscado = Recortar(texto);
    // The order matters: the list is filled, the cursor is corrected, and only then can the match
    // be judged. The outcome must be marked before the redraw, which reads sinEleccion_ to decide
    // whether a row is selected.
    Lista.LlenarListaGeo(buscado);
    Lista.AjustarCursorGeo(buscado);
    // The closest neighbour of a name the database does not hold is some
    // other place: it is listed for browsing, not offered as the answer.
    MarcarDesconocido(!Lista.CursorCoincide(buscado), buscado);
    MostrarListaGeo();
}

void TGeode::MarcarDesconocido(bool desconocido, const std::string& texto) {
    // Both flags are set together here, but picking a row clears only sinEleccion_;
    // LugarDesconocido goes on describing the last search.
    LugarDesconocido = sinEleccion_ = desconocido;
    Ok->setEnabled(!desconocido);
    Aviso->setVisible(desconocido);
    if (!desconocido) return;
    Aviso->setText(AQString("«"_cp + Recortar(texto) +
                            "» no está en el archivo de lugares: elija uno de la lista o pulse Cancelar y "
                            "escriba su latitud y longitud."_cp));
    guarda_ = true;
    // An unknown name must not stand beside the coordinates of the place shown before it.
    for (QLineEdit* e : {Lat, Long, Pais, difHGMT}) e->clear();
    guarda_ = false;
}

void TGeode::MostrarListaGeo() {
    // All ten rows are written each time; those past the count get empty texts, so nothing remains
    // of a longer list.
    for (int f = 0; f < FilasListaGeo; ++f) {
        TTextosLugar t;
        if (f < Lista.Cuenta()) {
            t = TextosLugar(Lista.Fila(f + 1));
            t.Pais = " " + t.Pais;
            t.Latitud = Ancho11(t.Latitud);
            t.Longitud = Ancho11(t.Longitud);
        }
        const std::string celdas[5] = {t.Nombre, t.Pais, t.Huso, t.Latitud, t.Longitud};
        for (int c = 0; c < 5; ++c) ListaGeo->item(f, c)->setText(AQString(celdas[c]));
    }
    if (Lista.Cuenta() == 0) return;
    // The former guard value is put back instead of false, so this also works inside a caller that
    // already holds the guard.
    if (sinEleccion_) {
        // No row is current until the user picks one.
        const bool antes = guarda_;
        guarda_ = true;
        ListaGeo->setCurrentCell(-1, -1);
        ListaGeo->clearSelection();
        guarda_ = antes;
        return;
    }
    SeleccionarFila(Lista.Cursor());
    MostrarLugar(Lista.Cursor());
}

void TGeode::MostrarLugar(int fila) {
    // The row is tested before the warning is lifted, so a click on a blank row leaves an unknown
    // name unresolved.
    if (fila < 1 || fila > Lista.Cuenta()) return;
    // A row picked (or stepped to) is a place of the database.
    QuitarAviso();
    Lista.FijarCursor(fila);
    const TTextosLugar t = TextosLugar(Lista.Fila(fila));
    Lugar->setText(AQString(t.Nombre));
    Lat->setText(AQString(t.Latitud));
    Long->setText(AQString(t.Longitud));
    if (!t.Huso.empty()) difHGMT->setText(AQString(t.Huso));
    Pais->setText(AQString(t.Pais));
}

void TGeode::QuitarAviso() {
    if (!sinEleccion_) return;
    sinEleccion_ = false;
    Ok->setEnabled(true);
    Aviso->setVisible(false);
}

void TGeode::LimpiarLeader() {
    // Without the guard, clearing the field would start a search for an empty text and replace the
    // list the user is looking at. A caller that already holds the guard keeps the text.
    if (guarda_) return;
    guarda_ = true;
    Leader->clear();
    guarda_ = false;
}

void TGeode::SeleccionarFila(int fila) {
    const bool antes = guarda_;
    // Unguarded, the change of cell would reach MostrarEste, which clears Leader: the text would
    // vanish while the user is still typing it.
    guarda_ = true;
    // The column stays where it was; with no current cell it is -1 and the first column is used.
    ListaGeo->setCurrentCell(fila - 1, ListaGeo->currentColumn() < 0 ? 0 : ListaGeo->currentColumn());
    guarda_ = antes;
}

void TGeode::CerrarArbolGeo() { Lista.CerrarArbolGeo(); }

void TGeode::Terminar(int resultado) {
    ModalResult = resultado;
    done(resultado);
}

void TGeode::MostrarEste() {
    LimpiarLeader();
    // The table counts rows from 0 and gives -1 for none, so no current row becomes 0, which
    // MostrarLugar ignores.
    MostrarLugar(ListaGeo->currentRow() + 1);
}

void TGeode::ElegirEste() {
    MostrarEste();
    // Only a listed place is a choice; with no tree, an empty list or no
    // row picked for an unknown name the caller keeps its own fields.
    const bool elegido = Lista.ArbolAbierto() && Lista.Actual() != nullptr && !sinEleccion_;
    CerrarArbolGeo();
    Terminar(elegido ? mrOk : mrNo);
}

void TGeode::CancelarClick() {
    CerrarArbolGeo();
    Terminar(mrNo);
}

// Esc and the window's close button arrive here in a QDialog, so they too close the tree and end
// with mrNo.
void TGeode::reject() { CancelarClick(); }

void TGeode::LeaderChange() {
    if (guarda_) return;
    const std::string texto = DeQString(Leader->text());
    Proteger([&] { BuscarLugar(texto); });
}

void TGeode::SpinButton1UpClick() {
    if (!Lista.Activa) return;
    // Stepping counts as picking a row. The warning has to go first, or the redraw below would
    // select nothing.
    QuitarAviso();
    Proteger([&] { Lista.LineaArriba(); });
    MostrarListaGeo();
    // Comes last: the search text no longer describes the place that the arrows reached.
    LimpiarLeader();
}

void TGeode::SpinButton1DownClick() {
    if (!Lista.Activa) return;
    QuitarAviso();
    Proteger([&] { Lista.LineaAbajo(); });
    MostrarListaGeo();
    LimpiarLeader();
}

void TGeode::SpinButton2UpClick() {
    if (!Lista.Activa) return;
    QuitarAviso();
    // One step per row makes a page. With places 11 to 20 listed and the cursor on row 5, place
    // 15, the list becomes 1 to 10 with place 5 current. At the start of the tree the steps simply
    // stop.
    Proteger([&] { Lista.SubirListaGeo(FilasListaGeo); });
    MostrarListaGeo();
    LimpiarLeader();
}

void TGeode::SpinButton2DownClick() {
    if (!Lista.Activa) return;
    QuitarAviso();
    // The same page downwards: from places 1 to 10 with the cursor on place 5, the list becomes 11
    // to 20 with place 15 current.
    Proteger([&] { Lista.BajarListaGeo(FilasListaGeo); });
    MostrarListaGeo();
    LimpiarLeader();
}

int AbrirSelectorLugar(bool mostrar, const std::string& texto) {
    // The constructor stores the new window in Geode. The active window, if there is one, owns it;
    // when that parent is destroyed the destructor resets Geode, and the next call makes another
    // picker.
    if (!Geode) new TGeode(QApplication::activeWindow());
    return Geode->AbrirSelectorLugar(mostrar, texto);
}
