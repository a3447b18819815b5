// The search dialog: the text that natal records must contain, the rows of
// planet-range conditions, the three numbers of the condition search, and
// the found record with the question whether it is the one. Double-clicks
// on the fields offer help menus. What it shows lives in compartidas.h
// (TextoBusqueda, CondicionesBusqueda, AjustesBusqueda).
#pragma once

#include <QDialog>
#include <string>

#include "foundations/busqueda.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TForm3 : public QDialog, public TVistaBusqueda {
    Q_OBJECT
public:
    explicit TForm3(QWidget* padre = nullptr);
    ~TForm3() override;

    QLabel* Archivo = nullptr;
    QLabel* Label1 = nullptr;             // "Te&xto"
    QLineEdit* buscartexto = nullptr;
    QTableWidget* buscarastro = nullptr;  // the condition grid
    QPushButton* OK = nullptr;
    QPushButton* negativo = nullptr;      // "&Siguiente"
    QPushButton* Abuscar = nullptr;
    QPushButton* Todos = nullptr;
    QPushButton* Cancelar = nullptr;
    QPlainTextEdit* encontrado = nullptr;
    QLineEdit* desplazamiento = nullptr;
    QLineEdit* perturbacion = nullptr;
    QLineEdit* repeticiones = nullptr;

    int PorTexto(const std::string& archivo, const std::string& titulo) override;
    int PorCondiciones(const std::string& registro, const std::string& archivo, const std::string& titulo) override;

    // Before each showing: set-up on first use, `encontrado` emptied, OK's hint.
    void PrepararBusqueda(const std::string& pistaOK);
    void AnchoColumnas();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;

private:
    void Cargar();   // shared values -> fields
    void Guardar();  // fields -> shared values
    int Mostrar();
    void CeldaDobleClick(int fila, int columna);
};

extern TForm3* Form3;
