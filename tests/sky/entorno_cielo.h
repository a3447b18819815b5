// Shared fixture of the catalogue and star-map tests: each test runs in its
// own empty working folder, from the program's start values and the default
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

namespace pruebas_cielo {

namespace fs = std::filesystem;

inline std::string LeerTodo(const fs::path& ruta) {
    std::string s;
    LeerArchivo(ruta, s);
    return s;
}

// Lines joined with CR LF, as the shipped files are.
inline std::string Lineas(const std::vector<std::string>& v) {
    std::string r;
    for (const auto& l : v) r += l + "\r\n";
    return r;
}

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
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string nombre = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : nombre)
            if (c == '/') c = '_';
        carpeta_ = fs::temp_directory_path() / ("cartabel_cielo_" + nombre);
        fs::remove_all(carpeta_);
        fs::create_directories(carpeta_);
        anterior_ = fs::current_path();
        fs::current_path(carpeta_);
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
        fs::current_path(anterior_);
        std::error_code e;
        fs::remove_all(carpeta_, e);
    }

    void Escribir(const std::string& nombre, const std::string& contenido) {
        fs::create_directories((carpeta_ / nombre).parent_path());
        ASSERT_TRUE(EscribirArchivoSeguro(carpeta_ / nombre, contenido));
    }
    void CopiarEnviado(const std::string& nombre, const std::string& destino) {
        fs::create_directories((carpeta_ / destino).parent_path());
        fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / nombre, carpeta_ / destino);
    }
    std::string Trabajo(const std::string& nombre) const { return LeerTodo(carpeta_ / nombre); }
    bool Existe(const std::string& nombre) const { return fs::exists(carpeta_ / nombre); }

    fs::path carpeta_;

private:
    fs::path anterior_;
    double oblicuidad_ = 0;
    TOpcionesCarta opciones_;
    double ciclo_ = 12.0;
};

}  // namespace pruebas_cielo
