/*
 * Remembers, by record address, which file, line text and position each record was read from, and
 * uses that to merge records back into a file's text. A save goes through PartirLineas on the
 * file's contents, LineasDeFichas to pair records with lines, and TextoActualizado to put the new
 * texts in. The line indices tie the three together, so all must work on the same split. The merge
 * happens in memory; the caller does the reading and writing.
 */
#include "nataldata/origenfichas.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "nataldata/archivonatal.h"

namespace fs = std::filesystem;

namespace {

// Never destroyed: records freed at the very end still forget theirs.
std::map<const TRegistroNatal*, TOrigenFicha>& Origenes() {
    static auto* origenes = new std::map<const TRegistroNatal*, TOrigenFicha>;
    return *origenes;
}

}  // namespace

fs::path RutaComparable(const fs::path& ruta) {
    std::error_code ec;
    // The tail of the path need not exist, so a file still to be created gets a comparable name
    // too. If resolving fails, the name is only tidied as text, with links left in.
    fs::path r = fs::weakly_canonical(fs::absolute(ruta, ec), ec);
    if (ec) r = fs::absolute(ruta, ec).lexically_normal();
    return r;
}

void AnotarOrigenFicha(const TRegistroNatal* r, TOrigenFicha origen) {
    if (r) Origenes()[r] = std::move(origen);
}

const TOrigenFicha* OrigenFicha(const TRegistroNatal* r) {
    const auto it = Origenes().find(r);
    return it == Origenes().end() ? nullptr : &it->second;
}

// Entries are keyed by address: one left behind after its record is freed would pass to a new
// record placed there.
void OlvidarOrigenFicha(const TRegistroNatal* r) { Origenes().erase(r); }

void OlvidarOrigenesFichas() { Origenes().clear(); }

std::vector<TLineaArchivo> PartirLineas(const std::string& c) {
    std::vector<TLineaArchivo> lineas;
    std::int64_t posicion = 0;
    std::size_t i = 0;
    while (i < c.size()) {
        std::size_t fin = i;
        while (fin < c.size() && c[fin] != '\n' && c[fin] != '\r') ++fin;
        TLineaArchivo l;
        l.Texto = c.substr(i, fin - i);
        // Not a byte offset: "ab\ncd" gives 0 and 4, since a lone LF also counts as two.
        l.Posicion = posicion;
        // The reader's count: the line cut to its capacity, and two for its end.
        posicion += static_cast<std::int64_t>(std::min(l.Texto.size(), LargoLineaNatal)) + 2;
        std::size_t siguiente = fin;
        // CR LF is taken as one end, or an empty line would appear between the two.
        if (siguiente < c.size() && c[siguiente] == '\r') {
            ++siguiente;
            if (siguiente < c.size() && c[siguiente] == '\n') ++siguiente;
        } else if (siguiente < c.size()) {
            ++siguiente;
        }
        l.Fin = c.substr(fin, siguiente - fin);
        lineas.push_back(std::move(l));
        i = siguiente;
    }
    return lineas;
}

std::vector<int> LineasDeFichas(const std::vector<const TRegistroNatal*>& registros, const fs::path& archivo,
                                const std::vector<TLineaArchivo>& lineas) {
    const fs::path destino = RutaComparable(archivo);
    std::vector<int> destinos(registros.size(), -1);
    std::vector<bool> usada(lineas.size(), false);
    auto cortada = [](const std::string& t) { return t.substr(0, std::min(t.size(), LargoLineaNatal)); };
    // First the lines still where they were read, then the ones that moved:
    // a record whose line is there twice takes its own, not its twin's.
    for (int pasada = 0; pasada < 2; ++pasada) {
        for (std::size_t k = 0; k < registros.size(); ++k) {
            if (destinos[k] >= 0) continue;
            const TOrigenFicha* o = OrigenFicha(registros[k]);
            if (!o || o->Archivo != destino) continue;
            for (std::size_t j = 0; j < lineas.size(); ++j) {
                // The stored line was cut when read, so the file's line is cut the same way before
                // comparing. With equal lines at 0 and 40, a record read at 40 skips the first in
                // pass 0.
                if (usada[j] || cortada(lineas[j].Texto) != o->Linea) continue;
                if (pasada == 0 && lineas[j].Posicion != o->Posicion) continue;
                destinos[k] = static_cast<int>(j);
                usada[j] = true;
                break;
            }
        }
    }
    return destinos;
}

std::string TextoActualizado(const std::vector<TLineaArchivo>& lineas, const std::vector<int>& destinos,
                             const std::vector<std::string>& nuevas) {
    // Null keeps the old text, so an empty new text still counts as a replacement.
    std::vector<const std::string*> reemplazo(lineas.size(), nullptr);
    std::string anadidas;
    for (std::size_t k = 0; k < nuevas.size() && k < destinos.size(); ++k) {
        const int d = destinos[k];
        if (d >= 0 && static_cast<std::size_t>(d) < lineas.size()) reemplazo[static_cast<std::size_t>(d)] = &nuevas[k];
        else anadidas += nuevas[k] + "\r\n";
    }
    std::string texto;
    for (std::size_t j = 0; j < lineas.size(); ++j) {
        // Only the text changes; the line keeps its own end, so new texts come without one.
        texto += reemplazo[j] ? *reemplazo[j] : lineas[j].Texto;
        std::string fin = lineas[j].Fin;
        // A last line without its end must not take in the first new line.
        if (fin.empty() && !anadidas.empty()) fin = "\r\n";
        texto += fin;
    }
    return texto + anadidas;
}
