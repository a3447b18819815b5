// Helpers shared by the natal-file tests: a scratch folder that becomes the
// working folder (the shared test environment), scripted platform services, and reading and writing files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "nataldata/archivonatal.h"
#include "nataldata/conversion.h"
#include "platform/servicios.h"
#include "tests/comun/entorno.h"

namespace fs = std::filesystem;

using entorno::Escribir;
using entorno::LeerTodo;

// Each test runs in its own empty folder with scripted services and a clean stream.
class CarpetaNatal : public ::testing::Test {
protected:
    void SetUp() override {
        servicios_.AhoraFijo = 1078308000;  // 2004-03-03 10:00:00 UTC
        servicios_.ZonaFija = 1.0;
        previos_ = InstalarServicios(&servicios_);
        CarpetaFuenteNatal.clear();
        ArchivoFuenteRegistros = "cartas.dat";
        RestablecerEnlacesNatales();
    }
    void TearDown() override {
        CerrarFuenteRegistros();
        RestablecerEnlacesNatales();
        InstalarServicios(previos_);
    }

    // Reads every record of the current source with a pattern.
    struct Leido {
        TFichaNatal archivo, principal;
        std::int64_t posicion = 0;
        std::string descripcion, valor, linea;
    };
    std::vector<Leido> LeerTodos(const std::string& patron) {
        std::vector<Leido> v;
        if (!AbrirFuenteRegistros(patron)) return v;
        Leido l;
        while (LeerSiguienteRegistro(l.archivo, l.principal, patron, l.posicion, l.descripcion, l.valor, l.linea))
            v.push_back(l);
        return v;
    }

    entorno::CarpetaPropia propia_;
    fs::path carpeta_ = propia_.Ruta();
    ServiciosGuionados servicios_;
    Servicios* previos_ = nullptr;
};
