// "Archivo de Coordenadas": the modal window in which the user picks a place
// from the place database. Typing the first letters of a name in `Leader`
// lists the closest places (ten rows); the spin buttons scroll by a line or a
// page; the current place's name, latitude, longitude, country and zone show
// in the fields that the caller copies when the window ends with mrOk.
#pragma once

#include <QDialog>
#include <string>

#include "nataldata/lugares.h"
#include "nataldata/selectorlugar.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// A spin button: an up and a down arrow, one above the other.
class TBotonGiro : public QWidget {
public:
    explicit TBotonGiro(QWidget* padre = nullptr);
    QToolButton* Arriba;
    QToolButton* Abajo;
};

class TGeode : public QDialog {
public:
    explicit TGeode(QWidget* padre = nullptr);
    ~TGeode() override;

    // Prepares the picker (rebuilding the place tree when needed) and shows it
    // modally; with `mostrar` false takes the closest place to `texto` at once.
    // Returns ModalResult: mrOk when a place was chosen, else mrNo.
    int AbrirSelectorLugar(bool mostrar, const std::string& texto);
    // Everything AbrirSelectorLugar does before showing the window.
    void Preparar(const std::string& texto);

    // Handlers.
    void MostrarEste();
    void ElegirEste();
    void CancelarClick();
    void LeaderChange();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void SpinButton2UpClick();
    void SpinButton2DownClick();

    // The folders of the place files; empty means CarpetaLugares (else the
    // program's folder) and the working folder.
    fs::path CarpetaLugaresGeo;
    fs::path CarpetaTrabajoGeo;

    int ModalResult = 0;
    // The text of the last search names no place of the database: no row is
    // current, "Ok" waits for the user to pick one, and a caller whose picker
    // was cancelled can say that its place is unknown.
    bool LugarDesconocido = false;
    ResultadoPreparacionGeo UltimaPreparacion = ResultadoPreparacionGeo::ArbolVigente;
    TListaGeo Lista;
    TTablaPaises Paises;

    QLineEdit* Leader;
    QLineEdit* Lugar;
    QLineEdit* Lat;
    QLineEdit* Long;
    QLineEdit* Pais;
    QLineEdit* difHGMT;
    TBotonGiro* SpinButton1;
    TBotonGiro* SpinButton2;
    QPushButton* Ok;
    QPushButton* Cancelar;
    QPushButton* Editar;
    QPushButton* Insertar;
    QPushButton* Borrar;
    QTableWidget* ListaGeo;
    QLabel* Aviso;  // says that the typed place is not in the database

    void reject() override;

private:
    void Colocar();
    void BuscarLugar(const std::string& texto);
    void MostrarListaGeo();
    void MostrarLugar(int fila);
    void LimpiarLeader();
    void SeleccionarFila(int fila);
    void CerrarArbolGeo();
    void Terminar(int resultado);
    // Shows or ends the state of a place that is not in the database.
    void MarcarDesconocido(bool desconocido, const std::string& texto = {});
    // A row becomes current: "Ok" takes it again.
    void QuitarAviso();
    // Runs a handler; a file error closes the tree, tells the user and leaves
    // the window usable.
    template <class F>
    void Proteger(F&& accion);

    bool guarda_ = false;
    bool sinEleccion_ = false;  // no row is current (LugarDesconocido until a row is picked)
};

// The picker created at start (null until then).
extern TGeode* Geode;

// AbrirSelectorLugar on the picker created at start (made now, over the active
// window, if there is none yet). The caller reads Geode's fields on mrOk.
int AbrirSelectorLugar(bool mostrar, const std::string& texto);
