// The observatory model copied at the head of the sun-ray scene: the lines
// kept are the input's lines in order, each cut to 120 characters, none
// holding "fin", and the copy stops before the first line that does.
#include <string>
#include <string_view>

#include "fuzz/comun.h"
#include "platform/archivos.h"
#include "sky/rayossombra.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string_view texto(reinterpret_cast<const char*>(datos), largo);
    const std::vector<std::string> copia = LineasModeloObservatorio(texto);
    const std::vector<std::string> lineas = DividirLineas(texto);
    if (copia.size() > lineas.size()) FalloFuzz("more lines copied than read");
    for (std::size_t i = 0; i < copia.size(); ++i) {
        if (copia[i].size() > 120) FalloFuzz("a copied line longer than 120 characters");
        if (copia[i].find("fin") != std::string::npos) FalloFuzz("a copied line holds fin");
        if (lineas[i].compare(0, copia[i].size(), copia[i]) != 0) FalloFuzz("a copied line is not its input line");
    }
    if (copia.size() < lineas.size() && lineas[copia.size()].substr(0, 120).find("fin") == std::string::npos)
        FalloFuzz("the copy stopped before a line without fin");
    return 0;
}
