// The WDC hourly record reader of the converters: every value read is a
// missing marker or a number the four-column fields can hold, a damaged
// record is counted and never becomes data, and the day masks match the
// days marked present.
#include <cmath>
#include <memory>
#include <string>

#include "fuzz/comun.h"
#include "geomagnetic/wdc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    std::size_t lineas = 0;
    for (const std::string& l : LineasDe(datos, largo, 100000)) lineas += !l.empty();
    auto meses = std::make_unique<TMesWDC>();
    for (bool minutos : {false, true}) {
        int anioLeido = -7, saltados = 0;
        LeerTextoWdcHorario(texto, minutos, 2003, anioLeido, *meses, saltados);
        if (saltados < 0 || std::size_t(saltados) > lineas) FalloFuzz("more records skipped than lines");
        for (int m = 0; m < 13; ++m)
            for (int d = 0; d < 32; ++d) {
                const TDiaWDC& dia = meses->Dias[m][d];
                if (dia.Presente != (dia.Mascara != ".....")) FalloFuzz("mask and presence disagree");
                if (dia.Presente && (m < 1 || d < 1)) FalloFuzz("a day outside the calendar holds data");
                if (!dia.Presente) continue;
                for (int e = 0; e < 5; ++e) {
                    if (dia.Mascara[std::size_t(e)] != '/') continue;
                    const int n = minutos ? MuestrasDia : 24;
                    for (int k = 0; k < n; ++k) {
                        const float v = dia.Muestras[std::size_t(k)][std::size_t(e)];
                        const double limite = e == 3 ? 9999.0 * 600 + 9999 : 9999.0 * 100 + 9999;
                        const bool falta = v == (e == 3 ? FaltaDeclinacion : FaltaComponente);
                        if (!falta && !(std::fabs(v) <= limite)) FalloFuzz("value beyond what the fields hold");
                    }
                }
            }
    }
    // One record alone: a record read as sound has whole numbers in every field.
    for (const std::string& l : LineasDe(datos, largo, 64)) {
        const TRegistroHorarioWdc r = LeerRegistroHorarioWdc(l, 2003);
        if (!r.Valido) continue;
        if (l.size() < 116) FalloFuzz("a short record read as sound");
        int v = 0;
        for (int h = 0; h < 24; ++h)
            if (!CampoEnteroWdc(std::string_view(l).substr(std::size_t(20 + 4 * h), 4), v))
                FalloFuzz("a sound record with an unreadable hour");
    }
    return 0;
}
