/*
 * Runs the program from its start values to the end of the message loop. Windows made here are
 * owned by the list in Ventanas(), in creation order; NombresVentanasCreadas reads it and
 * DestruirVentanas empties it from the end.
 */
#include "shell/ventanas/arranque.h"

#include <QApplication>
#include <memory>
#include <vector>

#include "astronomy/servicioscarta.h"
#include "foundations/estadoinicial.h"
#include "foundations/ventanas/TAuxMenu.h"
#include "foundations/ventanas/TForm3.h"
#include "foundations/ventanas/TForm4.h"
#include "foundations/ventanas/TMLista.h"
#include "foundations/ventanas/TProgreso.h"
#include "nataldata/ventanas/TEntretener.h"
#include "nataldata/ventanas/TGeode.h"
#include "platform/qt1252.h"
#include "platform/texto1252.h"
#include "shell/ganchos.h"
#include "shell/principal.h"
#include "shell/ventanas/TAboutBox.h"
#include "shell/ventanas/TForm1.h"
#include "shell/ventanas/TForm2.h"
#include "shell/ventanas/TGPSelector.h"
#include "shell/ventanas/TListaWS.h"

std::function<QWidget*()> FabricaVentanaPatrones;

namespace {

std::vector<std::unique_ptr<QWidget>>& Ventanas() {
    static std::vector<std::unique_ptr<QWidget>> ventanas;
    return ventanas;
}

// The window has no parent, so the list is its owner: the pointer returned must not be deleted and
// is dead after DestruirVentanas.
template <class T>
T* Crear(const char* nombre = nullptr) {
    T* w = new T(nullptr);
    if (nombre) w->setObjectName(QString::fromLatin1(nombre));
    Ventanas().emplace_back(w);
    return w;
}

// A missing factory or a null result still yields a window, which keeps the creation order whole.
// The factory must be set before CrearVentanas runs.
QWidget* VentanaPatrones() {
    QWidget* w = FabricaVentanaPatrones ? FabricaVentanaPatrones() : nullptr;
    if (!w) {
        w = new QWidget(nullptr, Qt::Window);
        w->setWindowTitle(AQString("Miscelánea de Gráficos"_cp));
    }
    w->setObjectName(QStringLiteral("MisGraph"));
    Ventanas().emplace_back(w);
    return w;
}

}  // namespace

void IniciarUnidades() {
    FijarValoresIniciales();
    IniciarValoresCarta();
    IniciarValoresPrincipal();
    EjecutarPasosDeArranque();
}

TForm1* CrearVentanas() {
    TForm1* principal = Crear<TForm1>();
    Crear<TProgreso>();
    VentanaPatrones();
    Crear<TMLista>();
    Crear<TGPSelector>();
    Crear<TGeode>("Geode");
    Crear<TEntretener>("Entretener");
    Crear<TAboutBox>();
    Crear<TListaWS>();
    // When the notice is shown it is modal, so the start waits here and the windows below do not
    // exist yet.
    Crear<TForm2>()->AvisoFuenteAstro();
    Crear<TForm3>("Form3");
    Crear<TForm4>("Form4");
    Crear<TAuxMenu>();
    return principal;
}

// Popped one at a time because clearing a vector promises no order of destruction. The main
// window, made first, goes last.
void DestruirVentanas() {
    auto& v = Ventanas();
    while (!v.empty()) v.pop_back();
}

std::vector<QString> NombresVentanasCreadas() {
    std::vector<QString> nombres;
    for (const auto& w : Ventanas()) nombres.push_back(w->objectName());
    return nombres;
}

int EjecutarPrograma() {
    IniciarUnidades();
    TForm1* principal = CrearVentanas();
    // Closing the main window ends the program, whatever other window is open.
    principal->AlCerrar = [] { QApplication::quit(); };
    principal->showMaximized();
    const int r = QApplication::exec();
    // Done while the application object still exists; left to the static list, the widgets would
    // outlive it.
    DestruirVentanas();
    return r;
}
