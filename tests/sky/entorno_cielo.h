// Shared fixture of the catalogue and star-map tests: each test runs in its
// own empty working folder (the shared test environment), from the program's start values and the default
// page parameters, and the shared values it may change are put back after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "astronomy/esfera.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "sky/catalogoestelar.h"
#include "tests/comun/entorno.h"

namespace pruebas_cielo {

namespace fs = std::filesystem;

using entorno::Escribir;
using entorno::LeerTodo;
using entorno::Lineas;

// A bright-star line in the catalogue's columns (the text form is written
// as given: "hh:mm:ss" and "+dd:mm").
inline std::string LineaYale(double raRad, double decRad, int magCentesimas, const std::string& clase,
                             const std::string& raTexto, const std::string& decTexto, const std::string& numero,
                             const std::string& constelacion, const std::string& nombre = "") {
    char buf[40];
    std::string l(119, ' ');
    auto poner = [&](int desde, const std::string& t) { l.replace(desde - 1, t.size(), t); };
    std::snprintf(buf, sizeof buf, "%8.6f", raRad);
    poner(1, buf);
    std::snprintf(buf, sizeof buf, "%9.6f", decRad);
    poner(9, buf);
    std::snprintf(buf, sizeof buf, "%5d", magCentesimas);
    poner(18, buf);
    poner(32, clase);
    poner(58, raTexto);
    poner(67, decTexto);
    poner(82, numero);
    poner(88, constelacion);
    poner(104, nombre);
    return l;
}

class EntornoCielo : public ::testing::Test {
protected:
    void SetUp() override {
        FijarValoresIniciales();
        ParametrosPorDefecto();
        AplicarParametrosPagina();
        VaciarParametros();
        oblicuidad_ = OblicuidadVigente;
        opciones_ = OpcionesCarta;
        ciclo_ = CicloProfecciones;
    }
    void TearDown() override {
        if (CatalogoEstelarAbierto()) CerrarCatalogoEstelar(true);
        VaciarParametros();
        FijarValoresIniciales();
        ParametrosPorDefecto();
        AplicarParametrosPagina();
        OblicuidadVigente = oblicuidad_;
        OpcionesCarta = opciones_;
        CicloProfecciones = ciclo_;
    }

    // A file of the working folder, folders on the way made.
    static void Escribir(const std::string& nombre, const std::string& contenido) {
        entorno::Escribir(nombre, contenido);
    }
    void CopiarEnviado(const std::string& nombre, const std::string& destino) {
        fs::create_directories((carpeta_ / destino).parent_path());
        fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / nombre, carpeta_ / destino);
    }
    std::string Trabajo(const std::string& nombre) const { return LeerTodo(carpeta_ / nombre); }
    bool Existe(const std::string& nombre) const { return fs::exists(carpeta_ / nombre); }

    entorno::CarpetaPropia propia_;
    fs::path carpeta_ = propia_.Ruta();

private:
    double oblicuidad_ = 0;
    TOpcionesCarta opciones_;
    double ciclo_ = 12.0;
};

}  // namespace pruebas_cielo
