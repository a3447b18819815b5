// Natal lines: every line is read; a record that can be written must read
// back to the same line when written again.
#include "fuzz/comun.h"
#include "nataldata/archivonatal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    for (const std::string& linea : LineasDe(datos, largo, 16)) {
        TFichaNatal a, p;
        std::string d;
        LeerLineaNatal(linea.substr(0, LargoLineaNatal), a, p, d);
        std::string una;
        try {
            una = FormatearLineaNatal(a, p, d);
        } catch (const ErrorArchivoNatal&) {
            continue;  // refused: never written changed
        }
        TFichaNatal a2, p2;
        std::string d2;
        LeerLineaNatal(una, a2, p2, d2);
        std::string otra;
        try {
            otra = FormatearLineaNatal(a2, p2, d2);
        } catch (const ErrorArchivoNatal&) {
            FalloFuzz("una linea escrita ya no se puede escribir: " + una);
        }
        if (otra != una) FalloFuzz("la linea cambia al guardarla otra vez:\n" + una + "\n" + otra);
    }
    return 0;
}
