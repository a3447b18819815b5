// The surroundings of the main window's tests: a scratch working folder and
// data folder, scripted desktop services, fresh start values and no hooks;
// helpers to answer a modal window once it is up and to keep pictures.
#pragma once

#include <unistd.h>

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

namespace prueba_shell {

namespace fs = std::filesystem;

// The build folder: two levels above the test program.
inline fs::path CarpetaConstruccion() { return CarpetaEjecutable().parent_path().parent_path(); }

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
        inicio_ = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        raiz = fs::temp_directory_path() /
               ("cartabel-shell-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::getpid()));
        fs::remove_all(raiz);
        trabajo = raiz / "trabajo";
        datos = raiz / "datos";
        fs::create_directories(trabajo);
        fs::create_directories(datos);
        fs::current_path(trabajo);
        CarpetaDatosArranque = datos.string() + "/";
        IniciarUnidades();
        GanchosPrincipal() = TGanchosPrincipal{};
    }

    void TearDown() override {
        DestruirVentanas();
        LiberarPrincipal();
        GanchosPrincipal() = TGanchosPrincipal{};
        CarpetaDatosArranque.clear();
        fs::current_path(inicio_);
        std::error_code e;
        fs::remove_all(raiz, e);
        InstalarServicios(anteriores_);
    }

    static void Escribir(const fs::path& ruta, const std::string& texto) {
        ASSERT_TRUE(EscribirArchivoSeguro(ruta, texto));
    }
    static std::string Leer(const fs::path& ruta) {
        std::string s;
        LeerArchivo(ruta, s);
        return s;
    }

    ServiciosGuionados servicios;
    fs::path raiz, trabajo, datos;

private:
    Servicios* anteriores_ = nullptr;
    fs::path inicio_;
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
