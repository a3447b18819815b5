/*
 * Turns saved biography pages into natal records through text files made of four-line groups.
 * LeerPaginaBiografia writes an empty line and three marked lines, ProcesarTextoBiografias picks
 * names, dates and places out of them, and EscribirMathDat makes a record of each group that is
 * left. The readers find a line by its offset in the group, so one line added or lost shifts the
 * groups after it. GenerarBiografias sets the order: while "math.dtt" is missing it collects the
 * pages, and the second pass then throws, which leaves the user to rename the file and run again.
 */
#include "experiments/biografias.h"

#include <algorithm>

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "nataldata/archivonatal.h"
#include "nataldata/conversion.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

std::string Cortar(std::string_view t, std::size_t n) { return std::string(t.substr(0, n)); }

bool Contiene(std::string_view t, std::string_view parte) { return t.find(parte) != std::string_view::npos; }

// The text after the mark, trimmed; none when the mark is missing.
std::optional<std::string> TrasMarca(const std::string& linea, std::string_view marca) {
    const std::size_t p = linea.find(marca);
    // A mark that ends the line gives an empty text instead of none, so a caller that tests only
    // the optional goes on with it.
    if (p == std::string::npos) return std::nullopt;
    return Recortar(std::string_view(linea).substr(p + marca.size()));
}

std::string Cuenta(const char* rotulo, int n) {
    char b[32];
    std::snprintf(b, sizeof b, "%5d", n);
    return std::string(rotulo) + b;
}

const std::string& MensajeRenombrar() {
    static const std::string m =
        "No existe \"math.dtt\": cambie el nombre de \"math.dtz\" (las páginas leídas) a \"math.dtt\" y vuelva a ejecutar la página."_cp;
    return m;
}

}  // namespace

std::optional<std::array<std::string, 3>> LineasDePaginaBiografia(std::string_view pagina) {
    std::array<std::string, 3> lineas;
    const std::vector<std::string> todas = DividirLineas(pagina);
    // The three tests are independent and overwrite, so a later line replaces an earlier one and
    // one line may fill several slots. Marks are sought in the first 255 characters.
    for (std::size_t i = 0; i < todas.size() && i < 20; ++i) {
        const std::string linea = Cortar(todas[i], 255);
        if (Contiene(linea, "Biogra")) lineas[0] = Cortar(linea, LargoLineaBio);
        if (Contiene(linea, "Born:")) lineas[1] = Cortar(linea, LargoLineaBio);
        if (Contiene(linea, "Died:")) lineas[2] = Cortar(linea, LargoLineaBio);
    }
    // A missing "Died:" line is let through here as an empty text; the second pass drops that
    // group when it finds no death mark.
    if (lineas[0].empty() || lineas[1].empty() || Contiene(lineas[0], "BiogIndex")) return std::nullopt;
    return lineas;
}

bool LeerPaginaBiografia(const std::filesystem::path& pagina, std::string& salida) {
    std::string texto;
    if (!LeerArchivo(pagina, texto)) throw std::runtime_error("No se ha podido leer la página "_cp + RutaA1252(pagina));
    const auto lineas = LineasDePaginaBiografia(texto);
    if (!lineas) return false;
    // This line sits at offset 0 of the group and brings it to four lines; the second pass copies
    // it unread.
    salida += "\r\n";
    for (const std::string& l : *lineas) salida += l + "\r\n";
    return true;
}

std::string ReemplazarEnLineaBio(const std::string& texto, const std::string& viejo, const std::string& nuevo) {
    std::string r = texto;
    // An empty search text would be found at position 0 and insert the new text there, hence the
    // test.
    if (const std::size_t p = r.find(viejo); !viejo.empty() && p != std::string::npos) r.replace(p, viejo.size(), nuevo);
    return Cortar(r, LargoLineaBio);
}

std::string QuitarEntidades(const std::string& texto) {
    if (!Contiene(texto, "&")) return texto;
    std::string r = texto;
    // Tries the fifteen lower-case pairs one by one: "G&ouml;ttingen" matches at vowel o with
    // "uml" and becomes "Gottingen". A text without "&" has already been returned, uncut.
    for (char vocal : std::string("aeiou"))
        for (const char* nombre : {"acute", "grave", "uml"})
            r = ReemplazarEnLineaBio(r, std::string("&") + vocal + nombre + ";", std::string(1, vocal));
    return r;
}

TFechaLugar SepararFechaLugar(const std::string& texto) {
    std::string t = texto;
    // The closing tag is cut before the split, so it cannot end up in the date or the place. "12
    // March 1850 in Paris<br></font>" gives the date "12 March 1850" and, once "<br>" is cut too,
    // the place "Paris".
    if (const std::size_t p = t.find("</f"); p != std::string::npos) t.erase(p);
    TFechaLugar r;
    if (const std::size_t p = t.find(" in "); p != std::string::npos) {
        r.Fecha = Recortar(Cortar(t.substr(0, p), 24));
        r.Lugar = Recortar(Cortar(t.substr(p + 4), LargoLineaBio));
    } else {
        r.Fecha = Recortar(Cortar(t, 24));
    }
    if (r.Fecha.size() <= 6) return r;
    if (const std::size_t p = r.Lugar.find("<br>"); p != std::string::npos) r.Lugar.erase(p);
    r.Ok = true;
    return r;
}

std::string ProcesarTextoBiografias(std::string_view dtt, TCuentasBiografia& cuentas) {
    cuentas = {};
    const std::vector<std::string> lineas = DividirLineas(dtt);
    std::string salida;
    // A line past the end reads as empty, so an incomplete last group fails on a missing mark
    // instead of reading out of range.
    auto linea = [&](std::size_t i, std::size_t largo) { return i < lineas.size() ? Cortar(lineas[i], largo) : std::string(); };
    for (std::size_t g = 0; g < lineas.size(); g += 4) {
        // The counts are nested: every group is counted here, those with all three marks in
        // Sintaxis, and those whose birth date is also accepted in Personas.
        ++cuentas.Leidos;
        const std::string primera = linea(g, 255);
        const auto nombre = TrasMarca(linea(g + 1, LargoLineaBio), "Biography of ");
        if (!nombre) continue;
        const auto nacido = TrasMarca(linea(g + 2, LargoLineaBio), "green\"> ");
        if (!nacido) continue;
        const auto muerto = TrasMarca(linea(g + 3, LargoLineaBio), "purple\"> ");
        if (!muerto) continue;
        ++cuentas.Sintaxis;
        // Fewer than 7 characters can never hold the date of more than 6 that SepararFechaLugar
        // asks for, so the group is dropped early, as are "about" dates.
        if (Contiene(*nacido, "about") || nacido->size() < 7) continue;
        std::string n = *nombre;
        if (const std::size_t p = n.find("\">"); p != std::string::npos) n.erase(p);
        const TFechaLugar nac = SepararFechaLugar(*nacido);
        if (!nac.Ok) continue;
        // Ok is not tested for the death: a person with a short or empty death date is still
        // written, with ", " alone as the fourth line when nothing is known.
        const TFechaLugar mue = SepararFechaLugar(*muerto);
        ++cuentas.Personas;
        salida += primera + "\r\n";
        salida += QuitarEntidades(n) + "\r\n";
        salida += nac.Fecha + ", " + QuitarEntidades(nac.Lugar) + "\r\n";
        salida += mue.Fecha + ", " + QuitarEntidades(mue.Lugar) + "\r\n";
    }
    // The empty line and the three counts form one more group of four, which puts "Leidos" at
    // offset 1, where EscribirMathDat looks for it to skip the group.
    salida += "\r\n";
    salida += Cuenta("Leidos      ", cuentas.Leidos) + "\r\n";
    salida += Cuenta("Ok Sintaxis ", cuentas.Sintaxis) + "\r\n";
    salida += Cuenta("Ok Born     ", cuentas.Personas) + "\r\n";
    return salida;
}

TCuentasBiografia ProcesarPaginasBiografia(const std::filesystem::path& origen, const std::filesystem::path& destino) {
    std::string texto;
    if (!LeerArchivo(origen, texto)) {
        EscribirArchivoSeguro(destino, "");
        throw std::runtime_error(MensajeRenombrar());
    }
    TCuentasBiografia cuentas;
    const std::string salida = ProcesarTextoBiografias(texto, cuentas);
    if (!EscribirArchivoSeguro(destino, salida))
        throw std::runtime_error("No se ha podido escribir " + RutaA1252(destino));
    return cuentas;
}

TFechaBiografia LeerFechaBiografia(const std::string& texto) {
    TFechaBiografia r;
    std::string fecha = texto;
    // Only the first comma splits, so "12 March 1850, Paris, France" keeps "Paris, France" as the
    // place.
    if (const std::size_t p = texto.find(','); p != std::string::npos) {
        r.Lugar = Cortar(Recortar(texto.substr(p + 1)), LargoLineaBio);
        fecha = texto.substr(0, p);
    }
    fecha = Recortar(fecha);
    // Without a leading digit the day is taken as missing: "March 1850" becomes "01 March 1850"
    // and ends as "01/03/1850". The cast is needed because isdigit is undefined for negative char
    // values.
    if (fecha.empty() || !std::isdigit(static_cast<unsigned char>(fecha[0]))) fecha = "01 " + fecha;
    const std::string dia = ExtraerCampo(" ", fecha, "01", 1);
    const std::string palabraMes = ExtraerCampo(" ", fecha, "01", 2);
    const std::string anio = ExtraerCampo(" ", fecha, "1901", 3);
    r.Fecha = dia + "/" + EnteroConCeros(NumeroMes(palabraMes.substr(0, 3)), 2) + "/" + anio;
    return r;
}

int EscribirMathDat(const std::filesystem::path& origen, const std::string& destino) {
    // A global that is set before any record is added and keeps the new name afterwards, even when
    // the source cannot be read.
    ArchivoFuenteRegistros = destino;
    std::string texto;
    if (!LeerArchivo(origen, texto)) throw std::runtime_error("No se ha podido leer " + RutaA1252(origen));
    const std::vector<std::string> lineas = DividirLineas(texto);
    auto linea = [&](std::size_t i) { return i < lineas.size() ? lineas[i] : std::string(); };
    int escritas = 0;
    std::string rechazadas;
    int numRechazadas = 0;
    for (std::size_t g = 0; g < lineas.size(); g += 4) {
        if (Contiene(linea(g + 1), "Leidos")) continue;
        TRegistroNatal r;
        LimpiarRegistroNatal(r);
        r.Nombre = Cortar(linea(g + 1), 36);
        const TFechaBiografia nac = LeerFechaBiografia(linea(g + 2));
        r.Fecha = Cortar(nac.Fecha, 12);
        r.Lugar(1).Lugar = Cortar(nac.Lugar, 36);
        const TFechaBiografia mue = LeerFechaBiografia(linea(g + 3));
        // The record takes the death date as a tag in its comment, such as "<d:12/03/1850>"; the
        // death place is not kept.
        r.Comentario = Cortar("<d:" + mue.Fecha + ">", 110);
        try {
            AnadirCartaArchivo(r);
            ++escritas;
        } catch (const ErrorArchivoNatal&) {
            // Every refusal is counted but only the first five are named; the message ends in
            // "..." when there are more.
            if (numRechazadas++ < 5) rechazadas += (rechazadas.empty() ? "" : ", ") + r.Nombre + " (" + r.Fecha + ")";
        }
    }
    // Raised after the loop, so the accepted records are already written and their number travels
    // in the message instead of the return value.
    if (numRechazadas)
        throw std::runtime_error(destino + ": " + std::to_string(escritas) + " fichas guardadas; " +
                                 std::to_string(numRechazadas) + " con fecha ilegible no se han guardado: " +
                                 rechazadas + (numRechazadas > 5 ? "..." : ""));
    return escritas;
}

void GenerarBiografias(const std::filesystem::path& carpeta) {
    const fs::path trabajo = CarpetaTrabajo();
    // An existing "math.dtt" skips the collecting pass altogether, which keeps the user's edits in
    // use.
    if (!ExisteArchivo(trabajo, "math.dtt")) {
        // Pages are saved as ".htm" or ".html"; both are read, in name order.
        std::string dtz;
        int leidas = 0;
        // A missing folder is not listed; it leaves the count at 0 and ends in the message below.
        if (fs::is_directory(carpeta)) {
            std::vector<std::string> nombres = ListarArchivos(carpeta, "*.htm");
            for (std::string& n : ListarArchivos(carpeta, "*.html")) nombres.push_back(std::move(n));
            // unique only removes neighbours, so the sort must come first; a name returned by both
            // patterns is then read once.
            std::sort(nombres.begin(), nombres.end());
            nombres.erase(std::unique(nombres.begin(), nombres.end()), nombres.end());
            // Each page that gave a group adds 1. An unreadable page throws from here, before
            // "math.dtz" is written.
            for (const std::string& nombre : nombres) leidas += LeerPaginaBiografia(carpeta / RutaDe1252(nombre), dtz);
        }
        // With no page read there is nothing to rename and edit.
        if (leidas == 0)
            throw std::runtime_error("No se ha leído ninguna página de biografía (.htm o .html) en "_cp +
                                     RutaA1252(carpeta));
        if (!EscribirArchivoSeguro(BuscarArchivo(trabajo, "math.dtz"), dtz))
            throw std::runtime_error("No se ha podido escribir math.dtz");
    }
    // Straight after a collecting pass "math.dtt" is still missing, so this call throws and no
    // record is written.
    ProcesarPaginasBiografia(BuscarArchivo(trabajo, "math.dtt"), BuscarArchivo(trabajo, "math.dtc"));
    EscribirMathDat(BuscarArchivo(trabajo, "math.dtc"));
}
