// The progress window that long computations show while they run on the GUI
// thread: a caption, a 0-100 gauge, "Cancelar" and a line saying that keys
// typed meanwhile are not taken (the other windows get no input until the
// computation ends). Each move of the gauge lets the window repaint; a
// click on it sets ProgresoPulsado, and "Cancelar" or Esc asks the
// computation to stop (ProgresoCancelado). Space and Enter typed for a field
// do not press "Cancelar".
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "foundations/vistas.h"

// A horizontal bar with the percentage written over it.
class TIndicador : public QWidget {
    Q_OBJECT
public:
    explicit TIndicador(QWidget* padre = nullptr);
    void setProgress(int valor);
    int Progress() const { return progreso_; }
    int Pintados() const { return pintados_; }  // paint events handled so far

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int progreso_ = 0;
    int pintados_ = 0;
};

class TProgreso : public QDialog, public TVistaProgreso {
    Q_OBJECT
public:
    explicit TProgreso(QWidget* padre = nullptr);
    ~TProgreso() override;

    TIndicador* Gauge1 = nullptr;
    QPushButton* BotonCancelar = nullptr;
    QLabel* Ocupado = nullptr;

    void Mostrar(const std::string& titulo) override;
    void Posicion(int porcentaje) override;
    void Ocultar() override;
    void Atender() override;
    // Esc: the window stays up, hearing "Cancelar", until the computation stops.
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Handles the waiting paint events (and clicks on this window only).
    void Repintar();
    QElapsedTimer ultimoRepintado_;
};

extern TProgreso* Progreso;
