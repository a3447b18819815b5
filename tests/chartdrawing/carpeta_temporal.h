// A fresh working folder for one test: created empty, made current, and
// removed with the old working folder put back when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

// Works only inside a running test, because the folder takes its name from the current one.
// Copying is disabled since a second owner would remove the folder too.
class CarpetaTemporal {
public:
    CarpetaTemporal() : anterior_(std::filesystem::current_path()) {
        // The process number keeps parallel runs of the same test apart.
        ruta_ = std::filesystem::temp_directory_path() /
                ("cartabel_chartdrawing_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(::getpid()));
        // Clears anything left by an earlier run that ended before its destructor.
        std::filesystem::remove_all(ruta_);
        std::filesystem::create_directories(ruta_);
        std::filesystem::current_path(ruta_);
    }
    ~CarpetaTemporal() {
        // Leaves the folder before deleting it, as some platforms refuse to remove the current
        // one.
        std::filesystem::current_path(anterior_);
        // With an error code the removal reports failure without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(ruta_, ec);
    }
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    const std::filesystem::path& Ruta() const { return ruta_; }
    void Escribir(const std::string& nombre, const std::string& texto) const {
        std::ofstream(ruta_ / nombre, std::ios::binary) << texto;
    }
    std::string Leer(const std::string& nombre) const {
        std::ifstream f(ruta_ / nombre, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path anterior_, ruta_;
};
