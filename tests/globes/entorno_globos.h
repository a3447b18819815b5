// Shared fixture of the globe tests: each test runs in its own empty working
// folder (the shared test environment); the shared values it may change are
// put back after.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "astronomy/esfera.h"
#include "foundations/opcionescarta.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "tests/comun/entorno.h"

namespace pruebas_globos {

namespace fs = std::filesystem;

using entorno::Escribir;
using entorno::LeerTodo;

struct Dir {
    double x, y, z;
};

// Latitude and longitude (degrees, longitude 0..360) of a direction.
inline void LatLon(const Dir& d, double& lat, double& lon) {
    lat = std::atan2(d.z, std::hypot(d.x, d.y)) * 180.0 / M_PI;
    lon = std::atan2(d.y, d.x) * 180.0 / M_PI;
    if (lon < 0) lon += 360.0;
}

// A point list "name;latitude;longitude;" of the directions.
inline std::string ListaDePuntos(const std::vector<Dir>& dirs) {
    std::string t;
    char linea[120];
    int k = 0;
    for (const Dir& d : dirs) {
        double lat = 0, lon = 0;
        LatLon(d, lat, lon);
        std::snprintf(linea, sizeof linea, "p%d;%.10f;%.10f;\r\n", ++k, lat, lon);
        t += linea;
    }
    return t;
}

inline const double Phi = (1.0 + std::sqrt(5.0)) / 2.0;

// The vertex directions of the five Platonic solids (not normalised).
inline std::vector<Dir> Tetraedro() {
    return {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
}
inline std::vector<Dir> Octaedro() {
    return {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
}
inline std::vector<Dir> Cubo() {
    std::vector<Dir> v;
    for (int a : {1, -1})
        for (int b : {1, -1})
            for (int c : {1, -1}) v.push_back({double(a), double(b), double(c)});
    return v;
}
inline std::vector<Dir> Icosaedro() {
    std::vector<Dir> v;
    for (int a : {1, -1})
        for (int b : {1, -1}) {
            v.push_back({0, double(a), b * Phi});
            v.push_back({double(a), b * Phi, 0});
            v.push_back({b * Phi, 0, double(a)});
        }
    return v;
}
// The dodecahedron dual to Icosaedro(): its corners in closed form.
inline std::vector<Dir> Dodecaedro() {
    std::vector<Dir> v = Cubo();
    for (int a : {1, -1})
        for (int b : {1, -1}) {
            v.push_back({0, a * Phi, b / Phi});
            v.push_back({b / Phi, 0, a * Phi});
            v.push_back({a * Phi, b / Phi, 0});
        }
    return v;
}

class EntornoGlobos : public ::testing::Test {
protected:
    void SetUp() override {
        armonico_ = ArmonicoActual;
        oblicuidad_ = OblicuidadVigente;
        FijarSemilla(12345);
    }
    void TearDown() override {
        ArmonicoActual = armonico_;
        OblicuidadVigente = oblicuidad_;
    }
    entorno::CarpetaPropia propia_;
    fs::path carpeta_ = propia_.Ruta();
    double armonico_ = 1.0, oblicuidad_ = 23.43929;
};

}  // namespace pruebas_globos
