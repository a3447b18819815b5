// What every fuzz target shares: a private working folder with the program's
// start values, and the input cut into lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Once per process: a fresh working folder (the current directory) holding
// the truncated planetary series, and the program's start values.
void PrepararEntornoFuzz();

// The input as text and as its lines (CR LF, LF or CR), at most `maximo` lines.
std::string TextoDe(const std::uint8_t* datos, std::size_t largo);
std::vector<std::string> LineasDe(const std::uint8_t* datos, std::size_t largo, std::size_t maximo = 64);

// Writes `contenido` to `nombre` in the working folder.
void EscribirEnTrabajo(const std::string& nombre, const std::string& contenido);

// A check beyond "no crash" failed: reports it and aborts, so the fuzzer keeps the input.
[[noreturn]] void FalloFuzz(const std::string& que);
