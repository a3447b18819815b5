// Patch files (".ptc"): every patch read is kept whole in its 76-byte
// record, and the patches written back as text read back the same.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "fuzz/comun.h"
#include "scenes3d/patches/parches.h"

// Reads the input as patch text, then checks two round trips on whatever patches were collected:
// through the binary record and back, and through a text built here and read again. A refusal by
// the first read is accepted, but the second read must succeed, since its text comes from patches
// the reader already gave.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    std::vector<TParche> leidos;
    TCabeceraParches cab;
    try {
        // The callback stores each patch as it arrives, so those delivered before an exception
        // stay in the list and are still checked.
        LeerParchesDeTexto(texto, "fuzz.ptc", [&](const TParche& p) { leidos.push_back(p); }, cab);
    } catch (const std::exception&) {
    }
    // Each patch needs at least six bytes of input, with one patch of slack: 12 bytes allow 3
    // patches (18 <= 18) but not 4.
    if (leidos.size() * 6 > texto.size() + 6) FalloFuzz("más parches que líneas posibles");
    std::string otra = std::to_string(leidos.size()) + " T\r\n";
    for (const TParche& p : leidos) {
        if (p.Nombre.size() > MaxNombreParche) FalloFuzz("nombre de más de 12 caracteres");
        std::uint8_t r[TamanoRegistroParche];
        ParcheARegistro(p, r);
        const TParche q = RegistroAParche(r);
        if (q.Nombre != p.Nombre || q.Color1 != p.Color1 || q.Color2 != p.Color2 ||
            std::memcmp(&q.V, &p.V, sizeof p.V) != 0)
            FalloFuzz("el registro no devuelve el parche");
        char linea[160];
        otra += p.Nombre + "\r\n";
        for (const auto* c : {&p.Color1, &p.Color2}) {
            std::snprintf(linea, sizeof linea, "%d %d %d %d\r\n", (*c)[0], (*c)[1], (*c)[2], (*c)[3]);
            otra += linea;
        }
        for (const TVector3& v : p.V) {
            // Nine significant digits bring a 32-bit float back exactly, which the bytewise
            // comparison of V below depends on.
            std::snprintf(linea, sizeof linea, "%.9g %.9g %.9g\r\n", v.x, v.y, v.z);
            otra += linea;
        }
    }
    std::vector<TParche> segunda;
    TCabeceraParches cab2;
    try {
        LeerParchesDeTexto(otra, "otra.ptc", [&](const TParche& p) { segunda.push_back(p); }, cab2);
    } catch (const std::exception& e) {
        FalloFuzz(std::string("lo escrito no se lee: ") + e.what());
    }
    if (segunda.size() != leidos.size()) FalloFuzz("lo escrito no da los mismos parches");
    for (std::size_t i = 0; i < leidos.size(); ++i) {
        // A name that begins with blanks-only is empty either way; otherwise the same name.
        if (segunda[i].Nombre != leidos[i].Nombre || std::memcmp(&segunda[i].V, &leidos[i].V, sizeof leidos[i].V) != 0)
            FalloFuzz("un parche escrito vuelve distinto");
    }
    return 0;
}
