// Upper limits of the values a page or a window can type into a long
// computation. A run past its limit is refused before it starts, with a
// message that names the option, the value asked for and the maximum, so a
// typing slip cannot freeze the program or fill the disk.
#pragma once

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

// How a message box is shown (platform/servicios.h).
enum class TipoMensaje;

// A typed number (a page or sheet value, a file field) as an int for a count,
// a size or a year: rounded to the nearest integer, halves to even, and held
// to [minimo, maximo], so a value past the range of int never wraps into a
// small or negative one. NaN gives minimo. A caller that truncates passes
// std::trunc(x).
inline int EnteroEnRango(long double x, int minimo = INT_MIN, int maximo = INT_MAX) {
    if (std::isnan(x)) return minimo;
    const long double r = std::nearbyint(x);
    if (r <= minimo) return minimo;
    if (r >= maximo) return maximo;
    return static_cast<int>(r);
}

// "<elemento>: "<opción>" vale <valor>; el máximo es <máximo>."
std::string MensajeLimite(const std::string& elemento, const std::string& opcion, double valor, double maximo);

// The same text for a value below its minimum.
std::string MensajeMinimo(const std::string& elemento, const std::string& opcion, double valor, double minimo);

// The same text for a value outside a range (or no number at all, NaN):
// "<elemento>: "<opción>" vale <valor>; ha de estar entre <mínimo> y <máximo>."
std::string MensajeRango(const std::string& elemento, const std::string& opcion, double valor, double minimo,
                         double maximo);

// The notice of a run that the progress window's "Cancelar" stopped.
std::string MensajeCancelado(const std::string& elemento);

// A run refused because a value the user set is past its limit (its text from
// MensajeLimite or MensajeMinimo): the program did not fail, so the user is
// warned, not shown an error.
class ErrorLimite : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A run stopped by the progress window's "Cancelar" (its text from
// MensajeCancelado): news for the user, neither a failure nor a refusal.
class ErrorCancelado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- Fields the user types numbers into -----------------------------------------------

// A numeric field of a sheet or of the main window and the values it takes.
struct TCampoNumerico {
    const char* Campo;  // the field's caption, as the user sees it (Windows-1252)
    double Minimo, Maximo;
    bool Entero = false;  // a count: whole numbers only
};

// '"<campo>" vale <texto>: escriba un número entre <mínimo> y <máximo>.'
// ("un número entero" for a count; "no es un número" when it is none).
std::string MensajeCampo(const TCampoNumerico& campo, const std::string& texto);

// The one checked reading of a typed number: the value when the (trimmed)
// text is a number within the field's range (a whole number for a count);
// `vacio` for an empty text when the field may be left empty. Anything else
// throws ErrorLimite with MensajeCampo, before anything is drawn or written.
double LeerCampoNumerico(const std::string& texto, const TCampoNumerico& campo, const double* vacio = nullptr);
// The same for a count, as an int (the range must lie within int).
int LeerCampoEntero(const std::string& texto, const TCampoNumerico& campo, const int* vacio = nullptr);

// ---- The program's word after a run ---------------------------------------------------

// How the end of a run is told: a cancel as information, a value past its
// limit as a warning, anything else (a file that cannot be read or written,
// a failure) as an error.
TipoMensaje TipoDeAviso(const std::exception& e);

// Shows the end of a run so: a cancel and a limit with their own text, a
// failure with `encabezadoFallo` in front ("No se pudo ...: "). Returns the
// kind shown.
TipoMensaje AvisarFinDeOrden(const std::exception& e, const std::string& encabezadoFallo);
