// The quick menu: "rapido.men" and the menu files its "<file" entries name.
// The choices are made in turn; no name may reach outside the working folder.
#include <filesystem>

#include "foundations/vistas.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    EscribirEnTrabajo("rapido.men", TextoDe(datos, largo));
    EscribirEnTrabajo("otro.men", "Otro\n a@<rapido.men\n b@dibujos:carta\n");
    int elecciones = 0;
    GanchoMostrarMenu = [&](const std::string&, const std::vector<std::string>& items, bool) {
        // A menu that names itself would be shown for ever: the user ends it.
        if (++elecciones > 8 || items.empty()) return -1;
        return static_cast<int>((largo + elecciones) % items.size());
    };
    std::string archivo, titulo;
    bool cancelado = false;
    MenuRapido(archivo, 69, true, titulo, cancelado);
    if (!cancelado && archivo.find_first_of("/\\") != std::string::npos) FalloFuzz("diseno fuera de la carpeta: " + archivo);
    GanchoMostrarMenu = nullptr;
    return 0;
}
