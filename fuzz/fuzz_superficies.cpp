// Surface descriptions polygonised into the viewer's spool. The input's first
// line gives the page values W, H and the age (each within -8..8), the rest is
// the description. Checks beyond "no crash": the spool never runs far past
// its limit, no more cells are computed than the bound allows, and a
// description refused for its cells computes none.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "foundations/limites.h"
#include "fuzz/comun.h"
#include "scenes3d/patches/superficies.h"
#include "scenes3d/patches/visorkino.h"

namespace {
// A bound a few thousand times smaller than the program's: each input stays quick.
constexpr double LimiteCeldasFuzz = 20000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    static bool archivos = false;
    if (!archivos) {
        EscribirEnTrabajo("Xtal.Xtl", "1 0 0 0 Cristal\r\n1 90 0 0.5 z\r\n");
        EscribirEnTrabajo("ANOVA.PAD", "A\r\n1 1 1\r\n3\r\n1 1 0 0\r\n2 0 1 0\r\n3 0 0 1\r\n");
        archivos = true;
    }
    const std::string texto = TextoDe(datos, largo);
    const std::size_t fin = std::min(texto.find('\n'), texto.size());
    const std::string valores = texto.substr(0, fin);
    double v[3] = {0, 0, 0};
    const char* p = valores.c_str();
    for (double& x : v) {
        char* resto = nullptr;
        const double leido = std::strtod(p, &resto);
        if (resto == p) break;
        x = std::isfinite(leido) ? std::clamp(leido, -8.0, 8.0) : 0.0;
        p = resto;
    }
    const double w = v[0], h = v[1], edad = v[2];
    PrepararVistaKino("Xtal.Xtl", "ANOVA.PAD");
    bool rehusado = false;
    try {
        LeerDescripcionDeTexto(std::string_view(texto).substr(std::min(fin + 1, texto.size())), "fuzz.txt", edad, h,
                               w, LimiteCeldasFuzz);
    } catch (const ErrorLimite&) {
        rehusado = true;
    } catch (const std::exception&) {
    }
    const TEstadoKino& e = EstadoKino();
    // A cell gives at most 24 triangles; rulers stop at the limit.
    if (e.Volcados > LimiteVolcadoKino + 24) FalloFuzz("el volcado pasó su límite");
    if (double(e.Celdas) > LimiteCeldasFuzz) FalloFuzz("se calcularon más celdas que el límite");
    if (rehusado && (e.Celdas != 0 || e.Volcados != 0)) FalloFuzz("una descripción rehusada calculó celdas");
    CerrarKino(false);
    return 0;
}
