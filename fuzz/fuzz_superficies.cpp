// Surface descriptions polygonised into the viewer's spool (one cell per
// surface: W, H and the age are 0): reading stops cleanly and the spool
// never runs far past its limit.
#include <cmath>
#include <stdexcept>

#include "fuzz/comun.h"
#include "scenes3d/patches/superficies.h"
#include "scenes3d/patches/visorkino.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    static bool archivos = false;
    if (!archivos) {
        EscribirEnTrabajo("Xtal.Xtl", "1 0 0 0 Cristal\r\n1 90 0 0.5 z\r\n");
        EscribirEnTrabajo("ANOVA.PAD", "A\r\n1 1 1\r\n3\r\n1 1 0 0\r\n2 0 1 0\r\n3 0 0 1\r\n");
        archivos = true;
    }
    PrepararVistaKino("Xtal.Xtl", "ANOVA.PAD");
    try {
        LeerDescripcionDeTexto(TextoDe(datos, largo), "fuzz.txt", 0.0, 0.0, 0.0);
    } catch (const std::exception&) {
    }
    // A cell gives at most 24 triangles; rulers stop at the limit.
    if (EstadoKino().Volcados > LimiteVolcadoKino + 24) FalloFuzz("el volcado pasó su límite");
    CerrarKino();
    return 0;
}
