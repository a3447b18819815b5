// "natal.ult": the natal-data file the last session used, one line. A line
// that names no regular file leaves the default; one that does becomes the
// folder and name the natal dialogs propose, and names that file again.
#include <filesystem>

#include "foundations/estadoinicial.h"
#include "fuzz/comun.h"
#include "platform/archivos.h"
#include "shell/principal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    EscribirEnTrabajo(ArchivoUltimoNatal, TextoDe(datos, largo));
    CarpetaNatal = "datos/";
    ArchivoNatal = "Cartas.dat";
    if (!RecuperarArchivoNatal()) {
        if (CarpetaNatal != "datos/" || ArchivoNatal != "Cartas.dat") FalloFuzz("sin archivo, la propuesta cambia");
        return 0;
    }
    std::error_code ec;
    if (ArchivoNatal.empty() || !std::filesystem::is_regular_file(RutaDe1252(CarpetaNatal + ArchivoNatal), ec))
        FalloFuzz("la propuesta no nombra el archivo: " + CarpetaNatal + ArchivoNatal);
    return 0;
}
