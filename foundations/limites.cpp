#include "foundations/limites.h"

#include <cstdio>

#include "platform/texto1252.h"

namespace {

std::string Numero(double v) {
    char b[48];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

}  // namespace

std::string MensajeLimite(const std::string& elemento, const std::string& opcion, double valor, double maximo) {
    return elemento + ": \"" + opcion + "\" vale " + Numero(valor) + std::string("; el máximo es "_cp) +
           Numero(maximo) + ".";
}

std::string MensajeMinimo(const std::string& elemento, const std::string& opcion, double valor, double minimo) {
    return elemento + ": \"" + opcion + "\" vale " + Numero(valor) + std::string("; el mínimo es "_cp) +
           Numero(minimo) + ".";
}

std::string MensajeCancelado(const std::string& elemento) {
    return elemento + std::string(": cálculo cancelado; quedan completos los archivos escritos hasta ahora."_cp);
}
