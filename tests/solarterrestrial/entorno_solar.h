// The solar-terrestrial tests run in a working folder of their own (the shared
// test environment) from the unit values of a fresh start.
#pragma once

#include "astronomy/servicioscarta.h"
#include "foundations/estadoinicial.h"
#include "tests/comun/entorno.h"

namespace entorno_solar {

using namespace entorno;

class CarpetaSolar : public CarpetaPropia {
public:
    CarpetaSolar() {
        FijarValoresIniciales();
        IniciarValoresCarta();
    }
};

}  // namespace entorno_solar
