/*
 * Turns the text of page orders into numbers and ages, and writes the current sub-harmonic into
 * texts. The value readers take what follows the first "=" and accept two words in place of a
 * number, which stand for the shared Subarmonico and ArmonicoActual. The substitutions also raise
 * shared flags, so calling them changes more than the returned text.
 */
#include "shell/valores.h"

#include <cmath>
#include <cstdio>

#include "astronomy/servicioscarta.h"
#include "chartdrawing/disenorueda.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"

namespace {

std::string EnteroRedondeado(double x) { return std::to_string(static_cast<long long>(std::nearbyint(x))); }

// The page language put the sub-harmonic into a text: the figure shows it.
void MarcarSubarmonico() {
    SubarmonicoUsado = true;
    DisenoUsaSubarmonico = true;
}

}  // namespace

std::string ValorDeOrden(const std::string& orden) {
    const auto igual = orden.find('=');
    if (igual == std::string::npos) return {};
    return CortarTexto(orden.substr(igual + 1), 255);
}

// Unlike LeerValorEntero, an order without "=" is itself read as the value. The sub-harmonic
// passes through text, so it comes back rounded to six decimals.
double LeerValorReal(const std::string& orden, double defecto) {
    const auto igual = orden.find('=');
    std::string resto = igual == std::string::npos ? orden : orden.substr(igual + 1);
    if (resto == "ondaarm") {
        char b[40];
        std::snprintf(b, sizeof b, "%13.6f", Subarmonico);
        resto = b;
    }
    if (resto == "armonico") return ArmonicoActual;
    return TextoAReal(resto, defecto);
}

int LeerValorEntero(const std::string& orden, int defecto) {
    const std::string valor = ValorDeOrden(orden);
    // Read as the same value typed would be: past int it is no number.
    auto entero = [&](double x) {
        const double r = std::nearbyint(x);
        // The range is checked before the conversion; a NaN fails both comparisons and also gives
        // the default.
        return r >= INT_MIN && r <= INT_MAX ? EnteroEnRango(r) : defecto;
    };
    if (valor == "ondaarm") return entero(Subarmonico);
    if (valor == "armonico") return entero(ArmonicoActual);
    return TextoAEntero(valor, defecto);
}

// Each leading sign is peeled off and applied to the result of the rest, so order matters: with a
// page age of 30, "-*5" gives -(5 + 30) = -35 but "*-5" gives 25. "@" ignores whatever follows it.
double ValorEdad(const std::string& texto, double edadPagina, double primeraEdad) {
    if (texto.empty()) return 0.0;
    const std::string resto = texto.substr(1);
    switch (texto[0]) {
        case '!': return EdadDesde("") + ValorEdad(resto, edadPagina, primeraEdad);
        case '*': return ValorEdad(resto, edadPagina, primeraEdad) + edadPagina;
        case '+': return ValorEdad(resto, edadPagina, primeraEdad);
        case '-': return -ValorEdad(resto, edadPagina, primeraEdad);
        case '@': return primeraEdad != EdadSinFijar ? primeraEdad : 0.0;
        default: break;
    }
    std::string t = QuitarLetras(texto, "a");
    const bool lunas = t.find('l') != std::string::npos;
    const bool dias = t.find('d') != std::string::npos;
    t = QuitarLetras(t, "ld");
    // The result is in years, and "l" wins over "d": 12 with "l" is 12 x 27.32158213 / 365.2422,
    // about 0.898.
    const double factor = lunas ? 27.32158213 / 365.2422 : dias ? 1.0 / 365.2422 : 1.0;
    const TRegistroNatal vacio;
    return LeerFechaOValor(RegistroActual ? *RegistroActual : vacio, t, 0.0) * factor;
}

std::string SustituirSubarmonicoPartes(const std::string& texto) {
    std::string r;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '/' && i + 1 < texto.size() && texto[i + 1] == '@') {
            r += "/" + EnteroRedondeado(Subarmonico);
            ++i;
            MarcarSubarmonico();
        } else {
            r += texto[i];
        }
    }
    return r;
}

std::string SustituirSubarmonicoActivos(const std::string& texto) {
    std::string r;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '@') {
            r += EnteroRedondeado(Subarmonico);
            // With the loop's own step this drops the "@" and the two characters after it: for a
            // sub-harmonic of 7, "@xx,5" becomes "7,5".
            i += 2;
            MarcarSubarmonico();
        } else {
            r += texto[i];
        }
    }
    return r;
}
