// "Entretener": a small non-modal window that keeps the user company during a
// long operation, showing the last few of a thinned stream of messages and a
// gauge. It shows a TBitacora (the shared one unless told otherwise) and
// repaints whenever the log changes, also while the operation still runs.
#pragma once

#include <QWidget>
#include <string>

#include "nataldata/bitacora.h"

class QPlainTextEdit;
class QProgressBar;

class TEntretener : public QWidget {
public:
    explicit TEntretener(QWidget* padre = nullptr, TBitacora& bitacora = BitacoraCompartida());
    ~TEntretener() override;

    // IniciarBitacora and EscribirBitacora on this window's log.
    void Iniciar(int lineas, int paso, const std::string& titulo);
    void Escribir(const std::string& mensaje);
    TBitacora& Bitacora() { return bitacora_; }

    QProgressBar* LogGauge;
    QPlainTextEdit* LogMemo;

private:
    void Refrescar();
    TBitacora& bitacora_;
};

// The log window created at start (null until then).
extern TEntretener* Entretener;
