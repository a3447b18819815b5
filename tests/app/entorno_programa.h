// The whole program started headless as its executable starts it: the
// subsystems wired, the unit values set, the thirteen windows made, the main
// window maximised; in a scratch working folder and data folder filled with
// the files the program ships (the shared test environment). The desktop
// services are scripted, behind the same window-aware wrapper the executable
// installs.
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
#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/ventanas/TServiciosVentanas.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/servicios.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/recalculo.h"
#include "shell/rejillapagina.h"
#include "shell/ventanas/TForm1.h"
#include "shell/ventanas/arranque.h"
#include "tests/comun/entorno.h"

namespace prueba_programa {

namespace fs = std::filesystem;

using entorno::CarpetaConstruccion;
using entorno::Escribir;
using entorno::LeerTodo;
using entorno::LineasDe;

// Draws the current design as the program's page on a bitmap-like canvas of
// ancho x alto pixels (square when alto is 0) at 96 dots per inch.
inline void DibujarPagina(Lienzo& lienzo, int ancho, int alto = 0) {
    if (alto == 0) alto = ancho;
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, ancho, alto, 96);
    const TDispositivo antes = DispositivoActual;
    DispositivoActual = d;
    DibujarPaginaActual();
    DispositivoActual = antes;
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
        // The font notice was confirmed on an earlier start.
        ASSERT_TRUE(EscribirArchivoSeguro(trabajo / "ta_chan.zil", "installed\r\n"));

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

    // The birth record of "Prueba" at Madrid set in the main window's fields
    // and read as the page reads it.
    void FichaDePrueba(const char* fecha = "15/6/1980", const char* hora = "14:30", const char* zona = "-2:00") {
        ventana->Nombre->setText("Prueba");
        ventana->Fecha->setText(fecha);
        ventana->Hora->setText(hora);
        ventana->DifHGMT->setText(zona);
        ventana->Lugar->setText("Madrid");
        ventana->Latitud->setText("40:25 N");
        ventana->Longitud->setText("3:42 W");
        LeerFichaDeFormulario(*RegistroActual);
    }

    // Files a test wants in the working folder before the program starts.
    virtual void PrepararTrabajo() {}

    ServiciosGuionados guionados;
    // The working and data folders, with the files the program ships.
    entorno::CarpetaPropia carpeta_{{.archivosDelPrograma = true}};
    fs::path raiz = carpeta_.Raiz(), trabajo = carpeta_.Ruta(), datos = carpeta_.Datos();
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
    QTimer vigia_;
    bool ocupado_ = false;
    std::deque<std::function<void(QWidget*)>> respuestas_;
};

// The program started with the test record, the page grid at its start values
// (size factors last beyond a page: each page starts from the program's start
// values, not from whatever the tests before it drew), pictures in colour.
class EntornoPaginas : public EntornoPrograma {
protected:
    void SetUp() override {
        EntornoPrograma::SetUp();
        if (HasFatalFailure()) return;
        FichaDePrueba();
        IniciarRejillaPagina();
        ModoColorArchivo = 2;
    }
    void TearDown() override {
        ModoColorArchivo = 1;
        EntornoPrograma::TearDown();
    }
    // The page `lineas` drawn on a 400 x 400 recording canvas from an empty
    // option text; the messages it raised.
    std::vector<std::string> MensajesDePagina(const std::vector<std::string>& lineas) {
        guionados.Registro.clear();
        VaciarParametros();
        DisenoActual = lineas;
        TituloDisenoActual = "Prueba";
        LienzoGrabador lienzo(400, 400, 96);
        DibujarPagina(lienzo, 400);
        return guionados.Registro;
    }
};

}  // namespace prueba_programa
