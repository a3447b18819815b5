// The wave map's settings: line 1 the switch words, line 2 the place text,
// the rest parameter lines (logrange=, beatbase=, powermultiply...). Whatever
// is typed, the grid fits the map's storage and the letters are known ones.
#include <string>
#include <string_view>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "fuzz/comun.h"
#include "signal/ondasrejilla.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const auto lineas = LineasDe(datos, largo, 12);
    // The fuzzer runs many inputs in one process, so parameters from an earlier one must not reach
    // this one.
    VaciarParametros();
    TextoGuante = lineas.size() > 0 ? lineas[0].substr(0, 255) : std::string();
    TRegistroNatal registro;
    registro.Lugares[0].Lugar = lineas.size() > 1 ? lineas[1].substr(0, 36) : std::string();
    for (std::size_t k = 2; k < lineas.size() && k - 1 <= 60; ++k) TablaParametros[k - 1] = lineas[k];
    // The same settings are read for a screen record and then for a printer record, each with
    // three values of n.
    for (int disp = 0; disp < 2; ++disp) {
        TDispositivo d;
        d.EsPantalla = disp == 0;
        d.EsImpresora = disp == 1;
        for (int n : {1, 7000, 32000}) {
            const TAjustesOndas a = LeerAjustesOndas(registro, d, n);
            if (a.R < 3 || a.R > MaxFilasOndas || a.C < 1 || a.C > MaxColumnasOndas)
                FalloFuzz("rejilla fuera de capacidad: " + std::to_string(a.R) + " x " + std::to_string(a.C));
            if (a.S < 1 || a.S > MaxDemoduladoOndas) FalloFuzz("S fuera de rango: " + std::to_string(a.S));
            // The view's length leaves out the closing NUL, so a zero letter is reported as
            // unknown too.
            if (std::string_view("b3fwW").find(a.Modo) == std::string_view::npos) FalloFuzz("modo desconocido");
            if (std::string_view("120").find(a.Escala) == std::string_view::npos) FalloFuzz("escala desconocida");
            if (a.EtiquetaAngulo.size() > 3) FalloFuzz("etiqueta de angulo larga");
            // Written as a negated comparison so that NaN fails as well as zero and negative
            // values.
            if (!(a.RangoLog > 0)) FalloFuzz("logrange no positivo");
        }
    }
    VaciarParametros();
    TextoGuante.clear();
    return 0;
}
