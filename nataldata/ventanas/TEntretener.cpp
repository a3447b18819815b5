/*
 * Shows a message log in a tool window and keeps it in step through two callbacks that the window
 * installs in the log. Messages are written to the log, and the text and gauge are rebuilt from
 * the log's state, not from the message itself. The window holds only a reference, so the log must
 * outlive it.
 */
#include "nataldata/ventanas/TEntretener.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/qt1252.h"

TEntretener* Entretener = nullptr;

TEntretener::TEntretener(QWidget* padre, TBitacora& bitacora)
    : QWidget(padre, Qt::Tool), bitacora_(bitacora) {
    if (!Entretener) Entretener = this;
    LogGauge = new QProgressBar(this);
    LogGauge->setRange(0, 100);
    LogMemo = new QPlainTextEdit(this);
    LogMemo->setReadOnly(true);
    LogMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* v = new QVBoxLayout(this);
    v->addWidget(LogGauge);
    v->addWidget(LogMemo, 1);
    resize(420, 170);

    bitacora_.AlCambiar = [this] { Refrescar(); };
    bitacora_.AlMostrar = [this](bool visible) {
        setVisible(visible);
        if (visible) Refrescar();
    };
    Refrescar();
}

TEntretener::~TEntretener() {
    // The callbacks capture this window, so they must be gone before it is.
    bitacora_.AlCambiar = nullptr;
    bitacora_.AlMostrar = nullptr;
    if (Entretener == this) Entretener = nullptr;
}

void TEntretener::Iniciar(int lineas, int paso, const std::string& titulo) {
    IniciarBitacora(bitacora_, lineas, paso, titulo);
}

void TEntretener::Escribir(const std::string& mensaje) { EscribirBitacora(bitacora_, mensaje); }

void TEntretener::Refrescar() {
    setWindowTitle(AQString(bitacora_.Titulo()));
    QStringList lineas;
    for (const std::string& l : bitacora_.Lineas()) lineas << AQString(l);
    LogMemo->setPlainText(lineas.join('\n'));
    LogGauge->setValue(bitacora_.Progreso());
    // Events are pumped only for a visible window. Timers and other events that are not user input
    // can still run here, in the middle of the operation.
    if (isVisible()) {
        // The operation runs on the GUI thread: paint now, take no user input.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}
