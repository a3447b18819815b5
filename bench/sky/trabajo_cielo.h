// A scratch working folder for a sky benchmark, with the start values set and
// the shared charts made, removed at the run's end.
#pragma once

#include <string>

#include "astronomy/carta.h"
#include "bench/comun/carpeta_trabajo.h"
#include "foundations/estadoinicial.h"

struct TrabajoCielo : CarpetaBench {
    explicit TrabajoCielo(const std::string& nombre) : CarpetaBench(nombre) {
        FijarValoresIniciales();
        if (!EfemeridesAuxiliar) CrearCartasCompartidas();
    }
};
