// Design-script files: every listed design loads by its title, a design past
// the last one is "NO ENCONTRADO", and no loaded line passes 255 characters.
#include "fuzz/comun.h"
#include "foundations/utilidades.h"
#include "shell/disenos.h"

// Writes the input to a script file, then checks the shell's line reader, design listing and
// loading by title against one another. The number of "==" lines counted here caps the listing and
// also yields a design number past the last one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    EscribirEnTrabajo("fuzz.scr", TextoDe(datos, largo));
    const std::vector<std::string> todas = LeerLineasScript("fuzz.scr");
    for (const std::string& l : todas)
        if (l.size() > 255) FalloFuzz("línea de guion de más de 255 caracteres");
    std::size_t disenos = 0;
    for (const std::string& l : todas)
        if (l.rfind("==", 0) == 0) ++disenos;
    const std::vector<std::string> lista = ListarDisenosScript("fuzz.scr", "");
    if (lista.size() > disenos) FalloFuzz("más diseños listados que escritos");
    for (std::size_t i = 0; i < lista.size() && i < 16; ++i) {
        std::string titulo;
        std::vector<std::string> lineas;
        if (!CargarDisenoScript(0, lista[i], "fuzz.scr", 255, titulo, lineas))
            FalloFuzz("diseño listado que no se carga: " + lista[i]);
    }
    std::string titulo;
    std::vector<std::string> lineas;
    // With 3 "==" lines this asks for design 4 under an empty title, so neither number nor title
    // can match.
    CargarDisenoScript(static_cast<int>(disenos) + 1, "", "fuzz.scr", 255, titulo, lineas);
    if (titulo != TituloNoEncontrado || !lineas.empty()) FalloFuzz("diseño inexistente cargado");
    // The result is dropped: matching a text with itself only has to return.
    for (const std::string& t : LineasDe(datos, largo, 4)) CoincideClaveDiseno(t, t);
    return 0;
}
