// Colour texts: names, "(r,g,b)" and "<h,s,v>"; a colour read is written and
// read back as the same colour.
#include "foundations/colores.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    for (const std::string& t : LineasDe(datos, largo, 16)) {
        double h, s, b;
        int r, g, a;
        LeerHsbDeTexto(t, h, s, b);
        LeerRgbDeTexto(t, r, g, a);
        const TColor c = LeerColor(t, 0);
        if (LeerColor(ColorATexto(c), 0x123456) != c) FalloFuzz("el color no vuelve igual: " + t);
    }
    return 0;
}
