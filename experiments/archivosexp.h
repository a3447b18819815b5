// File helpers of the experiments' start-up jobs: the folders of the working
// folder they use ("Dietas\", "futbol\") found regardless of letter case,
// whole-file reads and atomic writes with Spanish messages on failure, and
// the way a job reports its own failure without stopping the program.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archivos.h"

namespace experimentos {

// A folder named in Windows style ("Dietas\", "futbol\", empty for the
// working folder itself) under the working folder, found regardless of case.
fs::path CarpetaBajoTrabajo(const std::string& carpeta);
bool ExisteArchivoEn(const fs::path& carpeta, const std::string& nombre);
fs::path RutaEn(const fs::path& carpeta, const std::string& nombre);
// Throws std::runtime_error with a Spanish message when it cannot be read.
std::string LeerEn(const fs::path& carpeta, const std::string& nombre);
// Writes through a temporary; throws std::runtime_error when it fails.
void GuardarEn(const fs::path& carpeta, const std::string& nombre, std::string_view texto);

}  // namespace experimentos

// Runs one start-up job: a std::exception it raises becomes the note
// "<nombre>: <what>", is written to the error stream and shown in a message,
// and start-up goes on. False when the job failed.
bool EjecutarTrabajoArranque(const std::string& nombre, const std::function<void()>& trabajo);
// The notes of the failed jobs since the start (or the last clear).
const std::vector<std::string>& NotasArranqueExperimentos();
void BorrarNotasArranqueExperimentos();
