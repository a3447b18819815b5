// A scratch working folder for one benchmark run: made empty and entered at the
// start, left and removed at the end, so that the benchmarks after it find the
// current folder they started in.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

class CarpetaBench {
public:
    explicit CarpetaBench(const std::string& nombre)
        : inicio_(std::filesystem::current_path()),
          carpeta_(std::filesystem::temp_directory_path() / (nombre + std::to_string(::getpid()))) {
        std::filesystem::remove_all(carpeta_);
        std::filesystem::create_directories(carpeta_);
        std::filesystem::current_path(carpeta_);
    }
    ~CarpetaBench() {
        std::filesystem::current_path(inicio_);
        std::filesystem::remove_all(carpeta_);
    }
    CarpetaBench(const CarpetaBench&) = delete;
    CarpetaBench& operator=(const CarpetaBench&) = delete;
    const std::filesystem::path& Ruta() const { return carpeta_; }

private:
    std::filesystem::path inicio_, carpeta_;
};
