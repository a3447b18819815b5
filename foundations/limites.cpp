/*
 * Checks numbers typed by the user and words the outcome in Spanish. A reading trims and converts
 * the text, tests it against the field's record and throws ErrorLimite with the finished message
 * when it does not fit. At the end of a run the dynamic type of the exception decides whether the
 * user sees a notice, a warning or an error.
 */
#include "foundations/limites.h"

#include <cmath>
#include <cstdio>

#include "foundations/utilidades.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

// The %.10g format drops trailing zeros, so 12.0 prints as "12"; a value with more than ten
// significant digits is shown rounded.
std::string Numero(double v) {
    char b[48];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

}  // namespace

std::string MensajeLimite(const std::string& elemento, const std::string& opcion, double valor, double maximo) {
    return elemento + ": \"" + opcion + "\" vale " + Numero(valor) + std::string("; el máximo es "_cp) +
           Numero(maximo) + ".";
}

std::string MensajeMinimo(const std::string& elemento, const std::string& opcion, double valor, double minimo) {
    return elemento + ": \"" + opcion + "\" vale " + Numero(valor) + std::string("; el mínimo es "_cp) +
           Numero(minimo) + ".";
}

std::string MensajeRango(const std::string& elemento, const std::string& opcion, double valor, double minimo,
                         double maximo) {
    return elemento + ": \"" + opcion + "\" vale " + Numero(valor) + "; ha de estar entre " + Numero(minimo) + " y " +
           Numero(maximo) + ".";
}

std::string MensajeCancelado(const std::string& elemento) {
    return elemento + std::string(": cálculo cancelado; quedan completos los archivos escritos hasta ahora."_cp);
}

std::string MensajeCampo(const TCampoNumerico& campo, const std::string& texto) {
    std::string visto = Recortar(texto);
    // Long input is cut to 40 characters plus "...", so a pasted text cannot swell the message.
    if (visto.size() > 40) visto = visto.substr(0, 40) + "...";
    bool ok = false;
    // The value is discarded; ok alone chooses between the wording for a number that does not fit
    // and for a text that is no number.
    TextoAReal(visto, 0.0, ok);
    // Named first: clang 14 crashes on these literals inside an initializer.
    const std::string vacio = "está vacío"_cp, noNumero = "\" no es un número"_cp;
    const std::string que = visto.empty() ? vacio : ok ? "vale " + visto : "\"" + visto + noNumero;
    return "\"" + Recortar(campo.Campo) + "\" " + que + std::string(": escriba un número "_cp) +
           (campo.Entero ? "entero " : "") + "entre " + Numero(campo.Minimo) + " y " + Numero(campo.Maximo) + ".";
}

double LeerCampoNumerico(const std::string& texto, const TCampoNumerico& campo, const double* vacio) {
    const std::string t = Recortar(texto);
    // The caller's default is returned without a range check, so it may lie outside the field's
    // limits on purpose.
    if (t.empty() && vacio) return *vacio;
    bool ok = false;
    const double v = TextoAReal(t, 0.0, ok);
    // NaN makes both range comparisons false, so isfinite has to reject it. The trunc test refuses
    // 2.5 for a count and takes 2.0.
    if (!ok || !std::isfinite(v) || v < campo.Minimo || v > campo.Maximo || (campo.Entero && v != std::trunc(v)))
        throw ErrorLimite(MensajeCampo(campo, texto));
    return v;
}

int LeerCampoEntero(const std::string& texto, const TCampoNumerico& campo, const int* vacio) {
    if (vacio && Recortar(texto).empty()) return *vacio;
    // The copy forces Entero, so fractions are refused and the message says "entero" even when the
    // caller's record is not marked as a count.
    TCampoNumerico c = campo;
    c.Entero = true;
    return EnteroEnRango(LeerCampoNumerico(texto, c));
}

TipoMensaje TipoDeAviso(const std::exception& e) {
    if (dynamic_cast<const ErrorCancelado*>(&e)) return TipoMensaje::Informacion;
    if (dynamic_cast<const ErrorLimite*>(&e)) return TipoMensaje::Aviso;
    return TipoMensaje::Error;
}

TipoMensaje AvisarFinDeOrden(const std::exception& e, const std::string& encabezadoFallo) {
    const TipoMensaje tipo = TipoDeAviso(e);
    Plataforma().Mensaje(tipo == TipoMensaje::Error ? encabezadoFallo + e.what() : std::string(e.what()), tipo, mbOK);
    return tipo;
}
