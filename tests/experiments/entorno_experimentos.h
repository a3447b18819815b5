// A private working folder per test: the start-up jobs read and write there.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archivos.h"

namespace entorno_experimentos {

// Gives a test a temporary working folder of its own for as long as the object lives, plus helpers
// that write and read text files. The working directory belongs to the whole process, so nested
// objects must end in reverse order.
class CarpetaPropia {
public:
    CarpetaPropia() : anterior_(fs::current_path()) {
        static std::atomic<int> cuenta{0};
        // Process id and counter together keep parallel test processes and successive objects
        // apart.
        carpeta_ = fs::temp_directory_path() /
                   ("cartabel_exp_" + std::to_string(::getpid()) + "_" + std::to_string(cuenta++));
        fs::remove_all(carpeta_);
        fs::create_directories(carpeta_);
        fs::current_path(carpeta_);
    }
    ~CarpetaPropia() {
        // The error_code overloads keep the destructor from throwing.
        std::error_code ec;
        fs::current_path(anterior_, ec);
        fs::remove_all(carpeta_, ec);
    }
    const fs::path& Ruta() const { return carpeta_; }

private:
    fs::path anterior_, carpeta_;
};

inline void Escribir(const fs::path& ruta, const std::string& texto) {
    fs::create_directories(ruta.parent_path());
    EscribirArchivoSeguro(ruta, texto);
}

inline std::string Leer(const fs::path& ruta) {
    std::string s;
    LeerArchivo(ruta, s);
    return s;
}

inline std::vector<std::string> Lineas(const fs::path& ruta) { return DividirLineas(Leer(ruta)); }

}  // namespace entorno_experimentos
