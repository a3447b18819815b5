// The harmonogram model (".dhq": column, row and length in three characters
// each, then the text): a model read, written and read again is the same
// model, and the first key survives lines that are no records.
#include "fuzz/comun.h"
#include "harmonics/modelo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    static TTablaModelo t, u, v;
    const std::string comentario = LeerTextoDeModelo(t, texto);
    if (ComentarioDelModelo.size() > 255) FalloFuzz("comentario de más de 255 caracteres");
    const std::string escrito = TextoDeModelo(comentario, t);
    const std::string comentario2 = LeerTextoDeModelo(u, escrito);
    if (TextoDeModelo(comentario2, u) != escrito) FalloFuzz("el modelo escrito no se lee igual");
    // A key record, then the fuzzed lines with their digits taken out: no
    // such line is a record, so none may erase the key.
    std::string conClave = "  0  0  3FCH\r\n";
    for (char c : texto)
        if (c < '0' || c > '9') conClave += c;
    LeerTextoDeModelo(v, conClave);
    if (RecortarCelda(v.Celda(0, 0)) != "FCH") FalloFuzz("una línea sin registro borró la clave");
    return 0;
}
