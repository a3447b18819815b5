// Hourly ".HWN" files read by "derive": at most one line is written per input
// line, every line written starts with the two year digits and ends in a
// whole number, and reading the text in two pieces with the carried time and
// value writes exactly what reading it whole does.
#include <cctype>

#include "fuzz/comun.h"
#include "solarterrestrial/seriesderivadas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    std::string todo;
    double t = -1e32, v = 0;
    DerivarTextoHWN(texto, todo, t, v);

    std::size_t escritas = 0, inicio = 0;
    while (inicio < todo.size()) {
        const std::size_t fin = todo.find("\r\n", inicio);
        if (fin == std::string::npos) FalloFuzz("an unfinished line");
        const std::string l = todo.substr(inicio, fin - inicio);
        if (l.size() < 4 || !std::isdigit((unsigned char)l[0]) || !std::isdigit((unsigned char)l[1]))
            FalloFuzz("a line without its year digits");
        const std::size_t blanco = l.rfind(' ');
        if (blanco == std::string::npos || blanco + 1 >= l.size()) FalloFuzz("a line without its difference");
        for (std::size_t i = blanco + 1; i < l.size(); ++i)
            if (!std::isdigit((unsigned char)l[i]) && !(i == blanco + 1 && l[i] == '-')) FalloFuzz("not a whole number");
        ++escritas;
        inicio = fin + 2;
    }
    if (escritas > LineasDe(datos, largo, 1u << 20).size()) FalloFuzz("more lines out than in");

    const std::size_t corte = texto.find('\n', texto.size() / 2);
    if (corte != std::string::npos) {
        std::string partes;
        double t2 = -1e32, v2 = 0;
        DerivarTextoHWN(texto.substr(0, corte + 1), partes, t2, v2);
        DerivarTextoHWN(texto.substr(corte + 1), partes, t2, v2);
        if (partes != todo) FalloFuzz("pieces differ from the whole");
    }
    return 0;
}
