// Hologram description files: the picture size ends in 1..400, the sources
// in 1..100, and every intensity of the layer stays finite.
#include <cmath>
#include <stdexcept>

#include "fuzz/comun.h"
#include "scenes3d/raytracer/holograma.h"

// Parses one text three times, each time into a new layer and with a different factor s1, and
// samples the result. At each sampled point the intensity is computed from the centre offset, then
// handed to the image toning. A text the reader refuses ends the whole run, not just that pass.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    for (double s1 : {1.0, 0.3, 7.0}) {
        TCapaHolograma capa;
        try {
            LeerHologramaDeTexto(TextoDe(datos, largo), "fuzz.hol", s1, capa);
        } catch (const std::runtime_error&) {
            return 0;
        }
        if (capa.Ancho < 1 || capa.Ancho > LadoHolograma || capa.Alto < 1 || capa.Alto > LadoHolograma)
            FalloFuzz("tamaño fuera de 1..400");
        if (capa.NumFuentes < 1 || capa.NumFuentes > MaxFuentesHolograma ||
            capa.Fuentes.size() != std::size_t(capa.NumFuentes))
            FalloFuzz("fuentes fuera de 1..100");
        TImagenHolograma img;
        ReservarImagenHolograma(img);
        // Steps of 37 keep a pass cheap: a side of 400 gives positions 1, 38, up to 371, so at
        // most 11 x 11 = 121 points.
        for (int r = 1; r <= capa.Alto; r += 37)
            for (int c = 1; c <= capa.Ancho; c += 37) {
                const double i = IntensidadHolograma(capa, c - capa.Xc, r - capa.Yc);
                bool finito = std::isfinite(capa.Xc) && std::isfinite(capa.Yc);
                // Magnitudes stay below 1e150 so that their squares, up to 1e300, still fit a
                // double; beyond that a non-finite intensity is not reported.
                for (const auto& s : capa.Fuentes)
                    for (double x : s) finito = finito && std::isfinite(x) && std::fabs(x) < 1e150;
                for (double k : capa.K) finito = finito && std::isfinite(k);
                for (double k : capa.M) finito = finito && std::isfinite(k);
                finito = finito && std::fabs(capa.Xc) < 1e150 && std::fabs(capa.Yc) < 1e150 &&
                         std::isfinite(capa.A0);
                if (finito && !std::isfinite(i)) FalloFuzz("intensidad no finita");
                RestarTinta(img, capa, c, r, i);  // keeps 0..255 whatever the intensity
            }
    }
    return 0;
}
