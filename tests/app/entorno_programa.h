// The whole program started headless as its executable starts it: the
// subsystems wired, the unit values set, the thirteen windows made, the main
// window maximised; in a scratch working folder and data folder filled with
// the files the program ships. The desktop services are scripted, behind the
// same window-aware wrapper the executable installs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "app/instalar.h"
#include "foundations/ventanas/TServiciosVentanas.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/servicios.h"
#include "shell/principal.h"
#include "shell/ventanas/TForm1.h"
#include "shell/ventanas/arranque.h"

namespace prueba_programa {

namespace fs = std::filesystem;

// The build folder: two levels above the test program.
inline fs::path CarpetaConstruccion() { return CarpetaEjecutable().parent_path().parent_path(); }

// The shipped files: the data folder's own files (the design script, the
// place list, the mansion catalogues) and the working folder's ones.
inline void CopiarArchivosDelPrograma(const fs::path& datos, const fs::path& trabajo) {
    const fs::path origen = CARTABEL_DATA_DIR;
    for (const auto& e : fs::directory_iterator(origen))
        if (e.is_regular_file()) fs::copy_file(e.path(), datos / e.path().filename());
    // The samples' sub-folders (wdc_txt/, ...) go with them, as the launcher copies them.
    fs::copy(origen / "trabajo", trabajo, fs::copy_options::recursive | fs::copy_options::skip_existing);
}

// Types into a field key by key, as a user does, after clearing it.
inline void Teclear(QLineEdit* campo, const QString& texto) {
    campo->setFocus();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClicks(campo, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

class EntornoPrograma : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AsegurarAplicacionQt();
        // The hooks are wired once per process, as the executable does.
        static const bool instalado = (InstalarSubsistemas(), true);
        (void)instalado;
    }

    void SetUp() override {
        inicio_ = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        raiz = fs::temp_directory_path() /
               ("cartabel-app-" + std::string(info->test_suite_name()) + "-" + info->name());
        fs::remove_all(raiz);
        trabajo = raiz / "trabajo";
        datos = raiz / "datos";
        fs::create_directories(trabajo);
        fs::create_directories(datos);
        CopiarArchivosDelPrograma(datos, trabajo);
        // The font notice was confirmed on an earlier start.
        ASSERT_TRUE(EscribirArchivoSeguro(trabajo / "ta_chan.zil", "installed\r\n"));
        fs::current_path(trabajo);

        guionados.AhoraFijo = 1718000000;  // 2024-06-10 06:13:20 UT: a fixed "now" for the header line
        anteriores_ = InstalarServicios(&servicios_);
        CarpetaDatosArranque = datos.string() + "/";

        // Every modal window is answered by the next answer in line; one that
        // nobody expects is a failure and is closed, so that no test hangs.
        vigia_.setInterval(10);
        QObject::connect(&vigia_, &QTimer::timeout, [this] { VigilarModales(); });
        vigia_.start();

        PrepararTrabajo();
        IniciarUnidades();
        ventana = CrearVentanas();
        ASSERT_NE(ventana, nullptr);
        ventana->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
    }

    void TearDown() override {
        vigia_.stop();
        EXPECT_TRUE(respuestas_.empty()) << respuestas_.size() << " expected window(s) never appeared";
        DestruirVentanas();
        ventana = nullptr;
        CarpetaDatosArranque.clear();
        fs::current_path(inicio_);
        std::error_code e;
        fs::remove_all(raiz, e);
        InstalarServicios(anteriores_);
    }

    // The answer to the next modal window of class T.
    template <class T>
    void Responder(std::function<void(T*)> accion) {
        respuestas_.push_back([accion](QWidget* w) {
            auto* t = dynamic_cast<T*>(w);
            if (!t) {
                ADD_FAILURE() << "another window came first: " << w->metaObject()->className() << " \""
                              << w->windowTitle().toStdString() << "\"";
                w->close();
                return;
            }
            accion(t);
        });
    }

    // Files a test wants in the working folder before the program starts.
    virtual void PrepararTrabajo() {}

    ServiciosGuionados guionados;
    fs::path raiz, trabajo, datos;
    TForm1* ventana = nullptr;

private:
    void VigilarModales() {
        QWidget* w = QApplication::activeModalWidget();
        if (ocupado_ || !w || !w->isVisible()) return;
        ocupado_ = true;
        // Clicks land where the user sees the controls: wait for the layout.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        if (respuestas_.empty()) {
            ADD_FAILURE() << "unexpected window: " << w->metaObject()->className() << " \""
                          << w->windowTitle().toStdString() << "\"";
            w->close();
        } else {
            auto respuesta = std::move(respuestas_.front());
            respuestas_.pop_front();
            respuesta(w);
        }
        ocupado_ = false;
    }

    TServiciosVentanas servicios_{guionados};
    Servicios* anteriores_ = nullptr;
    fs::path inicio_;
    QTimer vigia_;
    bool ocupado_ = false;
    std::deque<std::function<void(QWidget*)>> respuestas_;
};

}  // namespace prueba_programa
