// A whole file read in blocks, with a word after each block: a long read
// (a net or a date series of a hundred megabytes) keeps the progress window
// answering and can be stopped by throwing from `trasBloque`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

// As LeerArchivo (false when the file cannot be read, a folder included);
// `trasBloque(leidos, total)` is called after each block of `bloque` bytes,
// `total` 0 when the size is unknown.
bool LeerArchivoPorBloques(const fs::path& ruta, std::string& contenido,
                           const std::function<void(std::uintmax_t, std::uintmax_t)>& trasBloque,
                           std::size_t bloque = std::size_t(1) << 20);
