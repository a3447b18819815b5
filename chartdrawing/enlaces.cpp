#include "chartdrawing/enlaces.h"

#include <string_view>

#include "foundations/mapaglifos.h"

std::string ArmonicosActivosDibujo = "1-5";
std::string FuenteSimbolosDibujo = "Astro";

namespace {

// Point letters and the characters of the "Astrology" face that show them
// ("Astro" is the foundations' glyph map).
constexpr std::string_view kLetrasAstrology = " lhvtemjsunpNSH";
constexpr std::string_view kGlifosAstrology = " /MvE.mjtunP001";

}  // namespace

std::string GlifoDeLetraActual(char letra) {
    if (FuenteSimbolosDibujo != "Astrology") return GlifoDeLetra(letra);
    const auto p = kLetrasAstrology.find(letra);
    return p == std::string_view::npos ? std::string("1") : std::string(1, kGlifosAstrology[p]);
}
