// Wheel designs ("rings/items").
#include "chartdrawing/disenorueda.h"
#include "fuzz/comun.h"

// Reads each input line as a wheel design and checks after each one that the element and
// drawing-list counts stay within MaxElementosRueda.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    for (const std::string& t : LineasDe(datos, largo, 8)) {
        ReservarMemoriaAnillos();
        LeerEstiloDibujo(t);
        if (NumElementosRueda < 0 || NumElementosRueda > MaxElementosRueda || NumListaDibujo > MaxElementosRueda)
            FalloFuzz("tabla de elementos desbordada: " + t);
    }
    return 0;
}
