/*
 * Shows a list of text lines in a modal window and returns the lines, the chosen row and whether
 * it was accepted. Mostrar copies the caller's lines to lineas_, Llenar turns them into list
 * items, and Ajustar sizes the window before exec. A click changes lineas_ first and the item's
 * text after it, so lineas_ holds the state and the list widget is its picture. The layout is done
 * by hand: TamanoContenido works out the wanted size and FormActivate shares out the size
 * obtained, so the two must use the same gaps.
 */
#include "shell/ventanas/TGPSelector.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <QPushButton>

#include "platform/qt1252.h"

TGPSelector* GPSelector = nullptr;

namespace {
// Row height in pixels, and also the unit of the vertical gaps in TamanoContenido and
// FormActivate.
constexpr int AltoElemento = 16;

// A marked line begins with the mark byte, which Windows-1252 would show as
// a letter ("û"): the list shows a check mark there.
QString TextoLinea(const std::string& linea) {
    if (!linea.empty() && linea[0] == MarcaSelector)
        return QString::fromUtf8(MarcaVisible) + AQString(linea.substr(1));
    return AQString(linea);
}
}

TGPSelector::TGPSelector(QWidget* padre) : QDialog(padre) {
    // The first window made takes both global pointers; a later one leaves them alone. The
    // destructor clears a pointer if it names this very window.
    if (!GPSelector) GPSelector = this;
    if (!VistaSelector) VistaSelector = this;
    setObjectName(QStringLiteral("GPSelector"));
    setModal(true);
    ListBox1 = new QListWidget(this);
    QFont letra(QStringLiteral("Liberation Mono"));
    letra.setPixelSize(13);
    ListBox1->setFont(letra);
    ListBox1->setUniformItemSizes(true);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    cambiarSCR = new QPushButton(QStringLiteral("Archivo"), this);
    cambiarSCR->setToolTip(QStringLiteral("Cambiar Archivo de Dibujos"));
    // An auto-default button with the focus would take Enter away from OK.
    for (QPushButton* b : {BitBtn1, BitBtn2, cambiarSCR}) b->setAutoDefault(false);
    Nota = new QLabel(this);
    Nota->setWordWrap(true);
    Nota->setStyleSheet(QStringLiteral("color: #a00000;"));
    Nota->setVisible(false);
    // Enter in the list takes the highlighted design, as OK does.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(cambiarSCR, &QPushButton::clicked, this, [this] { cambiarSCRClick(); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { ListBox1Click(ListBox1->row(i)); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    resize(640, 480);
}

TGPSelector::~TGPSelector() {
    if (VistaSelector == this) VistaSelector = nullptr;
    if (GPSelector == this) GPSelector = nullptr;
}

// Item i must stand for lineas_[i], because ListBox1Click uses the row as an index. Clearing the
// list also drops the current row, so callers set it again.
void TGPSelector::Llenar() {
    ListBox1->clear();
    for (const std::string& l : lineas_) {
        auto* item = new QListWidgetItem(TextoLinea(l), ListBox1);
        // The fixed height makes the list need exactly count times AltoElemento, as
        // TamanoContenido reckons.
        item->setSizeHint(QSize(0, AltoElemento));
    }
    Nota->setText(AQString(NotaSelector));
    Nota->setVisible(!NotaSelector.empty());
}

void TGPSelector::Ajustar() {
    // A maximised window would not take the size computed next.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(TamanoContenido());
    // Grown for another file, it is moved back onto the screen whole.
    if (const QScreen* pantalla = screen(); pantalla && isVisible()) {
        const QRect libre = pantalla->availableGeometry();
        QRect marco = frameGeometry();
        if (marco.right() > libre.right()) marco.moveRight(libre.right());
        if (marco.bottom() > libre.bottom()) marco.moveBottom(libre.bottom());
        // Left and top come last, so that a window larger than the screen keeps its top left
        // corner in view.
        if (marco.left() < libre.left()) marco.moveLeft(libre.left());
        if (marco.top() < libre.top()) marco.moveTop(libre.top());
        move(marco.topLeft());
    }
    // Called directly because a resize to the same size sends no resize event, yet the note may
    // have changed.
    FormActivate();
}

// Wrapped height of the note plus half a row of gap; the 16 is a margin of 8 on either side.
// Without a note it gives 0, so the layout sums need no separate case.
int TGPSelector::AltoNota(int ancho) const {
    if (NotaSelector.empty()) return 0;
    return Nota->heightForWidth(std::max(1, ancho - 16)) + AltoElemento / 2;
}

// Both lineas and seleccion are written back even on cancel, so the caller must heed the result
// before using them. With no current row, seleccion becomes -1.
bool TGPSelector::Mostrar(const std::string& titulo, std::vector<std::string>& lineas, int& seleccion) {
    setWindowTitle(AQString(titulo));
    lineas_ = lineas;
    Llenar();
    if (seleccion >= 0 && seleccion < ListBox1->count()) ListBox1->setCurrentRow(seleccion);
    // As large as the list and the buttons need, never larger than the screen.
    Ajustar();
    const bool ok = exec() == QDialog::Accepted;
    lineas = lineas_;
    seleccion = ListBox1->currentRow();
    return ok;
}

void TGPSelector::ListBox1Click(int fila) {
    PulsarElementoSelector(lineas_, fila);
    if (fila >= 0 && fila < int(lineas_.size()) && ListBox1->item(fila))
        ListBox1->item(fila)->setText(TextoLinea(lineas_[fila]));
}

void TGPSelector::ListBox1DblClick() { accept(); }

void TGPSelector::cambiarSCRClick() {
    if (!CambiarArchivoSelector(lineas_)) return;
    Llenar();
    // The new file's titles, long or short, many or few, are seen whole.
    Ajustar();
    // As on opening: in single choice the first design of the new file is
    // current, so that OK takes it.
    if (ModoLista == ModoSelector::Uno && ListBox1->count() > 0) ListBox1->setCurrentRow(0);
}

int TGPSelector::AnchoBoton() const {
    int ancho = 90;
    for (QPushButton* b : {BitBtn1, BitBtn2, cambiarSCR}) ancho = std::max(ancho, b->sizeHint().width());
    return ancho;
}

int TGPSelector::AltoBoton() const { return std::max(2 * AltoElemento, BitBtn1->sizeHint().height()); }

QSize TGPSelector::TamanoContenido() const {
    const QFontMetrics fm(ListBox1->font());
    int anchoTexto = 0;
    for (int i = 0; i < ListBox1->count(); ++i)
        anchoTexto = std::max(anchoTexto, fm.horizontalAdvance(ListBox1->item(i)->text()));
    const int marco = 2 * ListBox1->frameWidth();
    const int barra = ListBox1->verticalScrollBar()->sizeHint().width();
    // Left margin, three equal buttons, two gaps and right margin: with buttons of 90 this is 8 +
    // 270 + 16 + 8 = 302.
    const int botones = 8 + 3 * AnchoBoton() + 2 * 8 + 8;
    int ancho = std::max(botones, anchoTexto + marco + barra + 16);
    // The note on one line when the list is as wide, else broken to the list's width.
    if (!NotaSelector.empty())
        ancho = std::max(ancho, std::min(QFontMetrics(Nota->font()).horizontalAdvance(Nota->text()) + 16, 2 * ancho));
    int altoMaximo = INT_MAX;
    if (const QScreen* pantalla = screen()) {
        const QRect libre = pantalla->availableGeometry();
        ancho = std::min(ancho, libre.width() * 9 / 10);
        altoMaximo = libre.height() * 9 / 10;
    }
    // An empty list still gets one row. The two extra rows are the gaps above and below the
    // buttons. The note's height depends on the width, so it is taken after the width has been
    // limited to the screen.
    const int alto = std::max(1, ListBox1->count()) * AltoElemento + marco + 2 * AltoElemento + AltoBoton() +
                     AltoNota(ancho);
    return {ancho, std::min(alto, altoMaximo)};
}

void TGPSelector::FormActivate() {
    const int altoBoton = AltoBoton(), anchoBoton = AnchoBoton();
    const int altoNota = AltoNota(width());
    // The list gets what the rest leaves: height 480, buttons of 32 and no note give 416, with the
    // buttons at 432 and 16 left below.
    const int alto = std::max(AltoElemento, height() - altoBoton - 2 * AltoElemento - altoNota);
    ListBox1->setGeometry(0, 0, width(), alto);
    if (altoNota > 0) Nota->setGeometry(8, alto + AltoElemento / 2, std::max(1, width() - 16), altoNota - AltoElemento / 2);
    const int arriba = alto + AltoElemento + altoNota;
    int x = 8;
    for (QPushButton* b : {BitBtn1, BitBtn2, cambiarSCR}) {
        b->setGeometry(x, arriba, anchoBoton, std::min(altoBoton, height() - arriba));
        x += anchoBoton + 8;
    }
}

void TGPSelector::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    FormActivate();
}

void TGPSelector::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}
