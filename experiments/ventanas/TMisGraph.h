// The pattern window "Miscelánea de Gráficos": the nine pattern items on the
// right, the image size below them, "Trazar" paints the chosen pattern on the
// window and writes it as "pixies.tga"; the picture fills the area left of
// the controls.
#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class LienzoImagen;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TMisGraph : public QWidget {
    Q_OBJECT
public:
    explicit TMisGraph(QWidget* padre = nullptr);
    ~TMisGraph() override;

    QGroupBox* Otros = nullptr;
    std::vector<QRadioButton*> ItemsOtros;
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QSpinBox* SpinWX = nullptr;
    QSpinBox* SpinWY = nullptr;
    QCheckBox* encolor = nullptr;
    QPushButton* Avanti = nullptr;    // "Trazar"
    QPushButton* Cancelar = nullptr;

    // Where "Trazar" writes the picture ("pixies.tga" under "zezuruv2/").
    std::filesystem::path ArchivoImagen;

    void FormCreate();
    void FormResize();
    void OtrosClick(int indice);
    void CancelarClick();
    void AvantiClick();
    void ColocarControles();
    void ElegirGrafico(const std::string& texto);
    void LeerTamanoImagen(bool reiniciar, int& W, int& H);
    // The item chosen in Otros (0-based; -1 for none).
    int IndiceOtros() const;
    // The window's canvas (the picture painted by "Trazar").
    LienzoImagen* Lienzo() { return mapa_.get(); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::unique_ptr<LienzoImagen> mapa_;
};
