// Typed page sizes and resolutions ("X,Y,Res", "l150"): an accepted answer is
// always a bitmap the program can make.
#include "fuzz/comun.h"
#include "shell/archivobmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    for (const std::string& t : LineasDe(datos, largo, 8)) {
        int ancho = -7, alto = -7, res = -7;
        if (!LeerResolucion(t, ancho, alto, res)) {
            if (ancho != -7 || alto != -7 || res != -7) FalloFuzz("respuesta rechazada que cambió el tamaño: " + t);
            continue;
        }
        if (ancho <= 0 || alto <= 0 || res <= 0) FalloFuzz("tamaño no positivo: " + t);
        if (ancho > LadoMaximoMapaBits || alto > LadoMaximoMapaBits) FalloFuzz("lado excesivo: " + t);
        if (static_cast<long long>(ancho) * alto > AreaMaximaMapaBits) FalloFuzz("área excesiva: " + t);
    }
    return 0;
}
