// Shared fixture of the star, mansion and star-table tests: each test runs in
// its own empty working folder with a data folder "datos/" inside it, and the
// shared star state is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "astronomy/mansiones.h"
#include "foundations/estadoinicial.h"
#include "foundations/parametros.h"
#include "foundations/tablascompartidas.h"
#include "platform/archivos.h"
#include "tests/comun/entorno.h"

namespace pruebas_estrellas {

namespace fs = std::filesystem;

using entorno::Escribir;
using entorno::LeerTodo;
using entorno::Lineas;

// Gives a test a private folder and a known star state. SetUp creates "datos/", points
// CarpetaDatos at it and copies the shared star and mansion variables into members before it
// overwrites some of them, and TearDown writes the copies back, even when a fatal assertion has
// ended the test body. The helpers only write, copy or look up files below carpeta_, so a test
// first lays out its inputs and then calls the code under test.
class EntornoEstrellas : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(carpeta_ / "datos");
        datosAntes_ = CarpetaDatos;
        CarpetaDatos = (carpeta_ / "datos").string();

        seleccion_ = SeleccionEstrellas;
        limLat_ = LimiteLatitudEstrellas;
        limMag_ = LimiteMagnitudEstrellas;
        // The obliquity, the harmonic set, the ayanamsa and the longitude mansion count are saved
        // but not reset below, so a test that depends on one of them must set or load it first.
        oblicuidad_ = OblicuidadVigente;
        dominios_ = DominiosArmonicos;
        catalogos_ = CatalogosMansiones;
        archivoLongitud_ = ArchivoMansionesLongitud;
        ayanamsaMansiones_ = AyanamsaMansiones;
        numLongitud_ = NumMansionesLongitud;
        tabla_ = TablaEstrellas;
        numero_ = NumeroEstrellas;

        SeleccionEstrellas.clear();
        LimiteLatitudEstrellas = 7.0;
        LimiteMagnitudEstrellas = 6.5;
        for (auto& c : CatalogosMansiones) c = TCatalogoMansiones{};
        ArchivoMansionesLongitud = "BenEzra.txt";
        // One entry more than MaxEstrellas makes the index MaxEstrellas itself valid.
        TablaEstrellas.assign(MaxEstrellas + 1, TEstrellaFija{});
        NumeroEstrellas = 0;
    }
    void TearDown() override {
        CarpetaDatos = datosAntes_;
        SeleccionEstrellas = seleccion_;
        LimiteLatitudEstrellas = limLat_;
        LimiteMagnitudEstrellas = limMag_;
        OblicuidadVigente = oblicuidad_;
        DominiosArmonicos = dominios_;
        CatalogosMansiones = catalogos_;
        ArchivoMansionesLongitud = archivoLongitud_;
        AyanamsaMansiones = ayanamsaMansiones_;
        NumMansionesLongitud = numLongitud_;
        TablaEstrellas = tabla_;
        NumeroEstrellas = numero_;
    }

    // A file of the working folder.
    void Trabajo(const std::string& nombre, const std::string& contenido) { Escribir(carpeta_ / nombre, contenido); }
    // A file of the data folder.
    void Datos(const std::string& nombre, const std::string& contenido) {
        Escribir(carpeta_ / "datos" / nombre, contenido);
    }
    // The shipped file of the repository's data folder copied into the test's data folder.
    void DatosEnviados(const std::string& nombre) {
        // Without overwrite_existing, copy_file would throw when the test has already placed a
        // file of that name.
        fs::copy_file(fs::path(CARTABEL_DATA_DIR) / nombre, carpeta_ / "datos" / nombre,
                      fs::copy_options::overwrite_existing);
    }
    std::string LeerTrabajo(const std::string& nombre) const { return LeerTodo(carpeta_ / nombre); }
    bool ExisteTrabajo(const std::string& nombre) const { return fs::exists(carpeta_ / nombre); }

    entorno::CarpetaPropia propia_;
    // Members are initialised in declaration order, so carpeta_ must stay below propia_, whose
    // path it takes.
    fs::path carpeta_ = propia_.Ruta();

private:
    std::string datosAntes_, seleccion_, dominios_, archivoLongitud_;
    double limLat_ = 0, limMag_ = 0, oblicuidad_ = 0, ayanamsaMansiones_ = 0;
    std::array<TCatalogoMansiones, 5> catalogos_;
    std::int32_t numLongitud_ = 0;
    std::vector<TEstrellaFija> tabla_;
    int numero_ = 0;
};

}  // namespace pruebas_estrellas
