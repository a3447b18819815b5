/*
 * Keeps one shared table of option lines and answers lookups by key from it. Lines enter through
 * AnadirLineaParametro, and CargarArchivoParametros feeds each accepted file line back into it
 * with the slot "+". The two functions therefore call each other, and the recursion stops after
 * one level because the loader drops lines that hold the file key. The readers find the first line
 * with the key, cut out the text behind it and leave number syntax to TextoAEntero and TextoAReal.
 */
#include "foundations/textoopciones.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

std::array<std::string, MaxLineasParametros + 1> TablaParametros;
int NumLineasParametros = 0;
std::array<std::uint8_t, MaxLineasParametros + 1> EsFilaAngulo{};
int FilaInicial = 1;
int FilaFinal = 0;

namespace {

constexpr const char* kClaveArchivo = "file=";
constexpr std::size_t kLargoLineaArchivo = 255;

// The parameter file's path: a name from a line is reduced to a bare name
// (no folders, no ".."), looked up in the working folder regardless of case.
fs::path RutaArchivoParametros(const std::string& nombre) {
    std::error_code ec;
    fs::path trabajo = fs::current_path(ec);
    if (ec) trabajo = ".";
    return BuscarArchivo(trabajo, NombreSeguro(nombre));
}

// The first line holding the key, 0 when none (an empty key never matches).
int PrimeraLineaConClave(const std::string& clave) {
    if (clave.empty()) return 0;
    // The scan covers the whole table, not just the lines in use. That works because the lines
    // above the count are kept empty, and an empty line cannot hold a non-empty key.
    for (int i = 1; i <= MaxLineasParametros; ++i)
        if (TablaParametros[i].find(clave) != std::string::npos) return i;
    return 0;
}

// The run of characters from `validos` at the start of what follows the key
// in `texto` (trimmed); nullopt-like: `hallada` false when the key is absent.
std::string NumeroTrasClave(const std::string& clave, const std::string& texto, const char* validos,
                            bool& hallada) {
    hallada = false;
    if (clave.empty()) return {};
    const auto p = texto.find(clave);
    if (p == std::string::npos) return {};
    hallada = true;
    // The added blank belongs to neither character set, so the search below always finds an end.
    // Text such as "abc" after the key gives an empty run, which the callers turn into their
    // default.
    const std::string resto = Recortar(std::string_view(texto).substr(p + clave.size())) + " ";
    const auto fin = resto.find_first_not_of(validos);
    return resto.substr(0, fin);
}

// Signs are accepted at any place in the run, so "10-20" is taken whole and then refused as a
// number. The caller gets its default, not 10.
constexpr const char* kCifrasEnteras = "0123456789+-";
constexpr const char* kCifrasReales = "0123456789+-.eE";

}  // namespace

void VaciarParametros() {
    for (auto& l : TablaParametros) l.clear();
    EsFilaAngulo.fill(0);
    NumLineasParametros = 0;
}

void AnadirLineaParametro(const std::string& ranura, const std::string& texto) {
    const char primero = ranura.empty() ? ' ' : ranura[0];
    const int n = primero == '+' ? NumLineasParametros + 1 : TextoAEntero(ranura, 1);
    if (n == 0) {
        VaciarParametros();
        return;
    }
    if (n < 0 || n > MaxLineasParametros) return;
    // Lines skipped over are emptied before the count rises: with 3 lines set, slot 7 clears 4 to
    // 6 and makes the count 7. Writing to a lower line never reduces the count.
    if (n > NumLineasParametros) {
        for (int i = NumLineasParametros + 1; i < n; ++i) TablaParametros[i].clear();
        NumLineasParametros = n;
    }
    std::string linea = Recortar(texto);
    if (linea.size() > LargoLineaParametro) linea.resize(LargoLineaParametro);
    TablaParametros[n] = linea;
    // The "file=" line itself stays in the table. The loaded lines go after the highest line in
    // use, not after line n.
    if (linea.rfind(kClaveArchivo, 0) == 0) {
        std::string nombre = Recortar(std::string_view(linea).substr(5));
        if (nombre.empty()) return;
        if (nombre.find('.') == std::string::npos) nombre += ".piz";
        CargarArchivoParametros(nombre);
    }
}

void CargarArchivoParametros(const std::string& nombre) {
    if (NombreSeguro(nombre).empty()) return;
    const fs::path ruta = RutaArchivoParametros(nombre);
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) return;  // a missing file is skipped
    std::string contenido;
    if (!LeerArchivo(ruta, contenido))
        throw std::runtime_error(std::string("No se pudo leer el archivo de parámetros "_cp) + nombre);
    for (std::string& linea : DividirLineas(contenido)) {
        if (linea.size() > kLargoLineaArchivo) linea.resize(kLargoLineaArchivo);
        // Parameter files never load further files.
        if (linea.find(kClaveArchivo) != std::string::npos) continue;
        AnadirLineaParametro("+", linea);
    }
}

bool BuscarParametro(const std::string& clave, int& linea) {
    linea = PrimeraLineaConClave(clave);
    return linea != 0;
}

bool BuscarParametro(const std::string& clave) {
    int l;
    return BuscarParametro(clave, l);
}

int LeerParametroEntero(const std::string& clave, int defecto, bool& ok) {
    ok = false;
    const int l = PrimeraLineaConClave(clave);
    if (l == 0) return defecto;
    bool hallada;
    const std::string num = NumeroTrasClave(clave, TablaParametros[l], kCifrasEnteras, hallada);
    return TextoAEntero(num, defecto, ok);
}

int LeerParametroEntero(const std::string& clave, int defecto) {
    bool ok;
    return LeerParametroEntero(clave, defecto, ok);
}

double LeerParametroReal(const std::string& clave, double defecto, bool& ok) {
    ok = false;
    const int l = PrimeraLineaConClave(clave);
    if (l == 0) return defecto;
    return LeerRealTrasClaveEnTexto(clave, TablaParametros[l], defecto, ok);
}

double LeerParametroReal(const std::string& clave, double defecto) {
    bool ok;
    return LeerParametroReal(clave, defecto, ok);
}

std::string LeerParametroTexto(const std::string& clave, const std::string& defecto, bool& ok) {
    ok = false;
    const int l = PrimeraLineaConClave(clave);
    if (l == 0) return defecto;
    ok = true;
    // The line is known to hold the key, so the position is valid. A key at the very end gives an
    // empty text with `ok` true.
    const std::string& linea = TablaParametros[l];
    return linea.substr(linea.find(clave) + clave.size());
}

std::string LeerParametroTexto(const std::string& clave, const std::string& defecto) {
    bool ok;
    return LeerParametroTexto(clave, defecto, ok);
}

double LeerRealTrasClaveEnTexto(const std::string& clave, const std::string& texto, double defecto, bool& ok) {
    ok = false;
    bool hallada;
    const std::string num = NumeroTrasClave(clave, texto, kCifrasReales, hallada);
    if (!hallada) return defecto;
    return TextoAReal(num, defecto, ok);
}
