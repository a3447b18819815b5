// The small shared window that serves as the quick menu and as the lettered
// choice window: a radio group filling the window (a click on an item
// chooses it and closes the window), an "Esc" button shown only when asked,
// and along the bottom the orb field of the harmonic chooser.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class TAuxMenu : public QDialog {
    Q_OBJECT
public:
    explicit TAuxMenu(QWidget* padre = nullptr);
    ~TAuxMenu() override;

    QGroupBox* pull = nullptr;      // caption = the question, items = the choices
    QWidget* PDatos = nullptr;      // panel along the bottom
    QLineEdit* Datos = nullptr;     // "Orbe para Aspectos", normally hidden
    QPushButton* Button1 = nullptr; // "Esc"

    // Shows the items (texts as shown, "&" before the accelerator) under the
    // question, modally; the 0-based index chosen, or -1.
    int MostrarOpciones(const std::string& pregunta, const std::vector<std::string>& items, bool mostrarEsc);
    // The 24 harmonics with the orb field; the harmonic picked (0 when none)
    // and the orb text.
    int ElegirArmonicoConOrbe(std::string& orbe);

    const std::vector<QRadioButton*>& Items() const { return items_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void LlenarItems(const std::vector<std::string>& items);
    void MostrarMenu(int n, bool mostrarEsc);
    void Disponer();
    int Ejecutar();

    std::vector<QRadioButton*> items_;
    QVBoxLayout* capaItems_ = nullptr;
    int elegido_ = -1;
    int altoPanel_ = 41;
    int altoPanelActual_ = 41;
};

// The one choice window; it plugs itself into ElegirOpcion and the quick menu.
extern TAuxMenu* AuxMenu;
