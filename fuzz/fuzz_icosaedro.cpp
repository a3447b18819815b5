// The icosahedron reader of the cluster of spheres: at most one triangle per
// six lines, and the triangles written back in the same six-line form read
// back bit for bit.
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "fuzz/comun.h"
#include "scenes3d/patches/generadores.h"

// Makes a round trip through the reader: parse the input, print the triangles as text, parse that
// text and compare vertices. Input refused on the first reading ends the run quietly, but the
// printed copy must be accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    std::vector<TTrianguloIco> caras;
    try {
        caras = LeerIcosaedroDeTexto(texto, "fuzz.ptc");
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::size_t lineas = 1;
    // CR and LF each count, so a CRLF ending counts twice and the limit is only an upper bound.
    for (char c : texto) lineas += c == '\n' || c == '\r';
    if (caras.size() * 6 > lineas + 6) FalloFuzz("más triángulos que grupos de seis líneas");

    std::string copia;
    char b[160];
    for (const auto& t : caras) {
        copia += "x\r\n1 2 3 0\r\n4 5 6 0\r\n";
        for (const auto& v : t) {
            // Nine significant digits are enough to recover any single-precision value exactly.
            std::snprintf(b, sizeof b, "%.9g %.9g %.9g\r\n", double(v.x), double(v.y), double(v.z));
            copia += b;
        }
    }
    std::vector<TTrianguloIco> otra;
    try {
        otra = LeerIcosaedroDeTexto(copia, "copia.ptc");
    } catch (const std::runtime_error& e) {
        FalloFuzz(std::string("la copia escrita no se lee: ") + e.what());
    }
    if (otra.size() != caras.size()) FalloFuzz("la copia tiene otro número de triángulos");
    for (std::size_t i = 0; i < caras.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const TVector3 &a = caras[i][k], &c = otra[i][k];
            // Comparing bytes also tells -0 from 0; vertices with a NaN are exempt, since text
            // need not keep its bits.
            if (std::memcmp(&a, &c, sizeof a) != 0 && !(a.x != a.x || a.y != a.y || a.z != a.z))
                FalloFuzz("un vértice cambia al escribirlo y leerlo");
        }
    return 0;
}
