/*
 * Reads lunar mansion catalogues from text files and matches fixed stars against them by name.
 * Star lists are kept as upper-case text with a space at each end, so a lookup is a plain search
 * for a key between spaces or brackets. Four traditions stay loaded side by side for numbering a
 * star in each, while a separate catalogue can be filled from the selected switches or from an
 * array of points. Mansions with longitudes live in a table of their own, read from packed whole
 * numbers or spaced evenly round the circle. Load the catalogues before looking stars up, since
 * the lookups read no files.
 */
#include "astronomy/mansiones.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "astronomy/estrellas.h"
#include "foundations/estadoinicial.h"
#include "foundations/parametros.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"

// Indexed 1..4 in step with ArchivosMansiones; the loops here skip entry 0, so a catalogue number
// can double as a position in a star's mansion arrays.
std::array<TCatalogoMansiones, 5> CatalogosMansiones;
const char* const ArchivosMansiones[5] = {"", "ChinaMor.txt", "BenEzra.txt", "AlBiruni.txt", "ArabeMor.txt"};

std::string ArchivoMansionesLongitud = "BenEzra.txt";
std::array<TMansionLongitud, MaxMansionesLongitud> MansionesPorLongitud;
std::int32_t NumMansionesLongitud = 28;
double AyanamsaMansiones = 23.45;

std::array<TPuntoGenerico, MaxMansionesChinas> MansionesChinas;
std::int32_t NumMansionesChinas = 28;

namespace {


// An empty part counts as not found, because std::string::find would report it at position 0 of
// any text.
bool Contiene(const std::string& texto, const std::string& parte) {
    return !parte.empty() && texto.find(parte) != std::string::npos;
}

// The lines of a catalogue file: the data folder first, then the working
// folder. False when neither holds the file.
bool LeerLineasCatalogo(const std::string& nombre, std::vector<std::string>& lineas) {
    lineas.clear();
    std::error_code ec;
    std::string contenido;
    const std::filesystem::path enDatos(RutaEnCarpetaDatos(nombre));
    // A file that exists here but cannot be read does not end the search: the working folder is
    // tried next.
    if (std::filesystem::is_regular_file(enDatos, ec) && LeerArchivo(enDatos, contenido)) {
        lineas = DividirLineas(contenido);
        return true;
    }
    const std::filesystem::path enTrabajo = BuscarArchivo(CarpetaTrabajo(), nombre);
    if (std::filesystem::is_regular_file(enTrabajo, ec) && LeerArchivo(enTrabajo, contenido)) {
        lineas = DividirLineas(contenido);
        return true;
    }
    return false;
}

// Optional sign and digits only: the packed longitudes are whole numbers.
bool EsEnteroEstricto(const std::string& t) {
    std::size_t i = 0;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) i = 1;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

}  // namespace

// Alternates two hues so that neighbouring mansions differ: odd numbers get 10, even ones 240.
// Every slot is coloured, whatever Cuenta holds.
void ColoresMansiones(TCatalogoMansiones& cat) {
    for (int i = 1; i <= MaxMansionesCatalogo; ++i) {
        cat.Tono[i] = (i % 2 == 1) ? 10.0f : 240.0f;
        cat.Saturacion[i] = 1.0f;
        cat.Brillo[i] = 1.0f;
    }
}

// The count is zeroed before reading, so a missing file leaves a catalogue that matches no star
// even though its older lists remain in memory. Entries are numbered from 1, and blank lines take
// no number.
void LeerListaMansiones(TCatalogoMansiones& cat, const std::string& archivo) {
    cat.Cuenta = 0;
    std::vector<std::string> lineas;
    if (!LeerLineasCatalogo(archivo, lineas)) return;
    cat.Archivo = CortarTexto(archivo, 120);

    // The layout is chosen from the file name, in any letter case: CHINA means line pairs without
    // a heading, BENEZ means lines with a six-character prefix.
    const std::string clave = MayusculasSinAcentos(archivo);
    const bool china = clave.find("CHINA") != std::string::npos;
    const bool benez = clave.find("BENEZ") != std::string::npos;

    std::size_t i = 0;
    if (!china) ++i;  // the first line holds a number, not a mansion
    while (i < lineas.size()) {
        std::string l = lineas[i++];
        if (Recortar(l).empty()) continue;
        if (benez) l.erase(0, std::min<std::size_t>(6, l.size()));
        const std::size_t p = l.find(';');
        if (p != std::string::npos) l.erase(0, p + 1);
        if (cat.Cuenta < MaxMansionesCatalogo) ++cat.Cuenta;
        // The added spaces let the first and last names of the list match a search for " key "
        // too.
        cat.Listas[static_cast<std::size_t>(cat.Cuenta)] = CortarTexto(" " + MayusculasSinAcentos(Recortar(l)) + " ", 255);
        if (china) ++i;  // the description line
    }
    ColoresMansiones(cat);
}

void CargarTodasMansiones() {
    for (int k = 1; k <= 4; ++k) LeerListaMansiones(CatalogosMansiones[k], ArchivosMansiones[k]);
}

void CargarMansiones(TCatalogoMansiones& cat) {
    // "/zmb", "/zma" and "/zmm" also hold "/zm": the last load wins.
    static const char* const kSwitches[5] = {"", "/zm", "/zmb", "/zma", "/zmm"};
    // With "/zmb", entry 1 loads first and entry 2 then replaces it; if the second file is
    // missing, the catalogue ends up empty. Without a matching switch it keeps its contents.
    for (int k = 1; k <= 4; ++k)
        if (SeleccionEstrellas.find(kSwitches[k]) != std::string::npos)
            LeerListaMansiones(cat, ArchivosMansiones[k]);
}

// Points count from 0 and mansions from 1, so point 0 becomes mansion 1. Texto is taken as it is,
// so it must already be upper case with a space at each end for BuscarEstrella to match it.
void NombresDeMansiones(int cuenta, const TPuntoGenerico* puntos, TCatalogoMansiones& cat) {
    if (cuenta < 0) cuenta = 0;
    if (cuenta > MaxMansionesCatalogo) cuenta = MaxMansionesCatalogo;
    if (puntos == nullptr) cuenta = 0;
    cat.Cuenta = cuenta;
    ColoresMansiones(cat);
    for (int i = 1; i <= cuenta; ++i) cat.Listas[static_cast<std::size_t>(i)] = CortarTexto(puntos[i - 1].Texto, 255);
}

// The first mansion in order that holds a key wins. Brackets take precedence only within one
// mansion: a plain match in mansion 3 beats a bracketed one in mansion 5. With no match the index
// is 0 and the brightness 0.2.
bool BuscarEstrella(const TEstrellaFija& e, const TCatalogoMansiones& cat, int& indice, bool& corchetes,
                    double& tono, double& saturacion, double& brillo) {
    indice = 0;
    corchetes = false;
    tono = 0.0;
    saturacion = 0.0;
    brillo = 0.2;
    // An empty key is replaced by "@@", which no list holds.
    auto clave = [](std::string k) { return k.empty() ? std::string("@@") : k; };
    const std::string claves[3] = {clave(CortarTexto(MayusculasSinAcentos(e.Nombre), 36)), clave(NombreEstrellaBayer(e)),
                                   clave(NombreEstrellaAlternativo(e))};
    const int n = std::min<int>(cat.Cuenta, MaxMansionesCatalogo);
    for (int i = 1; i <= n; ++i) {
        const std::string& lista = cat.Listas[static_cast<std::size_t>(i)];
        int r = 0;
        for (const std::string& k : claves)
            if (Contiene(lista, "[" + k + "]")) {
                // The sign carries the kind of match: negative for bracketed, positive for plain.
                r = -i;
                break;
            }
        if (r == 0)
            for (const std::string& k : claves)
                if (Contiene(lista, " " + k + " ")) {
                    r = i;
                    break;
                }
        if (r != 0) {
            indice = std::abs(r);
            corchetes = r < 0;
            tono = cat.Tono[static_cast<std::size_t>(i)];
            saturacion = cat.Saturacion[static_cast<std::size_t>(i)];
            brillo = cat.Brillo[static_cast<std::size_t>(i)];
            return true;
        }
    }
    return false;
}

bool CalcularMansionesLuna(TEstrellaFija& e) {
    bool alguno = false;
    for (int k = 1; k <= 4; ++k) {
        int indice = 0;
        bool corchetes = false;
        double h, s, v;
        // Position k belongs to catalogue k, so a number always says which tradition it is from.
        BuscarEstrella(e, CatalogosMansiones[k], indice, corchetes, h, s, v);
        e.Mansion[k] = indice;
        e.EnCorchetes[k] = corchetes;
        alguno = alguno || indice != 0;
    }
    e.Mansion[0] = 0;
    e.EnCorchetes[0] = false;
    e.NumMansiones = 4;
    return alguno;
}

// Packed as sign, degrees and minutes, with signs counted from 1: 21530 gives (2 - 1) * 30 + 15 +
// 30 / 60 = 45.5 degrees. The integer divisions drop the lower digits on purpose.
double LongitudEmpaquetada(std::int32_t codigo) {
    return (codigo / 10000 - 1) * 30.0 + (codigo % 10000) / 100 + (codigo % 100) / 60.0;
}

void CargarCatalogoPrincipal() {
    NumMansionesLongitud = 0;
    AyanamsaMansiones = 23.45;
    std::vector<std::string> lineas;
    if (!LeerLineasCatalogo(ArchivoMansionesLongitud, lineas) || lineas.empty()) return;

    bool ok = false;
    const double ayanamsa = TextoAReal(lineas[0], 23.45, ok);
    if (ok) AyanamsaMansiones = ayanamsa;

    // The heading line with the ayanamsa plus at most 28 mansion lines.
    const std::size_t ultima = std::min<std::size_t>(lineas.size(), 29);
    for (std::size_t i = 1; i < ultima; ++i) {
        // The trailing space guarantees that find succeeds, even on a line with a number and no
        // name.
        const std::string t = Recortar(lineas[i]) + " ";
        const std::size_t p = t.find(' ');
        const std::string palabra = t.substr(0, p);
        if (!EsEnteroEstricto(palabra)) continue;
        const int codigo = TextoAEntero(palabra, 0, ok);
        if (!ok) continue;
        // The count is also the next free index, so rejected lines leave no gaps in the table.
        TMansionLongitud& m = MansionesPorLongitud[static_cast<std::size_t>(NumMansionesLongitud)];
        m.Longitud = LongitudEmpaquetada(codigo);
        m.Nombre = CortarTexto(" " + MayusculasSinAcentos(Recortar(t.substr(p + 1))) + " ", 255);
        ++NumMansionesLongitud;
    }
}

// Each mansion takes two lines, "name;stars" and then a description. The array needs room for 28
// points; if the file cannot be read, points and count stay as they were.
void LeerCatalogoMansiones(const std::string& archivo, TPuntoGenerico* puntos, std::int32_t& cuenta) {
    std::vector<std::string> lineas;
    if (puntos == nullptr || !LeerLineasCatalogo(archivo, lineas)) return;
    cuenta = 28;
    // Lines past the end read as empty, so a short file still yields 28 points, the last ones
    // blank.
    auto linea = [&](std::size_t i) { return i < lineas.size() ? lineas[i] : std::string(); };
    for (int k = 1; k <= 28; ++k) {
        const std::string primera = linea(2 * static_cast<std::size_t>(k - 1));
        TPuntoGenerico& m = puntos[k - 1];
        const std::size_t p = primera.find(';');
        m.Nombre = CortarTexto(p == std::string::npos ? primera : primera.substr(0, p), 36);
        const std::string lista = p == std::string::npos ? std::string() : primera.substr(p + 1);
        m.Texto = CortarTexto(" " + MayusculasSinAcentos(lista) + " ", 255);
        m.Descripcion = CortarTexto(linea(2 * static_cast<std::size_t>(k - 1) + 1), 255);
        m.Longitud = (k - 1) * 360.0 / 28.0;
    }
}

// Fills the array with 28 equal, numbered mansions and no star lists; point k starts at k * 360 /
// 28, so the second lies near 12.857 degrees.
void CopiarMansiones(TPuntoGenerico* puntos, std::int32_t& cuenta) {
    if (puntos == nullptr) return;
    cuenta = 28;
    for (int k = 0; k < 28; ++k) {
        TPuntoGenerico& m = puntos[k];
        m.Longitud = 360.0 / 28.0 * k;
        m.Nombre = std::to_string(k + 1);
        m.Etiqueta = m.Nombre;
        m.Texto.clear();
        m.Descripcion.clear();
        m.Clase = 'P';
        m.Tamano = 1.0f;
        m.Color = 0xFFFFFF;
        m.Bandera = 0;
        m.ColorSecundario = 0;
        m.Caracter = ' ';
    }
}
