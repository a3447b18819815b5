// "Editor de Desplazamientos": a grid of the place blocks of a natal record,
// and the memo that carries the notice about the symbol font shown once at
// start.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;
struct TRegistroNatal;

class TForm2 : public QDialog {
public:
    explicit TForm2(QWidget* padre = nullptr);
    ~TForm2() override;

    QTableWidget* StringGrid1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;  // hidden but for the font notice
    QWidget* Panel1 = nullptr;        // bottom panel with the buttons
    QPushButton* OK = nullptr;
    QPushButton* Insertar = nullptr;
    QPushButton* Borrar = nullptr;
    QPushButton* Cancelar = nullptr;

    // The font notice: shown modally unless in students mode or confirmed
    // before; "OK" writes "ta_chan.zil". True when it was shown.
    bool AvisoFuenteAstro();
    // Fills the grid with the place blocks of a record and shows the window
    // modally. The grid only shows: nothing typed there could be kept.
    void MostrarDesplazamientos(const TRegistroNatal& registro);
};

extern TForm2* Form2;
