// The picture viewer in which statistics and time-series pages are looked at
// and from which they are sent to the printer: the picture fills the window;
// "<<" closes it, "Pr" closes it asking for the page to be printed.
#pragma once

#include <QDialog>
#include <memory>

#include "foundations/vistas.h"

class LienzoImagen;
class QLabel;
class QPushButton;

class TForm4 : public QDialog, public TVistaVisor {
    Q_OBJECT
public:
    explicit TForm4(QWidget* padre = nullptr);
    ~TForm4() override;

    QLabel* Dibujo = nullptr;
    QPushButton* OK = nullptr;  // "<<"
    QPushButton* Pr = nullptr;  // "Pr"

    Lienzo* LienzoDibujo() override;
    int MostrarModal() override;
    std::unique_ptr<LienzoDocumento> AbrirImpresion(const OpcionesImpresion& opciones) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<LienzoImagen> mapa_;
};

extern TForm4* Form4;
