// Shared set-up of the series-plot tests: a private working folder, a
// recording canvas as the current device, an empty option text and the
// plotter's process-wide values at their start values (put back afterwards).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "foundations/parametros.h"
#include "signal/fourierfases.h"
#include "signal/serie.h"

namespace entorno_serie {

namespace fs = std::filesystem;

class CarpetaPropia {
public:
    CarpetaPropia() : anterior_(fs::current_path()) {
        static std::atomic<int> cuenta{0};
        carpeta_ = fs::temp_directory_path() /
                   ("cartabel_signal_" + std::to_string(::getpid()) + "_" + std::to_string(cuenta++));
        fs::remove_all(carpeta_);
        fs::create_directories(carpeta_);
        fs::current_path(carpeta_);
    }
    ~CarpetaPropia() {
        std::error_code ec;
        fs::current_path(anterior_, ec);
        fs::remove_all(carpeta_, ec);
    }
    const fs::path& Ruta() const { return carpeta_; }

private:
    fs::path anterior_, carpeta_;
};

inline std::string LeerTexto(const fs::path& ruta) {
    std::string t;
    LeerArchivo(ruta, t);
    return t;
}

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
