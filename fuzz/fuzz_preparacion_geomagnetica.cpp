// The start-up readers of the geomagnetic toolkit: yearly WDC files split by
// year, one-minute months to ".one" text, station files to ".gho" records and
// the sunspot tables to the daily listing. Each output keeps its format.
#include <string>

#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "geomagnetic/preparacion.h"
#include "platform/archivos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);

    for (const auto& [anio, registro] : RegistrosAnualesWdc(texto))
        if (anio != -1 && (anio < 1000 || anio > 9999)) FalloFuzz("a year that is no four-digit number");

    const std::string one = TextoOne(texto);
    const auto lineasOne = DividirLineas(one);
    if (lineasOne.size() % 6 != 0) FalloFuzz("a .one block that is not six lines");
    for (const std::string& l : lineasOne)
        if (l.size() != 100) FalloFuzz(".one line not of 100 characters");

    for (bool gdh : {false, true})
        for (const std::string& l : DividirLineas(TextoGho(texto, gdh)))
            if (l.size() != 120) FalloFuzz(".gho record not of 120 characters");

    for (int anio : {1999, 2003}) {
        for (const std::string& l : DividirLineas(LineasManchasDiarias(texto, anio))) {
            // Year in four columns, then month and day in two each.
            bool ok = false, okMes = false;
            const int a = TextoAEntero(Recortar(l.substr(0, 4)), 0, ok);
            const int mes = l.size() >= 6 ? TextoAEntero(Recortar(l.substr(4, 2)), 0, okMes) : 0;
            if (!ok || a != anio) FalloFuzz("a listing line of another year: " + l);
            if (!okMes || mes < 1 || mes > 12) FalloFuzz("a listing line of no month: " + l);
        }
    }
    return 0;
}
