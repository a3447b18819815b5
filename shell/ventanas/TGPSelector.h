// The design selector: the titles of the designs of a design-script file in
// a list, one to choose (double click or OK) or several to mark (a click
// toggles the mark), and "Archivo" to change the script file.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "shell/disenos.h"

class QLabel;
class QListWidget;
class QPushButton;

class TGPSelector : public QDialog, public TVistaSelector {
public:
    explicit TGPSelector(QWidget* padre = nullptr);
    ~TGPSelector() override;

    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // Cancel
    QPushButton* cambiarSCR = nullptr;
    QLabel* Nota = nullptr;  // NotaSelector, under the list; hidden when empty

    bool Mostrar(const std::string& titulo, std::vector<std::string>& lineas, int& seleccion) override;

    void ListBox1Click(int fila);
    void ListBox1DblClick();
    void cambiarSCRClick();
    // The size that shows every line (up to nine tenths of the screen), the
    // note and the three buttons whole.
    QSize TamanoContenido() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Llenar();
    // Sized to what it shows, and kept on the screen.
    void Ajustar();
    int AltoNota(int ancho) const;
    void FormActivate();
    int AnchoBoton() const;
    int AltoBoton() const;
    std::vector<std::string> lineas_;
};

extern TGPSelector* GPSelector;
