// The natal-data browser: the names of the natal list on the left with their
// marks, the thumbnail chart and the data of the record in focus on the right,
// and the buttons that move, search, mark, delete, print, summarise and
// archive. The work is done by shell/navegadornatal; this window lays out its
// controls and passes clicks on.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class LienzoImagen;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class TBotonGiro;

// An image that shows a bitmap canvas and reports mouse presses.
class TImagenNavegador : public QWidget {
public:
    explicit TImagenNavegador(QWidget* padre = nullptr);
    ~TImagenNavegador() override;
    void CrearMapa(int ancho, int alto);
    LienzoImagen* Mapa() { return mapa_.get(); }
    std::function<void(int, int, bool)> AlPulsar;  // x, y, right button

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::unique_ptr<LienzoImagen> mapa_;
};

class TListaWS : public QDialog {
public:
    explicit TListaWS(QWidget* padre = nullptr);
    ~TListaWS() override;

    QFrame* browser = nullptr;
    TImagenNavegador* IBrowser = nullptr;
    QScrollBar* ScrollFocus = nullptr;
    QPushButton* Buscar = nullptr;
    QPushButton* Resumen = nullptr;
    QPushButton* Listar = nullptr;
    QPushButton* Archivar = nullptr;
    QFrame* Dibujo = nullptr;
    TImagenNavegador* IDibujo = nullptr;
    QPushButton* DMode = nullptr;
    QFrame* Sujeto = nullptr;
    TBotonGiro* SpinButton1 = nullptr;
    TBotonGiro* SpinButton2 = nullptr;
    TBotonGiro* SpinButton3 = nullptr;
    QPushButton* Regresar = nullptr;
    QPlainTextEdit* MSujeto = nullptr;
    QPushButton* Borrar = nullptr;
    QPushButton* Marcar = nullptr;

    // Sets the caption and shows the window modally.
    void AbrirListaNatal(const std::string& titulo);
    void RedibujarListaNatal(bool distribuir);
    void MostrarSujeto();

    // Handlers.
    void BuscarClick();
    void ResumenClick();
    void ListarClick();
    void ArchivarClick();
    void DModeClick();
    void RegresarClick();
    void BorrarClick();
    void MarcarClick();
    void ScrollFocusScroll(int posicion);
    void IBrowserMouseDown(int x, int y, bool derecho);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void DistribuirListaNatal();
    void Mover(const std::function<void()>& mover);
    bool distribuyendo_ = false;
};

extern TListaWS* ListaWS;
