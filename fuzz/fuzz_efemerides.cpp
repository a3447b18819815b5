// Position tables of the page keyword "efemer" ("points,zb,date,unit,lines,
// step,format,file"): the table has exactly the lines asked for. The line
// count is held to a few dozen here, since a table is as long as it is asked;
// a count that is no number, past int or below 0 must be refused.
// Each table is written in an empty folder of its own, so what an earlier
// input left (a name that differs only in letter case, which the program's
// case-blind file search would take for the same file) cannot change the
// outcome.
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/tablaefemerides.h"
#include "astronomy/vsop87.h"
#include "foundations/estadoinicial.h"
#include "foundations/tablascompartidas.h"
#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "platform/archivos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    static const bool listo = [] {
        IniciarTablasCompartidas();
        CrearCartasCompartidas();
        // The series stay loaded, so the scratch folders below need no copy.
        CargarVsop();
        return true;
    }();
    (void)listo;
    for (const std::string& t : LineasDe(datos, largo, 2)) {
        std::vector<std::string> campos;
        std::size_t desde = 0;
        while (campos.size() < 8) {
            const std::size_t coma = t.find(',', desde);
            campos.push_back(t.substr(desde, coma == std::string::npos ? std::string::npos : coma - desde));
            if (coma == std::string::npos) break;
            desde = coma + 1;
        }
        campos.resize(8);
        if (campos[4].empty()) campos[4] = "50";
        // A count that is a number within int is held to 40; any other (no
        // number, past int, below 0) stays as typed, for the program to refuse.
        bool entero = false;
        const int lineas = TextoAEntero(campos[4], 0, entero);
        if (entero && lineas >= 0) campos[4] = std::to_string(std::min(lineas, 40));
        campos[7] = "fuzz.efe";
        std::string argumento = campos[0];
        for (int i = 1; i < 8; ++i) argumento += "," + campos[i];
        // The fields as the program splits them (brackets may join pieces).
        bool legible = false;
        const int pedidas = TextoAEntero(ExtraerCampo(",", argumento, "50", 5), 0, legible);
        if (legible && pedidas > 40) continue;
        const bool rehusar = !legible || pedidas < 0;
        const std::string salida = NombreSeguro(ExtraerCampo(",", argumento, "zilch.efe", 8));
        if (salida.empty()) continue;
        const std::filesystem::path proceso = CarpetaTrabajo();
        const std::filesystem::path propia = proceso / "entrada";
        std::error_code ec;
        std::filesystem::remove_all(propia, ec);
        std::filesystem::create_directory(propia, ec);
        std::filesystem::current_path(propia);
        bool escrita = true;
        try {
            GenerarEfemerides(argumento);
        } catch (const std::runtime_error&) {
            escrita = false;
        }
        std::string contenido;
        // Found the way the program finds it: the name is Windows-1252 text
        // and letter case does not count.
        const bool leida = escrita && LeerArchivo(BuscarArchivo(propia, salida), contenido);
        std::filesystem::current_path(proceso);
        std::filesystem::remove_all(propia, ec);
        if (rehusar && escrita) FalloFuzz("una cuenta de líneas ilegible o negativa no se rehusó: " + argumento);
        if (!escrita) continue;
        if (!leida) FalloFuzz("la tabla no se escribió: " + argumento);
        const std::size_t escritas = std::count(contenido.begin(), contenido.end(), '\n');
        if (escritas != static_cast<std::size_t>(std::max(pedidas, 0)))
            FalloFuzz("la tabla no tiene las líneas pedidas: " + argumento);
    }
    return 0;
}
