// The surroundings of the main window's tests: a scratch working folder and
// data folder (the shared test environment), scripted desktop services, fresh
// start values and no hooks; helpers to answer a modal window once it is up
// and to keep pictures.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

#include "chartdrawing/enlaces.h"
#include "foundations/dispositivo.h"
#include "nataldata/archivonatal.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/servicios.h"
#include "shell/ganchos.h"
#include "shell/principal.h"
#include "shell/ventanas/arranque.h"
#include "tests/comun/entorno.h"

namespace prueba_shell {

namespace fs = std::filesystem;

using entorno::CarpetaConstruccion;
using entorno::Escribir;
using entorno::LeerTodo;

// Runs `accion` on the modal dialog once it is shown; gives up after about
// five seconds (closing whatever is modal) so that no test hangs.
inline void CuandoAparezcaModal(std::function<void(QDialog*)> accion, int intentos = 500) {
    QTimer::singleShot(10, [accion, intentos] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->isVisible()) {
            accion(d);
        } else if (intentos > 0) {
            CuandoAparezcaModal(accion, intentos - 1);
        } else if (QWidget* otro = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the expected window did not appear";
            otro->close();
        }
    });
}

class EntornoShell : public ::testing::Test {
protected:
    void SetUp() override {
        AsegurarAplicacionQt();
        anteriores_ = InstalarServicios(&servicios);
        CarpetaDatosArranque = datos.string() + "/";
        IniciarUnidades();
        GanchosPrincipal() = TGanchosPrincipal{};
    }

    void TearDown() override {
        DestruirVentanas();
        LiberarPrincipal();
        GanchosPrincipal() = TGanchosPrincipal{};
        CarpetaDatosArranque.clear();
        InstalarServicios(anteriores_);
    }

    ServiciosGuionados servicios;
    entorno::CarpetaPropia carpeta_{{.datos = true}};
    fs::path raiz = carpeta_.Raiz(), trabajo = carpeta_.Ruta(), datos = carpeta_.Datos();

private:
    Servicios* anteriores_ = nullptr;
};

}  // namespace prueba_shell

// Shared values that the start routines leave as they are: a test that changes
// them holds one of these to put back what it found.
struct ValoresSueltos {
    std::int32_t modoColor = ModoColorPantalla;
    TColor negro = ColorNegro;
    std::string fuente = FuenteSimbolosDibujo, activos = ArmonicosActivosDibujo;
    std::string carpetaFuente = CarpetaFuenteNatal, archivoFuente = ArchivoFuenteRegistros;
    ~ValoresSueltos() {
        CarpetaFuenteNatal = carpetaFuente;
        ArchivoFuenteRegistros = archivoFuente;
        ModoColorPantalla = modoColor;
        ColorNegro = negro;
        FuenteSimbolosDibujo = fuente;
        ArmonicosActivosDibujo = activos;
    }
};
