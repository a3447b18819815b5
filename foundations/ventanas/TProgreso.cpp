#include "foundations/ventanas/TProgreso.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt1252.h"

TProgreso* Progreso = nullptr;

namespace {

// While the computation lets the progress window repaint, input meant for
// other windows waits: only the progress window takes clicks, so no other
// command starts in the middle of the computation.
class FiltroDeEntrada : public QObject {
public:
    explicit FiltroDeEntrada(QWidget* permitido) : permitido_(permitido) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::Close: {
                auto* w = qobject_cast<QWidget*>(objeto);
                if (!w) return false;
                if (w == permitido_ || permitido_->isAncestorOf(w)) return false;
                return e->spontaneous();
            }
            default: return false;
        }
    }

private:
    QWidget* permitido_;
};

}  // namespace

TIndicador::TIndicador(QWidget* padre) : QWidget(padre) {}

void TIndicador::setProgress(int valor) {
    valor = std::clamp(valor, 0, 100);
    if (valor == progreso_) return;
    progreso_ = valor;
    update();
}

void TIndicador::paintEvent(QPaintEvent*) {
    ++pintados_;
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, Qt::white);
    const int lleno = r.width() * progreso_ / 100;
    p.fillRect(QRect(r.left(), r.top(), lleno, r.height()), QColor(0, 0, 128));
    p.setPen(Qt::black);
    p.drawRect(r);
    const QString texto = QStringLiteral("%1%").arg(progreso_);
    // The text is white where it lies over the bar.
    p.setClipRect(QRect(r.left(), r.top(), lleno, r.height()));
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, texto);
    p.setClipRect(QRect(r.left() + lleno, r.top(), r.width() - lleno + 1, r.height()));
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, texto);
}

TProgreso::TProgreso(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Progreso"));
    setWindowTitle(QStringLiteral("Calculando ..."));
    setFixedSize(395, 92);
    Gauge1 = new TIndicador(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(16, 13, 363, 33);
    // A click anywhere on the window counts, the gauge included.
    Gauge1->setAttribute(Qt::WA_TransparentForMouseEvents);
    BotonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BotonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    BotonCancelar->setGeometry(304, 56, 75, 26);
    connect(BotonCancelar, &QPushButton::clicked, this, [] { PedirCancelacion(); });
    // The keys typed for a field while a page is drawn come here: only a
    // click or Esc cancels, never a space or Enter in a name.
    BotonCancelar->setFocusPolicy(Qt::NoFocus);
    BotonCancelar->setAutoDefault(false);
    BotonCancelar->setDefault(false);
    Ocupado = new QLabel(QStringLiteral("Ocupado: lo tecleado ahora se pierde."), this);
    Ocupado->setObjectName(QStringLiteral("Ocupado"));
    Ocupado->setGeometry(16, 56, 280, 26);
    Progreso = this;
    VistaProgreso = this;
    ultimoRepintado_.start();
}

TProgreso::~TProgreso() {
    if (Progreso == this) Progreso = nullptr;
    if (VistaProgreso == this) VistaProgreso = nullptr;
}

void TProgreso::Mostrar(const std::string& titulo) {
    setWindowTitle(AQString(titulo));
    if (!isVisible()) {
        show();
        // Active from the start: a first click on "Cancelar" is not spent on
        // bringing the window forward (a new caption later takes no focus).
        activateWindow();
    }
    raise();
    Repintar();
}

void TProgreso::Posicion(int porcentaje) {
    const bool cambio = std::clamp(porcentaje, 0, 100) != Gauge1->Progress();
    Gauge1->setProgress(porcentaje);
    // Repaint when the gauge moved, and now and then anyway so that clicks get through.
    if (isVisible() && (cambio || ultimoRepintado_.elapsed() >= 100)) Repintar();
}

void TProgreso::Ocultar() { hide(); }

void TProgreso::reject() { PedirCancelacion(); }

void TProgreso::Atender() {
    if (isVisible() && ultimoRepintado_.elapsed() >= 100) Repintar();
}

void TProgreso::Repintar() {
    FiltroDeEntrada filtro(this);
    qApp->installEventFilter(&filtro);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&filtro);
    ultimoRepintado_.restart();
}

void TProgreso::mousePressEvent(QMouseEvent* e) {
    ProgresoPulsado = true;
    QDialog::mousePressEvent(e);
}

void TProgreso::showEvent(QShowEvent* e) {
    ProgresoPulsado = false;
    QDialog::showEvent(e);
}

void TProgreso::hideEvent(QHideEvent* e) {
    ProgresoPulsado = false;
    QDialog::hideEvent(e);
}

void TProgreso::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) ProgresoPulsado = false;
    QDialog::changeEvent(e);
}
