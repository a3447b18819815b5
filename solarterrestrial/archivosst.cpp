/*
 * Ties file names to the working folder and turns text fields into numbers, for code that should
 * not handle platform calls itself. File failures throw with the file's name, while a bad number
 * only returns false. The number readers build on each other: RealDeCampo parses, EnteroDeCampo
 * adds the whole-number test, and the column readers cut their field with Columnas first.
 */
#include "solarterrestrial/archivosst.h"

#include <cmath>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"

namespace st {

fs::path CarpetaDeDatos() { return CarpetaDatos.empty() ? CarpetaTrabajo() : RutaDe1252(CarpetaDatos); }

fs::path RutaTrabajo(const std::string& nombre) { return BuscarArchivo(CarpetaTrabajo(), nombre); }

bool ExisteEnTrabajo(const std::string& nombre) {
    std::error_code ec;
    return fs::is_regular_file(RutaTrabajo(nombre), ec);
}

std::string LeerTrabajo(const std::string& nombre) {
    std::string contenido;
    if (!LeerArchivo(RutaTrabajo(nombre), contenido))
        throw std::runtime_error("No se ha podido leer el archivo " + nombre);
    return contenido;
}

void GuardarTrabajo(const std::string& nombre, std::string_view texto) {
    if (!EscribirArchivoSeguro(RutaTrabajo(nombre), texto))
        throw std::runtime_error("No se ha podido escribir el archivo " + nombre);
}

void CerrarOFallar(EscritorTexto& escritor, const std::string& nombre) {
    if (!escritor.Cerrar()) throw std::runtime_error("No se ha podido escribir el archivo " + nombre);
}

bool RealDeCampo(std::string_view campo, double& v) {
    bool ok = false;
    const double x = TextoAReal(campo, 0.0, ok);
    if (ok) v = x;
    return ok;
}

bool EnteroDeCampo(std::string_view campo, int& v) {
    double x = 0;
    // The range is tested before the cast because converting a double outside int is undefined.
    // NaN differs from its own trunc and is refused here too.
    if (!RealDeCampo(campo, x) || x != std::trunc(x) || x < -2147483648.0 || x > 2147483647.0) return false;
    v = static_cast<int>(x);
    return true;
}

bool RealEnColumnas(std::string_view linea, std::size_t desde, std::size_t largo, double& v) {
    return RealDeCampo(Columnas(linea, desde, largo), v);
}

bool EnteroEnColumnas(std::string_view linea, std::size_t desde, std::size_t largo, int& v) {
    return EnteroDeCampo(Columnas(linea, desde, largo), v);
}

bool LeerNumeros(std::string_view texto, double* v, int n) {
    auto blanco = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    for (int k = 0; k < n; ++k) {
        while (i < texto.size() && blanco(texto[i])) ++i;
        std::size_t j = i;
        while (j < texto.size() && !blanco(texto[j])) ++j;
        // Numbers read before a failure stay in v: "1 2 x" with n = 3 returns false with v[0] and
        // v[1] already set.
        if (j == i || !RealDeCampo(texto.substr(i, j - i), v[k])) return false;
        i = j;
    }
    return true;
}

std::string_view Columnas(std::string_view linea, std::size_t desde, std::size_t largo) {
    // Column 0 would wrap desde - 1 around, and a start past the end would make substr throw.
    if (desde == 0 || desde > linea.size()) return {};
    return linea.substr(desde - 1, largo);
}

}  // namespace st
