/*
 * Function-local statics are built at first use, so hooks can be installed even during static
 * initialisation of other units.
 */
#include "shell/ganchos.h"

TGanchosPrincipal& GanchosPrincipal() {
    static TGanchosPrincipal ganchos;
    return ganchos;
}

std::vector<std::function<void()>>& PasosDeArranque() {
    static std::vector<std::function<void()>> pasos;
    return pasos;
}

void EjecutarPasosDeArranque() {
    for (const auto& paso : PasosDeArranque())
        if (paso) paso();
}
