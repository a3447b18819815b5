// Shared set-up of the series-plot tests: a private working folder (the shared
// test environment), a recording canvas as the current device, an empty option
// text and the plotter's process-wide values at their start values (put back
// afterwards).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "foundations/parametros.h"
#include "signal/fourierfases.h"
#include "signal/serie.h"
#include "tests/comun/entorno.h"

namespace entorno_serie {

namespace fs = std::filesystem;

using entorno::CarpetaPropia;
using entorno::LeerTodo;

class EntornoSerie : public ::testing::Test {
protected:
    void SetUp() override {
        guardado_ = DispositivoActual;
        VaciarParametros();
        Dispositivo(96);
        UnidadSerie = 1.0;
        OrigenSerieX = OrigenSerieY = 0.0;
        ArmonicoSerie = 1.0;
        GradoAjuste = 3;
        FactorSeries = 1.0;
        ArmonicoActual = 1.0;
        ArchivoEntradaAjusta.clear();
        ArchivoSalidaAjusta.clear();
        serie_ = std::make_unique<TSerie>();
        LimpiarSerie(*serie_);
        IniciarKern(kern_);
        KernActual = &kern_;
    }
    void TearDown() override {
        KernActual = nullptr;
        VaciarParametros();
        DispositivoActual = guardado_;
        UnidadSerie = 1.0;
        OrigenSerieX = OrigenSerieY = 0.0;
        ArmonicoSerie = 1.0;
        GradoAjuste = 3;
        ArmonicoActual = 1.0;
        ArchivoEntradaAjusta.clear();
        ArchivoSalidaAjusta.clear();
    }
    // The recording canvas as the current device at `ppp` dots per inch.
    void Dispositivo(int ppp) {
        lienzo_.FijarResolucion(ppp, ppp);
        lienzo_.FijarTamano(12000, 12000);
        TDispositivo d;
        d.Lienzo = &lienzo_;
        d.PuntosPulgadaX = d.PuntosPulgadaY = ppp;
        d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = d.Alto = 12000;
        d.ModoColor = 2;
        DispositivoActual = d;
    }
    static TColor Rgb(TColor c) { return c & 0xFFFFFF; }

    CarpetaPropia carpeta_;
    TDispositivo guardado_;
    LienzoGrabador lienzo_{12000, 12000, 96};
    std::unique_ptr<TSerie> serie_;
    TCKern kern_;
};

}  // namespace entorno_serie
