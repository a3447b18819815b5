// Helpers shared by the natal-file tests: a scratch folder that becomes the
// working folder, scripted platform services, and reading and writing files.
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

namespace fs = std::filesystem;

inline std::string LeerTodo(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void EscribirTodo(const fs::path& ruta, const std::string& contenido) {
    std::ofstream f(ruta, std::ios::binary);
    f << contenido;
}

// Each test runs in its own empty folder with scripted services and a clean stream.
class CarpetaNatal : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string nombre = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : nombre)
            if (c == '/') c = '_';
        carpeta_ = fs::temp_directory_path() / ("cartabel_n1_" + nombre);
        fs::remove_all(carpeta_);
        fs::create_directories(carpeta_);
        anterior_ = fs::current_path();
        fs::current_path(carpeta_);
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
        fs::current_path(anterior_);
        fs::remove_all(carpeta_);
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

    fs::path carpeta_;
    fs::path anterior_;
    ServiciosGuionados servicios_;
    Servicios* previos_ = nullptr;
};
