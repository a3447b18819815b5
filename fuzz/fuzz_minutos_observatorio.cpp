// One-minute observatory lines (only those of exactly 126 characters count):
// each block written needs five lines, every block line has the compact date,
// a blank and the two numbers, and reading the text in two pieces at a line
// end never writes more blocks than reading it whole (a block may not span
// files).
#include "fuzz/comun.h"
#include "solarterrestrial/seriesderivadas.h"

namespace {

std::size_t Lineas(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    std::string salida;
    OscilarTexto(texto, salida);
    std::size_t validas = 0;
    for (const std::string& l : LineasDe(datos, largo, 1u << 20)) validas += l.size() == 126;
    if (Lineas(salida) * 5 > validas) FalloFuzz("a block from fewer than five lines");
    std::size_t inicio = 0;
    while (inicio < salida.size()) {
        const std::size_t fin = salida.find("\r\n", inicio);
        if (fin == std::string::npos) FalloFuzz("an unfinished line");
        const std::string l = salida.substr(inicio, fin - inicio);
        if (l.size() < 13 + 1 + 9 + 7 || l[13] != ' ') FalloFuzz("a block line out of its columns");
        inicio = fin + 2;
    }
    const std::size_t corte = texto.find('\n', texto.size() / 2);
    if (corte != std::string::npos) {
        std::string a, b;
        OscilarTexto(texto.substr(0, corte + 1), a);
        OscilarTexto(texto.substr(corte + 1), b);
        if (Lineas(a) + Lineas(b) > Lineas(salida)) FalloFuzz("pieces wrote more blocks than the whole");
    }
    return 0;
}
