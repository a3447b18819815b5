// How the start-up jobs of this library report a failure: an input/output
// error of one job must not keep the program from starting. The job's step
// catches it, the note is kept (tests read it), written to the error stream
// and shown to the user in a message box; the next step runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs `paso`; a std::exception it raises becomes a note "<nombre>: <what>"
// and a message. Returns false when it failed.
bool EjecutarPasoSolar(const std::string& nombre, const std::function<void()>& paso);
// The notes of the failures since the program started (or the last clear).
const std::vector<std::string>& NotasArranqueSolar();
void BorrarNotasArranqueSolar();
