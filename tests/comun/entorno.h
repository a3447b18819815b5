// The surroundings every library's tests share: a scratch working folder of the
// test's own, made empty and entered at the start, left and removed at the end,
// so that the tests after it find the folder they started in and test programs
// running side by side never meet. A test that needs the program's data folder
// asks for one beside it, filled with the files the program ships if it wants.
//
//   CarpetaPropia carpeta;                                  // <tmp>/cartabel_<pid>_<n>, entered
//   CarpetaPropia carpeta({.datos = true});                 // <raiz>/trabajo (entered) and <raiz>/datos
//   CarpetaPropia carpeta({.datos = true, .archivosDelPrograma = true});
//   Escribir("entrada.txt", Lineas({"a", "b"}));            // relative names land in the working folder
//   EXPECT_EQ(LeerTodo(carpeta.Ruta() / "salida.txt"), "...");
//
// As a fixture member it lives from before SetUp to after TearDown; the state a
// library's tests change (shared values, hooks, services) stays with that
// library's fixture.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/archivos.h"

namespace entorno {

namespace fs = std::filesystem;

struct OpcionesCarpeta {
    // A data folder beside the working one: <raiz>/trabajo and <raiz>/datos.
    bool datos = false;
    // The files the program ships: the data folder's own (design script, place
    // list, catalogues) and the working folder's. Implies `datos`.
    bool archivosDelPrograma = false;
};

class CarpetaPropia {
public:
    explicit CarpetaPropia(OpcionesCarpeta o = {}) : inicio_(fs::current_path()) {
        static std::atomic<int> cuenta{0};
        raiz_ = fs::temp_directory_path() /
                ("cartabel_" + std::to_string(::getpid()) + "_" + std::to_string(cuenta++));
        const bool datos = o.datos || o.archivosDelPrograma;
        trabajo_ = datos ? raiz_ / "trabajo" : raiz_;
        if (datos) datos_ = raiz_ / "datos";
        fs::remove_all(raiz_);
        fs::create_directories(trabajo_);
        if (datos) fs::create_directories(datos_);
        if (o.archivosDelPrograma) CopiarArchivosDelPrograma();
        fs::current_path(trabajo_);
    }
    ~CarpetaPropia() {
        std::error_code ec;
        fs::current_path(inicio_, ec);
        fs::remove_all(raiz_, ec);
    }
    CarpetaPropia(const CarpetaPropia&) = delete;
    CarpetaPropia& operator=(const CarpetaPropia&) = delete;

    // The working folder (the current folder while this lives).
    const fs::path& Ruta() const { return trabajo_; }
    // The data folder; empty unless asked for.
    const fs::path& Datos() const { return datos_; }
    // What holds both, removed at the end.
    const fs::path& Raiz() const { return raiz_; }

private:
    void CopiarArchivosDelPrograma() const {
        const fs::path origen = CARTABEL_DATA_DIR;
        for (const auto& e : fs::directory_iterator(origen))
            if (e.is_regular_file()) fs::copy_file(e.path(), datos_ / e.path().filename());
        // The samples' sub-folders (wdc_txt/, ...) go with them, as the launcher copies them.
        fs::copy(origen / "trabajo", trabajo_, fs::copy_options::recursive | fs::copy_options::skip_existing);
    }

    fs::path inicio_, raiz_, trabajo_, datos_;
};

// The build folder, two levels above the test program: pictures for a person
// to look at are kept there.
inline fs::path CarpetaConstruccion() { return CarpetaEjecutable().parent_path().parent_path(); }

// The whole file; empty when it cannot be read.
inline std::string LeerTodo(const fs::path& ruta) {
    std::string s;
    LeerArchivo(ruta, s);
    return s;
}

// The file's lines (CR LF or LF).
inline std::vector<std::string> LineasDe(const fs::path& ruta) { return DividirLineas(LeerTodo(ruta)); }

// Writes the bytes, making the folders on the way; a failure fails the test.
inline void Escribir(const fs::path& ruta, const std::string& bytes) {
    if (ruta.has_parent_path()) fs::create_directories(ruta.parent_path());
    EXPECT_TRUE(EscribirArchivoSeguro(ruta, bytes)) << ruta;
}

// Lines joined with CR LF, as the shipped files are.
inline std::string Lineas(const std::vector<std::string>& lineas) {
    std::string r;
    for (const auto& l : lineas) r += l + "\r\n";
    return r;
}

}  // namespace entorno
