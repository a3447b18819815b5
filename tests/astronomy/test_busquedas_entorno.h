// Shared set-up of the search and series tests: a private working folder (the
// shared test environment), the shared charts and options at their start
// values, scripted services.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/vsop87.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/servicios.h"
#include "tests/comun/entorno.h"

namespace entorno_busquedas {

namespace fs = std::filesystem;

using entorno::CarpetaPropia;

inline fs::path DatosVsop(const std::string& nombre) { return fs::path(CARTABEL_DATA_DIR) / "vsop87" / nombre; }
inline fs::path SerieTruncada() { return fs::path(CARTABEL_DATA_DIR) / "trabajo" / "vsop.olq"; }

// Day number of a UT calendar moment.
inline double Dia(int a, int m, int d, int h = 0, int min = 0, int s = 0) { return FechaANumeroDia(a, m, d, h, min, s); }

// Start values of the shared state, the shared charts, scripted services,
// the working folder and the hooks put back after each test.
class EntornoBusquedas : public ::testing::Test {
protected:
    void SetUp() override {
        FijarValoresIniciales();
        FijarOpcionesPorDefecto();
        ArmonicoActual = 1.0;
        DeltaCache = 0.0;
        AltaPrecision = false;
        CrearCartasCompartidas();
        LiberarVsop();
        anteriores_ = InstalarServicios(&servicios_);
        posicion_ = PosicionInstalada;
        valor_ = ValorDePuntoInstalado;
    }
    void TearDown() override {
        PosicionInstalada = posicion_;
        ValorDePuntoInstalado = valor_;
        InstalarServicios(anteriores_);
        LiberarVsop();
        LiberarCartasCompartidas();
        ArmonicoActual = 1.0;
        FijarOpcionesPorDefecto();
    }
    // Copies the truncated series into the working folder.
    void PonerSerieTruncada() { fs::copy_file(SerieTruncada(), carpeta_.Ruta() / "vsop.olq"); }

    CarpetaPropia carpeta_;
    ServiciosGuionados servicios_;
    Servicios* anteriores_ = nullptr;
    TFuncionPosicion posicion_ = nullptr;
    TFuncionValorDePunto valor_ = nullptr;
};

}  // namespace entorno_busquedas
