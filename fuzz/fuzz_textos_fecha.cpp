// Typed dates, times, zones and coordinates, loose and checked, and the day
// numbers they give back as dates.
#include <cmath>

#include "foundations/calendario.h"
#include "foundations/limites.h"
#include "foundations/textofecha.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    for (const std::string& t : LineasDe(datos, largo, 16)) {
        std::int32_t a, m, d, h, mi, s;
        double x;
        LeerFecha(t, a, m, d);
        LeerHora(t, h, mi, s);
        LeerHorasConSigno(t);
        const bool fecha = LeerFechaComprobada(t, a, m, d);
        if (fecha && !AnoEnCalendario(a)) FalloFuzz("fecha fuera del calendario aceptada: " + t);
        LeerHoraComprobada(t, h, mi, s);
        LeerZonaComprobada(t, x);
        LeerCoordenadaComprobada(t, true, x);
        LeerCoordenadaComprobada(t, false, x);
        LeerAnguloConHemisferio(t, "NE", "SWO", x);
        ComprobarTextosNatales(t, t, t, t, t);
        const double dia = TextoFechaHoraAFecha(t);
        if (!std::isfinite(dia)) FalloFuzz("dia no finito: " + t);
        FechaATexto(dia);
        FechaAEntero(dia);
        TextosAFechaSimple(t, t, t, 0.0);
        NormalizarTextoFecha(t);
        LeerDuracion(t);
        bool falta;
        LeerDesplazamiento(t, falta);
        InicioDeRango(t, 15, 1.0, 0.0);
        // A range's count past int is refused, never read as another count.
        try {
            double actual = 0;
            LeerRangoFechas(t, actual);
        } catch (const ErrorLimite&) {
        }
    }
    return 0;
}
