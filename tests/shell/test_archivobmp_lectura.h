// Reading back what the output commands wrote: the header of a BMP file and
// the pages of a PDF file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/archivos.h"

namespace prueba_salida {

struct CabeceraBMP {
    bool Valida = false;
    int Ancho = 0, Alto = 0, Bits = 0;
    int PuntosMetroX = 0, PuntosMetroY = 0;
};

inline std::int32_t Entero32(const std::string& d, std::size_t p) {
    return std::int32_t(std::uint32_t(std::uint8_t(d[p])) | std::uint32_t(std::uint8_t(d[p + 1])) << 8 |
                        std::uint32_t(std::uint8_t(d[p + 2])) << 16 | std::uint32_t(std::uint8_t(d[p + 3])) << 24);
}

inline CabeceraBMP LeerCabeceraBMP(const std::filesystem::path& ruta) {
    CabeceraBMP c;
    std::string d;
    if (!LeerArchivo(ruta, d) || d.size() < 54 || d.compare(0, 2, "BM") != 0) return c;
    c.Valida = true;
    c.Ancho = Entero32(d, 18);
    c.Alto = Entero32(d, 22);
    if (c.Alto < 0) c.Alto = -c.Alto;
    c.Bits = std::uint8_t(d[28]) | std::uint8_t(d[29]) << 8;
    c.PuntosMetroX = Entero32(d, 38);
    c.PuntosMetroY = Entero32(d, 42);
    return c;
}

// Pixels per metre of a resolution in dots per inch.
inline int PuntosPorMetro(int ppp) { return int(ppp / 0.0254 + 0.5); }

// Pages of a PDF file (0 when it is no PDF).
inline int PaginasPDF(const std::filesystem::path& ruta) {
    std::string d;
    if (!LeerArchivo(ruta, d) || d.compare(0, 5, "%PDF-") != 0) return 0;
    const std::regex pagina(R"(/Type\s*/Page[^s])");
    return int(std::distance(std::sregex_iterator(d.begin(), d.end(), pagina), std::sregex_iterator()));
}

}  // namespace prueba_salida
