// The dance's input records (the four file kinds) and its regular series.
#include <cmath>
#include <stdexcept>
#include <string>

#include <filesystem>

#include "foundations/limites.h"
#include "fuzz/comun.h"
#include "platform/archivos.h"
#include "sky/danzaplanetas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    for (int tipo = 0; tipo <= 4; ++tipo) {
        try {
            const auto m = LeerArchivoDanza(tipo, texto);
            // Every record read has a value of a record kind or the "no record" -2.
            if (tipo == 0 && !m.empty()) std::abort();
            for (const auto& r : m)
                if (tipo == 4 && r.Valor != 1.0 && r.Valor != -2.0) std::abort();
        } catch (const std::runtime_error&) {
        }
    }
    {
        // The records the bound counts in a file are the samples its reader makes.
        if (!EscribirArchivoSeguro(std::filesystem::current_path() / "zil.dan", texto))
            FalloFuzz("no se pudo escribir zil.dan");
        const long long registros = RegistrosArchivoDanza("@zil.dan");
        try {
            if (static_cast<long long>(LeerArchivoDanza(4, texto).size()) != registros)
                FalloFuzz("los registros contados no son las muestras leídas");
        } catch (const std::runtime_error&) {
        }
    }
    for (const std::string& l : LineasDe(datos, largo, 8)) {
        // A relative last date in a form of its own is refused, never read as another span.
        double d1 = 0;
        try {
            const double d2 = FechaFinalDanza(l, d1);
            (void)d2;
        } catch (const ErrorLimite&) {
        }
        // A series code is read whole or refused by name, never run as another.
        TSerieRegular s;
        try {
            s = LeerSerieRegular(l);
        } catch (const ErrorLimite& e) {
            if (std::string(e.what()).rfind("waltz: \"Ciclos de\" vale \"", 0) != 0) FalloFuzz("rechazo sin nombre");
            continue;
        }
        if (s.Cuenta < 2 || !(s.Paso > 0) || !std::isfinite(s.Inicio)) std::abort();
        {
            // Its date reads the same with "-" as with "/" between day, month and a year after our era's start.
            const std::size_t mas = l.find('+'), barra = l.find('/');
            if (mas != std::string::npos && barra != std::string::npos && barra < mas &&
                l.find(':') == std::string::npos && l.find('-') == std::string::npos) {
                std::string guiones = l;
                for (std::size_t i = 0; i < mas; ++i)
                    if (guiones[i] == '/') guiones[i] = '-';
                try {
                    if (LeerSerieRegular(guiones).Inicio != s.Inicio) FalloFuzz("d-m-a y d/m/a leen fechas distintas");
                } catch (const ErrorLimite&) {
                    FalloFuzz("d-m-a rehusada donde d/m/a se lee");
                }
            }
        }
        if (s.Cuenta <= 200 && std::isfinite(s.Inicio) && std::isfinite(s.Paso) && std::fabs(s.Inicio) < 1e7 &&
            std::fabs(s.Paso) < 1e5) {
            // The written dates read back as as many kind-4 records.
            TSerieRegular t = s;
            const auto m = LeerArchivoDanza(4, TextoFechasRegulares(t));
            if (static_cast<int>(m.size()) != s.Cuenta) std::abort();
        }
    }
    return 0;
}
