// Upper limits of the values a page or a window can type into a long
// computation. A run past its limit is refused before it starts, with a
// message that names the option, the value asked for and the maximum, so a
// typing slip cannot freeze the program or fill the disk.
#pragma once

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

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
