/*
 * Runs each start-up step behind a catch, so a std::exception ends that step alone and leaves a
 * note in one shared list; other exception types pass through.
 */
#include "solarterrestrial/avisosarranque.h"

#include <exception>
#include <iostream>

#include "platform/servicios.h"

namespace {

std::vector<std::string>& Notas() {
    static std::vector<std::string> notas;
    return notas;
}

}  // namespace

bool EjecutarPasoSolar(const std::string& nombre, const std::function<void()>& paso) {
    try {
        paso();
        return true;
    } catch (const std::exception& e) {
        // Stored first, because the stream and the message both read it back.
        Notas().push_back(nombre + ": " + e.what());
        std::clog << Notas().back() << '\n';
        Plataforma().Mensaje("Error al preparar los archivos de inicio (" + Notas().back() + ")", TipoMensaje::Error,
                             mbOK);
        return false;
    }
}

const std::vector<std::string>& NotasArranqueSolar() { return Notas(); }
void BorrarNotasArranqueSolar() { Notas().clear(); }
