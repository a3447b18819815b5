// A private working folder per test (the library reads and writes there),
// with the unit values of a fresh start.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "astronomy/servicioscarta.h"
#include "foundations/estadoinicial.h"
#include "platform/archivos.h"

namespace entorno_solar {

class CarpetaPropia {
public:
    CarpetaPropia() : anterior_(fs::current_path()) {
        static std::atomic<int> cuenta{0};
        carpeta_ = fs::temp_directory_path() /
                   ("cartabel_solar_" + std::to_string(::getpid()) + "_" + std::to_string(cuenta++));
        fs::remove_all(carpeta_);
        fs::create_directories(carpeta_);
        fs::current_path(carpeta_);
        FijarValoresIniciales();
        IniciarValoresCarta();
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

inline std::string Leer(const fs::path& ruta) {
    std::string s;
    LeerArchivo(ruta, s);
    return s;
}

inline std::vector<std::string> Lineas(const fs::path& ruta) { return DividirLineas(Leer(ruta)); }

inline void Escribir(const fs::path& ruta, const std::string& s) {
    if (ruta.has_parent_path()) fs::create_directories(ruta.parent_path());
    EscribirArchivoSeguro(ruta, s);
}

}  // namespace entorno_solar
