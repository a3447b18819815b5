// The mode text of the aperture hologram: the count of frequencies stays in
// 0..1000 and the saturation is one of its two values, whatever is typed.
#include "fuzz/comun.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/mascara.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    for (const std::string& l : LineasDe(datos, largo, 32)) {
        const TModoHolograma m = LeerModoHolograma(l);
        if (m.D < 0 || m.D > 1000) FalloFuzz("cuenta de frecuencias fuera de 0..1000");
        if (m.Saturacion != 1.0 && m.Saturacion != 0.667) FalloFuzz("saturación base inesperada"_cp);
        if (!l.empty() && m.Mascara != l[0]) FalloFuzz("letra de máscara distinta"_cp);
    }
    return 0;
}
