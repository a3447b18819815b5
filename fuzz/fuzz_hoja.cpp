// Parameter sheets: a sheet read, saved and read again gives the same lines,
// and an answer added to it is read back as given.
#include <optional>
#include <stdexcept>

#include "foundations/parametros.h"
#include "foundations/utilidades.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    EscribirEnTrabajo("hoja.par", TextoDe(datos, largo));
    try {
        CargarHojaParametros("hoja.par");
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (!HojaParametros) return 0;
    for (const std::string& l : *HojaParametros)
        if (l.size() > 80) FalloFuzz("línea de hoja de más de 80 caracteres");
    for (const std::string& t : LineasDe(datos, largo, 4)) LeerRespuestaHoja(t);
    // A key the sheet does not hold yet reads back as added. (A line "clavefuzz=..."
    // without "; " keeps answering first: the editor replaces only the "; " form.)
    std::string previo;
    const bool nueva = BuscarEnListaParametros(*HojaParametros, "clavefuzz", previo) < 0;
    AnadirPreguntaHoja(" Pregunta", "clavefuzz", "42");
    if (nueva && Recortar(LeerRespuestaHoja("clavefuzz")) != "42") FalloFuzz("respuesta añadida que no se lee");
    const TListaParametros antes = *HojaParametros;
    try {
        GuardarHojaParametros("hoja.par");
        CargarHojaParametros("hoja.par");
    } catch (const std::runtime_error&) {
        FalloFuzz("hoja guardada que no se vuelve a leer");
    }
    if (!HojaParametros || *HojaParametros != antes) FalloFuzz("la hoja cambia al guardarla y leerla");
    GuardarHojaParametros("hoja.par");
    return 0;
}
