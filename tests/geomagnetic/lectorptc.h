// Reads a patch file as the toolkit writes it, record by record, checking
// the layout of every line on the way (tests only).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/archivos.h"

namespace lectorptc {

struct RegistroPtc {
    std::string Nombre;
    int R = -1, G = -1, B = -1;
    float V[3][3] = {};  // vertex, axis
};

// False (with a test failure saying where) when a line breaks the layout.
inline bool LeerPtc(const std::string& texto, std::vector<RegistroPtc>& registros) {
    registros.clear();
    const std::vector<std::string> l = DividirLineas(texto);
    if (l.empty() || l[0] != "999999") {
        ADD_FAILURE() << "first line is not 999999";
        return false;
    }
    if ((l.size() - 1) % 6 != 0) {
        ADD_FAILURE() << "lines after the header are not records of six: " << l.size() - 1;
        return false;
    }
    for (std::size_t i = 1; i < l.size(); i += 6) {
        RegistroPtc r;
        r.Nombre = l[i];
        if (l[i + 1] != l[i + 2]) {
            ADD_FAILURE() << "colour lines differ at line " << i + 2;
            return false;
        }
        char cola[8] = {};
        if (l[i + 1].size() != 14 || std::sscanf(l[i + 1].c_str(), "%4d%4d%4d%7s", &r.R, &r.G, &r.B, cola) != 4 ||
            std::string(cola) != "0") {
            ADD_FAILURE() << "colour line '" << l[i + 1] << "' at line " << i + 2;
            return false;
        }
        for (int v = 0; v < 3; ++v) {
            const std::string& t = l[i + 3 + std::size_t(v)];
            int usados = 0;
            if (std::sscanf(t.c_str(), "%f %f %f%n", &r.V[v][0], &r.V[v][1], &r.V[v][2], &usados) != 3 ||
                usados != int(t.size()) || t.size() < 32) {
                ADD_FAILURE() << "vertex line '" << t << "' at line " << i + 4 + std::size_t(v);
                return false;
            }
        }
        registros.push_back(r);
    }
    return true;
}

}  // namespace lectorptc
