#include "solarterrestrial/archivosst.h"

#include <stdexcept>

#include "foundations/estadoinicial.h"

namespace st {

fs::path CarpetaDeDatos() { return CarpetaDatos.empty() ? CarpetaTrabajo() : RutaDe1252(CarpetaDatos); }

fs::path RutaTrabajo(const std::string& nombre) { return BuscarArchivo(CarpetaTrabajo(), nombre); }

bool ExisteEnTrabajo(const std::string& nombre) {
    std::error_code ec;
    return fs::is_regular_file(RutaTrabajo(nombre), ec);
}

std::string LeerTrabajo(const std::string& nombre) {
    std::string contenido;
    if (!LeerArchivo(RutaTrabajo(nombre), contenido))
        throw std::runtime_error("No se ha podido leer el archivo " + nombre);
    return contenido;
}

void GuardarTrabajo(const std::string& nombre, std::string_view texto) {
    if (!EscribirArchivoSeguro(RutaTrabajo(nombre), texto))
        throw std::runtime_error("No se ha podido escribir el archivo " + nombre);
}

void CerrarOFallar(EscritorTexto& escritor, const std::string& nombre) {
    if (!escritor.Cerrar()) throw std::runtime_error("No se ha podido escribir el archivo " + nombre);
}

std::string_view Columnas(std::string_view linea, std::size_t desde, std::size_t largo) {
    if (desde == 0 || desde > linea.size()) return {};
    return linea.substr(desde - 1, largo);
}

}  // namespace st
