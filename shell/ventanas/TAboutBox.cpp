/*
 * Builds a modal dialog of fixed size with an icon, four lines of text and an OK button. The first
 * instance registers itself in the global pointer AboutBox when it is constructed and clears the
 * pointer when it is destroyed. Code that opens the dialog through the pointer therefore has to
 * test it for null.
 */
#include "shell/ventanas/TAboutBox.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt1252.h"
#include "platform/texto1252.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    // A second dialog made while one is registered leaves the pointer alone.
    if (!AboutBox) AboutBox = this;
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Autor"));
    setModal(true);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* icono = new QLabel(panel);
    icono->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(48, 48));
    QFont negrita(QStringLiteral("Liberation Sans"));
    negrita.setPixelSize(14);
    negrita.setBold(true);
    ProductName = new QLabel(QStringLiteral("Cartabel"), panel);
    ProductName->setFont(negrita);
    Version = new QLabel(AQString("Versión 1.0"_cp), panel);
    Version->setFont(negrita);
    Copyright = new QLabel(AQString("Banco de trabajo de astrología armónica"_cp), panel);
    Comments = new QLabel(AQString("Cartas, ruedas, harmogramas y herramientas de investigación"_cp), panel);
    Comments->setWordWrap(true);

    auto* textos = new QVBoxLayout;
    for (QLabel* l : {ProductName, Version, Copyright, Comments}) textos->addWidget(l);
    auto* fila = new QHBoxLayout(panel);
    fila->addWidget(icono, 0, Qt::AlignTop);
    fila->addLayout(textos, 1);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(panel);
    columna->addWidget(OKButton, 0, Qt::AlignHCenter);
    // Comes last because sizeHint() reads the filled layouts; the result is at least 320 by 180.
    setFixedSize(sizeHint().expandedTo(QSize(320, 180)));
}

TAboutBox::~TAboutBox() {
    // An unregistered dialog must not blank the pointer to another one.
    if (AboutBox == this) AboutBox = nullptr;
}
