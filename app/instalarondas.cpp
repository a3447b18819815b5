// The time-frequency analysis of the wave element: the element hands over its
// slots and window code; the limits are those the last load left.
#include "app/instalar.h"
#include "signal/elementoondas.h"
#include "signal/fuentesondas.h"
#include "signal/ondasrejilla.h"

void InstalarAnalisisOndas() {
    AnalisisTiempoFrecuencia() = [](TElementoOndas& e, int ventana, int slots) {
        AnalizarOndasRejilla(ventana, slots, LimiteOndas2Guardado, LimiteOndas1Guardado, LimiteOndas2, LimiteOndas1,
                             e);
    };
}
