// TGA images: the header's size is kept within the grids, every pixel read is
// a byte value, and a header that cannot be an image is reported.
#include <memory>
#include <stdexcept>

#include "fuzz/comun.h"
#include "signal/rejilla.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string bytes = TextoDe(datos, largo);
    static TImagenRGB imagen;
    if (imagen.PlanoR.Filas.empty()) {
        CargarImagenTGA("no_existe.tga", imagen);
        if (imagen.Ancho != 0 || imagen.Alto != 0) FalloFuzz("imagen sin archivo con tamaño");
    }
    int ancho = -1, alto = -1;
    try {
        LeerTGADeBytes(bytes, imagen.PlanoR, imagen.PlanoG, imagen.PlanoB, ancho, alto);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (ancho < 1 || ancho > LadoMaximoImagen || alto < 1 || alto > LadoMaximoImagen)
        FalloFuzz("tamaño fuera de 1..512: " + std::to_string(ancho) + " x " + std::to_string(alto));
    imagen.Ancho = ancho;
    imagen.Alto = alto;
    for (double u : {0.0, 0.37, 0.999, 1.0})
        for (double v : {0.0, 0.5, 1.0}) {
            int r = -1, g = -1, b = -1;
            ColorDeImagen(imagen, u, v, r, g, b);
            if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) FalloFuzz("color fuera de 0..255");
        }
    return 0;
}
