// The three topography forms ("topo.top" binary, "topo.int" one integer a
// line, "topo.txt" 9-byte records): a form either gives exactly one value per
// cell, or is reported short; the colours of the grid are colours.
#include <memory>
#include <stdexcept>

#include "fuzz/comun.h"
#include "signal/rejilla.h"

namespace {
void Comprobar(std::vector<std::int32_t> (*leer)(std::string_view), std::string_view bytes, const char* forma) {
    std::vector<std::int32_t> e;
    try {
        e = leer(bytes);
    } catch (const std::runtime_error&) {
        return;
    }
    if (e.size() != std::size_t(ValoresTopografia)) FalloFuzz(std::string(forma) + ": no 64800 valores");
    auto grid = std::make_unique<TTopografia>();
    TopografiaDeElevaciones(e, *grid);
    int r, g, b;
    ColorDeTopografia(grid.get(), 0.5, 0.25, r, g, b);
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) FalloFuzz(std::string(forma) + ": color");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    if (largo < 2) return 0;
    // The first byte picks the form; the rest is repeated up to the size of a
    // whole file of that form, so that the value parsers, not only the length
    // checks, see it.
    const int forma = datos[0] % 3;
    const std::string semilla = TextoDe(datos + 1, largo - 1);
    const std::size_t lleno[] = {64800 * 4, 64800 * 9, 64800 * 9};
    std::string bytes = semilla;
    while (bytes.size() < lleno[forma]) bytes += semilla.substr(0, std::min(semilla.size(), lleno[forma] - bytes.size()));
    switch (forma) {
    case 0: Comprobar(ElevacionesDeTop, bytes, "top"); break;
    case 1: Comprobar(ElevacionesDeTxt, bytes, "txt"); break;
    default: Comprobar(ElevacionesDeInt, bytes, "int"); break;
    }
    // Text shorter than a file is reported, not padded.
    Comprobar(ElevacionesDeInt, semilla, "int corto");
    Comprobar(ElevacionesDeTxt, semilla, "txt corto");
    Comprobar(ElevacionesDeTop, semilla, "top corto");
    return 0;
}
