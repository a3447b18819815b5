/*
 * Filters a design file line by line, keeping only designs whose title carries the mark.
 * IniciarDisenosMarcados supplies the paths and turns exceptions into a message, while
 * ExtraerDisenosMarcados does the copying.
 */
#include "astronomy/disenosmarcados.h"

#include <stdexcept>
#include <string>

#include "foundations/estadoinicial.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

bool EsArchivo(const fs::path& ruta) {
    // With the error code, a missing or unreachable path answers false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(ruta, ec);
}

// Blank means spaces only, as everywhere in the program's text handling.
bool EnBlanco(const std::string& linea) { return linea.find_first_not_of(' ') == std::string::npos; }

}  // namespace

bool ExtraerDisenosMarcados(const fs::path& marca, const fs::path& origen, const fs::path& destino) {
    if (!EsArchivo(marca) || !EsArchivo(origen)) return false;
    std::string contenido;
    if (!LeerArchivo(origen, contenido))
        throw std::runtime_error("No se pudo leer el archivo de diseños "_cp + RutaA1252(origen));

    EscritorTexto salida(destino);
    // Starts false, which drops lines before the first title.
    bool copiando = false;
    for (std::string& linea : DividirLineas(contenido)) {
        if (EnBlanco(linea)) continue;
        if (linea.compare(0, 2, "==") == 0) {
            // Every title decides anew, so an unmarked one ends the copying.
            copiando = linea.compare(0, 3, "==*") == 0;
            // Removes only the asterisk: "==*Luna" becomes "==Luna".
            if (copiando) linea.erase(2, 1);
        }
        if (copiando) salida.EscribirLinea(linea);
    }
    // Success is reported only after closing has confirmed the write.
    if (!salida.Cerrar()) throw std::runtime_error("No se pudo escribir el archivo " + RutaA1252(destino));
    return true;
}

void IniciarDisenosMarcados() {
    const fs::path carpeta = CarpetaFija(CarpetaDisenosMarcados);
    try {
        ExtraerDisenosMarcados(BuscarArchivo(CarpetaTrabajo(), MarcaDisenosMarcados),
                               BuscarArchivo(carpeta, OrigenDisenosMarcados),
                               BuscarArchivo(carpeta, DestinoDisenosMarcados));
    } catch (const std::exception& e) {
        Plataforma().Mensaje(e.what(), TipoMensaje::Error);
    }
}
