// The option text of the sphere point analysis: the first input line is the
// place text (pair kinds before " solo"), the rest the option words and the
// "scan=" value that shape the search grid.
#include <cmath>
#include <stdexcept>
#include <string>

#include "foundations/textoopciones.h"
#include "fuzz/comun.h"
#include "globes/analisisesfera.h"

// Splits the input at its first newline; without one, everything is place text and the options are
// empty. One TAnalisisEsfera serves both halves: LeerTiposDePar fills its pair flags, then
// GeometriaBusqueda sets the rows and latitude step that the CeldasDeFila loop uses. The mode
// check in between looks at the option text alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    const std::size_t fin = texto.find('\n');
    const std::string lugar = texto.substr(0, fin);
    const std::string opciones = fin == std::string::npos ? std::string() : texto.substr(fin + 1);

    TAnalisisEsfera a;
    LeerTiposDePar(lugar, a);
    if (a.TiposDePar.size() > 24) FalloFuzz("tipos de par demasiado largos");
    for (double f : {a.FlagHe, a.FlagHi, a.FlagV, a.FlagR})
        if (f != 0 && f != 1) FalloFuzz("bandera de par no binaria");
    if (lugar.find(" solo") == std::string::npos && a.TiposDePar != "hihevr") FalloFuzz("tipos sin \" solo\"");

    char base = 'x';
    const char modo = ElegirModo(opciones, base);
    const std::string letras = " mrvVHhepPC12340ZKk";
    if (letras.find(base) == std::string::npos) FalloFuzz("modo base desconocido");
    // 'A' and 'f' can be the final mode but not the base, so either one needs a word that orders
    // the change.
    if ((letras + "Af").find(modo) == std::string::npos) FalloFuzz("modo desconocido");
    if (opciones.find("donoth") != std::string::npos && modo != 'P') FalloFuzz("donoth no manda");
    if (modo != base && opciones.find("flor") == std::string::npos && opciones.find("foldin") == std::string::npos &&
        opciones.find("donoth") == std::string::npos)
        FalloFuzz("modo cambiado sin palabra que lo mande");

    bool ok = false;
    const double factor = LeerRealTrasClaveEnTexto("scan=", opciones, 2.5, ok);
    try {
        GeometriaBusqueda(factor, 1.0, a);
    } catch (const std::runtime_error&) {
        // Only a zero, infinite or NaN factor may be refused; a negative one must pass, as only
        // its size is tested.
        if (std::fabs(factor) > 0 && std::isfinite(factor)) FalloFuzz("paso valido rechazado");
        return 0;
    }
    if (a.FilasPorCuadrante < 1 || a.FilasPorCuadrante > 180) FalloFuzz("filas fuera de rango");
    // The 45-degree cap forces at least two rows a quadrant, since a single row would need a
    // 90-degree step.
    if (std::fabs(a.PasoLatitud * a.FilasPorCuadrante - 90.0) > 1e-9 || a.PasoLatitud > 45.0)
        FalloFuzz("paso incoherente");
    // Latitudes are row centres: two rows of 45 degrees give -67.5, -22.5, 22.5 and 67.5.
    for (int i = -a.FilasPorCuadrante; i < a.FilasPorCuadrante; ++i) {
        const int c = CeldasDeFila((i + 0.5) * a.PasoLatitud, a.FilasPorCuadrante, a.Flat);
        if (c < 1 || c > 720 || c % 2 != 0) FalloFuzz("celdas fuera de rango");
    }
    return 0;
}
