// A natal-data file updated in place: its lines are split as the reader counts
// them, and put back together they give the file byte for byte; a line
// replaced by itself changes nothing, and a line added leaves every old byte
// in front of it.
#include "fuzz/comun.h"
#include "nataldata/origenfichas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    const std::vector<TLineaArchivo> lineas = PartirLineas(texto);
    if (TextoActualizado(lineas, {}, {}) != texto) FalloFuzz("el archivo no se rehace igual");
    if (!lineas.empty()) {
        const int k = static_cast<int>(lineas.size() / 2);
        if (TextoActualizado(lineas, {k}, {lineas[static_cast<std::size_t>(k)].Texto}) != texto)
            FalloFuzz("una linea cambiada por si misma cambia el archivo");
    }
    const std::string nueva = "\\A>nueva";
    const std::string con = TextoActualizado(lineas, {-1}, {nueva});
    if (con.compare(0, texto.size(), texto) != 0) FalloFuzz("una linea anadida cambia las de antes");
    const std::vector<TLineaArchivo> despues = PartirLineas(con);
    if (despues.size() != lineas.size() + 1 || despues.back().Texto != nueva)
        FalloFuzz("la linea anadida no es una linea propia al final");
    return 0;
}
