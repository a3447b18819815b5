// Shared fixture of the scene tests: each test runs in its own empty working
// folder (the shared test environment) with a recording canvas as the current device; the shared values it
// may change are put back after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "scenes3d/patches/parches.h"
#include "scenes3d/patches/visorkino.h"
#include "tests/comun/entorno.h"

namespace pruebas_escenas {

namespace fs = std::filesystem;

using entorno::Escribir;
using entorno::LeerTodo;
using entorno::Lineas;

// One patch as the six lines of a file.
inline std::string TextoParche(const std::string& nombre, const std::string& c1, const std::string& c2,
                               const std::string& v1, const std::string& v2, const std::string& v3) {
    return Lineas({nombre, c1, c2, v1, v2, v3});
}

// The patches of a text, in order (empty title and L when not needed).
inline std::vector<TParche> Leer(const std::string& texto, TCabeceraParches* cab = nullptr) {
    std::vector<TParche> v;
    TCabeceraParches c;
    LeerParchesDeTexto(texto, "prueba.ptc", [&](const TParche& p) { v.push_back(p); }, c);
    if (cab) *cab = c;
    return v;
}

// Default crystal and pad files: one wave, one unit-sphere block.
inline const char* CristalSimple = "1 0 0 0 Cristal de prueba\r\n";
inline const char* PadEsfera = "A\r\n1 1.0 1\r\n3\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n";

class EntornoEscenas : public ::testing::Test {
protected:
    void SetUp() override {
        dispositivoAntes_ = DispositivoActual;
        composicionAntes_ = ComposicionRueda;
        escalaAntes_ = EscalaOndas;
        d.Lienzo = &lienzo;
        d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = 1000;
        d.Alto = 1000;
        d.ModoColor = 2;
        DispositivoActual = d;
        ComposicionRueda = "";
        EscalaOndas = "0.7";
        VaciarParametros();
        Escribir("Xtal.Xtl", CristalSimple);
        Escribir("ANOVA.PAD", PadEsfera);
    }
    void TearDown() override {
        CerrarKino();
        VaciarParametros();
        DispositivoActual = dispositivoAntes_;
        ComposicionRueda = composicionAntes_;
        EscalaOndas = escalaAntes_;
    }
    // Sets option line 1 (the option text).
    static void Opciones(const std::string& linea) {
        TablaParametros[1] = linea;
        if (NumLineasParametros < 1) NumLineasParametros = 1;
    }
    std::vector<const LlamadaLienzo*> Poligonos() const { return lienzo.Buscar("Polygon"); }

    entorno::CarpetaPropia propia_;
    fs::path carpeta_ = propia_.Ruta();
    LienzoGrabador lienzo{1000, 1000, 96};
    TDispositivo d;
    TDispositivo dispositivoAntes_;
    std::string composicionAntes_, escalaAntes_;
};

}  // namespace pruebas_escenas
