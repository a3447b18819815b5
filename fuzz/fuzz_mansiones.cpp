// Mansion catalogue files, in both layouts (the Chinese pairs of lines and
// the plain lists): whatever the file holds, the catalogue stays in bounds.
#include "astronomy/mansiones.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    for (const char* nombre : {"ChinaMor.txt", "BenEzra.txt"}) {
        EscribirEnTrabajo(nombre, texto);
        TCatalogoMansiones cat;
        LeerListaMansiones(cat, nombre);
        if (cat.Cuenta < 0 || cat.Cuenta > MaxMansionesCatalogo) FalloFuzz("cuenta fuera de la tabla");
        for (int i = 1; i <= cat.Cuenta; ++i)
            if (cat.Listas[i].size() > 255) FalloFuzz("lista de más de 255 caracteres");
        ColoresMansiones(cat);
    }
    return 0;
}
