/*
 * Lays out the natal list window and passes its clicks to functions that change shared state,
 * chiefly FocoLista and Navegador. After such a change RedibujarListaNatal draws list, thumbnail
 * and record data again from that state. The drawing goes into the bitmap canvases of two
 * TImagenNavegador widgets, whose paintEvent just copies them to the screen. When the size changes
 * the layout must run before the drawing, because it settles the thumbnail canvas and the scroll
 * bar's place.
 */
#include "shell/ventanas/TListaWS.h"

#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QToolButton>

#include "astronomy/menuestadistica.h"
#include "foundations/vistas.h"
#include "nataldata/ventanas/TGeode.h"  // TBotonGiro
#include "platform/mapabits_qt.h"
#include "platform/qt1252.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/navegadornatal.h"

TListaWS* ListaWS = nullptr;

namespace {

constexpr int G = 6;  // gap and top of the spin buttons

QSize TamanoPantalla() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1280, 1024);
}

// At least 1, and 96 when there is no screen.
int PuntosPulgadaPantalla() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? std::max(1, static_cast<int>(s->logicalDotsPerInch())) : 96;
}

// Auto-default is off so that Enter does not press whichever button has the focus.
QPushButton* Boton(QWidget* padre, const char* titulo, const char* pista) {
    auto* b = new QPushButton(AQString(titulo), padre);
    b->setToolTip(AQString(pista));
    b->setAutoDefault(false);
    return b;
}

TBotonGiro* Giro(QWidget* padre, const char* pista) {
    auto* g = new TBotonGiro(padre);
    for (QWidget* w : {static_cast<QWidget*>(g), static_cast<QWidget*>(g->Arriba), static_cast<QWidget*>(g->Abajo)})
        w->setToolTip(AQString(pista));
    // Without repeat, holding an arrow down moves once per press; each move redraws list,
    // thumbnail and data.
    g->Arriba->setAutoRepeat(false);
    g->Abajo->setAutoRepeat(false);
    return g;
}

// The thumbnail device: the canvas of IDibujo, as large as the part of it
// that is seen (a square), at half the screen's resolution. A canvas larger
// than what is shown would cut the figure's edge off.
void PrepararMiniatura(TImagenNavegador* imagen) {
    LienzoImagen* mapa = imagen->Mapa();
    // The shorter side of the canvas, or half the screen's width while there is none. The
    // resolution is halved too: 96 dots per inch become 48.
    const int lado = mapa ? std::min(mapa->Ancho(), mapa->Alto()) : TamanoPantalla().width() / 2;
    PrepararDispositivoMiniatura(mapa, lado, PuntosPulgadaPantalla() / 2);
}

}  // namespace

// ---- TImagenNavegador -----------------------------------------------------------------------

TImagenNavegador::TImagenNavegador(QWidget* padre) : QWidget(padre) {}
TImagenNavegador::~TImagenNavegador() = default;

// The former canvas is destroyed here, so a pointer got earlier from Mapa() is no longer valid.
// For IDibujo, PrepararMiniatura has to follow, as the thumbnail device is set up on the canvas.
void TImagenNavegador::CrearMapa(int ancho, int alto) { mapa_ = CrearLienzoImagen(ancho, alto, 96); }

// The canvas is drawn unscaled from the top left corner; any part of the widget beyond it stays
// white.
void TImagenNavegador::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (mapa_) p.drawImage(0, 0, ImagenDe(*mapa_));
}

// Since the canvas lies at 0,0 unscaled, widget coordinates are canvas coordinates as well.
// Buttons other than the right one are reported as false.
void TImagenNavegador::mousePressEvent(QMouseEvent* e) {
    if (AlPulsar) AlPulsar(e->position().toPoint().x(), e->position().toPoint().y(), e->button() == Qt::RightButton);
}

// ---- TListaWS --------------------------------------------------------------------------------

TListaWS::TListaWS(QWidget* padre) : QDialog(padre) {
    // The first window made becomes ListaWS; the destructor clears the pointer if it still names
    // this window.
    if (!ListaWS) ListaWS = this;
    setObjectName(QStringLiteral("ListaWS"));
    setModal(true);

    browser = new QFrame(this);
    browser->setFrameShape(QFrame::Panel);
    IBrowser = new TImagenNavegador(browser);
    ScrollFocus = new QScrollBar(Qt::Vertical, browser);
    Buscar = Boton(browser, "?", "Buscar");
    Resumen = Boton(browser, "&R", "Resumen de las cartas marcadas");
    Listar = Boton(browser, "&L", "Listar en impresora los nombres marcados");
    Archivar = Boton(browser, "&A", "Archivar Datos Natales Marcados");

    Dibujo = new QFrame(this);
    Dibujo->setFrameShape(QFrame::Panel);
    IDibujo = new TImagenNavegador(Dibujo);
    DMode = Boton(Dibujo, "&S", "Cambiar modo de dibujo");

    Sujeto = new QFrame(this);
    Sujeto->setFrameShape(QFrame::Panel);
    SpinButton1 = Giro(Sujeto, "Pulse para Cambiar de Carta");
    SpinButton2 = Giro(Sujeto, "Desplazar Página"_cp);
    SpinButton3 = Giro(Sujeto, "Pulse para ir al Principio o al Final");
    Regresar = Boton(Sujeto, "R&egresar", "Pulse para Volver a la Sección Principal"_cp);
    MSujeto = new QPlainTextEdit(Sujeto);
    MSujeto->setReadOnly(true);
    MSujeto->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(10);
    MSujeto->setFont(mono);
    // The range runs between the two records named by ">" and "<", not
    // between the red dots of the marks.
    Borrar = Boton(Sujeto, "&Borrar",
                   "Borrar las fichas desde la actual (verde, «>») hasta la recordada (fucsia, «<»), tras preguntar"_cp);
    Marcar = Boton(Sujeto, "&Marcar", "Marcar las fichas desde la actual (verde, «>») hasta la recordada (fucsia, «<»)"_cp);

    // FormCreate: the list as high as the screen and half as wide; the thumbnail half the screen wide.
    const QSize pantalla = TamanoPantalla();
    // This canvas is made once, at half the screen's width, and the layout does not remake it. A
    // window no larger than the screen therefore shows no more than it holds.
    IBrowser->CrearMapa(pantalla.width() / 2, pantalla.height());
    IDibujo->CrearMapa(pantalla.width() / 2, pantalla.width() / 2);
    PrepararMiniatura(IDibujo);
    // A page size must exist from the start, because the page arrows move by this count.
    Navegador.FilasVisibles = 10;

    connect(Buscar, &QPushButton::clicked, this, [this] { BuscarClick(); });
    connect(Resumen, &QPushButton::clicked, this, [this] { ResumenClick(); });
    connect(Listar, &QPushButton::clicked, this, [this] { ListarClick(); });
    connect(Archivar, &QPushButton::clicked, this, [this] { ArchivarClick(); });
    connect(DMode, &QPushButton::clicked, this, [this] { DModeClick(); });
    connect(Regresar, &QPushButton::clicked, this, [this] { RegresarClick(); });
    connect(Borrar, &QPushButton::clicked, this, [this] { BorrarClick(); });
    connect(Marcar, &QPushButton::clicked, this, [this] { MarcarClick(); });
    // valueChanged is also sent when code sets the bar, which is why MostrarSujeto blocks the
    // signal while it does so.
    connect(ScrollFocus, &QScrollBar::valueChanged, this, [this](int v) { ScrollFocusScroll(v); });
    connect(SpinButton1->Arriba, &QToolButton::clicked, this, [this] { Mover([] { MoverFoco(-1); }); });
    connect(SpinButton1->Abajo, &QToolButton::clicked, this, [this] { Mover([] { MoverFoco(1); }); });
    // FilasVisibles is read when the arrow is pressed, not now, so the step follows its current
    // value.
    connect(SpinButton2->Arriba, &QToolButton::clicked, this,
            [this] { Mover([] { MoverFoco(-Navegador.FilasVisibles); }); });
    connect(SpinButton2->Abajo, &QToolButton::clicked, this,
            [this] { Mover([] { MoverFoco(Navegador.FilasVisibles); }); });
    connect(SpinButton3->Arriba, &QToolButton::clicked, this, [this] { Mover([] { FocoAlExtremo(false); }); });
    connect(SpinButton3->Abajo, &QToolButton::clicked, this, [this] { Mover([] { FocoAlExtremo(true); }); });
    IBrowser->AlPulsar = [this](int x, int y, bool derecho) { IBrowserMouseDown(x, y, derecho); };
    resize(1000, 700);
}

TListaWS::~TListaWS() {
    if (ListaWS == this) ListaWS = nullptr;
}

// Returns when the window closes. The drawing is left to showEvent, which runs inside exec, once
// the window has its place.
void TListaWS::AbrirListaNatal(const std::string& titulo) {
    setWindowTitle(AQString(titulo));
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

// The focus is brought up to date first, because the drawing and MostrarSujeto both work from it.
void TListaWS::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    SincronizarFoco();
    RedibujarListaNatal(true);
}

void TListaWS::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // A resize that arrives while DistribuirListaNatal is placing controls must not start a second
    // layout.
    if (distribuyendo_) return;
    SincronizarFoco();
    RedibujarListaNatal(true);
}

// Sets distribuyendo_ on entry and clears it at the end. A return added in between would make
// resizeEvent ignore all later resizes.
void TListaWS::DistribuirListaNatal() {
    distribuyendo_ = true;
    const int ancho = width(), alto = height();
    const int mitad = ancho / 2;
    browser->setGeometry(0, 0, mitad, alto);
    // The thumbnail is a square in the right half. In a window of 1000 by 700 the halves are 500
    // wide, the square is 500 and the record data get the 200 left beneath it.
    const int lado = std::min(ancho - mitad, alto);
    Dibujo->setGeometry(mitad, 0, lado, lado);
    Sujeto->setGeometry(mitad, lado, ancho - mitad, std::max(0, alto - lado));

    const int anchoSujeto = Sujeto->width();
    const int altoBoton = Regresar->sizeHint().height();
    const int anchoRegresar = std::max(Regresar->sizeHint().width(), 80);
    const int anchoGiro = SpinButton1->sizeHint().width();
    int x = G;
    for (TBotonGiro* g : {SpinButton1, SpinButton2, SpinButton3}) {
        g->setGeometry(x, G, anchoGiro, g->sizeHint().height());
        x += anchoGiro + G;
    }
    Regresar->setGeometry(anchoSujeto - G - anchoRegresar, G, anchoRegresar, altoBoton);
    // Marcar and Borrar are two thirds as wide as Regresar: 80 gives 53.
    const int anchoPeq = static_cast<int>(std::lround(anchoRegresar * 2.0 / 3.0));
    Marcar->setGeometry(Regresar->x() - G - anchoPeq, G, anchoPeq, altoBoton);
    Borrar->setGeometry(Marcar->x() - G - anchoPeq, G, anchoPeq, altoBoton);
    const int debajo = G + std::max(altoBoton, SpinButton1->sizeHint().height()) + G;
    MSujeto->setGeometry(0, debajo, anchoSujeto, std::max(0, Sujeto->height() - debajo));

    // Four pixels are kept free on each side, so that the frame's line is not covered.
    IBrowser->setGeometry(4, 4, std::max(0, browser->width() - 8), std::max(0, browser->height() - 8));
    IDibujo->setGeometry(4, 4, std::max(0, Dibujo->width() - 8), std::max(0, Dibujo->height() - 8));
    // The thumbnail is drawn on a square as large as what IDibujo shows.
    const int ladoMiniatura = std::max(1, std::min(IDibujo->width(), IDibujo->height()));
    // The canvas is remade if its side has changed, since a new one starts without the figure. The
    // device is then prepared again, or it would still point to the canvas just destroyed.
    if (!IDibujo->Mapa() || IDibujo->Mapa()->Ancho() != ladoMiniatura || IDibujo->Mapa()->Alto() != ladoMiniatura) {
        IDibujo->CrearMapa(ladoMiniatura, ladoMiniatura);
        PrepararMiniatura(IDibujo);
    }
    const int ladoModo = static_cast<int>(std::lround(altoBoton * 1.05));
    DMode->setGeometry(4, Dibujo->height() - 3 - ladoModo, ladoModo, ladoModo);
    const int anchoBarra = ScrollFocus->sizeHint().width();
    ScrollFocus->setGeometry(browser->width() - 1 - anchoBarra, 1, anchoBarra, std::max(0, browser->height() - 2));
    // The bar lies over the list image, so it is raised to stay visible and take the mouse.
    ScrollFocus->raise();
    int derecha = ScrollFocus->x() - G;
    const int arriba = browser->height() - G - altoBoton;
    // Placed from right to left, so Buscar stands next to the scroll bar and Archivar furthest
    // from it. With a side of 25 the step is 28.
    for (QPushButton* b : {Buscar, Resumen, Listar, Archivar}) {
        b->setGeometry(derecha - altoBoton, arriba, altoBoton, altoBoton);
        b->raise();
        derecha -= altoBoton + G / 2;
    }
    distribuyendo_ = false;
}

// The order matters: the layout sizes the thumbnail canvas, then list and thumbnail are drawn, and
// MostrarSujeto comes last because it writes the position on top of the thumbnail. Pass true when
// the size may have changed; moves and clicks pass false. The update calls at the end queue the
// copy to the screen.
void TListaWS::RedibujarListaNatal(bool distribuir) {
    if (distribuir) DistribuirListaNatal();
    if (LienzoImagen* l = IBrowser->Mapa()) {
        // The list stops short of the scroll bar.
        const int ancho = std::max(0, ScrollFocus->x() - 6 - 4);
        // The bar's x counts from the frame, while the canvas starts 4 pixels further in and the
        // list 6 beyond that: a bar at 484 gives a width of 474.
        DibujarListaNatal(6, 6, browser->height(), *l, ancho);
    }
    // Cleared after the list is drawn, so a request to keep the rows lasts for one drawing.
    Navegador.ConservarFilas = false;
    DibujarMiniatura();
    MostrarSujeto();
    IBrowser->update();
    IDibujo->update();
}

void TListaWS::MostrarSujeto() {
    // With no record in focus the former text and scroll range are left as they were.
    if (!FocoLista) return;
    {
        // Without the block, setRange and setValue would send valueChanged, and ScrollFocusScroll
        // would redraw and come back here. The braces end the block before the rest runs.
        const QSignalBlocker bloqueo(ScrollFocus);
        ScrollFocus->setRange(1, MaximoDesplazamiento());
        ScrollFocus->setPageStep(std::max(1, Navegador.FilasVisibles));
        ScrollFocus->setValue(PosicionFoco());
    }
    QStringList lineas;
    for (const std::string& l : LineasSujeto(*FocoLista)) lineas << AQString(l);
    MSujeto->setPlainText(lineas.join(QLatin1Char('\n')));
    // The position goes at the bottom, right of the mode button.
    if (LienzoImagen* l = IDibujo->Mapa())
        DibujarPosicionFoco(*l, ScrollFocus->value(), ScrollFocus->maximum(),
                            std::max(1, DMode->geometry().right() + 4 - IDibujo->x()));
}

// The common path of every move: change the focus, then redraw without a new layout.
void TListaWS::Mover(const std::function<void()>& mover) {
    mover();
    RedibujarListaNatal(false);
}

void TListaWS::ScrollFocusScroll(int posicion) {
    Mover([posicion] { FocoEnPosicion(posicion); });
}

void TListaWS::IBrowserMouseDown(int x, int y, bool derecho) {
    PulsarEnListaNatal(x, y, derecho);
    // Set just before the redraw, which clears it again once the list is drawn.
    Navegador.ConservarFilas = true;
    RedibujarListaNatal(false);
}

void TListaWS::BuscarClick() { Mover([] { BuscarEnLista(); }); }

// Borrows the thumbnail's device to draw the summary on the viewer's canvas. DispositivoActual is
// kept and put back, also when MenuEstadistica throws a standard exception, since that is caught
// and told here.
void TListaWS::ResumenClick() {
    const TDispositivo guardado = DispositivoActual;
    const QSize pantalla = TamanoPantalla();
    const int ppp = PuntosPulgadaPantalla();
    TDispositivo& d = Navegador.DispositivoMiniatura;
    d = TDispositivo{};
    d.Lienzo = LienzoVisor();
    d.EsPantalla = 1;
    d.Ancho = pantalla.width();
    d.Alto = pantalla.height();
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = ppp;
    d.ModoColor = 2;
    // Margins are fractions of half the screen's width: for 1920 the base is 960, giving 24 at the
    // sides, 29 at the top and 115 at the bottom.
    const double base = pantalla.width() / 2.0;
    d.MargenIzquierdo = d.MargenDerecho = static_cast<int>(std::lround(0.025 * base));
    d.MargenSuperior = static_cast<int>(std::lround(0.03 * base));
    d.MargenInferior = static_cast<int>(std::lround(0.12 * base));
    DispositivoActual = d;
    try {
        MenuEstadistica(d);
    } catch (const std::exception& e) {
        Plataforma().Mensaje(std::string("No se pudo hacer el resumen: ") + e.what(), TipoMensaje::Error, mbOK);
    }
    // The variable d is a reference to the thumbnail's own device, so it must be set up again;
    // otherwise the next thumbnail would go to the viewer's canvas.
    PrepararMiniatura(IDibujo);
    DispositivoActual = guardado;
    RedibujarListaNatal(false);
}

// A failed print is reported and the window goes on; the redraw follows in either case.
void TListaWS::ListarClick() {
    try {
        ListarMarcados(1);
    } catch (const std::exception& e) {
        Plataforma().Mensaje(std::string("No se pudo imprimir la lista: ") + e.what(), TipoMensaje::Error, mbOK);
    }
    RedibujarListaNatal(false);
}

void TListaWS::ArchivarClick() {
    ArchivarMarcados(false);
    RedibujarListaNatal(false);
}

void TListaWS::DModeClick() {
    Navegador.ModoMiniatura = SiguienteModoMiniatura(Navegador.ModoMiniatura);
    // The caption shows the mode that the next press will bring, not the one just set.
    DMode->setText(QString(QChar(QLatin1Char(SiguienteModoMiniatura(Navegador.ModoMiniatura)))));
    // The blank mode wipes the canvas here, so that the previous chart does not stay in view.
    if (Navegador.ModoMiniatura == ' ')
        if (LienzoImagen* l = IDibujo->Mapa()) l->Limpiar(0xFFFFFF);
    RedibujarListaNatal(false);
}

// Leaving by this button makes the record in focus the current one. Escape goes through reject and
// skips this assignment.
void TListaWS::RegresarClick() {
    if (FocoLista) RegistroActual = FocoLista;
    accept();
}

void TListaWS::BorrarClick() {
    BorrarRango();
    // The list may be shorter now; the redraw also takes the scroll range and position afresh in
    // MostrarSujeto.
    RedibujarListaNatal(false);
}

void TListaWS::MarcarClick() {
    MarcarRango();
    RedibujarListaNatal(false);
}
