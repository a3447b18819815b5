/*
 * Both readers scan a field by hand on a local index, then let from_chars convert exactly that
 * span. The position and the caller's variable change only after every check has passed, so a
 * refused field can be tried again with the other reader.
 */
#include "geomagnetic/lectorcampos.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool Cifra(char c) { return c >= '0' && c <= '9'; }
bool Blanco(char c) { return c == ' ' || c == '\t'; }
// A field may end at a blank, at the end of the line, or where the next field's sign begins.
bool FinDeCampo(std::string_view s, std::size_t i) { return i >= s.size() || Blanco(s[i]) || s[i] == '-' || s[i] == '+'; }

}  // namespace

bool LectorCampos::Real(double& x) {
    std::size_t i = p_;
    while (i < s_.size() && Blanco(s_[i])) ++i;
    const std::size_t inicio = i;
    if (i < s_.size() && (s_[i] == '+' || s_[i] == '-')) ++i;
    std::size_t cifras = 0;
    while (i < s_.size() && Cifra(s_[i])) ++i, ++cifras;
    if (i < s_.size() && s_[i] == '.') {
        ++i;
        while (i < s_.size() && Cifra(s_[i])) ++i, ++cifras;
    }
    // Refuses a lone sign or point, while "5." and ".5" pass; an exhausted line also ends here,
    // before s_[desde] is indexed below.
    if (cifras == 0) return false;
    if (i < s_.size() && (s_[i] == 'e' || s_[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) ++j;
        const std::size_t k = j;
        while (j < s_.size() && Cifra(s_[j])) ++j;
        // An exponent counts only with digits: "1e-5" is one number, but "12e" leaves i at the
        // letter and fails the next test.
        if (j > k) i = j;
    }
    if (!FinDeCampo(s_, i)) return false;
    // from_chars takes no leading "+".
    std::size_t desde = inicio;
    if (s_[desde] == '+') ++desde;
    double v = 0;
    const auto r = std::from_chars(s_.data() + desde, s_.data() + i, v);
    if (r.ec != std::errc() || r.ptr != s_.data() + i || !std::isfinite(v)) return false;
    x = v;
    p_ = i;
    return true;
}

bool LectorCampos::Entero(int& n) {
    std::size_t i = p_;
    while (i < s_.size() && Blanco(s_[i])) ++i;
    std::size_t desde = i;
    if (i < s_.size() && (s_[i] == '+' || s_[i] == '-')) ++i;
    const std::size_t k = i;
    while (i < s_.size() && Cifra(s_[i])) ++i;
    // "12.5" is refused at its point, not read as 12.
    if (i == k || !FinDeCampo(s_, i)) return false;
    if (s_[desde] == '+') ++desde;
    // Wider than int, so that 3000000000 converts and the range test can refuse it.
    long long v = 0;
    const auto r = std::from_chars(s_.data() + desde, s_.data() + i, v);
    if (r.ec != std::errc() || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    n = int(v);
    p_ = i;
    return true;
}
