/*
 * Renders a printf format into a string, trying a 256-byte stack buffer before allocating the full
 * length.
 */
#include "foundations/formato.h"

#include <cstdarg>
#include <cstdio>

std::string Fmt(const char* formato, ...) {
    char b[256];
    va_list a;
    va_start(a, formato);
    const int n = std::vsnprintf(b, sizeof b, formato, a);
    va_end(a);
    if (n < 0) return {};
    if (std::size_t(n) < sizeof b) return std::string(b, std::size_t(n));
    // Longer than the buffer: formatted again at its full length.
    std::string r(std::size_t(n) + 1, '\0');
    // The first pass used up the argument list, so it is started again.
    va_start(a, formato);
    std::vsnprintf(r.data(), r.size(), formato, a);
    va_end(a);
    r.resize(std::size_t(n));
    return r;
}
