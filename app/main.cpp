// The program's entry: the Qt application and the desktop services, then the
// program's start (unit values, the thirteen windows, the main window) and its
// message loop until the main window closes.
#include <QApplication>
#include <clocale>

#include "app/instalar.h"
#include "foundations/ventanas/TServiciosVentanas.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/servicios_qt.h"
#include "shell/ventanas/arranque.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Qt adopts the user's locale; the program's files always use "." for decimals.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Cartabel"));
    InstalarEspanolQt();

    ServiciosQt qt;
    TServiciosVentanas servicios(qt);
    InstalarServicios(&servicios);

    InstalarSubsistemas();
    // A run killed in the middle of a safe write left its temporary behind;
    // only the program's own temporaries (their prefix says so) go.
    std::error_code ec;
    QuitarTemporalesHuerfanos(fs::current_path(ec));
    const int r = EjecutarPrograma();
    InstalarServicios(nullptr);
    return r;
}
