// The station analysis' readers of outside text: the lines of a station year
// file (WDC hourly records) and the parameter text of the command. The first
// line is also taken as a parameter text.
#include <algorithm>
#include <cmath>
#include <string>

#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "geomagnetic/analisisestacion.h"
#include "platform/archivos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const auto lineas = LineasDe(datos, largo, 400);
    auto r = std::make_unique<TAnalisisEstacion>();

    if (!lineas.empty()) {
        r->Selector = lineas[0].substr(0, 12);
        r->NombreNatal = lineas.size() > 1 ? lineas[1] : "";
        r->LugarNatal = lineas.size() > 2 ? lineas[2] : "";
        LeerParametrosEstacion(*r, lineas[0].substr(0, 120), 30000.0);
        // The code names files: at most three characters, nothing a path could use.
        if (r->Codigo.size() > 3) FalloFuzz("station code longer than three characters");
        if (r->Codigo.find_first_of("/\\:.") != std::string::npos) FalloFuzz("separator in the code: " + r->Codigo);
        if (r->Componentes.size() != 1 || r->Componentes[0] != r->Componente || !IndiceComponente(r->Componente))
            FalloFuzz("component list and character disagree: " + r->Componentes);
    }

    for (int anio : {1985, 2003}) {
        r->Componente = 'Z';
        LimpiarTablaDias(*r);
        std::string texto;
        for (const std::string& l : lineas) texto += l + "\n";
        LeerTextoAnualEstacion(texto, "ABC", anio, *r);
        for (int mes = 1; mes <= 12; ++mes)
            for (int dia = 1; dia <= 32; ++dia) {
                const TDiaEstacion& d = r->DiaTabla(mes, dia);
                if (d.ConDatos && dia > DiasMesEstacion(anio, mes)) FalloFuzz("data on a day the month lacks");
                for (int c = 1; c <= 7; ++c)
                    for (int i = 0; i < 25; ++i)
                        if (d.Bloques[std::size_t(c)].Validos[i] > 1) FalloFuzz("validity byte above 1");
            }
        // A used line reads back its own columns.
        for (const std::string& l : lineas) {
            int mes = 0, dia = 0;
            char letra = 0;
            if (!LineaAnualValida(l, "ABC", anio, mes, dia, letra)) continue;
            float v[25];
            std::uint8_t ok[25];
            LeerRegistroHorarioEstacion(std::string_view(l).substr(0, 120), letra, v, ok);
            const int base = TextoAEntero(Recortar(l.substr(16, 4)), 0);
            const std::string h1 = l.substr(20, 4);
            if (h1 == "9999" && ok[0]) FalloFuzz("a 9999 hour taken as valid");
            if (ok[0] && letra != 'D' && letra != 'I' &&
                std::fabs(v[0] - (double(base) * 100 + TextoAEntero(h1, 0))) > 1e-3 * std::max(1.0, double(std::fabs(v[0]))))
                FalloFuzz("hour 1 not base x 100 + v: " + l);
        }
    }
    return 0;
}
