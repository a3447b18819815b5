/*
 * Shows a picture kept in memory and reports whether it should be printed. The caller draws on the
 * canvas from LienzoDibujo and then calls MostrarModal; showEvent copies the canvas to the label
 * that fills the window. The buttons leave their answer in the shared ImprimirVisor, and
 * AbrirImpresion supplies the canvas for the print-out. The constructor registers the window as
 * VistaVisor.
 */
#include "foundations/ventanas/TForm4.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "platform/fabricalienzos.h"
#include "platform/mapabits_qt.h"
#include "platform/servicios.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QString::fromUtf8("Visor de Gráficos"));

    // A white picture as large as the screen, drawn on with a white brush and pen.
    QSize pantalla(800, 600);
    // Used with the 800 by 600 above when there is no primary screen.
    int ppp = 96;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        pantalla = s->size();
        // Adding 0.5 before the cut rounds to the nearest whole number: 119.7 becomes 120.
        ppp = static_cast<int>(s->logicalDotsPerInch() + 0.5);
    }
    mapa_ = CrearLienzoImagen(pantalla.width(), pantalla.height(), ppp);
    if (mapa_) {
        mapa_->Brush.Color = 0xFFFFFF;
        mapa_->Brush.Estilo = EstiloBrocha::Solida;
        mapa_->Pen.Color = 0xFFFFFF;
        mapa_->Pen.Ancho = 1;
    }

    Dibujo = new QLabel(this);
    Dibujo->setObjectName(QStringLiteral("Dibujo"));
    Dibujo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Dibujo->setStyleSheet(QStringLiteral("background: white"));

    OK = new QPushButton(QStringLiteral("<<"), this);
    OK->setObjectName(QStringLiteral("OK"));
    QFont negrita = OK->font();
    negrita.setBold(true);
    OK->setFont(negrita);
    OK->setToolTip(QStringLiteral("Visto"));
    OK->setGeometry(0, 0, 25, 25);
    OK->setAutoDefault(false);
    connect(OK, &QPushButton::clicked, this, [this] {
        ImprimirVisor = false;
        done(mrOk);
    });

    Pr = new QPushButton(QStringLiteral("Pr"), this);
    Pr->setObjectName(QStringLiteral("Pr"));
    Pr->setToolTip(QStringLiteral("Imprimir"));
    Pr->setGeometry(0, 24, 25, 25);
    Pr->setAutoDefault(false);
    connect(Pr, &QPushButton::clicked, this, [this] {
        // The answer lies in this flag, set before done() lets exec() return; the mrCancel result
        // alone would not tell printing from closing the window.
        ImprimirVisor = true;
        done(mrCancel);
    });

    resize(pantalla * 3 / 4);
    Form4 = this;
    VistaVisor = this;
}

TForm4::~TForm4() {
    if (Form4 == this) Form4 = nullptr;
    if (VistaVisor == this) VistaVisor = nullptr;
}

// The viewer keeps ownership, so the pointer is valid only while the window lives. It is null if
// no canvas could be made.
Lienzo* TForm4::LienzoDibujo() { return mapa_.get(); }

int TForm4::MostrarModal() {
    // Closing the window otherwise counts as "<<".
    ImprimirVisor = false;
    return exec();
}

std::unique_ptr<LienzoDocumento> TForm4::AbrirImpresion(const OpcionesImpresion& opciones) {
    return CrearLienzoImpresion(opciones);
}

void TForm4::showEvent(QShowEvent* e) {
    // The picture is taken when the window is shown, so drawing has to be finished before
    // MostrarModal; later strokes do not appear until the next showing.
    if (mapa_) Dibujo->setPixmap(QPixmap::fromImage(ImagenDe(*mapa_)));
    QDialog::showEvent(e);
}

void TForm4::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Dibujo->setGeometry(rect());
    // The label covers the whole window, so both buttons must stay above it to be seen and
    // clicked.
    OK->raise();
    Pr->raise();
}
