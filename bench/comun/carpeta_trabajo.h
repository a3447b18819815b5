// A scratch working folder for one benchmark run: made empty and entered at the
// start, left and removed at the end, so that the benchmarks after it find the
// current folder they started in.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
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
    // The layout of an installed program inside this folder: datos/ with the
    // data folder's shipped files and trabajo/ with the working folder's,
    // entered. Returns the data folder.
    std::filesystem::path InstalarArchivosDelPrograma() const {
        namespace fs = std::filesystem;
        const fs::path origen = CARTABEL_DATA_DIR, datos = carpeta_ / "datos", trabajo = carpeta_ / "trabajo";
        fs::create_directories(datos);
        fs::create_directories(trabajo);
        for (const auto& e : fs::directory_iterator(origen))
            if (e.is_regular_file()) fs::copy_file(e.path(), datos / e.path().filename());
        for (const auto& e : fs::directory_iterator(origen / "trabajo"))
            if (e.is_regular_file()) fs::copy_file(e.path(), trabajo / e.path().filename());
        fs::current_path(trabajo);
        return datos;
    }
    // Copies files the program ships for the working folder (data/trabajo).
    void CopiarEnviados(std::initializer_list<const char*> nombres) const {
        for (const char* n : nombres)
            std::filesystem::copy_file(std::filesystem::path(CARTABEL_DATA_DIR) / "trabajo" / n, carpeta_ / n,
                                       std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path inicio_, carpeta_;
};
