// Place source lines ("lat lon name [country/zone] # comment") and the place
// tree built from them: every line the reader takes is found in the tree
// afterwards, and the country table stays within its size.
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "nataldata/lugares.h"
#include "platform/archivos.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    std::vector<std::string> aceptados;
    for (const std::string& linea : DividirLineas(texto)) {
        double lat = 0, lon = 0;
        std::string comentario, corchete, nombre;
        if (!LeerLineaGeo(linea, lat, comentario, corchete, nombre, lon)) continue;
        if (!std::isfinite(lat) || !std::isfinite(lon)) FalloFuzz("coordenada no finita: " + linea);
        LeerHusoGeo(corchete);
        if (aceptados.size() < 64) aceptados.push_back(nombre);
    }
    for (const std::string& t : LineasDe(datos, largo, 4)) {
        double v = 0;
        LeerCoordenadaGeo(t, v);
        LeerHusoTexto(t);
    }

    // The whole input as a source file, rebuilt into a tree.
    for (const char* f : {"geo.tre", "geo.pai", "geo.upd", "geo.zil"}) fs::remove(f);
    EscribirEnTrabajo("geo.dat", texto);
    const TArchivosGeo archivos = ArchivosGeo(fs::current_path(), fs::current_path());
    TTablaPaises tabla;
    try {
        ReconstruirArbolGeo(archivos, tabla);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (tabla.Entradas.size() > std::size_t(MaxPaises)) FalloFuzz("tabla de países desbordada");
    TArbolGeo arbol;
    if (!arbol.Abrir(archivos.Arbol)) FalloFuzz("árbol reconstruido que no se abre");
    for (const std::string& nombre : aceptados) {
        TNodoGeo lugar = NuevoLugarGeo(nombre, 0.0, 0.0);
        // A name that sorts with the nameless root (control bytes first) is never inserted.
        if (CompararNodosGeo(lugar, NuevoLugarGeo("", 0.0, 0.0)) <= 0) continue;
        bool encontrado = false;
        BuscarNodoGeo(false, 0, arbol, encontrado, lugar);
        if (!encontrado) FalloFuzz("lugar aceptado que no está en el árbol: " + nombre);
    }
    arbol.Cerrar();
    return 0;
}
