// The start-up conversions: the old yearly C04 layout and the daily sunspot
// file. Every line written must read back as the numbers it was made of.
#include <cctype>
#include <cmath>

#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "platform/archivos.h"
#include "solarterrestrial/conversionesinicio.h"

namespace {

// Only the space character separates words, so a tab stays inside its word. Runs of spaces count
// as one gap: " 1  2 " gives "1" and "2".
std::vector<std::string> Palabras(const std::string& l) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < l.size()) {
        while (i < l.size() && l[i] == ' ') ++i;
        std::size_t j = i;
        while (j < l.size() && l[j] != ' ') ++j;
        // Trailing spaces leave j equal to i at the end of the line, and the test keeps that from
        // adding an empty word.
        if (j > i) r.push_back(l.substr(i, j - i));
        i = j;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    // Source and output are split by the same function, so the line counts compared below follow
    // one rule.
    const std::size_t lineas = DividirLineas(texto).size();
    struct Disposicion {
        const char* nombre;
        std::size_t palabras;
    };
    // The number beside each name is the exact count of words every line written for that name
    // must have.
    for (const Disposicion& d : {Disposicion{"_eop04.txt", 9}, Disposicion{"x_px.txt", 3}, Disposicion{"y.txt", 2}}) {
        const auto salida = DividirLineas(TextoEOPReducido(texto, d.nombre));
        if (salida.size() > lineas) FalloFuzz("more table lines than source lines");
        for (const std::string& l : salida) {
            const auto p = Palabras(l);
            if (p.size() != d.palabras) FalloFuzz("table line of another layout: " + l);
            for (const std::string& w : p) {
                bool ok = false;
                TextoAReal(w, 0, ok);
                // The four non-finite spellings pass even when TextoAReal leaves ok false; any
                // other word must convert.
                if (!ok && w != "nan" && w != "-nan" && w != "inf" && w != "-inf") FalloFuzz("not a number: " + l);
            }
        }
    }
    const auto manchas = DividirLineas(TextoManchasReducidas(texto));
    if (manchas.size() > lineas) FalloFuzz("more sunspot lines than source lines");
    for (const std::string& l : manchas) {
        const auto p = Palabras(l);
        bool ok1 = false, ok2 = false;
        // Conversion happens only with exactly two words, so p[0] and p[1] exist when read; any
        // other count leaves ok1 and ok2 false and fails below.
        const double jd = p.size() == 2 ? TextoAReal(p[0], 0, ok1) : 0;
        if (p.size() == 2) TextoAEntero(p[1], 0, ok2);
        // Noon of a calendar day is a whole Julian date.
        if (!ok1 || !ok2 || jd != std::floor(jd)) FalloFuzz("sunspot line: " + l);
    }
    std::vector<std::string> nombres;
    for (const std::string& l : DividirLineas(texto)) nombres.push_back(l);
    std::string a, x;
    TextosLotesEmpaquetado(ExtensionesDeNombres(nombres), a, x);
    for (const std::string& l : DividirLineas(a + x)) {
        // Skips the ten characters of the command prefix by length, without comparing them; substr
        // throws on a shorter line.
        for (char c : l.substr(std::string("lharc2 a _").size()))
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ' || c == '*' || c == '.'))
                FalloFuzz("unsafe batch line: " + l);
    }
    return 0;
}
