/*
 * Builds a window with a canvas on the left and the pattern list and size panel on the right.
 * Picking an item loads its size into the two spin boxes; Trazar reads them back, whitens the
 * canvas and hands it to TrazarImagen, and paintEvent copies the canvas to the window. The free
 * area is computed from the width of Otros, so ColocarControles has to run before a size is read.
 * The constructor creates the controls and the canvas first and calls FormCreate last, when
 * everything it uses exists.
 */
#include "experiments/ventanas/TMisGraph.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "experiments/patrones.h"
#include "platform/fabricalienzos.h"
#include "platform/mapabits_qt.h"
#include "platform/qt1252.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

TMisGraph::TMisGraph(QWidget* padre) : QWidget(padre, Qt::Window) {
    setObjectName(QStringLiteral("MisGraph"));
    setWindowTitle(AQString("Miscelánea de Gráficos"_cp));
    QFont sistema(QStringLiteral("Liberation Sans"));
    sistema.setPixelSize(13);
    setFont(sistema);
    setAutoFillBackground(true);
    setPalette(QPalette(palette().color(QPalette::Button)));
    move(159, 99);
    // The window is still hidden, so Qt holds the resize event back until it is shown. By then
    // Otros and Panel1 exist, which ColocarControles dereferences without a test.
    resize(435, 376);

    Otros = new QGroupBox(QStringLiteral("Elija uno y pulse Trazar"), this);
    Otros->setObjectName(QStringLiteral("Otros"));
    QFont arial(QStringLiteral("Liberation Sans"));
    arial.setPixelSize(13);
    Otros->setFont(arial);
    Otros->setGeometry(0, 0, 170, 170);
    auto* capa = new QVBoxLayout(Otros);
    capa->setSpacing(0);
    capa->setContentsMargins(6, 2, 2, 2);
    // Button i stands for ItemsPatron[i]: OtrosClick and FormCreate use one index for both lists,
    // so their order must stay the same. The lambda copies i because the loop variable is gone
    // when a click arrives.
    for (std::size_t i = 0; i < ItemsPatron.size(); ++i) {
        auto* b = new QRadioButton(AQString(ItemsPatron[i]), Otros);
        b->setObjectName(QStringLiteral("Otros%1").arg(i));
        // One pixel smaller than the caption: the longest item fits the 170-pixel column whole.
        QFont letra = arial;
        letra.setPixelSize(12);
        b->setFont(letra);
        capa->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, i] { OtrosClick(static_cast<int>(i)); });
        ItemsOtros.push_back(b);
    }
    ItemsOtros[0]->setChecked(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(0, 180, 170, 169);
    Label1 = new QLabel(QStringLiteral("X"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(16, 28, 16, 16);
    Label2 = new QLabel(QStringLiteral("Y"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(16, 58, 16, 16);
    SpinWX = new QSpinBox(Panel1);
    SpinWX->setObjectName(QStringLiteral("SpinWX"));
    SpinWX->setGeometry(40, 22, 105, 26);
    SpinWY = new QSpinBox(Panel1);
    SpinWY->setObjectName(QStringLiteral("SpinWY"));
    SpinWY->setGeometry(40, 54, 105, 26);
    for (QSpinBox* s : {SpinWX, SpinWY}) {
        // Zero is a valid entry and means "use the free area"; LeerTamanoImagen replaces it.
        s->setRange(0, 9999);
        s->setValue(0);
    }
    encolor = new QCheckBox(QStringLiteral("En Color"), Panel1);
    encolor->setObjectName(QStringLiteral("encolor"));
    encolor->setGeometry(40, 92, 97, 17);
    Avanti = new QPushButton(QStringLiteral("Trazar"), Panel1);
    Avanti->setObjectName(QStringLiteral("Avanti"));
    Avanti->setGeometry(10, 116, 70, 33);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), Panel1);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setGeometry(89, 116, 70, 33);
    connect(Avanti, &QPushButton::clicked, this, [this] { AvantiClick(); });
    connect(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });

    // The canvas: a white picture as large as the screen.
    QSize pantalla(1024, 768);
    int ppp = 96;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        // expandedTo takes the larger value in each direction, so a 1280 x 720 screen gives a 1280
        // x 768 canvas.
        pantalla = pantalla.expandedTo(s->size());
        ppp = static_cast<int>(s->logicalDotsPerInch() + 0.5);
    }
    mapa_ = CrearLienzoImagen(pantalla.width(), pantalla.height(), ppp);

    FormCreate();
}

// Defined in the source file because unique_ptr needs the complete LienzoImagen to delete it, and
// the header only declares that class.
TMisGraph::~TMisGraph() = default;

void TMisGraph::FormCreate() {
    ColocarControles();
    // With no button checked IndiceOtros gives -1, which would index outside ItemsPatron; the
    // first item is taken instead.
    const int i = std::max(IndiceOtros(), 0);
    ElegirGrafico(ItemsPatron[std::size_t(i)]);
}

void TMisGraph::FormResize() { ColocarControles(); }

void TMisGraph::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FormResize();
}

void TMisGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (mapa_) p.drawImage(0, 0, ImagenDe(*mapa_));
}

int TMisGraph::IndiceOtros() const {
    for (std::size_t i = 0; i < ItemsOtros.size(); ++i)
        if (ItemsOtros[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

// At 435 x 376 both a and h are 170: Otros gets x 265, width 169 and height 204, and Panel1 starts
// at y 205, one pixel below it. In a window under 340 pixels the controls take half of that side
// instead.
void TMisGraph::ColocarControles() {
    const int ancho = width(), alto = height();
    const int a = std::min(ancho / 2, 170);
    const int h = std::min(alto / 2, 170);
    Otros->setGeometry(ancho - a, 0, a - 1, alto - h - 1 - 1);
    Panel1->setGeometry(ancho - a, alto - h - 1, a - 1, h);
}

// With `reiniciar` the boxes are zeroed first, so both sizes come from the window: 435 - 169 - 1 =
// 265 by 375 at the initial size. Otherwise a positive entry wins, each direction on its own.
void TMisGraph::LeerTamanoImagen(bool reiniciar, int& W, int& H) {
    if (reiniciar) {
        SpinWX->setValue(0);
        SpinWY->setValue(0);
    }
    W = SpinWX->value();
    if (W <= 0) W = width() - Otros->width() - 1;
    H = SpinWY->value();
    if (H <= 0) H = height() - 1;
}

void TMisGraph::ElegirGrafico(const std::string& texto) {
    int W, H;
    bool area;
    ElegirGraficoPatron(texto, W, H, area);
    // For an `area` item the free area replaces W and H. The result is then written to the boxes
    // as plain numbers, so resizing the window later does not change it until an item is picked
    // again.
    if (area) LeerTamanoImagen(true, W, H);
    SpinWX->setValue(W);
    SpinWY->setValue(H);
}

void TMisGraph::OtrosClick(int indice) {
    if (indice < 0 || indice >= static_cast<int>(ItemsPatron.size())) return;
    // Needed when the call does not come from a click. setChecked does not emit clicked, so this
    // cannot call the method again.
    ItemsOtros[std::size_t(indice)]->setChecked(true);
    ElegirGrafico(ItemsPatron[std::size_t(indice)]);
}

void TMisGraph::CancelarClick() { hide(); }

void TMisGraph::AvantiClick() {
    if (!mapa_) return;
    int W, H;
    LeerTamanoImagen(false, W, H);
    // W and H stay the full image size, while maxX and maxY are cut to what the window can show
    // beside the controls.
    const int maxX = std::min(W, width() - Otros->width() - 1);
    const int maxY = std::min(H, height());
    if (ArchivoImagen.empty()) ArchivoImagen = RutaImagenPatron();
    // A new drawing starts on a white area: a smaller one left the last
    // drawing's edges showing beside it.
    const TBrocha brocha = mapa_->Brush;
    mapa_->Brush.Color = 0xFFFFFF;
    mapa_->Brush.Estilo = EstiloBrocha::Solida;
    mapa_->FillRect({0, 0, mapa_->Ancho(), mapa_->Alto()});
    mapa_->Brush = brocha;
    Plataforma().CursorOcupado(true);
    try {
        // The callback uses repaint, not update, because it paints at once; update would wait for
        // the event loop, which is blocked until the drawing ends.
        TrazarImagen(ArchivoImagen, W, H, *mapa_, 0, maxX, maxY, [this](int) { repaint(); });
    } catch (const std::exception& e) {
        // The busy cursor is taken off before the message opens, and the return skips the second
        // reset below.
        Plataforma().CursorOcupado(false);
        update();
        Plataforma().Mensaje(e.what(), TipoMensaje::Error);
        return;
    }
    Plataforma().CursorOcupado(false);
    update();
}
