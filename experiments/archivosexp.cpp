/*
 * Finds and reads or writes whole files, throwing std::runtime_error on failure, and runs start-up
 * jobs so that such an exception ends the job and not the program. EjecutarTrabajoArranque catches
 * what LeerEn or GuardarEn throws inside a job and adds it to a list of notes. That list is shared
 * by the whole program and grows until it is cleared.
 */
#include "experiments/archivosexp.h"

#include <exception>
#include <iostream>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "platform/servicios.h"

namespace experimentos {

fs::path CarpetaBajoTrabajo(const std::string& carpeta) {
    // Trailing separators go first, so "Dietas\" is looked up as "Dietas", and a name made only of
    // separators means the working folder.
    std::string nombre = carpeta;
    while (!nombre.empty() && (nombre.back() == '\\' || nombre.back() == '/')) nombre.pop_back();
    if (nombre.empty()) return CarpetaTrabajo();
    return BuscarArchivo(CarpetaTrabajo(), nombre);
}

fs::path RutaEn(const fs::path& carpeta, const std::string& nombre) { return BuscarArchivo(carpeta, nombre); }

bool ExisteArchivoEn(const fs::path& carpeta, const std::string& nombre) {
    // With an error code the query does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    return fs::is_regular_file(RutaEn(carpeta, nombre), ec);
}

std::string LeerEn(const fs::path& carpeta, const std::string& nombre) {
    std::string contenido;
    if (!LeerArchivo(RutaEn(carpeta, nombre), contenido))
        throw std::runtime_error("No se ha podido leer el archivo " + nombre);
    return contenido;
}

void GuardarEn(const fs::path& carpeta, const std::string& nombre, std::string_view texto) {
    if (!EscribirArchivoSeguro(RutaEn(carpeta, nombre), texto))
        throw std::runtime_error("No se ha podido escribir el archivo " + nombre);
}

}  // namespace experimentos

namespace {

std::vector<std::string>& Notas() {
    // Built on first use, so it exists however early a job fails.
    static std::vector<std::string> notas;
    return notas;
}

}  // namespace

bool EjecutarTrabajoArranque(const std::string& nombre, const std::function<void()>& trabajo) {
    try {
        trabajo();
        return true;
    } catch (const std::exception& e) {
        Notas().push_back(nombre + ": " + e.what());
        std::clog << Notas().back() << '\n';
        Plataforma().Mensaje("No se han podido preparar los archivos de inicio (" + Notas().back() + ")", TipoMensaje::Error,
                             mbOK);
        return false;
    }
}

const std::vector<std::string>& NotasArranqueExperimentos() { return Notas(); }
void BorrarNotasArranqueExperimentos() { Notas().clear(); }
