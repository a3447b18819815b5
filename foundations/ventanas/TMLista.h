// The list editor: a grid of text lines with "Vale", "Insertar" (also
// "Restaurar"), "Borrar" and "Cancelar". It shows and edits EditorLista
// (parametros.h): the page parameters, the part definitions or a parameter sheet.
#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

class TMLista : public QDialog {
    Q_OBJECT
public:
    explicit TMLista(QWidget* padre = nullptr);
    ~TMLista() override;

    QTableWidget* Lista = nullptr;
    QPushButton* Vale = nullptr;
    QPushButton* Insertar = nullptr;
    QPushButton* Borrar = nullptr;
    QPushButton* Cancelar = nullptr;

    // Shows EditorLista modally; mrOk after "Vale" (the cells written back
    // into EditorLista), mrNo after "Cancelar" or Esc.
    int Mostrar();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;

private:
    void Cargar();   // EditorLista -> grid
    void Guardar();  // grid -> EditorLista
    void Disponer();
};

extern TMLista* MLista;
