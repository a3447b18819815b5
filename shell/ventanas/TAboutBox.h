// "Autor": the product name and version.
#pragma once

#include <QDialog>

// Declares a dialog whose labels and button are public members, and the global pointer to its
// registered instance.
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* padre = nullptr);
    ~TAboutBox() override;

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
};

extern TAboutBox* AboutBox;
